#include "component/templates/pack_quote.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_quote {

namespace {

using scene::Affine;
constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kBigQuotesTags[] = {"mood:elegant", "mood:focused", "energy:low", "format:podcast",
                                               "topic:story"};
constexpr std::string_view kSerifTags[] = {"mood:elegant", "mood:nostalgic", "energy:low", "format:podcast",
                                           "format:music"};
constexpr std::string_view kAttributionTags[] = {"mood:focused", "mood:elegant", "energy:low", "format:podcast",
                                                 "topic:story"};
constexpr std::string_view kSideBarsTags[] = {"mood:focused", "mood:elegant", "energy:mid", "format:podcast"};
constexpr std::string_view kLetterpressTags[] = {"mood:elegant", "mood:gritty", "energy:mid", "format:podcast",
                                                 "topic:luxury"};
constexpr std::string_view kItalicTags[] = {"mood:romantic", "mood:dreamy", "energy:low", "format:podcast",
                                            "format:music"};
constexpr std::string_view kEchoTags[] = {"mood:dreamy", "mood:mysterious", "energy:low", "format:podcast",
                                          "format:music"};
constexpr std::string_view kCardTags[] = {"mood:elegant", "mood:focused", "energy:low", "format:podcast"};
constexpr std::string_view kSpotlightTags[] = {"mood:uplifting", "mood:warm", "energy:mid", "format:podcast",
                                               "format:music"};
constexpr std::string_view kClosingTags[] = {"mood:elegant", "mood:melancholy", "energy:low", "format:podcast",
                                             "topic:story"};

constexpr std::array<MetaRow, 10> kRows{{
    {"qt-big-quotes", "Big Quotes",
     "Two oversized quotation marks fade in to flank the line, breathing softly on the beat. The classic "
     "pull-quote frame for podcast clips.",
     "Quote", "#e2b04a", kBigQuotesTags, "\u201c\u201d"},
    {"qt-serif-center", "Serif Center",
     "A slow, classy center fade where the letters gently track apart as they settle. Elegant and unhurried for "
     "reflective quotes.",
     "Quote", "#cbd5e1", kSerifTags, "quote"},
    {"qt-attribution-rule", "Attribution Rule",
     "The line fades up, then a short em-dash rule grows outward beneath it like a byline. Documentary and "
     "editorial.",
     "Quote", "#f59e0b", kAttributionTags, "\u2014"},
    {"qt-side-bars", "Side Bars",
     "Two vertical bars bracket the quote at its left and right edges, pulsing softly to the beat. Clean "
     "magazine pull-quote styling.",
     "Quote", "#38bdf8", kSideBarsTags, "|  |"},
    {"qt-letterpress", "Letterpress",
     "The line starts large and faint, then presses down into place over a dark inner-shadow duplicate. Tactile "
     "and premium.",
     "Quote", "#9ca3af", kLetterpressTags, "press"},
    {"qt-italic-drift", "Italic Drift",
     "Each letter leans and drifts with a faux-italic shear that breathes on the beat. Soft and literary for "
     "spoken-word quotes.",
     "Quote", "#c4b5fd", kItalicTags, "italic"},
    {"qt-echo-ghost", "Echo Ghost",
     "A faint, oversized copy of the line lingers behind the crisp one, slowly swelling apart on the beat. "
     "Atmospheric and cinematic.",
     "Quote", "#64748b", kEchoTags, "echo"},
    {"qt-card-rule", "Card Rule",
     "The quote sits inside a thin rounded card whose outline draws itself in around the text. Polished and "
     "contained for social cards.",
     "Quote", "#f8fafc", kCardTags, "card"},
    {"qt-spotlight-fade", "Spotlight Fade",
     "A soft spotlight sweeps across the line, lifting each letter from dim to bright as it passes. Motivational "
     "and warm.",
     "Quote", "#fcd34d", kSpotlightTags, "light"},
    {"qt-closing-mark", "Closing Mark",
     "The line fades up calmly, then on exit a single large quotation mark sweeps across and wipes it out. A "
     "decisive sign-off.",
     "Quote", "#fb7185", kClosingTags, "\u201d"},
}};

constexpr FieldRow kBigQuotesOwn[] = {
    slider_row("markScale", "Mark size", "Style", 1, 0.4, 2.2, 0.05),
    slider_row("markGap", "Mark gap", "Style", 40, 0, 220, 5),
    slider_row("breathe", "Beat breathe", "Motion", 0.05, 0, 0.25, 0.01),
    toggle_row("markFill", "Solid marks", true, "Style"),
};
constexpr FieldRow kSerifOwn[] = {
    slider_row("spread", "Letter spread", "Motion", 14, 0, 50, 1),
    slider_row("settle", "Settle frames", "Motion", 26, 6, 60, 1),
    slider_row("drift", "Idle drift", "Motion", 2, 0, 12, 0.5),
};
constexpr FieldRow kAttributionOwn[] = {
    slider_row("ruleWidth", "Rule width", "Style", 160, 30, 500, 10),
    slider_row("ruleGap", "Rule gap", "Style", 36, 0, 140, 2),
    slider_row("ruleWeight", "Rule weight", "Style", 3, 1, 10, 0.5),
};
constexpr FieldRow kSideBarsOwn[] = {
    slider_row("barWeight", "Bar weight", "Style", 6, 1, 24, 1),
    slider_row("barGap", "Bar gap", "Style", 34, 0, 160, 2),
    slider_row("pulse", "Beat pulse", "Motion", 0.35, 0, 1, 0.05),
};
constexpr FieldRow kLetterpressOwn[] = {
    slider_row("press", "Press scale", "Motion", 0.12, 0, 0.4, 0.01),
    slider_row("shadow", "Shadow depth", "Style", 4, 0, 16, 0.5),
    slider_row("shadowDark", "Shadow darkness", "Style", 0.55, 0, 1, 0.05),
};
constexpr FieldRow kItalicOwn[] = {
    slider_row("lean", "Lean angle", "Motion", 9, 0, 28, 1),
    slider_row("breathe", "Beat breathe", "Motion", 3, 0, 14, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};
constexpr FieldRow kEchoOwn[] = {
    slider_row("ghostScale", "Ghost scale", "Style", 1.35, 1, 2.2, 0.05),
    slider_row("ghostAlpha", "Ghost opacity", "Style", 0.22, 0, 0.6, 0.02),
    slider_row("diverge", "Beat diverge", "Motion", 0.12, 0, 0.5, 0.01),
};
constexpr FieldRow kCardOwn[] = {
    slider_row("pad", "Card padding", "Style", 48, 10, 160, 2),
    slider_row("radius", "Corner radius", "Style", 18, 0, 80, 1),
    slider_row("border", "Border weight", "Style", 2.5, 0.5, 8, 0.5),
};
constexpr FieldRow kSpotlightOwn[] = {
    slider_row("beam", "Beam width", "Motion", 0.35, 0.05, 1.0, 0.05),
    slider_row("dim", "Dim level", "Style", 0.3, 0, 0.8, 0.05),
    slider_row("speed", "Sweep speed", "Motion", 0.5, 0.1, 2.0, 0.1),
};
constexpr FieldRow kClosingOwn[] = {
    slider_row("markScale", "Mark size", "Style", 1.2, 0.4, 2.6, 0.05),
    slider_row("sweepStart", "Sweep start", "Motion", 0.7, 0.4, 0.95, 0.01),
    toggle_row("markFill", "Solid mark", true, "Style"),
};

constexpr auto kBigQuotesFields = kit::pack_fields("montserrat", false, "#e2b04a", kBigQuotesOwn);
constexpr auto kSerifFields = kit::pack_fields("poppins", false, "#cbd5e1", kSerifOwn);
constexpr auto kAttributionFields = kit::pack_fields("montserrat", false, "#f59e0b", kAttributionOwn);
constexpr auto kSideBarsFields = kit::pack_fields("montserrat", false, "#38bdf8", kSideBarsOwn);
constexpr auto kLetterpressFields = kit::pack_fields("poppins", false, "#9ca3af", kLetterpressOwn);
constexpr auto kItalicFields = kit::pack_fields("poppins", false, "#c4b5fd", kItalicOwn);
constexpr auto kEchoFields = kit::pack_fields("montserrat", false, "#64748b", kEchoOwn);
constexpr auto kCardFields = kit::pack_fields("montserrat", false, "#f8fafc", kCardOwn);
constexpr auto kSpotlightFields = kit::pack_fields("poppins", false, "#fcd34d", kSpotlightOwn);
constexpr auto kClosingFields = kit::pack_fields("montserrat", false, "#fb7185", kClosingOwn);

// ---- Shared steps -----------------------------------------------------------------

constexpr kit::LineLook kQuoteLook{1.1f, 0.015f};

// The usual entrance under the exit from 82 % of the line; not clamped.
double quote_opacity(const LineCtx& ctx) { return kit::entrance(ctx) * (1 - kit::exit_fade(ctx, 0.82)); }

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

double spring_at(const LineCtx& ctx, double frame, double damping, double stiffness, double frames) {
    return anim::spring({1, damping, stiffness, false}, frame, ctx.fps, frames);
}

// 0 below 0, v / knee up to the knee, 1 above it.
double fade_in(double v, double knee) { return v < 0 ? 0 : v <= knee ? v / knee : 1; }

// Frames per beat, at least 1.
double beat(const LineCtx& ctx) { return num::max(static_cast<double>(ctx.frames_per_beat), 1.0); }

scene::Color colour_at(const LineCtx& ctx, std::string_view key, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, key), opacity);
}

void draw_whole(scene::Scene& scene, const kit::LineBlock& block, const scene::Color& colour, double dy = 0) {
    kit::draw_block_moved(scene, block, colour, 0, dy);
}

// The line as the quote members lay it out.
kit::LineBlock sized_block(const LineCtx& ctx, kit::LineLook look) { return kit::sized_line(ctx, look).block; }

// A glyph's pivot: the middle of its advance on the baseline, in frame x.
double pivot_x(const kit::LineBlock& block, const text::PlacedGlyph& g) { return block.x + g.x + g.advance / 2; }

}  // namespace

// ---- The quote mark ---------------------------------------------------------------------

void draw_quote_mark(scene::Scene& scene, bool closing, bool filled, const scene::Color& colour, double x, double y,
                     double size) {
    const double l = size >= 0.1 ? size : 0.1;  // NaN fails the test too
    const double r = 0.42 * l;
    const double o = (closing ? -1 : 1) * 0.5 * l * 0.95;
    for (const double t : {x - o, x + o}) {
        scene::Path path;
        if (filled) {
            // A closing mark's comma: a round head above y (its top 0.975 r
            // up) and a tail below. The opening mark's is the same comma
            // turned half round about the middle of its height, its head below
            // and its tail rising, in the same box.
            const double dr = -r, mid = y + (0.95 * l - 0.975 * r) / 2;
            const auto at = [&](double px, double py) {
                return closing ? scene::Point{px, py} : scene::Point{2 * t - px, 2 * mid - py};
            };
            const auto curve = [&](scene::Path& p, scene::Point c1, scene::Point c2, scene::Point end) -> scene::Path& {
                const scene::Point a = at(c1.x, c1.y), b = at(c2.x, c2.y), e = at(end.x, end.y);
                return p.curve_to(a.x, a.y, b.x, b.y, e.x, e.y);
            };
            const scene::Point start = at(t + dr, y);
            path.move_to(start.x, start.y);
            curve(path, {t + dr, y - 1.3 * r}, {t - dr, y - 1.3 * r}, {t - dr, y});
            curve(path, {t - dr, y + 0.8 * r}, {t - 0.5 * dr, y + 0.95 * l - r}, {t - 0.2 * dr, y + 0.95 * l});
            curve(path, {t + 0.4 * dr, y + 1.2 * r}, {t + dr, y + 0.6 * r}, {t + dr, y});
            path.close();
            kit::fill_shape(scene, path, colour);
        } else {
            path.move_to(t + r, y)
                .curve_to(t + r, y - 1.33 * r, t - r, y - 1.33 * r, t - r, y)
                .curve_to(t - r, y + 1.33 * r, t + r, y + 1.33 * r, t + r, y);
            kit::stroke_shape(scene, path, 0.14 * l, colour);
        }
    }
}

// ---- Members ---------------------------------------------------------------------------

void draw_big_quotes(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double op = quote_opacity(ctx);
    if (!(op > 0)) return;
    const auto line = kit::sized_line(ctx, kQuoteLook);
    const double m = spring_at(ctx, ctx.frame_in_line, 20, 130, kit::entrance_frames(ctx.line_frames, 20));
    const double mo = num::clamp(fade_in(m, 0.7) * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0);
    const double f = ctx.frame_in_line;
    const double ms = (1 + number(ctx, "breathe") * std::sin(2 * kPi * f / beat(ctx))) * 0.55 * line.size *
                      number(ctx, "markScale");
    // The marks flank the text itself: the opening mark leads the first row
    // at the line's start (its right, where the line is read from the right)
    // and the closing one follows the last, at that row's top. Marks and text
    // are kept in the safe area together, sized for the marks' largest breath.
    const auto extent = kit::glyph_extent(line.block, line.glyphs);
    const auto rows = kit::row_extents(line.block, line.glyphs);
    const bool wrapped = rows.size() > 1 && rows.front() && rows.back();
    const bool from_right = kit::SweepAxis(line.block.width, line.glyphs).from_right();
    const double ahead = from_right ? -1 : 1;  // the way the line reads
    const double left = extent ? extent->left : line.block.x;
    const double right = extent ? extent->right : line.block.x + line.block.width;
    const double start = from_right ? (wrapped ? rows.front()->right : right) : (wrapped ? rows.front()->left : left);
    const double end = from_right ? (wrapped ? rows.back()->left : left) : (wrapped ? rows.back()->right : right);
    const double gap = number(ctx, "markGap");
    const double y = line.block.y + 0.45 * ms;
    const double y_close = wrapped ? line.block.y + line.block.layout->lines.back().top + 0.45 * ms : y;
    const bool filled = kit::config_flag(ctx.config, "markFill");
    const scene::Color colour = colour_at(ctx, "accentColor", 0.92 * mo);
    const double most = (1 + std::fabs(number(ctx, "breathe"))) * 0.55 * line.size * number(ctx, "markScale");
    const double reach = 0.95 * std::fabs(most);
    const auto mark_box = [&](double x, double at) {
        return scene::Rect{x - reach, at - 0.7 * reach, x + reach, at + 1.1 * reach};
    };
    const double open_x = start - ahead * (gap + most), close_x = end + ahead * (gap + most);
    const scene::Rect all = kit::united(kit::united(mark_box(open_x, line.block.y + 0.45 * most),
                                                    mark_box(close_x, y_close - 0.45 * ms + 0.45 * most)),
                                        kit::inked_box(line.block, line.glyphs));
    const scene::Affine fit = kit::fit_transform(all, kit::safe_area(ctx.width, ctx.height));
    const scene::Point open_at = fit.apply({start - ahead * (gap + ms), y}),
                       close_at = fit.apply({end + ahead * (gap + ms), y_close});
    draw_quote_mark(scene, false, filled, colour, open_at.x, open_at.y, fit.a * ms);
    draw_quote_mark(scene, true, filled, colour, close_at.x, close_at.y, fit.a * ms);
    kit::draw_block_fitted(scene, fit, line.block, colour_at(ctx, "textColor", op));
}

// The most Serif Center pulls a line in towards its centre, as a share of
// each glyph's distance from it.
constexpr double kMostPull = 0.08;

void draw_serif_center(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double e = kit::exit_fade(ctx, 0.84);
    const double f = ctx.frame_in_line;
    const double v = spring_at(ctx, f, 24, 120, num::max(number(ctx, "settle"), 1.0));
    const double op = num::clamp((1 - e) * fade_in(v, 0.6), 0.0, 1.0);
    if (!(op > 0)) return;
    const auto line = kit::sized_line(ctx, {1.15f, 0.015f});
    const double spread = number(ctx, "spread");
    const double track = v < 0 ? -spread : v > 1 ? 0 : -spread * (1 - v);
    const double count = num::max(static_cast<double>(line.glyphs.size()), 1.0);
    const double scale = v < 0 ? 0.96 : v > 1 ? 1 : 0.96 + 0.04 * v;
    const double half_box = num::max(line.block.width / 2, 1.0);
    // The pull grows with the glyph count, but a long line is drawn in no
    // tighter than kMostPull of its width, so that its words stay apart.
    const double unsettled = spread > 0 ? track / -spread : 0;
    const double pull = num::max(track / half_box * count * 0.06, -kMostPull * unsettled);
    const double drift = number(ctx, "drift");
    const double centre = ctx.width / 2.0;
    // The letters track in the pieces a reader reads: a mark stays on its
    // letter and a joined word keeps its joins, pulled in by its middle.
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, line.glyphs);
    std::vector<kit::GlyphPose> poses(line.glyphs.size());
    for (std::size_t i = 0; i < line.glyphs.size() && i < pieces.pivot.size(); ++i) {
        // Pulled towards the centre in proportion to distance and glyph count.
        const double dx = pull * (pivot_x(line.block, line.glyphs[i]) + pieces.pivot[i].x - centre);
        const double dy = 0.4 * drift * std::sin(kPi * f / beat(ctx) + 0.4 * static_cast<double>(i));
        poses[i] = {.dx = dx, .dy = dy, .sx = scale, .sy = scale, .opacity = op};
    }
    kit::pose_in_pieces(pieces, poses);
    kit::draw_posed(scene, line.block, line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}


// The attribution rule lies `ruleGap` below the rows, centred under them,
// and grows to `ruleWidth` once its spring is past 40 % of its travel (at
// least 20 frames); it fades with the line's exit. Its pixels shrink with a
// line set smaller to fit.
struct Rule {
    scene::Point centre;
    double half = 0, weight = 0, opacity = 0;
};

Rule rule_of(const LineCtx& ctx, const kit::LineBlock& block) {
    const double k = kit::set_ratio(block.size, kit::asked_size(ctx), 1);
    const double s3 = spring_at(ctx, ctx.frame_in_line, 22, 110, num::max(0.45 * ctx.line_frames, 20.0));
    const double grow = s3 < 0.4 ? 0 : s3 > 1 ? 1 : (s3 - 0.4) / 0.6;
    return {{block.x + block.width / 2, block.y + block.height + number(ctx, "ruleGap") * k},
            0.5 * number(ctx, "ruleWidth") * k * grow,
            number(ctx, "ruleWeight") * k,
            num::clamp(grow * (1 - kit::exit_fade(ctx, 0.86)), 0.0, 1.0)};
}

void rule_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph>,
              std::vector<scene::Rect>& out) {
    const Rule r = rule_of(ctx, block);
    if (!(r.opacity > 0)) return;
    const double w = std::fabs(r.weight) / 2;
    out.push_back({r.centre.x - r.half - w, r.centre.y - w, r.centre.x + r.half + w, r.centre.y + w});
}

void draw_attribution_rule(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double m = quote_opacity(ctx);
    if (!(m > 0)) return;
    kit::LineLook look = kQuoteLook;
    look.reach = kit::device_motion_reach(ctx, rule_box, sized_block, kQuoteLook);
    const auto line = kit::sized_line(ctx, look);
    const double rise = 24 * (1 - num::clamp(spring_at(ctx, ctx.frame_in_line, 20, 130, 16), 0.0, 1.0));
    draw_whole(scene, line.block, colour_at(ctx, "textColor", num::min(m, 1.0)), rise);
    const Rule r = rule_of(ctx, line.block);
    if (!(r.opacity > 0)) return;
    kit::stroke_shape(scene, scene::Line{{r.centre.x - r.half, r.centre.y}, {r.centre.x + r.half, r.centre.y}},
                      r.weight, colour_at(ctx, "accentColor", r.opacity));
}

// Side Bars: two accent bars `barGap` beside the words grow from the middle
// to the rows' height and pulse on the beat. Their pixels shrink with a line
// set smaller to fit.
struct SideBars {
    double left = 0, right = 0;  // their middles across
    double mid = 0, half_height = 0, weight = 0;
    double pulse = 1;
};
SideBars side_bars_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const double k = kit::set_ratio(block.size, kit::asked_size(ctx), 1);
    const double g = num::clamp(spring_at(ctx, ctx.frame_in_line, 20, 130, 16), 0.0, 1.0);
    SideBars b;
    b.pulse = 1 + number(ctx, "pulse") * kit::beat_envelope(ctx, 4);
    b.half_height = g * block.height / 2 + 0.12 * block.size * (b.pulse - 1);
    b.weight = number(ctx, "barWeight") * k;
    b.mid = block.y + block.height / 2;
    const double gap = number(ctx, "barGap") * k;
    // Beside the words' ink as well as their advances: a mark hung past a
    // row's last letter would otherwise stand under the bar.
    scene::Rect words = kit::words_box(block, glyphs);
    if (const auto ink = kit::line_ink(block, glyphs)) {
        words.x0 = num::min(words.x0, ink->x0);
        words.x1 = num::max(words.x1, ink->x1);
    }
    b.left = words.x0 - gap, b.right = words.x1 + gap;
    return b;
}

scene::Rect bar_at(const SideBars& b, double x) {
    return {x - b.weight / 2, b.mid - b.half_height, x + b.weight / 2, b.mid + b.half_height};
}

void side_bar_boxes(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<scene::Rect>& out) {
    const SideBars b = side_bars_of(ctx, block, glyphs);
    for (const double x : {b.left, b.right}) out.push_back(bar_at(b, x));
}

void draw_side_bars(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double op = quote_opacity(ctx);
    if (!(op > 0)) return;
    kit::LineLook look = kQuoteLook;
    look.reach = kit::device_motion_reach(ctx, side_bar_boxes, sized_block, kQuoteLook);
    const auto line = kit::sized_line(ctx, look);
    draw_whole(scene, line.block, colour_at(ctx, "textColor", op));
    const SideBars b = side_bars_of(ctx, line.block, line.glyphs);
    const scene::Color colour = colour_at(ctx, "accentColor", num::clamp(op * (0.7 + 0.3 * b.pulse), 0.0, 1.0));
    for (const double x : {b.left, b.right}) kit::fill_shape(scene, bar_at(b, x), colour);
}

// Letterpress: the line is pressed in from `press` more than its size about
// its middle, its shadow offset up and left by up to 0.4 × `shadow` as it
// settles: two copies of the line, the shadow's poses first.
double letterpress_entrance(const LineCtx& ctx) { return kit::entrance(ctx, {1, 22, 140, false}); }

void letterpress_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<kit::GlyphPose>& out) {
    const double v = letterpress_entrance(ctx);
    const double op = num::clamp((1 - kit::exit_fade(ctx, 0.84)) * fade_in(v, 0.5), 0.0, 1.0);
    const double w = num::clamp(v, 0.0, 1.0);
    const double press = 1 + (1 - w) * number(ctx, "press");
    const double offset = -0.4 * number(ctx, "shadow") * w;
    const scene::Point centre = kit::block_centre(block);
    std::vector<kit::GlyphPose> text;
    kit::poses_about(block, glyphs, centre, press, press, offset, offset, op * number(ctx, "shadowDark"), out);
    kit::poses_about(block, glyphs, centre, press, press, 0, 0, op, text);
    out.insert(out.end(), text.begin(), text.end());
}

void draw_letterpress(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double v = letterpress_entrance(ctx);
    if (!(num::clamp((1 - kit::exit_fade(ctx, 0.84)) * fade_in(v, 0.5), 0.0, 1.0) > 0)) return;
    const auto line = kit::sized_moving_block(ctx, kQuoteLook, letterpress_poses);
    std::vector<kit::GlyphPose> poses;
    letterpress_poses(ctx, line.block, line.glyphs, poses);
    const scene::Color shadow = scene::Color::rgb8(0, 0, 0), text = kit::config_color(ctx.config, "textColor");
    // Each glyph's shadow, then the glyph.
    const std::size_t n = line.glyphs.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::span<const text::PlacedGlyph> g = std::span<const text::PlacedGlyph>(line.glyphs).subspan(i, 1);
        kit::draw_posed(scene, line.block, g, std::span<const kit::GlyphPose>(poses).subspan(i, 1), shadow);
        kit::draw_posed(scene, line.block, g, std::span<const kit::GlyphPose>(poses).subspan(n + i, 1), text);
    }
}

// Italic Drift: a letter slides in from the left, sways with the beat by up
// to the breathe and leans about its place on the baseline.
constexpr double kSlide = 18;  // pixels a letter slides in from the left
constexpr double kDriftDamping = 20, kDriftStiffness = 130;
constexpr kit::LineLook kDriftLook{1.12f, 0.02f};

void italic_drift_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double e = kit::exit_fade(ctx, 0.84);
    if (!(e < 1)) return;
    const double lean = number(ctx, "lean") * kPi / 180;
    const double ratio = kit::set_ratio(block.size, kit::line_text_size(ctx), 1);
    const double f = ctx.frame_in_line;
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, 16);
    const double breathe = ratio * number(ctx, "breathe");
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double index = static_cast<double>(i);
        const double t = f - stagger.start(i);
        if (t < 0) continue;  // not started: its spring is not consulted
        const double v = spring_at(ctx, t, kDriftDamping, kDriftStiffness, 16);
        const double alpha = num::clamp((1 - e) * fade_in(v, 0.6), 0.0, 1.0);
        if (!(alpha > 0)) continue;
        const double wave = std::sin(2 * kPi * f / beat(ctx) + 0.3 * index);
        const double scale = v <= 1 ? 0.94 + 0.06 * v : 1;
        // A negative angle tips the tops to the left.
        out[i] = {.dx = v <= 1 ? -ratio * kSlide * (1 - v) + v * breathe * wave : v * breathe * wave,
                  .sx = scale,
                  .sy = scale,
                  .angle = -v * lean * (0.7 + 0.3 * wave),
                  .opacity = alpha};
    }
    // A letter leans with its marks about their middle, a joined word whole.
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
}

void draw_italic_drift(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    if (!(kit::exit_fade(ctx, 0.84) < 1)) return;
    kit::LineLook look = kDriftLook;
    look.reach = kit::motion_reach(ctx, italic_drift_poses, sized_block, kDriftLook);
    const auto line = kit::sized_line(ctx, look);
    std::vector<kit::GlyphPose> poses;
    italic_drift_poses(ctx, line.block, line.glyphs, poses);
    kit::draw_posed(scene, line.block, line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

void draw_echo_ghost(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double op = quote_opacity(ctx);
    if (!(op > 0)) return;
    const auto line = kit::sized_line(ctx, kQuoteLook);
    const double scale = number(ctx, "ghostScale") + number(ctx, "diverge") * kit::beat_envelope(ctx, 3);
    const double go = num::clamp(op * number(ctx, "ghostAlpha"), 0.0, 1.0);
    if (go > 0) {
        const scene::Point centre{ctx.width / 2.0, ctx.height / 2.0};
        const scene::Color ghost = colour_at(ctx, "accentColor", go);
        for (const auto& g : line.glyphs)
            kit::draw_glyph(scene, g, ghost, kit::glyph_scaled_about(line.block, g, centre, scale));
    }
    draw_whole(scene, line.block, colour_at(ctx, "textColor", op));
}

void draw_card_rule(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double op = quote_opacity(ctx);
    if (!(op > 0)) return;
    const auto line = kit::sized_line(ctx, {1.15f, 0.015f});
    // The outline starts after the first fifth of its growth and fades later than the text.
    const double w = num::clamp(spring_at(ctx, ctx.frame_in_line, 20, 130, 18), 0.0, 1.0);
    const double drawn = w >= 0.2 ? (w - 0.2) / 0.8 : 0;
    const double o = num::clamp(drawn * (1 - kit::exit_fade(ctx, 0.86)), 0.0, 1.0);
    // Card and text kept in the safe area at the card's full size; the card
    // is about the words, not the width the line was broken at.
    const double pad = number(ctx, "pad");
    const scene::Rect words = kit::words_box(line.block, line.glyphs);
    const double cx = (words.x0 + words.x1) / 2, cy = ctx.height / 2.0, half_w = words.width() / 2;
    const scene::Rect full{cx - (half_w + pad), cy - (line.block.height / 2 + pad), cx + (half_w + pad),
                           cy + (line.block.height / 2 + pad)};
    const scene::Affine fit =
        kit::fit_transform(kit::grown(full, std::fabs(number(ctx, "border")) / 2), kit::safe_area(ctx.width, ctx.height));
    if (o > 0) {
        const double stroke = num::clamp((0.75 + 0.25 * kit::beat_envelope(ctx, 4)) * o, 0.0, 1.0);
        const double s = 0.6 + 0.4 * w;
        const double hw = s * (half_w + pad);
        const double hh = s * (line.block.height / 2 + pad);
        const double radius = num::min(std::fabs(number(ctx, "radius")), num::min(std::fabs(hw), std::fabs(hh)));
        kit::stroke_fitted(scene, fit, scene::RoundedRect::make({cx - hw, cy - hh, cx + hw, cy + hh}, radius),
                           number(ctx, "border"), colour_at(ctx, "accentColor", stroke));
    }
    kit::draw_block_fitted(scene, fit, line.block, colour_at(ctx, "textColor", op));
}

void draw_spotlight_fade(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double m = quote_opacity(ctx);
    if (!(m > 0)) return;
    const auto line = kit::sized_line(ctx, {1.12f, 0.015f});
    // The beam sweeps the rows in reading order, once in 1 ÷ speed beats, or
    // faster where it would not have passed the last letter by three quarters
    // of the line; a letter it has passed stays lifted.
    const kit::ReadingPath path(line.glyphs, ctx.line.text);
    const double length = num::max(path.length(), 1.0);
    const double bw = num::max(number(ctx, "beam") * line.block.width, 1.0);
    const double bx = length * kit::reading_front(ctx, bw / length, number(ctx, "speed") / beat(ctx));
    const double dim = number(ctx, "dim");
    const anim::Rgb text = kit::config_rgb(ctx.config, "textColor");
    const anim::Rgb accent = kit::config_rgb(ctx.config, "accentColor");
    for (const auto& g : line.glyphs) {
        const double past = bx - path.at(g) * length;  // how far the beam's middle is past the letter
        const double beam = num::clamp(1 - std::fabs(past) / bw, 0.0, 1.0);
        const double light = past >= 0 ? 1 : beam;
        const double a = num::clamp(m * (dim + (1 - dim) * light), 0.0, 1.0);
        if (!(a > 0)) continue;
        kit::draw_glyph(scene, g, kit::at_opacity(kit::mix_rgb(text, accent, 0.6 * beam), a),
                        Affine::translate(line.block.x + g.x, line.block.y + g.y));
    }
}

void draw_closing_mark(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    // No exit fade: the text leaves only by being wiped.
    const double v = kit::entrance(ctx, {1, 22, 130, false});
    const double op = num::clamp(fade_in(v, 0.6), 0.0, 1.0);
    const double sweep = kit::exit_fade(ctx, number(ctx, "sweepStart"));
    if (!(op > 0) && !(sweep > 0)) return;
    const auto line = kit::sized_line(ctx, kQuoteLook);
    const double sx = line.block.x - line.size + sweep * (line.block.width + 2.0 * line.size);
    // The mark rides the wipe's edge behind the letters still to go.
    if (sweep > 0) {
        const double ms = 0.6 * line.size * number(ctx, "markScale");
        draw_quote_mark(scene, true, kit::config_flag(ctx.config, "markFill"),
                        colour_at(ctx, "accentColor", num::min(4 * sweep, 1.0)), sx, line.block.y + 0.45 * ms, ms);
    }
    if (op > 0) {
        // A letter goes whole, with its marks, as the mark passes its middle.
        const scene::Color colour = colour_at(ctx, "textColor", op);
        for (const kit::Piece& letter : kit::reading_letters(ctx.line.text, line.glyphs))
            if (line.block.x + letter.pivot.x >= sx)
                for (std::size_t i = letter.first; i <= letter.last; ++i) {
                    const auto& g = line.glyphs[i];
                    kit::draw_glyph(scene, g, colour, Affine::translate(line.block.x + g.x, line.block.y + g.y));
                }
    }
}

namespace {

constexpr TemplateMember kMembers[] = {
    {kRows[0], kBigQuotesFields, draw_big_quotes},
    {kRows[1], kSerifFields, draw_serif_center},
    {kRows[2], kAttributionFields, draw_attribution_rule},
    {kRows[3], kSideBarsFields, draw_side_bars},
    {kRows[4], kLetterpressFields, draw_letterpress},
    {kRows[5], kItalicFields, draw_italic_drift},
    {kRows[6], kEchoFields, draw_echo_ghost},
    {kRows[7], kCardFields, draw_card_rule},
    {kRows[8], kSpotlightFields, draw_spotlight_fade},
    {kRows[9], kClosingFields, draw_closing_mark},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_quote
