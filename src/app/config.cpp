#include "app/config.h"

#include <nlohmann/json.hpp>

namespace app::config {
namespace {

// The publisher's release server and signing key are settings of this
// configuration, not code.
constexpr std::string_view kJson = R"({
  "productName": "Sorvel",
  "version": "0.1.0",
  "identifier": "app.sorvel.editor",
  "app": {
    "windows": [{"label": "main", "title": "Sorvel", "width": 1280, "height": 800, "url": "index.html"}],
    "withGlobalBridge": true,
    "security": {"csp": "default-src 'self' sorvel:; img-src 'self' sorvel: data: blob:; media-src 'self' sorvel: data: blob:; font-src 'self' sorvel: data:; style-src 'self' sorvel: 'unsafe-inline'; script-src 'self' sorvel:; connect-src 'self' sorvel:; object-src 'none'; base-uri 'none'"}
  },
  "plugins": {
    "updater": {
      "endpoints": ["https://releases.sorvel.app/sorvel/{{target}}/{{arch}}/{{current_version}}"],
      "pubkey": "RWRTT1JWRUwtVVBEQVRFLUtFWS1QTEFDRUhPTERFUi0wMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMDAwMA=="
    }
  },
  "bundle": {
    "category": "Video",
    "shortDescription": "Turn audio + lyrics into animated lyric videos, rendered on the GPU.",
    "resources": {"../align-service": "align-service"},
    "macOS": {"minimumSystemVersion": "11.0"}
  }
})";

const nlohmann::json& parsed() {
    static const nlohmann::json j = nlohmann::json::parse(kJson);
    return j;
}

}  // namespace

std::string_view json_text() { return kJson; }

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
