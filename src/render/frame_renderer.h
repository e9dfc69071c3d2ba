// Turns frames of a composition into pixels: RGBA bytes, YUV 4:2:0 planes, or
// a letterboxed picture on a preview surface.
//
// The target is a cairo ARGB32 image surface (premultiplied, 8-bit sRGB) the
// size of the composition; scenes are replayed onto it over opaque black.
// Every call is synchronous. A renderer has one owner and no internal lock:
// use it from one thread at a time. An error leaves it usable.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "render/render_surface.h"
#include "util/band_pool.h"
#include "scene/cairo_replay.h"
#include "scene/scene.h"
#include "text/font_ctx.h"
#include "util/result.h"
#include "yuv/yuv420_planes.h"
#include "yuv/yuv_converter.h"

namespace engine {
struct Composition;
}

namespace render {

// The largest canvas the renderer takes: 8K UHD either way round, far beyond
// 4K and within the memory of an export's several frames in flight.
inline constexpr std::uint32_t kMaxCanvasSide = 7680;
inline constexpr std::uint64_t kMaxCanvasPixels = 7680ull * 4320ull;

// Whether a canvas of this size can be rendered; the error names the setting
// ("canvas width 0 ...", "canvas height 30000 ...").
util::Result<void> check_canvas_size(std::uint32_t width, std::uint32_t height);

class FrameRenderer {
public:
    // `threads` is how many threads share one frame (band replay, readback and
    // YUV conversion), the caller's included; 0 means one per hardware thread.
    // A single frame that must be fast (preview, thumbnails, command line)
    // keeps the default; the export renders several frames at once with one
    // thread per renderer instead.
    // Errors: those of check_canvas_size, or the frame target's.
    static util::Result<FrameRenderer> create(std::uint32_t width, std::uint32_t height, unsigned threads = 0);

    FrameRenderer(FrameRenderer&&) noexcept;
    FrameRenderer& operator=(FrameRenderer&&) noexcept;
    ~FrameRenderer();

    // Replaces the target when the size changes (and drops the YUV converter,
    // which was bound to the old target); nothing happens otherwise.
    void resize(std::uint32_t width, std::uint32_t height);

    // Replays `scene` over opaque black into the target and reads it back:
    // width x height x 4 bytes, rows top to bottom, red, green, blue, alpha.
    util::Result<std::vector<std::uint8_t>> present_scene(const scene::Scene& scene) const;

    // Resizes to the composition, builds frame `frame` (passed through
    // unchanged) and reads it back as present_scene does.
    util::Result<std::vector<std::uint8_t>> render_project(const engine::Composition& comp, std::uint32_t frame);

    // The same frame as YUV 4:2:0 planes; no value (not an error) when the
    // size does not allow it (width a multiple of 8, height even, neither 0).
    // The target is resized to the composition either way. The planes are
    // written into `reuse` (kept when it has the frame's sizes): an export
    // passes back the planes of a frame already encoded.
    util::Result<std::optional<yuv::Yuv420Planes>> render_project_yuv(const engine::Composition& comp,
                                                                      std::uint32_t frame,
                                                                      yuv::Yuv420Planes reuse = {});

    // A surface for the live preview of max(width, 1) x max(height, 1) pixels.
    util::Result<RenderSurface> create_preview_render_surface(std::uint32_t width, std::uint32_t height);

    // Draws the frame letterboxed (centred, uniformly scaled to fit, black
    // bars) into `surface` at surface_width x surface_height and presents it.
    // The offscreen target is neither resized nor used.
    util::Result<void> present_to_surface(RenderSurface& surface, const engine::Composition& comp,
                                          std::uint32_t frame, std::uint32_t surface_width,
                                          std::uint32_t surface_height);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    // Whether a YUV converter is bound to the current target (tests follow
    // its lifetime across resizes).
    bool has_yuv_converter() const { return yuv_converter_.has_value(); }
    unsigned threads() const { return threads_; }

private:
    FrameRenderer() = default;
    util::Result<void> replay(const scene::Scene& scene, cairo_surface_t* surface) const;
    void build(scene::Scene& scene, const engine::Composition& comp, std::uint32_t frame);

    scene::ImageSurface target_;
    // Font registry and layout scratch lent to every frame's scene building.
    std::unique_ptr<text::FontCtx> font_ctx_;
    std::optional<yuv::YuvConverter> yuv_converter_;
    std::unique_ptr<util::BandPool> bands_;  // null when one thread replays
    unsigned threads_ = 1;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

// The transform that fits a content_width x content_height frame into a
// surface_width x surface_height one: uniform scale about the top-left corner
// (the smaller of the two ratios, a non-number ignored), then centred. A
// content side of 0 counts as 1.
scene::Affine letterbox(std::uint32_t content_width, std::uint32_t content_height, std::uint32_t surface_width,
                        std::uint32_t surface_height);

}  // namespace render
