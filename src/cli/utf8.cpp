/*
 * Copies valid UTF-8 unchanged and passes other bytes through decoding and re-encoding.
 */
#include "cli/utf8.h"

#include "lyrics/unicode_text.h"

namespace cli {

std::string utf8_lossy(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    return lyrics::uni::encode(lyrics::uni::decode(bytes));
}

}  // namespace cli
