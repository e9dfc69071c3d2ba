// A small fixed pool of worker threads running queued jobs in order of
// arrival. The destructor runs what is still queued, then joins every worker.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/reply.h"

namespace app {

class ThreadPool {
public:
    explicit ThreadPool(std::size_t threads);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void submit(std::function<void()> job);

    // Runs `job` on the pool and waits for it. A job that throws answers
    // "{failure}: {what the job threw}" instead of taking the caller down.
    Reply run_and_wait(std::function<Reply()> job, const std::string& failure);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace app
