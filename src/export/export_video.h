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
#include "export/settings.h"
#include "model/project.h"
#include "render/frame_renderer.h"
#include "util/process.h"
#include "util/result.h"
#include "util/signal_files.h"

namespace exporter {

// Runs the whole export; returns its outcome or the first error. Every thread
// it starts has ended when it returns.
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

// A file of this export's own beside the output: created empty and
// exclusively under a name no other export uses ("{stem}.{tag}-{uid}.{ext}"
// by temp_sibling), and removed when dropped unless kept, or when a
// terminating signal ends the command line. While it exists it holds an
// advisory lock (flock), which ends with the process however that ends: a
// later export tells a dead export's leftover by it. Errors name the folder
// that cannot be written.
class TempFile {
public:
    static util::Result<TempFile> create(const std::filesystem::path& beside, std::string_view tag);
    // As create, with the system's error number on failure; `fd`, when given,
    // receives the file opened for writing.
    static tl::expected<TempFile, int> open(const std::filesystem::path& beside, std::string_view tag,
                                            util::UniqueFd* fd);
    TempFile(TempFile&& other) noexcept
        : path_(std::move(other.path_)), removed_on_signal_(std::move(other.removed_on_signal_)),
          lock_(std::move(other.lock_)) {
        other.path_.clear();
    }
    TempFile& operator=(TempFile&&) = delete;
    ~TempFile();
    const std::filesystem::path& path() const { return path_; }
    // The file was moved away (into place): nothing to remove.
    void keep() {
        path_.clear();
        removed_on_signal_.release();
        lock_.reset();
    }

private:
    TempFile(std::filesystem::path path, util::UniqueFd lock)
        : path_(std::move(path)), removed_on_signal_(path_), lock_(std::move(lock)) {}
    std::filesystem::path path_;
    util::RemovedOnSignal removed_on_signal_;
    util::UniqueFd lock_;
};

// Removes the temporary files ("{stem}.video-{uid}.{ext}", "….mux-…",
// "….part-…") that dead exports left in the folder of `out`: those no
// process holds locked, and older than a few seconds (a file is locked just
// after it is created). Errors are ignored: this is tidying only.
void sweep_dead_temporaries(const std::filesystem::path& out);

// Attaches the settings' backdrop (a still image, or a clip decoded on the
// drawing thread) to the composition; no backdrop, or no file at its path, is
// not an error. Errors: "opening backdrop image", "opening backdrop video".
util::Result<void> attach_export_backdrop(engine::Composition& comp, const ExportSettings& settings);

// Muxes the audio that exists into the encoded `video` and moves the result
// to `out_path`; without audio the video itself is moved there. Succeeds only
// with the file in place.
util::Result<ExportOutcome> finish_export(const ExportSettings& settings, TempFile& video, std::string encoder,
                                          std::uint32_t frames, double start_offset);

}  // namespace exporter
