#include "scene/cairo_replay.h"

#include <cmath>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/cairo_shapes.h"
#include "scene/glyph_outlines.h"
#include "scene/gradient_ramp.h"
#include "scene/image_cache.h"
#include "scene/shape_check.h"
#include "scene/sweep_pattern.h"
#include "util/numeric.h"

namespace scene {
namespace {

cairo_matrix_t to_cairo(const Affine& t) { return {t.a, t.b, t.c, t.d, t.e, t.f}; }

cairo_operator_t to_cairo(BlendMode mode) {
    switch (mode.mix) {
        case Mix::Normal: break;
        case Mix::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case Mix::Screen: return CAIRO_OPERATOR_SCREEN;
        case Mix::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case Mix::Darken: return CAIRO_OPERATOR_DARKEN;
        case Mix::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case Mix::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case Mix::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case Mix::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case Mix::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case Mix::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case Mix::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case Mix::Hue: return CAIRO_OPERATOR_HSL_HUE;
        case Mix::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case Mix::Color: return CAIRO_OPERATOR_HSL_COLOR;
        case Mix::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
    }
    // Cairo's mix operators composite source-over; other compositions apply
    // with the normal mix only.
    switch (mode.compose) {
        case Compose::Clear: return CAIRO_OPERATOR_CLEAR;
        case Compose::Copy: return CAIRO_OPERATOR_SOURCE;
        case Compose::Dest: return CAIRO_OPERATOR_DEST;
        case Compose::SrcOver: return CAIRO_OPERATOR_OVER;
        case Compose::DestOver: return CAIRO_OPERATOR_DEST_OVER;
        case Compose::SrcIn: return CAIRO_OPERATOR_IN;
        case Compose::DestIn: return CAIRO_OPERATOR_DEST_IN;
        case Compose::SrcOut: return CAIRO_OPERATOR_OUT;
        case Compose::DestOut: return CAIRO_OPERATOR_DEST_OUT;
        case Compose::SrcAtop: return CAIRO_OPERATOR_ATOP;
        case Compose::DestAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case Compose::Xor: return CAIRO_OPERATOR_XOR;
        case Compose::Plus: return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

cairo_line_join_t to_cairo(Join j) {
    switch (j) {
        case Join::Miter: return CAIRO_LINE_JOIN_MITER;
        case Join::Round: return CAIRO_LINE_JOIN_ROUND;
        case Join::Bevel: return CAIRO_LINE_JOIN_BEVEL;
    }
    return CAIRO_LINE_JOIN_ROUND;
}

cairo_line_cap_t to_cairo(Cap c) {
    switch (c) {
        case Cap::Butt: return CAIRO_LINE_CAP_BUTT;
        case Cap::Square: return CAIRO_LINE_CAP_SQUARE;
        case Cap::Round: return CAIRO_LINE_CAP_ROUND;
    }
    return CAIRO_LINE_CAP_ROUND;
}

float unit(float v) { return num::clamp(v, 0.0f, 1.0f); }

void add_stops(cairo_pattern_t* p, const ColorStops& stops, float alpha) {
    for (const ColorStop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, unit(s.offset), unit(s.color.r), unit(s.color.g), unit(s.color.b),
                                          unit(s.color.a * alpha));
}

PixelBox intersect(PixelBox a, PixelBox b) {
    return {num::max(a.x0, b.x0), num::max(a.y0, b.y0), num::min(a.x1, b.x1), num::min(a.y1, b.y1)};
}

// Pixels enclosing a user-space box under the current matrix.
PixelBox device_box(cairo_t* cr, double x0, double y0, double x1, double y1) {
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    double lx = INFINITY, ly = INFINITY, hx = -INFINITY, hy = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        lx = num::min(lx, xs[i]);
        ly = num::min(ly, ys[i]);
        hx = num::max(hx, xs[i]);
        hy = num::max(hy, ys[i]);
    }
    return {num::sat<int>(std::floor(lx)), num::sat<int>(std::floor(ly)), num::sat<int>(std::ceil(hx)),
            num::sat<int>(std::ceil(hy))};
}

// Pixels of the current clip (with the band's), in device space.
PixelBox clip_box(cairo_t* cr) {
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    cairo_identity_matrix(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_set_matrix(cr, &saved);
    return {num::sat<int>(std::floor(x0)), num::sat<int>(std::floor(y0)), num::sat<int>(std::ceil(x1)),
            num::sat<int>(std::ceil(y1))};
}

// Wraps device pixels of `box` as a surface; null when cairo refuses the size.
cairo_surface_t* pixels_surface(cairo_format_t format, PixelBox box, const void* src, size_t src_row_bytes) {
    cairo_surface_t* s = cairo_image_surface_create(format, box.width(), box.height());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    uint8_t* dst = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < box.height(); ++y)
        std::copy_n(static_cast<const uint8_t*>(src) + y * src_row_bytes, src_row_bytes, dst + y * stride);
    cairo_surface_mark_dirty(s);
    return s;
}

enum class Geometry { Fill, Stroke };

class Replayer {
public:
    explicit Replayer(cairo_t* cr) : cr_(cr) {}

    void run(const Scene& scene, Color base) {
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        if (check::finite(base))
            cairo_set_source_rgba(cr_, unit(base.r), unit(base.g), unit(base.b), unit(base.a));
        else
            cairo_set_source_rgba(cr_, 0, 0, 0, 0);
        cairo_paint(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        for (const Command& c : scene.commands()) {
            if (hidden_ > 0) {
                // Inside a layer that shows nothing: only count its nesting.
                if (std::holds_alternative<PushLayer>(c)) ++hidden_;
                if (std::holds_alternative<PopLayer>(c)) --hidden_;
                continue;
            }
            std::visit(*this, c);
        }
        while (!layers_.empty()) (*this)(PopLayer{});
    }

    void operator()(const Fill& c) {
        if (!check::invertible(c.transform) || !check::finite(c.shape) || !shape_ok(c.shape)) return;
        if (!has_area(c.shape)) return;
        cairo_set_matrix(cr_, ptr(to_cairo(c.transform)));
        cairo_new_path(cr_);
        append_shape(cr_, c.shape);
        cairo_set_fill_rule(cr_, c.rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        if (set_brush(c.brush, c.brush_transform, 1.0f, Geometry::Fill, c.transform))
            cairo_fill(cr_);
        else
            cairo_new_path(cr_);
    }

    void operator()(const StrokeCmd& c) {
        if (!check::invertible(c.transform) || !check::finite(c.shape) || !shape_ok(c.shape)) return;
        const Stroke& s = c.style;
        if (!check::finite(s) || !(s.width > 0)) return;
        double dash_sum = 0;
        for (double d : s.dashes) {
            if (d < 0) return;
            dash_sum += d;
        }
        if (!s.dashes.empty() && !(dash_sum > 0)) return;
        cairo_set_matrix(cr_, ptr(to_cairo(c.transform)));
        cairo_new_path(cr_);
        append_shape(cr_, c.shape);
        cairo_set_line_width(cr_, s.width);
        cairo_set_line_join(cr_, to_cairo(s.join));
        // Cairo has one cap for both ends; the start cap stands for both.
        cairo_set_line_cap(cr_, to_cairo(s.start_cap));
        cairo_set_miter_limit(cr_, s.miter_limit);
        cairo_set_dash(cr_, s.dashes.data(), static_cast<int>(s.dashes.size()), s.dash_offset);
        if (set_brush(c.brush, c.brush_transform, 1.0f, Geometry::Stroke, c.transform))
            cairo_stroke(cr_);
        else
            cairo_new_path(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
    }

    void operator()(const PushLayer& c) {
        const bool placeable = check::invertible(c.transform) && check::finite(c.clip) && shape_ok(c.clip) &&
                                std::isfinite(c.alpha);
        const bool invisible = c.blend == BlendMode{} && !(c.alpha > 0);
        if (!placeable || invisible) {
            // A clip that cannot be placed has no area: the layer shows nothing.
            ++hidden_;
            return;
        }
        cairo_save(cr_);
        cairo_set_matrix(cr_, ptr(to_cairo(c.transform)));
        cairo_new_path(cr_);
        append_shape(cr_, c.clip);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        // Clip first so that a group's surface is only as large as the clip.
        cairo_clip(cr_);
        const bool plain = c.blend == BlendMode{} && c.alpha >= 1;
        if (!plain) cairo_push_group(cr_);
        layers_.push_back({plain, c.blend, unit(c.alpha)});
    }

    void operator()(const PopLayer&) {
        if (layers_.empty()) return;
        const Layer layer = layers_.back();
        layers_.pop_back();
        if (!layer.plain) {
            cairo_pop_group_to_source(cr_);
            cairo_set_operator(cr_, to_cairo(layer.blend));
            cairo_paint_with_alpha(cr_, layer.alpha);
        }
        cairo_restore(cr_);
    }

    void operator()(const DrawGlyphs& c) {
        const GlyphRun& run = c.run;
        if (!check::invertible(run.transform) || !std::isfinite(run.font_size) || !std::isfinite(run.brush_alpha))
            return;
        if (run.glyph_transform && !check::invertible(*run.glyph_transform)) return;
        if (!(run.font_size > 0) || run.glyphs.empty()) return;
        cairo_new_path(cr_);
        bool any = false;
        for (const Glyph& g : run.glyphs) {
            if (!std::isfinite(g.x) || !std::isfinite(g.y)) continue;
            const auto outline = glyph_outline(run.font, run.normalized_coords, g.id);
            if (!outline || outline->path.empty()) continue;
            const double s = run.font_size / outline->units_per_em;
            Affine t = run.transform * Affine::translate(g.x, g.y);
            if (run.glyph_transform) t = t * *run.glyph_transform;
            t = t * Affine::scale(s, -s);  // font units are y-up
            cairo_set_matrix(cr_, ptr(to_cairo(t)));
            append_path(cr_, outline->path);
            any = true;
        }
        if (!any) return;
        cairo_set_matrix(cr_, ptr(to_cairo(run.transform)));
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        if (set_brush(run.brush, std::nullopt, run.brush_alpha, Geometry::Fill, run.transform))
            cairo_fill(cr_);
        else
            cairo_new_path(cr_);
    }

    void operator()(const BlurredRoundedRect& c) {
        if (!check::invertible(c.transform) || !check::finite(c.color) || !std::isfinite(c.radius) ||
            !std::isfinite(c.std_dev))
            return;
        const Rect& r = c.rect;
        if (!check::finite(Shape{r})) return;
        const Color& col = c.color;
        if (!(c.std_dev > 0)) {
            Fill sharp{FillRule::NonZero, c.transform, col, std::nullopt, RoundedRect::make(r, c.radius)};
            (*this)(sharp);
            return;
        }
        const PixelBox box = intersect(blurred_rrect_bounds(c.transform, r, c.std_dev), clip_box(cr_));
        if (box.empty()) return;
        const std::vector<uint8_t> mask = blurred_rrect_mask(c.transform, r, c.radius, c.std_dev, box);
        cairo_surface_t* m = pixels_surface(CAIRO_FORMAT_A8, box, mask.data(), static_cast<size_t>(box.width()));
        if (!m) return;
        cairo_identity_matrix(cr_);
        cairo_set_source_rgba(cr_, unit(col.r), unit(col.g), unit(col.b), unit(col.a));
        cairo_mask_surface(cr_, m, box.x0, box.y0);
        cairo_surface_destroy(m);
    }

    void operator()(const DrawImage& c) {
        if (!check::invertible(c.transform) || !std::isfinite(c.alpha) || !(c.alpha > 0)) return;
        cairo_surface_t* img = image_surface(c.image);
        if (!img) return;
        cairo_save(cr_);
        cairo_set_matrix(cr_, ptr(to_cairo(c.transform)));
        cairo_set_source_surface(cr_, img, 0, 0);
        cairo_pattern_t* p = cairo_get_source(cr_);
        cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
        // Padding keeps the edge pixels' colour up to the anti-aliased border.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        cairo_new_path(cr_);
        cairo_rectangle(cr_, 0, 0, c.image.width, c.image.height);
        cairo_clip(cr_);
        cairo_paint_with_alpha(cr_, unit(c.alpha));
        cairo_restore(cr_);
        cairo_surface_destroy(img);
    }

private:
    struct Layer {
        bool plain;
        BlendMode blend;
        float alpha;
    };

    static const cairo_matrix_t* ptr(const cairo_matrix_t& m) { return &m; }

    static bool shape_ok(const Shape& s) {
        const Path* p = std::get_if<Path>(&s);
        return !p || check::well_formed(*p);
    }

    // Sets the source for the current path, drawn under `transform`. False
    // when the brush paints nothing or cannot be placed.
    bool set_brush(const Brush& brush, const std::optional<Affine>& brush_transform, float alpha, Geometry geometry,
                   const Affine& transform) {
        if (!check::finite(brush)) return false;
        if (brush_transform && !check::invertible(*brush_transform)) return false;
        if (const Color* c = std::get_if<Color>(&brush)) {
            cairo_set_source_rgba(cr_, unit(c->r), unit(c->g), unit(c->b), unit(c->a * alpha));
            return true;
        }
        if (const SweepGradient* g = std::get_if<SweepGradient>(&brush)) return set_sweep(*g, brush_transform, alpha,
                                                                                            geometry, transform);
        cairo_pattern_t* p = nullptr;
        const ColorStops* stops = nullptr;
        if (const LinearGradient* g = std::get_if<LinearGradient>(&brush)) {
            p = cairo_pattern_create_linear(g->start.x, g->start.y, g->end.x, g->end.y);
            stops = &g->stops;
        } else if (const RadialGradient* g = std::get_if<RadialGradient>(&brush)) {
            p = cairo_pattern_create_radial(g->start_center.x, g->start_center.y, g->start_radius, g->end_center.x,
                                            g->end_center.y, g->end_radius);
            stops = &g->stops;
        }
        if (!p) return false;
        if (stops->empty()) {
            cairo_pattern_destroy(p);
            return false;
        }
        add_stops(p, *stops, alpha);
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        if (brush_transform) cairo_pattern_set_matrix(p, ptr(to_cairo(brush_transform->invert())));
        const bool ok = cairo_pattern_status(p) == CAIRO_STATUS_SUCCESS;
        if (ok) cairo_set_source(cr_, p);
        cairo_pattern_destroy(p);
        return ok;
    }

    bool set_sweep(const SweepGradient& g, const std::optional<Affine>& brush_transform, float alpha,
                   Geometry geometry, const Affine& transform) {
        if (g.stops.empty()) return false;
        double x0, y0, x1, y1;
        if (geometry == Geometry::Fill)
            cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
        else
            cairo_stroke_extents(cr_, &x0, &y0, &x1, &y1);
        const PixelBox box = intersect(device_box(cr_, x0, y0, x1, y1), clip_box(cr_));
        if (box.empty()) return false;
        const Affine to_gradient = (brush_transform ? transform * *brush_transform : transform).invert();
        if (!to_gradient.is_finite()) return false;
        const std::vector<uint32_t> px = sweep_pixels(g, to_gradient, alpha, box);
        cairo_surface_t* s = pixels_surface(CAIRO_FORMAT_ARGB32, box, px.data(), static_cast<size_t>(box.width()) * 4);
        if (!s) return false;
        cairo_identity_matrix(cr_);
        cairo_set_source_surface(cr_, s, box.x0, box.y0);
        cairo_set_matrix(cr_, ptr(to_cairo(transform)));
        cairo_surface_destroy(s);
        return true;
    }

    cairo_t* cr_;
    std::vector<Layer> layers_;
    int hidden_ = 0;
};

void replay(cairo_t* cr, const Scene& scene, Color base) {
    Replayer r(cr);
    r.run(scene, base);
}

}  // namespace

void render_cairo(const Scene& scene, cairo_surface_t* surface, Color base) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;
    cairo_t* cr = cairo_create(surface);
    replay(cr, scene, base);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

void render_cairo_bands(const Scene& scene, cairo_surface_t* surface, Color base, BandPool& pool) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || pool.threads() < 2) {
        render_cairo(scene, surface, base);
        return;
    }
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0) return;
    cairo_surface_flush(surface);
    // A few bands per thread even out busy and quiet parts of the frame.
    const int bands = num::clamp(static_cast<int>(pool.threads()) * 2, 1, height);
    pool.run(static_cast<size_t>(bands), [&](size_t i) {
        const int y0 = static_cast<int>(static_cast<long long>(height) * i / bands);
        const int y1 = static_cast<int>(static_cast<long long>(height) * (i + 1) / bands);
        // A surface object per band over the shared pixels: cairo surfaces
        // are not shared between threads, and the bands never overlap.
        cairo_surface_t* s = cairo_image_surface_create_for_data(data, format, width, height, stride);
        cairo_t* cr = cairo_create(s);
        cairo_rectangle(cr, 0, y0, width, y1 - y0);
        cairo_clip(cr);
        replay(cr, scene, base);
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
    });
    cairo_surface_mark_dirty(surface);
}

}  // namespace scene
