/*
 * Passes a parsed command to the handler for its type, together with the streams, and returns the
 * handler's result unchanged.
 */
#include "cli/dispatch.h"

#include <variant>

#include "util/overload.h"

namespace cli {

util::Result<void> dispatch(const Cmd& cmd, Io io) {
    // std::visit compiles only if each alternative of the command variant can be called here, so a
    // new command type needs a lambda, and each lambda has to return the same result type.
    return std::visit(util::Overload{
                          [&](const ProjectCmd& c) { return project_cmd(c, io); },
                          [&](const LyricsCmd& c) { return lyrics_cmd(c, io); },
                          [&](const ComponentsCmd& c) { return components_cmd(c, io); },
                          [&](const SetArgs& a) { return set_cmd(a, io); },
                          [&](const BackdropCmd& c) { return backdrop_cmd(c, io); },
                          [&](const AlignArgs& a) { return align_cmd(a, io); },
                          [&](const RenderFrameArgs& a) { return render_frame_cmd(a, io); },
                          [&](const ThumbnailArgs& a) { return thumbnail_cmd(a, io); },
                          [&](const ExportArgs& a) { return export_cmd(a, io); },
                      },
                      cmd);
}

}  // namespace cli
