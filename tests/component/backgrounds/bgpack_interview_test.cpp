// The interview pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_interview.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pack_manifest.h"
#include "layer_query.h"

namespace {

namespace interview = component::backgrounds::bgpack_interview;
using component::testing::all_of;
using component::testing::count_in_layer;
using component::testing::draw_background;
using component::testing::shape_fills;
using component::testing::solid;
using component::testing::with;
using scene::Color;
using scene::Point;

// Checks the pack's ten entries against a separate copy written out here, so a change to a
// member's texts, defaults or tags has to be made in both places.
TEST(InterviewPackManifest, MembersMatchTheTables) {
    // Puts "format:podcast" between the mood and energy tags and the optional topic. For Skyline
    // Loft this gives mood:nostalgic, mood:calm, energy:low, format:podcast, topic:city.
    auto tags = [](std::initializer_list<std::string_view> head, std::initializer_list<std::string_view> topic = {}) {
        // The tags are copied into a vector because an initializer list's array lasts only until
        // the end of the call expression. The views themselves point at literals and stay valid.
        std::vector<std::string_view> t(head);
        t.push_back("format:podcast");
        t.insert(t.end(), topic);
        return t;
    };
    // The number after the tags is the default intensity, which the draw checks below depend on:
    // Split Tone's 0.7 enters its expected seam alphas. No entry here gives a speed of its own.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-int-curtain", "Stage Curtain",
         "Soft vertical stage-curtain folds in deep velvet, catching a slow light sweep that drifts with the beat.",
         "Interview", "#9f1239", tags({"mood:elegant", "mood:warm", "energy:low"}), 0.6,
         "folds|Folds|Style|16|6|40|1\nvelvet|Velvet|#7f1d2e\nshadow|Fold shadow|#2a0810\nsheen|Light sweep|#fcd9b8\n"
         "bgBot|Floor|#120307"},
        {"bg-int-twin-spots", "Twin Spots",
         "Two crossing spotlight cones from above on a dark stage, breathing brighter alternately on the beat.",
         "Interview", "#fde68a", tags({"mood:dark", "mood:elegant", "energy:mid"}), 0.7,
         "left|Left spot|#fde68a\nright|Right spot|#bae6fd\nbgTop|Stage top|#0a0b12\nbgBot|Stage floor|#020205"},
        {"bg-int-skyline", "Skyline Loft",
         "A night-city skyline silhouette through a big loft window, its windows twinkling gently on the beat.",
         "Interview", "#1e3a8a", tags({"mood:nostalgic", "mood:calm", "energy:low"}, {"topic:city"}), 0.6,
         "towers|Buildings|Style|14|6|28|1\nskyTop|Sky top|#0b1430\nskyBot|Sky glow|#2a2150\ntower|Buildings|#05060f\n"
         "window|Lit windows|#fcd34d"},
        {"bg-int-bookshelf", "Bookshelf Blur",
         "The classic warm, out-of-focus bookshelf interview backdrop, with soft bokeh drifting on the beat.",
         "Interview", "#b45309", tags({"mood:warm", "mood:calm", "energy:low"}, {"topic:study"}), 0.6,
         "shelves|Shelves|Style|6|3|12|1\nbokeh|Bokeh|Style|20|0|50|1\nwood|Wood|#3a2414\nspine|Book spines|#7c4a2a\n"
         "warm|Bokeh warm|#fbbf24\nbgBot|Backing|#160c06"},
        {"bg-int-stripes", "Panel Stripes",
         "Bold vertical two-tone set-design stripes with a soft sheen traveling across them on the beat.",
         "Interview", "#0ea5e9", tags({"mood:elegant", "mood:playful", "energy:mid"}), 0.6,
         "stripes|Stripes|Style|9|3|24|1\ncolA|Stripe A|#15324d\ncolB|Stripe B|#0c2438\nsheen|Sheen|#7dd3fc\n"
         "bgBot|Floor|#06121c"},
        {"bg-int-haze", "Stage Haze",
         "A dark stage with soft volumetric haze layers drifting through a warm key light, swelling on the beat.",
         "Interview", "#fbbf24", tags({"mood:dark", "mood:mysterious", "energy:low"}), 0.6,
         "layers|Haze layers|Style|7|3|16|1\nhaze|Haze|#f5cf8a\nkey|Key light|#fde68a\nbgTop|Stage top|#0b0a0c\n"
         "bgBot|Stage floor|#030203"},
        {"bg-int-late-night", "Late Night",
         "A deep-blue late-night set: art-deco sunburst fan lines glowing behind a desk silhouette, pulsing on the "
         "beat.",
         "Interview", "#1d4ed8", tags({"mood:nostalgic", "mood:elegant", "energy:mid"}, {"topic:retro"}), 0.7,
         "rays|Sunburst rays|Style|24|8|48|1\nray|Rays|#3b82f6\ndesk|Desk|#04060f\nbgTop|Set top|#0a1430\n"
         "bgBot|Set bottom|#040818"},
        {"bg-int-brick", "Brick Loft",
         "A dimmed exposed-brick wall with warm Edison-bulb glow pools that swell gently on the beat.", "Interview",
         "#d97706", tags({"mood:warm", "mood:nostalgic", "energy:low"}), 0.55,
         "rows|Brick rows|Style|16|6|32|1\nbulbs|Bulbs|Style|4|1|8|1\nbrick|Brick|#3a201a\nmortar|Mortar|#1c100c\n"
         "bulb|Bulb glow|#fbbf24"},
        {"bg-int-audience", "Audience Bokeh",
         "A dark hall with rows of faint audience bokeh dots and the occasional subtle camera-flash twinkle on the "
         "beat.",
         "Interview", "#a78bfa", tags({"mood:dark", "mood:calm", "energy:low"}), 0.6,
         "rows|Rows|Style|7|3|14|1\ndot|Audience|#7c83a8\nflash|Camera flash|#ffffff\nbgTop|Hall top|#080912\n"
         "bgBot|Hall floor|#020308"},
        {"bg-int-split-tone", "Split Tone",
         "A clean two-color diagonal split set with a soft seam glow that pulses gently on the beat. Bold and modern.",
         "Interview", "#f43f5e", tags({"mood:elegant", "mood:playful", "energy:mid"}), 0.7,
         "colA|Side A|#f43f5e\ncolB|Side B|#3b82f6\nseam|Seam glow|#ffffff"},
    };
    component::testing::expect_manifest(interview::members(), expected);
}

// The cone fills (a path with a linear gradient) of a scene.
std::vector<const scene::LinearGradient*> cones(const scene::Scene& s) {
    // The pointers lead into the scene passed in, so a caller has to keep that scene in a variable
    // for as long as it uses them.
    std::vector<const scene::LinearGradient*> out;
    for (const auto* f : shape_fills<scene::Path>(s))
        if (const auto* g = std::get_if<scene::LinearGradient>(&f->brush)) out.push_back(g);
    return out;
}

// Draws each of the ten backgrounds at least once and checks counts, positions and alphas worked
// out by hand from the drawing formulas. Only the audience flash case goes beyond frame 0, where
// the beat's phase is known exactly. Many configurations lie outside the schema's ranges on
// purpose, to show the bounds that the draws apply themselves.
TEST(InterviewPackDraw, EdgeCases) {
    const auto& curtain = component::testing::registered_background("bg-int-curtain");
    const auto& spots = component::testing::registered_background("bg-int-twin-spots");
    const auto& skyline = component::testing::registered_background("bg-int-skyline");
    const auto& shelf = component::testing::registered_background("bg-int-bookshelf");
    const auto& stripes = component::testing::registered_background("bg-int-stripes");
    const auto& haze = component::testing::registered_background("bg-int-haze");
    const auto& late = component::testing::registered_background("bg-int-late-night");
    const auto& brick = component::testing::registered_background("bg-int-brick");
    const auto& audience = component::testing::registered_background("bg-int-audience");
    const auto& split = component::testing::registered_background("bg-int-split-tone");
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };

    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // Frame 0: v = 0.5, both cones 0.18 + 0.51 / 2 + 0.1 = 0.535; the
        // stops are 0.535, 0.35 of it at 0.7 and 0 at the base.
        {"twin cones at frame 0",
         [&] {
             // Held in a variable because the cones, and later the path's points, are read through
             // pointers and references into it.
             const auto s = draw_background(spots, defaults(spots), 0);
             const auto c = cones(s);
             ASSERT_EQ(c.size(), 2u);
             for (const auto* g : c) {
                 ASSERT_EQ(g->stops.size(), 3u);
                 // Alphas are rounded to 8 bits: 0.535 × 255 = 136.4 becomes 136.
                 EXPECT_EQ(g->stops[0].color.a, 136 / 255.0f);
                 EXPECT_EQ(g->stops[1].offset, 0.7f);
                 // 0.35 × 0.535 × 255 = 47.7, which rounds to 48.
                 EXPECT_EQ(g->stops[1].color.a, 48 / 255.0f);
                 EXPECT_EQ(g->stops[2].color.a, 0.0f);
             }
             // The left cone starts at x = 576, a little above the frame, and ends at x = 1190.4
             // on the floor, right of the centre; this is how the two beams come to cross.
             EXPECT_EQ(c[0]->start, (Point{0.3 * 1920, -0.04 * 1080}));
             EXPECT_EQ(c[0]->end, (Point{0.62 * 1920, 1080}));
             // The apex edge is 0.24 hw wide, the base 2 hw.
             const auto& pts = std::get<scene::Path>(shape_fills<scene::Path>(s)[0]->shape).points;
             // With hw = 0.16 × 1920 = 307.2 px the apex edge is 73.7 px wide and the base 614.4
             // px. Points run around the outline, so 0 and 1 are the apex from left to right,
             // while 2 and 3 are the base from right to left.
             EXPECT_NEAR(pts[1].x - pts[0].x, 0.24 * 0.16 * 1920, 1e-9);
             EXPECT_NEAR(pts[2].x - pts[3].x, 2 * 0.16 * 1920, 1e-9);
         }},
        // Frame 0: the haze cone at 0.12 + 0.04 I + 0.06, its puffs at most 0.4.
        {"haze at frame 0",
         [&] {
             const auto s = draw_background(haze, with(haze, {{"intensity", 1}}), 0);
             ASSERT_EQ(cones(s).size(), 1u);
             // 0.12 + 0.04 + 0.06 = 0.22, and 0.22 × 255 = 56.1.
             EXPECT_EQ(cones(s)[0]->stops[0].color.a, 56 / 255.0f);  // 0.22
             const auto puffs = shape_fills<scene::Circle>(s);
             ASSERT_EQ(puffs.size(), 7u);
             for (const auto* p : puffs) {
                 // 102 is 0.4 × 255, tested at intensity 1, the top of the range.
                 EXPECT_LE(solid(p->brush)->a, 102 / 255.0f);
                 // The puffs are recorded as circles, and these two scale factors stretch them
                 // into wide, flat ellipses.
                 EXPECT_EQ(p->transform.a, 2.4);
                 EXPECT_EQ(p->transform.d, 0.7);
             }
         }},
        {"haze layers 30 → 24", [&] { EXPECT_EQ(shape_fills<scene::Circle>(draw_background(haze, with(haze, {{"layers", 30}}), 0)).size(), 24u); }},
        {"haze layers 0 → 1", [&] { EXPECT_EQ(shape_fills<scene::Circle>(draw_background(haze, with(haze, {{"layers", 0}}), 0)).size(), 1u); }},
        // Four rays at frame 0 point right, down, left and up; the one into the
        // desk is skipped. Rays never pass alpha 0.5.
        {"late night 4 rays",
         [&] {
             const auto s = draw_background(late, with(late, {{"rays", 4}, {"intensity", 1}}), 0);
             const auto fans = shape_fills<scene::Path>(s);
             // Angles run clockwise because y grows downward. The ray at 90 degrees points
             // straight down into the desk, so three of the four remain.
             ASSERT_EQ(fans.size(), 3u);
             // Each fan is a path that starts at the sunburst's centre, here x = 960, y = 669.6.
             EXPECT_EQ(std::get<scene::Path>(fans[0]->shape).points[0], (Point{960, 0.62 * 1080}));
             for (const auto* f : fans) EXPECT_LE(solid(f->brush)->a, 0.5f);
         }},
        // Intensity 0: rays keep 0.06 + wt (0.05 e + 0.06 B); at frame 0 ray 0 has 0.06 + 0.05 + 0.045.
        {"late night intensity 0",
         [&] {
             const auto s = draw_background(late, with(late, {{"intensity", 0}}), 0);
             // 0.155 × 255 = 39.5, which rounds up to 40. The first path is ray 0, the one
             // pointing right.
             EXPECT_EQ(solid(shape_fills<scene::Path>(s)[0]->brush)->a, 40 / 255.0f);  // 0.155
         }},
        {"rays 100 → 72",
         [&] {
             const auto s = draw_background(late, with(late, {{"rays", 100}}), 0);
             std::size_t up = 0;
             // Counts by the rule for leaving rays out: a sine above 0.15 points down into the
             // desk. With 72 rays 5 degrees apart, those from 10 to 170 degrees are dropped, 33 in
             // all, so 39 stay. The schema stops at 48 rays; the draw itself stops at 72.
             for (int i = 0; i < 72; ++i) up += std::sin(2 * M_PI * i / 72) <= 0.15;
             EXPECT_EQ(shape_fills<scene::Path>(s).size(), up);
         }},
        // Frame 0: the seam is vertical at 0.5w with glow min(0.7 + 0.4 I, 1).
        {"split seam at frame 0",
         [&] {
             const auto s = draw_background(split, defaults(split), 0);
             const auto seams = all_of<scene::StrokeCmd>(s);
             // The seam is drawn as three strokes over one another, from the faintest to the
             // brightest, so the last is the sharp line on top.
             ASSERT_EQ(seams.size(), 3u);
             EXPECT_EQ(std::get<scene::Line>(seams[2]->shape), (scene::Line{{960, 0}, {960, 1080}}));
             // The default intensity is 0.7, so the glow is 0.7 + 0.4 × 0.7 = 0.98, just under its
             // cap of 1. The alpha is 0.686 × 255 = 174.9.
             EXPECT_EQ(solid(seams[2]->brush)->a, 175 / 255.0f);  // 0.7 × 0.98
             EXPECT_EQ(solid(seams[0]->brush)->a, 30 / 255.0f);   // 0.12 × 0.98
         }},
        // Intensity 0: no flashes at all.
        {"audience intensity 0",
         [&] {
             // These are the first frames of eight successive beats, where the pulse is at its
             // peak and a flash would be most visible. A count of zero also means that the
             // audience dots are not found as circle fills; the next case counts them by layer.
             for (const std::uint32_t frame : {0u, 15u, 30u, 45u, 60u, 75u, 90u, 105u})
                 EXPECT_EQ(shape_fills<scene::Circle>(draw_background(audience, with(audience, {{"intensity", 0}}), frame)).size(), 0u);
         }},
        // Rows 0 → 1 row of 8 dots; 30 → 24 rows.
        {"audience rows",
         [&] {
             // Intensity 0 keeps flashes out of the count. Row 0 has round(16 × 0 / 1 + 8) = 8
             // dots.
             EXPECT_EQ(count_in_layer<scene::Fill>(draw_background(audience, with(audience, {{"rows", 0}, {"intensity", 0}}), 0)), 8u);
             std::size_t dots = 0;
             // Rows get fuller further down the loop: row 0 has 8 dots, row 1 has round(8.67) = 9
             // and row 23 has round(23.33) = 23, which makes 376 in total.
             for (int r = 0; r < 24; ++r) dots += static_cast<std::size_t>(std::round(16.0 * r / 24 + 8));
             EXPECT_EQ(count_in_layer<scene::Fill>(draw_background(audience, with(audience, {{"rows", 30}, {"intensity", 0}}), 0)), dots);
         }},
        // Intensity 0: bulbs keep 0.3 plus the beat (0.42 at frame 0) in their hot cores; 20 bulbs → 12.
        {"brick bulbs",
         [&] {
             const auto s = draw_background(brick, with(brick, {{"intensity", 0}}), 0);
             EXPECT_EQ(shape_fills<scene::Circle>(s).size(), 4u);
             EXPECT_EQ(count_in_layer<scene::StrokeCmd>(s), 4u);
             // Radial fills come in drawing order, and index 1 is a hot core. Adding another
             // radial fill ahead of it in the draw would shift this index.
             const auto glows = component::testing::radial_fills(s);
             const auto& core = std::get<scene::RadialGradient>(glows[1]->brush);
             // 0.42 × 255 = 107.1.
             EXPECT_EQ(core.stops[0].color.a, 107 / 255.0f);
             // The schema allows at most 8 bulbs, while the draw itself caps them at 12.
             EXPECT_EQ(shape_fills<scene::Circle>(draw_background(brick, with(brick, {{"bulbs", 20}}), 0)).size(), 12u);
         }},
        // Odd courses start half a brick left of the frame.
        {"brick courses",
         [&] {
             const auto s = draw_background(brick, with(brick, {{"rows", 1}}), 0);  // 2 courses
             // Two courses over 1080 px are rh = 540 px high, a brick is bl = 1188 px long, and
             // the gap g is 2.16 px.
             const double rh = 540, bl = 2.2 * rh, g = 0.2 * 10.8;
             std::vector<const scene::Fill*> bricks;
             for (const auto* f : shape_fills<scene::Rect>(s))
                 if (solid(f->brush)) bricks.push_back(f);
             // The mortar, course 0 (x = 0, 1188), course 1 (x = −594, 594, 1782).
             ASSERT_EQ(bricks.size(), 1u + 2 + 3);
             // Index 3 follows the mortar and the two bricks of course 0, so it is the first brick
             // of course 1. It starts at −594 + 2.16 = −591.84, and the brick is inset by the same
             // gap at its top.
             EXPECT_EQ(std::get<scene::Rect>(bricks[3]->shape).x0, -0.5 * bl + g);
             EXPECT_EQ(std::get<scene::Rect>(bricks[3]->shape).y0, rh + g);
         }},
        // Frame 0: the sweep at 0.5w, swell 0.85; the folds centred within
        // 0.98 R of it are lit, each with its own screen layer: 10 of 16,
        // 40 of 60.
        {"curtain at frame 0",
         [&] {
             // With 16 equal folds the centres lie 0.5/16, 1.5/16 and so on from the sweep. Five
             // on each side are lit, out to 4.5/16 = 0.281w; the next, at 0.344w, is too far away.
             EXPECT_EQ(all_of<scene::PushLayer>(draw_background(curtain, defaults(curtain), 0)).size(), 10u);
             // 100 folds are cut to 60. The lit ones now reach 19.5/60 = 0.325w on each side, 20
             // per side.
             EXPECT_EQ(all_of<scene::PushLayer>(draw_background(curtain, with(curtain, {{"folds", 100}}), 0)).size(),
                       std::size_t{40});
         }},
        // Intensity 0 still lights the centre fold: k = 0.18 + 0.45 × 0.85 × g.
        {"curtain intensity 0",
         [&] {
             const auto s = draw_background(curtain, with(curtain, {{"intensity", 0}, {"folds", 2}}), 0);
             // Two folds have their centres at 0.25w and 0.75w. Both are a quarter of the width
             // from the sweep, well within its reach, so both are lit.
             EXPECT_EQ(all_of<scene::PushLayer>(s).size(), 2u);
         }},
        // Frame 0: the sheen is centred at −0.2w, wholly left of the frame.
        {"stripes sheen at frame 0",
         [&] {
             const auto s = draw_background(stripes, defaults(stripes), 0);
             const scene::LinearGradient* sheen = nullptr;
             // Finds the sheen as the linear gradient with exactly three stops. If several
             // matched, the last one drawn would win; if none did, the pointer stays null and the
             // ASSERT stops the case before it is used.
             for (const auto* f : all_of<scene::Fill>(s))
                 if (const auto* g = std::get_if<scene::LinearGradient>(&f->brush); g && g->stops.size() == 3) sheen = g;
             ASSERT_TRUE(sheen);
             // The midpoint of the gradient's ends is the sheen's centre, −384 px here.
             EXPECT_NEAR((sheen->start.x + sheen->end.x) / 2, -0.2 * 1920, 1e-9);
             EXPECT_EQ(all_of<scene::StrokeCmd>(s).size(), 8u);  // seams between 9 stripes
             // A value of 6.5 counts as 7 stripes, which have 6 seams between them; cutting it to
             // 6 would give 5.
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(stripes, with(stripes, {{"stripes", 6.5}}), 0)).size(), 6u);
         }},
        // Bokeh 0 leaves an empty layer; the shelves, darkening and vignette stay.
        {"bookshelf bokeh 0",
         [&] {
             const auto s = draw_background(shelf, with(shelf, {{"bokeh", 0}}), 0);
             EXPECT_EQ(count_in_layer<scene::Fill>(s), 0u);
             // Six is the default number of shelves, so this asks for more than ten rounded
             // rectangles per shelf on average, enough to show that the books are still drawn.
             EXPECT_GT(shape_fills<scene::RoundedRect>(s).size(), 6u * 10);
         }},
        // Each tower gets 1 to 14 window rows; short towers still one row.
        {"skyline window rows",
         [&] {
             // The last arguments are the beat length in frames, then the width and height. At 20
             // px high the towers are too short for a full window row, which is where the minimum
             // of one row matters.
             const auto s = draw_background(skyline, with(skyline, {{"towers", 2}}), 0, 15, 1920, 20);
             EXPECT_GT(count_in_layer<scene::Fill>(s), 2u);  // the towers and some lit windows
             // The opposite extreme, 200 px wide and 4000 px high, would give very many rows
             // without the upper limit of 14.
             const auto tall = draw_background(skyline, with(skyline, {{"towers", 2}}), 0, 15, 200, 4000);
             // The bound is the two tower fills plus, for each tower, three windows across and 14
             // rows: 2 + 84 = 86. It is an upper limit because unlit windows are not counted.
             EXPECT_LE(count_in_layer<scene::Fill>(tall), 2u + 2 * 3 * 14);
         }},
    };
    // The checks run only here, after the whole table is built. They capture the backgrounds and
    // `defaults` by reference, so they must run while this function is still active.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
