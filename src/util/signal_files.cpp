#include "util/signal_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string_view>

namespace util {
namespace {

enum SlotState : int { kFree = 0, kFilling = 1, kReady = 2 };

// A fixed table, because the signal handler may neither allocate nor lock.
struct Slot {
    std::atomic<int> state{kFree};
    int folder = -1;  // -1: `path` is a whole path
    dev_t dev = 0;    // with a folder: the file the name must still hold
    ino_t ino = 0;
    bool folder_itself = false;  // an empty folder to remove, not a file
    char path[4096];
};
Slot g_slots[32];

// A free slot filled with `text`; -1 when the text does not fit or none is free.
int claim(std::string_view text, int folder, const struct stat& file, bool folder_itself = false) {
    if (text.empty() || text.size() >= sizeof(Slot::path)) return -1;
    for (int i = 0; i < static_cast<int>(std::size(g_slots)); ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        Slot& slot = g_slots[i];
        std::memcpy(slot.path, text.data(), text.size());
        slot.path[text.size()] = '\0';
        slot.folder = folder;
        slot.dev = file.st_dev;
        slot.ino = file.st_ino;
        slot.folder_itself = folder_itself;
        slot.state.store(kReady);
        return i;
    }
    return -1;
}

// Only async-signal-safe calls.
void remove(const Slot& slot) noexcept {
    if (slot.folder < 0) {
        ::unlink(slot.path);
        return;
    }
    struct stat named {};
    if (::fstatat(slot.folder, slot.path, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == slot.dev &&
        named.st_ino == slot.ino)
        ::unlinkat(slot.folder, slot.path, slot.folder_itself ? AT_REMOVEDIR : 0);
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path& path) : slot_(claim(path.native(), -1, {})) {}

RemovedOnSignal::RemovedOnSignal(int folder, const std::string& name, int file) {
    struct stat held {};
    if (folder >= 0 && ::fstat(file, &held) == 0) slot_ = claim(name, folder, held);
}

RemovedOnSignal RemovedOnSignal::empty_folder(int parent, const std::string& name, int folder) {
    RemovedOnSignal registered;
    struct stat held {};
    if (parent >= 0 && ::fstat(folder, &held) == 0) registered.slot_ = claim(name, parent, held, true);
    return registered;
}

RemovedOnSignal& RemovedOnSignal::operator=(RemovedOnSignal&& other) noexcept {
    if (this != &other) {
        release();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void RemovedOnSignal::release() {
    if (slot_ < 0) return;
    g_slots[slot_].state.store(kFree);
    slot_ = -1;
}

void remove_registered_files() noexcept {
    // The files first, so that the folders holding them are empty.
    for (const bool folders : {false, true})
        for (const auto& slot : g_slots)
            if (slot.state.load() == kReady && slot.folder_itself == folders) remove(slot);
}

}  // namespace util
