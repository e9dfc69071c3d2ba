// The strict Base64 decoder and the data-URL reader of legacy bundles.
// Strict means canonical: whatever decodes must encode back to the very
// same text.
#include <string>

#include "fuzz_check.h"
#include "store/base64.h"
#include "store/data_url.h"

namespace {

// Gives the same text to two decoders and, where one accepts it, encodes the bytes again with the
// encoder written here and demands the original characters back. A refusal by either decoder just
// skips its checks. The encoder turns three bytes at a time into four characters and pads a
// remainder of one or two bytes with '='.
std::string encode(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        // Bytes 4D 61 6E make v = 0x4D616E, whose six-bit groups 19, 22, 5 and 46 give "TWFu".
        for (int shift : {18, 12, 6, 0}) out += kAlphabet[(v >> shift) & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        // A lone 4D gives groups 19 and 16, so "TQ==".
        const std::uint32_t v = bytes[i] << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8;
        for (int shift : {18, 12, 6}) out += kAlphabet[(v >> shift) & 63];
        out += '=';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = as_text(data, size);
    if (auto bytes = store::decode_base64(text)) {
        FUZZ_CHECK(bytes->size() <= text.size() / 4 * 3, "no more bytes than the text holds");
        FUZZ_CHECK(encode(*bytes) == text, "only the canonical encoding decodes");
    }
    if (auto audio = store::decode_audio_data_url(text)) {
        FUZZ_CHECK(!audio->extension.empty(), "an extension is always given");
        // With no comma, npos + 1 wraps to 0 and the whole text is compared.
        const auto payload = text.substr(text.find(',') + 1);
        FUZZ_CHECK(encode(audio->bytes) == payload, "the payload is canonical Base64");
    }
    return 0;
}
