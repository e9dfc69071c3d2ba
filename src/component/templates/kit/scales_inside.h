// A letter that grows in its pose (a stretch, a swell) on a line that fills
// the frame can grow past the safe area where the layout could not keep the
// room for it (a line already at the smallest readable size). Its growth is
// held to what the safe area leaves, as a beat scale of the whole line is
// (`fit_beat_scale`).
#pragma once

#include <cstdint>
#include <span>

#include "component/templates/kit/motion_room.h"

namespace component::templates::kit {

// Which sides of the line a scale about the frame centre grows.
enum class ScaleAxes : std::uint8_t { Both = 0, Horizontal = 1 };

// A beat scale of the line about the frame centre, limited so that the scaled
// line (its lines' visible advance and its layout's height, and the ink of
// its glyphs where that reaches further) stays inside the frame's safe area
// (device_fit.h): a factor above 1 is lowered to the largest that fits, but never below
// 1; factors up to 1, and those that fit, are returned unchanged.
double fit_beat_scale(const LineBlock& block, double scale, std::uint32_t width, std::uint32_t height,
                      ScaleAxes axes = ScaleAxes::Both);

// `poses` (a pose for each glyph of `glyphs`, laid out as `block`) with each
// scale above 1 lowered, where it would carry the glyph's ink past `area`,
// to the largest that keeps it inside (never below 1). Only the glyphs at a
// row's ends and on the first and last rows are read: growth elsewhere meets
// a neighbour, not an edge.
void keep_scales_inside(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::span<GlyphPose> poses, const scene::Rect& area);

}  // namespace component::templates::kit
