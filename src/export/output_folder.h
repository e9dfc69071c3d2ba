// Where an export or a still picture is written: the output's folder, held
// open from the first byte to the final rename, so that a folder swapped in
// at its path meanwhile receives nothing.
//
// Work in progress never carries a name in the user's folder. It goes to an
// unnamed file (O_TMPFILE) that is linked into place once whole; where the
// file system has no unnamed files, to a folder of the program's own inside
// the output's folder (the rename stays on one file system). Either way no
// file is ever recognised by its name, and nothing the user put in the folder
// is touched: the program removes only the folders and files it made itself,
// which it marks with their own identity so that a later export knows a
// killed one's leftovers (and a copy of them is the user's again). A folder
// of the user's that has the program's folder name is left alone; the export
// then makes a folder of its own beside it.
//
// The output is never opened through a symbolic link. A link standing at the
// path is resolved once, the folder it leads to is held open, and the file
// is put into that folder: a link swapped in at the name meanwhile is
// replaced, not followed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <tl/expected.hpp>

#include "util/process.h"
#include "util/signal_files.h"

namespace exporter {

// The program's own folder inside an output folder.
inline constexpr const char* kOwnFolderName = ".sorvel-export";

// A file being written for an OutputFolder. Removed when dropped unless put
// in place; a named one also when a terminating signal ends the command line.
class TempFile {
public:
    TempFile(TempFile&&) = default;
    TempFile& operator=(TempFile&&) = delete;
    ~TempFile();

    // Open for reading and writing; FFmpeg writes and reads it through this
    // descriptor, never by a name.
    int fd() const { return fd_.get(); }
    // A path of the file: this process's descriptor of this very file (its
    // folder's path as it was, when the system offers no descriptor paths).
    const std::filesystem::path& path() const { return path_; }
    bool unnamed() const { return name_.empty(); }

private:
    friend class OutputFolder;
    TempFile() = default;
    util::UniqueFd fd_;
    std::filesystem::path path_;
    util::UniqueFd own_folder_;  // where the named one lies
    std::string name_;
    util::RemovedOnSignal removed_on_signal_;
};

class OutputFolder {
public:
    // The folder of `out` (its final links followed), opened. The system's
    // reason on failure.
    static tl::expected<OutputFolder, std::string> open(const std::filesystem::path& out);

    OutputFolder(OutputFolder&&) = default;
    OutputFolder& operator=(OutputFolder&&) = delete;
    ~OutputFolder();

    // The folder as it was resolved when opened, and the output's name in it.
    const std::filesystem::path& real_path() const { return real_path_; }
    const std::string& name() const { return name_; }

    // Where the output put in place from `file` (its descriptor) is now:
    // `out` as given while it leads to that file, else the folder's present
    // path and the output's name (it was moved meanwhile, and the file went
    // with it); none when the system cannot tell.
    std::optional<std::filesystem::path> where_now(const std::filesystem::path& out, int file) const;

    // A new empty file nobody else sees; the system's reason on failure.
    tl::expected<TempFile, std::string> temp_file();
    // Puts the whole `file` at the output's name, replacing what stands
    // there, and checks through the held folder that the name holds it
    // whole; `file` is then the output's. The system's reason on failure.
    tl::expected<void, std::string> put_in_place(TempFile& file);

private:
    OutputFolder() = default;
    tl::expected<int, std::string> own_folder();
    tl::expected<int, std::string> take_made_folder(std::string name);
    tl::expected<TempFile, std::string> named_temp_file();
    void forget_own_folder();

    util::UniqueFd fd_;
    std::filesystem::path real_path_;
    std::string name_;
    util::UniqueFd own_fd_;
    std::string own_name_;
    // The program's folder goes with a terminating signal when left empty.
    util::RemovedOnSignal own_removed_on_signal_;
};

// Test seam: false makes temp_file use the program's own folder, as on a file
// system without unnamed files.
void set_unnamed_files_allowed(bool allowed);
// Test seam: false makes the system tell no path of a descriptor, as without
// /proc: temporaries then have names in the program's own folder.
void set_descriptor_paths_allowed(bool allowed);

}  // namespace exporter
