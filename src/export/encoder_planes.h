// Colour conversion on the render workers: an RGBA frame (the renderer's own
// conversion was off or refused the size) is turned into YUV planes with the
// encoder's own conversion before it is queued, so the encoding thread, which
// all frames pass through, only copies planes.
#pragma once

#include <cstdint>
#include <optional>

#include "encode/rgba_scaler.h"
#include "export/settings.h"
#include "util/result.h"

namespace exporter {

// YUV frames and sizes the conversion cannot take (odd) come back unchanged.
// `scaler` is the worker's own, made on first use; the planes are written
// into `reuse`. Error context: "converting frame {}".
util::Result<FrameData> to_encoder_planes(FrameData&& data, std::optional<encode::RgbaScaler>& scaler,
                                          std::uint32_t width, std::uint32_t height, std::uint32_t frame,
                                          yuv::Yuv420Planes reuse = {});

}  // namespace exporter
