// The cartoon pack: descriptors and settings as tables, then one draw per member.
#include "component/backgrounds/bgpack_cartoon.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "scene/push_blend.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_cartoon {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Cartoon";

// Each tag list carries two moods, one energy level, one or two formats and one topic, all written
// as kind:value. A list is tied to its member only through the meta row that names it.
constexpr std::string_view kTagsHalftone[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music",
                                              "topic:retro"};
constexpr std::string_view kTagsBubbles[] = {"mood:playful",   "mood:dreamy",  "energy:low", "format:music",
                                             "format:podcast", "topic:nature"};
constexpr std::string_view kTagsConfetti[] = {"mood:playful", "mood:euphoric", "energy:high", "format:music",
                                              "topic:party"};
constexpr std::string_view kTagsSquiggles[] = {"mood:playful",   "mood:warm",  "energy:mid", "format:music",
                                               "format:podcast", "topic:study"};
constexpr std::string_view kTagsStripes[] = {"mood:playful", "mood:uplifting", "energy:mid", "format:music",
                                             "topic:retro"};
constexpr std::string_view kTagsBlobs[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music",
                                           "topic:party"};
constexpr std::string_view kTagsPolka[] = {"mood:playful", "mood:nostalgic", "energy:mid", "format:music",
                                           "topic:retro"};
constexpr std::string_view kTagsStarburst[] = {"mood:playful", "mood:aggressive", "energy:high", "format:music",
                                               "topic:retro"};
constexpr std::string_view kTagsClouds[] = {"mood:calm",      "mood:playful", "energy:low", "format:music",
                                            "format:podcast", "topic:nature"};
constexpr std::string_view kTagsRain[] = {"mood:playful", "mood:romantic", "energy:mid", "format:music",
                                          "topic:love"};

// The draw looks these fields up by their key strings, so a key changed here must change in the
// draw too; the compiler does not link the two. The four numbers of a slider read as default,
// lowest, highest and step: dotScale starts at 1 and runs from 0.4 to 2 in steps of 0.05.
constexpr FieldRow kHalftoneFields[] = {
    color_row("bgColor", "Backdrop", "#fff4cc"), color_row("dotColor", "Dots", "#ff3d7f"),
    color_row("dotColor2", "Dots accent", "#3d6bff"), slider_row("dotScale", "Dot size", "Style", 1, 0.4, 2, 0.05),
    slider_row("punch", "Beat punch", "Motion", 0.6, 0, 1, 0.05)};
constexpr FieldRow kBubbleFields[] = {
    color_row("bgTop", "Sky top", "#bdf0ff"), color_row("bgBottom", "Sky bottom", "#6fb7ff"),
    color_row("bubbleA", "Bubble tint A", "#ffd6f5"), color_row("bubbleB", "Bubble tint B", "#d6fff0"),
    slider_row("bob", "Beat bob", "Motion", 0.6, 0, 1, 0.05), slider_row("rise", "Rise speed", "Motion", 1, 0.25, 3, 0.05)};
constexpr FieldRow kConfettiFields[] = {
    color_row("bgColor", "Backdrop", "#1d1140"), color_row("c1", "Confetti 1", "#ff5d8f"),
    color_row("c2", "Confetti 2", "#ffd43b"),    color_row("c3", "Confetti 3", "#4dd6ff"),
    color_row("c4", "Confetti 4", "#7bff8f"),    slider_row("fall", "Fall speed", "Motion", 1, 0.25, 3, 0.05),
    slider_row("spin", "Spin", "Motion", 1, 0, 3, 0.05)};
constexpr FieldRow kSquiggleFields[] = {
    color_row("bgColor", "Paper", "#fffaf0"), color_row("ink1", "Ink 1", "#ff8a3d"),
    color_row("ink2", "Ink 2", "#3d8bff"),    color_row("ink3", "Ink 3", "#ff4d87"),
    slider_row("wiggle", "Wiggle", "Motion", 0.6, 0, 1, 0.05),
    slider_row("thickness", "Line weight", "Style", 1, 0.4, 2.5, 0.05)};
constexpr FieldRow kStripeFields[] = {
    color_row("c1", "Stripe 1", "#ff5470"), color_row("c2", "Stripe 2", "#fff0f3"),
    color_row("c3", "Stripe 3", "#5ad1ff"), slider_row("stripeW", "Stripe width", "Style", 1, 0.4, 2.5, 0.05),
    slider_row("scroll", "Scroll", "Motion", 1, 0, 3, 0.05), slider_row("jump", "Beat jump", "Motion", 0.5, 0, 1, 0.05)};
constexpr FieldRow kBlobFields[] = {
    color_row("bgTop", "Sky top", "#3a2a6b"), color_row("bgBottom", "Floor", "#1a1240"),
    color_row("blobA", "Blob A", "#ff79c6"),  color_row("blobB", "Blob B", "#8be9fd"),
    color_row("blobC", "Blob C", "#ffd866"),  slider_row("bounce", "Bounce height", "Motion", 0.7, 0, 1, 0.05),
    slider_row("squash", "Squash", "Motion", 0.5, 0, 1, 0.05)};
constexpr FieldRow kPolkaFields[] = {
    color_row("bgColor", "Backdrop", "#ffe66d"), color_row("dotA", "Dot A", "#ff477e"),
    color_row("dotB", "Dot B", "#2ec4b6"),       slider_row("grid", "Grid density", "Style", 1, 0.5, 2, 0.1),
    slider_row("bounce", "Bounce", "Motion", 0.7, 0, 1, 0.05)};
constexpr FieldRow kStarburstFields[] = {
    color_row("bgColor", "Backdrop", "#1a1a2e"), color_row("rayColor", "Rays", "#3a2d6b"),
    color_row("starA", "Burst A", "#ffde59"),    color_row("starB", "Burst B", "#ff5e7e"),
    color_row("outline", "Outline", "#1a1a2e"),  slider_row("pop", "Pop punch", "Motion", 0.8, 0, 1, 0.05)};
constexpr FieldRow kCloudFields[] = {
    color_row("skyTop", "Sky top", "#7ec8ff"), color_row("skyBottom", "Sky bottom", "#cdeeff"),
    color_row("cloud", "Cloud", "#ffffff"),    color_row("cloudShade", "Cloud shade", "#d7ecff"),
    slider_row("drift", "Drift speed", "Motion", 1, 0, 3, 0.05), slider_row("bob", "Bob", "Motion", 0.6, 0, 1, 0.05)};
constexpr FieldRow kRainFields[] = {
    color_row("bgTop", "Backdrop top", "#2b1b53"), color_row("bgBottom", "Backdrop bottom", "#10204a"),
    color_row("s1", "Shape 1", "#ff6b9d"),         color_row("s2", "Shape 2", "#ffd166"),
    color_row("s3", "Shape 3", "#6bf0ff"),         slider_row("fall", "Fall speed", "Motion", 1, 0.25, 3, 0.05),
    slider_row("beatBoost", "Beat boost", "Motion", 0.5, 0, 1, 0.05)};

// The colour is written out a second time: it repeats the default of dotColor, so a new default
// there has to be copied here by hand to keep the two in step.
constexpr MetaRow kHalftoneMeta{"bg-car-halftone-pop", "Comic Halftone Pop",
     "A bold pop-art halftone dot field where every dot swells on the beat. Loud and comic-book.", kCategory,
     "#ff3d7f", kTagsHalftone};
constexpr auto kHalftoneSettings = frame::pack_fields({0.7}, kHalftoneFields);
// This is the only row of the pack whose colour matches none of its member's field defaults.
constexpr MetaRow kBubblesMeta{"bg-car-floating-bubbles", "Floating Bubbles",
     "Iridescent soap bubbles rise and wobble, giving an extra bob on every beat. Light and dreamy.", kCategory,
     "#7fe7ff", kTagsBubbles};
constexpr auto kBubblesSettings = frame::pack_fields({0.6}, kBubbleFields);
constexpr MetaRow kConfettiMeta{"bg-car-confetti-burst", "Confetti Burst",
     "Bright paper confetti tumbles and spins down the screen with a fresh burst on every beat. Party-time.",
     kCategory, "#ff5d8f", kTagsConfetti};
constexpr auto kConfettiSettings = frame::pack_fields({0.8}, kConfettiFields);
constexpr MetaRow kSquigglesMeta{"bg-car-doodle-squiggles", "Doodle Squiggles",
     "Hand-drawn wavy marker lines that wiggle and breathe in time with the tempo. Sketchbook fun.", kCategory,
     "#ff8a3d", kTagsSquiggles};
constexpr auto kSquigglesSettings = frame::pack_fields({0.6}, kSquiggleFields);
constexpr MetaRow kStripesMeta{"bg-car-candy-stripes", "Candy Stripes",
     "Diagonal candy-cane stripes scroll smoothly and jump forward a notch on each beat. Sweet and snappy.",
     kCategory, "#ff5470", kTagsStripes};
constexpr auto kStripesSettings = frame::pack_fields({0.6}, kStripeFields);
constexpr MetaRow kBlobsMeta{"bg-car-bouncing-blobs", "Bouncing Blobs",
     "A row of cute jelly blobs squashing and springing up on every beat. Bouncy and adorable.", kCategory,
     "#ff79c6", kTagsBlobs};
constexpr auto kBlobsSettings = frame::pack_fields({0.8}, kBlobFields);
constexpr MetaRow kPolkaMeta{"bg-car-polka-bounce", "Polka Dot Bounce",
     "A neat grid of polka dots scale-bouncing in rolling beat patterns. Retro and rhythmic.", kCategory,
     "#ff477e", kTagsPolka};
constexpr auto kPolkaSettings = frame::pack_fields({0.8}, kPolkaFields);
constexpr MetaRow kStarburstMeta{"bg-car-comic-starburst", "Comic Starburst",
     "Cartoon POW! star bursts pop into view on the beat over a comic radial-ray backdrop. Explosive.", kCategory,
     "#ffde59", kTagsStarburst};
constexpr auto kStarburstSettings = frame::pack_fields({0.9}, kStarburstFields);
constexpr MetaRow kCloudsMeta{"bg-car-cloud-bobble", "Cloud Bobble",
     "Puffy cartoon clouds drift across a sunny sky, bobbing gently up and down with the tempo. Cosy.", kCategory,
     "#ffffff", kTagsClouds};
constexpr auto kCloudsSettings = frame::pack_fields({0.5}, kCloudFields);
constexpr MetaRow kRainMeta{"bg-car-shape-rain", "Shape Rain",
     "Cute hearts, stars and circles rain down, falling faster the busier the beat. Sweet and lively.", kCategory,
     "#ff6b9d", kTagsRain};
constexpr auto kRainSettings = frame::pack_fields({0.7}, kRainFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::col;
using frame::mix8;
using frame::number;

// The pack floors `speed` at 0.01 and reads `intensity` as configured.
constexpr frame::FrameRules kRules{false, 0.01};

// hk of element i: the pack's per-use constants are k × 311.7.
double h(double i, int k) { return cell_hash(i, k); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// t is the share of white, so 0 keeps c and 1 gives plain white.
Color lighten(const Color& c, double t) { return mix8(c, frame::kWhite, t); }

// A grid side of `extent` ÷ `cell` cells plus `extra`, at most `cap`.
int grid_count(double extent, double cell, double extra, double cap) {
    // With an extent of 1080, a cell of 100 and an extra of 2, this gives ceil(10.8) + 2 = 13. The
    // cap is applied last and so wins over coverage, which bounds the number of shapes drawn
    // however small the cell gets. Callers floor their cell size first, so the division never sees
    // zero.
    return num::sat<int>(num::min(std::ceil(extent / cell) + extra, cap));
}

void fill_frame_solid(scene::Scene& s, const frame::Frame& f, const Color& c) {
    // Rect takes its left, top, right and bottom edges, not a size. With the origin in the corner
    // the two readings agree here, but the confetti and stripe rectangles depend on the edges.
    frame::fill(s, c, Rect{0, 0, f.w, f.h});
}

// ---- HalftonePop ---------------------------------------------------------------------

void draw_halftone_pop(scene::Scene& s, const DrawCtx& ctx) {
    // Each draw in the table starts with this guard. It has to come first, because later steps
    // divide by the frame's width and height.
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    // f refers into t and must not outlive it. Draws that need the beat pulse go through read_beat
    // like this one; the others call read_frame directly.
    const frame::Frame& f = t.f;
    const Color bg = col(ctx, "bgColor"), dot = col(ctx, "dotColor"), dot2 = col(ctx, "dotColor2");
    bg_kit::fill_diag_gradient(s, bg, mix8(bg, dot, 0.12), f.w, f.h);
    const double sp = num::max(10 * f.u * number(ctx, "dotScale"), 8.0);
    // The grid starts one spacing outside the top left corner, which uses up one of the two extra
    // cells. The last column then sits at ceil(w / sp) × sp, on or past the right edge, unless the
    // cap of 60 cuts it short.
    const int nr = grid_count(f.h, sp, 2, 60), nc = grid_count(f.w, sp, 2, 60);
    const double swell = 0.6 * f.intensity * number(ctx, "punch") * t.p;
    for (int j = 0; j < nr; ++j) {
        for (int i = 0; i < nc; ++i) {
            const double x = i * sp - sp, y = j * sp - sp;
            // The ramp runs from 0 in the top left corner to 1 in the bottom right. The clamp
            // matters for the row and column outside the frame, where x or y is negative.
            const double ramp = clamp01(0.5 * x / f.w + 0.5 * y / f.h);
            // The swell differs by diagonal, between 0.6 and 1 of its full strength, and repeats
            // about every nine diagonals, so the field does not swell as one sheet.
            const double wave = 0.6 + 0.4 * std::fabs(std::sin(0.35 * (i + j)));
            // At rest the radius goes from 0.125 to 0.475 of the spacing, so neighbours stay just
            // apart. With intensity, punch and pulse all at 1 the largest dots reach 0.475 × 1.6 =
            // 0.76 of it and overlap, still under the limit of 0.8 applied at the fill.
            const double r = (sp / 2) * (0.25 + 0.7 * ramp) * (1 + swell * wave);
            // Written as a negated test so that a NaN radius is skipped as well.
            if (!(r > 0.4)) continue;
            frame::fill(s, (i + j) % 7 == 0 ? dot2 : dot, scene::Circle{{x, y}, num::min(r, 0.8 * sp)});
        }
    }
    vignette(s, dot, f.w, f.h, 0.25);
}

// ---- FloatingBubbles ---------------------------------------------------------------

void draw_floating_bubbles(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 4);
    const frame::Frame& f = t.f;
    const double I = f.intensity, u = f.u;
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), col(ctx, "bgBottom"), f.w, f.h);
    // The bubbles are drawn into their own layer, which the pop_layer after the loop closes.
    // Nothing in between may return early, or the layer would stay open.
    scene::push_blend(s, scene::Mix::Normal, 1.0f, f.w, f.h);
    const Color tint_a = col(ctx, "bubbleA"), tint_b = col(ctx, "bubbleB");
    // The travel is computed from the total beats and not added up from frame to frame, so a frame
    // can be drawn on its own. The price is that changing speed or rise moves all bubbles at once
    // instead of only altering their pace from then on.
    const double T = 0.25 * f.speed * num::max(number(ctx, "rise"), 0.01) * t.b;
    const double lift = 3 * u * I * number(ctx, "bob") * t.p;
    for (int i = 0; i < 46; ++i) {
        const double R = (0.6 + 0.6 * I) * u * (2 + 7 * h(i, 2));
        // The fmod result lies in 0 to 1.2, so a bubble starts at 1.1 frame heights, a tenth below
        // the bottom edge, and climbs to 1.1 - 1.44 = -0.34 before it starts again. Each bubble
        // has its own rate between 0.3 and 1 of T. The lift is subtracted because y grows
        // downwards.
        const double y = 1.1 * f.h - 1.2 * f.h * std::fmod(h(i, 4) + T * (0.3 + 0.7 * h(i, 3)), 1.2) -
                         lift * (0.5 + h(i, 6));
        if (y < -R || y > f.h + R) continue;
        const double x = f.w * h(i, 1) + 2 * u * std::sin(2 * T + i) * (0.5 + h(i, 5));
        const Color tint = mix8(tint_a, tint_b, h(i, 7));
        const double a = clamp01(0.4 + 0.4 * h(i, 8));
        const Point shine{x - 0.3 * R, y - 0.3 * R};
        // The gradient is centred on the highlight, up and left of the bubble's centre, and
        // reaches zero alpha at distance R. The far side of the circle is about 1.42 R from that
        // point, so it fades out completely and only the rim stroke shows the outline there.
        frame::fill(s,
                    scene::RadialGradient::centered(shine, static_cast<float>(R),
                                                    {{0.0f, at_alpha(frame::kWhite, 0.7 * a)},
                                                     {0.6f, at_alpha(tint, 0.5 * a)},
                                                     {0.85f, at_alpha(tint, 0.25 * a)},
                                                     {1.0f, at_alpha(tint, 0)}}),
                    scene::Circle{{x, y}, R});
        // The rim runs at 0.92 R so that its width of 0.06 R stays within the bubble. The floor of
        // 1 takes over once R drops below about 17.
        frame::stroke(s, num::max(0.06 * R, 1.0), at_alpha(frame::kWhite, 0.7 * a), scene::Circle{{x, y}, 0.92 * R});
        frame::fill(s, at_alpha(frame::kWhite, a), scene::Circle{{x - 0.35 * R, y - 0.4 * R}, num::max(0.16 * R, 0.4)});
    }
    s.pop_layer();
}

// ---- ConfettiBurst -----------------------------------------------------------------

void draw_confetti_burst(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 5);
    const frame::Frame& f = t.f;
    const double I = f.intensity, u = f.u;
    const Color bg = col(ctx, "bgColor");
    bg_kit::fill_v_gradient(s, bg, frame::darken(bg, 0.3), f.w, f.h);
    const Color palette[] = {col(ctx, "c1"), col(ctx, "c2"), col(ctx, "c3"), col(ctx, "c4")};
    const double F = f.speed * num::max(number(ctx, "fall"), 0.01) * t.b;
    // The added 1 keeps the paper turning when the spin slider is at 0.
    const double turn = number(ctx, "spin") + 1;
    for (int i = 0; i < 150; ++i) {
        // A piece appears 4u above the frame and wraps 4u below it. At intensity 1 the largest S
        // is 3.12u, which makes half the diagonal about 2.6u, so the wrap happens out of sight.
        // Larger pieces need a larger margin, in both the 8u and the 4u.
        const double y = (f.h + 8 * u) * frame::fract(h(i, 2) + F * (0.4 + 0.8 * h(i, 1))) - 4 * u;
        const double throw_dir = h(i, 4) > 0.5 ? 1 : -1;
        const double x = f.w * h(i, 3) + 3 * u * std::sin(3 * F + i) + 4 * u * I * throw_dir * t.p;
        const double S = u * (1 + 1.6 * h(i, 5)) * (0.7 + 0.5 * I);
        const double theta = turn * (2 * F + i) + 2 * kPi * h(i, 6);
        // The rectangle is built around the origin, rotated and only then moved. In the other
        // order the piece would swing around the frame's corner instead of its own centre.
        frame::fill(s, scene::Affine::rotate(theta).then_translate(x, y), at_alpha(palette[i % 4], clamp01(0.7 + 0.3 * h(i, 7))),
                    Rect{-0.7 * S, -0.45 * S, 0.7 * S, 0.45 * S});
    }
    vignette(s, bg, f.w, f.h, 0.55);
}

// ---- DoodleSquiggles ---------------------------------------------------------------

void draw_doodle_squiggles(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double u = f.u, B = f.bs;
    fill_frame_solid(s, f, col(ctx, "bgColor"));
    const Color inks[] = {col(ctx, "ink1"), col(ctx, "ink2"), col(ctx, "ink3")};
    const double wiggle = f.intensity * number(ctx, "wiggle");
    // The amplitude breathes once per unit of B; with wiggle at 1 it swings between 0.65 and 1.35.
    const double br = 1 + 0.35 * wiggle * std::sin(2 * kPi * B);
    // The constant 0.5 leaves the lines wavy when wiggle is 0.
    const double A = 0.5 + wiggle;
    const double lw = num::max(0.9 * u * number(ctx, "thickness"), 1.5);
    for (int i = 0; i < 11; ++i) {
        const double yb = (i + 0.5) / 11 * f.h;
        // c is the number of full waves across the line, between 2 and 5.
        const double a = u * (3 + 4 * h(i, 1)) * A, c = 2 + 3 * h(i, 2);
        const double phi = 2 * kPi * h(i, 3) + 0.25 * 2 * kPi * B * (0.5 + h(i, 4));
        scene::Path line;
        // There are 48 segments and 49 points, so tt ends at exactly 1. The finer of the two sines
        // reaches 2.3 × 5 = 11.5 waves, which leaves about four points to a wave; raising c calls
        // for more segments.
        for (int j = 0; j <= 48; ++j) {
            const double tt = j / 48.0;
            // The line runs from 3u left of the frame to 3u right of it, which keeps the stroke's
            // ends out of view. The second, weaker sine has a frequency and phase that do not
            // match the first, so the wave looks drawn by hand.
            const Point p{(f.w + 6 * u) * tt - 3 * u, yb + a * br * std::sin(phi + 2 * kPi * c * tt) +
                                                           0.3 * a * std::sin(1.7 * phi + 2 * kPi * 2.3 * c * tt)};
            j == 0 ? line.move_to(p) : line.line_to(p);
        }
        frame::stroke(s, lw * (0.8 + 0.5 * h(i, 5)), inks[i % 3], line);
    }
}

// ---- CandyStripes ------------------------------------------------------------------

void draw_candy_stripes(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 6);
    const frame::Frame& f = t.f;
    const Color c1 = col(ctx, "c1"), c3 = col(ctx, "c3");
    fill_frame_solid(s, f, col(ctx, "c2"));
    const double p = num::max(8 * f.u * number(ctx, "stripeW"), 6.0);
    // L is the side of the square that the rotated stripes cover. Seen along a 45 degree axis, the
    // frame's corners lie at most about 0.35 × (w + h) from the centre, while L / 2 is 0.75 × (w +
    // h), which leaves room for the scroll offset.
    const double L = 1.5 * (f.w + f.h);
    const int n = grid_count(L, p, 4, 180);
    // The beat jump adds p × I × jump × pulse: it springs forward on the beat
    // and eases back as the pulse decays.
    const double o = std::fmod(1.5 * p * f.speed * num::max(number(ctx, "scroll"), 0.0) * t.b +
                                   p * f.intensity * number(ctx, "jump") * t.p,
                               3 * p);
    // With this value both axes of the matrix have length 1, so the transform turns by 45 degrees
    // about the frame's centre without changing the stripe width.
    const double k = std::numbers::sqrt2 / 2;
    const scene::Affine diagonal{k, -k, k, k, f.w / 2, f.h / 2};
    for (int j = 0; j < n; ++j) {
        // The middle stripe of each three is left out, so the c2 backdrop shows there. It also
        // shows in the 0.34p left free beside each drawn stripe.
        if (j % 3 == 1) continue;
        const double x0 = o + p * j - L / 2;
        frame::fill(s, diagonal, j % 3 == 0 ? c1 : c3, Rect{x0, -L / 2, x0 + 0.66 * p, L / 2});
    }
    vignette(s, c1, f.w, f.h, 0.2);
}

// ---- BouncingBlobs -------------------------------------------------------------------

void draw_bouncing_blobs(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double u = f.u, B = f.bs, I = f.intensity;
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), col(ctx, "bgBottom"), f.w, f.h);
    const Color colors[] = {col(ctx, "blobA"), col(ctx, "blobB"), col(ctx, "blobC")};
    const double bounce = number(ctx, "bounce"), squash = number(ctx, "squash");
    const double yg = 0.82 * f.h;
    for (int i = 0; i < 9; ++i) {
        const double x = (i + 0.5) * f.w / 9, R = u * (5 + 3 * h(i, 1));
        const Color& c = colors[i % 3];
        // Even blobs hop every second beat.
        const double Q = f.clock.fpb / num::max(f.speed * (i % 2 == 0 ? 0.5 : 1.0), 0.01);
        // e jumps to 1 as a hop begins and eases to 0 by its end, passing 0.25 at the halfway
        // point.
        const double e = std::pow(1 - std::fmod(f.clock.frame, Q) / Q, 2);
        // The two shares add up to 1, so hop stays between 0 and 1. The sine's shift comes from a
        // hash, which keeps the blobs from moving in lockstep.
        const double hop = 0.6 * e + 0.4 * num::max(0.0, std::sin(2 * kPi * (B + 0.5 * h(i, 2))));
        const double L = I * bounce * hop;
        const double y = yg - 0.4 * f.h * L - R;
        // q scales the height and 1 / q the width, so the area stays the same. Below L = 0.5 the
        // blob is flat, above it tall: with squash at 1 q goes from 0.7 at L = 0 to 1.3 at L = 1.
        // The floor of 0.3 keeps the division and the later inversion of the body transform valid.
        const double q = num::max(1 + 0.6 * squash * (L - 0.5), 0.3);
        const double rx = R / q, ry = R * q;
        // The shadow is drawn before the body, which then covers it. As L goes from 0 to 1 it
        // shrinks from 1.4 to 0.9 of rx and its strength drops from 0.35 to 0.21.
        bg_kit::soft_dot(s, Color::black(), x, yg + 0.15 * R, rx * (1.4 - 0.5 * L), 0.35 * (1 - 0.4 * L));
        // The body is the circle of radius R stretched to (rx, ry); its shading
        // is placed in frame coordinates, so the brush undoes the stretch.
        const scene::Affine body{rx / R, 0, 0, ry / R, x, y};
        const auto shading = scene::RadialGradient::centered(
            {x - 0.3 * rx, y - 0.3 * ry}, static_cast<float>(num::max(rx, ry)),
            {{0.0f, lighten(c, 0.4)}, {0.7f, c}, {1.0f, frame::darken(c, 0.3)}});
        s.fill(scene::FillRule::NonZero, body, shading, body.invert(), scene::Circle{{0, 0}, R});
        for (double side : {-0.35, 0.35}) {
            // The eyes follow the stretched body in position, but their radii depend on R alone,
            // so they stay round.
            const Point eye{x + side * rx, y - 0.1 * ry};
            frame::fill(s, frame::kWhite, scene::Circle{eye, num::max(0.12 * R, 0.4)});
            frame::fill(s, Color::black(), scene::Circle{eye, num::max(0.06 * R, 0.4)});
        }
    }
}

// ---- PolkaDotBounce ------------------------------------------------------------------

void draw_polka_dot_bounce(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const Color bg = col(ctx, "bgColor"), dot_a = col(ctx, "dotA"), dot_b = col(ctx, "dotB");
    bg_kit::fill_diag_gradient(s, bg, lighten(bg, 0.25), f.w, f.h);
    // A higher density gives smaller cells: 2 halves the cell to 6u. The inner floor guards the
    // division, the outer one the number of dots.
    const double C = num::max(12 * f.u / num::max(number(ctx, "grid"), 0.1), 10.0);
    const int nr = grid_count(f.h, C, 1, 40), nc = grid_count(f.w, C, 1, 40);
    const double amp = 0.8 * f.intensity * number(ctx, "bounce");
    const Color shine = at_alpha(frame::kWhite, 0.6);
    for (int j = 0; j < nr; ++j) {
        for (int i = 0; i < nc; ++i) {
            // A wave runs down the diagonals towards the bottom right, about 12.6 diagonals long.
            // Its negative half is cut off, so a dot never gets smaller than 0.32 C. With
            // intensity and bounce at 1 it peaks at 0.576 C, more than half a cell, so swollen
            // neighbours overlap and the extra row and column can reach into the frame.
            const double r = 0.32 * C * (1 + amp * num::max(0.0, std::sin(0.5 * (i + j) - 2 * kPi * f.bs)));
            if (!(r > 0.4)) continue;
            const double x = C * (i + 0.5), y = C * (j + 0.5);
            frame::fill(s, (i + j) % 2 == 0 ? dot_a : dot_b, scene::Circle{{x, y}, r});
            frame::fill(s, shine, scene::Circle{{x - 0.3 * r, y - 0.3 * r}, num::max(0.25 * r, 0.4)});
        }
    }
}

// ---- ComicStarburst ------------------------------------------------------------------

void draw_comic_starburst(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double u = f.u, B = f.bs;
    const Color bg = col(ctx, "bgColor"), ray = col(ctx, "rayColor"), outline = col(ctx, "outline");
    const Color stars[] = {col(ctx, "starA"), col(ctx, "starB")};
    fill_frame_solid(s, f, bg);
    // The rays make a full turn in 12.5 units of B. The reach of w + h puts the outer edge of each
    // wedge well past the farthest corner.
    const double a0 = 2 * kPi * 0.08 * B, reach = f.w + f.h;
    // Of 24 sectors of 15 degrees, every second one is filled, which gives 12 rays with equal
    // gaps.
    for (int j = 0; j < 24; j += 2) {
        const double aj = a0 + 2 * kPi * j / 24, ak = a0 + 2 * kPi * (j + 1) / 24;
        scene::Path wedge;
        wedge.move_to(f.cx, f.cy)
            .line_to(f.cx + reach * std::cos(aj), f.cy + reach * std::sin(aj))
            .line_to(f.cx + reach * std::cos(ak), f.cy + reach * std::sin(ak))
            .close();
        frame::fill(s, ray, wedge);
    }
    const double pop = f.intensity * number(ctx, "pop");
    for (int i = 0; i < 14; ++i) {
        // Each burst lives 1.4 tempo beats out of every 4.
        const double age = frame::wrap(B - 4 * h(i, 1), 4);
        const double t = age / 1.4;
        if (t > 1) continue;
        const double fade = clamp01(1 - t);
        if (fade <= 0.02) continue;
        // Growth ends at t = 1/6, while the extra punch lasts until t = 1/4. With pop at 1 the
        // star is therefore at 1.1 times its size at t = 1/6 and then settles back to 1, which
        // makes the overshoot.
        const double grow = num::min(6 * t, 1.0);
        const double pf = 1 + 0.3 * pop * (1 - num::min(4 * t, 1.0));
        const double R = u * (5 + 6 * h(i, 4)) * grow * pf;
        if (!(R > 1)) continue;
        const Point centre{f.w * h(i, 2), f.h * h(i, 3)};
        // For a hash in 0 to 1 this gives between 9 and 12 points.
        const int n = 9 + num::sat<int>(std::floor(4 * h(i, 6)));
        const double rot = 0.3 * B + 2 * kPi * h(i, 5);
        const Color& c = stars[i % 2];
        // The three stars are stacked from back to front and share centre, rotation and point
        // count, so the outline keeps an even margin and the highlight's points line up with the
        // body's.
        frame::fill(s, at_alpha(outline, fade), star_path(centre, 1.08 * R, 0.55, rot, n));
        frame::fill(s, at_alpha(c, fade), star_path(centre, R, 0.55, rot, n));
        frame::fill(s, at_alpha(lighten(c, 0.6), fade), star_path(centre, 0.55 * R, 0.6, rot, n));
    }
    vignette(s, bg, f.w, f.h, 0.5);
}

// ---- CloudBobble ---------------------------------------------------------------------

// The five lobes of a cloud: offset x, offset y and radius in units of its size.
struct Lobe {
    double dx, dy, r;
};
// Negative dy is up. Together the lobes span from -2.0 to 2.1 across and from -1.2 to 1.4 down, so
// a cloud is about 4.1 S wide and 2.6 S high.
constexpr Lobe kCloudLobes[] = {{-1.3, 0.15, 0.7}, {-0.5, -0.25, 0.95}, {0.5, -0.2, 1.0}, {1.35, 0.1, 0.75},
                                {0, 0.3, 1.1}};

void draw_cloud_bobble(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double u = f.u, I = f.intensity, b = f.beats, sp = f.speed;
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), col(ctx, "skyBottom"), f.w, f.h);
    // The glow in the upper right has a fixed colour, the only one in this draw that no field
    // sets.
    bg_kit::soft_dot(s, Color::rgb8(0xff, 0xf6, 0xc8), 0.85 * f.w, 0.18 * f.h, 30 * u, 0.5);
    const Color cloud = col(ctx, "cloud"), shade = at_alpha(col(ctx, "cloudShade"), 230 / 255.0);
    const double drift = 6 * u * sp * num::max(number(ctx, "drift"), 0.0) * b, lane = f.w + 40 * u;
    const double bob = 3 * u * I * number(ctx, "bob");
    for (int i = 0; i < 9; ++i) {
        // x wraps over a lane 40u wider than the frame, running from -20u to w + 20u. Each cloud
        // drifts at its own rate, between 0.5 and 1.5 of the common one.
        const double x = std::fmod(h(i, 1) * lane + drift * (0.5 + h(i, 2)), lane) - 20 * u;
        const double y = f.h * (0.12 + 0.7 * h(i, 3)) + bob * std::sin(2 * kPi * sp * b * (0.5 + 0.5 * h(i, 4)) + i);
        const double S = u * (5 + 6 * h(i, 5)) * (0.7 + 0.4 * I);
        // All shade lobes go down before the first cloud lobe. In a single loop the shade of one
        // lobe would land on its neighbour and draw seams inside the cloud.
        for (const Lobe& l : kCloudLobes)
            frame::fill(s, shade, scene::Circle{{x + l.dx * S, y + l.dy * S + 0.18 * S}, num::max(l.r * S, 0.4)});
        for (const Lobe& l : kCloudLobes)
            frame::fill(s, cloud, scene::Circle{{x + l.dx * S, y + l.dy * S}, num::max(l.r * S, 0.4)});
    }
}

// ---- ShapeRain -----------------------------------------------------------------------

// A heart of half-height e about the origin, its point at the bottom.
scene::Path heart(double e) {
    scene::Path p;
    // The two curves mirror each other across x = 0 and meet at the bottom point and at the notch,
    // 0.3e above the origin.
    p.move_to(0, 0.95 * e)
        .curve_to(-1.2 * e, 0.1 * e, -e, -0.9 * e, 0, -0.3 * e)
        .curve_to(e, -0.9 * e, 1.2 * e, 0.1 * e, 0, 0.95 * e)
        .close();
    return p;
}

void draw_shape_rain(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double u = f.u, I = f.intensity, sp = f.speed;
    const Color bottom = col(ctx, "bgBottom");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bottom, f.w, f.h);
    const Color colors[] = {col(ctx, "s1"), col(ctx, "s2"), col(ctx, "s3")};
    // The beat boosts the rate of the fall, not the whole clock: the clock
    // gains the integral of pulse³ in beats, 1 ÷ (4s) per full tempo period
    // plus the part of the current one, so it only ever runs forward.
    const double P = f.clock.period, into = std::fmod(f.clock.frame, P);
    // The quotient is a whole number except for floating-point error; rounding removes that error,
    // which would otherwise shake E.
    const double periods = num::round((f.clock.frame - into) / P);
    // The current period adds the integral of (1 - phi)³, which is (1 - (1 - phi)⁴) / 4. At speed
    // 1 after two periods, E is 0.5 at phi = 0, about 0.734 at phi = 0.5 and nears 0.75 at the
    // end, just where the next period starts, so the fall has no jump.
    const double E = (periods + 1 - std::pow(1 - t.phi, 4)) / (4 * sp);
    const double F = sp * num::max(number(ctx, "fall"), 0.01) * (t.b + I * number(ctx, "beatBoost") * E);
    for (int i = 0; i < 90; ++i) {
        // Shapes enter 5u above the frame and leave 5u below. At intensity 1 the largest S is
        // 4.32u, so they wrap out of sight.
        const double y = (f.h + 10 * u) * frame::fract(h(i, 3) + F * (0.4 + 0.9 * h(i, 2))) - 5 * u;
        const double x = f.w * h(i, 1) + 2 * u * std::sin(1.5 * F + i);
        const double S = u * (1.4 + 2.2 * h(i, 4)) * (0.7 + 0.5 * I);
        const double a = clamp01(0.65 + 0.35 * h(i, 5));
        const double rot = 0.5 * (0.8 * F + i);
        const Color c = at_alpha(colors[i % 3], a);
        // The remainder that picks the shape also picks the colour above, so hearts take s1, stars
        // s2 and circles s3. Hearts turn by only 0.4 of rot and so mostly rock around upright at
        // first, while stars take the full angle.
        switch (i % 3) {
            case 0: frame::fill(s, scene::Affine::rotate(0.4 * rot).then_translate(x, y), c, heart(0.7 * S)); break;
            case 1: frame::fill(s, c, star_path({x, y}, S, 0.45, rot, 5)); break;
            default:
                frame::fill(s, c, scene::Circle{{x, y}, num::max(0.8 * S, 0.4)});
                frame::fill(s, at_alpha(frame::kWhite, 0.8 * a),
                            scene::Circle{{x - 0.25 * S, y - 0.25 * S}, num::max(0.22 * S, 0.4)});
        }
    }
    vignette(s, bottom, f.w, f.h, 0.4);
}

// The row order is the order that members() reports. Each row must pair the meta, the settings and
// the draw of the same member; the types would not reveal a mix-up, only keys missing at draw
// time.
constexpr BackgroundMember kMembers[] = {
    {kHalftoneMeta, kHalftoneSettings, draw_halftone_pop},
    {kBubblesMeta, kBubblesSettings, draw_floating_bubbles},
    {kConfettiMeta, kConfettiSettings, draw_confetti_burst},
    {kSquigglesMeta, kSquigglesSettings, draw_doodle_squiggles},
    {kStripesMeta, kStripesSettings, draw_candy_stripes},
    {kBlobsMeta, kBlobsSettings, draw_bouncing_blobs},
    {kPolkaMeta, kPolkaSettings, draw_polka_dot_bounce},
    {kStarburstMeta, kStarburstSettings, draw_comic_starburst},
    {kCloudsMeta, kCloudsSettings, draw_cloud_bobble},
    {kRainMeta, kRainSettings, draw_shape_rain},
};

}  // namespace

// The vertices alternate between the outer and the inner radius, beginning with an outer one; 5
// points give 10 vertices 36 degrees apart. Subtracting a quarter turn makes the first point face
// up when rot is 0. Fewer than 2 points are raised to 2, and the inner radius is held at 0.1 or
// more, so a ratio of 0 does not collapse it onto the centre.
scene::Path star_path(Point centre, double outer, double inner_ratio, double rot, int points) {
    const int m = 2 * num::max(points, 2);
    const double inner = num::max(outer * inner_ratio, 0.1);
    scene::Path p;
    for (int v = 0; v < m; ++v) {
        const double angle = rot + 2 * kPi * v / m - kPi / 2;
        const double r = v % 2 == 0 ? outer : inner;
        const Point q{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
        v == 0 ? p.move_to(q) : p.line_to(q);
    }
    return p.close();
}

// The span views a constant array of static lifetime, so callers may keep it for as long as the
// program runs.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_cartoon
