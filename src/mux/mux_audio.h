// Re-muxing an exported video with its audio: the video stream is copied
// packet for packet, and one AAC track is made from the main audio (from the
// start offset on) and the background sound, cut at the video's length. The
// output is written with its index at the front ("+faststart").
#pragma once

#include <filesystem>
#include <optional>

#include "util/result.h"

namespace mux {

// A sound mixed under the main audio, as the export settings carry it.
struct BgSound {
    std::filesystem::path path;
    float volume = 1.0f;  // 0..1, bounded by the caller
    bool looped = false;  // repeat until the video ends
};

// `video` names an MP4 with one video stream; `out` is written over. At least
// one of `main_audio` and `background` must be given. `start_offset` is the
// time in seconds of the song where the exported range begins. The container
// is the one `named_like` names, when given, else `out`'s. Runs entirely
// on the caller's thread; every FFmpeg object is released on every path.
util::Result<void> mux_audio(const std::filesystem::path& video,
                             const std::optional<std::filesystem::path>& main_audio,
                             const std::optional<BgSound>& background, const std::filesystem::path& out,
                             double start_offset, const std::filesystem::path& named_like = {});

// The same over files the caller holds open: the video at `video` is read,
// and the output written at `out` (read and write, empty), neither of them
// opened by name. The container is the one `named_like` names, which also
// names the files in messages.
util::Result<void> mux_audio(int video, const std::optional<std::filesystem::path>& main_audio,
                             const std::optional<BgSound>& background, int out, double start_offset,
                             const std::filesystem::path& named_like);

}  // namespace mux
