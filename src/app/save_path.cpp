#include "app/save_path.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace app {

std::filesystem::path with_filter_extension(const std::filesystem::path& chosen, std::string_view extension) {
    // Only a plain extension ("mp4"): one from the page can never add a folder to the name.
    const bool plain = std::all_of(extension.begin(), extension.end(),
                                   [](unsigned char c) { return std::isalnum(c) != 0; });
    if (extension.empty() || !plain || !chosen.has_filename() || chosen.has_extension()) return chosen;
    std::filesystem::path longer = chosen;
    longer += ".";
    longer += std::string(extension);
    std::error_code ec;
    // Anything but a plain "no such file" (a file, a dangling link, an unreadable folder) keeps the typed name.
    if (std::filesystem::symlink_status(longer, ec).type() != std::filesystem::file_type::not_found) return chosen;
    return longer;
}

}  // namespace app
