#include "render/frame_target.h"

#include <sys/mman.h>

#include <cstdlib>
#include <utility>

namespace render {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Whole huge pages on huge-page boundaries, so the system can back all of
// them so; it may still give small pages (then nothing is lost).
std::uint8_t* allocate_pixels(std::size_t bytes) {
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) return nullptr;
#ifdef MADV_HUGEPAGE
    ::madvise(p, rounded, MADV_HUGEPAGE);  // advice only: its failure changes nothing
#endif
    return static_cast<std::uint8_t*>(p);
}

}  // namespace

FrameTarget::FrameTarget(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    if (width > 0 && height > 0 && stride > 0)
        pixels_ = allocate_pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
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
