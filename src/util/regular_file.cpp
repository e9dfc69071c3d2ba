/*
 * Opens a path first and then judges the descriptor itself, which UniqueFd closes again whenever a
 * check fails.
 */
#include "util/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace util {

Result<UniqueFd> open_regular_file(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail(std::strerror(EISDIR));
    if (!S_ISREG(st.st_mode)) return fail("not a regular file");
    // Clears only O_NONBLOCK, needed just for the opening, and keeps the other status flags.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(std::strerror(errno));
    return fd;
}

Result<void> check_regular_file(const std::filesystem::path& path) {
    // The descriptor is closed here; only the verdict is passed on.
    TRY_VOID(open_regular_file(path));
    return {};
}

}  // namespace util
