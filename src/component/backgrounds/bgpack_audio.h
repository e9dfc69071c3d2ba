// Audio-display backgrounds: equalizers, a radial visualizer, an
// oscilloscope, VU meters, a spectrum blob, pillars, sonar rings, a dot-matrix
// spectrum and a waveform band, all driven by a made-up spectrum on the beat.
#pragma once

#include <span>

#include "component/member.h"
#include "scene/scene.h"

namespace component::backgrounds::bgpack_audio {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

// Strokes the arc of the circle (cx, cy, r) from angle a0 to a1 (radians)
// as an open polyline of 49 points, round joins and caps, in `color` as
// given. Drawn even at radius or width 0; a1 below a0 runs the other way.
void stroke_arc(scene::Scene& scene, const scene::Color& color, double cx, double cy, double r, double a0, double a1,
                double width);

}  // namespace component::backgrounds::bgpack_audio
