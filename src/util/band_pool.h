// A small fixed pool of worker threads that runs one batch of indexed jobs at
// a time (the bands of a frame replay or of a colour conversion). The caller's
// thread takes part in the batch. Long-lived: starting threads for every frame
// would cost more than the work.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace util {

class BandPool {
public:
    // `threads` counts the caller: a pool of 1 runs everything on the caller.
    // Fewer threads start when the system refuses more.
    explicit BandPool(unsigned threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    unsigned threads() const { return static_cast<unsigned>(workers_.size()) + 1; }
    // Runs job(0) .. job(count - 1), spread over the threads, and returns when
    // all have finished. One batch at a time: calls from several threads queue.
    void run(size_t count, const std::function<void(size_t)>& job);

private:
    void work();
    void drain();

    std::vector<std::thread> workers_;
    std::mutex batch_mutex_;  // one batch at a time
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(size_t)>* job_ = nullptr;
    size_t count_ = 0, next_ = 0, finished_ = 0;
    unsigned long generation_ = 0;
    bool stop_ = false;
};

}  // namespace util
