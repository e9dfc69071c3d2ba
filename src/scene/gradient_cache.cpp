#include "scene/gradient_cache.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <cairo.h>

namespace scene {
namespace {

// Rasters under this many pixels are cheaper to compute than to look up.
constexpr size_t kMinPixels = 64 * 64;
// Sightings remembered: a frame's worth of large gradients many times over.
constexpr size_t kSeen = 256;
// Enough for a few full-frame gradients at 4K, or a dozen at 1080p.
constexpr size_t kDefaultBytes = size_t{128} << 20;
// Memory of rasters pushed out kept for new ones, as a share of the budget:
// a couple of full frames.
constexpr size_t kSpareShare = 8;

struct Hasher {
    size_t h = 0xcbf29ce484222325ull;

    void word(uint64_t v) {
        h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    // +0.0 folds -0.0 into 0.0: the two compare equal.
    void num(double v) { word(std::bit_cast<uint64_t>(v + 0.0)); }
    void point(Point p) {
        num(p.x);
        num(p.y);
    }
    void stops(const ColorStops& s) {
        word(s.size());
        for (const ColorStop& c : s) {
            num(c.offset);
            num(c.color.r);
            num(c.color.g);
            num(c.color.b);
            num(c.color.a);
        }
    }
    void brush(const Brush& b) {
        word(b.index());
        if (const auto* g = std::get_if<LinearGradient>(&b)) {
            point(g->start);
            point(g->end);
            stops(g->stops);
        } else if (const auto* g = std::get_if<RadialGradient>(&b)) {
            point(g->start_center);
            num(g->start_radius);
            point(g->end_center);
            num(g->end_radius);
            stops(g->stops);
        } else if (const auto* g = std::get_if<SweepGradient>(&b)) {
            point(g->center);
            num(g->start_angle);
            num(g->end_angle);
            stops(g->stops);
        } else if (const auto* c = std::get_if<Color>(&b)) {
            num(c->r);
            num(c->g);
            num(c->b);
            num(c->a);
        }
    }
};

}  // namespace

bool GradientKey::operator==(const GradientKey& o) const {
    return brush == o.brush && to_brush == o.to_brush && alpha == o.alpha && box.x0 == o.box.x0 &&
           box.y0 == o.box.y0 && box.x1 == o.box.x1 && box.y1 == o.box.y1;
}

size_t GradientKey::hash() const {
    Hasher h;
    h.brush(brush);
    for (double v : {to_brush.a, to_brush.b, to_brush.c, to_brush.d, to_brush.e, to_brush.f, alpha}) h.num(v);
    for (int v : {box.x0, box.y0, box.x1, box.y1}) h.word(static_cast<uint32_t>(v));
    return h.h;
}

GradientCache::GradientCache(size_t max_bytes) : max_bytes_(max_bytes), seen_(kSeen) {}

GradientCache& GradientCache::shared() {
    static GradientCache cache(kDefaultBytes);
    return cache;
}

size_t GradientCache::row_words(int width) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    return stride > 0 ? static_cast<size_t>(stride) / 4 : 0;
}

bool GradientCache::worth_keeping(const PixelBox& box) const {
    if (box.empty()) return false;
    const size_t pixels = static_cast<size_t>(box.width()) * static_cast<size_t>(box.height());
    return pixels >= kMinPixels && row_words(box.width()) * static_cast<size_t>(box.height()) * 4 <= max_bytes_ / 3;
}

GradientCache::Lookup GradientCache::lookup(const GradientKey& key) {
    const size_t h = key.hash();
    const size_t bytes = key.box.empty() ? 0 : row_words(key.box.width()) * static_cast<size_t>(key.box.height()) * 4;
    std::lock_guard lock(mutex_);
    const uint64_t now = ++now_;
    if (const auto it = index_.find(key); it != index_.end()) {
        Entry& e = *it->second;
        e.interval = now - e.last_use;
        e.last_use = now;
        order_.splice(order_.begin(), order_, it->second);
        ++hits_;
        return {e.raster, false};
    }
    Sighting* seen = sighting_locked(h);
    if (!seen) {
        seen_[seen_next_] = {h, now, 0};
        seen_next_ = (seen_next_ + 1) % seen_.size();
        return {nullptr, false};
    }
    seen->interval = now - seen->at;
    seen->at = now;
    return {nullptr, make_room_locked(bytes, now + seen->interval)};
}

void GradientCache::store(const GradientKey& key, GradientRaster raster) {
    if (!raster) return;
    const size_t bytes = raster->capacity() * sizeof(uint32_t);
    const size_t h = key.hash();
    std::lock_guard lock(mutex_);
    Sighting* seen = sighting_locked(h);
    // Without its sighting (lost among many lookups since) its return is
    // anyone's guess: not kept.
    if (index_.contains(key) || !seen || !make_room_locked(bytes, now_ + seen->interval)) return;
    order_.push_front({key, std::move(raster), bytes, now_, seen->interval});
    index_.emplace(key, order_.begin());
    *seen = {};
    bytes_ += bytes;
    ++stores_;
}

GradientCache::Sighting* GradientCache::sighting_locked(size_t hash) {
    const auto it =
        std::find_if(seen_.begin(), seen_.end(), [&](const Sighting& s) { return s.at != 0 && s.hash == hash; });
    return it == seen_.end() ? nullptr : &*it;
}

uint64_t GradientCache::due_locked(const Entry& e) const {
    if (now_ - e.last_use > 2 * e.interval) return std::numeric_limits<uint64_t>::max();
    return e.last_use + e.interval;
}

bool GradientCache::make_room_locked(size_t bytes, uint64_t next_use) {
    if (bytes > max_bytes_) return false;
    if (bytes_ + bytes <= max_bytes_) return true;
    // Those expected back after the newcomer, least recently used first.
    std::vector<Order::iterator> later;
    size_t freed = 0;
    for (auto it = order_.end(); it != order_.begin();) {
        --it;
        if (due_locked(*it) > next_use) {
            later.push_back(it);
            freed += it->bytes;
        }
    }
    if (bytes_ - freed + bytes > max_bytes_) return false;
    std::stable_sort(later.begin(), later.end(),
                     [&](Order::iterator a, Order::iterator b) { return due_locked(*a) > due_locked(*b); });
    for (const Order::iterator it : later) {
        if (bytes_ + bytes <= max_bytes_) break;
        evict_locked(it);
    }
    return true;
}

void GradientCache::evict_locked(Order::iterator it) {
    bytes_ -= it->bytes;
    index_.erase(it->key);
    keep_spare_locked(it->raster);
    order_.erase(it);
}

void GradientCache::keep_spare_locked(GradientRaster& raster) {
    // Copies of a kept raster are only made under the lock, so a count of one
    // means no replay holds it now or can take it later.
    if (raster.use_count() != 1) return;
    // The cache's rasters come from new_raster or callers' own vectors, never
    // const objects: their memory may be taken back.
    auto& words = const_cast<RasterWords&>(*raster);
    const size_t bytes = words.capacity() * sizeof(uint32_t);
    if (bytes > max_bytes_ / kSpareShare) return;
    while (!spare_.empty() && spare_bytes_ + bytes > max_bytes_ / kSpareShare) {
        spare_bytes_ -= spare_.front().capacity() * sizeof(uint32_t);  // the smallest go first
        spare_.erase(spare_.begin());
    }
    const auto at = std::lower_bound(spare_.begin(), spare_.end(), words.capacity(),
                                     [](const RasterWords& w, size_t c) { return w.capacity() < c; });
    spare_.insert(at, std::move(words));
    spare_bytes_ += bytes;
    raster.reset();
}

std::shared_ptr<RasterWords> GradientCache::new_raster(size_t words) {
    auto raster = std::make_shared<RasterWords>();
    {
        std::lock_guard lock(mutex_);
        // The smallest spare that holds it, unless it would waste over half.
        const auto at = std::lower_bound(spare_.begin(), spare_.end(), words,
                                         [](const RasterWords& w, size_t c) { return w.capacity() < c; });
        if (at != spare_.end() && at->capacity() <= 2 * words) {
            spare_bytes_ -= at->capacity() * sizeof(uint32_t);
            *raster = std::move(*at);
            spare_.erase(at);
        }
    }
    raster->resize(words);
    return raster;
}

GradientCache::Stats GradientCache::stats() const {
    std::lock_guard lock(mutex_);
    return {order_.size(), bytes_, hits_, stores_, spare_bytes_};
}

void GradientCache::clear() {
    std::lock_guard lock(mutex_);
    index_.clear();
    order_.clear();
    spare_.clear();
    spare_bytes_ = 0;
    std::fill(seen_.begin(), seen_.end(), Sighting{});
    seen_next_ = 0;
    now_ = 0;
    bytes_ = hits_ = stores_ = 0;
}

}  // namespace scene
