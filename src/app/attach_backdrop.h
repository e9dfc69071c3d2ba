// Opening a project's backdrop file and attaching it to a composition.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <tl/expected.hpp>

#include "app/app_state.h"
#include "engine/composition.h"
#include "model/project.h"

namespace app {

enum class BackdropOpen {
    Preview,  // a video plays on the preview's own decoding thread
    Still,    // a video is decoded synchronously, one frame per request
};

// The path of the project's backdrop file, or none when the project has no
// backdrop or its file is gone (drawn without it, not an error, as in an
// export). Takes the store lock briefly.
tl::expected<std::optional<std::filesystem::path>, std::string> backdrop_file(AppState& state,
                                                                              const model::Project& project);

// Opens `path` fitted to a box_width x box_height box and attaches it, with the
// project's backdrop settings, to `comp`. Errors: the decoder's message.
tl::expected<void, std::string> attach_backdrop(engine::Composition& comp, const model::Project& project,
                                                const std::filesystem::path& path, std::uint32_t box_width,
                                                std::uint32_t box_height, BackdropOpen mode);

}  // namespace app
