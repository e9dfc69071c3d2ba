#include "component/templates/letter_dance.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::letter_dance {

namespace {

using model::LineKind;

constexpr std::string_view kTags[] = {"mood:playful", "mood:euphoric", "energy:high", "format:music"};

constexpr MetaRow kRow{
    "letter-dance",
    "Letter Dance",
    "Per-letter spring entrance with a continuous beat-synced bounce. The original Pellor look — great for "
    "high-energy tracks.",
    "Kinetic",
    "#f59e0b",
    kTags,
    "Pellor",
};

constexpr FieldRow kFields[] = {
    color_row("verseColor", "Verse", "#fde68a", "Colors"),
    color_row("chorusColor", "Chorus", "#fff7ed", "Colors"),
    color_row("adlibColor", "Adlib", "#f59e0b", "Colors"),
    color_row("sectionColor", "Section label", "#fed7aa", "Colors"),
    font_row("anton"),
    toggle_row("uppercase", "Uppercase", true, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("danceAmplitude", "Dance bounce", "Motion", 12, 0, 48, 1),
    slider_row("rotation", "Letter rotation", "Motion", 3.5, 0, 14, 0.5),
    slider_row("beatPulse", "Beat pulse", "Motion", 0.05, 0, 0.25, 0.01),
    slider_row("revealStagger", "Reveal stagger", "Motion", 1, 0, 2, 0.05),
};

// Own sizes (pixels at font scale 1, indexed by LineKind), margin and section
// top, by aspect class.
struct Sizes {
    std::array<float, 4> text;
    double margin;
    double section_top;
};
constexpr std::array<Sizes, 3> kSizes{{
    {{56, 130, 160, 200}, 160, 120},  // Landscape
    {{38, 96, 118, 150}, 64, 220},    // Portrait
    {{46, 110, 138, 172}, 112, 170},  // Square
}};

// Colour setting of each line kind, indexed by LineKind.
constexpr std::array<std::string_view, 4> kKindColor{"sectionColor", "verseColor", "chorusColor", "adlibColor"};

constexpr anim::SpringConfig kLineSpring{1, 14, 180, false};
constexpr anim::SpringConfig kGlyphSpring{1, 14, 220, false};
constexpr anim::SpringConfig kAdlibGlyphSpring{1, 9, 140, false};
constexpr double kGlyphSpringFrames = 12;
constexpr double kExitFraction = 0.78;
constexpr double kSectionRise = 20;
constexpr double kExitRise = -40;  // pixels drifted while fading out
constexpr double kDrop = 70;       // pixels a glyph rises into place
constexpr double kGlyphPhase = 0.55;  // radians of beat wave between neighbouring glyphs

// Unicode scalar values of UTF-8 text: every byte that does not continue a sequence.
std::size_t scalar_count(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// What every line computes first.
struct Common {
    kit::AspectClass cls;
    Sizes sizes;
    std::string_view font;
    bool uppercase;
    float size;
    scene::Color color;
    double max_width;
    double exit;
};

Common common(const LineCtx& ctx) {
    Common c;
    c.cls = kit::aspect_class(ctx.width, ctx.height);
    c.sizes = kSizes[static_cast<std::size_t>(c.cls)];
    c.font = kit::config_text(ctx.config, "font");
    c.uppercase = kit::config_flag(ctx.config, "uppercase");
    const auto kind = static_cast<std::size_t>(ctx.line.kind);
    c.size = c.sizes.text[kind] * static_cast<float>(kit::config_number(ctx.config, "fontScale"));
    c.color = kit::config_color(ctx.config, kKindColor[kind]);
    c.max_width = kit::max_line_width(ctx.width, c.sizes.margin);
    c.exit = kit::exit_fade(ctx, kExitFraction);
    return c;
}

void draw_section(scene::Scene& scene, const LineCtx& ctx, const Common& c) {
    const double duration = num::max(num::min(ctx.line_frames / 3, 20u), 1u);
    const double s = kit::entrance(ctx, kLineSpring, duration);
    const float spacing = c.cls == kit::AspectClass::Landscape ? 0.5f : 0.35f;
    const kit::LineBlock block = kit::centered_block(ctx.fonts, ctx.line.text,
                                                     {c.font, c.uppercase, c.size, 1.1f, spacing * c.size}, c.max_width,
                                                     ctx.width, ctx.height);
    const double rise = kSectionRise * (1 - num::clamp(s, 0.0, 1.0));
    const double opacity = num::clamp(s * (1 - c.exit), 0.0, 1.0);
    // Drawn even while fully transparent.
    const auto at = scene::Affine::translate(block.x, c.sizes.section_top + rise);
    kit::draw_layout(scene, block.layout, at, kit::at_opacity(c.color, opacity), ctx.width, ctx.height);
}

// The line in the member's type, centred, within its margins.
kit::LineBlock dance_block(const LineCtx& ctx, kit::LineLook look) {
    const Common c = common(ctx);
    return kit::centered_block(ctx.fonts, ctx.line.text,
                               {c.font, c.uppercase, c.size, look.line_height, look.letter_spacing * c.size, look.reach},
                               c.max_width, ctx.width, ctx.height);
}

constexpr kit::LineLook kDanceLook{1.05f, 0.02f};

// Each letter rises into place on its spring, dances up and down, turns and
// swells with the beat, and the line rises as it fades out.
void dance_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<kit::GlyphPose>& out) {
    const Common c = common(ctx);
    out.assign(glyphs.size(), {});
    const bool adlib = ctx.line.kind == LineKind::Adlib;
    const double turn = kit::config_number(ctx.config, "rotation") * (adlib ? 1.7 : 1.0);
    const double pulse = kit::config_number(ctx.config, "beatPulse");
    const anim::SpringConfig& spring = adlib ? kAdlibGlyphSpring : kGlyphSpring;
    const double ratio = kit::set_ratio(block.size, c.size);
    const double n = static_cast<double>(num::max<std::size_t>(scalar_count(ctx.line.text), 1));
    const kit::Stagger stagger = kit::stagger_for(
        ctx, num::clamp(ctx.line_frames * 0.35, 8.0, 18.0) / n * kit::config_number(ctx.config, "revealStagger"),
        glyphs, kGlyphSpringFrames);
    const double amplitude = ratio * kit::config_number(ctx.config, "danceAmplitude") * (adlib ? 1.8 : 1.0);
    const double phi = kit::beat_phase(ctx);
    const double exit_rise = ratio * kExitRise * num::clamp(c.exit, 0.0, 1.0);
    // A letter dances with its marks and whatever lies on it, a joined word
    // whole (stacked_pieces.h): each glyph takes its piece's lead's timing
    // and phase and turns and swells about the piece's middle.
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs, kit::PieceSet::Stacked);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t lead = pieces.lead[i];
        const double index = static_cast<double>(lead);
        const double g = anim::spring(spring, ctx.frame_in_line - stagger.start(lead), ctx.fps, kGlyphSpringFrames);
        const double opacity = (1 - c.exit) * num::min(g, 1.0);
        if (!(opacity > 0)) continue;
        const double drop = ratio * (g < 0 ? kDrop : g > 1 ? 0 : kDrop * (1 - g));
        const double base_scale = g < 0 ? 0.55 : g > 1 ? 1 : 0.55 + 0.45 * g;
        const double wave = kGlyphPhase * index;
        const double swell = num::max(std::cos(std::fmod(phi + wave, 2 * std::numbers::pi)), 0.0);
        const double scale = base_scale * (1 + g * pulse * swell);
        const double dance = g * amplitude * std::sin(phi + wave);
        const double degrees = g * turn * std::sin(phi / 2 + kGlyphPhase * 1.3 * index);
        out[i] = {.dy = drop + dance + exit_rise,
                  .sx = scale,
                  .sy = scale,
                  .angle = degrees * std::numbers::pi / 180,
                  .pivot_dx = pieces.pivot[i].x,
                  .pivot_dy = pieces.pivot[i].y,
                  .opacity = opacity};
    }
    // The turns and swells, which never rest, never run two words together,
    // nor does a letter still coming in, small and faint, open a hole in its
    // word wider than the gap beside it.
    kit::keep_gaps_drawn(glyphs, out, kit::kGapsRestless);
}

void draw_sung(scene::Scene& scene, const LineCtx& ctx, const Common& c) {
    const kit::KeptMotion kept = kit::kept_motion(ctx, dance_poses, dance_block, kDanceLook);
    kit::LineLook look = kDanceLook;
    look.reach = kept.reach;
    const kit::LineBlock block = dance_block(ctx, look);
    const auto glyphs = block.layout.glyphs();
    std::vector<kit::GlyphPose> poses;
    dance_poses(ctx, block, glyphs, poses);
    kit::damp(poses, kept.share);
    kit::draw_posed(scene, block, glyphs, poses, c.color);
}

}  // namespace

void draw_letter_dance(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Common c = common(ctx);
    if (model::is_section(ctx.line.kind))
        draw_section(scene, ctx, c);
    else
        draw_sung(scene, ctx, c);
}

namespace {
constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_letter_dance}};
}

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::letter_dance
