// Opening an audio file for decoding: its container, best audio stream and an
// opened decoder. Shared by the main audio, the probing of a background sound
// and whole-file decoding.
#pragma once

#include <filesystem>
#include <string_view>

#include "mux/channel_layout.h"
#include "util/result.h"

namespace mux {

struct AudioSource {
    ff::Input input;
    ff::Codec decoder;
    int stream_index = -1;
    // The decoder's layout, or the default for its channel count when it has none.
    Layout layout;
};

// FFmpeg's resampler mixes at most this many channels; a file with more
// opens and decodes but cannot be mixed into the AAC track.
inline constexpr int kMaxChannels = 64;

// Errors: "opening audio {}" over FFmpeg's error, "no audio stream in {}",
// "reading audio codec parameters", "opening audio decoder", "{n} audio
// channels, more than the 64 that can be mixed"; the file is named `shown`,
// or by its path when that is empty.
util::Result<AudioSource> audio_params(const std::filesystem::path& path, std::string_view shown = {});

}  // namespace mux
