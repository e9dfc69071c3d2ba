// Glowing neon tubes: ten time visuals drawn as layered translucent strokes
// with a white-hot core (a ring, tubes, chevrons, an orbit, haloed digits, an
// EKG trace, an arc gauge, a laser baseline, a sign and a frame border).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "anim/color.h"
#include "component/member.h"
#include "scene/scene.h"

namespace component::time_visuals::tvpack_neon {

// The registry's entries of this pack, in registry order.
std::span<const TimeVisualMember> members();

// The pack's tube drawing, shared by its members.
// A path stroked three times: a wide faint glow, an inner glow and a
// lightened core; intensity is kept to [0, 1] and nothing is drawn at 0.
void neon_stroke(scene::Scene& scene, const scene::Path& path, anim::Rgb c, double width, double intensity);
// A glowing dot: a gradient halo, a body and a lightened core; nothing at r ≤ 0.
void neon_dot(scene::Scene& scene, anim::Rgb c, double cx, double cy, double r);
// A polyline along the circle from a0 to a1 in at least 2 segments.
std::vector<scene::Point> arc_path(std::uint32_t segments, double cx, double cy, double r, double a0, double a1);

}  // namespace component::time_visuals::tvpack_neon
