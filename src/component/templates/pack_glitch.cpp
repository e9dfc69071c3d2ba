#include "component/templates/pack_glitch.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string_view>

#include "component/templates/device_fit.h"
#include "component/templates/device_room.h"
#include "component/templates/kit.h"
#include "util/numeric.h"

namespace component::templates::pack_glitch {

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kRgbSplitTags[] = {"mood:dark", "mood:aggressive", "energy:high", "format:music",
                                              "topic:tech"};
constexpr std::string_view kScanlinesTags[] = {"mood:dark",    "mood:mysterious", "energy:mid",
                                               "format:music", "topic:tech",      "topic:retro"};
constexpr std::string_view kDatamoshTags[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:music",
                                              "topic:tech"};
constexpr std::string_view kCorruptTags[] = {"mood:gritty", "mood:dark", "energy:high", "format:music",
                                             "topic:street"};
constexpr std::string_view kVhsTags[] = {"mood:nostalgic", "mood:gritty", "energy:mid", "format:music",
                                         "topic:retro"};
constexpr std::string_view kPixelStreakTags[] = {"mood:aggressive", "mood:dark", "energy:high", "format:music",
                                                 "topic:tech"};
constexpr std::string_view kSignalLossTags[] = {"mood:dark", "mood:mysterious", "energy:mid", "format:music",
                                                "topic:tech"};
constexpr std::string_view kHologramTags[] = {"mood:mysterious", "mood:dreamy", "energy:mid",
                                              "format:music",    "topic:tech",  "topic:space"};
constexpr std::string_view kStutterTags[] = {"mood:dark", "mood:gritty", "energy:high", "format:music",
                                             "topic:tech"};
constexpr std::string_view kDecodeTags[] = {"mood:mysterious", "mood:focused", "energy:mid", "format:music",
                                            "topic:tech"};

constexpr std::array<MetaRow, 10> kRows{{
    {"gl-rgb-split", "RGB Split",
     "Three chromatic ghost copies separate on every beat. Raw and cyberpunk — suits DnB and industrial.", "Glitch",
     "#ef4444", kRgbSplitTags, "SPLIT"},
    {"gl-scanlines", "Scanlines",
     "Horizontal scan gaps roll over the text like a CRT refresh; the text flickers harder on the beat.", "Glitch",
     "#22d3ee", kScanlinesTags, "SCAN"},
    {"gl-datamosh", "Datamosh",
     "The word is sliced into horizontal slabs that jump sideways; the chaos peaks on the beat drop. Pure digital "
     "destruction.",
     "Glitch", "#f472b6", kDatamoshTags, "MOSH"},
    {"gl-corrupt", "Corrupt",
     "Individual letters twitch and offset in glitch bursts that fire on the beat. Gritty and chaotic for drill and "
     "industrial.",
     "Glitch", "#a855f7", kCorruptTags, "ERROR"},
    {"gl-vhs", "VHS",
     "VHS tracking errors: the whole line waves horizontally, a chromatic fringe splits R from B, and the tape "
     "rolls on the beat.",
     "Glitch", "#f59e0b", kVhsTags, "REWIND"},
    {"gl-pixel-streak", "Pixel Streak",
     "Letters leave bright vertical smear streaks downward on each beat hit, like a stuck pixel row. Great for DnB "
     "drops.",
     "Glitch", "#34d399", kPixelStreakTags, "STREAK"},
    {"gl-signal-loss", "Signal Loss",
     "The text vanishes and re-locks, simulating a digital signal drop. Tension and relief sync perfectly with the "
     "beat.",
     "Glitch", "#fb923c", kSignalLossTags, "LOST"},
    {"gl-hologram", "Hologram",
     "A ghostly cyan hologram projection: scrolling bright bands, periodic flicker, and a subtle skew. Sci-fi and "
     "cinematic.",
     "Glitch", "#22d3ee", kHologramTags, "HOLO"},
    {"gl-stutter", "Stutter",
     "Each beat leaves a ghostly echo copy of the letters displaced in time — the visual equivalent of a stutter "
     "edit.",
     "Glitch", "#818cf8", kStutterTags, "ECHO"},
    {"gl-decode", "Decode",
     "Letters lock into position from scrambled offsets and shrunk scales — like encrypted text being decrypted in "
     "real time.",
     "Glitch", "#10b981", kDecodeTags, "DECODE"},
}};

constexpr FieldRow kRgbSplitOwn[] = {
    slider_row("splitPx", "Base split px", "Motion", 8, 0, 40, 1),
    slider_row("beatSpike", "Beat spike", "Motion", 2.5, 1, 6, 0.1),
    color_row("rColor", "R layer", "#ef4444"),
    color_row("cColor", "Cyan layer", "#22d3ee"),
    color_row("bColor", "Blue layer", "#818cf8"),
};
constexpr FieldRow kScanlinesOwn[] = {
    slider_row("lineGap", "Scan gap px", "Motion", 5, 2, 20, 1),
    slider_row("scrollSpeed", "Scroll speed", "Motion", 1, 0.1, 4, 0.1),
    slider_row("flicker", "Flicker depth", "Motion", 0.3, 0, 0.8, 0.05),
};
constexpr FieldRow kDatamoshOwn[] = {
    slider_row("slabs", "Slab count", "Motion", 8, 3, 24, 1),
    slider_row("maxShift", "Max shift px", "Motion", 28, 0, 80, 2),
    slider_row("beatMult", "Beat multiplier", "Motion", 3, 1, 6, 0.25),
};
constexpr FieldRow kCorruptOwn[] = {
    slider_row("jitterPx", "Jitter px", "Motion", 12, 0, 40, 1),
    slider_row("burstRate", "Burst rate", "Motion", 0.4, 0, 1, 0.05),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};
constexpr FieldRow kVhsOwn[] = {
    slider_row("wobble", "Wobble px", "Motion", 5, 0, 25, 1),
    slider_row("fringe", "Chroma fringe px", "Motion", 6, 0, 20, 1),
    slider_row("rollChance", "Roll chance", "Motion", 0.15, 0, 0.6, 0.05),
};
constexpr FieldRow kPixelStreakOwn[] = {
    slider_row("streakLen", "Streak length px", "Motion", 60, 10, 200, 5),
    slider_row("streakWidth", "Streak width px", "Motion", 3, 1, 10, 0.5),
    slider_row("stagger", "Letter stagger", "Motion", 1, 0, 3, 0.1),
    color_row("streakColor", "Streak color", "#34d399"),
};
constexpr FieldRow kSignalLossOwn[] = {
    slider_row("dropRate", "Drop frequency", "Motion", 0.5, 0.1, 2, 0.1),
    slider_row("dropDepth", "Drop depth", "Motion", 0.85, 0, 1, 0.05),
    slider_row("noiseShift", "Noise shift px", "Motion", 14, 0, 40, 1),
};
constexpr FieldRow kHologramOwn[] = {
    slider_row("bandSpeed", "Band scroll speed", "Motion", 1.5, 0.1, 5, 0.1),
    slider_row("skewPx", "Skew px", "Motion", 8, 0, 30, 1),
    slider_row("flicker", "Flicker intensity", "Motion", 0.25, 0, 0.7, 0.05),
    color_row("holoColor", "Holo color", "#22d3ee"),
};
constexpr FieldRow kStutterOwn[] = {
    slider_row("echoOffsetX", "Echo offset X px", "Motion", 12, 0, 40, 1),
    slider_row("echoOffsetY", "Echo offset Y px", "Motion", 6, 0, 30, 1),
    slider_row("echoAlpha", "Echo opacity", "Motion", 0.3, 0, 0.8, 0.05),
    slider_row("echoDecay", "Echo decay", "Motion", 4, 1, 10, 0.5),
};
constexpr FieldRow kDecodeOwn[] = {
    slider_row("scramblePx", "Scramble distance", "Motion", 60, 0, 200, 5),
    slider_row("beatJitter", "Beat re-scramble", "Motion", 0.3, 0, 1, 0.05),
    slider_row("stagger", "Decode stagger", "Motion", 2, 0, 6, 0.1),
};

// Each member's settings: the base settings (font, upper case on, accent), then its own controls.
constexpr auto kRgbSplitFields = kit::pack_fields("anton", true, "#ef4444", kRgbSplitOwn);
constexpr auto kScanlinesFields = kit::pack_fields("bebas", true, "#22d3ee", kScanlinesOwn);
constexpr auto kDatamoshFields = kit::pack_fields("archivo", true, "#f472b6", kDatamoshOwn);
constexpr auto kCorruptFields = kit::pack_fields("teko", true, "#a855f7", kCorruptOwn);
constexpr auto kVhsFields = kit::pack_fields("oswald", true, "#f59e0b", kVhsOwn);
constexpr auto kPixelStreakFields = kit::pack_fields("bebas", true, "#34d399", kPixelStreakOwn);
constexpr auto kSignalLossFields = kit::pack_fields("archivo", true, "#fb923c", kSignalLossOwn);
constexpr auto kHologramFields = kit::pack_fields("teko", true, "#22d3ee", kHologramOwn);
constexpr auto kStutterFields = kit::pack_fields("oswald", true, "#818cf8", kStutterOwn);
constexpr auto kDecodeFields = kit::pack_fields("montserrat", true, "#10b981", kDecodeOwn);

// Fixed colours of the VHS fringe and the stutter echoes.
constexpr scene::Color kFringeRed = scene::Color::rgb8(0xef, 0x44, 0x44);
constexpr scene::Color kFringeBlue = scene::Color::rgb8(0x63, 0x66, 0xf1);
constexpr scene::Color kEchoNear = scene::Color::rgb8(0x81, 0x8c, 0xf8);
constexpr scene::Color kEchoFar = scene::Color::rgb8(0xa7, 0x8b, 0xfa);

// ---- Shared steps -----------------------------------------------------------------

constexpr kit::LineLook kLook{1.05f, 0.02f};
constexpr double kUsualExit = 0.82;

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }
scene::Color colour(const LineCtx& ctx, std::string_view key) { return kit::config_color(ctx.config, key); }
double h(double x) { return kit::hash01(x); }

// What the members read of the line and its beat.
struct Line : kit::GlyphLine {
    double size = 0;  // S, the layout's font size
    double F = 0;     // frame_in_line
    double p = 0;     // fraction of the current beat
    double beats = 0; // beats since the line's first frame
    double ratio = 1; // the size the line is set at over S: motion in pixels follows it
    double env(double k) const { return std::pow(1 - p, k); }
};

// The pattern up to the glyphs: nothing on a canvas without area, the kit's
// label (and nothing else) for a section line. The layout keeps `reach` for
// what the member draws past the rows.
std::optional<Line> open(scene::Scene& scene, const LineCtx& ctx, const kit::Reach& reach = {}) {
    auto opened = kit::open_line(scene, ctx, {kLook.line_height, kLook.letter_spacing, reach});
    if (!opened) return std::nullopt;
    Line l{std::move(*opened)};
    l.size = kit::line_text_size(ctx);
    l.ratio = kit::set_ratio(l.block.size, l.size);
    l.F = ctx.frame_in_line;
    l.p = kit::beat_fraction(ctx);
    l.beats = ctx.frame_in_line / static_cast<double>(num::max(ctx.frames_per_beat, 1.0f));
    return l;
}

// The whole line translated by (dx, dy) from its place.
void draw_block(scene::Scene& scene, const Line& l, double dx, double dy, const scene::Color& c, double alpha) {
    kit::draw_block_moved(scene, l.block, kit::at_opacity(c, alpha), dx, dy);
}

// Glyph i moved by (dx, dy) and scaled by s about the middle of its advance.
void draw_glyph_at(scene::Scene& scene, const Line& l, std::size_t i, double dx, double dy, double s,
                const scene::Color& c, double alpha) {
    kit::draw_glyph_pivot(scene, l.block, l.glyphs[i], kit::at_opacity(c, alpha), dx, dy, s, s, 0, 0, 0);
}

// `colour` at alpha trunc(a × 255) / 255: the bands truncate their alpha.
scene::Color truncated_alpha(const scene::Color& c, double a) {
    return c.with_alpha(static_cast<float>(num::clamp(num::sat<int>(a * 255), 0, 255)) / 255.0f);
}

// Horizontal bands 4 pixels past the box on both sides, `height` tall, one
// every `pitch` pixels from `top` while a band starts above `bottom`, cut to
// the frame's safe area (rows that fill it leave the bands no room past
// them). No bands without a pitch (a line of size 0), and never more than
// the count cap.
void fill_bands(scene::Scene& scene, const Line& l, double top, double bottom, double height, double pitch,
                const scene::Color& c) {
    if (!(pitch > 0)) return;
    const scene::Rect safe = kit::safe_area(l.block.frame_width, l.block.frame_height);
    const double x0 = num::max(l.block.x - 4, safe.x0), x1 = num::min(l.block.x + l.block.width + 4, safe.x1);
    double y = top;
    for (std::uint32_t n = 0; y < bottom && n < kMaxCount; ++n, y += pitch) {
        double band_top = y, band_height = height;
        kit::cut_to(band_top, band_height, safe.y0, safe.y1);
        if (band_height > 0) kit::fill_shape(scene, scene::Rect{x0, band_top, x1, band_top + band_height}, c);
    }
}

// The per-glyph entrance of Decode, Corrupt and PixelStreak.
struct GlyphEntrance {
    anim::SpringConfig spring;
    double frames;
    double knee;
    double exit_fraction;
};
constexpr GlyphEntrance kDecodeEntrance{{1, 16, 160, false}, 18, 0.7, 0.84};
constexpr GlyphEntrance kTwitchEntrance{{1, 14, 180, false}, 14, 0.6, 0.82};

// Calls draw(i, s_i, a_i) for every glyph that has come in and is visible.
template <class Draw>
void each_entered(const LineCtx& ctx, const Line& l, const GlyphEntrance& entrance, Draw&& draw) {
    const double exit = kit::exit_fade(ctx, entrance.exit_fraction);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), l.glyphs.size(), entrance.frames);
    for (std::size_t i = 0; i < l.glyphs.size(); ++i) {
        const double s = kit::glyph_spring(ctx, entrance.spring, stagger, i, entrance.frames);
        const double a = kit::glyph_opacity(s, entrance.knee, exit);
        if (a > 0) draw(i, s, a);
    }
}

// ---- Members --------------------------------------------------------------------

void draw_rgb_split(scene::Scene& scene, const LineCtx& ctx) {
    // The ghosts part by up to the split at its spike: the red one furthest
    // across, the blue one furthest down.
    const double split = number(ctx, "splitPx"), spike = number(ctx, "beatSpike");
    const double widest = kit::ems(std::fabs(split) * num::max(1.0, std::fabs(spike)), kit::line_text_size(ctx));
    const auto l = open(scene, ctx, kit::letter_reach({.dx = widest, .dy = 0.3 * widest}));
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const double C = l->ratio * split * (1 + l->env(5) * (spike - 1));
    const double Z = (h(0.13 * l->F) - 0.5) * 0.5 * C;
    draw_block(scene, *l, -C, Z, colour(ctx, "rColor"), 0.75 * o);
    draw_block(scene, *l, 0.6 * C, -0.7 * Z, colour(ctx, "cColor"), 0.75 * o);
    draw_block(scene, *l, 0.2 * C, 0.3 * C, colour(ctx, "bColor"), 0.75 * o);
    draw_block(scene, *l, 0, 0, colour(ctx, "textColor"), o);
}

void draw_scanlines(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx);
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const double flickered = num::clamp(o * (1 - l->env(4) * number(ctx, "flicker")), 0.0, 1.0);
    if (!(flickered > 0)) return;
    draw_block(scene, *l, 0, 0, colour(ctx, "textColor"), flickered);

    const double g = num::max(number(ctx, "lineGap"), 2.0);
    const double r = std::fmod(2 * g * l->beats * number(ctx, "scrollSpeed"), 2 * g);
    const double S = l->size, y0 = l->block.y;
    // The gaps take the unflickered opacity.
    fill_bands(scene, *l, y0 - 0.5 * S - 0.6 * g + r, y0 + l->block.height + 0.5 * S, 0.6 * g, 2 * g,
               truncated_alpha(scene::Color{0, 0, 0, 1}, o * 0.55));
}

void draw_datamosh(scene::Scene& scene, const LineCtx& ctx) {
    // A slab jumps sideways by up to the shift, times the beat's multiplier on the drop.
    const double mult = number(ctx, "beatMult"), shift_px = number(ctx, "maxShift");
    const auto jump = kit::ems(std::fabs(shift_px) * num::max(1.0, std::fabs(mult)), kit::line_text_size(ctx));
    const auto l = open(scene, ctx, {.across = static_cast<float>(jump)});
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    // At least one slab, so the slab arithmetic never divides by zero; at most
    // the count cap, so i × Q cannot overflow.
    const auto Q = num::sat<std::uint64_t>(num::min(num::max(number(ctx, "slabs"), 1.0), double{kMaxCount}));
    const double m = 1 + l->env(5) * (mult - 1);
    const double shift = l->ratio * shift_px;
    const std::uint64_t base = ctx.frame_in_line % Q;
    const std::uint64_t n = l->glyphs.size();
    const scene::Color text = colour(ctx, "textColor");
    for (std::uint64_t i = 0; i < n; ++i) {
        // Neighbouring glyphs share a slab; the slabs rotate by one each frame.
        const auto j = static_cast<double>((base + i * Q / n) % Q);
        const double gate = h(0.23 * l->F + j) > 0.6 ? 1 : 0;
        const double dx = gate * m * shift * (2 * h(0.07 * l->F + 17.3 * j) - 1);
        draw_glyph_at(scene, *l, i, dx, 0, 1, text, o);
    }
}

void draw_corrupt(scene::Scene& scene, const LineCtx& ctx) {
    // A letter twitches by half the jitter on the beat and the whole jitter
    // in a burst, across and half that up or down.
    const double jitter_px = number(ctx, "jitterPx");
    const double twitch = kit::ems(1.5 * std::fabs(jitter_px), kit::line_text_size(ctx));
    const auto l = open(scene, ctx, kit::letter_reach({.dx = twitch, .dy = 0.5 * twitch}));
    if (!l) return;
    const double burst_rate = number(ctx, "burstRate");
    const double jitter = l->ratio * jitter_px;
    const double env = l->env(4);
    const scene::Color text = colour(ctx, "textColor");
    const double F = l->F;
    each_entered(ctx, *l, kTwitchEntrance, [&](std::size_t i, double, double a) {
        const double k = static_cast<double>(i);
        const double B = (0.5 * env + (h(0.31 * F + 13.7 * k) > 1 - burst_rate ? 1 : 0)) * jitter;
        const double dx = (2 * h(1.1 * F + 5.3 * k) - 1) * B;
        const double dy = (2 * h(0.9 * F + 7.1 * k) - 1) * 0.5 * B;
        draw_glyph_at(scene, *l, i, dx, dy, 1, text, a);
    });
}

void draw_vhs(scene::Scene& scene, const LineCtx& ctx) {
    constexpr double kRoll = 0.4;  // of the frame's height, the tallest roll from top to bottom
    // The wave and the fringe, each up to twice its setting, carry the line
    // across; a roll carries it up or down.
    const double wobble = number(ctx, "wobble"), fringe = number(ctx, "fringe");
    const double size = kit::line_text_size(ctx);
    const auto l = open(scene, ctx,
                        {.across = static_cast<float>(kit::ems(2 * (std::fabs(wobble) + std::fabs(fringe)), size)),
                         .down = static_cast<float>(kit::ems(kRoll / 2 * ctx.height, size))});
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const double F = l->F;
    const double dx = l->ratio * wobble * (std::sin(0.17 * F) + (1 - l->p) * (1 - l->p));
    const double dy =
        h(0.07 * F) < number(ctx, "rollChance") ? l->ratio * (h(0.29 * F) - 0.5) * kRoll * ctx.height : 0;
    const double f = l->ratio * fringe * (1 + l->env(3));
    draw_block(scene, *l, dx - f, dy, kFringeRed, 0.65 * o);
    draw_block(scene, *l, dx + f, dy, kFringeBlue, 0.65 * o);
    draw_block(scene, *l, dx, dy, colour(ctx, "textColor"), o);
}

void draw_pixel_streak(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx);
    if (!l) return;
    const double env = l->env(4);
    const double length = env * number(ctx, "streakLen");
    const double half = number(ctx, "streakWidth") / 2;
    const scene::Color streak = colour(ctx, "streakColor");
    const scene::Color text = colour(ctx, "textColor");
    // Every streak lies under the letters: a neighbour's letter may reach
    // over a glyph's middle, where its streak falls.
    if (length > 0.5)
        each_entered(ctx, *l, kTwitchEntrance, [&](std::size_t i, double, double a) {
            const auto& g = l->glyphs[i];
            const double cx = l->block.x + g.x + g.advance / 2;
            const double top = l->block.y + g.y - 0.8 * l->size;
            kit::fill_shape(scene, scene::Rect{cx - half, top, cx + half, top + length},
                            kit::at_opacity(streak, num::clamp(0.9 * env * a, 0.0, 1.0)));
        });
    each_entered(ctx, *l, kTwitchEntrance,
                 [&](std::size_t i, double, double a) { draw_glyph_at(scene, *l, i, 0, 0, 1, text, a); });
}

void draw_signal_loss(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx);
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const double F = l->F;
    // The drop decision holds for 1 / dropRate frames.
    const double slot = std::floor(number(ctx, "dropRate") * F);
    if (h(3.71 * slot) < l->env(3) * number(ctx, "dropDepth")) {
        const double dropped = o * 0.4 * h(7.3 * F + slot);
        if (!(dropped > 0)) return;
        draw_block(scene, *l, (2 * h(2.1 * F) - 1) * number(ctx, "noiseShift"), 0, colour(ctx, "textColor"), dropped);
        return;
    }
    draw_block(scene, *l, 0, 0, colour(ctx, "textColor"), o);
}

void draw_hologram(scene::Scene& scene, const LineCtx& ctx) {
    // The letters sway `skewPx` either way across.
    const auto l = open(scene, ctx, kit::DeviceRoom{kit::line_text_size(ctx), std::fabs(number(ctx, "skewPx"))}.reach());
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    // The flicker holds off while the line is held whole.
    const double shade = (1 - l->p) * (1 - l->p) + 1;
    const double flicker = kit::in_hold(ctx) ? 0 : shade * h(5.3 * l->F) * number(ctx, "flicker");
    const double lit = num::clamp(o * (1 - flicker), 0.0, 1.0);
    if (!(lit > 0)) return;
    const double sway = std::sin(2 * std::numbers::pi * l->beats) * number(ctx, "skewPx") * l->ratio;
    const scene::Color holo = colour(ctx, "holoColor");
    draw_block(scene, *l, sway, 0, holo, 0.55 * lit);

    // The bands ignore the sway; at size 0 there are none.
    const double S = l->size, y0 = l->block.y;
    if (S > 0) {
        const double r = std::fmod(1.1 * S * l->beats * number(ctx, "bandSpeed"), 1.1 * S);
        fill_bands(scene, *l, y0 - 0.5 * S - 0.18 * S + r, y0 + l->block.height + 0.5 * S, 0.18 * S, 0.55 * S,
                   truncated_alpha(holo, lit * 0.35));
    }
    // The letters themselves in the Text colour, over their holo-coloured glow.
    draw_block(scene, *l, sway, 0, colour(ctx, "textColor"), lit);
}

void draw_stutter(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx);
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const double K = o * std::exp(-l->p * number(ctx, "echoDecay")) * number(ctx, "echoAlpha");
    const double env = l->env(4);
    const double ex = number(ctx, "echoOffsetX"), ey = number(ctx, "echoOffsetY");
    const scene::Color text = colour(ctx, "textColor");
    for (std::size_t i = 0; i < l->glyphs.size(); ++i) {
        const double dx = i % 2 == 0 ? env * ex : env * -ex;
        const double dy = env * (2 * h(3.7 * static_cast<double>(i)) - 1) * ey;
        if (K > 0.01) {
            draw_glyph_at(scene, *l, i, dx, dy, 1, kEchoNear, 0.7 * K);
            draw_glyph_at(scene, *l, i, 1.6 * dx, 1.4 * dy, 1, kEchoFar, 0.4 * K);
        }
        draw_glyph_at(scene, *l, i, 0, 0, 1, text, o);
    }
}

void draw_decode(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx);
    if (!l) return;
    const double px = number(ctx, "scramblePx");
    const double jitter = number(ctx, "beatJitter");
    const double env = l->env(5);
    const double F = l->F;
    const scene::Color text = colour(ctx, "textColor");
    each_entered(ctx, *l, kDecodeEntrance, [&](std::size_t i, double s, double a) {
        const double k = static_cast<double>(i);
        // A fixed scramble per glyph that fades as it settles, and a fresh one on every beat.
        const double u = num::max(1 - s, 0.0);
        const double dx =
            u * (2 * h(17.1 * k + 1) - 1) * px + s * env * (2 * h(0.17 * F + 3.3 * k) - 1) * px * jitter;
        const double dy = u * (2 * h(5.9 * k + 2) - 1) * 0.5 * px +
                          s * env * (2 * h(0.31 * F + 9.1 * k) - 1) * 0.3 * px * jitter;
        draw_glyph_at(scene, *l, i, dx, dy, num::min(0.3 + 0.7 * s, 1.0), text, a);
    });
}

constexpr TemplateMember kMembers[] = {
    {kRows[0], kRgbSplitFields, draw_rgb_split},       {kRows[1], kScanlinesFields, draw_scanlines},
    {kRows[2], kDatamoshFields, draw_datamosh},        {kRows[3], kCorruptFields, draw_corrupt},
    {kRows[4], kVhsFields, draw_vhs},                  {kRows[5], kPixelStreakFields, draw_pixel_streak},
    {kRows[6], kSignalLossFields, draw_signal_loss},   {kRows[7], kHologramFields, draw_hologram},
    {kRows[8], kStutterFields, draw_stutter},          {kRows[9], kDecodeFields, draw_decode},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_glitch
