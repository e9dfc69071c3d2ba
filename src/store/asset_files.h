// Asset files: every imported media file lives in the assets folder under an
// id that is one plain file name. Files are created exclusively, so a new
// asset never replaces an existing one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "util/result.h"
#include "util/signal_files.h"

namespace store {

// Makes the bare id part of a new asset id (the store passes model::uid).
using IdMaker = std::function<std::string()>;

// `assets_dir`/`id` when `id` is one plain file-name component; an error
// naming the id otherwise, so that an id from outside never leaves the folder.
util::Result<std::filesystem::path> asset_path(const std::filesystem::path& assets_dir,
                                               std::string_view id);

// The file of asset `id` when the id is a plain file name and the file is
// there; none otherwise. For reading a project's media, where a source that
// is gone is left out rather than an error.
std::optional<std::filesystem::path> existing_asset(const std::filesystem::path& assets_dir,
                                                    std::string_view id);

// A new asset not yet in any saved project: removed when dropped, or when a
// terminating signal ends the command line, unless kept once the project
// that uses it is saved. A command that fails or is interrupted between the
// import and the save leaves no orphan copy behind.
class UnsavedAsset {
public:
    UnsavedAsset(const std::filesystem::path& assets_dir, std::string_view id);
    UnsavedAsset(UnsavedAsset&&) = delete;
    UnsavedAsset& operator=(UnsavedAsset&&) = delete;
    ~UnsavedAsset();
    // A saved project uses it now.
    void keep();

private:
    std::filesystem::path path_;
    util::RemovedOnSignal removed_on_signal_;
};

// Writes `bytes` to a new asset "{make_id()}.{extension}" and returns its id.
// A taken name gets a fresh id; a partly written file is removed on failure.
util::Result<std::string> write_new_asset(const std::filesystem::path& assets_dir,
                                          std::string_view extension,
                                          std::span<const std::uint8_t> bytes,
                                          const IdMaker& make_id);

// Copies the file at `source` to a new asset the same way and returns its id.
// The source is opened first: when it cannot be read nothing is created.
util::Result<std::string> copy_new_asset(const std::filesystem::path& assets_dir,
                                         std::string_view extension,
                                         const std::filesystem::path& source,
                                         const IdMaker& make_id);

// A file being brought into the library, copied under a name no asset has
// (".importing-…") until it is accepted: a refused file is removed, and one
// whose import was killed outright (SIGKILL, a power cut) is removed the
// next time the library is opened (sweep_pending_assets). No asset id ever
// names a file that was not accepted.
class PendingAsset {
public:
    PendingAsset(PendingAsset&&) noexcept;
    PendingAsset& operator=(PendingAsset&&) = delete;
    ~PendingAsset();  // removes the copy unless accepted

    // Its file name in the assets folder, for reading it before it is accepted.
    const std::string& name() const;
    // Renames the copy to a new asset id "{make_id()}.{extension}", never
    // over an existing file, and returns the id. Error: the system's.
    util::Result<std::string> accept(const IdMaker& make_id);

    struct State;
    explicit PendingAsset(std::unique_ptr<State> state);

private:
    std::unique_ptr<State> state_;
};

// Copies the regular file at `source` into a new pending asset. The source is
// opened first: when it cannot be read nothing is created. A copy cut short
// is removed.
util::Result<PendingAsset> copy_pending_asset(const std::filesystem::path& assets_dir, std::string_view extension,
                                              const std::filesystem::path& source, const IdMaker& make_id);

// Removes the copies of imports whose process is gone (their files are not
// locked any more); those of running imports stay.
void sweep_pending_assets(const std::filesystem::path& assets_dir);

}  // namespace store
