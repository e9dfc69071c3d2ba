/*
 * Converts RGBA frames with one scaler that the caller keeps between calls, so its set-up is paid
 * once and not per frame.
 */
#include "export/encoder_planes.h"

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace exporter {

util::Result<FrameData> to_encoder_planes(FrameData&& data, std::optional<encode::RgbaScaler>& scaler,
                                          std::uint32_t width, std::uint32_t height, std::uint32_t frame,
                                          yuv::Yuv420Planes reuse) {
    const auto* rgba = std::get_if<std::vector<std::uint8_t>>(&data);
    // `rgba` points into `data`, so `data` is moved from only on this early return and stays whole
    // until the conversion below has read it.
    if (rgba == nullptr || !encode::RgbaScaler::supports_size(width, height)) return std::move(data);
    const auto context = [&] { return "converting frame " + std::to_string(frame); };
    // Built for the size of the first frame converted and not rebuilt: later calls with this
    // `scaler` must pass the same width and height.
    if (!scaler) {
        auto made = encode::RgbaScaler::create(width, height);
        if (!made) return util::fail(std::move(made.error()).context(context()));
        scaler.emplace(std::move(*made));
    }
    auto planes = scaler->convert(*rgba, std::move(reuse));
    if (!planes) return util::fail(std::move(planes.error()).context(context()));
    return FrameData(std::move(*planes));
}

}  // namespace exporter
