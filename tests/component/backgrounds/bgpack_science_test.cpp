// The science pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_science.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>

#include "clamped_motion.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace science = component::backgrounds::bgpack_science;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::registered_background;
using component::testing::with;

// Checks the science backgrounds by drawing them onto a recorded scene and counting the lines,
// paths and circles they leave there. The manifest is compared with a literal table, and the
// limits on speed and intensity go to a shared helper that is given the whole pack. The counts
// come from one table in which each row pairs settings with a counter and an expected number,
// mostly at or beyond a setting's limits. Two further tests look at the shape of the oscilloscope
// trace and at the cells of the petri view, where a plain count is not enough.
TEST(SciencePackManifest, MembersMatchTheTables) {
    // Some rows end in one more number after the settings string; the oscilloscope, circuit and
    // atom rows leave it out and so take the default of ExpectedBackground. The oscilloscope's
    // mode is a choice, not a slider: its default comes first, followed by value=label pairs, and
    // the draw code is tested below against the value, not the label.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-sci-molecule", "Molecule Orbit",
         "Ball-and-stick molecules rotating slowly near the frame edges, atoms breathing gently on the beat.",
         "Science", "#38bdf8", {"mood:focused", "mood:mysterious", "energy:low", "format:podcast", "topic:science"},
         0.5,
         "count|Molecules|Style|5|2|9|1\natomA|Atom A|#38bdf8\natomB|Atom B|#f472b6\nbond|Bonds|#93c5fd\n"
         "bgTop|Top|#0a1018\nbgBot|Bottom|#04070c",
         0.7},
        {"bg-sci-helix", "Double Helix",
         "A DNA double helix drifting up one side of the frame, its rungs glowing softly in sequence with the beat.",
         "Science", "#34d399", {"mood:focused", "mood:dreamy", "energy:low", "format:podcast", "topic:science"}, 0.55,
         "rungs|Rungs|Style|26|10|48|1\nstrandA|Strand A|#34d399\nstrandB|Strand B|#22d3ee\nrung|Rungs|#fbbf24\n"
         "bgTop|Top|#06120f\nbgBot|Bottom|#030806",
         0.8},
        {"bg-sci-constellation", "Constellation Chart",
         "Star points joined by faint chart lines on a deep sky, one constellation breathing brighter at a time.",
         "Science", "#a5b4fc",
         {"mood:dreamy", "mood:mysterious", "energy:low", "format:podcast", "topic:science", "topic:space"}, 0.5,
         "groups|Constellations|Style|5|2|8|1\nstars|Stars each|Style|6|3|9|1\nstar|Stars|#e0e7ff\n"
         "line|Chart lines|#6366f1\nbgTop|Sky top|#080a18\nbgBot|Sky bottom|#02030a",
         0.6},
        {"bg-sci-oscilloscope", "Oscilloscope",
         "A dark lab grid with a smooth phosphor trace — a sine or lissajous curve locked to the beat.", "Science",
         "#4ade80", {"mood:focused", "mood:gritty", "energy:mid", "format:podcast", "topic:science", "topic:tech"},
         0.6,
         "mode|Trace|Style|sine|sine=Sine,lissajous=Lissajous\ndivs|Grid divisions|Style|12|6|24|1\n"
         "trace|Trace|#4ade80\ngrid|Grid|#143a24\nbgTop|Top|#04140b\nbgBot|Bottom|#020a06"},
        {"bg-sci-benzene", "Benzene Lattice",
         "Faint hexagonal chemistry rings tiling outward from the center, pulsing gently in rings on the beat.",
         "Science", "#c084fc", {"mood:focused", "mood:calm", "energy:low", "format:podcast", "topic:science"}, 0.5,
         "rings|Lattice rings|Style|4|2|7|1\nhex|Hex lines|#c084fc\nnode|Nodes|#e9d5ff\nbgTop|Top|#0c0814\n"
         "bgBot|Bottom|#050309",
         0.7},
        {"bg-sci-flask", "Flask Bubbles",
         "Soft bubbles rising through a tinted reagent field, popping subtly just off the beat. Calm and chemical.",
         "Science", "#2dd4bf", {"mood:calm", "mood:playful", "energy:low", "format:podcast", "topic:science"}, 0.55,
         "count|Bubbles|Style|36|10|70|1\nbubble|Bubble|#5eead4\ntintTop|Tint top|#0a2622\n"
         "tintBot|Tint bottom|#04130f",
         0.8},
        {"bg-sci-circuit", "Circuit Traces",
         "PCB-style traces routing across a board, with slow pulses of light travelling along them on the beat.",
         "Science", "#22d3ee",
         {"mood:focused", "mood:mysterious", "energy:mid", "format:podcast", "topic:science", "topic:tech"}, 0.6,
         "traces|Traces|Style|14|6|26|1\ntrace|Trace|#155e5e\npulse|Pulse|#22d3ee\npad|Pads|#67e8f9\n"
         "bgTop|Board top|#03120f\nbgBot|Board bottom|#010807"},
        {"bg-sci-atom", "Atom Shells",
         "Concentric electron-shell rings around an off-center nucleus, electrons orbiting locked to the beat.",
         "Science", "#f59e0b",
         {"mood:focused", "mood:mysterious", "energy:mid", "format:podcast", "topic:science", "topic:space"}, 0.55,
         "shells|Shells|Style|4|2|6|1\nnucleus|Nucleus|#f59e0b\nshell|Shells|#3b82f6\nelectron|Electrons|#93c5fd\n"
         "bgTop|Top|#0a0d18\nbgBot|Bottom|#04060c"},
        {"bg-sci-vectorfield", "Vector Field",
         "A calm grid of tiny arrows reorienting in slow waves, their length swelling gently on the beat.", "Science",
         "#60a5fa", {"mood:focused", "mood:calm", "energy:low", "format:podcast", "topic:science"}, 0.5,
         "cols|Columns|Style|16|6|24|1\narrow|Arrows|#60a5fa\naccent|Accent|#a78bfa\nbgTop|Top|#080c16\n"
         "bgBot|Bottom|#04060c",
         0.7},
        {"bg-sci-petri", "Petri Glow",
         "A soft microscope view of cells drifting and dividing very slowly, membranes shimmering on the beat.",
         "Science", "#a3e635", {"mood:dreamy", "mood:calm", "energy:low", "format:podcast", "topic:science"}, 0.5,
         "count|Cells|Style|18|6|36|1\ncell|Cell|#a3e635\nnucleus|Nucleus|#d9f99d\nbgTop|Medium top|#0c1408\n"
         "bgBot|Medium bottom|#060a04",
         0.6},
    };
    component::testing::expect_manifest(science::members(), expected);
}

// A speed below 0.25 (or missing) acts as 0.25; an intensity outside 0..1 as
// the nearest bound.
TEST(SciencePackDraw, SpeedFloorAndIntensityBounds) { component::testing::expect_clamped_motion(science::members()); }

// Counts straight strokes only, which are bonds, rungs, chart lines, grid lines or arrow parts
// depending on the member. Curves and polygons are recorded as paths and fall to the next helper.
std::size_t lines(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Line>(s); }
// Only stroked paths count; a filled path is a different command and is left out.
std::size_t paths(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Path>(s); }
// Stroked circles: bubbles, electron shells and cell membranes.
std::size_t rings(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Circle>(s); }
// Filled circles: atoms, electrons and nuclei. A glow drawn as a filled circle would be counted
// too and would upset the molecule and electron numbers.
std::size_t dots(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Circle>(s); }
// Used to hold the circuit at zero layers, so wrapping its traces in a layer makes that row fail.
std::size_t layers(const scene::Scene& s) { return all_of<scene::PushLayer>(s).size(); }
// Molecules: one central atom and one outer atom per bond.
std::size_t molecules(const scene::Scene& s) { return dots(s) - lines(s); }

// Counts are rounded, then kept to the member's bounds.
TEST(SciencePackDraw, CountsAndClamps) {
    // Settings is a list because some rows need two keys at once, and an empty list means the
    // defaults. The counters capture nothing, so a plain function pointer is enough for them.
    struct Case {
        const char* name;
        const char* id;
        std::vector<std::pair<const char*, nlohmann::json>> settings;
        std::size_t (*measure)(const scene::Scene&);
        std::size_t want;
        // Only the last two rows give a size. On the 3 px sliver a column is 0.1875 px wide, and
        // square cells would need 1080 / 0.1875 = 5,760 rows, so the limit of 8 × 16 = 128
        // applies. In portrait the 29th row would be centred at 28.5 × 67.5 = 1923.75, just below
        // 1920, which leaves 28.
        std::uint32_t w = 1920, h = 1080;
    };
    // The limits in the draw code are wider than the sliders: molecules run from 2 to 9 on the
    // slider but are kept to 1 to 12, and rungs from 10 to 48 against 4 to 64. A count of 2.5
    // rounds up to 3. One constellation of two stars is the least chart, hence one line; the most
    // is 12 of 12 stars, 132 lines. A block of ten hexagon rings is 21 × 21 = 441 cells, of which
    // 181 remain. Thirty columns of 64 px have a 17th row centred at 1056, still inside the frame.
    const Case cases[] = {
        {"molecules half", "bg-sci-molecule", {{"count", 2.5}}, molecules, 3},
        {"molecules none", "bg-sci-molecule", {{"count", 0}}, molecules, 1},
        {"molecules many", "bg-sci-molecule", {{"count", 20}}, molecules, 12},
        {"rungs few", "bg-sci-helix", {{"rungs", 1}}, lines, 4},
        {"rungs many", "bg-sci-helix", {{"rungs", 100}}, lines, 64},
        // Chart lines: S − 1 per constellation.
        {"chart defaults", "bg-sci-constellation", {}, lines, 5 * 5},
        {"chart least", "bg-sci-constellation", {{"groups", 0}, {"stars", 1}}, lines, 1},
        {"chart most", "bg-sci-constellation", {{"groups", 30}, {"stars", 30}}, lines, 12 * 11},
        // Grid: D + 1 lines each way and two axes.
        {"scope defaults", "bg-sci-oscilloscope", {}, lines, 13 + 13 + 2},
        {"scope coarse", "bg-sci-oscilloscope", {{"divs", 1}}, lines, 3 + 3 + 2},
        {"scope trace twice", "bg-sci-oscilloscope", {}, paths, 2},
        // Hexagons: a 3 × 3 block at one ring; at ten, the cells more than a
        // hexagon outside the frame are dropped.
        {"benzene one ring", "bg-sci-benzene", {{"rings", 0}}, paths, 9},
        {"benzene ten rings", "bg-sci-benzene", {{"rings", 20}}, paths, 181},
        {"bubbles few", "bg-sci-flask", {{"count", 0}}, rings, 2},
        {"bubbles many", "bg-sci-flask", {{"count", 100}}, rings, 90},
        {"traces few", "bg-sci-circuit", {{"traces", 1}}, paths, 2},
        {"traces many", "bg-sci-circuit", {{"traces", 50}}, paths, 40},
        {"circuit without layer", "bg-sci-circuit", {}, layers, 0},
        {"shells few", "bg-sci-atom", {{"shells", 0}}, rings, 1},
        {"shells many", "bg-sci-atom", {{"shells", 10}}, rings, 8},
        // Four shells carry 1, 2, 3 and 1 electrons, then the nucleus.
        {"electrons", "bg-sci-atom", {}, dots, 7 + 1},
        // Arrows: a shaft and two barbs each; 16 columns of 120 px give 9 rows.
        {"arrows defaults", "bg-sci-vectorfield", {}, lines, 3 * 16 * 9},
        // Two columns of 960 px: the second row's centre lies below the frame.
        {"arrows few", "bg-sci-vectorfield", {{"cols", 1}}, lines, 3 * 2 * 1},
        {"arrows many", "bg-sci-vectorfield", {{"cols", 40}}, lines, 3 * 30 * 17},
        // A sliver of a frame: rows are kept to 8 per column (not 5,760).
        {"arrows on a sliver", "bg-sci-vectorfield", {}, lines, 3 * 16 * 128, 3, 1080},
        // Portrait: 29 rows of 67.5 px, the last one centred below the frame.
        {"portrait arrows", "bg-sci-vectorfield", {}, lines, 3 * 16 * 28, 1080, 1920},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& bg = registered_background(c.id);
        // Starts from the member's own defaults, so a row states only what it changes and its
        // other numbers depend on the manifest: "electrons" relies on four shells, "arrows on a
        // sliver" on 16 columns.
        auto config = bg.schema().default_config();
        for (const auto& [k, v] : c.settings) config[k] = v;
        // The size comes after the frame and the 15 in the argument list, so both have to be
        // written out. Every row is drawn at frame 0, and the expected counts are stated for that
        // frame.
        EXPECT_EQ(c.measure(draw_background(bg, config, 0, 15, c.w, c.h)), c.want);
    }
}

// Only the exact text "lissajous" gives the figure, which starts at the centre;
// the sine trace starts at the left edge.
TEST(SciencePackDraw, OscilloscopeModes) {
    const auto& bg = registered_background("bg-sci-oscilloscope");
    // Takes the mode as JSON and not as a string so that a value of the wrong type can be passed
    // as well.
    const auto first_x = [&](nlohmann::json mode) {
        const auto s = draw_background(bg, with(bg, {{"mode", mode}}), 0);
        const auto strokes = all_of<scene::StrokeCmd>(s);
        // The trace has to be the last stroke drawn: the grid and axes are lines, and std::get
        // would throw on one of them. The trace is stroked twice, and this reads the later of the
        // two.
        return std::get<scene::Path>(strokes.back()->shape).points.front().x;
    };
    // Half of 1920. Both starting points are compared exactly, which works because they are whole
    // numbers at frame 0.
    EXPECT_EQ(first_x("lissajous"), 960);
    EXPECT_EQ(first_x("sine"), 0);
    // The comparison is case-sensitive, so the label shown to the user does not select the figure;
    // any value not recognised gives the sine.
    EXPECT_EQ(first_x("Lissajous"), 0);
    EXPECT_EQ(first_x(""), 0);
    // A number must neither throw nor stop the draw, although the setting is meant to hold text.
    EXPECT_EQ(first_x(3), 0);
}

// Petri cells split into two lobes only past a tenth of their radius; every
// lobe has a membrane and a nucleus.
TEST(SciencePackDraw, PetriLobes) {
    const auto& bg = registered_background("bg-sci-petri");
    // Each pair is the count asked for and the cells expected: 0 is raised to 2, 18 stays, and 60
    // is cut to 48, again wider than the slider's 6 to 36.
    for (const auto& [count, cells] : {std::pair{0, 2}, std::pair{18, 18}, std::pair{60, 48}}) {
        const auto s = draw_background(bg, with(bg, {{"count", count}}), 0);
        // How many cells are split at this frame is left open, so the test gives a range: one
        // membrane for a whole cell, two for a split one. For 18 cells that is 18 to 36. The casts
        // keep the comparison unsigned on both sides.
        EXPECT_GE(rings(s), static_cast<std::size_t>(cells));
        EXPECT_LE(rings(s), static_cast<std::size_t>(2 * cells));
        // One nucleus for each membrane holds whatever the number of split cells, so this check is
        // exact where the two above are not.
        EXPECT_EQ(dots(s), rings(s));
    }
}

}  // namespace
