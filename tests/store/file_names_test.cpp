/*
 * Pins the rules for taking a name and an extension from a path, for deciding whether a name may
 * be used inside a folder, for UTF-8 validity and for quoting text in messages. They work on text
 * alone: the paths in the tables need not exist.
 */
#include "store/file_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using store::extension;
using store::file_name;

struct NameCase {
    std::string path;
    std::optional<std::string> name;
    std::optional<std::string> ext;  // extension of the name, when there is one
};

TEST(StoreFileNames, NameAndExtensionTable) {
    // The last dot decides, unless it is the first character. In "..x" it is the second character,
    // so the extension is "x"; in "..." it is the third, with nothing after it, so the extension
    // is empty and not absent. Letter case is kept.
    const NameCase cases[] = {
        {"track.MP3", "track.MP3", "MP3"},
        {"/music/track.mp3", "track.mp3", "mp3"},
        {"track.", "track.", ""},            // a trailing dot keeps an empty extension
        {".bashrc", ".bashrc", std::nullopt},  // a leading dot alone is no extension
        {"README", "README", std::nullopt},
        {"archive.tar.gz", "archive.tar.gz", "gz"},
        {"..x", "..x", "x"},
        {"...", "...", ""},
        {".a.b", ".a.b", "b"},
        {"dir.d/file", "file", std::nullopt},  // a dot in the folder does not count
        {"dir/name.wav/", "name.wav", "wav"},
        {"dir/name.wav/.", "name.wav", "wav"},
        {"dir/..", std::nullopt, std::nullopt},
        {"/", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto name = file_name(c.path);
        EXPECT_EQ(name, c.name);
        if (name) {
            EXPECT_EQ(extension(*name), c.ext);
        }
    }
}

TEST(StoreFileNames, PlainFileNameTable) {
    // Only the exact names "." and ".." are special. More dots, blanks, a leading dash and letters
    // beyond ASCII are all accepted.
    for (const char* ok : {"abc.mp3", "abc.", "a b.wav", "..x", "...", "-rf", "ü.ogg"})
        EXPECT_TRUE(store::is_plain_file_name(ok)) << ok;
    const std::string hostile[] = {
        "", ".", "..", "../x", "/etc/passwd", "a/b", "a/", "/", "..\\x", "a\\b",
        std::string("a\0b", 3), "x/../../y",
    };
    for (const auto& bad : hostile) EXPECT_FALSE(store::is_plain_file_name(bad)) << bad;
}

TEST(StoreFileNames, Utf8Validity) {
    EXPECT_TRUE(store::is_valid_utf8("plain"));
    EXPECT_TRUE(store::is_valid_utf8("caf\xC3\xA9 \xF0\x9F\x8E\xB5"));
    EXPECT_FALSE(store::is_valid_utf8("\xFF"));
    EXPECT_FALSE(store::is_valid_utf8("\xC3"));          // cut short
    // Decoded loosely, these two bytes would yield 0x2F, a slash that a search for the plain byte
    // does not find.
    EXPECT_FALSE(store::is_valid_utf8("\xC0\xAF"));      // overlong
    EXPECT_FALSE(store::is_valid_utf8("\xED\xA0\x80"));  // surrogate
}

TEST(StoreFileNames, QuotedEscapesLikeADebugString) {
    EXPECT_EQ(store::quote_debug("/tmp/a b"), "\"/tmp/a b\"");
    EXPECT_EQ(store::quote_debug("a\"b\\c\nd\te"), R"("a\"b\\c\nd\te")");
    // A NUL is written as \0 and another control character by its hexadecimal code. The length 4
    // keeps the NUL and what follows it in the input.
    EXPECT_EQ(store::quote_debug(std::string("x\0y\x01", 4)), R"("x\0y\u{1}")");
    // A valid multi-byte character passes unchanged, while a byte that is not UTF-8 is shown as an
    // escape, so the quoted text remains valid UTF-8.
    EXPECT_EQ(store::quote_debug("caf\xC3\xA9\xFF"), "\"caf\xC3\xA9\\xFF\"");
}

}  // namespace
