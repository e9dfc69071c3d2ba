#include "export/output_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "export/export_video.h"
#include "model/uid.h"

namespace exporter {
namespace {

namespace fs = std::filesystem;
using Reason = tl::unexpected<std::string>;

std::atomic<bool> g_unnamed_allowed{true};
std::atomic<bool> g_descriptor_paths{true};

Reason os_reason(int err) { return Reason(std::strerror(err)); }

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

// The path of an open descriptor, through which FFmpeg reaches the very file
// the descriptor holds; none when this system has no such paths.
std::optional<fs::path> descriptor_path(int fd) {
    if (!g_descriptor_paths.load()) return std::nullopt;
    fs::path path = "/proc/self/fd/" + std::to_string(fd);
    if (::access(path.c_str(), F_OK) != 0) return std::nullopt;
    return path;
}

// Where the folder open at `fd` is now, as the system tells; none when it
// cannot.
std::optional<fs::path> folder_path(int fd) {
    const auto link = descriptor_path(fd);
    if (!link) return std::nullopt;
    std::error_code ec;
    fs::path now = fs::read_symlink(*link, ec);
    if (ec) return std::nullopt;
    return now;
}

int duplicate(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `name` in `folder` is still the file open at `fd`.
bool still_named(int folder, const char* name, int fd) {
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           same_file(held, named);
}

// The mark of what the program made in an output folder: the thing's own
// inode number, so that a copy (a new inode) does not pass for it.
constexpr const char* kOwnMark = "user.sorvel.own";

std::string identity_of(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? std::to_string(st.st_ino) : std::string();
}

// Fails quietly where the file system keeps no such marks: the export still
// knows what it made itself, only a later one cannot tell.
void mark_own(int fd) {
    const std::string id = identity_of(fd);
    if (!id.empty()) ::fsetxattr(fd, kOwnMark, id.data(), id.size(), 0);
}

bool marked_own(int fd) {
    const std::string id = identity_of(fd);
    char mark[32];
    const ssize_t n = ::fgetxattr(fd, kOwnMark, mark, sizeof mark);
    return !id.empty() && n >= 0 && std::string_view(mark, static_cast<std::size_t>(n)) == id;
}

// Every file the program writes is locked for as long as it is written, so a
// later export tells a live one from what a killed run left behind.
bool lock_while_written(int fd) {
    int r = 0;
    do r = ::flock(fd, LOCK_EX);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// Removes what killed runs left in the program's own folder: regular files
// it marked that nobody holds locked. A file being written, a file it did
// not mark, a link (never followed) and anything that is not a regular file
// stay.
void remove_leftovers(int own) {
    const int listing = duplicate(own);
    if (listing < 0) return;
    DIR* dir = ::fdopendir(listing);
    if (dir == nullptr) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        const util::UniqueFd file(::openat(own, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || !marked_own(file.get())) continue;
        // Under the lock: the name still holds the very file that was locked.
        if (still_named(own, name, file.get())) ::unlinkat(own, name, 0);
    }
    ::closedir(dir);
}

// A name for a file in the program's own folder, with the output's extension
// so that FFmpeg can still tell the container from it.
std::string own_file_name(const std::string& output_name) {
    return temp_sibling(output_name, model::uid()).filename().string();
}

}  // namespace

TempFile::~TempFile() {
    removed_on_signal_.release();
    if (!name_.empty() && own_folder_.get() >= 0 && still_named(own_folder_.get(), name_.c_str(), fd_.get()))
        ::unlinkat(own_folder_.get(), name_.c_str(), 0);
}

tl::expected<OutputFolder, std::string> OutputFolder::open(const fs::path& out) {
    const fs::path path = without_final_links(out);
    OutputFolder folder;
    folder.name_ = path.filename().string();
    if (folder.name_.empty() || folder.name_ == "." || folder.name_ == "..") return os_reason(EISDIR);
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    folder.fd_.reset(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd_.get() < 0) return os_reason(errno);
    std::error_code ec;
    if (auto now = folder_path(folder.fd_.get())) folder.real_path_ = std::move(*now);
    else folder.real_path_ = fs::canonical(parent, ec);
    if (ec) return Reason(ec.message());
    return folder;
}

void OutputFolder::forget_own_folder() {
    own_removed_on_signal_.release();
    own_fd_.reset();
}

OutputFolder::~OutputFolder() {
    own_removed_on_signal_.release();
    // Gone only when empty, as another export may still be using it, and only
    // while its name holds the very folder.
    if (own_fd_.get() >= 0 && still_named(fd_.get(), own_name_.c_str(), own_fd_.get()))
        ::unlinkat(fd_.get(), own_name_.c_str(), AT_REMOVEDIR);
}

std::optional<std::filesystem::path> OutputFolder::where_now(const fs::path& out, int file) const {
    struct stat placed {}, there {};
    if (::fstat(file, &placed) != 0) return std::nullopt;
    if (::stat(out.c_str(), &there) == 0 && same_file(placed, there)) return out;
    // Moved: the path the system tells must lead to the file too (a folder
    // that was removed reads as "… (deleted)", and one may have been moved
    // again since).
    const auto now = folder_path(fd_.get());
    if (!now) return std::nullopt;
    const fs::path moved = *now / name_;
    if (::stat(moved.c_str(), &there) != 0 || !same_file(placed, there)) return std::nullopt;
    return moved;
}

// Opens the folder `name` this export has just made, and marks it.
tl::expected<int, std::string> OutputFolder::take_made_folder(std::string name) {
    own_fd_.reset(::openat(fd_.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (own_fd_.get() < 0) return os_reason(errno);
    mark_own(own_fd_.get());
    own_name_ = std::move(name);
    own_removed_on_signal_ = util::RemovedOnSignal::empty_folder(fd_.get(), own_name_, own_fd_.get());
    return own_fd_.get();
}

tl::expected<int, std::string> OutputFolder::own_folder() {
    if (own_fd_.get() >= 0) return own_fd_.get();
    if (::mkdirat(fd_.get(), kOwnFolderName, 0700) == 0) return take_made_folder(kOwnFolderName);
    if (errno != EEXIST) return os_reason(errno);
    // Never through a link: what is written there must stay in this folder.
    util::UniqueFd found(::openat(fd_.get(), kOwnFolderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (found.get() >= 0 && marked_own(found.get())) {
        own_fd_ = std::move(found);
        own_name_ = kOwnFolderName;
        own_removed_on_signal_ = util::RemovedOnSignal::empty_folder(fd_.get(), own_name_, own_fd_.get());
        remove_leftovers(own_fd_.get());
        return own_fd_.get();
    }
    // Something of the user's has the name: this export makes a folder of its own.
    const std::string name = std::string(kOwnFolderName) + "-" + model::uid();
    if (::mkdirat(fd_.get(), name.c_str(), 0700) != 0) return os_reason(errno);
    return take_made_folder(name);
}

tl::expected<TempFile, std::string> OutputFolder::named_temp_file() {
    TempFile file;
    for (int attempt = 0;; ++attempt) {
        const auto own = own_folder();
        if (!own) return Reason(own.error());
        file.name_ = own_file_name(name_);
        file.fd_.reset(::openat(*own, file.name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (file.fd_.get() >= 0) {
            if (!lock_while_written(file.fd_.get())) return os_reason(errno);
            mark_own(file.fd_.get());
            // Another export's clean-up may have taken the new file, still
            // unlocked, for a leftover: then it is gone, and another is made.
            if (still_named(*own, file.name_.c_str(), file.fd_.get())) break;
            if (attempt >= 8) return os_reason(ENOENT);
            continue;
        }
        // ENOENT: another export removed the folder when it was done with it.
        if ((errno != EEXIST && errno != ENOENT) || attempt >= 8) return os_reason(errno);
        if (errno == ENOENT) forget_own_folder();
    }
    file.own_folder_.reset(duplicate(own_fd_.get()));
    file.removed_on_signal_ = util::RemovedOnSignal(file.own_folder_.get(), file.name_, file.fd_.get());
    file.path_ = descriptor_path(file.fd_.get()).value_or(real_path_ / own_name_ / file.name_);
    return file;
}

tl::expected<TempFile, std::string> OutputFolder::temp_file() {
    if (g_unnamed_allowed.load()) {
        TempFile file;
        file.fd_.reset(::openat(fd_.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0644));
        // Linked into place through its descriptor's path, so it needs one.
        // Locked, as it may be named in the program's folder on its way there.
        if (file.fd_.get() >= 0 && lock_while_written(file.fd_.get())) {
            if (auto path = descriptor_path(file.fd_.get())) {
                file.path_ = std::move(*path);
                return file;
            }
        }
    }
    return named_temp_file();
}

tl::expected<void, std::string> OutputFolder::put_in_place(TempFile& file) {
    if (::fsync(file.fd()) != 0) return os_reason(errno);
    if (file.unnamed()) {
        if (::linkat(AT_FDCWD, file.path_.c_str(), fd_.get(), name_.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
        if (errno != EEXIST) return os_reason(errno);
        // Something stands at the name: the file gets a name of its own in
        // the program's folder, to replace it in one rename.
        mark_own(file.fd());
        for (int attempt = 0;; ++attempt) {
            const auto own = own_folder();
            if (!own) return Reason(own.error());
            const std::string name = own_file_name(name_);
            if (::linkat(AT_FDCWD, file.path_.c_str(), *own, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                file.name_ = name;
                file.own_folder_.reset(duplicate(*own));
                file.removed_on_signal_ = util::RemovedOnSignal(file.own_folder_.get(), name, file.fd());
                break;
            }
            if ((errno != EEXIST && errno != ENOENT) || attempt >= 8) return os_reason(errno);
            if (errno == ENOENT) forget_own_folder();
        }
    }
    // renameat never follows a link at the name: it replaces it.
    if (::renameat(file.own_folder_.get(), file.name_.c_str(), fd_.get(), name_.c_str()) != 0) return os_reason(errno);
    file.name_.clear();
    file.removed_on_signal_.release();
    // The rename put the whole file at the name in one step. Whatever stands
    // there a moment later (another export of the same output, say) is a
    // later write, not a failure of this one.
    // The user's file now. Should this process end before the mark is gone,
    // the mark only makes the file the program's again inside its own folder.
    ::fremovexattr(file.fd(), kOwnMark);
    return {};
}

void set_unnamed_files_allowed(bool allowed) { g_unnamed_allowed.store(allowed); }

void set_descriptor_paths_allowed(bool allowed) { g_descriptor_paths.store(allowed); }

}  // namespace exporter
