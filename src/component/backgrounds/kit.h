// What every background shares: the beat clock and pulse, the sine hash,
// configuration reads, 8-bit colour quantisation, slider counts, the Screen
// light layer, and the drawing kit (full-frame gradients, soft glows, radial
// discs and the vignette).
//
// A typical background:
//
//   if (ctx.empty_canvas()) return;
//   const double w = ctx.width, h = ctx.height;
//   const scene::Color base = backgrounds::config_color(ctx.config, "baseColor");
//   bg_kit::fill_v_gradient(scene, base, backgrounds::config_color(ctx.config, "deepColor"), w, h);
//   backgrounds::push_screen_layer(scene, w, h);
//   const double pulse = backgrounds::beat_pulse(ctx.frame, backgrounds::fpb(ctx.frames_per_beat), 4);
//   bg_kit::soft_dot(scene, glow, w / 2, h / 2, 0.2 * w, 0.5 + 0.5 * pulse);
//   scene.pop_layer();
//   backgrounds::vignette(scene, base, w, h, 0.7);
//
// Everything is pure: it reads its arguments and appends to the scene it is given.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "component/config_read.h"
#include "component/context.h"
#include "component/member.h"
#include "scene/scene.h"

namespace component::backgrounds {

// ---- Beat clock ------------------------------------------------------------------

// Frames per beat raised to at least 1 (NaN counts as 1).
double fpb(float frames_per_beat);

// Beats since frame 0, a real number: frame / fpb.
double beats(std::uint32_t frame, float frames_per_beat);

// Tempo period of a `speed` setting: fpb / max(speed, floor) frames, so a
// higher speed pulses faster. `floor` is the member's lowest speed (0.25 in
// the audio pack, 0.01 in matrix rain).
double tempo_period(float frames_per_beat, double speed, double floor);

// (1 − fmod(frame, period) / period)^k: 1 on the first frame of each period,
// decaying towards 0 before the next.
double beat_pulse(double frame, double period, double k);

// ---- Pseudo-random detail ------------------------------------------------------------

using component::hash01;

// hash01(x × 127.1 + y × 311.7 + 13): element (or whole beat) x of the
// independent stream y.
double cell_hash(double x, double y);

// ---- Colour ---------------------------------------------------------------------------

// A channel as n / 255 with n = min(floor(c × 255 + 0.5), 255) in single
// precision; negative or NaN gives 0.
float q8(float c);

// An opacity as n / 255 with n = round(clamp(x, 0, 1) × 255), halves away
// from zero; NaN gives 0.
float qa(double x);

// `color` with its channels re-quantised and its own alpha replaced by qa(alpha).
scene::Color at_alpha(const scene::Color& color, double alpha);

// ---- Configuration -----------------------------------------------------------------------

// Reads of a resolved configuration, shared by every family.
using component::config_color;
using component::config_flag;
using component::config_number;
using component::config_text;

// A slider as a count, rounded half away from zero then kept to lo..hi.
inline std::uint32_t count_rounded(double value, std::uint32_t lo, std::uint32_t hi) {
    return rounded_count(value, lo, hi);
}
// A slider as a count, raised to `min` then truncated (saturating), at most
// `hi`. A Part that sets no maximum still needs one for unresolved
// settings: pass kMaxCount.
std::uint32_t count_at_least(double value, double min,
                             std::uint32_t hi = std::numeric_limits<std::uint32_t>::max());

// ---- Drawing ---------------------------------------------------------------------------------

// Fills the frame rectangle (0, 0)–(width, height) with `brush` under the
// identity transform, non-zero rule, no brush transform.
void fill_frame(scene::Scene& scene, const scene::Brush& brush, double width, double height);

// The light layer: a clip of the frame rectangle under the identity
// transform, mix Screen composed source-over, opacity 1. Pop it before the vignette.
void push_screen_layer(scene::Scene& scene, double width, double height);

// Fills the square around (cx, cy) with a radial gradient from radius 0 to
// `radius` carrying `stops` as given (padded beyond). Nothing when the radius
// is 0.5 or less, or NaN.
void radial_blob(scene::Scene& scene, std::span<const scene::ColorStop> stops, double cx, double cy, double radius);

// Edge darkening: clear within 55 % of R = 0.72 × max(width, height) from the
// centre, then ramping to `color` (its alpha ignored, channels quantised) at
// qa(min(strength, 1)) at R and beyond. Nothing when the strength is 0 or
// less, or NaN.
void vignette(scene::Scene& scene, const scene::Color& color, double width, double height, double strength);

namespace bg_kit {

// The frame rectangle filled solid with `top`, then with a vertical linear
// gradient from `top` to `bottom` (colours unchanged, so a translucent top
// shows through).
void fill_v_gradient(scene::Scene& scene, const scene::Color& top, const scene::Color& bottom, double width,
                     double height);

// The same with the gradient from the top-left corner to the bottom-right.
void fill_diag_gradient(scene::Scene& scene, const scene::Color& first, const scene::Color& second, double width,
                        double height);

// A soft round glow through radial_blob: `color` (alpha ignored, channels
// quantised) at qa(opacity) in the centre, half of it at 40 % of the radius,
// transparent at the rim. Nothing when the radius is 0.3 or less, or NaN.
void soft_dot(scene::Scene& scene, const scene::Color& color, double cx, double cy, double radius, double opacity);

}  // namespace bg_kit

}  // namespace component::backgrounds
