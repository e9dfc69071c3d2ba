// Runs the chosen command. A handler writes its results to `out` (standard
// output), one line each, and returns success or one error text; it never
// picks the exit status. With `--json` the output is one JSON document, so
// the words said beside it go to `err` (standard error).
#pragma once

#include <iostream>

#include "cli/args.h"
#include "util/result.h"

namespace unsplash {
class Client;
}

namespace cli {

// The streams a handler uses: standard input (lyrics import), standard
// output and standard error.
struct Io {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;

    // Where a line that is not the command's result goes: beside a JSON
    // document on standard output, it would stop the document from parsing.
    std::ostream& notes(bool json) const { return json ? err : out; }
};

// Errors carry the one text the user sees (`message()`).
util::Result<void> dispatch(const Cmd& cmd, Io io);
inline util::Result<void> dispatch(const Cmd& cmd) { return dispatch(cmd, Io{std::cin, std::cout, std::cerr}); }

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
