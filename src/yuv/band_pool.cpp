/*
 * Splits a numbered job between long-lived workers and the calling thread. Under one mutex a
 * thread claims the next band, releases the lock to run it, then counts it done; run() waits until
 * that count reaches the total.
 */
#include "yuv/band_pool.h"

#include <system_error>

namespace yuv::detail {

BandPool::BandPool(unsigned workers) {
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
        try {
            threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;  // the caller's thread still does every band left over
        }
    }
}

BandPool::~BandPool() {
    {
        // Set under the mutex so that a worker between testing stop_ and going to sleep cannot
        // miss the wake-up.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_ready_.notify_all();
    for (auto& t : threads_) t.join();
}

void BandPool::run(unsigned bands, const std::function<void(unsigned)>& job) {
    std::unique_lock lock(mutex_);
    job_ = &job;
    bands_ = bands;
    next_ = 0;
    done_ = 0;
    if (bands > 1) work_ready_.notify_all();
    while (next_ < bands_) {
        const unsigned b = next_++;
        lock.unlock();
        job(b);
        lock.lock();
        // No notify is needed here: the one thread that waits on all_done_ is this one.
        ++done_;
    }
    all_done_.wait(lock, [this] { return done_ == bands_; });
    // Nothing is left to claim, so no worker touches job_ after this.
    job_ = nullptr;
}

void BandPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_ready_.wait(lock, [this] { return stop_ || next_ < bands_; });
        if (stop_) return;
        const unsigned b = next_++;
        const auto* job = job_;
        lock.unlock();
        (*job)(b);
        lock.lock();
        if (++done_ == bands_) all_done_.notify_one();
    }
}

}  // namespace yuv::detail
