#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "mux/channel_layout.h"
#include "mux/resampler.h"
#include "util/result.h"

namespace mux {

// Decodes a whole audio file to planar f32 at `rate` and `layout` (one vector
// per channel of the layout, at least one), cut to `max_samples` per channel
// when given. Reading stops once that many samples are in.
util::Result<Planar> decode_planar(const std::filesystem::path& path, int rate, const Layout& layout,
                                   std::optional<std::uint64_t> max_samples);

}  // namespace mux
