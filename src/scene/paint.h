// Paint of the scene: colours, gradient brushes, fill rules, stroke styles and
// layer blend modes.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "scene/geometry.h"

namespace scene {

// sRGB colour, components 0..1, not premultiplied.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    // Channels as n / 255.
    static constexpr Color rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static constexpr Color rgb8(uint8_t r, uint8_t g, uint8_t b) { return rgba8(r, g, b, 255); }
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha multiplied by `factor`.
    constexpr Color multiply_alpha(float factor) const { return {r, g, b, a * factor}; }
    bool operator==(const Color&) const = default;

    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color transparent() { return {0, 0, 0, 0}; }
};

struct ColorStop {
    float offset = 0;
    Color color;
    bool operator==(const ColorStop&) const = default;
};

using ColorStops = std::vector<ColorStop>;

// Gradients extend by padding: beyond the ends the end colours continue.
enum class Extend : uint8_t { Pad };

struct LinearGradient {
    Point start, end;
    ColorStops stops;
    Extend extend = Extend::Pad;
    bool operator==(const LinearGradient&) const = default;
};

// Two-point conical gradient: t = 0 on the start circle, t = 1 on the end circle.
struct RadialGradient {
    Point start_center;
    float start_radius = 0;
    Point end_center;
    float end_radius = 0;
    ColorStops stops;
    Extend extend = Extend::Pad;

    // The common case: one centre, from radius 0 to `radius`.
    static RadialGradient centered(Point c, float radius, ColorStops stops) {
        return {c, 0, c, radius, std::move(stops), Extend::Pad};
    }
    bool operator==(const RadialGradient&) const = default;
};

// Sweep (conic) gradient around `center`: t = 0 at start_angle, t = 1 at
// end_angle, angles in radians measured from +x towards +y.
struct SweepGradient {
    Point center;
    float start_angle = 0, end_angle = 0;
    ColorStops stops;
    Extend extend = Extend::Pad;
    bool operator==(const SweepGradient&) const = default;
};

using Brush = std::variant<Color, LinearGradient, RadialGradient, SweepGradient>;

enum class FillRule : uint8_t { NonZero, EvenOdd };

enum class Join : uint8_t { Miter, Round, Bevel };
enum class Cap : uint8_t { Butt, Square, Round };

struct Stroke {
    double width = 1;
    Join join = Join::Round;
    double miter_limit = 4;
    Cap start_cap = Cap::Round;
    Cap end_cap = Cap::Round;
    // Alternating on/off lengths; empty for a solid line.
    std::vector<double> dashes;
    double dash_offset = 0;

    static Stroke make(double width) { Stroke s; s.width = width; return s; }
    Stroke& with_join(Join j) { join = j; return *this; }
    Stroke& with_caps(Cap c) { start_cap = end_cap = c; return *this; }
    Stroke& with_miter_limit(double m) { miter_limit = m; return *this; }
    Stroke& with_dashes(double offset, std::vector<double> d) { dash_offset = offset; dashes = std::move(d); return *this; }
    bool operator==(const Stroke&) const = default;
};

// Mix modes, with Cb the backdrop and Cs the source colour (per channel, 0..1).
// The separable ones act on each channel alone; the last four on the whole colour.
enum class Mix : uint8_t {
    Normal,      // Cs
    Multiply,    // Cb * Cs
    Screen,      // Cb + Cs - Cb * Cs
    Overlay,     // HardLight(Cs, Cb): the roles of source and backdrop swapped
    Darken,      // min(Cb, Cs)
    Lighten,     // max(Cb, Cs)
    ColorDodge,  // Cb == 0 ? 0 : Cs == 1 ? 1 : min(1, Cb / (1 - Cs))
    ColorBurn,   // Cb == 1 ? 1 : Cs == 0 ? 0 : 1 - min(1, (1 - Cb) / Cs)
    HardLight,   // Cs <= 0.5 ? Multiply(Cb, 2 Cs) : Screen(Cb, 2 Cs - 1)
    SoftLight,   // Cs <= 0.5 ? Cb - (1 - 2 Cs) Cb (1 - Cb) : Cb + (2 Cs - 1)(D(Cb) - Cb),
                 //   D(x) = x <= 0.25 ? ((16 x - 12) x + 4) x : sqrt(x)
    Difference,  // |Cb - Cs|
    Exclusion,   // Cb + Cs - 2 Cb Cs
    Hue,         // SetLum(SetSat(Cs, Sat(Cb)), Lum(Cb))
    Saturation,  // SetLum(SetSat(Cb, Sat(Cs)), Lum(Cb))
    Color,       // SetLum(Cs, Lum(Cb))
    Luminosity,  // SetLum(Cb, Lum(Cs))
    // Lum(C) = 0.3 R + 0.59 G + 0.11 B; Sat(C) = max(C) - min(C); SetLum and
    // SetSat as in the W3C compositing model (clipping back into gamut).
};

// Porter-Duff composition of a layer onto what lies beneath.
enum class Compose : uint8_t {
    Clear, Copy, Dest, SrcOver, DestOver, SrcIn, DestIn, SrcOut, DestOut, SrcAtop, DestAtop, Xor, Plus,
};

struct BlendMode {
    Mix mix = Mix::Normal;
    Compose compose = Compose::SrcOver;

    constexpr BlendMode() = default;
    constexpr BlendMode(Mix m, Compose c = Compose::SrcOver) : mix(m), compose(c) {}
    bool operator==(const BlendMode&) const = default;
};

}  // namespace scene
