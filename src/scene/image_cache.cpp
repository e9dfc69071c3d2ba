#include "scene/image_cache.h"

#include <cstring>
#include <list>
#include <mutex>

namespace scene {
namespace {

constexpr size_t kEntries = 8;
constexpr uint32_t kMaxSide = 32767;  // cairo's image limit

// Premultiplied ARGB32 words, rows of `width` words. Shared read-only: each
// draw wraps them in a surface of its own, since cairo surfaces (and the
// pixman images inside) must not be used from two threads at once.
using Pixels = std::shared_ptr<const std::vector<uint32_t>>;

struct Entry {
    std::weak_ptr<const std::vector<uint8_t>> buffer;
    const void* address;
    uint32_t width, height;
    Pixels pixels;
};

Pixels convert(const Image& image) {
    auto out = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(image.width) * image.height);
    const uint8_t* in = image.rgba->data();
    for (uint32_t& px : *out) {
        const uint32_t a = in[3];
        // Premultiply with rounding: (c * a + 127) / 255.
        auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
        px = a << 24 | pm(in[0]) << 16 | pm(in[1]) << 8 | pm(in[2]);
        in += 4;
    }
    return out;
}

class Cache {
public:
    Pixels get(const Image& image) {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->address == image.rgba.get() && it->width == image.width && it->height == image.height &&
                it->buffer.lock() == image.rgba) {
                entries_.splice(entries_.begin(), entries_, it);
                return it->pixels;
            }
        }
        Pixels p = convert(image);
        entries_.push_front({image.rgba, image.rgba.get(), image.width, image.height, p});
        while (entries_.size() > kEntries) entries_.pop_back();
        return p;
    }

private:
    std::mutex mutex_;
    std::list<Entry> entries_;  // most recent first
};

}  // namespace

cairo_surface_t* image_surface(const Image& image) {
    if (!image.rgba || image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide)
        return nullptr;
    if (image.rgba->size() < static_cast<size_t>(image.width) * image.height * 4) return nullptr;
    static Cache cache;
    Pixels pixels = cache.get(image);
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels->data())), CAIRO_FORMAT_ARGB32,
        static_cast<int>(image.width), static_cast<int>(image.height), static_cast<int>(image.width * 4));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    // The surface keeps the pixels alive; cairo only reads a source.
    static cairo_user_data_key_t key;
    cairo_surface_set_user_data(s, &key, new Pixels(std::move(pixels)),
                                [](void* p) { delete static_cast<Pixels*>(p); });
    return s;
}

}  // namespace scene
