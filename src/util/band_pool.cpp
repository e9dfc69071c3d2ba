/*
 * Runs batches of indexed jobs on the workers and the calling thread together. run publishes a
 * batch under mutex_ and raises the generation, which wakes the workers; they and the caller then
 * claim indexes in drain until none are left. The batch ends when finished_ reaches count_, not
 * when the last index is claimed.
 */
#include "util/band_pool.h"

#include <system_error>

namespace util {

BandPool::BandPool(unsigned threads) {
    for (unsigned i = 1; i < threads; ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;  // the caller's thread still does every job left over
        }
    }
}

BandPool::~BandPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void BandPool::run(size_t count, const std::function<void(size_t)>& job) {
    if (count == 0) return;
    // Held for the whole batch, so a job must not call run on the same pool: it would wait for the
    // batch it belongs to.
    std::lock_guard batch(batch_mutex_);
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        count_ = count;
        next_ = 0;
        finished_ = 0;
        ++generation_;
    }
    wake_.notify_all();
    drain();
    std::unique_lock lock(mutex_);
    // job_ points at the caller's function, so run may not return while a job is still running.
    done_.wait(lock, [this] { return finished_ == count_; });
    job_ = nullptr;
}

// Claims and runs jobs of the current batch until none are left.
void BandPool::drain() {
    std::unique_lock lock(mutex_);
    while (job_ && next_ < count_) {
        const size_t i = next_++;
        const auto* job = job_;
        // The lock is dropped while the job runs; otherwise the jobs would run one after another.
        lock.unlock();
        (*job)(i);
        lock.lock();
        if (++finished_ == count_) done_.notify_all();
    }
}

void BandPool::work() {
    unsigned long seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Comparing generations lets a worker that was busy or not yet waiting at the
            // notification still notice the batch.
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
        }
        drain();
    }
}

}  // namespace util
