// A FIFO standing where a file is expected, and a watchdog for the call that
// must not wait on it: a reader that blocks for a writer is let go (a writer
// opens and closes the FIFO) after the time limit, so a hang fails the test
// instead of stopping the suite.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

namespace test_support {

inline bool make_fifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

// Runs `call`; true when it returned within `limit` seconds.
inline bool returns_within(double limit, const std::filesystem::path& fifo, const std::function<void()>& call) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::duration<double>(limit)) == std::future_status::ready) return true;
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // succeeds once a reader waits
        if (fd >= 0) ::close(fd);
    }
    return false;
}

}  // namespace test_support
