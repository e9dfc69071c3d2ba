#include "scene/stroke_coverage.h"

#include <cstring>
#include <vector>

#include "scene/cairo_shapes.h"
#include "scene/cairo_support.h"
#include "scene/content_bounds.h"
#include "scene/coverage_fill.h"
#include "scene/stroke_tiles.h"
#include "util/numeric.h"

namespace scene::detail {
namespace {

// This thread's coverage: all zero between strokes, each stroke clearing
// the tiles it may have written.
struct Coverage {
    std::vector<uint8_t> bytes;
    StrokeTiles tiles;
};

thread_local Coverage coverage;

bool axis_aligned(Point p, Point q) { return p.x == q.x || p.y == q.y; }

}  // namespace

void set_up_stroke(cairo_t* cr, const StrokeCmd& c) {
    const Stroke& s = c.style;
    const cairo_matrix_t m = to_cairo(c.transform);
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
        if (at + static_cast<size_t>(n) > path->points.size()) return true;
        if (v == Path::Verb::Quad || v == Path::Verb::Cubic) return false;
        if (v == Path::Verb::Line && !axis_aligned(last, path->points[at])) return false;
        if (n > 0) last = path->points[at + static_cast<size_t>(n) - 1];
        at += static_cast<size_t>(n);
    }
    return true;
}

bool stroke_from_coverage(cairo_t* cr, const StrokeCmd& c, uint32_t pixel) {
    const auto clip = whole_pixel_clip_boxes(cr);
    if (!clip || clip->size() != 1) return false;
    const PixelBox box = clip->front();
    cairo_surface_t* target = cairo_get_group_target(cr);
    Pixels dst;
    if (box.empty() || !pixels_of(target, dst) ||
        !contains(dst.box(), box))
        return false;
    StrokeTiles& tiles = coverage.tiles;
    tiles.reset(box);
    if (!tiles.mark(c.shape, c.transform, c.style.width / 2 * stroke_reach(c.style))) return false;

    // The coverage mirrors the target: the same size and place, under the
    // same clip. Cairo cuts an outline at a clip that does not hold it, and
    // that moves its coverage a little.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, dst.width);
    if (stride <= 0) return false;
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(dst.height);
    // A thread keeps at most a 4K frame's coverage.
    if (bytes > kFrameBytesKept / 4) return false;
    if (coverage.bytes.size() < bytes) coverage.bytes.resize(bytes);
    uint8_t* mask = coverage.bytes.data();
    cairo_surface_t* m = cairo_image_surface_create_for_data(mask, CAIRO_FORMAT_A8, dst.width, dst.height, stride);
    if (cairo_surface_status(m) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m);
        return false;
    }
    cairo_surface_set_device_offset(m, -dst.x0, -dst.y0);
    cairo_t* mc = cairo_create(m);
    cairo_rectangle(mc, box.x0, box.y0, box.width(), box.height());
    cairo_clip(mc);
    cairo_set_tolerance(mc, cairo_get_tolerance(cr));
    cairo_set_antialias(mc, cairo_get_antialias(cr));
    set_up_stroke(mc, c);
    cairo_set_source_rgba(mc, 1, 1, 1, 1);
    cairo_stroke(mc);
    cairo_destroy(mc);
    cairo_surface_finish(m);
    cairo_surface_destroy(m);

    tiles.for_each([&](int y, int x0, int x1) {
        uint8_t* cov = mask + static_cast<size_t>(y - dst.y0) * stride + (x0 - dst.x0);
        fill_row_clearing(pixel, cov, dst.pixel(x0, y), x1 - x0);
    });
    cairo_surface_mark_dirty(target);
    return true;
}

}  // namespace scene::detail
