// The backdrop source of a render that draws single frames on request (a
// thumbnail, a still of one frame): the image decoded once, or a clip decoded
// synchronously frame by frame; either fitted to a box.
#pragma once

#include <cstdint>
#include <filesystem>

#include "backdrop/source.h"
#include "util/result.h"

namespace backdrop {

// `image`: a StaticBackdrop covering the box; otherwise a software decoder
// whose frames fit within it. Errors: those of the opened source.
util::Result<BackdropSource> open_still_render_source(const std::filesystem::path& path, bool image,
                                                      std::uint32_t box_width, std::uint32_t box_height);

}  // namespace backdrop
