#include "scene/cairo_replay.h"

namespace scene {

void render_cairo(const Scene&, cairo_surface_t* surface, Color base) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, base.r, base.g, base.b, base.a);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void render_cairo_bands(const Scene& scene, cairo_surface_t* surface, Color base, BandPool&) {
    render_cairo(scene, surface, base);
}

}  // namespace scene
