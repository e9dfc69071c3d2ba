// Stand-in for the project model's lyric-line types until they land; the
// parser only needs the line record, its kind and a fresh id.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace lyrics::local {

enum class LineKind : std::uint8_t { Section = 0, Verse = 1, Chorus = 2, Adlib = 3 };

struct LyricLine {
    std::string id;
    std::string text;
    LineKind kind = LineKind::Verse;
    std::optional<double> startSec;
    std::optional<double> endSec;
};

inline std::string uid() {
    static std::atomic<std::uint64_t> counter{0};
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%llx%llx", static_cast<unsigned long long>(ns < 0 ? 0 : ns),
                  static_cast<unsigned long long>(counter.fetch_add(1)));
    return buf;
}

}  // namespace lyrics::local
