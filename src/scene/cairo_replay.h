// Cairo backend: replays a scene onto an ARGB32 image surface (premultiplied,
// 8-bit sRGB, blending without linearisation).
//
// Replays may run on several threads at once, each on its own surface; glyph
// outlines, premultiplied images and the rasters of gradients that repeat
// between frames are cached process-wide behind locks, and each thread keeps
// scratch memory for computed gradients and masks, and its recent gradient
// ramps. A layer that leaves the backdrop alone where it is transparent gets
// a surface only as large as its content.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "util/band_pool.h"
#include "scene/replay_path.h"
#include "scene/scene.h"

namespace scene {

// An owned ARGB32 image surface.
class ImageSurface {
public:
    ImageSurface() = default;
    ImageSurface(int width, int height);
    // The same over memory of its own in huge pages (util/huge_pages.h): a
    // full frame then costs a few page faults on its first touch instead of
    // one per small page. Cairo's own memory stands in when none is to be had.
    static ImageSurface in_huge_pages(int width, int height);
    ~ImageSurface();
    ImageSurface(ImageSurface&& o) noexcept;
    ImageSurface& operator=(ImageSurface&& o) noexcept;
    ImageSurface(const ImageSurface&) = delete;
    ImageSurface& operator=(const ImageSurface&) = delete;

    cairo_surface_t* get() const { return surface_; }
    int width() const;
    int height() const;
    int stride() const;
    // Premultiplied native-endian ARGB32 words; call flush before reading.
    const uint8_t* data() const;
    uint8_t* data();
    // Non-premultiplied RGBA8 of one pixel (for tests and checks).
    struct Rgba8 { uint8_t r, g, b, a; bool operator==(const Rgba8&) const = default; };
    Rgba8 pixel(int x, int y) const;

private:
    explicit ImageSurface(cairo_surface_t* surface) : surface_(surface) {}

    cairo_surface_t* surface_ = nullptr;
};

// Fills the whole surface with `base`, then replays `scene` onto it.
void render_cairo(const Scene& scene, cairo_surface_t* surface, Color base, ReplayPath path = ReplayPath::Fast);

// The same as render_cairo, with the frame cut into horizontal bands replayed
// on `pool`; the pixels are identical to the single-threaded replay.
void render_cairo_bands(const Scene& scene, cairo_surface_t* surface, Color base, util::BandPool& pool,
                        ReplayPath path = ReplayPath::Fast);

}  // namespace scene
