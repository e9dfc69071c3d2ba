// The room a member's letters take past their rows, found from the motion
// itself: the member gives its poses as a function of the frame, the draw
// uses them, and the kit evaluates the same function over the line's frames
// (the entrance, every beat, the exit), as animation tools bound an
// animation by evaluating it over time. The layout keeps that room (fit.h's
// `Reach`), so no second description of the motion can drift from it.
//
//   void poses(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
//              std::vector<kit::GlyphPose>& out);  // out[i]: glyph i on the frame of `at`
//   const auto line = kit::open_moving_line(scene, ctx, look, poses);
//   poses(ctx, line->block, line->glyphs, pose);  // then draw each glyph in its pose
//
// The room is found once per line (its text, timing, frame and settings) and
// shared by every frame and every worker.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "component/context.h"
#include "component/templates/kit/fit.h"
#include "component/templates/kit/kit.h"
#include "scene/scene.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// One glyph on one frame, in the terms of draw_glyph_pivot: scaled by (sx,
// sy) and turned by `angle` about its pivot (the middle of its advance on the
// baseline moved by (pivot_dx, pivot_dy)), then moved by (dx, dy); drawn at
// `opacity` (nothing at 0).
struct GlyphPose {
    double dx = 0, dy = 0;
    double sx = 1, sy = 1;
    double angle = 0;
    double pivot_dx = 0, pivot_dy = 0;
    double opacity = 0;
};

// A member's motion: every glyph's pose on the frame of `at`, for the line
// laid out as `block` with `glyphs`, into `out`: a pose for each glyph, or
// for a member that draws the line several times (colour layers, copies),
// the glyphs' poses copy after copy. A pure function of its arguments (the
// kit calls it for frames it does not draw).
using Motion = void (*)(const LineCtx& at, const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<GlyphPose>& out);

// Lays a member's line out with `look` (as `line_block` does).
using OpenLine = LineBlock (*)(const LineCtx& ctx, LineLook look);

// A letter fainter than this is on its way in or out, not read: where it
// passes takes no room.
inline constexpr double kReadOpacity = 0.5;

// The most the poses carry the ink of a letter of `glyphs` (laid out as
// `block`) past its ink at rest, over every pose of `frames` (each the poses
// of one frame, as a Motion gives them) in which it shows at kReadOpacity or
// more: in ems of the size the block was set at.
Reach reach_of_poses(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::span<const std::vector<GlyphPose>> frames);

// The frames of a line of `line_frames` the room is found on: every frame,
// or for a line longer than a few hundred frames its first and last few
// hundred (the entrance, many beats, the exit).
std::vector<std::uint32_t> sampled_frames(std::uint32_t line_frames);

// The room `motion` takes on the line of `ctx`: `open(reach)` lays the line
// out keeping `reach` (with whatever room the member keeps for its devices);
// the poses are evaluated on the line laid out with none, on the frames of
// `sampled_frames`. Found once per line and `motion` and kept for later
// frames and other threads.
Reach motion_reach(const LineCtx& ctx, Motion motion, OpenLine open,
                   const LineLook& look);

// `open_line` for a member whose letters move: its look keeps the room the
// motion takes besides the look's own reach (its devices').
std::optional<GlyphLine> open_moving_line(scene::Scene& scene, const LineCtx& ctx, LineLook look, Motion motion);

// The whole draw of a member whose glyphs move alone: the line opened as
// `open_moving_line` opens it, each glyph drawn in its pose in the
// `textColor` setting.
void draw_moving_line(scene::Scene& scene, const LineCtx& ctx, const LineLook& look, Motion motion);

// `reach` with `more` added on each side; the larger of each growth.
Reach plus(const Reach& reach, const Reach& more);

// Draws every glyph of `glyphs` that shows in its pose of `poses` (the first
// copy's), in `colour` at the pose's opacity.
void draw_posed(scene::Scene& scene, const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::span<const GlyphPose> poses, const scene::Color& colour);

// ---- A motion kept inside the frame ----------------------------------------------

// `pose` moved `share` of the way from rest: its moves, turn and growth
// times `share` (1 leaves it as it is, 0 puts the glyph at rest).
GlyphPose damped(const GlyphPose& pose, double share);
// Every pose of `poses` damped so.
void damp(std::vector<GlyphPose>& poses, double share);

// How much of a motion a line keeps. A line too long to keep its motion's
// whole room even at the smallest readable size moves less: by the largest
// share of its motion that carries no letter shown at kReadOpacity or more
// past the safe area (or past where its rows already reach at rest).
struct KeptMotion {
    Reach reach;       // the room the kept share takes
    double share = 1;  // of the motion, 0..1
};
KeptMotion kept_motion(const LineCtx& ctx, Motion motion, OpenLine open, const LineLook& look);

// A line opened keeping its motion inside the frame, with the share of the
// motion it keeps.
struct MovingLine : GlyphLine {
    double share = 1;
};

// `open_moving_line` keeping the motion inside the frame: the room of the
// share `kept_motion` finds (found once per line, as `motion_reach`).
std::optional<MovingLine> open_kept_line(scene::Scene& scene, const LineCtx& ctx, LineLook look, Motion motion);

// The poses `motion` gives on the frame of `ctx` for `line`, damped to the
// share the line keeps: what the member draws.
void kept_poses(const LineCtx& ctx, const MovingLine& line, Motion motion, std::vector<GlyphPose>& out);

// `draw_moving_line` for a line opened by `open_kept_line`.
void draw_kept_line(scene::Scene& scene, const LineCtx& ctx, const LineLook& look, Motion motion);

// `find()` for the line of `ctx` as moved by `what` (a member's function of
// the frame), found once per line and kept for later frames and other
// threads, as `motion_reach` keeps its room.
Reach remembered_room(const LineCtx& ctx, const void* what, const std::function<Reach()>& find);

// The room `sample` reads on the line laid out without it, then, where keeping
// it sets the line otherwise, once more on that line (a motion stated in
// pixels carries further in ems of a smaller size): the wider of the two.
Reach room_read_on_both_layouts(const LineCtx& ctx, OpenLine open, const LineLook& look,
                                const std::function<Reach(const LineBlock&)>& sample);

}  // namespace component::templates::kit
