// Whether a backdrop's decoder leaves an export room to draw it, measured
// by decoding it, so that a backdrop no export can use is refused when it
// is set rather than at every export.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "util/result.h"

namespace backdrop {

// How long reading and decoding a backdrop apart, to measure it or to draw a
// still, may take in all.
inline constexpr std::chrono::milliseconds kMeasureDeadline{60'000};

// Decodes the backdrop at `path` for a 1920 x 1080 frame (a still: its
// picture; a clip: its first frames, held as playback holds them) without
// letting its decoder take more than `allowance` bytes, and fails when it
// needs more: "the picture is {w} × {h} pixels: decoding it {as a clip
// }takes {about|at least} {n} MB, more than the {m} MB an export can give
// its backdrop" ("at least" when the allowance stopped it). A backdrop that
// gives no picture (damaged, cut short) would fail every export that draws
// it: "no picture could be decoded from it: it is damaged or cut short".
util::Result<void> check_decoder_memory(const std::filesystem::path& path, bool still, std::uint64_t allowance);

// What the check found, for a caller that measures more than it counts.
struct DecoderCheck {
    std::uint32_t width = 0;  // of the pictures as decoded
    std::uint32_t height = 0;
    std::uint64_t allowance = 0;  // what the backdrop's decoder may take
};

// The text of a refusal: the figures above, "at least" when `stopped`.
std::string decoder_memory_refusal(const DecoderCheck& check, bool still, std::uint64_t bytes, bool stopped);

// The same with the allowance asked for once the size the backdrop is drawn
// at is known (the bytes of one such RGBA picture): a clip drawn larger
// leaves its decoder less.
using DecoderAllowance = std::function<std::uint64_t(std::uint64_t drawn_bytes)>;
util::Result<void> check_decoder_memory(const std::filesystem::path& path, bool still,
                                        const DecoderAllowance& allowance, DecoderCheck* found = nullptr);

}  // namespace backdrop
