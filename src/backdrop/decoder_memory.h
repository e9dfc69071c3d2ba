// Whether a backdrop's decoder leaves an export room to draw it, measured
// by decoding it, so that a backdrop no export can use is refused when it
// is set rather than at every export.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "util/result.h"

namespace backdrop {

// Decodes the backdrop at `path` for a 1920 x 1080 frame (a still: its
// picture; a clip: its first frames, held as playback holds them) without
// letting its decoder take more than `allowance` bytes, and fails when it
// needs more: "the picture is {w} × {h} pixels: decoding it {as a clip
// }takes {about|at least} {n} MB, more than the {m} MB an export can give
// its backdrop" ("at least" when the allowance stopped it). A file that does
// not decode passes: what it holds is not known, and drawing it shows nothing.
util::Result<void> check_decoder_memory(const std::filesystem::path& path, bool still, std::uint64_t allowance);

// The same with the allowance asked for once the size the backdrop is drawn
// at is known (the bytes of one such RGBA picture): a clip drawn larger
// leaves its decoder less.
using DecoderAllowance = std::function<std::uint64_t(std::uint64_t drawn_bytes)>;
util::Result<void> check_decoder_memory(const std::filesystem::path& path, bool still,
                                        const DecoderAllowance& allowance);

}  // namespace backdrop
