// What an IPC command answers: its result as JSON text, or one error text.
#pragma once

#include <string>

#include <tl/expected.hpp>

#include "util/result.h"

namespace app {

using Reply = tl::expected<std::string, std::string>;

inline tl::unexpected<std::string> reject(std::string message) { return tl::unexpected(std::move(message)); }

// Lower layers' error chains reach the page by their outermost message only.
inline tl::unexpected<std::string> reject(const util::Error& e) { return tl::unexpected(e.message()); }

inline constexpr const char* kNull = "null";

}  // namespace app

// Propagates a failed Reply-like expected<_, std::string> out of a command.
#define APP_TRY(expr)                                                         \
    ({                                                                        \
        auto&& app_try_result_ = (expr);                                      \
        if (!app_try_result_) return ::app::reject(std::move(app_try_result_).error()); \
        std::move(*app_try_result_);                                          \
    })
