#include "component/templates/extrude_3d.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::extrude_3d {

namespace {

constexpr std::string_view kTags[] = {"mood:epic",    "mood:playful", "energy:mid",
                                      "format:music", "topic:party",  "topic:street"};

constexpr MetaRow kRow{
    "extrude-3d",
    "3D Extrude",
    "Heavy 3D-extruded letters with a beat-synced rock. Block-party flyer energy.",
    "Typography",
    "#fde047",
    kTags,
    "EXTRUDE",
};

constexpr FieldRow kFields[] = {
    color_row("faceColor", "Face", "#fde047", "Colors"),
    color_row("sideColor", "Side", "#92400e", "Colors"),
    color_row("sectionColor", "Section label", "#fcd34d", "Colors"),
    font_row("anton"),
    toggle_row("uppercase", "Uppercase", true, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("depth", "Depth", "Style", 18, 0, 60, 1),
    slider_row("tilt", "Beat tilt °", "Motion", 4, 0, 14, 0.5),
};

// Own size scale by aspect class (Landscape, Portrait, Square).
constexpr std::array<float, 3> kSizeScale{1.0f, 0.7f, 0.84f};
constexpr anim::SpringConfig kSpring{1, 14, 150, false};
constexpr double kExitFraction = 0.86;
constexpr float kSectionSize = 46, kSungSize = 140;
constexpr double kSectionTop = 200;
constexpr double kMargin = 160;
constexpr double kLayerStep = 0.7;  // layout units between side layers, down and right
constexpr long kMaxDepth = 60;      // the slider's top: bounds the layer loop

// `depth` as a layer count: a fractional value rounds half away from zero.
long layer_count(const nlohmann::json& config) {
    return num::clamp(num::round_to<long>(kit::config_number(config, "depth")), 0L, kMaxDepth);
}

float sung_size(const LineCtx& ctx) {
    const float scale = kSizeScale[static_cast<std::size_t>(kit::aspect_class(ctx.width, ctx.height))];
    return static_cast<float>(kit::config_number(ctx.config, "fontScale")) * kSungSize * scale;
}

double line_opacity(const LineCtx& ctx, double s) {
    return num::clamp(s * (1 - kit::exit_fade(ctx, kExitFraction)), 0.0, 1.0);
}

// The sung line in the member's type, centred in the frame.
kit::LineBlock extrude_block(const LineCtx& ctx, kit::LineLook look) {
    const float size = sung_size(ctx);
    return kit::centered_block(ctx.fonts, ctx.line.text,
                               {kit::config_text(ctx.config, "font"), kit::config_flag(ctx.config, "uppercase"), size,
                                look.line_height, look.letter_spacing * size, look.reach},
                               kit::max_line_width(ctx.width, kMargin), ctx.width, ctx.height);
}

constexpr kit::LineLook kLook{1.05f, 0.02f};

// The whole block on one frame: scaled by the raw spring (overshoot
// included) and turned about the frame's centre, its side layers `step`
// layout units apart down and right in the block's own axes.
struct Rock {
    double s;
    double angle;
    double step;
};

Rock rock_at(const LineCtx& ctx, const kit::LineBlock& block) {
    const double size = sung_size(ctx);
    // The depth follows a line set smaller to fit.
    const double step = block.size != size ? kLayerStep * block.size / size : kLayerStep;
    return {anim::spring(kSpring, ctx.frame_in_line, ctx.fps),
            kit::config_number(ctx.config, "tilt") * std::sin(kit::beat_phase(ctx)) * std::numbers::pi / 180, step};
}

// The face's transform: the block centred in the frame, then rocked.
scene::Affine face_of(const LineCtx& ctx, const kit::LineBlock& block, const Rock& r) {
    using scene::Affine;
    return Affine::translate(ctx.width / 2.0, ctx.height / 2.0) * Affine::rotate(r.angle) * Affine::scale(r.s) *
           Affine::translate(-block.width / 2, -block.layout->height / 2.0);
}

// The farthest side layer and the face, every glyph turned about the
// frame's centre as the block rocks (the spring's growth is the block's,
// below): the layers between lie on the line from one to the other, inside
// the room those two take. The layers make one solid side with the face, so
// they take room at its opacity.
void rock_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::vector<kit::GlyphPose>& out) {
    out.clear();
    Rock r = rock_at(ctx, block);
    const double opacity = line_opacity(ctx, r.s);
    r.s = 1;
    const scene::Point centre{ctx.width / 2.0, ctx.height / 2.0};
    for (const long k : {layer_count(ctx.config), 0L}) {
        // The layer's offset, turned with the block: face_of(...) * translate(step, step).
        const double step = r.step * static_cast<double>(k);
        const scene::Point off = scene::Affine::rotate(r.angle).apply_vector({step, step});
        for (const auto& g : glyphs) {
            kit::GlyphPose p = kit::pose_about(block, g, centre, 1, 1, off.x, off.y, opacity);
            p.angle = r.angle;
            out.push_back(p);
        }
    }
}

// The farthest side layer under the face, unturned: the layers lie over the
// next row down as they lie over their own, so wrapped rows keep room for them.
void layer_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<kit::GlyphPose>& out) {
    const Rock r = rock_at(ctx, block);
    const double step = r.step * static_cast<double>(layer_count(ctx.config));
    const double opacity = line_opacity(ctx, r.s);
    out.assign(glyphs.size(), {.opacity = opacity});
    out.insert(out.end(), glyphs.size(), {.dx = step, .dy = step, .opacity = opacity});
}

// The whole block grown by the raw spring about the frame's centre.
kit::BlockPose spring_growth(const LineCtx& ctx) {
    const double s = anim::spring(kSpring, ctx.frame_in_line, ctx.fps);
    return {.sx = s, .sy = s, .opacity = line_opacity(ctx, s)};
}

}  // namespace

void draw_extrude_3d(scene::Scene& scene, const LineCtx& ctx) {
    using scene::Affine;
    if (ctx.empty_canvas()) return;
    const double opacity = line_opacity(ctx, anim::spring(kSpring, ctx.frame_in_line, ctx.fps));
    if (!(opacity > 0)) return;

    if (model::is_section(ctx.line.kind)) {
        // Faded by the spring, never scaled: centred across the full width.
        const float scale = kSizeScale[static_cast<std::size_t>(kit::aspect_class(ctx.width, ctx.height))];
        kit::draw_top_label(scene, ctx,
                            static_cast<float>(kit::config_number(ctx.config, "fontScale")) * kSectionSize * scale,
                            1.1f, kit::at_opacity(kit::config_color(ctx.config, "sectionColor"), opacity));
        return;
    }

    // The room the growing, rocking block and its side layers take, found from their motion.
    // A rigid rock never swings rows into each other.
    kit::LineLook look = kit::moving_block_look(ctx, kLook, rock_poses, extrude_block);
    look.reach = kit::plus(look.reach, kit::block_reach(ctx, spring_growth, sung_size(ctx)));
    look.reach.between = kit::motion_reach(ctx, layer_poses, extrude_block, kLook).between;
    const kit::LineBlock block = extrude_block(ctx, look);
    const Rock r = rock_at(ctx, block);
    const Affine face = face_of(ctx, block, r);
    const scene::Color side = kit::at_opacity(kit::config_color(ctx.config, "sideColor"), opacity);
    for (long k = layer_count(ctx.config); k >= 1; --k) {  // farthest layer first
        const double step = r.step * static_cast<double>(k);
        kit::draw_layout(scene, block.layout, face * Affine::translate(step, step), side, ctx.width, ctx.height);
    }
    kit::draw_layout(scene, block.layout, face, kit::at_opacity(kit::config_color(ctx.config, "faceColor"), opacity),
                     ctx.width, ctx.height);
}

namespace {
constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_extrude_3d}};
}

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::extrude_3d
