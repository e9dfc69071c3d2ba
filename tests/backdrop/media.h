// Test helpers: a temporary folder, small clips and stills made by the ffmpeg
// program, and reading which clip frame a decoded picture shows.
#pragma once

#include "../support/temp_dir.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "backdrop/frame.h"

namespace backdrop_test {

using TempDir = test_support::TempDir;

// Runs ffmpeg quietly; false when it fails.
inline bool ffmpeg(const std::string& args) {
    const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -y " + args;
    return std::system(cmd.c_str()) == 0;
}

// A clip whose frame n is a flat colour that encodes n: red (n mod 16) x 16,
// green (n div 16) x 16, blue 128. H.264 with B-frames and a keyframe every
// 12 frames, so seeks land on earlier keyframes and decoding runs on from
// there.
inline std::filesystem::path make_counter_clip(const std::filesystem::path& path, int fps, double seconds,
                                               const std::string& extra = "") {
    const std::string src = "nullsrc=s=64x48:r=" + std::to_string(fps) + ":d=" + std::to_string(seconds) +
                            ",geq=r='mod(N\\,16)*16':g='trunc(N/16)*16':b=128";
    if (!ffmpeg("-f lavfi -i \"" + src + "\" -c:v libx264 -g 12 -pix_fmt yuv420p " + extra + " '" +
                path.string() + "'"))
        ADD_FAILURE() << "ffmpeg could not make " << path;
    return path;
}

// A still of the given size: a flat colour, or ffmpeg's test picture.
inline std::filesystem::path make_still(const std::filesystem::path& path, int w, int h,
                                        const std::string& color = "0x336699") {
    if (!ffmpeg("-f lavfi -i color=c=" + color + ":s=" + std::to_string(w) + "x" + std::to_string(h) +
                " -frames:v 1 -f image2 '" + path.string() + "'"))
        ADD_FAILURE() << "ffmpeg could not make " << path;
    return path;
}

inline void write_file(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// RGBA of the pixel (x, y) of a frame `width` pixels wide.
struct Px {
    int r, g, b, a;
};
inline Px pixel(const backdrop::Frame& f, std::uint32_t width, std::uint32_t x, std::uint32_t y) {
    const std::size_t i = 4 * (std::size_t{y} * width + x);
    return {f[i], f[i + 1], f[i + 2], f[i + 3]};
}

// The frame number a counter clip's picture shows (read at its centre).
inline int counter(const backdrop::Frame& f, std::uint32_t width, std::uint32_t height) {
    const Px p = pixel(f, width, width / 2, height / 2);
    return static_cast<int>(std::lround(p.r / 16.0)) + 16 * static_cast<int>(std::lround(p.g / 16.0));
}

}  // namespace backdrop_test
