#include "app/config.h"

#include <nlohmann/json.hpp>

namespace app::config {
namespace {

// Everything but the name, version and identifier, which the command line
// shares (util/data_dir.h), and the updater, whose release endpoint and
// signing key are the publisher's: they come from the build settings
// SORVEL_UPDATE_ENDPOINT and SORVEL_UPDATE_PUBKEY (cmake/app.cmake), never
// from code.
constexpr std::string_view kJson = R"({
  "app": {
    "windows": [{"label": "main", "title": "Sorvel", "width": 1280, "height": 800, "url": "index.html"}],
    "withGlobalBridge": true,
    "security": {"csp": "default-src 'self' sorvel:; img-src 'self' sorvel: data: blob:; media-src 'self' sorvel: data: blob:; font-src 'self' sorvel: data:; style-src 'self' sorvel: 'unsafe-inline'; script-src 'self' sorvel:; connect-src 'self' sorvel:; object-src 'none'; base-uri 'none'"}
  },
  "bundle": {
    "category": "Video",
    "shortDescription": "Turn audio + lyrics into animated lyric videos.",
    "resources": {"../align-service": "align-service"},
    "macOS": {"minimumSystemVersion": "11.0"}
  }
})";

const nlohmann::json& parsed() {
    static const nlohmann::json j = [] {
        auto config = nlohmann::json::parse(kJson);
        config["productName"] = std::string(kProductName);
        config["version"] = std::string(kVersion);
        config["identifier"] = std::string(kIdentifier);
        config["plugins"]["updater"] = {{"endpoints", nlohmann::json::array({SORVEL_UPDATE_ENDPOINT})}, {"pubkey", SORVEL_UPDATE_PUBKEY}};
        return config;
    }();
    return j;
}

}  // namespace

std::string_view json_text() {
    static const std::string text = parsed().dump(2);
    return text;
}

std::string_view update_endpoint() {
    static const std::string s = parsed()["plugins"]["updater"]["endpoints"][0].get<std::string>();
    return s;
}

std::string_view update_public_key() {
    static const std::string s = parsed()["plugins"]["updater"]["pubkey"].get<std::string>();
    return s;
}

std::string_view csp() {
    static const std::string s = parsed()["app"]["security"]["csp"].get<std::string>();
    return s;
}

}  // namespace app::config
