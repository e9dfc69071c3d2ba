#include "component/templates/pack_news.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_news {

namespace {

using scene::Rect;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kTickerTags[] = {"mood:focused", "mood:gritty", "energy:mid", "format:podcast",
                                            "topic:business"};
constexpr std::string_view kStampTags[] = {"mood:aggressive", "mood:epic", "energy:high", "format:podcast",
                                           "topic:business"};
constexpr std::string_view kBulletinTags[] = {"mood:focused", "mood:epic", "energy:mid", "format:podcast",
                                              "topic:business"};
constexpr std::string_view kPulseTags[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:podcast",
                                           "topic:business"};
constexpr std::string_view kDeckTags[] = {"mood:focused", "mood:elegant", "energy:mid", "format:podcast",
                                          "topic:business"};
constexpr std::string_view kBylineTags[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                            "topic:business"};
constexpr std::string_view kWireTags[] = {"mood:focused", "mood:gritty", "energy:mid", "format:podcast",
                                          "topic:tech"};
constexpr std::string_view kWipeTags[] = {"mood:focused", "mood:aggressive", "energy:high", "format:podcast",
                                          "topic:business"};
constexpr std::string_view kStatTags[] = {"mood:epic", "mood:aggressive", "energy:high", "format:podcast",
                                          "topic:business"};
constexpr std::string_view kSignOffTags[] = {"mood:nostalgic", "mood:melancholy", "energy:low", "format:podcast",
                                             "topic:retro"};

constexpr std::array<MetaRow, 10> kRows{{
    {"nw-ticker-slide", "Ticker Slide",
     "The line glides in horizontally along a footer-style bar, eases to center, then slides out the other side. "
     "Pure news-ticker motion for commentary and current-affairs.",
     "Newsroom", "#ef4444", kTickerTags, "BREAKING"},
    {"nw-headline-stamp", "Headline Stamp",
     "A bold uppercase line stamps in with one hard thunk and a tiny settle; an accent underline bar snaps in just "
     "after. Authoritative — built for video-essay headlines.",
     "Newsroom", "#f59e0b", kStampTags, "HEADLINE"},
    {"nw-bulletin-bar", "Bulletin Bar",
     "A thin full-width bar streaks open from a center point, then the text fades up over it. Clean special-report "
     "energy for podcasts and explainers.",
     "Newsroom", "#38bdf8", kBulletinTags, "BULLETIN"},
    {"nw-breaking-pulse", "Breaking Pulse",
     "The line sits beside a rounded accent tag with a lamp dot that pulses on every beat — the on-air 'LIVE' "
     "gesture. Urgent and rhythmic for breaking-news commentary.",
     "Newsroom", "#dc2626", kPulseTags, "LIVE"},
    {"nw-two-deck", "Two Deck",
     "The line is doubled: a dimmer 'deck' sits slightly below and behind the main line, the two arriving offset "
     "by a half-beat. Layered lower-third look for analysis pieces.",
     "Newsroom", "#a3e635", kDeckTags, "REPORT"},
    {"nw-byline-fade", "Byline Fade",
     "An understated lower-third: the text fades up while a hairline rule extends left-to-right beneath it. Quiet "
     "and credible — perfect for narration and bylines.",
     "Newsroom", "#94a3b8", kBylineTags, "byline"},
    {"nw-wire-type", "Wire Type",
     "Glyphs appear in quantized groups on each eighth-beat, with a block cursor riding the front of the feed. "
     "Reads like a live wire dispatch — great for breaking copy.",
     "Newsroom", "#22d3ee", kWireTags, "WIRE"},
    {"nw-segment-wipe", "Segment Wipe",
     "An accent-colored panel sweeps across the line; each glyph snaps to full as the wipe edge passes it. The "
     "classic segment-transition reveal for chaptered video essays.",
     "Newsroom", "#f97316", kWipeTags, "SEGMENT"},
    {"nw-stat-punch", "Stat Punch",
     "The line punches in scaling from 1.15 to 1.0 with a quick, subtle brightness flash toward the accent. The "
     "broadcast 'big number' reveal for data-driven commentary.",
     "Newsroom", "#facc15", kStatTags, "47%"},
    {"nw-sign-off", "Sign Off",
     "The line rises and holds, then on exit smoothly compresses vertically toward a single bright line — a slow "
     "CRT sign-off collapse. A graceful end-card for the close of a segment.",
     "Newsroom", "#e2e8f0", kSignOffTags, "GOODNIGHT"},
}};

constexpr FieldRow kTickerOwn[] = {
    slider_row("travel", "Slide distance", "Motion", 1.0, 0.3, 2.0, 0.05),
    slider_row("ease", "Ease frames", "Motion", 16, 4, 40, 1),
    toggle_row("showBar", "Footer bar", true, "Style"),
    slider_row("barHeight", "Bar height", "Style", 5.0, 0, 24, 0.5),
};
constexpr FieldRow kStampOwn[] = {
    slider_row("stampScale", "Stamp scale", "Motion", 1.18, 1.0, 1.6, 0.01),
    slider_row("settle", "Settle frames", "Motion", 9, 3, 24, 1),
    slider_row("underline", "Underline width", "Style", 8.0, 0, 28, 0.5),
};
constexpr FieldRow kBulletinOwn[] = {
    slider_row("barHeight", "Bar height", "Style", 7.0, 1, 30, 0.5),
    slider_row("openFrames", "Open frames", "Motion", 12, 4, 40, 1),
    slider_row("textDelay", "Text delay", "Motion", 0.4, 0, 0.9, 0.05),
};
constexpr FieldRow kPulseOwn[] = {
    slider_row("pulse", "Lamp pulse", "Motion", 0.5, 0, 1, 0.05),
    slider_row("tagSize", "Tag size", "Style", 1.0, 0.4, 2.0, 0.05),
    slider_row("sharp", "Pulse sharpness", "Motion", 4.0, 1, 10, 0.5),
};
constexpr FieldRow kDeckOwn[] = {
    slider_row("deckGap", "Deck offset", "Style", 0.32, 0, 0.9, 0.02),
    slider_row("deckDim", "Deck dimness", "Style", 0.4, 0.05, 1.0, 0.05),
    slider_row("rise", "Rise distance", "Motion", 40, 0, 140, 5),
};
constexpr FieldRow kBylineOwn[] = {
    slider_row("ruleFrames", "Rule draw frames", "Motion", 18, 4, 50, 1),
    slider_row("ruleWidth", "Rule thickness", "Style", 2.0, 0.5, 8.0, 0.5),
    slider_row("fadeRise", "Fade rise", "Motion", 14, 0, 60, 1),
};
constexpr FieldRow kWireOwn[] = {
    slider_row("groupSize", "Glyphs per tick", "Motion", 2, 1, 6, 1),
    slider_row("speed", "Type speed", "Motion", 1.0, 0.25, 3.0, 0.25),
    toggle_row("cursor", "Block cursor", true, "Style"),
};
constexpr FieldRow kWipeOwn[] = {
    slider_row("wipeFrames", "Wipe frames", "Motion", 16, 6, 50, 1),
    slider_row("edge", "Edge softness", "Motion", 0.18, 0.02, 0.6, 0.02),
    slider_row("panelWidth", "Panel width", "Style", 0.22, 0.05, 0.6, 0.02),
};
constexpr FieldRow kStatOwn[] = {
    slider_row("startScale", "Start scale", "Motion", 1.15, 1.0, 1.5, 0.01),
    slider_row("punchFrames", "Punch frames", "Motion", 12, 4, 30, 1),
    slider_row("flash", "Flash amount", "Style", 0.35, 0, 0.7, 0.05),
};
constexpr FieldRow kSignOffOwn[] = {
    slider_row("rise", "Entry rise", "Motion", 50, 0, 160, 5),
    slider_row("collapse", "Collapse start", "Motion", 0.78, 0.5, 0.95, 0.01),
    slider_row("lineGlow", "Collapse line", "Style", 1.0, 0, 1, 0.05),
};

constexpr auto kTickerFields = kit::pack_fields("oswald", true, "#ef4444", kTickerOwn);
constexpr auto kStampFields = kit::pack_fields("anton", true, "#f59e0b", kStampOwn);
constexpr auto kBulletinFields = kit::pack_fields("oswald", true, "#38bdf8", kBulletinOwn);
constexpr auto kPulseFields = kit::pack_fields("archivo", true, "#dc2626", kPulseOwn);
constexpr auto kDeckFields = kit::pack_fields("oswald", true, "#a3e635", kDeckOwn);
constexpr auto kBylineFields = kit::pack_fields("archivo", false, "#94a3b8", kBylineOwn);
constexpr auto kWireFields = kit::pack_fields("oswald", true, "#22d3ee", kWireOwn);
constexpr auto kWipeFields = kit::pack_fields("anton", true, "#f97316", kWipeOwn);
constexpr auto kStatFields = kit::pack_fields("archivo", true, "#facc15", kStatOwn);
constexpr auto kSignOffFields = kit::pack_fields("oswald", true, "#e2e8f0", kSignOffOwn);

// ---- Shared steps -----------------------------------------------------------------

// Below this a ramp's span counts as empty.
constexpr double kEpsilon = 2.220446049250313e-16;

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

// Frames per beat, at least 1.
double beat(const LineCtx& ctx) { return num::max(ctx.frames_per_beat, 1.0f); }

// The member's entrance spring at the line's frame, stretched to `frames`.
double spring(const LineCtx& ctx, double damping, double stiffness, double frames) {
    return kit::entrance(ctx, {1, damping, stiffness, false}, frames);
}

// A spring duration from a setting, at least one frame.
double frames_of(const LineCtx& ctx, std::string_view key) { return num::max(number(ctx, key), 1.0); }

scene::Color colour_at(const LineCtx& ctx, std::string_view key, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, key), opacity);
}

// The laid-out line with the centre of its block.
struct Desk {
    kit::SizedLine line;
    double cx = 0, cy = 0;
    const kit::LineBlock& block() const { return line.block; }
    double size() const { return line.size; }
    // The middle of the last row: a rule or bar goes below it, not through the rows above.
    double last_mid() const { return kit::row_span(line.block).last_mid; }
};

// A laid-out line at the desk.
Desk at_desk(kit::SizedLine line) {
    Desk d{std::move(line)};
    d.cx = d.block().x + d.block().width / 2;
    d.cy = d.block().y + d.block().height / 2;
    return d;
}

// Line height 1.05 unless the member says otherwise; `reach`: what the
// member draws past the rows (fit.h).
Desk desk(const LineCtx& ctx, float spacing, float line_height = 1.05f, kit::Reach reach = {}) {
    return at_desk(kit::sized_line(ctx, {line_height, spacing, reach}));
}

// The glyphs of a desk in their poses of `motion` on this frame, in `colour`.
void draw_posed(scene::Scene& scene, const LineCtx& ctx, const Desk& d, kit::Motion motion,
                const scene::Color& colour) {
    std::vector<kit::GlyphPose> poses;
    motion(ctx, d.block(), d.line.glyphs, poses);
    kit::draw_posed(scene, d.block(), d.line.glyphs, poses, colour);
}

kit::LineBlock desk_block(const LineCtx& ctx, kit::LineLook look) { return kit::sized_line(ctx, look).block; }

// A device's pixels at the size `block` is set at: fewer on a line set smaller to fit.
double device_pixels(const LineCtx& ctx, const kit::LineBlock& block, double pixels) {
    return pixels * kit::set_ratio(block.size, kit::asked_size(ctx), 1);
}

// The room a rule or bar drawn across the block (or the whole frame) under
// the rows takes: below them only, as a box of no width at the block's
// middle. Its width is the block's, which the layout already keeps inside
// the safe area, or the frame's, which no layout could.
Rect room_below(const kit::LineBlock& block, const Rect& device) {
    const double x = kit::block_centre(block).x;
    return {x, device.y0, x, device.y1};
}

}  // namespace

// ---- Members ---------------------------------------------------------------------------

// The glyphs of `d` moved across by `dx` that the ticker's window (the safe
// area) holds back: a piece (a letter with its marks, a joined word) shows
// only once it and every piece read before it on its row have come in past
// the window's edge (its left edge for a line gliding in from the left,
// `from_left`), so that a run set the other way inside the line (digits, a
// Latin word in a Hebrew line) comes in with its start, not its end first.
// The pieces read after one wait until its lead's ink is half past the
// edge: a sliver of a time's first digit does not let the rest show whole.
// Empty where no piece that has come in is held.
std::vector<bool> held_by_the_window(const LineCtx& ctx, const Desk& d, double dx, const Rect& window,
                                     bool from_left) {
    const auto& glyphs = d.line.glyphs;
    auto pieces = kit::reading_pieces(ctx.line.text, glyphs);
    std::sort(pieces.begin(), pieces.end(), [](const kit::Piece& a, const kit::Piece& b) { return a.read < b.read; });
    std::vector<bool> held(glyphs.size(), false);
    std::map<std::uint32_t, bool> in_so_far;  // by row: every piece read so far has come in
    bool any = false;
    for (const kit::Piece& p : pieces) {
        // A piece has come in once the glyph read first in it has (a joined
        // word read against the glide shows whole, not its end first).
        const auto ink_of = [&](std::size_t i) {
            return i < glyphs.size() ? kit::glyph_ink(d.block(), glyphs[i]) : std::nullopt;
        };
        const auto come_in = [&](const Rect& ink) { return from_left ? ink.x1 + dx > window.x0 : ink.x0 + dx < window.x1; };
        const auto half_in = [&](const Rect& ink) {
            const double middle = (ink.x0 + ink.x1) / 2 + dx;
            return from_left ? middle > window.x0 : middle < window.x1;
        };
        bool inked = false, seen = false;  // some of its ink, and some inside the window
        for (std::size_t i = p.first; i <= p.last; ++i)
            if (const auto ink = ink_of(i)) inked = true, seen = seen || come_in(*ink);
        if (!inked) continue;
        const auto lead = ink_of(p.lead);
        // The piece shows as its lead crosses the edge; those read after it
        // wait until its lead is half past it.
        bool& before_in = in_so_far.emplace(glyphs[p.first].row, true).first->second;
        const bool shown = before_in && (lead ? come_in(*lead) : seen);
        before_in = before_in && (lead ? half_in(*lead) : seen);
        for (std::size_t i = p.first; i <= p.last && i < glyphs.size(); ++i) held[i] = !shown;
        any = any || (!shown && seen);
    }
    if (!any) held.clear();
    return held;
}

void draw_ticker_slide(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = spring(ctx, 20, 130, frames_of(ctx, "ease"));
    const double e = kit::exit_fade(ctx, 0.82);
    const double opacity = kit::glyph_opacity(s, 0.35, e);
    if (!(opacity > 0)) return;
    const Desk d = desk(ctx, 0.02f);
    // The line glides in with its start leading: from the right, or from the
    // left for a line read from the right, so that its first word shows
    // first; it slides out the other side.
    const bool from_left = kit::SweepAxis(d.block().width, d.line.glyphs).from_right();
    const double ahead = from_left ? -1 : 1;
    const double travel = ahead * number(ctx, "travel") * ctx.width;
    const double shift = s < 0 ? travel : s <= 1 ? travel * (1 - s) : 0;
    const double bar = number(ctx, "barHeight");
    if (kit::config_flag(ctx.config, "showBar") && bar > 0) {
        const double top = d.last_mid() + 0.62 * d.size();
        kit::fill_shape(scene, Rect{0, top, static_cast<double>(ctx.width), top + bar},
                        colour_at(ctx, "accentColor", num::min(0.9 * opacity, 1.0)));
    }
    // The ticker shows through the safe area as through a window: the line
    // glides in past one edge and slides out past the other, and no letter
    // is read past it.
    const Rect window = kit::safe_area(ctx.width, ctx.height);
    const double dx = shift - e * travel;
    scene.push_layer(scene::BlendMode{}, 1.0f, scene::Affine::identity(), window);
    const auto held = held_by_the_window(ctx, d, dx, window, from_left);
    if (held.empty()) {
        kit::draw_block_moved(scene, d.block(), colour_at(ctx, "textColor", opacity), dx, 0);
    } else {
        std::vector<kit::GlyphPose> poses(held.size());
        for (std::size_t i = 0; i < held.size(); ++i) poses[i] = {.dx = dx, .opacity = held[i] ? 0 : opacity};
        kit::draw_posed(scene, d.block(), d.line.glyphs, poses, colour_at(ctx, "textColor", 1));
    }
    scene.pop_layer();
}

// The stamp: its spring, and the underline's place below the last row's
// middle, in ems, once the stamp has settled.
double stamp_spring(const LineCtx& ctx) { return spring(ctx, 11, 220, frames_of(ctx, "settle")); }
constexpr double kStampUnderline = 0.66;
constexpr float kStampLineHeight = 1.05f;

// The line starts at the stamp scale and shrinks to 1, where it holds while
// the spring overshoots.
double stamp_scale(const LineCtx& ctx, double s) {
    const double stamp = number(ctx, "stampScale");
    return num::max(s < 0 ? stamp : stamp + num::min(s, 1.0) * (1 - stamp), 0.05);
}

void stamp_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<kit::GlyphPose>& out) {
    const double s = stamp_spring(ctx);
    const double k = stamp_scale(ctx, s);
    kit::poses_about(block, glyphs, kit::block_centre(block), k, k, 0, 0,
                     kit::glyph_opacity(s, 0.3, kit::exit_fade(ctx, 0.84)), out);
}

// The underline under the rows of `block` on the frame of `ctx`, none
// while it is not drawn: it snaps in once the spring passes 0.55, below the
// last row as the stamp scales it about the block's middle, clear of the ink
// that hangs below the rows.
std::optional<Rect> stamp_underline(const LineCtx& ctx, const kit::LineBlock& block,
                                    std::span<const text::PlacedGlyph> glyphs) {
    const double s = stamp_spring(ctx);
    const double underline = number(ctx, "underline");
    if (!(underline > 0) || !(s >= 0.55)) return std::nullopt;
    const double r = s <= 1 ? (s - 0.55) / 0.45 : 1;
    if (!(r > 0)) return std::nullopt;
    const double k = stamp_scale(ctx, s);
    const scene::Point c = kit::block_centre(block);
    auto ink = kit::line_ink(block, glyphs);
    if (ink) ink = kit::scaled_box(*ink, c, k, k);
    const double half = block.width / 2 * r;
    const double top = kit::below_ink(c.y + k * (kit::row_span(block).last_mid - c.y) + kStampUnderline * block.size,
                                      0, ink, kit::ink_clearance(k * block.size));
    return Rect{c.x - half, top, c.x + half, top + device_pixels(ctx, block, underline)};
}

// The underline's room past the rows as the stamp scales them, whose own
// room the stamp's motion keeps: its box scaled back about the block's middle.
void stamp_underline_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                         std::vector<Rect>& out) {
    const auto bar = stamp_underline(ctx, block, glyphs);
    if (!bar) return;
    const double k = stamp_scale(ctx, stamp_spring(ctx));
    out.push_back(room_below(block, kit::scaled_box(*bar, kit::block_centre(block), 1 / k, 1 / k)));
}

void draw_headline_stamp(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = stamp_spring(ctx);
    const double opacity = kit::glyph_opacity(s, 0.3, kit::exit_fade(ctx, 0.84));
    if (!(opacity > 0)) return;
    kit::LineLook look{kStampLineHeight, 0.03f};
    look.reach = kit::device_motion_reach(ctx, stamp_underline_box, desk_block, look);
    const Desk d = at_desk(kit::sized_moving_block(ctx, look, stamp_poses));
    draw_posed(scene, ctx, d, stamp_poses, kit::config_color(ctx.config, "textColor"));
    if (const auto bar = stamp_underline(ctx, d.block(), d.line.glyphs))
        kit::fill_shape(scene, *bar, colour_at(ctx, "accentColor", opacity));
}

// The bar lies this many ems below the last row's middle, as tall as its setting.
constexpr double kBulletinBar = 0.62;
constexpr float kBulletinLineHeight = 1.05f;

double bulletin_spring(const LineCtx& ctx) { return spring(ctx, 22, 150, frames_of(ctx, "openFrames")); }

// The bar on the frame of `ctx` under the rows of `block`: streaking open
// inside the safe area, then across the whole frame once its ends reach the
// margin.
Rect bulletin_bar(const LineCtx& ctx, const kit::LineBlock& block) {
    const double open = num::clamp(bulletin_spring(ctx), 0.0, 1.0);
    const double mid = ctx.width / 2.0, top = kit::row_span(block).last_mid + kBulletinBar * block.size;
    const double half = mid * open > mid - kit::safe_margin(ctx.width, ctx.height) ? mid : mid * open;
    return {mid - half, top, mid + half, top + device_pixels(ctx, block, number(ctx, "barHeight"))};
}

void bulletin_bar_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph>,
                      std::vector<Rect>& out) {
    out.push_back(room_below(block, bulletin_bar(ctx, block)));
}

// The text fades up over the bar once its spring passes the delay, rising
// the last 18 pixels into place.
struct BulletinText {
    double alpha = 0, shift = 0;
};
BulletinText bulletin_text(const LineCtx& ctx) {
    const double v = num::clamp(1 - kit::exit_fade(ctx, 0.82), 0.0, 1.0);
    const double s = bulletin_spring(ctx);
    const double t = number(ctx, "textDelay");
    if (s < t) return {};
    const double end = num::min(t + 0.45, 1.0);
    const double r = s > end ? 1 : end - t < kEpsilon ? 0 : (s - t) / (end - t);
    return {num::clamp(v * r, 0.0, 1.0), s > 1 ? 0 : 1 - t < kEpsilon ? 18 : 18 * (1 - (s - t) / (1 - t))};
}

void bulletin_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    const BulletinText text = bulletin_text(ctx);
    kit::moved_poses(glyphs, 0, text.shift, text.alpha, out);
}

void draw_bulletin_bar(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double v = num::clamp(1 - kit::exit_fade(ctx, 0.82), 0.0, 1.0);
    if (!(v > 0)) return;
    kit::LineLook look{kBulletinLineHeight, 0.02f};
    look.reach = kit::device_motion_reach(ctx, bulletin_bar_box, desk_block, look);
    const Desk d = at_desk(kit::sized_line(ctx, kit::moving_block_look(ctx, look, bulletin_poses, desk_block)));
    kit::fill_shape(scene, bulletin_bar(ctx, d.block()), colour_at(ctx, "accentColor", num::min(0.95 * v, 1.0)));
    const BulletinText text = bulletin_text(ctx);
    if (!(text.alpha > 0)) return;
    kit::draw_block_moved(scene, d.block(), colour_at(ctx, "textColor", text.alpha), 0, text.shift);
}

void draw_breaking_pulse(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    // Not clamped: the tag's alpha reads the overshoot.
    const double o = kit::entrance(ctx) * (1 - kit::exit_fade(ctx, 0.82));
    if (!(o > 0)) return;
    const double a = num::min(o, 1.0);
    const Desk d = desk(ctx, 0.02f);
    const double env = kit::beat_envelope(ctx, number(ctx, "sharp"));
    const double h = 0.34 * d.size() * number(ctx, "tagSize");
    // Beside the first row's text, level with it; tag, lamp and text kept in
    // the safe area together.
    const auto rows = kit::row_extents(d.block(), d.line.glyphs);
    const bool wrapped = rows.size() > 1 && rows.front();
    const double ty = (wrapped ? kit::row_mid(d.block(), 0) : d.cy) - 0.18 * d.size();
    const scene::Rect text = kit::text_box(d.block(), d.line.glyphs);
    const double xl = (wrapped ? rows.front()->left : text.x0) - 0.22 * d.size() - 1.7 * h;
    const double xr = xl + 1.7 * h;
    const double lamp_most = num::max((1 + std::fabs(number(ctx, "pulse"))) * 0.26 * std::fabs(h), 0.5);
    const scene::Rect tag{num::min(xl, xl + h / 2 - lamp_most), ty - num::max(std::fabs(h) / 2, lamp_most),
                          xr, ty + num::max(std::fabs(h) / 2, lamp_most)};
    const scene::Affine fit = kit::fit_transform(kit::united(tag, text), kit::safe_area(ctx.width, ctx.height));
    kit::draw_block_fitted(scene, fit, d.block(), colour_at(ctx, "textColor", a));
    const double radius = num::min(std::fabs(0.28 * h), num::min(std::fabs(xr - xl), std::fabs(h)) / 2);
    kit::fill_fitted(scene, fit, scene::RoundedRect::make({xl, ty - h / 2, xr, ty + h / 2}, radius),
                     colour_at(ctx, "accentColor", num::clamp(o * (0.5 + 0.5 * env), 0.0, 1.0)));
    const double lamp = num::max((1 + env * number(ctx, "pulse")) * 0.26 * h, 0.5);
    kit::fill_fitted(scene, fit, scene::Circle{{xl + h / 2, ty}, lamp},
                     scene::Color::rgb8(255, 255, 255).with_alpha(kit::quantize_opacity(a)));
}

// How much further apart, in ems, the rows of `line` must be set so that
// each row's deck, `drop` ems below it, keeps clear of the next row's ink.
double deck_short_by(const kit::LineBlock& block, double drop) {
    const double size = block.size;
    if (!(size > 0)) return 0;
    const auto glyphs = block.layout.glyphs();
    double most = 0;
    const auto rows = static_cast<std::uint32_t>(block.layout->lines.size());
    for (std::uint32_t r = 0; r + 1 < rows; ++r) {
        const auto ink = kit::row_ink(block, glyphs, r), next = kit::row_ink(block, glyphs, r + 1);
        if (ink && next)
            most = num::max(most, (ink->y1 + drop * size + kit::ink_clearance(size) - next->y0) / size);
    }
    return most;
}

// The line, and on a wrapped line each row with room below it for its own
// deck: `deckGap` more between the rows, and more where a row's ink (a
// descender, a mark below) would bring its deck onto the next row's ink (a
// stacked accent above); the deck is faint, so the room the motion keeps
// for the letters read does not count it.
kit::SizedLine deck_line(const LineCtx& ctx, kit::LineLook look) {
    auto line = kit::sized_line(ctx, look);
    if (line.block.layout->lines.size() < 2) return line;
    const double drop = num::max(number(ctx, "deckGap"), 0.0);
    const auto at = [&](float line_height) {
        kit::LineLook set = look;
        set.line_height = line_height;
        return set;
    };
    look.line_height = kit::rows_set_apart(
        look.line_height + static_cast<float>(drop),
        [&](float line_height) { return kit::sized_line(ctx, at(line_height)).block; },
        [&](const kit::LineBlock& block) { return deck_short_by(block, drop); });
    return kit::sized_line(ctx, look);
}
kit::LineBlock deck_block(const LineCtx& ctx, kit::LineLook look) { return deck_line(ctx, look).block; }

// The dimmer echo deck sits `deckGap` ems below the main one and arrives
// first; the main deck starts half a beat later. Both rise into place.
struct Decks {
    double echo = 0, echo_dy = 0;
    double main = 0, main_dy = 0;
};
Decks decks(const LineCtx& ctx, double size) {
    const double v = 1 - kit::exit_fade(ctx, 0.82);
    const double rise = number(ctx, "rise");
    const auto appear = [](double x) { return num::clamp(2 * x, 0.0, 1.0); };
    const auto lift = [rise](double x) { return rise * (1 - num::clamp(x, 0.0, 1.0)); };
    const anim::SpringConfig config{1, 16, 150, false};
    const double sa = kit::entrance(ctx, config, 14);
    Decks out;
    out.echo = num::clamp(v * appear(sa) * number(ctx, "deckDim"), 0.0, 1.0);
    out.echo_dy = number(ctx, "deckGap") * size + lift(sa);
    const double late = ctx.frame_in_line - 0.5 * beat(ctx);
    if (late < 0) return out;
    const double sb = anim::spring(config, late, ctx.fps, 14);
    if (sb < 0) return out;
    out.main = num::clamp(v * appear(sb), 0.0, 1.0);
    out.main_dy = lift(sb);
    return out;
}

// The echo's glyphs, then the main deck's.
void deck_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::vector<kit::GlyphPose>& out) {
    const Decks d = decks(ctx, block.size);
    out.assign(glyphs.size(), {.dy = d.echo_dy, .opacity = d.echo});
    out.insert(out.end(), glyphs.size(), {.dy = d.main_dy, .opacity = d.main});
}

void draw_two_deck(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    if (!(1 - kit::exit_fade(ctx, 0.82) > 0)) return;
    const Desk d = at_desk(deck_line(ctx, kit::moving_block_look(ctx, {1.05f, 0.02f}, deck_poses, deck_block)));
    const Decks deck = decks(ctx, d.size());
    if (deck.echo > 0)
        kit::draw_block_moved(scene, d.block(), colour_at(ctx, "accentColor", deck.echo), 0, deck.echo_dy);
    if (deck.main > 0) kit::draw_block_moved(scene, d.block(), colour_at(ctx, "textColor", deck.main), 0, deck.main_dy);
}

// The rule lies this many ems below the last row's middle, half its thickness past that.
constexpr double kBylineRule = 0.7;
constexpr float kBylineLineHeight = 1.1f;

double byline_spring(const LineCtx& ctx) { return spring(ctx, 24, 120, frames_of(ctx, "ruleFrames")); }

// The text fades up, rising the last of `fadeRise` into place.
struct BylineText {
    double alpha = 0, shift = 0;
};
BylineText byline_text(const LineCtx& ctx) {
    const double v = num::clamp(1 - kit::exit_fade(ctx, 0.85), 0.0, 1.0);
    const double s = byline_spring(ctx);
    const double r = s < 0.1 ? 0 : s <= 0.8 ? (s - 0.1) / 0.7 : 1;
    const double rise = number(ctx, "fadeRise");
    return {num::clamp(v * r, 0.0, 1.0), s < 0.1 ? rise : s > 1 ? 0 : rise * (1 - (s - 0.1) / 0.9)};
}

void byline_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<kit::GlyphPose>& out) {
    const BylineText text = byline_text(ctx);
    kit::moved_poses(glyphs, 0, text.shift, text.alpha, out);
}

// The rule under the rows of `block` on the frame of `ctx`, none before it
// starts: it extends left to right beneath them, and keeps clear of the ink
// it runs under (descenders and marks below the last row) where the text
// stands on this frame, rising into place.
struct BylineRule {
    scene::Line line;
    double width = 0;  // the stroke's, drawn with round caps
    Rect box() const { return kit::grown({line.p0.x, line.p0.y, line.p1.x, line.p1.y}, width / 2); }
};
std::optional<BylineRule> byline_rule(const LineCtx& ctx, const kit::LineBlock& block,
                                      std::span<const text::PlacedGlyph> glyphs) {
    const double p = num::clamp(byline_spring(ctx), 0.0, 1.0);
    if (!(p > 0)) return std::nullopt;
    const double w = block.width, width = device_pixels(ctx, block, number(ctx, "ruleWidth"));
    const double xs = block.x + w / 2 - 0.46 * w;
    double y = kit::row_span(block).last_mid + kBylineRule * block.size;
    if (auto ink = kit::ink_across(block, glyphs, {xs, xs + 0.92 * w})) {
        const double shift = byline_text(ctx).shift;
        ink->y0 += shift, ink->y1 += shift;
        y = kit::below_ink(y, std::fabs(width) / 2, ink, kit::ink_clearance(block.size));
    }
    return BylineRule{{{xs, y}, {xs + 0.92 * w * p, y}}, width};
}

void byline_rule_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<Rect>& out) {
    if (const auto rule = byline_rule(ctx, block, glyphs)) out.push_back(room_below(block, rule->box()));
}

void draw_byline_fade(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double v = num::clamp(1 - kit::exit_fade(ctx, 0.85), 0.0, 1.0);
    if (!(v > 0)) return;
    kit::LineLook look{kBylineLineHeight, 0.01f};
    look.reach = kit::device_motion_reach(ctx, byline_rule_box, desk_block, look);
    const Desk d = at_desk(kit::sized_line(ctx, kit::moving_block_look(ctx, look, byline_poses, desk_block)));
    if (const auto rule = byline_rule(ctx, d.block(), d.line.glyphs))
        kit::stroke_shape(scene, rule->line, rule->width, colour_at(ctx, "accentColor", v));
    const BylineText text = byline_text(ctx);
    if (!(text.alpha > 0)) return;
    kit::draw_block_moved(scene, d.block(), colour_at(ctx, "textColor", text.alpha), 0, text.shift);
}

// The wire's block cursor, this many ems wide.
constexpr double kCursorWidth = 0.12;

// Wire Type: a group of glyphs is typed every eighth of a beat ÷ speed,
// faster where the last group would come in too late, behind a blinking
// block cursor.
double wire_shown(const LineCtx& ctx, std::size_t glyphs) {
    const double n = static_cast<double>(glyphs);
    const double group = num::max(number(ctx, "groupSize"), 1.0);
    const double per_tick = beat(ctx) / (8 * num::max(number(ctx, "speed"), 1e-6));
    const auto groups = num::sat<std::size_t>(std::ceil(num::max(n, 1.0) / group));
    return std::trunc(group * static_cast<double>(kit::typed_count(ctx, per_tick, groups)));
}

// The cursor: on the side where the next glyph due comes (the glyphs are
// typed in reading order), beyond the ink typed on its row, or past the last
// glyph read once all are shown; at the block's middle without glyphs.
Rect wire_cursor(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const double n = static_cast<double>(glyphs.size()), shown = wire_shown(ctx, glyphs.size());
    const double size = block.size, width = kCursorWidth * size;
    double x = block.x + block.width / 2, y = block.y + block.height / 2;
    if (!glyphs.empty()) {
        const kit::ReadingOrder order(glyphs);
        const std::vector<std::size_t> lead = kit::letter_leads(ctx.line.text, glyphs);
        const std::size_t typed_count = num::sat<std::size_t>(num::min(shown, n));
        const std::size_t due = num::min(typed_count, glyphs.size() - 1);
        std::vector<text::PlacedGlyph> typed;
        const text::PlacedGlyph* next = &glyphs.back();
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (order[lead[i]] < typed_count) typed.push_back(glyphs[i]);
            if (order[i] == due) next = &glyphs[i];
        }
        const bool leftwards = kit::ReadingPath(glyphs).leftwards(next->row);
        const bool before = shown < n;  // the cursor stands in the next glyph's place, else past it
        const auto ink = kit::row_ink(block, typed, next->row);
        y = kit::row_mid(block, next->row);
        if (leftwards) {
            x = block.x + next->x + (before ? next->advance : 0) - width;
            if (ink) x = num::min(x, ink->x0 - width);
        } else {
            x = kit::right_of_ink(block.x + next->x + (before ? 0 : next->advance), ink, 0);
        }
    }
    return Rect::from_xywh(x, y - 0.31 * size, width, 0.62 * size);
}

void wire_cursor_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<Rect>& out) {
    if (kit::config_flag(ctx.config, "cursor")) out.push_back(wire_cursor(ctx, block, glyphs));
}

void draw_wire_type(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    // Not clamped, as the Breaking Pulse opacity.
    const double o = kit::entrance(ctx) * (1 - kit::exit_fade(ctx, 0.82));
    if (!(o > 0)) return;
    const kit::LineLook look{1.05f, 0.02f};
    const Desk d = desk(ctx, 0.02f, 1.05f, kit::device_motion_reach(ctx, wire_cursor_box, desk_block, look));
    const auto& glyphs = d.line.glyphs;
    const double limit = num::min(num::max(static_cast<double>(glyphs.size()), 1.0), wire_shown(ctx, glyphs.size()));
    const scene::Color colour = colour_at(ctx, "textColor", num::min(o, 1.0));
    // A glyph is typed with its letter (a vowel sign written before its consonant too).
    const kit::ReadingOrder order(glyphs);
    const std::vector<std::size_t> lead = kit::letter_leads(ctx.line.text, glyphs);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (static_cast<double>(order[lead[i]]) < limit)
            kit::draw_glyph_pivot(scene, d.block(), glyphs[i], colour, 0, 0, 1, 1, 0, 0, 0);
    if (!kit::config_flag(ctx.config, "cursor")) return;
    const double period = beat(ctx) / 2;
    const double blink = std::fmod(static_cast<double>(ctx.frame_in_line), period) / period < 0.5 ? 1 : 0.25;
    kit::fill_shape(scene, wire_cursor(ctx, d.block(), glyphs), colour_at(ctx, "accentColor", num::min(blink * o, 1.0)));
}

void draw_segment_wipe(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double v = num::clamp(1 - kit::exit_fade(ctx, 0.82), 0.0, 1.0);
    if (!(v > 0)) return;
    const double s = spring(ctx, 24, 130, frames_of(ctx, "wipeFrames"));
    const Desk d = desk(ctx, 0.03f);
    const double w = d.block().width;
    const double p = num::clamp(s, 0.0, 1.0);
    const double soft = num::max(number(ctx, "edge") * w, 1.0);
    // The wipe runs on until its soft edge has passed the last letter, which
    // on a row as wide as the block lies within `soft` of its end.
    // It runs from the line's start: from the right on a right-to-left line.
    const kit::SweepAxis axis(w, d.line.glyphs);
    const double along = p * axis.reach(d.line.glyphs, soft);
    const double xe = d.block().x + axis.x_at(along);
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    // A letter snaps in whole, with its marks (a vowel sign written before
    // its consonant too), as the edge passes its middle, and a row's letters
    // in reading order: a run set against the wipe (digits in a Hebrew row,
    // an Arabic row under a Spanish one) shows once the edge has passed its
    // far end.
    const std::vector<double> letters = axis.letters_along(ctx.line.text, d.line.glyphs);
    for (std::size_t i = 0; i < d.line.glyphs.size(); ++i) {
        const auto& g = d.line.glyphs[i];
        const double c = letters[i];
        const double t = along < c ? 0 : along > c + soft ? 1 : (along - c) / soft;
        const double alpha = num::min(v * t, 1.0);
        if (alpha > 0) kit::draw_glyph_pivot(scene, d.block(), g, kit::at_opacity(text, alpha), 0, 0, 1, 1, 0, 0, 0);
    }
    if (!(p < 1)) return;
    const double q = p < 0.9 ? 1 : 1 - (p - 0.9) / 0.1;
    const kit::RowSpan rows = kit::row_span(d.block());
    // The panel trails the wipe's edge, on the side already wiped.
    const double panel = number(ctx, "panelWidth") * w;
    const double px0 = axis.from_right() ? xe : xe - panel, px1 = axis.from_right() ? xe + panel : xe;
    kit::fill_shape(scene, Rect{px0, rows.first_mid - 0.6 * d.size(), px1, rows.last_mid + 0.6 * d.size()},
                    colour_at(ctx, "accentColor", num::clamp(v * q, 0.0, 1.0)));
}

double punch_spring(const LineCtx& ctx) { return spring(ctx, 18, 200, frames_of(ctx, "punchFrames")); }

// The line punches in from the start scale to 1 about its middle.
void punch_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<kit::GlyphPose>& out) {
    const double s = punch_spring(ctx);
    const double start = number(ctx, "startScale");
    const double k = num::max(start + (1 - start) * num::min(s, 1.0), 0.05);
    kit::poses_about(block, glyphs, kit::block_centre(block), k, k, 0, 0,
                     kit::glyph_opacity(s, 0.3, kit::exit_fade(ctx, 0.84)), out);
}

void draw_stat_punch(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = punch_spring(ctx);
    const double opacity = kit::glyph_opacity(s, 0.3, kit::exit_fade(ctx, 0.84));
    if (!(opacity > 0)) return;
    const Desk d = at_desk(kit::sized_moving_block(ctx, {1.05f, 0.03f}, punch_poses));
    const double u = num::min(s, 1.0);
    const double flash = u <= 0.5 ? 1 - 2 * u : 0;
    const double mix = num::clamp(flash * number(ctx, "flash"), 0.0, 0.7);
    const scene::Color colour = kit::mix_rgb(kit::config_rgb(ctx.config, "textColor"),
                                             kit::config_rgb(ctx.config, "accentColor"), mix, kit::MixPrecision::Double);
    draw_posed(scene, ctx, d, punch_poses, colour);
}

// The line rises into place and holds; on the exit it compresses towards
// its middle.
struct SignOff {
    double s = 0, o = 0, alpha = 0, dy = 0, squash = 1;
};
SignOff sign_off(const LineCtx& ctx) {
    SignOff out;
    out.s = spring(ctx, 18, 150, 16);
    if (out.s < 0) return out;
    const double appear = num::min(out.s / 0.4, 1.0);
    const double c = kit::exit_fade(ctx, number(ctx, "collapse"));
    out.o = c * c * (3 - 2 * c);
    const double q = out.o < 0.6 ? 1 : 1 - (out.o - 0.6) / 0.4;
    out.alpha = num::clamp(appear * q, 0.0, 1.0);
    out.dy = out.s <= 1 ? number(ctx, "rise") * (1 - out.s) : 0;
    out.squash = num::max(1 - 0.95 * out.o, 0.05);
    return out;
}

void sign_off_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    const SignOff so = sign_off(ctx);
    const double cy = kit::block_centre(block).y;
    out.clear();
    for (const auto& g : glyphs)
        out.push_back({.dy = so.dy, .sy = so.squash, .pivot_dy = cy - (block.y + g.y), .opacity = so.alpha});
}

void draw_sign_off(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const SignOff so = sign_off(ctx);
    if (!(so.s > 0)) return;
    const Desk d = at_desk(kit::sized_moving_block(ctx, {1.05f, 0.02f}, sign_off_poses));
    if (so.alpha > 0) draw_posed(scene, ctx, d, sign_off_poses, kit::config_color(ctx.config, "textColor"));
    const double o = so.o;
    const double glow = number(ctx, "lineGlow");
    if (!(glow > 0) || !(o > 0.4)) return;
    const double g1 = o <= 0.85 ? (o - 0.4) / 0.45 : 1;
    const double g2 = o < 0.9 ? 1 : 1 - (o - 0.9) / 0.1;
    const double line_alpha = num::clamp(glow * g1 * g2, 0.0, 1.0);
    if (!(line_alpha > 0)) return;
    const double w = o < 0.9 ? 1 : 1 - 0.8 * (o - 0.9) / 0.1;
    const double half = d.block().width / 2 * w;
    const double t = num::max(0.06 * d.size(), 1.0);
    kit::fill_shape(scene, Rect{d.cx - half, d.cy - t / 2, d.cx + half, d.cy + t / 2},
                    colour_at(ctx, "accentColor", line_alpha));
}

namespace {

constexpr TemplateMember kMembers[] = {
    {kRows[0], kTickerFields, draw_ticker_slide},
    {kRows[1], kStampFields, draw_headline_stamp},
    {kRows[2], kBulletinFields, draw_bulletin_bar},
    {kRows[3], kPulseFields, draw_breaking_pulse},
    {kRows[4], kDeckFields, draw_two_deck},
    {kRows[5], kBylineFields, draw_byline_fade},
    {kRows[6], kWireFields, draw_wire_type},
    {kRows[7], kWipeFields, draw_segment_wipe},
    {kRows[8], kStatFields, draw_stat_punch},
    {kRows[9], kSignOffFields, draw_sign_off},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }
// Ticker Slide's line comes in and goes out through the safe area's window.
std::span<const EntersFromOutside> entering_from_outside() { return {}; }

}  // namespace component::templates::pack_news
