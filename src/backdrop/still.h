// A still-image backdrop: one frame decoded when opened, handed out forever.
#pragma once

#include <cstdint>
#include <filesystem>

#include "backdrop/frame.h"
#include "util/counted_pictures.h"
#include "util/result.h"

namespace backdrop {

struct StaticBackdrop {
    SharedFrame rgba;  // 4 x width x height bytes
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    // Decodes the first picture of `path` sized to cover the box (never
    // enlarged), its decoder's pictures limited to `memory_limit` bytes at
    // once (BackdropDecoder::limit_memory). `decoder_bytes`, when given,
    // receives the most the decoder took or asked for (its memory_bytes),
    // on failure too. Errors: the decoder's, "backdrop produced no frame".
    static util::Result<StaticBackdrop> open(const std::filesystem::path& path, std::uint32_t box_width,
                                             std::uint32_t box_height,
                                             std::uint64_t memory_limit = ff::PictureCount::kNoLimit,
                                             std::uint64_t* decoder_bytes = nullptr);

    // How many stills this process has decoded: an export decodes its still
    // once, however many workers draw it.
    static std::uint64_t decoded_count();
};

}  // namespace backdrop
