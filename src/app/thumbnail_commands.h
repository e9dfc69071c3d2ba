// Stills drawn with the shared renderer: component samples and title cards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <tl/expected.hpp>

#include "app/app_state.h"
#include "model/project.h"
#include "thumbnail/shrink.h"

namespace app {

using Rgba = thumbnail::RgbaImage;

// The project's title card at `frame` (cut to the song's last frame), drawn at
// the project's canvas size with its backdrop.
tl::expected<Rgba, std::string> render_title_frame_rgba(AppState& state, const model::Project& project,
                                                        std::uint32_t frame);

}  // namespace app
