// Solid shapes that a scene fills many times at whole-pixel offsets from one
// another (a grid of dots, the lamps of an LED board). Cairo holds an outline
// in fixed point and rasterises it the same wherever whole pixels move it, so
// a copy whose fixed-point outline is the first's moved by whole pixels has
// the first's coverage, moved: it is rasterised once and composited for
// every copy, as cairo's fill of the copy would composite it.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/scene.h"

namespace scene {

// Fills of one shape a scene needs before its coverage is shared.
inline constexpr size_t kMinShapeCopies = 3;

// Per command, the group of solid fills of one circle, ellipse or rounded
// rectangle at whole-pixel offsets from one another (placed alike but for
// whole pixels of the device translation) that it belongs to, or -1: only
// groups of at least kMinShapeCopies.
std::vector<int> find_shape_copies(const std::vector<Command>& commands);

// The coverage of one outline, as cairo rasterises it.
class ShapeStamp {
public:
    // Rasterises `outline` (device space, as cairo_copy_path gives it under
    // an identity matrix) with the fill rule, tolerance and antialiasing of
    // `cr`. Null when the outline is empty or too large to keep.
    static std::unique_ptr<ShapeStamp> rasterise(cairo_t* cr, const cairo_path_t& outline);
    ~ShapeStamp();
    ShapeStamp(const ShapeStamp&) = delete;
    ShapeStamp& operator=(const ShapeStamp&) = delete;

    // The whole-pixel move that takes this stamp's outline to `outline`,
    // point for point and exactly; nothing when `outline` is not so moved.
    struct Offset {
        int dx = 0, dy = 0;
    };
    std::optional<Offset> offset_of(const cairo_path_t& outline) const;

    // The device pixels the coverage spans, moved by `o`.
    PixelBox placed(Offset o) const;

    // Composites `pixel` (premultiplied) through the coverage moved by `o`
    // onto the ARGB32 pixels `data` (rows `stride` bytes apart, the first
    // pixel at device (x0, y0)), which must hold placed(o).
    void composite(Offset o, uint32_t pixel, uint8_t* data, int stride, int x0, int y0) const;

private:
    ShapeStamp() = default;

    // The outline relative to `origin_`, the whole pixels below its first point.
    std::vector<cairo_path_data_t> outline_;
    int origin_x_ = 0, origin_y_ = 0;
    PixelBox box_;                   // the coverage's pixels, device space at the stamp's place
    cairo_surface_t* mask_ = nullptr;  // A8 coverage of box_
    // Per row of box_: the columns [x0, x1) with coverage, and within them
    // the run [full0, full1) of full coverage (empty where there is none).
    struct Row {
        int x0 = 0, x1 = 0, full0 = 0, full1 = 0;
    };
    std::vector<Row> rows_;
};

// The shape copies of one replay, on one cairo context and its layers.
class ShapeCopier {
public:
    explicit ShapeCopier(const std::vector<Command>& commands);

    // Draws command `at`, a solid fill in `color` whose outline is the
    // current path of `cr`, from its group's coverage, and clears the path.
    // False, with nothing drawn, when cairo must fill it: not a copy, an
    // outline not moved by whole pixels, cut by the clip, or translucent
    // onto a target that may still be clear (cairo rounds a first draw onto
    // a clear surface another way).
    bool draw(cairo_t* cr, size_t at, const Color& color);

    // Drawing moves to another target, or the clip changes.
    void target_changed();

private:
    std::vector<int> group_of_;
    std::vector<std::vector<std::unique_ptr<ShapeStamp>>> stamps_;  // per group, a few outlines
    std::optional<std::vector<PixelBox>> clip_;  // the clip's whole-pixel rectangles, once asked
    bool clip_whole_ = true;                     // whether the clip is whole-pixel rectangles at all
    bool target_drawn_ = false;                  // cairo surely knows the target is not clear
};

}  // namespace scene
