// Gradient rasters kept between replays: a replay from kept rasters equals
// one that computes them, in one piece and in bands; keys are exact; the
// cache stays within its budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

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

// What a replay does with the cache for one gradient: a kept raster, or a
// computed one stored where the cache keeps it. True on a hit.
bool use(GradientCache& cache, int i, int side) {
    const auto found = cache.lookup(key_of(i, side));
    if (found.raster) {
        EXPECT_EQ(found.raster->front(), static_cast<uint32_t>(i));
        return true;
    }
    if (found.keep) cache.store(key_of(i, side), raster_of(side, static_cast<uint32_t>(i)));
    return false;
}

struct Round {
    int hits = 0;
    size_t stores = 0;  // stores during the round
};

// One round over the keys in `ids`, in order.
Round round_over(GradientCache& cache, const std::vector<int>& ids, int side) {
    const size_t stores = cache.stats().stores;
    Round r;
    for (int i : ids) r.hits += use(cache, i, side) ? 1 : 0;
    r.stores = cache.stats().stores - stores;
    return r;
}

std::vector<int> ids(int from, int count) {
    std::vector<int> out;
    for (int i = from; i < from + count; ++i) out.push_back(i);
    return out;
}

TEST(SceneGradientCache, KeptOnSecondSightWithinItsBudget) {
    constexpr int side = 100;  // 40000 bytes a raster
    GradientCache cache(3 * 40000);
    EXPECT_FALSE(cache.worth_keeping({0, 0, 10, 10})) << "too small to bother";
    EXPECT_FALSE(cache.worth_keeping({0, 0, 200, 200})) << "over a third of the budget";
    EXPECT_TRUE(cache.worth_keeping({0, 0, side, side}));

    EXPECT_FALSE(cache.lookup(key_of(0, side)).keep) << "first sight";
    const auto again = cache.lookup(key_of(0, side));
    EXPECT_FALSE(again.raster);
    EXPECT_TRUE(again.keep) << "second sight";
    cache.store(key_of(0, side), raster_of(side, 0));
    EXPECT_EQ(cache.lookup(key_of(0, side)).raster->back(), 0u);
    // A second store under a kept key leaves the first.
    cache.store(key_of(0, side), raster_of(side, 99));
    EXPECT_EQ(cache.lookup(key_of(0, side)).raster->front(), 0u);
    // A store the cache did not ask for is not kept.
    cache.store(key_of(7, side), raster_of(side, 7));
    EXPECT_FALSE(cache.lookup(key_of(7, side)).raster);

    // Frame after frame the same three gradients: computed twice, then served.
    cache.clear();
    for (const Round want : {Round{0, 0}, Round{0, 3}, Round{3, 0}, Round{3, 0}}) {
        const Round got = round_over(cache, ids(0, 3), side);
        EXPECT_EQ(got.hits, want.hits);
        EXPECT_EQ(got.stores, want.stores);
    }
    EXPECT_EQ(cache.stats().entries, 3u);
    EXPECT_LE(cache.stats().bytes, 3u * 40000);
}

// Gradients that come round every beat, more of them than the budget holds:
// the cache keeps what fits and serves it every round, storing nothing more,
// where least-recently-used replacement would push each raster out just
// before its turn (no hits, a store for every gradient).
TEST(SceneGradientCache, AWorkingSetOverTheBudgetKeepsWhatFits) {
    constexpr int side = 100;
    GradientCache cache(5 * 40000);
    const std::vector<int> statics = {100, 101};  // every frame, besides the ones of the beat
    std::vector<std::vector<int>> frames;        // a beat of 6 frames, 2 gradients each
    for (int f = 0; f < 6; ++f) frames.push_back({statics[0], 2 * f, statics[1], 2 * f + 1});
    Round total;
    for (int beat = 0; beat < 8; ++beat) {
        Round r;
        for (const auto& frame : frames) {
            const Round f = round_over(cache, frame, side);
            r.hits += f.hits;
            r.stores += f.stores;
        }
        if (beat >= 2) {
            SCOPED_TRACE(beat);
            // Both statics each frame, and the three others that fit.
            EXPECT_EQ(r.hits, 12 + 3);
            EXPECT_EQ(r.stores, 0u);
        }
        total.stores += r.stores;
        EXPECT_LE(cache.stats().bytes, 5u * 40000);
    }
    EXPECT_EQ(total.stores, 5u) << "each raster kept is stored once";
}

// Rasters that stop coming round (another member, another song) give way to
// the ones that do, within a few of their intervals.
TEST(SceneGradientCache, RastersNoLongerUsedMakeRoom) {
    constexpr int side = 100;
    GradientCache cache(4 * 40000);
    for (int r = 0; r < 4; ++r) round_over(cache, ids(0, 4), side);
    ASSERT_EQ(round_over(cache, ids(0, 4), side).hits, 4);
    // Another four, now every round: a round or two to sight them, two more
    // for the old ones to fall overdue.
    for (int r = 0; r < 4; ++r) round_over(cache, ids(10, 4), side);
    EXPECT_EQ(round_over(cache, ids(10, 4), side).hits, 4);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(cache.lookup(key_of(i, side)).raster);
}

// A raster pushed out lends its memory to the next one, unless a replay still
// holds it: that one must keep its pixels.
TEST(SceneGradientCache, MemoryOfRastersPushedOutIsReusedOnlyWhenNoOneHoldsIt) {
    constexpr int side = 100;
    const size_t words = GradientCache::row_words(side) * side;
    GradientCache cache(16 * 40000);  // two spare rasters' worth
    // A raster computed for `i` where the cache keeps it, as a replay makes one.
    const auto computed = [&](int i) -> const uint32_t* {
        const auto found = cache.lookup(key_of(i, side));
        if (found.raster || !found.keep) return nullptr;
        auto raster = cache.new_raster(words);
        EXPECT_EQ(raster->size(), words);
        std::fill(raster->begin(), raster->end(), static_cast<uint32_t>(i));
        const uint32_t* data = raster->data();
        cache.store(key_of(i, side), std::move(raster));
        return data;
    };
    std::vector<const uint32_t*> memory;
    for (int i = 0; i < 16; ++i) {
        cache.lookup(key_of(i, side));
        memory.push_back(computed(i));
        ASSERT_TRUE(memory.back());
    }
    const GradientRaster held = cache.lookup(key_of(0, side)).raster;
    ASSERT_TRUE(held);
    EXPECT_EQ(cache.stats().spare_bytes, 0u);

    // Sixteen new gradients, each sighted twice, while the old ones are no
    // longer used: the old fall overdue, and each new raster takes the
    // memory of the one it pushes out, except where a replay holds it.
    for (int i = 0; i < 40; ++i) cache.lookup(key_of(1000 + i, side));  // time passes
    size_t reused = 0;
    for (int i = 100; i < 116; ++i) {
        cache.lookup(key_of(i, side));
        const uint32_t* data = computed(i);
        ASSERT_TRUE(data);
        EXPECT_NE(data, held->data());
        reused += std::count(memory.begin(), memory.end(), data);
        EXPECT_LE(cache.stats().spare_bytes, 16u * 40000 / 8);
    }
    EXPECT_EQ(reused, 15u) << "all but the held one";
    EXPECT_FALSE(cache.lookup(key_of(0, side)).raster);
    EXPECT_TRUE(std::all_of(held->begin(), held->end(), [](uint32_t w) { return w == 0; }));

    // Room made for a newcomer frees a spare before its raster is made: a
    // raster of over half the spare's size takes it, a far smaller one not.
    for (int i = 0; i < 40; ++i) cache.lookup(key_of(2000 + i, side));
    cache.lookup(key_of(200, side));
    ASSERT_TRUE(cache.lookup(key_of(200, side)).keep);
    ASSERT_EQ(cache.stats().spare_bytes, words * 4);
    EXPECT_EQ(cache.new_raster(words / 3)->capacity(), words / 3);
    EXPECT_EQ(cache.new_raster(words / 2 + 1)->capacity(), words);
    EXPECT_EQ(cache.stats().spare_bytes, 0u);
    cache.clear();
    EXPECT_EQ(cache.stats().entries, 0u);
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
