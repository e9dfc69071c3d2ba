/*
 * Maps request paths to the embedded page files and unpacks their Brotli data. A lookup builds the
 * asset list from the embedded set, giving each file its path and MIME type, and returns a copy of
 * the matching entry. That entry only views the embedded bytes, which stay compressed until they
 * are passed to brotli_decompress.
 */
#include "app/page_assets.h"

#include <memory>

#include <brotli/decode.h>

#include "util/embedded.h"

namespace app {

std::string_view mime_for(std::string_view path) {
    auto ends = [&](std::string_view ext) { return path.size() >= ext.size() && path.substr(path.size() - ext.size()) == ext; };
    if (ends(".html")) return "text/html; charset=utf-8";
    // ".mjs" needs its own test, since the dot is part of the suffix: "a.mjs" does not end in
    // ".js".
    if (ends(".js") || ends(".mjs")) return "text/javascript; charset=utf-8";
    if (ends(".css")) return "text/css; charset=utf-8";
    if (ends(".svg")) return "image/svg+xml";
    if (ends(".png")) return "image/png";
    if (ends(".json")) return "application/json";
    if (ends(".woff2")) return "font/woff2";
    return "application/octet-stream";
}

bool is_page_uri(const char* uri) {
    if (!uri) return false;
    const std::string_view text(uri);
    if (text.size() < kPageScheme.size() + 3 || text.substr(kPageScheme.size(), 3) != "://") return false;
    for (std::size_t i = 0; i < kPageScheme.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != kPageScheme[i]) return false;
    }
    return true;
}

std::vector<PageAsset> page_assets() {
    std::vector<PageAsset> out;
    for (const auto& f : util::embedded_set("page")) {
        std::string_view name = f.name;
        if (name.size() > 3 && name.substr(name.size() - 3) == ".br") name.remove_suffix(3);
        // "index.html.br" becomes "/index.html", and "app.js.br" becomes "/assets/app.js".
        std::string path = name == "index.html" ? "/index.html" : "/assets/" + std::string(name);
        const auto mime = mime_for(path);
        out.push_back({std::move(path), mime, {f.data, f.size}});
    }
    return out;
}

std::optional<PageAsset> find_page_asset(std::string_view path) {
    // Cut before the index test, so "/?x=1" becomes "/" and finds the index too.
    if (auto cut = path.find_first_of("?#"); cut != std::string_view::npos) path = path.substr(0, cut);
    if (path.empty() || path == "/") path = "/index.html";
    for (auto& a : page_assets())
        if (a.path == path) return a;
    return std::nullopt;
}

util::Result<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed) {
    std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState*)> dec(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    if (!dec) return util::fail("creating the Brotli decoder");
    std::vector<std::uint8_t> out;
    std::size_t avail_in = compressed.size();
    const std::uint8_t* next_in = compressed.data();
    std::uint8_t buf[65536];
    for (;;) {
        std::size_t avail_out = sizeof buf;
        std::uint8_t* next_out = buf;
        const auto r = BrotliDecoderDecompressStream(dec.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
        // Kept before the result is looked at, because the last round delivers bytes along with
        // SUCCESS. An output of 150000 bytes arrives as 65536, 65536 and 18928.
        out.insert(out.end(), buf, next_out);
        if (r == BROTLI_DECODER_RESULT_SUCCESS) return out;
        if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
        // The whole input was offered at the start, so a wish for more means the stream ends
        // early; empty input ends here too.
        if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) return util::fail("truncated Brotli stream");
        return util::fail(std::string("corrupt Brotli stream: ") +
                          BrotliDecoderErrorString(BrotliDecoderGetErrorCode(dec.get())));
    }
}

}  // namespace app
