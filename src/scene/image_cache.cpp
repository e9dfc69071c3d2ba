/*
 * Turns RGBA bytes into premultiplied words and keeps recent results in a short list.
 * premultiplied_pixels turns away unusable images, then the cache searches under its mutex: a hit
 * moves to the front, a miss is converted and inserted there, pushing out the oldest. Callers
 * share ownership of the pixels, so eviction leaves theirs intact.
 */
#include "scene/image_cache.h"

#include <list>
#include <mutex>

namespace scene {
namespace {

constexpr uint32_t kMaxSide = 1 << 15;

// Premultiplied ARGB32 words, rows of `width` words, shared read-only.
using Pixels = std::shared_ptr<const std::vector<uint32_t>>;

struct Entry {
    // Weak, so the cache doesn't keep source bytes alive; once they are gone lock() yields null,
    // and a new buffer reusing the address can't match.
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
                // Splicing relinks the node without copying it, so `it` stays valid for the
                // return.
                entries_.splice(entries_.begin(), entries_, it);
                return it->pixels;
            }
        }
        Pixels p = convert(image);
        entries_.push_front({image.rgba, image.rgba.get(), image.width, image.height, p});
        while (entries_.size() > kPremultipliedEntries) entries_.pop_back();
        return p;
    }

private:
    std::mutex mutex_;
    std::list<Entry> entries_;  // most recent first
};

}  // namespace

std::shared_ptr<const std::vector<uint32_t>> premultiplied_pixels(const Image& image) {
    if (!image.rgba || image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide)
        return nullptr;
    // Widened before multiplying: 32768 x 32768 x 4 is 2^32, which would wrap to 0 in 32 bits.
    if (image.rgba->size() < static_cast<size_t>(image.width) * image.height * 4) return nullptr;
    static Cache cache;
    return cache.get(image);
}

}  // namespace scene
