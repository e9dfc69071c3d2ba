// Geometry far outside the frame: culled or cut before cairo sees it, so a
// frame still renders (cairo's fixed-point coordinates wrap beyond about
// ±8 million pixels), and what lies inside the frame still shows.
#include <gtest/gtest.h>

#include "render_helpers.h"
#include "scene/far_geometry.h"
#include "test_fonts.h"

namespace scene {
namespace {

using testing::kId;
using testing::near;
using testing::render;
using testing::test_fonts;

const Color kRed{1, 0, 0, 1};

TEST(FarGeometry, ReachOfBoundsSeenFromTheClip) {
    const PixelBox clip{0, 0, 32, 32};
    struct Case {
        const char* name;
        Rect bounds;
        Affine t;
        detail::Reach want;
    };
    const Case cases[] = {
        {"inside", {4, 4, 8, 8}, kId, detail::Reach::Near},
        {"just beyond the right edge, within the margin", {40, 4, 44, 8}, kId, detail::Reach::Near},
        {"far to the right", {1e5, 4, 1e5 + 4, 8}, kId, detail::Reach::Outside},
        {"beyond cairo's range, off the frame", {-1e9, 100, 1e9, 200}, kId, detail::Reach::Outside},
        {"across the frame from far away", {-1e9, 4, 1e9, 8}, kId, detail::Reach::Far},
        {"small, scaled up past the safe reach", {-1, -1, 1, 1}, Affine::scale(1e7), detail::Reach::Far},
        {"not finite", {0, 0, INFINITY, 8}, kId, detail::Reach::Far},
    };
    for (const auto& c : cases) EXPECT_EQ(detail::reach_of(c.bounds, c.t, clip), c.want) << c.name;
}

TEST(FarGeometry, CutRectKeepsThePartNearTheClipInTheRectsOwnUnits) {
    const PixelBox clip{0, 0, 32, 32};
    const Affine t = Affine::scale(1e4);
    const Path cut = detail::cut_rect({-1e5, 0.001, 1e5, 0.002}, t, clip);
    ASSERT_FALSE(cut.empty());
    for (const Point& p : cut.points) {
        const Point d = t.apply(p);
        EXPECT_GE(d.x, -16.0 - 1e-6);
        EXPECT_LE(d.x, 48.0 + 1e-6);
        EXPECT_NEAR(p.y, d.y / 1e4, 1e-12);
    }
    EXPECT_TRUE(detail::cut_rect({1e6, 0, 2e6, 1}, kId, clip).empty()) << "nothing near the clip";
}

// Each scene draws red over the left half of a white 32 x 32 frame from
// geometry reaching far beyond cairo's range; the right half stays white.
TEST(FarGeometry, FarShapesStillDrawTheirVisiblePart) {
    struct Case {
        const char* name;
        Scene scene;
    };
    std::vector<Case> cases;
    {
        Scene s;
        s.fill(FillRule::NonZero, kId, kRed, std::nullopt, Rect{-1e12, -1e12, 16, 1e12});
        cases.push_back({"a fill", std::move(s)});
    }
    {
        Scene s;
        s.fill(FillRule::NonZero, Affine::translate(-3e9, 0) * Affine::scale(1e9, 1), kRed, std::nullopt,
               Rect{0, -10, 3 + 16e-9, 50});
        cases.push_back({"a fill under a huge transform", std::move(s)});
    }
    {
        Scene s;
        s.push_layer(BlendMode{}, 0.999f, kId, Rect{-1e12, -5, 16, 40});
        s.fill(FillRule::NonZero, kId, kRed, std::nullopt, Rect{-100, -100, 100, 100});
        s.pop_layer();
        cases.push_back({"a layer clip", std::move(s)});
    }
    {
        Scene s;
        s.push_layer(BlendMode{}, 1, kId, Circle{{-1e12, 16}, 1e12 + 16});
        s.fill(FillRule::NonZero, kId, kRed, std::nullopt, Rect{-100, -100, 100, 100});
        s.pop_layer();
        s.fill(FillRule::NonZero, kId, Color::white(), std::nullopt, Rect{16, 0, 32, 32});
        cases.push_back({"a round layer clip, by its bounds", std::move(s)});
    }
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = render(c.scene);
        EXPECT_TRUE(near(out.pixel(4, 16), kRed));
        EXPECT_TRUE(near(out.pixel(28, 16), Color::white()));
    }
}

TEST(FarGeometry, OffFrameShapesDrawNothingAndFarStrokesDoNotReachCairo) {
    Scene s;
    Stroke wide;
    wide.width = 4;
    s.stroke(wide, kId, kRed, std::nullopt, Line{{-1e12, 100}, {1e12, 100}});
    s.stroke(wide, kId, kRed, std::nullopt, Line{{-1e12, 30}, {1e12, 30}});  // dropped: no cut for strokes
    s.fill(FillRule::NonZero, kId, kRed, std::nullopt, Circle{{1e10, 1e10}, 5});
    s.fill(FillRule::NonZero, kId, kRed, std::nullopt, Rect{-1e12, 100, 1e12, 200});
    const auto out = render(s);
    for (int y = 0; y < 24; y += 4)
        for (int x = 0; x < 32; x += 4) EXPECT_TRUE(near(out.pixel(x, y), Color::white())) << x << "," << y;
}

// A glyph run as long as a 300,000-letter word: the glyphs off the frame, out
// to 30 million pixels, are culled; those on it are drawn.
TEST(FarGeometry, AVeryLongGlyphRunRendersItsVisibleGlyphs) {
    ASSERT_FALSE(test_fonts().empty());
    GlyphRun run;
    run.font = test_fonts().front().font;
    run.font_size = 24;
    run.brush = Color::black();
    for (int i = 0; i < 300000; ++i) run.glyphs.push_back({36, static_cast<float>(-15e6 + i * 100.0), 24});
    run.glyphs.push_back({36, 4, 24});
    Scene s;
    s.draw_glyphs(run);
    const auto out = render(s, 64, 32);
    int dark = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) dark += out.pixel(x, y).r < 128;
    EXPECT_GT(dark, 0) << "the glyph on the frame is drawn";
}

}  // namespace
}  // namespace scene
