// Where a template's devices (rules, rings, cards, bars, tags, marks) and
// its moves of the line (kicks, shakes, slides, beat scales) may reach: the
// frame less a safe margin at every edge. A device placed from the laid-out
// rows is moved, and only where it must, shrunk into that area.
#pragma once

#include <cstdint>
#include <span>

#include "component/templates/kit/kit.h"
#include "component/templates/kit/safe_area.h"
#include "component/templates/kit/set_size.h"
#include "scene/scene.h"
#include "text/text.h"

namespace component::templates::kit {

// A span of one axis.
struct Span {
    double lo = 0;
    double hi = 0;
};

// The size `sized_line` asks a line of `ctx` to be set at with
// `size_factor`, before it is fitted.
double asked_size(const LineCtx& ctx, double size_factor = 1);

// [lo, hi] moved as little as possible to lie within [min, max]; a span
// longer than that is cut down to it.
Span fit_span(double lo, double hi, double min, double max);

// A side of a box, from `lo` and `length` long, cut to lie within [min,
// max]; left as it is where it does.
void cut_to(double& lo, double& length, double min, double max);

// A rectangle moved as little as possible to lie within `area`; on an axis
// where it is larger than the area it is cut down to it.
scene::Rect fit_rect(const scene::Rect& rect, const scene::Rect& area);

// `shift` limited so that [lo, hi] moved by it stays within [min, max]. A
// span that already reaches past a side is not moved further that way, and
// one that cannot fit is not moved at all.
double fit_shift(double lo, double hi, double shift, double min, double max);

// The largest factor up to `scale` by which [lo, hi] may grow about
// `centre` and stay within [min, max]; never below 1, and factors up to 1
// are returned unchanged.
double fit_scale(double lo, double hi, double centre, double min, double max, double scale);

// `move` limited on each axis by `fit_shift` so that `box` moved by it
// stays within `area`: a shake or jolt of the whole line.
scene::Point fit_move(const scene::Rect& box, scene::Point move, const scene::Rect& area);

// `box` scaled by (sx, sy) about `centre`.
scene::Rect scaled_box(const scene::Rect& box, scene::Point centre, double sx, double sy);

// The largest factor, at most 1 and at least 0, by which `box` shrinks
// about `about` to lie within `area`: a device too large for the frame
// shrinks with the text it carries.
double fit_within(const scene::Rect& box, scene::Point about, const scene::Rect& area);

// The transform that brings `box` into `area`: shrunk about its middle,
// keeping its shape, where it is wider or taller than the area, then moved
// as little as possible inside.
// Identity when it already lies inside. A device drawn beside or around the
// text is fitted together with it under this transform.
scene::Affine fit_transform(const scene::Rect& box, const scene::Rect& area);

// The box holding `rect` under `transform` (a turned card, a tilted note).
scene::Rect transformed_box(const scene::Affine& transform, const scene::Rect& rect);

// `rect` grown by `by` on every side (a stroke's half width).
scene::Rect grown(const scene::Rect& rect, double by);

// The box holding both.
scene::Rect united(const scene::Rect& a, const scene::Rect& b);

// The box a line's text takes: its glyphs' extent across (the layout box
// without glyphs), the block's height down.
scene::Rect text_box(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs);

// Drawing under a `fit_transform`: with the identity these record what
// fill_shape, stroke_shape and draw_block_moved record.
void fill_fitted(scene::Scene& scene, const scene::Affine& fit, const scene::Shape& shape,
                 const scene::Color& colour);
void stroke_fitted(scene::Scene& scene, const scene::Affine& fit, const scene::Shape& shape, double width,
                   const scene::Color& colour);
void draw_block_fitted(scene::Scene& scene, const scene::Affine& fit, const LineBlock& block,
                       const scene::Color& colour, double dx = 0, double dy = 0);

}  // namespace component::templates::kit
