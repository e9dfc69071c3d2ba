#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <system_error>

#include <unicode/utf8.h>

#include "export/export_video.h"
#include "model/uid.h"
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

// Moves `from` over `to` in one step (both sit in the same folder); done
// only when a regular file stands at `to` afterwards.
util::Result<void> move_into_place(TempFile& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from.path(), to, ec);
    if (ec) return util::fail("moving " + from.path().string() + " to " + to.string() + ": " + ec.message());
    from.keep();
    if (!fs::is_regular_file(to, ec)) return util::fail("the video did not arrive at " + to.string());
    return {};
}

}  // namespace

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

tl::expected<TempFile, int> TempFile::open(const fs::path& beside, std::string_view tag, util::UniqueFd* fd) {
    for (int attempt = 0;; ++attempt) {
        fs::path path = temp_sibling(beside, std::string(tag) + "-" + model::uid());
        util::UniqueFd opened(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (opened.get() >= 0) {
            // Its own descriptor holds the lock, whatever the caller does with `fd`.
            util::UniqueFd lock(::fcntl(opened.get(), F_DUPFD_CLOEXEC, 0));
            if (lock.get() >= 0) (void)::flock(lock.get(), LOCK_EX | LOCK_NB);
            if (fd != nullptr) *fd = std::move(opened);
            return TempFile(std::move(path), std::move(lock));
        }
        if (errno == EEXIST && attempt < 8) continue;
        return tl::unexpected(errno);
    }
}

util::Result<TempFile> TempFile::create(const fs::path& beside, std::string_view tag) {
    auto file = open(beside, tag, nullptr);
    if (file) return std::move(*file);
    const fs::path folder = beside.parent_path().empty() ? fs::path(".") : beside.parent_path();
    return util::fail("cannot write in " + folder.string() + ": " + std::strerror(file.error()));
}

namespace {

constexpr std::string_view kTempTags[] = {"video", "mux", "part"};
constexpr auto kTempGrace = std::chrono::seconds(10);
constexpr std::size_t kMinUidDigits = 17;

// "{stem}.{tag}-{hex uid}.{ext}" as temp_sibling names an export's files.
bool is_temp_name(std::string_view name) {
    const auto ext_dot = name.rfind('.');
    if (ext_dot == std::string_view::npos || ext_dot + 1 == name.size()) return false;
    const auto dash = name.rfind('-', ext_dot);
    if (dash == std::string_view::npos) return false;
    const auto uid = name.substr(dash + 1, ext_dot - dash - 1);
    // A uid is the nanosecond clock in hex (16 digits since 2006) and a
    // counter: a shorter hex word ("clip.video-cafe.mp4") is the user's name.
    if (uid.size() < kMinUidDigits || !std::all_of(uid.begin(), uid.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        }))
        return false;
    for (const auto tag : kTempTags) {
        const auto tag_dot = dash >= tag.size() + 1 ? dash - tag.size() - 1 : std::string_view::npos;
        if (tag_dot != std::string_view::npos && tag_dot > 0 && name[tag_dot] == '.' &&
            name.substr(tag_dot + 1, tag.size()) == tag)
            return true;
    }
    return false;
}

}  // namespace

void sweep_dead_temporaries(const fs::path& out) {
    const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        if (!is_temp_name(path.filename().native())) continue;
        std::error_code entry_ec;
        if (!it->is_regular_file(entry_ec) || it->is_symlink(entry_ec)) continue;
        const auto written = fs::last_write_time(path, entry_ec);
        if (entry_ec || now - written < kTempGrace) continue;
        util::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;  // its export still runs
        // Still the file that was locked, not one put under the name since.
        struct stat held {}, named {};
        if (::fstat(fd.get(), &held) != 0 || ::lstat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
            held.st_dev != named.st_dev)
            continue;
        ::unlink(path.c_str());
    }
}

TempFile::~TempFile() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove(path_, ignored);
}

util::Result<ExportOutcome> finish_export(const ExportSettings& settings, TempFile& video, std::string encoder,
                                          std::uint32_t frames, double start_offset) {
    std::optional<fs::path> main_audio;
    if (settings.audio_path && is_file(*settings.audio_path)) main_audio = *settings.audio_path;
    std::optional<mux::BgSound> background;
    if (settings.background_sound && is_file(settings.background_sound->path)) {
        const auto& b = *settings.background_sound;
        background = mux::BgSound{b.path, b.volume, b.looped};
    }
    const bool muxed = main_audio || background;
    if (muxed) {
        // The muxer writes beside the output and the result replaces the
        // output only once it is whole.
        TempFile muxed_file = TRY(TempFile::create(settings.out_path, "mux"));
        if (auto r = mux::mux_audio(video.path(), main_audio, background, muxed_file.path(), start_offset); !r)
            return util::fail(std::move(r.error()).context("muxing audio"));
        TRY_VOID(move_into_place(muxed_file, settings.out_path));
    } else {
        // No audio file exists (any more): the video alone is the export.
        TRY_VOID(move_into_place(video, settings.out_path));
    }
    return ExportOutcome{settings.out_path, std::move(encoder), frames, muxed};
}

}  // namespace exporter
