#include "component/templates/marquee_roll.h"

#include <cmath>
#include <string>
#include <string_view>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::marquee_roll {

namespace {

constexpr std::string_view kTags[] = {"mood:playful", "mood:euphoric", "energy:high",
                                      "format:music", "topic:party",   "topic:city"};

constexpr MetaRow kRow{
    "marquee-roll",
    "Marquee Roll",
    "Ticker-style scrolling band. Words slide right-to-left and repeat — perfect for hype loops.",
    "Kinetic",
    "#facc15",
    kTags,
    "★ MARQUEE ROLL ★",
};

constexpr FieldRow kFields[] = {
    color_row("textColor", "Text", "#0a0a0a"),
    color_row("bandColor", "Band", "#facc15"),
    color_row("sectionColor", "Section label", "#fde047"),
    font_row("bebas"),
    toggle_row("uppercase", "Uppercase", true, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("speed", "Scroll speed", "Motion", 8, 1, 24, 1),
    slider_row("bandHeight", "Band height", "Style", 200, 80, 400, 10),
    toggle_row("separator", "Star separator", true, "Style"),
};

constexpr kit::PerClass kScale{1.0, 0.78, 0.9};
// The section label is 48 × the class's scale, written out in single precision.
constexpr float kSectionSize[] = {48, 37.44f, 43.2f};  // by AspectClass
constexpr double kTextOfBand = 0.62;                   // text size as a share of the band height
constexpr double kFirstCopyX = 40;
constexpr int kCopiesInText = 3;
// The share of the slot by which the end of the line has rolled in: the
// roll runs faster than its speed where a long line would not have passed
// whole before the slot ends.
constexpr double kPassedBy = 0.8;

// The line with its separator, three times over.
std::string marquee_text(const LineCtx& ctx) {
    const std::string_view separator = kit::config_flag(ctx.config, "separator") ? " ★ " : "   •   ";
    std::string out;
    for (int i = 0; i < kCopiesInText; ++i) out.append(ctx.line.text).append(separator);
    return out;
}

// Pixels a frame the roll moves: `speed`, or faster where the end of one
// copy of the line (`copy` wide, starting kFirstCopyX from the left edge)
// would not have come in kFirstCopyX short of the right edge by kPassedBy of
// the slot.
double roll_speed(const LineCtx& ctx, double copy) {
    const double speed = kit::config_number(ctx.config, "speed");
    const double frames = kPassedBy * ctx.line_frames;
    if (!(frames > 0)) return speed;
    const double past = kFirstCopyX + copy - (ctx.width - kFirstCopyX);
    return num::max(speed, past / frames);
}

// The marquee text repeated every ww pixels from 40 − offset − ww until past
// the right edge. A line read from the right rolls the other way, mirrored:
// its start comes in 40 pixels short of the right edge and what follows it
// comes in from the left. A layout without width (size 0) draws nothing:
// stepping by the 1-pixel floor would cost a draw per pixel of the frame for
// no ink.
void draw_copies(scene::Scene& scene, const LineCtx& ctx, const text::SharedLayout& layout,
                 const scene::Color& colour) {
    const double ww = layout->width;
    if (layout->empty() || !(ww > 0)) return;
    const double speed = roll_speed(ctx, ww / kCopiesInText);
    const double offset = ww > 1 ? std::fmod(speed * ctx.frame_in_line, ww) : 0;
    const double step = num::max(ww, 1.0);
    const double y = ctx.height / 2.0 - layout->height / 2.0;
    const bool rightwards = kit::SweepAxis(ww, layout.glyphs()).from_right();
    double x = kFirstCopyX - offset - step;
    for (std::uint32_t n = 0; x < ctx.width && n < kMaxCount; ++n, x += step) {
        const double at = rightwards ? ctx.width - x - ww : x;
        kit::draw_layout(scene, layout, scene::Affine::translate(at, y), colour, ctx.width, ctx.height);
    }
}

void draw_marquee_roll(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const kit::AspectClass cls = kit::aspect_class(ctx.width, ctx.height);
    if (model::is_section(ctx.line.kind)) {
        kit::draw_top_label(scene, ctx, kSectionSize[static_cast<std::size_t>(cls)], 1.1f,
                            kit::at_opacity(kit::config_color(ctx.config, "sectionColor"), 1));
        return;
    }
    const double band = kit::by_class(cls, kScale) * kit::config_number(ctx.config, "bandHeight");
    const auto size = static_cast<float>(kTextOfBand * band * kit::config_number(ctx.config, "fontScale"));
    const auto layout = ctx.fonts.shared_layout(marquee_text(ctx), kit::config_text(ctx.config, "font"),
                                                kit::config_flag(ctx.config, "uppercase"), text::Align::Start, size,
                                                1.0f, 0.04f * size, 10'000'000.0f);

    const scene::Rect rect{0, ctx.height / 2.0 - band / 2, static_cast<double>(ctx.width), ctx.height / 2.0 + band / 2};
    kit::fill_shape(scene, rect, kit::at_opacity(kit::config_color(ctx.config, "bandColor"), 1));
    scene.push_layer(scene::BlendMode{}, 1.0f, scene::Affine::identity(), rect);
    draw_copies(scene, ctx, layout, kit::at_opacity(kit::config_color(ctx.config, "textColor"), 1));
    scene.pop_layer();
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_marquee_roll}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::marquee_roll
