#include "backdrop/decoder_memory.h"

#include <string>

#include "backdrop/decoder.h"
#include "util/ffmpeg_quiet.h"
#include "util/memory_budget.h"

namespace backdrop {

util::Result<void> check_decoder_memory(const std::filesystem::path& path, bool still, std::uint64_t allowance) {
    return check_decoder_memory(path, still, [allowance](std::uint64_t) { return allowance; });
}

util::Result<void> check_decoder_memory(const std::filesystem::path& path, bool still,
                                        const DecoderAllowance& allowance_for) {
    auto decoder = TRY(BackdropDecoder::open_sized(path, 1920, 1080, true));
    const std::uint64_t allowance = allowance_for(4ull * decoder.target_width() * decoder.target_height());
    decoder.limit_memory(allowance);
    // A picture refused by the allowance is told in our words below.
    const ff::QuietLog quiet;
    const auto decoded = still ? decoder.decode_until(0.0) : decoder.measure_memory();
    const bool stopped = decoder.over_limit();
    if (!decoded && !stopped) return {};
    const std::uint64_t bytes = decoder.memory_bytes();
    if (!stopped && bytes <= allowance) return {};
    return util::fail("the picture is " + std::to_string(decoder.decoded_width()) + " \u00d7 " +
                      std::to_string(decoder.decoded_height()) + " pixels: decoding it " +
                      (still ? "" : "as a clip ") + "takes " + (stopped ? "at least " : "about ") +
                      std::to_string(util::megabytes(bytes)) + " MB, more than the " +
                      std::to_string(util::megabytes(allowance)) + " MB an export can give its backdrop");
}

}  // namespace backdrop
