// The export command's pure parts, exposed for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <tl/expected.hpp>

#include "model/project.h"

namespace app {

struct FrameRange {
    std::uint32_t start = 0;
    std::optional<std::uint32_t> end;  // exclusive; none: to the end of the project
};

// The frames from the start of one lyric line to the end of another.
tl::expected<FrameRange, std::string> export_frame_range(const model::Project& project,
                                                         const std::optional<std::string>& start_id,
                                                         const std::optional<std::string>& end_id);

// The title with every non-alphanumeric character (any script) made "-",
// dashes trimmed from both ends; "export" when nothing is left.
std::string title_slug(std::string_view title);

}  // namespace app
