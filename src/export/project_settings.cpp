/*
 * Gathers a stored project and the caller's choices into one ExportSettings value. Asset ids are
 * resolved to paths in the assets folder, and an id that yields no path leaves its setting empty,
 * so the caller gets settings rather than an error.
 */
#include "export/project_settings.h"

#include <utility>

#include "store/asset_files.h"
#include "util/numeric.h"

namespace exporter {

ExportSettings export_settings_for(const model::Project& project, const std::filesystem::path& assets_dir,
                                   std::filesystem::path out_path, const FrameRange& range,
                                   encode::VideoCodec codec, encode::Quality quality) {
    ExportSettings settings;
    settings.out_path = std::move(out_path);
    // The library's own folder: an export must not write into it.
    settings.library_dir = assets_dir.parent_path();
    if (project.audio) {
        settings.audio_path = store::existing_asset(assets_dir, project.audio->asset_id);
        settings.audio_name = project.audio->name;
    }
    if (project.background_video) {
        settings.backdrop_path = store::existing_asset(assets_dir, project.background_video->asset_id);
        // Tied to the path, so a still image whose file is gone never leaves the flag true beside
        // an empty backdrop_path.
        settings.backdrop_is_image =
            settings.backdrop_path && project.background_video->kind == model::BackdropKind::Image;
    }
    if (project.background_sound) {
        if (auto path = store::existing_asset(assets_dir, project.background_sound->asset_id)) {
            // Bounded as a double first, so the float conversion is always in range.
            const double volume = num::min(num::max(project.background_sound_volume, 0.0), 1.0);
            // Built only once a path is known, so volume, loop flag and name never stand without a
            // file. A stored volume of 1.7 arrives here as 1.0.
            settings.background_sound =
                BackgroundSound{std::move(*path), static_cast<float>(volume), project.background_sound_loop,
                                project.background_sound->name};
        }
    }
    settings.start_frame = range.start;
    settings.end_frame = range.end;
    settings.hardware = true;
    settings.gpu_yuv = true;
    settings.codec = codec;
    settings.quality = quality;
    return settings;
}

}  // namespace exporter
