#include "export/pipeline_depth.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "util/numeric.h"

namespace exporter {

std::size_t parse_pipeline_depth(std::optional<std::string_view> value) {
    if (!value) return kDefaultPipelineDepth;
    std::string_view s = *value;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return kDefaultPipelineDepth;
    std::size_t depth = 0;
    for (const char c : s)
        if (c < '0' || c > '9') return kDefaultPipelineDepth;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), depth);
    if (ec != std::errc() || end != s.data() + s.size()) return kDefaultPipelineDepth;
    return num::min(depth, kMaxPipelineDepth);
}

std::size_t pipeline_depth_from_env() {
    const char* v = std::getenv("BRUMEL_PIPELINE_DEPTH");
    return parse_pipeline_depth(v ? std::optional<std::string_view>(v) : std::nullopt);
}

unsigned render_workers(unsigned cores, std::uint32_t frames) {
    // One core is left to the exporting thread, which feeds the encoder; the
    // encoder's own threads share the rest with the renderers.
    const unsigned workers = cores > 1 ? cores - 1 : 1;
    return num::max(num::min(workers, frames), 1u);
}

}  // namespace exporter
