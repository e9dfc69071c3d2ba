// A visitor made of lambdas, one per alternative, for std::visit.
#pragma once

namespace util {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace util
