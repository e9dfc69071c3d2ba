/*
 * Uses libcurl's URL parser to reduce an address to lower-case scheme, host and port, so that two
 * origins can be compared field by field. An address that lacks one of these parts yields nothing.
 */
#include "unsplash/url_origin.h"

#include <curl/curl.h>

#include <memory>

#include "util/text.h"

namespace unsplash {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags = 0) {
    char* text = nullptr;
    // libcurl reports an absent part as an error code, which becomes nothing here; origin_of
    // relies on that to detect credentials.
    if (curl_url_get(url, which, &text, flags) != CURLUE_OK || text == nullptr) return std::nullopt;
    std::string out(text);
    curl_free(text);
    return out;
}

}  // namespace

bool Origin::is_loopback() const { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

std::optional<Origin> origin_of(const std::string& text) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    if (part(url.get(), CURLUPART_USER) || part(url.get(), CURLUPART_PASSWORD)) return std::nullopt;
    auto scheme = part(url.get(), CURLUPART_SCHEME);
    auto host = part(url.get(), CURLUPART_HOST);
    auto port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!scheme || !host || !port) return std::nullopt;
    Origin origin{util::ascii_lower(*scheme), util::ascii_lower(*host), 0};
    try {
        origin.port = std::stol(*port);
    } catch (...) {
        return std::nullopt;
    }
    return origin;
}

}  // namespace unsplash
