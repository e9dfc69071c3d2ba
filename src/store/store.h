// The project library on disk: one folder holding "projects.db" (an SQLite
// table of projects, each stored as its compact JSON), "assets" (every
// imported media file, named by its asset id) and "exports" (the default
// destination of videos).
//
// A Store owns its one connection, opened without SQLite's own mutex: use a
// store from one thread at a time. Several stores, in this process or another
// (the editor beside the command line), may share one folder; SQLite's file
// locks arbitrate, and a busy file is waited for rather than reported.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/project.h"
#include "store/project_summary.h"
#include "store/sqlite.h"
#include "util/result.h"

namespace store {

// The database file inside a library's folder.
inline constexpr std::string_view kDatabaseFile = "projects.db";

// The asset ids of a project's media: its song, background sound and backdrop.
std::vector<std::string> asset_ids(const model::Project& project);

class Store {
public:
    // Creates the folder, "assets" and "exports" when missing, opens
    // "projects.db" and makes sure the projects table exists. Idempotent on disk.
    // A library whose folder cannot be written is opened for reading only.
    static util::Result<Store> open(const std::filesystem::path& dir);
    // Finishes opening on a fresh connection: write-ahead logging (when the
    // file system allows it) and the projects table.
    static util::Result<Store> init(sqlite::Connection conn, std::filesystem::path assets_dir,
                                    std::filesystem::path exports_dir);

    const std::filesystem::path& assets_dir() const { return assets_dir_; }
    const std::filesystem::path& exports_dir() const { return exports_dir_; }

    // The file of asset `id`; an error unless the id is one plain file name.
    util::Result<std::filesystem::path> asset_path(std::string_view id) const;

    // The stored project, or none when no project has this id. The store
    // remembers the revision it loaded (its updated_at) for the next save.
    // A value outside model/limits.h's ranges (saved by an older version) is
    // read as a sound one, and a line saying so is added to `notes`.
    util::Result<std::optional<model::Project>> load_project(std::string_view id,
                                                             std::vector<std::string>* notes = nullptr);
    // Inserts or replaces the project by id, stamping updatedAt (and createdAt
    // on the first save) on the stored copy; `project` itself is not changed.
    // A project this store loaded or saved is replaced only while the stored
    // revision is still the one it knows: a newer one, saved meanwhile by
    // another store (the editor, another command), fails the save with an
    // error naming the project, and nothing is written.
    util::Result<void> save_project(const model::Project& project);
    // The same save, with a newer stored revision reported as false instead
    // of an error (the caller may load the project again and redo its change).
    util::Result<bool> save_project_if_unchanged(const model::Project& project);
    // Every stored project, most recently saved first. A row that cannot be
    // read fails the listing, naming the row; with `unreadable` given, such
    // rows are left out and that text is added there instead.
    util::Result<std::vector<ProjectSummary>> list_projects(std::vector<std::string>* unreadable = nullptr);

    // Writes `bytes` as a new asset "{uid}.{extension}" and returns its id.
    util::Result<std::string> write_asset_bytes(std::string_view extension,
                                                std::span<const std::uint8_t> bytes);
    // Copies an audio file into the library; its duration is 0 when it cannot be probed.
    util::Result<model::AudioMeta> import_audio(const std::filesystem::path& path);
    // Copies a backdrop video or still image into the library and probes it.
    util::Result<model::BackgroundVideoMeta> import_backdrop_file(const std::filesystem::path& path,
                                                                  bool still_image);
    // Describes an asset already in the library as a backdrop.
    util::Result<model::BackgroundVideoMeta> backdrop_meta_for_asset(std::string asset_id,
                                                                     std::string name,
                                                                     bool still_image);

    // The asset ids of the stored project's media (its song, background sound
    // and backdrop), read without taking its revision as known: a later save
    // still fails over another program's change. None when it has none or
    // cannot be read.
    std::vector<std::string> stored_asset_ids(std::string_view project_id);
    // Deletes the file of each asset in `before` (what a project used before
    // its last save) that `after` (the project as saved) no longer uses, unless
    // another stored project still does: a replaced or cleared song or backdrop
    // leaves the library with the save that lets go of it. While any stored
    // project cannot be read, every file stays. Returns how many were deleted.
    std::size_t remove_assets_let_go(const std::vector<std::string>& before, const model::Project& after);

private:
    // "library \"{folder}\"", for messages.
    std::string library_named() const;

    Store(sqlite::Connection conn, std::filesystem::path assets_dir,
          std::filesystem::path exports_dir)
        : assets_dir_(std::move(assets_dir)), exports_dir_(std::move(exports_dir)),
          conn_(std::move(conn)) {}

    std::filesystem::path assets_dir_;
    std::filesystem::path exports_dir_;
    sqlite::Connection conn_;
    // The library's folder cannot be written (a read-only mount): projects
    // are read, and a save fails saying so.
    bool read_only_ = false;
    // The revision (stored updated_at) of each project this store last
    // loaded or saved.
    std::map<std::string, std::int64_t, std::less<>> revisions_;
};

}  // namespace store
