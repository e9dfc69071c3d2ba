// The story pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_story.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <functional>

#include "pack_manifest.h"
#include "layer_query.h"

namespace {

namespace story = component::backgrounds::bgpack_story;
using component::testing::all_of;
using component::testing::draw_background;
using component::testing::fills_in_layers;
using component::testing::glows_in_layers;
using component::testing::radial_fills;
using component::testing::shape_fills;
using component::testing::solid;
using component::testing::with;
using scene::Point;

TEST(StoryPackManifest, MembersMatchTheTables) {
    auto tags = [](std::initializer_list<std::string_view> moods, std::initializer_list<std::string_view> topic = {}) {
        std::vector<std::string_view> t(moods);
        t.insert(t.end(), {"energy:low", "format:podcast", "topic:story"});
        t.insert(t.end(), topic);
        return t;
    };
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-sto-candle-pool", "Candle Pool",
         "A warm pool of flickering candlelight on a dark study wall — a gentle beat-locked flicker that never "
         "strobes. Cozy for narrated stories.",
         "Story", "#f0a830", tags({"mood:warm", "mood:nostalgic"}), 0.55,
         "flame|Candle glow|#f0a830\nwarm|Warm halo|#7a3a14\nbgTop|Wall top|#120c08\nbgBot|Wall bottom|#060403", 0.6},
        {"bg-sto-fireplace", "Fireplace Embers",
         "A warm hearth glow along the bottom with slow ember sparks drifting upward and fading out. Calm and cozy "
         "behind narration.",
         "Story", "#ff7a18", tags({"mood:warm", "mood:calm"}), 0.6,
         "embers|Embers|Style|40|0|80|1\nglow|Hearth glow|#ff7a18\nember|Ember spark|#ffb347\nbgTop|Room top|#0c0805\n"
         "bgBot|Room bottom|#1a0c04",
         0.7},
        {"bg-sto-ink-blooms", "Ink Blooms",
         "Dark parchment where soft pools of ink slowly bloom outward and fade away, timed to a gentle beat. "
         "Meditative and quiet.",
         "Story", "#3a5a78", tags({"mood:calm", "mood:mysterious"}), 0.6,
         "blooms|Blooms|Style|7|2|16|1\nink|Ink A|#3a5a78\nink2|Ink B|#5a3a64\nbgTop|Parchment top|#161310\n"
         "bgBot|Parchment bottom|#0c0a08",
         0.5},
        {"bg-sto-old-map", "Old Map",
         "A sepia field with faint contour lines and a compass, traced by a slowly traveling dotted route. Perfect "
         "for history and travel stories.",
         "Story", "#c79a5b", tags({"mood:nostalgic", "mood:mysterious"}), 0.6,
         "line|Map line|#c79a5b\nroute|Route|#d4623a\nbgTop|Paper top|#241a10\nbgBot|Paper bottom|#14100a", 0.6},
        {"bg-sto-nursery-stars", "Nursery Stars",
         "A deep indigo sky scattered with naive little stars and a crescent moon, twinkling softly on the beat. "
         "Made for bedtime stories.",
         "Story", "#ffe08a", tags({"mood:dreamy", "mood:calm"}, {"topic:space"}), 0.6,
         "stars|Stars|Style|48|8|110|1\nstar|Star|#ffe08a\nmoon|Moon|#fff3cf\nbgTop|Sky top|#0b1030\n"
         "bgBot|Sky bottom|#161a3e",
         0.7},
        {"bg-sto-moonlit-clouds", "Moonlit Clouds",
         "Layered night clouds drifting glacially in front of a hazy moon, the haze breathing on the beat. Dreamy "
         "and slow.",
         "Story", "#aebfdc", tags({"mood:dreamy", "mood:melancholy"}, {"topic:nature"}), 0.55,
         "moon|Moon|#dfe6f5\ncloud|Cloud|#1d2540\nbgTop|Sky top|#0a0e22\nbgBot|Sky bottom|#141a36", 0.5},
        {"bg-sto-lantern-swing", "Lantern Swing",
         "A single warm lantern glow swaying gently like aboard a ship at night, its light pooling on the dark "
         "below. Soothing and rhythmic.",
         "Story", "#ffb24d", tags({"mood:warm", "mood:nostalgic"}), 0.55,
         "light|Lantern light|#ffb24d\nmetal|Lantern frame|#3a2a16\nbgTop|Night top|#0a0c12\nbgBot|Night bottom|#05060a",
         0.5},
        {"bg-sto-fable-forest", "Fable Forest",
         "Layered dark forest-edge silhouettes against a dusk glow, with fireflies blinking softly on the beat. "
         "Whimsical and calm.",
         "Story", "#a8d977", tags({"mood:dreamy", "mood:playful"}, {"topic:nature"}), 0.6,
         "flies|Fireflies|Style|26|0|60|1\nfly|Firefly|#a8d977\ntree|Trees|#0a1410\nbgTop|Dusk top|#12203a\n"
         "bgBot|Dusk glow|#3a3050",
         0.8},
        {"bg-sto-quill-lines", "Quill Lines",
         "Faint elegant flourish curves drawing themselves across dark vellum and softly fading, paced to the beat. "
         "Literary and refined.",
         "Story", "#cdb98f", tags({"mood:elegant", "mood:nostalgic"}), 0.6,
         "flourishes|Flourishes|Style|5|1|10|1\nink|Ink|#cdb98f\nbgTop|Vellum top|#161208\nbgBot|Vellum bottom|#0b0905",
         0.6},
        {"bg-sto-hearth-window", "Hearth Window",
         "A warm lit cottage window glowing in a dark wall, with snow-like motes drifting past outside. Comforting "
         "and wintry.",
         "Story", "#ffc46b", tags({"mood:warm", "mood:nostalgic"}), 0.55,
         "snow|Snow motes|Style|50|0|100|1\nwarm|Window glow|#ffc46b\nframe|Window frame|#1c130b\n"
         "bgTop|Wall top|#0a0a0e\nbgBot|Wall bottom|#050507",
         0.6},
    };
    component::testing::expect_manifest(story::members(), expected);
}

// The commands between the n-th push (counted from 0) and its pop.
std::size_t commands_in_layer(const scene::Scene& s, int n) {
    int seen = -1;
    std::size_t count = 0;
    bool inside = false;
    for (const auto& c : s.commands()) {
        if (std::holds_alternative<scene::PushLayer>(c)) {
            inside = ++seen == n;
        } else if (std::holds_alternative<scene::PopLayer>(c)) {
            if (inside) return count;
        } else if (inside) {
            ++count;
        }
    }
    ADD_FAILURE() << "no layer " << n;
    return count;
}

std::size_t layers(const scene::Scene& s) { return all_of<scene::PushLayer>(s).size(); }

TEST(StoryPackDraw, EdgeCases) {
    const auto& fireplace = component::testing::registered_background("bg-sto-fireplace");
    const auto& ink = component::testing::registered_background("bg-sto-ink-blooms");
    const auto& map = component::testing::registered_background("bg-sto-old-map");
    const auto& nursery = component::testing::registered_background("bg-sto-nursery-stars");
    const auto& forest = component::testing::registered_background("bg-sto-fable-forest");
    const auto& quill = component::testing::registered_background("bg-sto-quill-lines");
    const auto& hearth = component::testing::registered_background("bg-sto-hearth-window");
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    const double u = 10.8;  // 1080 / 100

    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // Frame 0: the head sits on the first waypoint, which grows 2.6 times
        // at alpha 0.22 + 0.5 + 0.4 × 0.6; dots 0.8 segments or more away
        // keep 0.7u at 0.22.
        {"old map route head at frame 0",
         [&] {
             const auto s = draw_background(map, defaults(map), 0);
             const auto dots = shape_fills<scene::Circle>(s);
             ASSERT_EQ(dots.size(), 35u);
             const auto& head = std::get<scene::Circle>(dots[0]->shape);
             EXPECT_EQ(head.center, (Point{0.12 * 1920, 0.7 * 1080}));
             EXPECT_DOUBLE_EQ(head.radius, 0.7 * u * 2.6);
             EXPECT_EQ(solid(dots[0]->brush)->a, 245 / 255.0f);  // 0.96
             std::size_t base = 0;
             for (const auto* d : dots)
                 base += std::get<scene::Circle>(d->shape).radius == 0.7 * u && solid(d->brush)->a == 56 / 255.0f;
             EXPECT_EQ(base, 35u - 6u);  // all but dots 0–5 of the first segment
         }},
        // At speed 1 the head is 5.9 segments along at beat 11.8: one segment
        // past the end, where every dot has its base look; at beat 12 it is
        // back on the first waypoint.
        {"old map route head wraps",
         [&] {
             const auto past = draw_background(map, with(map, {{"speed", 1}}), 177);
             for (const auto* d : shape_fills<scene::Circle>(past)) {
                 EXPECT_EQ(std::get<scene::Circle>(d->shape).radius, 0.7 * u);
                 EXPECT_EQ(solid(d->brush)->a, 56 / 255.0f);
             }
             const auto again = draw_background(map, with(map, {{"speed", 1}}), 180);
             EXPECT_DOUBLE_EQ(std::get<scene::Circle>(shape_fills<scene::Circle>(again)[0]->shape).radius,
                              0.7 * u * 2.6);
         }},
        // 1×1: no contour ring passes radius 1, the dots keep radius 0.4 and
        // lose their glows; only the compass circles are stroked.
        {"old map on 1x1",
         [&] {
             const auto s = draw_background(map, defaults(map), 0, 15, 1, 1);
             EXPECT_EQ(all_of<scene::StrokeCmd>(s).size(), 2u);
             const auto dots = shape_fills<scene::Circle>(s);
             ASSERT_EQ(dots.size(), 35u);
             for (const auto* d : dots) EXPECT_EQ(std::get<scene::Circle>(d->shape).radius, 0.4);
             EXPECT_EQ(glows_in_layers(s), 0u);
         }},
        // Frame 0 with one flourish: its progress is 0, so nothing of it,
        // not even the tip.
        {"quill lines at frame 0, one flourish",
         [&] {
             const auto s = draw_background(quill, with(quill, {{"flourishes", 1}}), 0);
             EXPECT_EQ(all_of<scene::StrokeCmd>(s).size(), 0u);
             EXPECT_EQ(commands_in_layer(s, 0), 0u);
         }},
        // Frame 0 with five: flourishes 1–4 are at 0.2, 0.4, 0.6 and 0.8 of
        // their cycles. Three are still being written (a tip each); the last
        // is whole (36 points, the final 1/36 never drawn) and half faded:
        // alpha 0.8 × 0.5 × 0.35 = 0.14, its glow 0.3 of that.
        {"quill lines at frame 0, five flourishes",
         [&] {
             const auto s = draw_background(quill, defaults(quill), 0);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(strokes.size(), 8u);
             EXPECT_EQ(glows_in_layers(s), 3u);
             const auto& last = std::get<scene::Path>(strokes[7]->shape);
             EXPECT_EQ(last.points.size(), 36u);
             EXPECT_EQ(solid(strokes[7]->brush)->a, 36 / 255.0f);
             EXPECT_EQ(solid(strokes[6]->brush)->a, 11 / 255.0f);
             EXPECT_EQ(strokes[6]->style.width, 0.9 * u);
             EXPECT_EQ(strokes[7]->style.width, 0.32 * u);
         }},
        {"quill flourishes 40 → 16",
         [&] {
             // At frame 0 flourish 0 has not started; the other 15 stroke twice.
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(quill, with(quill, {{"flourishes", 40}}), 0)).size(), 30u);
         }},
        // Zero fireflies or snow motes: the layer still opens and closes, empty.
        {"fable forest with no fireflies",
         [&] {
             const auto s = draw_background(forest, with(forest, {{"flies", 0}}), 0);
             ASSERT_EQ(layers(s), 1u);
             EXPECT_EQ(commands_in_layer(s, 0), 0u);
         }},
        {"hearth window with no snow",
         [&] {
             const auto s = draw_background(hearth, with(hearth, {{"snow", 0}}), 0);
             ASSERT_EQ(layers(s), 2u);
             EXPECT_EQ(commands_in_layer(s, 0), 1u);  // the window's warm glow
             EXPECT_EQ(commands_in_layer(s, 1), 0u);
         }},
        // Zero embers: the layer holds the three fires' two glows each.
        {"fireplace with no embers",
         [&] { EXPECT_EQ(commands_in_layer(draw_background(fireplace, with(fireplace, {{"embers", 0}}), 0), 0), 6u); }},
        // Counts beyond the sliders, up to each member's own clamp. At frame
        // 0 every ember, firefly and mote is lit.
        {"counts beyond the sliders",
         [&] {
             EXPECT_EQ(shape_fills<scene::Circle>(draw_background(fireplace, with(fireplace, {{"embers", 500}}), 0)).size(), 120u);
             EXPECT_EQ(shape_fills<scene::Circle>(draw_background(forest, with(forest, {{"flies", 500}}), 0)).size(), 100u);
             EXPECT_EQ(commands_in_layer(draw_background(hearth, with(hearth, {{"snow", 500}}), 0), 1), 140u);
             // Nursery: one glow and one star shape (path or dot) a star, inside the layer.
             EXPECT_EQ(fills_in_layers(draw_background(nursery, with(nursery, {{"stars", 500}}), 0)).size(), 320u);
             EXPECT_EQ(fills_in_layers(draw_background(nursery, with(nursery, {{"stars", 0}}), 0)).size(), 4u);
             // Ink: four blots a bloom plus the vignette.
             EXPECT_EQ(radial_fills(draw_background(ink, with(ink, {{"blooms", 99}}), 0)).size(), 4u * 24 + 1);
             EXPECT_EQ(radial_fills(draw_background(ink, with(ink, {{"blooms", 0}}), 0)).size(), 4u + 1);
         }},
        // Frame 0 starts on a full beat pulse: g = 0.5 + 0.3 × 0.5 + 0.2 × 0.6,
        // the hearth band's bottom alpha 0.22 + 0.2 g.
        {"fireplace band at frame 0",
         [&] {
             const auto s = draw_background(fireplace, defaults(fireplace), 0);
             const auto bands = shape_fills<scene::Rect>(s);
             const scene::LinearGradient* band = nullptr;
             for (const auto* f : bands)
                 if (const auto* g = std::get_if<scene::LinearGradient>(&f->brush);
                     g && std::get<scene::Rect>(f->shape).y0 == 0.6 * 1080)
                     band = g;
             ASSERT_TRUE(band);
             EXPECT_EQ(band->stops[0].color.a, 0.0f);
             EXPECT_EQ(band->stops[1].color.a, 95 / 255.0f);  // 0.374
         }},
        // Two tree lines of 10 and 14 peaks with a valley between each two,
        // closed along the bottom; no peak rises above 0.12h + 0.4 % over its base.
        {"fable forest tree lines",
         [&] {
             const auto s = draw_background(forest, with(forest, {{"flies", 0}}), 37);
             const auto lines = shape_fills<scene::Path>(s);
             ASSERT_EQ(lines.size(), 2u);
             const auto& far = std::get<scene::Path>(lines[0]->shape).points;
             const auto& near = std::get<scene::Path>(lines[1]->shape).points;
             EXPECT_EQ(far.size(), 2u + 10 + 9 + 1);
             EXPECT_EQ(near.size(), 2u + 14 + 13 + 1);
             EXPECT_EQ(far.front(), (Point{0, 1080}));
             EXPECT_EQ(far[1], (Point{0, 540}));
             EXPECT_EQ(far.back(), (Point{1920, 1080}));
             EXPECT_EQ(far[far.size() - 2].x, 1920);
             for (const auto& p : far) EXPECT_GE(p.y, 540 - 0.124 * 1080);
             for (const auto& p : near) EXPECT_GE(p.y, 0.62 * 1080 - 0.124 * 1080);
         }},
        // Speed below 0.25 counts as 0.25 and frames per beat below 1 as 1.
        {"slowest speed and shortest beat",
         [&] {
             for (const auto* bg : {&fireplace, &quill, &map}) {
                 EXPECT_EQ(draw_background(*bg, with(*bg, {{"speed", 0}}), 90).commands(),
                           draw_background(*bg, with(*bg, {{"speed", 0.25}}), 90).commands());
                 EXPECT_EQ(draw_background(*bg, defaults(*bg), 7, 0.5f).commands(),
                           draw_background(*bg, defaults(*bg), 7, 1.0f).commands());
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
