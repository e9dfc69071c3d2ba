#include "util/signal_files.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace util {
namespace {

enum SlotState : int { kFree = 0, kFilling = 1, kReady = 2 };

// A fixed table, because the signal handler may neither allocate nor lock.
struct Slot {
    std::atomic<int> state{kFree};
    char path[4096];
};
Slot g_slots[32];

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path& path) {
    const std::string& text = path.native();
    if (text.empty() || text.size() >= sizeof(Slot::path)) return;
    for (int i = 0; i < static_cast<int>(std::size(g_slots)); ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(g_slots[i].path, text.c_str(), text.size() + 1);
        g_slots[i].state.store(kReady);
        slot_ = i;
        return;
    }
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
    for (auto& slot : g_slots)
        if (slot.state.load() == kReady) ::unlink(slot.path);
}

}  // namespace util
