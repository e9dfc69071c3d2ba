// Opening a file the user named only when it is a regular file: a FIFO (or a
// device) in its place would block the reader forever, or never end.
#pragma once

#include <filesystem>

#include "util/process.h"
#include "util/result.h"

namespace util {

// Opens `path` read-only without waiting for a writer, and checks what was
// opened (not the name before opening, which could be swapped in between).
// The descriptor is blocking again when returned. Errors: the system's
// reason ("Is a directory" too), or "not a regular file".
Result<UniqueFd> open_regular_file(const std::filesystem::path& path);

// The same check alone, for a file that a library opens by name afterwards.
Result<void> check_regular_file(const std::filesystem::path& path);

}  // namespace util
