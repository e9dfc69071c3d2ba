/*
 * Draws glyphs through HarfBuzz into paths in font units and keeps the results for the whole
 * process. A lookup builds a key from font, variation coordinates and glyph, returns the stored
 * outline if there is one, and otherwise draws it on a cached font instance, falling back to a
 * colour picture. One mutex guards both maps. Ink bounds take a separate route, read straight from
 * the font's head table and kept under their own lock. Font bytes are not copied, so they must
 * stay alive and unchanged while instances refer to them.
 */
#include "scene/glyph_outlines.h"

#include <hb-ot.h>
#include <hb.h>

#include <cmath>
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

// In this and the callbacks below, `data` is the Path handed to the draw call, so segments land in
// the outline in drawing order.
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

// Built once, on first use, and never destroyed. Being immutable, the table can serve every later
// draw.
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

// A glyph with no outline but a colour picture (an emoji font's PNG): the
// picture's bytes, and its box as the glyph's path.
void add_picture(hb_font_t* hb, uint32_t glyph, GlyphOutline& outline) {
    hb_blob_t* png = hb_ot_color_glyph_reference_png(hb, glyph);
    unsigned length = 0;
    const char* bytes = hb_blob_get_data(png, &length);
    hb_glyph_extents_t extents{};
    if (bytes && length > 0 && hb_font_get_glyph_extents(hb, glyph, &extents) && extents.width != 0 &&
        extents.height != 0) {
        // Copied because the blob that owns the bytes is released below, while the outline lives
        // on in the cache.
        outline.png = std::make_shared<const std::vector<uint8_t>>(bytes, bytes + length);
        // With y_bearing 800 and height -1000, the box runs from y0 = -200 up to y1 = 800.
        const double x0 = extents.x_bearing, y1 = extents.y_bearing;
        const double x1 = x0 + extents.width, y0 = y1 + extents.height;  // height is negative: y up
        Path& p = outline.path;
        p.move_to(x0, y0);
        p.line_to(x1, y0);
        p.line_to(x1, y1);
        p.line_to(x0, y1);
        p.close();
    }
    hb_blob_destroy(png);
}

class Cache {
public:
    std::shared_ptr<const GlyphOutline> get(const Font& font, std::span<const float> coords, uint32_t glyph) {
        if (!font.data || font.size == 0) return nullptr;
        // Rounding makes the coordinates usable as a map key: 0.5 and 0.50001 both give 8192 and
        // share one outline.
        std::vector<int> fixed;
        fixed.reserve(coords.size());
        // Normalised coordinates travel as 2.14 fixed point.
        for (float c : coords) fixed.push_back(num::round_to<int>(num::clamp(c, -1.0f, 1.0f) * 16384.0f));
        const FaceKey face_key{font.data, font.size, font.index, font.id};
        OutlineKey key{{face_key, std::move(fixed)}, glyph};

        // Held through the drawing too: the HarfBuzz font is used only under the lock, and two
        // threads missing the same glyph do not both draw it.
        std::lock_guard lock(mutex_);
        if (auto it = outlines_.find(key); it != outlines_.end()) return it->second;
        hb_font_t* hb = instance(key.first);
        if (!hb) return nullptr;
        auto outline = std::make_shared<GlyphOutline>();
        // At least 1, since append_glyph_run divides the font size by it. No scale is set on the
        // font, so path and advance come out in these same units.
        outline->units_per_em = num::max(1u, hb_face_get_upem(hb_font_get_face(hb)));
        outline->advance = hb_font_get_glyph_h_advance(hb, glyph);
#if HB_VERSION_ATLEAST(7, 0, 0)
        hb_font_draw_glyph(hb, glyph, draw_funcs(), &outline->path);
#else
        hb_font_get_glyph_shape(hb, glyph, draw_funcs(), &outline->path);
#endif
        // A glyph such as a space may have neither outline nor picture; it is stored with an empty
        // path, so it is not drawn again.
        if (outline->path.points.empty()) add_picture(hb, glyph, *outline);
        if (!outline->path.points.empty()) {
            // Control points count as well, so the box always holds the curves but can be larger
            // than their ink.
            Rect& b = outline->bounds;
            b = {INFINITY, INFINITY, -INFINITY, -INFINITY};
            for (const Point& p : outline->path.points)
                b = {num::min(b.x0, p.x), num::min(b.y0, p.y), num::max(b.x1, p.x), num::max(b.y1, p.y)};
        }
        // Outlines already handed out survive this, as callers share their ownership.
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
    // Call with the mutex held. The map owns the returned font, so the pointer is good only until
    // the instances are next cleared.
    hb_font_t* instance(const InstanceKey& key) {
        if (auto it = instances_.find(key); it != instances_.end()) return it->second.get();
        const auto& [data, size, index, id] = key.first;
        if (size > static_cast<size_t>(UINT32_MAX)) return nullptr;
        // The bytes outlive the cache entry: read-only, no copy.
        hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(data), static_cast<unsigned>(size),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        hb_face_t* face = hb_face_create(blob, index);
        // Drops only this function's reference: the face keeps the blob, and the font in turn
        // keeps the face.
        hb_blob_destroy(blob);
        FontPtr font(hb_font_create(face));
        hb_face_destroy(face);
        if (!key.second.empty())
            hb_font_set_var_coords_normalized(font.get(), key.second.data(), static_cast<unsigned>(key.second.size()));
        // Cleared before the insertion, so the font returned is never among those destroyed.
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

// Gives the font-wide ink box in ems, y up, or nullopt when the head table is missing or too
// short, or its units per em is 0.
std::optional<Rect> read_ink_bounds(const Font& font) {
    if (!font.data || font.size == 0 || font.size > UINT32_MAX) return std::nullopt;
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font.data), static_cast<unsigned>(font.size),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, font.index);
    hb_blob_destroy(blob);
    hb_blob_t* head = hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd'));
    hb_face_destroy(face);
    unsigned length = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(hb_blob_get_data(head, &length));
    std::optional<Rect> out;
    // The last field read takes bytes 42 and 43, hence the minimum of 44.
    if (bytes && length >= 44) {
        const auto u16 = [&](unsigned at) { return static_cast<uint16_t>(bytes[at] << 8 | bytes[at + 1]); };
        // Table values are big-endian and signed: bytes FF CE read as 65486, then become -50,
        // which is -0.05 em at 1000 units per em.
        const auto i16 = [&](unsigned at) { return static_cast<double>(static_cast<int16_t>(u16(at))); };
        const double upem = u16(18);
        if (upem > 0) out = Rect{i16(36) / upem, i16(38) / upem, i16(40) / upem, i16(42) / upem};
    }
    hb_blob_destroy(head);
    return out;
}

}  // namespace

std::optional<Rect> font_ink_bounds(const Font& font) {
    // A frame asks for the same font glyph after glyph: the last answer is kept per thread.
    thread_local uint64_t last_id = 0;
    thread_local const uint8_t* last_data = nullptr;
    thread_local std::optional<Rect> last;
    // This path takes no lock. The null test keeps a font without data from matching the initial
    // `last_data`.
    if (font.data && font.data == last_data && font.id == last_id) return last;
    static std::mutex mutex;
    static std::map<std::tuple<const uint8_t*, size_t, uint32_t, uint64_t>, std::optional<Rect>> known;
    std::lock_guard lock(mutex);
    const auto key = std::make_tuple(font.data, font.size, font.index, font.id);
    auto it = known.find(key);
    // A nullopt is stored like any other answer, so an unreadable font is not parsed again on each
    // call.
    if (it == known.end()) it = known.emplace(key, read_ink_bounds(font)).first;
    last_id = font.id;
    last_data = font.data;
    last = it->second;
    return last;
}

std::shared_ptr<const GlyphOutline> glyph_outline(const Font& font, std::span<const float> coords, uint32_t glyph) {
    return cache().get(font, coords, glyph);
}

// Drops outlines and font instances, and with them the references to font bytes; the ink bounds
// stay known.
void clear_glyph_cache() { cache().clear(); }

}  // namespace scene
