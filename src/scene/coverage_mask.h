// Solid shapes composited from their coverage. Cairo composites a
// translucent solid fill or stroke through pixman one call per row and run,
// and on long thin shapes (lines and bands across the frame, rings) and
// large curved ones those calls cost more than the rasterising. Here cairo
// rasterises the shape's coverage alone, into an 8-bit buffer this thread
// keeps all zero, and the colour is composited from it with cairo's own
// arithmetic (`fill_row`) over only the runs the shape can reach, which are
// then cleared again.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>

#include "scene/blur_mask.h"
#include "scene/cairo_support.h"

namespace scene::detail {

// The clip of `cr` when it is one whole-pixel box with pixels in it.
std::optional<PixelBox> one_whole_pixel_box(cairo_t* cr);

class CoverageMask {
public:
    CoverageMask() = default;
    CoverageMask(const CoverageMask&) = delete;
    CoverageMask& operator=(const CoverageMask&) = delete;
    ~CoverageMask();

    // Readies this thread's buffer as a mirror of the target of `cr`: the
    // same size and place, under the same clip `box` (its one_whole_pixel_box:
    // cairo cuts an outline at a clip that does not hold it, and that moves
    // its coverage a little), with its tolerance and antialiasing. False
    // where that does not apply: the target not pixels in memory, a buffer
    // over a 4K frame's. Once open, the target counts as drawn: cairo no
    // longer takes it for clear.
    bool open(cairo_t* cr, PixelBox box);

    // The clip's pixels: every coverage lies within them.
    PixelBox clip() const { return clip_; }

    // Where the coverage is drawn, in opaque white on the target's device
    // space. Every pixel it covers must then be composited.
    cairo_t* context() const { return context_; }

    // Composites `pixel` onto columns x0 to x1 of row y (within the clip)
    // from the coverage, and clears those bytes. The first call ends the
    // drawing.
    void composite(uint32_t pixel, int y, int x0, int x1);

private:
    void end_drawing();
    // The coverage byte of device pixel (x, y).
    uint8_t* coverage_at(int x, int y) const;

    cairo_surface_t* target_ = nullptr;
    Pixels dst_;
    PixelBox clip_;
    uint8_t* bytes_ = nullptr;
    int stride_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* context_ = nullptr;
};

}  // namespace scene::detail
