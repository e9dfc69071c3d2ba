// Checks on a recorded scene shared by the component tests: every number
// finite, layers balanced.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "scene/scene.h"

namespace component::testing {

// Names the first non-finite number of the scene ("command 3: transform"),
// or nothing when every number is finite.
class FiniteCheck {
public:
    // Visits the commands in order with a fresh checker, so no state carries over between calls.
    // The result names the first bad number in the order the checks run, which is not always the
    // order of the fields in the types.
    static std::optional<std::string> first_non_finite(const scene::Scene& s) {
        FiniteCheck c;
        // A bad number ends the walk after its own command. The rest of that command is still
        // visited, but num() ignores it.
        for (std::size_t i = 0; i < s.commands().size() && !c.bad_; ++i) {
            c.index_ = i;
            // Overload resolution picks the check, so a command type that fits no command()
            // overload stops the build instead of going unchecked.
            std::visit([&](const auto& cmd) { c.command(cmd); }, s.commands()[i]);
        }
        return c.bad_;
    }

private:
    // The funnel for every number: NaN and both infinities fail, and only the first failure is
    // kept. A float widens to double without change, so a float NaN is caught here too. A bad x in
    // the first command's glyphs gives "command 0: glyph position".
    void num(double v, const char* what) {
        if (!bad_ && !std::isfinite(v)) bad_ = "command " + std::to_string(index_) + ": " + what;
    }
    void point(const scene::Point& p, const char* what) { num(p.x, what), num(p.y, what); }
    void affine(const scene::Affine& a, const char* what) {
        for (double v : {a.a, a.b, a.c, a.d, a.e, a.f}) num(v, what);
    }
    // An absent transform holds no numbers and passes.
    void affine(const std::optional<scene::Affine>& a, const char* what) {
        if (a) affine(*a, what);
    }
    void color(const scene::Color& c) {
        for (float v : {c.r, c.g, c.b, c.a}) num(v, "colour");
    }
    void stops(const scene::ColorStops& stops) {
        // A bad colour inside a stop is reported as "colour", not as "stop offset".
        for (const auto& s : stops) num(s.offset, "stop offset"), color(s.color);
    }
    void rect(const scene::Rect& r, const char* what) {
        for (double v : {r.x0, r.y0, r.x1, r.y1}) num(v, what);
    }
    void brush(const scene::Brush& b) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, scene::Color>) {
                    color(v);
                } else if constexpr (std::is_same_v<T, scene::LinearGradient>) {
                    point(v.start, "gradient"), point(v.end, "gradient"), stops(v.stops);
                } else if constexpr (std::is_same_v<T, scene::RadialGradient>) {
                    point(v.start_center, "gradient"), point(v.end_center, "gradient");
                    num(v.start_radius, "gradient"), num(v.end_radius, "gradient"), stops(v.stops);
                } else {
                    // Takes whatever brush is not named above; one without a centre, two angles
                    // and stops would not compile here.
                    point(v.center, "gradient"), num(v.start_angle, "gradient"), num(v.end_angle, "gradient");
                    stops(v.stops);
                }
            },
            b);
    }
    void shape(const scene::Shape& s) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, scene::Rect>) {
                    rect(v, "shape");
                } else if constexpr (std::is_same_v<T, scene::RoundedRect>) {
                    rect(v.rect, "shape");
                    // Radii have their own label, so a bad corner can be told from a bad box,
                    // which reads "shape".
                    for (double r : {v.radii.top_left, v.radii.top_right, v.radii.bottom_right, v.radii.bottom_left})
                        num(r, "corner radius");
                } else if constexpr (std::is_same_v<T, scene::Circle>) {
                    point(v.center, "shape"), num(v.radius, "shape");
                } else if constexpr (std::is_same_v<T, scene::Ellipse>) {
                    point(v.center, "shape"), num(v.rx, "shape"), num(v.ry, "shape"), num(v.rotation, "shape");
                } else if constexpr (std::is_same_v<T, scene::Line>) {
                    point(v.p0, "shape"), point(v.p1, "shape");
                } else {
                    // The remaining shape is read as a list of points; an empty one passes.
                    for (const auto& p : v.points) point(p, "path point");
                }
            },
            s);
    }

    // The order decides the label: with NaN in both the transform and the shape, the report says
    // "transform".
    void command(const scene::Fill& f) {
        affine(f.transform, "transform"), brush(f.brush), affine(f.brush_transform, "brush transform"), shape(f.shape);
    }
    void command(const scene::StrokeCmd& s) {
        // The dash offset and the dash lengths share the label "dash".
        num(s.style.width, "stroke width"), num(s.style.miter_limit, "miter limit"), num(s.style.dash_offset, "dash");
        for (double d : s.style.dashes) num(d, "dash");
        affine(s.transform, "transform"), brush(s.brush), affine(s.brush_transform, "brush transform"), shape(s.shape);
    }
    void command(const scene::PushLayer& l) { num(l.alpha, "layer alpha"), affine(l.transform, "transform"), shape(l.clip); }
    // Has no numbers, but the overload must exist for the visit to compile.
    void command(const scene::PopLayer&) {}
    void command(const scene::DrawGlyphs& g) {
        num(g.run.font_size, "font size"), num(g.run.brush_alpha, "brush alpha");
        for (float c : g.run.normalized_coords) num(c, "variation");
        affine(g.run.transform, "transform"), affine(g.run.glyph_transform, "glyph transform"), brush(g.run.brush);
        // The label gives no glyph index, so any bad glyph of a run reads the same.
        for (const auto& glyph : g.run.glyphs) num(glyph.x, "glyph position"), num(glyph.y, "glyph position");
    }
    void command(const scene::BlurredRoundedRect& b) {
        affine(b.transform, "transform"), rect(b.rect, "rect"), color(b.color);
        num(b.radius, "radius"), num(b.std_dev, "deviation");
    }
    void command(const scene::DrawImage& i) { affine(i.transform, "transform"), num(i.alpha, "image alpha"); }

    // Set before each visit, as num() puts it into the message.
    std::size_t index_ = 0;
    // Both the result and the stop signal of the walk; never overwritten once set.
    std::optional<std::string> bad_;
};

inline std::optional<std::string> first_non_finite(const scene::Scene& s) {
    return FiniteCheck::first_non_finite(s);
}

// Every pop closes an open layer and every layer is closed at the end.
inline bool layers_balanced(const scene::Scene& s) {
    // Signed, because a pop with nothing open takes it to -1.
    long depth = 0;
    for (const auto& cmd : s.commands()) {
        if (std::holds_alternative<scene::PushLayer>(cmd)) ++depth;
        // The decrement runs only for a pop. Pop then push fails here at -1, although the sum
        // would come back to 0.
        if (std::holds_alternative<scene::PopLayer>(cmd) && --depth < 0) return false;
    }
    // Above zero means a layer was left open. An empty scene stays at 0 and passes.
    return depth == 0;
}

}  // namespace component::testing
