// Saving, loading and listing projects.
#include <chrono>

#include "model/limits.h"
#include "store/file_names.h"
#include "store/store.h"
#include "util/numeric.h"
#include "util/text.h"

namespace store {

namespace {

constexpr std::string_view kSelectJson = "SELECT json, updated_at FROM projects WHERE id = ?1";
constexpr std::string_view kSelectRevision = "SELECT updated_at FROM projects WHERE id = ?1";
constexpr std::string_view kUpsert =
    "INSERT INTO projects (id, title, json, updated_at) VALUES (?1, ?2, ?3, ?4)\n"
    "             ON CONFLICT(id) DO UPDATE SET title=?2, json=?3, updated_at=?4";
constexpr std::string_view kList =
    "SELECT id, title, updated_at FROM projects ORDER BY updated_at DESC";

util::Result<void> run(sqlite::Connection& conn, std::string_view sql) {
    auto stmt = TRY(conn.prepare(sql));
    TRY_VOID(stmt.step());
    return {};
}

// Unix milliseconds; 0 when the clock reads before the epoch.
std::int64_t now_ms() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return ms > 0 ? ms : 0;
}

}  // namespace

util::Result<std::optional<model::Project>> Store::load_project(std::string_view id,
                                                                std::vector<std::string>* notes) {
    // A missing row is "none"; so is any other database failure, except a
    // busy, damaged or unreadable file: the project may well exist, and
    // "not found" would send the user looking in the wrong place.
    using Loaded = util::Result<std::optional<model::Project>>;
    auto failed = [&](util::Error error, int code) -> Loaded {
        if (sqlite::row_may_exist(code))
            // One message, since callers may show only the outermost one.
            return util::fail("loading project " + quote_debug(id) + ": " + error.full());
        return std::nullopt;
    };
    auto stmt = conn_.prepare(kSelectJson);
    if (!stmt) return failed(std::move(stmt.error()), conn_.last_code());
    if (auto bound = stmt->bind_text(1, id); !bound) return failed(std::move(bound.error()), stmt->last_code());
    const auto row = stmt->step();
    if (!row) return failed(row.error(), stmt->last_code());
    if (!*row) return std::nullopt;
    const auto json = stmt->column_text(0);
    if (!json) return std::nullopt;
    auto project = model::Project::deserialize(*json);
    if (!project)
        return util::fail("stored project " + quote_debug(id) + " cannot be read: " + project.error().full());
    if (auto fits = model::check_lyric_lines(project->lines); !fits)
        return util::fail("stored project " + quote_debug(id) + " cannot be read: " + fits.error().full());
    // An older version saved without the limits: whatever it left is read as
    // a value every later step is built for.
    for (auto& note : model::make_sound(*project))
        if (notes) notes->push_back("stored project " + quote_debug(id) + ": " + note);
    if (const auto revision = stmt->column_int64(1)) revisions_.insert_or_assign(std::string(id), *revision);
    return project;
}

util::Result<void> Store::save_project(const model::Project& project) {
    if (TRY(save_project_if_unchanged(project))) return {};
    return util::fail("project " + quote_debug(project.id) +
                      " was changed by another program since it was loaded; nothing was saved "
                      "(load it again and repeat the change)");
}

util::Result<bool> Store::save_project_if_unchanged(const model::Project& project) {
    if (read_only_)
        return util::fail("saving project " + quote_debug(project.id) + ": the " + library_named() +
                          " is read-only; nothing was saved");
    if (auto fits = model::check_project(project); !fits)
        return util::fail("project " + quote_debug(project.id) + " cannot be saved: " + fits.error().full());
    // The check and the write share one write transaction, taken up front, so
    // no other store can save in between.
    auto failed = [&](util::Error error) {
        return util::fail("saving project " + quote_debug(project.id) + " in " + library_named() + ": " +
                          error.full());
    };
    if (auto began = run(conn_, "BEGIN IMMEDIATE"); !began) return failed(std::move(began.error()));
    bool deleted = false;
    auto saved = [&]() -> util::Result<std::optional<std::int64_t>> {
        auto select = TRY(conn_.prepare(kSelectRevision));
        TRY_VOID(select.bind_text(1, project.id));
        std::optional<std::int64_t> stored;
        if (TRY(select.step())) stored = select.column_int64(0).value_or(0);
        const auto known = revisions_.find(project.id);
        // A project this store knew but the table no longer holds was deleted
        // meanwhile: writing it would bring it back.
        if (!stored && known != revisions_.end()) {
            deleted = true;
            return std::nullopt;
        }
        if (stored && known != revisions_.end() && known->second != *stored) return std::nullopt;

        // Every save moves the revision on, even within one millisecond.
        model::Project copy = project;
        const std::int64_t stamp = stored ? num::max(now_ms(), *stored + 1) : now_ms();
        copy.updated_at = stamp;
        if (copy.created_at == 0) copy.created_at = stamp;
        const std::string json = copy.serialize(json::Layout::Compact);

        auto stmt = TRY(conn_.prepare(kUpsert));
        TRY_VOID(stmt.bind_text(1, copy.id));
        TRY_VOID(stmt.bind_text(2, copy.title));
        TRY_VOID(stmt.bind_text(3, json));
        TRY_VOID(stmt.bind_int64(4, stamp));
        TRY_VOID(stmt.step());
        return stamp;
    }();
    if (!saved || !*saved) {
        (void)run(conn_, "ROLLBACK");
        if (!saved) return failed(std::move(saved.error()));
        if (deleted)
            return util::fail("project " + quote_debug(project.id) +
                              " was deleted by another program since it was loaded; nothing was saved");
        return false;
    }
    if (auto committed = run(conn_, "COMMIT"); !committed) {
        (void)run(conn_, "ROLLBACK");
        return failed(std::move(committed.error()));
    }
    revisions_.insert_or_assign(project.id, **saved);
    return true;
}

util::Result<std::vector<ProjectSummary>> Store::list_projects(std::vector<std::string>* unreadable) {
    // One message, since callers may show only the outermost one.
    auto failed = [&](const util::Error& error) {
        return util::fail("listing projects in " + library_named() + ": " + error.full());
    };
    auto stmt = conn_.prepare(kList);
    if (!stmt) return failed(stmt.error());
    std::vector<ProjectSummary> out;
    for (std::size_t row = 1;; ++row) {
        const auto more = stmt->step();
        if (!more) return failed(more.error());
        if (!*more) break;
        auto id = stmt->column_text(0);
        auto title = stmt->column_text(1);
        const auto updated_at = stmt->column_int64(2);
        if (id && title && updated_at) {
            // A title an older version saved whole is listed as it is read.
            if (model::title_length(*title) > model::kMaxTitleChars)
                title = std::string(util::utf8_prefix(*title, model::kMaxTitleChars));
            out.push_back({std::move(*id), std::move(*title), *updated_at});
            continue;
        }
        std::string problem = (id ? "project " + quote_debug(*id) : "project row " + std::to_string(row)) +
                              " cannot be read: its " + (!id ? "id" : !title ? "title" : "updated_at") +
                              " is missing or of the wrong type";
        if (!unreadable) return util::fail(std::move(problem));
        unreadable->push_back(std::move(problem));
    }
    return out;
}

}  // namespace store
