/*
 * Carries a frame from renderer to encoder: `render_one` settles which form the frame has, and
 * `write_frame` reads that form back from the variant to pick the matching encoder call. Both put
 * the frame number into their errors.
 */
#include <string>

#include "export/export_video.h"

namespace exporter {

util::Result<FrameData> render_one(render::FrameRenderer& renderer, const engine::Composition& comp,
                                   std::uint32_t frame, bool gpu_yuv, yuv::Yuv420Planes reuse) {
    if (gpu_yuv) {
        auto planes = renderer.render_project_yuv(comp, frame, std::move(reuse));
        if (!planes)
            return util::fail(std::move(planes.error()).context("rendering frame " + std::to_string(frame) +
                                                                " (gpu yuv)"));
        // A successful result can still be empty, meaning the renderer made no planes; the frame
        // then falls through to RGBA, which does not use `reuse`. A failed result has already
        // returned above, without trying RGBA.
        if (*planes) return FrameData(std::move(**planes));
    }
    auto rgba = renderer.render_project(comp, frame);
    if (!rgba) return util::fail(std::move(rgba.error()).context("rendering frame " + std::to_string(frame)));
    return FrameData(std::move(*rgba));
}

util::Result<void> write_frame(encode::Mp4Encoder& encoder, const FrameData& data, std::uint32_t frame) {
    util::Result<void> r;
    if (const auto* rgba = std::get_if<std::vector<std::uint8_t>>(&data))
        r = encoder.write_frame(*rgba);
    else {
        const auto& p = std::get<yuv::Yuv420Planes>(data);
        r = encoder.write_yuv420p(p.y, p.u, p.v);
    }
    if (!r) return util::fail(std::move(r.error()).context("encoding frame " + std::to_string(frame)));
    return {};
}

}  // namespace exporter
