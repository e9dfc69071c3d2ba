// Small media for tests: a temporary directory, files made with the `ffmpeg`
// program (lavfi sources) or written sample by sample, and libavformat probes
// of what a test produced.
#pragma once

#include "../support/temp_dir.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testmedia {

namespace fs = std::filesystem;

using TempDir = test_support::TempDir;

// Changes the working directory until it goes away.
class ScopedCwd {
public:
    explicit ScopedCwd(const fs::path& to) : back_(fs::current_path()) { fs::current_path(to); }
    ~ScopedCwd() { fs::current_path(back_); }
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;

private:
    fs::path back_;
};

// Runs `ffmpeg -v error -y {args}`; false when it fails. Paths in `args` must
// be quoted with quote().
bool ffmpeg(const std::string& args);
std::string quote(const fs::path& p);

// A 16-bit PCM WAV file of interleaved samples.
void write_wav(const fs::path& path, int rate, int channels, const std::vector<std::int16_t>& samples);
void write_bytes(const fs::path& path, const std::string& bytes);

// A sine tone as WAV samples (mono), amplitude in 0..1.
std::vector<std::int16_t> sine(int rate, double seconds, double freq, double amplitude);

struct StreamInfo {
    int type = -1;      // AVMediaType
    int codec_id = 0;   // AVCodecID
    int sample_rate = 0;
    int channels = 0;
    std::int64_t bit_rate = 0;
    double duration = 0;  // seconds, 0 when unknown
    int color_range = 0;  // AVColorRange
    int color_space = 2;  // AVColorSpace (2: unspecified)
    std::vector<std::vector<std::uint8_t>> packets;  // every packet's data, in file order
};
std::vector<StreamInfo> probe(const fs::path& path);

// The file's top-level box types, in order ("ftyp", "moov", "mdat", ...).
std::vector<std::string> top_level_boxes(const fs::path& path);

// Largest absolute sample of one channel between two times (seconds).
float peak(const std::vector<float>& samples, int rate, double from, double to);

}  // namespace testmedia
