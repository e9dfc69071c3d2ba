#include "component/templates/pack_minimal.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_minimal {

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kFadeTrackingTags[] = {"mood:elegant", "mood:calm", "energy:low", "format:music",
                                                  "format:podcast"};
constexpr std::string_view kUnderlineTags[] = {"mood:elegant", "mood:focused", "energy:low", "format:music",
                                               "format:podcast"};
constexpr std::string_view kWipeTags[] = {"mood:focused", "mood:elegant", "energy:mid", "format:music",
                                          "format:podcast"};
constexpr std::string_view kRuleTags[] = {"mood:elegant",   "mood:focused", "energy:low", "format:music",
                                          "format:podcast", "topic:business"};
constexpr std::string_view kWordTags[] = {"mood:calm",      "mood:elegant", "energy:low", "format:music",
                                          "format:podcast", "topic:story"};
constexpr std::string_view kSettleTags[] = {"mood:calm", "mood:elegant", "energy:low", "format:music",
                                            "format:podcast"};
constexpr std::string_view kDotTags[] = {"mood:focused", "mood:warm", "energy:mid", "format:music",
                                         "format:podcast"};
constexpr std::string_view kCornerTags[] = {"mood:focused",   "mood:elegant", "energy:mid", "format:music",
                                            "format:podcast", "topic:business"};
constexpr std::string_view kFloatTags[] = {"mood:calm", "mood:dreamy", "energy:low", "format:music",
                                           "format:podcast"};
constexpr std::string_view kKerningTags[] = {"mood:elegant", "mood:focused", "energy:mid", "format:music",
                                             "format:podcast"};

constexpr std::array<MetaRow, 10> kRows{{
    {"mi-fade-tracking", "Fade Tracking",
     "The line fades in while letter-spacing contracts from wide to its resting value. Cool and editorial — "
     "perfect for indie/dream-pop.",
     "Minimal", "#94a3b8", kFadeTrackingTags, "minimal"},
    {"mi-underline-grow", "Underline Grow",
     "A thin accent underline slides across under the lyric, then its width breathes gently on the beat. Sleek "
     "and modern.",
     "Minimal", "#38bdf8", kUnderlineTags, "underline"},
    {"mi-wipe-reveal", "Wipe Reveal",
     "A clean rectangular wipe slides across the line from left to right, unveiling the text. Crisp and "
     "cinematic.",
     "Minimal", "#a3e635", kWipeTags, "reveal"},
    {"mi-rule-line", "Rule Line",
     "A thin horizontal rule draws across the canvas first; the lyric then fades in above it. Editorial and "
     "composed.",
     "Minimal", "#f59e0b", kRuleTags, "ruled"},
    {"mi-word-sequence", "Word Sequence",
     "Letters fade in one after another in a clean stagger, giving a word-by-word reading feel. Understated and "
     "lyrical.",
     "Minimal", "#c084fc", kWordTags, "sequence"},
    {"mi-baseline-settle", "Baseline Settle",
     "Each letter drifts down from a tiny offset to its baseline, settling at slightly different times. Delicate "
     "and precise.",
     "Minimal", "#86efac", kSettleTags, "settle"},
    {"mi-dot-beat", "Dot Beat",
     "Clean centred lyric with a small accent dot to one side that scales on every beat. Minimal yet alive.",
     "Minimal", "#fb923c", kDotTags, "dot"},
    {"mi-frame-corners", "Frame Corners",
     "Four thin L-shaped corner ticks draw in around the lyric; they flick outward on every beat. Precise and "
     "architectural.",
     "Minimal", "#67e8f9", kCornerTags, "frame"},
    {"mi-quiet-float", "Quiet Float",
     "The lyric drifts upward almost imperceptibly while fading in and out — meditative and ambient, ideal for "
     "slow tracks.",
     "Minimal", "#a5b4fc", kFloatTags, "float"},
    {"mi-kerning-pop", "Kerning Pop",
     "Letters ease from tight tracking to their resting spacing, each with a micro scale-pop on the beat. "
     "Refined typographic energy.",
     "Minimal", "#fda4af", kKerningTags, "kerning"},
}};

constexpr FieldRow kFadeTrackingOwn[] = {
    slider_row("trackingWide", "Wide spacing (px)", "Motion", 18, 2, 60, 1),
    slider_row("beatPulse", "Beat opacity pulse", "Motion", 0.06, 0, 0.25, 0.005),
};
constexpr FieldRow kUnderlineOwn[] = {
    slider_row("lineThick", "Line thickness", "Style", 2, 0.5, 6, 0.5),
    slider_row("beatPulse", "Beat pulse width", "Motion", 0.12, 0, 0.5, 0.01),
    slider_row("gap", "Text–line gap", "Style", 8, 2, 24, 1),
};
constexpr FieldRow kWipeOwn[] = {
    slider_row("wipeSpeed", "Wipe speed", "Motion", 1, 0.2, 3, 0.1),
    slider_row("beatPulse", "Beat scale pulse", "Motion", 0.015, 0, 0.06, 0.005),
};
constexpr FieldRow kRuleOwn[] = {
    slider_row("ruleThick", "Rule thickness", "Style", 1.5, 0.5, 5, 0.5),
    slider_row("ruleGap", "Rule–text gap", "Style", 10, 2, 32, 1),
    slider_row("beatGlow", "Beat glow", "Motion", 0.3, 0, 1, 0.05),
};
constexpr FieldRow kWordOwn[] = {
    slider_row("stagger", "Stagger", "Motion", 2.5, 0.5, 8, 0.1),
    slider_row("riseOffset", "Rise offset", "Motion", 12, 0, 40, 1),
    slider_row("beatGlow", "Beat glow", "Motion", 0.05, 0, 0.2, 0.005),
};
constexpr FieldRow kSettleOwn[] = {
    slider_row("offsetAmt", "Settle distance", "Motion", 14, 2, 40, 1),
    slider_row("stagger", "Stagger", "Motion", 1.2, 0.2, 4, 0.1),
    slider_row("idleDrift", "Idle drift", "Motion", 1.2, 0, 6, 0.2),
};
constexpr FieldRow kDotOwn[] = {
    slider_row("dotSize", "Dot radius", "Style", 5, 2, 14, 0.5),
    slider_row("dotGap", "Dot gap", "Style", 18, 6, 48, 1),
    slider_row("beatScale", "Beat scale", "Motion", 1.8, 1, 4, 0.1),
};
constexpr FieldRow kCornerOwn[] = {
    slider_row("cornerLen", "Corner length", "Style", 18, 6, 48, 1),
    slider_row("cornerGap", "Frame padding", "Style", 12, 4, 36, 1),
    slider_row("lineThick", "Line thickness", "Style", 1.5, 0.5, 4, 0.5),
    slider_row("beatFlick", "Beat flick", "Motion", 5, 0, 20, 0.5),
};
constexpr FieldRow kFloatOwn[] = {
    slider_row("floatDist", "Float distance", "Motion", 18, 4, 60, 1),
    slider_row("floatSpeed", "Float speed", "Motion", 0.3, 0.1, 1, 0.05),
    slider_row("beatNudge", "Beat nudge", "Motion", 1.5, 0, 8, 0.25),
};
constexpr FieldRow kKerningOwn[] = {
    slider_row("tightSpacing", "Tight offset (px)", "Motion", -6, -20, 0, 0.5),
    slider_row("stagger", "Stagger", "Motion", 1, 0.2, 4, 0.1),
    slider_row("beatMicro", "Beat micro-pulse", "Motion", 0.025, 0, 0.08, 0.005),
};

// Each member's settings: the base settings (font, upper case off, accent), then its own sliders.
constexpr auto kFadeTrackingFields = kit::pack_fields("poppins", false, "#94a3b8", kFadeTrackingOwn);
constexpr auto kUnderlineFields = kit::pack_fields("montserrat", false, "#38bdf8", kUnderlineOwn);
constexpr auto kWipeFields = kit::pack_fields("poppins", false, "#a3e635", kWipeOwn);
constexpr auto kRuleFields = kit::pack_fields("montserrat", false, "#f59e0b", kRuleOwn);
constexpr auto kWordFields = kit::pack_fields("poppins", false, "#c084fc", kWordOwn);
constexpr auto kSettleFields = kit::pack_fields("montserrat", false, "#86efac", kSettleOwn);
constexpr auto kDotFields = kit::pack_fields("poppins", false, "#fb923c", kDotOwn);
constexpr auto kCornerFields = kit::pack_fields("poppins", false, "#67e8f9", kCornerOwn);
constexpr auto kFloatFields = kit::pack_fields("poppins", false, "#a5b4fc", kFloatOwn);
constexpr auto kKerningFields = kit::pack_fields("montserrat", false, "#fda4af", kKerningOwn);

// ---- Shared steps -----------------------------------------------------------------

constexpr kit::LineLook kLook{1.05f, 0.02f};

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }
scene::Color text_colour(const LineCtx& ctx) { return kit::config_color(ctx.config, "textColor"); }
scene::Color accent_colour(const LineCtx& ctx) { return kit::config_color(ctx.config, "accentColor"); }

// An accent's own progress: a spring over a fixed number of frames, kept to 0..1.
double progress(const LineCtx& ctx, const anim::SpringConfig& spring, double frames) {
    return num::clamp(kit::entrance(ctx, spring, frames), 0.0, 1.0);
}

// A whole-line member's opening: the usual opacity and, when it is above 0,
// the laid-out line. Nothing for a section line (its label is drawn), on a
// canvas without area or while the line is invisible.
struct WholeLine {
    kit::LineBlock block;
    double a = 0;  // the usual opacity, not clamped
};
std::optional<WholeLine> open_whole_line(scene::Scene& scene, const LineCtx& ctx, const kit::Reach& reach = {}) {
    if (!kit::begin_line(scene, ctx)) return std::nullopt;
    const double a = kit::usual_opacity(ctx);
    if (!(a > 0)) return std::nullopt;
    return WholeLine{kit::line_block(ctx, {kLook.line_height, kLook.letter_spacing, reach}), a};
}
void draw_text(scene::Scene& scene, const LineCtx& ctx, const kit::LineBlock& block, double alpha) {
    kit::draw_block_moved(scene, block, kit::at_opacity(text_colour(ctx), alpha));
}

void stroke_line(scene::Scene& scene, double x0, double y0, double x1, double y1, double width,
                 const scene::Color& colour) {
    kit::stroke_shape(scene, scene::Line{{x0, y0}, {x1, y1}}, width, colour);
}

// A horizontal accent `length` long centred under the box, its stroke's top
// edge `gap` below the layout, or lower, clear of ink hanging below the rows;
// one longer than the safe area's width is cut down to it.
struct UnderMark {
    scene::Line line;
    double thick = 0;
    // The room it takes past the rows: below them only, as it is cut to the
    // safe area's width (a box of no width at its middle).
    scene::Rect room() const {
        const double x = (line.p0.x + line.p1.x) / 2, half = std::fabs(thick) / 2;
        return {x, line.p0.y - half, x, line.p0.y + half};
    }
};
UnderMark under_mark(const kit::LineBlock& block, double length, double gap, double thick) {
    const scene::Rect safe = kit::grown(kit::safe_area(block.frame_width, block.frame_height), -num::max(thick, 0.0) / 2);
    const double x = block.x + (block.width - length) / 2;
    const double y = kit::below_ink(block.y + block.height + gap + thick / 2, thick / 2,
                                    kit::line_ink(block, block.layout.glyphs()), kit::ink_clearance(block.size));
    return {{{num::max(x, safe.x0), y}, {num::min(x + length, safe.x1), y}}, thick};
}

void stroke_under(scene::Scene& scene, const UnderMark& mark, const scene::Color& colour) {
    kit::stroke_shape(scene, mark.line, mark.thick, colour);
}

// The member's line opened with the room its letters' poses take, and its
// poses on this frame drawn in the text colour.
void draw_moving(scene::Scene& scene, const LineCtx& ctx, kit::Motion motion) {
    kit::draw_moving_line(scene, ctx, kLook, motion);
}

// ---- Members --------------------------------------------------------------------

// Fade Tracking: the letter spacing, in pixels, closing from wide to rest
// with the spring. The line is laid out at its resting spacing and its
// pieces moved apart by the spacing still to close (tracked_words.h), so
// its rows keep their words as the tracking closes.
double fade_tracking_rest(const LineCtx& ctx) { return 0.02 * kit::line_text_size(ctx); }

double fade_tracking_spacing(const LineCtx& ctx) {
    const double t = progress(ctx, {1, 20, 140, false}, 16);
    return (1 - t) * number(ctx, "trackingWide") + fade_tracking_rest(ctx);
}

kit::LineBlock fade_tracking_block(const LineCtx& ctx, kit::LineLook look) {
    const kit::AspectClass cls = kit::aspect_class(ctx.width, ctx.height);
    const kit::TypeSpec type{kit::config_text(ctx.config, "font"), kit::config_flag(ctx.config, "uppercase"),
                             kit::line_text_size(ctx), kLook.line_height,
                             kit::spacing_laid_out(ctx.line.text, static_cast<float>(fade_tracking_rest(ctx))),
                             look.reach};
    return kit::centered_block(ctx.fonts, ctx.line.text, type, kit::max_line_width(ctx.width, kit::side_margin(cls)),
                               ctx.width, ctx.height);
}

double fade_tracking_opacity(const LineCtx& ctx) {
    return num::clamp(kit::usual_opacity(ctx) + kit::beat_envelope(ctx, 3) * number(ctx, "beatPulse"), 0.0, 1.0);
}

void fade_tracking_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                         std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {.opacity = fade_tracking_opacity(ctx)});
    kit::track_from_rest(ctx.line.text, glyphs, fade_tracking_spacing(ctx), fade_tracking_rest(ctx),
                         kit::set_ratio(block.size, kit::line_text_size(ctx)), out);
}

void draw_fade_tracking(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double a = kit::usual_opacity(ctx);
    if (!(a > 0)) return;
    kit::LineLook look = kLook;
    look.reach = kit::motion_reach(ctx, fade_tracking_poses, fade_tracking_block, kLook);
    const auto block = fade_tracking_block(ctx, look);
    const auto glyphs = block.layout.glyphs();
    std::vector<kit::GlyphPose> poses;
    fade_tracking_poses(ctx, block, glyphs, poses);
    kit::draw_posed(scene, block, glyphs, poses, text_colour(ctx));
}

// Underline Grow: the underline slides across under the rows, then its
// width breathes on the beat.
UnderMark underline_of(const LineCtx& ctx, const kit::LineBlock& block) {
    const double u = progress(ctx, {1, 18, 130, false}, 14);
    const double length = u * block.width * (1 + kit::beat_envelope(ctx, 4) * number(ctx, "beatPulse"));
    return under_mark(block, length, number(ctx, "gap"), number(ctx, "lineThick"));
}

void underline_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph>,
                   std::vector<scene::Rect>& out) {
    out.push_back(underline_of(ctx, block).room());
}

void draw_underline_grow(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = open_whole_line(scene, ctx, kit::device_motion_reach(ctx, underline_box, kit::line_block, kLook));
    if (!line) return;
    draw_text(scene, ctx, line->block, line->a);
    stroke_under(scene, underline_of(ctx, line->block), kit::at_opacity(accent_colour(ctx), line->a));
}

// Each letter shows as the wipe passes it and swells on the beat.
void wipe_reveal_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double e = num::clamp(1 - kit::exit_fade(ctx, 0.82), 0.0, 1.0);
    if (!(e > 0)) return;
    // The speed scales the spring's stiffness. At 0 (or below) the wipe never
    // leaves the left edge, so nothing shows; return before the stretched
    // spring searches its whole settling range for a spring that never moves.
    const double stiffness = 160 * number(ctx, "wipeSpeed");
    if (!(stiffness > 0)) return;
    const double w = progress(ctx, {1, 22, stiffness, false}, 14);
    const double soft = 0.08 * block.width + 1;
    // The wipe runs from the line's start (the right of a right-to-left
    // line) on until its soft edge has passed the last letter.
    const kit::SweepAxis axis(block.width, glyphs);
    const double edge = w * axis.reach(glyphs, soft);
    // Every piece swells about its own middle (a joined word whole); a
    // letter shows with its marks and signs, in reading order.
    const double scale = 1 + kit::beat_envelope(ctx, 4) * number(ctx, "beatPulse");
    out.assign(glyphs.size(), {.sx = scale, .sy = scale});
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
    const std::vector<double> along = axis.letters_along(ctx.line.text, glyphs);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        out[i].opacity =
            along[i] > edge ? 0 : num::clamp(e * num::clamp((edge - along[i]) / soft, 0.0, 1.0), 0.0, 1.0);
}

void draw_wipe_reveal(scene::Scene& scene, const LineCtx& ctx) { draw_moving(scene, ctx, wipe_reveal_poses); }

// Rule Line: the rule draws out under the rows and the text waits for it
// to be half drawn.
double rule_progress(const LineCtx& ctx) { return progress(ctx, {1, 22, 150, false}, 14); }

UnderMark rule_of(const LineCtx& ctx, const kit::LineBlock& block) {
    return under_mark(block, rule_progress(ctx) * block.width, number(ctx, "ruleGap"), number(ctx, "ruleThick"));
}

void rule_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph>,
              std::vector<scene::Rect>& out) {
    out.push_back(rule_of(ctx, block).room());
}

void draw_rule_line(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = open_whole_line(scene, ctx, kit::device_motion_reach(ctx, rule_box, kit::line_block, kLook));
    if (!line) return;
    const double a = line->a;
    const double glow = kit::beat_envelope(ctx, 4) * number(ctx, "beatGlow");
    stroke_under(scene, rule_of(ctx, line->block), kit::at_opacity(accent_colour(ctx), num::clamp(a + (1 - a) * glow, 0.0, 1.0)));
    const double alpha = num::clamp(a * num::clamp(2 * (rule_progress(ctx) - 0.5), 0.0, 1.0), 0.0, 1.0);
    if (alpha > 0) draw_text(scene, ctx, line->block, alpha);
}

// Letters rise into place in turn; those not yet revealed still flash
// faintly with the beat glow.
void word_sequence_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                         std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double e = 1 - kit::exit_fade(ctx, 0.84);
    const double glow = kit::beat_envelope(ctx, 3) * number(ctx, "beatGlow");
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, 18);
    const double rise = number(ctx, "riseOffset");
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double s = kit::glyph_spring(ctx, {1, 22, 160, false}, stagger, i, 18);
        const double alpha = num::clamp(glow + e * kit::knee_ramp(s, 0.9), 0.0, 1.0);
        if (!(alpha > 0)) continue;
        out[i] = {.dy = s < 0 ? rise : s > 1 ? 0 : rise * (1 - s), .opacity = alpha};
    }
    // A joined word rises whole, with its marks.
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
}

void draw_word_sequence(scene::Scene& scene, const LineCtx& ctx) { draw_moving(scene, ctx, word_sequence_poses); }

constexpr anim::SpringConfig kSettleSpring{1, 24, 170, false};
constexpr double kSettleKnee = 0.8;

// Each letter settles from above its baseline, then drifts; motion in
// pixels follows a line set smaller to fit.
void baseline_settle_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                           std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double ratio = kit::set_ratio(block.size, kit::line_text_size(ctx));
    const double exit = kit::exit_fade(ctx, 0.85);
    const double phi = 2 * std::numbers::pi * 0.4 * ctx.frame_in_line / num::max(ctx.frames_per_beat, 1.0f);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, 18);
    const double distance = ratio * number(ctx, "offsetAmt");
    const double drift = ratio * number(ctx, "idleDrift");
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double s = kit::glyph_spring(ctx, kSettleSpring, stagger, i, 18);
        const double alpha = kit::glyph_opacity(s, kSettleKnee, exit);
        if (!(alpha > 0)) continue;
        // Each letter starts between half and all of the distance above its baseline.
        const double start = -(0.5 + 0.5 * kit::hash01(7.31 * static_cast<double>(i) + 1)) * distance;
        const double settle = s < 0 ? start : s > 1 ? 0 : start * (1 - s);
        out[i] = {.dy = drift * std::sin(phi + 0.6 * static_cast<double>(i)) * s + settle, .opacity = alpha};
    }
    // A joined word settles and drifts whole, with its marks.
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
}

void draw_baseline_settle(scene::Scene& scene, const LineCtx& ctx) { draw_moving(scene, ctx, baseline_settle_poses); }

// Dot Beat: a dot `dotGap` beside the words' right edge (the widest row's,
// not the last letter's), level with the frame's middle, swelling on the beat.
scene::Circle dot_at(const LineCtx& at, const kit::LineBlock& block) {
    const double env = kit::beat_envelope(at, 5);
    return {{kit::words_box(block).x1 + number(at, "dotGap"), at.height / 2.0},
            number(at, "dotSize") * (1 + env * (number(at, "beatScale") - 1))};
}

void dot_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph>,
             std::vector<scene::Rect>& out) {
    const scene::Circle dot = dot_at(at, block);
    const double r = std::fabs(dot.radius);
    out.push_back({dot.center.x - r, dot.center.y - r, dot.center.x + r, dot.center.y + r});
}

void draw_dot_beat(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = open_whole_line(scene, ctx, kit::device_motion_reach(ctx, dot_box, kit::line_block, kLook));
    if (!line) return;
    draw_text(scene, ctx, line->block, line->a);
    const double env = kit::beat_envelope(ctx, 5);
    kit::fill_shape(scene, dot_at(ctx, line->block),
                    kit::at_opacity(accent_colour(ctx), num::clamp(line->a * (0.6 + 0.4 * env), 0.0, 1.0)));
}

// Frame Corners: four L-shaped corners `cornerGap` around the words and the
// rows grow their arms in and flick outwards on each beat.
struct Corners {
    double xl = 0, xr = 0, yt = 0, yb = 0;  // where the arms meet
    double arm = 0, thick = 0, grown_in = 0;
};
Corners corners_at(const LineCtx& at, const kit::LineBlock& block) {
    const double gap = number(at, "cornerGap");
    const double flick = kit::beat_envelope(at, 5) * number(at, "beatFlick");
    const scene::Rect words = kit::words_box(block);
    Corners c;
    c.grown_in = progress(at, {1, 20, 140, false}, 14);
    c.arm = number(at, "cornerLen") * c.grown_in;
    c.thick = number(at, "lineThick");
    c.xl = words.x0 - gap - flick, c.xr = words.x1 + gap + flick;
    c.yt = block.y - gap - flick, c.yb = block.y + block.height + gap + flick;
    return c;
}

void corner_boxes(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph>,
                  std::vector<scene::Rect>& out) {
    const Corners c = corners_at(at, block);
    out.push_back(kit::grown({c.xl, c.yt, c.xr, c.yb}, std::fabs(c.thick) / 2));
}

void draw_frame_corners(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = open_whole_line(scene, ctx, kit::device_motion_reach(ctx, corner_boxes, kit::line_block, kLook));
    if (!line) return;
    draw_text(scene, ctx, line->block, line->a);
    const Corners c = corners_at(ctx, line->block);
    const scene::Color colour = kit::at_opacity(accent_colour(ctx), num::clamp(line->a * c.grown_in, 0.0, 1.0));
    // Each corner: its horizontal arm, then its vertical one, both pointing inwards.
    const struct {
        double x, y, dx, dy;
    } corners[] = {{c.xl, c.yt, 1, 1}, {c.xr, c.yt, -1, 1}, {c.xl, c.yb, 1, -1}, {c.xr, c.yb, -1, -1}};
    for (const auto& k : corners) {
        stroke_line(scene, k.x, k.y, k.x + k.dx * c.arm, k.y, c.thick, colour);
        stroke_line(scene, k.x, k.y, k.x, k.y + k.dy * c.arm, c.thick, colour);
    }
}

// The line floats up by the distance at its speed over the line, and the
// beat nudges it down; motion in pixels follows a line set smaller to fit.
double float_move(const LineCtx& ctx, const kit::LineBlock& block) {
    const double ratio = kit::set_ratio(block.size, kit::line_text_size(ctx));
    const double drift = -num::min(ctx.frame_in_line / (ctx.line_frames + 1.0), 1.0) * ratio *
                         number(ctx, "floatDist") * number(ctx, "floatSpeed");
    return drift + kit::beat_envelope(ctx, 4) * ratio * number(ctx, "beatNudge");
}

void quiet_float_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<kit::GlyphPose>& out) {
    kit::moved_poses(glyphs, 0, float_move(ctx, block), kit::usual_opacity(ctx), out);
}

void draw_quiet_float(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double a = kit::usual_opacity(ctx);
    if (!(a > 0)) return;
    const auto b = kit::line_block(ctx, kit::moving_block_look(ctx, kLook, quiet_float_poses, kit::line_block));
    kit::draw_block_moved(scene, b, kit::at_opacity(text_colour(ctx), a), 0, float_move(ctx, b));
}

// Letters close up towards the first of their own row as they come in, each
// swelling with the beat and by its own share of half of it: each row
// tightens on its own, so a wrapped line never runs past its first letter.
// The tracking closes gap by gap: the gap before a letter is tight by the
// offset until that letter's own spring has opened it, so a letter still
// coming in never runs over the letters before it, and a gap between words
// narrows by no more than two gaps between letters. It closes between the
// pieces a reader reads (a letter with its marks; in a script that joins
// its letters, between words only), and a piece swells whole. A narrow
// space (a face whose space is a tenth of an em) closed by a whole step and
// swollen on both sides would run its words together as the next word
// comes in, however faint: the gaps are held by the letters drawn.
void kerning_pop_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double micro = number(ctx, "beatMicro");
    const double exit = kit::exit_fade(ctx, 0.84);
    const double beat = 1 + kit::beat_envelope(ctx, 5) * micro;
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, 16);
    const double tight = number(ctx, "tightSpacing");
    const std::vector<double> steps = kit::tracking_steps(ctx.line.text, glyphs);
    double shift = 0;  // how far the glyph is drawn towards its row's first, closed gap by gap
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double s = kit::glyph_spring(ctx, {1, 20, 150, false}, stagger, i, 16);
        if (i == 0 || glyphs[i].row != glyphs[i - 1].row)
            shift = 0;
        else if (i < steps.size() && steps[i] > steps[i - 1])
            shift += tight * (1 - num::clamp(s, 0.0, 1.0)) * (steps[i] - steps[i - 1]);
        const double alpha = kit::glyph_opacity(s, 0.8, exit);
        if (!(alpha > 0)) continue;
        const double n = static_cast<double>(i);
        const double scale = num::max(beat * (1 + micro * kit::hash01(3.17 * n) * 0.5), 0.01);
        out[i] = {.dx = shift, .sx = scale, .sy = scale, .opacity = alpha};
    }
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
    kit::keep_gaps_drawn(glyphs, out, kit::kGapsHeld);
}

void draw_kerning_pop(scene::Scene& scene, const LineCtx& ctx) { draw_moving(scene, ctx, kerning_pop_poses); }

constexpr TemplateMember kMembers[] = {
    {kRows[0], kFadeTrackingFields, draw_fade_tracking}, {kRows[1], kUnderlineFields, draw_underline_grow},
    {kRows[2], kWipeFields, draw_wipe_reveal},           {kRows[3], kRuleFields, draw_rule_line},
    {kRows[4], kWordFields, draw_word_sequence},         {kRows[5], kSettleFields, draw_baseline_settle},
    {kRows[6], kDotFields, draw_dot_beat},               {kRows[7], kCornerFields, draw_frame_corners},
    {kRows[8], kFloatFields, draw_quiet_float},          {kRows[9], kKerningFields, draw_kerning_pop},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_minimal
