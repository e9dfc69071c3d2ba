/*
 * Builds ids by writing the clock reading and then a shared counter in hexadecimal, so two calls
 * given the same reading still differ.
 */
#include "model/uid.h"

#include <atomic>
#include <cstdint>

namespace model {
namespace {

// Shared by every place that makes ids; wraps at 2^64.
std::atomic<std::uint64_t> uid_counter{0};

// Digits come out lowest first and are copied in reverse: 31 yields f, then 1, and so "1f". The do
// loop makes zero give "0".
void append_hex(std::string& out, std::uint64_t v) {
    char buf[16];
    int n = 0;
    do {
        buf[n++] = "0123456789abcdef"[v & 0xf];
        v >>= 4;
    } while (v != 0);
    while (n > 0) out += buf[--n];
}

}  // namespace

std::string uid_at(std::chrono::system_clock::time_point now) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count();
    const std::uint64_t nanos = ns > 0 ? static_cast<std::uint64_t>(ns) : 0;
    const std::uint64_t count = uid_counter.fetch_add(1, std::memory_order_relaxed);
    std::string id;
    id.reserve(32);
    append_hex(id, nanos);
    append_hex(id, count);
    return id;
}

std::string uid() { return uid_at(std::chrono::system_clock::now()); }

}  // namespace model
