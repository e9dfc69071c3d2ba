#include "scene/fill_coverage.h"

#include "scene/cairo_shapes.h"
#include "scene/cairo_support.h"
#include "scene/coverage_mask.h"

namespace scene::detail {

bool fill_from_coverage(cairo_t* cr, const Fill& c, const Shape& shape, PixelBox clip, const FillOutline& outline,
                        uint32_t pixel) {
    CoverageMask mask;
    if (!mask.open(cr, clip)) return false;
    cairo_t* mc = mask.context();
    // The same shape under the same matrix gives cairo the same fixed-point
    // path as the target's fill.
    const cairo_matrix_t m = to_cairo(c.transform);
    cairo_set_matrix(mc, &m);
    cairo_new_path(mc);
    append_shape(mc, shape);
    cairo_set_fill_rule(mc, to_cairo(c.rule));
    cairo_fill(mc);
    int y = outline.y0;
    for (const RowSpan& s : outline.spans) {
        if (s.x1 > s.x0) mask.composite(pixel, y, s.x0, s.x1);
        ++y;
    }
    return true;
}

}  // namespace scene::detail
