// The export command's pure parts, exposed for tests.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <tl/expected.hpp>

#include "export/frame_range.h"
#include "export/settings.h"
#include "model/project.h"

namespace app {

using exporter::export_frame_range;
using exporter::FrameRange;

// The title with every non-alphanumeric character (any script) made "-",
// dashes trimmed from both ends; "export" when nothing is left.
std::string title_slug(std::string_view title);

// What is said of a project whose song file is gone from the library (the
// export then goes on without it): "the song {name} is missing from the
// library; the video will have no sound". None when the project
// has no song or its file was found.
std::optional<std::string> missing_song_note(const model::Project& project, const exporter::ExportSettings& settings);

// The editor's window has closed and the program is ending: its exports stop.
// An export not yet rendering does not start.
void stop_exports();

}  // namespace app
