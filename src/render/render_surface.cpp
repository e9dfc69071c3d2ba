/*
 * Keeps two buffers of equal size for the preview: frames are drawn into the back one, and present
 * swaps it to the front and counts it.
 */
#include "render/render_surface.h"

#include <utility>

#include "render/readback.h"
#include "util/numeric.h"

namespace render {
namespace {

// Painting makes the pixels opaque black, where a new ARGB32 surface is transparent. A surface in
// error is returned as it is, for the caller to check.
scene::ImageSurface black_surface(std::uint32_t width, std::uint32_t height) {
    scene::ImageSurface s(num::sat_int<int>(width), num::sat_int<int>(height));
    if (cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS) {
        cairo_t* cr = cairo_create(s.get());
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    return s;
}

}  // namespace

RenderSurface::RenderSurface(std::uint32_t width, std::uint32_t height) { configure(width, height); }

void RenderSurface::configure(std::uint32_t width, std::uint32_t height) {
    // Raised to 1 before the comparison, so repeated 0x0 requests keep the same 1x1 buffers.
    width = num::max(width, 1u);
    height = num::max(height, 1u);
    if (front_.get() && width == width_ && height == height_) return;
    front_ = black_surface(width, height);
    back_ = black_surface(width, height);
    width_ = width;
    height_ = height;
}

void RenderSurface::present() {
    std::swap(front_, back_);
    ++presented_;
}

std::vector<std::uint8_t> RenderSurface::front_rgba() const { return read_rgba(front_); }

}  // namespace render
