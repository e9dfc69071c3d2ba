// Reading a cairo ARGB32 target back as straight RGBA bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "util/band_pool.h"
#include "scene/cairo_replay.h"

namespace render {

// Width x height x 4 bytes, rows top to bottom, red, green, blue, alpha, with
// premultiplication undone exactly as the YUV converter undoes it, so both
// outputs agree. Rows are spread over `pool` when one is given.
std::vector<std::uint8_t> read_rgba(const scene::ImageSurface& surface, util::BandPool* pool = nullptr);

}  // namespace render
