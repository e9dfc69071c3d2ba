#include "scene/box_clip.h"

#include <cmath>
#include <cstdint>

#include "scene/cairo_support.h"
#include "util/numeric.h"

namespace scene::detail {
namespace {

// Coordinates beyond this (in pixels) are left to cairo, whose 24.8 fixed
// point wraps far sooner than a double.
constexpr double kFar = 1 << 20;

// Cairo's double-to-fixed conversion: to the nearest 1/256, ties to even
// (its magic-number addition rounds as the processor does by default).
int64_t fixed(double v) { return num::sat<int64_t>(std::nearbyint(v * 256)); }

// Floor and ceiling of a 24.8 fixed value, in whole pixels.
int floor_px(int64_t f) { return static_cast<int>(f >= 0 ? f / 256 : -((-f + 255) / 256)); }
int ceil_px(int64_t f) { return -floor_px(-f); }

struct FixedBox {
    int64_t x0, y0, x1, y1;
};

// The box cairo_rectangle traces under `t`: its start point, then each side
// as a distance, every one rounded to fixed point on its own. False when it
// is not finite or lies too far out.
bool traced(const Affine& t, const Rect& r, FixedBox& out) {
    const Point start = t.apply({r.x0, r.y0});
    const double across = t.a * r.width(), down = t.d * r.height();
    for (double v : {start.x, start.y, across, down})
        if (!(std::fabs(v) < kFar)) return false;
    const int64_t x = fixed(start.x), y = fixed(start.y), dx = fixed(across), dy = fixed(down);
    out = {std::min(x, x + dx), std::min(y, y + dy), std::max(x, x + dx), std::max(y, y + dy)};
    return true;
}

}  // namespace

BoxClip BoxClip::of(cairo_t* cr) {
    BoxClip clip;
    cairo_rectangle_list_t* rects = whole_pixel_clip(cr);
    if (!rects) return clip;
    if (rects->num_rectangles == 1) {
        const cairo_rectangle_t& r = rects->rectangles[0];
        clip.box_ = true;
        clip.rects_.push_back({Affine::identity(), Rect::from_xywh(r.x, r.y, r.width, r.height)});
    }
    cairo_rectangle_list_destroy(rects);
    return clip;
}

void BoxClip::narrow(const Affine& transform, const Shape& shape) {
    const Rect* rect = std::get_if<Rect>(&shape);
    if (!box_ || !rect || transform.b != 0 || transform.c != 0) {
        box_ = false;
        return;
    }
    rects_.push_back({transform, *rect});
}

std::optional<ClipPixels> BoxClip::pixels() const {
    if (!box_) return std::nullopt;
    FixedBox box{INT64_MIN, INT64_MIN, INT64_MAX, INT64_MAX};
    for (const Clipped& c : rects_) {
        FixedBox b;
        if (!traced(c.transform, c.rect, b)) return std::nullopt;
        box = {std::max(box.x0, b.x0), std::max(box.y0, b.y0), std::min(box.x1, b.x1), std::min(box.y1, b.y1)};
    }
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return ClipPixels{};
    const PixelBox outer{floor_px(box.x0), floor_px(box.y0), ceil_px(box.x1), ceil_px(box.y1)};
    PixelBox inner{ceil_px(box.x0), ceil_px(box.y0), floor_px(box.x1), floor_px(box.y1)};
    if (inner.empty()) inner = {outer.x0, outer.y0, outer.x0, outer.y0};
    return ClipPixels{outer, inner};
}

bool BoxClip::apply(cairo_t* cr) const {
    if (!box_) return false;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    for (const Clipped& c : rects_) {
        const cairo_matrix_t m = to_cairo(c.transform);
        cairo_set_matrix(cr, &m);
        cairo_new_path(cr);
        cairo_rectangle(cr, c.rect.x0, c.rect.y0, c.rect.width(), c.rect.height());
        cairo_clip(cr);
    }
    cairo_set_matrix(cr, &saved);
    return true;
}

}  // namespace scene::detail
