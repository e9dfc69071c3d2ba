// The nature pack: its manifest and the edge cases of its draws on the
// recorded scene, with the bubbles' rise checked late in a song.
#include "component/backgrounds/bgpack_nature.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "component/backgrounds/kit.h"
#include "component/config_read.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace nature = component::backgrounds::bgpack_nature;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::glows_in_layers;
using component::testing::registered_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Each expected entry is a literal copy of the strings in the pack, so a changed label, tag,
// default or slider range in the pack has to be repeated here. The position of an entry in the
// list is written out as well, so add a new background where the pack lists it.
TEST(NaturePackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // Used by the bamboo entry alone; the other entries spell out their tags, so editing this list
    // changes the expectation for one background.
    const T calm_nature = {"mood:calm", "mood:focused", "energy:low", "format:music", "format:podcast", "topic:nature"};
    // An entry gives id, name, description, category, accent colour, tags, a number and the
    // controls. The controls are one string with a line per control. A colour line is
    // key|label|default; a slider line is key|label|group|default|min|max|step, so "drops|Streak
    // count|Style|80|20|160|5" starts at 80 and moves between 20 and 160 in steps of 5. The
    // default counts return below, for example as the 80 streaks of the rain and the 55 ribs of
    // the leaves.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-nat-rain-glass", "Rain on Glass",
         "Streaking raindrops trickle down a misty windowpane; fall speed rides the tempo and drips ripple on the "
         "beat.",
         "Nature", "#5b7a99",
         {"mood:melancholy", "mood:calm", "energy:low", "format:music", "format:podcast", "topic:nature",
          "topic:water"},
         0.7,
         "glassTop|Glass top|#243447\nglassBottom|Glass bottom|#0e1822\ndropColor|Raindrops|#aecbe0\n"
         "mistColor|Mist|#cfe2ef\ndrops|Streak count|Style|80|20|160|5"},
        {"bg-nat-petals", "Falling Petals",
         "Cherry-blossom petals drift down and sway on the breeze, their sway timed to the tempo.", "Nature",
         "#f6a5c0",
         {"mood:romantic", "mood:calm", "energy:low", "format:music", "format:podcast", "topic:nature", "topic:love"},
         0.6,
         "skyTop|Sky top|#fde7ef\nskyBottom|Sky bottom|#f7c9da\npetalA|Petal A|#f9b4cc\npetalB|Petal B|#ef88ad\n"
         "petalC|Petal C|#ffffff\npetals|Petal count|Style|70|20|160|5"},
        {"bg-nat-caustics", "Underwater Caustics",
         "Rippling webs of light dance over a blue-green depth, the ripples pulsing on the beat.", "Nature", "#2dd4bf",
         {"mood:calm", "mood:dreamy", "energy:low", "format:music", "format:podcast", "topic:water", "topic:nature"},
         0.7,
         "deepTop|Water top|#0c5466\ndeepBottom|Water deep|#031f2e\ncaustic|Caustic light|#9bf6e6\n"
         "glow|Surface glow|#bdf3ff\ncells|Caustic density|Style|26|10|50|2"},
        {"bg-nat-fireflies", "Fireflies Meadow",
         "Glowing fireflies drift and blink across a dusk gradient, their flicker synced to the beat.", "Nature",
         "#d9f99d",
         {"mood:dreamy", "mood:nostalgic", "energy:low", "format:music", "format:podcast", "topic:nature"}, 0.8,
         "duskTop|Dusk top|#1b2a4a\nduskBottom|Meadow|#0a1a12\nfly|Firefly|#eaff9a\nfly2|Firefly warm|#ffd96b\n"
         "flies|Firefly count|Style|60|15|140|5"},
        {"bg-nat-snowfall", "Snowfall",
         "Snowflakes drift down through a cold winter haze, density and sway tied to the tempo.", "Nature", "#dbeafe",
         {"mood:calm", "mood:melancholy", "energy:low", "format:music", "format:podcast", "topic:nature"}, 0.6,
         "skyTop|Sky top|#243b55\nskyBottom|Sky bottom|#0c1622\nsnow|Snow|#f2f8ff\n"
         "flakes|Flake count|Style|110|30|200|10"},
        {"bg-nat-sunbeams", "Sunbeams", "God-rays sweep slowly through a soft fog, their brightness pulsing on the beat.",
         "Nature", "#fde68a",
         {"mood:uplifting", "mood:warm", "energy:low", "format:music", "format:podcast", "topic:nature"}, 0.7,
         "fogTop|Fog top|#3a5a40\nfogBottom|Fog floor|#101c14\nray|Ray light|#fff4cc\nrays|Ray count|Style|14|5|28|1"},
        {"bg-nat-autumn-leaves", "Autumn Leaves",
         "Warm leaves tumble and spin as they fall across a golden-hour sky, spin rate tied to the tempo.", "Nature",
         "#e07b39", {"mood:nostalgic", "mood:warm", "energy:mid", "format:music", "format:podcast", "topic:nature"},
         0.7,
         "skyTop|Sky top|#f3c97b\nskyBottom|Sky bottom|#a8521f\nleafA|Leaf A|#e0632a\nleafB|Leaf B|#c9421d\n"
         "leafC|Leaf C|#f0a93c\nleaves|Leaf count|Style|55|15|130|5"},
        {"bg-nat-bubbles", "Bubbling Water", "Bubbles rise through deep water, surging faster on every beat.", "Nature",
         "#38bdf8",
         {"mood:calm", "mood:playful", "energy:low", "format:music", "format:podcast", "topic:water", "topic:nature"},
         0.7,
         "waterTop|Water top|#0e7490\nwaterBottom|Water deep|#021620\nbubble|Bubble|#cdf4ff\n"
         "bubbles|Bubble count|Style|70|20|160|5"},
        {"bg-nat-bamboo-wind", "Bamboo Wind",
         "Silhouette bamboo stalks and grass sway in wind gusts that pulse with the beat.", "Nature", "#3f6212",
         calm_nature, 0.7,
         "skyTop|Sky top|#cfe8c9\nskyBottom|Sky haze|#8fbf7e\nstalk|Bamboo|#1f3318\ngrass|Grass|#33501f\n"
         "stalks|Stalk count|Style|16|6|30|1"},
        {"bg-nat-cloud-sunset", "Cloud Drift Sunset",
         "Layered clouds drift across a gradient sunset while the warm glow breathes with the tempo.", "Nature",
         "#fb7185", {"mood:warm", "mood:romantic", "energy:low", "format:music", "format:podcast", "topic:nature"},
         0.7,
         "skyTop|Sky top|#27395e\nskyMid|Sky mid|#e0658a\nskyBottom|Horizon|#ffb347\ncloud|Cloud|#3a2440\n"
         "sun|Sun glow|#ffd27a\nlayers|Cloud layers|Style|4|2|6|1"},
    };
    component::testing::expect_manifest(nature::members(), expected);
}

// These three counters stand in for the number of items in a scene: each background in the table
// below is measured by a kind of command it emits once per item, such as one stroke per raindrop
// or one filled path per petal.
std::size_t strokes(const scene::Scene& s) { return all_of<scene::StrokeCmd>(s).size(); }
std::size_t path_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Path>(s); }
std::size_t circle_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Circle>(s); }

// The draw has its own limits, wider than the sliders: the drops slider spans 20 to 160, while the
// draw accepts 8 to 200. Values outside the slider range therefore still have to give a bounded
// scene, and this table pins both ends.
TEST(NaturePackDraw, CountsAreTruncatedAndClamped) {
    struct Case {
        const char* id;
        const char* key;
        // A null value is a marker for the loop below: the key is removed from the configuration
        // instead of being set to null.
        nlohmann::json value;
        // A std::function, so that the plain counters above and the capturing-free lambda for the
        // bamboo fit in the same table.
        std::function<std::size_t(const scene::Scene&)> measure;
        std::size_t expected;
    };
    // The bamboo draws 70 grass blades as paths whatever the stalk count, plus three leaf paths
    // per stalk. With 40 stalks that is 70 + 120 = 190 paths, and (190 - 70) / 3 gives back 40.
    // The subtraction is unsigned, so a scene with fewer than 70 paths yields a huge number and
    // fails.
    const auto grass_and_leaves = [](const scene::Scene& s) { return (path_fills(s) - 70) / 3; };
    // Fractions are cut, not rounded: 20.9 drops give 20 and 9.99 cells give 9. The sunset is
    // counted in circles, because layer i, counted from 0, has 5 + i of them: a request for 1 is
    // raised to 2 layers with 5 + 6 = 11 circles, and a request for 20 is lowered to 8 layers with
    // 5 + 6 + ... + 12 = 68.
    const Case cases[] = {
        {"bg-nat-rain-glass", "drops", 0, strokes, 8},
        {"bg-nat-rain-glass", "drops", -40, strokes, 8},
        {"bg-nat-rain-glass", "drops", nullptr, strokes, 8},  // missing reads 0
        {"bg-nat-rain-glass", "drops", 500, strokes, 200},
        {"bg-nat-rain-glass", "drops", 20.9, strokes, 20},
        {"bg-nat-petals", "petals", 0, path_fills, 8},
        {"bg-nat-petals", "petals", 500, path_fills, 200},
        {"bg-nat-caustics", "cells", 500, glows_in_layers, 60},
        {"bg-nat-caustics", "cells", 9.99, glows_in_layers, 9},
        {"bg-nat-fireflies", "flies", 500, circle_fills, 160},
        {"bg-nat-snowfall", "flakes", -1, circle_fills, 8},
        {"bg-nat-snowfall", "flakes", 500, circle_fills, 200},
        {"bg-nat-sunbeams", "rays", 0, path_fills, 4},
        {"bg-nat-sunbeams", "rays", 100, path_fills, 40},
        {"bg-nat-autumn-leaves", "leaves", 0, path_fills, 8},
        {"bg-nat-autumn-leaves", "leaves", 500, path_fills, 160},
        {"bg-nat-bubbles", "bubbles", 0, strokes, 8},
        {"bg-nat-bubbles", "bubbles", 500, strokes, 200},
        {"bg-nat-bamboo-wind", "stalks", 0, strokes, 4},
        {"bg-nat-bamboo-wind", "stalks", 100, grass_and_leaves, 40},
        {"bg-nat-cloud-sunset", "layers", 1, circle_fills, 5 + 6},
        {"bg-nat-cloud-sunset", "layers", 20, circle_fills, 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12},
    };
    for (const auto& c : cases) {
        // The id, key and value name the failing row, since all rows share the one expectation at
        // the end of the loop.
        SCOPED_TRACE(std::string(c.id) + " " + c.key + " " + c.value.dump());
        const auto& bg = registered_background(c.id);
        // A fresh copy of the defaults for each row, so a value set or erased here does not leak
        // into the next row.
        auto config = bg.schema().default_config();
        // Erasing tests a key that is absent, which has to behave like 0 and so end at the floor
        // of 8 drops.
        if (c.value.is_null())
            config.erase(c.key);
        else
            config[c.key] = c.value;
        EXPECT_EQ(c.measure(draw_background(bg, config, 0)), c.expected);
    }
}

// The y of every bubble's rim, in drawing order.
std::vector<double> bubble_heights(const component::Background& bubbles, const nlohmann::json& config,
                                   std::uint32_t frame) {
    std::vector<double> ys;
    // The scene is kept in a local because all_of hands out pointers to its commands; they must
    // not outlive it.
    const auto s = draw_background(bubbles, config, frame);
    // A bubble has exactly one stroke, its rim, so index i means the same bubble in each frame as
    // long as the drawing order stays fixed. std::get throws if a stroke is not a circle, so a new
    // kind of stroke in this background breaks the test loudly instead of shifting the indices.
    for (const auto* rim : all_of<scene::StrokeCmd>(s)) ys.push_back(std::get<scene::Circle>(rim->shape).center.y);
    return ys;
}

// Frame after frame, late in a song, every bubble moves up by a small step
// (or wraps from the top back to the bottom), fastest just after the beat.
TEST(NaturePackDraw, BubblesKeepRisingLateInTheSong) {
    const auto& bubbles = registered_background("bg-nat-bubbles");
    // Bubbles travel from 3 units below the frame to 3 units above it, a unit being 10.8 pixels:
    // 1080 + 64.8 = 1144.8. This has to equal the distance at which the draw wraps, or the wrap is
    // not undone correctly below.
    const double span = 1080 + 6 * 10.8;  // the wrap length
    // The second speed is not a whole number, and the upper bound on a step grows with the speed.
    for (const double speed : {1.0, 2.5}) {
        SCOPED_TRACE(speed);
        const auto config = with(bubbles, {{"speed", speed}, {"intensity", 1}});
        // Starting at beat 1000 exposes errors that grow with elapsed time, such as a surge scaled
        // by the total time, which would stay hidden near frame 0.
        const std::uint32_t beat_1000 = 15000;  // 15 frames per beat
        // The frame before the beat is needed so that the first pass of the loop already has a
        // step to measure, from 14999 to 15000.
        auto before = bubble_heights(bubbles, config, beat_1000 - 1);
        double after_beat = 0, late_in_beat = 0;
        for (std::uint32_t frame = beat_1000; frame <= beat_1000 + 15; ++frame) {
            const auto now = bubble_heights(bubbles, config, frame);
            // Fatal on purpose: the loop below indexes both lists with the same i and would read
            // past the end of a shorter one.
            ASSERT_EQ(now.size(), before.size());
            for (std::size_t i = 0; i < now.size(); ++i) {
                // y grows downward, so before - now is positive for a rise. From 500 to 498 gives
                // 2 + 1144.8, which fmod reduces to 2. A wrap from -30 to 1110 gives -1140 +
                // 1144.8 = 4.8, the true step. The span is added first because fmod keeps the sign
                // of its dividend.
                const double rise = std::fmod(before[i] - now[i] + span, span);  // upward step, wrap undone
                EXPECT_GT(rise, 0) << "bubble " << i << " at frame " << frame;
                // The limit is a tenth of the span per frame at speed 1, about 114 pixels. It also
                // catches sinking: a bubble that drops by 1 pixel shows up here as a rise of
                // 1143.8.
                EXPECT_LT(rise, 0.1 * span * speed) << "bubble " << i << " at frame " << frame;
                // Bubble 0 stands for the rest in the surge check. Frame 15001 holds the first
                // step after the beat and frame 15014 the last one that ends before the next beat
                // at 15015.
                if (i == 0 && frame == beat_1000 + 1) after_beat = rise;
                if (i == 0 && frame == beat_1000 + 14) late_in_beat = rise;
            }
            before = now;
        }
        EXPECT_GT(after_beat, late_in_beat);  // the surge on the beat
    }
    // At speed 0 the bubbles stand still; at a negative speed they sink, within their range.
    EXPECT_EQ(bubble_heights(bubbles, with(bubbles, {{"speed", 0}}), 3),
              bubble_heights(bubbles, with(bubbles, {{"speed", 0}}), 3000));
    // At a negative speed the travelled distance is negative, and a bare fmod would leave it so.
    // The bounds are the two ends of the wrap, -32.4 and 1112.4, with 1e-9 for rounding.
    for (const double y : bubble_heights(bubbles, with(bubbles, {{"speed", -2}}), 9999)) {
        EXPECT_GE(y, -3 * 10.8 - 1e-9);
        EXPECT_LE(y, 1080 + 3 * 10.8 + 1e-9);
    }
}

// The cases capture these references and helpers by reference, which is fine because they are run
// at the end of this same function. Several cases pick a fill by its index, so a fill added or
// moved early in a draw shifts what they look at.
TEST(NaturePackDraw, EdgeCases) {
    const auto& rain = registered_background("bg-nat-rain-glass");
    const auto& petals = registered_background("bg-nat-petals");
    const auto& caustics = registered_background("bg-nat-caustics");
    const auto& fireflies = registered_background("bg-nat-fireflies");
    const auto& snow = registered_background("bg-nat-snowfall");
    const auto& sunbeams = registered_background("bg-nat-sunbeams");
    const auto& leaves = registered_background("bg-nat-autumn-leaves");
    const auto& bamboo = registered_background("bg-nat-bamboo-wind");
    const auto& sunset = registered_background("bg-nat-cloud-sunset");
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // The length unit of the default frame, 1080 / 100. Expected sizes below are multiples of it.
    const double su = 10.8;  // 1920 × 1080

    struct Case {
        const char* name;
        // Returning void is required by the ASSERT macros used inside the checks, which leave the
        // function by a plain return.
        std::function<void()> check;
    };
    const Case cases[] = {
        // Speed 0 freezes the falls, sways, blinks and twinkles.
        {"speed 0 freezes",
         [&] {
             // At 15 frames per beat, frame 3 lies 0.2 into a beat and frame 300 exactly on one.
             // Equal scenes therefore show that neither elapsed time nor the place within the beat
             // moves anything.
             for (const auto* bg : {&petals, &snow, &leaves})
                 EXPECT_EQ(draw_background(*bg, with(*bg, {{"speed", 0}}), 3),
                           draw_background(*bg, with(*bg, {{"speed", 0}}), 300));
             // The rain's mist wobble and streak sway follow the beats alone.
             EXPECT_NE(draw_background(rain, with(rain, {{"speed", 0}}), 3),
                       draw_background(rain, with(rain, {{"speed", 0}}), 10));
         }},
        // Intensity 0 dims the streaks but keeps them: a = 0.5 × (0.18 + 0.4 r5).
        {"rain at intensity 0",
         [&] {
             const auto s = draw_background(rain, with(rain, {{"intensity", 0}}), 0);
             const auto streaks = all_of<scene::StrokeCmd>(s);
             // 80 is the default of the drops control: the intensity changes the opacity of the
             // streaks, not their number.
             ASSERT_EQ(streaks.size(), 80u);
             // Rebuilds the random number the draw uses for the first streak: 0 is the streak's
             // index, 5 selects the sixth value of its row and 13 is a fixed offset. The same
             // formula with other indices gives the ray width in the sunbeam case.
             const double r5 = component::hash01(0 * 127.1 + 5 * 311.7 + 13);
             EXPECT_EQ(solid(streaks[0]->brush)->a, component::backgrounds::qa(0.5 * (0.18 + 0.4 * r5)));
             EXPECT_EQ(streaks[0]->style.start_cap, scene::Cap::Round);
             // The first mist glow at its table place, wobbled by 3 units × |sin(0)|.
             const auto fills = all_of<scene::Fill>(s);
             // Two fills come before the mist, hence index 2.
             const auto& mist = std::get<scene::RadialGradient>(fills[2]->brush);
             // At frame 0 the wobble is 3 × |sin(0)| = 0, so the centre is the bare table place
             // scaled to the frame and can be compared exactly.
             EXPECT_EQ(mist.start_center, (scene::Point{1920 * 0.6400759749230929, 1080 * 0.49725150574668076}));
             // The table holds a diameter in units, so the radius is 10.8 × 23.669 / 2, about
             // 127.8 pixels. The cast matches the float the gradient stores.
             EXPECT_EQ(mist.end_radius, static_cast<float>(su * 23.66919709853937 / 2));
             // Alphas are rounded to steps of 1/255: 0.05 × 255 = 12.75 becomes 13.
             EXPECT_EQ(mist.stops[0].color.a, 13 / 255.0f);  // 0.05
         }},
        // With speed 0 the first ray points at 0.35 rad from the source above the frame.
        {"sunbeam wedge",
         [&] {
             const auto s = draw_background(sunbeams, with(sunbeams, {{"speed", 0}, {"intensity", 0}}), 0);
             const auto fills = all_of<scene::Fill>(s);
             // One path per ray, at the default count of 14.
             ASSERT_EQ(path_fills(s), 14u);
             const auto* first = fills[2];
             const auto& wedge = std::get<scene::Path>(first->shape);
             // The source sits at (422.4, -270), above the frame, and L = 1.4 × 3000 = 4200
             // pixels, longer than the frame's diagonal, so the far end of a ray stays out of
             // sight.
             const double ox = 0.22 * 1920, oy = -0.25 * 1080, L = 1.4 * (1920 + 1080);
             // Half the opening angle of the wedge in radians. It depends on the ray's own random
             // value: were that 0, it would be 0.004 + 0.02 × 0.5 = 0.014.
             const double hw = 0.004 + 0.02 * (0.5 + 1.2 * component::hash01(0 * 127.1 + 2 * 311.7 + 13));
             EXPECT_EQ(wedge.points[0], (scene::Point{ox, oy}));
             // The wedge starts at the source and its first far corner lies half an opening before
             // the axis at 0.35. With y pointing down, a positive angle leads down into the frame.
             EXPECT_EQ(wedge.points[1], (scene::Point{ox + L * std::cos(0.35 - hw), oy + L * std::sin(0.35 - hw)}));
             const auto& g = std::get<scene::RadialGradient>(first->brush);
             // The gradient is as long as the wedge, so its stop at 0.6 falls 0.6 × 4200 = 2520
             // pixels from the source.
             EXPECT_EQ(g.end_radius, static_cast<float>(L));
             EXPECT_EQ(g.stops[1].offset, 0.6f);
         }},
        // Cores never shrink below radius 0.4; on a tiny canvas the glows vanish.
        {"tiny canvas",
         [&] {
             for (const auto* bg : {&fireflies, &snow}) {
                 // The last arguments are the frame, the frames per beat, the width and the
                 // height.
                 const auto s = draw_background(*bg, defaults(*bg), 0, 15, 10, 5);
                 for (const auto* c : all_of<scene::Fill>(s))
                     if (const auto* circle = std::get_if<scene::Circle>(&c->shape)) {
                         // Exact equality means that the minimum applies to each core here, not
                         // just that none is smaller.
                         EXPECT_EQ(circle->radius, 0.4);
                     }
                 EXPECT_EQ(glows_in_layers(s), 0u);
             }
         }},
        // Caustic glows wrap into the frame; the surface glow fills the top half.
        {"caustics",
         [&] {
             // A negative speed makes the drift run backwards, so the wrap has to bring negative
             // positions back into the frame.
             const auto s = draw_background(caustics, with(caustics, {{"speed", -3}}), 777);
             // The radius limit of 500 picks out the caustic glows and skips larger gradients.
             for (const auto* f : all_of<scene::Fill>(s))
                 if (const auto* g = std::get_if<scene::RadialGradient>(&f->brush); g && g->end_radius < 500) {
                     EXPECT_GE(g->start_center.x, 0);
                     // The right edge is excluded: a glow that reaches 1920 starts again at 0.
                     EXPECT_LT(g->start_center.x, 1920);
                 }
             // The list returned by all_of is temporary, but its pointers lead into s, so the
             // reference stays valid.
             const auto& surface = std::get<scene::Rect>(all_of<scene::Fill>(s)[2]->shape);
             EXPECT_EQ(surface, (scene::Rect{0, 0, 1920, 540}));
         }},
        // The leaf midrib keeps a width of at least 0.4 under the leaf's transform.
        {"leaf midrib",
         [&] {
             const auto s = draw_background(leaves, defaults(leaves), 4);
             const auto ribs = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(ribs.size(), 55u);
             // At this size the width is 0.25 × 10.8 = 2.7, so the minimum of 0.4 plays no part.
             EXPECT_EQ(ribs[0]->style.width, 0.25 * su);
             // Fill 2 is the first leaf. Sharing its transform keeps the rib on the leaf while it
             // falls and spins.
             EXPECT_EQ(ribs[0]->transform, all_of<scene::Fill>(s)[2]->transform);
         }},
        // Seventy grass blades always; the stalk stroke never thinner than 1.
        {"bamboo grass",
         [&] {
             const auto s = draw_background(bamboo, with(bamboo, {{"stalks", 4}}), 0, 15, 50, 30);
             // 70 blades plus three leaves for each of the 4 stalks.
             EXPECT_EQ(path_fills(s), 70u + 12u);
             for (const auto* st : all_of<scene::StrokeCmd>(s)) EXPECT_EQ(st->style.width, 1.0);
         }},
        // At speed 0 the sun holds scale 1 + 0.125 × (0.5 + 0.5 × intensity); the vignette takes the sky top.
        {"sunset",
         [&] {
             const auto s = draw_background(sunset, with(sunset, {{"speed", 0}}), 0);
             // The 0 is the oscillating part, which speed 0 holds at rest, and 0.7 is the default
             // intensity. S = 1 + 0.25 × 0.5 × 0.85 = 1.10625, which gives a sun radius of about
             // 454 pixels.
             const double S = 1 + 0.25 * (0.5 + 0.5 * 0) * (0.5 + 0.5 * 0.7);
             const auto fills = all_of<scene::Fill>(s);
             EXPECT_EQ(std::get<scene::RadialGradient>(fills[3]->brush).end_radius, static_cast<float>(38 * su * S));
             // The middle stop carries the default of skyMid, #e0658a, with an alpha of its own.
             EXPECT_EQ(std::get<scene::LinearGradient>(fills[2]->brush).stops[1].color,
                       Color::rgba8(0xe0, 0x65, 0x8a, 217));
             // "bad" does not parse as a colour and is drawn as black.
             const auto black = draw_background(sunset, with(sunset, {{"skyTop", "bad"}}), 0);
             component::testing::expect_black_backdrop(black, 140);
         }},
        // Frames per beat below 1 count as 1.
        {"slow beat",
         [&] {
             // Without the minimum, 0 frames per beat would mean a division by zero when the frame
             // is turned into beats.
             for (const auto* bg : {&rain, &caustics, &fireflies, &bamboo})
                 EXPECT_EQ(draw_background(*bg, defaults(*bg), 7, 0), draw_background(*bg, defaults(*bg), 7, 1));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT inside a check leaves that check alone, so the remaining cases still run
        // under their own trace.
        c.check();
    }
}

}  // namespace
