// `sorvel cli align`: times the project's lyric lines with the alignment
// service, started for this one command, printing its progress as it comes.
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "align/align_env.h"
#include "align/pin_sections.h"
#include "align/sidecar.h"
#include "cli/align_progress.h"
#include "cli/dispatch.h"
#include "cli/shared.h"
#include "cli/utf8.h"
#include "store/asset_files.h"
#include "util/numeric.h"
#include "util/process.h"

namespace cli {

std::string align_progress_line(const std::string& event, const nlohmann::json& record) {
    std::string stage, percent;
    if (record.is_object()) {
        if (auto s = record.find("stage"); s != record.end() && s->is_string()) stage = s->get<std::string>();
        if (auto f = record.find("fraction"); f != record.end() && f->is_number())
            percent = " " + num::fixed(f->get<double>() * 100.0, 0) + "%";
    }
    return "[" + escape_controls(event) + "] " + escape_controls(stage) + percent;
}

namespace {

// Prints each progress record on the service's reader thread. The lock keeps
// lines whole should records ever come from more than one thread.
align::EventSink progress_printer(std::ostream& out) {
    auto lock = std::make_shared<std::mutex>();
    return [&out, lock](const std::string& event, const nlohmann::json& record) {
        const std::string line = align_progress_line(event, record) + "\n";
        std::lock_guard guard(*lock);
        out << line;
        out.flush();
        out.clear();  // a failed flush is ignored
    };
}

}  // namespace

util::Result<void> align_cmd(const AlignArgs& args, Io io) {
    auto store = TRY(open_store());
    auto project = TRY(load_project(store, args.project));
    if (!project.audio) return util::fail("project has no audio (create it with `project new --audio \u2026`)");
    const auto song = store::existing_asset(store.assets_dir(), project.audio->asset_id);
    if (!song) return util::fail("audio asset is missing on disk");

    std::vector<align::AlignLine> sung;
    for (const auto& line : project.lines)
        if (!model::is_section(line.kind)) sung.push_back({line.id, line.text});
    if (sung.empty()) return util::fail("no sung lyric lines to align (run `lyrics import` first)");

    const auto data_dir = TRY(app_data_dir());
    const auto env = TRY(align::AlignEnv::headless(data_dir));

    io.out << "aligning " << sung.size() << " lines to " << escape_controls(project.audio->name)
           << " (separate=" << (args.separate ? "true" : "false")
           << ") \u2014 first run loads the models, please wait\u2026\n";
    io.out.flush();

    // The service's workers end with it, also those that leave its process
    // group: they come back to this command when the service ends.
    util::become_subreaper();
    align::AlignSidecar sidecar;
    auto starts = sidecar.align_with(env, progress_printer(io.out), utf8_lossy(song->string()),
                                     project.audio->duration_sec, sung,
                                     args.language, args.separate, args.device);
    // Stopping joins the service's readers: nothing prints after this.
    sidecar.stop();
    // The service's own words may hold anything: one line, escaped.
    if (!starts) return util::fail(escape_controls(starts.error().message()));

    // Aligning takes a while: the starts go onto the lines as stored by then,
    // to those that still exist, and every other change made meanwhile stays.
    const auto pinned = align::pin_sections(project.lines, std::move(*starts));
    std::size_t aligned = 0;
    const auto saved = TRY(update_project(
        store, args.project,
        [&](model::Project& p) -> util::Result<void> {
            aligned = 0;
            for (auto& line : p.lines) {
                if (auto found = pinned.find(line.id); found != pinned.end()) {
                    line.start_sec = found->second;
                    ++aligned;
                }
            }
            return {};
        },
        std::move(project)));
    io.out << "aligned " << aligned << "/" << saved.lines.size() << " lines; project saved\n";
    return {};
}

}  // namespace cli
