/*
 * Draws ten session-themed time widgets and publishes them as one table that joins each widget's
 * metadata, settings fields and draw function. A draw function starts from the frame context
 * alone: it stops on an empty canvas, wraps the context in FrameValues and reads its settings by
 * their string keys. Text is laid out before anything is painted, because its measured size
 * decides the size of the widget and so where its box lands. Painting then runs from back to
 * front. Nothing is kept between calls, so a frame can be drawn by itself and in any order;
 * progress `f.p` and the beat pulse supply the motion.
 */
#include "component/time_visuals/tvpack_session.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <tuple>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_session {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// The session widgets keep a wider margin than the usual 0.04·W.
constexpr double kMargin = 0.05;

// ---- Tables -------------------------------------------------------------------------------

enum Index {
    // These values serve as subscripts into kMeta, so their order must match its rows. An entry
    // added in the middle of one list but not the other would pair a widget's drawing code with
    // another widget's name and tags.
    kAgendaStrip,
    kSpeakerTimer,
    kSessionCard,
    kMeetingDots,
    kTurnIndicator,
    kCountdownChip,
    kTopicRule,
    kSplitTimers,
    kWrapArc,
    kMinuteBlocks,
};

constexpr std::string_view kCategory = "Session";

// The tag lists are shared between widgets. This one serves Agenda Strip, Speaker Timer, Countdown
// Chip and Wrap Arc, so an edit here retags all four.
constexpr std::string_view kWorkTags[] = {"mood:focused", "energy:mid", "format:podcast", "topic:business"};
constexpr std::string_view kCardTags[] = {"mood:elegant", "mood:focused", "energy:low", "format:podcast",
                                          "topic:business"};
constexpr std::string_view kDotsTags[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                          "topic:business"};
constexpr std::string_view kTurnTags[] = {"mood:playful", "energy:mid", "format:podcast", "topic:business"};
constexpr std::string_view kRuleTags[] = {"mood:elegant",   "mood:focused", "energy:low",
                                          "format:podcast", "format:music", "topic:business"};
constexpr std::string_view kQuietTags[] = {"mood:focused", "energy:low", "format:podcast", "topic:business"};

// The rows follow the Index enum. Colour, category and tags here are catalogue data; the colours
// that get painted come from the field tables below.
constexpr MetaRow kMeta[] = {
    {"tvsn-agenda-strip", "Agenda Strip",
     "A slim strip of agenda segments with the active one highlighted and a running clock at the strip's end.",
     kCategory, "#38bdf8", kWorkTags},
    {"tvsn-speaker-timer", "Speaker Timer",
     "A rounded session card with a big elapsed clock and a thin corner arc dot that pulses on the beat.", kCategory,
     "#34d399", kWorkTags},
    {"tvsn-session-card", "Session Card",
     "A stacked session info card: a large elapsed clock, a hairline, then a remaining-time row, on a soft shadow.",
     kCategory, "#818cf8", kCardTags},
    {"tvsn-meeting-dots", "Meeting Dots",
     "A discreet row of dots, one per N minutes of the session, filling as time passes, with the clock floating "
     "above.",
     kCategory, "#fbbf24", kDotsTags},
    {"tvsn-turn-indicator", "Turn Indicator",
     "Two small chips side by side; the active one alternates every few beats, with a shared timecode beneath.",
     kCategory, "#f472b6", kTurnTags},
    {"tvsn-countdown-chip", "Countdown Chip",
     "Remaining time set in a pill that subtly warms its accent from cool to hot as the session nears its end.",
     kCategory, "#22d3ee", kWorkTags},
    {"tvsn-topic-rule", "Topic Rule",
     "A wide hairline with a centered diamond knot sliding to the progress point, with elapsed and total timecodes "
     "at each end.",
     kCategory, "#a3e635", kRuleTags},
    {"tvsn-split-timers", "Split Timers",
     "Two stacked mono timers — elapsed and remaining — with a small triangle pointing at the dominant one.",
     kCategory, "#60a5fa", kQuietTags},
    {"tvsn-wrap-arc", "Wrap Arc",
     "A corner quarter-circle arc that sweeps with progress; a wrap dot blinks on the beat only in the final 10%.",
     kCategory, "#fb7185", kWorkTags},
    {"tvsn-minute-blocks", "Minute Blocks",
     "A compact grid of small squares, one per minute of the session, filling row by row, with the clock alongside.",
     kCategory, "#2dd4bf", kQuietTags},
};

// The meaning of "size" varies with the widget: it is the overall width for Session Card, but the
// font size for Topic Rule and Split Timers. That is why the default and limits are passed in for
// each.
constexpr FieldRow size_row(double def, double lo, double hi) {
    return slider_row("size", "Size", "Layout", def, lo, hi, 1);
}

constexpr ::schema::Choice kAnchors[] = {{"top", "Top"}, {"bottom", "Bottom"}};

// The first argument of a row is the key that the draw function looks up, here through calls such
// as `f.num("segments")`. A key renamed in the table must be renamed in the draw function too. The
// limits 2 and 12 are repeated there in the call to count.
constexpr FieldRow kAgendaFields[] = {
    position_row("bottom-left"),
    size_row(260, 120, 560),
    slider_row("segments", "Segments", "Layout", 5, 2, 12, 1),
    color_row("trackColor", "Empty", "#334155"),
    color_row("activeColor", "Active", "#38bdf8"),
    color_row("doneColor", "Done", "#0ea5e9"),
    color_row("textColor", "Text", "#f8fafc"),
    font_row("oswald"),
};
constexpr FieldRow kSpeakerFields[] = {
    position_row("bottom-right"),
    size_row(220, 110, 460),
    color_row("cardColor", "Card", "#0f172a"),
    color_row("textColor", "Clock", "#f8fafc"),
    color_row("accentColor", "Accent", "#34d399"),
    font_row("teko"),
    slider_row("pulse", "Beat pulse", "Motion", 0.6, 0, 1, 0.05),
};
constexpr FieldRow kCardFields[] = {
    position_row("bottom-left"),
    size_row(240, 120, 480),
    color_row("cardColor", "Card", "#1e1b4b"),
    color_row("textColor", "Clock", "#f8fafc"),
    color_row("subColor", "Remaining", "#a5b4fc"),
    font_row("oswald"),
};
constexpr FieldRow kDotsFields[] = {
    position_row("top-right"),
    size_row(180, 90, 420),
    slider_row("minsPer", "Minutes per dot", "Layout", 1, 1, 15, 1),
    color_row("trackColor", "Empty", "#3f3f46"),
    color_row("fillColor", "Filled", "#fbbf24"),
    color_row("textColor", "Clock", "#f8fafc"),
    font_row("montserrat"),
};
constexpr FieldRow kTurnFields[] = {
    position_row("bottom-center"),
    size_row(180, 100, 420),
    slider_row("everyBeats", "Switch every", "Motion", 4, 1, 16, 1),
    color_row("offColor", "Idle chip", "#3f3f46"),
    color_row("onColor", "Active chip", "#f472b6"),
    color_row("textColor", "Text", "#f8fafc"),
    font_row("oswald"),
};
constexpr FieldRow kCountdownFields[] = {
    position_row("top-left"),
    size_row(130, 70, 320),
    color_row("coolColor", "Start accent", "#22d3ee"),
    color_row("hotColor", "End accent", "#f87171"),
    color_row("textColor", "Text", "#0f172a"),
    font_row("teko"),
};
// This table has an anchor in place of a position row, because the rule spans the frame and can
// only move between top and bottom.
constexpr FieldRow kRuleFields[] = {
    select_row("anchor", "Anchor", "bottom", kAnchors, "Layout"),
    size_row(24, 12, 64),
    color_row("ruleColor", "Rule", "#52525b"),
    color_row("knotColor", "Knot", "#a3e635"),
    color_row("textColor", "Timecodes", "#f8fafc"),
    font_row("montserrat"),
};
constexpr FieldRow kSplitFields[] = {
    position_row("bottom-right"),
    size_row(90, 48, 220),
    color_row("textColor", "Timers", "#f8fafc"),
    color_row("dimColor", "Inactive", "#71717a"),
    color_row("markColor", "Marker", "#60a5fa"),
    font_row("oswald"),
};
// Besides placing the box, the position picks which corner the arc bends around, so it has a
// second reader in draw_wrap_arc.
constexpr FieldRow kWrapFields[] = {
    position_row("bottom-right"),
    size_row(170, 90, 400),
    color_row("trackColor", "Track", "#3f3f46"),
    color_row("arcColor", "Arc", "#fb7185"),
    color_row("textColor", "Clock", "#f8fafc"),
    font_row("teko"),
};
constexpr FieldRow kBlocksFields[] = {
    position_row("bottom-left"),
    size_row(200, 100, 460),
    slider_row("cols", "Columns", "Layout", 10, 4, 20, 1),
    color_row("trackColor", "Empty", "#334155"),
    color_row("fillColor", "Filled", "#2dd4bf"),
    color_row("textColor", "Clock", "#f8fafc"),
    font_row("oswald"),
};

// ---- Drawing helpers ----------------------------------------------------------------------

// A start-aligned text in the member's font; its size and letter spacing in
// pixels, the measure `max_width`.
text::Layout set(const FrameValues& f, std::string_view s, double size, double line_height, double spacing,
                 double max_width, bool uppercase = false) {
    return f.lay_out(s, text::Align::Start, size, line_height, spacing, max_width, uppercase);
}

// The widget box placed by `position` with the pack's margin.
scene::Point box(const FrameValues& f, double w, double h) { return f.box(w, h, kMargin); }

// The beat pulse with exponent k, kept to 0..1.
double beat(const FrameValues& f, double k) { return num::clamp(f.pulse(k), 0.0, 1.0); }

// The pack's arc: always 48 segments, nothing when the radius or the width is not above 0.
void stroke_arc(scene::Scene& scene, const scene::Color& c, double cx, double cy, double radius, double start,
                double end, double width) {
    arc_stroke(scene, 48, c, cx, cy, radius, start, end, width);
}

}  // namespace

// ---- Agenda strip -------------------------------------------------------------------------

void draw_agenda_strip(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The slider ends at 120, so this lower bound matters only for a size below the slider's
    // range. It keeps the segment widths below from shrinking to nothing or turning negative.
    const double w = num::max(f.num("size"), 80.0);
    const std::uint32_t n = count(f.num("segments"), 2, 12);
    const double fs = num::max(0.075 * w, 10.0);
    const auto clock = set(f, m_ss(ctx.t), fs, 1, 0.02 * fs, 0.5 * f.W);
    // The row is as tall as the taller of strip and clock, so that both can be centred on the same
    // line. At a width of 260 the strip is 13 high and the clock's font size is 19.5.
    const double sh = num::max(0.05 * w, 5.0), bh = num::max(sh, static_cast<double>(clock.height));
    const auto at = box(f, w + 0.05 * w + clock.width, bh);

    // At p = 1 the last segment is the active one, full.
    const std::uint32_t a = num::min(n - 1, num::sat<std::uint32_t>(std::floor(f.p * n)));
    // The filled share of the active segment. With p = 0.5 and 5 segments, p * n is 2.5, so
    // segment 2 is active and half full. At p = 1 the index is held at 4 and the share is 5 - 4 =
    // 1.
    const double part = num::clamp(f.p * n - a, 0.0, 1.0);
    // There is one gap fewer than there are segments, so the strip ends exactly at w. For w = 260
    // and n = 5 the gap is 4.68 and a segment is (260 - 18.72) / 5 = 48.256 wide.
    const double g = num::max(0.018 * w, 2.0), sw = (w - g * (n - 1)) / n, ys = at.y + (bh - sh) / 2;
    const scene::Color track = f.col("trackColor"), done = f.col("doneColor"), active = f.col("activeColor");
    for (std::uint32_t i = 0; i < n; ++i) {
        const double xi = at.x + i * (sw + g);
        const auto segment = rounded(xi, ys, xi + sw, ys + sh, 0.4 * sh);
        // The track goes under each segment first, so the unfilled part of the active one shows
        // the empty colour.
        fill(scene, track, segment);
        if (i < a) fill(scene, done, segment);
        if (i == a) {
            const double pw = sw * part;
            // A fill of half a pixel or less is skipped; the outline still marks the segment as
            // active from its first moment.
            if (pw > 0.5) fill(scene, active, rounded(xi, ys, xi + pw, ys + sh, 0.4 * sh));
            stroke(scene, active, 1.5, segment);
        }
    }
    // The offset 1.05 * w is the strip plus the 0.05 * w gap that was counted into the box width;
    // the two must change together.
    draw_text(scene, clock, at.x + 1.05 * w, at.y + (bh - clock.height) / 2, f.col("textColor"));
}

// ---- Speaker timer ------------------------------------------------------------------------

void draw_speaker_timer(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double cw = num::max(f.num("size"), 80.0), ch = 0.52 * cw, cr = 0.22 * ch;
    const auto at = box(f, cw, ch);
    const scene::Color accent = f.col("accentColor");

    fill(scene, at_alpha8(f.col("cardColor"), 235), rounded(at.x, at.y, at.x + cw, at.y + ch, cr));
    // The offsets use 0.07·cw without the font size's lower bound.
    const double fl = num::max(0.07 * cw, 8.0), label_top = at.y + 0.049 * cw;
    const auto label = set(f, "ON AIR", fl, 1, 0.18 * fl, cw, true);
    draw_text(scene, label, at.x + 0.07 * cw, label_top, at_alpha8(accent, 242));
    const auto clock = set(f, mm_ss(ctx.t), num::max(0.27 * cw, 16.0), 0.9, 0, cw);
    draw_text(scene, clock, at.x + 0.07 * cw, label_top + label.height + 0.02 * cw, f.col("textColor"));

    // The setting scales the beat, so a pulse of 0 leaves the dot at its resting size and never
    // shows the halo.
    const double strength = beat(f, 4) * num::clamp(f.num("pulse"), 0.0, 1.0);
    // The ring's centre sits inward from the top right corner by the corner radius plus 0.04 * cw
    // on both axes. That is about 0.154 * cw, which leaves room for the ring's radius of 0.07 *
    // cw.
    const double cx = at.x + cw - cr - 0.04 * cw, cy = at.y + cr + 0.04 * cw;
    // The sweep starts at twelve o'clock and runs clockwise, since y grows downwards. At p = 0.25
    // it ends at angle 0, three o'clock.
    stroke_arc(scene, at_alpha8(accent, 217), cx, cy, 0.07 * cw, -kPi / 2, -kPi / 2 + kTau * f.p,
               num::max(0.014 * cw, 1.5));
    // At full strength the dot grows to 1.9 times its resting radius. The halo is twice that,
    // about 0.084 * cw, and so reaches past the ring. It is drawn before the dot to stay beneath
    // it.
    const double rd = 0.022 * cw * (1 + 0.9 * strength);
    if (strength > 0.05) disc(scene, at_alpha8(accent, 89), cx, cy, 2 * rd);
    disc(scene, accent, cx, cy, rd);
}

// ---- Session card -------------------------------------------------------------------------

void draw_session_card(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double cw = num::max(f.num("size"), 90.0), ch = 0.62 * cw;
    const auto at = box(f, cw, ch);
    const double x = at.x, y = at.y, rc = 0.05 * cw, pad = 0.08 * cw, o = 0.02 * cw;
    const scene::Color sub = f.col("subColor");

    // The shadow is the card's own shape moved right and down by `o`, and must be painted before
    // the card. It is not part of the box, so it reaches into the margin by 0.02 * cw.
    fill(scene, at_alpha8(scene::Color::black(), 89), rounded(x + o, y + o, x + cw + o, y + ch + o, rc));
    fill(scene, at_alpha8(f.col("cardColor"), 242), rounded(x, y, x + cw, y + ch, rc));
    const double fl = num::max(0.06 * cw, 8.0), label_top = y + 0.7 * pad;
    const auto label = set(f, "SESSION", fl, 1, 0.22 * fl, cw, true);
    draw_text(scene, label, x + pad, label_top, at_alpha8(sub, 230));
    // Each row starts below the measured height of the one above, so a change of font moves the
    // clock, hairline and last row together. The card's height stays at 0.62 of its width whatever
    // the font.
    const double clock_top = label_top + label.height + 0.015 * cw;
    const auto clock = set(f, mm_ss(ctx.t), num::max(0.22 * cw, 16.0), 0.9, 0, cw);
    draw_text(scene, clock, x + pad, clock_top, f.col("textColor"));
    const double hy = clock_top + clock.height + 0.04 * cw;
    fill(scene, at_alpha8(sub, 102), scene::Rect{x + pad, hy, x + cw - pad, hy + 1});
    const double fr = num::max(0.065 * cw, 8.0);
    const auto rest = set(f, minus(m_ss(remaining(ctx.t, ctx.duration))) + " REMAINING", fr, 1, 0.06 * fr, cw, true);
    draw_text(scene, rest, x + pad, hy + 0.04 * cw, sub);
}

// ---- Meeting dots -------------------------------------------------------------------------

void draw_meeting_dots(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 80.0);
    // Minutes per dot are used as they are: 2.5 gives a dot per two and a half minutes.
    const double per = num::max(f.num("minsPer"), 1.0);
    // A 10 minute session at 3 minutes per dot gives ceil(3.33) = 4 dots. The lower limit of 1
    // keeps w / n defined for a zero duration. At the upper limit the dots stand for more time: 45
    // minutes at one per dot gives 30 dots of 1.5 minutes each.
    const std::uint32_t n =
        num::clamp(num::sat<std::uint32_t>(std::ceil(num::max(ctx.duration / 60, 0.0) / per)), 1u, 30u);
    const double fs = num::max(0.085 * w, 10.0);
    const auto clock = set(f, pair(m_ss(ctx.t), m_ss(ctx.duration), false), fs, 1, 0.02 * fs, f.W);
    // `c` is the distance between dot centres. The dot takes at most 62% of it, so that crowded
    // dots stay apart: at w = 180, ten dots are 8.1 wide, while thirty have a spacing of 6 and
    // shrink to 3.72.
    const double c = w / n, d = num::max(num::min(0.62 * c, num::max(0.045 * w, 4.0)), 2.0);
    // The clock can be wider than the row of dots, so the box takes the wider of the two;
    // otherwise a right-hand position could push the text out of its box.
    const auto at = box(f, num::max(w, static_cast<double>(clock.width)), clock.height + 0.04 * w + d);

    draw_text(scene, clock, at.x, at.y, f.col("textColor"));
    // The count follows progress, not whole minutes. As it is rounded, a dot lights about halfway
    // through its share, and the last one is lit before the session ends.
    const std::uint32_t filled = num::round_to<std::uint32_t>(f.p * n);
    const scene::Color on = f.col("fillColor"), off = f.col("trackColor");
    const double cy = at.y + clock.height + 0.04 * w + d / 2;
    for (std::uint32_t i = 0; i < n; ++i) disc(scene, i < filled ? on : off, at.x + (i + 0.5) * c, cy, d / 2);
}

// ---- Turn indicator -----------------------------------------------------------------------

void draw_turn_indicator(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 80.0), hc = 0.2 * w;
    const double fs = num::max(0.085 * w, 10.0);
    const auto clock = set(f, m_ss(ctx.t), fs, 1, 0.04 * fs, 0.92 * w);
    const auto at = box(f, 0.92 * w, hc + 0.05 * w + clock.height);

    // Beats per turn are used as they are: 2.5 switches every two and a half beats.
    const double turn = std::floor(ctx.frame / f.F / num::max(f.num("everyBeats"), 1.0));
    // Even turns belong to A and odd ones to B. With 15 frames to a beat and a switch every 4
    // beats, frames 0 to 59 give turn 0 and frame 60 gives 60 / 15 / 4 = 1, so B takes over. The
    // turn comes from the frame number, so no state has to be carried along.
    const bool a_active = std::fmod(turn, 2.0) == 0;
    const scene::Color on = f.col("onColor"), off = at_alpha8(f.col("offColor"), 217);
    // The active letter has a fixed near-black ink; the text colour setting reaches only the idle
    // letter and the timecode.
    const scene::Color ink_on = scene::Color::rgb8(0x0f, 0x0f, 0x12), ink_off = at_alpha8(f.col("textColor"), 179);
    const double letter_size = num::max(0.11 * w, 8.0);
    // Each chip is 0.42 * w wide and the second starts at 0.5 * w, so the gap is 0.08 * w and the
    // pair ends at 0.92 * w, the box width used above. At w = 180 the chips are 75.6 wide with
    // 14.4 between them.
    for (const auto& [left, letter, active] :
         {std::tuple{at.x, "A", a_active}, std::tuple{at.x + 0.5 * w, "B", !a_active}}) {
        fill(scene, active ? on : off, rounded(left, at.y, left + 0.42 * w, at.y + hc, 0.3 * hc));
        const auto mark = set(f, letter, letter_size, 1, 0, 0.42 * w, true);
        draw_text(scene, mark, left + (0.42 * w - mark.width) / 2, at.y + (hc - mark.height) / 2,
                  active ? ink_on : ink_off);
    }
    draw_text(scene, clock, at.x + (0.92 * w - clock.width) / 2, at.y + hc + 0.05 * w, f.col("textColor"));
}

// ---- Countdown chip -----------------------------------------------------------------------

void draw_countdown_chip(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 60.0);
    const auto clock = set(f, minus(mm_ss(remaining(ctx.t, ctx.duration))), num::max(0.42 * w, 14.0), 0.9, 0,
                           0.6 * f.W);
    // The size sets the font and the padding, not the final width: the pill grows with its text.
    // The padding is 0.16 * w at each side and 0.08 * w above and below, matching the text offset
    // used when drawing.
    const double bw = clock.width + 0.32 * w, bh = clock.height + 0.16 * w;
    const auto at = box(f, bw, bh);

    // Warms from the cool to the hot accent, slowly at first; a colour that
    // does not parse enters the mix as black.
    const auto pill = mix_rounded(config_rgb(ctx.config, "coolColor"), config_rgb(ctx.config, "hotColor"), f.p * f.p);
    // The mix weight is p squared: 0.25 at half time and 0.81 at p = 0.9, so most of the warming
    // falls in the second half. A corner radius of half the height gives the pill its round ends.
    fill(scene, pill, rounded(at.x, at.y, at.x + bw, at.y + bh, bh / 2));
    draw_text(scene, clock, at.x + 0.16 * w, at.y + 0.08 * w, f.col("textColor"));
}

// ---- Topic rule ---------------------------------------------------------------------------

void draw_topic_rule(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double fs = f32(num::max(f.num("size"), 8.0));
    const auto elapsed = set(f, m_ss(ctx.t), fs, 1, 0.02 * fs, 0.3 * f.W);
    const auto total = set(f, m_ss(ctx.duration), fs, 1, 0.02 * fs, 0.3 * f.W);
    // The rule spans the frame; only the exact text "top" lifts it.
    const double ly = f.str("anchor") == "top" ? 0.08 * f.H : f.H - 0.08 * f.H;
    // The text is centred on the rule's height. Both timecodes share this top edge, taken from the
    // elapsed one.
    const double ty = ly - elapsed.height / 2.0;
    const scene::Color ink = f.col("textColor");

    draw_text(scene, elapsed, 0.08 * f.W, ty, ink);
    draw_text(scene, total, f.W - 0.08 * f.W - total.width, ty, ink);
    // The rule fills the space between the timecodes, with a gap of 0.6 * fs at each end. In a
    // frame 1000 wide, with fs = 24 and texts 50 and 60 wide, it runs from 144.4 to 845.6.
    const double xs = 0.08 * f.W + elapsed.width + 0.6 * fs, xe = f.W - 0.08 * f.W - total.width - 0.6 * fs;
    // When the texts leave no room, the timecodes stand alone. The negated test also returns if
    // either end is not a number.
    if (!(xe > xs)) return;
    line(scene, f.col("ruleColor"), 1.5, xs, ly, xe, ly);
    // The knot's centre travels the whole rule. In the example above, p = 0.5 puts it at 495, the
    // middle of the rule and not of the frame. At fs = 24 its half width is 10.8, which fits in
    // the 14.4 gap beside the text.
    const double kx = xs + (xe - xs) * f.p, d = num::max(0.45 * fs, 5.0);
    fill(scene, f.col("knotColor"), polygon({{kx, ly - d}, {kx + d, ly}, {kx, ly + d}, {kx - d, ly}}));
}

// ---- Split timers -------------------------------------------------------------------------

void draw_split_timers(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double fs = f32(num::max(f.num("size"), 24.0));
    const auto elapsed = set(f, mm_ss(ctx.t), fs, 1, 0.02 * fs, 0.5 * f.W);
    const auto rest = set(f, minus(mm_ss(remaining(ctx.t, ctx.duration))), fs, 1, 0.02 * fs, 0.5 * f.W);
    const double eh = elapsed.height, gap = 0.12 * fs;
    // The first 0.7 * fs, written here as 0.45 + 0.25, is the column for the marker and its gap;
    // both timers start right after it. The wider timer sets the rest of the width, so the text
    // keeps its place when the lead changes.
    const auto at = box(f, 0.45 * fs + 0.25 * fs + num::max(elapsed.width, rest.width), eh + gap + rest.height);

    // From halfway on, the remaining time leads.
    const bool remaining_leads = f.p >= 0.5;
    const scene::Color lead = f.col("textColor"), dim = f.col("dimColor");
    draw_text(scene, elapsed, at.x + 0.7 * fs, at.y, remaining_leads ? dim : lead);
    draw_text(scene, rest, at.x + 0.7 * fs, at.y + eh + gap, remaining_leads ? lead : dim);
    // The marker is centred on the leading row, using that row's own height.
    const double cy = remaining_leads ? at.y + eh + gap + rest.height / 2.0 : at.y + eh / 2;
    // The triangle has its base on the left edge of the box and its tip to the right, towards the
    // timer. At fs = 90 it is about 34 wide and 36 high inside a column of 63.
    fill(scene, f.col("markColor"),
         polygon({{at.x, cy - 0.2025 * fs}, {at.x + 0.3825 * fs, cy}, {at.x, cy + 0.2025 * fs}}));
}

// ---- Wrap arc -----------------------------------------------------------------------------

void draw_wrap_arc(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 60.0);
    const auto at = box(f, w, w);
    const std::string_view position = f.str("position");
    // Only right and top are tested for, so a horizontally centred position bends like a left one,
    // and whatever is not top bends like bottom.
    const bool top = is_top(position), right = h_anchor(position) == HAnchor::Right;
    // The quarter circle is centred on a box corner and turns into the box.
    const double cx = right ? at.x + w : at.x, cy = top ? at.y : at.y + w;
    // Angles grow clockwise on screen, and each start is chosen so that a quarter turn stays
    // inside the box. At the bottom right it runs from pi, pointing left, to 3 * pi / 2, pointing
    // up; at the top left from 0, pointing right, to pi / 2, pointing down.
    const double a0 = top ? (right ? kPi / 2 : 0.0) : (right ? kPi : -kPi / 2);
    // The radius stops short of the box edge to leave room for the tip's halo. At w = 170 the arc
    // lies at 144.5 and the halo adds about 13.5, which makes 158.
    const double r = 0.85 * w, sw = num::max(0.04 * w, 3.0), ae = a0 + kPi / 2 * f.p;
    const scene::Color arc_c = f.col("arcColor");

    stroke_arc(scene, at_alpha8(f.col("trackColor"), 179), cx, cy, r, a0, a0 + kPi / 2, sw);
    stroke_arc(scene, arc_c, cx, cy, r, a0, ae, sw);
    const auto tip = polar(cx, cy, r, ae);
    const double rd = 0.9 * sw;
    if (f.p < 0.9) {
        disc(scene, arc_c, tip.x, tip.y, rd);
    } else {
        // The last tenth blinks on the beat.
        const double k = 0.35 + 0.65 * beat(f, 5);
        // Between beats `k` rests at 0.35 and rises to 1 on the beat, so the dot dims but never
        // vanishes. The halo follows at 0.4 of that, from 0.14 to 0.4. It goes first, so that the
        // dot lies over it.
        disc(scene, at_alpha(arc_c, 0.4 * k), tip.x, tip.y, 2.2 * rd);
        disc(scene, at_alpha(arc_c, k), tip.x, tip.y, rd);
    }

    const auto clock = set(f, m_ss(ctx.t), num::max(0.13 * w, 12.0), 0.9, 0, w);
    const double D = 0.32 * r;
    // The clock sits inside the curve, 0.32 * r from the arc's centre on both axes. On the right
    // and at the bottom its own width or height is subtracted too, so that it grows away from the
    // corner into the box.
    draw_text(scene, clock, right ? cx - D - clock.width : cx + D, top ? cy + D : cy - D - clock.height,
              f.col("textColor"));
}

// ---- Minute blocks ------------------------------------------------------------------------

void draw_minute_blocks(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = num::max(f.num("size"), 80.0);
    const std::uint32_t c = count(f.num("cols"), 4, 20);
    // One block a started minute, 1 to 120.
    const std::uint32_t n = num::clamp(num::sat<std::uint32_t>(std::ceil(ctx.duration / 60)), 1u, 120u);
    // Integer division rounded up: 25 blocks in 10 columns give (25 + 9) / 10 = 3 rows, the last
    // one half full.
    const std::uint32_t rows = num::max((n + c - 1) / c, 1u);
    const auto clock = set(f, m_ss(ctx.t), num::max(0.11 * w, 12.0), 0.9, 0, 0.5 * w);
    const double fm = num::max(0.045 * w, 7.0);
    const auto label = set(f, "MIN", fm, 1, 0.2 * fm, 0.5 * w, true);
    // The grid takes 0.62 of the width, so more columns mean smaller blocks. At w = 200 and 10
    // columns a cell is 12.4, and three rows are 37.2 high.
    const double cs = 0.62 * w / c, gh = cs * rows;
    const double ctw = clock.width, cth = clock.height, mth = label.height;
    // Either side can be the taller one: a short session has a single row of blocks, lower than
    // the clock with its label. Grid and text are each centred in this height.
    const double bh = num::max(gh, cth + mth + 0.02 * w);
    const auto at = box(f, 0.62 * w + 0.05 * w + num::max(ctw, static_cast<double>(label.width)), bh);

    // The space between blocks is taken out of the cell: a cell of 12.4 loses about 1.98 and
    // leaves a block of about 10.4. The lower bound of 2 keeps blocks visible in a dense grid.
    const double bs = num::max(cs - num::max(0.16 * cs, 1.0), 2.0), gy = at.y + (bh - gh) / 2;
    // Rounded from progress as in the meeting dots. Beyond the limit of 120 blocks each one covers
    // more than a minute: a three hour session gives 1.5 minutes per block.
    const std::uint32_t filled = num::round_to<std::uint32_t>(f.p * n);
    const scene::Color on = f.col("fillColor"), off = f.col("trackColor");
    for (std::uint32_t i = 0; i < n; ++i) {
        // Remainder and quotient give column and row: with 10 columns, block 23 lands in column 3
        // of row 2, both counted from 0.
        const double bx = at.x + cs * (i % c), by = gy + cs * (i / c);
        fill(scene, i < filled ? on : off, rounded(bx, by, bx + bs, by + bs, 0.22 * bs));
    }

    const double tx = at.x + 0.67 * w, cy = at.y + (bh - (cth + 0.01 * w + mth)) / 2;
    const scene::Color ink = f.col("textColor");
    draw_text(scene, clock, tx, cy, ink);
    draw_text(scene, label, tx, cy + cth + 0.01 * w, at_alpha(ink, 0.6));
    const double pb = beat(f, 1);
    // A short dash above the clock flashes with the beat. At the cut-off its opacity would be only
    // 0.01, so nothing visible is lost by skipping it.
    if (pb > 0.02) {
        fill(scene, at_alpha(on, 0.5 * pb), scene::Rect{tx, cy - 0.02 * w, tx + 0.25 * ctw, cy - 0.02 * w + 2});
    }
}

namespace {

// The order here is the order in which the widgets are handed out. Each row must name the
// metadata, fields and draw function of the same widget, as a mismatch would still compile. The
// table comes after the draw functions because it refers to them.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kAgendaStrip], kAgendaFields, draw_agenda_strip},
    {kMeta[kSpeakerTimer], kSpeakerFields, draw_speaker_timer},
    {kMeta[kSessionCard], kCardFields, draw_session_card},
    {kMeta[kMeetingDots], kDotsFields, draw_meeting_dots},
    {kMeta[kTurnIndicator], kTurnFields, draw_turn_indicator},
    {kMeta[kCountdownChip], kCountdownFields, draw_countdown_chip},
    {kMeta[kTopicRule], kRuleFields, draw_topic_rule},
    {kMeta[kSplitTimers], kSplitFields, draw_split_timers},
    {kMeta[kWrapArc], kWrapFields, draw_wrap_arc},
    {kMeta[kMinuteBlocks], kBlocksFields, draw_minute_blocks},
};

}  // namespace

// The span views a constant table with static lifetime, so callers may keep it and have nothing to
// free.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_session
