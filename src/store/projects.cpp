// Saving, loading and listing projects.
#include <chrono>

#include "store/file_names.h"
#include "store/store.h"

namespace store {

namespace {

constexpr std::string_view kSelectJson = "SELECT json FROM projects WHERE id = ?1";
constexpr std::string_view kUpsert =
    "INSERT INTO projects (id, title, json, updated_at) VALUES (?1, ?2, ?3, ?4)\n"
    "             ON CONFLICT(id) DO UPDATE SET title=?2, json=?3, updated_at=?4";
constexpr std::string_view kList =
    "SELECT id, title, updated_at FROM projects ORDER BY updated_at DESC";

// Unix milliseconds; 0 when the clock reads before the epoch.
std::int64_t now_ms() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    return ms > 0 ? ms : 0;
}

}  // namespace

util::Result<std::optional<model::Project>> Store::load_project(std::string_view id) {
    // A missing row is "none"; so is any other database failure, except a
    // busy file: the project may well exist, so that is an error instead.
    using Loaded = util::Result<std::optional<model::Project>>;
    auto failed = [&](util::Error error, int code) -> Loaded {
        if (sqlite::is_busy_code(code))
            return util::fail(std::move(error).context("loading project " + quote_debug(id)));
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
    return model::Project::deserialize(*json);
}

util::Result<void> Store::save_project(const model::Project& project) {
    model::Project copy = project;
    const std::int64_t now = now_ms();
    copy.updated_at = now;
    if (copy.created_at == 0) copy.created_at = now;
    const std::string json = copy.serialize(json::Layout::Compact);

    auto stmt = TRY(conn_.prepare(kUpsert));
    TRY_VOID(stmt.bind_text(1, copy.id));
    TRY_VOID(stmt.bind_text(2, copy.title));
    TRY_VOID(stmt.bind_text(3, json));
    TRY_VOID(stmt.bind_int64(4, now));
    TRY_VOID(stmt.step());
    return {};
}

util::Result<std::vector<ProjectSummary>> Store::list_projects() {
    auto stmt = TRY(conn_.prepare(kList));
    std::vector<ProjectSummary> out;
    while (TRY(stmt.step())) {
        auto id = stmt.column_text(0);
        auto title = stmt.column_text(1);
        const auto updated_at = stmt.column_int64(2);
        if (!id || !title || !updated_at) return util::fail("unreadable row in projects");
        out.push_back({std::move(*id), std::move(*title), *updated_at});
    }
    return out;
}

}  // namespace store
