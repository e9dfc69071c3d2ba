// FFmpeg reading and writing files through descriptors the program opened and
// checked, instead of opening the files' names again (which could name
// something else by then: a FIFO swapped in would block FFmpeg's open
// forever, a folder moved or replaced would lose the work or send it
// elsewhere).
#pragma once

#include "util/metadata_screen.h"
#include "util/process.h"
#include "util/result.h"

struct AVFormatContext;
struct AVIOContext;

namespace ff {

// An FFmpeg reader over the file open at `fd`, at a position of its own: the
// descriptor's own offset, shared with other descriptors of the same open
// file, is neither used nor moved. It owns `fd` from here on: closed by
// close_fd_io, also when this fails. Error: out of memory.
util::Result<AVIOContext*> open_fd_file_reader(util::UniqueFd fd);

// An FFmpeg reader over the file open at `fd`, as open_fd_file_reader's, that
// shows the file as `screen` says (util/metadata_screen.h).
util::Result<AVIOContext*> open_screened_reader(util::UniqueFd fd, MetadataScreen screen);

// Closes the descriptor and frees the reader or writer; null is ignored.
void close_fd_io(AVIOContext* io);

// Makes the output context `out` write the file open at `fd` (at a position
// of its own, as open_fd_file_reader reads), which it owns from here on.
// A muxer that reads its own output again (an MP4 moving its index to the
// front) is given a reader of the same file; any other file it asks for is
// refused. Freed with the context (ff::Output); finish_fd_output first
// writes out what it holds. Error: out of memory.
util::Result<void> write_to_fd(AVFormatContext* out, util::UniqueFd fd);

// Writes out what the writer set by write_to_fd holds and frees it. FFmpeg's
// error code of the first write that failed, else 0.
int finish_fd_output(AVFormatContext* out);

}  // namespace ff
