/*
 * Turns Base64 text into bytes through a 256-entry lookup table built at compile time; one unfit
 * character or leftover bit refuses the whole text.
 */
#include "store/base64.h"

#include <array>

namespace store {

namespace {

constexpr std::array<std::int8_t, 256> make_table() {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = -1;
    constexpr std::string_view alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        t[static_cast<std::uint8_t>(alphabet[i])] = static_cast<std::int8_t>(i);
    return t;
}
constexpr auto kValue = make_table();

}  // namespace

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t pad = 0;
    // Text that is not empty has at least 4 characters here, so size() - 2 stays in range.
    if (!text.empty() && text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    const std::string_view body = text.substr(0, text.size() - pad);

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t acc = 0;
    int bits = 0;
    for (const char c : body) {
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        const std::int8_t v = kValue[static_cast<std::uint8_t>(c)];
        if (v < 0) return std::nullopt;  // "=" inside the body lands here too
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
            // Keeps only bits not yet written: "TQ==" writes 77 and leaves 0, while "TR==" leaves
            // 1 and is refused below.
            acc &= (1u << bits) - 1;
        }
    }
    // Whatever is left over must be the zero fill of a canonical encoding.
    if (acc != 0) return std::nullopt;
    return out;
}

}  // namespace store
