#include "component/templates/pack_lecture.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_lecture {

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kHighlighterTags[] = {"mood:focused", "mood:calm", "energy:mid", "format:podcast",
                                                 "topic:study"};
constexpr std::string_view kChalkTags[] = {"mood:warm", "mood:nostalgic", "energy:low", "format:podcast",
                                           "topic:study"};
constexpr std::string_view kRuleRevealTags[] = {"mood:focused", "mood:elegant", "energy:mid", "format:podcast",
                                                "topic:study"};
constexpr std::string_view kFlashcardTags[] = {"mood:playful", "mood:focused", "energy:mid", "format:podcast",
                                               "topic:study"};
constexpr std::string_view kBulletTags[] = {"mood:playful", "mood:uplifting", "energy:high", "format:podcast",
                                            "topic:study"};
constexpr std::string_view kMarkerCircleTags[] = {"mood:focused", "mood:playful", "energy:mid", "format:podcast",
                                                  "topic:study"};
constexpr std::string_view kSlabTags[] = {"mood:epic", "mood:focused", "energy:high", "format:podcast",
                                          "topic:study"};
constexpr std::string_view kStepTags[] = {"mood:uplifting", "mood:focused", "energy:mid", "format:podcast",
                                          "topic:study"};
constexpr std::string_view kDefinitionTags[] = {"mood:elegant", "mood:focused", "energy:low", "format:podcast",
                                                "topic:study"};
constexpr std::string_view kPointerTags[] = {"mood:focused", "mood:calm", "energy:mid", "format:podcast",
                                             "topic:study"};

constexpr std::array<MetaRow, 10> kRows{{
    {"lc-highlighter", "Highlighter",
     "A translucent highlighter stroke sweeps across behind the words as they appear, like a teacher marking a key "
     "point. Calm and emphatic.",
     "Lecture", "#fde047", kHighlighterTags, "key idea"},
    {"lc-chalk-write", "Chalk Write",
     "Letters fade in one after another with a faint chalk jitter, as if drawn on a board, then soften into dust on "
     "exit. Warm and handmade.",
     "Lecture", "#e2e8f0", kChalkTags, "write"},
    {"lc-rule-reveal", "Rule Reveal",
     "A horizontal rule draws itself across first, then the text rises into place from beneath it. Orderly and "
     "authoritative for headings.",
     "Lecture", "#38bdf8", kRuleRevealTags, "reveal"},
    {"lc-flashcard", "Flashcard",
     "The line rides a card that flips in with a vertical squash and flips back out at the end, like turning a study "
     "card. Crisp and rhythmic.",
     "Lecture", "#fb7185", kFlashcardTags, "card"},
    {"lc-bullet-pop", "Bullet Pop",
     "A bullet dot pops onto the beat, then the words spring in beside it letter by letter. Punchy and clear for "
     "list points.",
     "Lecture", "#34d399", kBulletTags, "point"},
    {"lc-marker-circle", "Marker Circle",
     "The words appear, then a hand-drawn elliptical marker ring strokes itself around the whole line. Emphatic, "
     "like circling the answer.",
     "Lecture", "#f97316", kMarkerCircleTags, "circle"},
    {"lc-lesson-slab", "Lesson Slab",
     "A bold slab title drops in with a soft board-shadow and settles with a single bounce. Heavy and confident for "
     "chapter titles.",
     "Lecture", "#a78bfa", kSlabTags, "LESSON"},
    {"lc-step-number", "Step Number",
     "A circled index badge pulses on the beat while the line slides in beside it, like a numbered step in a "
     "tutorial. Structured and lively.",
     "Lecture", "#22d3ee", kStepTags, "step"},
    {"lc-definition-card", "Definition Card",
     "The term appears, a thin baseline rule draws beneath it, then a dimmer echo of the same line slides up below "
     "\xe2\x80\x94 like a term and its definition. Scholarly.",
     "Lecture", "#94a3b8", kDefinitionTags, "term"},
    {"lc-pointer-sweep", "Pointer Sweep",
     "A small triangle pointer glides beneath the line across its duration, and each word brightens as the pointer "
     "passes under it. Guided and deliberate.",
     "Lecture", "#facc15", kPointerTags, "follow"},
}};

constexpr FieldRow kHighlighterOwn[] = {
    slider_row("sweep", "Sweep speed", "Motion", 1.0, 0.3, 3.0, 0.1),
    slider_row("padY", "Highlight height", "Style", 0.62, 0.2, 1.0, 0.02),
    slider_row("markAlpha", "Highlight alpha", "Style", 0.45, 0.1, 0.9, 0.05),
};
constexpr FieldRow kChalkOwn[] = {
    slider_row("stagger", "Write stagger", "Motion", 1.6, 0.0, 5.0, 0.1),
    slider_row("jitter", "Chalk jitter", "Style", 2.4, 0.0, 8.0, 0.2),
    slider_row("dust", "Dust spread", "Motion", 18.0, 0.0, 60.0, 2.0),
};
constexpr FieldRow kRuleRevealOwn[] = {
    slider_row("ruleWidth", "Rule thickness", "Style", 4.0, 1.0, 14.0, 0.5),
    slider_row("rise", "Rise distance", "Motion", 46.0, 0.0, 140.0, 2.0),
    slider_row("gap", "Rule gap", "Style", 0.62, 0.3, 1.2, 0.02),
};
constexpr FieldRow kFlashcardOwn[] = {
    slider_row("cardPad", "Card padding", "Style", 38.0, 8.0, 90.0, 2.0),
    slider_row("cardAlpha", "Card alpha", "Style", 0.16, 0.0, 0.6, 0.02),
    slider_row("flip", "Flip strength", "Motion", 1.0, 0.2, 1.0, 0.05),
};
constexpr FieldRow kBulletOwn[] = {
    slider_row("stagger", "Word stagger", "Motion", 1.4, 0.0, 5.0, 0.1),
    slider_row("dotSize", "Bullet size", "Style", 0.42, 0.1, 1.0, 0.02),
    slider_row("pulse", "Beat pulse", "Motion", 0.2, 0.0, 0.6, 0.02),
};
constexpr FieldRow kMarkerCircleOwn[] = {
    slider_row("ringWidth", "Ring thickness", "Style", 5.0, 1.0, 16.0, 0.5),
    slider_row("padX", "Ring width pad", "Style", 50.0, 0.0, 160.0, 2.0),
    slider_row("wobble", "Hand wobble", "Style", 5.0, 0.0, 20.0, 0.5),
};
constexpr FieldRow kSlabOwn[] = {
    slider_row("drop", "Drop height", "Motion", 70.0, 0.0, 220.0, 5.0),
    slider_row("bounce", "Bounce", "Motion", 9.0, 3.0, 18.0, 0.5),
    slider_row("shadow", "Board shadow", "Style", 0.5, 0.0, 1.0, 0.05),
};
constexpr FieldRow kStepOwn[] = {
    slider_row("badge", "Badge size", "Style", 0.78, 0.3, 1.4, 0.02),
    slider_row("slide", "Text slide", "Motion", 40.0, 0.0, 140.0, 2.0),
    slider_row("pulse", "Beat pulse", "Motion", 0.22, 0.0, 0.6, 0.02),
};
constexpr FieldRow kDefinitionOwn[] = {
    slider_row("ruleWidth", "Rule thickness", "Style", 2.5, 0.5, 8.0, 0.5),
    slider_row("echoGap", "Echo gap", "Style", 1.1, 0.6, 2.0, 0.05),
    slider_row("echoAlpha", "Echo alpha", "Style", 0.34, 0.05, 0.8, 0.02),
};
constexpr FieldRow kPointerOwn[] = {
    slider_row("pointer", "Pointer size", "Style", 18.0, 6.0, 50.0, 1.0),
    slider_row("dim", "Unlit dimness", "Style", 0.32, 0.0, 0.8, 0.02),
    slider_row("speed", "Sweep speed", "Motion", 1.0, 0.3, 3.0, 0.1),
};

constexpr auto kHighlighterFields = kit::pack_fields("montserrat", false, "#fde047", kHighlighterOwn);
constexpr auto kChalkFields = kit::pack_fields("archivo", false, "#e2e8f0", kChalkOwn);
constexpr auto kRuleRevealFields = kit::pack_fields("oswald", false, "#38bdf8", kRuleRevealOwn);
constexpr auto kFlashcardFields = kit::pack_fields("poppins", false, "#fb7185", kFlashcardOwn);
constexpr auto kBulletFields = kit::pack_fields("montserrat", false, "#34d399", kBulletOwn);
constexpr auto kMarkerCircleFields = kit::pack_fields("archivo", false, "#f97316", kMarkerCircleOwn);
constexpr auto kSlabFields = kit::pack_fields("anton", true, "#a78bfa", kSlabOwn);
constexpr auto kStepFields = kit::pack_fields("oswald", false, "#22d3ee", kStepOwn);
constexpr auto kDefinitionFields = kit::pack_fields("poppins", false, "#94a3b8", kDefinitionOwn);
constexpr auto kPointerFields = kit::pack_fields("montserrat", false, "#facc15", kPointerOwn);

// ---- Shared steps -----------------------------------------------------------------

constexpr double kPi = std::numbers::pi;
constexpr double kEpsilon = 2.220446049250313e-16;

// How far below the rows the pointer's bob is centred, in ems.
constexpr double kPointerGap = 0.12;

// How far the highlighter's band and the lesson slab's shadow reach past a
// row, in ems.
constexpr double kBandPast = 0.18;
constexpr double kSlabPast = 0.2;

// The laid-out line with its centre and the horizontal extent of its glyphs.
struct Lesson {
    kit::SizedLine line;
    double cx = 0, cy = 0;
    double min_x = 0, max_x = 0;  // equal when there are no glyphs
    const kit::LineBlock& block() const { return line.block; }
    double size() const { return line.size; }
    double text_width() const { return num::max(max_x - min_x, 0.0); }
    bool has_glyphs() const { return !line.glyphs.empty(); }
    // A glyph's centre on the frame's x axis.
    double centre_of(const text::PlacedGlyph& g) const { return line.block.x + g.x + g.advance / 2; }
};

// `reach`: what the member draws past the rows, in ems (fit.h).
Lesson lay_out(const LineCtx& ctx, float line_height = 1.05f, kit::Reach reach = {}) {
    Lesson l;
    l.line = kit::sized_line(ctx, {line_height, 0.02f, reach});
    const kit::LineBlock& b = l.line.block;
    l.cx = b.x + b.width / 2;
    l.cy = b.y + b.height / 2;
    for (std::size_t i = 0; i < l.line.glyphs.size(); ++i) {
        const auto& g = l.line.glyphs[i];
        const double left = b.x + g.x, right = b.x + g.x + g.advance;
        l.min_x = i == 0 ? left : num::min(l.min_x, left);
        l.max_x = i == 0 ? right : num::max(l.max_x, right);
    }
    return l;
}

// The line as the members lay it out, for the room their motion and devices take.
kit::LineBlock lesson_block(const LineCtx& ctx, kit::LineLook look) { return kit::sized_line(ctx, look).block; }

// The family entrance times the exit ramp, not clamped above 1: each paint
// takes its own share of it.
double line_opacity(const LineCtx& ctx) { return kit::entrance(ctx) * (1 - kit::exit_fade(ctx, 0.82)); }

// A line shown under the family entrance, with that opacity.
struct LitLesson {
    Lesson l;
    double o = 0;
};

// The opening of the members under the family entrance: nothing on a canvas
// without area, the section label for a section line, nothing while the
// line opacity is 0 or less, and, unless `keep_empty`, nothing for a line
// without glyphs. `reach` and `line_height` as for lay_out.
std::optional<LitLesson> open_lit(scene::Scene& scene, const LineCtx& ctx, bool keep_empty = false,
                                  kit::Reach reach = {}, float line_height = 1.05f) {
    if (!kit::begin_line(scene, ctx)) return std::nullopt;
    const double o = line_opacity(ctx);
    if (!(o > 0)) return std::nullopt;
    LitLesson lit{lay_out(ctx, line_height, reach), o};
    if (!keep_empty && !lit.l.has_glyphs()) return std::nullopt;
    return lit;
}

// A spring of this pack over a fixed number of frames at `frame`.
double spring_at(const LineCtx& ctx, double damping, double stiffness, double frames, double frame) {
    return anim::spring({1, damping, stiffness, false}, frame, ctx.fps, frames);
}
double spring(const LineCtx& ctx, double damping, double stiffness, double frames) {
    return spring_at(ctx, damping, stiffness, frames, ctx.frame_in_line);
}

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

scene::Color paint(const LineCtx& ctx, std::string_view key, double alpha) {
    return kit::at_opacity(kit::config_color(ctx.config, key), num::min(alpha, 1.0));
}

// The whole block moved by (dx, dy) from its place.
void draw_text(scene::Scene& scene, const Lesson& l, const scene::Color& colour, double dx = 0, double dy = 0) {
    kit::draw_block_moved(scene, l.block(), colour, dx, dy);
}

// A badge `gap` before the first row's start (left of it, or right of a row
// read from the right), on its middle line, reaching `reach` from its
// centre: where badge and text would leave the safe area, both shrink and
// move together under `fit`. `ahead` is the way the line reads from it:
// 1 rightwards, −1 leftwards.
struct Badge {
    scene::Point centre;
    scene::Affine fit;
    double ahead = 1;
};
Badge badge_place(const LineCtx& ctx, const Lesson& l, double gap, double reach) {
    const auto rows = kit::row_extents(l.block(), l.line.glyphs);
    const bool from_right = kit::SweepAxis(l.block().width, l.line.glyphs).from_right();
    const bool wrapped = rows.size() > 1 && rows.front();
    const double start = from_right ? (wrapped ? rows.front()->right : l.max_x) + gap
                                    : (wrapped ? rows.front()->left : l.min_x) - gap;
    const scene::Point centre{start, kit::row_mid(l.block(), 0)};
    const scene::Rect badge{centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach};
    // The text's box widened by 0.15 of the size: outlines (a fallback face's
    // most of all) reach past the advances.
    const scene::Rect text = kit::grown(kit::inked_box(l.block(), l.line.glyphs), 0.15 * l.size());
    return {centre, kit::fit_transform(kit::united(badge, text), kit::safe_area(ctx.width, ctx.height)),
            from_right ? -1.0 : 1.0};
}

void draw_glyph_at(scene::Scene& scene, const Lesson& l, const text::PlacedGlyph& g, const scene::Color& colour,
                   double dx = 0, double dy = 0, double scale = 1,
                   const scene::Affine& fit = scene::Affine::identity()) {
    kit::draw_glyph(scene, g, colour, fit * kit::glyph_pivot_transform(l.block(), g, dx, dy, scale, scale, 0, 0, 0));
}


}  // namespace

// ---- Members ---------------------------------------------------------------------------

void draw_highlighter(scene::Scene& scene, const LineCtx& ctx) {
    // The band reaches 0.18 em past each row, and padY / 2 em about a row's
    // middle, past its half height.
    const auto band_half = static_cast<float>(number(ctx, "padY") / 2);
    const auto lit = open_lit(scene, ctx, false, {static_cast<float>(kBandPast), num::max(band_half - 0.525f, 0.0f)});
    if (!lit) return;
    const Lesson& l = lit->l;
    const double o = lit->o;
    // Below 1 the sweep setting slows the stroke's clock, so the stroke still
    // completes; scaling its extent instead would stop it part-way and leave
    // the words beyond it hidden for the whole line.
    const double sweep = number(ctx, "sweep");
    const double prog = sweep < 1 ? num::clamp(spring_at(ctx, 18, 150, 16, ctx.frame_in_line * sweep), 0.0, 1.0)
                                   : num::clamp(spring(ctx, 18, 150, 16) * sweep, 0.0, 1.0);
    const double mx0 = l.min_x - kBandPast * l.size(), mx1 = l.max_x + kBandPast * l.size(), mw = mx1 - mx0;
    // The stroke runs from the line's start: from the right on a
    // right-to-left line.
    const kit::SweepAxis axis(l.block().width, l.line.glyphs);
    const bool from_right = axis.from_right();
    const double xe = from_right ? num::min(mx1 - num::max(mw, 1.0) * prog, mx1)
                                 : num::max(mx0 + num::max(mw, 1.0) * prog, mx0);
    const double hh = number(ctx, "padY") * l.size() / 2;
    const scene::Color mark = paint(ctx, "accentColor", num::clamp(o * number(ctx, "markAlpha"), 0.0, 1.0));
    // One band behind each row's ink, from its own start as far as the sweep has come.
    const auto rows = kit::row_ink_extents(l.block(), l.line.glyphs);
    if (rows.size() < 2) {
        kit::fill_shape(scene, from_right ? scene::Rect{xe, l.cy - hh, mx1, l.cy + hh}
                                          : scene::Rect{mx0, l.cy - hh, xe, l.cy + hh}, mark);
    } else {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r]) continue;
            const double left = rows[r]->left - kBandPast * l.size(), right = rows[r]->right + kBandPast * l.size();
            const double x0 = from_right ? num::max(xe, left) : left;
            const double x1 = from_right ? right : num::min(xe, right);
            const double y = kit::row_mid(l.block(), r);
            if (x1 > x0) kit::fill_shape(scene, scene::Rect{x0, y - hh, x1, y + hh}, mark);
        }
    }
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    // A letter is shown with its marks and signs, a sign with its own width
    // too, and a row's letters in reading order: a run set against the
    // stroke (digits in a line read from the right) shows once the stroke
    // has passed its far end.
    const std::vector<double> along = axis.letters_along(ctx.line.text, l.line.glyphs);
    for (std::size_t i = 0; i < l.line.glyphs.size(); ++i) {
        const auto& g = l.line.glyphs[i];
        const double gx = l.line.block.x + axis.x_at(along[i]);
        const double from_start = from_right ? mx1 - gx : gx - mx0;
        const double u = from_start < 0 ? 0 : from_start > mw ? 1 : mw < kEpsilon ? 0 : from_start / mw;
        const double v = prog < u - 0.06 ? 0 : prog > u + 0.02 ? 1 : (prog - u + 0.06) / 0.08;
        const double alpha = num::clamp(o * v, 0.0, 1.0);
        if (alpha > 0) draw_glyph_at(scene, l, g, kit::at_opacity(text, alpha));
    }
}

void draw_chalk_write(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double x = kit::exit_fade(ctx, 0.8), dust = x * x * number(ctx, "dust");
    const double jitter = number(ctx, "jitter");
    const Lesson l = lay_out(ctx, 1.06f);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), l.line.glyphs, 16);
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    // A letter is written with its marks, a joined word whole: each glyph
    // timed and moved as its piece's lead, so that no join or mark tears.
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, l.line.glyphs);
    std::vector<kit::GlyphPose> poses(l.line.glyphs.size());
    for (std::size_t i = 0; i < l.line.glyphs.size(); ++i) {
        const std::size_t lead = pieces.lead[i];
        if (!kit::glyph_started(ctx, stagger, lead)) continue;
        const double s = kit::glyph_spring(ctx, {1, 22, 120, false}, stagger, lead, 16);
        const double alpha = kit::glyph_opacity(s, 0.7, x);
        if (!(alpha > 0)) continue;
        // Each letter starts a little off its place and slides home; on exit it drifts up as dust.
        const double unsettled = (1 - kit::knee_ramp(s, 0.7)) * jitter, fi = static_cast<double>(lead);
        const double dx = dust * (kit::hash01(fi * 3.1 + 1) - 0.5) + unsettled * (kit::hash01(fi * 1.7 + 3) - 0.5);
        const double dy = unsettled * (kit::hash01(fi * 2.3 + 9) - 0.5) - dust * kit::hash01(fi * 4.7);
        poses[i] = {.dx = dx, .dy = dy, .opacity = alpha};
    }
    // Letters scattered as dust, faint as they are, would run a narrow
    // space's words together or open a hole in a word wider than the space:
    // the scatter is held back on those frames.
    kit::keep_gaps_drawn(l.line.glyphs, poses, kit::kGapsHeld);
    for (std::size_t i = 0; i < l.line.glyphs.size(); ++i)
        if (poses[i].opacity > 0)
            draw_glyph_at(scene, l, l.line.glyphs[i], kit::at_opacity(text, poses[i].opacity), poses[i].dx, poses[i].dy);
}

// Rule Reveal: the rule grows first; past 0.45 of its growth the text rises
// `rise` pixels into place from below, fading in as it comes.
double rule_growth(const LineCtx& ctx) { return num::clamp(spring(ctx, 20, 150, 12), 0.0, 1.0); }

struct Rise {
    double dy = 0;       // how far below its place the text still is
    double opacity = 0;  // the text's
};
Rise rule_rise(const LineCtx& ctx) {
    const double r = rule_growth(ctx);
    const double t = r < 0.45 ? 0 : (r - 0.45) / 0.55;
    return {number(ctx, "rise") * (1 - t), num::clamp(line_opacity(ctx) * t, 0.0, 1.0)};
}

// The rise as the room sees it: a tall block rises inside the safe area.
void rule_rise_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out) {
    const Rise rise = rule_rise(ctx);
    kit::moved_poses(glyphs, 0, rise.dy, rise.opacity, out);
}

void draw_rule_reveal(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    if (!(line_opacity(ctx) > 0)) return;
    const kit::LineLook look = kit::moving_block_look(ctx, {1.05f, 0.02f}, rule_rise_poses, lesson_block);
    const auto lit = open_lit(scene, ctx, true, look.reach);
    if (!lit) return;
    const Lesson& l = lit->l;
    const double o = lit->o;
    const double full = num::max(l.block().width / 2, 1.0), hl = full * rule_growth(ctx);
    // Below the last row, by the gap's share of one row's half height, and
    // clear of the ink of every letter it runs under: a small gap would
    // otherwise run the rule through descenders and marks below the row.
    const double width = num::max(number(ctx, "ruleWidth"), 0.1);
    const kit::RowSpan rows = kit::row_span(l.block());
    const double wanted = rows.last_mid + number(ctx, "gap") * l.block().height / num::max<double>(rows.rows, 1) / 2;
    const auto ink = kit::ink_across(l.block(), l.line.glyphs, {l.cx - full, l.cx + full});
    const double y = kit::below_ink(wanted, width / 2, ink, kit::ink_clearance(l.size()));
    kit::stroke_shape(scene, scene::Line{{l.cx - hl, y}, {l.cx + hl, y}}, width, paint(ctx, "accentColor", o));
    const Rise rise = rule_rise(ctx);
    if (rise.opacity > 0) draw_text(scene, l, paint(ctx, "textColor", rise.opacity), 0, rise.dy);
}

void draw_flashcard(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = num::clamp(spring(ctx, 18, 140, 14), 0.0, 1.0);
    const double x = kit::exit_fade(ctx, 0.84);
    const double o = num::clamp(s * (1 - x), 0.0, 1.0);
    if (!(o > 0)) return;
    const Lesson l = lay_out(ctx);
    const double flip = number(ctx, "flip");
    const double sy = num::clamp((1 - (1 - s) * flip) * (1 - x * flip), 0.02, 1.0);
    const double pad = number(ctx, "cardPad");
    const double ca = num::clamp(o * number(ctx, "cardAlpha"), 0.0, 1.0);
    if (ca > 0) {
        const double w = num::max(num::min(l.block().width, l.text_width() + 2 * pad), pad);
        kit::fill_shape(scene, scene::Rect::from_center({l.cx, l.cy}, w, sy * (l.block().height + 1.4 * pad)),
                        paint(ctx, "accentColor", ca));
    }
    // The text squashes with the card, about the card's centre.
    const double t = sy < 0.2 ? 0 : sy > 0.7 ? 1 : (sy - 0.2) / 0.5;
    const double alpha = num::clamp(o * t, 0.0, 1.0);
    if (!(alpha > 0)) return;
    const scene::Color text = paint(ctx, "textColor", alpha);
    for (const auto& g : l.line.glyphs)
        kit::draw_glyph_pivot(scene, l.block(), g, text, 0, 0, 1, sy, 0, l.cx - l.centre_of(g),
                              l.cy - (l.block().y + g.y));
}

void draw_bullet_pop(scene::Scene& scene, const LineCtx& ctx) {
    const auto lit = open_lit(scene, ctx);
    if (!lit) return;
    const Lesson& l = lit->l;
    const double o = lit->o;
    const double r0 = number(ctx, "dotSize") * l.size() / 2;
    const double pop = num::clamp(spring(ctx, 10, 200, 10), 0.0, 1.4);
    const double r = num::max(r0 * pop * (1 + number(ctx, "pulse") * kit::beat_envelope(ctx, 4)), 0.0);
    const Badge badge = badge_place(ctx, l, 2.4 * r0, 1.4 * r0);
    if (r > 0) kit::fill_fitted(scene, badge.fit, scene::Circle{badge.centre, r}, paint(ctx, "accentColor", o));
    // The letters have their own entrance; only the exit fade is shared.
    const double exit = kit::exit_fade(ctx, 0.82);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), l.line.glyphs, 12);
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    // A letter springs in with its marks, a joined word whole: each glyph
    // timed as its piece's lead and grown about the piece's middle.
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, l.line.glyphs);
    // A word's first letter springs from no further than 0.4 of the space
    // before it, so that it never runs into the word already in.
    const std::vector<double> room = kit::slide_room(ctx.line.text, l.line.glyphs, 26, 0.4, badge.ahead < 0);
    for (std::size_t i = 0; i < l.line.glyphs.size(); ++i) {
        const std::size_t lead = pieces.lead[i];
        if (!kit::glyph_started(ctx, stagger, lead)) continue;
        const double s = kit::glyph_spring(ctx, {1, 12, 170, false}, stagger, lead, 12);
        const double alpha = kit::glyph_opacity(s, 0.5, exit);
        if (!(alpha > 0)) continue;
        // Each letter springs in from the bullet's side.
        const double dx = badge.ahead * (s < 0 ? -room[i] : s > 1 ? 0 : room[i] * (s - 1));
        const double scale = s < 0 ? 0.7 : s > 1 ? 1 : 0.7 + 0.3 * s;
        const auto& g = l.line.glyphs[i];
        kit::draw_glyph(scene, g, kit::at_opacity(text, alpha),
                        badge.fit * kit::glyph_pivot_transform(l.block(), g, dx, 0, scale, scale, 0, pieces.pivot[i].x,
                                                               pieces.pivot[i].y));
    }
}

// How far a row's letters reach above and below its middle, in ems: about
// half a capital's height and a little more.
constexpr double kLetterHalfHeight = 0.4;

void draw_marker_circle(scene::Scene& scene, const LineCtx& ctx) {
    const auto lit = open_lit(scene, ctx);
    if (!lit) return;
    const Lesson& l = lit->l;
    const double o = lit->o;
    const double t = num::clamp(spring(ctx, 18, 150, 12), 0.0, 1.0);
    const double wobble = number(ctx, "wobble"), width = num::max(number(ctx, "ringWidth"), 0.1);
    const scene::Rect safe = kit::safe_area(ctx.width, ctx.height);
    const double rest_rx = num::max(l.text_width() / 2 + number(ctx, "padX"), 1.0);
    const double rest_ry = num::max(0.22 * l.size() + l.block().height / 2, 1.0);
    const auto rows = kit::row_extents(l.block(), l.line.glyphs);
    // The ring of width `widen` × the rows' half width, tall enough that each
    // row's outer corners lie inside it.
    const double pad = number(ctx, "padX"), half_row = l.block().height / static_cast<double>(rows.size()) / 2;
    // The half extents of row r's box, padded, that the ring must hold.
    // A row's ink reaching past its half height (marks stacked on a letter)
    // is held whole.
    const auto corner = [&](std::size_t r) {
        double up = std::fabs(kit::row_mid(l.block(), r) - l.cy) + half_row;
        if (const auto ink = kit::row_ink(l.block(), l.line.glyphs, static_cast<std::uint32_t>(r)))
            up = num::max(up, num::max(l.cy - ink->y0, ink->y1 - l.cy));
        return std::pair{1.04 * (num::max(l.cx - rows[r]->left, rows[r]->right - l.cx) + pad), 1.04 * up};
    };
    // One row keeps the member's own ring where it clears the row's ends: as
    // tall there as the letters about the ring's middle, and clear of every
    // letter's ink. A long row's flat ring would run through its first and
    // last letters.
    const auto rest_holds = [&] {
        if (rows.size() != 1 || !rows[0]) return rows.size() < 2;
        const double a = num::max(l.cx - rows[0]->left, rows[0]->right - l.cx) / rest_rx;
        if (!(a < 1 && rest_ry * std::sqrt(1 - a * a) >= kLetterHalfHeight * l.size())) return false;
        // Nor may the stroke cross a letter's ink (marks stacked on it).
        const double inner_x = rest_rx - width / 2, inner_y = rest_ry - width / 2;
        if (!(inner_x > 0 && inner_y > 0)) return false;
        for (const auto& g : l.line.glyphs)
            if (const auto ink = kit::glyph_ink(l.block(), g))
                for (const double x : {ink->x0, ink->x1})
                    for (const double y : {ink->y0, ink->y1})
                        if (std::pow((x - l.cx) / inner_x, 2) + std::pow((y - l.cy) / inner_y, 2) > 1) return false;
        return true;
    }();
    const auto ring_of = [&](double widen) {
        if (rest_holds) return std::pair{rest_rx, rest_ry};
        double rx = widen * rest_rx, ry = rest_ry;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r]) rx = num::max(rx, 1.05 * corner(r).first);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r]) continue;
            const auto [a, b] = corner(r);
            ry = num::max(ry, b / std::sqrt(1 - (a / rx) * (a / rx)));
        }
        return std::pair{rx, ry};
    };
    // The whole ring, wobble and stroke included, kept in the safe area: where
    // it would not fit, ring and text shrink together about the text's middle.
    const auto room = [&](double rx, double ry) {
        const double reach = 1.02 + std::fabs(wobble) / 2 / rx;
        return kit::fit_within(
            kit::grown({l.cx - reach * rx, l.cy - reach * ry, l.cx + reach * rx, l.cy + reach * ry}, width / 2),
            {l.cx, l.cy}, safe);
    };
    // Through the corners of the rows' box where it fits; where it does not,
    // the narrower and taller ring that lets the text keep the most size.
    auto [rx, ry] = ring_of(std::numbers::sqrt2);
    double k = room(rx, ry);
    for (const double widen : {1.3, 1.2, 1.1}) {
        if (!(k < 1)) break;
        const auto [wx, wy] = ring_of(widen);
        if (const double kw = room(wx, wy); kw > k) rx = wx, ry = wy, k = kw;
    }
    const scene::Affine fit = kit::scale_about({l.cx, l.cy}, k, k);
    kit::draw_block_fitted(scene, fit, l.block(), paint(ctx, "textColor", num::clamp(o * t, 0.0, 1.0)));
    // The ring starts two thirds of a beat in and runs 0.08 turn past its start, like a pen stroke.
    const double b = 0.9 * ctx.frame_in_line / num::max(static_cast<double>(ctx.frames_per_beat), 1.0);
    const double p = b < 0.6 ? 0 : b > 2.2 ? 1.08 : (b - 0.6) / 1.6 * 1.08;
    if (!(p > 0)) return;
    constexpr int kSteps = 64;
    scene::Path ring;
    for (int k = 0; k <= kSteps; ++k) {
        const double f = k / static_cast<double>(kSteps);
        const double theta = -2.2 + 2 * kPi * p * f;
        const double m = 1 + 0.02 * std::sin(3 * theta) + wobble * (kit::hash01(f * 31) - 0.5) / rx;
        const scene::Point at{l.cx + rx * std::cos(theta) * m, l.cy + ry * std::sin(theta) * m};
        if (k == 0) ring.move_to(at); else ring.line_to(at);
    }
    kit::stroke_fitted(scene, fit, ring, width, paint(ctx, "accentColor", o));
}

// Lesson Slab: the line drops in from `drop` below on a spring whose
// damping is the bounce setting (lower values bounce more), over a board
// shadow that sharpens and sinks below it as it settles.
struct Slab {
    double s = 0, o = 0;  // the spring and the line's opacity
    double d = 0;         // how far the line is still to drop
};
Slab slab_of(const LineCtx& ctx) {
    const double s = spring(ctx, number(ctx, "bounce"), 200, 22);
    const double a = s < -0.1 ? 0 : s > 0.2 ? 1 : (s + 0.1) / 0.3;
    return {s, num::clamp((1 - kit::exit_fade(ctx, 0.84)) * a, 0.0, 1.0), (1 - s) * number(ctx, "drop")};
}

void slab_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                std::vector<kit::GlyphPose>& out) {
    const Slab slab = slab_of(ctx);
    kit::moved_poses(glyphs, 0, slab.d, slab.o, out);
}

// The board shadow's box on the frame of `ctx`, none while it is not drawn.
std::optional<scene::Rect> slab_shadow(const LineCtx& ctx, const kit::LineBlock& block,
                                       std::span<const text::PlacedGlyph> glyphs) {
    const Slab slab = slab_of(ctx);
    if (!(slab.o > 0) || !(number(ctx, "shadow") > 0)) return std::nullopt;
    const auto extent = kit::glyph_extent(block, glyphs);
    const double width = extent ? num::max(extent->right - extent->left, 0.0) : 0;
    const double sc = num::clamp(slab.s, 0.0, 1.0), size = block.size, h = block.height;
    const double cx = block.x + block.width / 2, cy = block.y + h / 2;
    const double hw = num::max(kSlabPast * size + width / 2, 1.0);
    const double sink = slab.d + 0.06 * size * sc;
    return scene::Rect{cx - hw, cy - 0.42 * h + sink, cx + hw, cy + 0.42 * h + sink};
}

void slab_shadow_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<scene::Rect>& out) {
    if (const auto box = slab_shadow(ctx, block, glyphs)) out.push_back(*box);
}

void draw_lesson_slab(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const Slab slab = slab_of(ctx);
    if (!(slab.o > 0)) return;
    kit::LineLook look{1.04f, 0.02f};
    look.reach = kit::device_motion_reach(ctx, slab_shadow_box, lesson_block, look);
    const auto line = kit::sized_moving_block(ctx, look, slab_poses);
    if (const auto shadow = slab_shadow(ctx, line.block, line.glyphs)) {
        const double sc = num::clamp(slab.s, 0.0, 1.0), size = line.size;
        scene.draw_blurred_rounded_rect(
            scene::Affine::identity(), *shadow,
            kit::at_opacity(scene::Color::rgb8(0, 0, 0), num::min(slab.o * number(ctx, "shadow") * 0.6, 1.0)),
            0.1 * size, (0.16 + 0.2 * (1 - sc)) * size);
    }
    std::vector<kit::GlyphPose> poses;
    slab_poses(ctx, line.block, line.glyphs, poses);
    kit::draw_posed(scene, line.block, line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

void draw_step_number(scene::Scene& scene, const LineCtx& ctx) {
    const auto lit = open_lit(scene, ctx);
    if (!lit) return;
    const Lesson& l = lit->l;
    const double o = lit->o;
    const double r0 = number(ctx, "badge") * l.size() / 2;
    const double b = num::clamp(spring(ctx, 12, 180, 12), 0.0, 1.3);
    const double r = r0 * b;
    const Badge badge = badge_place(ctx, l, 2.6 * r0, 1.4 * r0);
    if (r > 0) {
        // A ring with a dot that swells on each beat.
        const scene::Color accent = paint(ctx, "accentColor", o);
        kit::stroke_fitted(scene, badge.fit, scene::Circle{badge.centre, r}, num::max(0.16 * r0, 0.5), accent);
        const double dot = num::clamp(0.32 + number(ctx, "pulse") * kit::beat_envelope(ctx, 3), 0.0, 1.0);
        kit::fill_fitted(scene, badge.fit, scene::Circle{badge.centre, r * dot}, accent);
    }
    // The line slides in as the badge grows from half its size, and is in
    // once the badge is (the badge's spring settles at 1).
    const double t = num::clamp((b - 0.5) / 0.5, 0.0, 1.0);
    const double alpha = num::clamp(o * t, 0.0, 1.0);
    if (alpha > 0)
        kit::draw_block_fitted(scene, badge.fit, l.block(), paint(ctx, "textColor", alpha),
                               -badge.ahead * number(ctx, "slide") * (1 - t));
}

void draw_definition_card(scene::Scene& scene, const LineCtx& ctx) {
    const auto lit = open_lit(scene, ctx);
    if (!lit) return;
    const Lesson& l = lit->l;
    const double o = lit->o;
    const double t = num::clamp(spring(ctx, 18, 150, 12), 0.0, 1.0);
    const double h = l.block().height;
    // The line rides half a block up and its echo sits below the rule: the
    // two together kept in the safe area, shrunk about their middle where
    // they would not fit. Their ink counts, not only their rows: marks
    // stacked above a row (a fallback face's most of all) reach past it.
    const double echo_top = number(ctx, "echoGap") * h - h / 2 + 0.3 * l.size();
    const scene::Rect rest = kit::inked_box(l.block(), l.line.glyphs);
    const scene::Rect both{rest.x0, rest.y0 - h / 2, rest.x1, rest.y1 + echo_top};
    const scene::Affine fit = kit::fit_transform(both, kit::safe_area(ctx.width, ctx.height));
    kit::draw_block_fitted(scene, fit, l.block(), paint(ctx, "textColor", num::clamp(o * t, 0.0, 1.0)), 0, -h / 2);
    const double p = t < 0.6 ? 0 : (t - 0.6) / 0.4;
    const double hl = num::max(l.text_width() / 2, 1.0) * p;
    if (hl > 0) {
        // Under the text, which hangs off the block's middle where a wrapped
        // row ends in white space, and clear of the ink that hangs below its rows.
        // Worked out where the line lies at rest, half a block below where it rides.
        const double half = num::max(number(ctx, "ruleWidth"), 0.1) / 2, xm = (l.min_x + l.max_x) / 2;
        const double yr = kit::below_ink(l.cy + 0.14 * l.size() + h / 2, half, kit::line_ink(l.block(), l.line.glyphs),
                                         kit::ink_clearance(l.size())) -
                          h / 2;
        kit::stroke_fitted(scene, fit, scene::Line{{xm - hl, yr}, {xm + hl, yr}},
                           num::max(number(ctx, "ruleWidth"), 0.1), paint(ctx, "accentColor", o));
    }
    if (!(p > 0.7)) return;
    // The definition: a dimmer copy that rises 24 pixels into place below the rule.
    const double q = num::min((p - 0.7) / 0.3, 1.0);
    kit::draw_block_fitted(scene, fit, l.block(),
                           paint(ctx, "accentColor", num::clamp(q * number(ctx, "echoAlpha") * o, 0.0, 1.0)), 0,
                           echo_top + 24 * (1 - q));
}

// Pointer Sweep: a pointer bobbing once a beat under the rows walks them in
// reading order, 0.09 of the path a beat × speed, faster where it would not
// have lit the last glyph (lit fully once the pointer is 0.2 of the size past
// its middle) by three quarters of the line. It points up from below the
// ink of the row the front is on, so on a wrapped line it walks under the
// row being read, and wrapped rows are set apart by the room it takes below
// each of them. Its pixels shrink with a line set smaller to fit.
struct Pointer {
    double front = 0;  // how far along the reading path, 0..1
    double x = 0, tip = 0, size = 0;
};

// The pointer's bob: a share of its size either way.
constexpr double kBob = 0.12;

// The pointer's size on a line set at `block`'s size.
double pointer_size(const LineCtx& ctx, const kit::LineBlock& block) {
    return std::fabs(number(ctx, "pointer") * kit::set_ratio(block.size, kit::asked_size(ctx), 1));
}

// The pointer's tip at the top of its bob under row `row`: below the row, and
// below its ink however far a mark hangs under it.
double pointer_top(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs, std::uint32_t row,
                   double size) {
    const std::size_t rows = num::max<std::size_t>(block.layout->lines.size(), 1);
    const double bottom = kit::row_mid(block, row) + (block.y + block.height - kit::row_mid(block, rows - 1));
    const double highest = bottom + kPointerGap * block.size - kBob * size;
    return kit::below_ink(highest + size / 2, size / 2, kit::row_ink(block, glyphs, row),
                          kit::ink_clearance(block.size)) -
           size / 2;
}

Pointer pointer_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const kit::ReadingPath path(glyphs, ctx.line.text);
    const double length = num::max(path.length(), 1.0), size = block.size;
    const double per_frame = number(ctx, "speed") * 0.5 * 0.18 / num::max(ctx.frames_per_beat, 1.0f);
    Pointer p;
    p.front = kit::reading_front(ctx, 0.2 * size / length, per_frame);
    p.size = pointer_size(ctx, block);
    const kit::ReadingPath::Place at = path.place(p.front);
    p.x = block.x + at.x;
    const double clear = pointer_top(block, glyphs, static_cast<std::uint32_t>(at.row), p.size);
    p.tip = clear + kBob * p.size + p.size * kBob * std::sin(kit::beat_phase(ctx));
    return p;
}

void pointer_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<scene::Rect>& out) {
    if (glyphs.empty()) return;
    const Pointer p = pointer_of(ctx, block, glyphs);
    out.push_back({p.x - p.size / 2, p.tip, p.x + p.size / 2, p.tip + p.size});
}

// The pointer's line height: wrapped rows set further apart until the
// pointer at the foot of its bob under a row keeps clear of the next row's
// ink, so far as the rows still fit the safe area.
float pointer_line_height(const LineCtx& ctx) {
    const auto short_by = [&](const kit::LineBlock& block) {
        const auto glyphs = block.layout.glyphs();
        const double size = pointer_size(ctx, block);
        double most = 0;
        for (std::uint32_t row = 0; row + 1 < block.layout->lines.size(); ++row)
            if (const auto below = kit::row_ink(block, glyphs, row + 1))
                most = num::max(most, pointer_top(block, glyphs, row, size) + (1 + 2 * kBob) * size +
                                          kit::ink_clearance(block.size) - below->y0);
        return most / block.size;
    };
    return kit::rows_set_apart(
        1.05f, [&](float line_height) { return lesson_block(ctx, {line_height, 0.02f}); }, short_by,
        kit::safe_area(ctx.width, ctx.height).height());
}

void draw_pointer_sweep(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    kit::LineLook look{pointer_line_height(ctx), 0.02f};
    look.reach = kit::device_motion_reach(ctx, pointer_box, lesson_block, look);
    const auto lit = open_lit(scene, ctx, false, look.reach, look.line_height);
    if (!lit) return;
    const Lesson& l = lit->l;
    const double o = lit->o;
    const double dim = number(ctx, "dim"), size = l.size();
    const kit::ReadingPath path(l.line.glyphs, ctx.line.text);
    const double length = num::max(path.length(), 1.0);
    const Pointer pointer = pointer_of(ctx, l.block(), l.line.glyphs);
    const double px = pointer.front * length;
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    for (const auto& g : l.line.glyphs) {
        const double gx = path.at(g) * length;
        const double k = px < gx - 0.6 * size   ? 0
                         : px > gx + 0.2 * size ? 1
                         : 0.8 * size < kEpsilon ? 0
                                                 : (px - gx + 0.6 * size) / (0.8 * size);
        const double alpha = num::clamp(o * (dim + (1 - dim) * k), 0.0, 1.0);
        if (alpha > 0) draw_glyph_at(scene, l, g, kit::at_opacity(text, alpha));
    }
    const double x = pointer.x, tip = pointer.tip, w = pointer.size;
    scene::Path triangle;
    triangle.move_to(x, tip).line_to(x - w / 2, tip + w).line_to(x + w / 2, tip + w).close();
    kit::fill_shape(scene, triangle, paint(ctx, "accentColor", o));
}

namespace {

constexpr TemplateMember kMembers[] = {
    {kRows[0], kHighlighterFields, draw_highlighter},
    {kRows[1], kChalkFields, draw_chalk_write},
    {kRows[2], kRuleRevealFields, draw_rule_reveal},
    {kRows[3], kFlashcardFields, draw_flashcard},
    {kRows[4], kBulletFields, draw_bullet_pop},
    {kRows[5], kMarkerCircleFields, draw_marker_circle},
    {kRows[6], kSlabFields, draw_lesson_slab},
    {kRows[7], kStepFields, draw_step_number},
    {kRows[8], kDefinitionFields, draw_definition_card},
    {kRows[9], kPointerFields, draw_pointer_sweep},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_lecture
