// A still's decode as the reader program does it for StaticBackdrop::open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace backdrop {

// Decodes the first picture of `path` sized to cover the box, its decoder's
// pictures limited to `memory_limit` bytes, and answers "ok {w} {h}
// {bytes}\n" and the RGBA picture, or "failed {bytes}\n" and the message,
// where {bytes} is what the decoder counted (its memory_bytes).
std::string read_still(const std::filesystem::path& path, std::uint32_t box_width, std::uint32_t box_height,
                       std::uint64_t memory_limit);

}  // namespace backdrop
