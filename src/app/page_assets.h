// The editor page, built into the executable Brotli-compressed and served
// from memory: "/index.html" and its files under "/assets/".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace app {

struct PageAsset {
    std::string path;                       // "/index.html", "/assets/index-....js"
    std::string_view mime;                  // with charset for text
    std::span<const std::uint8_t> brotli;   // the stored (compressed) bytes
};

// The scheme the page is served under; only documents of it may use the
// bridge or be navigated to inside the window.
inline constexpr std::string_view kPageScheme = "sorvel";

// Whether `uri` is a document of the page's own scheme (none is not).
bool is_page_uri(const char* uri);

std::vector<PageAsset> page_assets();

// The asset at a request path ("/" is the index; query and fragment ignored).
std::optional<PageAsset> find_page_asset(std::string_view path);

std::string_view mime_for(std::string_view path);

util::Result<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed);

}  // namespace app
