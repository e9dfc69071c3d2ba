// The zen pack: its manifest and the edge cases of its draws on the recorded
// scene.
#include "component/backgrounds/bgpack_zen.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace zen = component::backgrounds::bgpack_zen;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::glows_in_layers;
using component::testing::registered_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Compares the pack's member table with a full literal copy, so any change to an id, text, tag,
// default or range has to be made in both places. The draw tests below rely on some of these
// defaults, such as four breath rings, five koi and an intensity of 0.6 for the orb.
TEST(ZenPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // The tag list shared by the sand and stones rows; the other rows spell out their own.
    const T garden = {"mood:calm", "mood:focused", "energy:low", "format:podcast", "format:music", "topic:nature"};
    // The settings of a row are one string with a line per setting. A number reads key, label,
    // group, default, minimum, maximum and step, so "clouds|Cloud count|Style|9|4|18|1" starts at
    // 9 and runs from 4 to 18 in steps of 1. A colour has just key, label and default.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-zen-ink-wash", "Ink Wash",
         "Soft sumi-e ink-wash clouds drifting slowly across rice paper, breathing brightness with the beat.", "Zen",
         "#3b3a42", {"mood:calm", "mood:elegant", "energy:low", "format:podcast", "format:music"}, 0.5,
         "clouds|Cloud count|Style|9|4|18|1\nink|Ink|#2b2a33\nink2|Ink tint|#4a4660\npaper|Paper|#efe9dc\n"
         "paper2|Paper shade|#ddd4c2",
         0.7},
        {"bg-zen-breath", "Breathing Orb",
         "A single soft orb at the center slowly expanding and contracting with the beat \u2014 a calm breath guide.",
         "Zen", "#5eead4", {"mood:calm", "mood:focused", "energy:low", "format:podcast", "format:music"}, 0.6,
         "rings|Halo rings|Style|4|0|8|1\norb|Orb|#5eead4\norb2|Orb edge|#2dd4bf\nbgTop|Sky|#06121a\nbgBot|Deep|#020608",
         0.5},
        {"bg-zen-sand", "Raked Sand",
         "Concentric raked-sand grooves circling a stone in a zen garden, the rings shimmering in a slow beat ripple.",
         "Zen", "#c8b896", garden, 0.5,
         "rings|Groove count|Style|26|8|48|1\nsand|Sand|#e6dcc3\ngroove|Groove|#b6a47e\nstone|Stone|#6b6358", 0.6},
        {"bg-zen-bamboo", "Bamboo Grove",
         "Tall bamboo-stalk silhouettes with knotted nodes swaying gently side to side on the beat. Quiet and green.",
         "Zen", "#3f8f5b",
         {"mood:calm", "mood:nostalgic", "energy:low", "format:podcast", "format:music", "topic:nature"}, 0.5,
         "stalks|Stalk count|Style|9|3|18|1\nstalk|Stalk|#3f8f5b\nstalk2|Stalk shade|#27623e\n"
         "mistTop|Mist top|#d7e7d6\nmistBot|Mist bottom|#a9c9ad",
         0.6},
        {"bg-zen-enso", "Enso Circle",
         "A single brushed enso \u2014 an incomplete ink circle with a tapered stroke \u2014 glowing and pulsing softly "
         "on the beat.",
         "Zen", "#1c1b22", {"mood:calm", "mood:elegant", "energy:low", "format:podcast", "format:music", "topic:faith"},
         0.6,
         "gap|Opening|Style|0.18|0.05|0.4|0.01\nink|Ink|#1c1b22\nglow|Glow|#d98c3a\npaper|Paper|#f2ede1\n"
         "paper2|Paper shade|#e2d9c5",
         0.6},
        {"bg-zen-koi", "Koi Pond",
         "A still dark pond with slow-drifting koi and concentric ripple rings emitted gently on the beat.", "Zen",
         "#e06a3b", {"mood:calm", "mood:dreamy", "energy:low", "format:podcast", "format:music", "topic:water"}, 0.5,
         "fish|Koi count|Style|5|2|10|1\nrings|Live ripples|Style|5|2|10|1\nkoi|Koi|#e9722f\nkoi2|Koi pale|#f4e8d8\n"
         "waterTop|Water top|#10303a\nwaterBot|Water deep|#04161c\nripple|Ripple|#9fd6dd",
         0.6},
        {"bg-zen-mist", "Mountain Mist",
         "Soft horizontal mist bands sliding slowly across distant hills and brightening with the beat. Hazy and "
         "calm.",
         "Zen", "#9fb7c9",
         {"mood:calm", "mood:melancholy", "energy:low", "format:podcast", "format:music", "topic:nature"}, 0.5,
         "bands|Mist bands|Style|7|3|14|1\nmist|Mist|#cfe0ea\nhill|Hills|#5d7385\nskyTop|Sky top|#aac4d6\n"
         "skyBot|Sky bottom|#dfe9ef",
         0.6},
        {"bg-zen-lotus", "Lotus Bloom",
         "A lotus of layered petals slowly opening and closing with the breath of the beat. Soft and sacred.", "Zen",
         "#f0a9c9", {"mood:calm", "mood:romantic", "energy:low", "format:podcast", "format:music", "topic:faith"},
         0.6,
         "petals|Petals / ring|Style|8|5|14|1\nlayers|Petal rings|Style|3|1|5|1\npetalA|Petal inner|#fbe0ec\n"
         "petalB|Petal outer|#e879a8\ncenter|Center|#f6d979\nbgTop|Sky|#1a1024\nbgBot|Deep|#070310",
         0.5},
        {"bg-zen-stones", "Balanced Stones",
         "A cairn of balanced zen stones haloed by a glow that breathes on the beat, with faint floating dust. "
         "Grounded calm.",
         "Zen", "#8a8478", garden, 0.6,
         "stones|Stone count|Style|5|3|8|1\ndust|Dust motes|Style|60|0|160|5\nstone|Stone|#8a8478\n"
         "stone2|Stone shade|#4d4842\nglow|Glow|#e8c98a\nbgTop|Sky|#14110d\nbgBot|Ground|#070503",
         0.55},
        {"bg-zen-aurora-calm", "Calm Aurora",
         "Very soft, slow translucent aurora ribbons waving gently with the beat over a dark sky. Quietly cinematic.",
         "Zen", "#7ee3c2", {"mood:dreamy", "mood:calm", "energy:low", "format:podcast", "format:music", "topic:space"},
         0.5,
         "ribbons|Ribbon count|Style|5|2|9|1\nauroraA|Aurora A|#7ee3c2\nauroraB|Aurora B|#8aa9f0\n"
         "auroraC|Aurora C|#c79cf0\nskyTop|Sky top|#040a14\nskyBot|Sky bottom|#0a0716",
         0.5},
    };
    component::testing::expect_manifest(zen::members(), expected);
}

// Counts stroke commands whatever shape they trace, which is enough where grooves or rings are the
// strokes being measured.
std::size_t strokes(const scene::Scene& s) { return all_of<scene::StrokeCmd>(s).size(); }
std::size_t path_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Path>(s); }
// Backdrop and vignette rectangles are included, so a caller after something else has to subtract
// them.
std::size_t rect_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Rect>(s); }

// Divides in float so the result can be compared exactly with a colour's stored alpha: 235 gives
// about 0.9216.
float alpha8(int n) { return n / 255.0f; }

// Each case overrides one setting, leaves the rest at their defaults and counts what is drawn. The
// draw limits are at least as wide as the manifest ranges: clouds run from 4 to 18 in the
// manifest, but the draw accepts 2 to 24. A config outside the manifest range is therefore held by
// the draw's own limits.
TEST(ZenPackDraw, CountsAreRoundedAndClamped) {
    struct Case {
        const char* id;
        const char* key;
        double value;
        // std::function lets the plain counting functions and the lambdas below sit in one table.
        std::function<std::size_t(const scene::Scene&)> measure;
        std::size_t expected;
    };
    // Serves both ink wash, at one dot per cloud, and koi, at three dots per fish: the limits of 1
    // and 14 fish give 3 and 42.
    const auto soft_dots = [](const scene::Scene& s) { return glows_in_layers(s); };
    // Only the stalk segments are filled paths; nodes and highlights use other shapes and do not
    // disturb the count.
    const auto bamboo_segments = [](const scene::Scene& s) { return path_fills(s); };
    // Two bands make five filled rectangles in all, and 5 - 3 leaves 2. The count is unsigned, so
    // with fewer than three rectangles it would wrap to a huge number and fail the case.
    const auto mist_bands = [](const scene::Scene& s) { return rect_fills(s) - 3; };  // sky twice, vignette
    const auto ribbons = [](const scene::Scene& s) { return path_fills(s); };
    const auto motes = [](const scene::Scene& s) { return glows_in_layers(s); };
    // The expected 2 and 12 hold with the default dust switched on, so this relies on motes, halo
    // and shadow not being filled circles.
    const auto stones = [](const scene::Scene& s) { return count_shapes<scene::Fill, scene::Circle>(s); };
    // Most settings get one value below and one above the limits; the two extra cloud values pin
    // the rounding. Lotus counts are products with the other setting at its default: 18 petals in
    // 3 rings make 54 paths, and 8 petals in 6 rings make 48.
    const Case cases[] = {
        {"bg-zen-ink-wash", "clouds", 1, soft_dots, 2},
        {"bg-zen-ink-wash", "clouds", 30, soft_dots, 24},
        {"bg-zen-ink-wash", "clouds", 4.5, soft_dots, 5},  // rounded half away from zero
        {"bg-zen-ink-wash", "clouds", 4.49, soft_dots, 4},
        {"bg-zen-sand", "rings", 2, strokes, 4},
        {"bg-zen-sand", "rings", 100, strokes, 64},
        {"bg-zen-bamboo", "stalks", 1, bamboo_segments, 14},  // two stalks of seven segments
        {"bg-zen-bamboo", "stalks", 40, bamboo_segments, 24 * 7},
        {"bg-zen-koi", "fish", 0, soft_dots, 3},
        {"bg-zen-koi", "fish", 20, soft_dots, 42},
        {"bg-zen-mist", "bands", 1, mist_bands, 2},
        {"bg-zen-mist", "bands", 30, mist_bands, 20},
        {"bg-zen-lotus", "petals", 1, path_fills, 9},  // three rings of three petals
        {"bg-zen-lotus", "petals", 30, path_fills, 54},
        {"bg-zen-lotus", "layers", 0, path_fills, 8},
        {"bg-zen-lotus", "layers", 9, path_fills, 48},
        {"bg-zen-stones", "stones", 1, stones, 2},
        {"bg-zen-stones", "stones", 20, stones, 12},
        {"bg-zen-stones", "dust", -5, motes, 0},
        {"bg-zen-stones", "dust", 500, motes, 200},
        {"bg-zen-aurora-calm", "ribbons", 0, ribbons, 1},
        {"bg-zen-aurora-calm", "ribbons", 20, ribbons, 12},
    };
    for (const auto& c : cases) {
        // Names the failing row, for example "bg-zen-ink-wash clouds 4.500000", since all rows
        // share one assertion.
        SCOPED_TRACE(std::string(c.id) + " " + c.key + " " + std::to_string(c.value));
        const auto& bg = registered_background(c.id);
        EXPECT_EQ(c.measure(draw_background(bg, with(bg, {{c.key, c.value}}), 7)), c.expected);
    }
}

// A table of named checks, each drawing its own scenes. Many of them find a shape by its position
// in the fill list, so adding or reordering draw calls in the pack shifts those indexes even if
// the picture looks the same.
TEST(ZenPackDraw, EdgeCases) {
    const auto& ink_wash = registered_background("bg-zen-ink-wash");
    const auto& breath = registered_background("bg-zen-breath");
    const auto& sand = registered_background("bg-zen-sand");
    const auto& bamboo = registered_background("bg-zen-bamboo");
    const auto& enso = registered_background("bg-zen-enso");
    const auto& koi = registered_background("bg-zen-koi");
    const auto& stones = registered_background("bg-zen-stones");
    const auto& aurora = registered_background("bg-zen-aurora-calm");
    // Returns a fresh config by value, so a check can erase keys without touching another check's
    // settings.
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // A hundredth of the canvas height of 1080; the expected stroke widths are multiples of it.
    const double su = 10.8;  // 1920 × 1080

    struct Case {
        const char* name;
        // Must return void because ASSERT macros expand to a plain return.
        std::function<void()> check;
    };
    const Case cases[] = {
        // A missing, zero or negative speed acts as 0.25; frames per beat below 1 as 1.
        {"speed floor",
         [&] {
             // Frame 41 is used because at frame 0 a difference in speed could go unseen.
             for (const auto* bg : {&koi, &sand, &enso, &aurora}) {
                 auto missing = defaults(*bg);
                 missing.erase("speed");
                 const auto slowest = draw_background(*bg, with(*bg, {{"speed", 0.25}}), 41);
                 EXPECT_EQ(draw_background(*bg, missing, 41), slowest);
                 EXPECT_EQ(draw_background(*bg, with(*bg, {{"speed", -2}}), 41), slowest);
                 // The fourth argument is frames per beat, so 0.5 has to give the same scene as 1.
                 EXPECT_EQ(draw_background(*bg, defaults(*bg), 41, 0.5f), draw_background(*bg, defaults(*bg), 41, 1));
             }
         }},
        // Intensity outside 0..1 is clamped.
        {"intensity clamp",
         [&] {
             // Whole scenes are compared, so the clamp has to come before every use of intensity,
             // not just the most visible one.
             for (const auto* bg : {&breath, &bamboo, &stones}) {
                 EXPECT_EQ(draw_background(*bg, with(*bg, {{"intensity", 5}}), 3),
                           draw_background(*bg, with(*bg, {{"intensity", 1}}), 3));
                 EXPECT_EQ(draw_background(*bg, with(*bg, {{"intensity", -1}}), 3),
                           draw_background(*bg, with(*bg, {{"intensity", 0}}), 3));
             }
         }},
        // The orb at frame 0 (breath 0.5, pulse 1) and its stops.
        {"breath orb",
         [&] {
             const auto s = draw_background(breath, defaults(breath), 0);
             const auto circles = all_of<scene::Fill>(s);
             // The list holds all fills in paint order, not just circles, hence the index past sky
             // and halo.
             const auto* orb = circles[3];  // sky twice, halo, orb
             // With intensity 0.6 the bracket is 0.72 + 0.5 × 0.528 + 0.03 = 1.014, so R is 237.6
             // × 1.014, about 240.93. The comparison is exact, so regrouping the terms here or in
             // the pack can break it in the last bit.
             const double R = 0.22 * 1080 * (0.72 + 0.5 * (0.42 + 0.18 * 0.6) + 0.05 * 0.6 * 1);
             EXPECT_EQ(std::get<scene::Circle>(orb->shape), (scene::Circle{{960, 540}, R}));
             const auto& g = std::get<scene::RadialGradient>(orb->brush);
             EXPECT_EQ(g.stops[0].color, Color::rgba8(255, 255, 255, 172));
             EXPECT_EQ(g.stops[1].color, Color::rgba8(0x5e, 0xea, 0xd4, 217));
             // The outer stop keeps the edge colour at zero alpha, so the orb fades out in its own
             // hue.
             EXPECT_EQ(g.stops[2].color, Color::rgba8(0x2d, 0xd4, 0xbf, 0));
             EXPECT_EQ(strokes(s), 4u);
             EXPECT_EQ(all_of<scene::StrokeCmd>(s)[0]->style.width, 0.35 * su);
         }},
        // With twelve rings the outermost vanishes near the bottom of the breath (beat 3 at speed 0.5);
        // exactly at the bottom the eleventh, at alpha 0.01, goes too.
        {"breath rings",
         [&] {
             // A request for 20 is capped at 12. Beats here last 15 frames, so frame 45 is beat 3
             // and frame 44 falls just short of it.
             EXPECT_EQ(strokes(draw_background(breath, with(breath, {{"rings", 20}}), 15)), 12u);
             EXPECT_EQ(strokes(draw_background(breath, with(breath, {{"rings", 20}}), 44)), 11u);
             EXPECT_EQ(strokes(draw_background(breath, with(breath, {{"rings", 20}}), 45)), 10u);
             // Zero is a valid ring count and leaves no strokes at all.
             EXPECT_EQ(strokes(draw_background(breath, with(breath, {{"rings", 0}}), 45)), 0u);
         }},
        // The shadow and the dark stop of the stone are black whatever the colours.
        {"sand stone",
         [&] {
             // A white stone makes any mixing towards black show up in the numbers.
             const auto s = draw_background(sand, with(sand, {{"stone", "#ffffff"}}), 0);
             const auto fills = all_of<scene::Fill>(s);
             // Counted from the end: the shadow, then the stone, then one last fill over both.
             const auto* stone = fills.end()[-2];
             const auto* shadow = fills.end()[-3];
             EXPECT_EQ(std::get<scene::RadialGradient>(shadow->brush).stops[0].color, Color::rgba8(0, 0, 0, 46));
             // At the default intensity of 0.5 and a full pulse, Rs is 75.6 × 1.02 = 77.112.
             const double Rs = 0.07 * 1080 * (1 + 0.04 * 0.5 * 1);
             const auto& g = std::get<scene::RadialGradient>(stone->brush);
             // The highlight sits up and to the left of the stone's centre by 0.3 Rs, about 23.1
             // on each axis.
             EXPECT_EQ(g.start_center, (scene::Point{960 - 0.3 * Rs, 0.46 * 1080 - 0.3 * Rs}));
             // The gradient stores its radius as float, so the expected double is narrowed before
             // the exact comparison.
             EXPECT_EQ(g.end_radius, static_cast<float>(1.4 * Rs));
             // 255 × 0.65 is 165.75 and the expected channel is 165, so the mix truncates instead
             // of rounding.
             EXPECT_EQ(g.stops[1].color, Color::rgb8(165, 165, 165));  // white mixed 35 % towards black
         }},
        // At beat 0 the stalks stand straight; nodes and highlights at their fixed alphas.
        {"bamboo segment",
         [&] {
             const auto s = draw_background(bamboo, with(bamboo, {{"stalks", 2}}), 0);
             const auto paths = all_of<scene::Fill>(s);
             // Fill 2 is the first segment after two sky fills, followed by its node and its
             // highlight. std::get throws if the shape is not a path, which also fails the test.
             const auto& quad = std::get<scene::Path>(paths[2]->shape);
             EXPECT_EQ(quad.points[0].x, quad.points[1].x);  // no lean at the foot
             EXPECT_EQ(quad.points[0].y, 1080.0);
             EXPECT_EQ(solid(paths[2]->brush)->a, alpha8(235));
             EXPECT_EQ(*solid(paths[3]->brush), Color::rgba8(0x27, 0x62, 0x3e, 217));
             EXPECT_EQ(*solid(paths[4]->brush), Color::rgba8(255, 255, 255, 31));
         }},
        // The opening is kept to 0.02..0.45; 140 brush strokes under Multiply, the glow skips k = 0.
        {"enso",
         [&] {
             // Gaps beyond either limit must give the same whole scene as the limit itself.
             EXPECT_EQ(draw_background(enso, with(enso, {{"gap", 0}}), 5), draw_background(enso, with(enso, {{"gap", 0.02}}), 5));
             EXPECT_EQ(draw_background(enso, with(enso, {{"gap", 1}}), 5), draw_background(enso, with(enso, {{"gap", 0.45}}), 5));
             const auto s = draw_background(enso, defaults(enso), 0);
             const auto brush = all_of<scene::StrokeCmd>(s);
             // An assertion rather than an expectation, because the code below indexes into this
             // list.
             ASSERT_EQ(brush.size(), 140u);
             // Layer order matters: the ink strokes go in the Multiply layer first, then the glow
             // in the Screen layer.
             EXPECT_EQ(all_of<scene::PushLayer>(s).at(0)->blend, scene::BlendMode(scene::Mix::Multiply));
             EXPECT_EQ(all_of<scene::PushLayer>(s).at(1)->blend, scene::BlendMode(scene::Mix::Screen));
             // R is 324 × 1.018 = 329.832, and the wobble of 0.012 × sin(1) lifts rho to about
             // 333.16.
             const double R = 0.3 * 1080 * (1 + 0.03 * 0.6), rho = R * (1 + 0.012 * std::sin(1.0));
             // This is -99 degrees. With y pointing down, the stroke begins just left of the top,
             // near (907.9, 210.9).
             const double theta0 = -0.55 * std::numbers::pi;
             const auto first = std::get<scene::Line>(brush[0]->shape);
             // Within a few ulps: a compiler may fold the sines here at build time.
             EXPECT_DOUBLE_EQ(first.p0.x, 960 + rho * std::cos(theta0));
             EXPECT_DOUBLE_EQ(first.p0.y, 540 + rho * std::sin(theta0));
             EXPECT_EQ(brush[0]->style.width, 2.4 * su * 0.18);
             EXPECT_EQ(*solid(brush[0]->brush), Color::rgba8(0x1c, 0x1b, 0x22, 230));
             // One glow per brush stroke except the first: 140 - 1 = 139.
             EXPECT_EQ(glows_in_layers(s), 139u);
         }},
        // The newest ripple starts at radius 0 and is skipped; the head dot is always the koi colour.
        {"koi",
         [&] {
             // The pale colour is set to white so that a head dot painted with it by mistake would
             // fail the colour check below.
             const auto s = draw_background(koi, with(koi, {{"rings", 3}, {"koi2", "#ffffff"}}), 0);
             EXPECT_EQ(strokes(s), 2u);
             const auto rings = all_of<scene::StrokeCmd>(s);
             // The first ripple drawn is a third of the way to the full radius of 0.6 × 1920 =
             // 1152, which is 384.
             EXPECT_DOUBLE_EQ(std::get<scene::Circle>(rings[0]->shape).radius, 0.6 * 1920 / 3);
             const auto fills = all_of<scene::Fill>(s);
             for (std::size_t i = 0; i < 5; ++i) {  // the head dots: second of each three
                 // Two backdrop fills come first, then three dots per fish, so the heads of the
                 // five default koi are fills 3, 6, 9, 12 and 15.
                 const auto* head = fills[2 + 3 * i + 1];
                 // Setting alpha to 1 on the actual colour leaves only its red, green and blue to
                 // compare.
                 EXPECT_EQ(std::get<scene::RadialGradient>(head->brush).stops[0].color.with_alpha(1),
                           Color::rgb8(0xe9, 0x72, 0x2f));
             }
         }},
        // No dust: the empty Screen layer is still pushed and popped.
        {"stones without dust",
         [&] {
             const auto s = draw_background(stones, with(stones, {{"dust", 0}}), 0);
             EXPECT_EQ(all_of<scene::PushLayer>(s).size(), 1u);
             EXPECT_EQ(all_of<scene::PopLayer>(s).size(), 1u);
             const auto& c = s.commands();
             const auto push = std::find_if(c.begin(), c.end(), [](const auto& x) {
                 return std::holds_alternative<scene::PushLayer>(x);
             });
             // Stops this check before the iterator is dereferenced if no layer was pushed.
             ASSERT_NE(push, c.end());
             // The pop directly after the push shows that nothing was drawn inside the layer.
             EXPECT_TRUE(std::holds_alternative<scene::PopLayer>(*(push + 1)));
             // The stone bodies are ellipses squashed in their own frame.
             const auto bodies = all_of<scene::Fill>(s);
             const auto* body = bodies[4];  // sky twice, halo, shadow, body
             ASSERT_TRUE(std::holds_alternative<scene::Circle>(body->shape));
             // The shape itself stays a circle; the flattening is in the transform, whose vertical
             // scale is below 1.
             EXPECT_LT(body->transform.d, 1.0);
             EXPECT_FALSE(body->brush_transform);
         }},
        // Seventy stars whatever the settings, in the fixed star colour.
        {"aurora stars",
         [&] {
             // One ribbon and an unreadable ribbon colour are both meant to leave the stars
             // unchanged.
             const auto s = draw_background(aurora, with(aurora, {{"ribbons", 1}, {"auroraA", "x"}}), 9);
             // The extra parentheses keep the preprocessor from splitting the macro argument at
             // the comma between the template arguments.
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(s)), 70u);
             // Fill 2 is the first star after two sky fills; its own alpha is set aside so only
             // the hue is compared.
             EXPECT_EQ(solid(all_of<scene::Fill>(s)[2]->brush)->with_alpha(1), Color::rgb8(0xdf, 0xe7, 0xf2));
         }},
        // A bad colour paints black.
        {"bad colour",
         [&] {
             // "#12" has too few digits for a colour, and the first fill is where the paper colour
             // is painted.
             const auto s = draw_background(ink_wash, with(ink_wash, {{"paper", "#12"}}), 0);
             EXPECT_EQ(*solid(all_of<scene::Fill>(s)[0]->brush), Color::black());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT returns only from its own lambda, so the remaining checks still run.
        c.check();
    }
}

}  // namespace
