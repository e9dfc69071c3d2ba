// The path a save dialog answers with.
#pragma once

#include <filesystem>
#include <string_view>

namespace app {

// A name typed without an extension gets `extension` (the first of the
// dialog's file-type filter), as the platform's own save panel adds it: an
// export to "My Song" would otherwise fail for want of a container. The
// typed name stays when a file of the longer name exists already, since the
// dialog asked about overwriting only the name as typed.
std::filesystem::path with_filter_extension(const std::filesystem::path& chosen, std::string_view extension);

}  // namespace app
