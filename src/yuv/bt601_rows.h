// The per-row-pair BT.601 kernels behind yuv::YuvConverter: a portable one and
// an AVX2 one chosen at run time, giving the same bytes.
#pragma once

#include <cstdint>

#include "scene/simd_level.h"
#include "yuv/frame_view.h"

namespace yuv::detail {

using scene::detail::Simd;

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
                      PixelLayout layout, std::uint32_t* scratch, const RowPairOut& out,
                      Simd simd = scene::detail::best_simd());

// The kernels: both rows' luma and the pair's chroma from straight colours
// in `layout`'s word order (the caller un-premultiplies translucent rows
// first). Each returns the AND of every pixel word of the two rows, whose
// alpha byte is 255 only when both rows are opaque.
std::uint32_t rows_portable(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t width,
                            PixelLayout layout, const RowPairOut& out);
#if SORVEL_X86_SIMD
std::uint32_t rows_avx2(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t width,
                        PixelLayout layout, const RowPairOut& out);
#endif

// The portable code for part of a row: luma of pixels [from, width) (returning
// the AND of their words), chroma of blocks [from_block, width / 2). The AVX2
// kernel finishes its rows with these.
std::uint32_t luma_tail(const std::uint8_t* src, std::uint32_t from, std::uint32_t width, PixelLayout layout,
                        std::uint8_t* dst);
void chroma_tail(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t from_block, std::uint32_t width,
                 PixelLayout layout, std::uint8_t* u, std::uint8_t* v);

}  // namespace yuv::detail
