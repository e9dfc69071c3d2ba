// The broadcast pack: descriptors and settings as tables, then one draw per member.
#include "component/backgrounds/bgpack_broadcast.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "component/backgrounds/talk_show.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_broadcast {

namespace {

using scene::Color;
using scene::Point;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kTagsTicker[] = {"mood:focused", "mood:gritty", "energy:mid", "format:podcast",
                                            "topic:business"};
constexpr std::string_view kTagsWorld[] = {"mood:focused",   "mood:mysterious", "energy:mid",
                                           "format:podcast", "topic:business",  "topic:tech"};
constexpr std::string_view kTagsRings[] = {"mood:elegant", "mood:focused", "energy:low", "format:podcast",
                                           "topic:business"};
constexpr std::string_view kTagsSatellite[] = {"mood:mysterious", "mood:focused", "energy:mid",
                                               "format:podcast",  "topic:tech",   "topic:space"};
constexpr std::string_view kTagsMonitor[] = {"mood:dark",      "mood:focused", "energy:low",
                                             "format:podcast", "topic:tech",   "topic:business"};
constexpr std::string_view kTagsSignal[] = {"mood:focused",   "mood:calm", "energy:mid",
                                            "format:podcast", "topic:tech", "topic:business"};
constexpr std::string_view kTagsGlobe[] = {"mood:focused",   "mood:mysterious", "energy:mid",
                                           "format:podcast", "topic:tech",      "topic:business"};
constexpr std::string_view kTagsStripe[] = {"mood:gritty", "mood:elegant", "energy:mid", "format:podcast",
                                            "topic:business"};
constexpr std::string_view kTagsPrompter[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                              "topic:business"};
constexpr std::string_view kTagsNewsroom[] = {"mood:dark", "mood:focused", "energy:low", "format:podcast",
                                              "topic:business"};

// The draw function looks settings up by these key strings, so a key renamed here has to be
// renamed there too. A slider row ends with its default, lowest value, highest value and step,
// here 2, 1, 3 and 1.
constexpr FieldRow kTickerFields[] = {
    slider_row("rows", "Ticker rows", "Style", 2, 1, 3, 1), color_row("accent", "Ticker accent", "#ef4444"),
    color_row("bar", "Ticker bar", "#cbd5e1"),             color_row("bgTop", "Studio top", "#0b1220"),
    color_row("bgBot", "Studio bottom", "#05080f")};
constexpr FieldRow kWorldFields[] = {
    slider_row("density", "Dot density", "Style", 1, 0.5, 2, 0.1), color_row("dot", "Land dots", "#1e3a5f"),
    color_row("sweep", "Sweep glow", "#38bdf8"),                  color_row("bgTop", "Top", "#040a14"),
    color_row("bgBot", "Bottom", "#02060d")};
// The slider offers 3 to 12 rings while draw_studio_rings accepts 2 to 16. The limits in the draw
// functions are separate numbers, so widening a slider past them has no effect until the draw is
// changed as well.
constexpr FieldRow kRingsFields[] = {
    slider_row("rings", "Ring count", "Style", 6, 3, 12, 1), color_row("edge", "Edge light", "#60a5fa"),
    color_row("ring", "Ring body", "#1b2940"),              color_row("bgTop", "Top", "#0a1322"),
    color_row("bgBot", "Bottom", "#04070f")};
constexpr FieldRow kSatelliteFields[] = {
    slider_row("blips", "Blips", "Style", 10, 0, 20, 1), color_row("grid", "Grid", "#123a3a"),
    color_row("beam", "Beam", "#22d3ee"),               color_row("bgTop", "Top", "#03100f"),
    color_row("bgBot", "Bottom", "#010706")};
constexpr FieldRow kMonitorFields[] = {
    slider_row("cols", "Columns", "Style", 5, 2, 9, 1), color_row("tintA", "Screen A", "#3b82f6"),
    color_row("tintB", "Screen B", "#a855f7"),         color_row("tintC", "Screen C", "#14b8a6"),
    color_row("bg", "Wall", "#070a12")};
constexpr FieldRow kSignalFields[] = {
    slider_row("lines", "Wave lines", "Style", 9, 3, 18, 1), color_row("colA", "Near", "#34d399"),
    color_row("colB", "Far", "#22d3ee"),                    color_row("bgTop", "Top", "#04130f"),
    color_row("bgBot", "Bottom", "#020806")};
constexpr FieldRow kGlobeFields[] = {
    slider_row("meridians", "Meridians", "Style", 9, 4, 16, 1), color_row("wire", "Wire", "#7dd3fc"),
    color_row("glow", "Glow", "#3b82f6"),                      color_row("bgTop", "Top", "#050b18"),
    color_row("bgBot", "Bottom", "#02050d")};
constexpr FieldRow kStripeFields[] = {
    slider_row("stripes", "Stripes", "Style", 7, 3, 16, 1), color_row("colA", "Stripe A", "#ef4444"),
    color_row("colB", "Stripe B", "#1d4ed8"),              color_row("bgTop", "Top", "#0a0c14"),
    color_row("bgBot", "Bottom", "#04060c")};
constexpr FieldRow kPrompterFields[] = {
    slider_row("lines", "Line count", "Style", 16, 6, 36, 1), color_row("line", "Line", "#94a3b8"),
    color_row("glow", "Glass glow", "#1e3a8a"),              color_row("bgTop", "Top", "#070a12"),
    color_row("bgBot", "Bottom", "#03050a")};
constexpr FieldRow kNewsroomFields[] = {
    slider_row("desks", "Desk layers", "Style", 4, 2, 6, 1), color_row("key", "Key light", "#38bdf8"),
    color_row("warm", "Practicals", "#f59e0b"),             color_row("desk", "Desk", "#0a1018"),
    color_row("bgTop", "Top", "#0c1626"),                   color_row("bgBot", "Bottom", "#04070f")};

// Shared by all ten descriptors below, so the whole pack is listed under one category.
constexpr std::string_view kCategory = "Broadcast";

// The colour is a literal that is not tied to the field defaults. Here it repeats the default of
// "accent", while Monitor Wall's #818cf8 matches none of its three screen tints.
constexpr MetaRow kTickerMeta{"bg-brd-ticker-floor", "Ticker Floor",
                              "A dark news-studio gradient with abstract rounded ticker bars sliding along the footer "
                              "— the feel of a breaking-news crawl without any text.",
                              kCategory, "#ef4444", kTagsTicker};
constexpr auto kTickerSettings = frame::pack_fields({0.6}, kTickerFields);
constexpr MetaRow kWorldMeta{"bg-brd-world-dots", "World Dots",
                             "A dotted world-map-like field with continents suggested by dot clusters, lit region by "
                             "region by a slow radar sweep on the beat.",
                             kCategory, "#38bdf8", kTagsWorld};
constexpr auto kWorldSettings = frame::pack_fields({0.6}, kWorldFields);
constexpr MetaRow kRingsMeta{"bg-brd-studio-rings", "Studio Rings",
                             "Large off-center concentric set-design rings, edge-lit and rotating very slowly — the "
                             "architectural backdrop of a modern news set.",
                             kCategory, "#60a5fa", kTagsRings};
constexpr auto kRingsSettings = frame::pack_fields({0.55}, kRingsFields);
constexpr MetaRow kSatelliteMeta{"bg-brd-satellite", "Satellite Sweep",
                                 "A dark radar/globe grid of range rings and meridians, swept by a soft beam with "
                                 "blips that ping on the beat.",
                                 kCategory, "#22d3ee", kTagsSatellite};
constexpr auto kSatelliteSettings = frame::pack_fields({0.7}, kSatelliteFields);
constexpr MetaRow kMonitorMeta{"bg-brd-monitor-wall", "Monitor Wall",
                               "A dim newsroom video wall: a grid of softly blurred screens whose tints drift slowly, "
                               "one flickering gently on the beat.",
                               kCategory, "#818cf8", kTagsMonitor};
constexpr auto kMonitorSettings = frame::pack_fields({0.5}, kMonitorFields);
constexpr MetaRow kSignalMeta{"bg-brd-signal-waves", "Signal Waves",
                              "Layered smooth broadcast-wave lines arcing up from a low transmitter point, their "
                              "amplitude breathing gently on the beat.",
                              kCategory, "#34d399", kTagsSignal};
constexpr auto kSignalSettings = frame::pack_fields({0.6}, kSignalFields);
constexpr MetaRow kGlobeMeta{"bg-brd-wire-globe", "Wire Globe",
                             "A wireframe latitude/longitude globe rotating slowly in a corner of the frame, its "
                             "meridians glinting on the beat.",
                             kCategory, "#7dd3fc", kTagsGlobe};
constexpr auto kGlobeSettings = frame::pack_fields({0.55}, kGlobeFields);
constexpr MetaRow kStripeMeta{"bg-brd-stripe-sweep", "Stripe Sweep",
                              "Bold diagonal news-brand accent stripes gliding very slowly behind a dark wash — "
                              "confident motion graphics energy that stays calm.",
                              kCategory, "#ef4444", kTagsStripe};
constexpr auto kStripeSettings = frame::pack_fields({0.6}, kStripeFields);
constexpr MetaRow kPrompterMeta{"bg-brd-prompter", "Prompter Lines",
                                "Faint wide horizontal lines scrolling slowly upward like a distant out-of-focus "
                                "teleprompter — quiet, hypnotic, caption-friendly.",
                                kCategory, "#94a3b8", kTagsPrompter};
constexpr auto kPrompterSettings = frame::pack_fields({0.5}, kPrompterFields);
constexpr MetaRow kNewsroomMeta{"bg-brd-newsroom-glow", "Newsroom Glow",
                                "Depth-layered newsroom desk silhouettes under a cool key light with warm practical "
                                "glows, the whole scene breathing slowly on the beat.",
                                kCategory, "#38bdf8", kTagsNewsroom};
constexpr auto kNewsroomSettings = frame::pack_fields({0.55}, kNewsroomFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::Beat;
using frame::col;
using frame::count;
using frame::mix8;
using talk_show::box;
using talk_show::kRules;
using talk_show::rounded_box;
using talk_show::lighten;

// hash(i, j·311.7), element i of stream j, is cell_hash(i, j).

// The angular distance between two angles, 0 to π.
double angle_gap(double a, double b) {
    // Wrapping brings the difference into one turn, and the smaller of the two ways round is the
    // distance. For 0.1 and 6.2 the difference -6.1 wraps to about 0.183, which is returned; with
    // the arguments swapped, 6.1 gives 2π - 6.1, the same 0.183.
    const double d = frame::wrap(a - b, 2 * kPi);
    return num::min(d, 2 * kPi - d);
}

}  // namespace

// ---- TickerFloor -------------------------------------------------------------------------

void draw_ticker_floor(scene::Scene& s, const DrawCtx& ctx) {
    // Has to come first: with a width of zero the slot count below would divide zero by zero.
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 3);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color accent = col(ctx, "accent"), bar = col(ctx, "bar"), bgBot = col(ctx, "bgBot");
    talk_show::wall(s, ctx, t.f);
    bg_kit::soft_dot(s, lighten(bgBot, 0.18), 0.5 * w, 0.18 * h, 0.5 * t.f.mx, 0.1 + 0.05 * I);
    // The footer band takes the lowest 16% of the canvas. Its gradient starts fully transparent at
    // yf, so the band has no hard upper edge apart from the accent line drawn later.
    const double yf = h - 0.16 * h;
    frame::fill(s,
                scene::LinearGradient{{0, yf}, {0, h}, {{0.0f, at_alpha(bgBot, 0)}, {1.0f, at_alpha(bgBot, 235 / 255.0)}}},
                box(0, yf, w, h));

    // The lower limit of 1 also protects the division by R on the next line.
    const std::uint32_t R = count(ctx, "rows", 1, 3);
    const double rh = 0.16 * h / R, sl = 0.16 * w;
    // Nine slots on any canvas with width: the bars a row can show at once.
    const auto N = num::min(num::sat<std::uint32_t>(std::ceil((w + 2 * sl) / sl)), 16u);
    for (std::uint32_t i = 0; i < R; ++i) {
        const double y0 = yf + i * rh + 0.22 * rh, y1 = yf + (i + 1) * rh - 0.22 * rh;
        // Even rows slide to the right and odd rows to the left, and each further row is a little
        // faster through the 0.03 * i below.
        const double d = i % 2 == 0 ? 1 : -1;
        const double T = t.tau * (0.18 + 0.03 * i);
        const double o = frame::wrap(d * T * sl, sl), q = d * std::floor(T);
        for (std::uint32_t j = 0; j < N; ++j) {
            const double n = (q + j) + 97.0 * i;
            // A bar fills 30% to 85% of its slot and is centred in it, so neighbours in a row keep
            // a gap.
            const double bw = sl * (0.3 + 0.55 * cell_hash(n, 1));
            // Slot 0 starts one whole slot left of the canvas. The offset o pushes the row right
            // by up to one slot, and without that spare slot a hole would open at the left edge.
            const double x0 = (j - 1.0) * sl + o + sl / 2 - bw / 2;
            if (x0 > w || x0 + bw < 0) continue;
            // The same hash value picks the opacity here and the colour on the next line, so the
            // roughly one bar in four that gets the accent colour is also the brighter one. Both
            // 0.74 thresholds must stay equal.
            const double a = cell_hash(n, 2) > 0.74 ? 0.5 + 0.3 * I : 0.18 + 0.12 * I;
            const Color c = at_alpha(cell_hash(n, 2) > 0.74 ? accent : bar, num::clamp(a + 0.08 * pulse, 0.0, 1.0));
            // A corner radius of half the height turns the bar into a pill; the floor keeps the
            // radius at 1 or more for very flat rows.
            frame::fill(s, c, rounded_box(x0, y0, x0 + bw, y1, num::max(y1 - y0, 2.0) / 2));
        }
    }
    // Drawn after the bars so that the line along the top of the footer stays unbroken.
    frame::stroke(s, num::max(0.18 * t.f.u, 1.0), at_alpha(accent, 0.3 + 0.25 * pulse), scene::Line{{0, yf}, {w, yf}});
    vignette(s, bgBot, w, h, 0.7);
}

// ---- WorldDots ---------------------------------------------------------------------------

void draw_world_dots(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 2.5);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color dot = col(ctx, "dot"), sweep = col(ctx, "sweep");
    talk_show::wall(s, ctx, t.f);

    // One turn takes 24 units of t.tau. The fmod keeps the angle within a single turn, which the
    // gap computed per dot relies on.
    const double theta = std::fmod(2 * kPi * t.tau / 24, 2 * kPi);
    const double D = frame::clamped(ctx, "density", 0.4, 2.5);
    // Density 1 gives 28 by 16 dots. The caps bound the work per frame: density 2 asks for 56 by
    // 32 and gets 44 by 26.
    const std::uint32_t nc = rounded_count(28 * D, 12, 44), nr = rounded_count(16 * D, 8, 26);
    const double cw = w / nc, ch = h / nr, r0 = num::max(0.16 * num::min(cw, ch), 1.0);
    struct Blob {
        double x, y, r;
    };
    // Centres and radii are fractions of the canvas, compared with fu and fv below, so the map
    // stretches with the frame instead of keeping its proportions.
    constexpr Blob kContinents[] = {{0.18, 0.40, 0.10}, {0.26, 0.66, 0.09}, {0.50, 0.36, 0.07},
                                    {0.55, 0.62, 0.10}, {0.72, 0.42, 0.13}, {0.82, 0.74, 0.05}};
    push_screen_layer(s, w, h);
    for (std::uint32_t c = 0; c < nc; ++c) {
        for (std::uint32_t r = 0; r < nr; ++r) {
            const double fu = (c + 0.5) / nc, fv = (r + 0.5) / nr;
            double land = 0;
            // Each continent contributes 1 at its centre, falling in a straight line to 0 at its
            // radius. The largest contribution wins rather than the sum, so overlapping blobs do
            // not swell.
            for (const Blob& b : kContinents)
                land = num::max(land, num::max(0.0, 1 - std::sqrt((fu - b.x) * (fu - b.x) + (fv - b.y) * (fv - b.y)) / b.r));
            // The hash roughens the coastline. Dots with land of 0.45 or more are kept, those
            // below 0.2 are dropped, and in between the hash decides: land 0.3 needs a hash of at
            // least 0.6. The hash depends on column and row only, so the coast does not shimmer
            // between frames.
            if (!(land + 0.25 * cell_hash(c, r) >= 0.45)) continue;
            const double x = cw * (c + 0.5), y = ch * (r + 0.5);
            // atan2 answers from -π to π; the next line moves the negative half up so that the
            // angle shares the 0 to 2π range of theta.
            double alpha = std::atan2(y - h / 2, x - w / 2);
            if (alpha < 0) alpha += 2 * kPi;
            const double gap = std::fabs(alpha - theta), delta = num::min(gap, 2 * kPi - gap);
            // 1 on the beam, falling to 0 at 0.7 radians on either side. This one value drives the
            // opacity, radius, colour and glow of the dot, so they rise and fade together.
            const double L = num::max(0.0, 1 - num::min(delta / 0.7, 1.0));
            const double A = num::clamp(0.16 + 0.18 * land + (0.5 + 0.4 * I) * L + 0.2 * pulse * L, 0.0, 1.0);
            const double rad = r0 * (1 + 0.9 * L);
            // Dots outside the beam, which are most of the grid, skip the extra glow draw.
            if (L > 0.05) bg_kit::soft_dot(s, sweep, x, y, 2.6 * rad, 0.6 * L * A);
            frame::fill(s, at_alpha(mix8(dot, sweep, L), A), scene::Circle{{x, y}, num::max(rad, 0.4)});
        }
    }
    frame::stroke(s, num::max(0.3 * t.f.u, 1.0), at_alpha(sweep, 0.18 + 0.12 * pulse),
                  scene::Line{{w / 2, h / 2}, {w / 2 + w * std::cos(theta), h / 2 + w * std::sin(theta)}});
    // Closes the layer opened by push_screen_layer. The vignette has to come after it, because
    // screen blending can only lighten and would cancel the darkening.
    s.pop_layer();
    vignette(s, col(ctx, "bgBot"), w, h, 0.8);
}

// ---- StudioRings -------------------------------------------------------------------------

void draw_studio_rings(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 2.5);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p, u = t.f.u;
    const Color edge = col(ctx, "edge"), ring = col(ctx, "ring");
    talk_show::wall(s, ctx, t.f);

    const double cx = 0.74 * w, cy = 0.42 * h, R = 0.9 * t.f.mx;
    const std::uint32_t n = count(ctx, "rings", 2, 16);
    for (std::uint32_t k = 0; k < n; ++k) {
        // Runs from 1/n to 1, so the innermost ring still has a radius and the outermost has
        // exactly R. With six rings the opacity below goes from about 0.47 inside to 0.3 outside.
        const double tk = (k + 1.0) / n;
        frame::stroke(s, num::max(u * (0.8 + 1.6 * (1 - tk)), 1.0), at_alpha(ring, 0.5 - 0.2 * tk),
                      scene::Circle{{cx, cy}, R * tk});
    }

    push_screen_layer(s, w, h);
    const double rho = 2 * kPi * t.tau / 40, phi = 2 * kPi * t.b * 0.2 * t.f.speed;
    for (std::uint32_t k = 0; k < n; ++k) {
        const double tk = (k + 1.0) / n;
        const double g = num::max(u * (1.2 + 1.2 * (1 - tk)), 1.0) * (1.5 + 0.5 * pulse);
        // The start angle of the lit arc on ring k. The 0.9 * k staggers the rings, 0.06 * k turns
        // outer rings slightly faster, and the sine adds a small sway. The final -0.45 is half of
        // the 0.9 radian arc, so the arc is centred on the angle.
        const double ak = rho * (1 + 0.06 * k) + 0.9 * k + 0.25 * std::sin(phi + k) - 0.45;
        // The arc is built from nine overlapping soft dots rather than one stroke, which lets its
        // brightness taper along the length.
        for (int j = 0; j <= 8; ++j) {
            // A triangle over the arc: 0 at both ends, 0.5 at j = 2 and 1 in the middle at j = 4.
            const double tri = 1 - 2 * std::fabs(j / 8.0 - 0.5);
            const double a = num::clamp((0.18 + 0.3 * I) * tri + 0.18 * pulse * tri, 0.0, 1.0);
            // Leaves out the two end dots, whose opacity is 0.
            if (!(a > 0.01 && g > 0.5)) continue;
            const double ang = ak + 0.9 * j / 8;
            const Point c{cx + R * tk * std::cos(ang), cy + R * tk * std::sin(ang)};
            frame::fill(s,
                        scene::RadialGradient::centered(c, static_cast<float>(g),
                                                        {{0.0f, at_alpha(edge, a)},
                                                         {0.4f, at_alpha(edge, num::min(a / 2, 1.0))},
                                                         {1.0f, at_alpha(edge, 0)}}),
                        scene::Rect{c.x - g, c.y - g, c.x + g, c.y + g});
        }
    }
    s.pop_layer();
    bg_kit::soft_dot(s, edge, cx, cy, 0.18 * R, 0.06 + 0.05 * pulse * I);
    vignette(s, col(ctx, "bgBot"), w, h, 0.85);
}

// ---- SatelliteSweep ----------------------------------------------------------------------

void draw_satellite_sweep(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 4);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p, u = t.f.u;
    const Color grid = col(ctx, "grid"), beam = col(ctx, "beam");
    talk_show::wall(s, ctx, t.f);

    const double cx = w / 2, cy = h / 2, Rg = 0.62 * t.f.mx;
    // The point on the outermost range ring at the given angle. The fixed grid lines, the beam and
    // its trail all use it, so they end on the same circle.
    const auto spoke = [&](double angle) { return Point{cx + Rg * std::cos(angle), cy + Rg * std::sin(angle)}; };
    for (int k = 1; k <= 6; ++k)
        frame::stroke(s, num::max(0.16 * u, 0.6), at_alpha(grid, 0.55), scene::Circle{{cx, cy}, Rg * k / 6});
    for (int m = 0; m < 12; ++m)
        frame::stroke(s, num::max(0.12 * u, 0.5), at_alpha(grid, 0.4), scene::Line{{cx, cy}, spoke(2 * kPi * m / 12)});

    // One turn per 12 units of t.tau, kept within a single turn.
    const double theta = std::fmod(2 * kPi * t.tau / 12, 2 * kPi);
    push_screen_layer(s, w, h);
    // The trail is a fan of lines spread over 0.9 radians behind the beam. Their opacity falls
    // steadily and reaches 0 at k = 21, which the check below then skips.
    for (int k = 0; k <= 21; ++k) {
        const double tk = k / 21.0, a = num::clamp((1 - tk) * (0.22 + 0.25 * I), 0.0, 1.0);
        if (a <= 0.01) continue;
        frame::stroke(s, num::max(0.4 * u, 1.0), at_alpha(beam, a), scene::Line{{cx, cy}, spoke(theta - 0.9 * tk)});
    }
    frame::stroke(s, num::max(0.5 * u, 1.0), at_alpha(beam, 0.5 + 0.3 * pulse), scene::Line{{cx, cy}, spoke(theta)});
    const std::uint32_t n = count(ctx, "blips", 0, 30);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Angle and distance come from the blip's index alone, so blips stay in place while the
        // beam passes, and raising the setting adds new ones without moving the others.
        const double beta = 2 * kPi * cell_hash(i, 1);
        // 1 when the beam is on the blip, fading to 0 at 1.6 radians. The gap has no sign, so a
        // blip brightens as the beam approaches as well as after it has passed. The 0.06 in the
        // next line keeps unlit blips faintly visible.
        const double L = num::max(0.0, 1 - num::min(angle_gap(beta, theta) / 1.6, 1.0));
        const double a = num::clamp((0.6 + 0.3 * I) * L + 0.06 + 0.3 * pulse * L, 0.0, 1.0);
        if (a <= 0.02) continue;
        // Keeps blips between 20% and 95% of the outer radius, clear of the crowded centre and of
        // the rim.
        const double rho = Rg * (0.2 + 0.75 * cell_hash(i, 2));
        const double x = cx + rho * std::cos(beta), y = cy + rho * std::sin(beta);
        const double r = num::max(u * (1 + 1.4 * L), 1.0);
        bg_kit::soft_dot(s, beam, x, y, 3 * r, 0.7 * a);
        frame::fill(s, at_alpha(beam, a), scene::Circle{{x, y}, num::max(r, 0.4)});
    }
    s.pop_layer();
    bg_kit::soft_dot(s, beam, cx, cy, 4 * u, 0.25 + 0.2 * pulse);
    vignette(s, col(ctx, "bgBot"), w, h, 0.85);
}

// ---- MonitorWall -------------------------------------------------------------------------

namespace {
// Together with the limit of 12 columns this bounds a frame to 3072 screens. It also sets the
// ratio quoted in draw_monitor_wall: 256 rows over 12 columns is a little more than 21.
constexpr std::uint32_t kMaxWallRows = 256;
}  // namespace

// The screens are laid out from the column count alone: the column width is also the row height,
// and rows are added until the canvas is covered. Each screen takes its look from its index and
// t.tau, so nothing is stored between frames.
void draw_monitor_wall(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 5);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color bg = col(ctx, "bg");
    const Color tints[] = {col(ctx, "tintA"), col(ctx, "tintB"), col(ctx, "tintC")};
    bg_kit::fill_v_gradient(s, lighten(bg, 0.03), bg, w, h);

    const std::uint32_t nc = count(ctx, "cols", 2, 12);
    // The margin g is taken from each side of a cell, so neighbouring screens stand 12% of a cell
    // apart.
    const double cw = w / nc, g = 0.06 * cw;
    // Square screens: a very thin canvas would get thousands of sub-pixel
    // rows; the wall keeps its top kMaxWallRows (every canvas up to 21 times
    // taller than wide is whole).
    const auto nr = num::clamp(num::sat<std::uint32_t>(std::ceil(h / cw)), 1u, kMaxWallRows);
    // Picks the one flickering screen. The floor holds the choice for two units of t.tau, then the
    // hash jumps to another index. Changing the column count also changes which screen is picked.
    const double F = std::floor(cell_hash(std::floor(0.5 * t.tau), 9) * nc * nr);
    const Color bezel = frame::darken(bg, 0.4);
    for (std::uint32_t c = 0; c < nc; ++c) {
        for (std::uint32_t r = 0; r < nr; ++r) {
            const double x0 = c * cw + g, x1 = (c + 1) * cw - g, y0 = r * cw + g, y1 = (r + 1) * cw - g;
            // The last row can begin so low that only its top margin lies on the canvas; there is
            // nothing to draw for it.
            if (y0 >= h) continue;
            // Row-major index, used as the hash key and compared with F below. Both are whole
            // numbers held in doubles, so the exact comparison is reliable.
            const double i = c + static_cast<double>(r) * nc;
            const double drift = 0.12 * t.tau * (0.3 + 0.5 * cell_hash(i, 1));
            // A position on the loop A, B, C and back to A. The whole part picks the tint and the
            // fraction blends towards the next: 2.25 gives tint C with a quarter of tint A. Each
            // screen has its own start and speed, so the wall does not change colour in step.
            const double q = 3 * frame::wrap(cell_hash(i, 2) + drift, 1);
            // The remainder guards the array index in case rounding brings q up to exactly 3.
            const auto k = num::sat<std::uint32_t>(std::floor(q)) % 3;
            const Color tint = mix8(tints[k], tints[(k + 1) % 3], num::clamp(q - std::floor(q), 0.0, 1.0));
            const double a = num::clamp(0.06 * I + 0.1 + 0.1 * cell_hash(i, 3) + (i == F ? 0.5 * pulse : 0), 0.0, 1.0);
            const auto screen = rounded_box(x0, y0, x1, y1, g);
            // The opaque bezel goes down first, and the translucent glow then fills the same
            // shape, fading to transparent towards the corners.
            frame::fill(s, bezel, screen);
            frame::fill(s,
                        scene::RadialGradient::centered({(x0 + x1) / 2, (y0 + y1) / 2}, static_cast<float>(0.7 * cw),
                                                        {{0.0f, at_alpha(tint, a)}, {1.0f, at_alpha(tint, 0)}}),
                        screen);
            // A faint bar suggests a caption on the screen. The hash shifts it by at most 15% of
            // the screen height above or below the middle.
            const double yb = (y0 + y1) / 2 + (y1 - y0) * (cell_hash(i, 4) - 0.5) * 0.3;
            const double inset = 0.12 * (x1 - x0);
            frame::fill(s, at_alpha(tint, num::min(a / 2, 1.0)),
                        box(x0 + inset, yb, x1 - inset, yb + 0.06 * (y1 - y0)));
        }
    }
    vignette(s, bg, w, h, 0.6);
}

// ---- SignalWaves -------------------------------------------------------------------------

void draw_signal_waves(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 2.5);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p, u = t.f.u;
    const Color colA = col(ctx, "colA"), colB = col(ctx, "colB");
    talk_show::wall(s, ctx, t.f);

    push_screen_layer(s, w, h);
    // The amplitude shared by all the lines: a slow breath between 0.6 and 1.1, plus the pulse,
    // which weighs more at higher intensity.
    const double A = 0.6 + 0.5 * (0.5 + 0.5 * std::sin(2 * kPi * t.tau)) + (0.3 + 0.4 * I) * pulse;
    const double omega = 2 * kPi * t.b * 0.5 * t.f.speed;
    const std::uint32_t n = count(ctx, "lines", 2, 24);
    for (std::uint32_t k = 0; k < n; ++k) {
        // Dividing by n + 1 keeps the value strictly between 0 and 1: nine lines run from 0.1 to
        // 0.9.
        const double tk = (k + 1.0) / (n + 1);
        const double a = num::clamp(0.5 - 0.32 * tk + 0.1 * pulse, 0.0, 1.0);
        if (a <= 0.02) continue;
        // Lines stack upward from near the transmitter, and higher ones swing wider and carry more
        // waves. At 0.1 the baseline is 0.868 of the height with 1.7 waves across; at 0.9 it is
        // 0.132 with 3.3.
        const double yk = 0.96 * h - 0.92 * tk * h, am = A * h * (0.012 + 0.05 * tk), K = 2 * tk + 1.5;
        scene::Path wave;
        for (int j = 0; j <= 64; ++j) {
            const double fx = j / 64.0, x = fx * w;
            // The swing is 0 in the middle of the canvas and full at the sides. Each line
            // therefore stays still directly above the transmitter and its motion appears to
            // spread outward.
            const double e = num::min(std::fabs(x - w / 2) / (w / 2), 1.0);
            const Point p{x, yk - am * std::sin(2 * kPi * K * fx - omega) * e};
            if (j == 0)
                wave.move_to(p);
            else
                wave.line_to(p);
        }
        frame::stroke(s, num::max(u * (0.9 - 0.4 * tk), 1.0), at_alpha(mix8(colA, colB, tk), a), wave);
    }
    s.pop_layer();
    // Drawn after the layer is closed, so the transmitter sits on top of the waves.
    bg_kit::soft_dot(s, colA, 0.5 * w, 0.96 * h, 0.14 * w * (1 + 0.2 * pulse), 0.2 + 0.2 * pulse);
    frame::fill(s, lighten(colA, 0.3), scene::Circle{{0.5 * w, 0.96 * h}, num::max(1.6 * u, 2.0)});
    vignette(s, col(ctx, "bgBot"), w, h, 0.75);
}

// ---- WireGlobe ---------------------------------------------------------------------------

void draw_wire_globe(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 2.5);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p, u = t.f.u;
    const Color wire = col(ctx, "wire");
    talk_show::wall(s, ctx, t.f);

    const double cx = 0.78 * w, cy = 0.78 * h, Rg = 0.46 * t.f.mn;
    bg_kit::soft_dot(s, col(ctx, "glow"), cx, cy, 1.25 * Rg, 0.08 + 0.05 * pulse * I);
    push_screen_layer(s, w, h);
    frame::stroke(s, num::max(0.5 * u, 1.0), at_alpha(wire, 0.5 + 0.15 * pulse), scene::Circle{{cx, cy}, Rg});
    for (int k = 1; k <= 6; ++k) {
        // Measured from the pole, not from the equator. Six steps of π/7 leave out both poles,
        // where the circle would shrink to a point.
        const double lat = k * kPi / 7;
        // A parallel is a circle around the origin, squashed to 32% of its height and then moved
        // into place, which suggests a view from slightly above. Its radius follows the sine and
        // its height the cosine: k = 1 sits about 0.77 Rg above the centre.
        frame::stroke(s, scene::Affine{1, 0, 0, 0.32, cx, cy - 0.85 * Rg * std::cos(lat)}, num::max(0.28 * u, 0.8),
                      at_alpha(wire, 0.32), scene::Circle{{0, 0}, Rg * std::sin(lat)});
    }
    const std::uint32_t n = count(ctx, "meridians", 3, 24);
    // One full turn per 36 units of t.tau. The meridians below are spread over π rather than 2π
    // because each ellipse already shows both halves of its circle.
    const double psi = 2 * kPi * t.tau / 36;
    for (std::uint32_t m = 0; m < n; ++m) {
        const double lambda = psi + kPi * m / n;
        // Meridians with a negative sine count as the far side and stay dim without the pulse;
        // only the others glint. The last factor scales the result from half at intensity 0 to
        // full at intensity 1.
        const double a = (std::sin(lambda) < 0 ? 0.16 : 0.4 + 0.2 * pulse) * (0.2 + 0.2 * I) / 0.4;
        // Squeezing the circle sideways by the cosine turns it into a meridian. The minimum of
        // 0.04 keeps a narrow ellipse where the cosine reaches 0 and the transform would otherwise
        // collapse to no width.
        frame::stroke(s, scene::Affine{num::max(std::fabs(std::cos(lambda)), 0.04), 0, 0, 1, cx, cy},
                      num::max(0.26 * u, 0.7), at_alpha(wire, a), scene::Circle{{0, 0}, Rg});
    }
    s.pop_layer();
    vignette(s, col(ctx, "bgBot"), w, h, 0.8);
}

// ---- StripeSweep -------------------------------------------------------------------------

void draw_stripe_sweep(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 3);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color colA = col(ctx, "colA"), colB = col(ctx, "colB"), bgBot = col(ctx, "bgBot");
    bg_kit::fill_diag_gradient(s, col(ctx, "bgTop"), bgBot, w, h);

    push_screen_layer(s, w, h);
    // The stripes travel over 1.4 canvas diagonals, so they wrap out of sight. At the wrap a
    // stripe's centre is 0.7 diagonals from the middle, and even with two stripes its half width
    // is at most about 0.16, leaving it beyond the corners at 0.5.
    const double D = 1.4 * std::sqrt(w * w + h * h);
    const std::uint32_t n = count(ctx, "stripes", 2, 24);
    const double sp = D / n, T = 0.12 * t.tau * sp;
    // Two unit vectors at right angles: stripes move along N and extend along L. Their shared 0.5
    // radian angle sets the slant, so all four values must change together.
    const Point N{std::cos(0.5), -std::sin(0.5)}, L{std::sin(0.5), std::cos(0.5)};
    for (std::uint32_t k = 0; k < n; ++k) {
        const double a = num::clamp(0.1 + 0.18 * cell_hash(k, 3) + 0.06 * pulse * I, 0.0, 1.0);
        if (a <= 0.01) continue;
        // Colour, opacity and width are hashed from the stripe's index, so a stripe looks the same
        // after it wraps.
        const Color c = mix8(colA, colB, num::clamp(cell_hash(k, 2), 0.0, 1.0));
        // The stripes start one spacing apart and move together. A width of 16% to 46% of that
        // spacing keeps them from touching.
        const double p = frame::wrap(T + k * sp, D), sw = sp * (0.16 + 0.3 * cell_hash(k, 1));
        const Point m{w / 2 + (p - D / 2) * N.x, h / 2 + (p - D / 2) * N.y};
        // Half the length and half the thickness of the bar. The half length is 0.84 of the canvas
        // diagonal, so the ends stay outside the frame.
        const double lx = 0.6 * D * L.x, ly = 0.6 * D * L.y, nx = sw / 2 * N.x, ny = sw / 2 * N.y;
        scene::Path bar;
        // The corners must be listed in order around the bar; swapping two neighbours would make
        // the outline cross itself.
        bar.move_to(m.x + lx + nx, m.y + ly + ny)
            .line_to(m.x - lx + nx, m.y - ly + ny)
            .line_to(m.x - lx - nx, m.y - ly - ny)
            .line_to(m.x + lx - nx, m.y + ly - ny)
            .close();
        frame::fill(s, at_alpha(c, a), bar);
    }
    s.pop_layer();
    // A dark dot over the middle calms the stripes. It must be drawn outside the screen layer,
    // since there a dark colour would hardly show.
    bg_kit::soft_dot(s, bgBot, w / 2, h / 2, 0.5 * t.f.mx, 0.18);
    vignette(s, bgBot, w, h, 0.7);
}

// ---- PrompterLines -----------------------------------------------------------------------

// Each row keeps its own words while it rises and takes new ones when it
// wraps to the bottom (the key is the row with its wrap count), so the text
// scrolls; a key shared with the next row by the scroll step would show the
// same picture one row later and make the text creep and snap back.
void draw_prompter_lines(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 2);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color line = col(ctx, "line");
    talk_show::wall(s, ctx, t.f);
    bg_kit::soft_dot(s, col(ctx, "glow"), w / 2, h / 2, 0.42 * t.f.mx,
                     0.06 + 0.05 * I * (0.5 + 0.5 * std::sin(2 * kPi * t.b * 0.5 * t.f.speed)));

    push_screen_layer(s, w, h);
    const std::uint32_t n = count(ctx, "lines", 2, 48);
    // S is how far the text has scrolled, a tenth of a row per unit of t.tau. The span is one row
    // taller than the canvas, so a wrapping row re-enters below the bottom edge.
    const double sp = h / n, S = 0.1 * t.tau * sp, span = h + sp;
    const double th = num::max(0.18 * sp, 1.5);
    for (std::uint32_t i = 0; i <= n + 1; ++i) {
        const double travel = S + i * sp;
        // Travel grows with time while y shrinks, which is what makes the rows rise.
        const double y = span - std::fmod(travel, span);
        // 1 at mid-height and about 0.09 at the top and bottom edges, so the rows are brightest in
        // the centre.
        const double f = num::max(0.0, 1 - num::min(std::fabs(y - h / 2) / (0.55 * h), 1.0));
        // Because i runs up to n + 1, stepping by n + 2 per wrap gives every row and wrap a key of
        // its own. With n = 16, row 3 uses 3, then 21, then 39.
        const double q = i + (n + 2.0) * std::floor(travel / span);
        const double a = num::clamp(0.1 + (0.18 + 0.18 * I) * f + 0.05 * pulse * f, 0.0, 1.0);
        if (a <= 0.01) continue;
        const double m = w * (0.12 + 0.06 * cell_hash(q, 1));
        // Three to five words per row.
        const int nw = 3 + num::sat<int>(std::floor(3 * cell_hash(q, 2)));
        const double slot = (w - 2 * m) / nw, gap = 0.25 * slot;
        const Color c = at_alpha(line, a);
        double x = m;
        for (int j = 0; j < nw; ++j) {
            // A word takes 45% to 95% of a slot and the gap adds another 25%, so a row of long
            // words can use more room than planned. The check after the advance stops the row once
            // the next word would start past the right margin.
            const double ww = slot * (0.45 + 0.5 * cell_hash(q + j, 3));
            // Words a pixel wide or less are not drawn, but x still moves on, so the rest of the
            // row keeps its spacing.
            if (ww > 1) frame::fill(s, c, rounded_box(x, y - th / 2, x + ww, y + th / 2, th / 2));
            x += ww + gap;
            if (x > w - m) break;
        }
    }
    s.pop_layer();
    vignette(s, col(ctx, "bgBot"), w, h, 0.78);
}

// ---- NewsroomGlow ------------------------------------------------------------------------

void draw_newsroom_glow(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 2);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p, u = t.f.u;
    const Color key = col(ctx, "key"), warm = col(ctx, "warm"), desk = col(ctx, "desk"), bgBot = col(ctx, "bgBot");
    talk_show::wall(s, ctx, t.f);
    // A slow breath from 0 to 1, shared by the key light, the practicals and the sway of the desks
    // so that the scene moves as one.
    const double B = 0.5 + 0.5 * std::sin(2 * kPi * t.tau);

    push_screen_layer(s, w, h);
    bg_kit::soft_dot(s, key, 0.3 * w, 0.22 * h, 0.5 * t.f.mx, 0.1 + 0.07 * B * I);
    // Seven warm lights at positions hashed from their index. Each is one radian out of phase with
    // the one before and runs at half the rate of the breath, so they do not pulse in unison.
    for (int j = 0; j < 7; ++j) {
        const double a =
            (0.6 + 0.4 * B) * (0.1 + 0.12 * (0.5 + 0.5 * std::sin(kPi * t.tau + j)) + 0.06 * pulse);
        if (a <= 0) continue;
        bg_kit::soft_dot(s, warm, w * (0.12 + 0.76 * cell_hash(j, 1)), h * (0.18 + 0.3 * cell_hash(j, 2)), u * (4 + 8 * cell_hash(j, 3)),
                         num::min(a, 1.0));
    }
    // The layer must end before the desks. They are dark, opaque shapes meant to cover the lights
    // behind them, and screen blending would let the lights shine through.
    s.pop_layer();

    const std::uint32_t N = count(ctx, "desks", 1, 8);
    for (std::uint32_t i = 0; i < N; ++i) {
        // 0 for the rearmost layer and below 1 for the front one. With four layers it is 0, 0.25,
        // 0.5 and 0.75, which places the desk tops at 0.62, 0.65, 0.68 and 0.71 of the height
        // before the sway.
        const double tl = static_cast<double>(i) / N;
        // The sway is at most 0.4% of the height and weakens towards the front, so the near desks
        // look steadier.
        const double yi = h * (0.62 + 0.12 * tl) + 0.004 * B * h * (1 - tl);
        const Color ci = mix8(bgBot, desk, num::min(0.3 + 0.7 * tl, 1.0));
        // Layers are painted back to front, each covering the lower part of the one before. The
        // slab runs 5% past the sides and the bottom to keep those edges out of the frame.
        frame::fill(s, ci, rounded_box(-0.05 * w, yi, 1.05 * w, 1.05 * h, 0.02 * h));
        frame::stroke(s, num::max(u * (0.18 + 0.25 * tl), 0.8), at_alpha(key, num::min(0.1 + 0.18 * tl + 0.06 * pulse, 1.0)),
                      scene::Line{{-0.05 * w, yi}, {1.05 * w, yi}});
        // Only the front layer carries the monitors. They stand on its top edge, so they are drawn
        // after its slab and edge line.
        if (i + 1 != N) continue;
        for (const double xc : {0.2 * w, 0.5 * w, 0.8 * w}) {
            frame::fill(s, frame::darken(ci, 0.2), rounded_box(xc - 0.06 * w, yi - 0.06 * h, xc + 0.06 * w, yi, 0.009 * h));
            bg_kit::soft_dot(s, key, xc, yi - 0.03 * h, 0.072 * w, 0.08 + 0.06 * pulse * I);
        }
    }
    vignette(s, bgBot, w, h, 0.82);
}

namespace {
// The order of this table is the order in which members() presents the pack. Each row joins a
// descriptor, its settings and its draw function by hand, so all three must belong to the same
// member.
constexpr BackgroundMember kMembers[] = {
    {kTickerMeta, kTickerSettings, draw_ticker_floor},
    {kWorldMeta, kWorldSettings, draw_world_dots},
    {kRingsMeta, kRingsSettings, draw_studio_rings},
    {kSatelliteMeta, kSatelliteSettings, draw_satellite_sweep},
    {kMonitorMeta, kMonitorSettings, draw_monitor_wall},
    {kSignalMeta, kSignalSettings, draw_signal_waves},
    {kGlobeMeta, kGlobeSettings, draw_wire_globe},
    {kStripeMeta, kStripeSettings, draw_stripe_sweep},
    {kPrompterMeta, kPrompterSettings, draw_prompter_lines},
    {kNewsroomMeta, kNewsroomSettings, draw_newsroom_glow},
};
}  // namespace

// The span points at a constant table with static lifetime, so callers may keep it without
// copying.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_broadcast
