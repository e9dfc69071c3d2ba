/*
 * Talks to the Unsplash service: search and get_photo build an address under the API root, send it
 * with the key through api_get and turn the JSON answer into Photo values, while download starts
 * from a Photo. The addresses inside a Photo come from a reply, so download tests them against the
 * origin rules, which depend on the root given at construction, before requesting them. Answers
 * that are used pass the same order of checks: transport and status, then an incomplete body, then
 * the content. The free functions run the same calls on a temporary Client with the default root.
 */
#include "unsplash/client.h"

#include <unicode/utf8.h>

#include <chrono>
#include <cmath>

#include "unsplash/url_origin.h"
#include "util/numeric.h"

namespace unsplash {
namespace {

using namespace std::chrono_literals;

// Shared by the calls that carry the key and by the image download, so it must stay free of the
// key: a header added here would also go to the image host.
http::Request base_request(const std::string& url) {
    http::Request request;
    request.url = url;
    request.connect_timeout = 15s;
    request.read_timeout = 120s;
    return request;
}

// The first `limit` characters of a UTF-8 text; empty when it is not UTF-8.
std::string first_chars(const std::string& text, int32_t limit) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // end stays -1 until limit characters have been counted, so a text of exactly limit characters
    // comes back whole. The loop goes on after the cut is found because an ill-formed byte further
    // on must still give the empty result. With limit 2 and "añb" the cut falls at byte 3, after
    // the two bytes of ñ.
    int32_t i = 0, end = -1, count = 0;
    while (i < length) {
        if (count == limit && end < 0) end = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return "";
        ++count;
    }
    return end < 0 ? text : text.substr(0, static_cast<size_t>(end));
}

// Redirects are not followed, so a 3xx is not the answer asked for: its body
// (an HTML page, or nothing) must not be read as results or image bytes.
bool request_failed(const util::Result<http::Response>& response) { return !response || response->status >= 300; }

}  // namespace

Client::Client(std::string api_root) : api_root_(std::move(api_root)) {
    // A root that does not parse leaves the flag false, and so does an https root on loopback;
    // may_follow then accepts https addresses alone.
    const auto origin = origin_of(api_root_);
    loopback_root_ = origin && origin->scheme == "http" && origin->is_loopback();
}

bool Client::may_follow(const std::string& url) const {
    const auto origin = origin_of(url);
    if (!origin) return false;
    // An https address passes whatever its host. This limits the scheme and not the destination,
    // so sending the key needs the stricter on_api_origin.
    return origin->scheme == "https" || (loopback_root_ && origin->scheme == "http" && origin->is_loopback());
}

bool Client::on_api_origin(const std::string& url) const {
    const auto origin = origin_of(url);
    // Whole origins are compared, port included. may_follow still matters when the root is plain
    // http outside loopback: addresses under it match the origin but are refused.
    return origin && origin == origin_of(api_root_) && may_follow(url);
}

util::Result<http::Response> Client::api_get(const std::string& key, const std::string& url, bool read_body) const {
    http::Request request = base_request(url);
    request.headers = {"Authorization: Client-ID " + key, "Accept-Version: v1"};
    request.read_body = read_body;
    request.max_body = kMaxAnswerBytes;
    return http::perform(request);
}

util::Result<std::vector<Photo>> Client::search(const std::string& key, const std::string& query,
                                                const std::string& orientation, std::uint32_t count) const {
    // The count is brought into 1 to 30, so 0 asks for one hit and 100 asks for 30.
    std::string url = api_root_ + "/search/photos?query=" + http::escape(query) +
                      "&per_page=" + std::to_string(num::clamp<std::uint32_t>(count, 1, 30)) + "&content_filter=high";
    if (!orientation.empty()) url += "&orientation=" + http::escape(orientation);

    const auto response = api_get(key, url, true);
    if (request_failed(response)) return util::fail(http_error("searching Unsplash", response));
    if (response->body_error) return util::fail("reading Unsplash search response: " + *response->body_error);
    // The false argument turns parse exceptions off: a malformed body gives a discarded value,
    // which becomes an error text below.
    const auto body = nlohmann::json::parse(response->body, nullptr, false);
    if (body.is_discarded()) return util::fail("reading Unsplash search response: the body is not JSON");
    auto results = body.is_object() ? body.find("results") : body.end();
    if (!body.is_object() || results == body.end() || !results->is_array()) {
        return util::fail("Unsplash search response has no results array");
    }
    std::vector<Photo> photos;
    for (const auto& hit : *results) {
        // A hit without its required fields is left out and does not fail the search, so the list
        // can be shorter than the service's answer, or empty.
        if (auto photo = parse_photo(hit)) photos.push_back(std::move(*photo));
    }
    return photos;
}

util::Result<Photo> Client::get_photo(const std::string& key, const std::string& id) const {
    // The id comes from the user: escaped, so it can only name a photo.
    const auto response = api_get(key, api_root_ + "/photos/" + http::escape(id), true);
    if (request_failed(response)) {
        return util::fail(http_error("fetching Unsplash photo " + id, response));
    }
    if (response->body_error) return util::fail("reading Unsplash photo response: " + *response->body_error);
    const auto body = nlohmann::json::parse(response->body, nullptr, false);
    if (body.is_discarded()) return util::fail("reading Unsplash photo response: the body is not JSON");
    auto photo = parse_photo(body);
    // Unlike in search, a photo that does not parse is an error here, as there is no other result
    // to return.
    if (!photo) return util::fail("Unsplash photo " + id + " response missing fields");
    return std::move(*photo);
}

util::Result<std::vector<std::uint8_t>> Client::download(const std::string& key, const Photo& photo,
                                                         std::uint32_t width, std::uint32_t height) const {
    // The service asks to be told of downloads. The address comes from a
    // reply, so the key goes along only when it is the API's own origin.
    if (!photo.download_location.empty() && on_api_origin(photo.download_location)) {
        (void)api_get(key, photo.download_location, false);
    }

    // The sizing parameters are added before the check, so the address that may_follow tests is
    // exactly the one requested.
    const std::string url = image_url(photo.raw_url, requested_width(photo, width, height));
    if (!may_follow(url)) return util::fail("downloading Unsplash image: the image address is not an https URL");
    http::Request request = base_request(url);  // no key: the image host needs none
    request.max_body = kMaxImageBytes;
    const auto response = http::perform(request);
    if (request_failed(response)) return util::fail(http_error("downloading Unsplash image", response));
    if (response->body_error) return util::fail("reading Unsplash image bytes: " + *response->body_error);
    // Without this, an empty body under a good status would reach the caller as an image of zero
    // bytes.
    if (response->body.empty()) return util::fail("Unsplash image download was empty");
    return std::vector<std::uint8_t>(response->body.begin(), response->body.end());
}

util::Result<std::vector<Photo>> search(const std::string& key, const std::string& query,
                                        const std::string& orientation, std::uint32_t count) {
    return Client().search(key, query, orientation, count);
}

util::Result<Photo> get_photo(const std::string& key, const std::string& id) { return Client().get_photo(key, id); }

util::Result<std::vector<std::uint8_t>> download(const std::string& key, const Photo& photo, std::uint32_t width,
                                                 std::uint32_t height) {
    return Client().download(key, photo, width, height);
}

std::string http_error(const std::string& context, const util::Result<http::Response>& failed) {
    // The transport case has to return first, because there is then no response whose status could
    // be read.
    if (!failed) return context + ": " + failed.error().message();
    switch (failed->status) {
        case 401: return context + ": Unsplash rejected the access key (401) \u2014 check the key";
        case 403: return context + ": Unsplash rate limit hit (403) \u2014 demo apps get 50 requests/hour";
        default: break;
    }
    // The quoted part of the body is left empty when reading it failed or when it is not UTF-8, so
    // no broken characters from it enter the message.
    const std::string body = failed->body_error ? "" : first_chars(failed->body, 200);
    return context + ": HTTP " + std::to_string(failed->status) + " " + body;
}

std::uint32_t requested_width(const Photo& photo, std::uint32_t width, std::uint32_t height) {
    std::uint32_t w = width;
    // A 6000x2000 photo on a 1920x1080 canvas has aspect 3, so covering the height takes 3 * 1080
    // = 3240 pixels, more than the canvas width, and 3240 is asked for. Rounding up keeps the
    // scaled image from falling a fraction short. A photo height of 0 skips the division and keeps
    // the canvas width.
    if (photo.height != 0) {
        const double aspect = static_cast<double>(photo.width) / static_cast<double>(photo.height);
        const double cover = std::ceil(num::max(static_cast<double>(width), aspect * static_cast<double>(height)));
        w = num::min(photo.width, num::sat<std::uint32_t>(cover));
    }
    return num::max<std::uint32_t>(w, 2);
}

std::string image_url(const std::string& raw_url, std::uint32_t width) {
    // A raw address that already has a query, such as "p?x=1", continues with "&w=1080"; a bare
    // "p" gets "?w=1080".
    const char* joiner = raw_url.find('?') != std::string::npos ? "&" : "?";
    return raw_url + joiner + "w=" + std::to_string(width) + "&fm=jpg&q=85&fit=max";
}

}  // namespace unsplash
