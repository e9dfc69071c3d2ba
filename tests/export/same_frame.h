// Frame equality for the export tests: RGBA bytes or YUV planes, exactly.
#pragma once

#include <variant>

#include "export/settings.h"

namespace export_test {

inline bool same_frame(const exporter::FrameData& a, const exporter::FrameData& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<std::vector<std::uint8_t>>(&a)) return *x == std::get<0>(b);
    const auto& ya = std::get<yuv::Yuv420Planes>(a);
    const auto& yb = std::get<yuv::Yuv420Planes>(b);
    return ya.y == yb.y && ya.u == yb.u && ya.v == yb.v;
}

}  // namespace export_test
