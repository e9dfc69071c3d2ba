#include "scene/glyph_cull.h"

#include <cmath>
#include <vector>

#include "scene/glyph_outlines.h"
#include "util/numeric.h"

namespace scene {
namespace {

// The culling in force on this thread: none while `scene` is null.
thread_local const Scene* culled_scene = nullptr;
thread_local Rect cull_box;

// Margin around the cull box, pixels: anti-aliasing reaches past the ink.
constexpr double kCullMargin = 2;

// Drops from `run` the glyphs that cannot touch `box`: each glyph is bounded
// by its font's ink box (widened by half an em against variable-font
// instances). A run drawn whole stays whole while any glyph shows it, but a
// long line's glyphs mostly lie far off the frame, and every replay band
// would look each of them up again. True when no glyph is left.
bool keep_near(GlyphRun& run, const Rect& box) {
    const auto ink = font_ink_bounds(run.font);
    if (!ink) return false;
    const double s = run.font_size, pad = 0.5;
    // Font units are y-up; runs are y-down.
    const Rect glyph{(ink->x0 - pad) * s, -(ink->y1 + pad) * s, (ink->x1 + pad) * s, -(ink->y0 - pad) * s};
    const auto misses = [&](const Glyph& g) {
        Affine t = run.transform * Affine::translate(g.x, g.y);
        if (run.glyph_transform) t = t * *run.glyph_transform;
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (const Point p : {Point{glyph.x0, glyph.y0}, Point{glyph.x1, glyph.y0}, Point{glyph.x0, glyph.y1},
                              Point{glyph.x1, glyph.y1}}) {
            const Point d = t.apply(p);
            x0 = num::min(x0, d.x);
            y0 = num::min(y0, d.y);
            x1 = num::max(x1, d.x);
            y1 = num::max(y1, d.y);
        }
        // NaN compares false: such a glyph is kept (the replay skips it).
        return x1 < box.x0 - kCullMargin || y1 < box.y0 - kCullMargin || x0 > box.x1 + kCullMargin ||
               y0 > box.y1 + kCullMargin;
    };
    std::erase_if(run.glyphs, misses);
    return run.glyphs.empty();
}

}  // namespace

GlyphCulling::GlyphCulling(const Scene& scene, const Rect& box)
    : previous_scene_(culled_scene), previous_box_(cull_box) {
    culled_scene = &scene;
    cull_box = box;
}

GlyphCulling::~GlyphCulling() {
    culled_scene = previous_scene_;
    cull_box = previous_box_;
}

namespace detail {

bool culled(const Scene& scene, GlyphRun& run) { return culled_scene == &scene && keep_near(run, cull_box); }

}  // namespace detail
}  // namespace scene
