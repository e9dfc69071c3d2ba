// How many finished frames may wait for the encoder (BRUMEL_PIPELINE_DEPTH),
// and how many threads render them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace exporter {

inline constexpr std::size_t kDefaultPipelineDepth = 3;
// A larger value is cut to this, so frames in memory stay bounded (32 RGBA
// frames of 1920 x 1080 are about 265 MB).
inline constexpr std::size_t kMaxPipelineDepth = 32;

// Decimal digits with at most one leading "+", nothing else (no white space,
// no sign "-"), fitting a size_t; anything else, or no value, gives the
// default. The result is then capped at kMaxPipelineDepth. 0 selects
// rendering on the exporting thread.
std::size_t parse_pipeline_depth(std::optional<std::string_view> value);

// The depth from the environment, read on every call.
std::size_t pipeline_depth_from_env();

// Render threads for a pipelined export of `frames` frames on a machine with
// `cores` hardware threads (0: unknown).
unsigned render_workers(unsigned cores, std::uint32_t frames);

}  // namespace exporter
