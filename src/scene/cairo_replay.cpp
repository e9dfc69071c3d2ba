#include "scene/cairo_replay.h"

#include <cmath>
#include <memory>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/cairo_shapes.h"
#include "scene/glyph_outlines.h"
#include "scene/computed_source.h"
#include "scene/image_cache.h"
#include "scene/shape_check.h"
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

// An opacity as n / 255: cairo turns opacities into 8-bit masks along paths
// that round differently (a solid mask vs a clip's coverage), and which path
// a pixel takes depends on whether its clip edges are pixel-aligned, which
// differs between a band and the whole frame. On the 8-bit grid both agree.
double opacity(float v) { return num::round(static_cast<double>(unit(v)) * 255.0) / 255.0; }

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

// Multiplies a popped group's premultiplied pixels by `alpha` (a multiple of
// 1/255). False when the group is not an image in memory.
bool fade_group(cairo_pattern_t* group, double alpha) {
    cairo_surface_t* s = nullptr;
    if (cairo_pattern_get_surface(group, &s) != CAIRO_STATUS_SUCCESS || !s ||
        cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
        return false;
    cairo_surface_flush(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    if (!data) return false;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t n = static_cast<uint32_t>(num::round_to<int>(alpha * 255.0));
    for (int y = 0; y < h; ++y) {
        uint8_t* row = data + static_cast<size_t>(y) * stride;
        // Every byte of a premultiplied pixel scales alike.
        for (int x = 0; x < w * 4; ++x) row[x] = static_cast<uint8_t>((row[x] * n + 127) / 255);
    }
    cairo_surface_mark_dirty(s);
    return true;
}

// A surface over this thread's scratch memory, uninitialised, for one
// command at a time. Reusing the memory saves faulting in fresh pages for
// every gradient, image and blur mask. Null when cairo refuses the size.
cairo_surface_t* scratch_surface(cairo_format_t format, PixelBox box) {
    thread_local std::unique_ptr<unsigned char[]> memory;
    thread_local size_t capacity = 0;
    const int stride = cairo_format_stride_for_width(format, box.width());
    if (stride <= 0 || box.empty()) return nullptr;
    const size_t bytes = static_cast<size_t>(stride) * box.height();
    if (bytes > capacity) {
        memory.reset(new unsigned char[bytes]);
        capacity = bytes;
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(memory.get(), format, box.width(), box.height(), stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

// Ends a scratch surface's use: its memory goes to the next command.
void release_scratch(cairo_surface_t* s) {
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
}

PixelTarget target_of(cairo_surface_t* s, PixelBox box) {
    return {reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)),
            static_cast<size_t>(cairo_image_surface_get_stride(s)) / 4, box};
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
        release_source();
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
        release_source();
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
        layers_.push_back({plain, c.blend, opacity(c.alpha)});
    }

    void operator()(const PopLayer&) {
        if (layers_.empty()) return;
        const Layer layer = layers_.back();
        layers_.pop_back();
        if (!layer.plain) {
            cairo_pattern_t* group = cairo_pop_group(cr_);
            const bool faded = layer.alpha >= 1 || fade_group(group, layer.alpha);
            cairo_set_source(cr_, group);
            cairo_set_operator(cr_, to_cairo(layer.blend));
            // An opacity folded into the group's pixels composites the same
            // inside a band as in the whole frame; cairo's own opacity path
            // rounds differently under pixel-aligned and unaligned clips.
            if (faded)
                cairo_paint(cr_);
            else
                cairo_paint_with_alpha(cr_, layer.alpha);
            cairo_pattern_destroy(group);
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
        release_source();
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
        cairo_surface_t* m = scratch_surface(CAIRO_FORMAT_A8, box);
        if (!m) return;
        blurred_rrect_mask(c.transform, r, c.radius, c.std_dev, box, cairo_image_surface_get_data(m),
                           static_cast<size_t>(cairo_image_surface_get_stride(m)));
        cairo_surface_mark_dirty(m);
        cairo_identity_matrix(cr_);
        cairo_set_source_rgba(cr_, unit(col.r), unit(col.g), unit(col.b), unit(col.a));
        cairo_mask_surface(cr_, m, box.x0, box.y0);
        release_scratch(m);
    }

    void operator()(const DrawImage& c) {
        if (!check::invertible(c.transform) || !std::isfinite(c.alpha) || !(c.alpha > 0)) return;
        const auto pixels = premultiplied_pixels(c.image);
        if (!pixels) return;
        cairo_set_matrix(cr_, ptr(to_cairo(c.transform)));
        cairo_new_path(cr_);
        cairo_rectangle(cr_, 0, 0, c.image.width, c.image.height);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        const PixelBox box = path_box(Geometry::Fill);
        if (box.empty()) {
            cairo_new_path(cr_);
            return;
        }
        cairo_surface_t* src = scratch_surface(CAIRO_FORMAT_ARGB32, box);
        if (!src) {
            cairo_new_path(cr_);
            return;
        }
        const Image& img = c.image;
        image_pixels(pixels->data(), img.width, img.height, c.transform.invert(), opacity(c.alpha),
                     target_of(src, box));
        use_source(src, box, c.transform);
        cairo_fill(cr_);
        release_source();
    }

private:
    struct Layer {
        bool plain;
        BlendMode blend;
        double alpha;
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
        const PixelBox box = path_box(geometry);
        if (box.empty()) return false;
        const Affine to_brush = (brush_transform ? transform * *brush_transform : transform).invert();
        if (!to_brush.is_finite()) return false;
        cairo_surface_t* src = scratch_surface(CAIRO_FORMAT_ARGB32, box);
        if (!src) return false;
        const bool painted = std::visit(
            [&](const auto& g) {
                if constexpr (std::is_same_v<std::decay_t<decltype(g)>, Color>)
                    return false;
                else
                    return gradient_pixels(g, to_brush, alpha, target_of(src, box));
            },
            brush);
        if (!painted) {
            release_scratch(src);
            return false;
        }
        use_source(src, box, transform);
        return true;
    }

    // Pixels of the current path within the clip.
    PixelBox path_box(Geometry geometry) {
        double x0, y0, x1, y1;
        if (geometry == Geometry::Fill)
            cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
        else
            cairo_stroke_extents(cr_, &x0, &y0, &x1, &y1);
        return intersect(device_box(cr_, x0, y0, x1, y1), clip_box(cr_));
    }

    // Makes the scratch surface `src`, holding the pixels of `box`, the
    // source (until release_source), then restores `transform`.
    void use_source(cairo_surface_t* src, PixelBox box, const Affine& transform) {
        cairo_surface_mark_dirty(src);
        cairo_identity_matrix(cr_);
        cairo_set_source_surface(cr_, src, box.x0, box.y0);
        cairo_set_matrix(cr_, ptr(to_cairo(transform)));
        scratch_ = src;
    }

    // Lets go of a scratch source once its command is drawn.
    void release_source() {
        if (!scratch_) return;
        cairo_set_source_rgba(cr_, 0, 0, 0, 0);
        release_scratch(scratch_);
        scratch_ = nullptr;
    }

    cairo_t* cr_;
    cairo_surface_t* scratch_ = nullptr;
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
