// The tech pack: descriptors and settings as tables, then one draw per member.
#include "component/backgrounds/bgpack_tech.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "component/backgrounds/spool_traces.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_tech {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

// Draws ten animated backgrounds and lists them in one table that pairs each draw function with
// its descriptor and settings. Each draw returns early on an empty canvas, reads the frame under
// the shared rules, paints a base, lays its motif on top and ends with a vignette. Placement comes
// from hashes of element indices and motion from the beat clock, so no state is carried from one
// frame to the next. Colours and counts are looked up by string key, which ties each draw to the
// field table of its member.
constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kTagsTerminal[] = {"mood:focused", "mood:gritty", "energy:low", "format:podcast",
                                              "topic:tech"};
constexpr std::string_view kTagsRack[] = {"mood:dark", "mood:focused", "energy:mid", "format:podcast", "topic:tech"};
constexpr std::string_view kTagsKeyboard[] = {"mood:playful", "mood:focused", "energy:mid", "format:podcast",
                                              "topic:tech"};
constexpr std::string_view kTagsTunnel[] = {"mood:mysterious", "mood:focused", "energy:mid", "format:podcast",
                                            "topic:tech", "topic:space"};
constexpr std::string_view kTagsGraph[] = {"mood:focused", "mood:mysterious", "energy:mid", "format:podcast",
                                           "topic:tech"};
constexpr std::string_view kTagsBracket[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                             "topic:tech"};
constexpr std::string_view kTagsPcb[] = {"mood:focused", "mood:gritty", "energy:mid", "format:podcast", "topic:tech"};
constexpr std::string_view kTagsHud[] = {"mood:focused", "mood:dreamy", "energy:low", "format:podcast", "topic:tech",
                                         "topic:retro"};
constexpr std::string_view kTagsStream[] = {"mood:focused", "mood:gritty", "energy:mid", "format:podcast",
                                            "topic:tech"};
constexpr std::string_view kTagsCompile[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                             "topic:tech"};

// The first argument of each row is the key that draw_terminal_glow later looks up with col().
// Renaming a key here without changing the lookup breaks the link, and the compiler does not
// notice because both sides are plain strings.
constexpr FieldRow kTerminalFields[] = {
    color_row("phosphor", "Phosphor", "#22c55e"), color_row("cursor", "Cursor", "#4ade80"),
    color_row("bgTop", "Top", "#03080a"), color_row("bgBot", "Bottom", "#05130d")};
constexpr FieldRow kRackFields[] = {
    slider_row("racks", "Racks", "Style", 5, 2, 9, 1), color_row("ledA", "LED A", "#38bdf8"),
    color_row("ledB", "LED B", "#22c55e"),           color_row("rack", "Rack", "#0c1119"),
    color_row("bgTop", "Top", "#070b11"),            color_row("bgBot", "Bottom", "#03050a")};
// There is a single "bg" colour instead of a "bgTop" and "bgBot" pair, so this member cannot use
// vertical_base and darkens "bg" for the lower end of its gradient.
constexpr FieldRow kKeyboardFields[] = {
    slider_row("cols", "Columns", "Style", 14, 6, 24, 1), color_row("hueA", "Hue A", "#f472b6"),
    color_row("hueB", "Hue B", "#38bdf8"),               color_row("hueC", "Hue C", "#a3e635"),
    color_row("cap", "Keycap", "#10151f"),               color_row("bg", "Background", "#05070c")};
constexpr FieldRow kTunnelFields[] = {
    slider_row("rings", "Rings", "Style", 9, 4, 16, 1), color_row("line", "Wireframe", "#06b6d4"),
    color_row("core", "Core glow", "#0ea5e9"),         color_row("bgTop", "Top", "#04070d"),
    color_row("bgBot", "Bottom", "#02040a")};
constexpr FieldRow kGraphFields[] = {
    slider_row("nodes", "Nodes", "Style", 18, 6, 36, 1), color_row("node", "Node", "#818cf8"),
    color_row("edge", "Edge", "#334155"),               color_row("pulse", "Pulse", "#22d3ee"),
    color_row("bgTop", "Top", "#070912"),               color_row("bgBot", "Bottom", "#04050b")};
constexpr FieldRow kBracketFields[] = {
    slider_row("count", "Glyphs", "Style", 12, 4, 26, 1), color_row("glyph", "Glyph", "#64748b"),
    color_row("accent", "Accent", "#38bdf8"),            color_row("bgTop", "Top", "#080a10"),
    color_row("bgBot", "Bottom", "#04050a")};
constexpr FieldRow kPcbFields[] = {
    slider_row("traces", "Traces", "Style", 14, 6, 28, 1), color_row("trace", "Trace", "#155e52"),
    color_row("pulse", "Pulse", "#2dd4bf"),               color_row("via", "Via", "#facc15"),
    color_row("bgTop", "Top", "#03110d"),                 color_row("bgBot", "Bottom", "#020806")};
// The canvas is split at mid-height, so the base colours are "sky" and "ground", and the draw
// paints two gradients of its own instead of calling vertical_base.
constexpr FieldRow kHudFields[] = {
    slider_row("lines", "Grid lines", "Style", 14, 6, 26, 1), color_row("grid", "Grid", "#7c3aed"),
    color_row("glow", "Horizon", "#f472b6"),                 color_row("sky", "Sky", "#0a0717"),
    color_row("ground", "Ground", "#05030c")};
constexpr FieldRow kStreamFields[] = {
    slider_row("lanes", "Lanes", "Style", 12, 4, 24, 1), color_row("colA", "Packet A", "#34d399"),
    color_row("colB", "Packet B", "#38bdf8"),           color_row("bgTop", "Top", "#060a0e"),
    color_row("bgBot", "Bottom", "#03060a")};
// "bars" sets how long a fill lasts as well as how many dots sit below the track, so changing it
// alters both the timing and the layout.
constexpr FieldRow kCompileFields[] = {
    slider_row("bars", "Bars per cycle", "Motion", 4, 1, 8, 1), color_row("fill", "Fill", "#22d3ee"),
    color_row("track", "Track", "#0f1722"),                    color_row("bgTop", "Top", "#06090e"),
    color_row("bgBot", "Bottom", "#03050a")};

constexpr std::string_view kCategory = "Tech";

constexpr MetaRow kTerminalMeta{"bg-tec-terminal-glow", "Terminal Glow",
     "A near-black terminal with a soft phosphor-green glow rising from the bottom and a block cursor blinking on "
     "the beat.",
     kCategory, "#22c55e", kTagsTerminal};
constexpr auto kTerminalSettings = frame::pack_fields({0.6}, kTerminalFields);
constexpr MetaRow kRackMeta{"bg-tec-server-rack", "Server Rack",
     "Dim vertical server-rack silhouettes lined with rows of tiny status LEDs blinking in deterministic patterns on "
     "the beat.",
     kCategory, "#38bdf8", kTagsRack};
constexpr auto kRackSettings = frame::pack_fields({0.7}, kRackFields);
constexpr MetaRow kKeyboardMeta{"bg-tec-keyboard-wave", "Keyboard Wave",
     "A faint bottom-edge grid of keycaps with a soft RGB hue wave rolling slowly across them on the beat.", kCategory,
     "#a855f7", kTagsKeyboard};
constexpr auto kKeyboardSettings = frame::pack_fields({0.7}, kKeyboardFields);
constexpr MetaRow kTunnelMeta{"bg-tec-wireframe-tunnel", "Wireframe Tunnel",
     "A slow receding perspective wireframe tunnel that advances one subtle step toward the viewer on every beat.",
     kCategory, "#06b6d4", kTagsTunnel};
constexpr auto kTunnelSettings = frame::pack_fields({0.6}, kTunnelFields);
constexpr MetaRow kGraphMeta{"bg-tec-node-graph", "Node Graph",
     "A sparse network of nodes and edges where small pulses of light travel between connected nodes on the beat.",
     kCategory, "#818cf8", kTagsGraph};
constexpr auto kGraphSettings = frame::pack_fields({0.7}, kGraphFields);
constexpr MetaRow kBracketMeta{"bg-tec-bracket-drift", "Bracket Drift",
     "Large dim code-glyph outlines ({ } < > / ;) drawn as vector strokes, drifting slowly like parallax debris and "
     "breathing on the beat.",
     kCategory, "#64748b", kTagsBracket};
constexpr auto kBracketSettings = frame::pack_fields({0.6}, kBracketFields);
constexpr MetaRow kPcbMeta{"bg-tec-pcb-traces", "PCB Traces",
     "A dark circuit board of right-angle copper traces and via dots, with soft signal pulses running along the "
     "traces on the beat.",
     kCategory, "#2dd4bf", kTagsPcb};
constexpr auto kPcbSettings = frame::pack_fields({0.7}, kPcbFields);
constexpr MetaRow kHudMeta{"bg-tec-hud-horizon", "HUD Horizon",
     "A calm retro-future ground grid with a soft horizon glow scrolling forward extremely slowly on the beat.",
     kCategory, "#f472b6", kTagsHud};
constexpr auto kHudSettings = frame::pack_fields({0.55}, kHudFields);
constexpr MetaRow kStreamMeta{"bg-tec-data-stream", "Data Stream",
     "A few horizontal lanes of small dashes streaming by at different speeds like packet traffic, surging gently on "
     "the beat.",
     kCategory, "#34d399", kTagsStream};
constexpr auto kStreamSettings = frame::pack_fields({0.7}, kStreamFields);
constexpr MetaRow kCompileMeta{"bg-tec-compile-bar", "Compile Bar",
     "A minimal dark field with a thin abstract progress strip that fills and resets over a few bars, with a soft "
     "scanline sheen.",
     kCategory, "#22d3ee", kTagsCompile};
constexpr auto kCompileSettings = frame::pack_fields({0.7}, kCompileFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::col;
using frame::count;
using frame::Frame;
using frame::number;

// `intensity` is kept to 0..1 and `speed` is at least 0.25.
constexpr frame::FrameRules kRules{.clamp_intensity = true, .speed_floor = 0.25};


// h(i, k): element i, channel k.
double h(double i, double k) { return cell_hash(i, k); }

// Corner radius r kept to half the rectangle's shorter side.
scene::RoundedRect rounded(const Rect& r, double radius) {
    // The absolute values keep the limit non-negative even for a rectangle whose corners are
    // swapped. A 1.5 by 6 rectangle asked for radius 3 gets 0.75, which matters for the compile
    // bar when its fill has only just begun.
    const double half = num::min(std::fabs(r.width()), std::fabs(r.height())) / 2;
    return scene::RoundedRect::make(r, num::min(radius, half));
}

void line(scene::Scene& s, Point a, Point b, double width, const Color& c) {
    frame::stroke(s, width, c, scene::Line{a, b});
}

// Horizontal scanlines from y0 down to the bottom edge every `pitch` pixels
// (the pitch has a floor of a few pixels, so the count is bounded by the height).
void scanlines(scene::Scene& s, const Frame& f, double y0, double pitch, const Color& c) {
    // The count is a second stop beside the height test. On a canvas 1080 high, starting at 432
    // with a pitch of 3, the height test alone allows 216 lines; kMaxLines ends the loop sooner if
    // it is smaller.
    int drawn = 0;
    for (double y = y0; y < f.h && drawn < frame::kMaxLines; y += pitch, ++drawn) line(s, {0, y}, {f.w, y}, 1, c);
}

// Reads "bgTop" and "bgBot", so a member may call this only if its field table declares both keys.
void vertical_base(scene::Scene& s, const DrawCtx& ctx, const Frame& f) {
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), col(ctx, "bgBot"), f.w, f.h);
}

}  // namespace

// ---- TerminalGlow -------------------------------------------------------------------------

void draw_terminal_glow(scene::Scene& s, const DrawCtx& ctx) {
    // This test has to stay ahead of read_frame and all size arithmetic, so that nothing below
    // needs to handle a canvas without area. The other draws open the same way.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, hh = f.h, I = f.intensity;
    const Color phosphor = col(ctx, "phosphor"), cursor = col(ctx, "cursor");
    vertical_base(s, ctx, f);

    const double b = 0.06 * I * (0.5 + 0.5 * std::sin(kPi * f.clock.beats * f.speed));
    // The gradient is fully transparent exactly where the rectangle starts, at 55% of the height,
    // so the glow fades in without a visible top edge.
    frame::fill(s,
                scene::LinearGradient{{0, 0.55 * hh},
                                      {0, hh},
                                      {{0.0f, at_alpha(phosphor, 0)}, {1.0f, at_alpha(phosphor, 0.07 + b)}}},
                Rect{0, 0.55 * hh, w, hh});
    // The centre lies just below the bottom edge, so only the upper part of the dot shows and the
    // light seems to rise from under the screen. It shares b with the gradient, which keeps the
    // two swelling together.
    bg_kit::soft_dot(s, phosphor, 0.5 * w, 1.02 * hh, 0.55 * w, 0.1 + b);
    scanlines(s, f, 0.4 * hh, num::max(1.6 * f.u, 3.0), at_alpha(phosphor, 10 / 255.0));

    // The cursor is lit for the first half of the phase. No speed factor is applied here, unlike
    // in the glow above.
    const double on = f.clock.phase() < 0.5 ? 1 : 0;
    const double c = (0.35 + 0.55 * on) * (0.6 + 0.4 * I);
    const double cw = num::max(2.4 * f.u, 8.0);
    const double x0 = 0.08 * w, y0 = 0.86 * hh;
    // The extra factor `on` takes the halo to zero alpha in the off half, leaving just the dim
    // block.
    bg_kit::soft_dot(s, cursor, x0 + cw / 2, y0 + 0.9 * cw, 2.2 * cw, 0.4 * c * on);
    frame::fill(s, at_alpha(cursor, num::min(c, 1.0)), Rect{x0, y0, x0 + cw, y0 + 1.8 * cw});
    vignette(s, col(ctx, "bgTop"), w, hh, 0.85);
}

// ---- ServerRack ----------------------------------------------------------------------------

void draw_server_rack(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, hh = f.h, I = f.intensity;
    vertical_base(s, ctx, f);
    const double q = f.clock.pulse(3);
    // The floor makes B jump once per whole beat at speed 1 and stay put in between. It feeds the
    // brightness hash, so the lights hold a pattern for a beat and then switch together.
    const double B = 311.7 * std::floor(f.clock.beats * f.speed);

    const std::uint32_t n = count(ctx, "racks", 1, 12);
    const Color rack = col(ctx, "rack"), led_a = col(ctx, "ledA"), led_b = col(ctx, "ledB");
    const Color bar = frame::darken(rack, 0.35);
    // Each rack takes 62% of its column and the rest is the gap. At a width of 1920 with 5 racks,
    // a column is 384 wide and a rack about 238.
    const double cw = w / n, rw = 0.62 * cw;
    // The space between top and bottom is cut into ten equal units, matching the ten passes of the
    // j loop; the divisor and the loop limit must change together.
    const double top = 0.1 * hh, bottom = 0.92 * hh, p = (bottom - top) / 10;
    const double r = num::max(0.045 * rw, 1.2);
    constexpr double kLedX[] = {0.18, 0.38, 0.58, 0.78};

    for (std::uint32_t i = 0; i < n; ++i) {
        const double xl = cw * (i + 0.5) - rw / 2;
        frame::fill(s, rack, rounded({xl, top, xl + rw, bottom}, 0.06 * rw));
        // The rack's lights stay within its cabinet and their glow radius.
        frame::push_screen(s, frame::pixel_bounds({xl - 3 * r, top - 3 * r, xl + rw + 3 * r, bottom + 3 * r}, w, hh));
        for (int j = 0; j < 10; ++j) {
            const double yc = top + p * (j + 0.5);
            frame::fill(s, bar, Rect{xl + 0.08 * rw, yc - 0.32 * p, xl + 0.92 * rw, yc + 0.32 * p});
            for (int m = 0; m < 4; ++m) {
                const double x = xl + rw * kLedX[m];
                // Numbers the lights for hashing. Within one rack no two share a value, because m
                // stays below the step of 7 between rows; a row of eight or more lights would
                // break that.
                const double e = 31.0 * i + 7 * j + m;
                // B is part of this hash but not of the colour hash on the next line, so a light
                // changes brightness from beat to beat while keeping its colour.
                const double level = hash01(127.1 * e + B + 13) > 0.45 ? 1 : 0.18;
                const Color& led = hash01(127.1 * e + 30858.3 + 13) > 0.5 ? led_a : led_b;
                const double g = num::clamp((0.5 + 0.5 * I) * level + 0.25 * q * level, 0.0, 1.0);
                // The glow radius 3 * r equals the margin given to the layer bounds above. A
                // larger glow needs a larger margin, or it would reach past the layer.
                bg_kit::soft_dot(s, led, x, yc, 3 * r, 0.5 * g);
                frame::fill(s, at_alpha(led, g), scene::Circle{{x, yc}, r});
            }
        }
        // Closes the layer opened for this rack. Each pass pushes one layer and pops it before the
        // next cabinet is painted.
        s.pop_layer();
    }
    vignette(s, col(ctx, "bgBot"), w, hh, 0.75);
}

// ---- KeyboardWave -------------------------------------------------------------------------

void draw_keyboard_wave(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, hh = f.h, I = f.intensity;
    const Color bg = col(ctx, "bg"), cap = col(ctx, "cap");
    bg_kit::fill_v_gradient(s, bg, frame::darken(bg, 0.4), w, hh);
    // Half a cycle per beat, so at speed 1 the wave crosses the keyboard in two beats.
    const double tw = 0.5 * f.clock.beats * f.speed;

    const std::uint32_t n = count(ctx, "cols", 2, 40);
    // Works upward from 98% of the height, so the five rows end just above the bottom edge
    // whatever the column count. The 5 is also the row count of the loop below.
    const double kw = w / n, rh = 0.82 * kw, ytop = 0.98 * hh - 5 * rh;
    const Color hues[] = {col(ctx, "hueA"), col(ctx, "hueB"), col(ctx, "hueC")};
    // The keys and their glows lie in the bottom rows.
    frame::push_screen(s, frame::pixel_bounds({0, ytop - kw, w, hh}, w, hh));
    for (int r = 0; r < 5; ++r) {
        const double yr = ytop + r * rh;
        // Odd rows are shifted by 0.4 of a key, like a real keyboard. Their last key would then
        // pass the right edge and is skipped, so they hold n - 1 keys.
        const double o = r % 2 ? 0.4 * kw : 0;
        for (std::uint32_t c = 0; c < n; ++c) {
            const double xc = o + kw * c;
            // A key that would end beyond the right edge is left out; the
            // tolerance keeps the last key of even rows, whose edge is W
            // give or take a rounding error.
            if (xc + kw > w * (1 + 1e-12)) continue;
            // Subtracting tw moves the crest to the right over time, and the row term puts it 6%
            // of the width further right on each lower row, so the wave front slants.
            const double ph = static_cast<double>(c) / n - 0.06 * r - tw;
            // The base lies in 0..1, and raising it to 2.5 narrows the crest and flattens the
            // rest: halfway up, 0.5 becomes about 0.18.
            const double wave = std::pow(0.5 + 0.5 * std::sin(2 * kPi * ph), 2.5);
            // ph turns negative as the beats add up, so it is wrapped before being scaled to the
            // three hues. For example, ph = -0.25 wraps to 0.75 and gives f3 = 2.25, a quarter of
            // the way from hue C back to hue A.
            const double f3 = 3 * frame::wrap(ph, 1);
            // The fmod keeps the index within 0..2 even if f3 should round up to 3, which would
            // otherwise read past the end of hues.
            const int k = num::sat<int>(std::fmod(std::floor(f3), 3.0));
            const Color hue = frame::mix8(hues[k], hues[(k + 1) % 3], f3 - std::floor(f3));
            // The constant 0.08 leaves a faint tint on keys in the trough of the wave, so the grid
            // never goes fully unlit.
            const double g = num::clamp((0.45 + 0.4 * I) * wave + 0.08, 0.0, 1.0);
            const Rect box{xc + 0.1 * kw, yr + 0.1 * kw, xc + 0.9 * kw, yr + rh - 0.1 * kw};
            const auto key = rounded(box, 0.12 * kw);
            // The cap is painted first and the hue goes over the same shape, so g decides how much
            // of the cap colour shows through.
            frame::fill(s, cap, key);
            frame::fill(s, at_alpha(hue, g), key);
            // Only keys near the crest get a glow, which saves a gradient on the others. The
            // second test skips a blob with a radius of 0.3 pixels or less.
            if (wave > 0.5 && 0.9 * kw > 0.3) {
                const scene::ColorStop stops[] = {{0.0f, at_alpha(hue, num::min(0.4 * g, 1.0))},
                                                  {0.4f, at_alpha(hue, num::min(0.2 * g, 1.0))},
                                                  {1.0f, at_alpha(hue, 0)}};
                // A blob in the top row reaches 0.9 - 0.41 = 0.49 of a key width above ytop. The
                // layer starts a full key width above it, so the glow fits.
                radial_blob(s, stops, xc + 0.5 * kw, yr + rh / 2, 0.9 * kw);
            }
        }
    }
    s.pop_layer();
    vignette(s, bg, w, hh, 0.7);
}

// ---- WireframeTunnel ----------------------------------------------------------------------

void draw_wireframe_tunnel(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, hh = f.h, I = f.intensity;
    vertical_base(s, ctx, f);
    // Based on the longer side, so that on a landscape canvas a ring leaves the view before it
    // wraps. At 1920 by 1080, R is about 1190, beyond both the half width of 960 and, after the
    // factor 0.7, the half height of 540.
    const double R = 0.62 * num::max(w, hh);
    const Point c{w / 2, hh / 2};
    bg_kit::soft_dot(s, col(ctx, "core"), c.x, c.y, 0.3 * R, 0.12 + 0.08 * I);

    const Color line_color = col(ctx, "line");
    const std::uint32_t n = count(ctx, "rings", 2, 24);
    frame::push_screen(s, Rect{0, 0, w, hh});
    for (std::uint32_t i = 0; i < n; ++i) {
        // Rings are spaced 1/n apart and advance 1/n per beat at speed 1, so after one beat each
        // ring stands where the next one stood. fract returns a ring that passes the viewer to the
        // centre.
        const double z = frame::fract(f.clock.beats * f.speed / n + static_cast<double>(i) / n);
        // Squaring z packs the far rings together and spreads the near ones, which gives the
        // perspective: z = 0.5 reaches only a quarter of R.
        const double half = R * z * z;
        // Rings this close to the centre would be specks, and skipping them also hides the moment
        // when a ring restarts there.
        if (half <= 2) continue;
        const double a = num::clamp((0.6 + 0.3 * I) * z, 0.0, 1.0);
        if (a <= 0) continue;
        const double lw = num::max(0.5 * f.u * (z + 0.4), 0.8);
        const Rect ring{c.x - half, c.y - 0.7 * half, c.x + half, c.y + 0.7 * half};
        frame::stroke(s, lw, at_alpha(line_color, num::min(0.7 * a, 1.0)), ring);
        // The spokes run from the centre to the ring's corners and so overlap those of other
        // rings; drawing them for every second ring keeps the diagonals fainter than the rings.
        if (i % 2 == 0) {
            const Color spoke = at_alpha(line_color, num::min(0.25 * a, 1.0));
            for (Point corner : {Point{ring.x0, ring.y0}, Point{ring.x1, ring.y0}, Point{ring.x0, ring.y1},
                                 Point{ring.x1, ring.y1}})
                line(s, c, corner, 0.7 * lw, spoke);
        }
    }
    s.pop_layer();
    vignette(s, col(ctx, "bgBot"), w, hh, 0.8);
}

// ---- NodeGraph ------------------------------------------------------------------------------

void draw_node_graph(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, hh = f.h, I = f.intensity, u = f.u;
    vertical_base(s, ctx, f);
    const double q = f.clock.pulse(3);
    const double d = 0.15 * f.clock.beats * f.speed;
    const std::uint32_t n = count(ctx, "nodes", 2, 48);
    const Color node = col(ctx, "node"), edge = at_alpha(col(ctx, "edge"), 128 / 255.0), pulse = col(ctx, "pulse");

    // Gives node i its place for this frame: a hashed home position kept off the edges, plus a
    // slow sway of 1.2% of the canvas. Both loops call it, so edges end exactly on the nodes drawn
    // later.
    const auto at = [&](std::uint32_t i) {
        return Point{(0.08 + 0.84 * h(i, 1) + 0.012 * std::sin(d + 0.6 * i)) * w,
                     (0.1 + 0.8 * h(i, 2) + 0.012 * std::cos(0.8 * d + i)) * hh};
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        // The step from i runs from 1 to at most n - 1, so a node is never joined to itself. With
        // n = 18 and a hash of 0.5 the step is 9, and node 12 links to node 3. n must be at least
        // 2, as n - 2 is unsigned.
        const auto j = static_cast<std::uint32_t>((i + 1 + num::sat<std::uint32_t>(std::floor((n - 2) * h(i, 3)))) % n);
        const Point a = at(i), b = at(j);
        line(s, a, b, num::max(0.12 * u, 0.6), edge);
        // The hash does not depend on time, so the same edges carry pulses in each frame.
        if (h(i, 7) > 0.62) {
            const double t = frame::fract(f.clock.beats * f.speed + h(i, 8));
            // A triangle that is zero at both ends of the edge and full at its middle. This hides
            // the jump when t wraps from the far node back to the near one.
            const double alpha =
                num::clamp((0.5 + 0.5 * I) * num::max(1 - 2 * std::fabs(t - 0.5), 0.0), 0.0, 1.0);
            if (alpha > 0) bg_kit::soft_dot(s, pulse, a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 2.4 * u, alpha);
        }
    }
    // The nodes get a second pass after all edges are down, so no edge is drawn across a node.
    frame::push_screen(s, Rect{0, 0, w, hh});
    for (std::uint32_t i = 0; i < n; ++i) {
        const Point p = at(i);
        const double rho = num::max(u * (0.9 + 0.8 * h(i, 4)), 1.2);
        // Each node answers the beat with its own strength, so the network does not flash as one.
        const double e = num::clamp(q * (0.5 + 0.5 * h(i, 5)), 0.0, 1.0);
        const double g = num::clamp(0.3 + 0.4 * e + 0.2 * I, 0.0, 1.0);
        bg_kit::soft_dot(s, node, p.x, p.y, 3 * rho, 0.4 * g);
        frame::fill(s, at_alpha(node, g), scene::Circle{p, rho});
    }
    s.pop_layer();
    vignette(s, col(ctx, "bgBot"), w, hh, 0.7);
}

// ---- BracketDrift ----------------------------------------------------------------------------

namespace {

// The outline of code glyph `kind` ({ } < > / ;) centred on (x, y) at size S.
scene::Path glyph_path(int kind, double x, double y, double S) {
    // S is half the height: kinds 0 to 4 span y - S to y + S. The paths are left open and are
    // meant to be stroked, not filled.
    scene::Path p;
    switch (kind) {
        case 0:  // {
            p.move_to(x + 0.5 * S, y - S)
                .quad_to(x - 0.2 * S, y - S, x - 0.2 * S, y - 0.4 * S)
                .quad_to(x - 0.2 * S, y, x - 0.7 * S, y)
                .quad_to(x - 0.2 * S, y, x - 0.2 * S, y + 0.4 * S)
                .quad_to(x - 0.2 * S, y + S, x + 0.5 * S, y + S);
            break;
        case 1:  // }
            // The same curve as case 0 with the x offsets negated, so a change to one brace has to
            // be mirrored in the other.
            p.move_to(x - 0.5 * S, y - S)
                .quad_to(x + 0.2 * S, y - S, x + 0.2 * S, y - 0.4 * S)
                .quad_to(x + 0.2 * S, y, x + 0.7 * S, y)
                .quad_to(x + 0.2 * S, y, x + 0.2 * S, y + 0.4 * S)
                .quad_to(x + 0.2 * S, y + S, x - 0.5 * S, y + S);
            break;
        case 2:  // <
            p.move_to(x + 0.6 * S, y - S).line_to(x - 0.6 * S, y).line_to(x + 0.6 * S, y + S);
            break;
        case 3:  // >
            p.move_to(x - 0.6 * S, y - S).line_to(x + 0.6 * S, y).line_to(x - 0.6 * S, y + S);
            break;
        case 4:  // /
            p.move_to(x + 0.5 * S, y - S).line_to(x - 0.5 * S, y + S);
            break;
        default:  // ; (its tail; the dots are filled apart)
            p.move_to(x, y + 0.4 * S).quad_to(x - 0.2 * S, y + 0.7 * S, x - 0.35 * S, y + S);
            break;
    }
    return p;
}

}  // namespace

void draw_bracket_drift(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, hh = f.h, I = f.intensity;
    vertical_base(s, ctx, f);
    const double q = f.clock.pulse(2.5);
    const double bs = f.clock.beats * f.speed;
    const double d = 0.12 * bs;
    const Color glyph = col(ctx, "glyph"), accent = col(ctx, "accent");
    const std::uint32_t n = count(ctx, "count", 2, 40);

    frame::push_screen(s, Rect{0, 0, w, hh});
    for (std::uint32_t i = 0; i < n; ++i) {
        // A depth value that scales alpha, drift speed and size alike, so larger glyphs tend to be
        // brighter and faster, as in parallax.
        const double z = 0.3 + 0.7 * h(i, 9);
        // The phase i makes the glyphs breathe out of step. Even with I, z and the pulse all at 1,
        // the sum is only 0.06 + 0.08 + 0.04 = 0.18, which keeps them dim.
        const double a = num::clamp(
            (0.5 + 0.5 * I) * z * (0.06 + 0.08 * (0.5 + 0.5 * std::sin(kPi * bs + i)) + 0.04 * q), 0.0, 1.0);
        if (a <= 0) continue;
        // Wrapping over 1.2 widths and then subtracting 0.1 lets a glyph travel from 10% left of
        // the canvas to 10% right of it, so it wraps largely out of view. A sum of 1.25 wraps to
        // 0.05 and lands at -0.05 of the width.
        const double x = (frame::wrap(h(i, 1) + d * (0.05 * z + 0.02), 1.2) - 0.1) * w;
        const double y = (h(i, 2) + 0.02 * std::sin(0.5 * d + i)) * hh;
        const double S = f.u * (6 + 14 * h(i, 3)) * z;
        const double sw = num::max(0.1 * S, 1.0);
        const Color c = at_alpha(h(i, 6) > 0.82 ? accent : glyph, a);
        // The kind follows the index instead of a hash, so any six glyphs in a row show all six
        // shapes.
        const int kind = static_cast<int>(i % 6);
        // The two dots of the semicolon need a fill, which a stroked path cannot give. The tail
        // from glyph_path starts at y + 0.4 * S, inside the lower dot, so the two join up.
        if (kind == 5) {
            frame::fill(s, c, scene::Circle{{x, y - 0.35 * S}, 1.4 * sw});
            frame::fill(s, c, scene::Circle{{x, y + 0.35 * S}, 1.4 * sw});
        }
        frame::stroke(s, sw, c, glyph_path(kind, x, y, S));
    }
    s.pop_layer();
    vignette(s, col(ctx, "bgBot"), w, hh, 0.7);
}

// ---- PcbTraces ---------------------------------------------------------------------------------

namespace {

// Where a pulse `delta` pixels along the trace lies, walking its segments.
Point along_trace(const TracePoints& q, const std::vector<double>& len, double delta) {
    // Uses up delta segment by segment. With lengths 100, 50 and 80, a delta of 120 leaves 20 for
    // the second segment, 0.4 of the way along. q must hold four points and len three lengths.
    for (std::size_t k = 0; k < 3; ++k) {
        if (delta <= len[k]) {
            // The floor avoids dividing zero by zero when two neighbouring points coincide.
            const double t = delta / num::max(len[k], 0.0001);
            return {q[k].x + (q[k + 1].x - q[k].x) * t, q[k].y + (q[k + 1].y - q[k].y) * t};
        }
        delta -= len[k];
    }
    // Reached when delta exceeds the sum of the lengths, through rounding or because the caller
    // raised a very short total to 1; the pulse then rests at the end of the trace.
    return q[3];
}

}  // namespace

void draw_pcb_traces(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, hh = f.h, I = f.intensity;
    vertical_base(s, ctx, f);
    const double tw = num::max(0.4 * f.u, 1.2);
    const double pa = num::clamp(0.6 + 0.4 * I, 0.0, 1.0);
    const double tau = f.clock.beats * f.speed;
    const Color trace = at_alpha(col(ctx, "trace"), 191 / 255.0), via = at_alpha(col(ctx, "via"), 128 / 255.0);
    const Color pulse = col(ctx, "pulse");
    const std::uint32_t n = count(ctx, "traces", 2, 40);

    for (std::uint32_t i = 0; i < n; ++i) {
        const double y0 = h(i, 1) * hh, x0 = 0.25 * w * h(i, 2);
        const double x1 = x0 + (0.3 + 0.5 * h(i, 3)) * w;
        const double y2 = h(i, 4) * hh;
        const double x3 = num::min(x1 + (0.1 + 0.3 * h(i, 5)) * w, w);
        // Neighbouring points share a y or an x, so the trace runs level, then upright, then
        // level, and every bend is a right angle. The vias sit on the two bends.
        const TracePoints q{Point{x0, y0}, Point{x1, y0}, Point{x1, y2}, Point{x3, y2}};
        for (int k = 0; k < 3; ++k) line(s, q[k], q[k + 1], tw, trace);
        frame::fill(s, via, scene::Circle{q[1], 1.4 * tw});
        frame::fill(s, via, scene::Circle{q[2], 1.4 * tw});
        // Some traces stay quiet; the choice is fixed per trace. A pulse is drawn inside the main
        // loop, so traces with a higher index are painted over it.
        if (h(i, 6) > 0.6) {
            const auto len = trace_segment_lengths(q, 0, 3);
            const double total = num::max(len[0] + len[1] + len[2], 1.0);
            // A pulse runs its whole trace in one beat at speed 1, so it moves faster on longer
            // traces. The hashed offset keeps the pulses from starting together.
            const Point p = along_trace(q, len, frame::fract(tau + h(i, 7)) * total);
            bg_kit::soft_dot(s, pulse, p.x, p.y, 2.6 * f.u, pa);
        }
    }
    vignette(s, col(ctx, "bgBot"), w, hh, 0.75);
}

// ---- HudHorizon --------------------------------------------------------------------------------

void draw_hud_horizon(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, hh = f.h, I = f.intensity, mid = hh / 2;
    const Color sky = col(ctx, "sky"), ground = col(ctx, "ground"), grid = col(ctx, "grid");
    frame::fill(s, scene::LinearGradient{{0, 0}, {0, mid}, {{0.0f, frame::darken(sky, 0.4)}, {1.0f, sky}}},
                Rect{0, 0, w, mid});
    frame::fill(s, scene::LinearGradient{{0, mid}, {0, hh}, {{0.0f, ground}, {1.0f, frame::darken(ground, 0.5)}}},
                Rect{0, mid, w, hh});
    const double bs = f.clock.beats * f.speed;
    // Drawn before the grid layer and centred on the seam between sky and ground, so it softens
    // that edge on both sides and the grid lies over it.
    bg_kit::soft_dot(s, col(ctx, "glow"), w / 2, mid, 0.6 * w,
                     0.12 + 0.08 * I * (0.5 + 0.5 * std::sin(kPi * bs)));

    frame::push_screen(s, Rect{0, mid, w, hh});
    const std::uint32_t n = count(ctx, "lines", 2, 40);
    // Takes four beats at speed 1 to go from 0 to 1, the time in which the grid moves forward by
    // one line.
    const double sigma = frame::fract(0.25 * bs);
    for (std::uint32_t i = 0; i < n; ++i) {
        // When sigma falls back from 1 to 0, line i + 1 takes over the place line i had reached,
        // so the scroll repeats without a jump.
        const double z = frame::fract((i + sigma) / n);
        const double a = num::clamp((0.5 + 0.4 * I) * z, 0.0, 1.0);
        // At z = 0 the line lies on the horizon with no alpha, so it is skipped; new lines fade in
        // from there.
        if (a <= 0) continue;
        const double y = mid + mid * z * z;
        line(s, {0, y}, {w, y}, num::max(0.2 * f.u * (z + 0.4), 0.6), at_alpha(grid, num::min(0.6 * a, 1.0)));
    }
    const std::uint32_t m = num::max(n, 4u);
    const Color ray = at_alpha(grid, 140 / 255.0);
    // The inclusive bound gives m + 1 rays. They end between half a width left of the canvas and
    // half a width right of it, so the fan also fills the lower corners.
    for (std::uint32_t j = 0; j <= m; ++j)
        line(s, {w / 2, mid}, {w / 2 + 2 * w * (static_cast<double>(j) / m - 0.5), hh}, num::max(0.15 * f.u, 0.5), ray);
    s.pop_layer();
    vignette(s, ground, w, hh, 0.7);
}

// ---- DataStream ----------------------------------------------------------------------------------

void draw_data_stream(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, hh = f.h, I = f.intensity, u = f.u;
    vertical_base(s, ctx, f);
    const double q = f.clock.pulse(3);
    const Color col_a = col(ctx, "colA"), col_b = col(ctx, "colB");

    frame::push_screen(s, Rect{0, 0, w, hh});
    const std::uint32_t n = count(ctx, "lanes", 2, 40);
    const double lh = hh / n, T = num::max(0.22 * lh, 1.5);
    const double kappa = 0.25 + 0.06 * q, Ip = 0.5 + 0.5 * I;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double yc = lh * (i + 0.5);
        const double v = 0.4 + 1.1 * h(i, 1);
        double o = kappa * f.clock.beats * f.speed * v;
        // Some lanes run the other way. o is then negative, and the wrap in the inner loop brings
        // it back into range.
        if (!(h(i, 2) > 0.5)) o = -o;
        // Lanes fade towards mid-height, leaving the centre calm: the factor is 0.25 there and
        // nears 1 at the top and bottom. With 12 lanes the first one gets about 0.94.
        const double ef = num::min(0.25 + 0.75 * 2 * std::fabs(yc / hh - 0.5), 1.0);
        const Color lane = frame::mix8(col_a, col_b, h(i, 3));
        for (int m = 0; m < 14; ++m) {
            const double p = frame::wrap(o + m / 14.0, 1);
            // Drops some of the 14 slots so the spacing looks irregular. The hash takes the slot
            // and not the time, so the gaps travel along with their lane.
            if (hash01((17.0 * i + m) * 127.1 + 1246.8 + 13) > 0.7) continue;
            const double A = num::clamp(
                ef * 0.08 * q + Ip * ef * (0.18 + 0.3 * hash01((13.0 * i + m) * 127.1 + 1558.5 + 13)), 0.0, 1.0);
            if (A <= 0) continue;
            // The path extends 6 * u beyond both sides. A dash is 3 * u wide, so it is fully off
            // the canvas at either end and its wrap is not seen.
            const double x = (w + 12 * u) * p - 6 * u;
            frame::fill(s, at_alpha(lane, A), rounded({x, yc - T / 2, x + 3 * u, yc + T / 2}, 0.4 * T));
        }
    }
    s.pop_layer();
    vignette(s, col(ctx, "bgBot"), w, hh, 0.7);
}

// ---- CompileBar ------------------------------------------------------------------------------------

void draw_compile_bar(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, hh = f.h, I = f.intensity, u = f.u;
    vertical_base(s, ctx, f);
    const double q = f.clock.pulse(3);
    const double bs = f.clock.beats * f.speed;
    const Color fill_color = col(ctx, "fill");

    // The sheen sweeps from top to bottom in four beats at speed 1. It is painted before the
    // scanlines and the track, so both lie over it.
    bg_kit::soft_dot(s, fill_color, w / 2, frame::fract(0.25 * bs) * hh, w / 2, 0.04 + 0.03 * I);
    scanlines(s, f, 0, num::max(2.4 * u, 4.0), at_alpha(fill_color, 5 / 255.0));

    const double Lb = 0.6 * w, Tb = num::max(1.4 * u, 6.0);
    const double x0 = w / 2 - Lb / 2, y0 = hh / 2 - Tb / 2;
    frame::fill(s, col(ctx, "track"), rounded({x0, y0, x0 + Lb, y0 + Tb}, Tb / 2));

    const std::uint32_t n = count(ctx, "bars", 1, 16);
    // One fill takes n beats at speed 1, then c drops back to 0 and the strip starts empty.
    const double c = frame::fract(bs / n);
    // Smoothstep easing, slow at both ends of the fill: c = 0.25 gives about 0.156, while c = 0.5
    // gives exactly 0.5.
    const double e = c * c * (3 - 2 * c);
    const double fl = num::max(Lb * e, 0.0);
    // A fill of a pixel or less is left out together with its glow, so no bright spot appears at
    // the left end just after a reset.
    if (fl > 1) {
        // The gradient spans only the filled part, so the leading end has the full colour at any
        // length.
        frame::fill(s,
                    scene::LinearGradient{{x0, 0},
                                          {x0 + fl, 0},
                                          {{0.0f, at_alpha(fill_color, 128 / 255.0)}, {1.0f, fill_color}}},
                    rounded({x0, y0, x0 + fl, y0 + Tb}, Tb / 2));
        bg_kit::soft_dot(s, fill_color, x0 + fl, hh / 2, Tb * (2 + 1.5 * q), num::clamp(0.4 + 0.4 * q, 0.0, 1.0));
    }
    // The number of the beat within the cycle, which picks the bright dot. With bs = 6.3 and n = 4
    // it is 2, the third dot. It is a whole number, so comparing it with j is exact.
    const double k = std::floor(std::fmod(bs, n));
    for (std::uint32_t j = 0; j < n; ++j) {
        const double a = num::clamp((0.5 + 0.5 * I) * (j == k ? 1 : 0.25), 0.0, 1.0);
        // Dots sit at the centres of n equal parts of the track, so each one marks one beat of the
        // cycle.
        frame::fill(s, at_alpha(fill_color, a),
                    scene::Circle{{x0 + Lb * (j + 0.5) / n, y0 + 2.2 * Tb}, num::max(0.4 * u, 1.5)});
    }
    vignette(s, col(ctx, "bgBot"), w, hh, 0.7);
}

namespace {
// Each row must pair the meta, settings and draw of the same member, as the compiler cannot tell a
// mixed-up row from a right one. The row order is the order that members() hands out.
constexpr BackgroundMember kMembers[] = {
    {kTerminalMeta, kTerminalSettings, draw_terminal_glow},
    {kRackMeta, kRackSettings, draw_server_rack},
    {kKeyboardMeta, kKeyboardSettings, draw_keyboard_wave},
    {kTunnelMeta, kTunnelSettings, draw_wireframe_tunnel},
    {kGraphMeta, kGraphSettings, draw_node_graph},
    {kBracketMeta, kBracketSettings, draw_bracket_drift},
    {kPcbMeta, kPcbSettings, draw_pcb_traces},
    {kHudMeta, kHudSettings, draw_hud_horizon},
    {kStreamMeta, kStreamSettings, draw_data_stream},
    {kCompileMeta, kCompileSettings, draw_compile_bar},
};
}  // namespace

// The span points into a constant with static storage, so it remains valid for the whole run and
// callers need not copy it.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_tech
