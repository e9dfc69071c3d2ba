#include "component/templates/typewriter.h"

#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::typewriter {

namespace {

constexpr std::string_view kTags[] = {"mood:focused", "mood:nostalgic", "energy:low",
                                      "format:music", "format:podcast", "topic:story"};

constexpr MetaRow kRow{
    "typewriter",
    "Typewriter",
    "Characters tap in one at a time with a blinking caret — manuscript / lyric-sheet vibe.",
    "Kinetic",
    "#22d3ee",
    kTags,
    "Word by word_",
};

constexpr FieldRow kFields[] = {
    color_row("textColor", "Text", "#f8fafc"),
    color_row("caretColor", "Caret", "#22d3ee"),
    color_row("sectionColor", "Section label", "#64748b"),
    font_row("oswald"),
    toggle_row("uppercase", "Uppercase", false, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("cps", "Chars / sec", "Motion", 22, 4, 60, 1),
    toggle_row("caretBlink", "Blink caret", true, "Motion"),
};

constexpr double kExitFraction = 0.9;
constexpr kit::PerClass kMargin{220, 72, 120};
constexpr kit::PerClass kScale{1.0, 0.75, 0.86};
constexpr double kSectionSize = 48, kSungSize = 110;
constexpr std::uint32_t kBlinkFrames = 12;  // caret on, then off, for this many frames each
constexpr double kCaretGap = 6;                          // pixels after the text, at the size asked
constexpr double kCaretWidth = 0.18, kCaretHalfHeight = 0.45;  // factors of the size
// The share of the line by which the last character is in: a fast line is
// typed faster, so that it then stands whole, at full opacity, for the rest
// of the line up to its exit (two fifths of it) rather than a few frames.
constexpr double kTypedBy = 0.5;

// The characters typed by this frame: one every fps / cps frames, none on the
// line's first frame, faster where the line would not be typed out by
// kTypedBy of it. A character is a letter with its marks (kit::letter_ends):
// a vowel sign written before its consonant is typed with it. A sign typed
// in a run against the line's direction stands where the whole line sets it.
std::string typed(const LineCtx& ctx) {
    const std::vector<std::size_t> ends = kit::letter_ends(ctx.line.text);
    const std::size_t count = ends.size();
    double step = ctx.fps / num::max(kit::config_number(ctx.config, "cps"), 1.0);
    if (count > 0) step = num::min(step, kTypedBy * ctx.line_frames / static_cast<double>(count));
    const std::size_t n = step > 0 ? num::sat<std::size_t>(num::max(std::floor(ctx.frame_in_line / step), 0.0)) : count;
    const std::size_t shown = num::min(n, count);
    return kit::typed_text(ctx.line.text, shown > 0 ? ends[shown - 1] : 0);
}

bool caret_shown(const LineCtx& ctx) {
    return !kit::config_flag(ctx.config, "caretBlink") || (ctx.frame_in_line / kBlinkFrames) % 2 == 0;
}

bool section(const LineCtx& ctx) { return model::is_section(ctx.line.kind); }

// The line's type at the size asked, keeping `reach` past its rows.
kit::TypeSpec type_of(const LineCtx& ctx, const kit::Reach& reach) {
    const auto asked = static_cast<float>((section(ctx) ? kSectionSize : kSungSize) *
                                          kit::config_number(ctx.config, "fontScale") *
                                          kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale));
    return {kit::config_text(ctx.config, "font"), section(ctx) || kit::config_flag(ctx.config, "uppercase"), asked,
            1.15f, (section(ctx) ? 0.4f : 0.01f) * asked, reach};
}

// The whole line laid out: it decides the size, so that the text does not
// shrink as it is typed.
kit::LineBlock whole_line(const LineCtx& ctx, kit::LineLook look) {
    const double max_width =
        kit::max_line_width(ctx.width, kit::by_class(kit::aspect_class(ctx.width, ctx.height), kMargin));
    return kit::centered_block(ctx.fonts, ctx.line.text, type_of(ctx, look.reach), max_width, ctx.width, ctx.height);
}

// What is typed of the line laid out as `whole`, at its size and width,
// centred afresh as it grows.
kit::LineBlock typed_line(const LineCtx& ctx, const kit::LineBlock& whole) {
    kit::TypeSpec type = type_of(ctx, {});
    type.letter_spacing = type.size > 0 ? type.letter_spacing * (whole.size / type.size) : type.letter_spacing;
    type.size = whole.size;
    return kit::centered_block(ctx.fonts, typed(ctx), type, whole.width, ctx.width, ctx.height);
}

// The caret after the typed text (its advances, or its ink where that reaches
// further: a mark over the next letter, typed before it), its gap and size
// with the size the line is set at, vertically centred on the frame.
scene::Rect caret_at(const LineCtx& ctx, const kit::LineBlock& whole, const kit::LineBlock& typed_block) {
    const double size = whole.size, cw = kCaretWidth * size, half = kCaretHalfHeight * size;
    double end = ctx.width / 2.0 + typed_block.layout->width / 2.0;
    if (const auto ink = kit::line_ink(typed_block, typed_block.layout.glyphs())) end = num::max(end, ink->x1);
    const double left = end + kCaretGap * kit::set_ratio(size, type_of(ctx, {}).size, 1);
    return {left, ctx.height / 2.0 - half, left + cw, ctx.height / 2.0 + half};
}

// Where the caret stands on a frame that shows it: the room the rows keep.
void caret_boxes(const LineCtx& ctx, const kit::LineBlock& whole, std::span<const text::PlacedGlyph>,
                 std::vector<scene::Rect>& out) {
    if (caret_shown(ctx) && 1 - kit::exit_fade(ctx, kExitFraction) > 0)
        out.push_back(caret_at(ctx, whole, typed_line(ctx, whole)));
}

void draw_typewriter(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double a = 1 - kit::exit_fade(ctx, kExitFraction);
    if (!(a > 0)) return;
    kit::LineLook look{1.15f, 0, {}};
    look.reach = kit::device_motion_reach(ctx, caret_boxes, whole_line, look);
    const kit::LineBlock whole = whole_line(ctx, look);
    const kit::LineBlock shown = typed_line(ctx, whole);
    const scene::Color colour = kit::config_color(ctx.config, section(ctx) ? "sectionColor" : "textColor");
    kit::draw_layout(scene, shown.layout, kit::block_transform(shown), kit::at_opacity(colour, a), ctx.width,
                     ctx.height);
    if (!caret_shown(ctx)) return;
    // Never past the safe area's right edge, where a line too long for the
    // caret's room reaches it.
    scene::Rect caret = caret_at(ctx, whole, shown);
    const double past = caret.x1 - kit::safe_area(ctx.width, ctx.height).x1;
    if (past > 0) caret.x0 -= past, caret.x1 -= past;
    kit::fill_shape(scene, caret, kit::at_opacity(kit::config_color(ctx.config, "caretColor"), a));
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_typewriter}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::typewriter
