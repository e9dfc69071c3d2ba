// Project library commands, lyrics parsing and legacy import.
#include <chrono>
#include <cstdio>

#include <sqlite3.h>

#include "app/handlers.h"
#include "app/json_text.h"
#include "app/unused_backdrop.h"
#include "json/writer.h"
#include "lyrics/keep_times.h"
#include "lyrics/parse_lyrics.h"
#include "model/uid.h"
#include "store/legacy_import.h"
#include "store/probe.h"
#include "store/sqlite.h"

namespace app::handlers {
namespace {

std::int64_t now_ms() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return ms < 0 ? 0 : ms;
}

std::string trim(std::string_view s) {
    const auto ws = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && ws(s.front())) s.remove_prefix(1);
    while (!s.empty() && ws(s.back())) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

Reply new_project(Ctx&, const Args&) {
    auto p = model::Project::empty(model::uid());
    p.created_at = p.updated_at = now_ms();
    return p.serialize();
}

Reply list_projects(Ctx& ctx, const Args&) {
    return ctx.state.with_store([](store::Store& s) -> Reply {
        auto rows = APP_TRY(s.list_projects());
        return store::serialize(rows, json::Layout::Compact);
    });
}

Reply load_project(Ctx& ctx, const Args& args) {
    const auto id = APP_ARG(args.text("id"));
    return ctx.state.with_store([&](store::Store& s) -> Reply {
        std::vector<std::string> notes;
        auto p = APP_TRY(s.load_project(id, &notes));
        // The page opens the project as read; what was changed on reading is
        // told where the editor's other warnings go.
        for (const auto& note : notes) std::fprintf(stderr, "[store] warning: %s\n", note.c_str());
        return p ? p->serialize() : std::string(kNull);
    });
}

Reply save_project(Ctx& ctx, const Args& args) {
    const auto project = APP_ARG(args.project("project"));
    return ctx.state.with_store([&](store::Store& s) -> Reply {
        // A song or backdrop replaced or removed in the editor: its file goes
        // with the save, unless another project (a copy) still uses it.
        const auto before = s.stored_asset_ids(project.id);
        APP_TRY(s.save_project(project).map([] { return 0; }));
        s.remove_assets_let_go(before, project);
        return std::string(kNull);
    });
}

Reply duplicate_project(Ctx& ctx, const Args& args) {
    auto project = APP_ARG(args.project("project"));
    const auto title = APP_ARG(args.opt_text("title"));
    project.id = model::uid();
    if (title) {
        auto t = trim(*title);
        if (!t.empty()) project.title = std::move(t);
    }
    project.created_at = project.updated_at = 0;
    return ctx.state.with_store([&](store::Store& s) -> Reply {
        APP_TRY(s.save_project(project).map([] { return 0; }));
        return project.serialize();
    });
}

Reply delete_project(Ctx& ctx, const Args& args) {
    const auto id = APP_ARG(args.text("id"));
    return ctx.state.with_store([&](store::Store& s) -> Reply {
        // The store has no delete of its own: run the statement on a second
        // connection to the same database, still under the store lock.
        auto conn = APP_TRY(library_connection(s, SQLITE_OPEN_READWRITE));
        auto stmt = APP_TRY(conn.prepare("DELETE FROM projects WHERE id = ?1"));
        APP_TRY(stmt.bind_text(1, id).map([] { return 0; }));
        APP_TRY(stmt.step());
        return std::string(kNull);
    });
}

Reply import_legacy(Ctx& ctx, const Args& args) {
    const auto text = APP_ARG(args.text("text"));
    return ctx.state.with_store([&](store::Store& s) -> Reply {
        auto read = store::import_legacy(text);
        // The page shows one message: it names the field that is wrong.
        if (!read) return reject(read.error().full());
        auto imported = std::move(*read);
        if (imported.audio) {
            auto id = APP_TRY(s.write_asset_bytes(imported.audio->extension, imported.audio->bytes));
            double duration = 0;
            if (auto path = s.asset_path(id)) duration = store::probe_duration(*path).value_or(0.0);
            imported.project.audio = model::AudioMeta{"imported", std::move(id), duration};
        }
        return imported.project.serialize();
    });
}

// With the project's present `lines`, the unchanged ones keep their times;
// the answer says how many timed lines kept their time and how many lost it,
// so the page can ask before it drops any.
Reply parse_lyrics(Ctx&, const Args& args) {
    const auto text = APP_ARG(args.text("text"));
    const auto before = APP_ARG(args.opt_lines("lines"));
    auto lines = APP_TRY(lyrics::parse_lyrics_to_import(text));
    const auto times = before ? lyrics::keep_times(*before, lines) : lyrics::TimesKept{};
    json::Writer w(json::Layout::Compact);
    w.begin_object();
    w.key("lines");
    model::write_lines(w, lines);
    w.key("kept");
    w.uinteger(times.kept);
    w.key("dropped");
    w.uinteger(times.dropped);
    w.end_object();
    return w.take();
}

}  // namespace app::handlers
