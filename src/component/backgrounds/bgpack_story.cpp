// The story pack: descriptors and settings as tables, then one draw per
// member. All ten are dark, warm and slow; lights go through a Screen layer,
// and every member ends with a vignette.
#include "component/backgrounds/bgpack_story.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "component/backgrounds/talk_show.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_story {

namespace {

using scene::Color;
using scene::Point;

// Draws ten slow animated backgrounds for narrated stories and lists them for the registry. Each
// draw is a pure function of its context: it reads size, intensity and speed-scaled beat, looks up
// colours and counts by field key, and computes every position from that beat and a hash of the
// element's index, so nothing is stored between frames. Paint order carries the depth: gradient
// first, then lights and solid shapes, the vignette last. The tables above the draws hold field
// rows, which are packed into settings; the array at the end joins each descriptor, settings block
// and draw.
constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Story";

// Shared by the candle, lantern and hearth window descriptors, so an edit here retags three
// members at once.
constexpr std::string_view kTagsWarmNostalgic[] = {"mood:warm", "mood:nostalgic", "energy:low", "format:podcast",
                                                   "topic:story"};
constexpr std::string_view kTagsFireplace[] = {"mood:warm", "mood:calm", "energy:low", "format:podcast",
                                               "topic:story"};
constexpr std::string_view kTagsInk[] = {"mood:calm", "mood:mysterious", "energy:low", "format:podcast",
                                         "topic:story"};
constexpr std::string_view kTagsMap[] = {"mood:nostalgic", "mood:mysterious", "energy:low", "format:podcast",
                                         "topic:story"};
constexpr std::string_view kTagsNursery[] = {"mood:dreamy",    "mood:calm",   "energy:low",
                                             "format:podcast", "topic:story", "topic:space"};
constexpr std::string_view kTagsClouds[] = {"mood:dreamy",    "mood:melancholy", "energy:low",
                                            "format:podcast", "topic:story",     "topic:nature"};
constexpr std::string_view kTagsForest[] = {"mood:dreamy",    "mood:playful", "energy:low",
                                            "format:podcast", "topic:story",  "topic:nature"};
constexpr std::string_view kTagsQuill[] = {"mood:elegant", "mood:nostalgic", "energy:low", "format:podcast",
                                           "topic:story"};

// The first string of each row is the key that the draw passes to col or count, such as "flame" in
// draw_candle_pool. A renamed key has to change in both places, since nothing here ties the two
// together at compile time.
constexpr FieldRow kCandleFields[] = {
    color_row("flame", "Candle glow", "#f0a830"), color_row("warm", "Warm halo", "#7a3a14"),
    color_row("bgTop", "Wall top", "#120c08"), color_row("bgBot", "Wall bottom", "#060403")};
// The embers row carries 0 and 80, while draw_fireplace hands count the wider 0 and 120. The other
// slider rows have the same gap to their draws, so check both places when a range changes.
constexpr FieldRow kFireplaceFields[] = {
    slider_row("embers", "Embers", "Style", 40, 0, 80, 1), color_row("glow", "Hearth glow", "#ff7a18"),
    color_row("ember", "Ember spark", "#ffb347"),            color_row("bgTop", "Room top", "#0c0805"),
    color_row("bgBot", "Room bottom", "#1a0c04")};
constexpr FieldRow kInkFields[] = {
    slider_row("blooms", "Blooms", "Style", 7, 2, 16, 1), color_row("ink", "Ink A", "#3a5a78"),
    color_row("ink2", "Ink B", "#5a3a64"),                 color_row("bgTop", "Parchment top", "#161310"),
    color_row("bgBot", "Parchment bottom", "#0c0a08")};
constexpr FieldRow kMapFields[] = {
    color_row("line", "Map line", "#c79a5b"), color_row("route", "Route", "#d4623a"),
    color_row("bgTop", "Paper top", "#241a10"), color_row("bgBot", "Paper bottom", "#14100a")};
constexpr FieldRow kNurseryFields[] = {
    slider_row("stars", "Stars", "Style", 48, 8, 110, 1), color_row("star", "Star", "#ffe08a"),
    color_row("moon", "Moon", "#fff3cf"),                  color_row("bgTop", "Sky top", "#0b1030"),
    color_row("bgBot", "Sky bottom", "#161a3e")};
constexpr FieldRow kCloudFields[] = {
    color_row("moon", "Moon", "#dfe6f5"), color_row("cloud", "Cloud", "#1d2540"),
    color_row("bgTop", "Sky top", "#0a0e22"), color_row("bgBot", "Sky bottom", "#141a36")};
constexpr FieldRow kLanternFields[] = {
    color_row("light", "Lantern light", "#ffb24d"), color_row("metal", "Lantern frame", "#3a2a16"),
    color_row("bgTop", "Night top", "#0a0c12"), color_row("bgBot", "Night bottom", "#05060a")};
constexpr FieldRow kForestFields[] = {
    slider_row("flies", "Fireflies", "Style", 26, 0, 60, 1), color_row("fly", "Firefly", "#a8d977"),
    color_row("tree", "Trees", "#0a1410"),                    color_row("bgTop", "Dusk top", "#12203a"),
    color_row("bgBot", "Dusk glow", "#3a3050")};
constexpr FieldRow kQuillFields[] = {
    slider_row("flourishes", "Flourishes", "Style", 5, 1, 10, 1), color_row("ink", "Ink", "#cdb98f"),
    color_row("bgTop", "Vellum top", "#161208"), color_row("bgBot", "Vellum bottom", "#0b0905")};
constexpr FieldRow kHearthFields[] = {
    slider_row("snow", "Snow motes", "Style", 50, 0, 100, 1), color_row("warm", "Window glow", "#ffc46b"),
    color_row("frame", "Window frame", "#1c130b"),             color_row("bgTop", "Wall top", "#0a0a0e"),
    color_row("bgBot", "Wall bottom", "#050507")};

constexpr MetaRow kCandleMeta{"bg-sto-candle-pool", "Candle Pool",
     "A warm pool of flickering candlelight on a dark study wall — a gentle beat-locked flicker that never "
     "strobes. Cozy for narrated stories.",
     kCategory, "#f0a830", kTagsWarmNostalgic};
constexpr MetaRow kFireplaceMeta{"bg-sto-fireplace", "Fireplace Embers",
     "A warm hearth glow along the bottom with slow ember sparks drifting upward and fading out. Calm and cozy "
     "behind narration.",
     kCategory, "#ff7a18", kTagsFireplace};
constexpr MetaRow kInkMeta{"bg-sto-ink-blooms", "Ink Blooms",
     "Dark parchment where soft pools of ink slowly bloom outward and fade away, timed to a gentle beat. "
     "Meditative and quiet.",
     kCategory, "#3a5a78", kTagsInk};
constexpr MetaRow kMapMeta{"bg-sto-old-map", "Old Map",
     "A sepia field with faint contour lines and a compass, traced by a slowly traveling dotted route. Perfect "
     "for history and travel stories.",
     kCategory, "#c79a5b", kTagsMap};
constexpr MetaRow kNurseryMeta{"bg-sto-nursery-stars", "Nursery Stars",
     "A deep indigo sky scattered with naive little stars and a crescent moon, twinkling softly on the beat. Made "
     "for bedtime stories.",
     kCategory, "#ffe08a", kTagsNursery};
// The one descriptor whose colour is not also a default in its own field rows. In the others the
// literal is repeated by hand, as with #f0a830 for the candle's flame, so a changed default does
// not carry over to the descriptor.
constexpr MetaRow kCloudsMeta{"bg-sto-moonlit-clouds", "Moonlit Clouds",
     "Layered night clouds drifting glacially in front of a hazy moon, the haze breathing on the beat. Dreamy and "
     "slow.",
     kCategory, "#aebfdc", kTagsClouds};
constexpr MetaRow kLanternMeta{"bg-sto-lantern-swing", "Lantern Swing",
     "A single warm lantern glow swaying gently like aboard a ship at night, its light pooling on the dark below. "
     "Soothing and rhythmic.",
     kCategory, "#ffb24d", kTagsWarmNostalgic};
constexpr MetaRow kForestMeta{"bg-sto-fable-forest", "Fable Forest",
     "Layered dark forest-edge silhouettes against a dusk glow, with fireflies blinking softly on the beat. "
     "Whimsical and calm.",
     kCategory, "#a8d977", kTagsForest};
constexpr MetaRow kQuillMeta{"bg-sto-quill-lines", "Quill Lines",
     "Faint elegant flourish curves drawing themselves across dark vellum and softly fading, paced to the beat. "
     "Literary and refined.",
     kCategory, "#cdb98f", kTagsQuill};
constexpr MetaRow kHearthMeta{"bg-sto-hearth-window", "Hearth Window",
     "A warm lit cottage window glowing in a dark wall, with snow-like motes drifting past outside. Comforting "
     "and wintry.",
     kCategory, "#ffc46b", kTagsWarmNostalgic};

constexpr auto kCandleSettings = frame::pack_fields({0.55, 0.6}, kCandleFields);
constexpr auto kFireplaceSettings = frame::pack_fields({0.6, 0.7}, kFireplaceFields);
constexpr auto kInkSettings = frame::pack_fields({0.6, 0.5}, kInkFields);
constexpr auto kMapSettings = frame::pack_fields({0.6, 0.6}, kMapFields);
constexpr auto kNurserySettings = frame::pack_fields({0.6, 0.7}, kNurseryFields);
constexpr auto kCloudSettings = frame::pack_fields({0.55, 0.5}, kCloudFields);
constexpr auto kLanternSettings = frame::pack_fields({0.55, 0.5}, kLanternFields);
constexpr auto kForestSettings = frame::pack_fields({0.6, 0.8}, kForestFields);
constexpr auto kQuillSettings = frame::pack_fields({0.6, 0.6}, kQuillFields);
constexpr auto kHearthSettings = frame::pack_fields({0.55, 0.6}, kHearthFields);

// ---- Shared reads and pieces ------------------------------------------------------------

using frame::col;
using frame::count;
using frame::mix8;
using talk_show::box;
using talk_show::kRules;
using talk_show::lighten;

// hash(i, c) of the pack, with every per-use constant c a multiple k × 311.7,
// is element i of the stream k: cell_hash(i, k).

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// sin(2π·k·s·b + φ): a wave of k cycles per beat at speed 1.
double wave(double k, double sb, double phase) { return std::sin(2 * kPi * k * sb + phase); }

// The candle-like flicker of the warm lights: a slow wobble in −1..1 scaled
// by `gain`, never below 0.55 and never above 1.
double flicker(double gain, double wobble) { return clamp01(0.55 + 0.45 * gain * (0.5 + 0.5 * wobble)); }

void fill_circle(scene::Scene& s, const Color& c, double x, double y, double r) {
    frame::fill(s, c, scene::Circle{{x, y}, r});
}

// A vertical linear gradient from `top` at y0 to `bottom` at y1 over `area`.
void fill_v_ramp(scene::Scene& s, const scene::Rect& area, double y0, double y1, const Color& top,
                 const Color& bottom) {
    // Both gradient points have x = 0, so the colour varies with height only. The ramp's ends are
    // given apart from the area, though the callers here pass the area's own top and bottom.
    frame::fill(s, scene::LinearGradient{{0, y0}, {0, y1}, {{0.0f, top}, {1.0f, bottom}}}, area);
}

// One forest-edge silhouette: n + 1 peaks on the base line, a shallow valley
// between each two, closed along the bottom of the frame. The peaks sway by
// at most 0.4 % of the height with `phase`.
void draw_treeline(scene::Scene& s, const Color& color, std::uint32_t n, double w, double h, double base,
                   double seed, double phase) {
    // The floor of 1 keeps the divisions below defined for n = 0, where the loop still runs once
    // and sets a single peak at the left edge.
    const double segments = num::max(n, 1u);
    scene::Path p;
    p.move_to(0, h).line_to(0, base);
    for (std::uint32_t i = 0; i <= n; ++i) {
        // The valley sits half a segment left of peak i: with n = 9, peak 1 is at w/9 and its
        // valley at w/18. Valleys hash with seed + 1, so two treelines need seeds at least two
        // apart, or one line's valleys reuse the other's peak hashes; the forest uses 11 and 31.
        if (i > 0) p.line_to(i * w / segments - w / (2 * segments), base - 0.02 * h * cell_hash(i, seed + 1));
        // For a hash in 0..1 a peak rises 4.8 % to 12 % of the height above the base, and a valley
        // at most 2 %. The sway of 0.4 % therefore cannot push a peak below its valleys. Adding i
        // to the phase keeps neighbouring trees from moving in step.
        p.line_to(i * w / segments, base - 0.12 * h * (0.4 + 0.6 * cell_hash(i, seed)) + 0.004 * h * std::sin(phase + i));
    }
    p.line_to(w, h).close();
    frame::fill(s, color, p);
}

}  // namespace

// ---- CandlePool ------------------------------------------------------------------------------

void draw_candle_pool(scene::Scene& s, const DrawCtx& ctx) {
    // Each of the ten draws leaves at this point on an empty canvas, before it paints or pushes a
    // layer, so the early return never leaves a layer open.
    if (ctx.empty_canvas()) return;
    const frame::Frame fr = frame::read_frame(ctx, kRules);
    const double w = fr.w, h = fr.h, M = fr.mx, I = fr.intensity, sb = fr.bs;
    const Color flame = col(ctx, "flame"), warm = col(ctx, "warm"), bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, w, h);

    // The three weights add up to 1, which keeps the wobble in the −1..1 that flicker expects. The
    // unequal rates stop the pattern from repeating every beat or two. At I = 0.5 the gain is 0.9,
    // so f runs from 0.55 to 0.955; at I = 1 the gain is 1.2 and the clamp cuts the peaks at 1.
    const double f = flicker(0.6 + 0.6 * I, 0.5 * wave(0.5, sb, 0) + 0.3 * wave(0.83, sb, 1.7) + 0.2 * wave(1.3, sb, 3.1));
    const double cx = 0.5 * w + 0.012 * w * wave(0.4, sb, 0.6), cy = 0.46 * h + 0.01 * h * wave(0.6, sb, 2.2);
    const double fy = cy + 0.02 * h;
    push_screen_layer(s, w, h);
    // Three glows from wide and faint to tight and bright, so that their sum falls off smoothly
    // from the flame. All take their opacity from the same f, which makes halo and flame flicker
    // together.
    bg_kit::soft_dot(s, warm, cx, cy, 0.55 * M, 0.12 + 0.12 * f);
    bg_kit::soft_dot(s, flame, cx, cy, 0.32 * M, num::min(0.1 + 0.18 * f, 1.0));
    bg_kit::soft_dot(s, flame, cx, fy, 0.14 * M, num::min(0.14 + 0.3 * f, 1.0));
    s.pop_layer();

    // The tongue comes after the pop and is painted normally, so it covers the glow instead of
    // adding to it. Its height follows f as well: from about 0.074h at f = 0.55 to 0.085h at f =
    // 1.
    const double fx = cx + 0.006 * w * wave(0.9, sb, 0.4), fh = (0.06 + 0.025 * f) * h;
    scene::Path tongue;
    // The outline runs from the tip down the right side, under the base and up the left, mirrored
    // about fx. The base control point lies 0.18·fh below fy, but a quadratic curve only goes
    // halfway to it, so the flame ends 0.09·fh below fy. The last curve already returns to the
    // tip.
    tongue.move_to(fx, fy - fh)
        .quad_to(fx + 0.42 * fh, fy - 0.35 * fh, fx + 0.21 * fh, fy)
        .quad_to(fx, fy + 0.18 * fh, fx - 0.21 * fh, fy)
        .quad_to(fx - 0.42 * fh, fy - 0.35 * fh, fx, fy - fh)
        .close();
    frame::fill(s, at_alpha(lighten(flame, 0.3), f), tongue);
    bg_kit::soft_dot(s, lighten(flame, 0.6), fx, fy - 0.1 * fh, 0.378 * fh, 0.6 * f);
    vignette(s, bgBot, w, h, 0.9);
}

// ---- FireplaceEmbers -------------------------------------------------------------------------

void draw_fireplace(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 1.4);
    const double w = t.f.w, h = t.f.h, m = t.f.mn, I = t.f.intensity, sb = t.f.bs;
    const Color glow = col(ctx, "glow"), ember = col(ctx, "ember"), bgTop = col(ctx, "bgTop");
    bg_kit::fill_v_gradient(s, bgTop, col(ctx, "bgBot"), w, h);

    const double p = 0.5 * sb;
    // The hearth level: the sine moves it between 0.5 and 0.8 once every two beats at speed 1, and
    // the beat term adds up to 0.2 at full intensity when t.p is 1. The ramp, the three fires and
    // their brightness all follow g.
    const double g = clamp01(0.5 + 0.3 * (0.5 + 0.5 * std::sin(2 * kPi * p)) + 0.2 * I * t.p);
    // The ramp starts at alpha 0 at 0.6h, so the top edge of the filled box leaves no visible seam
    // on the wall.
    fill_v_ramp(s, box(0, 0.6 * h, w, h), 0.6 * h, h, at_alpha(glow, 0), at_alpha(glow, num::min(0.22 + 0.2 * g, 1.0)));

    push_screen_layer(s, w, h);
    struct Fire {
        double x, k, phase;
    };
    const Color hot = mix8(glow, ember, 0.5);
    // Each fire has its own rate and phase, so the three do not pulse as one. The factor on g
    // stays between 0.8 and 1, which keeps them tied to the common hearth level.
    for (const Fire& fire : {Fire{0.3, 0.6, 0}, Fire{0.5, 0.8, 1.3}, Fire{0.7, 1.0, 2.6}}) {
        const double q = clamp01(g * (0.8 + 0.2 * (0.5 + 0.5 * wave(fire.k, sb, fire.phase))));
        bg_kit::soft_dot(s, glow, fire.x * w, 0.96 * h, 0.18 * w, 0.18 + 0.22 * q);
        bg_kit::soft_dot(s, hot, fire.x * w, 0.95 * h, 0.08 * w, 0.2 + 0.3 * q);
    }
    const std::uint32_t n = count(ctx, "embers", 0, 120);
    for (std::uint32_t i = 0; i < n; ++i) {
        // The first hash spreads the embers over their whole life at beat 0. The second sets the
        // rate to 0.04..0.09 per unit of p, so at speed 1, where p grows by 0.5 a beat, a rise
        // takes from about 22 to 50 beats.
        const double life = frame::fract(cell_hash(i, 2) + p * (0.04 + 0.05 * cell_hash(i, 5)));
        // The envelope is 0 at both ends of the life, which hides the jump from the top back to
        // the hearth when fract wraps. It rises over the first third and then falls: at life 0.5
        // it is 0.5^1.4, about 0.38.
        const double env = std::pow(1 - life, 1.4) * num::min(3 * life, 1.0);
        const double a = clamp01((0.6 + 0.4 * std::sin(6 * p + 2.0 * i)) * 0.6 * env);
        if (a <= 0) continue;
        // The sideways drift is scaled by life, so a spark starts exactly on its column and wavers
        // more as it climbs, by at most 3 % of the width.
        const double x = w * cell_hash(i, 1) + 0.03 * w * life * std::sin(1.5 * p + i);
        const double y = h * (0.98 - 0.85 * life);
        const double r = (m / 100) * (0.5 + 1.6 * cell_hash(i, 4));
        const Color c = mix8(ember, glow, clamp01(cell_hash(i, 7)));
        bg_kit::soft_dot(s, c, x, y, 2.6 * r, a);
        // The floor of 0.4 keeps the bright core from shrinking to nothing on a small canvas. The
        // other small dots of the pack use the same floor.
        fill_circle(s, at_alpha(lighten(c, 0.5), a), x, y, num::max(0.6 * r, 0.4));
    }
    s.pop_layer();
    vignette(s, bgTop, w, h, 0.8);
}

// ---- InkBlooms -------------------------------------------------------------------------------

void draw_ink_blooms(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame fr = frame::read_frame(ctx, kRules);
    const double w = fr.w, h = fr.h, I = fr.intensity, sb = fr.bs;
    const Color ink = col(ctx, "ink"), ink2 = col(ctx, "ink2"), bgBot = col(ctx, "bgBot");
    bg_kit::fill_diag_gradient(s, col(ctx, "bgTop"), bgBot, w, h);

    const double p = 0.25 * sb, A = 0.6 + 0.6 * I, R0 = 0.34 * fr.mx;
    const std::uint32_t n = count(ctx, "blooms", 1, 24);
    // The satellites' (direction, distance) streams.
    constexpr double kSatellites[][2] = {{20, 30}, {21, 31}, {22, 32}};
    // The blooms are painted straight onto the parchment without a Screen layer, so the ink tints
    // what lies beneath it instead of only brightening it.
    for (std::uint32_t i = 0; i < n; ++i) {
        // The whole part of v counts the bloom's cycles and the fraction is its age. The rate is
        // 0.5 to 0.9 per unit of p, so at speed 1 a bloom lasts between about 4.4 and 8 beats, and
        // blooms drift out of step with one another.
        const double v = cell_hash(i, 9) + p * (0.5 + 0.4 * cell_hash(i, 3));
        const double cycle = std::floor(v), life = v - cycle;
        // Opacity climbs over the first quarter of the life and is back at 0 by its end. This
        // matters because the bloom moves to a new place when the cycle changes, and the move must
        // happen while nothing shows.
        const double a = clamp01(A * std::pow(1 - life, 1.6) * num::min(4 * life, 1.0) * 0.32);
        if (a <= 0) continue;
        // The exponent below 1 makes ink spread fast at first and then slow down: at life 0.25,
        // grow is about 0.47 and R about 0.57·R0. The added 0.1 gives a new bloom some size from
        // the start.
        const double grow = std::pow(life, 0.55), R = R0 * (grow + 0.1);
        // Each cycle places the bloom anew.
        const double place = 0.123 * cycle + i;
        // The centre is hashed from place, which changes with the cycle: bloom 2 in cycle 3 uses
        // 2.369. The offsets keep centres at least a tenth of the frame from the edges.
        const double x = w * (0.1 + 0.8 * cell_hash(place, 1)), y = h * (0.12 + 0.76 * cell_hash(place, 2));
        const Color c = mix8(ink, ink2, clamp01(cell_hash(i, 7)));
        bg_kit::soft_dot(s, c, x, y, R, a);
        for (const auto& [ct, cd] : kSatellites) {
            // Hashed from i rather than place, so a bloom keeps the arrangement of its satellites
            // while its centre moves from cycle to cycle. The distance is 0.28R to 0.7R, and the
            // draw below multiplies it by grow, so the satellites creep outward as the bloom
            // spreads.
            const double theta = 2 * kPi * cell_hash(i, ct), d = 0.7 * R * (0.4 + 0.6 * cell_hash(i, cd));
            bg_kit::soft_dot(s, c, x + grow * d * std::cos(theta), y + grow * d * std::sin(theta), 0.42 * R, 0.7 * a);
        }
    }
    vignette(s, bgBot, w, h, 0.85);
}

// ---- OldMap ----------------------------------------------------------------------------------

void draw_old_map(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame fr = frame::read_frame(ctx, kRules);
    const double w = fr.w, h = fr.h, M = fr.mx, u = fr.u, I = fr.intensity, sb = fr.bs;
    const Color line = col(ctx, "line"), route = col(ctx, "route"), bgBot = col(ctx, "bgBot");
    bg_kit::fill_diag_gradient(s, col(ctx, "bgTop"), bgBot, w, h);

    const double lw = num::max(0.16 * u, 0.6);
    // One opacity per ring, fading outward. The ring loop below runs to 4 and indexes this table,
    // so the two lengths have to change together.
    constexpr double kRingAlpha[] = {0.22, 0.18, 0.14, 0.10};
    for (int i = 0; i < 6; ++i) {
        const Point c{w * (0.2 + 0.6 * cell_hash(i, 1)), h * (0.2 + 0.6 * cell_hash(i, 2))};
        // The sway e is added equally to all four rings of a hill, so their spacing holds while
        // they breathe. Its sine takes about 63 beats at speed 1 for one swing, and i shifts the
        // phase from hill to hill.
        const double r0 = M * (0.08 + 0.14 * cell_hash(i, 3)), e = 1.5 * u * std::sin(0.1 * sb + i);
        for (int k = 0; k < 4; ++k) {
            const double r = r0 * (1 + 0.35 * k) + e;
            // The sway can be negative, so on a very small canvas a ring may come out near or
            // below zero; such rings are skipped.
            if (r > 1) frame::stroke(s, lw, at_alpha(line, kRingAlpha[k]), scene::Circle{c, r});
        }
    }

    const Point rose{0.8 * w, 0.78 * h};
    frame::stroke(s, 1.4 * lw, at_alpha(line, 0.28), scene::Circle{rose, 0.1 * M});
    frame::stroke(s, lw, at_alpha(line, 0.18), scene::Circle{rose, 0.07 * M});
    // The compass turns by 0.04 of a circle per beat, one full turn in 25 beats at speed 1.
    const double theta0 = 2 * kPi * 0.04 * sb;
    for (int j = 0; j < 8; ++j) {
        // Even points are long and reach exactly the outer circle at 0.1M; odd ones stop at
        // 0.055M, inside the inner circle at 0.07M. A change to the circles needs the same change
        // here.
        const double phi = theta0 + j * kPi / 4, L = j % 2 == 0 ? 0.1 * M : 0.055 * M;
        const auto at = [&](double angle, double length) {
            return Point{rose.x + length * std::cos(angle), rose.y + length * std::sin(angle)};
        };
        scene::Path point;
        // Each point is a thin kite: from the centre to a shoulder at 0.3L, out to the tip and
        // back by the other shoulder, each shoulder 0.16 rad off the axis.
        point.move_to(rose).line_to(at(phi - 0.16, 0.3 * L)).line_to(at(phi, L)).line_to(at(phi + 0.16, 0.3 * L)).close();
        frame::fill(s, at_alpha(line, j % 2 == 0 ? 0.30 : 0.18), point);
    }

    // The route: seven dots a segment; the head runs over the five segments
    // and one beyond, where every dot is back to its base look, then wraps.
    constexpr Point kWaypoints[] = {{0.12, 0.7}, {0.3, 0.5}, {0.45, 0.62}, {0.6, 0.38}, {0.78, 0.46}, {0.9, 0.28}};
    // The head is measured in segments and moves half a segment per beat, so a full loop takes 12
    // beats at speed 1. The last dot sits at 4 + 6/7, about 4.86, and has lost its highlight by
    // 5.66, before the wrap at 6.
    const double head = std::fmod(0.5 * sb, 6.0);
    push_screen_layer(s, w, h);
    for (int k = 0; k < 5; ++k) {
        const Point from = kWaypoints[k], to = kWaypoints[k + 1];
        for (int j = 0; j < 7; ++j) {
            // Dividing by 7 while j stops at 6 leaves out the segment's end, which is the first
            // dot of the next segment. Otherwise the shared waypoints would be lit twice in the
            // Screen layer.
            const double t = j / 7.0;
            const double x = (from.x + (to.x - from.x) * t) * w, y = (from.y + (to.y - from.y) * t) * h;
            // The highlight is 1 at the head and falls in a straight line to 0 at a distance of
            // 0.8 segments on either side. With the head at 2, the dot at 1.857 gets c of about
            // 0.82; at I = 1 that gives an opacity of 0.96 and a radius of 1.62u, against 0.22 and
            // 0.7u at rest.
            const double c = num::max(1 - num::min(std::abs(k + t - head) / 0.8, 1.0), 0.0);
            const double a = clamp01(0.22 + (0.5 + 0.4 * I) * c), r = 0.7 * u * (1 + 1.6 * c);
            frame::soft_blob(s, route, x, y, 2.2 * r, num::min(0.5 * a, 1.0));
            fill_circle(s, at_alpha(route, a), x, y, num::max(r, 0.4));
        }
    }
    s.pop_layer();
    vignette(s, bgBot, w, h, 0.85);
}

// ---- NurseryStars ----------------------------------------------------------------------------

void draw_nursery_stars(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame fr = frame::read_frame(ctx, kRules);
    const double w = fr.w, h = fr.h, u = fr.u, I = fr.intensity, sb = fr.bs;
    const Color star = col(ctx, "star"), moon = col(ctx, "moon"), bgTop = col(ctx, "bgTop");
    bg_kit::fill_v_gradient(s, bgTop, col(ctx, "bgBot"), w, h);

    const double mx = 0.24 * w, my = 0.26 * h, Rm = 0.09 * fr.mx;
    bg_kit::soft_dot(s, moon, mx, my, 2.4 * Rm, 0.1 + 0.08 * (0.5 + 0.5 * wave(0.3, sb, 0)));
    // Disc and bite are both painted before the Screen layer opens. The dark bite has to cover the
    // disc, and in a Screen layer a dark colour hardly changes what lies below it, so the moon
    // would stay round.
    fill_circle(s, at_alpha(moon, 0.92), mx, my, Rm);
    // The crescent: a bite of sky out of the disc.
    fill_circle(s, at_alpha(bgTop, 1), mx + 0.5 * Rm, my - 0.2 * Rm, 0.95 * Rm);

    push_screen_layer(s, w, h);
    const std::uint32_t n = count(ctx, "stars", 2, 160);
    const double B = 0.4 + 0.4 * I;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The phase of 1.7 rad per index and a rate of 0.4 to 1 cycle per beat keep the stars from
        // twinkling together. The 0.25 added below means that a star dims but does not go out.
        const double tw = 0.5 + 0.5 * std::sin(1.7 * i + 2 * kPi * sb * (0.4 + 0.6 * cell_hash(i, 4)));
        const double a = clamp01(B * tw + 0.25);
        const double x = w * cell_hash(i, 1), y = 0.92 * h * cell_hash(i, 2), r = u * (0.6 + 1.8 * cell_hash(i, 3));
        bg_kit::soft_dot(s, star, x, y, 2.6 * r, 0.5 * a);
        // This hash does not depend on the beat, so a star keeps its shape from frame to frame.
        // With evenly spread hashes about 28 % of the stars become sparkles.
        if (cell_hash(i, 6) > 0.72) {
            const double R = r * (1.4 + 0.6 * tw), q = 0.22 * R;
            scene::Path sparkle;
            // A tall and a wide diamond make the four-pointed star. Both run the same way round,
            // so under a non-zero winding rule their overlap stays filled; reversing one of them
            // would open a hole in the middle.
            sparkle.move_to(x, y - R).line_to(x + q, y).line_to(x, y + R).line_to(x - q, y).close();
            sparkle.move_to(x - R, y).line_to(x, y - q).line_to(x + R, y).line_to(x, y + q).close();
            frame::fill(s, at_alpha(star, a), sparkle);
        } else {
            fill_circle(s, at_alpha(star, a), x, y, num::max(0.6 * r, 0.4));
        }
    }
    s.pop_layer();
    vignette(s, bgTop, w, h, 0.7);
}

// ---- MoonlitClouds ---------------------------------------------------------------------------

void draw_moonlit_clouds(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame fr = frame::read_frame(ctx, kRules);
    const double w = fr.w, h = fr.h, I = fr.intensity, sb = fr.bs;
    const Color moon = col(ctx, "moon"), cloud = col(ctx, "cloud"), bgTop = col(ctx, "bgTop");
    bg_kit::fill_v_gradient(s, bgTop, col(ctx, "bgBot"), w, h);

    const double Rm = 0.12 * fr.mx, breath = 0.5 + 0.5 * wave(0.3, sb, 0);
    bg_kit::soft_dot(s, moon, 0.5 * w, 0.4 * h, 3.2 * Rm, clamp01(0.08 + 0.08 * breath * I));
    bg_kit::soft_dot(s, moon, 0.5 * w, 0.4 * h, 1.5 * Rm, 0.2 + 0.12 * breath);
    // Moon and haze go down first and the clouds are then filled over them. This draw opens no
    // Screen layer, because the clouds have to darken the moon as they pass.
    fill_circle(s, at_alpha(moon, 0.85), 0.5 * w, 0.4 * h, Rm);

    struct Layer {
        double drift, height, alpha;
        int puffs;
    };
    // Listed from back to front, as the loop paints in this order. Later layers are lower, faster
    // and denser, which gives the sense of depth.
    constexpr Layer kLayers[] = {{0.06, 0.34, 0.55, 6}, {0.1, 0.46, 0.7, 7}, {0.16, 0.58, 0.85, 8}};
    for (int L = 0; L < 3; ++L) {
        const Layer& layer = kLayers[L];
        const double alpha = clamp01((0.5 + 0.5 * I) * layer.alpha);
        if (alpha <= 0) continue;
        const Color c = at_alpha(cloud, alpha);
        // One trip across takes 1 / (0.12 · drift) beats at speed 1: about 139 for the back layer
        // and 52 for the front. The five clouds of a layer share o and sit a fifth of the trip
        // apart.
        const double d = layer.drift * sb, o = frame::fract(0.12 * d);
        for (int j = 0; j < 5; ++j) {
            // Clouds travel right and wrap from −0.15w to 1.15w.
            const double cx = 1.3 * w * frame::fract(o + j / 5.0) - 0.15 * w;
            const double cy = layer.height * h + 0.01 * h * std::sin(d + j + L);
            // A step of ten per layer keeps the seeds distinct as long as a layer has no more than
            // ten clouds: layer 1, cloud 3 gives 13.
            const double seed = 10.0 * L + j;
            const double cw = w * (0.16 + 0.12 * cell_hash(seed, 1)), ph = cw / layer.puffs;
            for (int p = 0; p < layer.puffs; ++p) {
                // Runs from −0.5 at the first puff to 0.5 at the last; the floor of 1 avoids a
                // division by zero for a layer with a single puff.
                const double t = p / static_cast<double>(num::max(layer.puffs - 1, 1)) - 0.5;
                // Makes the cloud tall in the middle and low at the ends. With six puffs, p = 2
                // has t = −0.1 and bulge 0.82, while the end puffs would get 0.1 and are raised to
                // the floor of 0.2.
                const double bulge = num::max(1 - num::min(std::abs(1.8 * t), 1.0), 0.2);
                const double r = num::max((bulge + 0.6) * ph * (0.7 + 0.6 * cell_hash(seed, p)), 0.6);
                fill_circle(s, c, cx + cw * t, cy - 0.4 * ph * bulge, r);
            }
            // A flat strip under the puffs closes the gaps between them and gives the cloud its
            // level base.
            frame::fill(s, c, box(cx - 0.5 * cw, cy, cx + 0.5 * cw, cy + 0.5 * ph));
        }
    }
    vignette(s, bgTop, w, h, 0.8);
}

// ---- LanternSwing ----------------------------------------------------------------------------

void draw_lantern_swing(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame fr = frame::read_frame(ctx, kRules);
    const double w = fr.w, h = fr.h, M = fr.mx, I = fr.intensity, sb = fr.bs;
    const Color light = col(ctx, "light"), metal = col(ctx, "metal"), bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, w, h);

    // A pendulum from just above the frame, ±0.22 rad about straight down.
    const double theta = kPi / 2 + 0.22 * wave(0.5, sb, 0);
    // Both axes use 0.42h as the length, so the lantern moves on a true circle whatever the aspect
    // ratio. At the widest swing it is about 0.092h to the side. The pivot (0.5w, −0.02h) is
    // repeated as the start of the cord below; move both together.
    const double lx = 0.5 * w + 0.42 * h * std::cos(theta), ly = -0.02 * h + 0.42 * h * std::sin(theta);
    const double f = flicker(0.6 + 0.5 * I, 0.6 * wave(1.1, sb, 0.7) + 0.4 * wave(1.7, sb, 2));

    push_screen_layer(s, w, h);
    // The pool of light is centred on the bottom edge under the lantern, so only its upper half
    // shows and it slides along with lx. It reaches alpha 0 at its radius and leaves no rim.
    fill_frame(s,
               scene::RadialGradient{{lx, h}, 0, {lx, h}, static_cast<float>(0.5 * M),
                                     {{0.0f, at_alpha(light, num::min(0.16 + 0.12 * f, 1.0))}, {1.0f, at_alpha(light, 0)}}},
               w, h);
    bg_kit::soft_dot(s, light, lx, ly, 0.3 * M, 0.1 + 0.16 * f);
    bg_kit::soft_dot(s, light, lx, ly, 0.13 * M, 0.14 + 0.26 * f);
    s.pop_layer();

    const Color iron = at_alpha(metal, 0.70);
    // The cord ends at the top edge of the glass, and the cap drawn next spans 0.062h to 0.046h
    // above ly, hiding the joint. The frame is stroked last so that the glow in the glass does not
    // wash over it.
    frame::stroke(s, num::max(0.25 * fr.u, 1.0), iron, scene::Line{{0.5 * w, -0.02 * h}, {lx, ly - 0.05 * h}});
    frame::fill(s, at_alpha(metal, 1), box(lx - 0.018 * w, ly - 0.062 * h, lx + 0.018 * w, ly - 0.046 * h));
    const scene::Rect glass = box(lx - 0.025 * w, ly - 0.05 * h, lx + 0.025 * w, ly + 0.05 * h);
    fill_v_ramp(s, glass, glass.y0, glass.y1, at_alpha(lighten(light, 0.3), f), at_alpha(light, num::min(0.7 * f, 1.0)));
    bg_kit::soft_dot(s, lighten(light, 0.4), lx, ly + 0.006 * h, 0.025 * w, f);
    frame::stroke(s, num::max(0.006 * w, 1.0), iron, glass);
    vignette(s, bgBot, w, h, 0.9);
}

// ---- FableForest -----------------------------------------------------------------------------

void draw_fable_forest(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 2);
    const double w = t.f.w, h = t.f.h, u = t.f.u, I = t.f.intensity, sb = t.f.bs;
    const Color fly = col(ctx, "fly"), tree = col(ctx, "tree"), bgTop = col(ctx, "bgTop"), bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, bgTop, bgBot, w, h);
    bg_kit::soft_dot(s, bgBot, 0.5 * w, 0.72 * h, 0.5 * t.f.mx, 0.25);
    // The glow behind is already painted, so the trees stand as silhouettes against it. The
    // lighter line with fewer, wider trees goes first and higher up; the darker one covers its
    // foot and reads as nearer.
    draw_treeline(s, lighten(tree, 0.08), 9, w, h, 0.5 * h, 11, 0.06 * sb);
    draw_treeline(s, tree, 13, w, h, 0.62 * h, 31, 0.04 * sb);

    push_screen_layer(s, w, h);
    const std::uint32_t n = count(ctx, "flies", 0, 100);
    const double p = 0.3 * sb, G = 0.4 + 0.5 * I;
    const Color core = lighten(fly, 0.4);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double blink = 0.5 + 0.5 * std::sin(2 * kPi * cell_hash(i, 6) + 2 * kPi * sb * (0.6 + 0.8 * cell_hash(i, 7)));
        // Seven tenths of the light is the fly's own blink and three tenths the common beat term,
        // so the swarm lifts a little together without blinking in unison. G caps it at 0.4 for I
        // = 0 and 0.9 for I = 1.
        const double a = clamp01(G * clamp01(0.7 * blink + 0.3 * t.p));
        // Flies this faint would hardly show, so both of their fills are skipped.
        if (a <= 0.02) continue;
        const double r = u * (0.5 + 1.2 * cell_hash(i, 3));
        const double x = w * cell_hash(i, 1) + 0.03 * w * std::sin(p * (0.4 + 0.6 * cell_hash(i, 5)) + i);
        const double y = h * (0.3 + 0.55 * cell_hash(i, 2)) + 0.02 * h * std::cos(0.7 * p + 1.3 * i);
        bg_kit::soft_dot(s, fly, x, y, 3 * r, 0.6 * a);
        fill_circle(s, at_alpha(core, a), x, y, num::max(0.7 * r, 0.4));
    }
    s.pop_layer();
    vignette(s, bgTop, w, h, 0.8);
}

// ---- QuillLines ------------------------------------------------------------------------------

void draw_quill_lines(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame fr = frame::read_frame(ctx, kRules);
    const double w = fr.w, h = fr.h, u = fr.u, I = fr.intensity, sb = fr.bs;
    const Color ink = col(ctx, "ink"), bgBot = col(ctx, "bgBot");
    bg_kit::fill_diag_gradient(s, col(ctx, "bgTop"), bgBot, w, h);

    push_screen_layer(s, w, h);
    // The lower bound handed to count is 1, not 0, because n is the divisor in the stagger below.
    const std::uint32_t n = count(ctx, "flourishes", 1, 16);
    const double A = 0.5 + 0.5 * I, gw = num::max(0.9 * u, 1.0), lw = num::max(0.32 * u, 0.8);
    const Color nib = lighten(ink, 0.15);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Each flourish lives 5/s beats, written over the first 60 % of its
        // cycle and fading over the rest; the flourishes are staggered evenly.
        const double v = 0.2 * sb + static_cast<double>(i) / n, ph = frame::fract(v);
        // Once writing ends at ph = 0.6, progress stays at 1 and the line only fades: at ph = 0.8
        // fade is 0.5, and it nears 0 as the cycle ends, so the next shape does not replace a
        // visible one.
        const double fade = ph <= 0.6 ? 1 : 1 - (ph - 0.6) / 0.4, progress = num::min(ph / 0.6, 1.0);
        // The number of curve points reached so far: ph = 0.3 is progress 0.5, hence 18 points. A
        // curve needs two points, so the first 1/36 of the writing draws nothing.
        const int m = num::sat<int>(std::ceil(36 * progress));
        if (m < 2) continue;
        // A new shape each cycle.
        const double seed = 0.37 * i + std::floor(v);
        const double L = w * (0.3 + 0.4 * cell_hash(seed, 4));
        // The hash picks the middle of the flourish and half its length is taken off, so x0 is the
        // left end.
        const double x0 = w * (0.2 + 0.6 * cell_hash(seed, 1)) - 0.5 * L;
        const double y0 = h * (0.2 + 0.6 * cell_hash(seed, 2)), A0 = h * (0.06 + 0.12 * cell_hash(seed, 3));
        const double k = 2 + 3 * cell_hash(seed, 5), sigma = cell_hash(seed, 6) > 0.5 ? 1 : -1;
        const auto at = [&](double t) {
            // The fast sine makes two to five waves along the curve, and sin(πt) scales them to 0
            // at both ends, so each flourish starts and finishes on its base line y0. Sigma flips
            // it upside down.
            return Point{x0 + L * t, y0 + A0 * sigma * std::sin(2 * kPi * k * t) * std::sin(kPi * t)};
        };
        scene::Path curve;
        for (int j = 0; j < m; ++j) frame::add_point(curve, at(j / 36.0));
        const double alpha = clamp01(A * fade * 0.35);
        // The same path is stroked twice: wide and faint for a soft bleed, then thin and brighter
        // for the line itself.
        frame::stroke(s, gw, at_alpha(ink, 0.3 * alpha), curve);
        frame::stroke(s, lw, at_alpha(nib, alpha), curve);
        if (ph <= 0.6) {
            // The tip uses the exact progress, while the curve stops at the last whole step, so
            // the glow runs ahead of the line by at most 1/36 of its length and moves smoothly.
            const Point tip = at(progress);
            bg_kit::soft_dot(s, ink, tip.x, tip.y, 2 * u, 0.8 * alpha);
        }
    }
    s.pop_layer();
    vignette(s, bgBot, w, h, 0.85);
}

// ---- HearthWindow ----------------------------------------------------------------------------

void draw_hearth_window(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame fr = frame::read_frame(ctx, kRules);
    const double w = fr.w, h = fr.h, u = fr.u, I = fr.intensity, sb = fr.bs;
    const Color warm = col(ctx, "warm"), wood = col(ctx, "frame"), bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, w, h);

    // The window is W wide and 1.3W high, so the second limit keeps it within 0.78h. On 1920 ×
    // 1080 the limits are 652.8 and 648, so W is 648 and the window is 842.4 high. W also divides
    // the distance in the mote loop, so it must not be 0; the early return covers an empty canvas.
    const double W = num::min(0.34 * w, 0.6 * h);
    const double left = 0.5 * w - 0.5 * W, right = 0.5 * w + 0.5 * W, top = 0.5 * h - 0.65 * W,
                 bottom = 0.5 * h + 0.65 * W;
    const double f = flicker(0.6 + 0.5 * I, 0.6 * wave(0.7, sb, 0) + 0.4 * wave(1.1, sb, 1.8));

    push_screen_layer(s, w, h);
    bg_kit::soft_dot(s, warm, 0.5 * w, 0.5 * h, 1.9 * W, num::min(0.08 + 0.1 * f, 1.0));
    s.pop_layer();

    const scene::Rect pane = box(left, top, right, bottom);
    // The pane is filled after the glow layer is popped, so it lies over the halo. Its alpha is f,
    // which makes the window dim and brighten in step with the light around it.
    fill_v_ramp(s, pane, top, bottom, at_alpha(lighten(warm, 0.2), f),
                at_alpha(mix8(warm, Color::rgb8(180, 90, 30), 0.4), f));
    bg_kit::soft_dot(s, lighten(warm, 0.3), 0.5 * w, bottom - 0.26 * W, 0.6 * W, 0.5 * f);

    const double t = num::max(0.04 * W, 2.0);
    // Bars, frame and sill follow the pane and its inner glow, so the wood stays dark against the
    // light. The sill sticks out by 0.06W on each side.
    frame::fill(s, wood, box(0.5 * w - t / 2, top, 0.5 * w + t / 2, bottom));
    frame::fill(s, wood, box(left, 0.5 * h - t / 2, right, 0.5 * h + t / 2));
    frame::stroke(s, 1.4 * t, wood, pane);
    frame::fill(s, wood, box(left - 0.06 * W, bottom, right + 0.06 * W, bottom + 1.6 * t));

    // A second layer, opened only now, lets the motes pass in front of the pane and the wood.
    push_screen_layer(s, w, h);
    const std::uint32_t n = count(ctx, "snow", 0, 140);
    // With a fall of 0.03 to 0.04 + 0.03 frame heights per unit of P, a mote takes between about
    // 36 and 83 beats at speed 1 to cross the frame.
    const double P = 0.4 * sb;
    const Color snow = Color::rgb8(220, 228, 240);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double a = clamp01(0.18 + 0.25 * cell_hash(i, 4)), r = u * (0.5 + 1.3 * cell_hash(i, 3));
        const double x = w * cell_hash(i, 1) + 0.02 * w * std::sin(1.2 * P + i);
        // The motes fall and wrap from the bottom to the top.
        const double y = h * frame::fract(cell_hash(i, 2) + P * (0.03 + 0.04 * cell_hash(i, 5)));
        // A mote takes on window colour by its horizontal distance from the middle: half of f at
        // the centre, 0 from W outward. With f = 0.8 and a distance of W/4 the share is 0.4 · 0.75
        // = 0.3. Height plays no part.
        const double warmth = clamp01(0.5 * f * (1 - num::min(std::abs(x - 0.5 * w) / W, 1.0)));
        bg_kit::soft_dot(s, mix8(snow, warm, warmth), x, y, 1.8 * r, a);
    }
    s.pop_layer();
    vignette(s, bgBot, w, h, 0.9);
}

// ---- Registry entries ------------------------------------------------------------------------

namespace {

// The row order is the order callers see through members(). Settings and draw in a row must belong
// together, since each draw asks for its own keys.
constexpr BackgroundMember kMembers[] = {
    {kCandleMeta, kCandleSettings, draw_candle_pool},
    {kFireplaceMeta, kFireplaceSettings, draw_fireplace},
    {kInkMeta, kInkSettings, draw_ink_blooms},
    {kMapMeta, kMapSettings, draw_old_map},
    {kNurseryMeta, kNurserySettings, draw_nursery_stars},
    {kCloudsMeta, kCloudSettings, draw_moonlit_clouds},
    {kLanternMeta, kLanternSettings, draw_lantern_swing},
    {kForestMeta, kForestSettings, draw_fable_forest},
    {kQuillMeta, kQuillSettings, draw_quill_lines},
    {kHearthMeta, kHearthSettings, draw_hearth_window},
};

}  // namespace

// The span points at a constant array with static storage, so it stays valid for the whole run and
// the caller owns nothing.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_story
