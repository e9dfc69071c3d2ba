// The coverage of a rounded rectangle convolved with a Gaussian, computed
// analytically: exact error-function integrals across x, and across y for
// the straight middle part; the rounded ends are cut into thin slabs whose
// spans are integrated the same way. Evaluated at device pixel centres, so a
// pixel's value depends only on its position (bands agree with whole frames).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scene/geometry.h"
#include "scene/replay_path.h"

namespace scene {

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Device pixels that can hold visible coverage of the blurred shape placed by
// `transform` (the shape widened by four deviations).
PixelBox blurred_rrect_bounds(const Affine& transform, const Rect& rect, double std_dev);

// 8-bit coverage of the pixels of `box`, rows of box.width() bytes. Large
// deviations are evaluated on a coarser grid (aligned to the device origin)
// and interpolated. Requires std_dev > 0 and an invertible transform.
std::vector<uint8_t> blurred_rrect_mask(const Affine& transform, const Rect& rect, double radius, double std_dev,
                                        PixelBox box);
// The same, written to `out` with rows `stride` bytes apart.
void blurred_rrect_mask(const Affine& transform, const Rect& rect, double radius, double std_dev, PixelBox box,
                        uint8_t* out, size_t stride, ReplayPath path = ReplayPath::Fast);

// The exact-model coverage at one point of shape space (for tests).
double blurred_rrect_coverage(const Rect& rect, double radius, double std_dev, Point p);

}  // namespace scene
