/*
 * Gives a composition its backdrop from one of three sources: a still image, a video decoder or a
 * feeder shared between workers. All three end in one helper that wraps the source and stores it
 * in the composition's cell, replacing what was there. Opening a still or a video reads the
 * composition's size, and a video its backdrop configuration too, so these must be set beforehand.
 */
#include "export/backdrop_attach.h"

#include <system_error>

#include "backdrop/backdrop.h"
#include "backdrop/decoder.h"
#include "backdrop/still.h"
#include "export/export_video.h"

namespace exporter {
namespace {

void attach(engine::Composition& comp, backdrop::BackdropSource source) {
    comp.backdrop.attach(std::make_unique<backdrop::Backdrop>(std::move(source)));
}

}  // namespace

bool has_backdrop_file(const ExportSettings& settings) {
    if (!settings.backdrop_path) return false;
    std::error_code ec;
    // With an error code, exists reports failure instead of throwing; a path that cannot be
    // examined counts as having no file.
    return std::filesystem::exists(*settings.backdrop_path, ec) && !ec;
}

util::Result<backdrop::BackdropDecoder> open_export_backdrop_video(const engine::Composition& comp,
                                                                   const std::filesystem::path& path) {
    // Sized for the way the backdrop is drawn (cover unless set to contain),
    // so a covering picture is never decoded small and then enlarged.
    auto decoder = backdrop::BackdropDecoder::open_for_drawing(path, comp.width, comp.height, comp.backdrop_config);
    if (!decoder) return util::fail(std::move(decoder.error()).context("opening backdrop video"));
    return decoder;
}

util::Result<backdrop::StaticBackdrop> open_export_still(const engine::Composition& comp,
                                                        const std::filesystem::path& path,
                                                        std::uint64_t memory_limit, std::uint64_t* decoder_bytes) {
    auto still = backdrop::StaticBackdrop::open(path, comp.width, comp.height, memory_limit, decoder_bytes);
    if (!still) return util::fail(std::move(still.error()).context("opening backdrop image"));
    return still;
}

// The source is taken by value, so the caller keeps its still and can attach it to further
// compositions.
void attach_still(engine::Composition& comp, const backdrop::StaticBackdrop& still) { attach(comp, still); }

util::Result<void> attach_export_backdrop(engine::Composition& comp, const ExportSettings& settings) {
    // A missing file is not an error: the composition is left as it is, and the export goes on.
    if (!has_backdrop_file(settings)) return {};
    if (settings.backdrop_is_image) {
        attach_still(comp, TRY(open_export_still(comp, *settings.backdrop_path)));
        return {};
    }
    // TRY returns on failure before attach runs, so a file that exists but cannot be opened leaves
    // the composition unchanged and hands the error to the caller.
    attach(comp, TRY(open_export_backdrop_video(comp, *settings.backdrop_path)));
    return {};
}

void attach_fed_backdrop(engine::Composition& comp, std::shared_ptr<backdrop::BackdropFeeder> feeder) {
    attach(comp, backdrop::FedBackdrop{std::move(feeder)});
}

}  // namespace exporter
