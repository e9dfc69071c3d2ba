// The broadcast pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_broadcast.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "component/backgrounds/frame_pattern.h"
#include "pack_manifest.h"
#include "layer_query.h"

namespace {

namespace broadcast = component::backgrounds::bgpack_broadcast;
namespace frame = component::backgrounds::frame;
using component::testing::all_of;
using component::testing::count_in_layer;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::shape_fills;
using component::testing::solid;
using component::testing::with;
using scene::Color;
using scene::Point;

TEST(BroadcastPackManifest, MembersMatchTheTables) {
    // Builds a tag list in manifest order: moods and energy first, then "format:podcast", which
    // the whole pack shares, then the topics. The first row becomes mood:focused, mood:gritty,
    // energy:mid, format:podcast, topic:business. The views point at string literals, so they stay
    // valid after the initializer lists are gone.
    auto tags = [](std::initializer_list<std::string_view> head, std::initializer_list<std::string_view> topics) {
        std::vector<std::string_view> t(head);
        t.push_back("format:podcast");
        t.insert(t.end(), topics);
        return t;
    };
    // The parameter strings hold the draw's defaults, which the cases further down use as plain
    // numbers: two ticker rows, ten blips, six studio rings, five monitor columns. The number
    // before each string is the default intensity, such as the 0.6 in the signal wave's amplitude.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-brd-ticker-floor", "Ticker Floor",
         "A dark news-studio gradient with abstract rounded ticker bars sliding along the footer — the feel of a "
         "breaking-news crawl without any text.",
         "Broadcast", "#ef4444", tags({"mood:focused", "mood:gritty", "energy:mid"}, {"topic:business"}), 0.6,
         "rows|Ticker rows|Style|2|1|3|1\naccent|Ticker accent|#ef4444\nbar|Ticker bar|#cbd5e1\n"
         "bgTop|Studio top|#0b1220\nbgBot|Studio bottom|#05080f"},
        {"bg-brd-world-dots", "World Dots",
         "A dotted world-map-like field with continents suggested by dot clusters, lit region by region by a slow "
         "radar sweep on the beat.",
         "Broadcast", "#38bdf8", tags({"mood:focused", "mood:mysterious", "energy:mid"}, {"topic:business", "topic:tech"}),
         0.6,
         "density|Dot density|Style|1|0.5|2|0.1\ndot|Land dots|#1e3a5f\nsweep|Sweep glow|#38bdf8\nbgTop|Top|#040a14\n"
         "bgBot|Bottom|#02060d"},
        {"bg-brd-studio-rings", "Studio Rings",
         "Large off-center concentric set-design rings, edge-lit and rotating very slowly — the architectural "
         "backdrop of a modern news set.",
         "Broadcast", "#60a5fa", tags({"mood:elegant", "mood:focused", "energy:low"}, {"topic:business"}), 0.55,
         "rings|Ring count|Style|6|3|12|1\nedge|Edge light|#60a5fa\nring|Ring body|#1b2940\nbgTop|Top|#0a1322\n"
         "bgBot|Bottom|#04070f"},
        {"bg-brd-satellite", "Satellite Sweep",
         "A dark radar/globe grid of range rings and meridians, swept by a soft beam with blips that ping on the "
         "beat.",
         "Broadcast", "#22d3ee", tags({"mood:mysterious", "mood:focused", "energy:mid"}, {"topic:tech", "topic:space"}),
         0.7,
         "blips|Blips|Style|10|0|20|1\ngrid|Grid|#123a3a\nbeam|Beam|#22d3ee\nbgTop|Top|#03100f\nbgBot|Bottom|#010706"},
        {"bg-brd-monitor-wall", "Monitor Wall",
         "A dim newsroom video wall: a grid of softly blurred screens whose tints drift slowly, one flickering gently "
         "on the beat.",
         "Broadcast", "#818cf8", tags({"mood:dark", "mood:focused", "energy:low"}, {"topic:tech", "topic:business"}),
         0.5,
         "cols|Columns|Style|5|2|9|1\ntintA|Screen A|#3b82f6\ntintB|Screen B|#a855f7\ntintC|Screen C|#14b8a6\n"
         "bg|Wall|#070a12"},
        {"bg-brd-signal-waves", "Signal Waves",
         "Layered smooth broadcast-wave lines arcing up from a low transmitter point, their amplitude breathing "
         "gently on the beat.",
         "Broadcast", "#34d399", tags({"mood:focused", "mood:calm", "energy:mid"}, {"topic:tech", "topic:business"}),
         0.6,
         "lines|Wave lines|Style|9|3|18|1\ncolA|Near|#34d399\ncolB|Far|#22d3ee\nbgTop|Top|#04130f\n"
         "bgBot|Bottom|#020806"},
        {"bg-brd-wire-globe", "Wire Globe",
         "A wireframe latitude/longitude globe rotating slowly in a corner of the frame, its meridians glinting on "
         "the beat.",
         "Broadcast", "#7dd3fc", tags({"mood:focused", "mood:mysterious", "energy:mid"}, {"topic:tech", "topic:business"}),
         0.55,
         "meridians|Meridians|Style|9|4|16|1\nwire|Wire|#7dd3fc\nglow|Glow|#3b82f6\nbgTop|Top|#050b18\n"
         "bgBot|Bottom|#02050d"},
        {"bg-brd-stripe-sweep", "Stripe Sweep",
         "Bold diagonal news-brand accent stripes gliding very slowly behind a dark wash — confident motion graphics "
         "energy that stays calm.",
         "Broadcast", "#ef4444", tags({"mood:gritty", "mood:elegant", "energy:mid"}, {"topic:business"}), 0.6,
         "stripes|Stripes|Style|7|3|16|1\ncolA|Stripe A|#ef4444\ncolB|Stripe B|#1d4ed8\nbgTop|Top|#0a0c14\n"
         "bgBot|Bottom|#04060c"},
        {"bg-brd-prompter", "Prompter Lines",
         "Faint wide horizontal lines scrolling slowly upward like a distant out-of-focus teleprompter — quiet, "
         "hypnotic, caption-friendly.",
         "Broadcast", "#94a3b8", tags({"mood:calm", "mood:focused", "energy:low"}, {"topic:business"}), 0.5,
         "lines|Line count|Style|16|6|36|1\nline|Line|#94a3b8\nglow|Glass glow|#1e3a8a\nbgTop|Top|#070a12\n"
         "bgBot|Bottom|#03050a"},
        {"bg-brd-newsroom-glow", "Newsroom Glow",
         "Depth-layered newsroom desk silhouettes under a cool key light with warm practical glows, the whole scene "
         "breathing slowly on the beat.",
         "Broadcast", "#38bdf8", tags({"mood:dark", "mood:focused", "energy:low"}, {"topic:business"}), 0.55,
         "desks|Desk layers|Style|4|2|6|1\nkey|Key light|#38bdf8\nwarm|Practicals|#f59e0b\ndesk|Desk|#0a1018\n"
         "bgTop|Top|#0c1626\nbgBot|Bottom|#04070f"},
    };
    component::testing::expect_manifest(broadcast::members(), expected);
}

// Both helpers return a reference into the recorded scene, so the scene has to outlive its use. If
// the command holds another shape, std::get throws and the test fails there.
const scene::Rect& rect_of(const scene::Fill* f) { return std::get<scene::RoundedRect>(f->shape).rect; }
const scene::Line& line_of(const scene::StrokeCmd* c) { return std::get<scene::Line>(c->shape); }

TEST(BroadcastPackDraw, EdgeCases) {
    const auto& ticker = component::testing::registered_background("bg-brd-ticker-floor");
    const auto& world = component::testing::registered_background("bg-brd-world-dots");
    const auto& rings = component::testing::registered_background("bg-brd-studio-rings");
    const auto& radar = component::testing::registered_background("bg-brd-satellite");
    const auto& wall = component::testing::registered_background("bg-brd-monitor-wall");
    const auto& waves = component::testing::registered_background("bg-brd-signal-waves");
    const auto& globe = component::testing::registered_background("bg-brd-wire-globe");
    const auto& stripes = component::testing::registered_background("bg-brd-stripe-sweep");
    const auto& prompter = component::testing::registered_background("bg-brd-prompter");
    const auto& newsroom = component::testing::registered_background("bg-brd-newsroom-glow");
    // Returns a fresh copy of the schema's defaults, for the cases that change no value.
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // The width of one ticker slot, 307.2 px on the default canvas; the ticker cases express
    // positions in this unit.
    const double sl = 0.16 * 1920;

    struct Case {
        // Names the case in failure messages. As each check is its own void lambda, a failed
        // ASSERT ends that case and the following ones still run.
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // Nine slots a row; at frame 0 the offset is 0, so slots 0 and 8 lie
        // off the frame, slots 1..6 show centred on (j − 0.5) sl, and slot 7
        // (centred at 6.5 sl = 1996.8) shows when its bar is at least 0.5 sl wide.
        {"ticker slots at frame 0",
         [&] {
             // A single row keeps the bars in slot order, so an index in the result maps directly
             // to a slot.
             const auto s = draw_background(ticker, with(ticker, {{"rows", 1}}), 0);
             const auto bars = shape_fills<scene::RoundedRect>(s);
             ASSERT_EQ(bars.size(), 7u);
             for (std::size_t j = 0; j < bars.size(); ++j) {
                 const auto& r = rect_of(bars[j]);
                 // Index j stands for slot j + 1, because slot 0 is off the frame. The first bar
                 // is thus centred at 0.5 × 307.2 = 153.6 and the seventh at 1996.8, 76.8 beyond
                 // the right edge, where just its left part shows.
                 EXPECT_NEAR((r.x0 + r.x1) / 2, (j + 0.5) * sl, 1e-9);
                 // Accent 0.5 + 0.18 + 0.08 or bar 0.18 + 0.072 + 0.08.
                 const float a = solid(bars[j]->brush)->a;
                 // Alpha is stored in 8 bits, so the sums are compared after rounding: 0.76 × 255
                 // = 193.8 becomes 194 and 0.332 × 255 = 84.66 becomes 85. The middle term of each
                 // sum scales with the default intensity of 0.6.
                 EXPECT_TRUE(a == 194 / 255.0f || a == 85 / 255.0f) << a;
             }
         }},
        // Five beats in, row 0 has moved 0.9 of a slot: slot 0 now shows at 0.4 sl.
        {"ticker slot 0 enters",
         [&] {
             // Frame 75 is five beats of 15 frames, and the row moves 0.18 of a slot per beat.
             // Slot 0 goes from −0.5 sl to 0.4 sl = 122.88 and comes into view, while slot 7 moves
             // on to 7.4 sl and leaves, so the total stays at seven.
             const auto s = draw_background(ticker, with(ticker, {{"rows", 1}}), 75);
             const auto bars = shape_fills<scene::RoundedRect>(s);
             ASSERT_EQ(bars.size(), 7u);
             EXPECT_NEAR((rect_of(bars[0]).x0 + rect_of(bars[0]).x1) / 2, 0.4 * sl, 1e-6);
         }},
        // Intensity 0: accent bars at 0.58, others at 0.26 (with the beat term).
        // Row 1 moves left but starts at offset 0 too; its slot 7 bar is narrow.
        {"ticker intensity 0",
         [&] {
             const auto s = draw_background(ticker, with(ticker, {{"intensity", 0}}), 0);
             // Row 0 shows seven bars and row 1 six, which also proves that intensity 0 dims the
             // bars without removing them.
             EXPECT_EQ(shape_fills<scene::RoundedRect>(s).size(), 7u + 6);
             for (const auto* f : shape_fills<scene::RoundedRect>(s)) {
                 const float a = solid(f->brush)->a;
                 // The intensity term is gone and the beat term of 0.08 stays: 0.5 + 0.08 rounds
                 // to 148 and 0.18 + 0.08 to 66.
                 EXPECT_TRUE(a == 148 / 255.0f || a == 66 / 255.0f) << a;
             }
         }},
        {"ticker rows 2.5 → 3",
         [&] { EXPECT_EQ(shape_fills<scene::RoundedRect>(draw_background(ticker, with(ticker, {{"rows", 2.5}}), 0)).size(), 7u + 6 + 6); }},
        // Frame 0: the sweep line and the beam point right.
        {"world sweep at frame 0",
         [&] {
             const auto s = draw_background(world, defaults(world), 0);
             const auto lines = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(lines.size(), 1u);
             // The sweep line starts its turn at angle 0 and is as long as the frame is wide, so
             // it ends outside the picture. The comparison can be exact because the cosine of 0 is
             // 1 and the sine is 0.
             EXPECT_EQ(line_of(lines[0]).p1, (Point{960 + 1920, 540}));
         }},
        // 6 range rings, 12 spokes, 21 trail lines (the last one fades to 0), the beam.
        {"satellite at frame 0",
         [&] {
             const auto s = draw_background(radar, defaults(radar), 0);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             // The beam is drawn last, at index 39, so a change in the number of rings, spokes or
             // trail lines also moves the stroke checked below.
             ASSERT_EQ(strokes.size(), 40u);
             // The beam's length is 0.62 of the width, 1190.4 px, which puts its tip at x =
             // 2150.4.
             EXPECT_EQ(line_of(strokes[39]).p1, (Point{960 + 0.62 * 1920, 540}));
             EXPECT_EQ(shape_fills<scene::Circle>(s).size(), 10u);
         }},
        // Blips 0 keeps the grid, trail, beam and centre glow; 40 draws 30.
        {"blips 0",
         [&] {
             const auto s = draw_background(radar, with(radar, {{"blips", 0}}), 0);
             // No filled circles at all means that the range rings are strokes and that the centre
             // glow has another shape, so counting filled circles counts blips.
             EXPECT_EQ(shape_fills<scene::Circle>(s).size(), 0u);
             EXPECT_EQ(all_of<scene::StrokeCmd>(s).size(), 40u);
         }},
        {"blips 40", [&] { EXPECT_EQ(shape_fills<scene::Circle>(draw_background(radar, with(radar, {{"blips", 40}}), 0)).size(), 30u); }},
        // Frame 0: seven glints a ring (the ends have alpha 0), the first of
        // ring 0 at ak = −0.45 plus one step of 0.9/8.
        {"studio rings at frame 0",
         [&] {
             const auto s = draw_background(rings, defaults(rings), 0);
             // Each of the six rings has nine glint positions, steps 0 to 8, and the two ends are
             // left out, which leaves 6 × 7 = 42. Glints are drawn inside a layer, so counting
             // there leaves out the base fills.
             EXPECT_EQ(count_in_layer<scene::Fill>(s), 42u);
             const auto glints = shape_fills<scene::Rect>(s);
             const auto& r = std::get<scene::Rect>(glints[2]->shape);  // after the two base fills
             // The first visible glint is step 1, at angle −0.45 + 0.1125 = −0.3375 on a ring of
             // radius 288. Around the centre (1420.8, 453.6) that puts it near (1692.6, 358.2), to
             // the right of the centre and slightly above it.
             const double a = -0.45 + 0.9 / 8, R = 0.9 * 1920 / 6;
             EXPECT_NEAR((r.x0 + r.x1) / 2, 0.74 * 1920 + R * std::cos(a), 1e-9);
             EXPECT_NEAR((r.y0 + r.y1) / 2, 0.42 * 1080 + R * std::sin(a), 1e-9);
         }},
        {"rings 1 → 2", [&] { EXPECT_EQ(count_in_layer<scene::Fill>(draw_background(rings, with(rings, {{"rings", 1}}), 0)), 14u); }},
        // Square screens: portrait has 9 rows of 5; a row whose top lies below
        // the bottom edge is left out (1000 × 1005: 6 rows, the sixth skipped).
        {"monitor wall rows",
         [&] {
             // Each screen has one bezel in this darkened wall colour, so counting rounded
             // rectangles of exactly this colour counts screens and leaves out their lit faces.
             const Color bezel = frame::darken(Color::rgb8(0x07, 0x0a, 0x12), 0.4);
             // Five columns on a width of 1080 make cells of 216, and 1920 / 216 ≈ 8.9 rounds up
             // to nine rows.
             EXPECT_EQ((count_shapes<scene::Fill, scene::RoundedRect>(draw_background(wall, defaults(wall), 0, 15, 1080, 1920), bezel)), 45u);
             // In landscape the cells are 384 wide, and 1080 / 384 ≈ 2.8 gives three rows.
             EXPECT_EQ((count_shapes<scene::Fill, scene::RoundedRect>(draw_background(wall, defaults(wall), 0), bezel)), 15u);
             // Cells of 200 need 1005 / 200 ≈ 5.03, so six rows are laid out. The sixth cell
             // starts at 1000, and its screen begins below the bottom edge, which leaves 5 × 5.
             EXPECT_EQ((count_shapes<scene::Fill, scene::RoundedRect>(draw_background(wall, defaults(wall), 0, 15, 1000, 1005), bezel)), 25u);
             // The column count is capped at 12, which makes cells of 160 and 1080 / 160 = 6.75,
             // so seven rows.
             EXPECT_EQ((count_shapes<scene::Fill, scene::RoundedRect>(draw_background(wall, with(wall, {{"cols", 30}}), 0), bezel)), 12u * 7);
             // A canvas 3 px wide keeps the top 256 rows of its 12 columns.
             EXPECT_EQ((count_shapes<scene::Fill, scene::RoundedRect>(draw_background(wall, with(wall, {{"cols", 30}}), 0, 15, 3, 1080), bezel)), 12u * 256);
         }},
        // Intensity 0: screens at 0.1 + 0.1 hash, one flaring by 0.5 on the beat.
        {"monitor wall intensity 0",
         [&] {
             const auto s = draw_background(wall, with(wall, {{"intensity", 0}}), 0);
             int flaring = 0;
             for (const auto* f : all_of<scene::Fill>(s)) {
                 const auto* g = std::get_if<scene::RadialGradient>(&f->brush);
                 // The lit faces are the rounded rectangles with a radial gradient; bezels and the
                 // other fills are passed over.
                 if (!g || !std::holds_alternative<scene::RoundedRect>(f->shape)) continue;
                 const float a = g->stops.front().color.a;
                 // A resting screen lies between 0.1 and 0.2, and the flaring one between 0.6 and
                 // 0.7, so 0.5 separates them without knowing which screen was picked.
                 if (a > 0.5f) {
                     ++flaring;
                     continue;
                 }
                 // The lower bound of 0.1 is 25.5 in 8 bits, so 25 allows for rounding either way;
                 // the upper bound 0.2 is exactly 51.
                 EXPECT_GE(a, 25 / 255.0f);
                 EXPECT_LE(a, 51 / 255.0f);
             }
             EXPECT_EQ(flaring, 1);
         }},
        // Frame 0: no travel (ω = 0), amplitude factor 1.15 + 0.4 I.
        {"signal waves at frame 0",
         [&] {
             const auto s = draw_background(waves, defaults(waves), 0);
             const auto paths = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(paths.size(), 9u);
             const auto& p = std::get<scene::Path>(paths[0]->shape);
             // Each wave has 64 segments, so point 16 lies a quarter of the way across the frame
             // and point 32 in the middle.
             ASSERT_EQ(p.points.size(), 65u);
             // For the first line t is 0.1, which gives A = 1.39, an amplitude of 1.39 × 1080 ×
             // 0.017 ≈ 25.52 and a resting height of 1036.8 − 99.36 = 937.44.
             const double t = 0.1, A = 1.15 + 0.4 * 0.6, am = A * 1080 * (0.012 + 0.05 * t), yk = 0.96 * 1080 - 0.92 * t * 1080;
             // The final 0.5 is the envelope at a quarter of the width; it falls to 0 in the
             // middle, where the wave meets its resting height. Here the sine is about 0.454, so
             // the point lies about 5.8 px above that height, near 931.65.
             EXPECT_NEAR(p.points[16].y, yk - am * std::sin(2 * M_PI * (2 * t + 1.5) * 0.25) * 0.5, 1e-9);
             EXPECT_NEAR(p.points[32].y, yk, 1e-9);  // flat at the centre line
         }},
        {"signal lines 30 → 24",
         [&] { EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(waves, with(waves, {{"lines", 30}}), 0)).size(), 24u); }},
        // Frame 0: meridian 0 is a full circle at the bright alpha; with 4
        // meridians the one at π/2 is edge-on and keeps 0.04 of the width.
        {"wire globe meridians",
         [&] {
             const auto s = draw_background(globe, defaults(globe), 0);
             const auto strokes = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(strokes.size(), 1u + 6 + 9);
             // Seven strokes come before the meridians, so index 7 is meridian 0. A meridian is a
             // circle squeezed sideways by its transform, and a horizontal scale of 1 means it
             // faces the viewer.
             EXPECT_EQ(strokes[7]->transform.a, 1.0);
             EXPECT_EQ(solid(strokes[7]->brush)->a, 119 / 255.0f);  // 0.6 × 0.31 / 0.4
             const auto four = draw_background(globe, with(globe, {{"meridians", 4}}), 0);
             // Index 9 is meridian 2 of 4, at an angle of 2 × π / 4. Its cosine is practically 0,
             // and the minimum scale of 0.04 keeps it from collapsing into a shape without width.
             EXPECT_EQ(all_of<scene::StrokeCmd>(four)[9]->transform.a, 0.04);
             // Ten strokes are the seven fixed ones and three meridians, so a request for two is
             // raised to three by the draw, one below the slider's own minimum of 4.
             EXPECT_EQ(all_of<scene::StrokeCmd>(draw_background(globe, with(globe, {{"meridians", 2}}), 0)).size(), 10u);
         }},
        // Frame 0: stripe k sits at p = k × sp along the normal.
        {"stripes at frame 0",
         [&] {
             const auto s = draw_background(stripes, defaults(stripes), 0);
             const auto bars = shape_fills<scene::Path>(s);
             ASSERT_EQ(bars.size(), 7u);
             // The stripes are spread over D, 1.4 times the frame's diagonal, about 3084 px, so
             // they cover the corners at their slant. Seven stripes make the spacing about 440.6.
             const double D = 1.4 * std::sqrt(1920.0 * 1920 + 1080 * 1080), sp = D / 7;
             const auto& pts = std::get<scene::Path>(bars[1]->shape).points;
             // Points 0 and 2 are opposite corners, so their midpoint is the stripe's centre.
             // Stripe 1 lies about 1101.5 px back from the middle of the frame along the normal
             // (cos 0.5, −sin 0.5), near (−6.6, 1068.1). The sine is subtracted because y grows
             // downwards.
             EXPECT_NEAR((pts[0].x + pts[2].x) / 2, 960 + (sp - D / 2) * std::cos(0.5), 1e-9);
             EXPECT_NEAR((pts[0].y + pts[2].y) / 2, 540 - (sp - D / 2) * std::sin(0.5), 1e-9);
         }},
        // Frame 0: S = 0, so row i sits at (h + sp) − i sp.
        {"prompter rows at frame 0",
         [&] {
             const auto s = draw_background(prompter, defaults(prompter), 0);
             const double sp = 1080.0 / 16;
             for (const auto* f : shape_fills<scene::RoundedRect>(s)) {
                 const double y = (rect_of(f).y0 + rect_of(f).y1) / 2;
                 // A row holds several words, so a word's index does not tell its row. The row is
                 // worked out from the word's height instead, and the next line checks that the
                 // height falls exactly on that row. With sp = 67.5, row 0 is centred at 1147.5,
                 // below the frame, and row 1 at 1080.
                 const double i = std::round((1080 + sp - y) / sp);
                 EXPECT_NEAR(y, 1080 + sp - i * sp, 1e-9);
             }
         }},
        // The words scroll with their rows: a tenth of a row later every word
        // is where it was, 0.1 sp higher; one whole row later the picture is
        // not the one before (the rows keep their own words).
        {"prompter scrolls",
         [&] {
             const double sp = 1080.0 / 16;
             // Both scenes are kept in variables because the vectors below hold pointers into
             // them. Frame 15 is one beat after frame 0, and a beat moves the rows by 0.1 × 67.5 =
             // 6.75 px.
             const auto at0 = draw_background(prompter, defaults(prompter), 0);
             const auto at1 = draw_background(prompter, defaults(prompter), 15);
             const auto a = shape_fills<scene::RoundedRect>(at0), b = shape_fills<scene::RoundedRect>(at1);
             ASSERT_EQ(a.size(), b.size());
             for (std::size_t k = 0; k < a.size(); ++k) {
                 // The horizontal position is compared exactly: scrolling must not touch it, and a
                 // word layout picked by screen position instead of by row would change it.
                 EXPECT_EQ(rect_of(a[k]).x0, rect_of(b[k]).x0);
                 EXPECT_NEAR(rect_of(a[k]).y0 - rect_of(b[k]).y0, 0.1 * sp, 1e-9);
             }
             // After ten beats the rows have moved by one whole spacing and stand at the same
             // heights as at frame 0. Any difference therefore comes from the words, which have
             // moved up with their rows.
             const auto later = draw_background(prompter, defaults(prompter), 150);
             // The fills are copied so that the comparison is between their contents; comparing
             // the pointers would find a difference between any two scenes.
             std::vector<scene::Fill> words0, words1;
             for (const auto* f : a) words0.push_back(*f);
             for (const auto* f : shape_fills<scene::RoundedRect>(later)) words1.push_back(*f);
             EXPECT_NE(words0, words1);
         }},
        // One desk layer: t = 0, the slab mix(bgBot, desk, 0.3) carries the monitors.
        {"newsroom one desk",
         [&] {
             const auto s = draw_background(newsroom, with(newsroom, {{"desks", 0}}), 0);
             const auto slabs = shape_fills<scene::RoundedRect>(s);
             // A count of 0 is raised to one layer. The four rounded rectangles are its slab,
             // drawn first, and the three that stand on it.
             ASSERT_EQ(slabs.size(), 4u);
             EXPECT_EQ(*solid(slabs[0]->brush),
                       frame::mix8(Color::rgb8(0x04, 0x07, 0x0f), Color::rgb8(0x0a, 0x10, 0x18), 0.3));
             // Twenty layers would need at least twenty slabs, so a total of 11 shows that the
             // draw caps the count.
             EXPECT_EQ(shape_fills<scene::RoundedRect>(draw_background(newsroom, with(newsroom, {{"desks", 20}}), 0)).size(), 11u);
         }},
    };
    for (const auto& c : cases) {
        // Without the name in the trace, a failure inside a shared helper such as rect_of would
        // not tell which case called it.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
