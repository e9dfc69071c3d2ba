// `sorvel cli export`: the whole song, or a clip between two lyric lines, as an
// MP4, printing one progress line per whole percent.
#include <optional>
#include <ostream>
#include <string>

#include "cli/dispatch.h"
#include "cli/shared.h"
#include "export/export_video.h"
#include "export/frame_range.h"
#include "util/numeric.h"

namespace cli {

util::Result<void> export_cmd(const ExportArgs& args, Io io) {
    auto store = TRY(open_store());
    auto project = TRY(load_project(store, args.project));
    TRY_VOID(apply_resolution(project, args.resolution));
    const auto range = exporter::export_frame_range(project, args.start_line, args.end_line);
    if (!range) return util::fail(range.error());

    exporter::ExportSettings settings;
    settings.out_path = args.out;
    settings.library_dir = store.assets_dir().parent_path();
    if (project.audio) {
        settings.audio_path = existing_asset(store.assets_dir(), project.audio->asset_id);
        if (!settings.audio_path)
            io.out << "note: the song " << project.audio->name << " is missing from the library (asset "
                   << project.audio->asset_id << "); the video will have no sound\n";
    }
    if (project.background_sound) {
        if (auto path = existing_asset(store.assets_dir(), project.background_sound->asset_id)) {
            settings.background_sound = exporter::BackgroundSound{
                *path, num::clamp(static_cast<float>(project.background_sound_volume), 0.0f, 1.0f),
                project.background_sound_loop};
        }
    }
    if (project.background_video) {
        settings.backdrop_path = existing_asset(store.assets_dir(), project.background_video->asset_id);
        settings.backdrop_is_image = project.background_video->kind == model::BackdropKind::Image;
    }
    settings.start_frame = range->start;
    settings.end_frame = range->end;
    settings.hardware = true;
    settings.gpu_yuv = true;
    settings.codec = encode::VideoCodec::from_str_opt(args.codec);
    settings.quality = encode::Quality::from_str_opt(args.quality);

    std::optional<std::uint32_t> last_percent;
    auto progress = [&](std::uint32_t done, std::uint32_t total) {
        const auto percent = static_cast<std::uint32_t>(total == 0 ? 100 : std::uint64_t{100} * done / total);
        if (last_percent == percent) return;
        last_percent = percent;
        io.out << "progress " << percent << "% (" << done << "/" << total << " frames)\n";
        io.out.flush();
    };
    const auto outcome = exporter::export_video(project, settings, progress);
    if (!outcome) return util::fail(outcome.error().full());

    std::string clip;
    if (range->end)
        clip = " (clip " + seconds_text(range->start, project.fps) + "s\u2013" + seconds_text(*range->end, project.fps) +
               "s of the song)";
    io.out << "exported " << outcome->frames << " frames (" << project.width << "\u00d7" << project.height
           << ") via " << outcome->encoder << " \u2192 " << outcome->path.string()
           << (outcome->muxed_audio ? " (audio muxed)" : "") << clip << "\n";
    return {};
}

}  // namespace cli
