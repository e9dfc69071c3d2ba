// Scalar counting and prefixes of UTF-8 text: multi-byte characters stay
// whole, and bytes outside any valid sequence count one each.
#include "util/text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(Utf8Prefix, CountsAndCutsScalarValues) {
    struct Case {
        const char* name;
        std::string_view text;
        std::size_t n;
        std::string_view prefix;
        std::size_t count;
    };
    const Case cases[] = {
        {"ascii", "Hello", 3, "Hel", 5},
        {"none taken", "Hello", 0, "", 5},
        {"past the end", "Hi", 9, "Hi", 2},
        {"two-byte letter kept whole", "h\xC3\xA9llo", 2, "h\xC3\xA9", 5},
        {"three-byte star", "\xE2\x98\x85 A", 1, "\xE2\x98\x85", 3},
        {"four-byte emoji", "\xF0\x9F\x8E\xB5!", 1, "\xF0\x9F\x8E\xB5", 2},
        {"stray continuation byte is one", "\x80" "ab", 2, "\x80" "a", 3},
        {"truncated sequence is one per byte", "a\xE2\x98", 2, "a\xE2", 3},
        {"empty", "", 4, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(util::utf8_prefix(c.text, c.n), c.prefix);
        EXPECT_EQ(util::utf8_scalar_count(c.text), c.count);
    }
}

TEST(Utf8Prefix, BytePrefixKeepsSequencesWhole) {
    struct Case {
        const char* name;
        std::string_view text;
        std::size_t max_bytes;
        std::string_view prefix;
    };
    const Case cases[] = {
        {"fits whole", "Hello", 9, "Hello"},
        {"cut ascii", "Hello", 3, "Hel"},
        {"two-byte letter not split", "h\xC3\xA9llo", 2, "h"},
        {"two-byte letter fits", "h\xC3\xA9llo", 3, "h\xC3\xA9"},
        {"four-byte emoji not split", "\xF0\x9F\x8E\xB5!", 3, ""},
        {"stray byte is one", "\x80" "ab", 2, "\x80" "a"},
        {"zero bytes", "abc", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(util::utf8_prefix_bytes(c.text, c.max_bytes), c.prefix);
    }
}

// Outside text on a terminal: no control character gets through, so a line
// feed cannot forge a row and an escape sequence cannot reach the terminal;
// everything printable, quotes and backslashes included, stays as it is.
TEST(EscapeControls, ShowsControlCharactersEscaped) {
    struct Case {
        std::string_view text;
        const char* shown;
        const char* shown_keeping_line_feeds;
    };
    for (const Case& c : {
             Case{"Plain \"title\" \\ caf\u00e9 \U0001F3B8", "Plain \"title\" \\ caf\u00e9 \U0001F3B8",
                  "Plain \"title\" \\ caf\u00e9 \U0001F3B8"},
             Case{"one\ntwo\r\n", "one\\ntwo\\r\\n", "one\ntwo\\r\n"},
             Case{"\x1b[2J\x07\tend\x7f", "\\u{1b}[2J\\u{7}\\tend\\u{7f}", "\\u{1b}[2J\\u{7}\\tend\\u{7f}"},
             Case{std::string_view("nul\0!", 5), "nul\\0!", "nul\\0!"},
             Case{"csi\xC2\x9B" "31m \xC2\xA0nbsp", "csi\\u{9b}31m \xC2\xA0nbsp", "csi\\u{9b}31m \xC2\xA0nbsp"},
             Case{"bad\xFF\xC2", "bad\\xFF\\xC2", "bad\\xFF\\xC2"},
             // Direction marks would make a row read in another order than it is written.
             Case{"a\u202Egnp.exe\u202C \u2066x\u2069\u200E\u200F\u061C \u05D0\u2060",
                  "a\\u{202e}gnp.exe\\u{202c} \\u{2066}x\\u{2069}\\u{200e}\\u{200f}\\u{61c} \u05D0\u2060",
                  "a\\u{202e}gnp.exe\\u{202c} \\u{2066}x\\u{2069}\\u{200e}\\u{200f}\\u{61c} \u05D0\u2060"},
         }) {
        SCOPED_TRACE(util::quote_debug(c.text));
        EXPECT_EQ(util::escape_controls(c.text), c.shown);
        EXPECT_EQ(util::escape_controls(c.text, true), c.shown_keeping_line_feeds);
    }
    EXPECT_EQ(util::quote_debug("a\"\\\xC2\x85"), "\"a\\\"\\\\\\u{85}\"");
}

}  // namespace
