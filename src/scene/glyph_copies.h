// Glyph runs drawn many times at whole-pixel offsets from one another (the
// steps of a long shadow, a ring of glow copies): the run's coverage is
// rasterised once per replay, and each copy is composited from it in its own
// colour, as the run's own fill would composite it.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/scene.h"

namespace scene {

// Copies a run needs before its coverage is rasterised once for all.
inline constexpr size_t kMinGlyphCopies = 3;

// The DrawGlyphs commands of a scene that draw one run in a solid colour,
// equal but for the colour, the opacity and a whole-pixel move of the
// transform, at least kMinGlyphCopies times.
struct GlyphCopyGroup {
    std::vector<size_t> commands;  // indices of the commands, in order
    std::vector<Point> offsets;    // each copy's device move from the first, whole pixels
};

struct GlyphCopies {
    std::vector<int> group_of;  // per command: its group, or -1
    std::vector<GlyphCopyGroup> groups;
};

GlyphCopies find_glyph_copies(const std::vector<Command>& commands);

// The device pixels, at the first copy's place, from which some copy of the
// group can reach `canvas`: the canvas moved back by every copy's offset.
PixelBox first_copy_reach(const GlyphCopyGroup& group, PixelBox canvas);

// Adds the outlines of `run` to the current path of `cr`, each glyph placed
// under the run's transform; false when no glyph has an outline. Colour
// glyphs are left to draw_colour_glyphs. The run
// must have passed the replay's checks (invertible transforms, a finite
// positive size).
bool append_glyph_run(cairo_t* cr, const GlyphRun& run, const PixelBox* clip = nullptr);

// The coverage of a run's outlines at the first copy's place, rasterised
// when a copy first needs it.
class GlyphCoverage {
public:
    // Keeps `first` (the scene's command) by reference. Only the glyphs that
    // come near `reach` (device pixels at the first copy's place) are kept:
    // a long line lies mostly where no copy can show it, and far enough out
    // cairo cannot place it.
    GlyphCoverage(const GlyphRun& first, PixelBox reach);
    ~GlyphCoverage();
    GlyphCoverage(const GlyphCoverage&) = delete;
    GlyphCoverage& operator=(const GlyphCoverage&) = delete;

    // Composites the copy moved by `offset` from the first in `color`
    // (channels 0..1, not premultiplied) onto the target of `cr` (identity
    // matrix), as cairo's fill of the copy would. False, with nothing drawn,
    // unless the clip is whole-pixel rectangles, one of which holds the whole
    // copy or none of which touches it, and the target's pixels can be
    // reached.
    bool composite(cairo_t* cr, Point offset, const Color& color) const;

    // Device pixels the first copy's kept outlines cover (empty when none).
    PixelBox extent() const { return extent_; }

private:
    bool rasterise() const;

    const GlyphRun& first_;
    PixelBox reach_;                           // where the first copy's glyphs can matter
    PixelBox extent_;                          // the first copy's outline, device pixels
    mutable cairo_surface_t* mask_ = nullptr;  // A8 coverage of `extent_`, once rasterised
};

// The coverage this thread keeps for `run` replayed within `canvas` (device
// pixels) when the run comes again exactly as drawn before, at the same place
// (a line that has settled, drawn frame after frame, only its colour
// changing): kept once the run is seen a third time, for a few runs. Null
// when the run is seen for the first time, cannot share a coverage (not one
// solid colour, colour glyphs), or covers too much to keep. The coverage
// lives until this thread replays other runs in its place.
const GlyphCoverage* kept_glyph_coverage(const GlyphRun& run, PixelBox canvas);

}  // namespace scene
