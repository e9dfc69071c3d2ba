// FFmpeg reading a file through a descriptor the program opened and checked,
// instead of opening the file's name again (which could name something else
// by then: a FIFO swapped in would block FFmpeg's open forever).
#pragma once

#include "util/process.h"
#include "util/result.h"

struct AVIOContext;

namespace ff {

// An FFmpeg reader over `fd` (read and seek), which it owns from here on:
// closed by close_fd_io, also when this fails. Error: out of memory.
util::Result<AVIOContext*> open_fd_io(util::UniqueFd fd);

// Closes the descriptor and frees the reader; null is ignored.
void close_fd_io(AVIOContext* io);

}  // namespace ff
