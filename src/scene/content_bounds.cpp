/*
 * Works out which device pixels the content of each layer in a command list can touch. A command's
 * shape becomes a user-space box, widened for strokes, which device_pixels carries through the
 * transform and rounds outwards; layer_contents unites these boxes on a stack of open layers. Two
 * results must be kept apart throughout: an empty box means nothing is touched, while no value
 * means the extent is unknown and the whole layer has to be assumed.
 */
#include "scene/content_bounds.h"

#include <cmath>
#include <numbers>

#include "util/numeric.h"

namespace scene {
namespace {

// Device bounds grow by this many pixels beyond the rounded-out box, against
// anti-aliasing that reaches a hair further than the geometry.
constexpr int kMargin = 2;
// Coordinates beyond this are treated as unbounded (saturated pixel boxes
// would overflow their widths).
constexpr double kFar = 1 << 28;

struct Box {
    // Starts inside out, so the first point sets both corners. A box given no points stays that
    // way, even when grown by a finite radius, and device_pixels reads it as empty.
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;

    void add(Point p) {
        x0 = num::min(x0, p.x);
        y0 = num::min(y0, p.y);
        x1 = num::max(x1, p.x);
        y1 = num::max(y1, p.y);
    }
    Box grown(double r) const { return {x0 - r, y0 - r, x1 + r, y1 + r}; }
};

Box shape_box(const Shape& shape) {
    Box b;
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, Rect>) {
                b.add({s.x0, s.y0});
                b.add({s.x1, s.y1});
            } else if constexpr (std::is_same_v<S, RoundedRect>) {
                b.add({s.rect.x0, s.rect.y0});
                b.add({s.rect.x1, s.rect.y1});
            } else if constexpr (std::is_same_v<S, Circle>) {
                const double r = std::fabs(s.radius);
                b.add({s.center.x - r, s.center.y - r});
                b.add({s.center.x + r, s.center.y + r});
            } else if constexpr (std::is_same_v<S, Ellipse>) {
                // The larger radius in both directions holds the ellipse however it is turned;
                // radii 10 and 4 give a box 20 by 20.
                const double r = num::max(std::fabs(s.rx), std::fabs(s.ry));
                b.add({s.center.x - r, s.center.y - r});
                b.add({s.center.x + r, s.center.y + r});
            } else if constexpr (std::is_same_v<S, Line>) {
                b.add(s.p0);
                b.add(s.p1);
            } else {
                for (const Point& p : s.points) b.add(p);
            }
        },
        shape);
    return b;
}

// The pixels holding user-space box `b` placed by `t`; nothing when a
// number is not finite or too far out.
std::optional<PixelBox> device_pixels(const Box& b, const Affine& t) {
    if (!(b.x0 <= b.x1) || !(b.y0 <= b.y1)) return PixelBox{};  // no points
    Box d;
    for (const Point p : {Point{b.x0, b.y0}, Point{b.x1, b.y0}, Point{b.x0, b.y1}, Point{b.x1, b.y1}})
        d.add(t.apply(p));
    for (double v : {d.x0, d.y0, d.x1, d.y1})
        if (!std::isfinite(v) || std::fabs(v) > kFar) return std::nullopt;
    // All four corners were needed because the transform may turn the box: a 10 by 10 square at
    // the origin turned 45 degrees spans x -7.07 to 7.07 and y 0 to 14.14, which gives pixels -10
    // to 10 and -2 to 17.
    return PixelBox{num::sat<int>(std::floor(d.x0)) - kMargin, num::sat<int>(std::floor(d.y0)) - kMargin,
                    num::sat<int>(std::ceil(d.x1)) + kMargin, num::sat<int>(std::ceil(d.y1)) + kMargin};
}

void unite(PixelBox& into, const PixelBox& b) {
    // The corners of an empty box mean nothing and would stretch the union towards them.
    if (b.empty()) return;
    if (into.empty()) {
        into = b;
        return;
    }
    into = {num::min(into.x0, b.x0), num::min(into.y0, b.y0), num::max(into.x1, b.x1), num::max(into.y1, b.y1)};
}

}  // namespace

// In multiples of half the stroke's width. A miter tip lies at most the miter limit away from its
// joint, and the corner of a square cap lies at the diagonal, the square root of 2. Width 10 with
// miter limit 4 therefore reaches 5 * 4 = 20.
double stroke_reach(const Stroke& s) {
    double reach = 1;
    if (s.join == Join::Miter) reach = num::max(reach, s.miter_limit);
    if (s.start_cap == Cap::Square || s.end_cap == Cap::Square) reach = num::max(reach, std::numbers::sqrt2);
    return reach;
}

// A shape with no points gives an inverted rectangle with infinite corners.
Rect shape_bounds(const Shape& shape) {
    const Box b = shape_box(shape);
    return {b.x0, b.y0, b.x1, b.y1};
}

bool transparent_keeps_backdrop(BlendMode blend) {
    // Every mix mode composites source-over (cairo's blend operators).
    if (blend.mix != Mix::Normal) return true;
    switch (blend.compose) {
        case Compose::SrcOver: case Compose::DestOver: case Compose::SrcAtop: case Compose::DestOut:
        case Compose::Xor: case Compose::Plus: case Compose::Dest:
            return true;
        // A transparent source clears the backdrop under these, as DestIn multiplies it by a
        // source alpha of 0, so pixels outside the content change too.
        case Compose::Clear: case Compose::Copy: case Compose::SrcIn: case Compose::DestIn: case Compose::SrcOut:
        case Compose::DestAtop:
            return false;
    }
    return false;
}

namespace {

// Pixels one command can touch; nothing when they cannot be bounded.
std::optional<PixelBox> command_pixels(const Command& c) {
    if (const auto* f = std::get_if<Fill>(&c)) return device_pixels(shape_box(f->shape), f->transform);
    if (const auto* s = std::get_if<StrokeCmd>(&c)) {
        const double r = std::fabs(s->style.width) / 2 * stroke_reach(s->style);
        return device_pixels(shape_box(s->shape).grown(r), s->transform);
    }
    // A layer shows nothing outside its clip.
    if (const auto* l = std::get_if<PushLayer>(&c)) return device_pixels(shape_box(l->clip), l->transform);
    if (const auto* r = std::get_if<BlurredRoundedRect>(&c)) {
        auto b = device_pixels(shape_box(r->rect), r->transform);
        if (!b) return std::nullopt;
        const PixelBox blur = blurred_rrect_bounds(r->transform, r->rect, r->std_dev);
        // The blur's bounds did not come through device_pixels, so they get the margin here.
        unite(*b, {blur.x0 - kMargin, blur.y0 - kMargin, blur.x1 + kMargin, blur.y1 + kMargin});
        return b;
    }
    if (const auto* im = std::get_if<DrawImage>(&c))
        return device_pixels(Box{0, 0, static_cast<double>(im->image.width), static_cast<double>(im->image.height)},
                             im->transform);
    return std::nullopt;  // a glyph run
}

}  // namespace

std::vector<std::optional<PixelBox>> layer_contents(const std::vector<Command>& commands) {
    std::vector<std::optional<PixelBox>> out(commands.size());
    // Open layers, innermost last: their index and content so far.
    std::vector<std::pair<size_t, std::optional<PixelBox>>> open;
    // Only the innermost open layer takes the command. Once its content is unknown it stays so,
    // whatever follows.
    const auto add = [&](const Command& c) {
        if (open.empty()) return;
        auto& content = open.back().second;
        if (!content) return;
        const auto b = command_pixels(c);
        if (b)
            unite(*content, *b);
        else
            content.reset();
    };
    for (size_t i = 0; i < commands.size(); ++i) {
        const Command& c = commands[i];
        if (std::holds_alternative<PopLayer>(c)) {
            if (open.empty()) continue;
            out[open.back().first] = open.back().second;
            open.pop_back();
            continue;
        }
        // Added before the layer opens, so that a nested layer counts in its parent by its clip
        // box. Its own contents are then never passed up.
        add(c);
        if (std::holds_alternative<PushLayer>(c)) open.push_back({i, PixelBox{}});
    }
    // Layers left open at the end still report what they gathered; entries for other commands stay
    // without a value.
    for (const auto& [index, content] : open) out[index] = content;
    return out;
}

}  // namespace scene
