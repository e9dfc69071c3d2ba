// project new | list | show | update
#include <chrono>
#include <variant>

#include "cli/dispatch.h"
#include "cli/shared.h"
#include "cli/utf8.h"
#include "model/limits.h"
#include "model/uid.h"
#include "store/probe.h"
#include "util/numeric.h"

namespace cli {

namespace {

// Unix milliseconds now; 0 when the clock reads before the epoch.
std::int64_t now_ms() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch())
                  .count();
    return ms < 0 ? 0 : static_cast<std::int64_t>(ms);
}

util::Result<void> project_new(const ProjectNewArgs& a, Io io) {
    TRY_VOID(check_title(a.title));
    auto store = TRY(open_store());
    auto project = model::Project::empty(model::uid());
    project.title = a.title;
    project.created_at = project.updated_at = now_ms();
    if (a.audio) {
        // The project is saved only after the import, so a failure leaves nothing behind.
        TRY_VOID(check_metadata_readable(*a.audio, "audio", *a.audio));
        // Checked before the copy, so a refused file leaves nothing in the library.
        TRY_VOID(store::probe_sound(*a.audio, *a.audio));
        auto audio = store.import_audio(*a.audio);
        if (!audio) return util::fail(audio.error().full());
        io.notes(a.json) << "imported audio: " << escape_controls(audio->name) << " (" << num::fixed(audio->duration_sec, 1) << "s)\n";
        project.audio = std::move(*audio);
    }
    TRY_VOID(save_project(store, project));
    if (a.json)
        io.out << to_json(project) << "\n";
    else
        io.out << "created project " << project.id << "\n";
    return {};
}

util::Result<void> project_list(const ProjectListArgs& a, Io io) {
    // Listing only reads: where no library was ever made, none is made now.
    if (!TRY(library_exists())) {
        io.out << (a.json ? "[]\n" : "(library is empty)\n");
        return {};
    }
    auto store = TRY(open_store());
    // A damaged row does not hide the others: they are listed, then the
    // command fails naming the rows it could not read.
    std::vector<std::string> unreadable;
    auto list = store.list_projects(&unreadable);
    if (!list) return util::fail(list.error().message());
    if (a.json) {
        io.out << to_json(*list) << "\n";
    } else if (list->empty() && unreadable.empty()) {
        io.out << "(library is empty)\n";
    } else {
        for (const auto& s : *list) io.out << escape_controls(s.id) << "  " << escape_controls(s.title) << "\n";
    }
    if (!unreadable.empty()) {
        std::string joined;
        for (const auto& problem : unreadable) joined += (joined.empty() ? "" : "; ") + problem;
        return util::fail(joined);
    }
    return {};
}

util::Result<void> project_show(const ProjectShowArgs& a, Io io) {
    auto store = TRY(open_store());
    auto project = TRY(load_project(store, a.project));
    io.out << to_json(project) << "\n";
    return {};
}

// Every check runs before the one save, so a failed update changes nothing.
util::Result<void> project_update(const ProjectUpdateArgs& a, Io io) {
    if (a.bpm) TRY_VOID(model::check_limit(model::Limit::Bpm, *a.bpm));
    if (a.title) TRY_VOID(check_title(*a.title));
    auto store = TRY(open_store());
    const auto project = TRY(update_project(store, a.project, [&](model::Project& p) -> util::Result<void> {
        if (a.bpm) p.bpm = static_cast<float>(*a.bpm);
        if (a.title) p.title = *a.title;
        return apply_resolution(p, a.resolution);
    }));
    io.out << "updated " << project.id << "\n";
    return {};
}

}  // namespace

util::Result<void> project_cmd(const ProjectCmd& cmd, Io io) {
    return std::visit(
        [&](const auto& a) -> util::Result<void> {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, ProjectNewArgs>) return project_new(a, io);
            else if constexpr (std::is_same_v<A, ProjectListArgs>) return project_list(a, io);
            else if constexpr (std::is_same_v<A, ProjectShowArgs>) return project_show(a, io);
            else return project_update(a, io);
        },
        cmd);
}

}  // namespace cli
