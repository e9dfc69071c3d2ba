// The doodle pack: descriptors and settings as tables, then one draw per member.
#include "component/backgrounds/bgpack_doodle.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <utility>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_doodle {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

// Draws ten animated, beat-driven cartoon backgrounds and lists them in one table. Tags, field
// rows and texts at the top are packed into a meta row and a settings value per background, and
// kMembers pairs these with a draw function. Each draw function returns at once on an empty
// canvas, reads the beat state and its settings from the context, then paints back to front:
// backdrop, shapes, vignette. Positions come from hashes of the element index and motion from the
// beat values, so no state is kept between frames. The small helpers pick3, polyline and
// burst_star build the colours and paths that several draws share.
constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Doodle";

constexpr std::string_view kTagsPow[] = {"mood:playful", "mood:euphoric", "energy:high", "format:music"};
constexpr std::string_view kTagsHalftone[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music",
                                              "topic:retro"};
constexpr std::string_view kTagsSpeedLines[] = {"mood:aggressive", "mood:playful", "energy:high", "format:music"};
constexpr std::string_view kTagsScribble[] = {"mood:playful",   "mood:focused", "energy:mid", "format:music",
                                              "format:podcast", "topic:study"};
constexpr std::string_view kTagsBounce[] = {"mood:playful", "mood:uplifting", "energy:mid", "format:music"};
constexpr std::string_view kTagsMarker[] = {"mood:playful", "mood:warm", "energy:mid", "format:music",
                                            "format:podcast"};
constexpr std::string_view kTagsThoughts[] = {"mood:dreamy", "mood:playful", "energy:low", "format:music",
                                              "format:podcast"};
constexpr std::string_view kTagsZigzag[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music"};
constexpr std::string_view kTagsFaces[] = {"mood:playful", "mood:euphoric", "energy:high", "format:music"};
constexpr std::string_view kTagsChalkboard[] = {"mood:playful",   "mood:nostalgic", "energy:mid", "format:music",
                                                "format:podcast", "topic:study"};

// The first argument of each row is the key that the matching draw function passes to count,
// number, col or config_flag. Renaming a key here means renaming it there too, as nothing at
// compile time ties the two strings together.
constexpr FieldRow kPowFields[] = {
    slider_row("spikes", "Spikes", "Style", 14, 6, 24, 1), slider_row("size", "Burst size", "Style", 30, 16, 46, 1),
    toggle_row("rings", "Echo rings", true, "Style"),      color_row("burst", "Burst", "#fbbf24"),
    color_row("burst2", "Inner", "#f43f5e"),               color_row("outline", "Outline", "#1a1207"),
    color_row("bg", "Backdrop", "#22d3ee")};
constexpr FieldRow kHalftoneFields[] = {
    slider_row("cols", "Columns", "Style", 28, 10, 48, 1), slider_row("angle", "Sweep angle", "Motion", 0.6, 0, 1, 0.05),
    color_row("dot", "Dots", "#f43f5e"),                   color_row("dot2", "Dots 2", "#1a1207"),
    color_row("bgA", "Backdrop A", "#fde68a"),             color_row("bgB", "Backdrop B", "#fca5a5")};
constexpr FieldRow kSpeedLineFields[] = {
    slider_row("lines", "Line count", "Style", 120, 40, 240, 1), slider_row("hole", "Centre hole", "Style", 18, 4, 40, 1),
    color_row("line", "Lines", "#1a1207"),                      color_row("flash", "Flash", "#ffffff"),
    color_row("bgA", "Centre", "#fde68a"),                      color_row("bgB", "Edge", "#fca5a5")};
constexpr FieldRow kScribbleFields[] = {
    slider_row("count", "Scribbles", "Style", 7, 3, 16, 1), slider_row("loops", "Loops each", "Style", 5, 2, 10, 1),
    color_row("inkA", "Ink A", "#6366f1"),                  color_row("inkB", "Ink B", "#ec4899"),
    color_row("paper", "Paper", "#faf7ef"),                 color_row("paper2", "Paper edge", "#e7e1d3")};
constexpr FieldRow kBounceFields[] = {
    slider_row("count", "Balls", "Style", 7, 3, 16, 1), slider_row("hop", "Hop height", "Motion", 0.5, 0.1, 1, 0.05),
    color_row("ballA", "Ball A", "#22c55e"),            color_row("ballB", "Ball B", "#f59e0b"),
    color_row("outline", "Outline", "#1a1207"),         color_row("bgA", "Sky", "#bae6fd"),
    color_row("bgB", "Floor", "#7dd3fc")};
constexpr FieldRow kMarkerFields[] = {
    slider_row("stripes", "Stripes", "Style", 9, 4, 20, 1), slider_row("wave", "Waviness", "Motion", 0.5, 0, 1, 0.05),
    color_row("colA", "Marker A", "#0ea5e9"),               color_row("colB", "Marker B", "#f43f5e"),
    color_row("colC", "Marker C", "#fbbf24"),               color_row("bg", "Paper", "#faf7ef")};
constexpr FieldRow kThoughtFields[] = {
    slider_row("clouds", "Clouds", "Style", 9, 4, 18, 1), slider_row("stars", "Sparkles", "Style", 28, 8, 60, 1),
    color_row("cloud", "Clouds", "#ffffff"),              color_row("outline", "Outline", "#6d5bd0"),
    color_row("star", "Sparkles", "#fde047"),             color_row("bgA", "Sky top", "#c4b5fd"),
    color_row("bgB", "Sky bottom", "#a78bfa")};
constexpr FieldRow kZigzagFields[] = {
    slider_row("rows", "Rows", "Style", 10, 4, 20, 1), slider_row("teeth", "Teeth / row", "Style", 12, 5, 28, 1),
    color_row("colA", "Crayon A", "#fb923c"),          color_row("colB", "Crayon B", "#ec4899"),
    color_row("colC", "Crayon C", "#22d3ee"),          color_row("bg", "Backdrop", "#1f2937")};
constexpr FieldRow kFaceFields[] = {
    slider_row("count", "Faces", "Style", 22, 8, 48, 1), color_row("faceA", "Face A", "#34d399"),
    color_row("faceB", "Face B", "#f472b6"),             color_row("ink", "Ink", "#1a1207"),
    color_row("bgA", "Backdrop A", "#fef08a"),           color_row("bgB", "Backdrop B", "#fdba74")};
// The dust slider goes down to 0, and draw_chalkboard also passes 0 as its lower limit, so a board
// without dust is a valid setting. The other counts of this pack have a lower limit of at least 1,
// and several draws divide by theirs.
constexpr FieldRow kChalkFields[] = {
    slider_row("shapes", "Doodles", "Style", 12, 5, 24, 1), slider_row("dust", "Chalk dust", "Style", 60, 0, 160, 1),
    color_row("chalk", "Chalk", "#f5f5f0"),                 color_row("chalk2", "Accent chalk", "#fde047"),
    color_row("boardA", "Board top", "#0f3d2e"),            color_row("boardB", "Board bottom", "#06281d")};

constexpr MetaRow kPowMeta{"bg-doo-comic-pow", "Comic POW",
     "A bold comic-book burst star that snaps huge on every beat over a flat pop colour. Loud and fun.", kCategory,
     "#fbbf24", kTagsPow};
constexpr auto kPowSettings = frame::pack_fields({0.85}, kPowFields);
constexpr MetaRow kHalftoneMeta{"bg-doo-halftone", "Halftone Pop",
     "A pop-art halftone dot field whose dots swell along a sweeping gradient and slam larger on the beat.",
     kCategory, "#f43f5e", kTagsHalftone};
constexpr auto kHalftoneSettings = frame::pack_fields({0.85}, kHalftoneFields);
constexpr MetaRow kSpeedLinesMeta{"bg-doo-speed-lines", "Manga Speed Lines",
     "Radial manga speed-lines streaking from the edges toward centre, zooming and extending on every beat.",
     kCategory, "#1a1207", kTagsSpeedLines};
constexpr auto kSpeedLinesSettings = frame::pack_fields({0.85}, kSpeedLineFields);
constexpr MetaRow kScribbleMeta{"bg-doo-scribble", "Pencil Scribbles",
     "Loopy animated pencil scribbles spiralling and wiggling across the page, snapping on every beat.", kCategory,
     "#6366f1", kTagsScribble};
constexpr auto kScribbleSettings = frame::pack_fields({0.8}, kScribbleFields);
constexpr MetaRow kBounceMeta{"bg-doo-bounce", "Doodle Bounce",
     "A row of outlined doodle balls bouncing in time, squashing and hopping on the beat. Playful and springy.",
     kCategory, "#22c55e", kTagsBounce};
constexpr auto kBounceSettings = frame::pack_fields({0.85}, kBounceFields);
constexpr MetaRow kMarkerMeta{"bg-doo-marker", "Marker Stripes",
     "Thick wavy hand-drawn marker stripes that wobble and shift their palette on every beat. Bold and casual.",
     kCategory, "#0ea5e9", kTagsMarker};
constexpr auto kMarkerSettings = frame::pack_fields({0.8}, kMarkerFields);
constexpr MetaRow kThoughtsMeta{"bg-doo-thoughts", "Thought Bubbles",
     "Doodled clouds and little stars drifting gently upward, twinkling and pulsing on every beat. Dreamy and "
     "light.",
     kCategory, "#a78bfa", kTagsThoughts};
constexpr auto kThoughtsSettings = frame::pack_fields({0.8, 0.75}, kThoughtFields);
constexpr MetaRow kZigzagMeta{"bg-doo-zigzag", "Crayon Zigzag",
     "Rows of chunky crayon zigzags scrolling across the frame, jolting forward a step on every beat.", kCategory,
     "#fb923c", kTagsZigzag};
constexpr auto kZigzagSettings = frame::pack_fields({0.85}, kZigzagFields);
constexpr MetaRow kFacesMeta{"bg-doo-faces", "Doodle Faces",
     "Simple cartoon circle-faces with dot eyes raining down and bobbing on the beat. Cute and energetic.",
     kCategory, "#34d399", kTagsFaces};
constexpr auto kFacesSettings = frame::pack_fields({0.85, 0.9}, kFaceFields);
constexpr MetaRow kChalkboardMeta{"bg-doo-chalkboard", "Chalkboard Doodles",
     "A green chalkboard scrawled with chalky doodle shapes and drifting chalk dust that glows on every beat.",
     kCategory, "#4ade80", kTagsChalkboard};
constexpr auto kChalkboardSettings = frame::pack_fields({0.8, 0.8}, kChalkFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::col;
using frame::count;
using frame::mix8;
using frame::number;

// The pack floors `speed` at 0.25 and reads `intensity` as configured.
// Bounce, Thoughts, Faces and Chalkboard declare `intensity` but never read it.
constexpr frame::FrameRules kRules{false, 0.25};

// Element i of the stream k: the pack's per-use constants are k × 311.7.
double h(double i, double k) { return cell_hash(i, k); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// One of three colours, stepping with a whole number that may be negative.
const Color& pick3(const Color (&colors)[3], double k) {
    // Returns a reference into the caller's array, so that array must outlive the use. The last %
    // 3 keeps the index inside the array even if the wrapped value comes out as 3 itself, which
    // maps to 0.
    return colors[num::sat<std::int64_t>(frame::wrap(std::floor(k), 3)) % 3];
}

// An open polyline through `points` points: point(m) for m = 0 … points − 1.
template <class PointAt>
scene::Path polyline(int points, PointAt point) {
    scene::Path p;
    // point is called once per index in rising order, and all calls finish before this returns, so
    // callers may pass lambdas that capture locals by reference. With zero points the path stays
    // empty. The path is left open, and a caller that wants a closed shape closes it.
    for (int m = 0; m < points; ++m) m == 0 ? p.move_to(point(m)) : p.line_to(point(m));
    return p;
}

void fill_frame_solid(scene::Scene& s, const frame::Frame& f, const Color& c) {
    frame::fill(s, c, Rect{0, 0, f.w, f.h});
}

// ---- ComicPow ------------------------------------------------------------------------

void draw_comic_pow(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double u = f.u, B = t.tau, p = t.p;
    const Color bg = col(ctx, "bg"), outline = col(ctx, "outline");
    fill_frame_solid(s, f, bg);
    // The limits passed in the draws, here 5 and 32, are wider than the slider's own range of 6 to
    // 24.
    const int n = static_cast<int>(count(ctx, "spikes", 5, 32));
    // The beat value p drives the size. With size 30 and intensity 0.85 the factor is 0.78 at p =
    // 0 and 0.78 + 0.79 = 1.57 at p = 1, so the radius goes from 23.4 u to 47.1 u.
    const double R = u * number(ctx, "size") * (0.78 + (0.45 + 0.4 * f.intensity) * p);
    // One full turn takes 16 tempo beats.
    const double rot = 2 * kPi * B / 16;
    if (config_flag(ctx.config, "rings")) {
        // A new ring leaves the burst on every tempo beat and fades over three.
        const double into = B - std::floor(B);
        for (int j = 0; j < 3; ++j) {
            // Ring j has age (into + j) / 3. When a beat ends, ring 0 reaches age 1/3, which is
            // just where ring 1 starts the next beat, so the three slots hand over without a jump
            // and each ring seems to live for three beats.
            const double a = (into + j) / 3;
            const double alpha = clamp01(0.5 * (1 - a));
            // Written as a negated test so that a NaN alpha is skipped as well. With 0.5 × (1 − a)
            // this drops a ring once its age reaches 0.98.
            if (!(alpha > 0.01)) continue;
            // A ring grows from R to 2.6 R over its life. As R itself carries the beat pop, older
            // rings swell along with the burst.
            const double ring = (1 + 1.6 * a) * R;
            frame::stroke(s, scene::Affine::rotate(rot / 2).then_translate(f.cx, f.cy), num::max(0.5 * u, 1.5), at_alpha(outline, alpha),
                          burst_star(n, ring, ring / 2, 0.25, 7));
        }
    }
    const scene::Affine turn = scene::Affine::rotate(rot).then_translate(f.cx, f.cy);
    const scene::Path main = burst_star(n, R, 0.5 * R, 0.3, 1);
    // The outline is stroked before the fill of the same path under the same transform. An opaque
    // fill then covers the inner half of the stroke, so about 0.7 u of the 1.4 u pen stays visible
    // outside the star.
    frame::stroke(s, turn, num::max(1.4 * u, 3.0), outline, main);
    frame::fill(s, turn, col(ctx, "burst"), main);
    // The inner star shares the turn and the spike count, so its tips point the same way as the
    // outer ones. Its different seed gives the tips other lengths.
    frame::fill(s, turn, col(ctx, "burst2"), burst_star(n, 0.62 * R, 0.3 * R, 0.3, 2));
    bg_kit::soft_dot(s, frame::kWhite, f.cx, f.cy, 0.5 * R * (0.8 + 0.6 * p), 0.4 + 0.4 * p);
    vignette(s, frame::darken(bg, 0.6), f.w, f.h, 0.55);
}

// ---- Halftone ------------------------------------------------------------------------

void draw_halftone(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double I = f.intensity;
    const Color dot = col(ctx, "dot"), dot2 = col(ctx, "dot2");
    bg_kit::fill_diag_gradient(s, col(ctx, "bgA"), col(ctx, "bgB"), f.w, f.h);
    const std::uint32_t n = count(ctx, "cols", 6, 60);
    const double C = f.w / n;
    // A dot is at most half a cell wide and none of 0.4 px or less is drawn:
    // on a canvas too narrow for that there is nothing to visit.
    if (C / 2 > 0.4) {
        // One row more than the frame height needs, so that the bottom edge is covered. The cap by
        // kMaxLines comes before the conversion to int and bounds the loop on a very tall, narrow
        // canvas.
        const int rows = num::sat<int>(num::min(std::ceil(f.h / C), double(frame::kMaxLines))) + 1;
        // The setting is a fraction of a full turn: 0.6 gives 216 degrees.
        const double alpha = 2 * kPi * number(ctx, "angle");
        const double dx = std::cos(alpha), dy = std::sin(alpha), D = num::max(f.w + f.h, 1.0);
        // At intensity 0.85 the band is 1.21 and the swell 0.725 × p. With p = 0 a dot is full
        // size only where g is above about 0.83, while with p = 1 even the troughs of the wave
        // reach 0.725 of the full radius.
        const double band = 0.7 + 0.6 * I, swell = (0.3 + 0.5 * I) * t.p;
        for (int j = 0; j < rows; ++j) {
            for (std::uint32_t i = 0; i < n; ++i) {
                // Odd rows are shifted by half a cell, which makes a staggered grid. The last dot
                // of such a row has its centre on the right edge of the frame, as C × n equals the
                // width.
                const double x = C * i + C / 2 + (j % 2 == 1 ? C / 2 : 0), y = C * j + C / 2;
                if (x > f.w + C) continue;
                // A plane wave along (dx, dy), scaled from −1…1 to 0…1. The factor 2 × 2π puts two
                // periods into a distance of w + h, and the wave moves on by one period per tempo
                // beat.
                const double g = 0.5 + 0.5 * std::sin(2 * 2 * kPi * (x * dx + y * dy) / D - 2 * kPi * t.tau);
                // The clamp holds the radius at half a cell, so dots in the same row touch at most
                // and never overlap.
                const double r = (C / 2) * clamp01(band * g + swell);
                if (!(r > 0.4)) continue;
                frame::fill(s, (i + j) % 5 == 0 ? dot2 : dot, scene::Circle{{x, y}, r});
            }
        }
    }
    vignette(s, dot2, f.w, f.h, 0.4);
}

// ---- SpeedLines ----------------------------------------------------------------------

void draw_speed_lines(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 4);
    const frame::Frame& f = t.f;
    const double u = f.u, p = t.p;
    const Color edge = col(ctx, "bgB"), line = col(ctx, "line");
    fill_frame_solid(s, f, edge);
    // The glow gets the same edge colour that was just used for the solid fill, so a change to one
    // must be made to the other.
    frame::centre_glow(s, col(ctx, "bgA"), edge, f.w, f.h, num::max(0.7 * f.mx, 1.0));
    const std::uint32_t n = count(ctx, "lines", 20, 360);
    // The hole closes in on each beat.
    const double rh = num::max(u * number(ctx, "hole") * (1 - 0.55 * p), 2.0);
    // Zoom stretches the line length only, not its start. At intensity 0.85 it goes from 0.85 at p
    // = 0 to 1.305 at p = 1.
    const double reach = 0.8 * f.mx, zoom = 0.85 + (0.2 + 0.3 * f.intensity) * p;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Sum of a slow turn of the whole fan, once in 40 tempo beats, the even spacing and a
        // small fixed offset. For a hash in 0…1 the offset is at most 0.02 rad either way, and at
        // 120 lines the spacing is about 0.052 rad, so neighbours keep their order.
        const double theta = 2 * kPi * t.tau / 40 + 2 * kPi * i / n + 0.04 * (h(i, 1) - 0.5);
        // For a hash in 0…1 the inner ends lie between 0.7 and 1.3 times the hole radius, which
        // gives the hole a ragged edge.
        const double r0 = rh * (0.7 + 0.6 * h(i, 3));
        const double L = reach * (0.6 + 0.4 * h(i, 2)) * zoom;
        const double c = std::cos(theta), sn = std::sin(theta);
        frame::stroke(s, num::max(u * (0.5 + 1.1 * h(i, 4)) * (1 + 0.6 * p), 0.8), line,
                      scene::Line{{f.cx + r0 * c, f.cy + r0 * sn}, {f.cx + (r0 + L) * c, f.cy + (r0 + L) * sn}});
    }
    // Drawn after the lines. Its radius is at least 1.4 rh, a little beyond the farthest inner end
    // at 1.3 rh, so the flash lies over the line starts and shrinks with the hole.
    bg_kit::soft_dot(s, col(ctx, "flash"), f.cx, f.cy, (1.4 + 1.2 * p) * rh, 0.3 + 0.5 * p);
    vignette(s, line, f.w, f.h, 0.45);
}

// ---- Scribble ------------------------------------------------------------------------

void draw_scribble(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double u = f.u, p = t.p;
    const Color edge = col(ctx, "paper2");
    bg_kit::fill_diag_gradient(s, col(ctx, "paper"), edge, f.w, f.h);
    const Color inks[] = {at_alpha(col(ctx, "inkA"), 230 / 255.0), at_alpha(col(ctx, "inkB"), 230 / 255.0)};
    const int n = static_cast<int>(count(ctx, "count", 1, 24)), loops = static_cast<int>(count(ctx, "loops", 1, 16));
    // At intensity 0.85 a full beat scales the spirals by 1.3125.
    const double snap = 1 + (0.1 + 0.25 * f.intensity) * p;
    const double breath = 1 + 0.06 * std::sin(kPi * t.b);  // plain beats
    const double phi = 2 * kPi * t.tau;
    // 36 segments per loop means one point every 10 degrees. Five loops give 180 segments, and
    // thus 181 points.
    const int steps = 36 * loops;
    for (int i = 0; i < n; ++i) {
        const double cx = f.w * (0.1 + 0.8 * h(i, 1)), cy = f.h * (0.1 + 0.8 * h(i, 2));
        const double R = u * (8 + 14 * h(i, 3));
        const scene::Path spiral = polyline(steps + 1, [&](int m) {
            const double tt = double(m) / steps;
            // The start angle differs by 1.3 rad from one scribble to the next, so they do not all
            // begin in the same direction.
            const double theta = 1.3 * i + 2 * kPi * loops * tt;
            // The radius grows evenly from 0.2 R to R along the path. The hash roughens each point
            // by a fixed amount, as its arguments hold no time, while the sine sends three bulges
            // per turn around the spiral, one cycle per tempo beat.
            const double rho = snap * R * (0.2 + 0.8 * tt) *
                               (breath + 0.08 * (h(31 * i + m, 4) - 0.5) + 0.04 * (p + 0.5) * std::sin(phi + 3 * theta));
            return Point{cx + rho * std::cos(theta), cy + rho * std::sin(theta)};
        });
        frame::stroke(s, num::max(u * (0.6 + 0.6 * h(i, 5)) * (1 + 0.4 * p), 1.0), inks[i % 2], spiral);
    }
    vignette(s, edge, f.w, f.h, 0.35);
}

// ---- Bounce --------------------------------------------------------------------------

void draw_bounce(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const Color floor = col(ctx, "bgB"), outline = col(ctx, "outline");
    const Color ball_a = col(ctx, "ballA"), ball_b = col(ctx, "ballB");
    bg_kit::fill_v_gradient(s, col(ctx, "bgA"), floor, f.w, f.h);
    const std::uint32_t n = count(ctx, "count", 1, 24);
    // The ball's diameter is 0.68 of its slot w / n. Even at the widest squash of 1.25 it takes
    // 0.85 of the slot, so neighbours do not touch.
    const double rb = 0.34 * f.w / n;
    // The hop height follows both the frame height and the ball radius, so fewer and larger balls
    // also jump higher.
    const double J = frame::clamped(ctx, "hop", 0.1, 1) * (0.18 * f.h + 4 * rb);
    const double yg = 0.82 * f.h;
    const double pen = num::max(0.9 * f.u, 2.0);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = (i + 0.5) * f.w / n;
        // Plain beats: every ball lands twice per beat whatever the speed.
        const double A = std::fabs(std::sin(2 * kPi * t.b + h(i, 1)));
        const double y = yg - J * A - rb;
        // A is 0 on the floor and 1 at the top. The ball is 1.25 wide and 0.75 high on landing,
        // and 1.0 wide and 1.1 high at the top of the hop.
        const double sx = 1 + 0.25 * (1 - A), sy = 1 - 0.25 * (1 - A) + 0.1 * A;
        const scene::Circle ball{{0, 0}, rb};
        // The shadow is the same circle flattened to 0.22 and kept at floor level. It narrows from
        // 1.3 to 1.0 and fades from 0.22 to 0.088 as the ball rises. It must come before the ball,
        // which is drawn over it.
        frame::fill(s, scene::Affine{1 + 0.3 * (1 - A), 0, 0, 0.22, x, yg + 0.15 * rb},
                    at_alpha(outline, 0.22 * (0.4 + 0.6 * (1 - A))), ball);
        // The outline is stroked under the squash too, so its pen squashes with it.
        const scene::Affine squash{sx, 0, 0, sy, x, y};
        frame::fill(s, squash, mix8(ball_a, ball_b, clamp01(h(i, 2))), ball);
        frame::stroke(s, squash, pen, outline, ball);
        // The highlight is drawn in frame coordinates, outside the squash, so it stays round. Only
        // its vertical offset is scaled by sy, to keep it at the same place on the squashed ball.
        frame::fill(s, at_alpha(frame::kWhite, 0.8),
                    scene::Circle{{x - 0.35 * rb, y - 0.35 * rb * sy}, num::max(0.18 * rb, 0.4)});
        // The landing glow shows only near the floor. Its size follows the tempo beat value p,
        // while its timing follows the ball's own bounce.
        if (A < 0.15) bg_kit::soft_dot(s, frame::kWhite, x, yg, (t.p + 0.5) * rb, 0.5);
    }
    vignette(s, floor, f.w, f.h, 0.4);
}

// ---- Marker --------------------------------------------------------------------------

void draw_marker(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double p = t.p, B = t.tau;
    const Color bg = col(ctx, "bg");
    fill_frame_solid(s, f, bg);
    const Color colors[] = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC")};
    const std::uint32_t n = count(ctx, "stripes", 2, 30);
    const double pitch = f.h / n;
    // With nine stripes on a 1080 px frame the pitch is 120 px. At a waviness of 0.5 the amplitude
    // is 0.38 × 120 = 45.6 px, and 1.6 times that at p = 1.
    const double a = pitch * (0.18 + 0.4 * frame::clamped(ctx, "wave", 0, 1)) * (1 + 0.6 * p);
    // At intensity 0.85 the pen is 0.87 of the pitch at rest and about one full pitch at p = 1, so
    // the gaps between stripes almost close on the beat.
    const double lw = num::max(pitch * (0.7 + 0.2 * f.intensity) * (1 + 0.15 * p), 2.0);
    for (std::uint32_t j = 0; j < n; ++j) {
        // For a hash in 0…1 each stripe has between 1.5 and 3.5 waves across the frame. The waves
        // move on by a quarter period per tempo beat.
        const double cj = 1.5 + 2 * h(j, 1), phase = 2 * kPi * 0.25 * B + 1.7 * j;
        // 41 points make 40 equal segments from x = 0 to x = w. At 3.5 waves that still leaves
        // more than 11 segments per wave. The hash term adds a fixed unevenness of up to 0.04 of
        // the pitch either way.
        const scene::Path stripe = polyline(41, [&](int m) {
            return Point{f.w * m / 40, pitch * (j + 0.5) - 0.42 * pitch + a * std::sin(phase + 2 * kPi * cj * m / 40) +
                                           0.08 * pitch * (h(13.0 * j + m, 2) - 0.5)};
        });
        // The palette steps one place along the stripes on every tempo beat.
        frame::stroke(s, lw, pick3(colors, std::floor(B) + j), stripe);
    }
    vignette(s, bg, f.w, f.h, 0.3);
}

// ---- Thoughts ------------------------------------------------------------------------

struct Lobe {
    // Centre offset and radius of one circle of a cloud, all in multiples of the cloud size S.
    double dx, dy, r;
};
constexpr Lobe kThoughtLobes[] = {{-0.7, 0.1, 0.7}, {0, -0.2, 1.0}, {0.7, 0.1, 0.72}, {0.35, 0.25, 0.6},
                                  {-0.35, 0.25, 0.6}};

// A four-pointed sparkle of reach r about (x, y).
scene::Path sparkle(double x, double y, double r) {
    scene::Path p;
    // The four control points lie 0.18 r left or right of the centre, which pulls each side
    // inwards and leaves narrow points at distance r.
    p.move_to(x, y - r)
        .quad_to(x + 0.18 * r, y, x + r, y)
        .quad_to(x + 0.18 * r, y, x, y + r)
        .quad_to(x - 0.18 * r, y, x - r, y)
        .quad_to(x - 0.18 * r, y, x, y - r)
        .close();
    return p;
}

void draw_thoughts(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double u = f.u, p = t.p, B = t.tau, b = t.b;
    const Color sky = col(ctx, "bgB"), outline = col(ctx, "outline"), cloud = col(ctx, "cloud");
    bg_kit::fill_v_gradient(s, col(ctx, "bgA"), sky, f.w, f.h);
    const std::uint32_t n = count(ctx, "clouds", 1, 28);
    for (std::uint32_t i = 0; i < n; ++i) {
        // The height runs from 1.1 h down to −0.1 h, so clouds rise and the jump back happens a
        // tenth of the frame outside it. One passage takes 1 / 0.12, about 8.3 tempo beats.
        const double x = f.w * h(i, 1), y = 1.2 * f.h * frame::wrap(h(i, 2) - 0.12 * B, 1) - 0.1 * f.h;
        const double S = u * (5 + 10 * h(i, 3));
        // The pop scales only the lobe radii, not their offsets, so a cloud gets puffier on the
        // beat while its lobe centres keep their spacing.
        const double q = 1 + 0.12 * p * (0.5 + h(i, 6));
        const double sway = 0.15 * S * std::fabs(std::sin(kPi * b + i));  // plain beats
        // Two passes are needed: all outline circles first, then all fills. The fills hide the
        // outline wherever lobes overlap, so just the outer rim shows. Drawing outline and fill
        // lobe by lobe would leave rings inside the cloud.
        for (const Lobe& l : kThoughtLobes)
            frame::fill(s, outline, scene::Circle{{x + l.dx * S + sway, y + l.dy * S}, num::max(1.18 * l.r * S * q, 0.4)});
        for (const Lobe& l : kThoughtLobes)
            frame::fill(s, cloud, scene::Circle{{x + l.dx * S + sway, y + l.dy * S}, num::max(l.r * S * q, 0.4)});
    }
    // Sparkles are drawn in a layer of their own. The pop_layer after the loop has to stay paired
    // with this push and come before the vignette, or the vignette would become part of the layer.
    push_screen_layer(s, f.w, f.h);
    const Color star = col(ctx, "star");
    const std::uint32_t m = count(ctx, "stars", 1, 80);
    for (std::uint32_t j = 0; j < m; ++j) {
        // For a hash in 0…1 a sparkle twinkles between one and two times per beat. Adding j
        // spreads the phases so that they do not blink together.
        const double twinkle = 0.5 + 0.5 * std::sin(2 * kPi * b * (1 + h(j, 13)) + j);  // plain beats
        const double a = clamp01((0.4 + 0.6 * twinkle) * (0.5 + 0.6 * p));
        if (!(a > 0.02)) continue;
        // Sparkles rise 0.216 h per tempo beat against 0.144 h for the clouds, which gives a sense
        // of depth.
        const double x = f.w * h(j, 11), y = f.h * frame::wrap(h(j, 12) - 1.8 * 0.12 * B, 1);
        const double r = u * (0.8 + 2.2 * h(j, 14)) * (0.6 + 0.6 * p);
        frame::fill(s, at_alpha(star, a), sparkle(x, y, r));
    }
    s.pop_layer();
    vignette(s, sky, f.w, f.h, 0.4);
}

// ---- Zigzag --------------------------------------------------------------------------

void draw_zigzag(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 4);
    const frame::Frame& f = t.f;
    const double p = t.p, B = t.tau;
    const Color bg = col(ctx, "bg");
    fill_frame_solid(s, f, bg);
    const Color colors[] = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC")};
    const std::uint32_t nr = count(ctx, "rows", 2, 30);
    const int nt = static_cast<int>(count(ctx, "teeth", 2, 40));
    const double RH = f.h / nr, TW = f.w / nt;
    // At intensity 0.85 the amplitude is 0.49 of the row height at rest, and about 0.66 at p = 1.
    // Rows then reach into each other, and the lower row lies on top because it is drawn later.
    const double A = RH * (0.32 + 0.2 * f.intensity) * (1 + 0.35 * p);
    // A steady scroll plus half a tooth at every tempo beat.
    const double o = 0.6 * TW * B + 0.5 * TW * std::floor(B);
    const double bw = 0.3 * RH * (1 + 0.25 * p);
    for (std::uint32_t r = 0; r < nr; ++r) {
        const double yc = RH * (r + 0.5);
        // Neighbouring rows run in opposite directions; the remainder keeps
        // the sign of the scroll, so odd rows sit up to a tooth to the left.
        const double sigma = r % 2 == 0 ? 1 : -1;
        const double off = std::fmod(sigma * o + 0.3 * TW * r, TW);
        // off lies between −TW and TW, so the extra points are needed at both ends. The first
        // point is at −3 TW + off, left of the frame by at least two teeth, and the last at w + TW
        // + off, past the right edge even for the lowest off.
        const scene::Path zig = polyline(nt + 5, [&](int k) {
            const int m = k - 2;
            // m starts at −2, and −1 % 2 is −1 in C++. Testing against 0 instead of 1 keeps the up
            // and down order right for negative m.
            return Point{TW * m + off - TW, m % 2 == 0 ? yc - A : yc + A};
        });
        const Color& c = colors[r % 3];
        // The wider stroke at about 35 % alpha goes first and shows as a soft border on both sides
        // of the solid stroke.
        frame::stroke(s, num::max(1.6 * bw, 2.0), at_alpha(c, 89 / 255.0), zig);
        frame::stroke(s, num::max(bw, 1.5), c, zig);
    }
    vignette(s, bg, f.w, f.h, 0.45);
}

// ---- Faces ---------------------------------------------------------------------------

void draw_faces(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double u = f.u, p = t.p, B = t.tau;
    const Color back = col(ctx, "bgB"), ink = col(ctx, "ink");
    const Color faces[] = {col(ctx, "faceA"), col(ctx, "faceB")};
    bg_kit::fill_diag_gradient(s, col(ctx, "bgA"), back, f.w, f.h);
    const std::uint32_t n = count(ctx, "count", 1, 60);
    const double outline_w = num::max(0.7 * u, 1.5), mouth_w = num::max(0.4 * u, 1.0);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Faces fall: the height runs from −0.075 h to 1.075 h, so the wrap happens outside the
        // frame by that margin. One passage takes ten tempo beats.
        const double x = f.w * h(i, 1), y = 1.15 * f.h * frame::wrap(0.1 * B + h(i, 2), 1) - 0.075 * f.h;
        const double R = u * (3 + 5 * h(i, 3));
        const double bob = 0.5 * R * std::fabs(std::sin(2 * kPi * t.b + i));  // plain beats
        // Face i starts 36 degrees further round than face i − 1, so face 5 starts upside down.
        // For a hash in 0…1 it then turns by 0.03 to 0.09 of a circle per tempo beat.
        const double theta = 0.1 * 2 * kPi * (B * (0.3 + 0.6 * h(i, 7)) + i);
        const double q = 1 + p * (0.12 + 0.18 * h(i, 8));
        // All parts of a face are given around the origin and share this transform, so they move
        // as one. The translation must come last, otherwise the position would be scaled and
        // turned too.
        const scene::Affine place = scene::Affine::scale(q).then_rotate(theta).then_translate(x, y - bob);
        const scene::Circle disc{{0, 0}, R};
        frame::fill(s, place, faces[i % 2], disc);
        frame::stroke(s, place, outline_w, ink, disc);
        frame::fill(s, place, ink, scene::Circle{{-0.32 * R, -0.18 * R}, 0.12 * R});
        frame::fill(s, place, ink, scene::Circle{{0.32 * R, -0.18 * R}, 0.12 * R});
        // The smile deepens on the beat.
        scene::Path mouth;
        // A quadratic curve reaches halfway to its control point. The middle of the mouth is
        // therefore at 0.315 R for p = 0 and at 0.415 R for p = 1, while its corners stay at 0.18
        // R.
        mouth.move_to(-0.38 * R, 0.18 * R).quad_to(0, (0.45 + 0.2 * p) * R, 0.38 * R, 0.18 * R);
        frame::stroke(s, place, mouth_w, ink, mouth);
    }
    vignette(s, back, f.w, f.h, 0.4);
}

// ---- Chalkboard ----------------------------------------------------------------------

// Doodle i of the board: its path and where it is placed.
struct Doodle {
    // place is the identity for kinds whose path is already in frame coordinates. The star is
    // built around the origin and needs a translation, so path and place must be used together.
    scene::Affine place;
    scene::Path path;
};

// Doodle i at its centre, scaled by the beat pop q and turned by ω.
Doodle chalk_doodle(int i, Point c, double R, double q, double omega) {
    const scene::Affine none = scene::Affine::identity();
    // For a hash in 0…1 the four kinds get equal shares. The default case also takes a hash of
    // exactly 1, which would give 4.
    switch (num::sat<int>(std::floor(4 * h(i, 4)))) {
        case 0:  // a hand-drawn ring whose ends do not quite meet
            // Points 0 and 28 have the same angle, but each has its own hash and so its own
            // radius, which leaves the small step where the ends should join.
            return {none, polyline(29, [&](int m) {
                        const double a = omega + 2 * kPi * m / 28;
                        const double r = R * q * (1 + 0.12 * (h(9 * i + m, 5) - 0.5));
                        return Point{c.x + r * std::cos(a), c.y + r * std::sin(a)};
                    })};
        case 1: {  // a triangle
            // Three corners 120 degrees apart. The fourth angle is the first plus a full turn, so
            // the line returns to its start before the path is closed.
            const double angles[] = {omega - kPi / 2, omega + kPi / 6, omega + 5 * kPi / 6, omega + 3 * kPi / 2};
            scene::Path p = polyline(4, [&](int k) {
                return Point{c.x + R * q * std::cos(angles[k]), c.y + R * q * std::sin(angles[k])};
            });
            p.close();
            return {none, std::move(p)};
        }
        case 2:  // a star, without wobble
            // i serves as the seed, so each star on the board has its own tip lengths, at a jitter
            // of 0.1.
            return {scene::Affine::translate(c.x, c.y), burst_star(5, R * q, 0.42 * R * q, 0.1, i)};
        default:  // a wave, without pop or wobble
            return {none, polyline(25, [&](int m) {
                        // Three waves over a width of 2 R, with eight segments per wave. The added
                        // i shifts the phase so that waves on the board differ.
                        return Point{c.x - R + 2 * R * m / 24, c.y + 0.18 * R * std::sin(2 * kPi * 3 * m / 24 + i)};
                    })};
    }
}

void draw_chalkboard(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 3);
    const frame::Frame& f = t.f;
    const double u = f.u, p = t.p, b = t.b, B = t.tau;
    const Color board = col(ctx, "boardB"), chalk = col(ctx, "chalk"), accent = col(ctx, "chalk2");
    bg_kit::fill_v_gradient(s, col(ctx, "boardA"), board, f.w, f.h);
    // From p = 0 to p = 1 the chalk goes from 0.6 to full strength and the doodles from 1.0 to 1.1
    // in size. The pen width does not depend on the beat.
    const double g = 0.6 + 0.4 * p, q = 1 + 0.1 * p, lw = num::max(0.5 * u, 1.2);
    const int n = static_cast<int>(count(ctx, "shapes", 1, 40));
    for (int i = 0; i < n; ++i) {
        const Point c{f.w * (0.08 + 0.84 * h(i, 1)), f.h * (0.08 + 0.84 * h(i, 2))};
        const double R = u * (4 + 9 * h(i, 3));
        // A swing of at most 0.06 rad, about 3.4 degrees, to either side, with a period of two
        // beats.
        const double omega = 0.06 * std::sin(kPi * b + i);  // plain beats
        const Color& colour = i % 4 == 0 ? accent : chalk;
        const Doodle d = chalk_doodle(i, c, R, q, omega);
        // A wide, faint stroke goes under the main line as a halo. Both use the same path and
        // transform, so the halo follows the line exactly.
        frame::stroke(s, d.place, 2.2 * lw, at_alpha(colour, 0.12 * g), d.path);
        frame::stroke(s, d.place, lw, at_alpha(colour, g), d.path);
    }
    push_screen_layer(s, f.w, f.h);
    const std::uint32_t nd = count(ctx, "dust", 0, 240);
    for (std::uint32_t j = 0; j < nd; ++j) {
        const double x = f.w * frame::wrap(h(j, 21) + 0.02 * std::sin(2 * kPi * 0.3 * b + j), 1);  // plain beats
        // For a hash in 0…1 dust rises between 0.04 and 0.12 of the frame height per tempo beat.
        // The wrap brings specks that leave at the top back in at the bottom.
        const double y = f.h * frame::wrap(h(j, 22) - 0.08 * B * (0.5 + h(j, 23)), 1);
        bg_kit::soft_dot(s, chalk, x, y, 2 * u * (0.4 + 1.4 * h(j, 24)), clamp01(g * (0.12 + 0.2 * h(j, 25))));
    }
    s.pop_layer();
    vignette(s, board, f.w, f.h, 0.6);
}

// The order here is the order that members() reports. Each row must name the meta, settings and
// draw function of the same background, since a mix-up of settings and draw would still compile.
constexpr BackgroundMember kMembers[] = {
    {kPowMeta, kPowSettings, draw_comic_pow},
    {kHalftoneMeta, kHalftoneSettings, draw_halftone},
    {kSpeedLinesMeta, kSpeedLinesSettings, draw_speed_lines},
    {kScribbleMeta, kScribbleSettings, draw_scribble},
    {kBounceMeta, kBounceSettings, draw_bounce},
    {kMarkerMeta, kMarkerSettings, draw_marker},
    {kThoughtsMeta, kThoughtsSettings, draw_thoughts},
    {kZigzagMeta, kZigzagSettings, draw_zigzag},
    {kFacesMeta, kFacesSettings, draw_faces},
    {kChalkboardMeta, kChalkboardSettings, draw_chalkboard},
};

}  // namespace

scene::Path burst_star(int spikes, double outer, double inner, double jitter, double seed) {
    const int m = 2 * num::max(spikes, 3);
    scene::Path p;
    for (int v = 0; v < m; ++v) {
        const double angle = 2 * kPi * v / m - kPi / 2;
        const double r = v % 2 == 1 ? inner : outer * (1 + jitter * (cell_hash(v, seed) - 0.5));
        const Point q{r * std::cos(angle), r * std::sin(angle)};
        v == 0 ? p.move_to(q) : p.line_to(q);
    }
    return p.close();
}

// The span points into the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_doodle
