// Crystal backgrounds: faceted gems, a prism, glass shards, holographic foil,
// a geode, a diamond lattice, caustics, frost, a faceted sphere and quartz.
#pragma once

#include <cstdint>
#include <span>

#include "component/member.h"
#include "scene/geometry.h"

namespace component::backgrounds::bgpack_crystal {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

// A closed gem outline of max(n, 3) straight sides around the origin: vertex
// j at angle rotation + 2π j ÷ m and at a distance between 0.82 and 1.18 ×
// `radius` chosen by the seed, so one seed always gives one outline.
scene::Path gem_path(std::uint32_t n, double radius, double rotation, double seed);

}  // namespace component::backgrounds::bgpack_crystal
