// Commands whose rendering, backdrop and alignment services are not part of
// this build yet: they parse fully and then fail with a clear message.
#include "cli/dispatch.h"

#include <string>
#include <string_view>

namespace cli {

namespace {

util::Result<void> not_available(std::string_view command) {
    return util::fail("`" + std::string(command) + "` is not available in this build yet");
}

}  // namespace

util::Result<void> backdrop_cmd(const BackdropCmd&, Io) { return not_available("backdrop"); }
util::Result<void> align_cmd(const AlignArgs&, Io) { return not_available("align"); }
util::Result<void> render_frame_cmd(const RenderFrameArgs&, Io) { return not_available("render-frame"); }
util::Result<void> thumbnail_cmd(const ThumbnailArgs&, Io) { return not_available("thumbnail"); }

}  // namespace cli
