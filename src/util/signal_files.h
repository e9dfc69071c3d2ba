// Files this process is still writing, which must not outlive it when a
// terminating signal ends it: an export's half-written video beside its output
// would otherwise stay there looking like a video. The signal handler of the
// command line removes them (see util::end_children_with_this_process).
#pragma once

#include <filesystem>
#include <string>

namespace util {

class RemovedOnSignal {
public:
    RemovedOnSignal() = default;
    // Registers `path`; a path too long for the table, or a full table, is only
    // left out of it.
    explicit RemovedOnSignal(const std::filesystem::path& path);
    // Registers `name` in the folder open at `folder`, which stays open while
    // registered: it is removed through that folder wherever the folder has
    // been moved meanwhile, and only while the name still holds the file open
    // at `file`.
    RemovedOnSignal(int folder, const std::string& name, int file);
    // Registers the folder `name` in the folder open at `parent`, removed
    // after the files, only when empty by then and while the name still
    // holds the folder open at `folder`.
    static RemovedOnSignal empty_folder(int parent, const std::string& name, int folder);
    RemovedOnSignal(RemovedOnSignal&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
    RemovedOnSignal& operator=(RemovedOnSignal&& other) noexcept;
    RemovedOnSignal(const RemovedOnSignal&) = delete;
    RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;
    ~RemovedOnSignal() { release(); }

    // The file is someone else's now (moved into place, or removed): forget it.
    void release();

private:
    int slot_ = -1;
};

// Unlinks every registered file, then removes every registered folder left
// empty. Async-signal-safe: for signal handlers.
void remove_registered_files() noexcept;

}  // namespace util
