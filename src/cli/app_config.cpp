/*
 * Builds the configuration text from the constants in util/data_dir.h.
 */
#include "cli/app_config.h"

#include <string>

#include "util/data_dir.h"

namespace cli {

std::string_view embedded_app_config() {
    // Static, because the returned view points into it and must outlive the call.
    static const std::string text = "{\"productName\": \"" + std::string(util::kProductName) + "\", \"version\": \"" +
                                    std::string(util::kVersion) + "\", \"identifier\": \"" +
                                    std::string(util::kAppIdentifier) + "\"}";
    return text;
}

}  // namespace cli
