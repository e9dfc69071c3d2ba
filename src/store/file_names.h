// File-name rules of the library, on the raw bytes of a path.
//
// std::filesystem::path::extension() treats "track." and ".bashrc" the other
// way round from what asset ids need, so the rules are written out here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

bool is_valid_utf8(std::string_view text);

// `text` between double quotes with \\, \", \n, \r, \t, \0 and other control
// characters escaped, and bytes that are not UTF-8 as \xNN: how messages show
// a path.
std::string quote_debug(std::string_view text);

}  // namespace store
