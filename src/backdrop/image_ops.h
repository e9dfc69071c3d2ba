// The legibility treatment of a backdrop frame: brightness and box blur, on
// tightly packed RGBA bytes, integer arithmetic, alpha never changed.
#pragma once

#include <cstdint>
#include <span>

namespace backdrop {

// Multiplies R, G and B by `factor`, rounded half away from zero and limited
// to 0..255. A factor within 0.001 of 1 (or NaN) leaves the pixels as they are.
void brighten(std::span<std::uint8_t> rgba, double factor);

// One axis of a box blur of radius `radius` over R, G and B: each output is
// the truncated mean of the 2r + 1 samples around it along the axis, with the
// edge pixels repeated beyond the ends; alpha is copied. Cost per pixel does
// not depend on the radius. A negative radius counts as 0. Does nothing when
// the spans are not both at least 4 x width x height bytes long.
void blur_pass(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination, std::uint32_t width,
               std::uint32_t height, std::int32_t radius, bool horizontal);

}  // namespace backdrop
