/*
 * Checks a backdrop by really decoding it under a byte limit. The decoder is opened first, because
 * the allowance may depend on the size it will deliver; the limit is set next, and only then does
 * the check decode and read the figures. Memory is judged before picture quality, and the refusal
 * text is built from the same figures.
 */
#include "backdrop/decoder_memory.h"

#include <string>

#include "backdrop/decoder.h"
#include "util/ffmpeg_quiet.h"
#include "util/memory_budget.h"

namespace backdrop {

// Wraps the fixed allowance in a function that ignores the drawn size, so both forms share one
// check.
util::Result<void> check_decoder_memory(const std::filesystem::path& path, bool still, std::uint64_t allowance) {
    return check_decoder_memory(path, still, [allowance](std::uint64_t) { return allowance; });
}

std::string decoder_memory_refusal(const DecoderCheck& check, bool still, std::uint64_t bytes, bool stopped) {
    std::string text;
    if (check.width > 0 && check.height > 0)
        text = "the picture is " + std::to_string(check.width) + " \u00d7 " + std::to_string(check.height) +
               " pixels: decoding it ";
    else
        text = "decoding it ";
    return text + (still ? "" : "as a clip ") + "takes " + (stopped ? "at least " : "about ") +
           std::to_string(util::megabytes(bytes)) + " MB, more than the " +
           std::to_string(util::megabytes(check.allowance)) + " MB an export can give its backdrop";
}

util::Result<void> check_decoder_memory(const std::filesystem::path& path, bool still,
                                        const DecoderAllowance& allowance_for, DecoderCheck* found) {
    auto decoder = TRY(BackdropDecoder::open_sized(path, 1920, 1080, true));
    // An unturned 3840 x 2160 clip is delivered at 1920 x 1080, so the function receives 4 x 1920
    // x 1080 = 8294400 bytes.
    const DecoderCheck check{decoder.decoded_width(), decoder.decoded_height(),
                             allowance_for(4ull * decoder.target_width() * decoder.target_height())};
    // Written before the check decodes, so the caller has these figures even when the check then
    // fails; if opening fails, it stays untouched.
    if (found) *found = check;
    decoder.limit_memory(check.allowance);
    // A picture refused by the allowance is told in our words below.
    const ff::QuietLog quiet;
    const auto decoded = still ? decoder.decode_until(0.0) : decoder.measure_memory();
    const bool stopped = decoder.over_limit();
    const std::uint64_t bytes = decoder.memory_bytes();
    // Tested ahead of the decode result, since a refused picture also makes decoding fail and
    // would otherwise be reported as damage.
    if (stopped || bytes > check.allowance) return util::fail(decoder_memory_refusal(check, still, bytes, stopped));
    // A clip's first frames may fail and later ones play: it needs one
    // picture at its start, as a still needs its own.
    const bool pictured = still ? decoded && decoder.frame() != nullptr : decoder.rgba_at(0.0).has_value();
    if (!pictured) return util::fail("no picture could be decoded from it: it is damaged or cut short");
    return {};
}

}  // namespace backdrop
