/*
 * Draws a solid stroke by way of its coverage: stroke_from_coverage marks the tiles the outline
 * can reach, strokes the shape into a mask and composites the marked tiles. Every step that can
 * refuse comes before compositing. It does not consult may_stroke_as_boxes itself, so that check
 * is left to the caller.
 */
#include "scene/stroke_coverage.h"

#include "scene/cairo_shapes.h"
#include "scene/cairo_support.h"
#include "scene/content_bounds.h"
#include "scene/coverage_mask.h"
#include "scene/stroke_tiles.h"
#include "util/numeric.h"

namespace scene::detail {
namespace {

// This thread's tiles, kept for their memory.
thread_local StrokeTiles stroke_tiles;

bool axis_aligned(Point p, Point q) { return p.x == q.x || p.y == q.y; }

}  // namespace

void set_up_stroke(cairo_t* cr, const StrokeCmd& c) {
    const Stroke& s = c.style;
    const cairo_matrix_t m = to_cairo(c.transform);
    // Set before the shape is appended, so that its points, and later the line width and dashes,
    // are in the shape's own units.
    cairo_set_matrix(cr, &m);
    cairo_new_path(cr);
    append_shape(cr, c.shape);
    cairo_set_line_width(cr, s.width);
    cairo_set_line_join(cr, to_cairo(s.join));
    // Cairo has one cap for both ends; the start cap stands for both.
    cairo_set_line_cap(cr, to_cairo(s.start_cap));
    cairo_set_miter_limit(cr, s.miter_limit);
    cairo_set_dash(cr, s.dashes.data(), static_cast<int>(s.dashes.size()), s.dash_offset);
}

bool may_stroke_as_boxes(const StrokeCmd& c) {
    if (c.style.start_cap == Cap::Round) return false;
    if (const Line* line = std::get_if<Line>(&c.shape)) return axis_aligned(line->p0, line->p1);
    if (std::holds_alternative<Rect>(c.shape)) return true;
    const Path* path = std::get_if<Path>(&c.shape);
    if (!path) return false;
    size_t at = 0;
    Point last{};
    for (const Path::Verb v : path->verbs) {
        const int n = Path::point_count(v);
        // A verb short of points ends the walk with the cautious answer, before any read past the
        // end.
        if (at + static_cast<size_t>(n) > path->points.size()) return true;
        if (v == Path::Verb::Quad || v == Path::Verb::Cubic) return false;
        if (v == Path::Verb::Line && !axis_aligned(last, path->points[at])) return false;
        if (n > 0) last = path->points[at + static_cast<size_t>(n) - 1];
        at += static_cast<size_t>(n);
    }
    return true;
}

bool stroke_from_coverage(cairo_t* cr, const StrokeCmd& c, uint32_t pixel) {
    const auto clip = one_whole_pixel_box(cr);
    if (!clip) return false;
    StrokeTiles& tiles = stroke_tiles;
    tiles.reset(*clip);
    // Half the width times the cap or miter factor, in shape units: width 4 and factor 1 give 2,
    // which mark() scales to device pixels.
    if (!tiles.mark(c.shape, c.transform, c.style.width / 2 * stroke_reach(c.style))) return false;
    CoverageMask mask;
    if (!mask.open(cr, *clip)) return false;
    set_up_stroke(mask.context(), c);
    cairo_stroke(mask.context());
    // Coverage outside the marked tiles is never composited, so a tile missed by mark() would cut
    // the stroke.
    tiles.for_each([&](int y, int x0, int x1) { mask.composite(pixel, y, x0, x1); });
    return true;
}

}  // namespace scene::detail
