#include "scene/layer_surface.h"

#include <new>

#include "scene/cairo_support.h"

namespace scene::detail {
namespace {

// Nesting depths whose memory a thread keeps, each at most a 4K frame's:
// deeper or larger layers allocate and free as they go, so a thread's layer
// memory stays bounded.
constexpr int kKeptDepths = 4;

thread_local ReusedMemory kept[kKeptDepths];

bool keeps(size_t bytes, int depth) { return depth < kKeptDepths && bytes <= kFrameBytesKept; }

}  // namespace

cairo_surface_t* layer_surface(PixelBox box, int depth) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, box.width());
    if (stride <= 0 || box.empty() || depth < 0) return nullptr;
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(box.height());
    unsigned char* data =
        keeps(bytes, depth) ? kept[depth].hold(bytes, kFrameBytesKept) : new (std::nothrow) unsigned char[bytes];
    if (!data) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, box.width(), box.height(), stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        if (!keeps(bytes, depth)) delete[] data;
        return nullptr;
    }
    // Cleared through cairo, which then knows the surface is clear (as a
    // group's fresh surface is) and can take its shortcuts for a first draw.
    cairo_t* cr = cairo_create(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_set_device_offset(s, -box.x0, -box.y0);
    return s;
}

void release_layer_surface(cairo_surface_t* s, int depth) {
    if (!s) return;
    unsigned char* data = cairo_image_surface_get_data(s);
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
    if (depth < 0 || depth >= kKeptDepths || data != kept[depth].hold(0, 0)) delete[] data;
}

size_t layer_memory_held() {
    size_t total = 0;
    for (const ReusedMemory& m : kept) total += m.capacity();
    return total;
}

}  // namespace scene::detail
