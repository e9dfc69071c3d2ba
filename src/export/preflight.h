// Checks an export makes before it renders a single frame, so that a bad
// setting, output path or song fails at once with an error naming it, rather
// than after every frame was rendered (or by replacing what it should not).
#pragma once

#include <filesystem>

#include "export/settings.h"
#include "model/limits.h"
#include "model/project.h"
#include "util/result.h"

namespace exporter {

inline constexpr std::uint32_t kMaxFps = model::kMaxFps;

// The project's canvas and frame rate for a video: a size the renderer does
// not take, an odd side (4:2:0 video holds whole 2×2 blocks) or a frame rate
// of 0 or above kMaxFps fails naming the setting.
util::Result<void> check_canvas(const model::Project& project);

// The output path: a file name its file system can hold, not inside the
// library folder (except its exports folder), not an existing entry that is
// not a regular file, and a container (by its extension) that can hold the
// video codec.
util::Result<void> check_output(const ExportSettings& settings);

// A file about to be written at `out`: refused inside the library folder
// (except its exports folder), where it could replace the project database or
// a project's media.
util::Result<void> check_outside_library(const std::filesystem::path& out, const std::filesystem::path& library_dir);
// The same check of `resolved`, where `out` leads (its links followed), with
// the error naming `out` as the user typed it.
util::Result<void> check_outside_library(const std::filesystem::path& out, const std::filesystem::path& resolved,
                                         const std::filesystem::path& library_dir);

// The song and the background sound, when the settings hold them, open and
// decode. Errors name the file.
util::Result<void> check_sounds(const ExportSettings& settings);

}  // namespace exporter
