#include "backdrop/image_ops.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "util/numeric.h"

namespace backdrop {

namespace {

constexpr double kNeutralBrightness = 0.001;

}  // namespace

void brighten(std::span<std::uint8_t> rgba, double factor) {
    if (!(std::fabs(factor - 1.0) > kNeutralBrightness) || rgba.size() < 4) return;
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[v] = static_cast<std::uint8_t>(num::clamp(num::round_to<int>(factor * v), 0, 255));
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = table[rgba[i]];
        rgba[i + 1] = table[rgba[i + 1]];
        rgba[i + 2] = table[rgba[i + 2]];
    }
}

void blur_pass(std::span<const std::uint8_t> source, std::span<std::uint8_t> destination, std::uint32_t width,
               std::uint32_t height, std::int32_t radius, bool horizontal) {
    const std::size_t bytes = std::size_t{4} * width * height;
    if (source.size() < bytes || destination.size() < bytes) return;
    const std::int64_t lines = horizontal ? height : width;
    const std::int64_t n = horizontal ? width : height;
    if (lines == 0 || n == 0) return;
    const std::int64_t r = num::max<std::int64_t>(radius, 0);
    const std::int64_t taps = 2 * r + 1;
    // Byte distance between neighbouring positions along a line, and between lines.
    const std::size_t step = horizontal ? 4 : std::size_t{4} * width;
    const std::size_t line_step = horizontal ? std::size_t{4} * width : 4;
    const auto clamped = [n](std::int64_t p) { return static_cast<std::size_t>(num::clamp<std::int64_t>(p, 0, n - 1)); };

    for (std::int64_t line = 0; line < lines; ++line) {
        const std::uint8_t* src = source.data() + static_cast<std::size_t>(line) * line_step;
        std::uint8_t* dst = destination.data() + static_cast<std::size_t>(line) * line_step;
        const auto at = [&](std::int64_t p) { return src + clamped(p) * step; };
        // Sums over positions -r..r: those before the line repeat its first
        // pixel, those past it its last one; counted, not looped, so a huge
        // radius costs no more than the line.
        std::int64_t sum[3] = {0, 0, 0};
        const std::int64_t inside_end = num::min(r, n - 1);  // positions 0..inside_end lie on the line
        const std::int64_t past = r - inside_end;             // positions beyond the last pixel
        for (int c = 0; c < 3; ++c) {
            sum[c] = r * at(0)[c] + past * at(n - 1)[c];
            for (std::int64_t p = 0; p <= inside_end; ++p) sum[c] += at(p)[c];
        }
        for (std::int64_t p = 0; p < n; ++p) {
            std::uint8_t* out = dst + static_cast<std::size_t>(p) * step;
            const std::uint8_t* here = src + static_cast<std::size_t>(p) * step;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(sum[c] / taps);
            out[3] = here[3];
            const std::uint8_t* in = at(p + r + 1);
            const std::uint8_t* leaving = at(p - r);
            for (int c = 0; c < 3; ++c) sum[c] += in[c] - leaving[c];
        }
    }
}

}  // namespace backdrop
