// Errors as values: Result<T> is tl::expected<T, util::Error>.
//
// An Error carries a chain of messages, outermost first: the outermost names
// the step that failed ("opening encoder"), the ones after it say why. Callers
// show either the outermost message (`message()`) or the whole chain joined by
// ": " (`full()`), as each edge of the program decides.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <tl/expected.hpp>

namespace util {

class Error {
public:
    Error() = default;
    explicit Error(std::string message) { chain_.push_back(std::move(message)); }

    // Wraps this error in an outer step: the new message becomes the outermost.
    Error&& context(std::string outer) && {
        chain_.insert(chain_.begin(), std::move(outer));
        return std::move(*this);
    }
    Error& context(std::string outer) & {
        chain_.insert(chain_.begin(), std::move(outer));
        return *this;
    }

    // The outermost message alone.
    const std::string& message() const {
        static const std::string empty;
        return chain_.empty() ? empty : chain_.front();
    }
    // Every message, outermost to innermost, joined by ": ".
    std::string full() const {
        std::string out;
        for (const auto& m : chain_) {
            if (!out.empty()) out += ": ";
            out += m;
        }
        return out;
    }
    const std::vector<std::string>& chain() const { return chain_; }

private:
    std::vector<std::string> chain_;
};

template <class T>
using Result = tl::expected<T, Error>;

// Every error starts here: one place to put a breakpoint.
inline tl::unexpected<Error> fail(std::string message) {
    return tl::unexpected<Error>(Error(std::move(message)));
}
inline tl::unexpected<Error> fail(Error error) {
    return tl::unexpected<Error>(std::move(error));
}

// Adds an outer context message to a failed result; a success passes through.
template <class T>
Result<T> context(Result<T> r, std::string outer) {
    if (!r) r.error().context(std::move(outer));
    return r;
}

}  // namespace util

// Propagates a failure out of the enclosing function; yields the value otherwise.
//   auto file = TRY(open(path));
#define TRY(expr)                                                     \
    ({                                                                \
        auto&& try_result_ = (expr);                                  \
        if (!try_result_) return ::util::fail(std::move(try_result_).error()); \
        std::move(*try_result_);                                      \
    })

// The same for results without a value (Result<void>).
#define TRY_VOID(expr)                                                \
    do {                                                              \
        auto&& try_result_ = (expr);                                  \
        if (!try_result_) return ::util::fail(std::move(try_result_).error()); \
    } while (0)

// Propagates with an outer context message added.
#define TRY_CTX(expr, outer)                                          \
    ({                                                                \
        auto&& try_result_ = (expr);                                  \
        if (!try_result_)                                             \
            return ::util::fail(std::move(try_result_).error().context(outer)); \
        std::move(*try_result_);                                      \
    })
