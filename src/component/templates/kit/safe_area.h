// The frame's safe area: the frame less a margin at every edge, where both the
// laid-out rows and the devices placed from them must stay.
#pragma once

#include <cstdint>

#include "scene/scene.h"

namespace component::templates::kit {

// Share of the frame's short side kept clear at each edge.
inline constexpr double kSafeShare = 0.03;

// Pixels that a motion fitted to the very edge of the safe area keeps clear
// of it: the fitted transform is applied again when the ink is drawn, and
// rounding must not carry the ink past the edge.
inline constexpr double kHair = 0.01;

// kSafeShare of the frame's short side.
double safe_margin(std::uint32_t width, std::uint32_t height);
// The frame's width and height less the margin on both sides, at least 1.
double safe_width(std::uint32_t width, std::uint32_t height);
double safe_height(std::uint32_t width, std::uint32_t height);
// The frame less `safe_margin` at each edge.
scene::Rect safe_area(std::uint32_t width, std::uint32_t height);
// The safe area less `kHair` at each edge: what ink fitted to the very edge
// is fitted to.
scene::Rect hair_inside_safe_area(std::uint32_t width, std::uint32_t height);

}  // namespace component::templates::kit
