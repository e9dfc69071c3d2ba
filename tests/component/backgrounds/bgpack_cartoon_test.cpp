// The cartoon pack: its manifest, its star builder and the edge cases of its
// draws on the recorded scene.
#include "component/backgrounds/bgpack_cartoon.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "component/backgrounds/kit.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace cartoon = component::backgrounds::bgpack_cartoon;
using component::backgrounds::cell_hash;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

constexpr double kPi = std::numbers::pi;

// Compares the pack's declared members with a hand-written table, so a changed id, text, tag,
// default or range has to be edited here as well. The draw cases below rely on these defaults when
// they compute expected sizes and colours.
TEST(CartoonPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    const T retro_high = {"mood:playful", "mood:uplifting", "energy:high", "format:music", "topic:retro"};
    const T party = {"mood:playful", "mood:uplifting", "energy:high", "format:music", "topic:party"};
    // Each entry ends with its default intensity, which the draw formulas use as I, and a
    // parameter list with one parameter per line. Colours have three fields: key, label and
    // default. Sliders have seven: key, label, group, default, minimum, maximum and step, so
    // `dotScale` defaults to 1 and runs from 0.4 to 2 in steps of 0.05.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-car-halftone-pop", "Comic Halftone Pop",
         "A bold pop-art halftone dot field where every dot swells on the beat. Loud and comic-book.", "Cartoon",
         "#ff3d7f", retro_high, 0.7,
         "bgColor|Backdrop|#fff4cc\ndotColor|Dots|#ff3d7f\ndotColor2|Dots accent|#3d6bff\n"
         "dotScale|Dot size|Style|1|0.4|2|0.05\npunch|Beat punch|Motion|0.6|0|1|0.05"},
        {"bg-car-floating-bubbles", "Floating Bubbles",
         "Iridescent soap bubbles rise and wobble, giving an extra bob on every beat. Light and dreamy.", "Cartoon",
         "#7fe7ff", {"mood:playful", "mood:dreamy", "energy:low", "format:music", "format:podcast", "topic:nature"},
         0.6,
         "bgTop|Sky top|#bdf0ff\nbgBottom|Sky bottom|#6fb7ff\nbubbleA|Bubble tint A|#ffd6f5\n"
         "bubbleB|Bubble tint B|#d6fff0\nbob|Beat bob|Motion|0.6|0|1|0.05\nrise|Rise speed|Motion|1|0.25|3|0.05"},
        {"bg-car-confetti-burst", "Confetti Burst",
         "Bright paper confetti tumbles and spins down the screen with a fresh burst on every beat. Party-time.",
         "Cartoon", "#ff5d8f", {"mood:playful", "mood:euphoric", "energy:high", "format:music", "topic:party"}, 0.8,
         "bgColor|Backdrop|#1d1140\nc1|Confetti 1|#ff5d8f\nc2|Confetti 2|#ffd43b\nc3|Confetti 3|#4dd6ff\n"
         "c4|Confetti 4|#7bff8f\nfall|Fall speed|Motion|1|0.25|3|0.05\nspin|Spin|Motion|1|0|3|0.05"},
        {"bg-car-doodle-squiggles", "Doodle Squiggles",
         "Hand-drawn wavy marker lines that wiggle and breathe in time with the tempo. Sketchbook fun.", "Cartoon",
         "#ff8a3d", {"mood:playful", "mood:warm", "energy:mid", "format:music", "format:podcast", "topic:study"}, 0.6,
         "bgColor|Paper|#fffaf0\nink1|Ink 1|#ff8a3d\nink2|Ink 2|#3d8bff\nink3|Ink 3|#ff4d87\n"
         "wiggle|Wiggle|Motion|0.6|0|1|0.05\nthickness|Line weight|Style|1|0.4|2.5|0.05"},
        {"bg-car-candy-stripes", "Candy Stripes",
         "Diagonal candy-cane stripes scroll smoothly and jump forward a notch on each beat. Sweet and snappy.",
         "Cartoon", "#ff5470", {"mood:playful", "mood:uplifting", "energy:mid", "format:music", "topic:retro"}, 0.6,
         "c1|Stripe 1|#ff5470\nc2|Stripe 2|#fff0f3\nc3|Stripe 3|#5ad1ff\nstripeW|Stripe width|Style|1|0.4|2.5|0.05\n"
         "scroll|Scroll|Motion|1|0|3|0.05\njump|Beat jump|Motion|0.5|0|1|0.05"},
        {"bg-car-bouncing-blobs", "Bouncing Blobs",
         "A row of cute jelly blobs squashing and springing up on every beat. Bouncy and adorable.", "Cartoon",
         "#ff79c6", party, 0.8,
         "bgTop|Sky top|#3a2a6b\nbgBottom|Floor|#1a1240\nblobA|Blob A|#ff79c6\nblobB|Blob B|#8be9fd\n"
         "blobC|Blob C|#ffd866\nbounce|Bounce height|Motion|0.7|0|1|0.05\nsquash|Squash|Motion|0.5|0|1|0.05"},
        {"bg-car-polka-bounce", "Polka Dot Bounce",
         "A neat grid of polka dots scale-bouncing in rolling beat patterns. Retro and rhythmic.", "Cartoon",
         "#ff477e", {"mood:playful", "mood:nostalgic", "energy:mid", "format:music", "topic:retro"}, 0.8,
         "bgColor|Backdrop|#ffe66d\ndotA|Dot A|#ff477e\ndotB|Dot B|#2ec4b6\ngrid|Grid density|Style|1|0.5|2|0.1\n"
         "bounce|Bounce|Motion|0.7|0|1|0.05"},
        {"bg-car-comic-starburst", "Comic Starburst",
         "Cartoon POW! star bursts pop into view on the beat over a comic radial-ray backdrop. Explosive.", "Cartoon",
         "#ffde59", {"mood:playful", "mood:aggressive", "energy:high", "format:music", "topic:retro"}, 0.9,
         "bgColor|Backdrop|#1a1a2e\nrayColor|Rays|#3a2d6b\nstarA|Burst A|#ffde59\nstarB|Burst B|#ff5e7e\n"
         "outline|Outline|#1a1a2e\npop|Pop punch|Motion|0.8|0|1|0.05"},
        {"bg-car-cloud-bobble", "Cloud Bobble",
         "Puffy cartoon clouds drift across a sunny sky, bobbing gently up and down with the tempo. Cosy.", "Cartoon",
         "#ffffff", {"mood:calm", "mood:playful", "energy:low", "format:music", "format:podcast", "topic:nature"}, 0.5,
         "skyTop|Sky top|#7ec8ff\nskyBottom|Sky bottom|#cdeeff\ncloud|Cloud|#ffffff\ncloudShade|Cloud shade|#d7ecff\n"
         "drift|Drift speed|Motion|1|0|3|0.05\nbob|Bob|Motion|0.6|0|1|0.05"},
        {"bg-car-shape-rain", "Shape Rain",
         "Cute hearts, stars and circles rain down, falling faster the busier the beat. Sweet and lively.", "Cartoon",
         "#ff6b9d", {"mood:playful", "mood:romantic", "energy:mid", "format:music", "topic:love"}, 0.7,
         "bgTop|Backdrop top|#2b1b53\nbgBottom|Backdrop bottom|#10204a\ns1|Shape 1|#ff6b9d\ns2|Shape 2|#ffd166\n"
         "s3|Shape 3|#6bf0ff\nfall|Fall speed|Motion|1|0.25|3|0.05\nbeatBoost|Beat boost|Motion|0.5|0|1|0.05"},
    };
    component::testing::expect_manifest(cartoon::members(), expected);
}

// The mean of a path's points: the centre of a star, whose vertices are
// spread evenly around it.
scene::Point mean_point(const scene::Path& p) {
    scene::Point m;
    // Each point is divided by the count before it is added, so the sum is already the mean. An
    // empty path skips the loop and never divides by zero.
    for (const auto& q : p.points) m = {m.x + q.x / p.points.size(), m.y + q.y / p.points.size()};
    return m;
}

// The filled paths centred on `c`.
std::vector<const scene::Fill*> stars_at(const scene::Scene& s, scene::Point c) {
    // The result holds pointers into the scene, so the scene must outlive them. A temporary scene
    // is fine only while the whole expression is still being evaluated.
    std::vector<const scene::Fill*> out;
    for (const auto* f : all_of<scene::Fill>(s)) {
        const auto* p = std::get_if<scene::Path>(&f->shape);
        // `get_if` gives null for shapes that are not paths. Eight points means a four-pointed
        // star, since each tip brings one outer and one inner vertex; simpler paths are passed
        // over even when they share the centre.
        if (!p || p->points.size() < 8) continue;
        const auto m = mean_point(*p);
        // The centre is recomputed from rounded vertices, so an exact comparison could miss the
        // star. A millionth of a pixel absorbs that error.
        if (std::fabs(m.x - c.x) < 1e-6 && std::fabs(m.y - c.y) < 1e-6) out.push_back(f);
    }
    return out;
}

double distance(scene::Point a, scene::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The arguments are centre, outer radius, inner ratio, rotation in radians and number of tips.
// Asking for 1 tip with ratio 0.001 hits both lower limits at once: 2 tips give 4 vertices, and
// the inner radius of 10 × 0.001 = 0.01 is raised to 0.1.
TEST(CartoonPackDraw, StarPath) {
    // Fewer than 2 points draw a 2-point star; the inner radius never drops below 0.1.
    const auto p = cartoon::star_path({100, 50}, 10, 0.001, 0, 1);
    using V = scene::Path::Verb;
    EXPECT_EQ(p.verbs, (std::vector<V>{V::Move, V::Line, V::Line, V::Line, V::Close}));
    // Fatal on purpose: the checks below index up to point 3.
    ASSERT_EQ(p.points.size(), 4u);
    // The cosine of −π/2 is not exactly zero in floating point, so x needs a tolerance. y grows
    // downwards, which puts the upper tip at 50 − 10 = 40.
    EXPECT_NEAR(p.points[0].x, 100, 1e-12);  // straight up at rotation 0
    EXPECT_DOUBLE_EQ(p.points[0].y, 40);
    EXPECT_NEAR(p.points[1].x, 100.1, 1e-12);  // clockwise, at the floor
    EXPECT_DOUBLE_EQ(p.points[1].y, 50);
    // Point 3 is the second inner vertex, opposite point 1, and must meet the same floor.
    EXPECT_NEAR(distance(p.points[3], {100, 50}), 0.1, 1e-12);
    // Five points alternate between R and R × q.
    const auto five = cartoon::star_path({0, 0}, 20, 0.45, 0.3, 5);
    ASSERT_EQ(five.points.size(), 10u);
    // Even vertices are tips at 20, odd ones are notches at 20 × 0.45 = 9.
    for (std::size_t v = 0; v < 10; ++v) EXPECT_NEAR(distance(five.points[v], {0, 0}), v % 2 ? 9 : 20, 1e-12);
    // Rotation is measured from straight up, hence the −π/2. The result, about −1.27, lies inside
    // the range of `atan2`, so no wrapping is needed.
    EXPECT_NEAR(std::atan2(five.points[0].y, five.points[0].x), 0.3 - kPi / 2, 1e-12);
}

TEST(CartoonPackDraw, EdgeCases) {
    const auto& halftone = component::testing::registered_background("bg-car-halftone-pop");
    const auto& stripes = component::testing::registered_background("bg-car-candy-stripes");
    const auto& polka = component::testing::registered_background("bg-car-polka-bounce");
    const auto& starburst = component::testing::registered_background("bg-car-comic-starburst");
    const auto& confetti = component::testing::registered_background("bg-car-confetti-burst");
    const auto& rain = component::testing::registered_background("bg-car-shape-rain");
    const auto& blobs = component::testing::registered_background("bg-car-bouncing-blobs");
    const auto& bubbles = component::testing::registered_background("bg-car-floating-bubbles");
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };
    // A hundredth of the frame height, the unit in which the expected sizes and offsets below are
    // written.
    const double u = 10.8;  // 1920 × 1080

    struct Case {
        const char* name;
        std::function<void()> check;
    };
    // The lambdas capture the locals above by reference, which works because they run before this
    // function returns. A failing ASSERT leaves only its own lambda, so the later cases still run.
    const Case cases[] = {
        // A dot size the schema never resolved meets the 8 px spacing floor:
        // the grid stops at 60 × 60, every dot drawn.
        {"halftone 60 x 60",
         [&] {
             // The extra parentheses keep the comma between the template arguments from splitting
             // the macro's arguments.
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(
                           draw_background(halftone, with(halftone, {{"dotScale", 0}}), 0))),
                       3600u);
         }},
        // Frame 0 swells every dot: the first one, at the top-left corner, has
        // the smallest ramp and the wave's lowest point.
        {"halftone frame 0",
         [&] {
             const auto s = draw_background(halftone, defaults(halftone), 0);
             const auto dots = all_of<scene::Fill>(s);
             // Two fills come before the first dot, so it has index 2.
             const auto& c = std::get<scene::Circle>(dots[2]->shape);
             // At the default dot size of 1 the spacing is 10 × 10.8 = 108 px, and the grid begins
             // one spacing outside the frame, at (−108, −108).
             const double sp = 10 * u;
             EXPECT_EQ(c.center, (scene::Point{-sp, -sp}));
             // The base radius is 54 × 0.25 = 13.5 px. The swell, which includes the default
             // intensity 0.7 and punch 0.6, multiplies it by 1.1512 to about 15.54 px.
             EXPECT_DOUBLE_EQ(c.radius, (sp / 2) * 0.25 * (1 + 0.6 * 0.7 * 0.6 * 1 * 0.6));
             EXPECT_EQ(*solid(dots[2]->brush), Color::rgb8(0x3d, 0x6b, 0xff));  // (0 + 0) mod 7 = 0
         }},
        // A stripe width of 0 meets the 6 px pitch: 180 bands, two of every three drawn.
        {"stripes 180",
         [&] {
             const auto s = draw_background(stripes, with(stripes, {{"stripeW", 0}}), 0);
             const auto bands = all_of<scene::Fill>(s);
             // One fill precedes the 120 bands and one follows them, so bands sit at indices 1 to
             // 120. The check is fatal because index 120 is read below.
             ASSERT_EQ(bands.size(), 1u + 120u + 1u);
             // The bands are laid out along a length of 1.5 × 3000 = 4500 px centred on zero, so
             // the first starts near −L/2 = −2250.
             const double L = 1.5 * (1920 + 1080);
             // Frame 0: one jump ahead (p × I × jump).
             EXPECT_DOUBLE_EQ(std::get<scene::Rect>(bands[1]->shape).x0, 6 * 0.6 * 0.5 - L / 2);
             // The last drawn band is stripe 179, not 119, because the undrawn stripes still take
             // up their pitch: 1.8 + 1074 − 2250 = −1174.2.
             EXPECT_DOUBLE_EQ(std::get<scene::Rect>(bands[120]->shape).x0, 6 * 0.6 * 0.5 + 6 * 179 - L / 2);
             // 179 mod 3 = 2, so this stripe takes the third colour, `c3`.
             EXPECT_EQ(*solid(bands[120]->brush), Color::rgb8(0x5a, 0xd1, 0xff));
             const double k = std::sqrt(2.0) / 2;
             // A 45° rotation whose translation moves the local origin to the frame centre. That
             // is why the band positions above are measured from the middle and can be negative.
             EXPECT_EQ(bands[1]->transform, (scene::Affine{k, -k, k, k, 960, 540}));
         }},
        // Intensity 0: the stripes scroll without the jump.
        {"stripes without jump",
         [&] {
             const auto s = draw_background(stripes, with(stripes, {{"intensity", 0}}), 0);
             // With the jump gone and no scroll yet at frame 0, the first band starts at exactly
             // −L/2 = −2250.
             EXPECT_DOUBLE_EQ(std::get<scene::Rect>(all_of<scene::Fill>(s)[1]->shape).x0, -1.5 * 3000 / 2);
         }},
        // A huge grid density meets the 10 px cell: 40 × 40 dots with their highlights.
        {"polka 40 x 40",
         [&] {
             // 40 × 40 = 1600 dots, each with a second circle for its highlight, makes 3200.
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(
                           draw_background(polka, with(polka, {{"grid", 1e9}}), 0))),
                       3200u);
         }},
        // A burst on the first frame of its life has radius 0 and is not drawn;
        // a tenth of a beat later it is, fading and growing.
        {"starburst age 0",
         [&] {
             // Burst 0 starts 4 × h1 beats into the timeline. With the last argument 1, frame 1
             // makes the beat position equal to the speed setting, so setting the speed picks the
             // burst's age directly.
             const double h1 = cell_hash(0, 1);
             const scene::Point c{1920 * cell_hash(0, 2), 1080 * cell_hash(0, 3)};
             EXPECT_TRUE(stars_at(draw_background(starburst, with(starburst, {{"speed", 4 * h1}}), 1, 1), c).empty());
             // The scene is kept in a variable here because `burst` points into it.
             const auto s = draw_background(starburst, with(starburst, {{"speed", 4 * h1 + 0.1}}), 1, 1);
             const auto burst = stars_at(s, c);
             ASSERT_EQ(burst.size(), 3u);
             // The age is obtained by subtracting again instead of writing 0.1, so it carries the
             // same rounding as the drawn value and the exact colour checks can hold. With a life
             // of 1.4 beats, t is about 0.071.
             const double B = 4 * h1 + 0.1, t = (B - 4 * h1) / 1.4;
             // At this age the growth factor 6t is about 0.43, and the pop factor, with intensity
             // 0.9 and pop 0.8, is about 1.15.
             const double R = u * (5 + 6 * cell_hash(0, 4)) * (6 * t) * (1 + 0.3 * 0.9 * 0.8 * (1 - 4 * t));
             const auto& outline = std::get<scene::Path>(burst[0]->shape);
             // The outline is the first of the three fills, so it lies beneath the others, and it
             // is 8% larger, which leaves a rim visible. Point 0 is a tip, so its distance is the
             // outer radius.
             EXPECT_NEAR(distance(outline.points[0], c), 1.08 * R, 1e-9);
             // The cast drops the fraction: a hash of 0.5 would give 9 + 2 = 11 tips and 22
             // vertices.
             EXPECT_EQ(outline.points.size(), 2u * (9 + static_cast<std::size_t>(4 * cell_hash(0, 6))));
             EXPECT_EQ(*solid(burst[0]->brush), component::backgrounds::at_alpha(Color::rgb8(0x1a, 0x1a, 0x2e), 1 - t));
             EXPECT_EQ(*solid(burst[1]->brush), component::backgrounds::at_alpha(Color::rgb8(0xff, 0xde, 0x59), 1 - t));
         }},
        // Frame 0 throws the confetti: piece 0 sits 4u × I away from its rest x.
        {"confetti frame 0",
         [&] {
             const auto s = draw_background(confetti, defaults(confetti), 0);
             const auto* piece = all_of<scene::Fill>(s)[2];
             // A hash decides whether the throw goes right or left, so only its sign differs
             // between pieces.
             const double d = cell_hash(0, 4) > 0.5 ? 1 : -1;
             // The throw is 4 × 10.8 × 0.8 = 34.56 px. The sideways sway is written out although
             // its sine is zero at frame 0.
             EXPECT_DOUBLE_EQ(piece->transform.e, 1920 * cell_hash(0, 3) + 3 * u * std::sin(0.0) + 4 * u * 0.8 * d);
             // A spin of 0 still turns the pieces, at rate 1.
             const auto still = draw_background(confetti, with(confetti, {{"spin", 0}}), 20);
             const auto* turned = all_of<scene::Fill>(still)[2];
             // Frame 20 is used because at frame 0 the turning term vanishes and any rate would
             // pass. Here F is about 1.33 beats, so the piece has turned 2F, about 2.67 radians,
             // beyond its hashed starting angle.
             const double F = 20.0 / 15, theta = 1 * (2 * F + 0) + 2 * kPi * cell_hash(0, 6);
             EXPECT_DOUBLE_EQ(turned->transform.a, std::cos(theta));
         }},
        // Speed 0 behaves as 0.01.
        {"speed floor",
         [&] {
             // Whole scenes are compared, at a frame well past 0 so that a difference in speed
             // would show in the positions.
             EXPECT_EQ(draw_background(rain, with(rain, {{"speed", 0}}), 37),
                       draw_background(rain, with(rain, {{"speed", 0.01}}), 37));
             // This also covers the last argument: 0 must draw the same as 1, alongside a negative
             // speed.
             EXPECT_EQ(draw_background(bubbles, with(bubbles, {{"speed", -2}}), 37, 0),
                       draw_background(bubbles, with(bubbles, {{"speed", 0.01}}), 37, 1));
         }},
        // The rain only ever falls: from frame to frame every shape moves down
        // (wrapping at the bottom), and it moves further on a beat than just before it.
        {"rain falls monotonically",
         [&] {
             // The distance after which a falling shape repeats: the frame height plus 10u, or
             // 1188 px.
             const double span = 1080 + 10 * u;
             std::vector<double> y;
             for (std::uint32_t frame = 0; frame <= 300; ++frame) {
                 const auto s = draw_background(rain, defaults(rain), frame);
                 y.push_back(all_of<scene::Fill>(s)[2]->transform.f);  // the first heart
             }
             std::vector<double> step;
             for (std::size_t k = 1; k < y.size(); ++k) {
                 // `fmod` keeps the sign of the difference, so a wrap comes out negative and gets
                 // one span added. A move from 1080 to −104 gives −1184, then 4 px.
                 double dy = std::fmod(y[k] - y[k - 1], span);
                 if (dy < 0) dy += span;
                 EXPECT_GT(dy, 0) << "frame " << k;
                 // After the wrap correction a small upward move looks like a huge downward one:
                 // −4 px becomes 1184. The half-span limit catches it, while the check above
                 // catches standing still.
                 EXPECT_LT(dy, span / 2) << "frame " << k;
                 step.push_back(dy);
             }
             // `step[k]` is the move from frame k to k + 1, so this compares the first move of the
             // new period with the last move of the old one.
             EXPECT_GT(step[150], step[149]);  // frame 150 starts a tempo period
         }},
        // Intensity 0: blobs rest on the ground, squashed to q = 1 − 0.3 × squash.
        {"blobs at rest",
         [&] {
             const auto s = draw_background(blobs, with(blobs, {{"intensity", 0}}), 0);
             const auto bodies = all_of<scene::Fill>(s);
             // Backdrop (2), then per blob: shadow, body, two eyes of two circles.
             const auto* body = bodies[3];
             // q = 0.85, so the body becomes R / 0.85 wide and 0.85 × R high: what it loses in
             // height it gains in width, and its area stays the same.
             const double R = u * (5 + 3 * cell_hash(0, 1)), q = 1 - 0.3 * 0.5;
             // The scales are written as (R / q) / R, not 1 / q, because the comparison is exact
             // and the two can round differently. The centre is in the middle of the first of nine
             // columns, at x ≈ 106.7, and R above the ground line at 885.6.
             EXPECT_EQ(body->transform, (scene::Affine{(R / q) / R, 0, 0, (R * q) / R, 0.5 * 1920 / 9, 0.82 * 1080 - R}));
             // Fatal, because the optional is dereferenced next.
             ASSERT_TRUE(body->brush_transform);
             // The shading sits in frame coordinates: the brush undoes the stretch.
             const auto shading = body->transform * *body->brush_transform;
             // Stretching by 1 / q and then undoing it must leave a scale of 1 and no shift, up to
             // rounding.
             EXPECT_NEAR(shading.a, 1, 1e-12);
             EXPECT_NEAR(shading.d, 1, 1e-12);
             EXPECT_NEAR(shading.e, 0, 1e-9);
             const auto& g = std::get<scene::RadialGradient>(body->brush);
             // The highlight starts left of the body's centre by 0.3 of the stretched half-width R
             // / q.
             EXPECT_NEAR(g.start_center.x, 0.5 * 1920 / 9 - 0.3 * R / q, 1e-9);
             EXPECT_FLOAT_EQ(g.end_radius, static_cast<float>(R / q));
         }},
    };
    for (const auto& c : cases) {
        // Adds the case name to any failure message, since the checks share one test.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
