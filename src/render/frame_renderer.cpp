/*
 * Builds a scene from a composition's frame and replays it with cairo, either onto the renderer's
 * own target or into the back buffer of a preview surface. The project calls resize the target,
 * build and replay, then read the pixels back as RGBA or convert them to YUV. The target, thread
 * pool and font context persist between frames; the YUV converter is made on first use and dropped
 * when resize replaces the target. Failures come back as Result values, with cairo's surface
 * status as their source once drawing starts.
 */
#include "render/frame_renderer.h"

#include <string>
#include <thread>

#include "engine/composition.h"
#include "model/limits.h"
#include "render/readback.h"
#include "util/numeric.h"

namespace render {

// A project's canvas is refused at every door beyond what the renderer takes.
static_assert(kMaxCanvasSide == model::kMaxCanvasSide && kMaxCanvasPixels == model::kMaxCanvasPixels);
namespace {

// Everything is drawn over opaque black: the picture has no transparency.
constexpr scene::Color kBase{0, 0, 0, 1};

// Checks no status itself: create does so at once, while after resize a failed surface is caught
// by the first check in replay.
scene::ImageSurface make_target(std::uint32_t width, std::uint32_t height) {
    return scene::ImageSurface::in_huge_pages(num::sat_int<int>(width), num::sat_int<int>(height));
}

util::Result<void> check_surface(cairo_surface_t* surface) {
    const cairo_status_t status = surface ? cairo_surface_status(surface) : CAIRO_STATUS_NULL_POINTER;
    if (status != CAIRO_STATUS_SUCCESS)
        return util::fail(std::string("vector render failed: ") + cairo_status_to_string(status));
    return {};
}

}  // namespace

// Width is judged before height, so when both are out of range the error names the width.
util::Result<void> check_canvas_size(std::uint32_t width, std::uint32_t height) {
    for (const auto& [name, value] : {std::pair{"width", width}, std::pair{"height", height}}) {
        if (value == 0) return util::fail(std::string("canvas ") + name + " is 0");
        if (value > kMaxCanvasSide)
            return util::fail(std::string("canvas ") + name + " " + std::to_string(value) +
                              " is larger than the renderer supports (at most " + std::to_string(kMaxCanvasSide) +
                              ")");
    }
    // The side limit alone is not enough: 7680x7680 passes the loop but has 58,982,400 pixels
    // against a limit of 33,177,600, while 4320x7680 meets it exactly.
    if (std::uint64_t{width} * height > kMaxCanvasPixels)
        return util::fail("canvas " + std::to_string(width) + "x" + std::to_string(height) +
                          " has more pixels than the renderer supports (at most 7680x4320)");
    return {};
}

util::Result<FrameRenderer> FrameRenderer::create(std::uint32_t width, std::uint32_t height, unsigned threads) {
    TRY_VOID(check_canvas_size(width, height));
    FrameRenderer r;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    r.threads_ = threads ? threads : num::max(std::thread::hardware_concurrency(), 1u);
    if (r.threads_ > 1) r.bands_ = std::make_unique<util::BandPool>(r.threads_);
    r.target_ = make_target(width, height);
    if (auto ok = check_surface(r.target_.get()); !ok)
        return util::fail(std::move(ok.error()).context("creating the frame target failed"));
    r.width_ = width;
    r.height_ = height;
    r.font_ctx_ = std::make_unique<text::FontCtx>();
    return r;
}

FrameRenderer::FrameRenderer(FrameRenderer&&) noexcept = default;
FrameRenderer& FrameRenderer::operator=(FrameRenderer&&) noexcept = default;
// The converter reads the target's pixels: it goes first.
FrameRenderer::~FrameRenderer() { yuv_converter_.reset(); }

// The early return lets a run of frames of one size share the target and its converter.
void FrameRenderer::resize(std::uint32_t width, std::uint32_t height) {
    if (width == width_ && height == height_) return;
    yuv_converter_.reset();  // bound to the old target's pixels
    target_ = make_target(width, height);
    width_ = width;
    height_ = height;
}

// A cairo surface keeps its first error and ignores later drawing, so the check after the replay
// catches a failure from anywhere within it.
util::Result<void> FrameRenderer::replay(const scene::Scene& scene, cairo_surface_t* surface) const {
    TRY_VOID(check_surface(surface));
    if (bands_)
        scene::render_cairo_bands(scene, surface, kBase, *bands_);
    else
        scene::render_cairo(scene, surface, kBase);
    // The readback and the YUV converter use the pixel memory directly, so cairo's pending drawing
    // must reach it first.
    cairo_surface_flush(surface);
    return check_surface(surface);
}

// Needs the font context that create sets up; a moved-from renderer has none and must not get
// here.
void FrameRenderer::build(scene::Scene& scene, const engine::Composition& comp, std::uint32_t frame) {
    engine::build_scene(scene, comp, frame, *font_ctx_);
}

// Draws at the target's current size without resizing. Being const covers the members, not the
// target's pixels, which are overwritten.
util::Result<std::vector<std::uint8_t>> FrameRenderer::present_scene(const scene::Scene& scene) const {
    TRY_VOID(replay(scene, target_.get()));
    return read_rgba(target_, bands_.get());
}

util::Result<std::vector<std::uint8_t>> FrameRenderer::render_project(const engine::Composition& comp,
                                                                      std::uint32_t frame) {
    resize(comp.width, comp.height);
    scene::Scene scene;
    build(scene, comp, frame);
    return present_scene(scene);
}

util::Result<std::optional<yuv::Yuv420Planes>> FrameRenderer::render_project_yuv(const engine::Composition& comp,
                                                                                 std::uint32_t frame,
                                                                                 yuv::Yuv420Planes reuse) {
    resize(comp.width, comp.height);
    // Tested before the scene is built, so an unsuitable size costs no drawing.
    if (!yuv::supports_size(width_, height_)) return std::optional<yuv::Yuv420Planes>{};
    scene::Scene scene;
    build(scene, comp, frame);
    TRY_VOID(replay(scene, target_.get()));
    // The view points at the target's pixels rather than at one frame, so the converter serves
    // later frames until resize drops it. If creation fails, the optional stays empty and the next
    // call tries again.
    if (!yuv_converter_) {
        const auto view = yuv::FrameView::cairo_argb32(target_.data(), width_, height_,
                                                       static_cast<std::size_t>(target_.stride()));
        yuv_converter_.emplace(TRY(yuv::YuvConverter::create(view, threads_)));
    }
    yuv_converter_->convert_into(reuse);
    return std::optional<yuv::Yuv420Planes>(std::move(reuse));
}

util::Result<RenderSurface> FrameRenderer::create_preview_render_surface(std::uint32_t width,
                                                                         std::uint32_t height) {
    RenderSurface surface(width, height);
    if (auto ok = check_surface(surface.back_.get()); !ok)
        return util::fail(std::move(ok.error()).context("creating the render surface failed"));
    return surface;
}

util::Result<void> FrameRenderer::present_to_surface(RenderSurface& surface, const engine::Composition& comp,
                                                     std::uint32_t frame, std::uint32_t surface_width,
                                                     std::uint32_t surface_height) {
    scene::Scene inner;
    build(inner, comp, frame);
    // The frame is clipped to its own canvas: what a component draws beyond
    // its edges must not show in the bars.
    const auto fit = letterbox(comp.width, comp.height, surface_width, surface_height);
    // The outer scene is in surface pixels and the inner one in composition pixels; the same
    // transform places both the clip and the content, so they line up.
    scene::Scene outer;
    outer.push_layer(scene::BlendMode{}, 1.0f, fit,
                     scene::Rect{0, 0, static_cast<double>(comp.width), static_cast<double>(comp.height)});
    outer.append(inner, fit);
    outer.pop_layer();
    // A widget that changed size gets buffers of its new size (what a
    // presentable surface does when it reports itself outdated).
    surface.configure(surface_width, surface_height);
    // A failed replay returns before the swap, so a half-drawn back buffer is never presented and
    // the frame count stays put.
    TRY_VOID(replay(outer, surface.back_.get()));
    surface.present();
    return {};
}

// For example, 1920x1080 in 960x960 gives ratios 0.5 and 0.889, so the scale is 0.5, the picture
// 960x540, and the offsets 0 and (960 - 540) * 0.5 = 210.
scene::Affine letterbox(std::uint32_t content_width, std::uint32_t content_height, std::uint32_t surface_width,
                        std::uint32_t surface_height) {
    const double cw = num::max(content_width, 1u);
    const double ch = num::max(content_height, 1u);
    const double sw = surface_width;
    const double sh = surface_height;
    const double s = num::min(sw / cw, sh / ch);
    return {s, 0, 0, s, (sw - cw * s) * 0.5, (sh - ch * s) * 0.5};
}

}  // namespace render
