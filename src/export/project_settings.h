// The settings of an export as both front ends (the command line and the
// editor) build them from a stored project: its media files resolved in the
// library's assets folder, the range, codec and quality they were asked for.
#pragma once

#include <filesystem>

#include "encode/video_codec.h"
#include "export/frame_range.h"
#include "export/settings.h"
#include "model/project.h"

namespace exporter {

// Settings for exporting `project` to `out_path` over `range`:
//   - the song, the backdrop (video or still image) and the background sound
//     from `assets_dir`; a file that is gone, or an id that names no plain
//     file, is left out and the export goes on without it; the sounds carry
//     their imported names, for errors;
//   - the background sound's volume kept to 0..1 (NaN gives 0) and its loop flag;
//   - hardware encoders and YUV conversion in the renderer allowed.
ExportSettings export_settings_for(const model::Project& project, const std::filesystem::path& assets_dir,
                                   std::filesystem::path out_path, const FrameRange& range,
                                   encode::VideoCodec codec, encode::Quality quality);

}  // namespace exporter
