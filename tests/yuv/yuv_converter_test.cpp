/*
 * Tests the converter from RGBA or premultiplied ARGB frames to three 4:2:0 planes. Small
 * hand-made frames pin exact bytes, accepted sizes and error texts; seeded random and filled
 * frames are then compared with the slow conversion in yuv_ref, across layouts, row padding,
 * thread counts and vector levels. The colour sweep uses the portable level as its baseline
 * instead. Most tests go through Frame, which owns the pixels, and the convert helper, which
 * builds a converter over a borrowed view and returns its planes. A frame must therefore outlive
 * the converters made from it.
 */
#include "yuv/yuv_converter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "yuv_reference.h"

namespace {

using yuv::FrameView;
using yuv::PixelLayout;

// A frame buffer with optional padding at the end of each row.
struct Frame {
    std::uint32_t width, height;
    std::size_t stride;
    PixelLayout layout;
    std::vector<std::uint8_t> bytes;

    // The members are initialised in declaration order, so stride is ready when bytes is sized
    // from it. The 0xA5 fill stays in the padding, where a converter that took padding for pixels
    // would read values that the reference does not.
    Frame(std::uint32_t w, std::uint32_t h, PixelLayout l, std::size_t pad = 0)
        : width(w), height(h), stride(std::size_t{w} * 4 + pad), layout(l), bytes(stride * h, 0xA5) {}

    // The view borrows the pixel pointer. It stays valid while this frame lives and its vector is
    // not reallocated, and later writes to the pixels are visible through it.
    FrameView view() const { return {bytes.data(), width, height, stride, layout}; }
    std::uint8_t* at(std::uint32_t x, std::uint32_t y) { return bytes.data() + y * stride + 4 * std::size_t{x}; }
    void set_rgba(std::uint32_t x, std::uint32_t y, std::array<std::uint8_t, 4> rgba) {
        std::memcpy(at(x, y), rgba.data(), 4);
    }
    // Stores the word in the machine's own byte order, which is how the premultiplied layout is
    // read back. memcpy is needed because an odd padding, such as 13, leaves later rows off a
    // four-byte boundary.
    void set_argb32(std::uint32_t x, std::uint32_t y, std::uint32_t word) { std::memcpy(at(x, y), &word, 4); }
};

using scene::detail::Simd;

// The vector levels this processor runs: the portable one first.
std::vector<Simd> levels() {
    std::vector<Simd> out{Simd::Portable};
    // Where the best level is the portable one, the list keeps a single entry, so no comparison
    // runs twice.
    if (scene::detail::best_simd() != Simd::Portable) out.push_back(scene::detail::best_simd());
    return out;
}

yuv::Yuv420Planes convert(const Frame& f, unsigned threads = 0, Simd simd = scene::detail::best_simd()) {
    auto conv = yuv::YuvConverter::create(f.view(), threads, simd);
    EXPECT_TRUE(conv) << conv.error().full();
    auto planes = conv->convert();
    EXPECT_TRUE(planes) << planes.error().full();
    return *planes;
}

// A solid 8 x 2 frame: every luma byte and the four chroma samples must agree.
struct SolidCase {
    const char* name;
    PixelLayout layout;
    std::array<std::uint8_t, 4> rgba;  // used for Rgba8
    std::uint32_t argb;                // used for PremultipliedArgb32
    std::uint8_t y, u, v;
};

TEST(YuvValues, SolidColours) {
    // Fractions are cut, not rounded. Green gives Y = 0.504 * 255 + 16 = 144.52, so 144, and U =
    // 128 - 0.291 * 255 = 53.795, so 53. The half-alpha red 0x80400000 has alpha 128 and red 64:
    // (64 * 255 + 64) / 128 = 128, then Y = 0.257 * 128 + 16 = 48.896, so 48. At alpha 51 a
    // channel of 51 comes back as 255, which is why that case expects the bytes of white.
    const SolidCase cases[] = {
        {"black", PixelLayout::Rgba8, {0, 0, 0, 255}, 0, 16, 128, 128},
        // Chroma of white sums to 127.99999 in single precision.
        {"white: 235.045 truncated", PixelLayout::Rgba8, {255, 255, 255, 255}, 0, 235, 127, 127},
        {"mid grey", PixelLayout::Rgba8, {128, 128, 128, 255}, 0, 125, 128, 128},
        {"red: 81.535, 90.26, 239.945 truncated", PixelLayout::Rgba8, {255, 0, 0, 255}, 0, 81, 90, 239},
        {"green", PixelLayout::Rgba8, {0, 255, 0, 255}, 0, 144, 53, 34},
        {"blue", PixelLayout::Rgba8, {0, 0, 255, 255}, 0, 40, 239, 109},
        {"rgba alpha is ignored", PixelLayout::Rgba8, {255, 0, 0, 0}, 0, 81, 90, 239},
        {"cairo opaque red", PixelLayout::PremultipliedArgb32, {}, 0xFFFF0000u, 81, 90, 239},
        {"cairo opaque blue", PixelLayout::PremultipliedArgb32, {}, 0xFF0000FFu, 40, 239, 109},
        {"cairo half-alpha red un-premultiplies to 128", PixelLayout::PremultipliedArgb32, {}, 0x80400000u, 48,
         109, 184},
        {"cairo white at alpha 51", PixelLayout::PremultipliedArgb32, {}, 0x33333333u, 235, 127, 127},
        {"cairo transparent", PixelLayout::PremultipliedArgb32, {}, 0x00000000u, 16, 128, 128},
        {"cairo colour under zero alpha reads as black", PixelLayout::PremultipliedArgb32, {}, 0x00FFFFFFu, 16,
         128, 128},
        {"cairo channel above its alpha saturates", PixelLayout::PremultipliedArgb32, {}, 0x10FF0000u, 81, 90, 239},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f(8, 2, c.layout);
        for (std::uint32_t y = 0; y < 2; ++y)
            for (std::uint32_t x = 0; x < 8; ++x)
                c.layout == PixelLayout::Rgba8 ? f.set_rgba(x, y, c.rgba) : f.set_argb32(x, y, c.argb);
        const auto p = convert(f);
        EXPECT_EQ(p.y, yuv::PlaneBytes(16, c.y));
        EXPECT_EQ(p.u, yuv::PlaneBytes(4, c.u));
        EXPECT_EQ(p.v, yuv::PlaneBytes(4, c.v));
    }
}

TEST(YuvValues, ChromaIsTakenFromTheAverageOfTheBlock) {
    // Red above black: the average (127.5, 0, 0) gives U 109 (109.13) and
    // V 183 (183.97); converting each pixel and averaging would give 184.
    Frame f(8, 2, PixelLayout::Rgba8);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 0; x < 8; ++x) f.set_rgba(x, y, {0, 0, 0, 255});
    // These two pixels share the first 2 x 2 block with the two black ones below them, so only
    // chroma sample 0 leaves 128, while luma changes for exactly the two red pixels.
    f.set_rgba(0, 0, {255, 0, 0, 255});
    f.set_rgba(1, 0, {255, 0, 0, 255});
    const auto p = convert(f);
    EXPECT_EQ(p.y, (yuv::PlaneBytes{81, 81, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16}));
    EXPECT_EQ(p.u, (yuv::PlaneBytes{109, 128, 128, 128}));
    EXPECT_EQ(p.v, (yuv::PlaneBytes{183, 128, 128, 128}));
}

TEST(YuvValues, ChromaSampleLiesUnderItsBlock) {
    Frame f(16, 4, PixelLayout::PremultipliedArgb32);
    for (std::uint32_t y = 0; y < 4; ++y)
        for (std::uint32_t x = 0; x < 16; ++x) f.set_argb32(x, y, 0xFF000000u);
    // The red square covers x 10 to 11 and y 2 to 3, exactly one block. Halving its corner gives
    // chroma column 5 of row 1, so a swapped or shifted index would put the colour in another
    // sample.
    for (std::uint32_t y = 2; y < 4; ++y)
        for (std::uint32_t x = 10; x < 12; ++x) f.set_argb32(x, y, 0xFFFF0000u);
    const auto p = convert(f);
    yuv::PlaneBytes u(16, 128), v(16, 128);
    u[8 + 5] = 90;  // row 1 of the 8 x 2 chroma plane, column 5
    v[8 + 5] = 239;
    EXPECT_EQ(p.u, u);
    EXPECT_EQ(p.v, v);
    EXPECT_EQ(p.y[2 * 16 + 10], 81);
    EXPECT_EQ(p.y[3 * 16 + 11], 81);
    // The first pixel to the right of the red square must still be black, at 16.
    EXPECT_EQ(p.y[3 * 16 + 12], 16);
}

struct SizeCase {
    std::uint32_t w, h;
    bool supported;
};

TEST(YuvSizes, OnlyWholeBlocksOfEightByTwo) {
    // Zero passes a plain remainder test, so the empty sizes check that it is refused separately.
    // 1366 leaves 6 when divided by 8, and 1081 is odd; 1080 is a valid width because it is 135 *
    // 8.
    const SizeCase cases[] = {
        {8, 2, true},       {16, 2, true},     {24, 6, true},      {1920, 1080, true}, {1080, 1920, true},
        {0, 0, false},      {0, 2, false},     {8, 0, false},      {4, 2, false},      {12, 2, false},
        {8, 3, false},      {1366, 768, false}, {1920, 1081, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(yuv::supports_size(c.w, c.h), c.supported);
        // The four spare bytes keep the vector from being empty for zero sizes. Its pointer is
        // then not null, so the size is what create has to object to.
        std::vector<std::uint8_t> pixels(std::size_t{c.w} * c.h * 4 + 4, 0);
        auto conv = yuv::YuvConverter::create(FrameView::tight_rgba(pixels.data(), c.w, c.h), 1);
        // This has to be an ASSERT: the lines below read the error or the planes depending on it,
        // and either is meaningful only in its own case.
        ASSERT_EQ(bool(conv), c.supported);
        if (!c.supported) {
            EXPECT_EQ(conv.error().message(),
                      "yuv conversion needs a width that is a multiple of 8 and an even height, got " +
                          std::to_string(c.w) + "x" + std::to_string(c.h));
            continue;
        }
        const auto p = conv->convert();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->y.size(), std::size_t{c.w} * c.h);
        EXPECT_EQ(p->u.size(), std::size_t{c.w / 2} * (c.h / 2));
        EXPECT_EQ(p->v.size(), p->u.size());
    }
}

TEST(YuvSizes, FullHdPlaneSizes) {
    std::vector<std::uint8_t> pixels(1920u * 1080u * 4u, 0);
    const auto p = yuv::YuvConverter::create(FrameView::tight_rgba(pixels.data(), 1920, 1080))->convert();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->y.size(), 2'073'600u);
    EXPECT_EQ(p->u.size(), 518'400u);
    EXPECT_EQ(p->v.size(), 518'400u);
}

TEST(YuvSizes, RejectsAViewThatCannotHoldItsRows) {
    std::vector<std::uint8_t> pixels(64, 0);
    // Eight pixels need 8 * 4 = 32 bytes, so a stride of 31 is the nearest value that is too
    // short.
    auto short_stride = yuv::YuvConverter::create(FrameView::rgba(pixels.data(), 8, 2, 31));
    ASSERT_FALSE(short_stride);
    EXPECT_EQ(short_stride.error().message(), "frame row stride 31 is shorter than 8 pixels");
    // The size and the stride of 32 are both acceptable here, which leaves the null pointer as the
    // only thing to report.
    auto no_pixels = yuv::YuvConverter::create(FrameView::rgba(nullptr, 8, 2, 32));
    ASSERT_FALSE(no_pixels);
    EXPECT_EQ(no_pixels.error().message(), "yuv conversion of a frame without pixels");
}

// Random pixels; in the premultiplied layout some rows stay opaque and others
// hold translucent pixels (valid and invalid premultiplied values), so both
// paths of the converter run.
Frame random_frame(std::uint32_t w, std::uint32_t h, PixelLayout layout, std::size_t pad, std::uint32_t seed) {
    Frame f(w, h, layout, pad);
    // The standard fixes the output sequence of mt19937 for a given seed, and only plain
    // remainders are taken from it, so a failing frame can be rebuilt from its arguments.
    std::mt19937 rng(seed);
    for (std::uint32_t y = 0; y < h; ++y) {
        const bool translucent_row = rng() % 3 == 0;
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t bits = rng();
            if (layout == PixelLayout::Rgba8) {
                // The word setter serves here just to store four random bytes. The alpha byte is
                // random too, which checks that this layout ignores it.
                f.set_argb32(x, y, bits);
                continue;
            }
            std::uint32_t a = 255;
            // In a translucent row about three pixels in four draw a new alpha, which may be 0 or
            // 255, and the rest stay opaque, so both kinds mix within one row. The colour bits are
            // not scaled by alpha, which is where the invalid values come from.
            if (translucent_row && rng() % 4 != 0) a = rng() % 256;
            f.set_argb32(x, y, (a << 24) | (bits & 0x00FFFFFFu));
        }
    }
    return f;
}

TEST(YuvConverter, EqualsTheReferenceForEverySizeLayoutAndThreadCount) {
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {{8, 2}, {16, 2}, {24, 6}, {40, 130}, {40, 1000}, {1920, 1080}};
    std::uint32_t seed = 1;
    for (auto [w, h] : sizes) {
        for (auto layout : {PixelLayout::Rgba8, PixelLayout::PremultipliedArgb32}) {
            for (std::size_t pad : {std::size_t{0}, std::size_t{13}}) {
                const Frame f = random_frame(w, h, layout, pad, seed++);
                // The reference runs once per frame and serves all three thread counts, since the
                // way rows are shared out must not change any byte.
                const auto expected = yuv_ref::convert(f.view());
                for (unsigned threads : {1u, 3u, 8u}) {
                    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " layout " +
                                 std::to_string(int(layout)) + " pad " + std::to_string(pad) + " threads " +
                                 std::to_string(threads));
                    const auto got = convert(f, threads);
                    ASSERT_EQ(got.y, expected.y);
                    ASSERT_EQ(got.u, expected.u);
                    ASSERT_EQ(got.v, expected.v);
                }
            }
        }
    }
}

// Every vector level against the reference, on frames whose widths end in
// every kind of partial vector (the kernels work 32 luma and 16 chroma
// pixels at a time) and whose values sit at the ends of their ranges.
TEST(YuvConverter, EveryVectorLevelEqualsTheReference) {
    struct Case {
        std::string name;
        Frame frame;
    };
    std::vector<Case> cases;
    std::uint32_t seed = 100;
    // Widths are multiples of 8, so 32 pixels at a time can leave 0, 8, 16 or 24 over, and this
    // list has each of them; 1928 is 60 * 32 + 8. Widths that are odd multiples of 8 also get
    // three bytes of padding, so their rows start unaligned.
    for (std::uint32_t w : {8u, 16u, 24u, 32u, 40u, 48u, 56u, 64u, 72u, 1928u})
        for (auto layout : {PixelLayout::Rgba8, PixelLayout::PremultipliedArgb32})
            cases.push_back({"random " + std::to_string(w) + " wide, layout " + std::to_string(int(layout)),
                             random_frame(w, 6, layout, w % 16 == 8 ? 3 : 0, seed++)});
    const auto filled = [](std::uint32_t w, PixelLayout layout, std::uint32_t word) {
        Frame f(w, 4, layout);
        for (std::uint32_t y = 0; y < 4; ++y)
            for (std::uint32_t x = 0; x < w; ++x) f.set_argb32(x, y, word);
        return f;
    };
    // The last two words stress the division by alpha. With alpha 1 a channel of 255 becomes 65025
    // and has to stop at 255. With alpha 254 a channel of 1 gives (255 + 127) / 254 = 1, and one
    // of 254 gives 255.
    for (auto layout : {PixelLayout::Rgba8, PixelLayout::PremultipliedArgb32})
        for (std::uint32_t word : {0x00000000u, 0xFFFFFFFFu, 0xFF000000u, 0x00FFFFFFu, 0x01FF00FFu, 0xFE01FE01u})
            cases.push_back({"filled with " + std::to_string(word) + ", layout " + std::to_string(int(layout)),
                             filled(72, layout, word)});
    // One translucent pixel in an opaque frame, in the vector body, at its
    // edges and in the tail, on either row of a pair: only its pair changes path.
    for (std::uint32_t x : {0u, 15u, 31u, 32u, 63u, 64u, 71u})
        for (std::uint32_t y : {0u, 1u, 3u}) {
            Frame f = filled(72, PixelLayout::PremultipliedArgb32, 0xFF8040C0u);
            // Un-premultiplied, this pixel is almost its neighbours' colour: 64 becomes 128, 32
            // becomes 64, and 96 becomes 191 where they have 192. Treating it as opaque would
            // instead use the halved channels.
            f.set_argb32(x, y, 0x80402060u);
            cases.push_back({"translucent pixel at " + std::to_string(x) + "," + std::to_string(y), std::move(f)});
        }
    for (const auto& c : cases) {
        const auto expected = yuv_ref::convert(c.frame.view());
        for (Simd simd : levels()) {
            SCOPED_TRACE(c.name + (simd == Simd::Portable ? ", portable" : ", avx2"));
            // One thread, so that the vector level is the only thing that varies between runs.
            const auto got = convert(c.frame, 1, simd);
            ASSERT_EQ(got.y, expected.y);
            ASSERT_EQ(got.u, expected.u);
            ASSERT_EQ(got.v, expected.v);
        }
    }
}

// Every colour once (and, through the blocks, a wide spread of block
// averages): a rounding step taken in another order shows on some of them.
TEST(YuvConverter, EveryVectorLevelGivesThePortableBytesForEveryColour) {
    // Strips of 4096 x 256 pixels. Pixel by pixel, 16 strips hold every colour
    // once (their 2 x 2 blocks average neighbouring colours); block by block,
    // 64 strips give every colour a whole block, which its chroma then converts.
    constexpr std::uint32_t kW = 4096, kH = 256;
    // Each strip holds 4096 * 256 = 1,048,576 colours, so 16 strips count through all 24 bits
    // without a repeat.
    const auto pixel_colour = [](std::uint32_t strip, std::uint32_t x, std::uint32_t y) {
        return strip * kW * kH + y * kW + x;
    };
    // Halving x and y gives the four pixels of a block one colour. A strip has 2048 * 128 =
    // 262,144 blocks, and the last block of strip 63 gets 16,777,215, which is 0xFFFFFF.
    const auto block_colour = [](std::uint32_t strip, std::uint32_t x, std::uint32_t y) {
        return strip * (kW / 2) * (kH / 2) + (y / 2) * (kW / 2) + x / 2;
    };
    // The two lambdas have different types, so std::function gives them a common one for the
    // array.
    const std::pair<std::uint32_t, std::function<std::uint32_t(std::uint32_t, std::uint32_t, std::uint32_t)>>
        sweeps[] = {{16, pixel_colour}, {64, block_colour}};
    for (auto layout : {PixelLayout::Rgba8, PixelLayout::PremultipliedArgb32}) {
        Frame f(kW, kH, layout);
        yuv::Yuv420Planes portable, got;
        for (const auto& [strips, colour] : sweeps) {
            for (std::uint32_t strip = 0; strip < strips; ++strip) {
                for (std::uint32_t y = 0; y < kH; ++y)
                    for (std::uint32_t x = 0; x < kW; ++x) f.set_argb32(x, y, 0xFF000000u | colour(strip, x, y));
                // This run is the baseline for the strip. The list of levels starts with the
                // portable one again, so the baseline is also compared with a second run of
                // itself.
                yuv::YuvConverter::create(f.view(), 1, Simd::Portable)->convert_into(portable);
                for (Simd simd : levels()) {
                    SCOPED_TRACE("layout " + std::to_string(int(layout)) + ", strip " + std::to_string(strip) +
                                 " of " + std::to_string(strips) + ", level " + std::to_string(int(simd)));
                    yuv::YuvConverter::create(f.view(), 1, simd)->convert_into(got);
                    ASSERT_TRUE(got.y == portable.y);
                    ASSERT_TRUE(got.u == portable.u);
                    ASSERT_TRUE(got.v == portable.v);
                }
            }
        }
    }
}

TEST(YuvConverter, OpaqueCairoPixelsConvertLikeTheirRgba) {
    Frame rgba = random_frame(64, 20, PixelLayout::Rgba8, 0, 99);
    Frame argb(64, 20, PixelLayout::PremultipliedArgb32);
    for (std::uint32_t y = 0; y < 20; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            const std::uint8_t* p = rgba.at(x, y);
            // Red goes to bits 16 to 23 and blue to the lowest byte, so the bytes 10, 20, 30
            // become 0xFF0A141E. The random alpha is replaced by 255, at which un-premultiplying
            // returns each channel unchanged.
            argb.set_argb32(x, y, 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]);
        }
    const auto a = convert(rgba), b = convert(argb);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.u, b.u);
    EXPECT_EQ(a.v, b.v);
}

// Planes handed back by the export hold an earlier frame: every byte must be
// written over, whatever size or content they had.
TEST(YuvConverter, ConvertIntoReusedPlanesOverwritesEveryByte) {
    const Frame f = random_frame(40, 130, PixelLayout::PremultipliedArgb32, 0, 7);
    const auto expected = yuv_ref::convert(f.view());
    // The frame needs 5200 luma and 1300 bytes for each chroma plane. The larger and smaller cases
    // also leave one plane empty, so each plane has to be resized on its own account.
    const std::pair<const char*, yuv::Yuv420Planes> reused[] = {
        {"empty", {}},
        {"same size, other bytes",
         {yuv::PlaneBytes(40 * 130, 0xEE), yuv::PlaneBytes(20 * 65, 0x11),
          yuv::PlaneBytes(20 * 65, 0x77)}},
        {"larger", {yuv::PlaneBytes(9000, 1), yuv::PlaneBytes(3000, 2), {}}},
        {"smaller", {yuv::PlaneBytes(10, 1), {}, yuv::PlaneBytes(5, 3)}},
    };
    for (unsigned threads : {1u, 3u}) {
        auto conv = yuv::YuvConverter::create(f.view(), threads);
        ASSERT_TRUE(conv);
        for (const auto& [name, planes] : reused) {
            SCOPED_TRACE(std::string(name) + ", threads " + std::to_string(threads));
            // Each run starts from a fresh copy. Without it the run with three threads would be
            // handed planes that already hold the right bytes, and could not fail for a byte left
            // unwritten.
            auto out = planes;
            conv->convert_into(out);
            EXPECT_EQ(out.y, expected.y);
            EXPECT_EQ(out.u, expected.u);
            EXPECT_EQ(out.v, expected.v);
        }
    }
}

TEST(YuvConverter, ConvertsWhatTheFrameHoldsAtEachCall) {
    Frame f(8, 2, PixelLayout::Rgba8);
    for (std::uint32_t x = 0; x < 8; ++x) f.set_rgba(x, 0, {0, 0, 0, 255}), f.set_rgba(x, 1, {0, 0, 0, 255});
    auto conv = yuv::YuvConverter::create(f.view(), 1);
    ASSERT_TRUE(conv);
    EXPECT_EQ(conv->convert()->y[0], 16);
    // The converter was created before this write, so the second call gives 235 only if it reads
    // the frame's memory again.
    f.set_rgba(0, 0, {255, 255, 255, 255});
    EXPECT_EQ(conv->convert()->y[0], 235);
}

}  // namespace
