// The space of lines a template meets: lines as users write them (the
// fixtures lines.txt and more_lines.txt beside this file) and lines generated
// up to 120 characters, verse and chorus, slots from 1.2 s to 10 s, six tempos and
// three frame shapes. Every combination would be far too many to draw, so
// the cases form a covering design: each member meets every line once, and
// every pair of values of any two factors (member, line, kind, slot, tempo,
// shape) comes together in some case.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "../../support/build_paths.h"

namespace template_test {

struct FrameShape {
    std::uint32_t width, height;
};
inline constexpr FrameShape kShapes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};
inline constexpr model::LineKind kKinds[] = {model::LineKind::Verse, model::LineKind::Chorus};
inline constexpr double kSlotSeconds[] = {1.2, 1.5, 2, 2.5, 3, 3.5, 4.5, 6, 8, 10};
inline constexpr float kTempos[] = {60, 75, 96, 120, 180, 200};
inline constexpr std::size_t kGeneratedLengths[] = {12, 30, 50, 75, 100, 120};

// The lines of one file: one a row, blank rows and rows starting with '#' skipped.
inline std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string row; std::getline(in, row);)
        if (!row.empty() && row[0] != '#') out.push_back(row);
    return out;
}

// The fixture's lines (lines.txt and more_lines.txt beside this file), or,
// to try other lines, those of the file SORVEL_TEMPLATE_LINES names.
inline std::vector<std::string> fixture_lines() {
    if (const char* other = std::getenv("SORVEL_TEMPLATE_LINES")) return lines_of(other);
    const auto here = std::filesystem::path(test_paths::source_dir()) / "tests/component/templates";
    auto out = lines_of(here / "lines.txt");
    for (auto& line : lines_of(here / "more_lines.txt")) out.push_back(std::move(line));
    return out;
}

// A line of exactly `length` characters of plain words (the last one cut
// where the length ends), different for each length.
inline std::string generated_line(std::size_t length) {
    static constexpr std::string_view kWords[] = {"we",      "keep",   "running", "through", "the",   "silver",
                                                  "night",   "and",    "nobody",  "knows",   "where", "our",
                                                  "burning", "hearts", "will",    "go",      "when",  "morning",
                                                  "comes",   "again",  "so",      "hold",    "on",    "tight"};
    std::string out;
    for (std::size_t i = length; out.size() < length; ++i) {
        if (!out.empty()) out += ' ';
        out += kWords[(i * 7) % std::size(kWords)];
    }
    out.resize(length);
    while (!out.empty() && out.back() == ' ') out.back() = 'a';
    if (!out.empty()) out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

inline const std::vector<std::string>& space_lines() {
    static const std::vector<std::string> lines = [] {
        auto out = fixture_lines();
        for (const auto length : kGeneratedLengths) out.push_back(generated_line(length));
        return out;
    }();
    return lines;
}

// One case: indices into the factors' values.
struct LineCase {
    std::size_t line = 0, kind = 0, slot = 0, tempo = 0, shape = 0;
};

// The factors of a case, member first, with how many values each has.
inline constexpr std::size_t kFactors = 6;
inline std::array<std::size_t, kFactors> factor_sizes(std::size_t members, std::size_t lines) {
    return {members, lines, std::size(kKinds), std::size(kSlotSeconds), std::size(kTempos), std::size(kShapes)};
}
inline std::array<std::size_t, kFactors> values_of(std::size_t member, const LineCase& c) {
    return {member, c.line, c.kind, c.slot, c.tempo, c.shape};
}

// Which value pairs of two factors have come together.
class PairCover {
public:
    explicit PairCover(const std::array<std::size_t, kFactors>& sizes) : sizes_(sizes) {
        for (std::size_t a = 0; a < kFactors; ++a)
            for (std::size_t b = a + 1; b < kFactors; ++b) seen_[a][b].assign(sizes[a] * sizes[b], false);
    }
    // How many pairs of `v` have not come together yet.
    std::size_t fresh(const std::array<std::size_t, kFactors>& v) const {
        std::size_t n = 0;
        for (std::size_t a = 0; a < kFactors; ++a)
            for (std::size_t b = a + 1; b < kFactors; ++b) n += !seen_[a][b][v[a] * sizes_[b] + v[b]];
        return n;
    }
    void add(const std::array<std::size_t, kFactors>& v) {
        for (std::size_t a = 0; a < kFactors; ++a)
            for (std::size_t b = a + 1; b < kFactors; ++b) seen_[a][b][v[a] * sizes_[b] + v[b]] = true;
    }
    bool complete() const {
        for (std::size_t a = 0; a < kFactors; ++a)
            for (std::size_t b = a + 1; b < kFactors; ++b)
                for (const bool s : seen_[a][b])
                    if (!s) return false;
        return true;
    }

private:
    std::array<std::size_t, kFactors> sizes_;
    std::array<std::array<std::vector<bool>, kFactors>, kFactors> seen_;
};

// Other cases of the same space: SORVEL_TEMPLATE_TURN=N turns every tie
// by N, so that each member meets each line in another kind, slot, tempo
// and shape.
inline std::size_t design_turn() {
    const char* turn = std::getenv("SORVEL_TEMPLATE_TURN");
    return turn ? std::strtoul(turn, nullptr, 10) : 0;
}

// SORVEL_TEMPLATE_SHAPE=N (0, 1 or 2, an index into kShapes) draws every case
// in that one frame shape: run once per shape, each member meets every line
// in all three shapes.
inline std::optional<std::size_t> forced_shape() {
    const char* shape = std::getenv("SORVEL_TEMPLATE_SHAPE");
    if (!shape) return std::nullopt;
    const std::size_t index = std::strtoul(shape, nullptr, 10);
    if (index >= std::size(kShapes)) {
        std::fprintf(stderr, "SORVEL_TEMPLATE_SHAPE must be 0, 1 or 2, not \"%s\"\n", shape);
        std::abort();
    }
    return index;
}

// The design, greedily: member by member, each line once, with the kind,
// slot, tempo and shape that bring the most new pairs together (ties go to
// the first in an order turned by the case, so that equal choices spread).
// Deterministic: the same counts always give the same cases.
inline std::vector<std::vector<LineCase>> pairwise_design(std::size_t members, std::size_t lines) {
    const auto sizes = factor_sizes(members, lines);
    PairCover cover(sizes);
    const std::size_t choices = sizes[2] * sizes[3] * sizes[4] * sizes[5];
    std::vector<std::vector<LineCase>> out(members);
    const std::size_t turn = design_turn();  // read once: the environment is searched on every read
    const auto shape = forced_shape();
    for (std::size_t m = 0; m < members; ++m)
        for (std::size_t line = 0; line < lines; ++line) {
            LineCase best{};
            std::size_t best_fresh = 0;
            for (std::size_t k = 0; k < choices; ++k) {
                std::size_t c = (k + 7 * m + 5 * line + turn) % choices;
                LineCase option{line, 0, 0, 0, 0};
                option.shape = c % sizes[5], c /= sizes[5];
                option.tempo = c % sizes[4], c /= sizes[4];
                option.slot = c % sizes[3], c /= sizes[3];
                option.kind = c;
                const std::size_t fresh = cover.fresh(values_of(m, option));
                if (k == 0 || fresh > best_fresh) best = option, best_fresh = fresh;
            }
            if (shape) best.shape = *shape;
            cover.add(values_of(m, best));
            out[m].push_back(best);
        }
    return out;
}

}  // namespace template_test
