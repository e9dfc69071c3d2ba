#include "scene/coverage_mask.h"

#include <vector>

#include "scene/coverage_fill.h"
#include "scene/over_composite.h"

namespace scene::detail {
namespace {

// This thread's coverage: all zero between shapes, each shape clearing the
// runs it composited.
thread_local std::vector<uint8_t> coverage;

}  // namespace

std::optional<PixelBox> one_whole_pixel_box(cairo_t* cr) {
    const auto clip = whole_pixel_clip_boxes(cr);
    if (!clip || clip->size() != 1 || clip->front().empty()) return std::nullopt;
    return clip->front();
}

bool CoverageMask::open(cairo_t* cr, PixelBox box) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    Pixels dst;
    if (!pixels_of(target, dst) || !contains(dst.box(), box)) return false;
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, dst.width);
    if (stride <= 0) return false;
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(dst.height);
    // A thread keeps at most a 4K frame's coverage.
    if (bytes > kFrameBytesKept / 4) return false;
    if (coverage.size() < bytes) coverage.resize(bytes);
    cairo_surface_t* m =
        cairo_image_surface_create_for_data(coverage.data(), CAIRO_FORMAT_A8, dst.width, dst.height, stride);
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
    cairo_set_source_rgba(mc, 1, 1, 1, 1);
    target_ = target;
    dst_ = dst;
    clip_ = box;
    bytes_ = coverage.data();
    stride_ = stride;
    surface_ = m;
    context_ = mc;
    return true;
}

void CoverageMask::end_drawing() {
    if (context_) cairo_destroy(context_);
    context_ = nullptr;
    if (surface_) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
    surface_ = nullptr;
}

uint8_t* CoverageMask::coverage_at(int x, int y) const {
    return bytes_ + static_cast<size_t>(y - dst_.y0) * static_cast<size_t>(stride_) + (x - dst_.x0);
}

void CoverageMask::composite(uint32_t pixel, int y, int x0, int x1) {
    end_drawing();
    // A shape reaches the target a short stretch of each row at a time,
    // which the processor cannot foresee: each stretch would wait on memory.
    // The stretch a few rows down (about the same columns) is asked for now.
    constexpr int kRowsAhead = 4;
    if (y + kRowsAhead < clip_.y1) prefetch_pixels(dst_.pixel(x0, y + kRowsAhead), static_cast<size_t>(x1 - x0));
    fill_row_clearing(pixel, coverage_at(x0, y), dst_.pixel(x0, y), x1 - x0);
}

CoverageMask::~CoverageMask() {
    end_drawing();
    // Cairo no longer takes the target for clear.
    if (target_) cairo_surface_mark_dirty(target_);
}

}  // namespace scene::detail
