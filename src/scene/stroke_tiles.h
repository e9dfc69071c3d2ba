// Where in a box a stroke can paint, as tiles of 32 pixels of each row: a
// conservative cover of its outline widened by its reach, from the shape's
// own geometry. A stroke composited from its coverage reads (and clears)
// only these tiles of its coverage, not its whole bounding box, which for a
// long diagonal or a ring is mostly empty.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/geometry.h"

namespace scene::detail {

// Whether the outline of `shape` placed by `t` surely passes through the
// inside of `box` (a pixel in from its edges): a stroke of it then surely
// paints there. Lines, circles (by a few points of an ellipse's outline) and
// the straight segments of paths; false for anything else.
bool passes_inside(const Shape& shape, const Affine& t, PixelBox box);

class StrokeTiles {
public:
    // Each tile is a bit. Narrower tiles (8 pixels) spared pixels but
    // measured slower: more runs, each a call to the compositing kernel.
    static constexpr int kTile = 32;

    // Starts over, with no tile marked, for the pixels of `box`.
    void reset(PixelBox box);

    // Marks every tile a stroke of `shape` placed by `t` can paint, its
    // outline widened by `reach` of its own units (half the width times the
    // longest cap or miter). It bounds lines, circles under any transform
    // (an ellipse by its least stretch, only where the stroke is a few
    // pixels wide) and paths (curves by their control points); false, with
    // tiles possibly marked, for other shapes.
    bool mark(const Shape& shape, const Affine& t, double reach);

    // Calls `run(y, x0, x1)` for each run of marked pixels of row y, within the box.
    template <class Run>
    void for_each(const Run& run) const {
        for (int y = top_; y < bottom_; ++y) {
            const uint64_t* row = &bits_[static_cast<size_t>(y - box_.y0) * words_];
            for (int w = 0; w < words_; ++w)
                for (uint64_t b = row[w]; b;) {
                    const int first = __builtin_ctzll(b);
                    const uint64_t from = b >> first;
                    const int n = from == ~0ull ? 64 - first : __builtin_ctzll(~from);
                    b = n + first >= 64 ? 0 : b & ~(((1ull << n) - 1) << first);
                    const int x0 = box_.x0 + (w * 64 + first) * kTile;
                    const int x1 = box_.x0 + (w * 64 + first + n) * kTile;
                    run(y, x0, x1 < box_.x1 ? x1 : box_.x1);
                }
        }
    }

    PixelBox box() const { return box_; }

private:
    // Marks the tiles from device x0 to x1 of rows y0 to y1 (widened to whole pixels).
    void mark_box(double x0, double y0, double x1, double y1);
    // Marks the tiles from device x0 to x1 (widened to whole pixels) of row y, within the box.
    void mark_row(int y, double x0, double x1);
    void mark_segment(Point p, Point q, double r);
    bool mark_ring(Point c, double radius, double r);
    bool mark_ellipse(Point c, const Affine& t, double radius, double r);

    // Marks tiles ta to tb (inclusive) of row y.
    void mark_tiles(int y, int ta, int tb);

    PixelBox box_;
    int words_ = 0;  // per row
    int top_ = 0, bottom_ = 0;  // the rows holding marks, [top_, bottom_)
    std::vector<uint64_t> bits_;
};

}  // namespace scene::detail
