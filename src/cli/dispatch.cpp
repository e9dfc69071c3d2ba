#include "cli/dispatch.h"

#include <variant>

namespace cli {

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

util::Result<void> dispatch(const Cmd& cmd, Io io) {
    return std::visit(Overload{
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
