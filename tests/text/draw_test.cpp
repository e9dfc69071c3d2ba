// text::draw, read back from the recorded scene.
#include "text/draw.h"

#include <gtest/gtest.h>

#include <variant>

#include "text_test_util.h"

namespace {

using text_test::Args;
using text_test::lay;

std::vector<scene::GlyphRun> recorded_runs(const scene::Scene& scene) {
    std::vector<scene::GlyphRun> runs;
    for (const auto& command : scene.commands()) {
        const auto* glyphs = std::get_if<scene::DrawGlyphs>(&command);
        EXPECT_NE(glyphs, nullptr);
        if (glyphs) runs.push_back(glyphs->run);
    }
    return runs;
}

class Draw : public ::testing::Test {
protected:
    text::FontCtx fonts;
    const scene::Affine transform = scene::Affine::translate(12.5, -40) * scene::Affine::scale(2, 0.5);
    const scene::Color color{0.25f, 0.5f, 0.75f, 0.4f};
};

TEST_F(Draw, EmptyLayoutDrawsNothing) {
    scene::Scene scene;
    text::draw(scene, lay(fonts, ""), transform, color);
    text::draw(scene, lay(fonts, "\n"), transform, color);
    EXPECT_TRUE(scene.empty());
}

TEST_F(Draw, OneSolidHintedRunCommandPerRunAtThePlacedPositions) {
    // Two lines, the second with a fallback run: three runs in all.
    auto layout = lay(fonts, "Hello\nworld мир", {.key = "teko", .align = text::Align::Center, .size = 48});
    ASSERT_EQ(layout.lines.size(), 2u);
    ASSERT_EQ(layout.lines[0].runs.size() + layout.lines[1].runs.size(), 3u);

    scene::Scene scene;
    text::draw(scene, layout, transform, color);
    auto runs = recorded_runs(scene);
    ASSERT_EQ(runs.size(), 3u);

    auto placed = text::placed_glyphs(layout);
    std::size_t k = 0, r = 0;
    for (const auto& line : layout.lines) {
        for (const auto& run : line.runs) {
            const auto& got = runs[r++];
            EXPECT_EQ(got.font, run.font);
            EXPECT_EQ(got.font_size, 48.0f);
            EXPECT_EQ(got.normalized_coords, text::normalized_coords(run.variation_coords));
            EXPECT_EQ(got.transform, transform);
            EXPECT_FALSE(got.glyph_transform.has_value());
            EXPECT_EQ(got.brush, scene::Brush(color));
            EXPECT_EQ(got.brush_alpha, 1.0f);
            EXPECT_TRUE(got.hint);
            ASSERT_EQ(got.glyphs.size(), run.glyphs.size());
            for (const auto& glyph : got.glyphs) {
                const auto& p = placed.at(k++);
                EXPECT_EQ(glyph, (scene::Glyph{p.glyph_id, static_cast<float>(p.x), static_cast<float>(p.y)}));
            }
        }
    }
    EXPECT_EQ(k, placed.size());
    // Teko is drawn at normal weight: a quarter of its axis before avar, in -1..1.
    ASSERT_EQ(runs[0].normalized_coords.size(), 1u);
    EXPECT_GT(runs[0].normalized_coords[0], 0.1f);
    EXPECT_LT(runs[0].normalized_coords[0], 0.3f);
    EXPECT_TRUE(runs[2].normalized_coords.empty());  // Pacifico, static
}

TEST_F(Draw, CentredLineStartsHalfTheFreeSpaceIn) {
    const float natural = lay(fonts, "HELLO").width;
    auto layout = lay(fonts, "HELLO", {.align = text::Align::Center, .letter_spacing = (400 - natural) / 5});
    scene::Scene scene;
    text::draw(scene, layout, scene::Affine::identity(), color);
    auto runs = recorded_runs(scene);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].glyphs.size(), 5u);
    EXPECT_NEAR(runs[0].glyphs[0].x, 300, 1e-3);  // Anton's H has no x offset
    EXPECT_EQ(runs[0].glyphs[0].y, layout.lines[0].baseline);
}

TEST(NormalizedCoords, MapsFixedPointToUnitRange) {
    EXPECT_EQ(text::normalized_coords({-16384, 0, 4096, 16384}), (std::vector<float>{-1, 0, 0.25f, 1}));
    EXPECT_TRUE(text::normalized_coords({}).empty());
}

}  // namespace
