// `sorvel cli export`: the whole song, or a clip between two lyric lines, as an
// MP4, printing one progress line per whole percent.
#include <optional>
#include <ostream>
#include <string>

#include "cli/dispatch.h"
#include "cli/shared.h"
#include "cli/utf8.h"
#include "export/export_video.h"
#include "export/frame_range.h"
#include "export/project_settings.h"

namespace cli {

util::Result<void> export_cmd(const ExportArgs& args, Io io) {
    auto store = TRY(open_store());
    auto project = TRY(load_project(store, args.project));
    // Changes only the project loaded in memory, which this handler does not write back. It has to
    // come before the settings are derived, so that they see the requested canvas.
    TRY_VOID(apply_resolution(project, args.resolution));
    const auto range = exporter::export_frame_range(project, args.start_line, args.end_line);
    if (!range) return util::fail(range.error());

    const auto settings =
        exporter::export_settings_for(project, store.assets_dir(), args.out, *range,
                                      encode::VideoCodec::from_str_opt(args.codec),
                                      encode::Quality::from_str_opt(args.quality));
    // The project names a song but the settings found no file for it. The export goes on without
    // sound, and the user is told before the long work starts.
    if (project.audio && !settings.audio_path)
        io.out << "note: the song " << escape_controls(project.audio->name) << " is missing from the library (asset "
               << escape_controls(project.audio->asset_id) << "); the video will have no sound\n";

    // Empty until the first report, so even 0% is printed.
    std::optional<std::uint32_t> last_percent;
    auto progress = [&](std::uint32_t done, std::uint32_t total) {
        // Rounds down, so 1 of 3 frames is 33%. The product is taken in 64 bits because 100 times
        // a frame count can overflow 32, and a total of zero counts as finished instead of
        // dividing by it.
        const auto percent = static_cast<std::uint32_t>(total == 0 ? 100 : std::uint64_t{100} * done / total);
        // With 3000 frames, reports 30 to 59 all come to 1% and print one line.
        if (last_percent == percent) return;
        last_percent = percent;
        io.out << "progress " << percent << "% (" << done << "/" << total << " frames)\n";
        // Without the flush, progress would sit in the buffer when output goes to a pipe or file.
        io.out.flush();
    };
    const auto outcome = exporter::export_video(project, settings, progress);
    // One line, whatever the chain quotes (the output path among others).
    if (!outcome) return util::fail(escape_controls(outcome.error().full()));

    std::string clip;
    // A range without an end adds no clip note to the summary.
    if (range->end)
        clip = " (clip " + seconds_text(range->start, project.fps) + "s\u2013" + seconds_text(*range->end, project.fps) +
               "s of the song)";
    io.out << "exported " << outcome->frames << " frames (" << project.width << "\u00d7" << project.height
           << ") via " << outcome->encoder << " \u2192 " << escape_controls(outcome->path.string())
           << (outcome->folder_unknown ? " (in the output's folder, which was moved during the export)" : "")
           << (outcome->muxed_audio ? " (audio muxed)" : "") << clip << "\n";
    return {};
}

}  // namespace cli
