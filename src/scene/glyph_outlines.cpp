#include "scene/glyph_outlines.h"

#include <hb-ot.h>
#include <hb.h>

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "util/numeric.h"

namespace scene {
namespace {

// Outlines kept before the cache starts over: bounds memory when variation
// coordinates change from frame to frame.
constexpr size_t kMaxOutlines = 100000;

using FaceKey = std::tuple<const uint8_t*, size_t, uint32_t, uint64_t>;
using InstanceKey = std::pair<FaceKey, std::vector<int>>;
using OutlineKey = std::pair<InstanceKey, uint32_t>;

struct FontDeleter {
    void operator()(hb_font_t* f) const { hb_font_destroy(f); }
};
using FontPtr = std::unique_ptr<hb_font_t, FontDeleter>;

void move_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    static_cast<Path*>(data)->move_to(x, y);
}
void line_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) {
    static_cast<Path*>(data)->line_to(x, y);
}
void quad_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float cx, float cy, float x, float y, void*) {
    static_cast<Path*>(data)->quad_to(cx, cy, x, y);
}
void cubic_to(hb_draw_funcs_t*, void* data, hb_draw_state_t*, float c1x, float c1y, float c2x, float c2y, float x,
              float y, void*) {
    static_cast<Path*>(data)->curve_to(c1x, c1y, c2x, c2y, x, y);
}
void close_path(hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) { static_cast<Path*>(data)->close(); }

hb_draw_funcs_t* draw_funcs() {
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(f, move_to, nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(f, line_to, nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(f, quad_to, nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(f, cubic_to, nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(f, close_path, nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

class Cache {
public:
    std::shared_ptr<const GlyphOutline> get(const Font& font, std::span<const float> coords, uint32_t glyph) {
        if (!font.data || font.size == 0) return nullptr;
        std::vector<int> fixed;
        fixed.reserve(coords.size());
        // Normalised coordinates travel as 2.14 fixed point.
        for (float c : coords) fixed.push_back(num::round_to<int>(num::clamp(c, -1.0f, 1.0f) * 16384.0f));
        const FaceKey face_key{font.data, font.size, font.index, font.id};
        OutlineKey key{{face_key, std::move(fixed)}, glyph};

        std::lock_guard lock(mutex_);
        if (auto it = outlines_.find(key); it != outlines_.end()) return it->second;
        hb_font_t* hb = instance(key.first);
        if (!hb) return nullptr;
        auto outline = std::make_shared<GlyphOutline>();
        outline->units_per_em = num::max(1u, hb_face_get_upem(hb_font_get_face(hb)));
#if HB_VERSION_ATLEAST(7, 0, 0)
        hb_font_draw_glyph(hb, glyph, draw_funcs(), &outline->path);
#else
        hb_font_get_glyph_shape(hb, glyph, draw_funcs(), &outline->path);
#endif
        if (outlines_.size() >= kMaxOutlines) outlines_.clear();
        outlines_.emplace(std::move(key), outline);
        return outline;
    }

    void clear() {
        std::lock_guard lock(mutex_);
        outlines_.clear();
        instances_.clear();
    }

private:
    hb_font_t* instance(const InstanceKey& key) {
        if (auto it = instances_.find(key); it != instances_.end()) return it->second.get();
        const auto& [data, size, index, id] = key.first;
        if (size > static_cast<size_t>(UINT32_MAX)) return nullptr;
        // The bytes outlive the cache entry: read-only, no copy.
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(size),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t* face = hb_face_create(blob, index);
        hb_blob_destroy(blob);
        FontPtr font(hb_font_create(face));
        hb_face_destroy(face);
        if (!key.second.empty())
            hb_font_set_var_coords_normalized(font.get(), key.second.data(), static_cast<unsigned>(key.second.size()));
        if (instances_.size() >= 256) instances_.clear();
        return instances_.emplace(key, std::move(font)).first->second.get();
    }

    std::mutex mutex_;
    std::map<InstanceKey, FontPtr> instances_;
    std::map<OutlineKey, std::shared_ptr<const GlyphOutline>> outlines_;
};

Cache& cache() {
    static Cache c;
    return c;
}

}  // namespace

std::shared_ptr<const GlyphOutline> glyph_outline(const Font& font, std::span<const float> coords, uint32_t glyph) {
    return cache().get(font, coords, glyph);
}

void clear_glyph_cache() { cache().clear(); }

}  // namespace scene
