/*
 * Draws ten podcast-player widgets, from progress bars and level meters to a ring and a chip, into
 * a scene. A painter depends on its frame context alone: it returns on an empty canvas, reads its
 * settings through FrameValues, raises the size to a floor S, asks for a box and places its shapes
 * as fractions of S or of a height derived from S. Shapes land in call order, so grounds and glows
 * come before what sits on them. Constant tables hold titles, tags and editable fields, and the
 * member table at the end joins them to the painters and is what callers receive.
 */
#include "component/time_visuals/tvpack_podcast.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_podcast {

namespace {

constexpr double kPi = std::numbers::pi;

// The meter's fixed LED colours: the top segment, and the two below it.
constexpr scene::Color kPeak = scene::Color::rgb8(0xf4, 0x3f, 0x5e);
constexpr scene::Color kHot = scene::Color::rgb8(0xfb, 0xbf, 0x24);

// ---- Tables -------------------------------------------------------------------------------

enum Index { kEpisode, kWaveform, kMic, kOnAir, kPips, kDual, kSoundbar, kRing, kTalk, kChip };

// Tag lists are bound to their widgets by the rows of kMeta, so a list can change length without
// touching other code.
constexpr std::string_view kEpisodeTags[] = {"mood:calm",   "mood:focused",  "energy:mid",
                                             "topic:story", "format:podcast", "format:music"};
constexpr std::string_view kWaveformTags[] = {"mood:focused", "mood:calm", "energy:mid", "format:podcast",
                                              "format:music"};
constexpr std::string_view kMicTags[] = {"mood:warm",  "mood:focused",   "energy:mid",
                                         "topic:tech", "format:podcast", "format:music"};
constexpr std::string_view kOnAirTags[] = {"mood:focused", "mood:warm", "energy:low", "format:podcast"};
constexpr std::string_view kPipsTags[] = {"mood:calm", "mood:focused", "energy:low", "topic:story", "format:podcast"};
constexpr std::string_view kDualTags[] = {"mood:calm", "mood:elegant", "energy:low", "format:podcast",
                                          "format:music"};
constexpr std::string_view kSoundbarTags[] = {"mood:playful", "mood:uplifting", "energy:mid", "format:podcast",
                                              "format:music"};
constexpr std::string_view kRingTags[] = {"mood:focused", "mood:warm",      "energy:mid",
                                          "topic:tech",   "format:podcast", "format:music"};
constexpr std::string_view kTalkTags[] = {"mood:focused", "mood:calm", "energy:mid", "format:podcast",
                                          "format:music"};
constexpr std::string_view kChipTags[] = {"mood:calm", "mood:warm", "energy:low", "format:podcast", "format:music"};

constexpr std::string_view kCategory = "Podcast";

// Rows must stand in the order of the Index enumerators, because kMembers looks them up by those
// names. Moving a row without its enumerator would give one widget's title and tags to another
// widget's fields and painter.
constexpr MetaRow kMeta[] = {
    {"tvpd-episode-bar", "Episode Bar",
     "A rounded player progress bar with elapsed/total timecodes at its ends and a knob that pulses on the beat.",
     kCategory, "#a78bfa", kEpisodeTags},
    {"tvpd-waveform-scrub", "Waveform Scrub",
     "A row of deterministic waveform bars; played bars tint accent, a playhead marks the progress point with the "
     "time above.",
     kCategory, "#34d399", kWaveformTags},
    {"tvpd-mic-meter", "Mic Meter",
     "A small vertical VU meter pair driven by the beat, beside a timecode chip — a desk-mic readout.", kCategory,
     "#fb7185", kMicTags},
    {"tvpd-on-air-timer", "On Air Timer",
     "A rounded lamp dot that glows on the beat beside a mono elapsed timecode — the studio on-air light.", kCategory,
     "#ef4444", kOnAirTags},
    {"tvpd-chapter-pips", "Chapter Pips",
     "A row of segment pips that fill as the episode progresses, with the timecode below — a chapter tracker.",
     kCategory, "#38bdf8", kPipsTags},
    {"tvpd-dual-time", "Dual Time",
     "Minimalist elapsed and remaining readouts pinned to opposite ends of a hairline progress rule.", kCategory,
     "#fafaf9", kDualTags},
    {"tvpd-soundbar-corner", "Soundbar Corner",
     "A tiny five-bar equalizer dancing on the beat with the timecode beside it — a compact corner readout.",
     kCategory, "#a3e635", kSoundbarTags},
    {"tvpd-ring-mic", "Ring Mic",
     "A circular progress ring whose interior holds a small mic capsule with grill lines and the time beneath.",
     kCategory, "#c084fc", kRingTags},
    {"tvpd-talk-meter", "Talk Meter",
     "A horizontal speech-intensity ribbon — a smooth beat-driven wave — with the clock riding its right end.",
     kCategory, "#2dd4bf", kTalkTags},
    {"tvpd-player-chip", "Player Chip",
     "A compact rounded player card with a play triangle, a progress slit and the timecode — breathing subtly.",
     kCategory, "#f59e0b", kChipTags},
};

// The lower limits passed here all lie above the floors the painters hand to unit(), such as 240
// against 160 for the episode bar. The floors therefore matter only for a size that didn't come
// from the slider's range.
constexpr FieldRow size_slider(double def, double lo, double hi) {
    return slider_row("size", "Size", "Layout", def, lo, hi, 1);
}

// The key strings are the link to the painter, which asks for the same words, such as
// f.col("knobColor"). Renaming a key here means renaming it in the drawing code too.
constexpr FieldRow kEpisodeFields[] = {
    position_row("bottom-center"),         size_slider(520, 240, 980),
    color_row("trackColor", "Track", "#3f3f46"), color_row("fillColor", "Played", "#a78bfa"),
    color_row("knobColor", "Knob", "#f5f3ff"),   color_row("textColor", "Text", "#e4e4e7"),
    font_row("montserrat"),
};
// The bar slider's range of 16 to 120 sits inside the limits 4 and 200 that the painter applies,
// so widening the slider beyond those needs a change in both places.
constexpr FieldRow kWaveformFields[] = {
    position_row("bottom-center"),
    size_slider(540, 240, 1000),
    slider_row("bars", "Bars", "Layout", 56, 16, 120, 1),
    color_row("trackColor", "Unplayed", "#3f3f46"),
    color_row("fillColor", "Played", "#34d399"),
    color_row("headColor", "Playhead", "#f5f5f4"),
    color_row("textColor", "Text", "#e4e4e7"),
    font_row("oswald"),
    show_text_row(),
};
constexpr FieldRow kMicFields[] = {
    position_row("bottom-right"),          size_slider(200, 100, 420),
    color_row("chipColor", "Chip", "#18181b"),   color_row("offColor", "Off LED", "#27272a"),
    color_row("meterColor", "Meter", "#fb7185"), color_row("textColor", "Text", "#fafaf9"),
    font_row("oswald"),
};
// showLabel is read straight from the config by the painter, not through FrameValues, and switches
// between a two-line and a one-line layout.
constexpr FieldRow kOnAirFields[] = {
    position_row("top-left"),
    size_slider(180, 90, 400),
    color_row("plateColor", "Plate", "#1c1917"),
    color_row("lampColor", "Lamp", "#ef4444"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
    toggle_row("showLabel", "Show ON AIR", true),
};
// The pip slider's 3 to 16 sits inside the painter's own limits of 2 and 32.
constexpr FieldRow kPipsFields[] = {
    position_row("bottom-center"),
    size_slider(360, 160, 760),
    slider_row("pips", "Chapters", "Layout", 8, 3, 16, 1),
    color_row("trackColor", "Empty", "#3f3f46"),
    color_row("fillColor", "Filled", "#38bdf8"),
    color_row("textColor", "Text", "#e4e4e7"),
    font_row("montserrat"),
    show_text_row(),
};
constexpr FieldRow kDualFields[] = {
    position_row("bottom-center"),        size_slider(560, 240, 1000),
    color_row("trackColor", "Rule", "#52525b"), color_row("fillColor", "Played", "#fafaf9"),
    color_row("textColor", "Text", "#e4e4e7"),  font_row("montserrat"),
};
constexpr FieldRow kSoundbarFields[] = {
    position_row("bottom-left"),          size_slider(170, 90, 360),
    color_row("barColor", "Bars", "#a3e635"),  color_row("dimColor", "Base", "#3f3f46"),
    color_row("textColor", "Text", "#fafaf9"), font_row("oswald"),
};
constexpr FieldRow kRingFields[] = {
    position_row("bottom-right"),
    size_slider(220, 110, 460),
    color_row("ringColor", "Ring track", "#3f3f46"),
    color_row("arcColor", "Progress", "#c084fc"),
    color_row("micColor", "Mic", "#e9d5ff"),
    color_row("textColor", "Text", "#e4e4e7"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kTalkFields[] = {
    position_row("bottom-center"),          size_slider(500, 240, 960),
    color_row("baseColor", "Baseline", "#3f3f46"), color_row("waveColor", "Wave", "#2dd4bf"),
    color_row("textColor", "Text", "#fafaf9"),     font_row("oswald"),
};
constexpr FieldRow kChipFields[] = {
    position_row("bottom-right"),
    size_slider(300, 150, 600),
    color_row("cardColor", "Card", "#18181b"),
    color_row("accentColor", "Accent", "#f59e0b"),
    color_row("trackColor", "Track", "#3f3f46"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("montserrat"),
};

// ---- Helpers ------------------------------------------------------------------------------

// S: the size raised to the member's floor.
double unit(const FrameValues& f, double floor) { return num::max(f.num("size"), floor); }

// A text of the pack: size z (already single precision), letter spacing
// 0.02 z, aligned within the measure m, its layout's corner at (tx, ty).
void say(scene::Scene& scene, const FrameValues& f, std::string_view s, text::Align align, double z, double m,
         double tx, double ty, const scene::Color& color) {
    put_text_in(scene, f, s, {z, 0.02 * z}, align, m, tx, ty, color);
}

constexpr auto kStart = text::Align::Start;
constexpr auto kCentre = text::Align::Center;
constexpr auto kEnd = text::Align::End;

// A rounded rectangle filled in one colour.
void pill(scene::Scene& scene, const scene::Color& c, double x0, double y0, double x1, double y1, double r) {
    // A radius of half the height gives fully round ends, which the plate and the chapter pips
    // use. Smaller radii give soft-cornered cards and bars.
    fill(scene, c, rounded(x0, y0, x1, y1, r));
}

// The elapsed and the total time, two blanks on each side of the slash.
std::string elapsed_of_total(const DrawCtx& ctx) { return pair(m_ss(ctx.t), m_ss(ctx.duration), true); }

}  // namespace

// ---- Episode bar ---------------------------------------------------------------------------

void draw_episode_bar(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = unit(f, 160), h = 0.12 * S;
    const auto at = f.box(S, h);
    // The padding keeps 0.16 S free at either end for the times, leaving a track of 0.68 S. At S =
    // 520 that is 83.2 on each side and 353.6 of track.
    const double pad = 0.16 * S, x0 = at.x + pad, x1 = at.x + S - pad, y = at.y + h / 2;
    const scene::Color fill_c = f.col("fillColor"), ink = f.col("textColor");

    line(scene, at_alpha(f.col("trackColor"), 0.9), 0.22 * h, x0, y, x1, y);
    const double xp = x0 + (x1 - x0) * f.p;
    // At zero progress the played line has no length and is left out, while the knob still marks
    // the start.
    if (xp > x0) line(scene, fill_c, 0.22 * h, x0, y, xp, y);
    // The knob's radius runs from 0.26 h with no pulse to 0.312 h at P = 1, and the glow keeps 2.2
    // times that radius, so both swell together.
    const double P = f.pulse(5), rk = 0.26 * h * (1 + 0.2 * P), rg = 2.2 * rk;
    // The glow goes down before the knob so that it shines from behind it. Its centre alpha rises
    // from 0.18 at P = 0 to 0.45 at P = 1, and it fades to nothing exactly at the disc's edge,
    // which hides the rim.
    disc(scene, radial(xp, y, rg, {{0.0f, at_alpha(fill_c, 0.45 * (0.4 + 0.6 * P))}, {1.0f, at_alpha(fill_c, 0)}}),
         xp, y, rg);
    disc(scene, f.col("knobColor"), xp, y, rk);

    // The times stand clear of the knob at its largest at either end of the
    // track, sized once for the song to the room left beside it.
    const double z0 = f32(0.034 * S), gap = 0.4 * h + 0.01 * S, room = 1.14 * pad - gap;
    const double z = fitted_time(ctx.fonts, m_ss(ctx.duration), {f.str("font"), kStart, z0, 1, 0.02 * z0, room}, room).size;
    // The layout is placed by its top corner, so it is lifted by 0.62 of the text size to bring
    // the digits level with the track.
    const double ty = y - 0.62 * z;
    // The elapsed time is end-aligned and the total start-aligned, so both keep the same gap to
    // the track whatever their number of digits.
    say(scene, f, m_ss(ctx.t), kEnd, z, room, x0 - gap - room, ty, ink);
    say(scene, f, m_ss(ctx.duration), kStart, z, room, x1 + gap, ty, at_alpha(ink, 0.8));
}

// ---- Waveform scrub ------------------------------------------------------------------------

void draw_waveform_scrub(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // Without text th is 0, so the box shrinks to the wave alone and the wave moves up to the top
    // of the box.
    const double S = unit(f, 160), th = f.show_text ? 0.05 * S : 0, hw = 0.18 * S;
    const auto at = f.box(S, th + hw);
    const double X = at.x, Y = at.y;
    const std::uint32_t nb = count(f.num("bars"), 4, 200);
    // Bars and the gaps between them fill S: at S = 540 with 56 bars the gap is 2.16 and a bar
    // (540 - 118.8) / 56, about 7.52. The minimum of 0.5 keeps bars visible when gaps take nearly
    // all the width, and the row then grows wider than S.
    const double g = 0.004 * S, bw = num::max((S - g * (nb - 1.0)) / nb, 0.5), cy = Y + th + hw / 2;
    // k counts the bars wholly passed: with 56 bars and half the song played it is 28, so bars 0
    // to 27 are tinted. At full progress it equals nb and no bar stays unplayed.
    const double k = std::floor(f.p * nb), P = f.pulse(4);
    const scene::Color played = f.col("fillColor"), unplayed = at_alpha(f.col("trackColor"), 0.85);

    for (std::uint32_t i = 0; i < nb; ++i) {
        // The height depends only on the bar's index, so the outline stays the same from frame to
        // frame and between songs. Bringing time in here would make the wave flicker.
        const double a =
            num::clamp(0.25 + 0.55 * hash01(1.37 * i) + 0.2 * std::fabs(std::sin(0.6 * i)), 0.08, 1.0);
        // hh is half a bar's height, measured from the centre line. A full bar spans 0.92 hw, and
        // a played one at P = 1 grows to about 1.03 hw, just over the wave's own height.
        double hh = 0.46 * hw * a;
        const bool is_played = i < k;
        if (is_played) hh *= 1 + 0.12 * P;
        const double xi = X + (bw + g) * i;
        pill(scene, is_played ? played : unplayed, xi, cy - hh, xi + bw, cy + hh, 0.4 * bw);
    }
    // The playhead follows the progress continuously, while the bars change colour one whole bar
    // at a time.
    const double xh = X + S * f.p;
    line(scene, at_alpha(f.col("headColor"), 0.92), num::max(0.6 * bw, 1.4), xh, Y + th, xh, Y + th + hw);
    if (f.show_text) {
        // The label follows the playhead but stays inside the box; S ≥ 160 keeps the bounds apart.
        const double tx = num::clamp(xh, X + 0.06 * S, X + 0.94 * S) - 0.15 * S;
        // The measure is 0.3 S, and the 0.15 S subtracted above is half of it, so the centred text
        // sits over the clamped playhead position.
        say(scene, f, m_ss_cc(ctx.t), kCentre, f32(0.9 * th), 0.3 * S, tx, Y, f.col("textColor"));
    }
}

// ---- Mic meter -----------------------------------------------------------------------------

void draw_mic_meter(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = unit(f, 70), h = 0.62 * S;
    const auto at = f.box(1.5 * S, h);
    const double X = at.x, Y = at.y;
    pill(scene, at_alpha(f.col("chipColor"), 0.92), X, Y, X + 1.5 * S, Y + h, 0.18 * h);

    // L is the height inside the padding. Nine segments and eight gaps fill it exactly: at S =
    // 200, h is 124, L 84.32, a gap 3.37 and a segment 6.37.
    const double pad = 0.16 * h, yb = Y + h - pad, L = num::max(h - 2 * pad, 1.0), q = 0.04 * L;
    const double sh = (L - 8 * q) / 9, cw = 0.18 * h;
    const double b = f.beats;
    // The sine runs from -0.1 to 1, so the clamp leaves a column dark for a short while at the
    // bottom of its swing. The right column turns 1.25 times per beat, so the pair repeats its
    // joint pattern every four beats.
    const double levels[] = {num::clamp(0.45 + 0.55 * std::sin(2 * kPi * b), 0.0, 1.0),
                             num::clamp(0.45 + 0.55 * std::sin(2 * kPi * b * 1.25 + 0.7), 0.0, 1.0)};
    const scene::Color off = at_alpha(f.col("offColor"), 0.9), meter = f.col("meterColor");
    for (int c = 0; c < 2; ++c) {
        // The level is rounded to whole segments. At beat 0 the left column has 0.45 * 9 = 4.05,
        // so 4 lit, and the right one about 7.2, so 7.
        const int lit = num::round_to<int>(9 * levels[c]);
        const double xc = X + pad + c * (cw + 0.12 * h);
        for (int i = 0; i < 9; ++i) {
            // Segment 0 lies at the bottom and yi is its top edge. For i = 8 it comes to yb - L,
            // the upper end of the padded area.
            const double yi = yb - sh * (i + 1) - q * i;
            scene::Color col = off;
            // The colour follows the segment's place, not the level: 8/9 = 0.89 takes the peak
            // colour, 6/9 and 7/9 the hot one, and 0 to 5 the meter colour. Dividing by 9.0 avoids
            // integer division, which would make every ratio 0.
            if (i < lit) col = i / 9.0 > 0.82 ? kPeak : i / 9.0 > 0.6 ? kHot : meter;
            pill(scene, col, xc, yi, xc + cw, yi + sh, 0.2 * sh);
        }
    }
    say(scene, f, mm_ss(ctx.t), kStart, f32(0.34 * h), 1.5 * S, X + pad + 2 * cw + 2 * 0.12 * h, Y + 0.32 * h,
        f.col("textColor"));
}

// ---- On-air timer --------------------------------------------------------------------------

void draw_on_air_timer(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = unit(f, 70), h = 0.5 * S;
    const auto at = f.box(1.7 * S, h);
    const double X = at.x, Y = at.y;
    const scene::Color lamp = f.col("lampColor"), ink = f.col("textColor");
    pill(scene, at_alpha(f.col("plateColor"), 0.9), X, Y, X + 1.7 * S, Y + h, 0.5 * h);

    // The lamp shares its centre with the plate's rounded left end, whose radius is also 0.5 h.
    const double cx = X + 0.5 * h, cy = Y + 0.5 * h, rl = 0.26 * h, P = f.pulse(4);
    // The halo's radius is 0.676 h, more than half the plate's height, so the light spills over
    // the plate's edge.
    disc(scene, radial(cx, cy, 2.6 * rl, {{0.0f, at_alpha(lamp, 0.3 + 0.6 * P)}, {1.0f, at_alpha(lamp, 0)}}), cx, cy,
         2.6 * rl);
    disc(scene, at_alpha(lamp, 0.6 + 0.4 * P), cx, cy, rl);

    const double tx = X + 0.5 * h + rl + 0.32 * h, M = 1.7 * S;
    // With the label, a line of 0.26 h and a time of 0.36 h are stacked. Without it the time grows
    // to 0.5 h and starts at 0.26 h, about centred on the plate.
    if (flag(ctx.config, "showLabel")) {
        say(scene, f, "ON AIR", kStart, f32(rl), M, tx, Y + 0.16 * h, at_alpha(lamp, 0.95));
        say(scene, f, mm_ss(ctx.t), kStart, f32(0.36 * h), M, tx, Y + 0.44 * h, ink);
    } else {
        say(scene, f, mm_ss(ctx.t), kStart, f32(0.5 * h), M, tx, Y + rl, ink);
    }
}

// ---- Chapter pips --------------------------------------------------------------------------

void draw_chapter_pips(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = unit(f, 120), ph = 0.04 * S;
    // The height with text is the sum of the pip height 0.04 S, a space of 0.03 S and the text
    // size 0.06 S.
    const auto at = f.box(S, f.show_text ? 0.13 * S : ph);
    const double X = at.x, Y = at.y;
    const std::uint32_t np = count(f.num("pips"), 2, 32);
    const double g = 0.02 * S, pw = num::max((S - g * (np - 1.0)) / np, 1.0);
    // k is the pip being filled and fr its filled share: 8 pips at p = 0.3 give fp = 2.4, k = 2
    // and fr = 0.4. At p = 1 the cap keeps k at 7 with fr = 1, so the last pip shows full and
    // still pulses.
    const double fp = f.p * np, k = num::min(std::floor(fp), np - 1.0), fr = num::clamp(fp - k, 0.0, 1.0);
    const double ac = num::clamp(0.7 + 0.3 * f.pulse(5), 0.0, 1.0);
    const scene::Color empty = at_alpha(f.col("trackColor"), 0.85), filled = f.col("fillColor");

    for (std::uint32_t i = 0; i < np; ++i) {
        const double xi = X + (pw + g) * i;
        pill(scene, empty, xi, Y, xi + pw, Y + ph, 0.5 * ph);
        // Pips before k are solid and later ones stay empty. Comparing i with the double k is
        // exact because k is a whole number, and fr > 0 keeps the first pip empty at the very
        // start.
        if (i < k) {
            pill(scene, filled, xi, Y, xi + pw, Y + ph, 0.5 * ph);
        } else if (i == k && fr > 0) {
            // The current pip fills from its left end, never narrower than a dot.
            pill(scene, at_alpha(filled, ac), xi, Y, xi + num::max(pw * fr, ph), Y + ph, 0.5 * ph);
        }
    }
    if (f.show_text)
        say(scene, f, elapsed_of_total(ctx), kCentre, f32(0.06 * S), S, X, Y + ph + 0.03 * S, f.col("textColor"));
}

// ---- Dual time -----------------------------------------------------------------------------

void draw_dual_time(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = unit(f, 160), h = 0.075 * S;
    const auto at = f.box(S, h);
    const double X = at.x, Y = at.y;
    const scene::Color fill_c = f.col("fillColor"), ink = f.col("textColor");

    const double z = f32(0.032 * S), M = 0.22 * S;
    say(scene, f, m_ss(ctx.t), kStart, z, M, X, Y, ink);
    // The measure begins 0.22 S before the right edge and the text is end-aligned, so the
    // remaining time finishes flush with the end of the rule.
    say(scene, f, minus(m_ss(remaining(ctx.t, ctx.duration))), kEnd, z, M, X + S - 0.22 * S, Y, at_alpha(ink, 0.8));

    const double y = Y + 0.78 * h, xp = X + S * f.p;
    line(scene, at_alpha(f.col("trackColor"), 0.9), 1.4, X, y, X + S, y);
    // The played part is thicker than the rule, 2.2 against 1.4, and drawn after it, so it covers
    // the rule completely.
    if (xp > X) line(scene, fill_c, 2.2, X, y, xp, y);
    disc(scene, fill_c, xp, y, 0.14 * h * (1 + 0.25 * f.pulse(6)));
}

// ---- Soundbar corner -----------------------------------------------------------------------

void draw_soundbar_corner(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = unit(f, 70), h = 0.55 * S;
    const auto at = f.box(1.7 * S, h);
    const double X = at.x, Y = at.y;
    // Five bars and four gaps make up ew: a gap is 0.054 h and a bar 0.1368 h.
    const double ew = 0.9 * h, g = 0.06 * ew, bw = (ew - 4 * g) / 5, yb = Y + 0.9 * h;
    const scene::Color well = at_alpha(f.col("dimColor"), 0.7), bar = f.col("barColor");

    for (int i = 0; i < 5; ++i) {
        // Bar i swings 1 + 0.35 i times per beat from the phase 1.1 i.
        const double li = num::clamp(
            0.25 + 0.75 * (0.5 + 0.5 * std::sin(1.1 * i + 2 * kPi * f.beats * (1 + 0.35 * i))), 0.12, 1.0);
        const double xi = X + (g + bw) * i;
        pill(scene, well, xi, Y + 0.1 * h, xi + bw, yb, 0.4 * bw);
        // Bars grow upwards from the shared base line yb. At li = 1 a bar is 0.8 h tall and covers
        // its well exactly.
        pill(scene, bar, xi, yb - 0.8 * h * li, xi + bw, yb, 0.4 * bw);
    }
    say(scene, f, m_ss(ctx.t), kStart, f32(0.4 * h), 1.7 * S, X + 0.9 * h + 0.18 * h, Y + 0.3 * h,
        f.col("textColor"));
}

// ---- Ring mic ------------------------------------------------------------------------------

void draw_ring_mic(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = unit(f, 80), th = f.show_text ? 0.16 * S : 0;
    const auto at = f.box(S, S + th);
    const double X = at.x, Y = at.y, cx = X + S / 2, cy = Y + S / 2, R = 0.44 * S, P = f.pulse(5);
    const scene::Color arc = f.col("arcColor"), mic = f.col("micColor");

    // R = 0.44 S plus half of the arc's 0.04 S stroke reaches 0.46 S, which keeps the ring inside
    // the S-wide box.
    stroke(scene, at_alpha(f.col("ringColor"), 0.8), 0.03 * S, scene::Circle{{cx, cy}, R});
    // The arc grows in whole sixty-fourths of the circle, clockwise from the top.
    const int N = num::round_to<int>(64 * f.p);
    if (N > 0) {
        std::vector<scene::Point> chords;
        // N chords need N + 1 points, hence the inclusive bound. Subtracting a quarter turn moves
        // the start from the right-hand side to the top, and at N = 64 the last point meets the
        // first.
        for (int j = 0; j <= N; ++j) chords.push_back(polar(cx, cy, R, 2 * kPi * j / 64 - kPi / 2));
        stroke(scene, arc, 0.04 * S, polyline(chords, false));
    }

    // The capsule scales about the ring's centre, by up to 6% at P = 1, so its corner is worked
    // out again from the scaled width and height. The grill lines use the same values and move
    // with it.
    const double k = 1 + 0.06 * P, cw = 0.2 * S * k, ch = 0.36 * S * k, x0 = cx - cw / 2, y0 = cy - ch / 2;
    pill(scene, at_alpha(mic, 0.95), x0, y0, x0 + cw, y0 + ch, cw / 2);
    const scene::Color grill = at_alpha(arc, 0.7);
    for (const double fy : {0.2, 0.4, 0.6, 0.8})
        line(scene, grill, 0.012 * S, x0 + 0.18 * cw, y0 + fy * ch, x0 + 0.82 * cw, y0 + fy * ch);
    const scene::Color stand = at_alpha(mic, 0.9);
    // The stem starts at the capsule's moving bottom edge but ends at a fixed depth, so the foot
    // stays still while the capsule pulses.
    line(scene, stand, 0.025 * S, cx, y0 + ch, cx, cy + 0.26 * S);
    line(scene, stand, 0.025 * S, cx - 0.09 * S, cy + 0.26 * S, cx + 0.09 * S, cy + 0.26 * S);
    // The measure of 1.4 S is wider than the ring and centred on cx, which gives a long time room
    // to stay on one line.
    if (f.show_text)
        say(scene, f, m_ss(ctx.t), kCentre, f32(0.13 * S), 1.4 * S, cx - 0.7 * S, Y + S + 0.05 * th,
            f.col("textColor"));
}

// ---- Talk meter ----------------------------------------------------------------------------

void draw_talk_meter(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = unit(f, 160), h = 0.14 * S;
    const auto at = f.box(S, h);
    const double X = at.x, Y = at.y, ww = 0.8 * S, ym = Y + h / 2;

    line(scene, at_alpha(f.col("baseColor"), 0.8), 1.4, X, ym, X + ww, ym);
    // The envelope e swings between 0.4 and 1 once per beat, so the wave never flattens
    // completely.
    const double phi = 2 * kPi * f.beats, e = 0.4 + 0.6 * (0.5 + 0.5 * std::sin(phi));
    // Nine cycles of one sine drifting left and four of another drifting right.
    std::vector<scene::Point> ribbon;
    // 97 points over nine cycles put more than ten on each cycle, enough for the polyline to look
    // like a curve.
    for (int j = 0; j <= 96; ++j) {
        const double u = j / 96.0;
        // The weights 0.6 and 0.4 add up to 1, so the wave stays within 0.42 h of the middle. With
        // half the 0.07 h stroke that is 0.455 h, inside the box's half height.
        const double y =
            ym - e * 0.42 * h * (0.6 * std::sin(phi + 18 * kPi * u) + 0.4 * std::sin(8 * kPi * u - 0.7 * phi));
        ribbon.push_back({X + ww * u, y});
    }
    stroke(scene, f.col("waveColor"), 0.07 * h, polyline(ribbon, false));
    say(scene, f, m_ss(ctx.t), kStart, f32(0.5 * h), 0.2 * S, X + ww + 0.02 * S, ym - 0.26 * h, f.col("textColor"));
}

// ---- Player chip ---------------------------------------------------------------------------

void draw_player_chip(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = unit(f, 120), h = 0.34 * S;
    const auto at = f.box(S, h);
    // d is the card's growth on each side. At S = 300, h is 102 and d about 1.2 at P = 1.
    const double X = at.x, Y = at.y, P = f.pulse(4), d = 0.012 * h * P;
    const scene::Color accent = f.col("accentColor"), track = f.col("trackColor"), ink = f.col("textColor");

    // The card breathes outwards; its outline stays put.
    pill(scene, at_alpha(f.col("cardColor"), 0.94), X - d, Y - d, X + S + d, Y + h + d, 0.28 * h);
    stroke(scene, at_alpha(track, 0.8), 1, rounded(X, Y, X + S, Y + h, 0.28 * h));

    // The triangle pulses but the disc behind it doesn't. Even at P = 1 its corners lie about 0.21
    // h from the centre, well inside the disc's 0.34 h.
    const double cx = X + 0.5 * h, cy = Y + 0.5 * h, q = 0.27 * h * (1 + 0.12 * P);
    disc(scene, at_alpha(accent, 0.16), cx, cy, 0.34 * h);
    scene::Path play;
    play.move_to(cx - 0.4 * q, cy - 0.55 * q).line_to(cx + 0.6 * q, cy).line_to(cx - 0.4 * q, cy + 0.55 * q).close();
    fill(scene, accent, play);

    // The slit starts right of the play button and stops 0.32 h before the card's edge: at S = 300
    // it runs from 91.8 to 267.4.
    const double sx0 = X + 0.9 * h, sx1 = X + S - 0.32 * h, y = Y + 0.7 * h, xp = sx0 + (sx1 - sx0) * f.p;
    line(scene, at_alpha(track, 0.9), 0.07 * h, sx0, y, sx1, y);
    if (xp > sx0) line(scene, accent, 0.07 * h, sx0, y, xp, y);
    disc(scene, ink, xp, y, 0.06 * h);
    // A long song's time is set smaller, to stay on the chip.
    const std::string clock = elapsed_of_total(ctx);
    const double z = f32(0.3 * h);
    // The text may use S - 1.1 h, 187.8 at S = 300, before it is made smaller. Font, alignment and
    // letter spacing must match what say() draws, or the measured width would not be the drawn
    // one.
    const auto style = fitted(ctx.fonts, clock, {f.str("font"), kStart, z, 1, 0.02 * z, S}, X + S - 0.2 * h - sx0);
    // Half the lost size is added to the top, so a smaller text stays centred where the full-size
    // line would stand: from 30.6 down to 20 it moves down by 5.3.
    say(scene, f, clock, kStart, style.size, S, sx0, Y + 0.2 * h + (z - style.size) / 2, ink);
}

// ---- Registration --------------------------------------------------------------------------

namespace {
// The position here is the order callers see. A new widget needs an enumerator, a kMeta row, a
// field table, a painter and a row in this table.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kEpisode], kEpisodeFields, draw_episode_bar},
    {kMeta[kWaveform], kWaveformFields, draw_waveform_scrub},
    {kMeta[kMic], kMicFields, draw_mic_meter},
    {kMeta[kOnAir], kOnAirFields, draw_on_air_timer},
    {kMeta[kPips], kPipsFields, draw_chapter_pips},
    {kMeta[kDual], kDualFields, draw_dual_time},
    {kMeta[kSoundbar], kSoundbarFields, draw_soundbar_corner},
    {kMeta[kRing], kRingFields, draw_ring_mic},
    {kMeta[kTalk], kTalkFields, draw_talk_meter},
    {kMeta[kChip], kChipFields, draw_player_chip},
};
}  // namespace

// The span refers to a constant array with static storage, so it stays valid for the whole run and
// callers have nothing to free.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_podcast
