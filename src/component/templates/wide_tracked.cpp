#include "component/templates/wide_tracked.h"

#include <string_view>
#include <utility>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::wide_tracked {

namespace {

constexpr std::string_view kTags[] = {"mood:elegant", "mood:calm",      "energy:low",
                                      "format:music", "format:podcast", "topic:luxury"};

constexpr MetaRow kRow{
    "wide-tracked",
    "Wide Tracked",
    "Light, tracked-out uppercase that closes into place. Fashion-editorial restraint.",
    "Minimal",
    "#e2e8f0",
    kTags,
    "T R A C K E D",
};

// Offered for the editor and stored with the project; the embedded fonts have
// one weight each, so the drawing does not read it.
constexpr schema::Choice kWeights[] = {
    {"300", "Light 300"}, {"400", "Regular 400"}, {"500", "Medium 500"}, {"700", "Bold 700"}};

constexpr FieldRow kFields[] = {
    color_row("textColor", "Text", "#f8fafc"),
    color_row("sectionColor", "Section label", "#94a3b8"),
    font_row("montserrat"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("endTracking", "Final tracking em", "Type", 0.5, 0.05, 1.2, 0.02),
    slider_row("startTracking", "Start tracking em", "Motion", 1.5, 0.5, 3, 0.05),
    select_row("weight", "Weight", "300", kWeights, "Type"),
};

constexpr anim::SpringConfig kSpring{1, 22, 110, false};
constexpr double kExitFraction = 0.88;
constexpr kit::PerClass kScale{1.0, 0.62, 0.78};
constexpr double kMargin = 160;  // on every frame shape
constexpr double kSectionSize = 32, kSungSize = 56;

// Letter spacing in em: from the start value to the final one as the spring
// rises, without following its overshoot.
double tracking(const LineCtx& ctx, double s) {
    const double start = kit::config_number(ctx.config, "startTracking");
    const double end = kit::config_number(ctx.config, "endTracking");
    if (s < 0) return start;
    if (s > 1) return end;
    return start + s * (end - start);
}

double spring_at(const LineCtx& ctx) { return anim::spring(kSpring, ctx.frame_in_line, ctx.fps); }

// Whether the line's script joins its letters (kit::joins_letters): spacing
// between its letters would pull a word apart (Arabic's joins, the headline
// of Devanagari), so it is tracked between its words instead.
bool joins_letters(std::string_view text) { return kit::joins_letters(text); }

constexpr kit::LineLook kLook{1.4f, 0};

// The line centred in the frame, always upper-case, tracked between its
// letters by `tracking` ems; a script whose letters join is set without
// tracking (its words are tracked apart instead).
kit::LineBlock block_tracked(const LineCtx& ctx, const kit::LineLook& look, double tracking) {
    const auto size = static_cast<float>(kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale) *
                                         (model::is_section(ctx.line.kind) ? kSectionSize : kSungSize) *
                                         kit::config_number(ctx.config, "fontScale"));
    const float spacing = joins_letters(ctx.line.text) ? 0 : static_cast<float>(tracking * size);
    return kit::centered_block(ctx.fonts, ctx.line.text,
                               {kit::config_text(ctx.config, "font"), true, size, look.line_height, spacing,
                                look.reach},
                               kit::max_line_width(ctx.width, kMargin), ctx.width, ctx.height);
}

// The line on the frame of `ctx`, its tracking closing with the spring. A
// line too long to be set inside the safe area at its start tracking, even
// at the smallest readable size, is set at its final tracking throughout:
// tracked out, its rows would run past the frame.
kit::LineBlock tracked_block(const LineCtx& ctx, kit::LineLook look) {
    const double start = kit::config_number(ctx.config, "startTracking");
    const double end = kit::config_number(ctx.config, "endTracking");
    if (start > end && !joins_letters(ctx.line.text)) {
        const kit::LineBlock widest = block_tracked(ctx, look, start);
        if (widest.layout->height > kit::safe_area(ctx.width, ctx.height).height()) return block_tracked(ctx, look, end);
    }
    return block_tracked(ctx, look, tracking(ctx, spring_at(ctx)));
}

// A script whose letters join is tracked between its words: each word of a
// row moved out from the row's middle by the tracking for every gap between
// them, its letters kept joined. Other scripts are tracked by the layout.
void tracked_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<kit::GlyphPose>& out) {
    const double s = spring_at(ctx);
    const double a = kit::line_opacity(s, kit::exit_fade(ctx, kExitFraction));
    out.assign(glyphs.size(), {.opacity = num::clamp(a, 0.0, 1.0)});
    if (!joins_letters(ctx.line.text)) return;
    const double gap = tracking(ctx, s) * block.size;
    const std::vector<double> steps = kit::tracking_steps(ctx.line.text, glyphs);
    for (std::size_t i = 0; i < glyphs.size(); ++i) out[i].dx = gap * steps[i];
}

void draw_wide_tracked(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double a = kit::line_opacity(spring_at(ctx), kit::exit_fade(ctx, kExitFraction));
    if (!(a > 0)) return;

    kit::LineLook look = kLook;
    look.reach = kit::motion_reach(ctx, tracked_poses, tracked_block, kLook);
    const kit::LineBlock block = tracked_block(ctx, look);
    const scene::Color colour =
        kit::config_color(ctx.config, model::is_section(ctx.line.kind) ? "sectionColor" : "textColor");
    if (!joins_letters(ctx.line.text)) {
        kit::draw_layout(scene, block.layout, kit::block_transform(block), kit::at_opacity(colour, a), ctx.width,
                         ctx.height);
        return;
    }
    const auto glyphs = block.layout.glyphs();
    std::vector<kit::GlyphPose> poses;
    tracked_poses(ctx, block, glyphs, poses);
    kit::draw_posed(scene, block, glyphs, poses, colour);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_wide_tracked}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::wide_tracked
