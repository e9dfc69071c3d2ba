/*
 * Draws ten book-themed time widgets, such as a ribbon, an hourglass, a candle and a watch, as
 * vector shapes with an optional clock. Their settings tables are built at compile time by one
 * helper that wraps a widget's own rows in a common frame. A drawing function reads the settings
 * through FrameValues, fixes a base size, and expresses nearly all other lengths as fractions of
 * it, so a widget scales as a whole. Movement depends on the frame number and the beat only, with
 * nothing stored between frames. The registry table at the end joins metadata, fields and
 * functions.
 */
#include "component/time_visuals/tvpack_book.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "util/numeric.h"

namespace component::time_visuals::tvpack_book {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

enum Index {
    // The enumerators index the metadata table, so their order has to follow its rows.
    kBookmarkRibbon,
    kPageOf,
    kTimeToFinish,
    kChapterOrnament,
    kReadingRibbon,
    kCandleBurn,
    kInkLine,
    kSpineFill,
    kQuillArc,
    kPocketWatch,
};

constexpr std::string_view kCategory = "Audiobook";

constexpr std::string_view kBookmarkTags[] = {"mood:elegant", "mood:nostalgic", "energy:low", "format:podcast",
                                              "topic:story"};
constexpr std::string_view kPageTags[] = {"mood:warm", "mood:focused", "energy:low", "format:podcast", "topic:story"};
constexpr std::string_view kFinishTags[] = {"mood:calm", "mood:nostalgic", "energy:low", "format:podcast",
                                            "topic:story"};
constexpr std::string_view kOrnamentTags[] = {"mood:elegant", "mood:nostalgic", "energy:low",
                                              "format:podcast", "format:music",   "topic:story"};
constexpr std::string_view kReadingTags[] = {"mood:warm", "mood:calm", "energy:low", "format:podcast", "topic:story"};
constexpr std::string_view kCandleTags[] = {"mood:warm",      "mood:dreamy",  "energy:low",
                                            "format:podcast", "format:music", "topic:story"};
constexpr std::string_view kInkTags[] = {"mood:elegant", "mood:focused", "energy:low", "format:podcast",
                                         "topic:story"};
constexpr std::string_view kSpineTags[] = {"mood:warm", "mood:focused", "energy:low", "format:podcast", "topic:story"};
constexpr std::string_view kQuillTags[] = {"mood:elegant",   "mood:dreamy",  "energy:low",
                                           "format:podcast", "format:music", "topic:story"};
constexpr std::string_view kWatchTags[] = {"mood:nostalgic", "mood:elegant", "energy:low",
                                           "format:podcast", "format:music", "topic:story"};

constexpr MetaRow kMeta[] = {
    {"tvbk-bookmark-ribbon", "Bookmark Ribbon",
     "A satin ribbon hangs from the top edge; its length tracks progress with a swallow-tail tail carrying the "
     "timecode.",
     kCategory, "#a83246", kBookmarkTags},
    {"tvbk-page-of", "Page of",
     "A page counter derived from progress over a configurable page count, set beside a thin open-book glyph and the "
     "timecode.",
     kCategory, "#c8a96a", kPageTags},
    {"tvbk-time-to-finish", "Time To Finish",
     "An understated remaining-time readout beside a small hourglass whose sand level drains as the chapter plays.",
     kCategory, "#b78b50", kFinishTags},
    {"tvbk-chapter-ornament", "Chapter Ornament",
     "A centered ornamental divider of curled flourishes with a dot-counted chapter marker and the timecode below.",
     kCategory, "#cbb27e", kOrnamentTags},
    {"tvbk-reading-ribbon", "Reading Ribbon",
     "A horizontal double-rule rail with a sliding bookmark tab marking progress; the timecode sits inside the tab.",
     kCategory, "#9c6b3f", kReadingTags},
    {"tvbk-candle-burn", "Candle Burn",
     "A candle that shortens as the chapter plays, its flame flickering gently on the beat, the timecode reading "
     "beside it.",
     kCategory, "#e8a14a", kCandleTags},
    {"tvbk-ink-line", "Ink Line",
     "A quill-drawn progress line with a faint hand-drawn waver and a glistening ink-pool head, the timecode floating "
     "above.",
     kCategory, "#27384f", kInkTags},
    {"tvbk-spine-fill", "Spine Fill",
     "A vertical book-spine rail at the frame edge that fills top-down with progress, banded by chapter ticks beside "
     "a clock.",
     kCategory, "#6b3b2e", kSpineTags},
    {"tvbk-quill-arc", "Quill Arc",
     "An elegant arc swept by progress, drawn as a feather-tapered set of three strokes with the timecode set at the "
     "arc's leading end.",
     kCategory, "#7c5a86", kQuillTags},
    {"tvbk-pocket-watch", "Pocket Watch",
     "A small vintage watch face with a fine minute ring, a single hand sweeping whole-song progress and a "
     "beat-ticking second dot, timecode below.",
     kCategory, "#b89b5e", kWatchTags},
};

// The ribbon hangs from the frame's top edge, so only top positions are offered.
constexpr ::schema::Choice kTopChoices[] = {
    {"top-left", "Top left"}, {"top-center", "Top center"}, {"top-right", "Top right"}};
constexpr ::schema::Choice kCentredChoices[] = {{"top-center", "Top center"}, {"bottom-center", "Bottom center"}};
// The values are corner names, but the rail reads them as two choices: left or right picks the
// side, top or bottom picks which end of the rail carries the clock.
constexpr ::schema::Choice kSideChoices[] = {{"bottom-left", "Left"},
                                             {"top-left", "Left (top label)"},
                                             {"bottom-right", "Right"},
                                             {"top-right", "Right (top label)"}};

// Every schema has one shape: position, size, the member's own rows (a
// further slider, then its colours), textColor, font and showText.
struct Look {
    // A whole row rather than a default value, because some widgets offer the general position
    // list and others a select with fewer choices.
    FieldRow position;
    std::string_view size_label;
    double size_default, size_min, size_max;
    std::string_view text_default;
    std::string_view font;
    // Only the hourglass replaces this label, since it shows the time left.
    std::string_view show_label = "Show timecode";
};

template <std::size_t N>
constexpr std::array<FieldRow, N + 5> book_fields(const Look& look, const FieldRow (&own)[N]) {
    // N is deduced from the braced list of own rows, and 2 rows before plus 3 after give the N + 5
    // of the return type. Two own rows make a table of 7, three make 8. A row added to head or
    // tail has to be counted there too.
    const std::array<FieldRow, 2> head{{
        look.position,
        slider_row("size", look.size_label, "Layout", look.size_default, look.size_min, look.size_max, 1),
    }};
    const std::array<FieldRow, 3> tail{{
        color_row("textColor", "Text", look.text_default),
        font_row(look.font),
        show_text_row(look.show_label),
    }};
    return join(join(head, own), tail);
}

// The braces fill Look in member order: position row, size label, default, minimum, maximum, text
// colour, font. Swapping two numbers would still compile, so the order needs care.
constexpr auto kBookmarkFields =
    book_fields({select_row("position", "Position", "top-right", kTopChoices, "Layout"), "Length", 360, 160, 720,
                 "#fdf1d6", "oswald"},
                {color_row("ribbonColor", "Ribbon", "#a83246"), color_row("edgeColor", "Edge", "#741f30")});
constexpr auto kPageFields = book_fields({position_row("bottom-right"), "Size", 200, 100, 460, "#5a4a38", "montserrat"},
                                         {slider_row("pages", "Total pages", "Layout", 320, 20, 1200, 1),
                                          color_row("inkColor", "Ink", "#3a2f25"),
                                          color_row("bookColor", "Book line", "#c8a96a")});
constexpr auto kFinishFields =
    book_fields({position_row("bottom-left"), "Size", 180, 90, 420, "#e7d9be", "oswald", "Show remaining"},
                {color_row("glassColor", "Glass", "#7a6a52"), color_row("sandColor", "Sand", "#d9b878")});
constexpr auto kOrnamentFields =
    book_fields({select_row("position", "Position", "bottom-center", kCentredChoices, "Layout"), "Width", 460, 220,
                 820, "#e7d9be", "montserrat"},
                {slider_row("chapters", "Chapters", "Layout", 8, 2, 20, 1),
                 color_row("lineColor", "Flourish", "#cbb27e"), color_row("dotColor", "Chapter dot", "#e7d4a4")});
constexpr auto kReadingFields =
    book_fields({position_row("bottom-center"), "Width", 560, 240, 980, "#fbeed6", "oswald"},
                {color_row("railColor", "Rail", "#7a5a3a"), color_row("tabColor", "Tab", "#9c6b3f")});
constexpr auto kCandleFields =
    book_fields({position_row("bottom-left"), "Size", 280, 120, 560, "#e7d9be", "oswald"},
                {color_row("waxColor", "Wax", "#ecdfc4"), color_row("flameColor", "Flame", "#e8a14a")});
constexpr auto kInkFields =
    book_fields({position_row("bottom-center"), "Width", 540, 240, 960, "#2a3a4e", "montserrat"},
                {color_row("inkColor", "Ink", "#27384f"), color_row("guideColor", "Guide", "#9aa7b4")});
constexpr auto kSpineFields =
    book_fields({select_row("position", "Position", "bottom-left", kSideChoices, "Layout"), "Height", 420, 200, 820,
                 "#e7d9be", "oswald"},
                {slider_row("chapters", "Chapters", "Layout", 7, 2, 16, 1), color_row("spineColor", "Spine", "#3a241c"),
                 color_row("fillColor", "Fill", "#6b3b2e")});
constexpr auto kQuillFields =
    book_fields({position_row("bottom-right"), "Size", 280, 140, 560, "#ecdcf2", "oswald"},
                {color_row("quillColor", "Quill", "#7c5a86"), color_row("trackColor", "Track", "#4a3a52")});
constexpr auto kWatchFields =
    book_fields({position_row("bottom-right"), "Size", 220, 110, 480, "#4a3d2a", "oswald"},
                {color_row("caseColor", "Case", "#b89b5e"), color_row("faceColor", "Face", "#f3ead0"),
                 color_row("handColor", "Hand", "#3a2f22")});

// ---- Drawing helpers ----------------------------------------------------------------------

scene::Color hex(std::uint8_t r, std::uint8_t g, std::uint8_t b, int alpha = 255) {
    // Alpha is given here as 0 to 255, unlike at_alpha, which takes a fraction; both kinds occur
    // side by side in the drawings below.
    return at_alpha8(scene::Color::rgb8(r, g, b), alpha);
}

// The base size: the `size` setting, at least the member's minimum.
double base_size(const FrameValues& f, double minimum) { return num::max(f.num("size"), minimum); }

// A start-aligned text in the member's font with its layout box's top-left at (x, y).
void text_at(scene::Scene& scene, const FrameValues& f, std::string_view s, double size, double spacing,
             double max_width, double x, double y, const scene::Color& color, bool uppercase = false) {
    // The time, page and label texts that start at a fixed x go through here, with a line height
    // of 1.
    draw_text(scene, f.lay_out(s, text::Align::Start, size, 1, spacing, max_width, uppercase), x, y, color);
}

// A centre-aligned text whose glyphs run from c − w/2 to c + w/2, whatever
// the measure, with its top at y.
void text_centred(scene::Scene& scene, const FrameValues& f, std::string_view s, double size, double spacing,
                  double max_width, double c, double y, const scene::Color& color) {
    draw_centred(scene, f.lay_out(s, text::Align::Center, size, 1, spacing, max_width), c, y, max_width, color,
                 WideLine::Centred);
}

// A count read from a setting: rounded, at least 1, at most kMaxCount (the
// drawings themselves set no upper bound).
std::uint32_t chapters(const FrameValues& f) { return count(f.num("chapters"), 1); }

}  // namespace

// ---- Bookmark ribbon ----------------------------------------------------------------------

void draw_bookmark_ribbon(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = base_size(f, 60);
    // The ribbon is 16% of the size, within 16 and 90: a size of 360 gives 57.6.
    const double rw = num::clamp(0.16 * s, 16.0, 90.0), hw = rw / 2;
    const HAnchor side = h_anchor(f.str("position"));
    const double cx = (side == HAnchor::Left ? 0.1 : side == HAnchor::Right ? 0.9 : 0.5) * f.W;
    // The time is sized once for the song to lie across the ribbon, and the
    // ribbon is never shorter than what carries it above its notch.
    const double z0 = rw / 2, top = 0.3 * rw;
    // Fitting the total duration instead of the current time keeps the font size the same on every
    // frame. The text may take 84% of the ribbon's width.
    const auto style = fitted_time(ctx.fonts, m_ss(ctx.duration),
                                   {f.str("font"), text::Align::Center, z0, 1, 0.02 * rw, 3 * rw}, 0.84 * rw);
    const double carried = f.show_text ? top + style.size + 0.5 * rw : 0;
    // The lower corners rise above the top edge while L < hw; nothing clamps them.
    const double L = num::max(num::min(0.66 * f.H, s) * (0.12 + 0.88 * f.p), carried);
    // A full swing takes two beats. Only the lower points get the offset, so the ribbon stays
    // fixed at the frame's edge.
    const double sway = 0.12 * rw * std::sin(kPi * ctx.frame / f.F);
    const double pulse = f.pulse(4);
    const scene::Color edge = f.col("edgeColor");

    // The lower corners end 0.5 of the ribbon width above L and the middle point only 0.18, so the
    // middle reaches further down than the sides.
    const auto body = polygon({{cx - hw, 0},
                               {cx + hw, 0},
                               {cx + hw + sway, L - hw},
                               {cx + sway, L - 0.18 * rw},
                               {cx - hw + sway, L - hw}});
    fill(scene,
         linear(cx - hw, 0, cx + hw, 0,
                {{0, at_alpha8(edge, 242)}, {0.45f, at_alpha(f.col("ribbonColor"), 1)}, {1, at_alpha8(edge, 242)}}),
         body);
    line(scene, at_alpha(scene::Color::white(), 0.18 + 0.12 * pulse), 1.2, cx, 0, cx + sway, L - 0.4 * rw);
    const scene::Color edge_line = at_alpha8(edge, 230);
    line(scene, edge_line, 0.8, cx - hw, 0, cx - hw + sway, L - hw);
    line(scene, edge_line, 0.8, cx + hw, 0, cx + hw + sway, L - hw);

    if (f.show_text) {
        // Uses the fitted size and spacing with the same measure of three ribbon widths as the
        // fitting, and moves sideways with the ribbon's lower end.
        text_centred(scene, f, m_ss(ctx.t), style.size, style.letter_spacing, 3 * rw, cx + sway, top,
                     f.col("textColor"));
    }
}

// ---- Page of ------------------------------------------------------------------------------

void draw_page_of(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = base_size(f, 40), bh = 0.62 * s;
    const auto at = f.box(s, bh);
    const double x0 = at.x, y0 = at.y;
    // Not a loop count: the page total is shown as read, however large.
    const auto P = num::max(num::round_to<std::int64_t>(f.num("pages")), std::int64_t{1});
    // Pages count from 1, and the cap handles the end: of 320 pages, f.p = 0 shows 1, 0.5 shows
    // 161, and 1 would give 321 but shows 320.
    const auto page = num::min(num::max(num::sat<std::int64_t>(std::floor(static_cast<double>(P) * f.p)),
                                        std::int64_t{0}) + 1,
                               P);

    const double xs = x0 + 0.21 * s, yc = y0 + 0.18 * s, yt = yc - 0.15 * s, yb = yc + 0.15 * s;
    // Shifts the outer page edges down with the pulse while the spine stays put, so the book seems
    // to flex on the beat.
    const double lift = 0.024 * s * f.pulse(4);
    const scene::Color book = f.col("bookColor");
    stroke(scene, book, 0.012 * s, polygon({{xs, yt}, {x0, yt + lift}, {x0, yb + lift}, {xs, yb}}));
    stroke(scene, book, 0.012 * s,
           polygon({{xs, yt}, {x0 + 0.42 * s, yt + lift}, {x0 + 0.42 * s, yb + lift}, {xs, yb}}));
    line(scene, at_alpha8(book, 204), 0.012 * s, xs, yt, xs, yb);
    const scene::Color rule = at_alpha8(book, 115);
    // Three text lines on either page. They move by half the lift because they lie between the
    // fixed spine and the moving outer edge.
    for (int i = 0; i < 3; ++i) {
        const double y = yc - 0.066 * s + 0.072 * s * i + lift / 2;
        line(scene, rule, 0.006 * s, xs - 0.168 * s, y, xs - 0.0336 * s, y);
        line(scene, rule, 0.006 * s, xs + 0.0336 * s, y, xs + 0.168 * s, y);
    }

    const double tx = x0 + 0.48 * s;
    const scene::Color ink = f.col("textColor");
    // The three texts start at 6%, 42% and 72% of the box height. With their font sizes of 0.2,
    // 0.09 and 0.085 of s they stack without touching.
    text_at(scene, f, std::to_string(page), 0.2 * s, 0, s, tx, y0 + 0.06 * bh, f.col("inkColor"));
    text_at(scene, f, "of " + std::to_string(P), 0.09 * s, 0.01 * s, s, tx, y0 + 0.42 * bh, at_alpha8(ink, 217));
    if (f.show_text) text_at(scene, f, m_ss(ctx.t), 0.085 * s, 0.01 * s, s, tx, y0 + 0.72 * bh, at_alpha8(ink, 179));
}

// ---- Time to finish -----------------------------------------------------------------------

void draw_time_to_finish(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = base_size(f, 40);
    const auto at = f.box(1.24 * s, 0.7 * s);
    const double x0 = at.x, y0 = at.y;
    const double gw = 0.34 * s, gx = x0 + 0.17 * s, yb = y0 + 0.7 * s, yw = y0 + 0.35 * s, ww = 0.0238 * s;
    // Six points trace the outline through the waist, which is 0.0238 · s wide on either side, so
    // sand and grain have an opening to pass through.
    const auto glass = polygon({{x0, y0}, {x0 + gw, y0}, {gx + ww, yw}, {x0 + gw, yb}, {x0, yb}, {gx - ww, yw}});
    const double r = 1 - f.p;
    // r > 0.01 and 1 − r > 0.01, tested on the progress itself: 1 − (1 − p)
    // is not p in floating point, and would let a grain fall at exactly 0.01
    // and 0.99.
    const bool upper = f.p < 0.99, lower = f.p > 0.01;
    const scene::Color sand = f.col("sandColor");

    // The sand shapes below are wider than the glass and rely on this clip to follow its slanted
    // walls.
    push_clip(scene, glass);
    if (upper) {
        // The surface sinks evenly from the rim to the waist: with r = 0.75 the sand fills the
        // lower three quarters of the upper bulb.
        const double ys = yw - r * (yw - y0);
        fill(scene, at_alpha8(sand, 235), polygon({{x0, ys}, {x0 + gw, ys}, {gx + ww, yw}, {gx - ww, yw}}));
    }
    if (lower) {
        // The pile's height grows evenly, while its flat top widens with a square root and so
        // spreads early: at a quarter of the way it is a quarter high but already half as wide as
        // it will get.
        const double yp = yb - (1 - r) * (yb - yw), half = 0.17 * s * std::sqrt(1 - r);
        fill(scene, at_alpha8(sand, 230), polygon({{x0, yb}, {x0 + gw, yb}, {gx + half, yp}, {gx - half, yp}}));
    }
    if (upper && lower) {
        const double h = f.F / 2;
        // A grain falls twice per beat, from 10% to 80% of the lower bulb's height, and then
        // starts again at the waist. It shows only while both bulbs hold sand.
        const double gy = yw + (yb - yw) * (0.1 + 0.7 * std::fmod(static_cast<double>(ctx.frame), h) / h);
        disc(scene, at_alpha8(sand, 204), gx, gy, 0.01 * s);
        line(scene, at_alpha8(sand, 128), 0.008 * s, gx, yw, gx, gy);
    }
    // The clip ends before the outline is stroked; otherwise the outer half of the rim's width
    // would be cut away.
    scene.pop_layer();

    const scene::Color rim = f.col("glassColor");
    stroke(scene, at_alpha8(rim, 230), 0.012 * s, glass);
    // The end caps reach 0.187 · s to either side, a tenth further than the glass at 0.17 · s.
    line(scene, at_alpha8(rim, 242), 0.02 * s, gx - 0.187 * s, y0, gx + 0.187 * s, y0);
    line(scene, at_alpha8(rim, 242), 0.02 * s, gx - 0.187 * s, yb, gx + 0.187 * s, yb);

    if (!f.show_text) return;
    const scene::Color ink = f.col("textColor");
    const double tx = x0 + 0.44 * s;
    text_at(scene, f, minus(m_ss(remaining(ctx.t, ctx.duration))), 0.2 * s, 0.005 * s, s, tx, yw - 0.16 * s, ink);
    text_at(scene, f, "LEFT", 0.07 * s, 0.03 * s, s, tx, yw + 0.08 * s, at_alpha8(ink, 153), true);
}

// ---- Chapter ornament ---------------------------------------------------------------------

void draw_chapter_ornament(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = base_size(f, 120), bh = 0.16 * s;
    const auto at = f.box(s, bh);
    const double cx = at.x + s / 2, yc = at.y + 0.38 * bh;
    const double A = 0.36 * s, a = 0.22 * bh, g = 0.04 * s;
    const double pulse = f.pulse(4);
    const scene::Color flourish = f.col("lineColor"), dot = f.col("dotColor");

    // The left arm, then its mirror image about x = cx.
    for (const double side : {-1.0, 1.0}) {
        // Measures the distance from the centre towards the current side, so one set of curve
        // numbers draws both arms and they stay symmetrical.
        const auto x = [&](double d) { return cx + side * d; };
        scene::Path arm;
        arm.move_to(x(g), yc);
        // The first curve makes a wave that dips to both sides of the line, the second bends back
        // over the end as a curl.
        arm.curve_to(x(0.4 * A), yc - a, x(0.7 * A), yc + a, x(A), yc);
        arm.curve_to(x(1.06 * A), yc - 0.5 * a, x(0.96 * A), yc - 0.9 * a, x(0.9 * A), yc - 0.5 * a);
        stroke(scene, at_alpha8(flourish, 230), 0.004 * s, arm);
    }
    const double d = 0.1 * bh * (1 + 0.25 * pulse);
    fill(scene, dot, polygon({{cx, yc - d}, {cx + d, yc}, {cx, yc + d}, {cx - d, yc}}));

    const std::uint32_t C = chapters(f);
    // The current chapter, counted from 1. With 8 chapters f.p = 0.5 gives 5, and f.p = 1 would
    // give 9 but is capped at 8.
    const std::uint32_t k = num::min(num::sat<std::uint32_t>(std::floor(C * f.p)) + 1, C);
    const double r = num::clamp(0.06 * bh, 2.0, 7.0), yd = yc + 0.36 * bh;
    const scene::Color dim = at_alpha8(flourish, 89);
    for (std::uint32_t i = 0; i < C; ++i) {
        // Dots are 2.6 radii apart and centred on cx: 8 of them run from −9.1 r to +9.1 r. The
        // first k are bright, and the current one also swells with the pulse.
        disc(scene, i < k ? dot : dim, cx - 1.3 * r * (C - 1.0) + 2.6 * r * i, yd,
             i + 1 == k ? r * (1 + 0.4 * pulse) : r);
    }

    if (f.show_text) {
        const std::string label = "Ch. " + std::to_string(k) + " / " + std::to_string(C) + "   " + m_ss(ctx.t);
        text_centred(scene, f, label, 0.13 * bh, 0.02 * bh, s, cx, yd + r + 0.06 * bh,
                     at_alpha8(f.col("textColor"), 217));
    }
}

// ---- Reading ribbon -----------------------------------------------------------------------

void draw_reading_ribbon(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The height is 7% of the width within 22 and 70, so the tab can still carry text on a narrow
    // rail: a width of 560 gives 39.2.
    const double s = base_size(f, 120), bh = num::clamp(0.07 * s, 22.0, 70.0);
    const auto at = f.box(s, bh);
    const double x0 = at.x, yc = at.y + bh / 2;

    const scene::Color rail = at_alpha8(f.col("railColor"), 217);
    line(scene, rail, 0.013 * s, x0, yc - 0.22 * bh, x0 + s, yc - 0.22 * bh);
    line(scene, rail, 0.013 * s, x0, yc + 0.22 * bh, x0 + s, yc + 0.22 * bh);

    // The tab's left edge travels only s − tw, so its right edge meets the rail's end at f.p = 1.
    // At a size of 560 the tab is 72.8 wide and half way it has moved 243.6.
    const double tw = num::clamp(0.13 * s, 60.0, 160.0), tx = x0 + (s - tw) * f.p;
    // Half the tab's height, so the pulse stretches it evenly about the rail's middle line.
    const double th = bh / 2 * (1 + 0.05 * f.pulse(4));
    const auto tab = polygon({{tx, yc - th},
                              {tx + tw, yc - th},
                              {tx + tw, yc + th - 0.18 * bh},
                              {tx + tw / 2, yc + th},
                              {tx, yc + th - 0.18 * bh}});
    fill(scene, linear(tx, yc - th, tx, yc + th, {{0, f.col("tabColor")}, {1, hex(0x6f, 0x4a, 0x28)}}), tab);
    stroke(scene, at_alpha8(scene::Color::white(), 46), 1, tab);

    if (f.show_text) {
        // The measure is twice the tab's width, which leaves the clock room to be centred on the
        // tab without being held to its edges.
        text_centred(scene, f, m_ss(ctx.t), 0.46 * bh, 0.02 * bh, 2 * tw, tx + tw / 2, yc - th + 0.22 * bh,
                     f.col("textColor"));
    }
}

// ---- Candle burn --------------------------------------------------------------------------

void draw_candle_burn(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = base_size(f, 60);
    // Wider than it is high, because the box also reserves room for the time to the right of the
    // candle.
    const auto at = f.box(1.17 * s, s);
    const double x0 = at.x, y0 = at.y;
    const double cw = 0.22 * s, cx = x0 + 0.11 * s, yb = y0 + s;
    // The candle never burns away completely.
    const double r = num::clamp(1 - f.p, 0.02, 1.0);
    // The base is fixed and the top comes down: at size 280 the candle shrinks from 218.4 to 4.4.
    // Flame, wick and glow hang on this edge and sink with it.
    const double yt = yb - 0.78 * s * r;

    const scene::Color wax_edge = hex(0xd8, 0xc9, 0xa6);
    fill(scene, linear(cx - 0.11 * s, yt, cx + 0.11 * s, yt, {{0, wax_edge}, {0.5f, f.col("waxColor")}, {1, wax_edge}}),
         rounded(cx - 0.11 * s, yt, cx + 0.11 * s, yb, 0.033 * s));
    disc(scene, hex(0xff, 0xf6, 0xe0, 153), cx, yt, 0.099 * s);
    line(scene, hex(0x2a, 0x22, 0x1a), 0.008 * s, cx, yt, cx, yt - 0.03 * s);

    // The flicker follows the beat count, not a random source.
    const double yw = yt - 0.03 * s, beat = ctx.frame / f.F;
    // Two sines at 2 and 3.3 cycles per beat. Their mix repeats only after ten beats, which makes
    // the flicker look irregular although any frame can be computed on its own.
    const double f1 = std::sin(kTau * 2 * beat), f2 = std::sin(kTau * 3.3 * beat + 1);
    // The height varies by at most 10% in either direction, and the tip leans by at most 12% of
    // the candle's width.
    const double k = 1 + 0.06 * f1 + 0.04 * f2, dx = 0.12 * cw * (f1 + f2) / 2;
    const double fh = 0.16 * s * k, fw = 0.34 * cw;
    const scene::Color flame = f.col("flameColor");
    scene::Path tongue;
    tongue.move_to(cx, yw);
    // Up the left side to the tip and back down the right. The lean dx moves the tip and the upper
    // control points but not the base, so the flame stays on its wick.
    tongue.curve_to(cx - fw, yw - 0.4 * fh, cx - 0.4 * fw + dx, yw - 0.7 * fh, cx + dx, yw - fh);
    tongue.curve_to(cx + 0.4 * fw + dx, yw - 0.7 * fh, cx + fw, yw - 0.4 * fh, cx, yw);
    tongue.close();
    fill(scene, linear(cx, yw - fh, cx, yw, {{0, hex(0xff, 0xf2, 0xc0, 242)}, {1, at_alpha8(flame, 242)}}), tongue);
    const double gx = cx + dx, gy = yw - 0.4 * fh;
    // The halo is centred 40% up the flame and follows its lean. Painted after the tongue, it
    // tints flame and wax as well.
    disc(scene, radial(gx, gy, 1.8 * fh, {{0, at_alpha8(flame, 89)}, {1, at_alpha8(flame, 0)}}), gx, gy, 1.8 * fh);

    if (f.show_text) {
        text_at(scene, f, pair(m_ss(ctx.t), m_ss(ctx.duration), false), 0.11 * s, 0.005 * s, s, x0 + 0.34 * s,
                y0 + 0.6 * s, f.col("textColor"));
    }
}

// ---- Ink line -----------------------------------------------------------------------------

void draw_ink_line(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = base_size(f, 120), bh = 0.1 * s;
    const auto at = f.box(s, bh);
    const double x0 = at.x, y0 = at.y, yl = y0 + 0.62 * bh;
    const scene::Color ink = f.col("inkColor");

    line(scene, at_alpha8(f.col("guideColor"), 102), 1, x0, yl, x0 + s, yl);

    // Points on a grid of s/64, so the path may end up to s/64 past the head;
    // the waver of each point is the same on every frame.
    const double hx = x0 + s * f.p;
    // The number of grid steps, rounded up and at most 64. For s = 540 and f.p = 0.505 it is 33,
    // which puts the last point at 278.4 while the head is at 272.7.
    const std::uint32_t n = num::min(num::sat<std::uint32_t>(std::ceil(64 * f.p)), 64u);
    scene::Path path;
    double yn = yl;
    for (std::uint32_t i = 0; i <= n; ++i) {
        // Two hashes of the point's index, weighted 0.6 and 0.4, give an offset within 6% of the
        // box height for hashes from 0 to 1: at most 3.24 for a height of 54.
        const double y = yl + 0.12 * bh * (0.6 * (hash01(0.37 * i) - 0.5) + 0.4 * (hash01(1.9 * i + 3) - 0.5));
        const scene::Point pt{x0 + s * i / 64, y};
        if (i == 0) {
            path.move_to(pt);
        } else {
            path.line_to(pt);
        }
        // Remembers the last point's height, so the ink pool below sits on the wavering line and
        // not on the straight guide.
        yn = y;
    }
    // At f.p = 0 the path holds a single point and there is nothing to stroke; the pool is still
    // drawn at the start.
    if (f.p > 0) stroke(scene, ink, 0.06 * bh, path);

    const double R = 0.13 * bh * (1 + 0.18 * f.pulse(4));
    const double hlx = hx - 0.3 * R, hly = yn - 0.3 * R;
    // The gradient starts at the highlight, up and to the left. Its radius of 1.5 R reaches beyond
    // the farthest rim point at about 1.42 R, so the whole pool lies inside the colour change.
    fill(scene, radial(hlx, hly, 1.5 * R, {{0, hex(0x4a, 0x5e, 0x78)}, {1, ink}}), scene::Circle{{hx, yn}, R});
    disc(scene, hex(0xdc, 0xe6, 0xf0, 128), hlx, hly, 0.25 * R);

    if (f.show_text) {
        text_centred(scene, f, m_ss(ctx.t), 0.4 * bh, 0.02 * bh, s, hx, y0 - 0.06 * bh, f.col("textColor"));
    }
}

// ---- Spine fill ---------------------------------------------------------------------------

void draw_spine_fill(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The rail places itself: at a side edge, centred vertically.
    const double hh = num::min(num::max(f.num("size"), 100.0), 0.86 * f.H);
    const double rw = num::clamp(0.085 * hh, 20.0, 60.0), m = 0.05 * f.W;
    const std::string_view position = f.str("position");
    const bool right = h_anchor(position) == HAnchor::Right, top = is_top(position);
    const double rx = right ? f.W - m - rw : m, ry = (f.H - hh) / 2;
    const auto spine = rounded(rx, ry, rx + rw, ry + hh, 0.18 * rw);

    fill(scene, f.col("spineColor"), spine);
    // Fill and bands are plain rectangles; the clip gives them the rail's rounded corners. The
    // ticks are drawn after the pop.
    push_clip(scene, spine);
    fill(scene, linear(rx, ry, rx + rw, ry, {{0, f.col("fillColor")}, {1, hex(0x8a, 0x4f, 0x3c)}}),
         scene::Rect{rx, ry, rx + rw, ry + hh * f.p});
    const scene::Color band = hex(0xc8, 0xa9, 0x6a, 204);
    // The two bands mirror each other, each 1.5% of the height thick and starting 6% from its end.
    // They go over the fill and stay visible at any progress.
    fill(scene, band, scene::Rect{rx, ry + 0.06 * hh, rx + rw, ry + 0.075 * hh});
    fill(scene, band, scene::Rect{rx, ry + 0.925 * hh, rx + rw, ry + 0.94 * hh});
    scene.pop_layer();

    const std::uint32_t C = chapters(f);
    // The chapter's index from 0, where the ornament counts from 1. Of 7 chapters, f.p = 0.5 gives
    // 3, and f.p = 1 is capped at 6. C is at least 1, so C − 1 cannot wrap around.
    const std::uint32_t k = num::min(num::sat<std::uint32_t>(std::floor(f.p * C)), C - 1);
    const scene::Color tick = hex(0x1c, 0x10, 0x0c, 153);
    // Starts at 1 because the rail's own ends already mark the outer limits: 7 chapters need 6
    // ticks.
    for (std::uint32_t i = 1; i < C; ++i) {
        const double y = ry + hh * i / C;
        line(scene, tick, 1.4, rx, y, rx + rw, y);
    }
    // The marker points into the frame from the rail's inner edge.
    const double xe = right ? rx : rx + rw, dir = right ? -1.0 : 1.0;
    // The marker points at the middle of the current chapter and jumps when the chapter changes:
    // index 3 of 7 lies at 3.5 / 7, half way down.
    const double ym = ry + hh * (k + 0.5) / C;
    fill(scene, hex(0xe7, 0xd4, 0xa4),
         polygon({{xe, ym - 0.18 * rw}, {xe + dir * 0.5 * rw * (1 + 0.2 * f.pulse(4)), ym}, {xe, ym + 0.18 * rw}}));

    if (!f.show_text) return;
    const auto clock = f.lay_out(mm_ss(ctx.t), text::Align::Start, 0.7 * rw, 1, 0.02 * rw, f.W);
    // On the right the measured width is subtracted so that the clock ends level with the rail's
    // outer edge; on the left it starts there.
    draw_text(scene, clock, right ? rx + rw - clock.width : m, top ? ry - 0.6 * rw : ry + hh + 0.1 * rw,
              f.col("textColor"));
}

// ---- Quill arc ----------------------------------------------------------------------------

void draw_quill_arc(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = base_size(f, 40);
    const auto at = f.box(s, s);
    const double cx = at.x + 0.5 * s, cy = at.y + 0.62 * s, r = 0.46 * s;
    // Over the top of the centre, from 208.8° to 331.2°.
    const double a0 = 1.16 * kPi, ae = a0 + 0.68 * kPi * f.p;
    const scene::Color quill = f.col("quillColor");

    arc(scene, at_alpha8(f.col("trackColor"), 179), cx, cy, r, a0, 1.84 * kPi, 1.4);
    // Computed even at f.p = 0, because the clock is placed from the tip whether or not a stroke
    // is drawn.
    const auto tip = polar(cx, cy, r, ae);
    if (f.p > 0) {
        // Three concentric strokes of falling width and alpha. The outer reaches inwards to 0.021
        // · s and the inner outwards to 0.024 · s below the middle, both inside the main stroke's
        // 0.025 · s, so no gap shows between them.
        arc(scene, at_alpha8(quill, 242), cx, cy, r, a0, ae, 0.05 * s);
        arc(scene, at_alpha8(quill, 179), cx, cy, r + 0.035 * s, a0, ae, 0.028 * s);
        arc(scene, at_alpha8(quill, 128), cx, cy, r - 0.03 * s, a0, ae, 0.012 * s);
        const double rn = 0.03 * s * (1 + 0.4 * f.pulse(4));
        disc(scene, radial(tip.x, tip.y, 1.6 * rn, {{0, hex(0xfb, 0xf2, 0xff, 230)}, {1, at_alpha8(quill, 0)}}), tip.x,
             tip.y, 1.6 * rn);
        disc(scene, quill, tip.x, tip.y, 0.5 * rn);
    }

    if (f.show_text) {
        text_centred(scene, f, m_ss(ctx.t), 0.12 * s, 0.02 * s, s, tip.x, tip.y - 0.2 * s, f.col("textColor"));
    }
}

// ---- Pocket watch -------------------------------------------------------------------------

void draw_pocket_watch(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = base_size(f, 40);
    // The extra 18% of height makes room for the time below the case, which itself ends at 0.98 ·
    // s.
    const auto at = f.box(s, 1.18 * s);
    const double cx = at.x + 0.5 * s, cy = at.y + 0.52 * s, R = 0.46 * s;
    const scene::Color case_c = f.col("caseColor"), hand = f.col("handColor");

    // The crown and its ring go first, so the case painted next covers whatever part reaches into
    // it.
    disc(scene, case_c, cx, cy - R - 0.04 * s, 0.045 * s);
    arc(scene, case_c, cx, cy - R - 0.1 * s, 0.05 * s, 0, kTau, 0.018 * s);
    fill(scene,
         linear(cx - R, cy - R, cx + R, cy + R,
                {{0, hex(0xe6, 0xcd, 0x8e)}, {0.5f, case_c}, {1, hex(0x8a, 0x70, 0x38)}}),
         scene::Circle{{cx, cy}, R});
    // The face covers 86% of the radius and leaves the case visible as a rim.
    disc(scene, f.col("faceColor"), cx, cy, 0.86 * R);

    const scene::Color major = at_alpha8(hand, 230), minor = at_alpha8(hand, 128);
    for (int i = 0; i < 60; ++i) {
        const bool five = i % 5 == 0;
        // Marks start at 0.82 R and run inwards, every fifth one longer and thicker. Taking off a
        // quarter turn puts mark 0 at the top.
        radial_line(scene, five ? major : minor, five ? 1.6 : 0.7, cx, cy, 0.82 * R, five ? 0.72 * R : 0.77 * R,
                    kTau * i / 60 - kPi / 2);
    }

    // One turn of the hand for the whole song.
    const double th = kTau * f.p - kPi / 2;
    line(scene, hand, 0.016 * s, cx - 0.16 * R * std::cos(th), cy - 0.16 * R * std::sin(th),
         cx + 0.64 * R * std::cos(th), cy + 0.64 * R * std::sin(th));
    disc(scene, hand, cx, cy, 0.04 * R);

    // The second dot circles the sub-dial once per beat.
    const double sy = cy + 0.42 * R;
    arc(scene, at_alpha8(hand, 102), cx, sy, 0.16 * R, 0, kTau, 0.8);
    // Only the fraction of the beat count matters: at 2.25 beats the dot is a quarter turn past
    // the top, on the right. The dot runs on the ring drawn just above, with the same centre and
    // radius.
    const auto dot = polar(cx, sy, 0.16 * R, kTau * fract(f.beats) - kPi / 2);
    disc(scene, hex(0x9b, 0x1c, 0x2e), dot.x, dot.y, 0.025 * R * (1 + 0.5 * f.pulse(6)));

    if (f.show_text) {
        text_centred(scene, f, m_ss(ctx.t), 0.12 * s, 0.02 * s, s, cx, cy + R + 0.06 * s, f.col("textColor"));
    }
}

namespace {

// Rows are looked up by enumerator, so this order alone decides the order of the registry's
// entries.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kBookmarkRibbon], kBookmarkFields, draw_bookmark_ribbon},
    {kMeta[kPageOf], kPageFields, draw_page_of},
    {kMeta[kTimeToFinish], kFinishFields, draw_time_to_finish},
    {kMeta[kChapterOrnament], kOrnamentFields, draw_chapter_ornament},
    {kMeta[kReadingRibbon], kReadingFields, draw_reading_ribbon},
    {kMeta[kCandleBurn], kCandleFields, draw_candle_burn},
    {kMeta[kInkLine], kInkFields, draw_ink_line},
    {kMeta[kSpineFill], kSpineFields, draw_spine_fill},
    {kMeta[kQuillArc], kQuillFields, draw_quill_arc},
    {kMeta[kPocketWatch], kWatchFields, draw_pocket_watch},
};

}  // namespace

// Points into static storage, so the span stays valid after the call.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_book
