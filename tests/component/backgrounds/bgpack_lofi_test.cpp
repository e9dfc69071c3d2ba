// The lo-fi pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_lofi.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "component/backgrounds/frame_pattern.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace lofi = component::backgrounds::bgpack_lofi;
namespace frame = component::backgrounds::frame;
using component::backgrounds::at_alpha;
using component::backgrounds::cell_hash;
using component::testing::all_of;
using component::testing::draw_background;
using component::testing::fills_in_layers;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Pins the pack's table in the same form as the liquid pack's. The tags are compared as lists, so
// the helper below has to put them in the order the pack uses.
TEST(LofiPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    const T base = {"energy:low", "format:podcast", "format:music"};
    // Builds a tag list in a fixed order: the two moods, the three shared tags, then the topic if
    // there is one. Two moods alone give five tags, and adding "topic:retro" gives six.
    const auto tags = [&](std::string_view a, std::string_view b, std::string_view topic = {}) {
        T out = {a, b};
        out.insert(out.end(), base.begin(), base.end());
        // Without this test a row that has no topic would end in an empty tag.
        if (!topic.empty()) out.push_back(topic);
        return out;
    };
    // The rows have one more number after the settings string than the liquid rows do. It has to
    // stay last, since the fields are filled by position.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-lof-rainy-window", "Rainy Window",
         "A dark room looking out a rain-streaked window onto blurred cool bokeh, raindrops sliding slowly down.",
         "Lo-Fi", "#5b7a99", tags("mood:melancholy", "mood:calm"), 0.6,
         "drops|Rain streaks|Style|40|0|90|1\nbokeh|Bokeh lights|Style|18|0|40|1\nglass|Glass tint|#1b2a38\n"
         "light|Outside light|#6f97c4\nwarm|Warm light|#c79a5e\nbgTop|Top|#0a121b\nbgBot|Bottom|#05090f",
         0.8},
        {"bg-lof-sunset-room", "Sunset Room",
         "Warm orange-and-pink horizontal bands of evening light washing a wall, gently breathing with the beat.",
         "Lo-Fi", "#f6a26b", tags("mood:warm", "mood:nostalgic"), 0.6,
         "bands|Light bands|Style|5|2|9|1\nsky|Upper light|#f6a26b\nglow|Lower glow|#e96d8a\nwall|Wall|#3a2330\n"
         "bgTop|Top|#2a1622\nbgBot|Bottom|#160a12",
         0.7},
        {"bg-lof-night-city", "Night City Window",
         "A distant city at night seen through a window, its warm grid of lit windows twinkling on the beat.", "Lo-Fi",
         "#e0b06a", tags("mood:nostalgic", "mood:calm", "topic:city"), 0.6,
         "cols|Window columns|Style|22|8|40|1\nwindow|Lit window|#e0b06a\ntower|Tower|#10161f\n"
         "haze|Sky haze|#1c2a3a\nbgTop|Top|#0a1018\nbgBot|Bottom|#04070b",
         0.9},
        {"bg-lof-lamp-dust", "Lamp Dust",
         "A single warm cone of lamplight in a dark room with dust motes drifting slowly upward, glowing on the beat.",
         "Lo-Fi", "#f0c577", tags("mood:warm", "mood:calm"), 0.55,
         "motes|Dust motes|Style|50|0|110|1\nlamp|Lamplight|#f0c577\nbgTop|Top|#0c0a08\nbgBot|Bottom|#040303", 0.7},
        {"bg-lof-plant-sill", "Plant Sill",
         "A dark teal room with soft leaf silhouettes drooping in from the frame edges, swaying gently on the beat.",
         "Lo-Fi", "#2f6f5e", tags("mood:calm", "mood:dreamy", "topic:nature"), 0.5,
         "leaves|Leaves per side|Style|6|2|12|1\nleaf|Leaf|#1f4a3e\nglow|Window glow|#3a8a72\nbgTop|Top|#0a1814\n"
         "bgBot|Bottom|#05100d",
         0.6},
        {"bg-lof-tape-warmth", "Tape Warmth",
         "A warm analog wash with slow horizontal hiss-grain bands and a gentle wow/flutter sway, like old tape.",
         "Lo-Fi", "#c8915a", tags("mood:nostalgic", "mood:warm", "topic:retro"), 0.5,
         "grain|Grain bands|Style|60|10|120|1\nwarmA|Warm A|#c8915a\nwarmB|Warm B|#7a4a3a\nbgTop|Top|#2a1c12\n"
         "bgBot|Bottom|#140c08",
         0.6},
        {"bg-lof-fairy-lights", "Fairy Lights",
         "A draped string of soft bokeh fairy lights along the top of the frame, glowing in turn with the beat.",
         "Lo-Fi", "#ffd79a", tags("mood:warm", "mood:dreamy"), 0.7,
         "lights|Lights|Style|16|4|36|1\nstrands|Strands|Style|2|1|4|1\nwarm|Warm|#ffd79a\ncool|Cool|#a9c4ff\n"
         "wire|Wire|#1a1812\nbgTop|Top|#0d0b14\nbgBot|Bottom|#050409",
         1},
        {"bg-lof-cloud-drift", "Cloud Drift",
         "A dusk sky gradient with slow, soft flat-bottomed clouds parading by, drifting in time with the beat.",
         "Lo-Fi", "#b58bd6", tags("mood:dreamy", "mood:calm", "topic:nature"), 0.55,
         "clouds|Clouds|Style|8|2|16|1\nskyTop|Sky top|#5a4a8a\nskyBot|Sky bottom|#e6a07a\ncloud|Cloud|#c8a8d8\n"
         "cloudShade|Cloud shade|#6a5a8a",
         0.7},
        {"bg-lof-midnight-desk", "Midnight Desk",
         "A deep indigo gradient with a faint monitor-glow rectangle low in the frame, its glow breathing on the beat.",
         "Lo-Fi", "#6d83c9", tags("mood:focused", "mood:calm", "topic:study"), 0.55,
         "screen|Monitor glow|#6d83c9\naccent|Accent glow|#9d6dc9\nbgTop|Top|#0a0d1c\nbgBot|Bottom|#04060f", 0.7},
        {"bg-lof-rooftop-dusk", "Rooftop Dusk",
         "Layered city-skyline silhouettes fading into haze at dusk, with stars slowly twinkling in above.", "Lo-Fi",
         "#d98a8a", tags("mood:nostalgic", "mood:melancholy", "topic:city"), 0.55,
         "stars|Stars|Style|50|0|110|1\nlayers|Skyline layers|Style|3|1|5|1\nskyTop|Sky top|#2a2350\n"
         "skyBot|Sky bottom|#d98a8a\ncity|City|#1a1430\nstar|Star|#ffe9c2",
         0.8},
    };
    component::testing::expect_manifest(lofi::members(), expected);
}

// Picks the fills of one shape and keeps them in draw order, which callers rely on when they index
// the result. The pointers lead into the scene, so a caller that reads the fills must keep the
// scene in a variable. Passing a temporary is fine where just the size is used.
template <class ShapeT>
std::vector<const scene::Fill*> fills_of(const scene::Scene& s) {
    std::vector<const scene::Fill*> out;
    for (const auto* f : all_of<scene::Fill>(s))
        if (std::holds_alternative<ShapeT>(f->shape)) out.push_back(f);
    return out;
}

// Solid rectangle fills, and of those the ones standing on the bottom edge
// below the top (NightCity's towers: the backdrop starts at the top).
std::vector<const scene::Fill*> solid_rects(const scene::Scene& s) {
    // solid() gives null for a gradient brush, so gradient rectangles such as glows and backdrops
    // are left out here.
    std::vector<const scene::Fill*> out;
    for (const auto* f : fills_of<scene::Rect>(s))
        if (solid(f->brush)) out.push_back(f);
    return out;
}
std::size_t towers(const scene::Scene& s, double h) {
    std::size_t n = 0;
    for (const auto* f : solid_rects(s)) {
        const auto& r = std::get<scene::Rect>(f->shape);
        // The comparison adds 1 or 0. With h = 1080, a rectangle from 400 to 1080 counts, a
        // backdrop from 0 to 1080 does not, and a lit window that ends above the bottom edge does
        // not either. The bottom must equal h exactly.
        n += r.y1 == h && r.y0 > 0;
    }
    return n;
}

// Index of the first command of kind Cmd at or after `from`, or the size.
template <class Cmd>
std::size_t next_of(const scene::Scene& s, std::size_t from) {
    const auto& cmds = s.commands();
    for (std::size_t i = from; i < cmds.size(); ++i)
        if (std::holds_alternative<Cmd>(cmds[i])) return i;
    // The size stands for "not found", so a caller must compare the result with it before using it
    // as an index.
    return cmds.size();
}

// Solid circle fills drawn after the `n`-th path fill (0-based), up to the next path.
std::vector<const scene::Fill*> circles_after_path(const scene::Scene& s, std::size_t n) {
    std::vector<const scene::Fill*> out;
    // Counts the path fills seen so far. Together with the flag below it marks the stretch between
    // path n and the path after it.
    std::size_t paths = 0;
    bool in = false;
    for (const auto& c : s.commands()) {
        const auto* f = std::get_if<scene::Fill>(&c);
        // Strokes and layer commands are passed over and do not end the stretch. Only another path
        // fill does.
        if (!f) continue;
        // Compares the old count and then raises it, so the flag is true from path n on and turns
        // false at path n + 1. For n = 1, path 0 gives 0 == 1, false, and path 1 gives 1 == 1,
        // true.
        if (std::holds_alternative<scene::Path>(f->shape)) in = paths++ == n;
        else if (in && std::holds_alternative<scene::Circle>(f->shape)) out.push_back(f);
    }
    return out;
}

// Works like the liquid pack's draw test: a table of named lambdas, each of which draws at a
// chosen frame and inspects the recorded commands. Several cases draw with an empty configuration
// to reach the limits inside the draws themselves, which the slider ranges would otherwise hide.
TEST(LofiPackDraw, EdgeCases) {
    const auto& rainy = component::testing::registered_background("bg-lof-rainy-window");
    const auto& sunset = component::testing::registered_background("bg-lof-sunset-room");
    const auto& city = component::testing::registered_background("bg-lof-night-city");
    const auto& lamp = component::testing::registered_background("bg-lof-lamp-dust");
    const auto& plant = component::testing::registered_background("bg-lof-plant-sill");
    const auto& tape = component::testing::registered_background("bg-lof-tape-warmth");
    const auto& fairy = component::testing::registered_background("bg-lof-fairy-lights");
    const auto& cloud = component::testing::registered_background("bg-lof-cloud-drift");
    const auto& desk = component::testing::registered_background("bg-lof-midnight-desk");
    const auto& rooftop = component::testing::registered_background("bg-lof-rooftop-dusk");
    // An object without keys, not a JSON null, so that a draw looks its settings up and finds
    // none.
    const nlohmann::json none = nlohmann::json::object();

    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // A count of 0 still opens and closes its Screen layer, with nothing in it.
        {"empty layers at count 0",
         [&] {
             for (const auto* bg : {&rainy, &rooftop, &lamp}) {
                 // The same three keys go to all three backgrounds, so that one loop serves them.
                 // Each background has just one of these among its settings.
                 const auto s = draw_background(*bg, with(*bg, {{"bokeh", 0}, {"stars", 0}, {"motes", 0}}), 0);
                 const std::size_t push = next_of<scene::PushLayer>(s, 0);
                 // next_of returns the size when it finds nothing. Stopping here keeps a missing
                 // layer from being searched any further.
                 ASSERT_LT(push, s.commands().size());
                 // The lamp keeps two fills in its layer, so the pop stands three commands after
                 // the push. In the others it follows directly, at push + 1.
                 if (bg == &lamp) {
                     // The cone and the bulb stay; no motes.
                     EXPECT_EQ(next_of<scene::PopLayer>(s, push), push + 3);
                 } else {
                     EXPECT_EQ(next_of<scene::PopLayer>(s, push), push + 1);
                 }
             }
         }},
        // Missing settings take each draw's lower clamps.
        {"missing configuration",
         [&] {
             const auto sun = draw_background(sunset, none, 0);
             EXPECT_EQ(fills_in_layers(sun).size(), 1u);  // one band, lit even at intensity 0
             // 4.5 must become 5, so the count is rounded here, unlike the counts in the liquid
             // pack, which are cut.
             const auto sun_default = draw_background(sunset, with(sunset, {{"bands", 4.5}}), 0);
             EXPECT_EQ(fills_in_layers(sun_default).size(), 5u);
             // The draw's own limit of 14 lies above the slider's maximum of 9, so a value of 20
             // reaches it.
             EXPECT_EQ(fills_in_layers(draw_background(sunset, with(sunset, {{"bands", 20}}), 0)).size(), 14u);
             // Four towers, one rectangle each, opaque.
             EXPECT_EQ(towers(draw_background(city, none, 0), 1080), 4u);
             // With the setting missing, the leaf count falls to the draw's lower limit, which
             // leaves four leaf paths in the whole picture.
             EXPECT_EQ(fills_of<scene::Path>(draw_background(plant, none, 0)).size(), 4u);
             const auto twelve = draw_background(plant, with(plant, {{"leaves", 12}}), 0);
             EXPECT_EQ(fills_of<scene::Path>(twelve).size(), 12u + 12 + 6 + 6);
             EXPECT_EQ(fills_of<scene::Path>(draw_background(plant, with(plant, {{"leaves", 40}}), 0)).size(),
                       18u + 18 + 9 + 9);
             // The grain count has a floor of 4 and, on the next line, a ceiling of 160. Both lie
             // outside the slider's 10 to 120.
             EXPECT_EQ(fills_in_layers(draw_background(tape, none, 0)).size(), 4u);
             EXPECT_EQ(fills_in_layers(draw_background(tape, with(tape, {{"grain", 500}}), 0)).size(), 160u);
             // Each cloud is built from five circles. A missing count gives one cloud, and 30 is
             // lowered to 24, which makes 120 circles.
             EXPECT_EQ(fills_of<scene::Circle>(draw_background(cloud, none, 0)).size(), 5u);
             EXPECT_EQ(fills_of<scene::Circle>(draw_background(cloud, with(cloud, {{"clouds", 30}}), 0)).size(),
                       24u * 5);
             // The two extra fills are the cone and the bulb, which share the layer with the
             // motes. The motes stop at 140.
             EXPECT_EQ(fills_in_layers(draw_background(lamp, with(lamp, {{"motes", 500}}), 0)).size(), 2u + 140);
         }},
        // Frame 0, pulse 1: the lamp's bulb is 0.12 w wide and its floor pool at 0.12.
        {"lamp at frame 0",
         [&] {
             // Without motes the fills have fixed places in the list, which the indices 3 and 4
             // below depend on.
             const auto s = draw_background(lamp, with(lamp, {{"motes", 0}}), 0);
             const auto glows = component::testing::count_brushes<scene::RadialGradient>(s);
             EXPECT_EQ(glows, 3u);  // bulb, pool, vignette
             const auto fills = all_of<scene::Fill>(s);
             const auto& bulb = std::get<scene::RadialGradient>(fills[3]->brush);
             // The bulb's rectangle reaches 230.4 to the right of x = 0.28 × 1920 = 537.6. The
             // tolerance absorbs the rounding of the subtraction.
             EXPECT_NEAR(std::get<scene::Rect>(fills[3]->shape).x1 - 0.28 * 1920, 0.12 * 1920, 1e-9);
             // 0.425 × 255 = 108.4, stored as 108.
             EXPECT_FLOAT_EQ(bulb.stops[0].color.a, 108 / 255.0f);  // 0.35 + 0.15 × 0.5 = 0.425
             const auto& pool = std::get<scene::RadialGradient>(fills[4]->brush);
             EXPECT_FLOAT_EQ(pool.stops[0].color.a, 31 / 255.0f);  // 0.12 × 255 = 30.6
         }},
        // Frame 0: the panel carries the full beat term: B = 0.3 + 0.125 + 0.1.
        {"desk at frame 0",
         [&] {
             // Frame 0 is on the beat, and the empty configuration takes the settings out of the
             // sum.
             const auto s = draw_background(desk, none, 0);
             const auto panels = fills_of<scene::RoundedRect>(s);
             // The panel is the one rounded rectangle in the scene, which is how the case finds
             // it.
             ASSERT_EQ(panels.size(), 1u);
             const auto& g = std::get<scene::LinearGradient>(panels[0]->brush);
             // The three terms add up to 0.525, and 0.525 × 255 = 133.9 gives 134. The second stop
             // has 0.6 of that: 80.3 gives 80.
             EXPECT_FLOAT_EQ(g.stops[0].color.a, 134 / 255.0f);
             EXPECT_FLOAT_EQ(g.stops[1].color.a, 80 / 255.0f);  // 0.6 × 0.525 = 0.315
             const auto& rr = std::get<scene::RoundedRect>(panels[0]->shape);
             // The corner radius is 0.08 of 0.16 × 1080 = 172.8, so about 13.8.
             EXPECT_NEAR(rr.radii.top_left, 0.08 * 0.16 * 1080, 1e-9);
         }},
        // One layer (t = 0) has no windows; with two only the second (t = 0.5) has.
        {"rooftop windows at 1 and 2 layers",
         [&] {
             // Each skyline layer is one path fill, and its windows are the circles that follow
             // it, so the path number picks the layer. Stars are turned off to keep the scene down
             // to the skyline.
             const auto one = draw_background(rooftop, with(rooftop, {{"layers", 1}, {"stars", 0}}), 0);
             EXPECT_TRUE(circles_after_path(one, 0).empty());
             const auto two = draw_background(rooftop, with(rooftop, {{"layers", 2}, {"stars", 0}}), 0);
             EXPECT_TRUE(circles_after_path(two, 0).empty());
             std::size_t lit = 0;
             // Repeats the draw's own choice: layer 1 has 36 candidates with hash indices 41 to
             // 76, and a candidate is lit when its hash with salt 3 is at least 0.6. The expected
             // count is worked out this way instead of being written down as a number.
             for (int q = 0; q <= 35; ++q) lit += cell_hash(41.0 + q, 3) >= 0.6;
             const auto windows = circles_after_path(two, 1);
             EXPECT_EQ(windows.size(), lit);
             // The first window is read below, so an empty list has to stop the case here.
             ASSERT_FALSE(windows.empty());
             // Candidates are drawn in rising index order, so the first circle belongs to the
             // lowest lit index. The search must use the same 0.6 as the count above.
             double v = 41;  // the first lit candidate of layer 1
             while (cell_hash(v, 3) < 0.6) ++v;
             const auto& c = std::get<scene::Circle>(windows[0]->shape);
             // Salt 1 places the window across the full width and salt 2 sets its height, so the
             // two positions are independent of each other and of the lit test.
             EXPECT_DOUBLE_EQ(c.center.x, 1920 * cell_hash(v, 1));
             // The layer's base line is at 0.66 × 1080 = 712.8, and the windows use the upper 0.8
             // of the 367.2 below it. A hash of 0 gives 712.8, and a hash of 1 would give 1006.56.
             EXPECT_NEAR(c.center.y, 0.66 * 1080 + 0.8 * (1080 - 0.66 * 1080) * cell_hash(v, 2), 1e-9);
             EXPECT_DOUBLE_EQ(c.radius, 0.4 * 10.8);
             // Intensity 0 shows none.
             const auto dark = draw_background(rooftop, with(rooftop, {{"layers", 2}, {"stars", 0}, {"intensity", 0}}), 0);
             // The skyline paths are still drawn at intensity 0, so the stretch after path 1
             // exists and must be empty.
             EXPECT_TRUE(circles_after_path(dark, 1).empty());
         }},
        // More than ten bulbs a strand: bulb 10 of strand 0 and bulb 0 of
        // strand 1 share index 10, so their colour agrees.
        {"fairy lights shared hash indices",
         [&] {
             // The hash index is 10 × strand + bulb, so strands overlap as soon as they hold more
             // than ten bulbs. Eleven is the smallest count that shows it.
             const auto s = draw_background(fairy, with(fairy, {{"lights", 11}, {"strands", 2}}), 0);
             const auto bulbs = fills_of<scene::Circle>(s);
             // Two strands of 11. Bulbs are listed strand by strand, so list entries 10 and 11 are
             // the last bulb of strand 0 and the first of strand 1.
             ASSERT_EQ(bulbs.size(), 22u);
             // The bulb's colour moves from Warm towards Cool by at most 0.4, scaled by the hash
             // with salt 7.
             const Color want = frame::mix8(Color::rgb8(0xff, 0xd7, 0x9a), Color::rgb8(0xa9, 0xc4, 0xff),
                                            0.4 * cell_hash(10, 7));
             for (const auto* b : {bulbs[10], bulbs[11]}) {
                 const auto* c = solid(b->brush);
                 ASSERT_TRUE(c);
                 // The channels are compared one by one and alpha is left out, because how bright
                 // a bulb glows depends on its turn in the beat and not on the shared index.
                 EXPECT_EQ(c->r, want.r);
                 EXPECT_EQ(c->g, want.g);
                 EXPECT_EQ(c->b, want.b);
             }
             // 48 wire segments a strand, two layers.
             EXPECT_EQ(all_of<scene::StrokeCmd>(s).size(), 96u);
             EXPECT_EQ(all_of<scene::PushLayer>(s).size(), 2u);
         }},
        // NightCity at its maximum: 60 towers of at most 30 rows of three windows.
        {"night city bounds",
         [&] {
             // The last three arguments are 15 frames per beat and a picture 3 wide and 1080 high.
             // Such narrow towers would have room for a very large number of rows, so the limit of
             // 30 has to step in.
             const auto s = draw_background(city, with(city, {{"cols", 100}}), 0, 15, 3, 1080);
             EXPECT_EQ(towers(s, 1080), 60u);
             // One backdrop, 60 towers and up to 60 × 30 × 3 = 5400 windows make 5461 at most. It
             // is an upper bound because unlit windows may be left out.
             EXPECT_LE(solid_rects(s).size(), 1u + 60 + 60 * 30 * 3);
             // The limit of 60 towers must not depend on the width, so it is repeated at the
             // normal size.
             const auto full = draw_background(city, with(city, {{"cols", 100}}), 0);
             EXPECT_EQ(towers(full, 1080), 60u);
         }},
        // Neighbouring clouds drift in opposite directions.
        {"cloud directions",
         [&] {
             const auto sa = draw_background(cloud, with(cloud, {{"clouds", 2}}), 0);
             // A third of a beat later, enough for the drift to show.
             const auto sb = draw_background(cloud, with(cloud, {{"clouds", 2}}), 5);
             const auto a = solid_rects(sa), b = solid_rects(sb);
             ASSERT_EQ(a.size(), 3u);  // backdrop, two cloud bases
             // The two lists are compared entry by entry. Equal length and the same draw order
             // make entry i the same cloud in both scenes.
             ASSERT_EQ(a.size(), b.size());
             // The left edge of a cloud's base stands for the position of the whole cloud.
             const auto x = [](const scene::Fill* f) { return std::get<scene::Rect>(f->shape).x0; };
             EXPECT_GT(x(b[1]), x(a[1]));  // cloud 0: rightwards
             EXPECT_LT(x(b[2]), x(a[2]));  // cloud 1: leftwards
         }},
    };
    // Runs the cases in order. A failed ASSERT ends its own lambda, and the remaining cases still
    // run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
