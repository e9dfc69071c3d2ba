#include "app/unused_backdrop.h"

#include <sqlite3.h>

#include <system_error>

namespace app {

namespace {

bool uses(const model::Project& project, std::string_view asset_id) {
    return (project.audio && project.audio->asset_id == asset_id) ||
           (project.background_sound && project.background_sound->asset_id == asset_id) ||
           (project.background_video && project.background_video->asset_id == asset_id);
}

}  // namespace

util::Result<store::sqlite::Connection> library_connection(const store::Store& s, int flags) {
    const auto db = s.assets_dir().parent_path() / store::kDatabaseFile;
    auto conn = TRY(store::sqlite::Connection::open(db.native(), flags));
    conn.set_busy_timeout(5000);
    return conn;
}

std::optional<std::string> stored_backdrop_asset(const store::Store& s, std::string_view project_id) {
    auto conn = library_connection(s, SQLITE_OPEN_READONLY);
    if (!conn) return std::nullopt;
    auto stmt = conn->prepare("SELECT json FROM projects WHERE id = ?1");
    if (!stmt || !stmt->bind_text(1, project_id)) return std::nullopt;
    const auto row = stmt->step();
    if (!row || !*row) return std::nullopt;
    const auto json = stmt->column_text(0);
    if (!json) return std::nullopt;
    auto project = model::Project::deserialize(*json);
    if (!project || !project->background_video) return std::nullopt;
    return project->background_video->asset_id;
}

bool remove_asset_if_unused(const store::Store& s, std::string_view asset_id) {
    auto conn = library_connection(s, SQLITE_OPEN_READONLY);
    if (!conn) return false;
    auto stmt = conn->prepare("SELECT json FROM projects");
    if (!stmt) return false;
    for (;;) {
        const auto row = stmt->step();
        if (!row) return false;
        if (!*row) break;
        const auto json = stmt->column_text(0);
        if (!json) return false;
        const auto project = model::Project::deserialize(*json);
        if (!project || uses(*project, asset_id)) return false;
    }
    auto path = s.asset_path(asset_id);
    if (!path) return false;
    std::error_code ec;
    return std::filesystem::remove(*path, ec);
}

}  // namespace app
