#pragma once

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
};

}  // namespace yuv
