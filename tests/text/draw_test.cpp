// text::draw, read back from the recorded scene.
#include "text/draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "scene/glyph_cull.h"
#include "text_test_util.h"

namespace {

using text_test::Args;
using text_test::lay;

// Copies the glyph runs out in the order they were recorded. A command of another kind fails the
// test but is skipped, so the caller still gets the remaining runs to compare.
std::vector<scene::GlyphRun> recorded_runs(const scene::Scene& scene) {
    std::vector<scene::GlyphRun> runs;
    for (const auto& command : scene.commands()) {
        const auto* glyphs = std::get_if<scene::DrawGlyphs>(&command);
        EXPECT_NE(glyphs, nullptr);
        if (glyphs) runs.push_back(glyphs->run);
    }
    return runs;
}

// The transform scales x and y differently and the colour's four channels all differ, so a swapped
// axis or channel shows up in a comparison.
class Draw : public ::testing::Test {
protected:
    text::FontCtx fonts;
    const scene::Affine transform = scene::Affine::translate(12.5, -40) * scene::Affine::scale(2, 0.5);
    const scene::Color color{0.25f, 0.5f, 0.75f, 0.4f};
};

// Both draws go into the same scene, so it is empty at the end only if neither the empty text nor
// the lone line break recorded a command.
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

    // The placed glyphs form one flat list for the whole layout, so k runs on across runs and
    // lines while r counts the runs. Drawing and placing must therefore go through the layout in
    // the same order.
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
            // The colour's own alpha of 0.4 stays in the brush and the separate brush alpha stays
            // 1; putting it in both would fade the text twice.
            EXPECT_EQ(got.brush, scene::Brush(color));
            EXPECT_EQ(got.brush_alpha, 1.0f);
            EXPECT_TRUE(got.hint);
            ASSERT_EQ(got.glyphs.size(), run.glyphs.size());
            for (const auto& glyph : got.glyphs) {
                // If more glyphs were drawn than placed, at() throws instead of reading past the
                // end; the check of k after the loops catches the opposite case.
                const auto& p = placed.at(k++);
                EXPECT_EQ(glyph, (scene::Glyph{p.glyph_id, static_cast<float>(p.x), static_cast<float>(p.y)}));
            }
        }
    }
    EXPECT_EQ(k, placed.size());
    // Teko is drawn at normal weight: a quarter of its axis before avar, in -1..1.
    ASSERT_EQ(runs[0].normalized_coords.size(), 1u);
    // The bounds lie on both sides of 0.25 because avar may bend the axis value a little away from
    // an exact quarter.
    EXPECT_GT(runs[0].normalized_coords[0], 0.1f);
    EXPECT_LT(runs[0].normalized_coords[0], 0.3f);
    EXPECT_TRUE(runs[2].normalized_coords.empty());  // Pacifico, static
}

TEST_F(Draw, CentredLineStartsHalfTheFreeSpaceIn) {
    const float natural = lay(fonts, "HELLO").width;
    // Each of the five letters gets a fifth of what the line lacks to 400, so its width becomes
    // natural + 5 * (400 - natural) / 5 = 400 whatever the font measures. In a width of 1000 that
    // leaves 600 free, and half of it puts the first glyph at 300.
    auto layout = lay(fonts, "HELLO", {.align = text::Align::Center, .letter_spacing = (400 - natural) / 5});
    scene::Scene scene;
    text::draw(scene, layout, scene::Affine::identity(), color);
    auto runs = recorded_runs(scene);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].glyphs.size(), 5u);
    EXPECT_NEAR(runs[0].glyphs[0].x, 300, 1e-3);  // Anton's H has no x offset
    EXPECT_EQ(runs[0].glyphs[0].y, layout.lines[0].baseline);
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Counts through recorded_runs, so a scene holding anything but glyph commands fails here too.
std::size_t glyph_count(const scene::Scene& scene) {
    std::size_t n = 0;
    for (const auto& run : recorded_runs(scene)) n += run.glyphs.size();
    return n;
}

// Drawing only what can reach a box records, once the frame culls to that
// box, exactly what drawing everything records.
TEST_F(Draw, WithinABoxRecordsWhatTheWholeLayoutRecordsOnceCulled) {
    struct LayoutCase {
        const char* name;
        std::string text;
        Args args;
    };
    // The layouts differ in how glyphs lie along a line: many short lines, one very long one,
    // several runs to a line, and a spacing of -120 that moves the pen left, where glyph positions
    // no longer rise from one to the next.
    const LayoutCase layouts[] = {
        {"wrapped lines", repeated("sing along ", 300), {.key = "teko", .align = text::Align::Center, .size = 60}},
        {"one word far wider than the box", repeated("singalong", 120), {.size = 80}},
        {"fallback runs on every line", repeated("Hello world мир ", 60), {.key = "pacifico", .size = 48}},
        {"letters stepping backwards", repeated("back ", 80), {.size = 90, .letter_spacing = -120}},
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    using scene::Affine;
    struct TransformCase {
        const char* name;
        Affine transform;
    };
    // Mirroring swaps which end of a line is on the left, and turning means a box no longer
    // matches a plain range of x and y in the layout. With NaN, ordered comparisons are false, so
    // both ways of drawing must still agree on what to keep.
    const TransformCase transforms[] = {
        {"placed", Affine::translate(460, -2000)},
        {"moved half a pixel", Affine::translate(-0.5, -1500.25)},
        {"turned and scaled", Affine::translate(960, 540) * Affine::rotate(0.6) * Affine::scale(0.7, 1.3) *
                                  Affine::translate(-500, -2000)},
        {"mirrored", Affine::translate(1500, -1000) * Affine::scale(-1, 1)},
        {"shrunk to a point", Affine::translate(700, 300) * Affine::scale(0.001)},
        {"far off every side", Affine::translate(1e6, -1e6)},
        {"not a number", Affine::translate(nan, 0)},
    };
    const scene::Rect boxes[] = {{0, 0, 1920, 1080}, {100, 50, 400, 300}};
    for (const auto& l : layouts) {
        // One shared layout serves all transforms and boxes of its case. That matters because the
        // first draw of a layout is whole, so the later rounds are the ones that test passing over
        // glyphs.
        const text::SharedLayout layout = fonts.shared_layout(l.text, l.args.key, l.args.uppercase, l.args.align,
                                                              l.args.size, l.args.line_height,
                                                              l.args.letter_spacing, l.args.max_width);
        const std::size_t total = layout.glyphs().size();
        for (const auto& t : transforms) {
            for (const auto& box : boxes) {
                SCOPED_TRACE(std::string(l.name) + ", " + t.name + ", box " + std::to_string(box.x1));
                scene::Scene whole, within, unculled;
                {
                    // The culling object has to be alive while the scene is drawn into, hence the
                    // block around each draw.
                    const scene::GlyphCulling culling(whole, box);
                    text::draw(whole, layout, t.transform, color);
                }
                {
                    const scene::GlyphCulling culling(within, box);
                    text::draw_within(within, layout, t.transform, color, box);
                }
                // The sizes are compared first for a readable failure. The commands are then
                // compared inside EXPECT_TRUE, which reports only the false result and does not
                // print both lists.
                ASSERT_EQ(within.commands().size(), whole.commands().size());
                EXPECT_TRUE(within.commands() == whole.commands());
                // A scene that is not culled gets every glyph.
                text::draw_within(unculled, layout, t.transform, color, box);
                EXPECT_EQ(glyph_count(unculled), total);
            }
        }
    }
}

TEST_F(Draw, WithinABoxPassesOverTheGlyphsFarFromIt) {
    const text::SharedLayout layout =
        fonts.shared_layout(repeated("singalong", 2000), "anton", false, text::Align::Start, 100, 1.05f, 0, 1000);
    const auto at = scene::Affine::translate(-50000, 500);
    // Culled to the frame but drawn within a narrow strip of it: what the
    // strip passes over shows that the spans far from it are not read.
    const scene::Rect frame{0, 0, 1920, 1080}, strip{900, 0, 1000, 1080};
    // Each call starts a fresh scene but reuses the layout, so the order of the calls below
    // matters. Culling stays at the full frame throughout; only the box given to draw_within
    // changes, so a lower count comes from that box.
    const auto recorded = [&](const scene::Rect& within) {
        scene::Scene scene;
        const scene::GlyphCulling culling(scene, frame);
        text::draw_within(scene, layout, at, color, within);
        return glyph_count(scene);
    };
    const std::size_t whole = recorded(frame);
    // This is the layout's second draw, so an equal count shows that passing over loses nothing
    // that reaches the frame.
    EXPECT_EQ(recorded(frame), whole);
    // The first draw of a layout is whole; the next passes over.
    EXPECT_LT(recorded(strip), whole);
    // Without this, a draw that dropped the whole text would also satisfy the check above.
    EXPECT_GT(recorded(strip), 0u);
}

TEST(NormalizedCoords, MapsFixedPointToUnitRange) {
    // The input is divided by 16384, so 4096 gives 0.25. These quotients are exact in a float,
    // which is why plain equality is enough.
    EXPECT_EQ(text::normalized_coords({-16384, 0, 4096, 16384}), (std::vector<float>{-1, 0, 0.25f, 1}));
    EXPECT_TRUE(text::normalized_coords({}).empty());
}

}  // namespace
