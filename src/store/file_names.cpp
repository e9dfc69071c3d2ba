/*
 * Works on the bytes of names alone and never asks the file system, so a path need not exist.
 */
#include "store/file_names.h"

#include <cstdint>
#include <cstdio>

namespace store {

std::optional<std::string> file_name(std::string_view path) {
    // Drop trailing "/" and "/." so that "dir/name/." still names "name".
    while (!path.empty()) {
        // One ending goes per pass: "a/b/./" becomes "a/b/.", then "a/b"; "/" becomes empty and
        // gives none below.
        if (path.back() == '/') {
            path.remove_suffix(1);
        } else if (path == ".") {
            return std::nullopt;
        } else if (path.size() >= 2 && path.substr(path.size() - 2) == "/.") {
            path.remove_suffix(2);
        } else {
            break;
        }
    }
    const std::size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (last.empty() || last == "..") return std::nullopt;
    return std::string(last);
}

std::optional<std::string> extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // ".bashrc" gives none, while "track." gives an empty string and "a.tar.gz" gives "gz".
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    return std::string(name.substr(dot + 1));
}

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The length 3 is needed: without it the view would stop at the NUL and not search for it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}


}  // namespace store
