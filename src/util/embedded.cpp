/*
 * Keeps one process-wide table from set name to embedded files; registrars fill it, lookups return
 * views into the registered arrays.
 */
#include "util/embedded.h"

#include <map>
#include <string>

namespace util {
namespace {

std::map<std::string, std::span<const EmbeddedFile>, std::less<>>& sets() {
    // Built on first use, so registrars in other source files can run in whatever order static
    // initialization takes.
    static std::map<std::string, std::span<const EmbeddedFile>, std::less<>> s;
    return s;
}

}  // namespace

namespace embedded_detail {
Registrar::Registrar(const char* set, const EmbeddedFile* files, std::size_t count) {
    sets()[set] = std::span<const EmbeddedFile>(files, count);
}
}  // namespace embedded_detail

std::span<const EmbeddedFile> embedded_set(std::string_view set) {
    auto it = sets().find(set);
    if (it == sets().end()) return {};
    return it->second;
}

}  // namespace util
