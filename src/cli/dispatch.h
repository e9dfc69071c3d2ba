// Runs the chosen command. A handler writes its results to `out` (standard
// output), one line each, and returns success or one error text; it never
// writes to standard error and never picks the exit status.
#pragma once

#include <iostream>

#include "cli/args.h"
#include "util/result.h"

namespace unsplash {
class Client;
}

namespace cli {

// The streams a handler uses: standard input (lyrics import) and standard output.
struct Io {
    std::istream& in;
    std::ostream& out;
};

// Errors carry the one text the user sees (`message()`).
util::Result<void> dispatch(const Cmd& cmd, Io io);
inline util::Result<void> dispatch(const Cmd& cmd) { return dispatch(cmd, Io{std::cin, std::cout}); }

// The handlers, by group.
util::Result<void> project_cmd(const ProjectCmd& cmd, Io io);
util::Result<void> lyrics_cmd(const LyricsCmd& cmd, Io io);
util::Result<void> components_cmd(const ComponentsCmd& cmd, Io io);
util::Result<void> set_cmd(const SetArgs& args, Io io);
util::Result<void> backdrop_cmd(const BackdropCmd& cmd, Io io);
// The same against another photo service (tests point it at a fake).
util::Result<void> backdrop_cmd(const BackdropCmd& cmd, Io io, const unsplash::Client& photos);
util::Result<void> align_cmd(const AlignArgs& args, Io io);
util::Result<void> render_frame_cmd(const RenderFrameArgs& args, Io io);
util::Result<void> thumbnail_cmd(const ThumbnailArgs& args, Io io);
util::Result<void> export_cmd(const ExportArgs& args, Io io);

}  // namespace cli
