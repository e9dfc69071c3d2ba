// What every lyric template shares: the frame's aspect class with its sizes
// and margins, the centred line block, entrance/exit/beat timing, the sine
// hash, configuration reads, the six base settings, the section label and the
// per-glyph pivot transform.
//
// A template's `draw_line` runs the family pattern with these parts:
//
//   if (ctx.empty_canvas()) return;
//   if (model::is_section(ctx.line.kind)) return kit::draw_section_label(scene, ctx, ctx.config);
//   const kit::LineBlock block = kit::line_block(ctx, {.line_height = 1.1f});
//   const double opacity = kit::line_opacity(kit::entrance(ctx), kit::exit_fade(ctx, 0.82));
//   if (!(opacity > 0)) return;
//   text::draw(scene, block.layout, kit::block_transform(block),
//              kit::at_opacity(kit::config_color(ctx.config, "textColor"), opacity));
//
// Everything is pure: it reads its arguments and appends to the scene it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "anim/color.h"
#include "anim/spring.h"
#include "component/config_read.h"
#include "component/context.h"
#include "component/member.h"
#include "model/records.h"
#include "scene/scene.h"
#include "text/text.h"

namespace component::templates::kit {

// ---- Frame shape -----------------------------------------------------------

enum class AspectClass : std::uint8_t { Landscape = 0, Portrait = 1, Square = 2 };

// Square when |width / height − 1| <= 0.05, Portrait when the ratio is below
// 1, else Landscape; ratio in single precision, a side of 0 gives Landscape.
AspectClass aspect_class(std::uint32_t width, std::uint32_t height);

// Constants of a class in pixels; they do not scale with the frame size.
struct ClassMetrics {
    float size_scale;    // factor on the base text sizes
    double side_margin;  // width given up by a line's layout box
    double section_top;  // y of the section label's box
};
ClassMetrics class_metrics(AspectClass cls);
inline double side_margin(AspectClass cls) { return class_metrics(cls).side_margin; }

// Base text size of a line kind at font scale 1 on a landscape frame.
float base_text_size(model::LineKind kind);

// Size of a sung line: font scale × base size × the class's size scale, in
// single precision.
float text_size(double font_scale, model::LineKind kind, AspectClass cls);

// Width of a line's layout box: the frame width less the margin, at least 1.
double max_line_width(std::uint32_t width, double margin);

// ---- The line block ----------------------------------------------------------

// A laid-out line placed in the frame.
struct LineBlock {
    text::Layout layout;
    double x = 0;       // frame position of the layout's top-left corner
    double y = 0;
    double width = 0;   // the max width the line was laid out with
    double height = 0;  // the layout's height
};

// Type settings of one layout call.
struct TypeSpec {
    std::string_view font;  // font key; unknown or empty gives the default family
    bool uppercase = false;
    float size = 0;
    float line_height = 1.05f;  // factor of the size
    float letter_spacing = 0;   // pixels
};

// Lays out `text` centred within `max_width` and centres the block in the
// frame: x = width / 2 − max_width / 2, y = height / 2 − layout height / 2.
LineBlock centered_block(text::FontCtx& fonts, std::string_view text, const TypeSpec& type, double max_width,
                         std::uint32_t width, std::uint32_t height);

// What a template varies in the family's line layout.
struct LineLook {
    float line_height = 1.05f;
    float letter_spacing = 0.02f;  // factor of the text size
};

// The family's sung-line block: the line's text in `font` and `uppercase` at
// `text_size` (with `fontScale`) in a box of the class's side margin, centred.
LineBlock line_block(const LineCtx& ctx, LineLook look = {});

// Translation that puts the block's layout at its place in the frame.
inline scene::Affine block_transform(const LineBlock& block) { return scene::Affine::translate(block.x, block.y); }

// ---- Timing -------------------------------------------------------------------

// The usual entrance spring.
inline constexpr anim::SpringConfig kEntranceSpring{1, 16, 150, false};

// max(min(line_frames / 3, 18), 1) frames, not rounded.
double entrance_frames(std::uint32_t line_frames);

// `spring` at the line's frame with the ctx's fps, stretched to `duration`
// frames (by default `entrance_frames` of the line).
double entrance(const LineCtx& ctx, const anim::SpringConfig& spring = kEntranceSpring);
double entrance(const LineCtx& ctx, const anim::SpringConfig& spring, double duration);

// Exit ramp over the last part of a line: 0 before floor(line_frames ×
// fraction), rising linearly to 1 at the line's end (1 beyond it), and 0 when
// the ramp would have no length.
double exit_fade(std::uint32_t frame_in_line, std::uint32_t line_frames, double fraction);
inline double exit_fade(const LineCtx& ctx, double fraction) {
    return exit_fade(ctx.frame_in_line, ctx.line_frames, fraction);
}

// clamp(entrance × (1 − exit), 0, 1).
double line_opacity(double entrance, double exit);

// 2π × frame_in_line / max(frames_per_beat, 1): beats counted from the line's
// first frame.
double beat_phase(std::uint32_t frame_in_line, float frames_per_beat);
inline double beat_phase(const LineCtx& ctx) { return beat_phase(ctx.frame_in_line, ctx.frames_per_beat); }

// fmod(frame_in_line, fpb) / fpb with fpb = max(frames_per_beat, 1): how far
// into the current beat the frame is, 0 on each beat, below 1 before the next.
double beat_fraction(std::uint32_t frame_in_line, float frames_per_beat);
inline double beat_fraction(const LineCtx& ctx) { return beat_fraction(ctx.frame_in_line, ctx.frames_per_beat); }

// (1 − beat_fraction)^k: 1 on each beat, decaying before the next.
double beat_envelope(std::uint32_t frame_in_line, float frames_per_beat, double k);
inline double beat_envelope(const LineCtx& ctx, double k) {
    return beat_envelope(ctx.frame_in_line, ctx.frames_per_beat, k);
}

// The templates' deterministic noise.
using component::hash01;

// ---- Colour and configuration --------------------------------------------------

// min(round(opacity × 255), 255) / 255 with halves away from zero; the
// opacity is clamped to 0..1 first and NaN counts as 0.
float quantize_opacity(double opacity);

// `color` (its own alpha ignored) at the quantised opacity.
inline scene::Color at_opacity(const scene::Color& color, double opacity) {
    return color.with_alpha(quantize_opacity(opacity));
}

// Reads of a resolved configuration, shared by every family.
using component::config_color;
using component::config_flag;
using component::config_number;
using component::config_text;

// The bytes of a colour setting; black when missing or unreadable.
using component::config_rgb;

// Opaque mix of two colours: per channel the byte from + (to − from) × m in
// single precision, truncated into 0..255, over 255. m = 0 gives `from`.
scene::Color mix_rgb(anim::Rgb from, anim::Rgb to, double m);

// ---- Settings ---------------------------------------------------------------------

// The six base settings every pack template starts from: textColor,
// sectionColor, accentColor (the member's accent), font, uppercase and
// fontScale.
constexpr std::array<FieldRow, 6> base_rows(std::string_view font, bool uppercase, std::string_view accent) {
    return {{
        color_row("textColor", "Text", "#f8fafc"),
        color_row("sectionColor", "Section label", "#94a3b8"),
        color_row("accentColor", "Accent", accent),
        font_row(font),
        toggle_row("uppercase", "Uppercase", uppercase, "Type"),
        slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    }};
}

// A pack member's settings: the base settings, then its own rows in order.
template <std::size_t M>
constexpr std::array<FieldRow, 6 + M> pack_fields(std::string_view font, bool uppercase, std::string_view accent,
                                                  const FieldRow (&own)[M]) {
    return join(base_rows(font, uppercase, accent), own);
}

// ---- Drawing ------------------------------------------------------------------------

// The pack templates' section line: a spaced, upper-cased label that rises
// 22 pixels into place at the class's section top while it fades in over
// about 14 frames, and fades out over the last 16 % of the line. Draws nothing
// while fully transparent. `config` is the template's resolved configuration.
void draw_section_label(scene::Scene& scene, const LineCtx& ctx, const nlohmann::json& config);

// The opening most templates share: nothing on a canvas without area, only the
// section label above for a section line; otherwise the laid-out line and its
// glyphs, ready to animate. A pack that computes more per line derives its own
// line record from this one: `struct Line : kit::GlyphLine { double u; };`,
// filled as `Line l{std::move(*opened)};`.
struct GlyphLine {
    LineBlock block;
    std::vector<text::PlacedGlyph> glyphs;
};
std::optional<GlyphLine> open_line(scene::Scene& scene, const LineCtx& ctx, LineLook look);

// Transform of one glyph of `block`: moved to its pen position, scaled by
// (sx, sy) and turned by `angle` radians (clockwise on screen) about its
// pivot, the middle of its advance on the baseline moved by (pivot_dx,
// pivot_dy), and finally moved by (tx, ty).
scene::Affine glyph_pivot_transform(const LineBlock& block, const text::PlacedGlyph& glyph, double tx, double ty,
                                    double sx, double sy, double angle, double pivot_dx, double pivot_dy);

// Draws one glyph alone, its origin placed by `transform` (glyph space to
// frame), in `colour` (alpha included), hinted, as text::draw would draw it.
void draw_glyph(scene::Scene& scene, const text::PlacedGlyph& glyph, const scene::Color& colour,
                const scene::Affine& transform);

// Draws one glyph of `block` under `glyph_pivot_transform` in `colour` (alpha
// included), hinted, as text::draw would draw it.
void draw_glyph_pivot(scene::Scene& scene, const LineBlock& block, const text::PlacedGlyph& glyph,
                      const scene::Color& colour, double tx, double ty, double sx, double sy, double angle,
                      double pivot_dx, double pivot_dy);

}  // namespace component::templates::kit
