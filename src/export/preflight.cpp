/*
 * Decides whether an export's settings can work, reading the file system and the sound files but
 * writing nothing. The canvas, output and sound checks share no state, and each stops at its first
 * problem and returns it as an error. The output check also keeps the video out of the project
 * library, and the sound check goes as far as decoding a first frame.
 */
#include "export/preflight.h"

#include <unistd.h>

#include <string>
#include <utility>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "encode/pick_encoder.h"
#include "mux/aac_format.h"
#include "mux/audio_source.h"
#include "mux/resampler.h"
#include "render/frame_renderer.h"
#include "util/ffmpeg.h"

namespace exporter {
namespace {

namespace fs = std::filesystem;

// `inner` is `outer` or lies inside it, both as the file system resolves them.
bool within(const fs::path& inner, const fs::path& outer) {
    std::error_code ec;
    // Resolves links in the part of the path that exists and normalises the rest, so an output
    // that is not written yet can be compared too.
    const fs::path a = fs::weakly_canonical(fs::absolute(inner, ec), ec);
    if (ec) return false;
    const fs::path b = fs::weakly_canonical(fs::absolute(outer, ec), ec);
    if (ec) return false;
    auto i = a.begin();
    // Compares whole components, not characters: /data/library/a.mp4 is not inside /data/lib,
    // though its text begins the same way.
    for (auto o = b.begin(); o != b.end(); ++o, ++i) {
        if (o->empty()) continue;  // a trailing separator
        if (i == a.end() || *i != *o) return false;
    }
    return true;
}

// The file decodes: its best audio stream yields at least one frame, and
// the resampler that folds it into the AAC track takes its format.
util::Result<void> check_decodes(const fs::path& path, const std::string& shown) {
    auto source = TRY(mux::audio_params(path, shown));
    // The resampler is dropped as soon as it is made; only whether it accepts this layout, sample
    // format and rate matters here.
    const int rate = source.decoder->sample_rate;
    (void)TRY_CTX(mux::Resampler::create(source.layout, source.decoder->sample_fmt, rate, mux::aac_layout(source.layout),
                                         mux::aac_rate(rate)),
                  "creating audio resampler");
    ff::Packet packet(av_packet_alloc());
    ff::Frame frame(av_frame_alloc());
    if (!packet || !frame) return util::fail("out of memory");
    // One decoded frame is enough. A packet the decoder refuses, or one that yields no frame yet,
    // only moves the loop on, so a damaged start does not condemn the file.
    while (av_read_frame(source.input.get(), packet.get()) >= 0) {
        const bool ours = packet->stream_index == source.stream_index;
        const bool sent = ours && avcodec_send_packet(source.decoder.get(), packet.get()) >= 0;
        av_packet_unref(packet.get());
        if (sent && avcodec_receive_frame(source.decoder.get(), frame.get()) >= 0) return {};
    }
    // The null packet tells the decoder that the input has ended, so a very short file whose only
    // frames are still held back inside it passes too.
    if (avcodec_send_packet(source.decoder.get(), nullptr) >= 0 &&
        avcodec_receive_frame(source.decoder.get(), frame.get()) >= 0)
        return {};
    return util::fail("no audio could be decoded");
}

}  // namespace

util::Result<void> check_canvas(const model::Project& project) {
    TRY_VOID(render::check_canvas_size(project.width, project.height));
    // Width is tested before height, so 1919 x 1079 is reported for its width alone.
    for (const auto& [name, value] : {std::pair{"width", project.width}, std::pair{"height", project.height}})
        if (value % 2 != 0)
            return util::fail(std::string("canvas ") + name + " " + std::to_string(value) +
                              " is odd; a video needs an even " + name);
    if (project.fps == 0 || project.fps > kMaxFps)
        return util::fail("frame rate " + std::to_string(project.fps) + " is out of range (1\u2013" +
                          std::to_string(kMaxFps) + ")");
    return {};
}

// For a caller with no separately resolved path: the given one serves both for the test and for
// the message.
util::Result<void> check_outside_library(const fs::path& out, const fs::path& library_dir) {
    return check_outside_library(out, out, library_dir);
}

util::Result<void> check_outside_library(const fs::path& out, const fs::path& resolved, const fs::path& library_dir) {
    // The test uses the resolved path, while the message shows the path as it was given. With the
    // library at /lib, /lib/a.mp4 is refused and /lib/exports/a.mp4 passes, but
    // /lib/exports/../a.mp4 is refused, as it is normalised first.
    if (within(resolved, library_dir) && !within(resolved, library_dir / "exports"))
        return util::fail("output " + out.string() + " is inside the project library (" + library_dir.string() +
                          "); choose a path outside it");
    return {};
}

util::Result<void> check_output(const ExportSettings& settings) {
    const fs::path& out = settings.out_path;
    if (out.empty() || !out.has_filename()) return util::fail("output path " + out.string() + " names no file");
    // A name the folder's file system cannot hold fails only when the
    // finished video is moved into place.
    const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
    // pathconf gives -1 when the folder does not exist or sets no limit; 255 then stands in. The
    // limit counts bytes, so an accented letter in UTF-8 takes two or more.
    const long name_max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t limit = name_max > 0 ? static_cast<std::size_t>(name_max) : std::size_t{255};
    if (out.filename().native().size() > limit)
        return util::fail("output file name is " + std::to_string(out.filename().native().size()) +
                          " bytes long; the file system takes at most " + std::to_string(limit));
    if (settings.library_dir) TRY_VOID(check_outside_library(out, *settings.library_dir));
    std::error_code ec;
    // Follows links, so a link to a regular file passes, as does a name where nothing stands yet.
    const auto status = fs::status(out, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return util::fail("output " + out.string() + " exists and is not a regular file");

    // The container is chosen from the file name alone. The codec query must answer exactly 1:
    // both 0 (cannot be stored) and a negative value (not known) refuse the output.
    const AVOutputFormat* format = av_guess_format(nullptr, out.c_str(), nullptr);
    if (!format || (format->flags & AVFMT_NOFILE) ||
        avformat_query_codec(format, encode::ffmpeg_codec_id(settings.codec), FF_COMPLIANCE_NORMAL) != 1)
        return util::fail("output " + out.string() + ": " +
                          (out.has_extension() ? "a " + out.extension().string() + " file"
                                               : std::string("a file without an extension")) +
                          " cannot hold the video (use .mp4, .mov or .mkv)");
    return {};
}

util::Result<void> check_sounds(const ExportSettings& settings) {
    // A file that is gone is no sound at all (the export goes on without it);
    // one that is there must play. The user knows it by the name it was
    // imported under, not by the library's file.
    const auto check = [](std::string_view what, const fs::path& path, const std::string& name) -> util::Result<void> {
        std::error_code ec;
        if (!fs::exists(path, ec)) return {};
        const std::string shown = name.empty() ? path.string() : name;
        if (auto r = check_decodes(path, shown); !r)
            return util::fail(std::string(what) + " " + shown + " cannot be played: " + r.error().full());
        return {};
    };
    if (settings.audio_path) TRY_VOID(check("the song", *settings.audio_path, settings.audio_name));
    if (settings.background_sound)
        TRY_VOID(check("the background sound", settings.background_sound->path, settings.background_sound->name));
    return {};
}

}  // namespace exporter
