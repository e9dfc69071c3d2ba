// File-name rules of the library, on the raw bytes of a path.
//
// std::filesystem::path::extension() treats "track." and ".bashrc" the other
// way round from what asset ids need, so the rules are written out here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "util/text.h"

namespace store {

// The last component of `path`, ignoring trailing separators and "."
// components; none for a path that ends in ".." or names only a root.
std::optional<std::string> file_name(std::string_view path);

// The text after the last "." of `name` (empty when the name ends in ".");
// none when the name holds no "." or its only "." is its first character.
std::optional<std::string> extension(std::string_view name);

// Whether `name` is one plain file-name component: not empty, not "." or "..",
// and free of "/", "\" and NUL, so that joined onto a folder it stays inside it.
bool is_plain_file_name(std::string_view name);

using util::is_valid_utf8;
using util::quote_debug;

}  // namespace store
