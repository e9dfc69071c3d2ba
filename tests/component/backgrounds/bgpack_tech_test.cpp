// The tech pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_tech.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace tech = component::backgrounds::bgpack_tech;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Each row spells out one background in full, written apart from the pack's own table, so an edit
// to the pack has to be repeated here. Colour settings read key, label, default. Numeric settings
// add a group and more numbers, and the first number is the default: the 5 in
// "racks|Racks|Style|5|2|9|1" is why RackLayersHugTheirRacks expects five layers.
TEST(TechPackManifest, MembersMatchTheTables) {
    // These two tags occur in every row of this pack, so they are kept once and added by the
    // helper below.
    const std::vector<std::string_view> tail = {"format:podcast", "topic:tech"};
    // Builds a row's tags as head, then the shared tail, then extra. Wireframe Tunnel thus gets
    // mood:mysterious, mood:focused, energy:mid, format:podcast, topic:tech, topic:space. The
    // views point at string literals, which live for the whole program, so nothing needs to own
    // the text.
    auto tags = [&](std::initializer_list<std::string_view> head, std::initializer_list<std::string_view> extra = {}) {
        std::vector<std::string_view> t(head);
        t.insert(t.end(), tail.begin(), tail.end());
        t.insert(t.end(), extra);
        return t;
    };
    // Adjacent string literals join with nothing between them. A settings text split over two
    // source lines therefore needs its \n written at the break, or two settings would run
    // together.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-tec-terminal-glow", "Terminal Glow",
         "A near-black terminal with a soft phosphor-green glow rising from the bottom and a block cursor blinking on "
         "the beat.",
         "Tech", "#22c55e", tags({"mood:focused", "mood:gritty", "energy:low"}), 0.6,
         "phosphor|Phosphor|#22c55e\ncursor|Cursor|#4ade80\nbgTop|Top|#03080a\nbgBot|Bottom|#05130d"},
        {"bg-tec-server-rack", "Server Rack",
         "Dim vertical server-rack silhouettes lined with rows of tiny status LEDs blinking in deterministic patterns "
         "on the beat.",
         "Tech", "#38bdf8", tags({"mood:dark", "mood:focused", "energy:mid"}), 0.7,
         "racks|Racks|Style|5|2|9|1\nledA|LED A|#38bdf8\nledB|LED B|#22c55e\nrack|Rack|#0c1119\nbgTop|Top|#070b11\n"
         "bgBot|Bottom|#03050a"},
        {"bg-tec-keyboard-wave", "Keyboard Wave",
         "A faint bottom-edge grid of keycaps with a soft RGB hue wave rolling slowly across them on the beat.", "Tech",
         "#a855f7", tags({"mood:playful", "mood:focused", "energy:mid"}), 0.7,
         "cols|Columns|Style|14|6|24|1\nhueA|Hue A|#f472b6\nhueB|Hue B|#38bdf8\nhueC|Hue C|#a3e635\ncap|Keycap|#10151f\n"
         "bg|Background|#05070c"},
        {"bg-tec-wireframe-tunnel", "Wireframe Tunnel",
         "A slow receding perspective wireframe tunnel that advances one subtle step toward the viewer on every beat.",
         "Tech", "#06b6d4", tags({"mood:mysterious", "mood:focused", "energy:mid"}, {"topic:space"}), 0.6,
         "rings|Rings|Style|9|4|16|1\nline|Wireframe|#06b6d4\ncore|Core glow|#0ea5e9\nbgTop|Top|#04070d\n"
         "bgBot|Bottom|#02040a"},
        {"bg-tec-node-graph", "Node Graph",
         "A sparse network of nodes and edges where small pulses of light travel between connected nodes on the beat.",
         "Tech", "#818cf8", tags({"mood:focused", "mood:mysterious", "energy:mid"}), 0.7,
         "nodes|Nodes|Style|18|6|36|1\nnode|Node|#818cf8\nedge|Edge|#334155\npulse|Pulse|#22d3ee\nbgTop|Top|#070912\n"
         "bgBot|Bottom|#04050b"},
        {"bg-tec-bracket-drift", "Bracket Drift",
         "Large dim code-glyph outlines ({ } < > / ;) drawn as vector strokes, drifting slowly like parallax debris "
         "and breathing on the beat.",
         "Tech", "#64748b", tags({"mood:calm", "mood:focused", "energy:low"}), 0.6,
         "count|Glyphs|Style|12|4|26|1\nglyph|Glyph|#64748b\naccent|Accent|#38bdf8\nbgTop|Top|#080a10\n"
         "bgBot|Bottom|#04050a"},
        {"bg-tec-pcb-traces", "PCB Traces",
         "A dark circuit board of right-angle copper traces and via dots, with soft signal pulses running along the "
         "traces on the beat.",
         "Tech", "#2dd4bf", tags({"mood:focused", "mood:gritty", "energy:mid"}), 0.7,
         "traces|Traces|Style|14|6|28|1\ntrace|Trace|#155e52\npulse|Pulse|#2dd4bf\nvia|Via|#facc15\nbgTop|Top|#03110d\n"
         "bgBot|Bottom|#020806"},
        {"bg-tec-hud-horizon", "HUD Horizon",
         "A calm retro-future ground grid with a soft horizon glow scrolling forward extremely slowly on the beat.",
         "Tech", "#f472b6", tags({"mood:focused", "mood:dreamy", "energy:low"}, {"topic:retro"}), 0.55,
         "lines|Grid lines|Style|14|6|26|1\ngrid|Grid|#7c3aed\nglow|Horizon|#f472b6\nsky|Sky|#0a0717\n"
         "ground|Ground|#05030c"},
        {"bg-tec-data-stream", "Data Stream",
         "A few horizontal lanes of small dashes streaming by at different speeds like packet traffic, surging gently "
         "on the beat.",
         "Tech", "#34d399", tags({"mood:focused", "mood:gritty", "energy:mid"}), 0.7,
         "lanes|Lanes|Style|12|4|24|1\ncolA|Packet A|#34d399\ncolB|Packet B|#38bdf8\nbgTop|Top|#060a0e\n"
         "bgBot|Bottom|#03060a"},
        {"bg-tec-compile-bar", "Compile Bar",
         "A minimal dark field with a thin abstract progress strip that fills and resets over a few bars, with a soft "
         "scanline sheen.",
         "Tech", "#22d3ee", tags({"mood:calm", "mood:focused", "energy:low"}), 0.7,
         "bars|Bars per cycle|Motion|4|1|8|1\nfill|Fill|#22d3ee\ntrack|Track|#0f1722\nbgTop|Top|#06090e\n"
         "bgBot|Bottom|#03050a"},
    };
    component::testing::expect_manifest(tech::members(), expected);
}

// The alpha of the n-th from last command (a solid fill).
float alpha_from_end(const scene::Scene& s, std::size_t n) {
    // n counts back from 0, the last command. The cursor cases pass 1, so they depend on exactly
    // one command being drawn after the cursor block. n must be below size(), since the unsigned
    // subtraction would otherwise wrap. std::get throws when the command is not a fill, and the
    // brush must be a solid colour.
    const auto& cmd = s.commands().at(s.size() - 1 - n);
    return solid(std::get<scene::Fill>(cmd).brush)->a;
}

// Runs a table of small checks against draws with controlled settings and frames. Most
// expectations are exact counts or exact alphas, so they hold only for the frame, the settings and
// the default frame size used in each case.
TEST(TechPackDraw, EdgeCases) {
    const auto& terminal = component::testing::registered_background("bg-tec-terminal-glow");
    const auto& rack = component::testing::registered_background("bg-tec-server-rack");
    const auto& keyboard = component::testing::registered_background("bg-tec-keyboard-wave");
    const auto& tunnel = component::testing::registered_background("bg-tec-wireframe-tunnel");
    const auto& graph = component::testing::registered_background("bg-tec-node-graph");
    const auto& hud = component::testing::registered_background("bg-tec-hud-horizon");
    const auto& compile = component::testing::registered_background("bg-tec-compile-bar");
    // Returns the configuration by value. A case can therefore erase or change a key in its own
    // copy without touching what the other cases draw with.
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    const Color node = Color::rgb8(0x81, 0x8c, 0xf8);

    // A check returns nothing, which lets it use ASSERT macros. A failed ASSERT leaves only that
    // lambda, so the cases after it still run.
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    // The lambdas capture the locals above by reference, so they may only run inside this test
    // body. Alphas are compared exactly as n/255 because the drawn value is rounded to eight bits:
    // 0.9 × 0.84 = 0.756, times 255 is 192.8, which gives 193.
    const Case cases[] = {
        // fpb 15: the cursor is on for frames 0 to 7 and off for 8 to 14; the
        // block is 0.9 × 0.84 → 193/255 while on, 0.35 × 0.84 → 75/255 off.
        {"cursor on", [&] { EXPECT_EQ(alpha_from_end(draw_background(terminal, defaults(terminal), 7), 1), 193 / 255.0f); }},
        {"cursor off", [&] { EXPECT_EQ(alpha_from_end(draw_background(terminal, defaults(terminal), 8), 1), 75 / 255.0f); }},
        // A missing speed counts as 0.25: the period is 60 frames.
        {"slowest cursor",
         [&] {
             auto c = defaults(terminal);
             c.erase("speed");
             // The period is 15 / 0.25 = 60 frames and the cursor is lit for the part strictly
             // below one half. Frame 29 (0.483) is the last lit frame and frame 30 (exactly 0.5)
             // is the first dim one.
             EXPECT_EQ(alpha_from_end(draw_background(terminal, c, 29), 1), 193 / 255.0f);
             EXPECT_EQ(alpha_from_end(draw_background(terminal, c, 30), 1), 75 / 255.0f);
         }},
        // Scanlines every 17.28 px from 432 px down: 38 of them.
        {"terminal scanlines",
         [&] { EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Line>(draw_background(terminal, defaults(terminal), 0))), 38u); }},
        // The count clamps of the draw, wider than the sliders, with halves away from zero.
        {"racks 0 draws one rack",
         [&] { EXPECT_EQ(all_of<scene::PushLayer>(draw_background(rack, with(rack, {{"racks", 0}}), 0)).size(), 1u); }},
        {"racks 12",
         [&] { EXPECT_EQ(all_of<scene::PushLayer>(draw_background(rack, with(rack, {{"racks", 30}}), 0)).size(), 12u); }},
        {"nodes 100 draws 48",
         [&] { EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(draw_background(graph, with(graph, {{"nodes", 100}}), 0))), 48u); }},
        {"nodes 2.5 draws 3",
         [&] { EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(draw_background(graph, with(graph, {{"nodes", 2.5}}), 0))), 3u); }},
        {"nodes 2.4 draws 2",
         [&] {
             // all_of hands back pointers into the scene, so the scene is held in a local that
             // outlives them. The value 2.4 lies below the slider's minimum of 6 and rounds to 2,
             // the smallest network in which a node has a neighbour.
             const auto s = draw_background(graph, with(graph, {{"nodes", 2.4}}), 0);
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(s)), 2u);
             // Each node's neighbour is the other: the same edge twice.
             const auto lines = all_of<scene::StrokeCmd>(s);
             // Guards the two index accesses below. It also shows that no stroke other than the
             // edges is drawn in this scene.
             ASSERT_EQ(lines.size(), 2u);
             const auto a = std::get<scene::Line>(lines[0]->shape), b = std::get<scene::Line>(lines[1]->shape);
             // The first edge runs from one node to the other and the second runs back, so start
             // and end are swapped. Exact equality works because both lines use the same two node
             // centres.
             EXPECT_EQ(a.p0, b.p1);
             EXPECT_EQ(a.p1, b.p0);
         }},
        // Frame 0 is a beat peak: every node at e = 0.5 + 0.5 h, so g ≥ 0.3 + 0.2 + 0.14.
        {"node peak at frame 0",
         [&] {
             const auto s = draw_background(graph, defaults(graph), 0);
             for (const auto* f : all_of<scene::Fill>(s))
                 if (std::holds_alternative<scene::Circle>(f->shape)) {
                     // The lower limit 0.64 times 255 is 163.2, stored as 163, which reads back as
                     // 0.639. The bound of 0.63 leaves room for that rounding.
                     EXPECT_GE(solid(f->brush)->a, 0.63f);
                 }
         }},
        // Odd rows drop their last key: with 2 columns, 2 + 1 + 2 + 1 + 2 caps.
        {"keyboard cols 2",
         [&] {
             const auto s = draw_background(keyboard, with(keyboard, {{"cols", 2}}), 0);
             // Only rounded rectangles in the default Keycap colour #10151f are counted, which
             // keeps any other rounded shape out of the total. Five rows alternate 2 and 1 keys,
             // giving 8.
             EXPECT_EQ((count_shapes<scene::Fill, scene::RoundedRect>(s, Color::rgb8(0x10, 0x15, 0x1f))), 8u);
         }},
        {"keyboard 14 columns",
         [&] {
             const auto s = draw_background(keyboard, defaults(keyboard), 0);
             // The same five rows at the default 14 columns: three full rows make 42 and two short
             // rows of 13 make 26, so 68 caps.
             EXPECT_EQ((count_shapes<scene::Fill, scene::RoundedRect>(s, Color::rgb8(0x10, 0x15, 0x1f))), 14u * 3 + 13 * 2);
         }},
        // Frame 0: ring 0 sits at the centre (not drawn); eight rings, spokes on rings 2, 4, 6 and 8.
        {"tunnel rings and spokes",
         [&] {
             const auto s = draw_background(tunnel, defaults(tunnel), 0);
             // The default of 9 rings gives indices 0 to 8, and index 0 is skipped at this frame.
             // The 16 lines are four spokes on each of the four even rings that remain.
             EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Rect>(s)), 8u);
             EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Line>(s)), 16u);
         }},
        // Fewer than 4 lines still draw 5 converging lines; at frame 0 the first cross line sits on the horizon (a = 0).
        {"hud lines 2",
         [&] {
             const auto s = draw_background(hud, with(hud, {{"lines", 2}}), 0);
             EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Line>(s)), 1u + 5);
         }},
        // Frame 0: an empty bar (no fill, no head glow) and the first of four ticks lit.
        {"compile bar at frame 0",
         [&] {
             const auto s = draw_background(compile, defaults(compile), 0);
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(s)), 4u);
             const Color fill = Color::rgb8(0x22, 0xd3, 0xee);
             // The colour match includes alpha, so this and the next check split the four ticks
             // into one lit and three dim. Both use the default Fill colour #22d3ee.
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(s, fill.with_alpha(217 / 255.0f))), 1u);
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(s, fill.with_alpha(54 / 255.0f))), 3u);
             // The base accounts for two of the nine fills. Pinning the total is what proves that
             // neither the bar's fill nor its head glow was drawn, as either would raise it.
             EXPECT_EQ(all_of<scene::Fill>(s).size(), 2 + 1 + 1 + 4 + 1u);  // base, sheen, track, ticks, vignette
         }},
        // Without colours everything is black: the base too.
        {"no colours",
         [&] {
             // An empty object rather than a null: the draw gets a valid configuration in which
             // every lookup fails. The first fill is the base, since it lies under everything
             // else.
             const auto s = draw_background(compile, nlohmann::json::object(), 0);
             EXPECT_EQ(*solid(all_of<scene::Fill>(s)[0]->brush), Color::black());
         }},
    };
    for (const auto& c : cases) {
        // The trace lasts for one pass of the loop and adds the case name to each failure inside
        // it. Without it, a failure in a shared helper would not tell which case caused it.
        SCOPED_TRACE(c.name);
        c.check();
    }
    (void)node;
}

// The rack layers are bounded to each rack and pixel-aligned within the frame.
TEST(TechPackDraw, RackLayersHugTheirRacks) {
    const auto& rack = component::testing::registered_background("bg-tec-server-rack");
    const auto s = draw_background(rack, rack.schema().default_config(), 0);
    const auto layers = all_of<scene::PushLayer>(s);
    // Five is the default of the racks setting, and each rack draws into one layer of its own.
    ASSERT_EQ(layers.size(), 5u);
    for (const auto* l : layers) {
        const auto r = std::get<scene::Rect>(l->clip);
        // A number equals its own floor or ceiling only when it is whole, so these two checks
        // demand that the left and right edges fall on pixel boundaries.
        EXPECT_EQ(r.x0, std::floor(r.x0));
        EXPECT_EQ(r.x1, std::ceil(r.x1));
        EXPECT_GE(r.x0, 0);
        EXPECT_LE(r.x1, 1920);
        // With five racks each has a share of 1920 / 5 = 384 px. A layer must be narrower than
        // that share, so one that covered the whole frame, or spilled over its neighbour's share
        // on both sides, would fail here.
        EXPECT_LT(r.width(), 1920 / 5.0);
        EXPECT_EQ(l->blend, scene::BlendMode(scene::Mix::Screen));
    }
}

}  // namespace
