// The per-row-pair BT.601 kernel behind yuv::YuvConverter.
#pragma once

#include <cstdint>

#include "yuv/frame_view.h"

namespace yuv::detail {

// Destination of one pair of source rows: two luma rows of `width` bytes and
// one row each of U and V of width / 2 bytes.
struct RowPairOut {
    std::uint8_t* y0;
    std::uint8_t* y1;
    std::uint8_t* u;
    std::uint8_t* v;
};

// Converts source rows `row0` and `row1` (each `width` pixels in `layout`) into
// `out`. `width` must be even. `scratch` holds 2 x width words; it is used
// only when the rows hold translucent premultiplied pixels.
void convert_row_pair(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t width,
                      PixelLayout layout, std::uint32_t* scratch, const RowPairOut& out);

}  // namespace yuv::detail
