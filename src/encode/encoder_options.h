// The private options an encoder is opened with: its speed, and how many
// threads it runs with how short a look-ahead. Every software encoder keeps
// its look-ahead and each thread's pictures in memory (SVT-AV1 at its
// defaults held over a gigabyte for 1080p), so an export opens it with a
// short look-ahead and the threads its memory plan leaves room for.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "util/ffmpeg.h"

namespace encode {

// A thread count also shortens the look-ahead; none leaves both to the
// encoder (all the cores and its own look-ahead), to compare with.
using EncoderThreads = std::optional<unsigned>;
inline constexpr EncoderThreads kEncoderOwnDefaults = std::nullopt;

// The options for the encoder FFmpeg calls `encoder`, as (key, value) pairs;
// none for one not listed.
std::vector<std::pair<std::string, std::string>> option_values(const std::string& encoder, EncoderThreads threads);
// The same as FFmpeg's dictionary.
ff::Dict private_options(const std::string& encoder, EncoderThreads threads);

}  // namespace encode
