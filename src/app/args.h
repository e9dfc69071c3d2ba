// Reading a command's arguments from its JSON object, key by key, with the
// rejection texts the page relies on:
//   invalid args `{key}` for command `{command}`: {why}
// An optional argument that is absent or null is simply not given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <tl/expected.hpp>

#include "model/project.h"

namespace app {

template <class T>
using ArgResult = tl::expected<T, std::string>;

class Args {
public:
    // `args` is the call's argument object; anything else supplies no keys.
    Args(std::string_view command, const nlohmann::json& args) : command_(command), args_(args) {}

    ArgResult<std::string> text(std::string_view key) const;
    ArgResult<std::optional<std::string>> opt_text(std::string_view key) const;
    ArgResult<std::uint32_t> u32(std::string_view key) const;
    ArgResult<std::optional<std::uint32_t>> opt_u32(std::string_view key) const;
    ArgResult<std::uint64_t> count(std::string_view key) const;
    ArgResult<double> f64(std::string_view key) const;
    ArgResult<bool> boolean(std::string_view key) const;
    ArgResult<std::optional<bool>> opt_boolean(std::string_view key) const;
    // A JSON array of integers 0..255, or {"base64": text} (see json_text.h).
    ArgResult<std::vector<std::uint8_t>> bytes(std::string_view key) const;
    ArgResult<model::Project> project(std::string_view key) const;
    ArgResult<std::optional<std::vector<model::LyricLine>>> opt_lines(std::string_view key) const;

    const std::string& command() const { return command_; }

private:
    // The value under `key`; null when absent (so optional readers see null).
    const nlohmann::json* find(std::string_view key) const;
    ArgResult<const nlohmann::json*> required(std::string_view key) const;
    tl::unexpected<std::string> invalid(std::string_view key, const std::string& why) const;
    ArgResult<std::vector<std::uint8_t>> base64_bytes(std::string_view key, const nlohmann::json& v) const;

    std::string command_;
    const nlohmann::json& args_;
};

// A command with a file's bytes arrives as its JSON text beside Base64 texts,
// each named in the arguments as {"base64Part": n} (n from 1): this puts
// text n in their place as {"base64": text}, read by Args::bytes. Kept apart,
// the JSON reader never walks a 100 MB string, which took it seconds.
void attach_base64_parts(nlohmann::json& args, std::vector<std::string>& parts);

}  // namespace app

// Propagates a failed ArgResult (inside the readers and the commands alike).
#define APP_ARG(expr)                                                          \
    ({                                                                         \
        auto&& app_arg_result_ = (expr);                                       \
        if (!app_arg_result_) return tl::unexpected(std::move(app_arg_result_).error()); \
        std::move(*app_arg_result_);                                           \
    })
