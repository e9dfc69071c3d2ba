// A project, or a range of its frames, becomes an MP4 with its audio:
//
//   auto outcome = exporter::export_video(project, settings, [](uint32_t done, uint32_t total) {...});
//
// Frames are rendered in parallel by several workers (each with its own
// composition and renderer), put back in order and encoded on the calling
// thread; then the audio is muxed in. The video reaches `out_path` only when
// everything succeeded: a failed export never replaces an earlier file there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "encode/mp4_encoder.h"
#include "engine/composition.h"
#include "export/output_folder.h"
#include "export/settings.h"
#include "model/project.h"
#include "render/frame_renderer.h"
#include "util/process.h"
#include "util/result.h"

namespace exporter {

// Runs the whole export; returns its outcome or the first error. Every thread
// it starts has ended when it returns. `cancel_running_exports` (cancel.h)
// stops it at its next frame with kCancelledText, leaving nothing behind.
util::Result<ExportOutcome> export_video(const model::Project& project, const ExportSettings& settings,
                                         const ProgressFn& on_progress);

// One frame: YUV planes when `gpu_yuv` is set and the size allows it, else
// RGBA. YUV planes are written into `reuse` (the planes of a frame already
// encoded), which saves allocating and clearing them for every frame.
util::Result<FrameData> render_one(render::FrameRenderer& renderer, const engine::Composition& comp,
                                   std::uint32_t frame, bool gpu_yuv, yuv::Yuv420Planes reuse = {});

// Feeds one frame to the encoder, which copies it; `frame` only numbers the
// error message.
util::Result<void> write_frame(encode::Mp4Encoder& encoder, const FrameData& data, std::uint32_t frame);

// `path` with its file name replaced by "{stem}.{tag}.{extension}" ("export"
// and "mp4" standing in for a missing or non-UTF-8 stem or extension):
// /x/song.mp4 and "video" give /x/song.video.mp4.
std::filesystem::path temp_sibling(const std::filesystem::path& path, std::string_view tag);

// The folder of `out`, held open for the whole export (see OutputFolder), and
// a file being written in it. Errors: "cannot write in {folder}: {reason}".
util::Result<OutputFolder> open_output_folder(const std::filesystem::path& out);
util::Result<TempFile> temp_file_in(OutputFolder& folder, const std::filesystem::path& out);

// Attaches the settings' backdrop (a still image, or a clip decoded on the
// drawing thread) to the composition; no backdrop, or no file at its path, is
// not an error. Errors: "opening backdrop image", "opening backdrop video".
util::Result<void> attach_export_backdrop(engine::Composition& comp, const ExportSettings& settings);

// Muxes the audio that exists into the encoded `video` and puts the result
// at `out_path` in `folder`; without audio the video itself is put there.
// Succeeds only with the file in place.
util::Result<ExportOutcome> finish_export(const ExportSettings& settings, OutputFolder& folder, TempFile& video,
                                          std::string encoder, std::uint32_t frames, double start_offset);

}  // namespace exporter
