// The export command's pure parts, exposed for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <tl/expected.hpp>

#include "export/frame_range.h"
#include "model/project.h"

namespace app {

using exporter::export_frame_range;
using exporter::FrameRange;

// The title with every non-alphanumeric character (any script) made "-",
// dashes trimmed from both ends; "export" when nothing is left.
std::string title_slug(std::string_view title);

}  // namespace app
