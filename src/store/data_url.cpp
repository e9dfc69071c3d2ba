/*
 * Splits the URL at its first comma: the MIME type before it picks the file extension, and the
 * rest must pass decode_base64 or the whole URL is refused.
 */
#include "store/data_url.h"

#include <array>
#include <utility>

#include "store/base64.h"

namespace store {

std::string audio_extension_for_mime(std::string_view mime) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kTable{{
        {"audio/mpeg", "mp3"},
        {"audio/mp4", "m4a"},
        {"audio/aac", "m4a"},
        {"audio/ogg", "ogg"},
        {"audio/wav", "wav"},
        {"audio/x-wav", "wav"},
    }};
    for (const auto& [type, ext] : kTable)
        if (type == mime) return std::string(ext);
    // An unknown type is no error; "audio/MPEG" ends here too, as case counts.
    return "audio";
}

std::optional<EmbeddedAudio> decode_audio_data_url(std::string_view url) {
    const std::size_t comma = url.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view header = url.substr(0, comma);
    constexpr std::string_view kPrefix = "data:";
    while (header.starts_with(kPrefix)) header.remove_prefix(kPrefix.size());
    // Without a ";" find gives npos, so the whole header is taken; "data:audio/mpeg;base64" yields
    // "audio/mpeg".
    const std::string_view mime = header.substr(0, header.find(';'));

    auto bytes = decode_base64(url.substr(comma + 1));
    if (!bytes) return std::nullopt;
    return EmbeddedAudio{audio_extension_for_mime(mime), std::move(*bytes)};
}

}  // namespace store
