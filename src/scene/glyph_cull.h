// Culling of glyph runs while a frame is recorded: a frame's scene is replayed
// onto a canvas of known size, and the letters of a very long line mostly lie
// far outside it. Recording them all would cost time and memory that grow
// with the text rather than with what shows.
//
//   const scene::GlyphCulling culling(scene, scene::Rect{0, 0, width, height});
//   ... components draw into `scene` ...
#pragma once

#include "scene/scene.h"

namespace scene {

// While alive, glyph runs drawn on this thread into `scene` that lie wholly
// outside `box` (device pixels) are not recorded. Only for a scene whose
// commands are placed in device space (a frame's own scene); runs drawn into
// any other scene, or appended from one, are recorded as ever.
class GlyphCulling {
public:
    GlyphCulling(const Scene& scene, const Rect& box);
    ~GlyphCulling();
    GlyphCulling(const GlyphCulling&) = delete;
    GlyphCulling& operator=(const GlyphCulling&) = delete;

private:
    const Scene* previous_scene_;
    Rect previous_box_;
};

namespace detail {
// Whether `run`, drawn into `scene`, is culled by a GlyphCulling in force.
bool culled(const Scene& scene, const GlyphRun& run);
}  // namespace detail

}  // namespace scene
