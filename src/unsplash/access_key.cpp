/*
 * Finds the Unsplash access key by trying the environment first and a file in the data directory
 * second. Both candidates go through the same trimming, and one that is blank or not UTF-8 counts
 * as absent, so the search moves on and ends in an error that names the file.
 */
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "unsplash/client.h"

namespace unsplash {
namespace {

// The text without white space at either end; nothing when it is not UTF-8.
std::optional<std::string> trimmed_text(const std::string& text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0, first = -1, end = 0;
    // For " ab\n", first becomes 1 and end becomes 3, so the two bytes between them are kept. end
    // moves only past characters that are not white space, which leaves inner spaces in place.
    while (i < length) {
        const int32_t at = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) return std::nullopt;
        if (!u_isUWhiteSpace(c)) {
            if (first < 0) first = at;
            end = i;
        }
    }
    if (first < 0) return std::string();
    return text.substr(static_cast<size_t>(first), static_cast<size_t>(end - first));
}

}  // namespace

util::Result<std::string> access_key(const std::filesystem::path& data_dir) {
    if (const char* env = std::getenv("UNSPLASH_ACCESS_KEY")) {
        if (auto key = trimmed_text(env); key && !key->empty()) return *key;
    }
    const auto file = data_dir / "unsplash_key";
    if (std::ifstream in{file, std::ios::binary}) {
        std::ostringstream text;
        text << in.rdbuf();
        if (auto key = trimmed_text(text.str()); key && !key->empty()) return *key;
    }
    return util::fail("no Unsplash access key \u2014 set UNSPLASH_ACCESS_KEY or write the key to " + file.string() +
                      " (free key: https://unsplash.com/developers)");
}

}  // namespace unsplash
