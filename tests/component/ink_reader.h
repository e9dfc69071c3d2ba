// Reads a recorded scene as what it shows: each glyph's ink in device pixels
// with the opacity it is painted at, the clips it is drawn under, and the
// paint that can hide what lies beneath. The readability checks of the
// templates and of the time visuals both read scenes through it, so that a
// clip or a gradient counts the same for both:
//   - a glyph's opacity is the product of the layers' alphas, the run's
//     brush alpha and its brush's alpha at the middle of its ink; paint's
//     opacity is its brush's alpha at the point looked at (a gradient counts
//     by where it lies, not by its most or least opaque stop);
//   - a point outside a clip a glyph is drawn under is not shown.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <variant>
#include <vector>

#include "scene/glyph_outlines.h"
#include "scene/scene.h"

namespace component::testing::ink {

using scene::Point;
using Contour = std::vector<Point>;

// A contour as it lies: its points, each moved by `by`.
struct Placed {
    const Contour& points;
    Point by;

    std::size_t size() const { return points.size(); }
    Point operator[](std::size_t i) const { return {points[i].x + by.x, points[i].y + by.y}; }
    Contour copy() const {
        Contour out;
        out.reserve(size());
        for (std::size_t i = 0; i < size(); ++i) out.push_back((*this)[i]);
        return out;
    }
};

// A shape flattened into device-space contours, with their bounding box.
struct Outline {
    std::vector<Contour> contours;
    // A glyph's contours under its size and turn, shared by its copies drawn
    // alike (a glow's hundreds), each copy's moved by its own `by`; `contours`
    // is then empty.
    std::shared_ptr<const std::vector<Contour>> shared;
    Point by{0, 0};
    bool closed = true;  // a line or an open path has no inside
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;

    void add(Contour c) {
        for (const auto& p : c) bound(p);
        contours.push_back(std::move(c));
    }
    // Calls `f` with each contour as it lies.
    template <class F>
    void each(F&& f) const {
        for (const auto& c : shared ? *shared : contours) f(Placed{c, by});
    }
    // Widens the box to hold p.
    void bound(const Point& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool near(const Point& p, double pad) const {
        return p.x >= x0 - pad && p.x <= x1 + pad && p.y >= y0 - pad && p.y <= y1 + pad;
    }
    Point middle() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

inline Contour transformed(const scene::Affine& t, const Contour& c) {
    Contour out;
    out.reserve(c.size());
    for (const auto& p : c) out.push_back(t.apply(p));
    return out;
}

// A path's subpaths as polylines, curves cut into 8 pieces each.
inline std::vector<Contour> flatten(const scene::Path& path) {
    std::vector<Contour> out;
    std::size_t k = 0;
    Point at{};
    for (const auto verb : path.verbs) {
        using V = scene::Path::Verb;
        if (verb == V::Move) {
            at = path.points[k++];
            out.push_back({at});
        } else if (verb == V::Close) {
            continue;
        } else {
            if (out.empty()) out.push_back({at});
            if (verb == V::Line) {
                at = path.points[k++];
                out.back().push_back(at);
            } else {
                const bool quad = verb == V::Quad;
                const Point p0 = at, c1 = path.points[k], c2 = quad ? c1 : path.points[k + 1];
                const Point p3 = path.points[k + (quad ? 1 : 2)];
                k += quad ? 2 : 3;
                for (int i = 1; i <= 8; ++i) {
                    const double u = i / 8.0, v = 1 - u;
                    if (quad) {
                        out.back().push_back({v * v * p0.x + 2 * u * v * c1.x + u * u * p3.x,
                                              v * v * p0.y + 2 * u * v * c1.y + u * u * p3.y});
                    } else {
                        out.back().push_back(
                            {v * v * v * p0.x + 3 * u * v * v * c1.x + 3 * u * u * v * c2.x + u * u * u * p3.x,
                             v * v * v * p0.y + 3 * u * v * v * c1.y + 3 * u * u * v * c2.y + u * u * u * p3.y});
                    }
                }
                at = p3;
            }
        }
    }
    return out;
}

inline Contour ellipse(Point c, double rx, double ry, double rotation) {
    // The unit circle's points, found once: a frame may hold many round shapes.
    static const auto unit = [] {
        std::array<Point, 48> u;
        for (int i = 0; i < 48; ++i) {
            const double a = 2 * std::numbers::pi * i / 48;
            u[static_cast<std::size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return u;
    }();
    const double cr = std::cos(rotation), sr = std::sin(rotation);
    Contour out;
    out.reserve(unit.size());
    for (const Point& u : unit) {
        const double x = rx * u.x, y = ry * u.y;
        out.push_back({c.x + x * cr - y * sr, c.y + x * sr + y * cr});
    }
    return out;
}

inline Outline outline(const scene::Shape& shape, const scene::Affine& t) {
    Outline o;
    std::visit(
        [&](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, scene::Rect>) {
                o.add(transformed(t, {{s.x0, s.y0}, {s.x1, s.y0}, {s.x1, s.y1}, {s.x0, s.y1}}));
            } else if constexpr (std::is_same_v<T, scene::RoundedRect>) {
                const auto n = s.normalized();
                const auto& r = n.rect;
                const double rad[] = {n.radii.top_left, n.radii.top_right, n.radii.bottom_right, n.radii.bottom_left};
                const Point centres[] = {{r.x0 + rad[0], r.y0 + rad[0]},
                                         {r.x1 - rad[1], r.y0 + rad[1]},
                                         {r.x1 - rad[2], r.y1 - rad[2]},
                                         {r.x0 + rad[3], r.y1 - rad[3]}};
                // Each corner's arc, its angles' cosines and sines found once.
                static const auto arcs = [] {
                    std::array<Point, 28> u;
                    for (int q = 0; q < 4; ++q)
                        for (int i = 0; i <= 6; ++i) {
                            const double a = std::numbers::pi + q * std::numbers::pi / 2 + i * std::numbers::pi / 12;
                            u[static_cast<std::size_t>(q * 7 + i)] = {std::cos(a), std::sin(a)};
                        }
                    return u;
                }();
                Contour c;
                c.reserve(arcs.size());
                for (int q = 0; q < 4; ++q)
                    for (int i = 0; i <= 6; ++i) {
                        const Point& u = arcs[static_cast<std::size_t>(q * 7 + i)];
                        c.push_back({centres[q].x + rad[q] * u.x, centres[q].y + rad[q] * u.y});
                    }
                o.add(transformed(t, c));
            } else if constexpr (std::is_same_v<T, scene::Circle>) {
                o.add(transformed(t, ellipse(s.center, s.radius, s.radius, 0)));
            } else if constexpr (std::is_same_v<T, scene::Ellipse>) {
                o.add(transformed(t, ellipse(s.center, s.rx, s.ry, s.rotation)));
            } else if constexpr (std::is_same_v<T, scene::Line>) {
                o.closed = false;
                o.add(transformed(t, {s.p0, s.p1}));
            } else {
                o.closed = std::find(s.verbs.begin(), s.verbs.end(), scene::Path::Verb::Close) != s.verbs.end();
                for (auto& c : flatten(s)) o.add(transformed(t, c));
            }
        },
        shape);
    return o;
}

// Winding number of the closed contours around p.
inline int winding(const Outline& o, const Point& p) {
    int w = 0;
    o.each([&](const Placed& c) {
        for (std::size_t i = 0; i < c.size(); ++i) {
            const Point a = c[i], b = c[(i + 1) % c.size()];
            const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y) {
                if (b.y > p.y && cross > 0) ++w;
            } else if (b.y <= p.y && cross < 0) {
                --w;
            }
        }
    });
    return w;
}

inline bool inside(const Outline& o, const Point& p, scene::FillRule rule = scene::FillRule::NonZero) {
    if (!o.closed && !o.shared && o.contours.size() == 1 && o.contours[0].size() == 2) return false;
    if (!o.near(p, 0)) return false;
    const int w = winding(o, p);
    return rule == scene::FillRule::NonZero ? w != 0 : (w % 2) != 0;
}

inline double segment_distance(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double u = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - u * dx, p.y - a.y - u * dy);
}

// Within `half` of the outline's edges (a stroke of width 2 × half).
inline bool on_edge(const Outline& o, const Point& p, double half, bool closed) {
    if (!o.near(p, half)) return false;
    bool on = false;
    o.each([&](const Placed& c) {
        for (std::size_t i = 0; !on && i + 1 < c.size() + (closed ? 1 : 0); ++i)
            on = segment_distance(p, c[i], c[(i + 1) % c.size()]) <= half;
    });
    return on;
}

// Grid × grid points over the outline's box, kept where they fall inside it.
inline std::vector<Point> samples_of(const Outline& o, int grid) {
    std::vector<Point> out;
    for (int i = 0; i < grid; ++i)
        for (int j = 0; j < grid; ++j) {
            const Point p{o.x0 + (o.x1 - o.x0) * (i + 0.5) / grid, o.y0 + (o.y1 - o.y0) * (j + 0.5) / grid};
            if (inside(o, p)) out.push_back(p);
        }
    return out;
}

// ---- Opacity ------------------------------------------------------------------------

// The alpha of `stops` at t, padded beyond the ends; no stops paint nothing.
inline double stops_alpha(const scene::ColorStops& stops, double t) {
    if (stops.empty() || std::isnan(t)) return 0;
    if (t <= stops.front().offset) return stops.front().color.a;
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].offset) {
            const auto& a = stops[i - 1];
            const auto& b = stops[i];
            const double span = b.offset - a.offset;
            return span > 0 ? a.color.a + (b.color.a - a.color.a) * (t - a.offset) / span : b.color.a;
        }
    return stops.back().color.a;
}

// The position t of a two-point conical gradient at q (brush space): the
// largest t whose circle, of radius at least 0, passes through q; NaN where
// no circle does.
inline double conical_t(const scene::RadialGradient& g, Point q) {
    const double cdx = g.end_center.x - g.start_center.x, cdy = g.end_center.y - g.start_center.y;
    const double pdx = q.x - g.start_center.x, pdy = q.y - g.start_center.y;
    const double r0 = g.start_radius, dr = g.end_radius - g.start_radius;
    const double a = cdx * cdx + cdy * cdy - dr * dr, b = pdx * cdx + pdy * cdy + r0 * dr,
                 c = pdx * pdx + pdy * pdy - r0 * r0;
    if (std::fabs(a) < 1e-9) return b != 0 ? c / (2 * b) : NAN;
    const double disc = b * b - a * c;
    if (disc < 0) return NAN;
    const double t1 = (b + std::sqrt(disc)) / a, t2 = (b - std::sqrt(disc)) / a;
    const double hi = std::max(t1, t2), lo = std::min(t1, t2);
    return r0 + hi * dr >= 0 ? hi : r0 + lo * dr >= 0 ? lo : NAN;
}

// The alpha `brush` paints at the device point p, its brush space placed by
// `to_device` (brush space to device).
inline double alpha_at(const scene::Brush& brush, const scene::Affine& to_device, Point p) {
    if (const auto* c = std::get_if<scene::Color>(&brush)) return c->a;
    const Point q = to_device.invert().apply(p);
    if (const auto* g = std::get_if<scene::LinearGradient>(&brush)) {
        const double dx = g->end.x - g->start.x, dy = g->end.y - g->start.y, len2 = dx * dx + dy * dy;
        return stops_alpha(g->stops, len2 > 0 ? ((q.x - g->start.x) * dx + (q.y - g->start.y) * dy) / len2 : 0);
    }
    if (const auto* g = std::get_if<scene::RadialGradient>(&brush)) return stops_alpha(g->stops, conical_t(*g, q));
    const auto& g = std::get<scene::SweepGradient>(brush);
    const double span = g.end_angle - g.start_angle;
    double angle = std::atan2(q.y - g.center.y, q.x - g.center.x);
    while (angle < g.start_angle) angle += 2 * std::numbers::pi;
    while (angle >= g.start_angle + 2 * std::numbers::pi) angle -= 2 * std::numbers::pi;
    return stops_alpha(g.stops, span != 0 ? (angle - g.start_angle) / span : 0);
}

inline bool plain(const scene::BlendMode& b) {
    return b.mix == scene::Mix::Normal && b.compose == scene::Compose::SrcOver;
}

// ---- The scene read -------------------------------------------------------------------

// A layer pushed by the scene: its clip in device pixels.
struct Layer {
    Outline clip;
    double alpha = 1;
    bool plain = true;
};

// One glyph of a run that leaves ink.
struct ShownGlyph {
    Outline outline;             // device pixels
    std::uint64_t font = 0;
    std::uint32_t id = 0;
    std::size_t run = 0;         // index among the scene's glyph runs
    std::size_t command = 0;
    double alpha = 0;            // the opacity it is painted at
    bool plain = true;           // every layer it is drawn in composites source-over
    std::vector<std::size_t> clips;  // the layers it is drawn in
    Point origin;                // its pen position on the baseline, device pixels
    double em = 0;               // its font size in device pixels
    // From the glyph's own space (pixels at its font size, its pen position
    // at the origin) to device pixels: how it is posed on the frame.
    scene::Affine pose;
    double size = 0;             // its font size in its own space
    double advance = 0;          // its advance in its own space, as the font gives it (0 for most marks)
};

// Paint that hides what lies beneath where it is opaque enough.
struct Paint {
    std::size_t command = 0;
    std::vector<std::size_t> clips;
    std::shared_ptr<const Outline> shape;
    scene::FillRule rule = scene::FillRule::NonZero;
    double half_stroke = -1;  // below 0 for a fill
    scene::Brush brush;
    scene::Affine to_device;  // brush space to device
    double alpha = 1;         // the layers' alpha

    // The opacity it paints p with (0 off its shape).
    double alpha_on(const Point& p) const {
        const bool on = half_stroke < 0 ? inside(*shape, p, rule) : on_edge(*shape, p, half_stroke, shape->closed);
        return on ? alpha * alpha_at(brush, to_device, p) : 0;
    }
};

struct Reading {
    std::vector<Layer> layers;
    std::vector<ShownGlyph> glyphs;
    std::vector<std::vector<std::uint32_t>> run_ids;  // every glyph id of each run, in order
    std::vector<std::size_t> run_commands;
    std::vector<Paint> paint;  // drawn in plain layers only: paint in other blends hides nothing

    // Whether p lies inside every clip of `clips`.
    bool in_clips(const std::vector<std::size_t>& clips, const Point& p) const {
        for (const auto l : clips)
            if (!inside(layers[l].clip, p)) return false;
        return true;
    }
    // The last paint drawn after command `after` (and before `before`) that
    // paints p at `opaque` or more within its clips; none when there is none.
    const Paint* covering(const Point& p, std::size_t after, std::size_t before, double opaque) const {
        const Paint* out = nullptr;
        for (const auto& c : paint)
            if (c.command > after && c.command < before && c.shape->near(p, std::max(c.half_stroke, 0.0)) &&
                c.alpha_on(p) >= opaque && in_clips(c.clips, p))
                out = &c;
        return out;
    }
};

// The device transform of a glyph's outline (font units, y up).
inline scene::Affine glyph_to_device(const scene::GlyphRun& run, const scene::Glyph& g, double units_per_em) {
    const double k = run.font_size / units_per_em;
    return run.transform * scene::Affine::translate(g.x, g.y) *
           run.glyph_transform.value_or(scene::Affine::identity()) * scene::Affine::scale(k, -k);
}

// A glyph's outline under `t`: its path flattened once per thread (a glyph
// is drawn frame after frame), then placed. Copies of a glyph drawn at one
// size and turn (a glow, a shadow, an extrusion) differ by where they stand
// alone: the points under the turn and size are kept from the last copy and
// shared by every copy, each moving them and their box by its offset, as `t`
// would place them.
inline Outline glyph_ink_outline(const std::shared_ptr<const scene::GlyphOutline>& glyph, const scene::Affine& t) {
    struct Flat {
        std::shared_ptr<const scene::GlyphOutline> glyph;  // held, so that its address names it
        std::vector<Contour> contours;
        // The contours under the last turn and size asked for (`t` without
        // its offset), with their box.
        std::optional<std::array<double, 4>> turn;
        std::shared_ptr<const std::vector<Contour>> turned;
        Outline box;
    };
    thread_local std::map<const scene::GlyphOutline*, Flat> flat;
    auto it = flat.find(glyph.get());
    if (it == flat.end()) it = flat.emplace(glyph.get(), Flat{glyph, flatten(glyph->path), {}, {}, {}}).first;
    Flat& f = it->second;
    const std::array<double, 4> turn{t.a, t.b, t.c, t.d};
    if (f.turn != turn) {
        f.turn = turn;
        // Outlines placed before hold the points under the turn they were placed at.
        auto turned = std::make_shared<std::vector<Contour>>();
        f.box = Outline{};
        for (const auto& c : f.contours) {
            Contour& placed = turned->emplace_back();
            placed.reserve(c.size());
            // As Affine::apply adds the offset: after the turned coordinates are summed.
            for (const auto& p : c) {
                placed.push_back({t.a * p.x + t.c * p.y, t.b * p.x + t.d * p.y});
                f.box.bound(placed.back());
            }
        }
        f.turned = std::move(turned);
    }
    Outline o;
    o.shared = f.turned;
    o.by = {t.e, t.f};
    // Moving every point by the same offset keeps which is furthest each way.
    if (f.box.x0 <= f.box.x1) o.x0 = f.box.x0 + t.e, o.x1 = f.box.x1 + t.e;
    if (f.box.y0 <= f.box.y1) o.y0 = f.box.y0 + t.f, o.y1 = f.box.y1 + t.f;
    return o;
}

// Reads the scene: every inked glyph and every paint in a plain layer.
inline Reading read(const scene::Scene& s) {
    Reading out;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < s.commands().size(); ++i) {
        double alpha = 1;
        bool all_plain = true;
        for (const auto l : open) alpha *= out.layers[l].alpha, all_plain = all_plain && out.layers[l].plain;
        const auto add_paint = [&](const scene::Shape& shape, const scene::Affine& t, const scene::Brush& brush,
                                   const std::optional<scene::Affine>& brush_transform, scene::FillRule rule,
                                   double half) {
            if (!all_plain) return;
            out.paint.push_back({i, open, std::make_shared<const Outline>(outline(shape, t)), rule, half, brush,
                                 brush_transform ? t * *brush_transform : t, alpha});
        };
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, scene::PushLayer>) {
                    out.layers.push_back({outline(c.clip, c.transform), c.alpha, plain(c.blend)});
                    open.push_back(out.layers.size() - 1);
                } else if constexpr (std::is_same_v<T, scene::PopLayer>) {
                    if (!open.empty()) open.pop_back();
                } else if constexpr (std::is_same_v<T, scene::DrawGlyphs>) {
                    const auto& run = c.run;
                    const std::size_t index = out.run_ids.size();
                    out.run_ids.emplace_back();
                    out.run_commands.push_back(i);
                    const double em = run.font_size * std::sqrt(std::fabs(run.transform.determinant()));
                    for (const auto& g : run.glyphs) {
                        out.run_ids.back().push_back(g.id);
                        const auto shape = scene::glyph_outline(run.font, run.normalized_coords, g.id);
                        if (!shape || shape->path.empty()) continue;
                        ShownGlyph ink{glyph_ink_outline(shape, glyph_to_device(run, g, shape->units_per_em)),
                                     run.font.id, g.id, index, i, 0, all_plain, open,
                                     run.transform.apply({g.x, g.y}), em};
                        ink.outline.closed = true;
                        ink.pose = run.transform * scene::Affine::translate(g.x, g.y) *
                                   run.glyph_transform.value_or(scene::Affine::identity());
                        ink.size = run.font_size;
                        ink.advance = shape->advance * run.font_size / shape->units_per_em;
                        ink.alpha = alpha * run.brush_alpha * alpha_at(run.brush, run.transform, ink.outline.middle());
                        out.glyphs.push_back(std::move(ink));
                    }
                } else if constexpr (std::is_same_v<T, scene::Fill>) {
                    add_paint(c.shape, c.transform, c.brush, c.brush_transform, c.rule, -1);
                } else if constexpr (std::is_same_v<T, scene::StrokeCmd>) {
                    add_paint(c.shape, c.transform, c.brush, c.brush_transform, scene::FillRule::NonZero,
                              c.style.width / 2 * std::sqrt(std::fabs(c.transform.determinant())));
                } else if constexpr (std::is_same_v<T, scene::BlurredRoundedRect>) {
                    // Opaque where the blur has not reached: the shape shrunk by one deviation.
                    const double d = std::max(c.std_dev, 0.0);
                    const scene::Rect r = c.rect.abs();
                    if (r.x1 - r.x0 > 2 * d && r.y1 - r.y0 > 2 * d)
                        add_paint(scene::RoundedRect::make({r.x0 + d, r.y0 + d, r.x1 - d, r.y1 - d},
                                                           std::max(c.radius - d, 0.0)),
                                  c.transform, c.color, std::nullopt, scene::FillRule::NonZero, -1);
                }
            },
            s.commands()[i]);
    }
    return out;
}

}  // namespace component::testing::ink
