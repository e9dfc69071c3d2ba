// The minimal pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_minimal.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace minimal = component::backgrounds::bgpack_minimal;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Works on the pack's own members() table and draws nothing, whereas the draw cases below fetch
// their backgrounds by id. The expected rows are literals, so a setting changed in the pack has to
// be changed here as well.
TEST(MinimalBackgroundPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // The tag list shared by the Floating Orb and Slow Color Wash rows; an edit here changes what
    // both members are expected to carry. The views refer to string literals, which live for the
    // whole program.
    const T dreamy = {"mood:calm", "mood:dreamy", "energy:low", "format:podcast", "format:music"};
    // The last string of a row holds one setting per line, its fields divided by '|'. A colour has
    // key, label and default. A numeric setting has key, label, group, default and then its lowest
    // and highest value: density is 22 within 8 to 40, the same bounds the dot grid case finds in
    // the drawing.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-min-breathing-gradient", "Breathing Gradient",
         "A smooth two-colour gradient that slowly breathes brightness with the tempo. The quietest possible backdrop "
         "for talk.",
         "Minimal", "#6366f1", {"mood:calm", "mood:focused", "energy:low", "format:podcast", "format:music"}, 0.4,
         "top|Top|#1e2244\nbottom|Bottom|#0a0c1a\nglow|Breath tint|#6366f1\nbreath|Breath depth|Motion|0.4|0|1|0.05"},
        {"bg-min-soft-bokeh", "Soft Bokeh",
         "A few large out-of-focus light circles drifting slowly, with a gentle pulse on the beat. Warm and "
         "unobtrusive.",
         "Minimal", "#fbbf24", {"mood:calm", "mood:warm", "energy:low", "format:podcast", "format:music"}, 0.4,
         "bg|Background|#0c0e16\nbokehA|Bokeh A|#fbbf24\nbokehB|Bokeh B|#f472b6\npulse|Beat pulse|Motion|0.35|0|1|0.05"},
        {"bg-min-floating-orb", "Floating Orb",
         "One soft glowing orb gently bobbing and swelling with the tempo. Calm focal point, easy on the eye.",
         "Minimal", "#38bdf8", dreamy, 0.4,
         "bg|Background|#080a12\norb|Orb|#38bdf8\nhalo|Halo|#a78bfa\nswell|Swell|Motion|0.4|0|1|0.05\n"
         "bob|Bob|Motion|0.4|0|1|0.05"},
        {"bg-min-dot-grid-pulse", "Dot Grid Pulse",
         "A faint, evenly-spaced dot grid where dots gently brighten in a slow wave that rides the beat. Clean and "
         "modern.",
         "Minimal", "#22d3ee",
         {"mood:focused", "mood:calm", "energy:mid", "format:podcast", "format:music", "topic:tech"}, 0.4,
         "bg|Background|#0a0d14\ndot|Dots|#22d3ee\ndensity|Grid density|Style|22|8|40|1\n"
         "wave|Wave depth|Motion|0.5|0|1|0.05"},
        {"bg-min-wave-lines", "Wave Lines",
         "A few thin horizontal sine lines slowly undulating with the tempo. Quiet, elegant motion that never "
         "distracts.",
         "Minimal", "#a78bfa", {"mood:calm", "mood:elegant", "energy:low", "format:podcast", "format:music"}, 0.4,
         "bg|Background|#0b0c18\nlineA|Line A|#a78bfa\nlineB|Line B|#38bdf8\namp|Wave amplitude|Motion|0.4|0|1|0.05"},
        {"bg-min-mesh-drift", "Mesh Gradient Drift",
         "Several soft colour blobs blended into a smooth mesh, slowly drifting with a subtle beat swell. Trendy and "
         "calm.",
         "Minimal", "#f472b6", {"mood:dreamy", "mood:calm", "energy:low", "format:podcast", "format:music"}, 0.4,
         "bg|Background|#0d0a14\nc1|Color 1|#f472b6\nc2|Color 2|#818cf8\nc3|Color 3|#34d399\n"
         "drift|Drift depth|Motion|0.5|0|1|0.05"},
        {"bg-min-single-ring", "Single Ring",
         "One thin, elegant ring slowly rotating and breathing on the tempo. Minimalist geometry for a clean talk "
         "backdrop.",
         "Minimal", "#e2e8f0", {"mood:elegant", "mood:focused", "energy:low", "format:podcast", "format:music"}, 0.4,
         "bg|Background|#0a0a0f\nring|Ring|#e2e8f0\naccent|Accent glow|#64748b\nbreath|Ring breath|Motion|0.4|0|1|0.05"},
        {"bg-min-soft-noise-wash", "Soft Noise Wash",
         "A calm grainy gradient that slowly shifts hue across the song with a gentle beat lift. Textured but never "
         "busy.",
         "Minimal", "#94a3b8", {"mood:calm", "mood:nostalgic", "energy:low", "format:podcast", "format:music"}, 0.4,
         "a|Wash A|#1b2438\nb|Wash B|#2a1f38\nc|Wash C|#13202a\ngrain|Grain|Style|0.4|0|1|0.05"},
        {"bg-min-calm-horizon", "Calm Horizon",
         "A minimal horizon line with a soft sun/glow that breathes gently on the beat. Serene and grounded.",
         "Minimal", "#fb923c",
         {"mood:calm", "mood:warm", "energy:low", "format:podcast", "format:music", "topic:nature"}, 0.4,
         "sky|Sky|#1a1430\nground|Ground|#070510\nsun|Sun glow|#fb923c\nbreath|Sun breath|Motion|0.4|0|1|0.05\n"
         "horizon|Horizon height|Style|0.62|0.4|0.8|0.02"},
        {"bg-min-slow-color-wash", "Slow Color Wash",
         "A full-frame colour slowly cycling through a tasteful palette, nudged forward by each beat. Pure, quiet "
         "colour.",
         "Minimal", "#7dd3fc", dreamy, 0.4,
         "c1|Color 1|#1e3a5f\nc2|Color 2|#3b2f5e\nc3|Color 3|#1f4a47\nc4|Color 4|#4a2f4e\n"
         "nudge|Beat nudge|Motion|0.4|0|1|0.05"},
    };
    component::testing::expect_manifest(minimal::members(), expected);
}

// Counts filled circles only, so a stroked circle such as the single ring's outline is left out.
// The dot grid and the grain are measured this way.
std::size_t circle_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Circle>(s); }

// The scene of `bg` at song progress `progress` (the other helpers draw at 0).
scene::Scene draw_at_progress(const component::Background& bg, const nlohmann::json& config, std::uint32_t frame,
                              double progress) {
    // Static, so the font context is built on the first call and reused by the later ones.
    static text::FontCtx fonts;
    // Progress is handed over on its own and not derived from the frame. A caller can therefore
    // hold the frame, and with it the beat pulse, and move only the position in the song. The time
    // is frame / 30.0, so frame 6 is at 0.2 s, and a beat lasts 15 frames.
    const component::DrawCtx ctx{config, fonts, frame / 30.0, 10, progress, 1920, 1080, frame, 30, 15};
    scene::Scene s;
    bg.draw(s, ctx);
    return s;
}

TEST(MinimalBackgroundPackDraw, EdgeCases) {
    const auto& breathing = component::testing::registered_background("bg-min-breathing-gradient");
    const auto& dots = component::testing::registered_background("bg-min-dot-grid-pulse");
    const auto& lines = component::testing::registered_background("bg-min-wave-lines");
    const auto& ring = component::testing::registered_background("bg-min-single-ring");
    const auto& noise = component::testing::registered_background("bg-min-soft-noise-wash");
    const auto& horizon = component::testing::registered_background("bg-min-calm-horizon");
    const auto& wash = component::testing::registered_background("bg-min-slow-color-wash");
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // One hundredth of the 1080-pixel canvas height. Stroke widths and the ring radius are
    // expected as multiples of it: 26 × 10.8 = 280.8.
    const double u = 10.8;

    struct Case {
        const char* name;
        // The checks return void because the ASSERT macros of GoogleTest leave the current
        // function with a plain return. A failed ASSERT thus ends its own case, and the loop below
        // goes on with the next.
        std::function<void()> check;
    };
    const Case cases[] = {
        // Density is clamped to 8..40 before rounding; (n + 1) columns by (ceil(h / d) + 1) rows.
        {"dot grid density",
         [&] {
             // At density 22 the spacing is 1920 / 22 = 87.3 pixels, and 1080 / 87.3 = 12.4 rounds
             // up to 13, which gives 23 columns by 14 rows. Settings 3, 7.5 and -3 all act as 8:
             // the spacing is 240, 4.5 rounds up to 5, and 9 × 6 dots are drawn.
             const std::pair<double, std::size_t> table[] = {
                 {3, 9 * 6}, {7.5, 9 * 6}, {22, 23 * 14}, {40.4, 41 * 24}, {1e9, 41 * 24}, {-3, 9 * 6}};
             for (const auto& [density, expected] : table)
                 EXPECT_EQ(circle_fills(draw_background(dots, with(dots, {{"density", density}}), 5)), expected)
                     << density;
         }},
        // A 3-pixel-wide canvas holds the grid to rows 0 … 4 × 41 instead of 590k dots.
        {"dot grid on a thin canvas",
         [&] {
             // The spacing follows the width: 3 / 40 = 0.075 pixels, which over a height of 1080
             // would ask for 14,401 rows of 41 dots. The limit keeps 165 of them.
             const auto s = draw_background(dots, with(dots, {{"density", 40}}), 0, 15, 3, 1080);
             EXPECT_EQ(circle_fills(s), 165u * 41);
             const auto fills = all_of<scene::Fill>(s);
             // The fill at index 1 has to be a dot already, since std::get throws on another
             // shape. Its radius of 0.6 is eight times the 0.075 spacing, so here the dots
             // overlap.
             EXPECT_EQ(std::get<scene::Circle>(fills[1]->shape).radius, 0.6);
         }},
        // Wave depth 0: every dot at a steady alpha 0.06 (15/255).
        {"dot grid without wave",
         [&] {
             const auto s = draw_background(dots, with(dots, {{"wave", 0}}), 7);
             for (const auto* f : all_of<scene::Fill>(s))
                 if (std::holds_alternative<scene::Circle>(f->shape)) {
                     // Exact equality works on the float because the expected alpha is a whole
                     // 8-bit level: 0.06 × 255 = 15.3, which becomes 15.
                     EXPECT_EQ(solid(f->brush)->a, 15 / 255.0f);
                 }
         }},
        // Frame 0 starts mid-breath: β = 0.4 × 0.5, glow alpha 0.068 → 17/255; breath 0 keeps 0.04 → 10/255.
        {"breathing glow at frame 0",
         [&] {
             const std::pair<double, float> table[] = {{0.4, 17 / 255.0f}, {0, 10 / 255.0f}};
             for (const auto& [depth, alpha] : table) {
                 const auto fills = all_of<scene::Fill>(draw_background(breathing, with(breathing, {{"breath", depth}}), 0));
                 // Fatal, because the glow is read at index 2 and must not be looked up in a
                 // shorter list.
                 ASSERT_EQ(fills.size(), 4u);
                 const auto& glow = std::get<scene::RadialGradient>(fills[2]->brush);
                 EXPECT_EQ(glow.stops[0].color.a, alpha);
                 EXPECT_EQ(glow.start_center, (scene::Point{960, 0.46 * 1080}));
                 // The radius follows the canvas width (0.6 × 1920 = 1152) while the centre's y
                 // follows the height (0.46 × 1080 = 496.8). A change to either rule shows up on
                 // its own line.
                 EXPECT_FLOAT_EQ(glow.end_radius, 0.6f * 1920);
             }
         }},
        // Amplitude 0 lays the five lines flat at 0.26 h … 0.74 h.
        {"flat wave lines",
         [&] {
             const auto strokes = all_of<scene::StrokeCmd>(draw_background(lines, with(lines, {{"amp", 0}}), 9));
             ASSERT_EQ(strokes.size(), 5u);
             for (int i = 0; i < 5; ++i) {
                 const auto& path = std::get<scene::Path>(strokes[i]->shape);
                 ASSERT_EQ(path.points.size(), 49u);
                 for (const auto& p : path.points) EXPECT_EQ(p.y, 1080 * (0.5 + 0.12 * (i - 2)));
                 EXPECT_EQ(strokes[i]->style.width, 0.22 * u);
             }
         }},
        // Frame 0: the bead stands right of the centre on the ring, at full pulse.
        {"ring bead at frame 0",
         [&] {
             const auto s = draw_background(ring, defaults(ring), 0);
             // 280.8 × (1 + 0.4 × 0.055) = 286.98 pixels. The 0.4 is the default breath setting,
             // so a new default in the manifest moves this radius.
             const double S = 26 * u * (1 + 0.4 * (0.03 + 0.05 * 0.5));
             const auto strokes = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(strokes.size(), 1u);
             EXPECT_EQ(std::get<scene::Circle>(strokes[0]->shape).radius, S);
             const auto fills = all_of<scene::Fill>(s);
             // The bead is found from the end of the list, as the last fill but one. A fill added
             // after it in the drawing would shift this index, and the pulse period case below
             // relies on the same position.
             const auto& bead = std::get<scene::RadialGradient>(fills[fills.size() - 2]->brush);
             EXPECT_EQ(bead.start_center, (scene::Point{960 + S, 540}));
             EXPECT_EQ(bead.stops[0].color.a, 105 / 255.0f);  // 0.35 + 0.15 × 0.4 = 0.41
         }},
        // The wash follows the song: progress 0 and 1 give the same picture, and the speed changes nothing.
        {"noise wash over the song",
         [&] {
             // Both pictures use frame 6, so beat and grain are alike and only the position in the
             // song differs.
             EXPECT_EQ(draw_at_progress(noise, defaults(noise), 6, 0), draw_at_progress(noise, defaults(noise), 6, 1));
             EXPECT_EQ(draw_at_progress(noise, with(noise, {{"speed", 0.25}}), 6, 0.3),
                       draw_at_progress(noise, with(noise, {{"speed", 4}}), 6, 0.3));
             // Halfway through the song the picture must differ. Without this line the two
             // equalities above would also hold for a wash that ignored progress.
             EXPECT_NE(draw_at_progress(noise, defaults(noise), 6, 0), draw_at_progress(noise, defaults(noise), 6, 0.5));
             // Wash A on top at the start, before any pulse lift moves it far.
             const auto fills = all_of<scene::Fill>(draw_at_progress(noise, defaults(noise), 7, 0));
             const Color top = *solid(fills[0]->brush), a = Color::rgb8(0x1b, 0x24, 0x38);
             // The tolerance is one 8-bit colour level, which leaves room for rounding and for the
             // small lift left at frame 7 of the beat.
             EXPECT_NEAR(top.r, a.r, 1 / 255.0f);
             EXPECT_NEAR(top.g, a.g, 1 / 255.0f);
             EXPECT_NEAR(top.b, a.b, 1 / 255.0f);
             // Grain is drawn as filled circles, and grain 0 leaves them out altogether instead of
             // drawing them transparent.
             EXPECT_EQ(circle_fills(draw_at_progress(noise, with(noise, {{"grain", 0}}), 7, 0)), 0u);
             EXPECT_EQ(circle_fills(draw_at_progress(noise, defaults(noise), 7, 0)), 240u);
         }},
        // The horizon is held to 0.4..0.8 of the height: the ground starts there.
        {"horizon clamp",
         [&] {
             // The outer two settings lie beyond the limits and land on 432 and 864; 0.62 lies
             // inside and passes through as 669.6.
             const std::pair<double, double> table[] = {{0.1, 0.4 * 1080}, {0.62, 0.62 * 1080}, {0.95, 0.8 * 1080}};
             for (const auto& [setting, y] : table) {
                 const auto fills = all_of<scene::Fill>(draw_background(horizon, with(horizon, {{"horizon", setting}}), 3));
                 bool ground = false;
                 // The ground is recognised as a solid rectangle that starts below the top edge,
                 // which passes over a full-frame one at y = 0. The flag makes the case fail if no
                 // such rectangle was drawn, as the loop alone would then check nothing.
                 for (const auto* f : fills)
                     if (const auto* r = std::get_if<scene::Rect>(&f->shape); r && solid(f->brush) && r->y0 > 0) {
                         EXPECT_EQ(*r, (scene::Rect{0, y, 1920, 1080}));
                         ground = true;
                     }
                 EXPECT_TRUE(ground) << setting;
             }
         }},
        // A tiny negative phase (an unresolved negative speed, no nudge) rounds fract to 1: the palette wraps to c1.
        {"colour wash wraps its palette",
         [&] {
             // Doubles just below 1 are about 1.1e-16 apart, so 1 - 1e-17 rounds to exactly 1.
             // Scaled to four colours that is position 4, one past the last index, and it has to
             // wrap to the first. Frame 1 is used because frame 0 would give a phase of zero.
             const auto fills =
                 all_of<scene::Fill>(draw_background(wash, with(wash, {{"speed", -1e-17}, {"nudge", 0}}), 1));
             EXPECT_EQ(*solid(fills[0]->brush), Color::rgb8(0x1e, 0x3a, 0x5f));
             EXPECT_EQ(fills.size(), 3u);  // no glow without a nudge
         }},
        // The beat pulse follows frames_per_beat alone: at speed 4, frame 7 of a 15-frame beat the bead's
        // alpha is 0.35 + 0.15 × (8/15)³ × 0.4 → 92/255 (a speed-scaled period would give 89/255).
        // frames_per_beat below 1 counts as 1.
        {"pulse period",
         [&] {
             // (8/15)³ = 0.152, so the alpha is 0.35 + 0.06 × 0.152 = 0.359, and × 255 that is
             // 91.6, rounded to 92.
             const auto fills = all_of<scene::Fill>(draw_background(ring, with(ring, {{"speed", 4}}), 7));
             EXPECT_EQ(std::get<scene::RadialGradient>(fills[fills.size() - 2]->brush).stops[0].color.a, 92 / 255.0f);
             EXPECT_EQ(draw_background(ring, defaults(ring), 7, 0.2f), draw_background(ring, defaults(ring), 7, 1));
         }},
        // Intensity is declared but unread: 0 and 1 draw the same.
        {"intensity 0",
         [&] {
             // The table supplies only the ids; what is drawn is the registered background. Frame
             // 17 is two frames into the second beat, when a pulse is still strong, so a pulse
             // scaled by intensity would make the two scenes differ.
             for (const auto& member : minimal::members()) {
                 const auto& bg = component::testing::registered_background(member.meta.id);
                 EXPECT_EQ(draw_background(bg, with(bg, {{"intensity", 0}}), 17),
                           draw_background(bg, with(bg, {{"intensity", 1}}), 17))
                     << member.meta.id;
             }
         }},
    };
    for (const auto& c : cases) {
        // Names the case in each failure message, since the checks share one test body.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
