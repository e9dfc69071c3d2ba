#include <system_error>

#include "export/export_video.h"

namespace exporter {

util::Result<void> attach_export_backdrop(engine::Composition& comp, const ExportSettings& settings) {
    (void)comp;
    if (!settings.backdrop_path) return {};
    std::error_code ec;
    if (!std::filesystem::exists(*settings.backdrop_path, ec) || ec) return {};
    // HOOK (backdrop module): open a still with backdrop::StaticBackdrop::open,
    // or a video with backdrop::BackdropDecoder::open_sized (software
    // decoding, fitted inside the canvas), both at the composition's size, and
    // attach it as the composition's backdrop. Until that module is built an
    // export with a backdrop file fails here rather than silently dropping it.
    util::Error missing("backdrop files cannot be opened yet");
    return util::fail(std::move(missing).context(settings.backdrop_is_image ? "opening backdrop image"
                                                                            : "opening backdrop video"));
}

}  // namespace exporter
