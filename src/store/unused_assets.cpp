// Media files no project uses any more: a song or backdrop replaced or
// cleared leaves the library with the save that lets go of it. Deleting a
// project keeps its files.
#include <algorithm>
#include <system_error>

#include "store/store.h"

namespace store {

namespace {

constexpr std::string_view kSelectJson = "SELECT json FROM projects WHERE id = ?1";
constexpr std::string_view kSelectAll = "SELECT json FROM projects";

bool uses(const model::Project& project, std::string_view asset_id) {
    const auto ids = asset_ids(project);
    return std::find(ids.begin(), ids.end(), asset_id) != ids.end();
}

}  // namespace

// Lists song, background sound, then backdrop, skipping unset ones. An asset used in two places
// appears twice, so callers must tolerate duplicates.
std::vector<std::string> asset_ids(const model::Project& project) {
    std::vector<std::string> ids;
    if (project.audio) ids.push_back(project.audio->asset_id);
    if (project.background_sound) ids.push_back(project.background_sound->asset_id);
    if (project.background_video) ids.push_back(project.background_video->asset_id);
    return ids;
}

// Any failure along the way gives an empty list, the same as a project without media. Passed on as
// `before`, that makes remove_assets_let_go delete nothing.
std::vector<std::string> Store::stored_asset_ids(std::string_view project_id) {
    auto stmt = conn_.prepare(kSelectJson);
    if (!stmt || !stmt->bind_text(1, project_id)) return {};
    const auto row = stmt->step();
    if (!row || !*row) return {};
    const auto json = stmt->column_text(0);
    if (!json) return {};
    const auto project = model::Project::deserialize(*json);
    return project ? asset_ids(*project) : std::vector<std::string>{};
}

// Call this after `after` is saved: the scan reads every row, the project's own included, so an
// older revision still stored would keep its files. With `before` {a, b, b} and `after` using a,
// only b is a candidate, once; a stored project using b leaves nothing to delete.
std::size_t Store::remove_assets_let_go(const std::vector<std::string>& before, const model::Project& after) {
    std::vector<std::string> dropped;
    for (const auto& id : before)
        if (!uses(after, id) && std::find(dropped.begin(), dropped.end(), id) == dropped.end()) dropped.push_back(id);
    if (dropped.empty()) return 0;
    auto stmt = conn_.prepare(kSelectAll);
    if (!stmt) return 0;
    for (;;) {
        const auto row = stmt->step();
        // A failed step is not the end of the table: rows not yet read might use a candidate, so
        // nothing is deleted.
        if (!row) return 0;
        if (!*row) break;
        const auto json = stmt->column_text(0);
        if (!json) return 0;
        const auto project = model::Project::deserialize(*json);
        if (!project) return 0;
        std::erase_if(dropped, [&](const std::string& id) { return uses(*project, id); });
        if (dropped.empty()) return 0;
    }
    std::size_t removed = 0;
    for (const auto& id : dropped) {
        auto path = asset_path(id);
        std::error_code ec;
        // An id that asset_path rejects is skipped, and a file already gone or not removable is
        // not counted; `ec` keeps remove from throwing.
        if (path && std::filesystem::remove(*path, ec)) ++removed;
    }
    return removed;
}

}  // namespace store
