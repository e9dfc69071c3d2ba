// The cell that holds a composition's backdrop (`backdrop::Backdrop`).
#pragma once

#include <memory>
#include <utility>

namespace engine {

// Holds an optional value and lends it out mutably to one borrower at a time,
// even through a const owner: a composition is drawn through a const
// reference, but its backdrop updates its cache. Single-threaded by contract
// (a composition is used by one thread at a time).
template <class T>
class BorrowCell {
public:
    BorrowCell() = default;
    BorrowCell(BorrowCell&& other) noexcept : value_(std::move(other.value_)) {}
    BorrowCell& operator=(BorrowCell&& other) noexcept {
        value_ = std::move(other.value_);
        return *this;
    }

    void attach(std::unique_ptr<T> value) { value_ = std::move(value); }
    bool has_value() const { return value_ != nullptr; }

    // Calls f(T&) and returns true; returns false without calling when the
    // cell is empty or its value is already lent out.
    template <class F>
    bool borrow(F&& f) const {
        if (!value_ || lent_) return false;
        lent_ = true;
        struct Release {
            bool& flag;
            ~Release() { flag = false; }
        } release{lent_};
        std::forward<F>(f)(*value_);
        return true;
    }

private:
    std::unique_ptr<T> value_;
    mutable bool lent_ = false;
};

}  // namespace engine
