// The room a member's devices take past its rows (dots circling the letters,
// fragments shed from them, rays, a bouncing ball, arcs), found from the
// devices themselves as the letters' room is (motion_room.h): the member
// gives where its devices stand on a frame as a pure function, the draw
// places them from it, and the kit evaluates it over the line's frames.
//
//   void devices(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
//                std::vector<scene::Rect>& out);  // the box of each device drawn on the frame of `at`
//   look.reach = kit::device_motion_reach(ctx, devices, kit::line_block, look);
#pragma once

#include <span>
#include <vector>

#include "component/templates/kit/motion_room.h"

namespace component::templates::kit {

// A member's devices on the frame of `at`, for the line laid out as `block`
// with `glyphs`: the frame box of each device drawn (its stroke or blur
// included), into `out`. A pure function of its arguments.
using DeviceMotion = void (*)(const LineCtx& at, const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                              std::vector<scene::Rect>& out);

// How far `boxes` reach past the ink of `glyphs` at rest (laid out as
// `block`), across and up or down, in ems of the size the block was set at.
Reach reach_of_boxes(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::span<const scene::Rect> boxes);

// The room `devices` take on the line of `ctx` over the frames of
// `sampled_frames`: read on the line laid out by `open` with `look`, and
// again on the line laid out keeping that room where that sets it otherwise.
// Found once per line and kept for later frames and other threads.
Reach device_motion_reach(const LineCtx& ctx, DeviceMotion devices, OpenLine open, const LineLook& look);

}  // namespace component::templates::kit
