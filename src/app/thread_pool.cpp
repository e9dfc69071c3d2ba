/*
 * Workers sleep on one condition variable and take jobs from the front of a shared queue; the
 * mutex guards both the queue and the stopping flag. Callers either drop a job in and go on, or
 * block on a future until its reply arrives.
 */
#include "app/thread_pool.h"

#include <exception>

namespace app {

ThreadPool::ThreadPool(std::size_t threads) {
    if (threads == 0) threads = 1;
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard g(mutex_);
        stopping_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
}

void ThreadPool::submit(std::function<void()> job) {
    {
        std::lock_guard g(mutex_);
        queue_.push_back(std::move(job));
    }
    cv_.notify_one();
}

void ThreadPool::work() {
    for (;;) {
        // Declared outside the locked block so that the job runs with the mutex released, leaving
        // other workers and submitters free.
        std::function<void()> job;
        {
            std::unique_lock l(mutex_);
            cv_.wait(l, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping and drained
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            job();
        } catch (...) {
            // A job reports its own failures; nothing may end a worker.
        }
    }
}

Reply ThreadPool::run_and_wait(std::function<Reply()> job, const std::string& failure) {
    // std::function needs a copyable callable and a promise can only be moved, so the job holds it
    // through a shared pointer.
    auto promise = std::make_shared<std::promise<Reply>>();
    auto answer = promise->get_future();
    submit([promise, job = std::move(job), failure] {
        try {
            promise->set_value(job());
        } catch (const std::exception& e) {
            promise->set_value(reject(failure + ": " + e.what()));
        } catch (...) {
            promise->set_value(reject(failure + ": the job failed with an unknown exception"));
        }
    });
    // Blocks the caller, so a job that calls this on its own pool needs another free worker to
    // finish.
    return answer.get();
}

}  // namespace app
