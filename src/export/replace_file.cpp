#include "export/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "export/export_video.h"
#include "export/preflight.h"
#include "model/uid.h"
#include "util/process.h"
#include "util/signal_files.h"

namespace exporter {
namespace {

namespace fs = std::filesystem;
using Reason = tl::unexpected<std::string>;

std::function<void()>& before_rename_hook() {
    static std::function<void()> hook;
    return hook;
}

Reason os_reason(int err) { return Reason(std::strerror(err)); }

tl::expected<void, std::string> write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return os_reason(errno);
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return {};
}

// `path` with the links at its end followed (as far as the system would).
fs::path without_final_links(fs::path path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return path;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// Where the picture goes: its folder, held open so that what is checked is
// what is written, that folder's real path, and the file name in it.
struct Destination {
    util::UniqueFd folder;
    fs::path real_folder;
    std::string name;
};

tl::expected<Destination, std::string> open_destination(const fs::path& out) {
    const fs::path path = without_final_links(out);
    Destination d;
    d.name = path.filename().string();
    if (d.name.empty() || d.name == "." || d.name == "..") return os_reason(EISDIR);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    d.folder.reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.folder.get() < 0) return os_reason(errno);
    std::error_code ec;
    d.real_folder = fs::read_symlink("/proc/self/fd/" + std::to_string(d.folder.get()), ec);
    if (ec) d.real_folder = fs::canonical(folder, ec);
    if (ec) return Reason(ec.message());
    return d;
}

// A device or a pipe at `path` takes the bytes as they are; none when a
// regular file (or nothing) stands there, which is replaced instead.
std::optional<tl::expected<void, std::string>> write_to_device(const fs::path& path,
                                                               std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status) || fs::is_regular_file(status) || fs::is_directory(status)) return std::nullopt;
    // No O_CREAT nor O_TRUNC: should a file have been swapped in since, it is
    // left as it was and replaced below.
    util::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return os_reason(errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return os_reason(errno);
    if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return std::nullopt;
    auto written = write_all(fd.get(), bytes);
    if (::close(fd.release()) != 0 && written) return os_reason(errno);
    return written;
}

tl::expected<void, std::string> replace_in(const Destination& d, std::span<const std::uint8_t> bytes) {
    const int dir = d.folder.get();
    std::string temp;
    util::UniqueFd fd;
    for (int attempt = 0;; ++attempt) {
        temp = temp_sibling(d.name, "part-" + model::uid()).filename().string();
        fd.reset(::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd.get() >= 0) {
            (void)::flock(fd.get(), LOCK_EX | LOCK_NB);  // alive: not to be swept as a dead export's
            break;
        }
        if (errno != EEXIST || attempt >= 8) return os_reason(errno);
    }
    util::RemovedOnSignal removed_on_signal(d.real_folder / temp);
    auto written = write_all(fd.get(), bytes);
    if (written && (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0)) written = os_reason(errno);
    if (written) {
        if (auto& hook = before_rename_hook()) hook();
        // renameat never follows a link at the name: it replaces it.
        if (::renameat(dir, temp.c_str(), dir, d.name.c_str()) != 0) written = os_reason(errno);
    }
    if (written) {
        removed_on_signal.release();
        return written;
    }
    fd.reset();
    ::unlinkat(dir, temp.c_str(), 0);
    return written;
}

}  // namespace

tl::expected<void, std::string> replace_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
    if (auto device = write_to_device(path, bytes)) return *device;
    const auto destination = open_destination(path);
    if (!destination) return Reason(destination.error());
    return replace_in(*destination, bytes);
}

util::Result<void> write_still(const fs::path& out, std::span<const std::uint8_t> bytes, const fs::path& library_dir) {
    auto failed = [&](std::string reason) {
        return util::fail(util::Error(std::move(reason)).context("writing " + out.string()));
    };
    if (auto device = write_to_device(out, bytes)) {
        if (!*device) return failed(device->error());
        return {};
    }
    const auto destination = open_destination(out);
    if (!destination) return failed(destination.error());
    TRY_VOID(check_outside_library(out, destination->real_folder / destination->name, library_dir));
    if (auto written = replace_in(*destination, bytes); !written) return failed(written.error());
    return {};
}

void set_before_rename_hook(std::function<void()> hook) { before_rename_hook() = std::move(hook); }

}  // namespace exporter
