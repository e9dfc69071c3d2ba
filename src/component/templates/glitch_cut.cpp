#include "component/templates/glitch_cut.h"

#include <array>
#include <cmath>
#include <string_view>

#include "component/templates/kit.h"
#include "util/numeric.h"

namespace component::templates::glitch_cut {

namespace {

constexpr std::string_view kTags[] = {"mood:dark",   "mood:aggressive", "mood:gritty",
                                      "energy:high", "format:music",    "topic:tech"};

constexpr MetaRow kRow{
    "glitch-cut",
    "Glitch Cut",
    "RGB-split + tear bands. Cyberpunk text that twitches at random — pairs well with industrial / DnB.",
    "Glitch",
    "#a855f7",
    kTags,
    "G L I T C H",
};

constexpr FieldRow kFields[] = {
    color_row("textColor", "Text", "#f8fafc"),
    color_row("rColor", "R layer", "#ef4444"),
    color_row("gColor", "G layer", "#22d3ee"),
    color_row("bColor", "B layer", "#a855f7"),
    color_row("sectionColor", "Section label", "#94a3b8"),
    font_row("anton"),
    toggle_row("uppercase", "Uppercase", true, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("splitAmount", "RGB split px", "Glitch", 8, 0, 30, 1),
    slider_row("glitchRate", "Glitch rate", "Glitch", 0.5, 0, 2, 0.05),
};

constexpr anim::SpringConfig kSpring{1, 18, 200, false};
constexpr double kExitFraction = 0.86;
constexpr kit::PerClass kScale{1.0, 0.74, 0.86};
constexpr double kSectionSize = 46, kSungSize = 130;
constexpr double kJitterRange = 60;  // pixels, centred on 0
constexpr double kGlitchSplit = 2.5;  // the split's factor at a glitch

// This template's own tick noise: the signed sine, so unlike hash01 no
// absolute value is taken before the fraction.
double tick_noise(double k) {
    const double x = std::sin(91.234 * k) * 437.5453;
    return x - std::floor(x);
}

// Where the three colour layers stand on a frame.
struct Glitch {
    double split;   // horizontal distance of the red and blue layers
    double jitter;  // vertical jump shared by the three layers
};

Glitch glitch_at(const LineCtx& ctx) {
    const double k = std::floor(kit::config_number(ctx.config, "glitchRate") * ctx.frame_in_line);
    const double g = tick_noise(k) > 0.7 ? 1 : 0;
    return {kit::config_number(ctx.config, "splitAmount") * (1 + (kGlitchSplit - 1) * g),
            g * (tick_noise(k + 3) - 0.5) * kJitterRange};
}

void draw_glitch_cut(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double s = anim::spring(kSpring, ctx.frame_in_line, ctx.fps);
    const double a = kit::line_opacity(s, kit::exit_fade(ctx, kExitFraction));
    if (!(a > 0)) return;

    const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
    const double font_scale = kit::config_number(ctx.config, "fontScale");
    if (model::is_section(ctx.line.kind)) {
        kit::draw_top_label(scene, ctx, static_cast<float>(kSectionSize * scale * font_scale), 1.1f,
                            kit::at_opacity(kit::config_color(ctx.config, "sectionColor"), a));
        return;
    }
    const auto size = static_cast<float>(kSungSize * font_scale * scale);
    // The red and blue layers part by up to the split at a glitch, and the
    // three jump together by up to half the jitter range, the green one
    // furthest down.
    const double split = kGlitchSplit * std::fabs(kit::config_number(ctx.config, "splitAmount"));
    const double down = kit::ems(kJitterRange / 2 + 0.5 * split, size);
    const kit::Reach reach{static_cast<float>(kit::ems(split, size)), static_cast<float>(down),
                           static_cast<float>(down / 2)};
    const auto fitted = kit::fit_layout(ctx.fonts, ctx.line.text,
                                        {kit::config_text(ctx.config, "font"), kit::config_flag(ctx.config, "uppercase"),
                                         size, 1.05f, 0.04f * size, reach},
                                        text::Align::Center, ctx.width, ctx.width, ctx.height);
    const auto& layout = fitted.layout;
    const double x0 = (ctx.width - fitted.max_width) / 2;  // 0 unless the line was broken narrower
    const double y0 = ctx.height / 2.0 - layout->height / 2.0;
    const Glitch g = glitch_at(ctx);
    // Motion follows a line set smaller to fit.
    const double ratio = fitted.size != size ? fitted.size / size : 1;
    const double d = ratio * g.split, j = ratio * g.jitter;
    const auto layer = [&](std::string_view key, double x, double y) {
        kit::draw_layout(scene, layout, scene::Affine::translate(x0 + x, y),
                         kit::at_opacity(kit::config_color(ctx.config, key), a), ctx.width, ctx.height);
    };
    layer("rColor", -d, y0 + j);
    layer("gColor", 0, y0 + j + 0.5 * d);
    layer("bColor", d, y0 + j - 0.4 * d);
    layer("textColor", 0, y0);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_glitch_cut}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::glitch_cut
