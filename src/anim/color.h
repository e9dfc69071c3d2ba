// Colour settings of component configurations ("#f8fafc") as RGB bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace anim {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// Accepts exactly six hexadecimal digits (either case) after trimming Unicode
// white space from both ends and dropping any number of leading '#'. Anything
// else (short forms, alpha, signs, inner blanks) gives nullopt; callers then
// use their own default colour. Allocates nothing.
std::optional<Rgb> parse_hex_rgb(std::string_view text);

}  // namespace anim
