// Gradient rasters kept between replays, for the gradients that repeat from
// frame to frame (a backdrop's gradient, a vignette) or beat to beat. A
// raster is keyed by everything that decides its pixels: the brush, the
// device-to-brush map, the opacity and the pixel box, compared exactly. It is
// kept only once its key has been seen before, so a gradient that changes
// every frame (a glow on the move) never pushes out the ones that repeat.
//
// Bounded in bytes. Time counts lookups; every raster, and every key seen,
// carries the interval between its last two uses, and is expected back one
// interval after its last. To make room the cache pushes out the rasters
// expected back latest, first those overdue (unused for over twice their
// interval: they have likely stopped repeating), but never one expected back
// before the newcomer: the newcomer is then not kept at all. So when the
// gradients that come round exceed the budget, the cache keeps what fits and
// serves it every round, instead of pushing each raster out before its next
// use. Shared by every replay thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/paint.h"

namespace scene {

struct GradientKey {
    Brush brush;
    Affine to_brush;
    double alpha = 1;
    PixelBox box;

    bool operator==(const GradientKey& o) const;
    size_t hash() const;
};

// Allocates like std::allocator but leaves elements made without a value
// uninitialised: a raster is painted whole before it is read, so zeroing it
// first would only cost a pass over its memory.
template <class T>
struct UninitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitAllocator<U>;
    };
    UninitAllocator() = default;
    template <class U>
    UninitAllocator(const UninitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using RasterWords = std::vector<uint32_t, UninitAllocator<uint32_t>>;

// Premultiplied ARGB32 words of a key's box, rows `GradientCache::row_words`
// apart; never changes once stored.
using GradientRaster = std::shared_ptr<const RasterWords>;

class GradientCache {
public:
    explicit GradientCache(size_t max_bytes);
    GradientCache(const GradientCache&) = delete;
    GradientCache& operator=(const GradientCache&) = delete;

    // The cache every replay uses.
    static GradientCache& shared();

    // Words per raster row for a box of `width` pixels (cairo's ARGB32 stride).
    static size_t row_words(int width);
    // Whether a raster of `box` may be kept at all: large enough to be worth
    // a lookup, small enough to share the budget.
    bool worth_keeping(const PixelBox& box) const;

    struct Lookup {
        GradientRaster raster;  // the kept raster, or null
        bool keep = false;      // no raster yet, but the key repeats and has room: store the one computed now
    };
    // Finds the raster of `key`. Where the key repeats and the cache keeps
    // it, makes its room at once, so that new_raster can reuse the memory of
    // the rasters it pushes out.
    Lookup lookup(const GradientKey& key);
    // Room for a raster of `words` words, its contents undefined: memory of
    // rasters pushed out, when one fits, so that a new raster neither clears
    // nor faults in fresh pages.
    std::shared_ptr<RasterWords> new_raster(size_t words);
    // Keeps `raster` for `key` if it has room as lookup judged (a raster
    // already there for it stays).
    void store(const GradientKey& key, GradientRaster raster);

    struct Stats {
        size_t entries = 0, bytes = 0, hits = 0, stores = 0;
        size_t spare_bytes = 0;  // memory of rasters pushed out, held for new ones
    };
    Stats stats() const;
    // Drops every raster and every sighting.
    void clear();

private:
    struct Entry {
        GradientKey key;
        GradientRaster raster;
        size_t bytes;
        uint64_t last_use, interval;  // in lookups
    };
    struct Sighting {
        size_t hash = 0;
        uint64_t at = 0, interval = 0;  // `at` 0: an empty slot
    };
    struct KeyHash {
        size_t operator()(const GradientKey& k) const { return k.hash(); }
    };
    using Order = std::list<Entry>;  // most recently used first

    // Pushes out what it must for `bytes` more, and may, for a newcomer
    // expected back at `next_use`. False, with nothing pushed out, when the
    // room cannot be made.
    bool make_room_locked(size_t bytes, uint64_t next_use);
    // The sighting of a key not kept, or null.
    Sighting* sighting_locked(size_t hash);
    // When `e` is expected back; overdue rasters at the end of time.
    uint64_t due_locked(const Entry& e) const;
    void evict_locked(Order::iterator it);
    // Holds the memory of a raster pushed out that nothing else uses.
    void keep_spare_locked(GradientRaster& raster);

    const size_t max_bytes_;
    mutable std::mutex mutex_;
    Order order_;
    std::unordered_map<GradientKey, Order::iterator, KeyHash> index_;
    // Keys looked up and not kept, a small ring: a key is kept on its
    // second sighting.
    std::vector<Sighting> seen_;
    size_t seen_next_ = 0;
    uint64_t now_ = 0;  // lookups so far
    size_t bytes_ = 0, hits_ = 0, stores_ = 0;
    std::vector<RasterWords> spare_;  // smallest capacity first
    size_t spare_bytes_ = 0;
};

}  // namespace scene
