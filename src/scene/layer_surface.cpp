#include "scene/layer_surface.h"

#include <cstring>
#include <memory>
#include <vector>

namespace scene::detail {
namespace {

// Nesting depths whose memory a thread keeps, and the largest buffer kept
// (a 4K frame): deeper or larger layers allocate and free as they go, so a
// thread never holds more than kKeptDepths * kMaxKeptBytes.
constexpr int kKeptDepths = 4;
constexpr size_t kMaxKeptBytes = size_t{3840} * 2160 * 4;

struct Buffer {
    std::unique_ptr<unsigned char[]> memory;
    size_t capacity = 0;
};

thread_local Buffer kept[kKeptDepths];

}  // namespace

cairo_surface_t* layer_surface(PixelBox box, int depth) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, box.width());
    if (stride <= 0 || box.empty() || depth < 0) return nullptr;
    const size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(box.height());
    unsigned char* data = nullptr;
    if (depth < kKeptDepths && bytes <= kMaxKeptBytes) {
        Buffer& b = kept[depth];
        if (bytes > b.capacity) {
            b.memory.reset();  // before the new one: never hold both
            b.memory.reset(new (std::nothrow) unsigned char[bytes]);
            b.capacity = b.memory ? bytes : 0;
        }
        data = b.memory.get();
    } else {
        data = new (std::nothrow) unsigned char[bytes];
    }
    if (!data) return nullptr;
    std::memset(data, 0, bytes);
    cairo_surface_t* s = cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, box.width(), box.height(), stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        if (!(depth < kKeptDepths && bytes <= kMaxKeptBytes)) delete[] data;
        return nullptr;
    }
    cairo_surface_set_device_offset(s, -box.x0, -box.y0);
    return s;
}

void release_layer_surface(cairo_surface_t* s, int depth) {
    if (!s) return;
    unsigned char* data = cairo_image_surface_get_data(s);
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
    if (depth < 0 || depth >= kKeptDepths || data != kept[depth].memory.get()) delete[] data;
}

size_t layer_memory_held() {
    size_t total = 0;
    for (const Buffer& b : kept) total += b.capacity;
    return total;
}

}  // namespace scene::detail
