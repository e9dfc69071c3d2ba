// The frames an export covers when it is asked for a clip between two lyric lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <tl/expected.hpp>

#include "model/project.h"

namespace exporter {

struct FrameRange {
    std::uint32_t start = 0;
    std::optional<std::uint32_t> end;  // exclusive; none: to the end of the project
};

// The frames from the start of one lyric line to the end of another; without
// either id, the whole song. Errors: "export range: lyric line {} not found",
// "export range is empty: the end line ends before the start line begins".
tl::expected<FrameRange, std::string> export_frame_range(const model::Project& project,
                                                         const std::optional<std::string>& start_id,
                                                         const std::optional<std::string>& end_id);

}  // namespace exporter
