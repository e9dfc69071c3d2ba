// Whether the text a time visual records can be read, from its recorded scene
// alone: each glyph's ink (its outline, flattened, in device pixels) is
// sampled on a grid, and a sample counts as lost when it lies outside the
// frame or outside a clip it is drawn under, when opaque paint drawn after it
// in a plain layer covers it, or when the ink of a glyph of another text lies
// on it (whichever was drawn first, two texts over each other read as neither,
// unless opaque paint between them hides the one beneath; a copy of the same
// glyphs, a glow or a shadow, is part of the text).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "scene/glyph_outlines.h"
#include "scene/scene.h"

namespace component::testing::ink {

using scene::Point;
using Contour = std::vector<Point>;

// A shape flattened into device-space contours, with their bounding box.
struct Outline {
    std::vector<Contour> contours;
    bool closed = true;  // a line or an open path has no inside
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;

    void add(Contour c) {
        for (const auto& p : c) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        contours.push_back(std::move(c));
    }
    bool near(const Point& p, double pad) const {
        return p.x >= x0 - pad && p.x <= x1 + pad && p.y >= y0 - pad && p.y <= y1 + pad;
    }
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
    Contour out;
    for (int i = 0; i < 48; ++i) {
        const double a = 2 * M_PI * i / 48, x = rx * std::cos(a), y = ry * std::sin(a);
        out.push_back({c.x + x * std::cos(rotation) - y * std::sin(rotation),
                       c.y + x * std::sin(rotation) + y * std::cos(rotation)});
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
                Contour c;
                for (int q = 0; q < 4; ++q)
                    for (int i = 0; i <= 6; ++i) {
                        const double a = M_PI + q * M_PI / 2 + i * M_PI / 12;
                        c.push_back({centres[q].x + rad[q] * std::cos(a), centres[q].y + rad[q] * std::sin(a)});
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
    for (const auto& c : o.contours)
        for (std::size_t i = 0; i < c.size(); ++i) {
            const Point a = c[i], b = c[(i + 1) % c.size()];
            const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y) {
                if (b.y > p.y && cross > 0) ++w;
            } else if (b.y <= p.y && cross < 0) {
                --w;
            }
        }
    return w;
}

inline bool inside(const Outline& o, const Point& p, scene::FillRule rule = scene::FillRule::NonZero) {
    if (!o.closed && o.contours.size() == 1 && o.contours[0].size() == 2) return false;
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
    for (const auto& c : o.contours)
        for (std::size_t i = 0; i + 1 < c.size() + (closed ? 1 : 0); ++i)
            if (segment_distance(p, c[i], c[(i + 1) % c.size()]) <= half) return true;
    return false;
}

// ---- Glyph ink --------------------------------------------------------------------------

struct GlyphInk {
    Outline outline;
    std::vector<Point> samples;  // grid points inside the outline
};

// The outline of each glyph of a run that leaves ink, in device pixels.
inline std::vector<Outline> glyph_outlines(const scene::GlyphRun& run) {
    std::vector<Outline> out;
    for (const auto& g : run.glyphs) {
        const auto shape = scene::glyph_outline(run.font, run.normalized_coords, g.id);
        if (!shape || shape->path.empty()) continue;
        const double k = run.font_size / shape->units_per_em;
        const scene::Affine t = run.transform * scene::Affine::translate(g.x, g.y) *
                                run.glyph_transform.value_or(scene::Affine::identity()) *
                                scene::Affine::scale(k, -k);
        out.push_back(outline(shape->path, t));
        out.back().closed = true;
    }
    return out;
}

// Each glyph of a run that leaves ink, with grid × grid samples over its box
// kept where they fall inside it.
inline std::vector<GlyphInk> glyph_inks(const scene::GlyphRun& run, int grid = 12) {
    std::vector<GlyphInk> out;
    for (auto& glyph : glyph_outlines(run)) {
        GlyphInk ink{std::move(glyph), {}};
        const auto& o = ink.outline;
        for (int i = 0; i < grid; ++i)
            for (int j = 0; j < grid; ++j) {
                const Point p{o.x0 + (o.x1 - o.x0) * (i + 0.5) / grid, o.y0 + (o.y1 - o.y0) * (j + 0.5) / grid};
                if (inside(o, p)) ink.samples.push_back(p);
            }
        if (!ink.samples.empty()) out.push_back(std::move(ink));
    }
    return out;
}

// ---- The check ---------------------------------------------------------------------------

inline bool plain(const scene::BlendMode& b) {
    return b.mix == scene::Mix::Normal && b.compose == scene::Compose::SrcOver;
}

// The least alpha a brush paints with (a gradient by its most transparent stop).
inline double brush_alpha(const scene::Brush& brush) {
    return std::visit(
        [](const auto& b) -> double {
            using T = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<T, scene::Color>) {
                return b.a;
            } else {
                double a = b.stops.empty() ? 0.0 : 1.0;
                for (const auto& s : b.stops) a = std::min<double>(a, s.color.a);
                return a;
            }
        },
        brush);
}

// A later command's paint, as a test of whether it lies on a point.
struct Cover {
    std::function<bool(const Point&)> covers;
    std::vector<std::size_t> clips;  // the clip layers it is drawn under
};

struct Lost {
    std::size_t run = 0;   // index among the checked runs
    std::size_t glyph = 0; // index among the run's inked glyphs
    double fraction = 0;
    std::string why;
    std::size_t command = 0;  // the run's command
    std::size_t cover = 0;    // the last command seen covering it, when covered
};

struct Options {
    double width = 0, height = 0;
    double opaque = 0.5;     // paint at this alpha or more hides what lies beneath
    double tolerance = 0.1;  // a glyph may lose this share of its samples to the frame or to paint
    double crossing = 0.02;  // and this share to another text (edges that touch)
    double faint = 0;        // a checked run painted at a lower alpha cannot be read at all
};

// The glyphs of the runs `is_checked` picks whose samples are lost beyond the
// tolerance: cut by the frame or a clip, covered by later opaque paint, or
// crossed by another text's ink; and every glyph of a run painted fainter
// than `faint` when no checked copy of it (the text a glow or a shadow
// repeats) is painted at `faint` or more.
inline std::vector<Lost> lost_glyphs(const scene::Scene& s, const std::function<bool(std::size_t)>& is_checked,
                                     const Options& opt) {
    struct Layer {
        Outline clip;
        double alpha;
        bool plain;
    };
    std::vector<Layer> layers;
    std::vector<std::size_t> open;  // indices into `layers` of the layers in force
    struct Checked {
        std::vector<GlyphInk> inks;
        std::vector<std::size_t> clips;
        std::size_t command;
        double alpha;  // the layers' alpha times the brush's
    };
    std::vector<Checked> checked;
    std::vector<std::pair<std::size_t, Cover>> covers;  // (command index, paint)
    // Every run opaque enough to hide what it lies on, by the glyphs it reads.
    struct Text {
        std::vector<std::uint32_t> ids;
        std::vector<Outline> glyphs;
        std::size_t command;
    };
    std::vector<Text> texts;
    std::vector<std::vector<std::uint32_t>> checked_ids;

    const auto& commands = s.commands();
    std::size_t glyph_runs = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        double alpha = 1;
        bool all_plain = true;
        for (const auto l : open) alpha *= layers[l].alpha, all_plain = all_plain && layers[l].plain;
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, scene::PushLayer>) {
                    layers.push_back({outline(c.clip, c.transform), c.alpha, plain(c.blend)});
                    open.push_back(layers.size() - 1);
                } else if constexpr (std::is_same_v<T, scene::PopLayer>) {
                    if (!open.empty()) open.pop_back();
                } else if constexpr (std::is_same_v<T, scene::DrawGlyphs>) {
                    std::vector<std::uint32_t> ids;
                    for (const auto& g : c.run.glyphs) ids.push_back(g.id);
                    if (is_checked(glyph_runs++)) {
                        checked.push_back({glyph_inks(c.run), open, i, alpha * brush_alpha(c.run.brush) * c.run.brush_alpha});
                        checked_ids.push_back(ids);
                    }
                    if (all_plain && alpha * brush_alpha(c.run.brush) * c.run.brush_alpha >= opt.opaque)
                        texts.push_back({std::move(ids), glyph_outlines(c.run), i});
                } else if constexpr (std::is_same_v<T, scene::Fill>) {
                    if (all_plain && alpha * brush_alpha(c.brush) >= opt.opaque) {
                        auto o = std::make_shared<Outline>(outline(c.shape, c.transform));
                        const auto rule = c.rule;
                        covers.push_back({i, {[o, rule](const Point& p) { return inside(*o, p, rule); }, open}});
                    }
                } else if constexpr (std::is_same_v<T, scene::StrokeCmd>) {
                    if (all_plain && alpha * brush_alpha(c.brush) >= opt.opaque) {
                        auto o = std::make_shared<Outline>(outline(c.shape, c.transform));
                        const double half = c.style.width / 2 * std::sqrt(std::fabs(c.transform.determinant()));
                        covers.push_back(
                            {i, {[o, half](const Point& p) { return on_edge(*o, p, half, o->closed); }, open}});
                    }
                } else if constexpr (std::is_same_v<T, scene::BlurredRoundedRect>) {
                    if (all_plain && alpha * c.color.a >= opt.opaque && c.std_dev <= 1) {
                        auto o = std::make_shared<Outline>(
                            outline(scene::RoundedRect::make(c.rect, c.radius), c.transform));
                        covers.push_back({i, {[o](const Point& p) { return inside(*o, p); }, open}});
                    }
                }
            },
            commands[i]);
    }

    const auto in_clips = [&](const std::vector<std::size_t>& clips, const Point& p) {
        for (const auto l : clips)
            if (!inside(layers[l].clip, p)) return false;
        return true;
    };
    std::vector<Lost> out;
    for (std::size_t r = 0; r < checked.size(); ++r) {
        const auto& run = checked[r];
        double boldest = 0;
        for (std::size_t k = 0; k < checked.size(); ++k)
            if (checked_ids[k] == checked_ids[r]) boldest = std::max(boldest, checked[k].alpha);
        if (boldest < opt.faint) {
            for (std::size_t g = 0; g < run.inks.size(); ++g) out.push_back({r, g, 1, "fainter than the floor", run.command, 0});
            continue;
        }
        for (std::size_t g = 0; g < run.inks.size(); ++g) {
            std::size_t cut = 0, covered = 0, crossed = 0, last_cover = 0;
            for (const auto& p : run.inks[g].samples) {
                if (p.x < 0 || p.y < 0 || p.x > opt.width || p.y > opt.height || !in_clips(run.clips, p)) {
                    ++cut;
                    continue;
                }
                // Opaque paint drawn between two commands, on p.
                const auto painted = [&](std::size_t after, std::size_t before) {
                    for (const auto& [index, cover] : covers)
                        if (index > after && index < before && cover.covers(p) && in_clips(cover.clips, p)) {
                            if (after == run.command) last_cover = index;
                            return true;
                        }
                    return false;
                };
                if (painted(run.command, commands.size())) {
                    ++covered;
                    continue;
                }
                // A copy of the same text (a glow, a shadow) is part of it.
                bool crossing = false;
                for (const auto& other : texts) {
                    // A text beneath that paint hides is not seen either.
                    if (other.ids == checked_ids[r] || (other.command < run.command && painted(other.command, run.command)))
                        continue;
                    for (const auto& glyph : other.glyphs)
                        if (inside(glyph, p)) {
                            crossing = true;
                            break;
                        }
                    if (crossing) break;
                }
                crossed += crossing;
            }
            const double n = static_cast<double>(run.inks[g].samples.size());
            const char* why = cut + covered > opt.tolerance * n
                                  ? (cut >= covered ? "cut by the frame or a clip" : "covered by later paint")
                              : crossed > opt.crossing * n ? "crossed by other text"
                                                           : nullptr;
            if (why) out.push_back({r, g, (cut + covered + crossed) / n, why, run.command, last_cover});
        }
    }
    return out;
}

// The share of the ink of the run drawn by command `text` that lies on no fill
// among commands [first, last) that `counts` picks: whether a text stands on
// the plate or paper meant to carry it.
inline double share_off(const scene::Scene& s, std::size_t text, std::size_t first, std::size_t last,
                        const std::function<bool(const scene::Fill&)>& counts) {
    const auto& commands = s.commands();
    std::vector<std::pair<Outline, scene::FillRule>> under;
    for (std::size_t i = first; i < last && i < commands.size(); ++i)
        if (const auto* f = std::get_if<scene::Fill>(&commands[i]); f && counts(*f))
            under.emplace_back(outline(f->shape, f->transform), f->rule);
    std::size_t all = 0, off = 0;
    for (const auto& g : glyph_inks(std::get<scene::DrawGlyphs>(commands.at(text)).run))
        for (const auto& p : g.samples) {
            ++all;
            off += std::none_of(under.begin(), under.end(), [&](const auto& u) { return inside(u.first, p, u.second); });
        }
    return all ? static_cast<double>(off) / static_cast<double>(all) : 0.0;
}

}  // namespace component::testing::ink
