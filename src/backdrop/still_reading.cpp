/*
 * Decodes one picture and packs it, or the reason it failed, into a single string whose first line
 * is the head.
 */
#include "backdrop/still_reading.h"

#include "backdrop/decoder.h"

namespace backdrop {

std::string read_still(const std::filesystem::path& path, std::uint32_t box_width, std::uint32_t box_height,
                       std::uint64_t memory_limit) {
    auto decoder = BackdropDecoder::open_sized(path, box_width, box_height, true);
    if (!decoder) return "failed 0\n" + decoder.error().full();
    // Set before the first decode, so that the limit already holds for it.
    decoder->limit_memory(memory_limit);
    const auto first = decoder->decode_until(0.0);
    // Read before either failure is answered, so those answers carry the count too.
    const std::string counted = std::to_string(decoder->memory_bytes());
    if (!first) return "failed " + counted + "\n" + first.error().full();
    if (!decoder->frame()) return "failed " + counted + "\nbackdrop produced no frame";
    const Frame& rgba = *decoder->frame();
    // Pixel bytes may contain line feeds, so only the first one ends the head.
    return "ok " + std::to_string(decoder->target_width()) + " " + std::to_string(decoder->target_height()) + " " +
           counted + "\n" + std::string(rgba.begin(), rgba.end());
}

}  // namespace backdrop
