#include "yuv/bt601_rows.h"

#include <array>
#include <cstring>

#include "yuv/bt601_formulas.h"

// The row loops are written to vectorise; the default -O2 cost model is too
// cautious for them.
#pragma GCC optimize("vect-cost-model=dynamic")

namespace yuv::detail {
namespace {

// Rows may start at any byte; memcpy lets the compiler use unaligned vector loads.
inline std::uint32_t load(const std::uint8_t* p) {
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

inline std::uint32_t channel(std::uint32_t word, unsigned shift) { return (word >> shift) & 0xFFu; }

template <Shifts S>
std::uint32_t luma_span(const std::uint8_t* src, std::uint32_t from, std::uint32_t to,
                        std::uint8_t* __restrict dst) {
    std::uint32_t all = 0xFFFFFFFFu;
    for (std::uint32_t x = from; x < to; ++x) {
        const std::uint32_t w = load(src + 4 * std::size_t{x});
        all &= w;
        dst[x] = to_byte(luma(static_cast<float>(channel(w, S.r)), static_cast<float>(channel(w, S.g)),
                              static_cast<float>(channel(w, S.b))));
    }
    return all;
}

// Chroma of each 2 x 2 block: the four colours averaged first (their integer
// sum is exact in single precision, so the order of the sum does not matter),
// then converted.
template <Shifts S>
void chroma_span(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t from_block,
                 std::uint32_t to_block, std::uint8_t* __restrict u, std::uint8_t* __restrict v) {
    for (std::uint32_t k = from_block; k < to_block; ++k) {
        const std::size_t off = 8 * std::size_t{k};
        const std::uint32_t a = load(row0 + off), b = load(row0 + off + 4);
        const std::uint32_t c = load(row1 + off), d = load(row1 + off + 4);
        const auto avg = [&](unsigned s) {
            return static_cast<float>(channel(a, s) + channel(b, s) + channel(c, s) + channel(d, s)) * 0.25f;
        };
        const float r = avg(S.r), g = avg(S.g), bl = avg(S.b);
        u[k] = to_byte(chroma_u(r, g, bl));
        v[k] = to_byte(chroma_v(r, g, bl));
    }
}

// unpremultiply() for every alpha and channel: a lookup instead of three
// divisions a pixel.
using StraightTable = std::array<std::array<std::uint8_t, 256>, 256>;
const StraightTable& straight_table() {
    static const StraightTable table = [] {
        StraightTable t{};
        for (std::uint32_t a = 0; a < 256; ++a)
            for (std::uint32_t c = 0; c < 256; ++c) t[a][c] = unpremultiply(c, a);
        return t;
    }();
    return table;
}

// Straight-alpha copy of a premultiplied row, still in the ARGB32 word layout.
void unpremultiply_row(const std::uint8_t* src, std::uint32_t width, std::uint32_t* dst) {
    constexpr Shifts S = shifts_of(PixelLayout::PremultipliedArgb32);
    const StraightTable& table = straight_table();
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t w = load(src + 4 * std::size_t{x});
        const auto& row = table[channel(w, S.a)];
        dst[x] = (w & (0xFFu << S.a)) | (std::uint32_t{row[channel(w, S.r)]} << S.r) |
                 (std::uint32_t{row[channel(w, S.g)]} << S.g) | (std::uint32_t{row[channel(w, S.b)]} << S.b);
    }
}

std::uint32_t convert_straight(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t width,
                               PixelLayout layout, const RowPairOut& out, Simd simd) {
#if SORVEL_X86_SIMD
    if (simd == Simd::Avx2) return rows_avx2(row0, row1, width, layout, out);
#else
    (void)simd;
#endif
    return rows_portable(row0, row1, width, layout, out);
}

}  // namespace

std::uint32_t luma_tail(const std::uint8_t* src, std::uint32_t from, std::uint32_t width, PixelLayout layout,
                        std::uint8_t* dst) {
    return layout == PixelLayout::Rgba8 ? luma_span<shifts_of(PixelLayout::Rgba8)>(src, from, width, dst)
                                        : luma_span<shifts_of(PixelLayout::PremultipliedArgb32)>(src, from, width, dst);
}

void chroma_tail(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t from_block, std::uint32_t width,
                 PixelLayout layout, std::uint8_t* u, std::uint8_t* v) {
    if (layout == PixelLayout::Rgba8)
        chroma_span<shifts_of(PixelLayout::Rgba8)>(row0, row1, from_block, width / 2, u, v);
    else
        chroma_span<shifts_of(PixelLayout::PremultipliedArgb32)>(row0, row1, from_block, width / 2, u, v);
}

std::uint32_t rows_portable(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t width,
                            PixelLayout layout, const RowPairOut& out) {
    const std::uint32_t all = luma_tail(row0, 0, width, layout, out.y0) & luma_tail(row1, 0, width, layout, out.y1);
    chroma_tail(row0, row1, 0, width, layout, out.u, out.v);
    return all;
}

void convert_row_pair(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t width,
                      PixelLayout layout, std::uint32_t* scratch, const RowPairOut& out, Simd simd) {
    const std::uint32_t all = convert_straight(row0, row1, width, layout, out, simd);
    // A rendered frame sits on an opaque base: the rows are converted as they
    // are, and only translucent ones (rare) again from straight colours.
    if (layout == PixelLayout::Rgba8 || channel(all, shifts_of(layout).a) == 255) return;
    unpremultiply_row(row0, width, scratch);
    unpremultiply_row(row1, width, scratch + width);
    convert_straight(reinterpret_cast<const std::uint8_t*>(scratch),
                     reinterpret_cast<const std::uint8_t*>(scratch + width), width, layout, out, simd);
}

}  // namespace yuv::detail
