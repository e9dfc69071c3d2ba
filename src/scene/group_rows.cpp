#include "scene/group_rows.h"

#include "scene/cairo_support.h"
#include "util/numeric.h"

namespace scene::detail {

bool for_each_group_row(cairo_t* cr, cairo_pattern_t* group,
                        const std::function<void(const uint32_t* src, uint32_t* dst, int n)>& row) {
    cairo_surface_t* src_surface = nullptr;
    if (cairo_pattern_get_surface(group, &src_surface) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t pm;
    cairo_pattern_get_matrix(group, &pm);
    if (pm.xx != 1 || pm.yx != 0 || pm.xy != 0 || pm.yy != 1 || pm.x0 != 0 || pm.y0 != 0) return false;
    cairo_surface_t* dst_surface = cairo_get_group_target(cr);
    Pixels src, dst;
    if (!pixels_of(src_surface, src) || !pixels_of(dst_surface, dst)) return false;
    cairo_rectangle_list_t* rects = whole_pixel_clip(cr);
    if (!rects) return false;
    for (int i = 0; i < rects->num_rectangles; ++i) {
        const cairo_rectangle_t& r = rects->rectangles[i];
        // Device pixels in the clip rectangle, the layer and the target.
        const int x0 = num::max(num::max(num::sat<int>(r.x), src.x0), dst.x0);
        const int y0 = num::max(num::max(num::sat<int>(r.y), src.y0), dst.y0);
        const int x1 = num::min(num::min(num::sat<int>(r.x + r.width), src.x0 + src.width), dst.x0 + dst.width);
        const int y1 = num::min(num::min(num::sat<int>(r.y + r.height), src.y0 + src.height), dst.y0 + dst.height);
        if (x1 <= x0) continue;
        for (int y = y0; y < y1; ++y) {
            const auto* s = reinterpret_cast<const uint32_t*>(src.data + static_cast<size_t>(y - src.y0) * src.stride);
            auto* d = reinterpret_cast<uint32_t*>(dst.data + static_cast<size_t>(y - dst.y0) * dst.stride);
            row(s + (x0 - src.x0), d + (x0 - dst.x0), x1 - x0);
        }
    }
    cairo_surface_mark_dirty(dst_surface);
    cairo_rectangle_list_destroy(rects);
    return true;
}

}  // namespace scene::detail
