/*
 * Writes a block of bytes to a path, either straight into a device or through a temporary file
 * that then takes the output's place. write_to_device is asked first, and its empty answer sends
 * the caller on to OutputFolder and replace_in. write_still adds a check of the opened folder's
 * real path against the library, made before the temporary file exists. The hook is shared by the
 * whole process and runs between writing and placing.
 */
#include "export/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>

#include "export/output_folder.h"
#include "export/preflight.h"
#include "util/process.h"

namespace exporter {
namespace {

namespace fs = std::filesystem;
using Reason = tl::unexpected<std::string>;

std::function<void()>& before_rename_hook() {
    static std::function<void()> hook;
    return hook;
}

Reason os_reason(int err) { return Reason(std::strerror(err)); }

// Loops because a write may take only part of the bytes: if 4 of 10 are accepted, the next round
// offers the other 6. An interrupted call is repeated with the same bytes, and empty input
// succeeds without a write.
tl::expected<void, std::string> write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return os_reason(errno);
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return {};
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
    // Looks at the opened descriptor rather than the path, so the answer holds for the very thing
    // about to be written.
    if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) return std::nullopt;
    auto written = write_all(fd.get(), bytes);
    // Closed by hand because a close can report a write that failed late. release() gives up
    // ownership first, so the descriptor is not closed twice, and an earlier write error is kept
    // over the close error.
    if (::close(fd.release()) != 0 && written) return os_reason(errno);
    return written;
}

tl::expected<void, std::string> replace_in(OutputFolder& folder, std::span<const std::uint8_t> bytes) {
    auto file = folder.temp_file();
    if (!file) return Reason(file.error());
    if (auto written = write_all(file->fd(), bytes); !written) return written;
    if (auto& hook = before_rename_hook()) hook();
    return folder.put_in_place(*file);
}

}  // namespace

tl::expected<void, std::string> replace_file(const fs::path& path, std::span<const std::uint8_t> bytes) {
    // The optional tells whether a device was found, the inner result whether writing worked. A
    // device that failed is still an answer and must not fall through to replacement.
    if (auto device = write_to_device(path, bytes)) return *device;
    auto folder = OutputFolder::open(path);
    if (!folder) return Reason(folder.error());
    return replace_in(*folder, bytes);
}

util::Result<void> write_still(const fs::path& out, std::span<const std::uint8_t> bytes, const fs::path& library_dir) {
    auto failed = [&](std::string reason) {
        return util::fail(util::Error(std::move(reason)).context("writing " + out.string()));
    };
    if (auto device = write_to_device(out, bytes)) {
        if (!*device) return failed(device->error());
        return {};
    }
    auto folder = OutputFolder::open(out);
    if (!folder) return failed(folder.error());
    // Must come before replace_in, which writes through this same folder object, so the folder
    // checked is the folder written. A refusal returns as it is, without the "writing" context.
    TRY_VOID(check_outside_library(out, folder->real_path() / folder->name(), library_dir));
    if (auto written = replace_in(*folder, bytes); !written) return failed(written.error());
    return {};
}

void set_before_rename_hook(std::function<void()> hook) { before_rename_hook() = std::move(hook); }

}  // namespace exporter
