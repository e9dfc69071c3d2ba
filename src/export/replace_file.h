// A small output file (a still picture) written in one step: the bytes go to
// a file nobody else sees in the output's folder (see OutputFolder) and
// replace the output only once whole, so a full disk or an interruption never
// leaves a cut-short file there, nor destroys the earlier one. A device (such
// as /dev/stdout) is written in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include <tl/expected.hpp>

#include "util/result.h"

namespace exporter {

// The system's reason on failure.
tl::expected<void, std::string> replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A picture the user asked for at `out`, refused as check_outside_library
// refuses it when the output resolves into the library at the moment it is
// written (a link planted after the earlier check). Other errors: "writing
// {out}" with the system's reason as the cause.
util::Result<void> write_still(const std::filesystem::path& out, std::span<const std::uint8_t> bytes,
                               const std::filesystem::path& library_dir);

// Test seam: runs after the output's folder is checked and the bytes are
// written, right before they are put into place.
void set_before_rename_hook(std::function<void()> hook);

}  // namespace exporter
