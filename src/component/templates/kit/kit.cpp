/*
 * Lays a line of text out as a centred block, works out how visible and how far through its beat
 * it is at a given frame, and draws it whole, letter by letter or as a ring of copies. The frame's
 * shape picks an aspect class, which sets text size and margins; `centered_block` then fits the
 * text and stores the result with its position. The timing helpers compute their values from frame
 * numbers and keep no state between frames. Letter drawing goes through one transform per glyph
 * and ends in `draw_glyph`, while whole blocks end in `draw_layout`. Section lines take their own
 * path through `draw_section_label`.
 */
#include "component/templates/kit/kit.h"

#include "component/templates/kit/frame_cull.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>


#include "anim/color.h"
#include "scene/glyph_outlines.h"
#include "text/draw.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// Rows in AspectClass order.
constexpr std::array<ClassMetrics, 3> kClassMetrics{{
    {1.0f, 220, 130},   // Landscape
    {0.74f, 80, 230},   // Portrait
    {0.86f, 128, 170},  // Square
}};

// The section label's own spring, duration and exit.
constexpr anim::SpringConfig kSectionSpring{1, 20, 140, false};
// Passed to the spring as its duration, in place of the `entrance_frames` length that ordinary
// lines use.
constexpr double kSectionSpringFrames = 14;
constexpr double kSectionExitFraction = 0.84;
// Pixels below its resting height at which the label starts; the frame is y-down, so this is added
// to the top.
constexpr double kSectionRise = 22;


}  // namespace

// A frame without width or height counts as landscape, which also keeps the division below from a
// zero height. Square is tested before portrait because its band reaches 5% to either side: 1000
// by 1040 gives 0.96 and is square, although it is narrower than it is tall.
AspectClass aspect_class(std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return AspectClass::Landscape;
    const float r = static_cast<float>(width) / static_cast<float>(height);
    if (std::fabs(r - 1.0f) <= 0.05f) return AspectClass::Square;
    if (r < 1.0f) return AspectClass::Portrait;
    return AspectClass::Landscape;
}

// The class is used directly as an index, so the table rows and the enum must keep the same order.
ClassMetrics class_metrics(AspectClass cls) { return kClassMetrics[static_cast<std::size_t>(cls)]; }

// Sizes are in pixels before font scale and aspect class. There is no default case; a value
// outside the listed kinds falls through to the verse size.
float base_text_size(model::LineKind kind) {
    switch (kind) {
        case model::LineKind::Section: return 46;
        case model::LineKind::Verse: return 116;
        case model::LineKind::Chorus: return 140;
        case model::LineKind::Adlib: return 170;
    }
    return 116;
}

// A verse at font scale 1 in portrait comes to 116 × 0.74, about 85.8 pixels.
float text_size(double font_scale, model::LineKind kind, AspectClass cls) {
    return static_cast<float>(font_scale) * base_text_size(kind) * class_metrics(cls).size_scale;
}

// The floor of 1 keeps the width positive on a frame narrower than its margin: 100 pixels less 220
// gives 1, not -120.
double max_line_width(std::uint32_t width, double margin) { return num::max(width - margin, 1.0); }

// Rounds to single precision once, at the end, whereas `text_size` multiplies floats throughout,
// so the two may differ in the last bits. The scales here repeat the first column of
// `kClassMetrics` and have to change together with it.
float text_size_narrowed(double font_scale, model::LineKind kind, AspectClass cls, double factor) {
    // The class scales as written, not their single-precision copies.
    constexpr std::array<double, 3> kSizeScale{1.0, 0.74, 0.86};
    const double size = font_scale * factor * static_cast<double>(base_text_size(kind)) *
                         kSizeScale[static_cast<std::size_t>(cls)];
    return static_cast<float>(size);
}

double by_class(AspectClass cls, const PerClass& values) {
    switch (cls) {
        case AspectClass::Landscape: return values.landscape;
        case AspectClass::Portrait: return values.portrait;
        case AspectClass::Square: return values.square;
    }
    return values.landscape;
}

// Places the text by what the fit returned, not by what was asked: size and width are both taken
// from `fitted`, since the fit may alter them. At a fitted width of 1700 in a 1920 frame, x is 960
// - 850 = 110. Everything the block needs is copied out before `fitted` is moved into `used`;
// reading it after the move would find it emptied.
LineBlock centered_block(text::FontCtx& fonts, std::string_view text, const TypeSpec& type, double max_width,
                         std::uint32_t width, std::uint32_t height, FittedLayout* used) {
    FittedLayout fitted = fit_layout(fonts, text, type, text::Align::Center, max_width, width, height);
    LineBlock block;
    block.layout = fitted.layout;
    block.size = fitted.size;
    max_width = fitted.max_width;
    if (used) *used = std::move(fitted);
    block.width = max_width;
    block.height = block.layout->height;
    block.x = width / 2.0 - max_width / 2.0;
    block.y = height / 2.0 - block.height / 2.0;
    block.frame_width = width;
    block.frame_height = height;
    return block;
}

// Gives the text the whole frame width with no side margin, and takes the size from the caller
// instead of the config. Letter spacing in `look` is a share of the size, so it is turned into
// pixels here.
LineBlock frame_wide_block(const LineCtx& ctx, LineLook look, float size) {
    const TypeSpec type{config_text(ctx.config, "font"), config_flag(ctx.config, "uppercase"), size,
                        look.line_height, look.letter_spacing * size, look.reach};
    return centered_block(ctx.fonts, ctx.line.text, type, ctx.width, ctx.width, ctx.height);
}

LineBlock line_block(const LineCtx& ctx, LineLook look) {
    const AspectClass cls = aspect_class(ctx.width, ctx.height);
    const float size = text_size(config_number(ctx.config, "fontScale"), ctx.line.kind, cls);
    const TypeSpec type{config_text(ctx.config, "font"), config_flag(ctx.config, "uppercase"), size,
                        look.line_height, look.letter_spacing * size, look.reach};
    return centered_block(ctx.fonts, ctx.line.text, type, max_line_width(ctx.width, side_margin(cls)), ctx.width,
                          ctx.height);
}

// Works as `line_block` does, with the size multiplied by `size_factor`, and hands back the glyphs
// as well.
SizedLine sized_line(const LineCtx& ctx, LineLook look, double size_factor) {
    const AspectClass cls = aspect_class(ctx.width, ctx.height);
    SizedLine line;
    line.size = text_size_narrowed(config_number(ctx.config, "fontScale"), ctx.line.kind, cls, size_factor);
    const TypeSpec type{config_text(ctx.config, "font"), config_flag(ctx.config, "uppercase"), line.size,
                        look.line_height, look.letter_spacing * line.size, look.reach};
    FittedLayout fitted;
    line.block = centered_block(ctx.fonts, ctx.line.text, type, max_line_width(ctx.width, side_margin(cls)),
                                ctx.width, ctx.height, &fitted);
    // The fit may have changed the size, so the requested one is replaced; anything the caller
    // derives from `size` then matches the letters as laid out.
    line.size = fitted.size;
    line.glyphs = line.block.layout.glyphs();
    return line;
}

// Measures from pen positions and advances, not ink, in frame pixels. No glyphs, or glyphs that
// together span no width, give none, so a caller holding an extent can divide by its width.
std::optional<GlyphExtent> glyph_extent(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    if (glyphs.empty()) return std::nullopt;
    GlyphExtent extent{block.x + glyphs.front().x, block.x + glyphs.front().x + glyphs.front().advance};
    for (const auto& glyph : glyphs) {
        extent.left = num::min(extent.left, block.x + glyph.x);
        extent.right = num::max(extent.right, block.x + glyph.x + glyph.advance);
    }
    if (!(extent.right > extent.left)) return std::nullopt;
    return extent;
}

// A block with fewer than two rows answers with its own middle whatever `row` is. Otherwise a row
// past the end is read as the last one, which `row_span` relies on.
double row_mid(const LineBlock& block, std::size_t row) {
    const auto& lines = block.layout->lines;
    if (lines.size() < 2) return block.y + block.height / 2;
    const auto& line = lines[num::min(row, lines.size() - 1)];
    return block.y + line.top + line.height / 2.0;
}

// The second call passes the row count, one past the last index, and counts on `row_mid` to bring
// it back to the last row.
RowSpan row_span(const LineBlock& block) {
    const std::size_t rows = block.layout->lines.size();
    return {row_mid(block, 0), row_mid(block, rows), rows};
}

// The result has one entry per laid-out row, so it can be indexed by `row`; a row without glyphs
// stays empty instead of getting a zero-width extent.
std::vector<std::optional<GlyphExtent>> row_extents(const LineBlock& block,
                                                    std::span<const text::PlacedGlyph> glyphs) {
    std::vector<std::optional<GlyphExtent>> rows(block.layout->lines.size());
    for (const auto& g : glyphs) {
        if (g.row >= rows.size()) continue;
        const double left = block.x + g.x, right = left + g.advance;
        auto& r = rows[g.row];
        r = r ? GlyphExtent{num::min(r->left, left), num::max(r->right, right)} : GlyphExtent{left, right};
    }
    return rows;
}

float line_text_size(const LineCtx& ctx) {
    return text_size(config_number(ctx.config, "fontScale"), ctx.line.kind, aspect_class(ctx.width, ctx.height));
}

// A third of the line, held between 1 and 18 frames: 30 frames give 10, 90 give 18, and 2 give 1
// so that the spring is not handed a zero duration.
double entrance_frames(std::uint32_t line_frames) {
    return num::max(num::min(line_frames / 3.0, 18.0), 1.0);
}

double entrance(const LineCtx& ctx, const anim::SpringConfig& spring) {
    return entrance(ctx, spring, entrance_frames(ctx.line_frames));
}

double entrance(const LineCtx& ctx, const anim::SpringConfig& spring, double duration) {
    return anim::spring(spring, ctx.frame_in_line, ctx.fps, duration);
}

double entrance_frames(std::uint32_t line_frames, double cap) {
    return num::max(num::min(line_frames / 3.0, cap), 1.0);
}

// Rises linearly from 0 at `start` to 1 at the line's last frame count. For 150 frames at 0.82 it
// starts at 122, so frame 136 gives 14 / 28 = 0.5.
double exit_fade(std::uint32_t frame_in_line, std::uint32_t line_frames, double fraction) {
    // The product in double precision: 150 × 0.82 floors to 122.
    const double start = std::floor(line_frames * fraction);
    const double frame = frame_in_line;
    if (start > frame) return 0;
    if (frame > line_frames) return 1;
    const double span = line_frames - start;
    // With a fraction of 1 the fade has no length; this returns before the division, which would
    // be 0 / 0 at frame `line_frames`.
    if (std::fabs(span) < 2.220446049250313e-16) return 0;
    return (frame - start) / span;
}

// Multiplying lets an exit that starts during the entrance take over without a jump: 0.8 in and
// 0.25 out give 0.6. The clamp cuts an entrance value that goes above 1.
double line_opacity(double entrance, double exit) { return num::clamp(entrance * (1 - exit), 0.0, 1.0); }

// The angle keeps growing from beat to beat instead of wrapping, one full turn per beat: at 30
// frames a beat, frame 45 gives 3π. Beats shorter than one frame are read as one frame, which also
// rules out dividing by zero.
double beat_phase(std::uint32_t frame_in_line, float frames_per_beat) {
    const double fpb = num::max(frames_per_beat, 1.0f);
    return 2 * std::numbers::pi * frame_in_line / fpb;
}

// Runs from 0 up to but not including 1. The remainder is taken in floating point because a beat
// need not be a whole number of frames; at 30 frames a beat, frame 45 gives 0.5.
double beat_fraction(std::uint32_t frame_in_line, float frames_per_beat) {
    const double fpb = num::max(frames_per_beat, 1.0f);
    return std::fmod(static_cast<double>(frame_in_line), fpb) / fpb;
}

// Stands at 1 on the beat and, for a positive `k`, falls towards 0 just before the next; a larger
// `k` falls faster. Halfway through, `k` of 1 gives 0.5 and `k` of 2 gives 0.25.
double beat_envelope(std::uint32_t frame_in_line, float frames_per_beat, double k) {
    return std::pow(1 - beat_fraction(frame_in_line, frames_per_beat), k);
}

// A higher speed shortens the cycle: 30 frames a beat at speed 2 make a period of 15, so frame 20
// is a third of the way through its second cycle. The lowest speed, 0.01, stretches the cycle to
// 100 beats.
double period_phase(const LineCtx& ctx, double speed) {
    // max ignores NaN, so an unreadable speed takes the floor.
    const double period = num::max(ctx.frames_per_beat, 1.0f) / num::max(speed, 0.01);
    return std::fmod(static_cast<double>(ctx.frame_in_line), period) / period;
}

// Reaches full strength at `knee` and holds it, so a letter is solid before its movement ends:
// with a knee of 0.4, an `s` of 0.1 gives 0.25.
double knee_ramp(double s, double knee) { return s < 0 ? 0 : s > knee ? 1 : s / knee; }

double glyph_opacity(double s, double knee, double exit) {
    return num::clamp((1 - exit) * knee_ramp(s, knee), 0.0, 1.0);
}

// Unlike `line_opacity`, the product is returned without a clamp.
double usual_opacity(const LineCtx& ctx, double exit_fraction) {
    return entrance(ctx) * (1 - exit_fade(ctx, exit_fraction));
}

// Counts beats since the line began without wrapping, the whole part being beats completed: frame
// 45 at 30 frames a beat is 1.5.
double beats_in_line(const LineCtx& ctx) {
    return ctx.frame_in_line / num::max(static_cast<double>(ctx.frames_per_beat), 1.0);
}


// Snaps to one of the 256 levels of an 8-bit channel, so opacities that differ by less than a step
// become equal: 0.25 × 255 is 63.75, which rounds to 64 and returns 64 / 255.
float quantize_opacity(double opacity) {
    // NaN fails both comparisons of the clamp and becomes 0 in round_to.
    const auto n = num::round_to<int>(num::clamp(opacity, 0.0, 1.0) * 255);
    return static_cast<float>(num::clamp(n, 0, 255)) / 255.0f;
}

// Each channel becomes a whole level before it is scaled to 0..1. `m` is not limited itself; the
// channel is, so going from 0 to 200 with `m` at 1.5 reaches 300 and is held at 255. The result is
// opaque, and callers set opacity separately.
scene::Color mix_rgb(anim::Rgb from, anim::Rgb to, double m) {
    const float f = static_cast<float>(m);
    const auto channel = [f](std::uint8_t a, std::uint8_t b) {
        const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * f;
        return static_cast<float>(num::clamp(num::sat<int>(v), 0, 255)) / 255.0f;
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), 1.0f};
}

// Float and double arithmetic can land on different sides of a whole level, leaving a channel one
// step apart; the caller picks the precision whose levels it has to match.
scene::Color mix_rgb(anim::Rgb from, anim::Rgb to, double m, MixPrecision precision) {
    if (precision == MixPrecision::Single) return mix_rgb(from, to, m);
    const auto channel = [m](std::uint8_t a, std::uint8_t b) {
        const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * m;
        return static_cast<float>(num::clamp(num::sat<int>(v), 0, 255)) / 255.0f;
    };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), 1.0f};
}




// None means that the caller has nothing more to draw: either the canvas is empty, or the line was
// a section and its label is already in the scene.
std::optional<GlyphLine> open_line(scene::Scene& scene, const LineCtx& ctx, LineLook look) {
    if (ctx.empty_canvas()) return std::nullopt;
    if (model::is_section(ctx.line.kind)) {
        draw_section_label(scene, ctx, ctx.config);
        return std::nullopt;
    }
    GlyphLine line{line_block(ctx, look), {}};
    line.glyphs = line.block.layout.glyphs();
    return line;
}

// True tells the caller to go on and draw the line itself. It is the exact opposite of
// `drawn_apart`, so the two cannot be swapped without negating the test.
bool begin_line(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return false;
    if (!model::is_section(ctx.line.kind)) return true;
    draw_section_label(scene, ctx, ctx.config);
    return false;
}

void draw_section_label(scene::Scene& scene, const LineCtx& ctx, const nlohmann::json& config) {
    if (ctx.empty_canvas()) return;
    const AspectClass cls = aspect_class(ctx.width, ctx.height);
    const ClassMetrics metrics = class_metrics(cls);
    const double s = anim::spring(kSectionSpring, ctx.frame_in_line, ctx.fps, kSectionSpringFrames);
    const double e = exit_fade(ctx, kSectionExitFraction);
    const double opacity = num::clamp(s * (1 - e), 0.0, 1.0);
    // Leaves before the text is fitted, so hidden frames cost no layout. Written as a negated
    // comparison, it also stops on NaN.
    if (!(opacity > 0)) return;

    const float size = base_text_size(model::LineKind::Section) * metrics.size_scale;
    // The spring value is clamped here so that the label cannot travel above its resting height or
    // start lower than the full rise.
    const double rise = kSectionRise * (1 - num::clamp(s, 0.0, 1.0));
    // The label is set in capitals whatever the config says, and its size ignores `fontScale`;
    // just the font and the colour come from `config`.
    const auto fitted = fit_layout(ctx.fonts, ctx.line.text, {config_text(config, "font"), true, size, 1.1f, 0.42f * size},
                                   text::Align::Center, max_line_width(ctx.width, metrics.side_margin), ctx.width,
                                   ctx.height);
    const auto at = scene::Affine::translate(ctx.width / 2.0 - fitted.max_width / 2.0, metrics.section_top + rise);
    draw_layout(scene, fitted.layout, at, at_opacity(config_color(config, "sectionColor"), opacity), ctx.width, ctx.height);
}

// Read the product from right to left: the glyph is put at its pen, the pivot is brought to the
// origin, the glyph is scaled, turned, and carried back with the move added. Scaling before
// turning stretches along the letter's own axes. Without offsets the pivot is the middle of the
// advance at the pen's height: a pen at 100 with an advance of 40 pivots at 120, and doubling the
// width puts the pen at 80.
scene::Affine glyph_pivot_transform(const LineBlock& block, const text::PlacedGlyph& glyph, double tx, double ty,
                                    double sx, double sy, double angle, double pivot_dx, double pivot_dy) {
    using scene::Affine;
    const double px = block.x + glyph.x;
    const double py = block.y + glyph.y;
    const double cx = px + glyph.advance / 2 + pivot_dx;
    const double cy = py + pivot_dy;
    return Affine::translate(cx + tx, cy + ty) * Affine::rotate(angle) * Affine::scale(sx, sy) *
           Affine::translate(-cx, -cy) * Affine::translate(px, py);
}

// The glyph sits at 0, 0 within its run, so `transform` has to carry its whole placement, block
// position included. Opacity travels in the colour's alpha, and the brush's own stays at 1 so that
// it is not applied twice.
void draw_glyph(scene::Scene& scene, const text::PlacedGlyph& glyph, const scene::Color& colour,
                const scene::Affine& transform) {
    scene::GlyphRun run;
    run.font = glyph.font;
    run.font_size = glyph.font_size;
    run.normalized_coords = text::normalized_coords(glyph.variation_coords);
    run.transform = transform;
    run.brush = colour;
    run.brush_alpha = 1;
    run.hint = true;
    run.glyphs = {scene::Glyph{glyph.glyph_id, 0, 0}};
    scene.draw_glyphs(std::move(run));
}

void draw_glyph_pivot(scene::Scene& scene, const LineBlock& block, const text::PlacedGlyph& glyph,
                      const scene::Color& colour, double tx, double ty, double sx, double sy, double angle,
                      double pivot_dx, double pivot_dy) {
    draw_glyph(scene, glyph, colour, glyph_pivot_transform(block, glyph, tx, ty, sx, sy, angle, pivot_dx, pivot_dy));
}

// `centre` is a point in the frame, not an offset from the glyph as in `glyph_pivot_transform`.
// Letters given the same centre and scale therefore spread from it together.
scene::Affine glyph_scaled_about(const LineBlock& block, const text::PlacedGlyph& glyph, scene::Point centre,
                                 double scale, double tx, double ty) {
    using scene::Affine;
    return Affine::translate(centre.x + tx, centre.y + ty) * Affine::scale(scale) *
           Affine::translate(-centre.x, -centre.y) * Affine::translate(block.x + glyph.x, block.y + glyph.y);
}

// The identity transform means that the shape's points are already frame pixels; the same holds
// for `stroke_shape`.
void fill_shape(scene::Scene& scene, const scene::Shape& shape, const scene::Color& colour) {
    scene.fill(scene::FillRule::NonZero, scene::Affine::identity(), colour, std::nullopt, shape);
}

void stroke_shape(scene::Scene& scene, const scene::Shape& shape, double width, const scene::Color& colour) {
    scene.stroke(scene::Stroke::make(width).with_join(scene::Join::Round).with_caps(scene::Cap::Round),
                 scene::Affine::identity(), colour, std::nullopt, shape);
}

// True means the line is dealt with and the caller should return.
bool drawn_apart(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return true;
    if (!model::is_section(ctx.line.kind)) return false;
    draw_section_label(scene, ctx, ctx.config);
    return true;
}

// The pivot itself moves by just `dx` and `dy`, which are not scaled: with the pivot at 100, a
// scale of 2 and `dx` of 5, x = 110 goes to 100 + 5 + 20 = 125.
scene::Affine scale_about(scene::Point pivot, double sx, double sy, double dx, double dy) {
    using scene::Affine;
    return Affine::translate(pivot.x + dx, pivot.y + dy) * Affine::scale(sx, sy) *
           Affine::translate(-pivot.x, -pivot.y);
}

void draw_scaled(scene::Scene& scene, const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 const scene::Color& colour, scene::Point pivot, double sx, double sy, double dx, double dy) {
    // One transform serves every glyph and is applied after its placement, so the spaces between
    // letters grow with the letters; a pivot for each glyph would leave them where they are.
    const scene::Affine about = scale_about(pivot, sx, sy, dx, dy);
    for (const auto& glyph : glyphs)
        draw_glyph(scene, glyph, colour, about * scene::Affine::translate(block.x + glyph.x, block.y + glyph.y));
}

void draw_glyph_about(scene::Scene& scene, const LineBlock& block, const text::PlacedGlyph& glyph,
                      const scene::Color& colour, scene::Point centre, double sx, double sy, double tx, double ty) {
    // `draw_glyph_pivot` takes its pivot relative to the middle of the advance, so the frame point
    // is converted: a middle at 170 and a centre at 200 give 30. This must mirror the pivot sum in
    // `glyph_pivot_transform`.
    const double pivot_dx = centre.x - (block.x + glyph.x + glyph.advance / 2);
    const double pivot_dy = centre.y - (block.y + glyph.y);
    draw_glyph_pivot(scene, block, glyph, colour, tx, ty, sx, sy, 0, pivot_dx, pivot_dy);
}

// When `reach_box` gives a box for this frame size, drawing is limited by it; otherwise the layout
// is drawn whole.
void draw_layout(scene::Scene& scene, const text::SharedLayout& layout, const scene::Affine& transform,
                 const scene::Color& colour, std::uint32_t width, std::uint32_t height) {
    if (const auto visible = reach_box(width, height))
        text::draw_within(scene, layout, transform, colour, *visible);
    else
        text::draw(scene, layout, transform, colour);
}

// Takes the frame size recorded by `centered_block`, so a block assembled by hand needs those two
// fields filled in as well.
void draw_block(scene::Scene& scene, const LineBlock& block, const scene::Affine& transform,
                const scene::Color& colour) {
    draw_layout(scene, block.layout, transform, colour, block.frame_width, block.frame_height);
}

void draw_block_moved(scene::Scene& scene, const LineBlock& block, const scene::Color& colour, double dx, double dy) {
    draw_block(scene, block, scene::Affine::translate(block.x + dx, block.y + dy), colour);
}

// Sits at a fixed 200 pixels from the top on any frame shape and may use the full width; size and
// colour are the caller's, and the text is set in capitals.
void draw_top_label(scene::Scene& scene, const LineCtx& ctx, float size, float line_height,
                    const scene::Color& colour) {
    if (ctx.empty_canvas()) return;
    constexpr double kTop = 200;
    const auto fitted = fit_layout(ctx.fonts, ctx.line.text,
                                   {config_text(ctx.config, "font"), true, size, line_height, 0.4f * size},
                                   text::Align::Center, ctx.width, ctx.width, ctx.height);
    draw_layout(scene, fitted.layout, scene::Affine::translate((ctx.width - fitted.max_width) / 2, kTop), colour,
                ctx.width, ctx.height);
}

namespace {
// The offset of copy j of a ring of `count` at `radius`.
scene::Point ring_offset(int j, int count, double radius) {
    // Copy 0 lies to the right, and the rest follow at equal angles: with four copies, copy 1 is
    // straight below in the y-down frame. `count` must not be 0, which the loops calling this
    // ensure by running j below it.
    const double a = 2 * std::numbers::pi * j / count;
    return {radius * std::cos(a), radius * std::sin(a)};
}

// Copies a ring of one run never exceeds, however thin its strokes.
constexpr int kMostRingCopies = 48;

// The width of a run's strokes in pixels, from its outlines: twice their
// area over their length (control polygons standing for the curves). 0 for a
// run without outlines (spaces, colour pictures).
double stroke_width(const text::GlyphRun& run) {
    // `area` gathers twice the signed area, edge by edge, so no doubling is needed at the end. A
    // bar 10 wide and 200 long gives 4000 / 420, about 9.5. A counter wound the other way takes
    // its hole off the area yet adds its edge to the length, as a stroke's inner side should.
    double area = 0, length = 0, upem = 1;
    for (const auto& glyph : run.glyphs) {
        const auto outline = scene::glyph_outline(run.font, text::normalized_coords(run.variation_coords), glyph.id);
        if (!outline || outline->png) continue;
        upem = outline->units_per_em;
        const auto& points = outline->path.points;
        std::size_t first = 0, k = 0;
        const auto close = [&](std::size_t end) {  // the contour of points [first, end)
            for (std::size_t i = first; i + 1 < end; ++i) {
                const scene::Point a = points[i], b = points[i + 1];
                area += a.x * b.y - b.x * a.y;
                length += std::hypot(b.x - a.x, b.y - a.y);
            }
            // Adds the edge from the last point back to the first, without which the area sum
            // would not describe a closed shape. Contours of fewer than two points have no such
            // edge.
            if (end > first + 1) {
                const scene::Point a = points[end - 1], b = points[first];
                area += a.x * b.y - b.x * a.y;
                length += std::hypot(b.x - a.x, b.y - a.y);
            }
        };
        for (const auto verb : outline->path.verbs) {
            if (verb == scene::Path::Verb::Move) {
                // The finished contour is summed before `first` moves on to the new one; in the
                // other order its points would be skipped. On the opening Move there are no points
                // yet, and nothing is added.
                close(k);
                first = k;
            }
            k += static_cast<std::size_t>(scene::Path::point_count(verb));
        }
        // No Move follows the last contour, so it is closed here.
        close(k);
    }
    if (!(length > 0)) return 0;
    // The sign of the area depends on the winding direction, hence the absolute value; the rest
    // turns font units into pixels.
    return std::fabs(area) / length * run.font_size / upem;
}

// Strokes at least this part of an em wide (the display faces the glows are
// made for) fill the gaps between the copies of a ring; thinner ones do not.
constexpr double kFullStroke = 0.09;

// Copies a ring at `radius` needs for a run set at `size` with strokes
// `stroke` pixels wide to read as one halo: `count` for strokes of a display
// face; for thinner ones, enough that neighbouring copies lie no farther
// apart than half a stroke, so each overlaps the next and no copy's edge
// stands out.
int ring_copies(int count, double radius, double stroke, double size) {
    // Keeps `count` where the width is unknown, where strokes are wide enough, and where the
    // radius is so small that the arcsine's argument would reach 1 or more.
    if (!(stroke > 0) || !(stroke < kFullStroke * size) || !(radius > stroke / 4)) return count;
    // Neighbours on the ring are 2 × radius × sin(π / n) apart, and this solves for the n that
    // makes it half a stroke. Radius 10 with a stroke of 4 gives π / asin(0.1), about 31.4, so 32
    // copies lying 1.96 pixels apart.
    const double needed = std::ceil(std::numbers::pi / std::asin(stroke / (4 * radius)));
    return num::max(count, num::min(num::sat<int>(needed), kMostRingCopies));
}

// The layout with only its runs whose ring has `want` copies.
text::Layout runs_of(const text::Layout& layout, const std::vector<std::vector<int>>& copies, int want) {
    // Lines left without runs stay in place, so the remaining runs keep their line. `copies` must
    // have the same shape as the layout, one number for each run of each line.
    text::Layout out = layout;
    for (std::size_t l = 0; l < out.lines.size(); ++l) {
        auto& runs = out.lines[l].runs;
        std::vector<text::GlyphRun> kept;
        for (std::size_t r = 0; r < runs.size(); ++r)
            if (copies[l][r] == want) kept.push_back(std::move(runs[r]));
        runs = std::move(kept);
    }
    return out;
}
}  // namespace

void draw_text_ring(scene::Scene& scene, const LineBlock& block, int count, double radius,
                    const scene::Color& colour, double dx, double dy) {
    // Copies farther apart than the letters' strokes are wide show as
    // outlines stepped round the letter rather than a halo (thin, straight
    // strokes: a system font set for Chinese, Hindi or Hebrew). A run whose
    // strokes are too thin for `count` copies gets a denser ring, each copy
    // fainter, so that where all of them cover a pixel it is as bright as
    // under the sparse ring.
    const text::Layout& layout = *block.layout;
    std::vector<std::vector<int>> copies(layout.lines.size());
    std::vector<int> counts;
    for (std::size_t l = 0; l < layout.lines.size(); ++l)
        for (const auto& run : layout.lines[l].runs) {
            const int n = count > 0 ? ring_copies(count, radius, stroke_width(run), run.font_size) : count;
            copies[l].push_back(n);
            if (std::find(counts.begin(), counts.end(), n) == counts.end()) counts.push_back(n);
        }
    // When all runs keep the requested count, the block's shared layout is drawn as it is and no
    // partial layouts are built. A `count` of 0 or less also ends here, drawing nothing.
    if (counts.size() <= 1 && (counts.empty() || counts.front() == count)) {
        for (int j = 0; j < count; ++j) {
            const scene::Point at = ring_offset(j, count, radius);
            draw_block(scene, block, scene::Affine::translate(block.x + dx + at.x, block.y + dy + at.y), colour);
        }
        return;
    }
    for (const int n : counts) {
        const text::Layout part = runs_of(layout, copies, n);
        scene::Color c = colour;
        // Solves (1 - c)^n = (1 - a)^count, so that n stacked copies let through as much as
        // `count` would. For 8 copies at 0.4 made into 32, c is 1 - 0.6^0.25, about 0.12, before
        // it is snapped to a level.
        if (n != count)
            c.a = static_cast<float>(quantize_opacity(
                1 - std::pow(1 - num::clamp(static_cast<double>(colour.a), 0.0, 1.0), static_cast<double>(count) / n)));
        // The copies of a denser ring stand whole pixels apart, so that the
        // renderer rasterises the letters once for all of them.
        const bool whole = n != count;
        for (int j = 0; j < n; ++j) {
            scene::Point at = ring_offset(j, n, radius);
            if (whole) at = {std::round(at.x), std::round(at.y)};
            text::draw(scene, part, scene::Affine::translate(block.x + dx + at.x, block.y + dy + at.y), c);
        }
    }
}

// Uses `count` as given, without the denser ring `draw_text_ring` makes for thin strokes. The ring
// offset is passed as the glyph's move, with no scaling or turning.
void draw_glyph_ring(scene::Scene& scene, const LineBlock& block, const text::PlacedGlyph& glyph, int count,
                     double radius, const scene::Color& colour) {
    for (int j = 0; j < count; ++j) {
        const scene::Point at = ring_offset(j, count, radius);
        draw_glyph_pivot(scene, block, glyph, colour, at.x, at.y, 1, 1, 0, 0, 0);
    }
}

}  // namespace component::templates::kit
