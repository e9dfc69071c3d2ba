// A value behind its own mutex that is poisoned when a holder leaves by an
// exception: the value may be half-updated, so every later user is refused
// instead of reading it.
#pragma once

#include <exception>
#include <mutex>
#include <utility>

#include "app/reply.h"

namespace app {

inline constexpr const char* kPoisoned = "poisoned lock: another task failed inside";

template <class T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    class Lock {
    public:
        Lock(Lock&& o) noexcept
            : owner_(std::exchange(o.owner_, nullptr)), lock_(std::move(o.lock_)), exceptions_(o.exceptions_) {}
        Lock(const Lock&) = delete;
        ~Lock() {
            if (owner_ && std::uncaught_exceptions() > exceptions_) owner_->poisoned_ = true;
        }
        T& operator*() { return owner_->value_; }
        T* operator->() { return &owner_->value_; }

    private:
        friend class Guarded;
        explicit Lock(Guarded& g) : owner_(&g), lock_(g.mutex_), exceptions_(std::uncaught_exceptions()) {}
        Guarded* owner_;
        std::unique_lock<std::mutex> lock_;
        int exceptions_;
    };

    // The held value, or the shared poisoned-lock text.
    tl::expected<Lock, std::string> lock() {
        Lock l(*this);
        if (poisoned_) return tl::unexpected(std::string(kPoisoned));
        return l;
    }
    // The lock even when poisoned (for the one caller that passes over poison).
    Lock lock_ignoring_poison() { return Lock(*this); }
    bool poisoned() {
        std::lock_guard g(mutex_);
        return poisoned_;
    }

private:
    std::mutex mutex_;
    T value_{};
    bool poisoned_ = false;
};

}  // namespace app
