// The linear and radial gradients' pixels along one device row, a chunk of pixel
// centres at a time: the positions are computed in loops the compiler turns
// into vector instructions (this file is built without errno for the square
// root, which changes no result), then looked up in the ramp one by one; or,
// where the processor has AVX2, four positions and eight lookups at a time
// (for concentric circles, whose square roots dominate, eight and sixteen
// with AVX-512).
#pragma once

#include <cstdint>

#include "scene/gradient_ramp.h"
#include "scene/simd_level.h"

namespace scene::detail {

// Brush-space pixel centres of one device row, relative to the gradient's
// start centre: p(x) = (ax (x + 0.5) + sx, ay (x + 0.5) + sy).
struct RowLine {
    double sx, sy, ax, ay;
};

// A linear gradient: ramp.at(ux (x + 0.5) + ru) into row[x] for x in [x0, x1).
void linear_row(double ux, double ru, const GradientRamp& ramp, int x0, int x1, uint32_t* row,
                Simd simd = best_simd());

// Concentric circles: ramp.at(|p| k + k0) into row[x] for x in [x0, x1).
void concentric_row(const RowLine& line, double k, double k0, const GradientRamp& ramp, int x0, int x1,
                    uint32_t* row, Simd simd = widest_simd());

// A two-point conical gradient: the largest t with |p - c(t)| = r(t) and
// r(t) >= 0, c and r moving linearly from the start circle (radius r0) by
// (cdx, cdy) and dr; a = cdx² + cdy² - dr², `flat` when it is about 0.
struct Conical {
    double cdx, cdy, r0, dr, a;
    bool flat;
};
void conical_row(const RowLine& line, const Conical& g, const GradientRamp& ramp, int x0, int x1, uint32_t* row,
                 Simd simd = best_simd());

}  // namespace scene::detail
