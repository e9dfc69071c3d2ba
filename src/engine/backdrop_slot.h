// The composition's hook for a backdrop (a user's video or still behind the
// animated components) and the settings the composition reads from it.
//
// Interim: both are stand-ins until the backdrop module lands. `BackdropSettings`
// becomes `backdrop::BackdropConfig` (resolved by `backdrop::resolve_config`),
// and `Backdrop` becomes `backdrop::Backdrop`, drawn by `backdrop::draw`.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "scene/scene.h"

namespace engine {

// What the composition reads of the backdrop settings: how the background
// component's layer is blended over the backdrop.
struct BackdropSettings {
    scene::Mix blend = scene::Mix::Screen;
    double overlay_opacity = 1.0;

    bool operator==(const BackdropSettings&) const = default;
};

// Paints one frame of the backdrop into the scene; may keep a cache between
// frames, hence mutable while it draws.
class Backdrop {
public:
    virtual ~Backdrop() = default;
    virtual void draw(scene::Scene& scene, const BackdropSettings& settings, std::uint32_t width,
                      std::uint32_t height, double t) = 0;
};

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
