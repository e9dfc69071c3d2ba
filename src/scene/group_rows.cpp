#include "scene/group_rows.h"

#include <cmath>

#include "scene/cairo_support.h"
#include "util/numeric.h"

namespace scene::detail {
namespace {

// The device pixels of a whole-pixel rectangle within both surfaces.
PixelBox meeting(PixelBox r, const Pixels& src, const Pixels& dst) {
    return intersect(intersect(r, src.box()), dst.box());
}

void rows_of(PixelBox b, const Pixels& src, const Pixels& dst, const GroupRow& row) {
    if (b.x1 <= b.x0) return;
    for (int y = b.y0; y < b.y1; ++y) row(src.pixel(b.x0, y), dst.pixel(b.x0, y), b.x1 - b.x0);
}

}  // namespace

// The group's pattern carries the matrix of the context it was popped into,
// which cairo undoes when it paints the group from that same matrix: it must
// be that matrix.
bool group_pixels(cairo_t* cr, cairo_pattern_t* group, Pixels& src, Pixels& dst) {
    cairo_surface_t* src_surface = nullptr;
    if (cairo_pattern_get_surface(group, &src_surface) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t pm, ctm;
    cairo_pattern_get_matrix(group, &pm);
    cairo_get_matrix(cr, &ctm);
    if (pm.xx != ctm.xx || pm.yx != ctm.yx || pm.xy != ctm.xy || pm.yy != ctm.yy || pm.x0 != ctm.x0 ||
        pm.y0 != ctm.y0)
        return false;
    return pixels_of(src_surface, src) && pixels_of(cairo_get_group_target(cr), dst);
}

namespace {

// Paints `group` with `op` through cairo over the whole pixels of `strip`
// only, within the current clip.
void paint_strip(cairo_t* cr, cairo_pattern_t* group, cairo_operator_t op, PixelBox strip) {
    if (strip.empty()) return;
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, strip.x0, strip.y0, strip.width(), strip.height());
    cairo_clip(cr);
    cairo_set_matrix(cr, &m);
    cairo_set_source(cr, group);
    cairo_set_operator(cr, op);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

bool for_each_group_row(cairo_t* cr, cairo_pattern_t* group, cairo_operator_t op, const ClipPixels* box,
                        const GroupRow& row) {
    Pixels src, dst;
    if (!group_pixels(cr, group, src, dst)) return false;
    if (const auto clip = whole_pixel_clip_boxes(cr)) {
        for (const PixelBox& r : *clip) rows_of(meeting(r, src, dst), src, dst, row);
        cairo_surface_mark_dirty(cairo_get_group_target(cr));
        return true;
    }
    // The box must be the clip cairo has: the same pixels touched.
    const PixelBox target = dst.box();
    const PixelBox touched = box ? intersect(box->outer, target) : PixelBox{};
    const PixelBox extents = clip_box(cr);
    if (!box || touched.x0 != extents.x0 || touched.y0 != extents.y0 || touched.x1 != extents.x1 ||
        touched.y1 != extents.y1)
        return false;
    const PixelBox outer = box->outer, inner = box->inner;
    rows_of(meeting(inner, src, dst), src, dst, row);
    cairo_surface_mark_dirty(cairo_get_group_target(cr));
    // The cut pixels around the inner box, each in exactly one strip: the
    // rows above and below it across the whole width, then the columns
    // beside it.
    paint_strip(cr, group, op, {outer.x0, outer.y0, outer.x1, inner.y0});
    paint_strip(cr, group, op, {outer.x0, inner.y1, outer.x1, outer.y1});
    paint_strip(cr, group, op, {outer.x0, inner.y0, inner.x0, inner.y1});
    paint_strip(cr, group, op, {inner.x1, inner.y0, outer.x1, inner.y1});
    return true;
}

}  // namespace scene::detail
