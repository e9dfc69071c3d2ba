#include "component/templates/pack_caption.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <vector>
#include <string_view>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_caption {

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kPillTags[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast"};
constexpr std::string_view kLowerThirdTags[] = {"mood:focused", "mood:elegant", "energy:mid", "format:podcast",
                                                "topic:business"};
constexpr std::string_view kChipTags[] = {"mood:calm", "mood:playful", "energy:low", "format:podcast"};
constexpr std::string_view kCardTags[] = {"mood:warm", "mood:calm", "energy:low", "format:podcast",
                                          "format:music"};
constexpr std::string_view kUnderlineTags[] = {"mood:focused", "mood:elegant", "energy:mid", "format:podcast",
                                               "topic:study"};
constexpr std::string_view kDuoTags[] = {"mood:calm", "mood:dreamy", "energy:low", "format:podcast",
                                         "format:music"};
constexpr std::string_view kEdgeTags[] = {"mood:focused", "mood:gritty", "energy:mid", "format:podcast"};
constexpr std::string_view kBackdropTags[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast"};
constexpr std::string_view kTickTags[] = {"mood:focused", "mood:calm", "energy:mid", "format:podcast",
                                          "topic:study"};
constexpr std::string_view kNotchTags[] = {"mood:elegant", "mood:mysterious", "energy:low", "format:podcast",
                                           "format:music"};

constexpr std::array<MetaRow, 10> kRows{{
    {"cp-pill-caption", "Pill Caption",
     "The caption sits on a rounded dark pill that scales in softly and breathes barely on the beat. Clean and "
     "legible over any footage.",
     "Caption", "#38bdf8", kPillTags, "caption"},
    {"cp-lower-third", "Lower Third",
     "A broadcast-style bar: an accent edge slides in from the left and the caption fades in behind it. "
     "Professional for interviews and explainers.",
     "Caption", "#f43f5e", kLowerThirdTags, "lower third"},
    {"cp-speaker-chip", "Speaker Chip",
     "A small colored chip sits above the caption like a speaker tag, and the line slides gently up into place. "
     "Ideal for multi-voice podcasts.",
     "Caption", "#22c55e", kChipTags, "speaker"},
    {"cp-soft-card", "Soft Card",
     "The caption rests on a translucent rounded card with a faint soft shadow, words fading in in clusters. "
     "Warm and editorial.",
     "Caption", "#a78bfa", kCardTags, "soft card"},
    {"cp-underline-caption", "Underline Caption",
     "Clean text with an accent underline that draws itself beneath the line as it appears. Crisp and confident "
     "for tutorials.",
     "Caption", "#0ea5e9", kUnderlineTags, "underline"},
    {"cp-stacked-duo", "Stacked Duo",
     "The line is rendered with a soft duplicate offset slightly behind it for depth, the whole thing rising "
     "gently into view. Subtle dimension.",
     "Caption", "#fb923c", kDuoTags, "stacked"},
    {"cp-edge-accent", "Edge Accent",
     "A thin vertical accent bar at the caption's left edge pulses on the beat while the text slides in from it. "
     "Minimal and rhythmic.",
     "Caption", "#eab308", kEdgeTags, "edge"},
    {"cp-ghost-backdrop", "Ghost Backdrop",
     "A very soft blurred backdrop glow sits behind the caption for legibility over busy footage; the text fades "
     "in cleanly. Unobtrusive and reliable.",
     "Caption", "#64748b", kBackdropTags, "backdrop"},
    {"cp-tick-caption", "Tick Caption",
     "Clean text with a tiny progress tick beneath it that fills across the line's duration like a playback bar. "
     "Great for paced narration.",
     "Caption", "#14b8a6", kTickTags, "tick"},
    {"cp-notch-caption", "Notch Caption",
     "The caption sits inside a subtle pair of notch brackets that expand open on entry and close on exit. "
     "Quietly cinematic for quotes.",
     "Caption", "#c084fc", kNotchTags, "notch"},
}};

constexpr FieldRow kPillOwn[] = {
    color_row("pillColor", "Pill", "#0f172a", "Style"),
    slider_row("pillOpacity", "Pill opacity", "Style", 0.9, 0.0, 1.0, 0.05),
    slider_row("pad", "Pill padding", "Style", 28.0, 8.0, 80.0, 2.0),
    slider_row("breathe", "Beat breathe", "Motion", 0.02, 0.0, 0.1, 0.005),
};
constexpr FieldRow kLowerThirdOwn[] = {
    color_row("barColor", "Bar", "#111827", "Style"),
    slider_row("edge", "Edge width", "Style", 8, 0, 24, 1),
    slider_row("textDelay", "Text delay", "Motion", 6, 0, 20, 1),
};
constexpr FieldRow kChipOwn[] = {
    slider_row("chipW", "Chip width", "Style", 54.0, 10.0, 160.0, 2.0),
    slider_row("chipGap", "Chip gap", "Style", 26.0, 4.0, 80.0, 2.0),
    slider_row("rise", "Rise distance", "Motion", 22.0, 0.0, 80.0, 1.0),
};
constexpr FieldRow kCardOwn[] = {
    color_row("cardColor", "Card", "#1e293b", "Style"),
    slider_row("pad", "Card padding", "Style", 30, 8, 90, 2),
    slider_row("cluster", "Cluster stagger", "Motion", 1.6, 0, 6, 0.1),
};
constexpr FieldRow kUnderlineOwn[] = {
    slider_row("thickness", "Underline px", "Style", 5.0, 1.0, 16.0, 1.0),
    slider_row("gap", "Underline gap", "Style", 14.0, 0.0, 60.0, 1.0),
    slider_row("drawSpeed", "Draw speed", "Motion", 1.0, 0.3, 3.0, 0.1),
};
constexpr FieldRow kDuoOwn[] = {
    slider_row("offset", "Shadow offset", "Style", 7, 0, 24, 1),
    slider_row("ghost", "Shadow opacity", "Style", 0.4, 0, 1, 0.05),
    slider_row("rise", "Rise distance", "Motion", 24, 0, 80, 1),
};
constexpr FieldRow kEdgeOwn[] = {
    slider_row("barWidth", "Bar width", "Style", 6, 1, 20, 1),
    slider_row("slide", "Slide distance", "Motion", 26, 0, 90, 1),
    slider_row("pulse", "Beat pulse", "Motion", 0.4, 0, 1, 0.05),
};
constexpr FieldRow kBackdropOwn[] = {
    color_row("glowColor", "Backdrop", "#020617", "Style"),
    slider_row("blur", "Blur amount", "Style", 30.0, 4.0, 80.0, 1.0),
    slider_row("spread", "Spread", "Style", 1.0, 0.4, 2.5, 0.1),
};
constexpr FieldRow kTickOwn[] = {
    slider_row("tickH", "Tick height", "Style", 4.0, 1.0, 14.0, 1.0),
    slider_row("gap", "Tick gap", "Style", 18.0, 0.0, 60.0, 1.0),
    slider_row("trackOp", "Track opacity", "Style", 0.25, 0.0, 1.0, 0.05),
};
constexpr FieldRow kNotchOwn[] = {
    slider_row("notchLen", "Notch length", "Style", 40.0, 8.0, 140.0, 2.0),
    slider_row("notchW", "Notch weight", "Style", 4.0, 1.0, 12.0, 1.0),
    slider_row("expand", "Open distance", "Motion", 30.0, 0.0, 120.0, 2.0),
};

constexpr auto kPillFields = kit::pack_fields("montserrat", false, "#38bdf8", kPillOwn);
constexpr auto kLowerThirdFields = kit::pack_fields("archivo", false, "#f43f5e", kLowerThirdOwn);
constexpr auto kChipFields = kit::pack_fields("poppins", false, "#22c55e", kChipOwn);
constexpr auto kCardFields = kit::pack_fields("poppins", false, "#a78bfa", kCardOwn);
constexpr auto kUnderlineFields = kit::pack_fields("montserrat", false, "#0ea5e9", kUnderlineOwn);
constexpr auto kDuoFields = kit::pack_fields("archivo", false, "#fb923c", kDuoOwn);
constexpr auto kEdgeFields = kit::pack_fields("montserrat", false, "#eab308", kEdgeOwn);
constexpr auto kBackdropFields = kit::pack_fields("poppins", false, "#64748b", kBackdropOwn);
constexpr auto kTickFields = kit::pack_fields("montserrat", false, "#14b8a6", kTickOwn);
constexpr auto kNotchFields = kit::pack_fields("archivo", false, "#c084fc", kNotchOwn);

// ---- Shared steps -----------------------------------------------------------------

// Captions are set smaller than sung lines.
constexpr double kCaptionSize = 0.72;

// A member's entrance spring (mass 1, no clamping), its duration cap and the
// fraction of the line where its exit ramp starts.
struct Motion {
    double damping, stiffness, cap, exit;
};

// The rows of a laid-out caption, which its devices are placed from.
struct Rows {
    double size = 0;       // the size the caption was set at
    double pad_scale = 1;  // a device's pixels at that size (at most 1)
    double cy = 0;         // the text block's middle line
    kit::RowSpan rows;     // the middle lines of its first and last row
    std::optional<kit::GlyphExtent> extent;
};
Rows rows_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    return {block.size, kit::set_ratio(block.size, kit::asked_size(ctx, kCaptionSize), 1),
            block.y + block.height / 2, kit::row_span(block), kit::ink_extent(block, glyphs)};
}

// The entrance spring of `motion` on the frame of `ctx`.
double entrance_of(const LineCtx& ctx, const Motion& motion) {
    return kit::entrance(ctx, {1, motion.damping, motion.stiffness, false},
                         kit::entrance_frames(ctx.line_frames, motion.cap));
}

// A caption on this frame.
struct Caption : Rows {
    kit::SizedLine line;
    double s = 0;        // entrance spring
    double exit = 0;     // exit ramp
    double opacity = 0;  // clamp(s × (1 − exit), 0, 1)
    scene::Color text;
};

// A caption laid out as open_caption lays it out: the layout the room of a
// member's devices is read on.
kit::LineBlock caption_block(const LineCtx& ctx, kit::LineLook look) {
    return kit::sized_line(ctx, look, kCaptionSize).block;
}

// The shared steps: nothing on a canvas without area, the kit's label for a
// section line, nothing while the caption is invisible; otherwise the laid-out
// caption with its timing and glyph extent, set with room for what the
// member draws around it: the frame boxes of its `devices` (the function the
// draw places them by), read over the line's frames.
std::optional<Caption> open_caption(scene::Scene& scene, const LineCtx& ctx, const Motion& motion,
                                    float line_height = 1.1f, kit::DeviceMotion devices = nullptr) {
    if (!kit::begin_line(scene, ctx)) return std::nullopt;
    Caption c;
    c.s = entrance_of(ctx, motion);
    c.exit = kit::exit_fade(ctx, motion.exit);
    c.opacity = num::clamp(c.s * (1 - c.exit), 0.0, 1.0);
    if (!(c.opacity > 0)) return std::nullopt;
    kit::LineLook look{line_height, 0.01f};
    if (devices) look.reach = kit::device_motion_reach(ctx, devices, caption_block, look);
    c.line = kit::sized_line(ctx, look, kCaptionSize);
    static_cast<Rows&>(c) = rows_of(ctx, c.line.block, c.line.glyphs);
    c.text = kit::config_color(ctx.config, "textColor");
    return c;
}

// A device of the caption on the frame of `at`, for the room the layout
// keeps: the member's own placement read on that frame, a function
//   std::optional<scene::Rect> place(const LineCtx& at, const kit::LineBlock& block,
//                                    std::span<const text::PlacedGlyph> glyphs);
template <auto place>
void device_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::vector<scene::Rect>& out) {
    if (const std::optional<scene::Rect> box = place(at, block, glyphs)) out.push_back(*box);
}

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

scene::Color accent_at(const LineCtx& ctx, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, "accentColor"), opacity);
}

// The whole caption in one run, moved by (dx, dy) from its place.
void draw_text(scene::Scene& scene, const Caption& c, const scene::Color& colour, double opacity, double dx = 0,
               double dy = 0) {
    const kit::LineBlock& b = c.line.block;
    kit::draw_block_moved(scene, b, kit::at_opacity(colour, opacity), dx, dy);
}

// The middle line of a mark below the caption's last row (an underline, a
// track) that covers `across` and reaches `half` above and below it: `mid`
// as the member places it, lowered clear of ink that hangs below the rows there.
double mark_below(const Caption& c, kit::Span across, double mid, double half) {
    return kit::below_ink(mid, half, kit::ink_across(c.line.block, c.line.glyphs, across),
                          kit::ink_clearance(c.line.size));
}

// `full` × (1 − s) while the spring travels; `full` before it starts, 0 once it has passed 1.
double still_to_go(double s, double full) { return s < 0 ? full : s > 1 ? 0 : full * (1 - s); }

// A rounded rectangle with its corner radius at most half its shorter side.
scene::RoundedRect rounded(const scene::Rect& rect, double radius) {
    const double half = num::min(std::fabs(rect.width()), std::fabs(rect.height())) / 2;
    return scene::RoundedRect::make(rect, num::min(radius, half));
}

}  // namespace

// ---- Members ---------------------------------------------------------------------------

constexpr Motion kPillMotion{18, 170, 14, 0.84};

// The pill on a frame and the growth it and the text share: they grow from
// 0.92 together with the entrance `s` and swell on each beat, no further
// than the safe area lets the pill. The pill reaches `pad` past the ink
// across and half that past 0.62 em about each row's middle, around every
// row, its rows' distance from the middle growing with the text.
struct Pill {
    std::optional<scene::Rect> box;
    double q = 1;
};
Pill pill_of(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs, double s) {
    const double grow = s < 0 ? 0.92 : s > 1 ? 1 : 0.92 + 0.08 * s;
    const double q = (1 + number(at, "breathe") * kit::beat_envelope(at, 4)) * grow;
    const Rows r = rows_of(at, block, glyphs);
    if (!r.extent) return {std::nullopt, q};
    const double pad = r.pad_scale * number(at, "pad");
    const double half_w = (r.extent->right - r.extent->left + 2 * pad) / 2, half_h = 0.62 * r.size + pad / 2;
    const double mid = (r.extent->left + r.extent->right) / 2;
    const double k = kit::fit_growth({mid - half_w, r.rows.first_mid - half_h, mid + half_w, r.rows.last_mid + half_h},
                                     {mid, r.cy}, q, at.width, at.height);
    const double hw = k * half_w, hh = k * half_h;
    return {scene::Rect{mid - hw, r.cy + k * (r.rows.first_mid - r.cy) - hh, mid + hw,
                        r.cy + k * (r.rows.last_mid - r.cy) + hh},
            k};
}
std::optional<scene::Rect> pill_box(const LineCtx& at, const kit::LineBlock& block,
                                    std::span<const text::PlacedGlyph> glyphs) {
    return pill_of(at, block, glyphs, entrance_of(at, kPillMotion)).box;
}

void draw_pill_caption(scene::Scene& scene, const LineCtx& ctx) {
    const auto c = open_caption(scene, ctx, kPillMotion, 1.1f, device_box<pill_box>);
    if (!c || c->line.glyphs.empty()) return;
    const Pill pill = pill_of(ctx, c->line.block, c->line.glyphs, c->s);
    if (const auto& box = pill.box)
        kit::fill_shape(scene, scene::RoundedRect::make(*box, num::min(box->height(), box->width()) / 2),
                        kit::at_opacity(kit::config_color(ctx.config, "pillColor"),
                                        num::clamp(c->opacity * number(ctx, "pillOpacity"), 0.0, 1.0)));
    const scene::Point centre{c->line.block.x + c->line.block.width / 2, c->cy};
    const scene::Color colour = kit::at_opacity(c->text, c->opacity);
    for (const auto& g : c->line.glyphs)
        kit::draw_glyph(scene, g, colour, kit::glyph_scaled_about(c->line.block, g, centre, pill.q));
}

// The lower third's bar drawn whole: behind every row, half an em past the
// ink across and 0.82 em about each row's middle.
std::optional<scene::Rect> lower_third_bar(const LineCtx& at, const kit::LineBlock& block,
                                           std::span<const text::PlacedGlyph> glyphs) {
    const Rows r = rows_of(at, block, glyphs);
    if (!r.extent) return std::nullopt;
    const double half = r.size / 2.0, hh = 0.62 * r.size + 0.4 * half;
    return scene::Rect{r.extent->left - half, r.rows.first_mid - hh, r.extent->right + half, r.rows.last_mid + hh};
}

void draw_lower_third(scene::Scene& scene, const LineCtx& ctx) {
    const auto c = open_caption(scene, ctx, {20, 180, 14, 0.86}, 1.1f, device_box<lower_third_bar>);
    if (!c) return;
    // Bar and text kept in the safe area together.
    const auto bar = lower_third_bar(ctx, c->line.block, c->line.glyphs);
    const scene::Affine fit =
        bar ? kit::fit_transform(*bar, kit::safe_area(ctx.width, ctx.height)) : scene::Affine::identity();
    if (bar) {
        const double top = bar->y0, bottom = bar->y1;
        const double left = bar->x0, full = bar->x1;
        const double right = c->s < 0 ? left : c->s > 1 ? full : left + c->s * (full - left);
        kit::fill_fitted(scene, fit, scene::Rect{left, top, right, bottom},
                         kit::at_opacity(kit::config_color(ctx.config, "barColor"), 0.85 * c->opacity));
        const double edge = number(ctx, "edge");
        if (edge > 0) kit::fill_fitted(scene, fit, scene::Rect{left, top, left + edge, bottom}, accent_at(ctx, c->opacity));
    }
    // The text fades in over ten frames after its delay; in a short slot the
    // delay and the fade shrink together into the line's first third, so the
    // caption is whole for most of the line as it is in a longer one.
    const double asked = number(ctx, "textDelay");
    const double k = num::min(1.0, num::max(ctx.line_frames, 1u) / 3.0 / (num::max(asked, 0.0) + 10));
    const double delay = asked * k, fade = 10 * k;
    const double f = ctx.frame_in_line;
    const double m = delay > f ? 0 : delay + fade < f ? 1 : (f - delay) / fade;
    const double alpha = num::clamp(c->opacity * m, 0.0, 1.0);
    if (alpha > 0) kit::draw_block_fitted(scene, fit, c->line.block, kit::at_opacity(c->text, alpha));
}

void draw_speaker_chip(scene::Scene& scene, const LineCtx& ctx) {
    const auto c = open_caption(scene, ctx, {20, 170, 14, 0.85});
    if (!c) return;
    const double rise = still_to_go(c->s, number(ctx, "rise"));
    if (c->extent) {
        const double width = number(ctx, "chipW");
        const double top = c->line.block.y - number(ctx, "chipGap") + rise;
        // It stands over the line's start: its right end over the right of
        // a line read from the right.
        const bool from_right = kit::SweepAxis(c->line.block.width, c->line.glyphs).from_right();
        const double x0 = from_right ? c->extent->right - width : c->extent->left;
        const scene::Rect chip{x0, top, x0 + width, top + 0.18 * c->line.size};
        kit::fill_shape(scene, scene::RoundedRect::make(chip, num::min(0.09 * c->line.size, width / 2)),
                        accent_at(ctx, c->opacity));
    }
    draw_text(scene, *c, c->text, c->opacity, 0, rise);
}

// The soft card: `pad` past the ink across and half that past 0.62 em about
// each row's middle, around every row.
std::optional<scene::Rect> soft_card(const LineCtx& at, const kit::LineBlock& block,
                                     std::span<const text::PlacedGlyph> glyphs) {
    const Rows r = rows_of(at, block, glyphs);
    if (!r.extent) return std::nullopt;
    const double pad = r.pad_scale * number(at, "pad"), half = 0.62 * r.size + pad / 2;
    return scene::Rect{r.extent->left - pad, r.rows.first_mid - half, r.extent->right + pad, r.rows.last_mid + half};
}

void draw_soft_card(scene::Scene& scene, const LineCtx& ctx) {
    const auto c = open_caption(scene, ctx, {20, 160, 16, 0.85}, 1.12f, device_box<soft_card>);
    if (!c) return;
    if (const auto card = soft_card(ctx, c->line.block, c->line.glyphs)) {
        const double radius = num::min(0.28 * c->line.size, card->height() / 2 - c->rows.extra() / 2);
        const double left = card->x0, right = card->x1, top = card->y0, bottom = card->y1;
        scene.draw_blurred_rounded_rect(scene::Affine::identity(), {left, top + 8, right, bottom + 8},
                                        scene::Color::rgb8(0, 0, 0).with_alpha(kit::quantize_opacity(0.35 * c->opacity)),
                                        radius, 18);
        kit::fill_shape(scene, rounded({left, top, right, bottom}, radius),
                        kit::at_opacity(kit::config_color(ctx.config, "cardColor"), 0.88 * c->opacity));
    }
    // The glyphs fade in three at a time on a spring of their own, under the exit ramp.
    const double s2 = anim::spring({1, 20, 150, false}, ctx.frame_in_line, ctx.fps, 14);
    const kit::Stagger stagger =
        kit::stagger_for(ctx, number(ctx, "cluster"), (c->line.glyphs.size() + 2) / 3, 8);
    const kit::ReadingOrder order(c->line.glyphs);
    for (std::size_t i = 0; i < c->line.glyphs.size(); ++i) {
        const double g = ctx.frame_in_line - stagger.start(order[i] / 3);
        const double fade = g < 0 ? 0 : g > 8 ? 1 : g / 8;
        const double alpha = num::clamp((1 - c->exit) * s2 * fade, 0.0, 1.0);
        if (!(alpha > 0)) continue;
        const auto& glyph = c->line.glyphs[i];
        kit::draw_glyph(scene, glyph, kit::at_opacity(c->text, alpha),
                        scene::Affine::translate(c->line.block.x + glyph.x, c->line.block.y + glyph.y));
    }
}

void draw_underline_caption(scene::Scene& scene, const LineCtx& ctx) {
    const auto c = open_caption(scene, ctx, {20, 180, 12, 0.86});
    if (!c) return;
    draw_text(scene, *c, c->text, c->opacity);
    if (!c->extent) return;
    // The entrance carries the line to 40 %; the beat clock draws the rest in 2 ÷ drawSpeed beats.
    const double beats = ctx.frame_in_line / num::max(static_cast<double>(ctx.frames_per_beat), 1.0);
    const double p = num::max(num::clamp(beats * number(ctx, "drawSpeed") * 0.5, 0.0, 1.0),
                              0.4 * num::clamp(c->s, 0.0, 1.0));
    // Cut to the safe area, round caps and all, where a row runs into the margin.
    const double half = std::fabs(number(ctx, "thickness")) / 2;
    const scene::Rect room = kit::grown(kit::safe_area(ctx.width, ctx.height), -half);
    const double left = num::max(c->extent->left, room.x0), right = num::min(c->extent->right, room.x1);
    const double end = left + (right - left) * p;
    if (!(end > left)) return;
    // Below the last row, the whole underline's length clear of the ink.
    const double y = mark_below(*c, {left - half, right + half},
                                c->rows.last_mid + 0.55 * c->line.size + number(ctx, "gap"), half);
    kit::stroke_shape(scene, scene::Line{{left, y}, {end, y}}, number(ctx, "thickness"), accent_at(ctx, c->opacity));
}

void draw_stacked_duo(scene::Scene& scene, const LineCtx& ctx) {
    const auto c = open_caption(scene, ctx, {20, 165, 14, 0.85});
    if (!c) return;
    const double rise = still_to_go(c->s, number(ctx, "rise"));
    const double offset = number(ctx, "offset");
    draw_text(scene, *c, kit::config_color(ctx.config, "accentColor"), c->opacity * number(ctx, "ghost"), offset,
              rise + offset);
    draw_text(scene, *c, c->text, c->opacity, 0, rise);
}

constexpr Motion kEdgeMotion{20, 175, 13, 0.85};

// The edge bar on the frame of `at`: its width left of a point 0.32 em left
// of the ink, slid in with the entrance, beside every row, 0.6 em about each
// row's middle at rest and the pulse's share more on the beat.
std::optional<scene::Rect> edge_bar(const LineCtx& at, const kit::LineBlock& block,
                                    std::span<const text::PlacedGlyph> glyphs) {
    const Rows r = rows_of(at, block, glyphs);
    if (!r.extent) return std::nullopt;
    const double width = number(at, "barWidth");
    const double hh = 0.6 * r.size * (number(at, "pulse") * kit::beat_envelope(at, 3) + 1);
    const double right = r.extent->left - 0.32 * r.size + still_to_go(entrance_of(at, kEdgeMotion), number(at, "slide"));
    const double x0 = right - width;
    return scene::Rect{num::min(x0, right), r.rows.first_mid - hh, num::max(x0, right), r.rows.last_mid + hh};
}

void draw_edge_accent(scene::Scene& scene, const LineCtx& ctx) {
    const double pulse = std::fabs(number(ctx, "pulse"));
    const auto c = open_caption(scene, ctx, kEdgeMotion, 1.1f, device_box<edge_bar>);
    if (!c) return;
    const double slide = still_to_go(c->s, number(ctx, "slide"));
    // The bar runs beside every row; bar and text kept in the safe area
    // together, at rest and at the bar's tallest pulse.
    const double width = number(ctx, "barWidth");
    const double rest_right = c->extent ? c->extent->left - 0.32 * c->line.size : 0;
    const double tallest = 0.6 * c->line.size * (pulse + 1);
    const scene::Affine fit =
        c->extent ? kit::fit_transform(kit::united({rest_right - std::fabs(width), c->rows.first_mid - tallest,
                                                    rest_right, c->rows.last_mid + tallest},
                                                   kit::inked_box(c->line.block, c->line.glyphs)),
                                       kit::safe_area(ctx.width, ctx.height))
                  : scene::Affine::identity();
    if (const auto bar = edge_bar(ctx, c->line.block, c->line.glyphs))
        kit::fill_fitted(scene, fit, rounded(*bar, std::fabs(width) / 2), accent_at(ctx, c->opacity));
    kit::draw_block_fitted(scene, fit, c->line.block, kit::at_opacity(c->text, c->opacity), slide);
}

// The backdrop: 0.4 em × spread past the ink across and 0.62 em × spread
// about the block's middle.
std::optional<scene::Rect> backdrop(const LineCtx& at, const kit::LineBlock& block,
                                    std::span<const text::PlacedGlyph> glyphs) {
    const Rows r = rows_of(at, block, glyphs);
    if (!r.extent) return std::nullopt;
    const double spread = num::max(number(at, "spread"), 0.0);
    const double hh = 0.62 * r.size * spread, px = 0.4 * r.size * spread;
    return scene::Rect{r.extent->left - px, r.cy - hh, r.extent->right + px, r.cy + hh};
}

void draw_ghost_backdrop(scene::Scene& scene, const LineCtx& ctx) {
    const auto c = open_caption(scene, ctx, {22, 170, 14, 0.85}, 1.1f, device_box<backdrop>);
    if (!c) return;
    if (const auto box = backdrop(ctx, c->line.block, c->line.glyphs)) {
        const double hh = box->height() / 2;
        const double radius = num::max(num::min(hh, (c->extent->right - c->extent->left) / 2), 1.0);
        scene.draw_blurred_rounded_rect(
            scene::Affine::identity(), *box,
            kit::at_opacity(kit::config_color(ctx.config, "glowColor"), num::min(0.8 * c->opacity, 1.0)), radius,
            number(ctx, "blur"));
    }
    draw_text(scene, *c, c->text, c->opacity);
}

void draw_tick_caption(scene::Scene& scene, const LineCtx& ctx) {
    const auto c = open_caption(scene, ctx, {20, 180, 12, 0.88});
    if (!c) return;
    draw_text(scene, *c, c->text, c->opacity);
    if (!c->extent) return;
    const double tick = number(ctx, "tickH");
    // The track spans the caption, cut to the safe area where a row runs into the margin.
    const scene::Rect safe = kit::safe_area(ctx.width, ctx.height);
    const double left = num::max(c->extent->left, safe.x0), end = num::min(c->extent->right, safe.x1);
    // Below the last row, clear of the ink.
    const double mid = mark_below(*c, {left, end}, c->rows.last_mid + 0.55 * c->line.size + number(ctx, "gap"),
                                  std::fabs(tick) / 2);
    const double top = mid - tick / 2, bottom = mid + tick / 2;
    const auto band = [&](double right) { return rounded({left, top, right, bottom}, tick / 2); };
    kit::fill_shape(scene, band(end), accent_at(ctx, num::clamp(c->opacity * number(ctx, "trackOp"), 0.0, 1.0)));
    // The line's linear progress, like a playback bar.
    const double p = num::min(ctx.frame_in_line / num::max(static_cast<double>(ctx.line_frames), 1.0), 1.0);
    const double right = left + (end - left) * p;
    if (right > left + 0.5) kit::fill_shape(scene, band(right), accent_at(ctx, c->opacity));
}

// The brackets closed, half their weight wider: 0.3 em past the ink across
// and 0.6 em about the first and last rows' middles, their arms clear of
// marks stacked above the first row and hanging below the last.
std::optional<scene::Rect> closed_brackets(const LineCtx& at, const kit::LineBlock& block,
                                           std::span<const text::PlacedGlyph> glyphs) {
    const Rows r = rows_of(at, block, glyphs);
    if (!r.extent) return std::nullopt;
    const double half_weight = std::fabs(number(at, "notchW")) / 2;
    const auto ink = kit::line_ink(block, glyphs);
    const double clear = kit::ink_clearance(r.size);
    const double yt = kit::above_ink(r.rows.first_mid - 0.6 * r.size, half_weight, ink, clear);
    const double yb = kit::below_ink(r.rows.last_mid + 0.6 * r.size, half_weight, ink, clear);
    return kit::grown({r.extent->left - 0.3 * r.size, yt, r.extent->right + 0.3 * r.size, yb}, half_weight);
}

void draw_notch_caption(scene::Scene& scene, const LineCtx& ctx) {
    const auto c = open_caption(scene, ctx, {20, 170, 14, 0.82}, 1.1f, device_box<closed_brackets>);
    if (!c) return;
    const auto brackets = closed_brackets(ctx, c->line.block, c->line.glyphs);
    if (!brackets) return draw_text(scene, *c, c->text, c->opacity);
    const double len = number(ctx, "notchLen");
    const double width = number(ctx, "notchW");
    const double half_weight = std::fabs(width) / 2;
    const double yt = brackets->y0 + half_weight, yb = brackets->y1 - half_weight;
    // Brackets and text kept in the safe area with the brackets closed; while
    // they open they stay inside it too.
    const double closed = 0.3 * c->line.size;
    const scene::Rect safe = kit::safe_area(ctx.width, ctx.height);
    const scene::Affine fit = kit::fit_transform(*brackets, safe);
    kit::draw_block_fitted(scene, fit, c->line.block, kit::at_opacity(c->text, c->opacity));
    // Open by `expand` at the start, drawn in as the entrance settles, out again on exit.
    const double open = num::clamp(c->s, 0.0, 1.0) * (1 - c->exit);
    const double d = closed + (1 - open) * number(ctx, "expand");
    const double k = fit.a, reach = (std::fabs(width) / 2) / k;
    const scene::Rect room = kit::transformed_box(fit.invert(), safe);
    const double xl = num::max(c->extent->left - d, room.x0 + reach),
                 xr = num::min(c->extent->right + d, room.x1 - reach);
    const scene::Color colour = accent_at(ctx, c->opacity);
    const scene::Line strokes[] = {
        {{xl, yt}, {xl, yb}}, {{xl, yt}, {xl + len, yt}}, {{xl, yb}, {xl + len, yb}},
        {{xr, yt}, {xr, yb}}, {{xr, yt}, {xr - len, yt}}, {{xr, yb}, {xr - len, yb}},
    };
    for (const auto& stroke : strokes) kit::stroke_fitted(scene, fit, stroke, width, colour);
}

namespace {

constexpr TemplateMember kMembers[] = {
    {kRows[0], kPillFields, draw_pill_caption},
    {kRows[1], kLowerThirdFields, draw_lower_third},
    {kRows[2], kChipFields, draw_speaker_chip},
    {kRows[3], kCardFields, draw_soft_card},
    {kRows[4], kUnderlineFields, draw_underline_caption},
    {kRows[5], kDuoFields, draw_stacked_duo},
    {kRows[6], kEdgeFields, draw_edge_accent},
    {kRows[7], kBackdropFields, draw_ghost_backdrop},
    {kRows[8], kTickFields, draw_tick_caption},
    {kRows[9], kNotchFields, draw_notch_caption},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_caption
