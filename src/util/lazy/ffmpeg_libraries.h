// FFmpeg's libraries, loaded on first use (see library.h), each by the major
// version of the headers the program was built with, so the two always agree.
#pragma once

#include "util/lazy/library.h"

namespace lazy {

// Whichever is used first also hands FFmpeg the log level set before it was loaded.
Library& avutil();
Library& avformat();
Library& avcodec();
Library& swscale();
Library& swresample();

// Before FFmpeg is loaded, keeps `level` for it and returns true; after, returns false (set it on FFmpeg itself).
// The program sets the level at start-up, where loading FFmpeg for it would cost every command.
bool hold_log_level(int level);

}  // namespace lazy
