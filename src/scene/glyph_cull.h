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

// While alive, glyphs drawn on this thread into `scene` that lie wholly
// outside `box` (device pixels) are not recorded: a run keeps only its
// glyphs that can touch the box, and a run left without any is dropped. Only for a scene whose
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
// Drops from `run`, drawn into `scene`, the glyphs that a GlyphCulling in
// force culls; true when the whole run is culled (none of its glyphs is
// left). A run drawn where no culling is in force, or in a font that cannot
// be read, is left as it is.
bool culled(const Scene& scene, GlyphRun& run);
}  // namespace detail

}  // namespace scene
