#include "export/export_video.h"

#include <fcntl.h>

#include <optional>
#include <string>
#include <thread>

#include "export/ordered_render.h"
#include "export/preflight.h"
#include "export/pipeline_depth.h"
#include "util/memory_budget.h"
#include "util/numeric.h"

namespace exporter {
namespace {

void report(const ProgressFn& on_progress, std::uint32_t done, std::uint32_t total) {
    if (!on_progress) return;
    try {
        on_progress(done, total);
    } catch (...) {
        // A failing progress report never stops an export.
    }
}

// Depth 0: render and encode on the calling thread.
util::Result<void> encode_on_this_thread(const model::Project& project, const ExportSettings& settings,
                                         encode::Mp4Encoder& encoder, RenderRange range,
                                         const ProgressFn& on_progress, const CancelWatch& cancel) {
    auto renderer = render::FrameRenderer::create(project.width, project.height);
    if (!renderer) return util::fail(std::move(renderer.error()).context("creating GPU renderer for export"));
    auto comp = engine::Composition::from_project(project);
    TRY_VOID(attach_export_backdrop(comp, settings));
    const std::uint32_t count = range.end - range.start;
    yuv::Yuv420Planes spare;  // the last frame's planes, written over by the next
    for (std::uint32_t i = 0; i < count; ++i) {
        if (cancel.cancelled()) return util::fail(kCancelledText);
        const std::uint32_t f = range.start + i;
        auto data = TRY(render_one(*renderer, comp, f, settings.gpu_yuv, std::move(spare)));
        TRY_VOID(write_frame(encoder, data, f));
        if (auto* planes = std::get_if<yuv::Yuv420Planes>(&data)) spare = std::move(*planes);
        report(on_progress, i + 1, count);
    }
    return {};
}

}  // namespace

util::Result<ExportOutcome> export_video(const model::Project& project, const ExportSettings& settings,
                                         const ProgressFn& on_progress) {
    const CancelWatch cancel;
    // A frame rate of 0 has no frame grid to export on.
    if (project.fps == 0) return util::fail("cannot export at a frame rate of 0");
    // Everything that can be known wrong is checked before the first frame.
    TRY_VOID(check_canvas(project));
    TRY_VOID(check_output(settings));
    TRY_VOID(check_sounds(settings));
    const std::uint32_t total = engine::total_frames_of(project);
    const std::uint32_t end = settings.end_frame ? num::min(total, *settings.end_frame) : total;
    const std::uint32_t start = settings.start_frame;
    if (start >= end) return util::fail("nothing to export: composition has zero frames");
    const std::uint32_t count = end - start;
    const double start_offset = static_cast<double>(start) / static_cast<double>(project.fps);

    // The video is written where nobody sees it and put at the output only
    // when the whole export succeeded, so a failure never spoils an earlier
    // export.
    OutputFolder folder = TRY(open_output_folder(settings.out_path));
    TempFile video = TRY(temp_file_in(folder, settings.out_path));
    // The encoder runs as many threads as the memory plan leaves room for,
    // so it is opened only once the plan is made.
    std::optional<encode::Mp4Encoder> encoder;
    const auto open_encoder = [&](const util::MemoryPlan& plan) -> util::Result<void> {
        // Written through the descriptor held, never by name: a folder moved
        // or swapped meanwhile neither loses the work nor receives it.
        auto opened = encode::Mp4Encoder::with_codec(util::UniqueFd(::fcntl(video.fd(), F_DUPFD_CLOEXEC, 0)),
                                                     project.width, project.height, project.fps, settings.codec,
                                                     settings.quality, settings.hardware, settings.out_path,
                                                     plan.encoder_threads);
        if (!opened) return util::fail(std::move(opened.error()).context("opening encoder"));
        encoder = std::move(*opened);
        return {};
    };
    const unsigned cores = num::max(std::thread::hardware_concurrency(), 1u);

    const std::size_t depth = pipeline_depth_from_env();
    const RenderRange range{start, end};
    if (depth == 0) {
        // One renderer, planned from the canvas alone: its backdrop is opened with it.
        const util::ExportLoad canvas{project.width, project.height, settings.codec.debug_name()};
        TRY_VOID(open_encoder(TRY(util::plan_export(canvas, 1, 1, cores))));
        TRY_VOID(encode_on_this_thread(project, settings, *encoder, range, on_progress, cancel));
    } else {
        const unsigned workers = render_workers(cores, count);
        TRY_VOID(render_ordered(
            project, settings, range, depth, workers,
            [&](FrameData&& data, std::uint32_t index) -> util::Result<void> {
                TRY_VOID(write_frame(*encoder, data, index));
                report(on_progress, index + 1, count);
                return {};
            },
            cores, open_encoder, nullptr, cancel));
    }
    if (!encoder) return util::fail("the encoder was never opened");
    std::string encoder_name = encoder->encoder_name();
    if (auto r = std::move(*encoder).finish(); !r)
        return util::fail(std::move(r.error()).context("finalizing video"));
    if (cancel.cancelled()) return util::fail(kCancelledText);
    return finish_export(settings, folder, video, std::move(encoder_name), count, start_offset);
}

}  // namespace exporter
