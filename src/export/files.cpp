#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <system_error>

#include <unicode/utf8.h>

#include "export/export_video.h"
#include "mux/mux_audio.h"
#include "util/text.h"

namespace exporter {
namespace {

namespace fs = std::filesystem;

bool valid_utf8(const std::string& s) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    const auto n = static_cast<std::int32_t>(std::min(s.size(), std::size_t{INT32_MAX}));
    for (std::int32_t i = 0; i < n;) {
        UChar32 c;
        U8_NEXT(p, i, n, c);
        if (c < 0) return false;
    }
    return true;
}

bool is_file(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec) && !ec;
}

}  // namespace

util::Result<void> cannot_write_in(const fs::path& out, const std::string& reason) {
    const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
    return util::fail("cannot write in " + folder.string() + ": " + reason);
}

util::Result<OutputFolder> open_output_folder(const fs::path& out) {
    auto folder = OutputFolder::open(out);
    if (!folder) return util::fail(cannot_write_in(out, folder.error()).error());
    return std::move(*folder);
}

util::Result<TempFile> temp_file_in(OutputFolder& folder, const fs::path& out) {
    auto file = folder.temp_file();
    if (!file) return util::fail(cannot_write_in(out, file.error()).error());
    return std::move(*file);
}

util::Result<void> put_in_place(OutputFolder& folder, TempFile& file, const fs::path& out) {
    // What the encoder and the muxer wrote went to this very file: an empty
    // one means they wrote nothing, and is no video.
    struct stat written {};
    if (::fstat(file.fd(), &written) != 0)
        return util::fail("moving the video to " + out.string() + ": " + std::strerror(errno));
    if (written.st_size == 0) return util::fail("moving the video to " + out.string() + ": the video is empty");
    if (auto placed = folder.put_in_place(file); !placed)
        return util::fail("moving the video to " + out.string() + ": " + placed.error());
    return {};
}

fs::path temp_sibling(const fs::path& path, std::string_view tag) {
    std::string stem = path.stem().string();
    if (stem.empty() || !valid_utf8(stem)) stem = "export";
    std::string ext = path.extension().string();
    if (!ext.empty()) ext.erase(0, 1);  // the dot
    if (ext.empty() || !valid_utf8(ext)) ext = "mp4";
    // An output whose own name is near the file system's limit must still
    // get its temporary file beside it: the stem gives way to the tag.
    const std::size_t fixed = tag.size() + ext.size() + 2;
    if (stem.size() + fixed > NAME_MAX)
        stem = util::utf8_prefix_bytes(stem, fixed < NAME_MAX ? NAME_MAX - fixed : 0);
    if (stem.empty()) stem = "export";
    fs::path out = path;
    out.replace_filename(stem + "." + std::string(tag) + "." + ext);
    return out;
}

util::Result<ExportOutcome> finish_export(const ExportSettings& settings, OutputFolder& folder, TempFile& video,
                                          std::string encoder, std::uint32_t frames, double start_offset) {
    std::optional<fs::path> main_audio;
    if (settings.audio_path && is_file(*settings.audio_path)) main_audio = *settings.audio_path;
    std::optional<mux::BgSound> background;
    if (settings.background_sound && is_file(settings.background_sound->path)) {
        const auto& b = *settings.background_sound;
        background = mux::BgSound{b.path, b.volume, b.looped};
    }
    const bool muxed = main_audio || background;
    std::optional<TempFile> muxed_file;
    if (muxed) {
        // The result replaces the output only once it is whole.
        muxed_file.emplace(TRY(temp_file_in(folder, settings.out_path)));
        if (auto r = mux::mux_audio(video.fd(), main_audio, background, muxed_file->fd(), start_offset,
                                    settings.out_path);
            !r)
            return util::fail(std::move(r.error()).context("muxing audio"));
        TRY_VOID(put_in_place(folder, *muxed_file, settings.out_path));
    } else {
        // No audio file exists (any more): the video alone is the export.
        TRY_VOID(put_in_place(folder, video, settings.out_path));
    }
    // Where the file is: the folder may have been moved during the export,
    // to a place the system may not tell; then only the file's name is known.
    TempFile& placed = muxed ? *muxed_file : video;
    const auto now = folder.where_now(settings.out_path, placed.fd());
    return ExportOutcome{now.value_or(fs::path(folder.name())), std::move(encoder), frames, muxed, !now};
}

}  // namespace exporter
