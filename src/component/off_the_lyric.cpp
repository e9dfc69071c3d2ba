#include "component/off_the_lyric.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <variant>

#include "component/lyric_area.h"
#include "scene/content_bounds.h"
#include "util/numeric.h"

namespace component {
namespace {

// Sizes tried, in turn: the visual as drawn; the lyric fitted around it; the
// visual made smaller.
constexpr double kAsDrawn[] = {1.0};
constexpr double kLyricSizes[] = {0.9, 0.8, 0.7, 0.6};
constexpr double kVisualSizes[] = {0.8, 0.64, 0.5};
// Points on a full turn of a stroked circle or ellipse, read piece by piece.
constexpr int kTurnPieces = 32;
// The frame's short side kept between the visual and a row.
constexpr double kGapShare = 0.01;
constexpr double kLeastGap = 2;

constexpr scene::Rect kNothing{INFINITY, INFINITY, -INFINITY, -INFINITY};

scene::Rect joined(const scene::Rect& a, const scene::Rect& b) {
    return {num::min(a.x0, b.x0), num::min(a.y0, b.y0), num::max(a.x1, b.x1), num::max(a.y1, b.y1)};
}

scene::Rect cut(const scene::Rect& a, const scene::Rect& b) {
    return {num::max(a.x0, b.x0), num::max(a.y0, b.y0), num::min(a.x1, b.x1), num::min(a.y1, b.y1)};
}

bool holds_area(const scene::Rect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1) && r.x0 < r.x1 &&
           r.y0 < r.y1;
}

scene::Rect grown(const scene::Rect& r, double by) { return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; }

// The device box of a box given in a command's own units.
scene::Rect placed(const scene::Rect& r, const scene::Affine& t) {
    scene::Rect out = kNothing;
    for (const scene::Point p : {scene::Point{r.x0, r.y0}, {r.x1, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}}) {
        const auto d = t.apply(p);
        out = joined(out, {d.x, d.y, d.x, d.y});
    }
    return out;
}

scene::Rect box_of(std::span<const scene::Point> points) {
    scene::Rect out = kNothing;
    for (const auto& p : points) out = joined(out, {p.x, p.y, p.x, p.y});
    return out;
}

// Points around an ellipse, and how far its curve bulges past their chords.
std::vector<scene::Point> around(scene::Point c, double rx, double ry, double turn) {
    std::vector<scene::Point> out;
    for (int i = 0; i <= kTurnPieces; ++i) {
        const double a = 2 * std::numbers::pi * i / kTurnPieces, x = rx * std::cos(a), y = ry * std::sin(a);
        out.push_back({c.x + x * std::cos(turn) - y * std::sin(turn), c.y + x * std::sin(turn) + y * std::cos(turn)});
    }
    return out;
}
double bulge(double r) { return std::fabs(r) * (1 - std::cos(std::numbers::pi / kTurnPieces)); }

// The boxes, in the shape's own units, along which a stroke `reach` wide on
// each side inks the shape: piece by piece along its outline.
void stroked_pieces(const scene::Shape& shape, double reach, std::vector<scene::Rect>& out) {
    const auto chords = [&](std::span<const scene::Point> points, double pad) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            out.push_back(grown(box_of(points.subspan(i, 2)), reach + pad));
    };
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, scene::Rect> || std::is_same_v<S, scene::RoundedRect>) {
                // A rounded corner lies within the corner of its box.
                scene::Rect r;
                if constexpr (std::is_same_v<S, scene::Rect>) r = s.abs();
                else r = s.rect.abs();
                const scene::Point c[] = {{r.x0, r.y0}, {r.x1, r.y0}, {r.x1, r.y1}, {r.x0, r.y1}, {r.x0, r.y0}};
                chords(c, 0);
            } else if constexpr (std::is_same_v<S, scene::Circle>) {
                chords(around(s.center, s.radius, s.radius, 0), bulge(s.radius));
            } else if constexpr (std::is_same_v<S, scene::Ellipse>) {
                chords(around(s.center, s.rx, s.ry, s.rotation), bulge(num::max(std::fabs(s.rx), std::fabs(s.ry))));
            } else if constexpr (std::is_same_v<S, scene::Line>) {
                const scene::Point p[] = {s.p0, s.p1};
                chords(p, 0);
            } else {
                // A curve lies within the box of its end points and controls.
                std::size_t k = 0;
                scene::Point at{}, start{};
                for (const auto verb : s.verbs) {
                    const int n = scene::Path::point_count(verb);
                    if (k + n > s.points.size()) break;
                    if (verb == scene::Path::Verb::Move) {
                        at = start = s.points[k];
                        out.push_back(grown(box_of(std::span(&at, 1)), reach));
                    } else if (verb == scene::Path::Verb::Close) {
                        const scene::Point p[] = {at, start};
                        chords(p, 0);
                        at = start;
                    } else {
                        std::vector<scene::Point> p{at};
                        p.insert(p.end(), s.points.begin() + k, s.points.begin() + k + n);
                        out.push_back(grown(box_of(p), reach));
                        at = p.back();
                    }
                    k += n;
                }
            }
        },
        shape);
}

// The boxes, in the shape's own units, that hold a fill of it: a path by its
// subpaths (a point outside every subpath's box is wound by none).
void filled_pieces(const scene::Shape& shape, std::vector<scene::Rect>& out) {
    const auto* path = std::get_if<scene::Path>(&shape);
    if (!path) {
        out.push_back(scene::shape_bounds(shape));
        return;
    }
    std::size_t k = 0;
    scene::Rect sub = kNothing;
    for (const auto verb : path->verbs) {
        const int n = scene::Path::point_count(verb);
        if (k + n > path->points.size()) break;
        if (verb == scene::Path::Verb::Move && holds_area(sub)) out.push_back(sub), sub = kNothing;
        for (int i = 0; i < n; ++i) sub = joined(sub, {path->points[k + i].x, path->points[k + i].y,
                                                      path->points[k + i].x, path->points[k + i].y});
        k += n;
    }
    if (holds_area(sub)) out.push_back(sub);
}

bool clear_paint(const scene::Brush& brush) {
    const auto* solid = std::get_if<scene::Color>(&brush);
    return solid && !(solid->a > 0);
}

// The least move along one axis: each (piece, row) pair that shares the
// other axis forbids the open interval of moves that brings them within
// `gap`; the answer lies in [lo, hi] (which holds 0) or there is none.
struct Axis {
    double scene::Rect::*a0, scene::Rect::*a1;  // along the move
    double scene::Rect::*b0, scene::Rect::*b1;  // across it
};
constexpr Axis kDown{&scene::Rect::y0, &scene::Rect::y1, &scene::Rect::x0, &scene::Rect::x1};
constexpr Axis kAcross{&scene::Rect::x0, &scene::Rect::x1, &scene::Rect::y0, &scene::Rect::y1};

std::optional<double> least_move(std::span<const scene::Rect> pieces, std::span<const scene::Rect> rows, double gap,
                                 double lo, double hi, const Axis& ax) {
    std::vector<std::pair<double, double>> barred;
    for (const auto& p : pieces)
        for (const auto& r : rows)
            if (p.*ax.b0 < r.*ax.b1 + gap && r.*ax.b0 - gap < p.*ax.b1)
                barred.emplace_back(r.*ax.a0 - gap - p.*ax.a1, r.*ax.a1 + gap - p.*ax.a0);
    std::sort(barred.begin(), barred.end());
    // Joined into disjoint runs, the run that holds 0, if any.
    double from = 0, to = 0;
    bool held = false;
    for (std::size_t i = 0; i < barred.size();) {
        double a = barred[i].first, b = barred[i].second;
        for (++i; i < barred.size() && barred[i].first < b; ++i) b = num::max(b, barred[i].second);
        if (a < 0 && 0 < b) {
            held = true, from = a, to = b;
            break;
        }
    }
    if (!held) return 0.0;
    std::optional<double> best;
    if (from >= lo) best = from;
    if (to <= hi && (!best || to < -*best)) best = to;
    return best;
}

// The boxes, each once: read at many moments of a line's life, most rows and
// most of a visual's parts are the same box again, which bars the same moves.
std::vector<scene::Rect> distinct(std::span<const scene::Rect> boxes) {
    std::vector<scene::Rect> out, odd;
    for (const auto& b : boxes) {
        const bool finite = std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
        (finite ? out : odd).push_back(b);
    }
    const auto key = [](const scene::Rect& r) { return std::tuple(r.x0, r.y0, r.x1, r.y1); };
    std::ranges::sort(out, {}, key);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    out.insert(out.end(), odd.begin(), odd.end());
    return out;
}

double gap_of(std::uint32_t width, std::uint32_t height) {
    return num::max(kGapShare * num::min(width, height), kLeastGap);
}

}  // namespace

std::vector<scene::Rect> drawn_boxes(const scene::Scene& scene) {
    std::vector<scene::Rect> out, own;
    // The box each open layer's content may show in; an empty box for a layer that shows nothing.
    std::vector<scene::Rect> clips;
    const auto shown_in = [&] { return clips.empty() ? scene::Rect{-INFINITY, -INFINITY, INFINITY, INFINITY} : clips.back(); };
    const auto add = [&](const scene::Affine& t) {
        const scene::Rect in = shown_in();
        for (const auto& r : own)
            if (const auto b = cut(placed(r, t), in); holds_area(b)) out.push_back(b);
        own.clear();
    };
    for (const auto& command : scene.commands()) {
        std::visit(
            [&](const auto& c) {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, scene::PushLayer>) {
                    const scene::Rect in = c.alpha > 0 ? cut(placed(scene::shape_bounds(c.clip), c.transform), shown_in())
                                                       : kNothing;
                    clips.push_back(in);
                } else if constexpr (std::is_same_v<C, scene::PopLayer>) {
                    if (!clips.empty()) clips.pop_back();
                } else if constexpr (std::is_same_v<C, scene::Fill>) {
                    if (clear_paint(c.brush)) return;
                    filled_pieces(c.shape, own);
                    add(c.transform);
                } else if constexpr (std::is_same_v<C, scene::StrokeCmd>) {
                    if (clear_paint(c.brush)) return;
                    stroked_pieces(c.shape, std::fabs(c.style.width) / 2 * scene::stroke_reach(c.style), own);
                    add(c.transform);
                } else if constexpr (std::is_same_v<C, scene::DrawGlyphs>) {
                    if (!(c.run.brush_alpha > 0) || clear_paint(c.run.brush)) return;
                    own = glyph_boxes(c.run);
                    add(scene::Affine::identity());
                } else if constexpr (std::is_same_v<C, scene::BlurredRoundedRect>) {
                    if (!(c.color.a > 0)) return;
                    own.push_back(grown(c.rect.abs(), 2 * num::max(c.std_dev, 0.0)));
                    add(c.transform);
                } else if constexpr (std::is_same_v<C, scene::DrawImage>) {
                    if (!(c.alpha > 0)) return;
                    own.push_back({0, 0, static_cast<double>(c.image.width), static_cast<double>(c.image.height)});
                    add(c.transform);
                }
            },
            command);
    }
    return out;
}

std::optional<scene::Affine> move_off(std::span<const scene::Rect> drawn, std::span<const scene::Rect> others,
                                      double width, double height, double gap, std::span<const double> sizes) {
    std::vector<scene::Rect> pieces;
    for (const auto& p : drawn)
        if (!(p.x0 <= 0 && p.y0 <= 0 && p.x1 >= width && p.y1 >= height)) pieces.push_back(p);
    if (pieces.empty() || others.empty()) return scene::Affine::identity();
    scene::Rect all = kNothing;
    for (const auto& p : pieces) all = joined(all, p);
    // Where the boxes may go: the frame, or as far past it as they already were.
    const scene::Rect room{num::min(0.0, all.x0), num::min(0.0, all.y0), num::max(width, all.x1),
                           num::max(height, all.y1)};
    const scene::Point middle{(all.x0 + all.x1) / 2, (all.y0 + all.y1) / 2};

    std::vector<scene::Rect> sized(pieces.size());
    for (const double k : sizes) {
        const scene::Affine size = scene::Affine::translate(middle.x, middle.y) * scene::Affine::scale(k) *
                                   scene::Affine::translate(-middle.x, -middle.y);
        for (std::size_t i = 0; i < pieces.size(); ++i) sized[i] = placed(pieces[i], size);
        const scene::Rect now = placed(all, size);
        const auto down = least_move(sized, others, gap, room.y0 - now.y0, room.y1 - now.y1, kDown);
        const auto across = least_move(sized, others, gap, room.x0 - now.x0, room.x1 - now.x1, kAcross);
        if (down && (!across || std::fabs(*down) <= std::fabs(*across)))
            return scene::Affine::translate(0, *down) * size;
        if (across) return scene::Affine::translate(*across, 0) * size;
    }
    return std::nullopt;
}

SharedFrame share_frame(std::span<const scene::Rect> all_rows, std::span<const scene::Rect> all_visual,
                        std::uint32_t width, std::uint32_t height) {
    const auto rows = distinct(all_rows), visual = distinct(all_visual);
    const double gap = gap_of(width, height);
    const double w = width, h = height;
    if (const auto moved = move_off(visual, rows, w, h, gap, kAsDrawn)) return {scene::Affine::identity(), *moved};
    if (const auto fitted = move_off(rows, visual, w, h, gap, kLyricSizes)) return {*fitted, scene::Affine::identity()};
    if (const auto smaller = move_off(visual, rows, w, h, gap, kVisualSizes)) return {scene::Affine::identity(), *smaller};
    return {scene::Affine::identity(), scene::Affine::identity(), true};
}

bool kept_apart(std::span<const scene::Rect> rows, std::span<const scene::Rect> visual, const SharedFrame& shared,
                std::uint32_t width, std::uint32_t height) {
    if (shared.visual_beneath) return true;
    std::vector<scene::Rect> placed_rows, placed_visual;
    for (const auto& r : rows) placed_rows.push_back(placed(r, shared.lyric));
    for (const auto& v : visual) placed_visual.push_back(placed(v, shared.visual));
    const auto still = move_off(placed_visual, placed_rows, width, height, gap_of(width, height), kAsDrawn);
    return still && *still == scene::Affine::identity();
}

}  // namespace component
