// Small pieces of the cairo replay: conversions, pixel boxes, the per-thread
// scratch surfaces that computed sources and masks are written into, and
// group opacity.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "scene/blur_mask.h"
#include "scene/computed_source.h"
#include "scene/gradient_cache.h"
#include "scene/scene.h"

namespace scene::detail {

cairo_matrix_t to_cairo(const Affine& t);
// Cairo's mix operators composite source-over; other compositions apply with
// the normal mix only.
cairo_operator_t to_cairo(BlendMode mode);
cairo_line_join_t to_cairo(Join j);
cairo_line_cap_t to_cairo(Cap c);
cairo_fill_rule_t to_cairo(FillRule r);

// Clamped to 0..1 (NaN stays NaN; callers check finiteness first).
float unit(float v);

// An opacity as n / 255: cairo turns opacities into 8-bit masks along paths
// that round differently (a solid mask vs a clip's coverage), and which path
// a pixel takes depends on whether its clip edges are pixel-aligned, which
// differs between a band and the whole frame. On the 8-bit grid both agree.
double opacity(float v);

PixelBox intersect(PixelBox a, PixelBox b);
// Whether `outer` holds every pixel of `inner` (an empty inner is held by any box).
bool contains(PixelBox outer, PixelBox inner);
// Pixels enclosing a user-space box under the current matrix.
PixelBox device_box(cairo_t* cr, double x0, double y0, double x1, double y1);
// Pixels of the current clip (a band's included), in device space.
PixelBox clip_box(cairo_t* cr);

// An ARGB32 image surface's pixels in memory, with the device position of
// its first pixel (a group's surface is offset).
struct Pixels {
    uint8_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
    int x0 = 0, y0 = 0;

    PixelBox box() const { return {x0, y0, x0 + width, y0 + height}; }
    // The first byte of device row `y`, and the 32-bit pixel at device (x, y).
    uint8_t* row(int y) const { return data + static_cast<size_t>(y - y0) * static_cast<size_t>(stride); }
    uint32_t* pixel(int x, int y) const { return reinterpret_cast<uint32_t*>(row(y)) + (x - x0); }
};
// False unless `s` is an image in memory of `format` at a whole-pixel device
// offset and scale 1. Flushes it for reading.
bool pixels_of(cairo_surface_t* s, Pixels& out, cairo_format_t format = CAIRO_FORMAT_ARGB32);

// The current clip as whole-pixel device rectangles, or null when it is not
// (a path, a fractional edge). Free with cairo_rectangle_list_destroy.
cairo_rectangle_list_t* whole_pixel_clip(cairo_t* cr);
bool has_whole_pixel_clip(cairo_t* cr);
// The same rectangles as pixel boxes, or nothing when the clip is not whole
// pixels.
std::optional<std::vector<PixelBox>> whole_pixel_clip_boxes(cairo_t* cr);

// How the clip boxes `clip` meet `placed`: whether any touches it, and
// whether one holds it whole. Cairo rasterises an outline that a clip cuts
// with other rounding, so a copy drawn from a kept coverage must be held
// whole by one box.
struct ClipHold {
    bool touched = false, whole = false;
};
ClipHold clip_hold(const std::vector<PixelBox>& clip, const PixelBox& placed);

// Multiplies a popped group's premultiplied pixels by `alpha` (a multiple of
// 1/255). False when the group is not an ARGB32 image in memory.
bool fade_group(cairo_pattern_t* group, double alpha);

// Memory a thread keeps from one use to the next. A need that grows a little
// at a time (boxes of moving content) reallocates, and faults in fresh pages,
// only a few times: it grows by half again at least, up to `most`.
// A 4K frame's pixels: the growth ReusedMemory stops short of.
constexpr size_t kFrameBytesKept = size_t{3840} * 2160 * 4;

class ReusedMemory {
public:
    // At least `bytes`, contents undefined; null when allocation fails.
    unsigned char* hold(size_t bytes, size_t most);
    size_t capacity() const { return capacity_; }

private:
    std::unique_ptr<unsigned char[]> memory_;
    size_t capacity_ = 0;
};

// A surface over this thread's scratch memory, uninitialised, for one command
// at a time: reusing the memory saves faulting in fresh pages for every
// gradient, image and blur mask. Null when cairo refuses the size.
cairo_surface_t* scratch_surface(cairo_format_t format, PixelBox box);
// Ends a scratch surface's use; its memory goes to the next command.
void release_scratch(cairo_surface_t* s);
// A read-only ARGB32 surface over a kept raster of `box` (rows
// GradientCache::row_words apart); the raster must outlive it. Ends with
// release_scratch like a scratch surface.
cairo_surface_t* raster_surface(const RasterWords& raster, PixelBox box);
// The ARGB32 scratch surface `s` as a target for the pixels of `box`.
PixelTarget target_of(cairo_surface_t* s, PixelBox box);

// A clear A8 surface for the coverage of the device pixels of `box`, placed
// by its device offset (device pixel (x, y) is its pixel (x - box.x0,
// y - box.y0)); null when cairo refuses the size.
cairo_surface_t* coverage_surface(PixelBox box);

}  // namespace scene::detail
