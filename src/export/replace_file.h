// A small output file (a still picture) written in one step: the bytes go to
// a file of their own beside `path` and replace it only once whole, so a full
// disk or an interruption never leaves a cut-short file there, nor destroys
// the earlier one. A path that names something other than a regular file (a
// device such as /dev/stdout, a symbolic link) is written in place, as before.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include <tl/expected.hpp>

namespace exporter {

// The system's reason on failure.
tl::expected<void, std::string> replace_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace exporter
