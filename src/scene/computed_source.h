// Gradients and images computed in device space. Each pixel depends only on
// its own position, which keeps band replay identical to whole-frame replay
// (cairo's own transformed sources are placed relative to the centre of each
// operation's extents, which a band boundary moves). Sweep gradients, which
// cairo lacks, come from here too.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/gradient_ramp.h"
#include "scene/gradient_reach.h"
#include "scene/gradient_rows.h"
#include "scene/replay_path.h"
#include "scene/scene.h"

namespace scene {

// Where computed pixels go: premultiplied ARGB32 words for the pixels of
// `box`, rows `stride` words apart.
struct PixelTarget {
    uint32_t* data;
    size_t stride;
    PixelBox box;
};

// A gradient at each pixel centre; `device_to_brush` maps device space into
// gradient space and `alpha` multiplies the stops' alphas. False (nothing
// written) when the gradient paints nothing.
bool gradient_pixels(const LinearGradient& g, const Affine& device_to_brush, double alpha, const PixelTarget& out);
bool gradient_pixels(const RadialGradient& g, const Affine& device_to_brush, double alpha, const PixelTarget& out,
                     ReplayPath path = ReplayPath::Fast);
bool gradient_pixels(const SweepGradient& g, const Affine& device_to_brush, double alpha, const PixelTarget& out);

// A radial gradient's pixels a row at a time, with the columns of each row
// that can paint (elsewhere its ramp is transparent). Holds the thread's ramp
// from ramp_for: use it before the thread's next gradient.
class RadialRows {
public:
    RadialRows(const RadialGradient& g, const Affine& device_to_brush, double alpha);
    ~RadialRows();
    RadialRows(const RadialRows&) = delete;
    RadialRows& operator=(const RadialRows&) = delete;
    // False when the gradient paints nothing at all.
    bool paints() const { return paints_; }
    // The runs of row `y` within [x0, x1) whose pixels may not be transparent,
    // left to right, into `out`; how many (at most 2).
    int spans(int y, int x0, int x1, Span out[2]) const;
    // The pixels of row `y` for columns [x0, x1) into row[x0] .. row[x1 - 1].
    // Concentric circles on unturned axes give two rows the same pixels where
    // their distances from the centre's row are exactly opposite (a centre on
    // a whole or half pixel): the later of the two is copied from the earlier.
    void row(int y, int x0, int x1, uint32_t* row) const;
    // Whether every pixel of `box` outside `inner` is transparent, computed
    // exactly where the spans cannot rule it out (a glow that fades out just
    // inside the fractional edges of its rectangle leaves the partly covered
    // pixels there unchanged).
    bool clear_outside(const PixelBox& box, const PixelBox& inner) const;

private:
    Affine m_;
    Point origin_;
    const GradientRamp* ramp_ = nullptr;
    bool paints_ = false, concentric_ = false;
    double k_ = 0, k0_ = 0;
    detail::Conical conical_{};
    RadialClear clear_;

    // Computed rows kept for their mirror rows, which have not come yet:
    // rows come top down, so the rows kept wait for rows further down in
    // the reverse order, and their pixels stack up in one block of this
    // thread's memory, borrowed for the glow's life (a vector per row cost
    // an allocation and fresh pages for every row).
    struct KeptRow {
        int for_row, x0, x1;
        size_t at;  // of its pixels in the block
    };
    bool mirrors_ = false;                  // rows can mirror one another
    mutable std::vector<KeptRow> kept_;     // by the rows that will copy them, falling
    mutable std::vector<uint32_t> block_;   // their pixels, in the same order
    // The row whose pixels equal row y's, when there is one.
    std::optional<int> mirror_of(int y) const;
    void compute_row(int y, int x0, int x1, uint32_t* row) const;
};

// An image resampled at each pixel: bilinear, averaged over the footprint
// when shrunk, edges padded; premultiplied `pixels` (width x height words)
// scaled by `alpha`.
void image_pixels(const uint32_t* pixels, uint32_t width, uint32_t height, const Affine& device_to_image,
                  double alpha, const PixelTarget& out);

}  // namespace scene
