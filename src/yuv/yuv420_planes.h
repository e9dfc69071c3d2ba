#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace yuv {

// One frame in YUV 4:2:0 (BT.601, limited range), each plane tightly packed,
// rows top to bottom: y is width x height bytes, u and v are
// (width / 2) x (height / 2) bytes.
struct Yuv420Planes {
    std::vector<std::uint8_t> y;
    std::vector<std::uint8_t> u;
    std::vector<std::uint8_t> v;

    // Gives the planes the sizes of a width x height frame. Planes that
    // already have them keep their buffers and bytes: a frame converted into
    // them overwrites every byte, so reused planes cost neither an allocation
    // nor a clear.
    void fit(std::size_t width, std::size_t height) {
        y.resize(width * height);
        u.resize((width / 2) * (height / 2));
        v.resize((width / 2) * (height / 2));
    }
};

}  // namespace yuv
