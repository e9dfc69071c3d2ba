// Runs the `ffmpeg` program to decode a file to raw mono s16le samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "util/result.h"

namespace audio {

// The failure texts of one caller.
struct PcmTexts {
    const char* spawning;  // over the system error when the program cannot start
    const char* failed;    // a failed exit that produced no output
};
inline constexpr PcmTexts kWaveformTexts{"spawning ffmpeg for waveform", "ffmpeg waveform extraction failed"};
inline constexpr PcmTexts kPcmTexts{"spawning ffmpeg for PCM decode", "ffmpeg PCM decode failed"};

// The program's arguments after its name. The path goes in as a "file:" URL,
// so a name starting with "-" or looking like a protocol ("http:x") is read
// as a plain local file.
std::vector<std::string> pcm_arguments(const std::filesystem::path& path, std::uint32_t rate);

// Everything the program wrote to its standard output. A failed run counts
// only when it wrote nothing; what a failed run wrote is used as far as it goes.
util::Result<std::vector<std::uint8_t>> run_pcm_program(const std::filesystem::path& path, std::uint32_t rate,
                                                        const PcmTexts& texts);

}  // namespace audio
