// What of a song or clip FFmpeg is let see: its tags, comments and cover
// pictures are hidden before a reader can hold them. FFmpeg reads such
// metadata whole, whatever its size (a FLAC's PICTURE blocks, an MP3's ID3v2
// frames, a WAV's INFO comment, an MP4's comment tag) and escapes an
// unsynchronised ID3v2 tag byte by byte inside its open, where no deadline
// reaches it. Nothing here needs the metadata, so a file is shown from past
// its leading ID3v2 tags, with its metadata blocks, chunks, boxes or
// elements renamed to the container's own kind that readers skip unread
// (JUNK, free, Void); a FLAC's are cut out (FFmpeg's FLAC reader fails when
// it skips past 2 GB). Only the headers are read to find them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/result.h"

namespace ff {

// `size` bytes at `at` (a position in the file) shown as `bytes`.
struct BytePatch {
    std::int64_t at = 0;
    std::uint8_t size = 0;
    std::array<std::uint8_t, 9> bytes{};
};

// `length` bytes of the file from `from`, shown one after the other; the
// last runs to the end of the file whatever its length.
struct ShownPart {
    std::int64_t from = 0;
    std::int64_t length = 0;
};

struct MetadataScreen {
    std::vector<ShownPart> parts{ShownPart{}};  // the whole file unless cut (ID3v2 tags, FLAC blocks)
    std::vector<BytePatch> patches;             // in file order, none overlapping
};

// The most headers looked at in one file: a song or clip has a few dozen.
inline constexpr std::size_t kMostScreenedParts = 100'000;

// The screen of the file open at `fd`, read with pread (the descriptor's
// offset is neither used nor moved). A file of no known container is shown
// whole from past its ID3v2 tags. Error: "its metadata is laid out in more
// than 100000 parts".
util::Result<MetadataScreen> screen_metadata(int fd);

// Where the byte shown at `at` is in the file and how many shown bytes run on
// from there (-1: to the end of the file); -1 and 0 when `at` is negative.
struct FileRun {
    std::int64_t from = -1;
    std::int64_t length = 0;
};
FileRun locate_shown(const MetadataScreen& screen, std::int64_t at);

// How many bytes are shown of a file of `file_size` bytes.
std::int64_t shown_size(const MetadataScreen& screen, std::int64_t file_size);

// Applies the patches of `screen` to `size` bytes read at file position `at`.
void apply_screen(const MetadataScreen& screen, std::int64_t at, std::uint8_t* bytes, std::size_t size);

}  // namespace ff
