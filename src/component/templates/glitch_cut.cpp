#include "component/templates/glitch_cut.h"

#include <array>
#include <cmath>
#include <string_view>

#include "component/templates/kit/front.h"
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

// The size a sung line is asked at.
float sung_size(const LineCtx& ctx) {
    const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
    return static_cast<float>(kSungSize * kit::config_number(ctx.config, "fontScale") * scale);
}

// The line in the member's type, centred across the whole frame width.
kit::LineBlock glitch_block(const LineCtx& ctx, kit::LineLook look) {
    return kit::frame_wide_block(ctx, look, sung_size(ctx));
}

constexpr kit::LineLook kLook{1.05f, 0.04f};

// The red, green and blue layers and the face, in drawing order.
constexpr std::string_view kLayers[] = {"rColor", "gColor", "bColor", "textColor"};

// Where each layer stands on the frame of `ctx`: the red and blue layers
// part by the split, and the three jump together, the green one furthest
// down; the face stays. Motion follows a line set smaller to fit.
std::array<scene::Point, 4> layer_moves(const LineCtx& ctx, const kit::LineBlock& block) {
    const double size = sung_size(ctx);
    const Glitch g = glitch_at(ctx);
    const double ratio = block.size != size ? block.size / size : 1;
    const double d = ratio * g.split, j = ratio * g.jitter;
    return {{{-d, j}, {0, j + 0.5 * d}, {d, j - 0.4 * d}, {0, 0}}};
}

double glitch_opacity(const LineCtx& ctx) {
    const double s = anim::spring(kSpring, ctx.frame_in_line, ctx.fps);
    return kit::line_opacity(s, kit::exit_fade(ctx, kExitFraction));
}

// Every glyph of each layer, layer after layer: what the layout keeps room for.
void glitch_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<kit::GlyphPose>& out) {
    out.clear();
    const double a = glitch_opacity(ctx);
    for (const auto& move : layer_moves(ctx, block))
        out.insert(out.end(), glyphs.size(), {.dx = move.x, .dy = move.y, .opacity = a});
}

void draw_glitch_cut(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double a = glitch_opacity(ctx);
    if (!(a > 0)) return;

    const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
    const double font_scale = kit::config_number(ctx.config, "fontScale");
    if (model::is_section(ctx.line.kind)) {
        kit::draw_top_label(scene, ctx, static_cast<float>(kSectionSize * scale * font_scale), 1.1f,
                            kit::at_opacity(kit::config_color(ctx.config, "sectionColor"), a));
        return;
    }
    kit::LineLook look = kLook;
    look.reach = kit::motion_reach(ctx, glitch_poses, glitch_block, kLook);
    const kit::LineBlock block = glitch_block(ctx, look);
    const auto moves = layer_moves(ctx, block);
    for (std::size_t k = 0; k < moves.size(); ++k)
        kit::draw_layout(scene, block.layout, scene::Affine::translate(block.x + moves[k].x, block.y + moves[k].y),
                         kit::at_opacity(kit::config_color(ctx.config, kLayers[k]), a), ctx.width, ctx.height);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_glitch_cut}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::glitch_cut
