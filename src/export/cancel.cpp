#include "export/cancel.h"

#include <atomic>

namespace exporter {
namespace {

// Counts the cancels: an export started between two is stopped by the second only.
std::atomic<std::uint64_t> g_cancels{0};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "a signal handler must be able to cancel");

}  // namespace

void cancel_running_exports() noexcept { g_cancels.fetch_add(1); }

CancelWatch::CancelWatch() noexcept : started_(g_cancels.load()) {}

bool CancelWatch::cancelled() const noexcept { return g_cancels.load() != started_; }

}  // namespace exporter
