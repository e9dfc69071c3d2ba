#include "app/save_path.h"

#include <system_error>

namespace app {

std::filesystem::path with_filter_extension(const std::filesystem::path& chosen, std::string_view extension) {
    if (extension.empty() || !chosen.has_filename() || chosen.has_extension()) return chosen;
    std::filesystem::path longer = chosen;
    longer += ".";
    longer += std::string(extension);
    std::error_code ec;
    // Anything but a plain "no such file" (a file, a dangling link, an unreadable folder) keeps the typed name.
    if (std::filesystem::symlink_status(longer, ec).type() != std::filesystem::file_type::not_found) return chosen;
    return longer;
}

}  // namespace app
