// Geometry far outside the frame, kept away from cairo. Cairo holds device
// coordinates as 24.8 fixed point: beyond about ±8 million pixels they wrap
// around, and its rasteriser then reads and writes outside its buffers. The
// replay drops what cannot reach the clip and cuts a rectangle that reaches it
// from far away down to the part near the clip.
#pragma once

#include "scene/blur_mask.h"
#include "scene/geometry.h"

namespace scene::detail {

// Device coordinates up to this far from the origin are handed to cairo as
// they are: far beyond any canvas, well within cairo's range.
inline constexpr double kSafeReach = 1 << 20;

enum class Reach {
    Outside,  // cannot touch a pixel of the clip
    Near,     // every device coordinate within the safe reach
    Far,      // touches the clip but reaches beyond the safe reach (or is not finite)
};

// Where `bounds` (in the units `t` places) lie, seen from the clip's pixels.
Reach reach_of(const Rect& bounds, const Affine& t, PixelBox clip);

// The part of `rect` placed by `t` that lies within a margin around `clip`,
// as a path in the rect's own units; empty when nothing of it is there.
Path cut_rect(const Rect& rect, const Affine& t, PixelBox clip);

}  // namespace scene::detail
