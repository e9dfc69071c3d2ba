#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace store {

// Decodes standard Base64 (A-Z a-z 0-9 + /, "=" padding) strictly: only the
// canonical encoding of some bytes is accepted. Whitespace, missing or extra
// padding, and nonzero unused bits in the last character give none.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

}  // namespace store
