// The application configuration built into the executable. Its "identifier"
// names the per-user data folder that the editor and the command line share.
#pragma once

#include <string_view>

namespace cli {

// JSON text with the members "productName", "version" and "identifier".
std::string_view embedded_app_config();

}  // namespace cli
