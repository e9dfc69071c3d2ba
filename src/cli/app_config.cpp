#include "cli/app_config.h"

namespace cli {

std::string_view embedded_app_config() {
    return R"({"productName": "Sorvel", "version": "0.1.0", "identifier": "app.sorvel.editor"})";
}

}  // namespace cli
