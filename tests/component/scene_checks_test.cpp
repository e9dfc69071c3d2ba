/*
 * Tries the two scene checks on small hand-built scenes. One clean scene must pass the number
 * check, and six scenes with a single bad number each must fail it. The balance check then follows
 * one scene as pushes and pops are added to it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "scene_checks.h"

namespace {

using component::testing::first_non_finite;
using component::testing::layers_balanced;

TEST(SceneChecks, FindsANonFiniteNumberWhereverItHides) {
    const double nan = NAN;
    scene::Scene ok;
    ok.fill(scene::FillRule::NonZero, scene::Affine::identity(), scene::Color::white(), std::nullopt,
            scene::Rect{0, 0, 1, 1});
    EXPECT_FALSE(first_non_finite(ok));

    // The bad numbers sit at different depths: transform, stroke width, a gradient stop's alpha,
    // path point, glyph and layer alpha.
    std::vector<scene::Scene> bad(6);
    bad[0].fill(scene::FillRule::NonZero, scene::Affine::translate(nan, 0), scene::Color::white(), std::nullopt,
                scene::Rect{});
    bad[1].stroke(scene::Stroke::make(INFINITY), {}, scene::Color::white(), std::nullopt, scene::Line{});
    bad[2].fill(scene::FillRule::NonZero, {},
                scene::RadialGradient::centered({0, 0}, 1, {{0, scene::Color{0, 0, 0, float(nan)}}}), std::nullopt,
                scene::Rect{});
    scene::Path path;
    path.move_to(0, 0).line_to(nan, 1);
    bad[3].fill(scene::FillRule::NonZero, {}, scene::Color::white(), std::nullopt, path);
    scene::GlyphRun run;
    run.glyphs = {{1, 0, 0}, {2, float(nan), 0}};
    bad[4].draw_glyphs(run);
    bad[5].push_layer({}, float(nan), {}, scene::Rect{});
    for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_TRUE(first_non_finite(bad[i])) << i;
    // Only the second glyph is bad, but the index counts commands, so it stays 0.
    EXPECT_EQ(*first_non_finite(bad[4]), "command 0: glyph position");
}

TEST(SceneChecks, LayersBalance) {
    scene::Scene s;
    EXPECT_TRUE(layers_balanced(s));
    s.push_layer({}, 1, {}, scene::Rect{});
    EXPECT_FALSE(layers_balanced(s));
    s.pop_layer();
    EXPECT_TRUE(layers_balanced(s));
    // Depth now runs 1, 0, -1: the later push cannot make up for this pop.
    s.pop_layer();
    s.push_layer({}, 1, {}, scene::Rect{});
    EXPECT_FALSE(layers_balanced(s));  // a pop before its push
}

}  // namespace
