// The embedded application configuration: the values the program and its
// host rely on. One JSON text, built in; nothing is read from a settings file
// at run time. The updater's endpoint and public key are build settings.
#pragma once

#include <string_view>

#include "util/data_dir.h"

namespace app::config {

// Shared with the command line (util/data_dir.h).
inline constexpr std::string_view kProductName = util::kProductName;
inline constexpr std::string_view kVersion = util::kVersion;
inline constexpr std::string_view kIdentifier = util::kAppIdentifier;
inline constexpr std::string_view kWindowLabel = "main";
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 800;
inline constexpr std::string_view kWindowPage = "index.html";

// The whole configuration as built into the executable.
std::string_view json_text();

// The updater's endpoint template and minisign public key, as configured.
// Nothing uses the key yet: the update check downloads and installs nothing.
std::string_view update_endpoint();
std::string_view update_public_key();

// The page's content-security policy: only its own resources, plus data:
// and blob: media.
std::string_view csp();

}  // namespace app::config
