#include "yuv/bt601_rows.h"

#include <array>
#include <bit>
#include <cstring>

// The row loops are written to vectorise; the default -O2 cost model is too
// cautious for them.
#pragma GCC optimize("vect-cost-model=dynamic")

namespace yuv::detail {
namespace {

// Where each 8-bit channel sits in a pixel loaded as one native-endian word.
struct Shifts {
    unsigned r, g, b, a;
};
constexpr bool kLittle = std::endian::native == std::endian::little;
constexpr Shifts kRgba8 = kLittle ? Shifts{0, 8, 16, 24} : Shifts{24, 16, 8, 0};
constexpr Shifts kArgb32 = {16, 8, 0, 24};

// Rows may start at any byte; memcpy lets the compiler use unaligned vector loads.
inline std::uint32_t load(const std::uint8_t* p) {
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

inline std::uint32_t channel(std::uint32_t word, unsigned shift) { return (word >> shift) & 0xFFu; }

// The BT.601 limited-range formulas in single precision, evaluated left to
// right without fused multiply-adds, so every build gives the same bytes.
inline float luma(float r, float g, float b) { return 0.257f * r + 0.504f * g + 0.098f * b + 16.0f; }
inline float chroma_u(float r, float g, float b) { return -0.148f * r - 0.291f * g + 0.439f * b + 128.0f; }
inline float chroma_v(float r, float g, float b) { return 0.439f * r - 0.368f * g - 0.071f * b + 128.0f; }

// Clamps to 0..255 and truncates toward zero. The clamp keeps the conversion in
// range (the inputs are whole channel values, never NaN), which lets this
// stay a plain conversion that vectorises instead of a saturating helper.
inline std::uint8_t to_byte(float x) {
    x = x < 0.0f ? 0.0f : x;
    x = x > 255.0f ? 255.0f : x;
    return static_cast<std::uint8_t>(static_cast<std::int32_t>(x));
}

template <Shifts S>
[[gnu::always_inline]] inline void luma_row(const std::uint8_t* src, std::uint32_t width,
                                            std::uint8_t* __restrict dst) {
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t w = load(src + 4 * std::size_t{x});
        dst[x] = to_byte(luma(static_cast<float>(channel(w, S.r)), static_cast<float>(channel(w, S.g)),
                              static_cast<float>(channel(w, S.b))));
    }
}

// Chroma of each 2 x 2 block: the four colours averaged first (their integer
// sum is exact in single precision, so the order of the sum does not matter),
// then converted.
template <Shifts S>
[[gnu::always_inline]] inline void chroma_row(const std::uint8_t* row0, const std::uint8_t* row1,
                                              std::uint32_t width, std::uint8_t* __restrict u,
                                              std::uint8_t* __restrict v) {
    const std::uint32_t half = width / 2;
    for (std::uint32_t k = 0; k < half; ++k) {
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

template <Shifts S>
[[gnu::always_inline]] inline void rows_body(const std::uint8_t* row0, const std::uint8_t* row1,
                                             std::uint32_t width, const RowPairOut& out) {
    luma_row<S>(row0, width, out.y0);
    luma_row<S>(row1, width, out.y1);
    chroma_row<S>(row0, row1, width, out.u, out.v);
}

// One instance per layout, each cloned for AVX2 with a run-time choice; the
// clones compute the same IEEE operations as the baseline (no FMA).
[[gnu::target_clones("avx2", "default")]] void rows_rgba8(const std::uint8_t* row0, const std::uint8_t* row1,
                                                          std::uint32_t width, const RowPairOut& out) {
    rows_body<kRgba8>(row0, row1, width, out);
}
[[gnu::target_clones("avx2", "default")]] void rows_argb32(const std::uint8_t* row0, const std::uint8_t* row1,
                                                           std::uint32_t width, const RowPairOut& out) {
    rows_body<kArgb32>(row0, row1, width, out);
}

// The AND of every pixel word of a row: its alpha byte is 255 only when the
// whole row is opaque.
[[gnu::target_clones("avx2", "default")]] std::uint32_t and_of_words(const std::uint8_t* row, std::uint32_t width) {
    std::uint32_t all = 0xFFFFFFFFu;
    for (std::uint32_t x = 0; x < width; ++x) all &= load(row + 4 * std::size_t{x});
    return all;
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
    const StraightTable& table = straight_table();
    for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t w = load(src + 4 * std::size_t{x});
        const auto& row = table[channel(w, kArgb32.a)];
        dst[x] = (w & (0xFFu << kArgb32.a)) | (std::uint32_t{row[channel(w, kArgb32.r)]} << kArgb32.r) |
                 (std::uint32_t{row[channel(w, kArgb32.g)]} << kArgb32.g) |
                 (std::uint32_t{row[channel(w, kArgb32.b)]} << kArgb32.b);
    }
}

}  // namespace

void convert_row_pair(const std::uint8_t* row0, const std::uint8_t* row1, std::uint32_t width,
                      PixelLayout layout, std::uint32_t* scratch, const RowPairOut& out) {
    if (layout == PixelLayout::Rgba8) {
        rows_rgba8(row0, row1, width, out);
        return;
    }
    // A rendered frame sits on an opaque base, so translucent rows are the rare case.
    if (channel(and_of_words(row0, width) & and_of_words(row1, width), kArgb32.a) != 255) {
        unpremultiply_row(row0, width, scratch);
        unpremultiply_row(row1, width, scratch + width);
        row0 = reinterpret_cast<const std::uint8_t*>(scratch);
        row1 = reinterpret_cast<const std::uint8_t*>(scratch + width);
    }
    rows_argb32(row0, row1, width, out);
}

}  // namespace yuv::detail
