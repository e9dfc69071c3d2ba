#include "render/frame_target.h"

#include <cstdlib>
#include <utility>

#include "util/huge_pages.h"

namespace render {

FrameTarget::FrameTarget(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (width > 0 && height > 0 && stride > 0)
        pixels_ = static_cast<std::uint8_t*>(
            util::allocate_huge(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height)));
    // Without memory of its own (no area, or none to be had) cairo's own
    // surface stands in: memory of cairo's, or cairo's error for the size.
    surface_ = pixels_ ? cairo_image_surface_create_for_data(pixels_, CAIRO_FORMAT_ARGB32, width, height, stride)
                       : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

const std::uint8_t* FrameTarget::data() const {
    return surface_ ? cairo_image_surface_get_data(surface_) : nullptr;
}

int FrameTarget::stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }

FrameTarget::~FrameTarget() { release(); }

FrameTarget::FrameTarget(FrameTarget&& other) noexcept
    : surface_(std::exchange(other.surface_, nullptr)),
      pixels_(std::exchange(other.pixels_, nullptr)) {}

FrameTarget& FrameTarget::operator=(FrameTarget&& other) noexcept {
    if (this != &other) {
        release();
        surface_ = std::exchange(other.surface_, nullptr);
        pixels_ = std::exchange(other.pixels_, nullptr);
    }
    return *this;
}

void FrameTarget::release() {
    // The surface goes first: it points into the pixels.
    if (surface_) cairo_surface_destroy(surface_);
    std::free(pixels_);
    surface_ = nullptr;
    pixels_ = nullptr;
}

}  // namespace render
