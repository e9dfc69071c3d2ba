// The backdrop layer as the commands see it: the strict check of a blend
// settings text (backdrop set, fetch and config) and the opening of a
// project's backdrop for a rendered still (render-frame, thumbnail).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/composition.h"
#include "model/project.h"
#include "util/result.h"

namespace cli {

// None without a text; otherwise the complete settings object (every field of
// the schema: the given value or its default), or the list of problems under
// "invalid backdrop config:".
util::Result<std::optional<nlohmann::json>> validated_backdrop_config(const std::optional<std::string>& text);

// Attaches the project's backdrop to `comp`, fitted to its canvas. A project
// without one, or whose file is gone, draws without it: not an error.
util::Result<void> attach_backdrop(const std::filesystem::path& assets_dir, const model::Project& project,
                                   engine::Composition& comp);

}  // namespace cli
