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
#include "component/templates/kit/fit.h"
#include "component/templates/kit/line_block.h"
#include "component/templates/kit/reveal.h"
#include "component/templates/kit/set_size.h"
#include "component/templates/kit/words.h"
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

// Size of a sung line formed in double precision and narrowed once: font
// scale × `factor` × base size × the class's size scale. The spoken-word
// packs size their text this way (the captions with a factor of 0.72); it can
// differ from `text_size`'s single-precision product by one step.
float text_size_narrowed(double font_scale, model::LineKind kind, AspectClass cls, double factor = 1);

// A template's own number for each frame class (a scale or a margin), in
// the order of AspectClass: Landscape, Portrait, Square.
struct PerClass {
    double landscape, portrait, square;
};
double by_class(AspectClass cls, const PerClass& values);

// ---- The line block ----------------------------------------------------------

// Lays out `text` centred within `max_width`, fitted to the frame's safe area
// (`fit_layout`), and centres the block in the frame: x = width / 2 −
// max_width / 2, y = height / 2 − layout height / 2, with the width the line
// was broken at. `used`, when given, receives the type it was set in.
LineBlock centered_block(text::FontCtx& fonts, std::string_view text, const TypeSpec& type, double max_width,
                         std::uint32_t width, std::uint32_t height, FittedLayout* used = nullptr);

// What a template varies in the family's line layout.
struct LineLook {
    float line_height = 1.05f;
    float letter_spacing = 0.02f;  // factor of the text size
    Reach reach{};                 // what the member draws past its rows (fit.h)
};

// The family's sung-line block: the line's text in `font` and `uppercase` at
// `text_size` (with `fontScale`) in a box of the class's side margin, centred
// and fitted to the frame's safe area.
LineBlock line_block(const LineCtx& ctx, LineLook look = {});
// The line of `ctx` in the member's font and case settings at `size`, broken
// at the whole frame width (no side margins) and centred in the frame.
LineBlock frame_wide_block(const LineCtx& ctx, LineLook look, float size);

// A sung line set at `text_size_narrowed` (with `size_factor`), fitted to the
// frame's safe area, with its glyphs and the size it was set at (smaller than
// asked where the line had to shrink to fit).
struct SizedLine {
    LineBlock block;
    text::SharedGlyphs glyphs;
    float size = 0;
};
SizedLine sized_line(const LineCtx& ctx, LineLook look, double size_factor = 1);

// The horizontal extent of a line's glyphs in frame x: from the least x of a
// glyph's origin to the greatest x of a glyph's advance end. Nothing without
// glyphs or when the extent is empty.
struct GlyphExtent {
    double left = 0;
    double right = 0;
};
std::optional<GlyphExtent> glyph_extent(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs);

// Where a block's rows sit in frame y: the middle of its first and of its
// last row. For a single row both are the block's middle, y + height / 2, so
// a device placed for one row stays where it was; on a wrapped line a device
// goes below the last row, above the first, or around them all.
struct RowSpan {
    double first_mid = 0;
    double last_mid = 0;
    std::size_t rows = 0;
    // How much taller than one row the block is: last_mid − first_mid.
    double extra() const { return last_mid - first_mid; }
};
RowSpan row_span(const LineBlock& block);
// The middle of one row in frame y (the block's middle for a single row; the
// last row's for a row past the end).
double row_mid(const LineBlock& block, std::size_t row);

// The horizontal extent of each row's glyphs in frame x, top to bottom; a row
// without glyphs gives none.
std::vector<std::optional<GlyphExtent>> row_extents(const LineBlock& block,
                                                    std::span<const text::PlacedGlyph> glyphs);

// Translation that puts the block's layout at its place in the frame.
inline scene::Affine block_transform(const LineBlock& block) { return scene::Affine::translate(block.x, block.y); }

// The `text_size` a sung line of `ctx` is laid out with (fontScale, kind and
// the frame's class), in single precision.
float line_text_size(const LineCtx& ctx);

// ---- Timing -------------------------------------------------------------------

// Staggered reveals (`Stagger`, `glyph_spring`, `typed_count`) are fitted to
// the line in component/templates/kit/reveal.h.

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

// max(min(line_frames / 3, cap), 1) frames, not rounded: `entrance_frames`
// with a pack's own cap.
double entrance_frames(std::uint32_t line_frames, double cap);
// Position within a period of fpb / max(speed, 0.01) frames, fpb =
// max(frames_per_beat, 1): fmod(frame_in_line, T) / T, 0 on the line's first
// frame. `speed` periods fall on each beat; speed 1 is the beat position.
double period_phase(const LineCtx& ctx, double speed);
inline double beat_position(const LineCtx& ctx) { return period_phase(ctx, 1); }

// A glyph's reveal from its spring: 0 below 0, 1 above `knee`, s / knee
// between (a knee of 0.5 doubles the spring).
double knee_ramp(double s, double knee);

// A staggered glyph's opacity: clamp((1 − exit) × knee_ramp(s, knee), 0, 1).
double glyph_opacity(double s, double knee, double exit);

// The usual line opacity, not clamped: the usual entrance (`entrance`) times
// 1 − exit_fade with `exit_fraction`. Above 1 while the spring overshoots.
double usual_opacity(const LineCtx& ctx, double exit_fraction = 0.82);

// Beats since the line's first frame: frame_in_line / max(frames_per_beat, 1).
double beats_in_line(const LineCtx& ctx);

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

// The same mix with the arithmetic in double precision, for members whose
// formula is written that way; truncated and kept to 0..255 alike.
enum class MixPrecision : std::uint8_t { Single, Double };
scene::Color mix_rgb(anim::Rgb from, anim::Rgb to, double m, MixPrecision precision);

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
    text::SharedGlyphs glyphs;
};
std::optional<GlyphLine> open_line(scene::Scene& scene, const LineCtx& ctx, LineLook look);

// The first step of that opening alone, for members that time the line before
// laying it out: false on a canvas without area, and for a section line after
// drawing its label; true when the member goes on to draw the line.
bool begin_line(scene::Scene& scene, const LineCtx& ctx);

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

// Transform of one glyph of `block` at rest, scaled by `scale` about a frame
// point `centre` shared by the whole line, then moved by (tx, ty).
scene::Affine glyph_scaled_about(const LineBlock& block, const text::PlacedGlyph& glyph, scene::Point centre,
                                 double scale, double tx = 0, double ty = 0);

// A shape filled with the non-zero rule in frame coordinates.
void fill_shape(scene::Scene& scene, const scene::Shape& shape, const scene::Color& colour);

// A shape stroked in frame coordinates with round joins and caps, miter limit
// 4 and no dashes.
void stroke_shape(scene::Scene& scene, const scene::Shape& shape, double width, const scene::Color& colour);
// The family's first step for a member that lays its line out itself: true
// (and the section label drawn for a section line) when the caller draws
// nothing more, on a canvas without area or a section line.
bool drawn_apart(scene::Scene& scene, const LineCtx& ctx);

// The transform that scales by (sx, sy) about `pivot`, then moves by (dx, dy).
scene::Affine scale_about(scene::Point pivot, double sx, double sy, double dx = 0, double dy = 0);

// Every glyph of the line, in `colour`, at its place scaled by (sx, sy) about
// `pivot` and then moved by (dx, dy): the line zooms as one piece.
void draw_scaled(scene::Scene& scene, const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 const scene::Color& colour, scene::Point pivot, double sx, double sy, double dx = 0, double dy = 0);

// One glyph of `block` through `draw_glyph_pivot`, its pivot shifted onto the
// frame point `centre` that the whole line shares: scaled by (sx, sy) about
// it, then moved by (tx, ty).
void draw_glyph_about(scene::Scene& scene, const LineBlock& block, const text::PlacedGlyph& glyph,
                      const scene::Color& colour, scene::Point centre, double sx, double sy, double tx = 0,
                      double ty = 0);

// The whole laid-out line under `transform` (layout to frame) in `colour`.
// On a block that knows its frame, the glyphs that cannot touch the frame
// are passed over unread (text::draw_within; not while a KeepEveryLetter of
// frame_cull.h is alive): what the frame records is the same, at the cost of
// what shows.
void draw_block(scene::Scene& scene, const LineBlock& block, const scene::Affine& transform,
                const scene::Color& colour);

// The same for a layout of its own drawn on a width × height frame.
void draw_layout(scene::Scene& scene, const text::SharedLayout& layout, const scene::Affine& transform,
                 const scene::Color& colour, std::uint32_t width, std::uint32_t height);

// The whole laid-out line in `colour`, moved by (dx, dy) from its place.
void draw_block_moved(scene::Scene& scene, const LineBlock& block, const scene::Color& colour, double dx = 0,
                double dy = 0);

// The stand-alone templates' section label: the line's text in the `font`
// setting, always upper-cased, at `size` with letter spacing 0.4 × size and
// `line_height`, centred across the whole frame width with its top edge at
// y = 200, in `colour` (alpha included). Nothing on a canvas without area.
void draw_top_label(scene::Scene& scene, const LineCtx& ctx, float size, float line_height,
                    const scene::Color& colour);

// A ring of `count` copies of the whole line around its place moved by (dx,
// dy): copy j moved by radius × (cos 2πj / count, sin 2πj / count), the first
// to the right, then turning towards +y. The neon glows are built of these.
void draw_text_ring(scene::Scene& scene, const LineBlock& block, int count, double radius,
                    const scene::Color& colour, double dx = 0, double dy = 0);

// The same ring of one glyph of `block` at rest.
void draw_glyph_ring(scene::Scene& scene, const LineBlock& block, const text::PlacedGlyph& glyph, int count,
                     double radius, const scene::Color& colour);

}  // namespace component::templates::kit
