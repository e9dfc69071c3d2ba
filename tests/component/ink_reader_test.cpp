// The shared ink reader on small hand-made scenes: a text "08" 100 px tall at
// (100, 100), under clips and in gradients.
#include <gtest/gtest.h>

#include <numbers>
#include <string_view>
#include <variant>

#include "ink_reader.h"
#include "text/draw.h"
#include "text/font_ctx.h"

namespace component::testing::ink {
namespace {

class InkReader : public ::testing::Test {
protected:
    text::FontCtx fonts;

    // "08" at (100, 100), its run's brush replaced by `brush`.
    void text_at(scene::Scene& s, const scene::Brush& brush) {
        scene::Scene drawn;
        const auto layout = fonts.layout("08", "anton", false, text::Align::Start, 100, 1, 0, 1000);
        text::draw(drawn, layout, scene::Affine::translate(100, 100), scene::Color::black());
        for (const auto& c : drawn.commands()) {
            auto run = std::get<scene::DrawGlyphs>(c).run;
            run.brush = brush;
            s.draw_glyphs(std::move(run));
        }
    }
};

TEST_F(InkReader, AGlyphOutsideItsClipIsNotShown) {
    scene::Scene s;
    s.push_layer({}, 1, {}, scene::Rect{0, 0, 140, 300});  // the 0 inside, the 8 beyond
    text_at(s, scene::Color::black());
    s.pop_layer();
    const Reading r = read(s);
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_TRUE(r.in_clips(r.glyphs[0].clips, r.glyphs[0].outline.middle()));
    EXPECT_FALSE(r.in_clips(r.glyphs[1].clips, r.glyphs[1].outline.middle()));
}

TEST_F(InkReader, AGradientCountsByWhereItLies) {
    // Transparent up to the middle of the 0, opaque from the 8 on: the 0 is
    // faint and the 8 opaque, where a rule by the stops would call both the
    // same.
    scene::Scene s;
    scene::Scene probe;
    text_at(probe, scene::Color::black());
    const Reading p = read(probe);
    ASSERT_EQ(p.glyphs.size(), 2u);
    const double x0 = p.glyphs[0].outline.middle().x - 100, x1 = p.glyphs[1].outline.x0 - 100;
    text_at(s, scene::LinearGradient{{x0, 0}, {x1, 0}, {{0, scene::Color::transparent()}, {1, scene::Color::black()}}});
    const Reading r = read(s);
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_LT(r.glyphs[0].alpha, 0.1);
    EXPECT_GT(r.glyphs[1].alpha, 0.99);

    // Paint hides what lies beneath only where its gradient is opaque.
    scene::Scene bar = s;
    bar.fill(scene::FillRule::NonZero, {}, scene::LinearGradient{{0, 0}, {400, 0}, {{0, scene::Color::white()},
                                                                                   {1, scene::Color::transparent()}}},
             std::nullopt, scene::Rect{0, 0, 400, 300});
    const Reading covered = read(bar);
    EXPECT_NE(covered.covering({50, 150}, 0, 99, 0.5), nullptr);
    EXPECT_EQ(covered.covering({350, 150}, 0, 99, 0.5), nullptr);
}

TEST_F(InkReader, RadialAndSweepGradientsAtAPoint) {
    const scene::ColorStops fade{{0, scene::Color::black()}, {1, scene::Color::transparent()}};
    const auto radial = scene::RadialGradient::centered({0, 0}, 100, fade);
    EXPECT_DOUBLE_EQ(alpha_at(radial, {}, {0, 0}), 1);
    EXPECT_DOUBLE_EQ(alpha_at(radial, {}, {50, 0}), 0.5);
    EXPECT_DOUBLE_EQ(alpha_at(radial, {}, {0, 300}), 0);
    // Placed by its transform: the same gradient moved to (200, 0).
    EXPECT_DOUBLE_EQ(alpha_at(radial, scene::Affine::translate(200, 0), {250, 0}), 0.5);
    const scene::SweepGradient sweep{{0, 0}, 0, float(2 * std::numbers::pi), fade};
    EXPECT_NEAR(alpha_at(sweep, {}, {0, 10}), 0.75, 1e-6);  // a quarter turn, towards +y
}

}  // namespace
}  // namespace component::testing::ink
