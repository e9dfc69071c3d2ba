// The frame pattern the background packs share on top of the kit: the unit
// length, the tempo clock with its beat pulse, 8-bit colour mixing, the pack
// schema (speed and intensity first, then the member's own rows, as data)
// and drawing shorthands with the family's stroke style.
//
//   const frame::Tempo clock = frame::tempo(ctx, speed);
//   const double u = frame::unit(w, h), q = clock.pulse(3);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "component/backgrounds/kit.h"

namespace component::backgrounds::frame {

// ---- Clock and numbers ------------------------------------------------------------

// min(width, height) / 100: the size unit of most members.
double unit(double width, double height);

// x − floor(x).
double fract(double x);
// x modulo m in [0, m), also for negative x; 0 when m is 0 or not a number.
double wrap(double x, double m);

// The tempo clock of one frame.
struct Tempo {
    double frame = 0;   // the frame number
    double fpb = 1;     // frames per beat, at least 1
    double beats = 0;   // frame / fpb, from frame 0 of the song
    double period = 1;  // fpb / max(speed, 0.01) frames

    // fmod(frame, period) / period: 0 on a period's first frame, towards 1.
    double phase() const;
    // (1 − phase)^k: 1 on each period's first frame, decaying towards 0.
    double pulse(double k) const;
};

// The clock of `ctx` with the period of a tempo speed (`speed` unclamped;
// the period divides by max(speed, 0.01)).
Tempo tempo(const DrawCtx& ctx, double speed);

// beats ÷ per: how many turns (or cycles) of `per` beats each have passed.
// 0 when `per` is 0 or the quotient is not finite: a period only an
// unresolved configuration can hold, and then nothing turns.
double turns(double beats, double per);

// x − trunc(x): the fraction that keeps the sign of x.
double fr(double x);

// hash01(127.1 × i + c + 13), summed left to right: element i of the stream
// a Part names by its constant c as written (935.1 is one ulp away from
// 3 × 311.7, so cell_hash(i, 3) is not the same stream).
double element_hash(double i, double c);

// ---- Colour ---------------------------------------------------------------------------

// Per 8-bit channel a + (b − a) × t in single precision, truncated toward
// zero and kept to 0..255; opaque.
scene::Color mix8(const scene::Color& a, const scene::Color& b, double t);
// `c` mixed towards black by f.
scene::Color darken(const scene::Color& c, double f);
// Opaque white.
inline constexpr scene::Color kWhite = scene::Color::white();

// A colour cycling through `palette` as x grows, one pass per unit of x:
// v = n × fract(x) falls between colour k = floor(v) mod n and the next one
// (wrapping to the first), mixed 8-bit by the fraction of v. Black when the
// palette is empty; a non-finite x gives the first colour.
scene::Color palette_cycle(std::span<const scene::Color> palette, double x);

// Whether a mix8 runs its arithmetic in single precision (the default of
// mix8 above) or in double precision.
enum class MixPrecision : std::uint8_t { Single, Double };
// mix8 with its arithmetic in the given precision.
scene::Color mix8(const scene::Color& a, const scene::Color& b, double t, MixPrecision precision);

// The soft_dot glow (colour at qa(a) in the centre, half of it at 40 %, clear
// at the rim) drawn straight through radial_blob: nothing when the radius
// is 0.5 or less.
void soft_blob(scene::Scene& scene, const scene::Color& color, double cx, double cy, double radius, double alpha);

// The standard HSV-to-RGB conversion, each channel × 255 truncated to 8 bits,
// opaque: hue in turns (fract taken), saturation and value kept to 0..1.
scene::Color hsv8(double hue, double saturation, double value);

// ---- What every member reads first -------------------------------------------------

// How a pack reads its two motion settings: whether `intensity` is kept to
// 0..1 and the lowest `speed` it uses (none: as configured).
struct FrameRules {
    bool clamp_intensity = false;
    std::optional<double> speed_floor;
};

// The frame's shape, the two motion settings and the tempo clock.
struct Frame {
    double w = 0, h = 0;    // canvas size
    double cx = 0, cy = 0;  // its centre
    double mn = 0, mx = 0;  // shorter and longer side
    double u = 0;           // unit(): mn / 100
    double diag = 0;        // the diagonal's length
    double speed = 0, intensity = 0;
    Tempo clock;            // tempo(ctx, speed)
    double beats = 0;       // clock.beats: frame / fpb
    double bs = 0;          // beats × speed
};
Frame read_frame(const DrawCtx& ctx, FrameRules rules = {});

// Setting reads by key: a colour, a number, and a count rounded half away
// from zero and kept to lo..hi.
inline scene::Color col(const DrawCtx& ctx, std::string_view key) { return config_color(ctx.config, key); }
inline double number(const DrawCtx& ctx, std::string_view key) { return config_number(ctx.config, key); }
inline std::uint32_t count(const DrawCtx& ctx, std::string_view key, std::uint32_t lo, std::uint32_t hi) {
    return count_rounded(config_number(ctx.config, key), lo, hi);
}
// A count raised to `floor` and truncated, at most `hi`. Members whose count
// has a floor but no ceiling of its own pass the slider's maximum, so a
// setting the schema never resolved cannot ask for a billion elements.
inline std::uint32_t count_floor(const DrawCtx& ctx, std::string_view key, double floor, std::uint32_t hi) {
    return count_at_least(config_number(ctx.config, key), floor, hi);
}

// A number setting kept to lo..hi, not rounded.
double clamped(const DrawCtx& ctx, std::string_view key, double lo, double hi);

// The frame with its tempo clock read out for a pulse of exponent k.
struct Beat {
    Frame f;
    double b = 0;    // song beats: frame ÷ fpb
    double tau = 0;  // tempo beats: b × speed
    double phi = 0;  // phase in the tempo period, 0..1
    double p = 0;    // the tempo pulse (1 − phi)^k
};
Beat read_beat(const DrawCtx& ctx, FrameRules rules, double k);

// ---- Settings ---------------------------------------------------------------------------

// The defaults of the two motion settings every pack member starts with.
struct Motion {
    double intensity = 0;
    double speed = 1;
};

// `speed` "Tempo speed" (0.25 to 4, step 0.25) and `intensity` "Intensity"
// (0 to 1, step 0.05), both in "Motion".
constexpr std::array<FieldRow, 2> motion_rows(Motion defaults) {
    return {{slider_row("speed", "Tempo speed", "Motion", defaults.speed, 0.25, 4, 0.25),
             slider_row("intensity", "Intensity", "Motion", defaults.intensity, 0, 1, 0.05)}};
}

// A pack member's settings: the motion rows, then its own rows in order.
template <std::size_t M>
constexpr std::array<FieldRow, 2 + M> pack_fields(Motion defaults, const FieldRow (&own)[M]) {
    return join(motion_rows(defaults), own);
}

// ---- Drawing shorthands ------------------------------------------------------------------

// A stroke of `width` with round joins and caps, miter limit 4, no dashes.
scene::Stroke round_stroke(double width);

// Fill (non-zero) and stroke under the identity transform, or under `transform`.
void fill(scene::Scene& scene, const scene::Brush& brush, const scene::Shape& shape);
void stroke(scene::Scene& scene, double width, const scene::Brush& brush, const scene::Shape& shape);
void fill(scene::Scene& scene, const scene::Affine& transform, const scene::Brush& brush, const scene::Shape& shape);
void stroke(scene::Scene& scene, const scene::Affine& transform, double width, const scene::Brush& brush,
            const scene::Shape& shape);

// A clip layer over `clip` blended Screen at opacity 1. A member whose
// moving parts cover only part of the frame clips to their bounds: Screen
// over nothing leaves the frame as it is, so the picture is the same and
// the layer's surface is only as large as the parts.
void push_screen(scene::Scene& scene, const scene::Shape& clip);

// `r` widened to whole pixels and kept within the frame (0, 0)–(width, height):
// a clip that is pixel-aligned cuts nothing it holds.
scene::Rect pixel_bounds(const scene::Rect& r, double width, double height);

// The rounded rectangle `r` with every corner radius `radius`, kept to half
// its shorter side so that the corners never overlap.
scene::RoundedRect capsule(const scene::Rect& r, double radius);

// The frame rectangle filled with a radial gradient about the frame's centre
// from `tint` there to `base` at `radius` and beyond (colours as given): the
// faint central glow many members lay over their solid base.
void centre_glow(scene::Scene& scene, const scene::Color& tint, const scene::Color& base, double width,
                 double height, double radius);

// The three-stop band gradient: the rectangle (0, y0)–(width, y1) filled
// with a linear gradient from (0, y0) to (0, y1) in `color` (channels
// quantised), clear at both edges and at qa(peak) half-way: a soft
// horizontal band of light.
void band_fill(scene::Scene& scene, const scene::Color& color, double peak, double width, double y0, double y1);

// Most lines a member draws across the frame in one pass (scanlines and the
// like), whatever the frame's height.
inline constexpr int kMaxLines = 1 << 16;

// Rows of a grid of `columns` cells a side of `cell` over `height`:
// ceil(height ÷ cell), at least 1 and at most 4 × columns. A canvas more than
// four times taller than wide (none a video uses; 9:16 needs 1.78 × columns)
// shows the grid's top part, so that a hair-thin width cannot ask for a
// row per fraction of a pixel.
std::uint32_t grid_rows(double height, double cell, std::uint32_t columns);

// Extends the polyline `path` to `p`: a move to `p` when the path is still
// empty, a line to it after that.
void add_point(scene::Path& path, scene::Point p);

}  // namespace component::backgrounds::frame
