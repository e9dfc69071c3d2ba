// Letters that fly in from far off, shown only near their places and drawn
// beneath the letters already read: a letter further than kNearPlace from
// its place shows fainter than kReadOpacity, so that a letter read is never
// carried over its neighbours or another row (and takes room only that near
// its place); a letter posed fainter than kReadOpacity (still arriving, or
// leaving) is drawn before every letter shown at kReadOpacity or more, so
// that where it passes over a letter that is read it lies under it rather
// than veiling it.
#pragma once

#include <span>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_room.h"
#include "scene/scene.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// How near its place, in ems of the size the line is set at, a letter in
// flight comes before it shows at kReadOpacity.
inline constexpr double kNearPlace = 0.25;
// How far a letter read may turn at its place (a beat's tilt), in radians;
// past that each radian carries its ink about half an em.
inline constexpr double kFreeTurn = 0.25;

// How far `pose` carries a letter's ink from its place, in ems of `em`: its
// move, and its turn past kFreeTurn.
double off_place(const GlyphPose& pose, double em);

// Every pose's opacity held under kReadOpacity past kNearPlace from its
// place (off_place): whole up to half that, nothing from one and a half.
void faint_in_flight(std::span<GlyphPose> poses, double em);

// The local frame `spring` (stretched to settle on frame `frames`) first
// reaches `level`, or 4 × `frames` where it never gets there.
double first_reaching(const anim::SpringConfig& spring, double fps, double frames, double level);

// The local frame a letter falling in on `spring` first reaches its place:
// the spring's first pass through 1. Past it the letter bounces back off its
// place rather than through it.
inline double first_landing(const anim::SpringConfig& spring, double fps, double frames) {
    return first_reaching(spring, fps, frames, 1);
}

// `draw_posed`, the faint poses first: each glyph of `glyphs` that shows in
// its pose of `poses` (the first copy's), in `colour` at the pose's opacity.
void draw_arriving_beneath(scene::Scene& scene, const LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                           std::span<const GlyphPose> poses, const scene::Color& colour);

// `draw_kept_line` drawing so: the line opened keeping its motion's room
// (damped on a line too long for it), each letter in its pose in the
// `textColor` setting, those still arriving beneath the letters read.
void draw_kept_beneath(scene::Scene& scene, const LineCtx& ctx, const LineLook& look, Motion motion);

}  // namespace component::templates::kit
