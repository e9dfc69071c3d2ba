#include "scene/cairo_replay.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/box_clip.h"
#include "scene/clip_blend.h"
#include "scene/colour_glyphs.h"
#include "scene/cairo_shapes.h"
#include "scene/cairo_support.h"
#include "scene/computed_source.h"
#include "scene/content_bounds.h"
#include "scene/far_geometry.h"
#include "scene/fill_rows.h"
#include "scene/gradient_cache.h"
#include "scene/gradient_reach.h"
#include "scene/glyph_copies.h"
#include "scene/image_cache.h"
#include "scene/layer_surface.h"
#include "scene/multiply_composite.h"
#include "scene/over_composite.h"
#include "scene/screen_composite.h"
#include "scene/shape_copies.h"
#include "scene/shape_check.h"
#include "scene/stroke_coverage.h"
#include "scene/stroke_tiles.h"
#include "scene/stream_fill.h"
#include "scene/coverage_fill.h"
#include "scene/coverage_mask.h"
#include "scene/fill_coverage.h"
#include "util/numeric.h"

namespace scene {
namespace {

using namespace detail;

enum class Geometry { Fill, Stroke };

// The columns of each row of `box` that a layer's clip can let through.
struct ClipRows {
    PixelBox box;
    std::vector<RowSpan> spans;
};

// Dash segments one stroke may produce.
constexpr double kMaxDashes = 200000;

class Replayer {
public:
    Replayer(cairo_t* cr, ReplayPath path) : cr_(cr), path_(path) {}

    void run(const Scene& scene, Color base) {
        const std::vector<Command>& commands = scene.commands();
        clip_ = canvas_ = clip_box(cr_);
        // A frame that opens with a background over all of it needs no base
        // beneath: that would be a second write of every pixel.
        if (commands.empty() || !covers_opaquely(commands.front(), canvas_)) paint_base(base);
        box_clip_ = BoxClip::of(cr_);
        contents_ = layer_contents(commands);
        if (path_ == ReplayPath::Fast) {
            copies_ = find_glyph_copies(commands);
            coverages_.resize(copies_.groups.size());
            shapes_.emplace(commands);
        }
        commands_ = &commands;
        for (at_ = 0; at_ < commands.size(); ++at_) {
            const Command& c = commands[at_];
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

    // The base under the frame. A colour that shows is streamed into the
    // target's pixels, as cairo would fill them; cairo paints a clear one,
    // and then knows the target clear.
    void paint_base(Color base) {
        const uint32_t pixel = check::finite(base) ? solid_pixel(base) : 0;
        const auto fill = [pixel](int, int x0, int x1, uint32_t* dst) {
            stream_fill(dst, static_cast<size_t>(x1 - x0), pixel);
        };
        if (pixel >> 24 != 0 && for_each_target_row(cr_, canvas_, fill)) {
            stream_fence();
            return;
        }
        cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
        if (check::finite(base))
            cairo_set_source_rgba(cr_, unit(base.r), unit(base.g), unit(base.b), unit(base.a));
        else
            cairo_set_source_rgba(cr_, 0, 0, 0, 0);
        cairo_paint(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    }

    void operator()(const Fill& c) {
        if (!check::invertible(c.transform) || !check::finite(c.shape) || !shape_ok(c.shape)) return;
        if (!has_area(c.shape)) return;
        Shape cut;
        const Shape* shape = near_clip(c.shape, c.transform, 0, Far::Cut, cut);
        if (!shape) return;
        if (fill_directly(c, *shape)) return;
        const BrushReach reach = clip_to_reach(c.brush, c.brush_transform, c.transform, 1.0f, shape);
        if (reach == BrushReach::Nowhere) return;
        cairo_set_matrix(cr_, ptr(to_cairo(c.transform)));
        cairo_new_path(cr_);
        append_shape(cr_, *shape);
        cairo_set_fill_rule(cr_, to_cairo(c.rule));
        if (set_brush(c.brush, c.brush_transform, 1.0f, Geometry::Fill, c.transform)) {
            std::optional<FillOutline> outline;  // read at most once a fill
            if (!draw_shape_copy(c) && !draw_fill_coverage(c, *shape, outline)) fill_with_cairo(c, outline);
        } else {
            cairo_new_path(cr_);
        }
        release_source();
        if (reach == BrushReach::Clipped) cairo_restore(cr_);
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
        // Dashes far finer than the outline would make cairo emit an
        // unbounded number of segments.
        if (!s.dashes.empty() &&
            check::outline_length_bound(c.shape) / dash_sum * static_cast<double>(s.dashes.size()) > kMaxDashes)
            return;
        Shape cut;
        if (!near_clip(c.shape, c.transform, s.width / 2 * stroke_reach(s), Far::Drop, cut)) return;
        if (draw_stroke_coverage(c)) return;
        const BrushReach reach = clip_to_reach(c.brush, c.brush_transform, c.transform, 1.0f);
        if (reach == BrushReach::Nowhere) return;
        set_up_stroke(cr_, c);
        if (set_brush(c.brush, c.brush_transform, 1.0f, Geometry::Stroke, c.transform)) {
            cairo_stroke(cr_);
            if (const Color* color = std::get_if<Color>(&c.brush);
                color && solid_pixel(*color) >> 24 != 0 && passes_inside(c.shape, c.transform, clip_))
                target_drawn_ = true;
        } else {
            cairo_new_path(cr_);
        }
        release_source();
        cairo_set_dash(cr_, nullptr, 0, 0);
        if (reach == BrushReach::Clipped) cairo_restore(cr_);
    }

    void operator()(const PushLayer& c) {
        const bool placeable = check::invertible(c.transform) && check::finite(c.clip) && shape_ok(c.clip) &&
                                std::isfinite(c.alpha);
        const bool invisible = c.blend == BlendMode{} && !(c.alpha > 0);
        Shape cut;
        const Shape* clip = placeable ? near_clip(c.clip, c.transform, 0, Far::CutBounds, cut) : nullptr;
        if (!clip || invisible) {
            // A clip that cannot be placed, or lies outside the current one,
            // has no area: the layer shows nothing.
            ++hidden_;
            return;
        }
        const bool plain = c.blend == BlendMode{} && c.alpha >= 1;
        // Where a layer that keeps the backdrop under its transparent pixels
        // has no content, it changes nothing: its surface covers only its
        // content. The pixel-aligned box goes first, as a band's does.
        std::optional<PixelBox> content;
        if (!plain && transparent_keeps_backdrop(c.blend) && at_ < contents_.size()) content = contents_[at_];
        const PixelBox before = clip_box(cr_);
        if (content && intersect(*content, before).empty()) {
            ++hidden_;
            return;
        }
        cairo_save(cr_);
        Layer layer{plain, c.blend, opacity(c.alpha), nullptr, nullptr, box_clip_};
        if (content && !contains(*content, before)) {
            const PixelBox box = intersect(*content, before);
            cairo_identity_matrix(cr_);
            cairo_new_path(cr_);
            cairo_rectangle(cr_, box.x0, box.y0, box.width(), box.height());
            cairo_clip(cr_);
            box_clip_.narrow(Affine::identity(), Rect::from_xywh(box.x0, box.y0, box.width(), box.height()));
        }
        cairo_set_matrix(cr_, ptr(to_cairo(c.transform)));
        cairo_new_path(cr_);
        append_shape(cr_, *clip);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        layer.clip_rows = clip_rows_of_path();
        // Clip first so that a group's surface is only as large as the clip.
        cairo_clip(cr_);
        box_clip_.narrow(c.transform, *clip);
        clip_ = clip_box(cr_);
        if (!plain && !open_layer_surface(layer)) cairo_push_group(cr_);
        layers_.push_back(layer);
        target_drawn_ = false;
        if (shapes_) shapes_->target_changed();
    }

    void operator()(const PopLayer&) {
        if (layers_.empty()) return;
        const Layer layer = layers_.back();
        layers_.pop_back();
        if (!layer.plain) {
            // The group then lies in device space as it is.
            cairo_identity_matrix(cr_);
            cairo_pattern_t* group = layer.surface ? close_layer_surface(layer) : cairo_pop_group(cr_);
            const bool faded = layer.alpha >= 1 || fade_group(group, layer.alpha);
            if (!(faded && composite_group(layer.blend, group))) {
                cairo_set_source(cr_, group);
                cairo_set_operator(cr_, to_cairo(layer.blend));
                // An opacity folded into the group's pixels composites the same
                // inside a band as in the whole frame; cairo's own opacity path
                // rounds differently under pixel-aligned and unaligned clips.
                if (faded)
                    cairo_paint(cr_);
                else
                    cairo_paint_with_alpha(cr_, layer.alpha);
            }
            cairo_pattern_destroy(group);
            if (layer.surface) release_layer_surface(layer.surface, --pooled_layers_);
        }
        cairo_restore(cr_);
        clip_ = clip_box(cr_);
        box_clip_ = layer.outer_clip;
        target_drawn_ = false;
        if (shapes_) shapes_->target_changed();
    }

    void operator()(const DrawGlyphs& c) {
        const GlyphRun& run = c.run;
        if (!check::invertible(run.transform) || !std::isfinite(run.font_size) || !std::isfinite(run.brush_alpha))
            return;
        if (run.glyph_transform && !check::invertible(*run.glyph_transform)) return;
        if (!(run.font_size > 0) || run.glyphs.empty()) return;
        if (draw_glyph_copy(run) || draw_kept_run(run)) return;
        const BrushReach reach = clip_to_reach(run.brush, std::nullopt, run.transform, run.brush_alpha);
        if (reach == BrushReach::Nowhere) return;
        cairo_new_path(cr_);
        if (append_glyph_run(cr_, run, &clip_)) {
            cairo_set_matrix(cr_, ptr(to_cairo(run.transform)));
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
            if (set_brush(run.brush, std::nullopt, run.brush_alpha, Geometry::Fill, run.transform))
                cairo_fill(cr_);
            else
                cairo_new_path(cr_);
            release_source();
        }
        draw_colour_glyphs(cr_, run, &clip_);
        if (reach == BrushReach::Clipped) cairo_restore(cr_);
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
                           static_cast<size_t>(cairo_image_surface_get_stride(m)), path_);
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
        const Shape whole = Rect{0, 0, static_cast<double>(c.image.width), static_cast<double>(c.image.height)};
        Shape cut;
        const Shape* frame = near_clip(whole, c.transform, 0, Far::Cut, cut);
        if (!frame) return;
        cairo_set_matrix(cr_, ptr(to_cairo(c.transform)));
        cairo_new_path(cr_);
        append_shape(cr_, *frame);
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
        // A layer drawn into this thread's layer memory instead of a cairo
        // group: its surface, and the context it drew through (`parent` the
        // one it composites onto).
        cairo_surface_t* surface = nullptr;
        cairo_t* parent = nullptr;
        BoxClip outer_clip;  // the clip the layer was pushed in, back at its pop
        // Where the clip can let anything through (its own or an outer one's).
        std::shared_ptr<const ClipRows> clip_rows = nullptr;
    };

    // Redirects drawing to a layer surface from this thread's memory, as
    // cairo_push_group would to a fresh one. Only where the layer's own
    // context can repeat the clip exactly: whole-pixel rectangles, or one box
    // clipped to the same rectangles (cairo rounds them to the same fixed
    // point); cairo keeps other clips inside its group. False, with nothing
    // changed, where it does not apply.
    bool open_layer_surface(Layer& layer) {
        if (path_ != ReplayPath::Fast) return false;
        cairo_rectangle_list_t* rects = whole_pixel_clip(cr_);
        if (!rects && !box_clip_.is_box()) return false;
        const PixelBox box = clip_box(cr_);
        cairo_surface_t* s = box.empty() ? nullptr : layer_surface(box, pooled_layers_);
        if (!s) {
            if (rects) cairo_rectangle_list_destroy(rects);
            return false;
        }
        cairo_t* cr = cairo_create(s);
        if (rects) {
            for (int i = 0; i < rects->num_rectangles; ++i) {
                const cairo_rectangle_t& r = rects->rectangles[i];
                cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            }
            cairo_rectangle_list_destroy(rects);
            cairo_clip(cr);
        } else {
            box_clip_.apply(cr);
        }
        cairo_matrix_t m;
        cairo_get_matrix(cr_, &m);
        cairo_set_matrix(cr, &m);
        ++pooled_layers_;
        layer.surface = s;
        layer.parent = cr_;
        cr_ = cr;
        return true;
    }

    // Ends drawing into a layer surface and returns to its parent; the
    // pattern maps the surface as cairo_pop_group's would, through the
    // parent's matrix (the layer's transform, set at its push).
    cairo_pattern_t* close_layer_surface(const Layer& layer) {
        cairo_destroy(cr_);
        cr_ = layer.parent;
        cairo_surface_flush(layer.surface);
        cairo_pattern_t* group = cairo_pattern_create_for_surface(layer.surface);
        cairo_matrix_t m;
        cairo_get_matrix(cr_, &m);
        cairo_pattern_set_matrix(group, &m);
        return group;
    }

    static const cairo_matrix_t* ptr(const cairo_matrix_t& m) { return &m; }

    // Whether `c` paints every pixel of `canvas` in one opaque colour, so
    // that nothing beneath it shows: a rectangle, unturned, over all of it.
    static bool covers_opaquely(const Command& c, PixelBox canvas) {
        const auto* fill = std::get_if<Fill>(&c);
        if (!fill) return false;
        const Color* color = std::get_if<Color>(&fill->brush);
        const Rect* rect = std::get_if<Rect>(&fill->shape);
        const Affine& t = fill->transform;
        if (!color || !rect || !check::finite(*color) || !(color->a >= 1) || t.b != 0 || t.c != 0 ||
            !check::invertible(t) || !check::finite(fill->shape))
            return false;
        const Rect placed = unturned_box(t, *rect);
        return placed.x0 <= canvas.x0 && placed.x1 >= canvas.x1 && placed.y0 <= canvas.y0 && placed.y1 >= canvas.y1;
    }

    // The device box of `r` under `t`, which neither turns nor shears.
    static Rect unturned_box(const Affine& t, const Rect& r) {
        const double xa = t.a * r.x0 + t.e, xb = t.a * r.x1 + t.e;
        const double ya = t.d * r.y0 + t.f, yb = t.d * r.y1 + t.f;
        return {num::min(xa, xb), num::min(ya, yb), num::max(xa, xb), num::max(ya, yb)};
    }

    // What becomes of a shape that touches the clip from far away.
    enum class Far {
        Drop,       // nothing is drawn (a far stroke)
        Cut,        // a rectangle is cut down to its part near the clip; other shapes are dropped
        CutBounds,  // the shape's bounding box is cut (a far layer clip: its content still shows)
    };

    // The shape to hand cairo under `t`: `shape` itself when it lies near the
    // clip, a cut held in `cut`, or null when nothing of it can show. `pad`
    // widens the shape's bounds (a stroke's reach).
    const Shape* near_clip(const Shape& shape, const Affine& t, double pad, Far far, Shape& cut) const {
        const Rect b = shape_bounds(shape);
        switch (reach_of({b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad}, t, clip_)) {
            case Reach::Outside: return nullptr;
            case Reach::Near: return &shape;
            case Reach::Far: break;
        }
        const Rect* rect = std::get_if<Rect>(&shape);
        if (far == Far::Drop || (far == Far::Cut && !rect)) return nullptr;
        Path part = cut_rect(rect ? *rect : b, t, clip_);
        if (part.empty()) return nullptr;
        cut = std::move(part);
        return &cut;
    }

    // A layer composited by our own kernel: the same bytes as cairo's mix
    // operator. False when it is left to cairo.
    bool composite_group(BlendMode blend, cairo_pattern_t* group) {
        // A layer under a transform or a clip with fractional edges only on
        // the fast path: the plain one leaves them to cairo.
        if (path_ != ReplayPath::Fast) {
            cairo_matrix_t m;
            cairo_get_matrix(cr_, &m);
            if (m.xx != 1 || m.yx != 0 || m.xy != 0 || m.yy != 1 || m.x0 != 0 || m.y0 != 0) return false;
        }
        const std::optional<ClipPixels> box = path_ == ReplayPath::Fast ? box_clip_.pixels() : std::nullopt;
        const ClipPixels* fractional = box ? &*box : nullptr;
        if (blend.mix == Mix::Screen && screen_group(cr_, group, fractional)) return true;
        if (blend.mix == Mix::Multiply && path_ == ReplayPath::Fast) return multiply_group(cr_, group, fractional);
        // Under a clip path (a wedge) or another clip the kernels above leave.
        return path_ == ReplayPath::Fast && blend_group_through_clip(cr_, group, blend.mix);
    }

    static bool shape_ok(const Shape& s) {
        const Path* p = std::get_if<Path>(&s);
        return !p || check::well_formed(*p);
    }

    // A solid stroke composited from the coverage cairo rasterises for it.
    // Not the first translucent drawing onto a layer cairo knows is clear:
    // cairo rounds that one its own way. False when cairo must stroke it.
    bool draw_stroke_coverage(const StrokeCmd& c) {
        const Color* color = std::get_if<Color>(&c.brush);
        if (path_ != ReplayPath::Fast || !color || may_stroke_as_boxes(c) ||
            cairo_get_operator(cr_) != CAIRO_OPERATOR_OVER)
            return false;
        const uint32_t pixel = solid_pixel(*color);
        if (pixel >> 24 == 0) return true;  // transparent: nothing changes
        // On a layer cairo may still hold blank, a translucent stroke rounds
        // otherwise, and our compositing would mark the layer drawn where a
        // stroke that paints nothing leaves it blank for cairo: cairo keeps
        // those until a stroke surely paints inside the clip.
        if (!target_drawn_ && (pixel >> 24 != 0xff || !passes_inside(c.shape, c.transform, clip_))) return false;
        if (!stroke_from_coverage(cr_, c, pixel)) return false;
        target_drawn_ = true;
        return true;
    }

    // A solid fill composited from the coverage cairo rasterises for it. Not
    // one cairo may fill as boxes (it composites whole rows of those at once,
    // with no per-span cost to save), nor, on a layer cairo may still hold
    // blank, one cairo would round otherwise there (as for strokes). False
    // when cairo must fill it. `outline` receives the outline once read.
    bool draw_fill_coverage(const Fill& c, const Shape& shape, std::optional<FillOutline>& outline) {
        const Color* color = std::get_if<Color>(&c.brush);
        if (path_ != ReplayPath::Fast || !color || cairo_get_operator(cr_) != CAIRO_OPERATOR_OVER) return false;
        const uint32_t pixel = solid_pixel(*color);
        if (pixel >> 24 == 0) return true;  // transparent: nothing changes
        const auto clip = one_whole_pixel_box(cr_);
        if (!clip) return false;
        outline = read_fill_outline(cr_, *clip);
        if (!outline || outline->axis_aligned) return false;
        if (!target_drawn_ && (pixel >> 24 != 0xff || !outline->crosses_inside)) return false;
        if (!fill_from_coverage(cr_, c, shape, *clip, *outline, pixel)) return false;
        target_drawn_ = true;
        return true;
    }

    // Cairo fills the current path. A solid fill it surely composites inside
    // a box clip (its outline crosses the inside, and it is not filled as
    // boxes) leaves the target drawn for cairo. Only the fast replay asks
    // that; `outline` is the fill's outline where it was read already.
    void fill_with_cairo(const Fill& c, std::optional<FillOutline>& outline) {
        bool draws = false;
        const Color* color = std::get_if<Color>(&c.brush);
        if (path_ == ReplayPath::Fast && !target_drawn_ && color && solid_pixel(*color) >> 24 != 0) {
            if (!outline) {
                if (const auto clip = one_whole_pixel_box(cr_)) outline = read_fill_outline(cr_, *clip);
            }
            draws = outline && !outline->axis_aligned && outline->crosses_inside;
        }
        cairo_fill(cr_);
        if (draws) target_drawn_ = true;
    }

    // A solid fill that the scene repeats at whole-pixel offsets, drawn from
    // the coverage of its outline rasterised once. False when cairo must fill it.
    bool draw_shape_copy(const Fill& c) {
        const Color* color = std::get_if<Color>(&c.brush);
        return color && shapes_ && shapes_->draw(cr_, at_, *color);
    }

    // A copy of a glyph run that the scene draws at several whole-pixel
    // offsets, composited from the coverage rasterised for the first of them
    // (where no clip cuts it, which gives the fill's own pixels).
    // False when the run is not such a copy.
    bool draw_glyph_copy(const GlyphRun& run) {
        if (path_ != ReplayPath::Fast || at_ >= copies_.group_of.size() || copies_.group_of[at_] < 0) return false;
        const auto group = static_cast<size_t>(copies_.group_of[at_]);
        const GlyphCopyGroup& g = copies_.groups[group];
        if (!coverages_[group]) {
            const auto& first = std::get<DrawGlyphs>((*commands_)[g.commands.front()]).run;
            coverages_[group] = std::make_unique<GlyphCoverage>(first, first_copy_reach(g, canvas_));
        }
        const size_t copy = static_cast<size_t>(
            std::lower_bound(g.commands.begin(), g.commands.end(), at_) - g.commands.begin());
        cairo_identity_matrix(cr_);
        return coverages_[group]->composite(cr_, g.offsets[copy], solid_colour(run));
    }

    // A run drawn again exactly where an earlier frame drew it (a settled
    // line), composited from the coverage this thread kept for it. False when
    // cairo must fill it.
    bool draw_kept_run(const GlyphRun& run) {
        if (path_ != ReplayPath::Fast) return false;
        const GlyphCoverage* kept = kept_glyph_coverage(run, canvas_);
        if (!kept) return false;
        cairo_identity_matrix(cr_);
        return kept->composite(cr_, {0, 0}, solid_colour(run));
    }

    // The colour a run in one colour is drawn in, its opacity folded in.
    static Color solid_colour(const GlyphRun& run) {
        const Color& c = std::get<Color>(run.brush);
        return {unit(c.r), unit(c.g), unit(c.b), unit(c.a * run.brush_alpha)};
    }

    enum class BrushReach { Anywhere, Clipped, Nowhere };

    // Beyond a glow's transparent end nothing changes: a command painted with
    // one is clipped to the rows around the glow, as a band is, so that
    // neither its source nor cairo's compositing covers more. Only the rows:
    // cairo rasterises a path cut at the sides with other rounding, except a
    // rectangle on whole-pixel axes inside a whole-pixel clip, which is also
    // cut to the glow's columns. Clipped means a cairo_save to restore once
    // the command is drawn; Nowhere, that the command paints nothing.
    BrushReach clip_to_reach(const Brush& brush, const std::optional<Affine>& brush_transform, const Affine& transform,
                        float alpha, const Shape* shape = nullptr) {
        if (path_ != ReplayPath::Fast || !std::holds_alternative<RadialGradient>(brush) || !check::finite(brush))
            return BrushReach::Anywhere;
        if (brush_transform && !check::invertible(*brush_transform)) return BrushReach::Anywhere;
        const Affine to_brush = (brush_transform ? transform * *brush_transform : transform).invert();
        if (!to_brush.is_finite()) return BrushReach::Anywhere;
        auto reach = brush_reach(brush, to_brush, alpha);
        if (!reach) return BrushReach::Anywhere;
        const PixelBox clip = clip_box(cr_);
        const bool boxes = shape && std::holds_alternative<Rect>(*shape) && transform.b == 0 && transform.c == 0 &&
                           has_whole_pixel_clip(cr_);
        if (!boxes) {
            reach->x0 = clip.x0;
            reach->x1 = clip.x1;
        }
        const PixelBox box = intersect(*reach, clip);
        if (box.empty()) return BrushReach::Nowhere;
        if (contains(box, clip)) return BrushReach::Anywhere;
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_new_path(cr_);
        cairo_rectangle(cr_, box.x0, box.y0, box.width(), box.height());
        cairo_clip(cr_);
        return BrushReach::Clipped;
    }

    // A gradient brush's pixels into `target`; false when it paints nothing.
    bool brush_pixels(const Brush& brush, const Affine& to_brush, double alpha, const PixelTarget& target) const {
        return std::visit(
            [&](const auto& g) {
                using G = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<G, Color>)
                    return false;
                else if constexpr (std::is_same_v<G, RadialGradient>)
                    return gradient_pixels(g, to_brush, alpha, target, path_);
                else
                    return gradient_pixels(g, to_brush, alpha, target);
            },
            brush);
    }

    // A radial gradient filling a rectangle on whole pixels under a whole-pixel clip
    // (a backdrop, a glow over the frame): cairo would composite its source
    // over every pixel of the rectangle as it is. Composited here instead, a
    // row at a time and only where the gradient can paint, from the kept
    // raster of a gradient that repeats or computed into a row's buffer.
    // False, with nothing drawn, where it does not apply.
    bool fill_directly(const Fill& c, const Shape& shape) {
        const Rect* rect = std::get_if<Rect>(&shape);
        const Affine& t = c.transform;
        // Radial gradients only: composited here, a full-frame linear
        // backdrop left the many small cairo fills drawn over it measurably
        // slower (bg-geo-iso-cubes 20 -> 34 ms a frame, the same pixels),
        // while saving little itself.
        if (path_ != ReplayPath::Fast || !rect || !std::holds_alternative<RadialGradient>(c.brush) || t.b != 0 || t.c != 0 ||
            !check::finite(c.brush) || cairo_get_operator(cr_) != CAIRO_OPERATOR_OVER)
            return false;
        if (c.brush_transform && !check::invertible(*c.brush_transform)) return false;
        const PixelBox clip = clip_box(cr_);
        const Rect placed = unturned_box(t, *rect);
        const double x0 = placed.x0, x1 = placed.x1, y0 = placed.y0, y1 = placed.y1;
        // The pixels set_brush would compute the source for, and those the
        // rectangle covers whole.
        const PixelBox box = intersect({num::sat<int>(std::floor(x0)), num::sat<int>(std::floor(y0)),
                                        num::sat<int>(std::ceil(x1)), num::sat<int>(std::ceil(y1))},
                                       clip);
        const PixelBox whole = intersect({num::sat<int>(std::ceil(x0)), num::sat<int>(std::ceil(y0)),
                                          num::sat<int>(std::floor(x1)), num::sat<int>(std::floor(y1))},
                                         box);
        if (box.empty()) return true;
        const Affine to_brush = (c.brush_transform ? t * *c.brush_transform : t).invert();
        if (!to_brush.is_finite()) return false;
        if (!has_whole_pixel_clip(cr_) || !target_pixels_ok()) return false;
        // Edge pixels the rectangle covers in part are left to cairo's
        // coverage: only a glow that cannot paint there goes without it.
        // The runs of a row where a radial gradient can paint; its rows also
        // compute here. One ramp serves the checks, the raster and the rows.
        std::optional<RadialRows> radial;
        if (const auto* g = std::get_if<RadialGradient>(&c.brush)) radial.emplace(*g, to_brush, 1.0);
        if (whole.x0 != box.x0 || whole.y0 != box.y0 || whole.x1 != box.x1 || whole.y1 != box.y1) {
            // A glow whose transparent tail begins inside the whole pixels
            // needs no look at the edge pixels, row by row.
            const auto reach = brush_reach(c.brush, to_brush, 1.0);
            const bool held = reach && contains(whole, *reach);
            if (!held && (!radial || !radial->clear_outside(box, whole))) return false;
        }
        if (radial && !radial->paints()) return true;
        const auto paint = [&](const PixelTarget& target) { return brush_pixels(c.brush, to_brush, 1.0, target); };
        GradientRaster raster;
        GradientCache& cache = GradientCache::shared();
        if (cache.worth_keeping(box)) {
            const GradientKey key{c.brush, to_brush, 1.0, box};
            GradientCache::Lookup found = cache.lookup(key);
            if (!found.raster && found.keep) {
                auto fresh = cache.new_raster(GradientCache::row_words(box.width()) * static_cast<size_t>(box.height()));
                if (!paint({fresh->data(), GradientCache::row_words(box.width()), box})) return true;
                cache.store(key, fresh);
                found.raster = std::move(fresh);
            }
            raster = std::move(found.raster);
        }
        const size_t stride = GradientCache::row_words(box.width());
        row_.resize(static_cast<size_t>(box.width()));
        // Each row's stretch of a large glow waits on the target's memory:
        // the stretch a few rows down (about the same columns) is asked for
        // ahead.
        constexpr int kRowsAhead = 4;
        Pixels target;
        pixels_of(cairo_get_group_target(cr_), target);
        const auto ahead = static_cast<ptrdiff_t>(kRowsAhead) * target.stride / 4;
        return for_each_target_row(cr_, whole, [&](int y, int xa, int xb, uint32_t* dst) {
            Span spans[2] = {{xa, xb}};
            const int n = radial ? radial->spans(y, xa, xb, spans) : 1;
            for (int i = 0; i < n; ++i) {
                const Span s = spans[i];
                const auto count = static_cast<size_t>(s.x1 - s.x0);
                if (y + kRowsAhead < whole.y1) prefetch_pixels(dst + (s.x0 - xa) + ahead, count);
                const uint32_t* src = nullptr;
                if (raster) {
                    src = raster->data() + static_cast<size_t>(y - box.y0) * stride + (s.x0 - box.x0);
                } else if (radial) {
                    radial->row(y, s.x0, s.x1, row_.data() - s.x0);
                    src = row_.data();
                } else if (paint({row_.data(), count, {s.x0, y, s.x1, y + 1}})) {
                    src = row_.data();
                }
                if (src) over_row(src, dst + (s.x0 - xa), count);
            }
        });
    }

    // Whether the target of the current drawing is memory that
    // for_each_target_row can composite into.
    bool target_pixels_ok() {
        Pixels p;
        return pixels_of(cairo_get_group_target(cr_), p);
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
        const auto paint = [&](const PixelTarget& target) { return brush_pixels(brush, to_brush, alpha, target); };
        GradientCache& cache = GradientCache::shared();
        if (cache.worth_keeping(box)) {
            const GradientKey key{brush, to_brush, alpha, box};
            GradientCache::Lookup found = cache.lookup(key);
            if (!found.raster && found.keep) {
                const size_t stride = GradientCache::row_words(box.width());
                auto raster = cache.new_raster(stride * static_cast<size_t>(box.height()));
                if (!paint({raster->data(), stride, box})) return false;
                cache.store(key, raster);
                found.raster = std::move(raster);
            }
            if (found.raster) {
                cairo_surface_t* src = raster_surface(*found.raster, box);
                if (!src) return false;
                use_source(src, box, transform);
                raster_ = std::move(found.raster);
                return true;
            }
        }
        cairo_surface_t* src = scratch_surface(CAIRO_FORMAT_ARGB32, box);
        if (!src) return false;
        if (!paint_fill_rows(target_of(src, box), geometry, paint)) {
            release_scratch(src);
            return false;
        }
        use_source(src, box, transform);
        return true;
    }

    // Paints the source of the current path into `whole`; for a thin fill
    // only the spans of each row it can touch (the rest lies under no
    // coverage), so a light ray does not cost its whole bounding box.
    template <class Paint>
    bool paint_fill_rows(const PixelTarget& whole, Geometry geometry, const Paint& paint) {
        if (path_ != ReplayPath::Fast || geometry != Geometry::Fill) return paint(whole);
        const auto rows = fill_row_spans(cr_, whole.box);
        const ClipRows* clip = layers_.empty() ? nullptr : layers_.back().clip_rows.get();
        if (!rows && !clip) return paint(whole);
        bool painted = false;
        for (int y = whole.box.y0; y < whole.box.y1; ++y) {
            RowSpan span = rows ? (*rows)[static_cast<size_t>(y - whole.box.y0)] : RowSpan{whole.box.x0, whole.box.x1};
            if (clip) {
                // Beyond the clip's rows and columns nothing shows.
                const RowSpan through = y >= clip->box.y0 && y < clip->box.y1
                                            ? clip->spans[static_cast<size_t>(y - clip->box.y0)]
                                            : RowSpan{};
                span = {num::max(span.x0, through.x0), num::min(span.x1, through.x1)};
            }
            if (span.x1 <= span.x0) continue;
            uint32_t* row = whole.data + static_cast<size_t>(y - whole.box.y0) * whole.stride +
                            static_cast<size_t>(span.x0 - whole.box.x0);
            if (!paint(PixelTarget{row, whole.stride, PixelBox{span.x0, y, span.x1, y + 1}})) return false;
            painted = true;
        }
        return painted;
    }

    // The columns of each row that the current path, about to become the
    // clip, can let through; an outer layer's where it has none of its own
    // (this clip lies within that one). Null when the whole box can show.
    std::shared_ptr<const ClipRows> clip_rows_of_path() {
        std::shared_ptr<const ClipRows> outer = layers_.empty() ? nullptr : layers_.back().clip_rows;
        if (path_ != ReplayPath::Fast) return outer;
        const PixelBox box = path_box(Geometry::Fill);
        if (box.empty()) return outer;
        auto spans = fill_row_spans(cr_, box, 1.0);
        if (!spans) return outer;
        return std::make_shared<const ClipRows>(ClipRows{box, std::move(*spans)});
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
        raster_.reset();
    }

    cairo_t* cr_;
    ReplayPath path_;
    size_t at_ = 0;                                  // the command being replayed
    std::vector<std::optional<PixelBox>> contents_;  // of each layer, at its PushLayer
    cairo_surface_t* scratch_ = nullptr;
    GradientRaster raster_;  // a kept gradient raster under scratch_, held while it is the source
    std::vector<Layer> layers_;
    std::vector<uint32_t> row_;  // one row of a gradient composited by fill_directly
    int hidden_ = 0;
    // Cairo surely knows the current target is not clear: the replay's base
    // was painted on it, or since its layer was pushed a solid stroke or
    // fill was drawn whose outline passes inside the clip (cairo skips one
    // that reaches only the clip's box, and the target stays clear for it).
    bool target_drawn_ = true;
    int pooled_layers_ = 0;  // open layers drawn into layer surfaces
    const std::vector<Command>* commands_ = nullptr;
    GlyphCopies copies_;  // runs drawn at several whole-pixel offsets (fast path)
    std::vector<std::unique_ptr<GlyphCoverage>> coverages_;  // per group of copies, once drawn
    std::optional<ShapeCopier> shapes_;  // fast replay only
    PixelBox canvas_;  // pixels the replay may touch: every clip lies within
    PixelBox clip_;    // pixels of the current clip
    BoxClip box_clip_;  // the current clip, while it is one box
};

void replay(cairo_t* cr, const Scene& scene, Color base, ReplayPath path) {
    Replayer r(cr, path);
    r.run(scene, base);
}

}  // namespace

void render_cairo(const Scene& scene, cairo_surface_t* surface, Color base, ReplayPath path) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return;
    cairo_t* cr = cairo_create(surface);
    replay(cr, scene, base, path);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

void render_cairo_bands(const Scene& scene, cairo_surface_t* surface, Color base, util::BandPool& pool,
                        ReplayPath path) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || pool.threads() < 2) {
        render_cairo(scene, surface, base, path);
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
        replay(cr, scene, base, path);
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
    });
    cairo_surface_mark_dirty(surface);
}

}  // namespace scene
