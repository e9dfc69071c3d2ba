/*
 * Plain geometry for keeping boxes, moves and scales inside an area, and for drawing under the
 * transform that results. Spans on one axis are solved first, and the rectangle helpers apply them
 * to x and y separately. fit_transform builds on these: it finds a scale, places the shrunk box,
 * and checks the outcome against the area. Nothing here keeps state between calls.
 */
#include "component/templates/kit/device_fit.h"

#include <cmath>
#include <limits>

#include "util/numeric.h"

namespace component::templates::kit {

double asked_size(const LineCtx& ctx, double size_factor) {
    // Depends on the settings, the line's kind and the frame's shape but not on its text, so it
    // can be asked before the line is laid out.
    return text_size_narrowed(config_number(ctx.config, "fontScale"), ctx.line.kind,
                              aspect_class(ctx.width, ctx.height), size_factor);
}

Span fit_span(double lo, double hi, double min, double max) {
    // This has to come first: for a span longer than the range, moving one end inside would push
    // the other out. Past this point one move is enough, so [-3, 4] in [0, 10] becomes [0, 7].
    if (hi - lo >= max - min) return {min, max};
    if (lo < min) return {min, hi + (min - lo)};
    if (hi > max) return {lo - (hi - max), max};
    return {lo, hi};
}

void cut_to(double& lo, double& length, double min, double max) {
    // The second cut works on the values the first one left: from -3 and 10 long in [0, 5], the
    // side becomes 0 and 7 long, then 5 long.
    if (lo < min) length -= min - lo, lo = min;
    if (lo + length > max) length = max - lo;
}

scene::Rect fit_rect(const scene::Rect& rect, const scene::Rect& area) {
    // Each axis is cut on its own, so an oversized rectangle can change shape. fit_transform
    // avoids that by shrinking the box evenly beforehand.
    const Span x = fit_span(rect.x0, rect.x1, area.x0, area.x1);
    const Span y = fit_span(rect.y0, rect.y1, area.y0, area.y1);
    return {x.lo, y.lo, x.hi, y.hi};
}

double fit_shift(double lo, double hi, double shift, double min, double max) {
    // `min - lo` is the room left on that side, as a negative shift: [2, 6] asked to move by -5 in
    // [0, 10] moves by -2. Where `lo` is already below `min` the difference turns positive, and
    // the outer bound at 0 stops the span from being moved the opposite way.
    if (shift < 0) return num::min(0.0, num::max(shift, min - lo));
    if (shift > 0) return num::max(0.0, num::min(shift, max - hi));
    return shift;
}

scene::Point fit_move(const scene::Rect& box, scene::Point move, const scene::Rect& area) {
    return {fit_shift(box.x0, box.x1, move.x, area.x0, area.x1), fit_shift(box.y0, box.y1, move.y, area.y0, area.y1)};
}

scene::Rect scaled_box(const scene::Rect& box, scene::Point centre, double sx, double sy) {
    // Transforms apply from right to left: the centre goes to the origin, the box is scaled, then
    // the centre goes back. A negative factor still gives an ordered box, since transformed_box
    // sorts the corners.
    return transformed_box(scene::Affine::translate(centre.x, centre.y) * scene::Affine::scale(sx, sy) *
                               scene::Affine::translate(-centre.x, -centre.y),
                           box);
}

namespace {

// The largest factor by which [lo, hi] may be scaled about `centre` and lie
// within [min, max]; infinite when no factor takes it out.
double room(double lo, double hi, double centre, double min, double max) {
    double limit = std::numeric_limits<double>::infinity();
    // Only a side lying beyond the centre in its own direction sets a limit, which also keeps the
    // divisor positive. For [40, 70] about 50 in [0, 100] the limits are 50 / 10 = 5 and 50 / 20 =
    // 2.5, so the room is 2.5.
    if (lo < centre) limit = num::min(limit, (centre - min) / (centre - lo));
    if (hi > centre) limit = num::min(limit, (max - centre) / (hi - centre));
    return limit;
}

}  // namespace

double fit_scale(double lo, double hi, double centre, double min, double max, double scale) {
    if (!(scale > 1)) return scale;
    const double limit = room(lo, hi, centre, min, max);
    // Where the span already reaches past the range the limit falls below 1, and the growth is
    // dropped instead of turning into a shrink.
    return scale > limit ? num::max(limit, 1.0) : scale;
}

double fit_within(const scene::Rect& box, scene::Point about, const scene::Rect& area) {
    const double k = num::min(room(box.x0, box.x1, about.x, area.x0, area.x1),
                              room(box.y0, box.y1, about.y, area.y0, area.y1));
    // The clamp turns infinite room into 1, and the negative room of a point outside the area into
    // 0.
    return num::clamp(k, 0.0, 1.0);
}

namespace {

// `box` shrunk about its middle by `k`.
scene::Rect shrunk_box(const scene::Rect& box, double k) {
    const scene::Point middle{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    return {middle.x - k * (middle.x - box.x0), middle.y - k * (middle.y - box.y0), middle.x + k * (box.x1 - middle.x),
            middle.y + k * (box.y1 - middle.y)};
}

// `box` shrunk about its middle by `k` and moved as little as possible into `area`.
scene::Affine shrunk_into(const scene::Rect& box, const scene::Rect& area, double k) {
    const scene::Point middle{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    const scene::Rect shrunk = shrunk_box(box, k);
    const scene::Rect placed = fit_rect(shrunk, area);
    // Scaled about its own middle first, then moved by the distance fit_rect shifted the shrunk
    // box.
    return scene::Affine::translate(placed.x0 - shrunk.x0, placed.y0 - shrunk.y0) *
           scene::Affine::translate(middle.x, middle.y) * scene::Affine::scale(k) *
           scene::Affine::translate(-middle.x, -middle.y);
}

double fit_scale_of(const scene::Rect& box, const scene::Rect& area) {
    double k = 1;
    // Dividing only where the box is larger leaves `k` at exactly 1 for a box that fits, which
    // fit_transform tests for, and keeps a box of no width out of the division.
    if (box.width() > area.width()) k = num::min(k, area.width() / box.width());
    if (box.height() > area.height()) k = num::min(k, area.height() / box.height());
    return num::max(k, 0.0);
}

bool lies_inside(const scene::Rect& box, const scene::Rect& area) {
    return box.x0 >= area.x0 && box.y0 >= area.y0 && box.x1 <= area.x1 && box.y1 <= area.y1;
}

// Units in the last place by which a box that rounding leaves past the area
// is fitted inside it instead.
constexpr double kRoundingUlps = 16;

}  // namespace

scene::Affine fit_transform(const scene::Rect& box, const scene::Rect& area) {
    const double k = fit_scale_of(box, area);
    const scene::Rect placed = fit_rect(shrunk_box(box, k), area);
    // At a scale of 1 the box is only moved, never resized, so its low corner alone tells whether
    // it moved.
    if (k == 1 && placed.x0 == box.x0 && placed.y0 == box.y0) return scene::Affine::identity();
    const scene::Affine fit = shrunk_into(box, area, k);
    if (lies_inside(transformed_box(fit, box), area)) return fit;
    // Rounding in the scale and the move left a side that should lie on the
    // area's edge a hair past it, and with it the ink that makes that side:
    // the box is fitted to the area drawn in by that hair.
    const double big = num::max(num::max(std::fabs(area.x0), std::fabs(area.x1)),
                                num::max(std::fabs(area.y0), std::fabs(area.y1)));
    // The hair grows with the largest coordinate, as rounding error does: for 1920 it is about
    // 7e-12 pixels.
    const double hair = kRoundingUlps * std::numeric_limits<double>::epsilon() * num::max(big, 1.0);
    const scene::Rect within{area.x0 + hair, area.y0 + hair, area.x1 - hair, area.y1 - hair};
    // An area too thin to be drawn in keeps the first fit.
    if (!(within.x1 > within.x0) || !(within.y1 > within.y0)) return fit;
    return shrunk_into(box, within, fit_scale_of(box, within));
}

scene::Rect transformed_box(const scene::Affine& transform, const scene::Rect& rect) {
    // All four corners are needed, because under a turn any of them may become the outermost.
    const scene::Point corners[] = {transform.apply({rect.x0, rect.y0}), transform.apply({rect.x1, rect.y0}),
                                    transform.apply({rect.x0, rect.y1}), transform.apply({rect.x1, rect.y1})};
    scene::Rect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const auto& c : corners) {
        box.x0 = num::min(box.x0, c.x), box.y0 = num::min(box.y0, c.y);
        box.x1 = num::max(box.x1, c.x), box.y1 = num::max(box.y1, c.y);
    }
    return box;
}

scene::Rect grown(const scene::Rect& rect, double by) {
    return {rect.x0 - by, rect.y0 - by, rect.x1 + by, rect.y1 + by};
}

scene::Rect united(const scene::Rect& a, const scene::Rect& b) {
    return {num::min(a.x0, b.x0), num::min(a.y0, b.y0), num::max(a.x1, b.x1), num::max(a.y1, b.y1)};
}

scene::Rect text_box(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const auto extent = glyph_extent(block, glyphs);
    // Without an extent the layout box stands in, so the result still has a place in the frame.
    const double left = extent ? extent->left : block.x, right = extent ? extent->right : block.x + block.width;
    return {left, block.y, right, block.y + block.height};
}

void fill_fitted(scene::Scene& scene, const scene::Affine& fit, const scene::Shape& shape,
                 const scene::Color& colour) {
    scene.fill(scene::FillRule::NonZero, fit, colour, std::nullopt, shape);
}

void stroke_fitted(scene::Scene& scene, const scene::Affine& fit, const scene::Shape& shape, double width,
                   const scene::Color& colour) {
    scene.stroke(scene::Stroke::make(width).with_join(scene::Join::Round).with_caps(scene::Cap::Round), fit, colour,
                 std::nullopt, shape);
}

void draw_block_fitted(scene::Scene& scene, const scene::Affine& fit, const LineBlock& block,
                       const scene::Color& colour, double dx, double dy) {
    // The offset is applied before the fit, so it shrinks with the line: under a fit of one half,
    // a `dx` of 10 moves the block 5 pixels.
    draw_block(scene, block, fit * scene::Affine::translate(block.x + dx, block.y + dy), colour);
}

}  // namespace component::templates::kit
