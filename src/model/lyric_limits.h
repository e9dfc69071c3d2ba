// How much lyric text one line and one project may hold: far beyond any song
// (a sung line is rarely 200 bytes, a song rarely 150 lines), but small
// enough that a frame's text layout and a project's JSON stay light. Text
// past these is a file picked by mistake or an attack; it is refused with a
// message naming the limit wherever lines enter (import, the editor's save,
// a stored project, a legacy file).
#pragma once

#include <cstddef>
#include <span>

#include "model/records.h"
#include "util/result.h"

namespace model {

inline constexpr std::size_t kMaxLineBytes = 4096;
inline constexpr std::size_t kMaxLines = 10000;

// Errors: "too many lyric lines: a project holds at most 10000", "lyric
// line {n} is {bytes} bytes long; a line holds at most 4096 bytes" (n
// counted from 1).
util::Result<void> check_lyric_lines(std::span<const LyricLine> lines);

}  // namespace model
