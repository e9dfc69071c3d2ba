/*
 * Turns a recorded command into one line of text: a visitor picks the overload for the command's
 * kind, which joins the texts that the `of` helpers give for its transform, shape and brush.
 * Numbers are rounded by printf formats and some fields are left out, such as the fill rule and
 * the glyph positions, so equal text does not mean equal commands.
 */
#include "scene/scene_dump.h"

#include <cstdio>
#include <string>

#include "scene/content_bounds.h"

namespace scene {
namespace {

// The arguments go through C varargs, so pass only what printf takes: numbers and C strings, not
// std::string. Floats widen to double, which lets %g serve both. Text beyond 255 characters is
// cut.
std::string format(const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

std::string of(const Affine& t) {
    // The test is exact while the numbers below are rounded, so a map that is off by 1e-9 still
    // prints its six numbers instead of "id".
    if (t == Affine{}) return "id";
    return format("[%g %g %g %g %g %g]", t.a, t.b, t.c, t.d, t.e, t.f);
}

std::string of(const Rect& r) { return format("(%g,%g)-(%g,%g)", r.x0, r.y0, r.x1, r.y1); }

std::string of(const Color& c) { return format("rgba(%.3g,%.3g,%.3g,%.3g)", c.r, c.g, c.b, c.a); }

std::string of(const Shape& s) {
    struct Describe {
        std::string operator()(const Rect& r) const { return "rect" + of(r); }
        std::string operator()(const RoundedRect& r) const { return "rrect" + of(r.rect); }
        std::string operator()(const Circle& c) const {
            return format("circle(%g,%g r=%g)", c.center.x, c.center.y, c.radius);
        }
        std::string operator()(const Ellipse& e) const {
            return format("ellipse(%g,%g %gx%g)", e.center.x, e.center.y, e.rx, e.ry);
        }
        std::string operator()(const Line& l) const {
            return format("line(%g,%g)-(%g,%g)", l.p0.x, l.p0.y, l.p1.x, l.p1.y);
        }
        std::string operator()(const Path& p) const {
            // shape_bounds takes the variant, so the path is copied into a Shape first, points and
            // all.
            return format("path(verbs=%zu ", p.verbs.size()) + of(shape_bounds(Shape{p})) + ")";
        }
    };
    return std::visit(Describe{}, s);
}

std::string of(const Brush& b) {
    if (const Color* c = std::get_if<Color>(&b)) return of(*c);
    if (std::holds_alternative<LinearGradient>(b)) return "linear";
    if (const auto* r = std::get_if<RadialGradient>(&b))
        return format("radial(%g,%g r=%g..%g stops=%zu)", r->end_center.x, r->end_center.y, r->start_radius, r->end_radius,
                      r->stops.size());
    // Whatever the tests above did not match ends here, so a new brush kind needs its own test
    // before this line.
    return "sweep";
}

const char* of(Join j) { return j == Join::Miter ? "miter" : j == Join::Round ? "round" : "bevel"; }
const char* of(Cap c) { return c == Cap::Butt ? "butt" : c == Cap::Round ? "round" : "square"; }

struct Describe {
    std::string operator()(const Fill& c) const {
        return "fill " + of(c.transform) + " " + of(c.shape) + " " + of(c.brush) + (c.brush_transform ? " bt" : "");
    }
    std::string operator()(const StrokeCmd& c) const {
        // Only the start cap is printed, so strokes that differ just in their end cap give the
        // same text.
        return format("stroke w=%g join=%s cap=%s dashes=%zu ", c.style.width, of(c.style.join),
                      of(c.style.start_cap), c.style.dashes.size()) +
               of(c.transform) + " " + of(c.shape) + " " + of(c.brush);
    }
    std::string operator()(const PushLayer& c) const {
        // The blend enums print as their numeric values, cast to int to match %d.
        return format("push mix=%d compose=%d alpha=%g ", static_cast<int>(c.blend.mix),
                      static_cast<int>(c.blend.compose), c.alpha) +
               of(c.transform) + " " + of(c.clip);
    }
    std::string operator()(const PopLayer&) const { return "pop"; }
    std::string operator()(const DrawGlyphs& c) const {
        return format("glyphs n=%zu size=%g ", c.run.glyphs.size(), c.run.font_size) + of(c.run.transform) + " " +
               of(c.run.brush);
    }
    std::string operator()(const BlurredRoundedRect& c) const {
        return format("blurred sd=%g r=%g ", c.std_dev, c.radius) + of(c.transform) + " " + of(c.rect) + " " +
               of(c.color);
    }
    std::string operator()(const DrawImage& c) const {
        return format("image %ux%u alpha=%g ", c.image.width, c.image.height, c.alpha) + of(c.transform);
    }
};

}  // namespace

std::string describe(const Command& command) { return std::visit(Describe{}, command); }

}  // namespace scene
