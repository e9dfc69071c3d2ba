/*
 * Checks a hex colour parser over tables of texts: those it must turn into exact red, green and
 * blue bytes, and those it must answer with an empty optional.
 */
#include "anim/color.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using anim::parse_hex_rgb;
using anim::Rgb;

TEST(ParseHexRgb, AcceptsSixDigitsAfterTrimAndSigns) {
    struct Case {
        std::string text;
        Rgb want;
    };
    const Case cases[] = {
        {"  #FFaa00 \t", {255, 170, 0}},
        {"###000000", {0, 0, 0}},
        {"##f8fafc", {248, 250, 252}},
        {"ffaa00", {255, 170, 0}},
        {"#0A1b2C", {10, 27, 44}},
        {"\u00A0\u3000#123456\u2029\n", {0x12, 0x34, 0x56}},  // Unicode white space
    };
    for (const auto& c : cases) {
        auto got = parse_hex_rgb(c.text);
        ASSERT_TRUE(got.has_value()) << c.text;
        EXPECT_EQ(*got, c.want) << c.text;
    }
}

TEST(ParseHexRgb, RejectsEverythingElse) {
    // The last entry passes its length, since building from the literal alone would stop at the
    // first NUL; the parser thus sees five digits followed by two zero bytes.
    const std::string cases[] = {
        "#fff", "#ffaa0", "#ffaa001", "#ffaa00ff", "# ffaa00", "#+faa00", "#ff-a00",
        "#ffaag0", "", "#", "   ", "#ff aa00",
        "#ffaa0\u00e9",     // non-ASCII in the digits (7 bytes)
        "\u200Bffaa00",     // zero-width space is not white space
        std::string("#ffaa0\0", 8),
    };
    for (const auto& text : cases) EXPECT_FALSE(parse_hex_rgb(text).has_value()) << text;
}

}  // namespace
