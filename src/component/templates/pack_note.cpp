#include "component/templates/pack_note.h"
#include "component/templates/pack_note_steps.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "scene/content_bounds.h"
#include "util/numeric.h"

namespace component::templates::pack_note {

// ---- The pack's shared steps (pack_note_steps.h) ----------------------------------------

double entrance(const LineCtx& ctx, double damping, double stiffness, double cap) {
    return kit::entrance(ctx, {1, damping, stiffness, false}, kit::entrance_frames(ctx.line_frames, cap));
}

Page lay_out(const LineCtx& ctx, float line_height, float spacing, double size_factor, kit::Reach reach) {
    Page p;
    p.line = kit::sized_line(ctx, {line_height, spacing, reach}, size_factor);
    p.cx = p.line.block.x + p.line.block.width / 2;
    p.cy = p.line.block.y + p.line.block.height / 2;
    if (const auto extent = kit::glyph_extent(p.line.block, p.line.glyphs)) p.gs = extent->right - extent->left;
    return p;
}

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

kit::LineBlock page_block(const LineCtx& ctx, kit::LineLook look) { return kit::sized_line(ctx, look).block; }

double still_to_go(double s, double full) { return s < 0 ? full : s > 1 ? 0 : full * (1 - s); }

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kMarkerWriteTags[] = {"mood:warm", "mood:focused", "energy:low", "format:podcast",
                                                 "topic:study"};
constexpr std::string_view kStickyNoteTags[] = {"mood:playful", "mood:warm", "energy:mid", "format:podcast",
                                                "topic:study"};
constexpr std::string_view kMarginNoteTags[] = {"mood:focused", "mood:calm", "energy:low", "format:podcast",
                                                "topic:study"};
constexpr std::string_view kScribbleTags[] = {"mood:focused", "mood:playful", "energy:mid", "format:podcast",
                                              "topic:study"};
constexpr std::string_view kTapeLabelTags[] = {"mood:playful", "mood:nostalgic", "energy:mid", "format:podcast",
                                               "topic:study"};
constexpr std::string_view kPencilTags[] = {"mood:playful", "mood:focused", "energy:low", "format:podcast",
                                            "topic:study"};
constexpr std::string_view kCheckboxTags[] = {"mood:uplifting", "mood:playful", "energy:mid", "format:podcast",
                                              "topic:study"};
constexpr std::string_view kSpiralTags[] = {"mood:focused", "mood:nostalgic", "energy:mid", "format:podcast",
                                            "topic:study"};
constexpr std::string_view kRuledTags[] = {"mood:focused", "mood:calm", "energy:low", "format:podcast",
                                           "topic:study"};
constexpr std::string_view kInkTags[] = {"mood:melancholy", "mood:nostalgic", "energy:low", "format:podcast",
                                         "topic:study"};

constexpr std::array<MetaRow, 10> kRows{{
    {"nt-marker-write", "Marker Write",
     "Glyphs land one after another with a quick fade and small rise, like a marker writing the line out. Warm and "
     "hand-made for study-with-me clips.",
     "Notebook", "#f59e0b", kMarkerWriteTags, "write"},
    {"nt-sticky-note", "Sticky Note",
     "The line sits on a slightly tilted pastel sticky note that pops in with a spring and a tiny drop shadow. "
     "Cheerful for casual learning content.",
     "Notebook", "#fde047", kStickyNoteTags, "note"},
    {"nt-margin-note", "Margin Note",
     "The line slides in small from the left next to a thin red margin rule, like a jotted annotation. Intimate for "
     "note-taking videos.",
     "Notebook", "#ef4444", kMarginNoteTags, "margin"},
    {"nt-scribble-underline", "Scribble Underline",
     "The line fades in, then a hand-drawn wobbly underline draws across beneath it on the beat. Emphatic for "
     "highlighting key takeaways.",
     "Notebook", "#f97316", kScribbleTags, "note"},
    {"nt-tape-label", "Tape Label",
     "The line sits on a paper strip taped at two corners with translucent tape, settling into place with a single "
     "bounce. Scrapbook energy for casual podcasts.",
     "Notebook", "#a3e635", kTapeLabelTags, "label"},
    {"nt-pencil-jitter", "Pencil Jitter",
     "Each glyph wiggles a hair, re-seeding its sketch position every half beat, like a pencil animation that never "
     "quite holds still. Quietly alive for focus videos.",
     "Notebook", "#64748b", kPencilTags, "sketch"},
    {"nt-checkbox-done", "Checkbox Done",
     "A square checkbox draws beside the line and a check ticks in on the next beat, like crossing an item off a "
     "list. Satisfying for to-do and habit content.",
     "Notebook", "#22c55e", kCheckboxTags, "done"},
    {"nt-spiral-margin", "Spiral Margin",
     "A column of spiral-binding rings runs down the left edge while the line page-flips in with a slight rotation. "
     "Notebook-page feel for lecture clips.",
     "Notebook", "#0ea5e9", kSpiralTags, "page"},
    {"nt-ruled-settle", "Ruled Settle",
     "Faint ruled lines sit behind the text while glyphs drop onto the baseline and settle with one small bounce "
     "each. Clean and studious.",
     "Notebook", "#38bdf8", kRuledTags, "ruled"},
    {"nt-ink-smudge", "Ink Smudge",
     "The line fades in cleanly, then on the way out each glyph smears sideways its own distance and fades, like wet "
     "ink dragged across the page. Moody for reflective notes.",
     "Notebook", "#475569", kInkTags, "ink"},
}};

constexpr FieldRow kMarkerWriteOwn[] = {
    slider_row("rise", "Stroke rise", "Motion", 14, 0, 60, 1),
    slider_row("stagger", "Write speed", "Motion", 1.6, 0.2, 5.0, 0.1),
    slider_row("snap", "Snap", "Motion", 0.4, 0, 1, 0.05),
};
constexpr FieldRow kStickyNoteOwn[] = {
    color_row("noteColor", "Note color", "#fde047", "Style"),
    slider_row("tilt", "Tilt", "Style", 4.0, -12, 12, 0.5),
    slider_row("pad", "Padding", "Style", 46, 10, 120, 2),
    slider_row("sway", "Beat sway", "Motion", 1.2, 0, 6, 0.1),
};
constexpr FieldRow kMarginNoteOwn[] = {
    color_row("ruleColor", "Margin rule", "#ef4444", "Style"),
    slider_row("slide", "Slide in", "Motion", 70, 0, 240, 5),
    slider_row("ruleGap", "Rule gap", "Style", 28, 0, 120, 2),
};
constexpr FieldRow kScribbleOwn[] = {
    color_row("inkColor", "Ink", "#f97316", "Style"),
    slider_row("wobble", "Wobble", "Style", 4.0, 0, 16, 0.5),
    slider_row("weight", "Ink weight", "Style", 5.0, 1, 14, 0.5),
    slider_row("drawSpeed", "Draw beats", "Motion", 1.0, 0.25, 4.0, 0.25),
};
constexpr FieldRow kTapeLabelOwn[] = {
    color_row("stripColor", "Strip", "#1c1917", "Style"),  // dark under the light text it labels
    color_row("tapeColor", "Tape", "#a3e635", "Style"),
    slider_row("pad", "Padding", "Style", 38, 8, 120, 2),
    slider_row("drop", "Drop", "Motion", 60, 0, 200, 5),
};
constexpr FieldRow kPencilOwn[] = {
    slider_row("jitter", "Jitter px", "Motion", 2.4, 0, 10, 0.2),
    slider_row("rot", "Rot jitter", "Motion", 1.6, 0, 8, 0.2),
    slider_row("reseed", "Reseed/beat", "Motion", 2, 1, 8, 1),
};
constexpr FieldRow kCheckboxOwn[] = {
    color_row("checkColor", "Check", "#22c55e", "Style"),
    slider_row("boxSize", "Box size", "Style", 0.7, 0.3, 1.4, 0.05),
    slider_row("gap", "Box gap", "Style", 30, 0, 120, 2),
};
constexpr FieldRow kSpiralOwn[] = {
    color_row("ringColor", "Rings", "#94a3b8", "Style"),
    slider_row("rings", "Ring count", "Style", 7, 3, 16, 1),
    slider_row("flip", "Flip angle", "Motion", 6, 0, 24, 1),
};
constexpr FieldRow kRuledOwn[] = {
    color_row("ruleColor", "Rule", "#cbd5e1", "Style"),
    slider_row("drop", "Drop", "Motion", 36, 0, 120, 2),
    slider_row("stagger", "Stagger", "Motion", 1.4, 0, 5, 0.1),
    slider_row("ruleAlpha", "Rule opacity", "Style", 0.3, 0, 1, 0.05),
};
constexpr FieldRow kInkOwn[] = {
    slider_row("smear", "Smear px", "Motion", 120, 0, 400, 10),
    slider_row("stretch", "Smear stretch", "Motion", 0.6, 0, 2, 0.05),
    slider_row("riseIn", "Rise in", "Motion", 18, 0, 80, 1),
};

constexpr auto kMarkerWriteFields = kit::pack_fields("pacifico", false, "#f59e0b", kMarkerWriteOwn);
// Dark ink: the family's light text would not show on a pastel note.
constexpr auto kStickyNoteFields = [] {
    auto fields = kit::pack_fields("pacifico", false, "#fde047", kStickyNoteOwn);
    fields.front() = color_row("textColor", "Text", "#1f2937");
    return fields;
}();
constexpr auto kMarginNoteFields = kit::pack_fields("pacifico", false, "#ef4444", kMarginNoteOwn);
constexpr auto kScribbleFields = kit::pack_fields("pacifico", false, "#f97316", kScribbleOwn);
constexpr auto kTapeLabelFields = kit::pack_fields("oswald", true, "#a3e635", kTapeLabelOwn);
constexpr auto kPencilFields = kit::pack_fields("pacifico", false, "#64748b", kPencilOwn);
constexpr auto kCheckboxFields = kit::pack_fields("oswald", false, "#22c55e", kCheckboxOwn);
constexpr auto kSpiralFields = kit::pack_fields("pacifico", false, "#0ea5e9", kSpiralOwn);
constexpr auto kRuledFields = kit::pack_fields("poppins", false, "#38bdf8", kRuledOwn);
constexpr auto kInkFields = kit::pack_fields("pacifico", false, "#475569", kInkOwn);

// ---- Steps of this file -----------------------------------------------------------------

constexpr double kPi = std::numbers::pi;

// The Notebook ring slider's maximum: a typed-in count above it is held here.
constexpr double kMaxRings = 16;

// A line that fades in on its entrance spring (stiffness 150) and out on the
// exit ramp from 0.84 of the line, with both and its opacity clamp(s × (1 − e), 0, 1).
struct OpenPage {
    Page p;
    double s = 0, e = 0, o = 0;
};

// The opening of those members: nothing on a canvas without area, the
// section label for a section line, and nothing while the opacity is 0 or less.
std::optional<OpenPage> open_page(scene::Scene& scene, const LineCtx& ctx, double damping, double cap,
                                  kit::LineLook look, double size_factor = 1) {
    if (!kit::begin_line(scene, ctx)) return std::nullopt;
    OpenPage page;
    page.s = entrance(ctx, damping, 150, cap);
    page.e = kit::exit_fade(ctx, 0.84);
    page.o = num::clamp(page.s * (1 - page.e), 0.0, 1.0);
    if (!(page.o > 0)) return std::nullopt;
    page.p = lay_out(ctx, look.line_height, look.letter_spacing, size_factor, look.reach);
    return page;
}


// The span the paper and marks fit on `block`: its glyphs, never less than its size.
double fit_span(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const auto extent = kit::glyph_extent(block, glyphs);
    return num::max(extent ? extent->right - extent->left : 0.0, static_cast<double>(block.size));
}

scene::Color paint(const LineCtx& ctx, std::string_view key, double alpha) {
    return kit::at_opacity(kit::config_color(ctx.config, key), alpha);
}

// The whole block under `transform` (applied after placing it at its corner).
void draw_text(scene::Scene& scene, const Page& p, const scene::Color& colour,
               const scene::Affine& transform = scene::Affine::identity()) {
    kit::draw_block(scene, p.block(), transform * kit::block_transform(p.block()), colour);
}

void fill_under(scene::Scene& scene, const scene::Affine& transform, const scene::Shape& shape,
                const scene::Color& colour) {
    scene.fill(scene::FillRule::NonZero, transform, colour, std::nullopt, shape);
}

}  // namespace

// ---- Members ---------------------------------------------------------------------------

// The note's pop: its entrance spring, held below this.
constexpr double kStickyDamping = 11, kStickyStiffness = 170, kStickyCap = 20, kMostPop = 1.3;

void draw_sticky_note(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = entrance(ctx, kStickyDamping, kStickyStiffness, kStickyCap);
    const double o = num::clamp(num::min(s, 1.2) * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0);
    if (!(o > 0)) return;
    const Page p = lay_out(ctx, 1.1f, 0.01f);
    const double pad = number(ctx, "pad");
    const double hw = pad + p.fit() / 2;
    const double hh = p.block().height / 2 + 0.8 * pad;
    const double pop = num::clamp(s, 0.0, kMostPop);
    const double tilt = number(ctx, "tilt") + number(ctx, "sway") * std::sin(kit::beat_phase(ctx));
    const double radius = num::min(num::min(2 * hw, 2 * hh) / 2, 10.0);
    const scene::Rect note{p.cx - hw, p.cy - hh, p.cx + hw, p.cy + hh};
    const scene::Rect shadow{note.x0 + 7, note.y0 + 9, note.x1 + 7, note.y1 + 9};
    // Note, shadow and text kept in the safe area at the widest tilt the
    // sway reaches and the furthest the spring's overshoot pops them.
    const double widest = (std::fabs(number(ctx, "tilt")) + std::fabs(number(ctx, "sway"))) * kDegree;
    const double most_pop = num::clamp(kit::spring_peak({1, kStickyDamping, kStickyStiffness, false}), 1.0, kMostPop);
    const auto at_widest = [&](double angle) {
        return scene::Affine::translate(p.cx, p.cy) * scene::Affine::rotate(angle) * scene::Affine::scale(most_pop) *
               scene::Affine::translate(-p.cx, -p.cy);
    };
    const scene::Affine fit =
        kit::fit_transform(kit::united(kit::transformed_box(at_widest(widest), kit::united(note, shadow)),
                                       kit::transformed_box(at_widest(-widest), kit::united(note, shadow))),
                           kit::safe_area(ctx.width, ctx.height));
    const scene::Affine t = fit * scene::Affine::translate(p.cx, p.cy) * scene::Affine::rotate(tilt * kDegree) *
                            scene::Affine::scale(pop) * scene::Affine::translate(-p.cx, -p.cy);
    fill_under(scene, t, scene::RoundedRect::make(shadow, radius),
               kit::at_opacity(scene::Color::rgb8(0, 0, 0), num::min(0.18 * o, 1.0)));
    fill_under(scene, t, scene::RoundedRect::make(note, radius), paint(ctx, "noteColor", o));
    draw_text(scene, p, paint(ctx, "textColor", o), t);
}

// Margin Note: the line slides in from `slide` to the left, growing from
// 0.86 of its size about its middle, beside a red margin rule `ruleGap` left
// of its letters that rides with the slide but stops at the safe area's edge.
struct MarginNote {
    double s = 0, o = 0;
    double dx = 0, k = 1;
};
MarginNote margin_note_of(const LineCtx& ctx) {
    MarginNote m;
    m.s = entrance(ctx, 18, 150, 18);
    m.o = num::clamp(m.s * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0);
    m.dx = -still_to_go(m.s, number(ctx, "slide"));
    m.k = m.s < 0 ? 0.86 : m.s > 1 ? 1 : 0.86 + 0.14 * m.s;
    return m;
}

void margin_note_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<kit::GlyphPose>& out) {
    const MarginNote m = margin_note_of(ctx);
    kit::poses_about(block, glyphs, kit::block_centre(block), m.k, m.k, m.dx, 0, m.o, out);
}

constexpr double kMarginRule = 3;  // the rule's width

// The rule's line on the frame of `ctx`.
scene::Line margin_rule(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const scene::Point centre = kit::block_centre(block);
    const double x = centre.x - fit_span(block, glyphs) / 2 - number(ctx, "ruleGap");
    // It stops at the safe area's edges, as a tall line's would pass them.
    const scene::Rect safe = kit::grown(kit::safe_area(ctx.width, ctx.height), -kMarginRule / 2);
    const double xr = num::max(x + margin_note_of(ctx).dx, safe.x0);
    const double h = 0.9 * block.height;
    return {{xr, num::max(centre.y - h, safe.y0)}, {xr, num::min(centre.y + h, safe.y1)}};
}

void margin_rule_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<scene::Rect>& out) {
    if (!(margin_note_of(ctx).o > 0)) return;
    // Its room is across only: above and below it stops at the safe area's
    // edges, and kept room for that overhang would leave a tall line's rows
    // too little height even at the smallest size.
    const scene::Line rule = margin_rule(ctx, block, glyphs);
    const double mid = (rule.p0.y + rule.p1.y) / 2;
    out.push_back(kit::grown({rule.p0.x, mid, rule.p1.x, mid}, kMarginRule / 2));
}

void draw_margin_note(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const MarginNote m = margin_note_of(ctx);
    if (!(m.o > 0)) return;
    kit::LineLook look{1.1f, 0.01f};
    look.reach = kit::device_motion_reach(ctx, margin_rule_box, page_block, look);
    // A line too long to keep the whole slide inside the frame slides less.
    // The line moves as one piece: its rows never swing into each other.
    kit::KeptMotion kept = kit::kept_motion(ctx, margin_note_poses, page_block, look);
    kept.reach.between = 0;
    const Page p = lay_out(ctx, 1.1f, 0.01f, 1, kit::plus(look.reach, kept.reach));
    kit::stroke_shape(scene, margin_rule(ctx, p.block(), p.line.glyphs), kMarginRule, paint(ctx, "ruleColor", m.o));
    std::vector<kit::GlyphPose> poses;
    margin_note_poses(ctx, p.block(), p.line.glyphs, poses);
    kit::damp(poses, kept.share);
    kit::draw_posed(scene, p.block(), p.line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

// Scribble Underline: the line fades in; from 0.6 of a draw time a
// scribble draws across under the last row over one draw time, across the
// widest, cut to the safe area's width (its ink included).
constexpr int kSegments = 22;

double scribble_entrance(const LineCtx& ctx) { return entrance(ctx, 18, 150, 16); }

// How far below its line the scribble passes at `t` along it (0..1).
double scribble_offset(double t, double wobble) {
    return wobble * (2 * kit::hash01(31 * t + 0.5) - 1) + 0.4 * wobble * std::sin(2 * kPi * 1.5 * t);
}

// The scribble on the frame of `at` for the line laid out as `block`; none
// while the line is hidden or before the scribble starts.
std::optional<scene::Path> scribble_at(const LineCtx& at, const kit::LineBlock& block,
                                       std::span<const text::PlacedGlyph> glyphs) {
    const double s = scribble_entrance(at);
    if (!(num::clamp(s * (1 - kit::exit_fade(at, 0.84)), 0.0, 1.0) > 0)) return std::nullopt;
    const double u = kit::beats_in_line(at) / num::max(number(at, "drawSpeed"), 0.25);
    const double progress = num::min(s, 1.0) * (u < 0.6 ? 0 : u > 1.6 ? 1 : u - 0.6);
    const int n = num::min(num::round_to<int>(progress * kSegments), kSegments);
    if (!(progress > 0) || n <= 0) return std::nullopt;
    double length = fit_span(block, glyphs), xs = kit::block_centre(block).x - length / 2;
    const scene::Rect safe = kit::grown(kit::safe_area(at.width, at.height), -num::max(number(at, "weight"), 0.0) / 2);
    kit::cut_to(xs, length, safe.x0, safe.x1);
    // It passes beneath the letters: below their ink (descenders and marks
    // under the row), its wobble and stroke included.
    const double wobble = number(at, "wobble");
    const double yb = kit::below_ink(block.y + block.height - 0.06 * block.size,
                                     1.4 * std::fabs(wobble) + num::max(number(at, "weight"), 0.0) / 2,
                                     kit::line_ink(block, glyphs), kit::ink_clearance(block.size));
    scene::Path path;
    for (int k = 0; k <= n; ++k) {
        const double t = k / static_cast<double>(kSegments);
        const scene::Point p{xs + length * t, yb + scribble_offset(t, wobble)};
        if (k == 0) path.move_to(p); else path.line_to(p);
    }
    return path;
}

// The scribble's room: under the rows only, as it is cut to the safe area's
// width (a box of no width at its middle).
void scribble_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<scene::Rect>& out) {
    const auto path = scribble_at(at, block, glyphs);
    if (!path) return;
    const scene::Rect b = scene::shape_bounds(*path);
    const double mid = (b.x0 + b.x1) / 2;
    out.push_back(kit::grown({mid, b.y0, mid, b.y1}, num::max(number(at, "weight"), 0.0) / 2));
}

void draw_scribble_underline(scene::Scene& scene, const LineCtx& ctx) {
    const kit::LineLook look{1.1f, 0.02f};
    const auto page =
        open_page(scene, ctx, 18, 16, {look.line_height, look.letter_spacing,
                                       kit::device_motion_reach(ctx, scribble_box, page_block, look)});
    if (!page) return;
    const auto& [p, s, e, o] = *page;
    // The letters are drawn over it.
    if (const auto path = scribble_at(ctx, p.block(), p.line.glyphs))
        kit::stroke_shape(scene, *path, number(ctx, "weight"), paint(ctx, "inkColor", o));
    draw_text(scene, p, paint(ctx, "textColor", o));
}

void draw_tape_label(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = entrance(ctx, 7, 150, 22);
    const double o = num::clamp(kit::knee_ramp(s, 0.3) * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0);
    if (!(o > 0)) return;
    const Page p = lay_out(ctx, 1.05f, 0.04f);
    const double shift = (1 - s) * number(ctx, "drop");
    const double pad = number(ctx, "pad");
    const double hw = p.fit() / 2 + pad;
    const double hh = p.block().height / 2 + 0.55 * pad;
    // Two pieces of tape across the top-left and bottom-right corners, turned so their right ends rise and fall.
    const double tape = num::min(hw / 2, 70.0);
    const auto pieces = [&](double cy) {
        const scene::Rect first{p.cx - hw - 0.4 * tape, cy - hh - 11, p.cx - hw + 0.6 * tape, cy - hh + 11};
        const scene::Rect second{p.cx + hw - 0.6 * tape, cy + hh - 11, p.cx + hw + 0.4 * tape, cy + hh + 11};
        return std::array{std::pair{first, -0.4}, std::pair{second, 0.4}};
    };
    const auto turned = [](const scene::Rect& piece, double angle) {
        return scene::Affine::rotate_about(angle, {(piece.x0 + piece.x1) / 2, (piece.y0 + piece.y1) / 2});
    };
    // Strip, tape and text kept in the safe area where they rest.
    scene::Rect rest{p.cx - hw, p.cy - hh, p.cx + hw, p.cy + hh};
    for (const auto& [piece, angle] : pieces(p.cy)) rest = kit::united(rest, kit::transformed_box(turned(piece, angle), piece));
    const scene::Affine fit = kit::fit_transform(rest, kit::safe_area(ctx.width, ctx.height));
    const double cy = p.cy + shift;
    fill_under(scene, fit, scene::Rect{p.cx - hw, cy - hh, p.cx + hw, cy + hh}, paint(ctx, "stripColor", o));
    const scene::Color tape_colour = paint(ctx, "tapeColor", num::min(0.55 * o, 1.0));
    for (const auto& [piece, angle] : pieces(cy)) fill_under(scene, fit * turned(piece, angle), piece, tape_colour);
    draw_text(scene, p, paint(ctx, "textColor", o), fit * scene::Affine::translate(0, shift));
}

// Checkbox Done: the line rises the last 18 pixels into place beside a box
// `gap` before its letters (left of them, right of a right-to-left line) that
// rises with it; a tick draws into the box
// over 0.8 beat from one beat into the line.
struct Checkbox {
    double s = 0, o = 0, dy = 0;
    double bx = 0, by = 0, side = 0, border = 0;
};
Checkbox checkbox_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    Checkbox c;
    c.s = entrance(ctx, 18, 150, 16);
    c.o = num::clamp(c.s * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0);
    c.dy = still_to_go(c.s, 18);
    c.side = number(ctx, "boxSize") * block.size;
    const scene::Point centre = kit::block_centre(block);
    // The box stands at the line's start: right of a line read from the right.
    const double ahead = kit::SweepAxis(block.width, glyphs).from_right() ? -1 : 1;
    c.bx = centre.x - ahead * (fit_span(block, glyphs) / 2 + number(ctx, "gap") + c.side / 2);
    c.by = centre.y + c.dy;
    c.border = num::max(0.08 * c.side, 2.0);
    return c;
}

void checkbox_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    const Checkbox c = checkbox_of(ctx, block, glyphs);
    kit::moved_poses(glyphs, 0, c.dy, c.o, out);
}

void checkbox_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<scene::Rect>& out) {
    const Checkbox c = checkbox_of(ctx, block, glyphs);
    if (!(c.o > 0)) return;
    out.push_back(kit::grown(scene::Rect::from_center({c.bx, c.by}, c.side, c.side), c.border / 2));
}

void draw_checkbox_done(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    if (!(num::clamp(entrance(ctx, 18, 150, 16) * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0) > 0)) return;
    kit::LineLook look{1.1f, 0.02f};
    look.reach = kit::device_motion_reach(ctx, checkbox_box, page_block, look);
    const Page p = lay_out(ctx, 1.1f, 0.02f, 1, kit::moving_block_look(ctx, look, checkbox_poses, page_block).reach);
    const Checkbox c = checkbox_of(ctx, p.block(), p.line.glyphs);
    const scene::Color text = paint(ctx, "textColor", c.o);
    std::vector<kit::GlyphPose> poses;
    checkbox_poses(ctx, p.block(), p.line.glyphs, poses);
    kit::draw_posed(scene, p.block(), p.line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
    const double bx = c.bx, by = c.by, side = c.side;
    kit::stroke_shape(scene,
                      scene::RoundedRect::make(scene::Rect::from_center({bx, by}, side, side),
                                               num::min(0.12 * side, side / 2)),
                      c.border, text);
    const double b = kit::beats_in_line(ctx);
    const double q = b < 1 ? 0 : b > 1.8 ? 1 : (b - 1) / 0.8;
    const double progress = num::min(c.s, 1.0) * q;
    if (!(progress > 0)) return;
    const scene::Point p0{bx - 0.28 * side, by + 0.02 * side}, p1{bx - 0.06 * side, by + 0.26 * side},
        p2{bx + 0.32 * side, by - 0.26 * side};
    scene::Path tick;
    tick.move_to(p0);
    if (progress < 0.5) {
        tick.line_to(p0.x + (p1.x - p0.x) * 2 * progress, p0.y + (p1.y - p0.y) * 2 * progress);
    } else {
        const double m = 2 * (progress - 0.5);
        tick.line_to(p1).line_to(p1.x + (p2.x - p1.x) * m, p1.y + (p2.y - p1.y) * m);
    }
    kit::stroke_shape(scene, tick, num::max(0.13 * side, 3.0), paint(ctx, "checkColor", c.o));
}

// Spiral Margin: a column of rings down the left margin, swaying on the
// beat, beside a line that flips into place about the spine.
namespace {

constexpr std::array<double, 3> kSpine{66, 24, 38.4};  // the spine's x by frame class
constexpr double kSway = 2, kStroke = 3;

// The spine on a line set at `size`: its x, at the class's place but with
// its rings whole inside the safe area, and the rings' radius.
struct Spine {
    double x = 0, r = 0;
};
Spine spine_of(const LineCtx& ctx, double size) {
    const double r = num::clamp(0.16 * size, 6.0, 22.0);
    const double safe_left = kit::safe_area(ctx.width, ctx.height).x0;
    return {num::max(kSpine[static_cast<std::size_t>(kit::aspect_class(ctx.width, ctx.height))],
                     safe_left + r + kSway + kStroke / 2),
            r};
}

double spiral_opacity(const LineCtx& ctx);

// The rings on the frame of `at` beside the line laid out as `block`: they
// fill the middle of the frame's height and rock on the beat, each behind
// the one above; none while the line is hidden.
void rings_at(const LineCtx& at, const kit::LineBlock& block, std::vector<scene::Circle>& out) {
    out.clear();
    if (!(spiral_opacity(at) > 0)) return;
    const Spine spine = spine_of(at, block.size);
    const int n = num::sat<int>(num::clamp(number(at, "rings"), 1.0, kMaxRings));
    const double phase = kit::beat_phase(at);
    for (int j = 0; j < n; ++j) {
        const double place = n == 1 ? 0.5 : j / static_cast<double>(n - 1);
        out.push_back({{spine.x + kSway * std::sin(phase + 0.6 * j), 0.28 * at.height + 0.44 * at.height * place},
                       spine.r});
    }
}

// The room the rows keep clear of the rings: as far into the safe area from
// its left edge as the rings reach over the line's frames, stroke included,
// in ems of the size the line is set at. The rings stand in the frame, not
// beside the letters, so the room is not read against the letters' ink.
kit::Reach clear_of_rings(const LineCtx& ctx, const kit::LineLook& look) {
    if (ctx.empty_canvas() || model::is_section(ctx.line.kind)) return {};
    return kit::remembered_room(ctx, reinterpret_cast<const void*>(&rings_at), [&] {
        return kit::room_read_on_both_layouts(ctx, page_block, look, [&](const kit::LineBlock& block) {
            const double left = kit::safe_area(ctx.width, ctx.height).x0;
            double right = left;
            std::vector<scene::Circle> rings;
            for (const std::uint32_t f : kit::sampled_frames(ctx.line_frames)) {
                LineCtx at = ctx;
                at.frame_in_line = f;
                rings_at(at, block, rings);
                for (const auto& ring : rings) right = num::max(right, ring.center.x + ring.radius + kStroke / 2);
            }
            return kit::Reach{static_cast<float>((right - left) / num::max(static_cast<double>(block.size), 1.0))};
        });
    });
}

double spiral_entrance(const LineCtx& ctx) { return entrance(ctx, 15, 150, 18); }
double spiral_opacity(const LineCtx& ctx) {
    return num::clamp(spiral_entrance(ctx) * (1 - kit::exit_fade(ctx, 0.84)), 0.0, 1.0);
}

// The line flips into place about the spine at the block's middle.
void spiral_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<kit::GlyphPose>& out) {
    const double s = spiral_entrance(ctx);
    const double o = spiral_opacity(ctx);
    const scene::Point pivot{spine_of(ctx, block.size).x, kit::block_centre(block).y};
    kit::poses_about(block, glyphs, pivot, 1, 1, 0, 0, o, out);
    const double angle = -still_to_go(s, number(ctx, "flip")) * kDegree;
    for (auto& pose : out) pose.angle = angle;
}

}  // namespace

void draw_spiral_margin(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double o = spiral_opacity(ctx);
    if (!(o > 0)) return;
    kit::LineLook look{1.1f, 0.01f};
    look.reach = clear_of_rings(ctx, look);
    // A line too long to keep the whole flip inside the frame flips less.
    const kit::KeptMotion kept = kit::kept_motion(ctx, spiral_poses, page_block, look);
    const Page p = lay_out(ctx, 1.1f, 0.01f, 1, kit::plus(look.reach, kept.reach));
    std::vector<kit::GlyphPose> poses;
    spiral_poses(ctx, p.block(), p.line.glyphs, poses);
    kit::damp(poses, kept.share);
    kit::draw_posed(scene, p.block(), p.line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
    std::vector<scene::Circle> rings;
    rings_at(ctx, p.block(), rings);
    const scene::Color ring = paint(ctx, "ringColor", o);
    for (const auto& circle : rings) kit::stroke_shape(scene, circle, kStroke, ring);
}

// Letters drop into place in turn from `drop` above or below their row,
// bouncing past it; the drop follows a line set smaller to fit.
void ruled_settle_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double e = kit::exit_fade(ctx, 0.84);
    const double drop = kit::set_ratio(block.size, kit::asked_size(ctx)) * number(ctx, "drop");
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, 16);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (!kit::glyph_started(ctx, stagger, i)) continue;
        const double si = kit::glyph_spring(ctx, {1, 8, 200, false}, stagger, i, 16);
        const double g = si < -0.2 ? 0 : si > 0.2 ? 1 : (si + 0.2) / 0.4;
        out[i] = {.dy = (1 - si) * drop, .opacity = num::clamp((1 - e) * g, 0.0, 1.0)};
    }
    // A letter's marks, and a joined word's letters, drop as one; a mark
    // typed after a space drops with the letter its ink lies on.
    kit::pose_in_pieces(ctx.line.text, glyphs, out, kit::PieceSet::Stacked);
}

void draw_ruled_settle(scene::Scene& scene, const LineCtx& ctx) {
    const auto page =
        open_page(scene, ctx, 16, 16, kit::moving_look(ctx, {1.15f, 0.01f}, ruled_settle_poses, page_block));
    if (!page) return;
    const auto& [p, s, e, o] = *page;
    constexpr std::array<double, 3> kRuleMargin{110, 40, 64};
    const double m = kRuleMargin[static_cast<std::size_t>(kit::aspect_class(ctx.width, ctx.height))];
    const double h = p.block().height;
    const double pitch = num::max(h / 2, 0.7 * p.size());
    const scene::Color rule = paint(ctx, "ruleColor", num::clamp(o * number(ctx, "ruleAlpha"), 0.0, 1.0));
    // The page's rules within the safe area: those of a tall line that would
    // fall past it are left out.
    constexpr double kRuleWidth = 1.5;
    const scene::Rect safe = kit::grown(kit::safe_area(ctx.width, ctx.height), -kRuleWidth / 2);
    for (int k = -3; k <= 3; ++k) {
        const double y = p.cy + 0.42 * h + k * pitch;
        if (y < safe.y0 || y > safe.y1) continue;
        kit::stroke_shape(scene, scene::Line{{num::max(m, safe.x0), y}, {num::min(ctx.width - m, safe.x1), y}},
                          kRuleWidth, rule);
    }
    std::vector<kit::GlyphPose> poses;
    ruled_settle_poses(ctx, p.block(), p.line.glyphs, poses);
    kit::draw_posed(scene, p.block(), p.line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

namespace {

constexpr TemplateMember kMembers[] = {
    {kRows[0], kMarkerWriteFields, draw_marker_write},
    {kRows[1], kStickyNoteFields, draw_sticky_note},
    {kRows[2], kMarginNoteFields, draw_margin_note},
    {kRows[3], kScribbleFields, draw_scribble_underline},
    {kRows[4], kTapeLabelFields, draw_tape_label},
    {kRows[5], kPencilFields, draw_pencil_jitter},
    {kRows[6], kCheckboxFields, draw_checkbox_done},
    {kRows[7], kSpiralFields, draw_spiral_margin},
    {kRows[8], kRuledFields, draw_ruled_settle},
    {kRows[9], kInkFields, draw_ink_smudge},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_note
