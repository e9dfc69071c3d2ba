// Gradient rasters kept between replays: a replay from kept rasters equals
// one that computes them, in one piece and in bands; keys are exact; the
// cache stays within its budget.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "render_helpers.h"
#include "scene/gradient_cache.h"
#include "util/band_pool.h"

namespace scene {
namespace {

using testing::kId;
using testing::same_pixels;

const Color kRed{0.9f, 0.1f, 0.2f, 1}, kBlue{0.1f, 0.3f, 0.9f, 0.7f}, kYellow{1, 0.9f, 0.1f, 0.5f};

// Large gradients of every kind, placed so that their boxes cross band
// edges, some under transforms and one inside a faded layer.
Scene gradient_scene(double w, double h) {
    Scene s;
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {0, h}, {{0, kRed}, {1, kBlue}}}, std::nullopt,
           Rect{0, 0, w, h});
    s.fill(FillRule::NonZero, kId, LinearGradient{{0, 0}, {w, 0}, {{0, kYellow}, {0.6f, kBlue}, {1, kRed}}},
           std::nullopt, Rect{0, h * 0.1, w, h * 0.7});
    s.fill(FillRule::NonZero, Affine::rotate_about(0.3, {w / 2, h / 2}),
           LinearGradient{{0, 0}, {w, h}, {{0, kBlue}, {1, kYellow}}}, Affine::scale(1.5, 0.7),
           Ellipse{{w / 2, h / 2}, w / 3, h / 3, 0.4});
    s.fill(FillRule::NonZero, kId,
           RadialGradient::centered({w / 2, h / 2}, static_cast<float>(w * 0.7),
                                    {{0, Color::transparent()}, {0.55f, Color::transparent()}, {1, kRed}}),
           std::nullopt, Rect{0, 0, w, h});
    s.fill(FillRule::NonZero, kId,
           RadialGradient{{w * 0.3, h * 0.4}, 3, {w * 0.6, h * 0.5}, static_cast<float>(h / 2), {{0, kYellow}, {1, kBlue}}},
           std::nullopt, Circle{{w / 2, h / 2}, h * 0.45});
    s.push_layer(Mix::Screen, 0.6f, kId, Rect{w * 0.05, h * 0.05, w * 0.95, h * 0.95});
    s.fill(FillRule::NonZero, kId, SweepGradient{{w / 3, h / 2}, 0.5f, 5.0f, {{0, kRed}, {1, kBlue}}}, std::nullopt,
           Rect{0, 0, w, h});
    s.pop_layer();
    return s;
}

ImageSurface rendered(const Scene& s, int w, int h) {
    return testing::render(s, w, h, Color{0.1f, 0.1f, 0.1f, 1});
}

ImageSurface banded(const Scene& s, int w, int h, util::BandPool& pool) {
    ImageSurface out(w, h);
    render_cairo_bands(s, out.get(), Color{0.1f, 0.1f, 0.1f, 1}, pool);
    return out;
}

TEST(SceneGradientCache, KeptRastersReplayLikeComputedOnes) {
    constexpr int w = 331, h = 217;
    const Scene s = gradient_scene(w, h);
    GradientCache& cache = GradientCache::shared();
    cache.clear();
    const ImageSurface cold = rendered(s, w, h);
    EXPECT_EQ(cache.stats().stores, 0u) << "kept on first sight";
    // The second replay keeps the rasters, the third reads them.
    EXPECT_TRUE(same_pixels(cold, rendered(s, w, h)));
    const auto kept = cache.stats();
    EXPECT_GE(kept.stores, 5u);
    EXPECT_TRUE(same_pixels(cold, rendered(s, w, h)));
    EXPECT_GE(cache.stats().hits, kept.stores);

    // Bands have boxes of their own: they are kept in turn, and replay alike.
    util::BandPool pool(4);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(same_pixels(cold, banded(s, w, h, pool)));
    }
    EXPECT_GT(cache.stats().hits, kept.hits + kept.stores);
}

TEST(SceneGradientCache, KeysAreExact) {
    constexpr int w = 160, h = 120;
    const auto base = [&](std::function<void(LinearGradient&, Affine&, Rect&)> change) {
        LinearGradient g{{0, 0}, {0, h}, {{0, kRed}, {0.5f, kYellow}, {1, kBlue}}};
        Affine t = kId;
        Rect r{0, 0, w, h};
        change(g, t, r);
        Scene s;
        s.fill(FillRule::NonZero, t, g, std::nullopt, r);
        return s;
    };
    const Scene original = base([](LinearGradient&, Affine&, Rect&) {});
    // Each variant draws differently; a key that mistook it for the
    // original would replay the original's pixels.
    const std::pair<const char*, std::function<void(LinearGradient&, Affine&, Rect&)>> variants[] = {
        {"stop colour", [](LinearGradient& g, Affine&, Rect&) { g.stops[1].color.g = 0.7f; }},
        {"stop offset", [](LinearGradient& g, Affine&, Rect&) { g.stops[1].offset = 0.4f; }},
        {"end point", [](LinearGradient& g, Affine&, Rect&) { g.end.y = h * 0.8; }},
        {"transform", [](LinearGradient&, Affine& t, Rect&) { t = Affine::translate(0, 7); }},
        {"box", [](LinearGradient&, Affine&, Rect& r) { r.y0 = 1; }},
    };
    GradientCache& cache = GradientCache::shared();
    for (const auto& [name, change] : variants) {
        SCOPED_TRACE(name);
        const Scene variant = base(change);
        cache.clear();
        const ImageSurface want = rendered(variant, w, h);
        cache.clear();
        ASSERT_FALSE(same_pixels(want, rendered(original, w, h)));
        for (int i = 0; i < 3; ++i) rendered(original, w, h);
        EXPECT_TRUE(same_pixels(want, rendered(variant, w, h)));
        EXPECT_TRUE(same_pixels(want, rendered(variant, w, h)));
    }
}

GradientKey key_of(int i, int side) {
    return {LinearGradient{{0, 0}, {0, 1}, {{0, kRed}, {1, kBlue}}}, Affine::translate(i, 0), 1,
            PixelBox{0, 0, side, side}};
}

GradientRaster raster_of(int side, uint32_t fill) {
    return std::make_shared<RasterWords>(GradientCache::row_words(side) * side, fill);
}

TEST(SceneGradientCache, KeptOnSecondSightWithinItsBudgetLeastRecentFirstOut) {
    constexpr int side = 100;  // 40000 bytes a raster
    GradientCache cache(3 * 40000);
    EXPECT_FALSE(cache.worth_keeping({0, 0, 10, 10})) << "too small to bother";
    EXPECT_FALSE(cache.worth_keeping({0, 0, 200, 200})) << "over a third of the budget";
    EXPECT_TRUE(cache.worth_keeping({0, 0, side, side}));

    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(cache.lookup(key_of(i, side)).keep);
        EXPECT_TRUE(cache.lookup(key_of(i, side)).keep);
    }
    for (int i = 0; i < 3; ++i) cache.store(key_of(i, side), raster_of(side, i));
    EXPECT_EQ(cache.lookup(key_of(0, side)).raster->front(), 0u);  // 0 is now the most recent
    cache.store(key_of(3, side), raster_of(side, 3));
    const auto stats = cache.stats();
    EXPECT_EQ(stats.entries, 3u);
    EXPECT_LE(stats.bytes, 3u * 40000);
    EXPECT_FALSE(cache.lookup(key_of(1, side)).raster) << "the least recently used goes";
    for (int i : {0, 2, 3}) {
        const auto found = cache.lookup(key_of(i, side));
        ASSERT_TRUE(found.raster);
        EXPECT_EQ(found.raster->back(), static_cast<uint32_t>(i));
    }
    // A second store under a kept key leaves the first.
    cache.store(key_of(2, side), raster_of(side, 99));
    EXPECT_EQ(cache.lookup(key_of(2, side)).raster->front(), 2u);
}

// A raster pushed out lends its memory to the next one, unless a replay still
// holds it: that one must keep its pixels.
TEST(SceneGradientCache, MemoryOfRastersPushedOutIsReusedOnlyWhenNoOneHoldsIt) {
    constexpr int side = 100;
    const size_t words = GradientCache::row_words(side) * side;
    GradientCache cache(16 * 40000);  // two spare rasters' worth
    const auto sighted = [&](int i) {
        cache.lookup(key_of(i, side));
        return cache.lookup(key_of(i, side)).keep;
    };
    const auto store_new = [&](int i, uint32_t fill) {
        auto raster = cache.new_raster(words);
        EXPECT_EQ(raster->size(), words);
        std::fill(raster->begin(), raster->end(), fill);
        const uint32_t* data = raster->data();
        cache.store(key_of(i, side), std::move(raster));
        return data;
    };
    std::vector<const uint32_t*> memory;
    for (int i = 0; i < 16; ++i) {
        ASSERT_TRUE(sighted(i));
        memory.push_back(store_new(i, static_cast<uint32_t>(i)));
    }
    const GradientRaster held = cache.lookup(key_of(0, side)).raster;  // now the most recent
    ASSERT_TRUE(held);
    EXPECT_EQ(cache.stats().spare_bytes, 0u);

    // The next pushes out 1 (0 was looked up since), whose memory the one after takes.
    ASSERT_TRUE(sighted(16));
    store_new(16, 16);
    EXPECT_FALSE(cache.lookup(key_of(1, side)).raster);
    EXPECT_EQ(cache.stats().spare_bytes, words * 4);
    ASSERT_TRUE(sighted(17));
    EXPECT_EQ(store_new(17, 17), memory[1]);
    EXPECT_EQ(cache.stats().spare_bytes, words * 4) << "17 pushed out 2";
    // A smaller raster of over half the size takes a spare; a far smaller one does not.
    EXPECT_EQ(cache.new_raster(words / 3)->capacity(), words / 3);
    EXPECT_EQ(cache.new_raster(words / 2 + 1)->capacity(), words);
    EXPECT_EQ(cache.stats().spare_bytes, 0u);

    // Push out everything, the held raster included: its pixels stay.
    for (int i = 100; i < 130; ++i) {
        ASSERT_TRUE(sighted(i));
        EXPECT_NE(store_new(i, static_cast<uint32_t>(i)), held->data());
        EXPECT_LE(cache.stats().spare_bytes, 16u * 40000 / 8);
    }
    EXPECT_FALSE(cache.lookup(key_of(0, side)).raster);
    EXPECT_TRUE(std::all_of(held->begin(), held->end(), [](uint32_t w) { return w == 0; }));
    cache.clear();
    EXPECT_EQ(cache.stats().spare_bytes, 0u);
}

TEST(SceneGradientCache, SharedBetweenThreads) {
    constexpr int side = 64;
    GradientCache cache(8 * GradientCache::row_words(side) * side * 4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                const int i = (round + t) % 12;
                const auto found = cache.lookup(key_of(i, side));
                if (found.raster)
                    EXPECT_EQ(found.raster->front(), static_cast<uint32_t>(i));
                else if (found.keep)
                    cache.store(key_of(i, side), raster_of(side, i));
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_LE(cache.stats().entries, 8u);
}

}  // namespace
}  // namespace scene
