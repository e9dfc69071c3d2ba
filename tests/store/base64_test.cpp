/*
 * Pins the strict base64 decoder and the audio data URL reader built around the same payload
 * format. The decoder accepts only the one canonical spelling of a byte sequence and otherwise
 * gives no value. The URL reader is lenient about what precedes the first comma, taking just a
 * file extension from the media type, but as strict about the payload after it.
 */
#include "store/base64.h"
#include "store/data_url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Stops at the first NUL when given a C string, so the expected texts in the tables must not
// contain one.
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(StoreBase64, CanonicalPayloadsDecode) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},       {"Zg==", "f"},     {"Zm8=", "fo"},        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"}, {"Zm9vYmE=", "fooba"}, {"Zm9vYmFy", "foobar"},
        {"+/8=", "\xfb\xff"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        const auto got = store::decode_base64(in);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, bytes(out));
    }
}

TEST(StoreBase64, NonCanonicalPayloadsAreRefused) {
    // Padding leaves spare bits that must be zero. In "Zg==" the g is 32, binary 100000: two bits
    // complete the letter f and four zeros remain. In "Zh==" the h is 33, which leaves 0001, so
    // the same letter would have a second spelling.
    for (const char* bad : {
             "Zg",          // padding missing
             "Zm9",         // padding missing
             "Zg=",         // length not a multiple of four
             "Zm9v====",    // padding where none is needed
             "Zh==",        // unused bits not zero
             "Zm9=",        // unused bits not zero
             "Zg==Zg==",    // padding in the middle
             "Zm9v\nYmFy",  // line break
             "Zm9v YmFy",   // blank
             "Zm9-",        // URL-safe alphabet
             "Zm9_",
             "=Zm9",
             "====",
             "Z===",
         }) {
        EXPECT_FALSE(store::decode_base64(bad).has_value()) << bad;
    }
}

TEST(StoreDataUrl, MimeTypeMapsToExtension) {
    // The type is matched in lower case only, and an unlisted, differently cased or absent one
    // gives "audio" instead of a failure. The word base64 is not required: the aac row has none
    // and its payload is decoded all the same.
    const std::pair<const char*, const char*> cases[] = {
        {"data:audio/mpeg;base64,SUQz", "mp3"},
        {"data:audio/mp4;base64,SUQz", "m4a"},
        {"data:audio/aac,SUQz", "m4a"},
        {"data:audio/ogg;codecs=opus;base64,SUQz", "ogg"},
        {"data:audio/wav;base64,SUQz", "wav"},
        {"data:audio/x-wav;base64,SUQz", "wav"},
        {"data:audio/webm;base64,SUQz", "audio"},
        {"data:AUDIO/MPEG;base64,SUQz", "audio"},
        {"data:;base64,SUQz", "audio"},
        {"data:,SUQz", "audio"},
        {"audio/mpeg;base64,SUQz", "mp3"},           // prefix missing
        {"data:data:audio/mpeg;base64,SUQz", "mp3"},  // prefix repeated
        {"data:audio/mpeg;utf8,SUQz", "mp3"},         // parameters are not examined
    };
    for (const auto& [url, ext] : cases) {
        SCOPED_TRACE(url);
        const auto audio = store::decode_audio_data_url(url);
        ASSERT_TRUE(audio.has_value());
        EXPECT_EQ(audio->extension, ext);
        EXPECT_EQ(audio->bytes, bytes("ID3"));
    }
}

TEST(StoreDataUrl, UndecodableUrlsGiveNothing) {
    // The three failures are a missing comma, a line break inside the payload, and a payload of
    // five characters, which is no multiple of four.
    EXPECT_FALSE(store::decode_audio_data_url("data:audio/mpeg;base64").has_value());
    EXPECT_FALSE(store::decode_audio_data_url("data:audio/mpeg;base64,SUQz\nSUQz").has_value());
    EXPECT_FALSE(store::decode_audio_data_url("data:audio/mpeg;base64,SUQzS").has_value());
    // Only the first comma splits: a second one belongs to the payload.
    EXPECT_FALSE(store::decode_audio_data_url("data:audio/mpeg,SUQz,SUQz").has_value());
}

TEST(StoreDataUrl, EmptyPayloadGivesNoBytes) {
    // An empty payload after the comma is a valid result with zero bytes, unlike a missing comma,
    // which gives no result.
    const auto audio = store::decode_audio_data_url("data:audio/wav;base64,");
    ASSERT_TRUE(audio.has_value());
    EXPECT_EQ(audio->extension, "wav");
    EXPECT_TRUE(audio->bytes.empty());
}

}  // namespace
