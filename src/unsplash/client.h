// Client of the Unsplash photo service's public HTTP interface: search, one
// photo, and the sized image download. Every call blocks, builds its own HTTP
// client and returns a finished, human-readable error text on failure.
//
// The access key goes only to the API root's own origin, in the Authorization
// header; it is never part of an error text, and never sent to an address a
// reply names unless that address is on the API's own origin.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "http/client.h"
#include "unsplash/photo.h"
#include "util/result.h"

namespace unsplash {

inline constexpr std::string_view kApiRoot = "https://api.unsplash.com";
inline constexpr std::size_t kMaxImageBytes = 64u << 20;
// A search or photo answer (JSON of at most 30 photos) is far smaller.
inline constexpr std::size_t kMaxAnswerBytes = 8u << 20;

// UNSPLASH_ACCESS_KEY, else the file "unsplash_key" in the data directory,
// trimmed; an error naming the file when neither holds a key.
util::Result<std::string> access_key(const std::filesystem::path& data_dir);

class Client {
public:
    // `api_root` without a trailing slash. Tests point it at a loopback fake;
    // only then are plain-http addresses on loopback followed.
    explicit Client(std::string api_root = std::string(kApiRoot));

    // At most 30 hits in the service's order; an empty orientation means any.
    util::Result<std::vector<Photo>> search(const std::string& key, const std::string& query,
                                            const std::string& orientation, std::uint32_t count) const;
    util::Result<Photo> get_photo(const std::string& key, const std::string& id) const;
    // The JPEG bytes, scaled by the service to cover a width x height canvas.
    util::Result<std::vector<std::uint8_t>> download(const std::string& key, const Photo& photo,
                                                     std::uint32_t width, std::uint32_t height) const;

private:
    util::Result<http::Response> api_get(const std::string& key, const std::string& url, bool read_body) const;
    bool may_follow(const std::string& url) const;
    bool on_api_origin(const std::string& url) const;

    std::string api_root_;
    bool loopback_root_;  // a test fake: plain http on loopback is allowed
};

// The same operations against the public API.
util::Result<std::vector<Photo>> search(const std::string& key, const std::string& query,
                                        const std::string& orientation, std::uint32_t count);
util::Result<Photo> get_photo(const std::string& key, const std::string& id);
util::Result<std::vector<std::uint8_t>> download(const std::string& key, const Photo& photo, std::uint32_t width,
                                                 std::uint32_t height);

// The error text for a request that failed in transport or answered 300+
// (redirects are not followed).
std::string http_error(const std::string& context, const util::Result<http::Response>& failed);

// The image width to ask for: wide enough to cover the canvas at the photo's
// aspect, no wider than the photo, at least 2.
std::uint32_t requested_width(const Photo& photo, std::uint32_t width, std::uint32_t height);
// The raw address with the sizing parameters appended.
std::string image_url(const std::string& raw_url, std::uint32_t width);

}  // namespace unsplash
