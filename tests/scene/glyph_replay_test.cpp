// Glyph runs filled from HarfBuzz outlines.
#include <gtest/gtest.h>
#include <hb-ot.h>
#include <hb.h>

#include <cmath>

#include "render_helpers.h"
#include "scene/glyph_outlines.h"
#include "test_fonts.h"

namespace scene {
namespace {

using testing::render;
using testing::test_fonts;

// Wraps a font's bytes in HarfBuzz objects so the tests can look up glyphs and extents
// independently of the renderer. The blob is read-only with no release callback, so the bytes must
// outlive this object. It must not be copied, because the destructor drops one reference per
// pointer.
struct HbFont {
    hb_blob_t* blob;
    hb_face_t* face;
    hb_font_t* font;
    explicit HbFont(const Font& f) {
        blob = hb_blob_create(reinterpret_cast<const char*>(f.data), static_cast<unsigned>(f.size),
                              HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        face = hb_face_create(blob, f.index);
        font = hb_font_create(face);
    }
    ~HbFont() {
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
    // The lookup's result is ignored because `g` starts at 0, the missing-glyph index, which an
    // unmapped character therefore returns.
    uint32_t glyph(char32_t c) const {
        hb_codepoint_t g = 0;
        hb_font_get_nominal_glyph(font, c, &g);
        return g;
    }
};

// The box is half-open and starts inverted, so the first dark pixel sets all four sides and a
// blank image leaves x1 at -1. Dividing sum_x by sum gives the ink's horizontal centre.
struct Ink {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    double sum = 0, sum_x = 0;
};

// Dark pixels of black ink on white.
Ink ink_of(const ImageSurface& s) {
    Ink ink;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            // Red alone measures darkness for black on white: a value of 102 gives 0.6. Partly
            // covered edge pixels count by their share, which lets the sums detect shifts smaller
            // than a pixel.
            const double d = 1 - s.pixel(x, y).r / 255.0;
            ink.sum += d;
            ink.sum_x += d * (x + 0.5);
            // Only red values of 127 or less widen the box, so faint edge pixels are left out and
            // a side can differ from the true outline by part of a pixel.
            if (d > 0.5) {
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x + 1);
                ink.y1 = std::max(ink.y1, y + 1);
            }
        }
    return ink;
}

Scene run_of(const Font& font, uint32_t glyph, float x, float y, float size, std::vector<float> coords = {},
             std::optional<Affine> glyph_transform = std::nullopt, Brush brush = Color::black()) {
    GlyphRun run;
    run.font = font;
    run.font_size = size;
    run.normalized_coords = std::move(coords);
    run.glyph_transform = glyph_transform;
    run.brush = std::move(brush);
    run.glyphs = {{glyph, x, y}};
    Scene s;
    s.draw_glyphs(run);
    return s;
}

TEST(SceneGlyphs, EachFontDrawsItsOutlineAtTheGlyphExtents) {
    ASSERT_FALSE(test_fonts().empty()) << "no TrueType font found";
    for (const auto& tf : test_fonts()) {
        SCOPED_TRACE(tf.name);
        const HbFont hb(tf.font);
        const uint32_t g = hb.glyph(U'H');
        ASSERT_NE(g, 0u);
        hb_glyph_extents_t e{};
        ASSERT_TRUE(hb_font_get_glyph_extents(hb.font, g, &e));
        const double upem = hb_face_get_upem(hb.face);
        const float size = 40, ox = 8, oy = 48;
        // HarfBuzz reports extents in font units by default. With 1000 units per em and size 40, s
        // is 0.04, so a bearing of 80 units becomes 3.2 pixels.
        const double s = size / upem;
        const Ink ink = ink_of(render(run_of(tf.font, g, ox, oy, size), 64, 64));
        // Extents are y-up from the origin: the top is y_bearing above the baseline.
        EXPECT_NEAR(ink.x0, ox + e.x_bearing * s, 1.0);
        EXPECT_NEAR(ink.x1, ox + (e.x_bearing + e.width) * s, 1.0);
        EXPECT_NEAR(ink.y0, oy - e.y_bearing * s, 1.0);
        // HarfBuzz heights are negative for y-up glyphs. At s = 0.04, a bearing of 700 and a
        // height of -700 put the top at 48 - 28 = 20 and the bottom at 48.
        EXPECT_NEAR(ink.y1, oy - (e.y_bearing + e.height) * s, 1.0);
    }
}

TEST(SceneGlyphs, SubPixelPositionsMoveTheInk) {
    const auto& tf = test_fonts().front();
    const uint32_t g = HbFont(tf.font).glyph(U'o');
    const Ink a = ink_of(render(run_of(tf.font, g, 8, 24, 20)));
    const Ink b = ink_of(render(run_of(tf.font, g, 8.25f, 24, 20)));
    EXPECT_NEAR(a.sum, b.sum, a.sum * 0.02);
    // Rounding positions to whole pixels would draw 8.25 at 8 and give a shift of 0, well outside
    // the tolerance.
    EXPECT_NEAR(b.sum_x / b.sum - a.sum_x / a.sum, 0.25, 0.03);
}

TEST(SceneGlyphs, RunAndGlyphTransformsAndBrush) {
    const auto& tf = test_fonts().front();
    const uint32_t g = HbFont(tf.font).glyph(U'H');
    const Ink plain = ink_of(render(run_of(tf.font, g, 4, 40, 20), 64, 64));
    const Ink wide = ink_of(render(run_of(tf.font, g, 4, 40, 20, {}, Affine::scale(2, 1)), 64, 64));
    EXPECT_NEAR(wide.y0, plain.y0, 1);
    EXPECT_NEAR(wide.x1 - wide.x0, 2 * (plain.x1 - plain.x0), 1.5);
    EXPECT_NEAR(wide.x0 - 4, 2 * (plain.x0 - 4), 1.5);  // scaled about the glyph origin

    Scene moved = run_of(tf.font, g, 4, 40, 20);
    Scene placed;
    placed.append(moved, Affine::translate(10, -5));
    const Ink m = ink_of(render(placed, 64, 64));
    // Equality can be exact because the shift is by whole pixels, which leaves edge coverage
    // unchanged.
    EXPECT_EQ(m.x0, plain.x0 + 10);
    EXPECT_EQ(m.y0, plain.y0 - 5);

    const ImageSurface red = render(run_of(tf.font, g, 4, 40, 40, {}, std::nullopt, Color{1, 0, 0, 1}), 64, 64);
    const ImageSurface ref = render(run_of(tf.font, g, 4, 40, 40), 64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (ref.pixel(x, y).r == 0) {
                // Only pixels that black covers fully are checked, since edge pixels blend with
                // the white ground and keep some green.
                EXPECT_EQ(red.pixel(x, y).r, 255);
                EXPECT_EQ(red.pixel(x, y).g, 0);
            }
}

TEST(SceneGlyphs, OutlinesAreCachedPerFontGlyphAndCoordinates) {
    const auto& tf = test_fonts().front();
    const auto a = glyph_outline(tf.font, {}, 5);
    const auto b = glyph_outline(tf.font, {}, 5);
    ASSERT_NE(a, nullptr);
    // This compares pointers, not contents, so a second request must return the very same outline.
    EXPECT_EQ(a, b);
    EXPECT_NE(glyph_outline(tf.font, {}, 6), a);
    EXPECT_EQ(glyph_outline(Font{}, {}, 5), nullptr);
}

TEST(SceneGlyphs, VariationCoordinatesChangeTheOutline) {
    const testing::TestFont* variable = nullptr;
    for (const auto& tf : test_fonts())
        if (hb_ot_var_has_data(HbFont(tf.font).face)) variable = &tf;
    if (!variable) GTEST_SKIP() << "no variable font available to this test run";
    const uint32_t g = HbFont(variable->font).glyph(U'H');
    const Ink lo = ink_of(render(run_of(variable->font, g, 4, 48, 40, {-1.0f}), 64, 64));
    const Ink hi = ink_of(render(run_of(variable->font, g, 4, 48, 40, {1.0f}), 64, 64));
    // The absolute difference is used because either end of the axis may be the heavier one.
    EXPECT_GT(std::fabs(hi.sum - lo.sum), 0.05 * lo.sum);
    EXPECT_NE(glyph_outline(variable->font, std::vector<float>{-1.0f}, g),
              glyph_outline(variable->font, std::vector<float>{1.0f}, g));
}

TEST(SceneGlyphs, UnreadableFontDrawsNothing) {
    static const uint8_t junk[16] = {1, 2, 3};
    const ImageSurface s = render(run_of(Font::from_memory(junk, sizeof junk), 3, 4, 20, 20));
    // Exactly zero means every pixel's red is 255, so even faint ink would fail.
    EXPECT_EQ(ink_of(s).sum, 0);
}

}  // namespace
}  // namespace scene
