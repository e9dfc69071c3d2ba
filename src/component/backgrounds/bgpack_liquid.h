// Liquid backgrounds: a sine plasma, merging blobs, ink clouds in water, an
// oil sheen, marble veins, rising lava, liquid chrome, watercolour washes,
// gooey blobs and aurora ribbons.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "component/member.h"
#include "scene/geometry.h"

namespace component::backgrounds::bgpack_liquid {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

// One arm of an Archimedean spiral, one point per index lo … hi (both
// included, ascending; empty when lo > hi): with v = i / n the point lies at
// radius r0 + v × unit × 55 and angle phase + v × sweep × 2π from (cx, cy).
// The marble veins are ribbons along these points. A divisor of 0 maps no
// index to the arm and gives an empty list.
std::vector<scene::Point> marble_arm_points(std::int32_t lo, std::int32_t hi, std::int32_t n, double r0,
                                            double unit, double phase, double sweep, double cx, double cy);

}  // namespace component::backgrounds::bgpack_liquid
