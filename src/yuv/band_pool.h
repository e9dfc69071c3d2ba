// A few long-lived threads that split one job into bands. Starting threads
// for every frame would cost more than converting it.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace yuv::detail {

class BandPool {
public:
    // Starts up to `workers` threads; fewer when the system refuses more.
    explicit BandPool(unsigned workers);
    ~BandPool();  // stops and joins every worker
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // Threads available besides the caller's.
    unsigned workers() const { return static_cast<unsigned>(threads_.size()); }

    // Calls job(b) once for every b in [0, bands), on the workers and on the
    // calling thread, and returns when all calls have returned. `job` must not
    // throw. One caller at a time.
    void run(unsigned bands, const std::function<void(unsigned)>& job);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable all_done_;
    // Guarded by mutex_: the current job and how far it got.
    const std::function<void(unsigned)>* job_ = nullptr;
    unsigned bands_ = 0, next_ = 0, done_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace yuv::detail
