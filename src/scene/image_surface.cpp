/*
 * Owns one ARGB32 cairo image surface, drawn into memory that cairo allocates or that comes from
 * huge pages. Moving hands over the pointer and leaves null behind, which the destructor skips and
 * the accessors answer with zero or null. Single pixels are read back unpremultiplied.
 */
#include <cstdlib>
#include <utility>

#include "scene/cairo_replay.h"
#include "util/huge_pages.h"

namespace scene {

ImageSurface::ImageSurface(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {}

ImageSurface ImageSurface::in_huge_pages(int width, int height) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    void* pixels = width > 0 && height > 0 && stride > 0
                       ? util::allocate_huge(static_cast<size_t>(stride) * static_cast<size_t>(height))
                       : nullptr;
    // Sizes that aren't positive end up here too, and cairo reports a bad size through the
    // surface's status, not a null pointer.
    if (!pixels) return ImageSurface(width, height);
    cairo_surface_t* s =
        cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, stride);
    // The surface frees its memory when it goes.
    static const cairo_user_data_key_t kPixels{};
    // Until this succeeds the surface doesn't own the memory, so the failure path destroys the
    // surface first and then frees the pixels by hand.
    if (cairo_surface_set_user_data(s, &kPixels, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        std::free(pixels);
        return ImageSurface(width, height);
    }
    return ImageSurface(s);
}

ImageSurface::~ImageSurface() {
    if (surface_) cairo_surface_destroy(surface_);
}

ImageSurface::ImageSurface(ImageSurface&& o) noexcept : surface_(std::exchange(o.surface_, nullptr)) {}

ImageSurface& ImageSurface::operator=(ImageSurface&& o) noexcept {
    if (this != &o) {
        if (surface_) cairo_surface_destroy(surface_);
        surface_ = std::exchange(o.surface_, nullptr);
    }
    return *this;
}

int ImageSurface::width() const { return surface_ ? cairo_image_surface_get_width(surface_) : 0; }
int ImageSurface::height() const { return surface_ ? cairo_image_surface_get_height(surface_) : 0; }
int ImageSurface::stride() const { return surface_ ? cairo_image_surface_get_stride(surface_) : 0; }
const uint8_t* ImageSurface::data() const { return surface_ ? cairo_image_surface_get_data(surface_) : nullptr; }
uint8_t* ImageSurface::data() { return surface_ ? cairo_image_surface_get_data(surface_) : nullptr; }

ImageSurface::Rgba8 ImageSurface::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
    // Finishes any drawing cairo still has pending before the memory is read directly.
    cairo_surface_flush(surface_);
    // The stride counts bytes, so the row offset is added before the cast to words.
    const auto* row = reinterpret_cast<const uint32_t*>(data() + static_cast<size_t>(y) * stride());
    const uint32_t p = row[x];
    const uint32_t a = p >> 24;
    if (a == 0) return {0, 0, 0, 0};
    // Unpremultiply, rounding to nearest.
    auto un = [a](uint32_t c) { return static_cast<uint8_t>((c * 255 + a / 2) / a); };
    // With alpha 128, a stored 100 gives (25500 + 64) / 128 = 199.
    return {un((p >> 16) & 0xff), un((p >> 8) & 0xff), un(p & 0xff), static_cast<uint8_t>(a)};
}

}  // namespace scene
