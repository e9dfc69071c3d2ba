#include "mux/aac_format.h"

#include <cstdint>
#include <cstdlib>

namespace mux {

int aac_rate(int source_rate) {
    int best = kAacRates[0];
    std::int64_t best_gap = INT64_MAX;
    // Highest first, so a later rate wins only when strictly nearer.
    for (int r : kAacRates) {
        const std::int64_t gap = std::llabs(static_cast<std::int64_t>(source_rate) - r);
        if (gap < best_gap) {
            best = r;
            best_gap = gap;
        }
    }
    return best;
}

Layout aac_layout(const Layout& source) {
    const AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    return Layout(source.channels() < 2 ? mono : stereo);
}

}  // namespace mux
