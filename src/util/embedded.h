// Files built into the executable (fonts, the editor page). The build embeds
// each named set with sorvel_embed() in CMake; code reads them from memory here.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace util {

struct EmbeddedFile {
    const char* name;            // file name without folders, e.g. "Anton-Regular.ttf"
    const unsigned char* data;
    std::size_t size;
};

// The files of one set in the order the build listed them; empty when the set
// is unknown.
std::span<const EmbeddedFile> embedded_set(std::string_view set);

namespace embedded_detail {
// Each generated set registers itself before main() through a static object.
struct Registrar {
    Registrar(const char* set, const EmbeddedFile* files, std::size_t count);
};
}  // namespace embedded_detail

}  // namespace util
