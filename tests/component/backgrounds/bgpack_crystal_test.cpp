// The crystal pack: its manifest, the gem outline and the edge cases of its
// draws on the recorded scene.
#include "component/backgrounds/bgpack_crystal.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "component/backgrounds/kit.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace crystal = component::backgrounds::bgpack_crystal;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::registered_background;
using component::testing::with;

// Checks the crystal pack's rows against literals. The slider ranges given here are narrower or
// wider than what the draws accept; CountsAndClamps below holds the draws' own limits, so the two
// are changed separately.
TEST(CrystalPackManifest, MembersMatchTheTables) {
    // Numeric settings list default, minimum, maximum and step after the group. "count|Gem
    // count|Style|22|6|40|1" shows why the ranges need care: the slider goes up to 40, but the
    // draw stops at 22 gems.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-cry-gems", "Floating Gems",
         "Faceted gemstones drifting and slowly turning, each catching a hard light and sparkling on every beat.",
         "Crystal", "#22d3ee", {"mood:elegant", "mood:dreamy", "energy:mid", "format:music", "topic:luxury"}, 0.8,
         "count|Gem count|Style|22|6|40|1\nspin|Beats / turn|Motion|18|4|48|1\ngemA|Gem A|#22d3ee\n"
         "gemB|Gem B|#a855f7\ngemC|Gem C|#f472b6\nspark|Sparkle|#ffffff\nbgTop|Sky|#0a0420\nbgBot|Floor|#02010a"},
        {"bg-cry-prism", "Prism Dispersion",
         "A glass prism splitting a white beam into a fan of rainbow bands that flares wider on every beat.",
         "Crystal", "#a855f7",
         {"mood:elegant", "mood:mysterious", "energy:mid", "format:music", "topic:science", "topic:luxury"}, 0.85,
         "bands|Rainbow bands|Style|7|4|14|1\nspread|Spread|Style|0.55|0.2|1|0.05\nbeam|Beam|#ffffff\n"
         "glass|Prism glass|#9ca3af\nbg|Backdrop|#05030f"},
        {"bg-cry-shards", "Glass Shards",
         "Shattered glass shards drifting outward from the center as a bright light sweep crosses them on the beat.",
         "Crystal", "#38bdf8", {"mood:aggressive", "mood:elegant", "energy:high", "format:music", "topic:luxury"},
         0.85,
         "count|Shard count|Style|60|16|120|1\nglassA|Glass A|#38bdf8\nglassB|Glass B|#e0f2fe\n"
         "sweep|Light sweep|#ffffff\nbg|Backdrop|#040810"},
        {"bg-cry-holo", "Holographic Foil",
         "A liquid iridescent holographic foil sheet whose rainbow sheen slides and shifts hue on every beat.",
         "Crystal", "#f472b6",
         {"mood:dreamy", "mood:elegant", "energy:mid", "format:music", "topic:luxury", "topic:retro"}, 0.8,
         "bands|Foil bands|Style|60|16|120|1\nangle|Foil angle|Style|0.35|0|1|0.05\ntintA|Tint A|#f472b6\n"
         "tintB|Tint B|#38bdf8\nsheen|Sheen|#ffffff\nbg|Backdrop|#0a0614"},
        {"bg-cry-geode", "Crystal Geode",
         "Concentric rings of jagged crystal teeth ring a glowing amethyst core that breathes with the beat.",
         "Crystal", "#c084fc", {"mood:mysterious", "mood:elegant", "energy:mid", "format:music", "topic:luxury"},
         0.85,
         "rings|Tooth rings|Style|5|2|8|1\nteeth|Teeth / ring|Style|30|12|64|1\ncoreA|Core|#f0abfc\n"
         "coreB|Core glow|#c084fc\ncrystal|Crystal|#7c3aed\ntip|Tooth tip|#e9d5ff\nbg|Rock|#0c0518"},
        {"bg-cry-lattice", "Diamond Lattice",
         "A precise diamond lattice whose intersection nodes light up in a sparkle wave rolling on the beat.",
         "Crystal", "#5eead4",
         {"mood:elegant", "mood:focused", "energy:mid", "format:music", "format:podcast", "topic:luxury"}, 0.85,
         "cells|Lattice density|Style|12|5|24|1\nline|Lattice|#155e63\nnode|Node|#5eead4\nspark|Sparkle|#ffffff\n"
         "bgTop|Top|#03121a\nbgBot|Bottom|#010608"},
        {"bg-cry-refraction", "Caustic Refraction",
         "Overlapping wavy caustic light lines, like sun through water on glass, rippling and brightening on the "
         "beat.",
         "Crystal", "#7dd3fc",
         {"mood:dreamy", "mood:calm", "energy:low", "format:music", "format:podcast", "topic:water"}, 0.8,
         "lines|Caustic lines|Style|26|8|48|1\ndetail|Wave detail|Style|64|24|120|1\ncaustic|Caustic|#7dd3fc\n"
         "caustic2|Caustic 2|#a7f3d0\nbgTop|Deep|#021a2e\nbgBot|Floor|#01080f"},
        {"bg-cry-ice", "Frost Crystals",
         "Dendritic frost branches feathering out from seed points across cold glass, shimmering on the beat.",
         "Crystal", "#bae6fd",
         {"mood:elegant", "mood:calm", "energy:low", "format:music", "format:podcast", "topic:nature"}, 0.7,
         "seeds|Frost seeds|Style|9|3|16|1\nbranches|Branches / seed|Style|6|3|10|1\nfrost|Frost|#bae6fd\n"
         "frost2|Frost 2|#e0f2fe\nglow|Glow|#ffffff\nbgTop|Glass top|#071b2b\nbgBot|Glass bottom|#020a12"},
        {"bg-cry-facet-ball", "Faceted Sphere",
         "A jewel-cut faceted sphere spinning to the beat, throwing scattered gem-coloured light across the frame.",
         "Crystal", "#fb7185", {"mood:elegant", "mood:euphoric", "energy:mid", "format:music", "topic:luxury"}, 0.85,
         "spin|Beats / spin|Motion|14|4|48|1\nscatter|Scatter dots|Style|70|20|140|1\ngemA|Gem A|#fb7185\n"
         "gemB|Gem B|#38bdf8\nhi|Highlight|#ffffff\nbg|Backdrop|#0a0411"},
        {"bg-cry-quartz", "Quartz Bursts",
         "Bursts of slender tapered quartz needles radiating from points, flaring outward on every beat.", "Crystal",
         "#fde68a", {"mood:elegant", "mood:mysterious", "energy:mid", "format:music", "topic:luxury"}, 0.85,
         "points|Burst points|Style|7|2|14|1\nneedles|Needles / burst|Style|14|6|28|1\nneedleA|Needle A|#fde68a\n"
         "needleB|Needle B|#fca5a5\ntip|Tip glow|#ffffff\nbgTop|Top|#140a06\nbgBot|Bottom|#070302"},
    };
    component::testing::expect_manifest(crystal::members(), expected);
}

// Every vertex lies 0.82 to 1.18 radii from the origin at its own angle; one
// seed gives one outline; fewer than three sides draw a triangle.
TEST(CrystalPackGemPath, VerticesAndSeeds) {
    // A full turn, the step base for the vertex angles and the period of the wrap below.
    constexpr double kTau = 2 * std::numbers::pi;
    // Pairs of requested and expected side counts: 0 is raised to 3, while 3 and 7 stay as they
    // are.
    for (const auto& [n, sides] : {std::pair{0u, 3u}, std::pair{3u, 3u}, std::pair{7u, 7u}}) {
        // The arguments are side count, radius, rotation in radians and seed.
        const auto p = crystal::gem_path(n, 10, 0.3, 5);
        ASSERT_EQ(p.points.size(), sides);
        // One Move, a verb for each further vertex and a Close, which has no point of its own;
        // hence one verb more than points.
        ASSERT_EQ(p.verbs.size(), sides + 1);
        EXPECT_EQ(p.verbs.front(), scene::Path::Verb::Move);
        EXPECT_EQ(p.verbs.back(), scene::Path::Verb::Close);
        for (std::size_t j = 0; j < sides; ++j) {
            const double d = std::hypot(p.points[j].x, p.points[j].y);
            // The bounds are 0.82 and 1.18 times the radius of 10.
            EXPECT_GE(d, 8.2);
            EXPECT_LE(d, 11.8);
            // atan2 answers within −π to π while the vertex angles run on past π, so the
            // difference may be a whole turn off. For seven sides and j = 6 the vertex is at 5.686
            // rad, atan2 gives −0.598, and the difference of −6.283 wraps to 0.
            const double a = std::remainder(std::atan2(p.points[j].y, p.points[j].x) - 0.3 - kTau * j / sides, kTau);
            EXPECT_NEAR(a, 0, 1e-9);
        }
    }
    // The outline must depend on its arguments alone; otherwise a gem would change shape from
    // frame to frame.
    EXPECT_EQ(crystal::gem_path(5, 10, 0.3, 5), crystal::gem_path(5, 10, 0.3, 5));
    EXPECT_NE(crystal::gem_path(5, 10, 0.3, 5), crystal::gem_path(5, 10, 0.3, 6));
}

// A speed below 0.25 (or missing) acts as 0.25; every member ends with its
// vignette, black with a black backdrop when the backdrop colours do not parse.
TEST(CrystalPackDraw, SpeedFloorVignetteAndBlackBackdrop) {
    // Walks all members of the pack through four rules: low speeds share one picture, the last
    // fill is the vignette, unreadable backdrop colours turn black, and a canvas without height
    // gets no commands.
    struct Case {
        const char* id;
        // Opacity of the vignette's outermost stop, before qa() is applied.
        double strength;
        // The keys of the member's backdrop colours, one for a flat backdrop and two for a
        // gradient.
        std::vector<const char*> backdrop;
    };
    const Case cases[] = {
        {"bg-cry-gems", 0.7, {"bgTop", "bgBot"}},       {"bg-cry-prism", 0.78, {"bg"}},
        {"bg-cry-shards", 0.78, {"bg"}},                {"bg-cry-holo", 0.72, {"bg"}},
        {"bg-cry-geode", 0.82, {"bg"}},                 {"bg-cry-lattice", 0.74, {"bgTop", "bgBot"}},
        {"bg-cry-refraction", 0.75, {"bgTop", "bgBot"}}, {"bg-cry-ice", 0.7, {"bgTop", "bgBot"}},
        {"bg-cry-facet-ball", 0.82, {"bg"}},            {"bg-cry-quartz", 0.76, {"bgTop", "bgBot"}},
    };
    // Ties the table to the pack: adding a member without a row here stops the test before the
    // loop.
    ASSERT_EQ(std::size(cases), crystal::members().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto& bg = registered_background(c.id);
        // The first frame, one between beats, and one far along, where even a small difference in
        // speed has built up into a visible offset.
        for (std::uint32_t frame : {0u, 23u, 401u}) {
            const auto slow = draw_background(bg, with(bg, {{"speed", 0.25}}), frame);
            EXPECT_EQ(draw_background(bg, with(bg, {{"speed", 0}}), frame), slow);
            EXPECT_EQ(draw_background(bg, with(bg, {{"speed", -3}}), frame), slow);
            // Takes the key out instead of storing 0, to cover the fallback for an absent setting
            // as well.
            auto missing = bg.schema().default_config();
            missing.erase("speed");
            EXPECT_EQ(draw_background(bg, missing, frame), slow);
        }
        const auto drawn = draw_background(bg, bg.schema().default_config(), 7);
        const auto fills = all_of<scene::Fill>(drawn);
        // The vignette must be painted last to darken everything beneath it, so a fill added after
        // it fails here.
        const auto* vignette = std::get_if<scene::RadialGradient>(&fills.back()->brush);
        ASSERT_TRUE(vignette);
        EXPECT_EQ(vignette->stops.back().color.a, component::backgrounds::qa(c.strength));
        auto config = bg.schema().default_config();
        // All backdrop keys are spoiled together; with one colour still readable, a gradient
        // backdrop would not be black.
        for (const char* key : c.backdrop) config[key] = "not a colour";
        // The helper wants the opacity as a byte, so qa()'s fraction is scaled by 255 and rounded.
        component::testing::expect_black_backdrop(draw_background(bg, config, 7),
                                                  static_cast<std::uint8_t>(std::lround(
                                                      component::backgrounds::qa(c.strength) * 255)));
        // Height 0 must give an empty scene, without even the backdrop or the vignette.
        EXPECT_TRUE(draw_background(bg, bg.schema().default_config(), 0, 15, 1920, 0).empty());
    }
}

// These counters share one signature so that the Case table below can hold them as plain function
// pointers. They count by shape alone, so bodies are included: the prism's glass adds one path and
// the sphere adds one dot, which the table writes as "+ 1".
std::size_t paths(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Path>(s); }
std::size_t path_strokes(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Path>(s); }
std::size_t lines(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Line>(s); }
std::size_t dots(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Circle>(s); }
// Rectangles besides the three full-frame fills (backdrop, sheen, vignette).
std::size_t bands(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Rect>(s) - 3; }
// Points of the first stroked path.
std::size_t points(const scene::Scene& s) {
    // Looks at the first stroked path and no further, which is enough where the lines of a member
    // share one point count. Without a stroked path the answer is 0.
    for (const auto* c : all_of<scene::StrokeCmd>(s))
        if (const auto* p = std::get_if<scene::Path>(&c->shape)) return p->points.size();
    return 0;
}
// Soft glows: radial gradients over a square (the full-frame fills excepted).
std::size_t glows(const scene::Scene& s) {
    // A full-frame fill starts at x = 0, which is how the vignette, itself a radial gradient on a
    // rectangle, is kept out of the count.
    std::size_t n = 0;
    for (const auto* f : all_of<scene::Fill>(s))
        if (const auto* r = std::get_if<scene::Rect>(&f->shape))
            n += std::holds_alternative<scene::RadialGradient>(f->brush) && r->x0 != 0;
    return n;
}

// Counts are rounded, then kept to the member's bounds, which may lie beyond
// (or, for gems, below) the slider's.
TEST(CrystalPackDraw, CountsAndClamps) {
    // Draws the first frame with a few settings replaced and counts one kind of command. The
    // wanted numbers are written as products, such as seeds × branches × 9, so a failure shows
    // which factor moved.
    struct Case {
        const char* name;
        const char* id;
        // Laid over the default configuration; settings not named keep their defaults, so "geode
        // least teeth" still has five rings.
        std::vector<std::pair<const char*, nlohmann::json>> settings;
        std::size_t (*measure)(const scene::Scene&);
        std::size_t want;
        // Canvas size; the initialisers let the rows for the usual landscape frame leave it out.
        std::uint32_t w = 1920, h = 1080;
    };
    // Lattice example: 12 columns on 1920 pixels are 160 wide, and 1080 / 160 = 6.75 gives 6 whole
    // rows. So K = 15 + 9 = 24, and the two directions draw 2 × 49 = 98 lines. Nodes alternate
    // between 15 and 14 per row, here nine rows, making 4 × 15 + 5 × 14 = 130. In portrait a
    // column is 90 wide, 1920 / 90 gives 21 rows and K = 39.
    const Case cases[] = {
        {"gems capped", "bg-cry-gems", {{"count", 40}}, paths, 22},
        {"gems rounded", "bg-cry-gems", {{"count", 6.5}}, paths, 7},
        {"gems none", "bg-cry-gems", {{"count", 0}}, paths, 1},
        {"gems outlined", "bg-cry-gems", {}, path_strokes, 22},
        // On the beat, sparkles flash at 40 % of the pulse with intensity 0.
        {"sparkles on the beat", "bg-cry-gems", {{"intensity", 0}}, glows, 22},
        // Prism: the bands and the glass body.
        {"prism two bands", "bg-cry-prism", {{"bands", 1}}, paths, 2 + 1},
        {"prism most bands", "bg-cry-prism", {{"bands", 25}}, paths, 20 + 1},
        {"holo many bands", "bg-cry-holo", {{"bands", 150}}, bands, 150},
        {"holo most bands", "bg-cry-holo", {{"bands", 1e9}}, bands, 160},
        {"holo few bands", "bg-cry-holo", {{"bands", 0}}, bands, 4},
        {"geode least teeth", "bg-cry-geode", {{"teeth", 2}}, paths, 5 * 3},
        {"geode most rings", "bg-cry-geode", {{"rings", 9}}, paths, 8 * 30},
        // Diagonals: 2 (2K + 1) with K = (columns + 3) + (rows + 3).
        {"lattice lines", "bg-cry-lattice", {}, lines, 2 * (2 * 24 + 1)},
        {"lattice nodes", "bg-cry-lattice", {}, dots, 4 * 15 + 5 * 14},
        {"lattice coarsest", "bg-cry-lattice", {{"cells", 1}}, dots, 2 * 5 + 2 * 4},
        {"portrait lattice lines", "bg-cry-lattice", {}, lines, 2 * (2 * 39 + 1), 1080, 1920},
        {"portrait lattice nodes", "bg-cry-lattice", {}, dots, 12 * 15 + 12 * 14, 1080, 1920},
        // A sliver: 12 columns of a quarter pixel, rows kept to 8 per column
        // (not 4,320), nodes in rows −1 … 98.
        {"lattice rows on a sliver", "bg-cry-lattice", {}, dots, 50 * 15 + 50 * 14, 3, 1080},
        {"lattice lines on a sliver", "bg-cry-lattice", {}, lines, 2 * (2 * (15 + 99) + 1), 3, 1080},
        // Refraction: each line stroked twice.
        {"refraction lines", "bg-cry-refraction", {{"lines", 55}}, path_strokes, 2 * 55},
        {"refraction most lines", "bg-cry-refraction", {{"lines", 99}}, path_strokes, 2 * 60},
        {"refraction detail", "bg-cry-refraction", {{"detail", 150}}, points, 151},
        {"refraction least detail", "bg-cry-refraction", {{"detail", 0}}, points, 9},
        {"refraction most detail", "bg-cry-refraction", {{"detail", 500}}, points, 201},
        // Ice: a main line and eight spurs per branch.
        {"ice branches", "bg-cry-ice", {{"branches", 11}}, lines, 9 * 11 * 9},
        {"ice least", "bg-cry-ice", {{"seeds", 0}, {"branches", 0}}, lines, 1 * 3 * 9},
        {"ice most", "bg-cry-ice", {{"seeds", 20}, {"branches", 20}}, lines, 16 * 12 * 9},
        // Facet ball: the dots and the sphere body; always 64 facets.
        {"facet ball dots capped", "bg-cry-facet-ball", {{"scatter", 180}}, dots, 140 + 1},
        {"facet ball one dot", "bg-cry-facet-ball", {{"scatter", 0}}, dots, 1 + 1},
        {"facet ball facets", "bg-cry-facet-ball", {{"scatter", 0}}, paths, 64},
        {"quartz", "bg-cry-quartz", {{"points", 15}, {"needles", 30}}, paths, 15 * 30},
        {"quartz least", "bg-cry-quartz", {{"points", 0}, {"needles", 0}}, paths, 1 * 3},
        {"quartz most", "bg-cry-quartz", {{"points", 40}, {"needles", 40}}, paths, 16 * 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& bg = registered_background(c.id);
        auto config = bg.schema().default_config();
        // Values go in unchecked, beyond the slider range too, so the limits measured are those of
        // the draw.
        for (const auto& [k, v] : c.settings) config[k] = v;
        EXPECT_EQ(c.measure(draw_background(bg, config, 0, 15, c.w, c.h)), c.want);
    }
    // Sparkles fade out once pulse × (0.4 + 0.6 × intensity) ≤ 0.02: at full
    // intensity frame 8 of 15 leaves (7/15)^5 ≈ 0.022, frame 9 only 0.4^5 ≈ 0.010.
    const auto& gems = registered_background("bg-cry-gems");
    // The 22 sparkles share one pulse, so they vanish together between these two frames and not
    // one by one.
    EXPECT_EQ(glows(draw_background(gems, with(gems, {{"intensity", 1}}), 8)), 22u);
    EXPECT_EQ(glows(draw_background(gems, with(gems, {{"intensity", 1}}), 9)), 0u);
}

// Settings whose low values act as the floor: a spin below 1 as 1, a spread
// of 0 as 0.2.
TEST(CrystalPackDraw, LowSettingsActAsTheirFloor) {
    // Compares whole scenes for a low value and its floor, which shows that the two are
    // interchangeable in all they draw.
    struct Case {
        const char* id;
        const char* key;
        double low, floor;
    };
    // The floor need not be the slider's minimum: both spins have sliders starting at 4 but act as
    // low as 1. The holo angle is held at 0 in the same way.
    const Case cases[] = {
        {"bg-cry-gems", "spin", 0, 1},
        {"bg-cry-gems", "spin", -3, 1},
        {"bg-cry-facet-ball", "spin", 0.5, 1},
        {"bg-cry-prism", "spread", 0, 0.2},
        {"bg-cry-holo", "angle", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.key);
        const auto& bg = registered_background(c.id);
        // Frame 37 is about 2.5 beats in, so members that turn with the beat have moved and a
        // difference in spin would show.
        EXPECT_EQ(draw_background(bg, with(bg, {{c.key, c.low}}), 37),
                  draw_background(bg, with(bg, {{c.key, c.floor}}), 37));
    }
}

// The gem fill's gradient is given in the gem's own coordinates, since the
// outline is placed by a translation: it runs across the gem from corner to
// corner of its radius, wherever the gem floats.
TEST(CrystalPackDraw, GemGradientSpansTheGem) {
    // Reads the radius back from the gradient and checks the outline against it, so the case needs
    // neither the sizes nor the positions of the gems.
    const auto& bg = registered_background("bg-cry-gems");
    const auto s = draw_background(bg, bg.schema().default_config(), 0);
    std::size_t gems = 0;
    for (const auto* f : all_of<scene::Fill>(s)) {
        const auto* outline = std::get_if<scene::Path>(&f->shape);
        // Backdrop, glows and vignette are fills on rectangles; the gems are the filled paths.
        if (!outline) continue;
        ++gems;
        const auto& g = std::get<scene::LinearGradient>(f->brush);
        // The end point is (r, r), so its x is the gem's radius. The start is then required to be
        // the mirrored corner.
        const double r = g.end.x;
        EXPECT_GT(r, 0);
        EXPECT_EQ(g.start, (scene::Point{-r, -r}));
        EXPECT_EQ(g.end, (scene::Point{r, r}));
        // With a and d both 1 there is no scaling or turning in the placement. The gem's rotation
        // has to be in the outline's own points.
        EXPECT_EQ(f->transform.a, 1);
        EXPECT_EQ(f->transform.d, 1);
        // Repeats the 0.82 to 1.18 band of gem_path with r from the gradient, proving that
        // gradient and outline use the same radius.
        for (const auto& p : outline->points) {
            EXPECT_LE(std::hypot(p.x, p.y), 1.18 * r + 1e-9);
            EXPECT_GE(std::hypot(p.x, p.y), 0.82 * r - 1e-9);
        }
    }
    // Shows that the checks in the loop ran, and for all the default gems.
    EXPECT_EQ(gems, 22u);
}

// Rings turn in alternating directions, the innermost by +0.04 × beats × speed.
TEST(CrystalPackDraw, GeodeRingsTurnInTurn) {
    const auto& bg = registered_background("bg-cry-geode");
    // Frame 60 at 15 frames per beat: 4 beats, a turn of 0.16 rad.
    const auto first_tooth_angle = [&](int rings) {
        const auto s = draw_background(bg, with(bg, {{"rings", rings}}), 60);
        const auto fills = all_of<scene::Fill>(s);
        // The teeth are the paths filled with a linear gradient, whose end point gives the tooth's
        // direction from the centre (960, 540). The first one recorded belongs to the first ring
        // drawn.
        for (const auto* f : fills)
            if (const auto* g = std::get_if<scene::LinearGradient>(&f->brush); g && std::holds_alternative<scene::Path>(f->shape))
                return std::atan2(g->end.y - 540, g->end.x - 960);
        // Outside the range of atan2, so a scene without teeth cannot match either expected angle.
        return 99.0;
    };
    // 0.04 × 4 beats at the default speed gives 0.16. A single ring is the innermost one.
    EXPECT_NEAR(first_tooth_angle(1), 0.16, 1e-12);
    // With two rings the first tooth turns the other way, because rings are drawn from the
    // outermost inwards and the outer one is the odd one.
    EXPECT_NEAR(first_tooth_angle(2), -0.16, 1e-12);
}

// Odd bursts turn against even ones: at 4 tempo beats the first needle of
// burst 0 leans +0.24 rad beyond its offset and that of burst 1 −0.24.
TEST(CrystalPackDraw, QuartzBurstsTurnApart) {
    const auto& bg = registered_background("bg-cry-quartz");
    // Collects the needle directions in drawing order from their gradients, which run along the
    // needle. With two bursts of six, entries 0 to 5 are burst 0 and 6 to 11 are burst 1.
    const auto needle_angles = [&](std::uint32_t frame) {
        const auto s = draw_background(bg, with(bg, {{"points", 2}, {"needles", 6}}), frame);
        std::vector<double> out;
        for (const auto* f : all_of<scene::Fill>(s))
            if (const auto* g = std::get_if<scene::LinearGradient>(&f->brush);
                g && std::holds_alternative<scene::Path>(f->shape))
                out.push_back(std::atan2(g->end.y - g->start.y, g->end.x - g->start.x));
        return out;
    };
    // Both frames fall exactly on a beat, 0 and 4, so they match in pulse. Subtracting the still
    // angles removes each burst's own offset and leaves the turn: 0.06 rad per beat × 4 = 0.24.
    const auto still = needle_angles(0), turned = needle_angles(60);
    ASSERT_EQ(still.size(), 12u);
    ASSERT_EQ(turned.size(), 12u);
    // Each angle comes from atan2, so a needle that crosses ±π would seem to jump by a full turn;
    // the remainder takes that out.
    EXPECT_NEAR(std::remainder(turned[0] - still[0], 2 * std::numbers::pi), 0.24, 1e-9);
    EXPECT_NEAR(std::remainder(turned[6] - still[6], 2 * std::numbers::pi), -0.24, 1e-9);
}

// Angle 0 stacks horizontal bands from the bottom, angle 0.5 vertical bands
// from the left.
TEST(CrystalPackDraw, HoloBandDirection) {
    const auto& bg = registered_background("bg-cry-holo");
    // Bands are the fills with a placement of their own, and the first of them shows where the
    // stack begins. If there were none, the identity returned has a zero offset and fails the
    // checks on flat.
    const auto first_band = [&](double angle) {
        const auto s = draw_background(bg, with(bg, {{"angle", angle}, {"bands", 4}}), 0);
        for (const auto* f : all_of<scene::Fill>(s))
            if (f->transform != scene::Affine::identity()) return f->transform;
        return scene::Affine::identity();
    };
    const auto flat = first_band(0);
    // The placement's offset is the band's middle: (960, 1080), the centre of the bottom edge.
    EXPECT_NEAR(flat.e, 960, 1e-9);
    EXPECT_NEAR(flat.f, 1080, 1e-9);
    EXPECT_NEAR(flat.a, 1, 1e-12);  // no turn: the band runs along x
    const auto upright = first_band(0.5);
    // Now the middle of the left edge, (0, 540). The setting counts half turns, so 0.5 is 90
    // degrees.
    EXPECT_NEAR(upright.e, 0, 1e-9);
    EXPECT_NEAR(upright.f, 540, 1e-9);
    EXPECT_NEAR(upright.b, 1, 1e-12);  // a quarter turn: the band runs along y
}

// A hue drift a hair below zero (an intensity just past −0.72 on the first
// frame) puts the spectrum's fraction at exactly 1: the band takes the
// spectrum's first colour, as at a drift of 0, and no index past the last.
TEST(CrystalPackDraw, HoloSpectrumWrapsAtOne) {
    const auto& bg = registered_background("bg-cry-holo");
    // The drift on the first frame is 0.18 + 0.25 × intensity. Multiplying by 4 and by 0.25 is
    // exact in binary, so this intensity leaves a sum of one rounding step below zero, about
    // −2.8e−17.
    const double hair = -4 * std::nextafter(0.18, 1.0);
    // floor gives −1, and 1 minus so small a number rounds to exactly 1.0. Asserting it first
    // makes sure the arithmetic really reaches the edge before the drawn colours are compared.
    ASSERT_EQ(0.18 + 0.25 * hair - std::floor(0.18 + 0.25 * hair), 1.0);
    const auto band_colour = [&](double intensity) {
        const auto s = draw_background(bg, with(bg, {{"intensity", intensity}}), 0);
        for (const auto* f : all_of<scene::Fill>(s))
            if (f->transform != scene::Affine::identity()) return std::get<scene::Color>(f->brush);
        return scene::Color::transparent();
    };
    // At −0.72 the sum is exactly 0, which selects the first colour without any wrap and so serves
    // as the reference.
    EXPECT_EQ(band_colour(hair), band_colour(-0.72));
}

}  // namespace
