// The clip of a replay while it is one axis-aligned box, kept as the
// rectangles it was clipped to. Cairo holds such a clip as a box in fixed
// point, but hands out a clip only as whole pixels; knowing the rectangles
// lets a layer repeat the clip exactly in a context of its own, and lets a
// kernel composite the pixels the box covers wholly while cairo does the
// few it cuts.
#pragma once

#include <cairo.h>

#include <optional>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/geometry.h"

namespace scene::detail {

// Pixels a box clip touches, and those it covers wholly (a part of `outer`,
// empty at its corner when no pixel is whole).
struct ClipPixels {
    PixelBox outer, inner;
};

class BoxClip {
public:
    // The clip of `cr` when it is one whole-pixel rectangle (a band, the
    // whole surface); otherwise not a box.
    static BoxClip of(cairo_t* cr);

    // Narrowed as cairo_clip narrows it by `shape` drawn under `transform`:
    // still a box only for a rectangle under a transform that keeps the axes.
    void narrow(const Affine& transform, const Shape& shape);
    // No longer known to be a box.
    void forget() { box_ = false; }
    bool is_box() const { return box_; }

    // The pixels of the box, as cairo's rasteriser sees them.
    std::optional<ClipPixels> pixels() const;
    // Clips `cr` alike, rectangle by rectangle (with the same fixed-point
    // rounding as the first time). False, with `cr` unchanged, when the clip
    // is not a box.
    bool apply(cairo_t* cr) const;

private:
    struct Clipped {
        Affine transform;
        Rect rect;
    };
    bool box_ = false;
    std::vector<Clipped> rects_;
};

}  // namespace scene::detail
