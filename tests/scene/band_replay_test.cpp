// Band-parallel replay gives the same pixels as one replay of the whole frame.
#include <gtest/gtest.h>

#include <atomic>
#include <numbers>

#include "render_helpers.h"
#include "util/band_pool.h"
#include "test_fonts.h"

namespace scene {
namespace {

using testing::kId;
using testing::same_pixels;

// One of everything, spread over the frame so that shapes cross band edges.
Scene busy_scene(double w, double h) {
    // The order of commands is part of the test: the blending layers further down need the earlier
    // shapes as their backdrop, so a band that dropped or reordered one command would differ in
    // many pixels.
    Scene s;
    const Color red{0.9f, 0.1f, 0.2f, 1}, blue{0.1f, 0.3f, 0.9f, 0.8f}, yellow{1, 0.9f, 0.1f, 0.6f};
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {w, h}, {{0, red}, {0.5f, yellow}, {1, blue}}}, std::nullopt,
           Rect{0, 0, w, h});
    s.fill(FillRule::NonZero, Affine::rotate_about(0.4, {w / 2, h / 2}),
           RadialGradient{{w * 0.3, h * 0.4}, 2, {w / 2, h / 2}, static_cast<float>(h / 2), {{0, blue}, {1, yellow}}},
           Affine::scale(1, 0.8), Ellipse{{w / 2, h / 2}, w / 3, h / 4, 0.3});
    s.fill(FillRule::EvenOdd, kId,
           SweepGradient{{w / 3, h / 2}, 0.5f, 5.0f, {{0, red}, {0.3f, Color::white()}, {1, blue}}}, std::nullopt,
           Circle{{w / 3, h / 2}, h / 3});
    Path p;
    // The control point at -h/2 lies above the frame, which pulls the curve up to h/4 - 2.5 at its
    // middle. At h = 181 that is about 43, so the outline runs through most of the height and its
    // dashes have to continue in phase from band to band.
    p.move_to(5, h - 5).quad_to(w / 2, -h / 2, w - 5, h - 5).curve_to(w / 2, h / 2, w / 3, h, 5, h - 5).close();
    s.stroke(Stroke::make(3.5).with_join(Join::Miter).with_dashes(2, {9, 4, 2, 4}), kId, Color{0, 0, 0, 0.7f},
             std::nullopt, p);
    // This layer stays open over the small blurs and the nested Multiply layer. The two pops in a
    // row close the inner one first, then this one.
    s.push_layer(Mix::Screen, 0.8f, Affine::rotate_about(0.2, {w / 2, h / 2}), RoundedRect::make({w * 0.2, h * 0.1, w * 0.8, h * 0.9}, 12));
    for (int i = 0; i < 40; ++i) {
        const double x = std::fmod(i * 37.3, w), y = std::fmod(i * 23.9, h);
        // A radius of 4 on an 8 x 8 box makes a disc. The deviation runs from 1 to 1 + 6 * 1.7 =
        // 11.2, so the wide blurs reach well past their box and into neighbouring bands.
        s.draw_blurred_rounded_rect(kId, {x - 4, y - 4, x + 4, y + 4}, yellow, 4, 1 + (i % 7) * 1.7);
    }
    s.push_layer(Mix::Multiply, 1, kId, Circle{{w * 0.6, h * 0.5}, h * 0.35});
    s.fill(FillRule::NonZero, kId, Color{0.5f, 0.8f, 0.3f, 1}, std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    s.pop_layer();
    s.draw_blurred_rounded_rect(Affine::rotate_about(0.7, {w / 2, h / 2}), {w * 0.3, h * 0.3, w * 0.7, h * 0.6},
                                Color{0, 0, 0, 0.5f}, 10, 14);
    // Hue mixes all three channels with the backdrop, and the clip starts at half height, where a
    // split into two bands is likely to fall close by.
    s.push_layer({Mix::Hue}, 0.9f, kId, Rect{0, h / 2, w, h});
    s.fill(FillRule::NonZero, kId, Color{0.2f, 0.9f, 0.9f, 1}, std::nullopt, Rect{0, 0, w, h});
    s.pop_layer();
    // Translucent paint inside plain clips whose edges fall inside pixels.
    s.push_layer(Mix::Normal, 1, kId, Rect{w * 0.1 + 0.3, h * 0.27 + 0.4, w * 0.9 + 0.6, h * 0.83 + 0.2});
    s.fill(FillRule::NonZero, kId, Color{0.3f, 0.7f, 0.2f, 0.45f}, std::nullopt, Rect{0, 0, w, h});
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {0, h}, {{0, Color{1, 1, 1, 0.3f}}, {1, Color{0, 0, 0, 0.6f}}}},
           std::nullopt, Circle{{w * 0.7, h * 0.3}, h * 0.4});
    s.draw_blurred_rounded_rect(kId, {w * 0.4, h * 0.2, w * 0.6, h * 0.9}, Color{1, 0, 1, 0.5f}, 6, 3);
    s.pop_layer();
    auto px = std::make_shared<std::vector<uint8_t>>(16 * 16 * 4);
    // A fixed formula keeps the image the same in each run. The first bytes are 0, 138, 25, 163,
    // so alpha varies too and the image is partly translucent.
    for (size_t i = 0; i < px->size(); ++i) (*px)[i] = static_cast<uint8_t>((i * 7919) % 251);
    s.draw_image({px, 16, 16}, Affine::translate(w * 0.55, h * 0.2) * Affine::rotate(0.3) * Affine::scale(2.3), 0.8f);
    // With no test font at hand the scene goes without text, and the comparison still holds for
    // the rest.
    if (!testing::test_fonts().empty()) {
        GlyphRun run;
        run.font = testing::test_fonts().front().font;
        run.font_size = static_cast<float>(h / 4);
        run.transform = Affine::translate(4, h * 0.6) * Affine::rotate(-0.1);
        run.brush = LinearGradient{{0, 0}, {w, 0}, {{0, Color::white()}, {1, red}}};
        // Glyph ids are used directly, with no shaping, and are set h / 7.3 apart along the tilted
        // baseline.
        for (uint32_t g = 20; g < 40; ++g) run.glyphs.push_back({g, static_cast<float>((g - 20) * h / 7.3), 0});
        s.draw_glyphs(run);
    }
    return s;
}

TEST(SceneBands, BandReplayEqualsSingleReplay) {
    // The heights 83, 181 and 359 are primes, so no thread count used here divides them into equal
    // bands.
    for (auto [w, h] : {std::pair{97, 83}, {320, 181}, {640, 359}}) {
        const Scene s = busy_scene(w, h);
        ImageSurface single(w, h);
        render_cairo(s, single.get(), {0.1f, 0.1f, 0.1f, 1});
        for (unsigned threads : {2u, 3u, 8u}) {
            SCOPED_TRACE(::testing::Message() << w << "x" << h << ", " << threads << " threads");
            util::BandPool pool(threads);
            ImageSurface banded(w, h);
            render_cairo_bands(s, banded.get(), {0.1f, 0.1f, 0.1f, 1}, pool);
            EXPECT_TRUE(same_pixels(single, banded));
        }
    }
}

TEST(SceneBands, MoreThreadsThanRowsAndOneThread) {
    // Three rows cannot give each of eight threads a row of its own, and a pool of one leaves
    // nothing to split. Both must match the single replay.
    const Scene s = busy_scene(40, 3);
    ImageSurface single(40, 3), banded(40, 3), one(40, 3);
    render_cairo(s, single.get(), Color::white());
    util::BandPool many(8), alone(1);
    render_cairo_bands(s, banded.get(), Color::white(), many);
    render_cairo_bands(s, one.get(), Color::white(), alone);
    EXPECT_TRUE(same_pixels(single, banded));
    EXPECT_TRUE(same_pixels(single, one));
}

TEST(SceneBandPool, RunsEveryJobOnceForEachBatch) {
    util::BandPool pool(4);
    // One pool runs all the batches in turn, so state left from one would upset the next. A batch
    // of 0 must return without calling the job.
    for (size_t n : {0u, 1u, 7u, 100u}) {
        std::vector<std::atomic<int>> hits(n);
        // The counters are read right after run and destroyed with the iteration, so run may
        // return only when each job has finished. They are atomic because jobs can run on
        // different threads.
        pool.run(n, [&](size_t i) { hits[i].fetch_add(1); });
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(hits[i].load(), 1);
    }
}

}  // namespace
}  // namespace scene
