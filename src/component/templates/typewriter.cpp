#include "component/templates/typewriter.h"

#include <cmath>
#include <string_view>

#include "component/templates/device_room.h"
#include "component/templates/kit.h"
#include "util/numeric.h"
#include "util/text.h"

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
constexpr double kCaretGap = 6;                          // pixels after the text
constexpr double kCaretWidth = 0.18, kCaretHalfHeight = 0.45;  // factors of the size

// The characters typed by this frame: one every fps / cps frames, none on the
// line's first frame, faster where the line would not be typed out by three
// quarters of it.
std::string_view typed(const LineCtx& ctx) {
    const double per_char = ctx.fps / num::max(kit::config_number(ctx.config, "cps"), 1.0);
    return util::utf8_prefix(ctx.line.text,
                             kit::typed_count(ctx, per_char, util::utf8_scalar_count(ctx.line.text)));
}

bool caret_shown(const LineCtx& ctx) {
    return !kit::config_flag(ctx.config, "caretBlink") || (ctx.frame_in_line / kBlinkFrames) % 2 == 0;
}

void draw_typewriter(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double a = 1 - kit::exit_fade(ctx, kExitFraction);
    if (!(a > 0)) return;

    const bool section = model::is_section(ctx.line.kind);
    const kit::AspectClass cls = kit::aspect_class(ctx.width, ctx.height);
    const auto asked = static_cast<float>((section ? kSectionSize : kSungSize) *
                                          kit::config_number(ctx.config, "fontScale") * kit::by_class(cls, kScale));
    // The whole line decides the type, so that the text does not shrink as it
    // is typed; the rows keep room for the caret after them.
    const kit::DeviceRoom caret_room{asked, kCaretGap};
    const kit::TypeSpec whole{kit::config_text(ctx.config, "font"),
                              section || kit::config_flag(ctx.config, "uppercase"),
                              asked,
                              1.15f,
                              (section ? 0.4f : 0.01f) * asked,
                              caret_room.reach({.across = static_cast<float>(kCaretWidth)})};
    const auto fitted = kit::fit_layout(ctx.fonts, ctx.line.text, whole, text::Align::Center,
                                        kit::max_line_width(ctx.width, kit::by_class(cls, kMargin)), ctx.width,
                                        ctx.height);
    const double size = fitted.size, max_width = fitted.max_width;
    const kit::TypeSpec type{whole.font, whole.uppercase, fitted.size, whole.line_height, fitted.letter_spacing,
                             whole.reach};
    const auto layout =
        kit::fit_layout(ctx.fonts, typed(ctx), type, text::Align::Center, max_width, ctx.width, ctx.height).layout;
    const scene::Color colour = kit::config_color(ctx.config, section ? "sectionColor" : "textColor");
    kit::draw_layout(scene, layout,
                     scene::Affine::translate(ctx.width / 2.0 - max_width / 2, ctx.height / 2.0 - layout->height / 2.0),
                     kit::at_opacity(colour, a), ctx.width, ctx.height);
    if (!caret_shown(ctx)) return;

    // 6 pixels after the typed text, but never past the safe area's right edge.
    const double cw = kCaretWidth * size;
    const double left = num::min(ctx.width / 2.0 + layout->width / 2.0 + kCaretGap * caret_room.scale(size),
                                 kit::safe_area(ctx.width, ctx.height).x1 - cw);
    const double half = kCaretHalfHeight * size;
    kit::fill_shape(scene, scene::Rect{left, ctx.height / 2.0 - half, left + cw, ctx.height / 2.0 + half},
                    kit::at_opacity(kit::config_color(ctx.config, "caretColor"), a));
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_typewriter}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::typewriter
