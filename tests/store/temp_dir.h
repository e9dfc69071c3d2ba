// Test helpers: a temporary folder removed afterwards, and small media files
// made by the ffmpeg program from its built-in sources.
#pragma once

#include "../support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace store_test {

using TempDir = test_support::TempDir;

inline void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs ffmpeg quietly with `args`; fails the test when it does not succeed.
inline void ffmpeg(const std::string& args) {
    const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -y " + args;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// One second of a 440 Hz sine as 16-bit WAV.
inline std::filesystem::path make_sine_wav(const std::filesystem::path& path) {
    ffmpeg("-f lavfi -i sine=frequency=440:duration=1 -c:a pcm_s16le '" + path.string() + "'");
    return path;
}

// Two seconds of a 64x48 test picture at 10 fps.
inline std::filesystem::path make_video(const std::filesystem::path& path) {
    ffmpeg("-f lavfi -i testsrc=size=64x48:rate=10:duration=2 -c:v mpeg4 -f mp4 '" +
           path.string() + "'");
    return path;
}

// One 64x48 picture as PNG.
inline std::filesystem::path make_png(const std::filesystem::path& path) {
    ffmpeg("-f lavfi -i testsrc=size=64x48 -frames:v 1 -c:v png -f image2 '" + path.string() + "'");
    return path;
}

}  // namespace store_test
