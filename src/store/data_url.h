#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace store {

// Audio carried inline in a document: the file extension (without a dot) that
// its MIME type maps to, and the decoded file content.
struct EmbeddedAudio {
    std::string extension;
    std::vector<std::uint8_t> bytes;
};

// File extension for an audio MIME type, compared exactly; "audio" otherwise.
std::string audio_extension_for_mime(std::string_view mime);

// Decodes a "data:{mime}[;params],{base64}" URL. The "data:" prefix may be
// missing or repeated; the payload is always read as strict Base64. None when
// there is no comma or the payload is not canonical Base64.
std::optional<EmbeddedAudio> decode_audio_data_url(std::string_view url);

}  // namespace store
