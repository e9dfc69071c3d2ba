// The motion pack: descriptors and settings as tables, then one draw per
// member. Hypnotic op-art locked to the tempo clock (speed at least 0.25,
// intensity kept to 0..1); most members draw their moving parts as light in a
// Screen layer and every frame ends with a vignette in the backdrop colour.
#include "component/backgrounds/bgpack_motion.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_motion {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Motion";

// Each tag joins a group and a value with a colon. An array is named by one meta row further down.
constexpr std::string_view kTagsMoire[] = {"mood:mysterious", "mood:dreamy", "energy:mid", "format:music"};
constexpr std::string_view kTagsOpCircles[] = {"mood:euphoric", "energy:high", "format:music"};
constexpr std::string_view kTagsChecker[] = {"mood:aggressive", "mood:playful", "energy:high", "format:music"};
constexpr std::string_view kTagsStripes[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:music"};
constexpr std::string_view kTagsSpin[] = {"mood:playful", "mood:euphoric", "energy:high", "format:music"};
constexpr std::string_view kTagsWaveGrid[] = {"mood:focused", "mood:dreamy", "energy:mid", "format:music",
                                              "topic:tech"};
constexpr std::string_view kTagsZoom[] = {"mood:mysterious", "mood:focused", "energy:mid", "format:music"};
constexpr std::string_view kTagsPendulum[] = {"mood:playful", "mood:focused", "energy:mid", "format:music"};
constexpr std::string_view kTagsRotor[] = {"mood:euphoric", "mood:playful", "energy:high", "format:music",
                                           "topic:party"};
constexpr std::string_view kTagsTunnel[] = {"mood:mysterious", "mood:dreamy", "energy:high", "format:music"};

// The first string of a row is the key that the member's draw looks up by text, so renaming a key
// here means renaming it there as well. The compiler can't link the two.
constexpr FieldRow kMoireFields[] = {
    slider_row("lines", "Line count", "Style", 60, 16, 120, 1), slider_row("thick", "Line weight", "Style", 0.4, 0.1, 1, 0.05),
    slider_row("twist", "Beats / twist", "Motion", 16, 4, 48, 1), color_row("colA", "Grid A", "#22d3ee"),
    color_row("colB", "Grid B", "#f472b6"), color_row("bg", "Backdrop", "#05030f")};
constexpr FieldRow kOpCirclesFields[] = {
    slider_row("rings", "Ring count", "Style", 26, 6, 60, 1), slider_row("warp", "Centre offset", "Style", 0.18, 0, 0.45, 0.01),
    color_row("colA", "Band A", "#f59e0b"), color_row("colB", "Band B", "#1e1b4b"),
    color_row("glow", "Pulse glow", "#fde047"), color_row("bg", "Backdrop", "#0a0712")};
// Backdrop and Square B share a default, so with untouched colours the gaps around shrunken cells
// read as more of Square B.
constexpr FieldRow kCheckerFields[] = {
    slider_row("cols", "Columns", "Style", 14, 4, 32, 1), slider_row("rows", "Rows", "Style", 9, 3, 24, 1),
    color_row("colA", "Square A", "#ef4444"), color_row("colB", "Square B", "#0f172a"),
    color_row("accent", "Wave accent", "#fde047"), color_row("bg", "Backdrop", "#0f172a")};
constexpr FieldRow kStripesFields[] = {
    slider_row("stripes", "Stripe count", "Style", 22, 6, 60, 1), slider_row("spin", "Beats / turn", "Motion", 24, 4, 64, 1),
    color_row("colA", "Stripe A", "#a855f7"), color_row("colB", "Stripe B", "#06b6d4"),
    color_row("colC", "Stripe C", "#f472b6"), color_row("bg", "Backdrop", "#0a0518")};
constexpr FieldRow kSpinFields[] = {
    slider_row("cols", "Columns", "Style", 8, 2, 16, 1), slider_row("rows", "Rows", "Style", 5, 2, 12, 1),
    slider_row("sides", "Polygon sides", "Style", 3, 3, 8, 1), slider_row("spin", "Beats / turn", "Motion", 4, 1, 16, 1),
    color_row("colA", "Shape A", "#10b981"), color_row("colB", "Shape B", "#f59e0b"),
    color_row("bg", "Backdrop", "#071018")};
constexpr FieldRow kWaveGridFields[] = {
    slider_row("cols", "Columns", "Style", 26, 6, 60, 1), slider_row("rows", "Rows", "Style", 16, 4, 40, 1),
    slider_row("amp", "Wave height", "Motion", 0.6, 0.1, 1, 0.05), color_row("colA", "Crest", "#3b82f6"),
    color_row("colB", "Trough", "#0ea5e9"), color_row("hot", "Beat flash", "#ffffff"),
    color_row("bg", "Backdrop", "#040814")};
constexpr FieldRow kZoomFields[] = {
    slider_row("rings", "Ring count", "Style", 12, 4, 28, 1), slider_row("thick", "Ring weight", "Style", 0.5, 0.1, 1, 0.05),
    toggle_row("inward", "Zoom inward", true, "Motion"), color_row("colA", "Near", "#8b5cf6"),
    color_row("colB", "Far", "#06b6d4"), color_row("glow", "Glow", "#f0abfc"), color_row("bg", "Backdrop", "#070314")};
constexpr FieldRow kPendulumFields[] = {
    slider_row("count", "Pendulum count", "Style", 18, 4, 40, 1), slider_row("swing", "Swing angle", "Motion", 0.7, 0.2, 1, 0.05),
    slider_row("spread", "Wave spread", "Motion", 1, 0.2, 3, 0.1), color_row("colA", "Bob A", "#f43f5e"),
    color_row("colB", "Bob B", "#22d3ee"), color_row("cord", "Cords", "#475569"), color_row("bg", "Backdrop", "#080a14")};
constexpr FieldRow kRotorFields[] = {
    slider_row("spokes", "Spoke count", "Style", 24, 6, 60, 1), slider_row("spin", "Beats / turn", "Motion", 8, 1, 32, 1),
    color_row("colA", "Wedge A", "#eab308"), color_row("colB", "Wedge B", "#db2777"),
    color_row("colC", "Wedge C", "#2563eb"), color_row("bg", "Backdrop", "#0a0610")};
constexpr FieldRow kTunnelFields[] = {
    slider_row("rings", "Tunnel depth", "Style", 18, 6, 36, 1), slider_row("sides", "Polygon sides", "Style", 4, 3, 8, 1),
    slider_row("twist", "Twist per ring", "Motion", 0.12, 0, 0.4, 0.01), color_row("colA", "Near", "#06b6d4"),
    color_row("colB", "Far", "#7c3aed"), color_row("glow", "Core glow", "#f0abfc"), color_row("bg", "Backdrop", "#04030c")};

constexpr MetaRow kMoireMeta{"bg-mot-moire", "Moiré Interference",
    "Two overlapping line grids drift in and out of phase as their relative angle shifts on the beat — a hypnotic "
    "moiré shimmer.",
    kCategory, "#22d3ee", kTagsMoire};
constexpr MetaRow kOpCirclesMeta{"bg-mot-op-circles", "Op-Art Circles",
    "Concentric rings in alternating colour bands, their thickness and scale throbbing outward on every beat. Pure "
    "optical pulse.",
    kCategory, "#f59e0b", kTagsOpCircles};
constexpr MetaRow kCheckerMeta{"bg-mot-checker", "Warped Checker",
    "A bold checkerboard whose cells swell, shrink and skew under a radial wave that ripples out from the centre on "
    "every beat.",
    kCategory, "#ef4444", kTagsChecker};
constexpr MetaRow kStripesMeta{"bg-mot-stripes", "Kinetic Stripes",
    "A field of bold diagonal stripes that rotates and scrolls in beat-locked steps, snapping forward on every kick. "
    "Loud and rhythmic.",
    kCategory, "#a855f7", kTagsStripes};
constexpr MetaRow kSpinMeta{"bg-mot-spin-shapes", "Spinning Shapes",
    "A tidy grid of polygons, each spinning with beat-locked rotation and popping bigger on the kick. Crisp kinetic "
    "motion-graphics.",
    kCategory, "#10b981", kTagsSpin};
constexpr MetaRow kWaveGridMeta{"bg-mot-wave-grid", "Wave Grid",
    "A precise grid of dots rippled by a travelling sine wave whose amplitude leaps and phase jumps on the beat. "
    "Clean, tech, hypnotic.",
    kCategory, "#3b82f6", kTagsWaveGrid};
constexpr MetaRow kZoomMeta{"bg-mot-zoom-rings", "Zoom Rings",
    "Concentric rings forever scaling inward, looping once per beat for a seamless endless-zoom hypnosis. Great for "
    "trance and focus.",
    kCategory, "#8b5cf6", kTagsZoom};
constexpr MetaRow kPendulumMeta{"bg-mot-pendulum", "Pendulum Wave",
    "A row of pendulums swinging in a phase-offset travelling wave, locked to the beat. The mesmerising "
    "pendulum-wave illusion.",
    kCategory, "#f43f5e", kTagsPendulum};
constexpr MetaRow kRotorMeta{"bg-mot-rotor", "Colour Rotor",
    "A radial wheel of coloured spokes spinning with beat-locked speed, the wedges strobing brighter on every kick. "
    "Carnival energy.",
    kCategory, "#eab308", kTagsRotor};
constexpr MetaRow kTunnelMeta{"bg-mot-tunnel", "Twisting Tunnel",
    "Nested polygons receding to a vanishing point, each ring twisted a little more, the whole tunnel rotating and "
    "pulsing on the beat. Deep and trippy.",
    kCategory, "#06b6d4", kTagsTunnel};

// The settings are packed at compile time, one table per member, and kMembers pairs them with
// their meta row and draw function.
constexpr auto kMoireSettings = frame::pack_fields({0.8}, kMoireFields);
constexpr auto kOpCirclesSettings = frame::pack_fields({0.85}, kOpCirclesFields);
constexpr auto kCheckerSettings = frame::pack_fields({0.85}, kCheckerFields);
constexpr auto kStripesSettings = frame::pack_fields({0.8}, kStripesFields);
constexpr auto kSpinSettings = frame::pack_fields({0.85}, kSpinFields);
constexpr auto kWaveGridSettings = frame::pack_fields({0.85}, kWaveGridFields);
constexpr auto kZoomSettings = frame::pack_fields({0.85}, kZoomFields);
constexpr auto kPendulumSettings = frame::pack_fields({0.8}, kPendulumFields);
constexpr auto kRotorSettings = frame::pack_fields({0.85}, kRotorFields);
constexpr auto kTunnelSettings = frame::pack_fields({0.85}, kTunnelFields);

// ---- The common frame ----------------------------------------------------------------

using frame::clamped;
using frame::col;
using frame::count;
using frame::Frame;
using frame::number;

// `intensity` kept to 0..1; a missing or slow `speed` runs at 0.25.
constexpr frame::FrameRules kRules{.clamp_intensity = true, .speed_floor = 0.25};

// One frame of a member: the canvas and the tempo clock, b in song beats.
frame::Beat beat_of(const DrawCtx& ctx, double k) { return frame::read_beat(ctx, kRules, k); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// The 8-bit mix with its amount kept to 0..1.
Color mix(const Color& a, const Color& b, double t) { return frame::mix8(a, b, clamp01(t)); }

// One turn every max(`key`, 1) tempo beats, as an angle.
double turn(const DrawCtx& ctx, std::string_view key, double tau) {
    // The floor of 1 also keeps a zero setting from dividing by zero. With a setting of 8 and tau
    // at 2 the result is pi / 2, a quarter turn. The angle is not wrapped; it goes straight into
    // sine, cosine or a rotation, where whole turns make no difference.
    return 2 * kPi * tau / num::max(number(ctx, key), 1.0);
}

// A closed regular polygon about `centre`, its first corner at `rotation`.
scene::Path polygon(Point centre, double radius, double rotation, std::uint32_t sides) {
    // The corners sit at equal angle steps on a circle. With 4 sides and rotation 0 they fall at
    // 0, 90, 180 and 270 degrees. The callers ask for at least 3 sides.
    scene::Path path;
    for (std::uint32_t j = 0; j < sides; ++j) {
        const double a = rotation + 2 * kPi * j / sides;
        const Point corner{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        if (j == 0)
            path.move_to(corner);
        else
            path.line_to(corner);
    }
    // Closing the path adds the last edge, so the loop need not repeat the first corner.
    path.close();
    return path;
}

// ---- Members ----------------------------------------------------------------------------

struct Moire {
    // One grid: n + 1 parallel lines across the diagonal, turned by `angle`
    // about the centre and shifted by `offset` spacings.
    static void grid(scene::Scene& s, const Frame& f, std::uint32_t n, double angle, double offset, double width,
                     const Color& colour) {
        // Lines as long as the diagonal, spread over the same distance, form a square about the
        // centre that still covers the frame when it is turned. Sine and cosine are taken once
        // here because the angle is the same for the whole grid.
        const double half = f.diag / 2, sl = f.diag / n, ca = std::cos(angle), sa = std::sin(angle);
        const Color c = at_alpha(colour, 0.6);
        // Rotates a point given relative to the centre, then moves it to its place on the canvas.
        const auto place = [&](double x, double y) { return Point{x * ca - y * sa + f.cx, x * sa + y * ca + f.cy}; };
        // The inclusive bound gives a line at both ends: with offset 0 they run from -half to
        // +half. An offset of 0.5 moves the whole set by half a spacing and adds no line.
        for (std::uint32_t j = 0; j <= n; ++j) {
            const double y = -half + (j + offset) * sl;
            frame::stroke(s, width, c, scene::Line{place(-half, y), place(half, y)});
        }
    }

    // The order matters: backdrop first, the two grids as light in a Screen layer, then the
    // vignette after the layer is popped. Screen can't darken, so a vignette inside the layer
    // would not pull the edges down to the backdrop.
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        // Each draw in this pack starts with this test, so an empty canvas gets no commands at
        // all, not even the backdrop.
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bg");
        // The bounds given here, 8 and 160, are wider than the slider's 16 to 120. The other
        // counts in this pack are read with wider bounds too.
        const std::uint32_t n = count(ctx, "lines", 8, 160);
        // The line takes at most half its spacing, scaled by `thick`, but no less than 0.8. For a
        // diagonal of 2200 with 60 lines and a weight of 0.4 the spacing is about 36.7 and the
        // width about 7.3.
        const double lw = num::max(0.5 * (f.diag / n) * clamped(ctx, "thick", 0.1, 1), 0.8);
        // The long constant is pi / 180, so the sum before it is in degrees. At intensity 0.8 the
        // angle between the grids is 12 * 0.6 = 7.2 degrees when p is 0 and 12 * 1.4 = 16.8
        // degrees when p is 1.
        const double delta = (4 + 10 * f.intensity) * 0.017453292519943295 * (0.6 + 0.8 * t.p);
        const double theta = turn(ctx, "twist", t.tau);

        fill_frame(s, bg, f.w, f.h);
        push_screen_layer(s, f.w, f.h);
        // Both grids share theta, so the pattern turns as a whole. The interference comes from the
        // second grid alone, which gets the extra angle and the sliding offset.
        grid(s, f, n, theta, 0, lw, col(ctx, "colA"));
        grid(s, f, n, theta + delta, 0.5 * t.phi, lw, col(ctx, "colB"));
        s.pop_layer();
        vignette(s, bg, f.w, f.h, 0.7);
    }
};

// Draws rings as full discs stacked from the largest to the smallest, so what stays visible of a
// disc is the band that the next one leaves uncovered. Like the other members it keeps no state: a
// frame follows from the context alone.
struct OpCircles {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bg"), glow = col(ctx, "glow");
        const std::array<Color, 2> bands = {col(ctx, "colA"), col(ctx, "colB")};
        const std::uint32_t n = count(ctx, "rings", 2, 80);
        const double warp = clamped(ctx, "warp", 0, 0.45), p = t.p;

        fill_frame(s, bg, f.w, f.h);
        // Half a turn of wobble per song beat, whatever the tempo speed.
        const double a = kPi * t.b;
        // The two sines are 1.7 radians apart, so the shared centre travels round a loop instead
        // of along a straight line. A warp of 0.18 on a width of 1000 moves it up to 180 to either
        // side.
        const Point Q{f.w / 2 + std::sin(a) * f.w * warp, f.h / 2 + std::sin(a + 1.7) * f.h * warp};
        // The spacing sp puts the outermost disc at about 0.62 of the diagonal before the beat
        // scale g is applied. g reaches 1.18 when intensity and p are both 1.
        const double sp = 0.62 * f.diag / n, g = 1 + 0.18 * f.intensity * p, q = 0.4 + 0.6 * p;
        // The test runs before the decrement, so the body sees n - 1 down to 0 and the unsigned
        // index never wraps inside it. Counting upwards would let the larger discs cover the
        // smaller ones.
        for (std::uint32_t i = n; i-- > 0;) {
            // As phi goes from 0 to 1 a disc grows by one spacing, to the radius its outer
            // neighbour had.
            const double r = g * sp * (i + t.phi);
            if (r <= 0.5) continue;
            Color c = bands[i % 2];
            // A glow front runs outward through the ring indices. With 26 rings and phi at 0.5 it
            // stands at 13, so ring 13 gets the full amount q and rings 12 and 14 none. Between
            // two rings the amount is shared: at 13.25, ring 13 gets 0.75 of q and ring 14 gets
            // 0.25.
            const double d = std::fabs(t.phi * n - i);
            if (d < 1) c = mix(c, glow, (1 - d) * q);
            frame::fill(s, c, scene::Circle{Q, r});
        }
        // Drawn after the discs so that they don't cover it, and placed at the wandering centre Q,
        // not the middle of the frame.
        bg_kit::soft_dot(s, glow, Q.x, Q.y, (1.2 + p) * sp, 0.4 + 0.4 * p);
        vignette(s, bg, f.w, f.h, 0.55);
    }
};

// Evaluates one radial wave at the centre of a cell and lets that value drive the cell's size,
// skew and accent together, so the three stay in step.
struct CheckerWarp {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 2.5);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bg"), accent = col(ctx, "accent");
        const std::array<Color, 2> squares = {col(ctx, "colA"), col(ctx, "colB")};
        const std::uint32_t C = count(ctx, "cols", 2, 40), R = count(ctx, "rows", 2, 32);
        const double I = f.intensity, T = t.tau * 0.5;

        fill_frame(s, bg, f.w, f.h);
        // N is the distance from the centre to a corner, which makes d about 0 in the middle and 1
        // at the corners. The floor of 1 keeps the division sound on a tiny canvas.
        const double cw = f.w / C, ch = f.h / R, N = num::max(std::hypot(f.cx, f.cy), 1.0);
        for (std::uint32_t r = 0; r < R; ++r) {
            for (std::uint32_t c = 0; c < C; ++c) {
                const double xc = cw * (c + 0.5), yc = ch * (r + 0.5);
                const double d = std::hypot(xc - f.cx, yc - f.cy) / N;
                // The factor 2 on d puts two full waves between centre and corner. Time is
                // subtracted, so as it grows a crest moves to a larger d, that is, outwards.
                const double v = std::sin(2 * kPi * (2 * d - t.phi - T));
                // Intensity is kept to 0..1, so k stays within 0.6 to 1.4 and the clamp is a
                // backstop in case the factor 0.4 is raised. Above 1 a cell overlaps its
                // neighbours, and the one drawn later lies on top.
                const double k = num::clamp(1 + 0.4 * I * v, 0.25, 1.6), hw = 0.5 * cw * k, hh = 0.5 * ch * k;
                if (hw < 0.4 || hh < 0.4) continue;
                // The accent is strongest on the crest and absent in the trough. With p at 0.5 the
                // share is 0.35 where v is 1, 0.175 where v is 0, and nothing where v is -1.
                const double tint = clamp01(0.7 * t.p * clamp01((v + 1) / 2));
                // The skew has the sign of v, so a cell leans one way on the crest and the other
                // way in the trough.
                const double kappa = 0.35 * I * v;
                // Shear κ along y and κ/2 along x, then to the cell centre.
                const scene::Affine warp{1, kappa, 0.5 * kappa, 1, xc, yc};
                // The rectangle is centred on the origin because the matrix does the skew about
                // that point and then carries it to the cell. Adding the two parities, r + c,
                // gives the checkerboard.
                frame::fill(s, warp, mix(squares[(r + c) % 2], accent, tint), Rect{-hw, -hh, hw, hh});
            }
        }
        vignette(s, bg, f.w, f.h, 0.55);
    }
};

// Lays the stripes out as horizontal bars around the origin and leaves tilt and position to one
// shared transform.
struct Stripes {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 4);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bg");
        const std::array<Color, 3> pal = {at_alpha(col(ctx, "colA"), 230 / 255.0),
                                          at_alpha(col(ctx, "colB"), 230 / 255.0),
                                          at_alpha(col(ctx, "colC"), 230 / 255.0)};
        const std::uint32_t n = count(ctx, "stripes", 2, 80);

        fill_frame(s, bg, f.w, f.h);
        // The slow turn follows the tempo clock. The term with p adds up to 0.15 radians, when p
        // is 1, as a kick on top of it.
        const double theta = 0.15 * t.p + turn(ctx, "spin", t.tau);
        // Rotation has to come before translation. The other way round, the stripes would swing
        // about the canvas origin instead of the centre.
        const auto placed = scene::Affine::rotate(theta).then_translate(f.cx, f.cy);
        const double D = f.diag, st = D / n;
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t i = 0; i < n; ++i) {
            // One unit of phi moves the whole set by one spacing. With D at 2200 and 22 stripes
            // that is 100.
            const double y = -D / 2 + (i + t.phi) * st;
            // At rest a stripe fills 0.84 of its spacing and leaves a gap. With intensity, p and
            // the sine all at 1 it grows to about 1.34 spacings, and the overlaps turn brighter in
            // the Screen layer. The 0.4 * i term makes the swelling pass from stripe to stripe.
            const double hh = 0.42 * st * (1 + 0.6 * f.intensity * t.p * (0.5 + 0.5 * std::sin(t.tau + 0.4 * i)));
            frame::fill(s, placed, pal[i % 3], Rect{-D / 2, y - hh, D / 2, y + hh});
        }
        s.pop_layer();
        vignette(s, bg, f.w, f.h, 0.6);
    }
};

// Fills a grid with polygons whose starting angle, colour and swell differ by cell through hashes
// of the cell index. On the beat an outline turning the other way appears around them.
struct SpinShapes {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bg"), a = col(ctx, "colA"), b = col(ctx, "colB");
        const std::uint32_t C = count(ctx, "cols", 1, 20), R = count(ctx, "rows", 1, 16);
        const std::uint32_t n = count(ctx, "sides", 3, 10);
        const double pulse = t.p, F = pulse * f.intensity;
        // Kept in turns, not radians, so that the hash can be added as a further fraction of a
        // turn before the factor 2 * pi.
        const double turns = t.tau / num::max(number(ctx, "spin"), 1.0), q = t.tau;

        fill_frame(s, bg, f.w, f.h);
        // Sizes come from the shorter cell side, so shapes keep their proportions when cells are
        // not square.
        const double cw = f.w / C, ch = f.h / R, m = num::min(cw, ch);
        const double ow = num::max(0.02 * m, 0.8), k = 1.2 + 0.4 * pulse, outline = num::min(0.5 * pulse, 1.0);
        for (std::uint32_t r = 0; r < R; ++r) {
            for (std::uint32_t c = 0; c < C; ++c) {
                // A running cell number, for example 2 * 8 + 3 = 19 for row 2, column 3 of 8. It
                // holds no time, so the hashes drawn from it don't change between frames, but
                // changing the column count deals them out anew.
                const double i = static_cast<double>(r) * C + c;
                const Point centre{cw * (c + 0.5), ch * (r + 0.5)};
                const double h1 = cell_hash(i, 1);
                // Neighbours turn in opposite directions, a checkerboard of spins.
                const double theta = ((r + c) % 2 == 0 ? 1 : -1) * 2 * kPi * (turns + h1);
                // The radius rests at 0.33 of the shorter cell side. With F at 1 it reaches
                // between 1.3 and 1.8 times that, depending on the sine, and at the upper end
                // neighbours may overlap.
                const double rho = 0.33 * m * (1 + F * (0.55 + 0.25 * std::sin(q + h1)));
                const Color colour = mix(a, b, cell_hash(i, 2));
                frame::fill(s, at_alpha(colour, 235 / 255.0), polygon(centre, rho, theta, n));
                // At a pulse of 0.05 the outline's opacity would be just 0.025, so below that the
                // second polygon is not built. The negated angle makes it turn against the filled
                // shape.
                if (pulse > 0.05)
                    frame::stroke(s, ow, at_alpha(colour, outline), polygon(centre, k * rho, -theta, n));
            }
        }
        vignette(s, bg, f.w, f.h, 0.6);
    }
};

// One sine per dot sets its height, colour, opacity and size, so the wave reads the same in all
// four. The dots are light in a Screen layer.
struct WaveGrid {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bg"), crest = col(ctx, "colA"), trough = col(ctx, "colB"), hot = col(ctx, "hot");
        const std::uint32_t cols = count(ctx, "cols", 2, 64), rows = count(ctx, "rows", 2, 44);
        const double p = t.p, cw = f.w / cols, ch = f.h / rows;
        // A moderate ripple remains between beats. With rows 100 high, `amp` at 0.6 and intensity
        // 1, the height is 66 * 0.4 = 26.4 when p is 0 and 66 * 1.6 = 105.6 when p is 1, enough to
        // carry dots into the next row.
        const double A = 1.1 * ch * clamped(ctx, "amp", 0.1, 1) * (0.4 + 0.6 * (1 + f.intensity) * p);
        // psi advances by a full period per tempo beat. The radius has a floor of 1 so that dense
        // grids still show.
        const double rd = num::max(0.22 * num::min(cw, ch), 1.0), psi = 2 * kPi * t.tau;

        fill_frame(s, bg, f.w, f.h);
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t j = 0; j < rows; ++j) {
            for (std::uint32_t i = 0; i < cols; ++i) {
                // Two periods fit across the columns and two down the rows, so the crests run
                // diagonally. The casts are needed: i / cols between unsigned integers would be 0
                // for every dot.
                const double theta =
                    4 * kPi * (static_cast<double>(i) / cols + static_cast<double>(j) / rows) - psi + kPi * t.phi;
                const double sn = std::sin(theta), e = clamp01(0.5 + 0.5 * sn);
                // The beat flash is weighted by e as well as p, so it lights the crests and leaves
                // the troughs in their own colour.
                const Color c = mix(mix(trough, crest, e), hot, 0.6 * p * e);
                const Point centre{(i + 0.5) * cw, (j + 0.5) * ch + A * sn};
                frame::fill(s, at_alpha(c, 0.5 + 0.5 * e),
                            scene::Circle{centre, num::max(rd * (0.6 + 0.9 * e) * (1 + 0.2 * p), 0.4)});
            }
        }
        s.pop_layer();
        vignette(s, bg, f.w, f.h, 0.65);
    }
};

// Spreads rings evenly over a depth z from 0 to 1 and lets radius, opacity, colour and width
// follow from z. Because they don't depend on the ring's index, rings can trade places unnoticed
// when the cycle restarts.
struct ZoomRings {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 4);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bg"), glow = col(ctx, "glow"), near = col(ctx, "colA"), far = col(ctx, "colB");
        const std::uint32_t n = count(ctx, "rings", 2, 40);
        double o = frame::fr(t.tau);
        // Running o backwards makes the depths fall instead of rise, so the rings shrink towards
        // the centre.
        if (config_flag(ctx.config, "inward")) o = 1 - o;
        const double R = 0.6 * f.diag, bw = 2.2 * f.mn / 100 * clamped(ctx, "thick", 0.1, 1);
        const double grow = 1 + 0.5 * f.intensity * t.p;

        fill_frame(s, bg, f.w, f.h);
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t i = 0; i < n; ++i) {
            // When o has gone from 0 to 1, ring i stands where ring i + 1 began, and the last one
            // wraps to depth 0. Squaring z crowds rings near the centre for a sense of distance: z
            // = 0.5 gives a quarter of R.
            const double z = frame::fract((o + i) / n), r = R * z * z;
            if (r <= 1) continue;
            // Opacity peaks at 0.9 for z = 0.5, is 0.45 at z = 0.25 and reaches 0 at both ends,
            // which hides a ring's jump from one end to the other.
            const double a = 0.9 * clamp01(1 - 2 * std::fabs(z - 0.5));
            if (a <= 0.01) continue;
            // The glow colour at the small end, the far colour at the large end.
            const Color c = at_alpha(mix(glow, mix(near, far, z), z), a);
            // Lines get thinner towards the large end, down to 0.4 of bw. The floor of 1 is
            // applied before `grow`, so the thinnest rings still thicken on the beat.
            frame::stroke(s, num::max(bw * (1 - 0.6 * z), 1.0) * grow, c, scene::Circle{{f.cx, f.cy}, r});
        }
        s.pop_layer();
        bg_kit::soft_dot(s, glow, f.cx, f.cy, 0.1 * f.mn * (0.6 + t.p), 0.3 + 0.4 * t.p);
        vignette(s, bg, f.w, f.h, 0.7);
    }
};

// Hangs the pendulums from one bar with equal cords and a common rate. The travelling wave comes
// purely from the phase step between neighbours.
struct Pendulums {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 3);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bg"), a = col(ctx, "colA"), b = col(ctx, "colB"), cord = col(ctx, "cord");
        const std::uint32_t n = count(ctx, "count", 2, 60);
        const double swing = clamped(ctx, "swing", 0.1, 1.2), spread = clamped(ctx, "spread", 0.1, 4), p = t.p;

        bg_kit::fill_v_gradient(s, bg, frame::darken(bg, 0.4), f.w, f.h);
        const double bar = 0.12 * f.h;
        frame::stroke(s, num::max(0.6 * f.mn / 100, 2.0), at_alpha(cord, 204 / 255.0), scene::Line{{0, bar}, {f.w, bar}});
        // The cord is 0.72 of a 16:9 frame's height: a taller frame (portrait)
        // keeps the cord its width allows, so the swing stays in the frame.
        const double L = 0.72 * num::min(f.h, f.w * 9 / 16), sx = f.w / n;
        // This is in radians from the vertical. A swing of 0.7 gives 0.63 when p is 0. Even at the
        // upper bound of 1.2, with intensity and p at 1, it is 1.35, still short of pi / 2, so the
        // bobs stay below the bar.
        const double a0 = 0.9 * swing * (1 + 0.25 * f.intensity * p);
        const double phase = 2 * kPi * t.tau, lc = num::max(0.25 * f.mn / 100, 0.8), rb = num::max(0.34 * sx, 2.0);
        const Color cord_colour = at_alpha(cord, 0.6);
        for (std::uint32_t i = 0; i < n; ++i) {
            // u stays below 1. With 18 pendulums and a spread of 1 the last is 17 / 18, about 0.94
            // radians, ahead of the first.
            const double u = static_cast<double>(i) / n, x = sx * (i + 0.5);
            const double alpha = a0 * std::sin(phase + spread * u);
            // The angle is measured from straight down, which is why sine goes to x and cosine to
            // y.
            const Point bob{x + L * std::sin(alpha), bar + L * std::cos(alpha)};
            // The cord goes in before the halo and the bob, so its end disappears under them.
            frame::stroke(s, lc, cord_colour, scene::Line{{x, bar}, bob});
            // 1 at the lowest point of the swing, 0 at the turning points.
            const double q = 1 - num::min(std::fabs(alpha) / num::max(a0, 0.001), 1.0);
            const Color c = mix(a, b, u);
            const double rB = rb * (1 + 0.3 * q + 0.2 * p);
            bg_kit::soft_dot(s, c, bob.x, bob.y, 2.2 * rB, 0.25 + 0.3 * q);
            frame::fill(s, at_alpha(c, clamp01(0.9 + 0.1 * q)), scene::Circle{bob, num::max(rB, 0.4)});
        }
        vignette(s, bg, f.w, f.h, 0.6);
    }
};

// Paints the wheel as wedges that meet at the centre, then covers the meeting point with a hub. It
// uses no Screen layer, so the wedge colours are not blended with the backdrop as light.
struct Rotor {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 4);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bg");
        const std::array<Color, 3> pal = {col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC")};
        const std::uint32_t n = count(ctx, "spokes", 3, 80);
        const double rho = turn(ctx, "spin", t.tau), R = 0.6 * f.diag, beta = 2 * kPi / n, p = t.p;

        fill_frame(s, bg, f.w, f.h);
        for (std::uint32_t i = 0; i < n; ++i) {
            const double a0 = rho + i * beta;
            scene::Path wedge;
            wedge.move_to(f.cx, f.cy);
            // The outer arc is made of four chords. Even with 3 spokes a chord spans 30 degrees,
            // so its midpoint lies at 0.6 * cos(15 degrees), about 0.58 of the diagonal, beyond
            // the frame corners at 0.5.
            for (const double step : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                const double a = a0 + step * beta;
                wedge.line_to(f.cx + R * std::cos(a), f.cy + R * std::sin(a));
            }
            wedge.close();
            // Even and odd wedges flash in turn.
            const double e = i % 2 == 0 ? p : 1 - p;
            // Colours repeat after 3 wedges and the flash after 2, so the full pattern takes 6.
            // The default of 24 spokes closes it evenly; with 25, the last and first wedges would
            // share a colour. The white share stops at half, so the hue survives the flash.
            frame::fill(s, mix(pal[i % 3], frame::kWhite, 0.5 * f.intensity * e), wedge);
        }
        const double rH = 0.06 * f.mn * (1 + 0.6 * p);
        // The halo is 2.5 times the hub's radius and is drawn first, so a white rim shows around
        // the disc in the backdrop colour.
        bg_kit::soft_dot(s, frame::kWhite, f.cx, f.cy, 2.5 * rH, 0.35 + 0.4 * p);
        frame::fill(s, at_alpha(bg, 242 / 255.0), scene::Circle{{f.cx, f.cy}, num::max(rH, 0.4)});
        vignette(s, bg, f.w, f.h, 0.65);
    }
};

// Moves rings through a depth z as ZoomRings does, but with polygons, outwards only, and with an
// angle that also depends on the ring's index.
struct Tunnel {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const frame::Beat t = beat_of(ctx, 4);
        const Frame& f = t.f;
        const Color bg = col(ctx, "bg"), near = col(ctx, "colA"), far = col(ctx, "colB"), glow = col(ctx, "glow");
        const std::uint32_t n = count(ctx, "rings", 2, 48), sides = count(ctx, "sides", 3, 10);
        const double twist = clamped(ctx, "twist", 0, 0.5), p = t.p;
        // A quarter turn per tempo beat.
        const double omega = 2 * kPi * 0.25 * t.tau, o = frame::fr(t.tau), bw = 1.6 * f.mn / 100;
        const double g = 1 + 0.12 * f.intensity * p;

        fill_frame(s, bg, f.w, f.h);
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t i = 0; i < n; ++i) {
            // The power 2.2 packs the rings tighter in the middle than a square would: z = 0.5
            // gives about 0.22, or 0.13 of the diagonal before g.
            const double z = frame::fract((o + i) / n), r = 0.6 * f.diag * std::pow(z, 2.2) * g;
            if (r <= 1) continue;
            // Opacity falls from 0.85 at middle depth to 0.17 at either end.
            const double a = 0.85 * clamp01(1 - 1.6 * std::fabs(z - 0.5));
            if (a <= 0.01) continue;
            // The twist adds up with the index: ring 10 at 0.12 is turned by 1.2 radians more than
            // ring 0, and by 1.8 when p is 1, so the beat winds the tunnel tighter.
            const double gamma = omega + twist * i * (1 + 0.5 * p);
            frame::stroke(s, num::max(bw * (1 - 0.5 * z), 1.0) * (1 + 0.4 * p), at_alpha(mix(near, far, z), a),
                          polygon({f.cx, f.cy}, r, gamma, sides));
        }
        s.pop_layer();
        bg_kit::soft_dot(s, glow, f.cx, f.cy, 0.12 * f.mn * (0.6 + p), 0.35 + 0.4 * p);
        vignette(s, bg, f.w, f.h, 0.72);
    }
};

// A row must keep the three parts of one member together. The meta rows share a type and so do the
// draw functions, so a mixed-up row would still compile.
constexpr BackgroundMember kMembers[] = {
    {kMoireMeta, kMoireSettings, Moire::draw},
    {kOpCirclesMeta, kOpCirclesSettings, OpCircles::draw},
    {kCheckerMeta, kCheckerSettings, CheckerWarp::draw},
    {kStripesMeta, kStripesSettings, Stripes::draw},
    {kSpinMeta, kSpinSettings, SpinShapes::draw},
    {kWaveGridMeta, kWaveGridSettings, WaveGrid::draw},
    {kZoomMeta, kZoomSettings, ZoomRings::draw},
    {kPendulumMeta, kPendulumSettings, Pendulums::draw},
    {kRotorMeta, kRotorSettings, Rotor::draw},
    {kTunnelMeta, kTunnelSettings, Tunnel::draw},
};

}  // namespace

// The span refers to a constant table that lives as long as the program, so callers may keep it.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_motion
