/*
 * Draws the glyphs whose outline record carries a PNG, as images rather than filled paths.
 * draw_colour_glyphs looks up each glyph, gets its decoded surface from picture, builds one matrix
 * from picture pixels to device space and paints through it at a single opacity. Decoded surfaces
 * sit in one map for the whole process, behind a mutex. Shared ownership keeps a surface alive for
 * a thread still painting with it after the map is emptied.
 */
#include "scene/colour_glyphs.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <variant>
#include <mutex>
#include <vector>

#include "scene/cairo_support.h"
#include "scene/far_geometry.h"
#include "scene/glyph_outlines.h"
#include "util/numeric.h"

namespace scene {
namespace {

// Pictures kept decoded before the store starts over.
constexpr size_t kMaxPictures = 1024;

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::shared_ptr<cairo_surface_t>;

struct PngReader {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

cairo_status_t read_png(void* closure, unsigned char* data, unsigned int length) {
    auto* r = static_cast<PngReader*>(closure);
    // The position never passes the size, so the subtraction cannot wrap. A short read fails
    // without copying anything.
    if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, r->bytes->data() + r->at, length);
    r->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The decoded picture of a colour glyph, shared by every replay thread
// (cairo only reads an image surface used as a source); null when the PNG
// cannot be read.
SurfacePtr picture(const std::shared_ptr<const std::vector<uint8_t>>& png) {
    static std::mutex mutex;
    // Keyed by the pointer, not the bytes: equal PNGs at two addresses decode twice. The key also
    // owns the bytes, so an address cannot come to mean another picture while its entry lives.
    static std::map<std::shared_ptr<const std::vector<uint8_t>>, SurfacePtr> decoded;
    std::lock_guard lock(mutex);
    if (auto it = decoded.find(png); it != decoded.end()) return it->second;
    PngReader reader{png.get()};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(read_png, &reader);
    SurfacePtr out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(s) > 0 &&
        cairo_image_surface_get_height(s) > 0)
        out = SurfacePtr(s, SurfaceDeleter{});
    else
        cairo_surface_destroy(s);
    // A failed decode is stored as null too, so a broken PNG is not tried again until the store is
    // cleared.
    if (decoded.size() >= kMaxPictures) decoded.clear();
    decoded.emplace(png, out);
    return out;
}

// The opacity a brush gives a picture: a colour's alpha, a gradient's most
// opaque stop.
double brush_opacity(const Brush& brush) {
    return std::visit(
        [](const auto& b) -> double {
            if constexpr (std::is_same_v<std::decay_t<decltype(b)>, Color>) {
                return b.a;
            } else {
                // No stops give 0, and the run's pictures are then not drawn.
                double most = 0;
                for (const ColorStop& stop : b.stops) most = num::max(most, static_cast<double>(stop.color.a));
                return most;
            }
        },
        brush);
}

}  // namespace

bool has_colour_glyphs(const GlyphRun& run) {
    for (const Glyph& g : run.glyphs) {
        const auto outline = glyph_outline(run.font, run.normalized_coords, g.id);
        if (outline && outline->png) return true;
    }
    return false;
}

void draw_colour_glyphs(cairo_t* cr, const GlyphRun& run, const PixelBox* clip) {
    const double alpha = num::clamp(run.brush_alpha * brush_opacity(run.brush), 0.0, 1.0);
    if (!(alpha > 0)) return;
    for (const Glyph& g : run.glyphs) {
        if (!std::isfinite(g.x) || !std::isfinite(g.y)) continue;
        const auto outline = glyph_outline(run.font, run.normalized_coords, g.id);
        if (!outline || !outline->png) continue;
        const SurfacePtr image = picture(outline->png);
        if (!image) continue;
        const double s = run.font_size / outline->units_per_em;
        Affine t = run.transform * Affine::translate(g.x, g.y);
        if (run.glyph_transform) t = t * *run.glyph_transform;
        t = t * Affine::scale(s, -s);  // font units are y-up
        if (clip && detail::reach_of(outline->bounds, t, *clip) != detail::Reach::Near) continue;
        // The picture's top-left corner at the box's top-left, its rows going down.
        const Rect& b = outline->bounds;
        const double w = cairo_image_surface_get_width(image.get()), h = cairo_image_surface_get_height(image.get());
        // With a box from y -200 to 800 and a picture 100 rows high, the vertical scale is -10:
        // row 0 lands at 800 and row 100 at -200.
        t = t * Affine::translate(b.x0, b.y1) * Affine::scale((b.x1 - b.x0) / w, -(b.y1 - b.y0) / h);
        // A box with no area makes a matrix that cannot be inverted, which would put the cairo
        // context into a lasting error state.
        if (!t.is_finite() || !(std::fabs(t.determinant()) > 0)) continue;
        cairo_save(cr);
        const cairo_matrix_t m = detail::to_cairo(t);
        cairo_set_matrix(cr, &m);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, image.get(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

}  // namespace scene
