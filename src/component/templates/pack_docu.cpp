#include "component/templates/pack_docu.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_docu {

namespace {

constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kTitleTags[] = {"mood:elegant", "mood:focused", "energy:low", "format:podcast",
                                           "topic:story"};
constexpr std::string_view kKickerTags[] = {"mood:focused", "mood:elegant", "energy:mid", "format:podcast",
                                            "topic:business"};
constexpr std::string_view kArchiveTags[] = {"mood:nostalgic", "mood:gritty", "energy:mid", "format:podcast",
                                             "topic:story"};
constexpr std::string_view kPushTags[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                          "topic:story"};
constexpr std::string_view kDatelineTags[] = {"mood:focused", "mood:gritty", "energy:mid", "format:podcast",
                                              "topic:city"};
constexpr std::string_view kCutTags[] = {"mood:gritty", "mood:aggressive", "energy:high", "format:podcast"};
constexpr std::string_view kLedgerTags[] = {"mood:focused", "mood:calm", "energy:mid", "format:podcast",
                                            "topic:story"};
constexpr std::string_view kWitnessTags[] = {"mood:calm", "mood:melancholy", "energy:low", "format:podcast",
                                             "topic:story"};
constexpr std::string_view kIndexTags[] = {"mood:focused", "mood:gritty", "energy:mid", "format:podcast",
                                           "topic:business"};
constexpr std::string_view kClosingTags[] = {"mood:melancholy", "mood:elegant", "energy:low", "format:podcast",
                                             "topic:story"};

constexpr std::array<MetaRow, 10> kRows{{
    {"dc-title-rule", "Title Rule",
     "Centered text with a thin rule that extends outward from center above it; both fade in with gravitas. The "
     "classic doc title card.",
     "Documentary", "#cbd5e1", kTitleTags, "title"},
    {"dc-kicker-stack", "Kicker Stack",
     "A small accent rule with end tick marks arrives first, then the main line settles beneath it in sequence. "
     "Editorial and structured.",
     "Documentary", "#f59e0b", kKickerTags, "kicker"},
    {"dc-archive-stamp", "Archive Stamp",
     "Text appears as a thin rectangular border stamps in around it, scaling down into place with a single beat "
     "thunk. Like a case-file label.",
     "Documentary", "#e2e8f0", kArchiveTags, "archive"},
    {"dc-slow-push", "Slow Push",
     "A very slow, steady scale-up of the text across the whole line, with soft fades at each end. The patient "
     "documentary zoom.",
     "Documentary", "#94a3b8", kPushTags, "push"},
    {"dc-dateline", "Dateline",
     "Text slides up over a wide, thin baseline rule capped at both ends, like a location chyron in a news doc.",
     "Documentary", "#38bdf8", kDatelineTags, "dateline"},
    {"dc-cut-reveal", "Cut Reveal",
     "Text snaps in over two or three hard steps quantized to the half-beat \xe2\x80\x94 no easing, like edit cuts "
     "\xe2\x80\x94 and leaves the same way. Stark and rhythmic.",
     "Documentary", "#f43f5e", kCutTags, "cut"},
    {"dc-ledger-fade", "Ledger Fade",
     "Words fade in one at a time on an even quarter-beat meter, detected via gaps between glyphs. Measured, "
     "narrated pacing for verses.",
     "Documentary", "#a3e635", kLedgerTags, "ledger"},
    {"dc-witness-quiet", "Witness Quiet",
     "Small, dim, lower-positioned text that breathes with a very subtle beat-synced scale. The restrained "
     "interview caption.",
     "Documentary", "#64748b", kWitnessTags, "witness"},
    {"dc-index-mark", "Index Mark",
     "A small square accent marker sits beside the steady line and fills in over the line's duration, like a "
     "progress index in a chapter card.",
     "Documentary", "#fbbf24", kIndexTags, "index"},
    {"dc-closing-card", "Closing Card",
     "Text fades up while a soft full-width dark band deepens behind it, as if everything else is dimming away. "
     "The end-of-chapter card.",
     "Documentary", "#0f172a", kClosingTags, "the end"},
}};

constexpr FieldRow kTitleOwn[] = {
    slider_row("ruleWidth", "Rule width", "Style", 320, 60, 900, 10),
    slider_row("ruleGap", "Rule gap", "Style", 38, 6, 140, 2),
    slider_row("ruleThick", "Rule thickness", "Style", 2.0, 0.5, 8.0, 0.5),
    slider_row("rise", "Text rise", "Motion", 18, 0, 80, 1),
};
constexpr FieldRow kKickerOwn[] = {
    slider_row("kickWidth", "Kicker width", "Style", 120, 30, 400, 5),
    slider_row("kickGap", "Kicker gap", "Style", 34, 6, 120, 2),
    slider_row("tickLen", "Tick length", "Style", 12, 0, 40, 1),
    slider_row("stagger", "Sequence delay", "Motion", 6, 0, 30, 1),
};
constexpr FieldRow kArchiveOwn[] = {
    slider_row("padX", "Border pad X", "Style", 46, 8, 160, 2),
    slider_row("padY", "Border pad Y", "Style", 26, 4, 120, 2),
    slider_row("border", "Border thickness", "Style", 2.0, 0.5, 8.0, 0.5),
    slider_row("stampScale", "Stamp overshoot", "Motion", 1.18, 1.0, 1.6, 0.02),
};
constexpr FieldRow kPushOwn[] = {
    slider_row("startScale", "Start scale", "Motion", 0.94, 0.7, 1.0, 0.01),
    slider_row("endScale", "End scale", "Motion", 1.08, 1.0, 1.4, 0.01),
    slider_row("drift", "Beat drift", "Motion", 3.0, 0, 20, 0.5),
};
constexpr FieldRow kDatelineOwn[] = {
    slider_row("ruleWidth", "Rule width", "Style", 620, 120, 1200, 10),
    slider_row("ruleGap", "Baseline gap", "Style", 30, 4, 120, 2),
    slider_row("capLen", "End-cap length", "Style", 16, 0, 50, 1),
    slider_row("slide", "Slide distance", "Motion", 40, 0, 120, 2),
};
constexpr FieldRow kCutOwn[] = {
    slider_row("steps", "Reveal steps", "Motion", 3, 2, 4, 1),
    slider_row("stepBeat", "Beats per step", "Motion", 0.5, 0.25, 1.0, 0.25),
    slider_row("jump", "Step offset", "Motion", 10, 0, 40, 1),
};
constexpr FieldRow kLedgerOwn[] = {
    slider_row("wordBeats", "Beats per word", "Motion", 0.5, 0.1, 2.0, 0.05),
    slider_row("fadeBeats", "Fade length", "Motion", 0.4, 0.05, 1.5, 0.05),
    slider_row("rise", "Word rise", "Motion", 14, 0, 60, 1),
};
constexpr FieldRow kWitnessOwn[] = {
    slider_row("dim", "Dimness", "Style", 0.78, 0.2, 1.0, 0.02),
    slider_row("drop", "Lower offset", "Style", 130, 0, 360, 5),
    slider_row("breathe", "Breathe amount", "Motion", 0.015, 0, 0.08, 0.005),
};
constexpr FieldRow kIndexOwn[] = {
    slider_row("markSize", "Marker size", "Style", 22, 6, 80, 1),
    slider_row("markGap", "Marker gap", "Style", 28, 4, 120, 2),
    slider_row("border", "Marker border", "Style", 2.0, 0.5, 6.0, 0.5),
};
constexpr FieldRow kClosingOwn[] = {
    slider_row("bandHeight", "Band height", "Style", 240, 60, 700, 10),
    slider_row("bandDepth", "Band darkness", "Style", 0.55, 0, 0.9, 0.05),
    slider_row("blur", "Band softness", "Style", 60, 0, 160, 5),
    slider_row("rise", "Text rise", "Motion", 16, 0, 70, 1),
};

constexpr auto kTitleFields = kit::pack_fields("oswald", true, "#cbd5e1", kTitleOwn);
constexpr auto kKickerFields = kit::pack_fields("archivo", true, "#f59e0b", kKickerOwn);
constexpr auto kArchiveFields = kit::pack_fields("archivo", true, "#e2e8f0", kArchiveOwn);
constexpr auto kPushFields = kit::pack_fields("oswald", false, "#94a3b8", kPushOwn);
constexpr auto kDatelineFields = kit::pack_fields("archivo", true, "#38bdf8", kDatelineOwn);
constexpr auto kCutFields = kit::pack_fields("archivo", true, "#f43f5e", kCutOwn);
constexpr auto kLedgerFields = kit::pack_fields("oswald", false, "#a3e635", kLedgerOwn);
constexpr auto kWitnessFields = kit::pack_fields("montserrat", false, "#64748b", kWitnessOwn);
constexpr auto kIndexFields = kit::pack_fields("archivo", true, "#fbbf24", kIndexOwn);
constexpr auto kClosingFields = kit::pack_fields("oswald", true, "#0f172a", kClosingOwn);

// ---- Shared steps -----------------------------------------------------------------

// The text block of a card: laid out at `size_factor` of the sung size with
// letter spacing `spacing` × size, centred in the frame.
struct Card {
    kit::SizedLine line;
    double cx = 0;  // the canvas's horizontal centre
    double cy = 0;  // the canvas's vertical centre

    const kit::LineBlock& block() const { return line.block; }
    double top() const { return line.block.y; }
};

Card set_card(const LineCtx& ctx, kit::LineLook look, double size_factor = 1) {
    Card c{kit::sized_line(ctx, look, size_factor)};
    c.cx = c.line.block.x + c.line.block.width / 2;
    c.cy = c.line.block.y + c.line.block.height / 2;
    return c;
}
Card set_card(const LineCtx& ctx, float line_height, float spacing, double size_factor = 1) {
    return set_card(ctx, kit::LineLook{line_height, spacing}, size_factor);
}

// The line as a card lays it out with `look`.
kit::LineBlock card_block(const LineCtx& ctx, kit::LineLook look) { return set_card(ctx, look).block(); }

// A device's pixels at the size the line of `block` is set at: they shrink
// with a line set smaller to fit.
double device_scale(const LineCtx& ctx, const kit::LineBlock& block) {
    return kit::set_ratio(block.size, kit::asked_size(ctx), 1);
}

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

scene::Color colour_at(const LineCtx& ctx, std::string_view key, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, key), opacity);
}

// The member's entrance spring (mass 1, no clamping) over `frames` frames,
// at `frame` (the line's own frame by default).
double settle(const LineCtx& ctx, double damping, double stiffness, double frames) {
    return anim::spring({1, damping, stiffness, false}, ctx.frame_in_line, ctx.fps, frames);
}

double clamped(double s) { return num::clamp(s, 0.0, 1.0); }

// frame ÷ span, and 1 once the frame is past the span.
double ramp_to(double frame, double span) { return frame > span ? 1 : frame / span; }

// Frames per beat, at least 1.
double beat(const LineCtx& ctx) { return num::max(static_cast<double>(ctx.frames_per_beat), 1.0); }

// A horizontal rule of half-length r centred on x = cx at height y, with
// vertical end caps of length `cap` when it and the rule are longer than half
// a pixel.
void capped_rule(scene::Scene& scene, double cx, double y, double r, double width, double cap,
                 const scene::Color& colour, const scene::Affine& fit = scene::Affine::identity()) {
    kit::stroke_fitted(scene, fit, scene::Line{{cx - r, y}, {cx + r, y}}, width, colour);
    if (!(r > 0.5 && cap > 0.5)) return;
    for (const double x : {cx - r, cx + r})
        kit::stroke_fitted(scene, fit, scene::Line{{x, y - cap / 2}, {x, y + cap / 2}}, width, colour);
}

// A rule above or below a card's rows on a frame: at height y, `half` either
// side of the middle now and `longest` at most, `width` thick, with end caps
// of `cap`; its pixels at the size the line is set at.
struct Rule {
    double cx = 0, y = 0, half = 0, longest = 0, width = 0, cap = 0;
    bool drawn = false;  // shown on the frame
};

// A rule `gap` above the rows of `block` (below them when `below`) with the
// pixel sizes asked, grown out to `share` of its length.
Rule rule_by(const LineCtx& ctx, const kit::LineBlock& block, bool below, double gap, double width, double cap,
             double longest, double share) {
    const double k = device_scale(ctx, block);
    Rule r;
    r.cx = kit::block_centre(block).x;
    r.y = below ? block.y + block.height + gap * k : block.y - gap * k;
    r.width = width * k, r.cap = cap * k, r.longest = longest * k;
    r.half = share * r.longest;
    return r;
}

// How far the rule reaches above and below its line, caps included.
double rule_depth(const Rule& r) { return num::max(std::fabs(r.cap), 0.0) / 2 + std::fabs(r.width) / 2; }

// The room a rule takes: above or below the rows only, as the card is fitted
// with the rule at its longest across (a box of no width at its middle).
void push_rule_box(const Rule& r, std::vector<scene::Rect>& out) {
    if (!r.drawn) return;
    const double depth = rule_depth(r);
    out.push_back({r.cx, r.y - depth, r.cx, r.y + depth});
}

// The transform that keeps the card's text and its rule at its longest in
// the safe area together. The text's ink, not its advances: the white space
// hanging past a wrapped row's end draws nothing and was set past the room.
scene::Affine rule_fit(const LineCtx& ctx, const Card& c, const Rule& r) {
    const double half = rule_depth(r);
    const double reach = std::fabs(r.longest) + std::fabs(r.width) / 2;
    const scene::Rect text =
        kit::line_ink(c.block(), c.line.glyphs).value_or(kit::text_box(c.block(), c.line.glyphs));
    return kit::fit_transform(kit::united({r.cx - reach, r.y - half, r.cx + reach, r.y + half}, text),
                              kit::safe_area(ctx.width, ctx.height));
}

void stroke_rule(scene::Scene& scene, const Rule& r, const scene::Color& colour, const scene::Affine& fit) {
    if (r.drawn) capped_rule(scene, r.cx, r.y, r.half, r.width, r.cap, colour, fit);
}

// A member's rule on the frame of a ctx, over the rows of a block.
using RuleOf = Rule (*)(const LineCtx&, const kit::LineBlock&);

// The room `rule_of` takes on a frame, for the room the card keeps over the line's frames.
template <RuleOf rule_of>
void rule_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph>,
              std::vector<scene::Rect>& out) {
    push_rule_box(rule_of(at, block), out);
}

// A card set with `look` and the room its rule takes over the line's frames,
// its rule on this frame, and the fit that keeps both in the safe area.
struct RuledCard {
    Card card;
    Rule rule;
    scene::Affine fit;
};
template <RuleOf rule_of>
RuledCard ruled_card(const LineCtx& ctx, kit::LineLook look) {
    look.reach = kit::device_motion_reach(ctx, rule_box<rule_of>, card_block, look);
    RuledCard r{set_card(ctx, look), {}, scene::Affine::identity()};
    r.rule = rule_of(ctx, r.card.block());
    r.fit = rule_fit(ctx, r.card, r.rule);
    return r;
}

// The ink width of a laid-out text: from the leftmost glyph origin to the
// rightmost advance end, kept to 1..the box width; the box width without glyphs.
double measured_text_width(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    if (glyphs.empty()) return block.width;
    double lo = glyphs.front().x, hi = glyphs.front().x + glyphs.front().advance;
    for (const auto& g : glyphs) {
        lo = num::min(lo, g.x);
        hi = num::max(hi, g.x + g.advance);
    }
    return num::clamp(hi - lo, 1.0, block.width);
}

}  // namespace

// ---- Members ---------------------------------------------------------------------------

// Title Rule: the text rises into place while a rule `ruleGap` above it
// grows outward from the middle.
constexpr kit::LineLook kTitleLook{1.1f, 0.04f};

double title_spring(const LineCtx& ctx) { return settle(ctx, 20, 130, kit::entrance_frames(ctx.line_frames, 20)); }
double title_opacity(const LineCtx& ctx) { return kit::line_opacity(title_spring(ctx), kit::exit_fade(ctx, 0.84)); }

Rule title_rule_of(const LineCtx& ctx, const kit::LineBlock& block) {
    Rule r = rule_by(ctx, block, false, number(ctx, "ruleGap"), number(ctx, "ruleThick"), 0,
                     number(ctx, "ruleWidth") * 0.5, clamped(title_spring(ctx)));
    r.drawn = title_opacity(ctx) > 0 && r.half > 0.5;
    return r;
}

void draw_title_rule(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double o = title_opacity(ctx);
    if (!(o > 0)) return;
    const auto [c, rule, fit] = ruled_card<title_rule_of>(ctx, kTitleLook);
    stroke_rule(scene, rule, colour_at(ctx, "accentColor", o), fit);
    kit::draw_block_fitted(scene, fit, c.block(), colour_at(ctx, "textColor", o), 0,
                           number(ctx, "rise") * (1 - clamped(title_spring(ctx))));
}

// Kicker Stack: a short accent rule with end ticks springs open `kickGap`
// above the rows; the text follows `stagger` frames later. Before then the
// text is not drawn.
constexpr kit::LineLook kKickerLook{1.1f, 0.05f};

double kicker_opacity(const LineCtx& ctx) {
    return num::clamp((1 - kit::exit_fade(ctx, 0.84)) * settle(ctx, 22, 150, 12), 0.0, 1.0);
}

Rule kicker_rule_of(const LineCtx& ctx, const kit::LineBlock& block) {
    Rule r = rule_by(ctx, block, false, number(ctx, "kickGap"), 2, number(ctx, "tickLen"),
                     number(ctx, "kickWidth") * 0.5, clamped(settle(ctx, 22, 150, 12)));
    r.drawn = kicker_opacity(ctx) > 0;
    return r;
}

void draw_kicker_stack(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double e = kit::exit_fade(ctx, 0.84);
    const double delay = number(ctx, "stagger");
    const bool started = !(ctx.frame_in_line < delay);
    const double st = started ? anim::spring({1, 20, 130, false}, ctx.frame_in_line - delay, ctx.fps, 16) : 0;
    const double u = kicker_opacity(ctx);
    const double t = started ? num::clamp((1 - e) * kit::knee_ramp(st, 0.8), 0.0, 1.0) : 0;
    if (!(u > 0) && !(t > 0)) return;
    const auto [c, rule, fit] = ruled_card<kicker_rule_of>(ctx, kKickerLook);
    stroke_rule(scene, rule, colour_at(ctx, "accentColor", u), fit);
    if (t > 0) kit::draw_block_fitted(scene, fit, c.block(), colour_at(ctx, "textColor", t), 0, 22 * (1 - clamped(st)));
}

// Archive Stamp: a border `padX` and `padY` around the ink (white space
// hanging past a wrapped row left out) shrinks from the overshoot onto its
// rest size and holds it while the spring overshoots; below 1 the crossed
// clamp keeps stampScale. The text does not scale.
constexpr kit::LineLook kArchiveLook{1.1f, 0.04f};

double archive_spring(const LineCtx& ctx) { return settle(ctx, 11, 200, 14); }
double archive_opacity(const LineCtx& ctx) {
    return num::clamp(kit::knee_ramp(archive_spring(ctx), 0.4) * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0);
}

struct Stamp {
    scene::Rect rest;    // the border's rest size
    scene::Rect border;  // the border on the frame
    double weight = 0;   // its stroke's width
};
Stamp stamp_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const double s = archive_spring(ctx);
    const double overshoot = number(ctx, "stampScale");
    const double k = num::clamp(s < 0 ? overshoot : s > 1 ? 1 : overshoot + s * (1 - overshoot), 1.0, overshoot);
    const auto ink = kit::ink_extent(block, glyphs);
    const double m = ink ? ink->right - ink->left : measured_text_width(block, glyphs);
    const double pad = device_scale(ctx, block);
    const double w = num::min(block.width, m) * 0.5 + pad * number(ctx, "padX");
    const double h = block.height * 0.5 + pad * number(ctx, "padY");
    const scene::Point c = kit::block_centre(block);
    Stamp st;
    st.weight = number(ctx, "border");
    st.rest = {c.x - w, c.y - h, c.x + w, c.y + h};
    // The overshoot stops at the safe area's edge, or at the rest size where
    // that lies past it.
    const scene::Rect room =
        kit::united(kit::grown(kit::safe_area(ctx.width, ctx.height), -std::fabs(st.weight) / 2), st.rest);
    st.border = {num::max(c.x - k * w, room.x0), num::max(c.y - k * h, room.y0), num::min(c.x + k * w, room.x1),
                 num::min(c.y + k * h, room.y1)};
    return st;
}

// The room the border takes: its rest size, as the overshoot stops at the
// safe area's edge and so needs none.
void stamp_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
               std::vector<scene::Rect>& out) {
    if (!(archive_opacity(at) > 0)) return;
    const Stamp st = stamp_of(at, block, glyphs);
    out.push_back(kit::grown(st.rest, std::fabs(st.weight) / 2));
}

void draw_archive_stamp(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double o = archive_opacity(ctx);
    if (!(o > 0)) return;
    kit::LineLook look = kArchiveLook;
    look.reach = kit::device_motion_reach(ctx, stamp_box, card_block, kArchiveLook);
    const Card c = set_card(ctx, look);
    const Stamp st = stamp_of(ctx, c.block(), c.line.glyphs);
    // Border and text kept in the safe area together where a line too tall
    // for the room is set at the smallest size.
    const scene::Affine fit =
        kit::fit_transform(kit::grown(st.rest, std::fabs(st.weight) / 2), kit::safe_area(ctx.width, ctx.height));
    kit::stroke_fitted(scene, fit, st.border, st.weight, colour_at(ctx, "accentColor", o));
    kit::draw_block_fitted(scene, fit, c.block(), colour_at(ctx, "textColor", o));
}

// Slow Push: the line fades in over the first 18 % of the line while it is
// pushed in from `startScale` to `endScale` about its middle over the whole
// line, drifting up and down once every two beats.
double push_opacity(const LineCtx& ctx) {
    const double fade_in = ramp_to(ctx.frame_in_line, num::max(0.18 * ctx.line_frames, 1.0));
    return num::clamp(fade_in * (1 - kit::exit_fade(ctx, 0.8)), 0.0, 1.0);
}

void slow_push_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out) {
    const double f = ctx.frame_in_line;
    const double p = ramp_to(f, num::max(static_cast<double>(ctx.line_frames), 1.0));
    const double start = number(ctx, "startScale");
    const double k = start + p * (number(ctx, "endScale") - start);
    const double drift = number(ctx, "drift") * std::sin(kPi * f / beat(ctx));
    kit::poses_about(block, glyphs, kit::block_centre(block), k, k, 0, drift, push_opacity(ctx), out);
}

void draw_slow_push(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    if (!(push_opacity(ctx) > 0)) return;
    // A line too long to keep the whole push inside the frame is pushed in
    // less; it moves as one piece, so its rows are set no further apart.
    const kit::LineLook look{1.1f, 0.03f};
    kit::KeptMotion kept = kit::kept_motion(ctx, slow_push_poses, card_block, look);
    kept.reach.between = 0;
    const Card c = set_card(ctx, kit::LineLook{look.line_height, look.letter_spacing, kept.reach});
    std::vector<kit::GlyphPose> poses;
    slow_push_poses(ctx, c.block(), c.line.glyphs, poses);
    kit::damp(poses, kept.share);
    kit::draw_posed(scene, c.block(), c.line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

// Dateline: the text slides up over a wide rule `ruleGap` below its rows
// that grows from the middle, capped at both ends.
constexpr kit::LineLook kDatelineLook{1.05f, 0.04f};

double dateline_spring(const LineCtx& ctx) { return settle(ctx, 22, 150, 16); }
double dateline_opacity(const LineCtx& ctx) {
    return kit::line_opacity(dateline_spring(ctx), kit::exit_fade(ctx, 0.84));
}

Rule dateline_rule_of(const LineCtx& ctx, const kit::LineBlock& block) {
    Rule r = rule_by(ctx, block, true, number(ctx, "ruleGap"), 1.5, number(ctx, "capLen"),
                     number(ctx, "ruleWidth") * 0.5, clamped(dateline_spring(ctx)));
    r.drawn = dateline_opacity(ctx) > 0 && r.half > 0.5;
    return r;
}

void draw_dateline(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double o = dateline_opacity(ctx);
    if (!(o > 0)) return;
    const auto [c, rule, fit] = ruled_card<dateline_rule_of>(ctx, kDatelineLook);
    stroke_rule(scene, rule, colour_at(ctx, "accentColor", o), fit);
    kit::draw_block_fitted(scene, fit, c.block(), colour_at(ctx, "textColor", o), 0,
                           number(ctx, "slide") * (1 - clamped(dateline_spring(ctx))));
}

void draw_cut_reveal(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double n = num::clamp(num::round(number(ctx, "steps")), 2.0, 4.0);
    // A step is at most a (2n + 1)th of the line: n steps in, a hold as long,
    // n steps out, so that a short slot still shows the line whole.
    const double L = num::max(num::min(beat(ctx) * num::max(number(ctx, "stepBeat"), 0.05),
                                       ctx.line_frames / (2 * n + 1)),
                              1.0);
    const double f = ctx.frame_in_line;
    // Whole steps in at the start, and whole steps out so that the last L frames are empty.
    const double in = num::min(num::min(std::floor(f / L), n) / n, 1.0);
    const double out = num::min(num::max(std::floor(((n + 1) * L - ctx.line_frames + f) / L), 0.0) / n, 1.0);
    const double o = num::clamp(in * (1 - out), 0.0, 1.0);
    if (!(o > 0)) return;
    const Card c = set_card(ctx, 1.05f, 0.04f);
    const double jump = number(ctx, "jump");
    kit::draw_block_moved(scene, c.block(), colour_at(ctx, "textColor", o), 0, (1 - in) * jump - out * jump);
}

void draw_ledger_fade(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double base = 1 - kit::exit_fade(ctx, 0.84);
    if (!(base > 0)) return;
    const Card c = set_card(ctx, 1.1f, 0.03f);
    const double B = beat(ctx), f = ctx.frame_in_line;
    const double fade = num::max(B * num::max(number(ctx, "fadeBeats"), 0.02), 1.0);
    const double rise = number(ctx, "rise");
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    const auto words = kit::words_in_reading_order(c.line.glyphs);
    const kit::Stagger step =
        kit::stagger_for(ctx, num::max(B * num::max(number(ctx, "wordBeats"), 0.02), 1.0), words.size(), fade);
    // How far in each glyph's word is faded.
    std::vector<double> in(c.line.glyphs.size(), 0);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const double start = step.start(k);
        for (std::size_t i = words[k].first; i <= words[k].last && i < in.size(); ++i)
            in[i] = f < start ? 0 : f > start + fade ? 1 : (f - start) / fade;
    }
    // A mark typed after a space is drawn on the next word's letter: it
    // fades and rises with that word, not with the space's.
    const std::vector<double> own = in;
    const std::vector<std::size_t> carrier = kit::ink_carriers(c.line.glyphs);
    for (std::size_t i = 0; i < in.size() && i < carrier.size(); ++i) in[i] = own[carrier[i]];
    for (const kit::GlyphSpan& word : words)
        for (std::size_t i = word.first; i <= word.last && i < in.size(); ++i) {
            const double alpha = num::clamp(base * in[i], 0.0, 1.0);
            if (!(alpha > 0)) continue;
            kit::draw_glyph_pivot(scene, c.block(), c.line.glyphs[i], kit::at_opacity(text, alpha), 0,
                                  rise * (1 - in[i]), 1, 1, 0, 0, 0);
        }
}

// Witness Quiet's text: small, below the centre.
constexpr kit::LineLook kWitnessLook{1.15f, 0.02f};
constexpr double kWitnessSize = 0.62;

kit::LineBlock witness_block(const LineCtx& ctx, kit::LineLook look) {
    return kit::sized_line(ctx, look, kWitnessSize).block;
}

// Every glyph breathing about the block's middle, `drop` below it and
// entering from 12 pixels lower; the drop follows a line set smaller to fit.
void witness_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<kit::GlyphPose>& out) {
    const double s = settle(ctx, 24, 120, 18);
    const double o = num::clamp(s * (1 - kit::exit_fade(ctx, 0.82)) * number(ctx, "dim"), 0.0, 1.0);
    const double k = 1 + number(ctx, "breathe") * std::sin(kPi * ctx.frame_in_line / beat(ctx));
    const double ratio = kit::set_ratio(block.size, kit::asked_size(ctx, kWitnessSize));
    const double drop = ratio * (number(ctx, "drop") + 12 * (1 - clamped(s)));
    kit::poses_about(block, glyphs, kit::block_centre(block), k, k, 0, drop, o, out);
}

void draw_witness_quiet(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const Card c = set_card(ctx, kit::moving_block_look(ctx, kWitnessLook, witness_poses, witness_block), kWitnessSize);
    std::vector<kit::GlyphPose> poses;
    witness_poses(ctx, c.block(), c.line.glyphs, poses);
    kit::draw_posed(scene, c.block(), c.line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

void draw_index_mark(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = settle(ctx, 22, 150, 14);
    const double o = kit::line_opacity(s, kit::exit_fade(ctx, 0.84));
    if (!(o > 0)) return;
    const Card c = set_card(ctx, 1.05f, 0.04f);
    const double m = measured_text_width(c.block(), c.line.glyphs);
    const double S = number(ctx, "markSize");
    const double mx = c.cx - m * 0.5 - number(ctx, "markGap") - S, my = c.cy - S / 2;
    // Marker and text kept in the safe area together.
    const scene::Affine fit = kit::fit_transform(
        kit::united(kit::grown({mx, my, mx + S, my + S}, std::fabs(number(ctx, "border")) / 2),
                    kit::inked_box(c.block(), c.line.glyphs)),
        kit::safe_area(ctx.width, ctx.height));
    kit::stroke_fitted(scene, fit, scene::Rect{mx, my, mx + S, my + S}, number(ctx, "border"),
                       colour_at(ctx, "accentColor", o));
    // The marker fills from the bottom over the line's life.
    const double p = ramp_to(ctx.frame_in_line, num::max(static_cast<double>(ctx.line_frames), 1.0));
    if (p > 0)
        kit::fill_fitted(scene, fit, scene::Rect{mx, my + S - S * p, mx + S, my + S},
                         colour_at(ctx, "accentColor", num::min(o * 0.85, 1.0)));
    kit::draw_block_fitted(scene, fit, c.block(), colour_at(ctx, "textColor", o));
}

void draw_closing_card(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = settle(ctx, 26, 120, 20);
    const double o = kit::line_opacity(s, kit::exit_fade(ctx, 0.82));
    if (!(o > 0)) return;
    const Card c = set_card(ctx, 1.1f, 0.04f);
    const double depth =
        num::clamp(o * (0.85 + 0.05 * std::sin(kPi * ctx.frame_in_line / beat(ctx))) * number(ctx, "bandDepth"), 0.0,
                   1.0);
    // The band overhangs both sides by its height, so its blurred ends fall outside the frame.
    const double band = number(ctx, "bandHeight");
    scene.draw_blurred_rounded_rect(scene::Affine::identity(),
                                    {-band, c.cy - band / 2, ctx.width + band, c.cy + band / 2},
                                    colour_at(ctx, "accentColor", depth), 0, num::max(number(ctx, "blur"), 0.0));
    kit::draw_block_moved(scene, c.block(), colour_at(ctx, "textColor", o), 0,
                          number(ctx, "rise") * (1 - clamped(s)));
}

namespace {

constexpr TemplateMember kMembers[] = {
    {kRows[0], kTitleFields, draw_title_rule},       {kRows[1], kKickerFields, draw_kicker_stack},
    {kRows[2], kArchiveFields, draw_archive_stamp},  {kRows[3], kPushFields, draw_slow_push},
    {kRows[4], kDatelineFields, draw_dateline},      {kRows[5], kCutFields, draw_cut_reveal},
    {kRows[6], kLedgerFields, draw_ledger_fade},     {kRows[7], kWitnessFields, draw_witness_quiet},
    {kRows[8], kIndexFields, draw_index_mark},       {kRows[9], kClosingFields, draw_closing_card},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_docu
