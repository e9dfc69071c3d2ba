// The program's identity and its per-user data folder. The editor and the
// command line share one project library, so both take the identifier and
// the folder from here.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"

namespace util {

inline constexpr std::string_view kProductName = "Sorvel";
inline constexpr std::string_view kVersion = "0.1.0";
// Names the per-user data folder.
inline constexpr std::string_view kAppIdentifier = "app.sorvel.editor";

// Reads one environment variable as raw bytes; none when unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> process_env(const char* name);

// The per-user data directory of the XDG base-directory rules: an absolute
// $XDG_DATA_HOME, else ~/.local/share, where ~ is $HOME or, when HOME is
// unset or empty, the account's home directory from the password database.
// None when there is no home at all.
std::optional<std::filesystem::path> user_data_dir(const EnvLookup& env = process_env);

// The data folder of the application `identifier`: the per-user data
// directory joined with it, or "no OS data dir".
util::Result<std::filesystem::path> app_data_dir(std::string_view identifier = kAppIdentifier,
                                                 const EnvLookup& env = process_env);

}  // namespace util
