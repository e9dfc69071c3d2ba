#include "store/asset_files.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "store/file_names.h"

namespace store {

namespace {

// How often a taken name is retried with a fresh id before giving up; ids
// carry a process-wide counter, so a second collision means something odd.
constexpr int kMaxIdAttempts = 16;

util::Error os_error(int err) { return util::Error(std::generic_category().message(err)); }

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept { std::swap(fd_, o.fd_); return *this; }
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    int get() const { return fd_; }
    // Closes now, reporting a failed close (a late write error on some file systems).
    int close() { const int rc = ::close(std::exchange(fd_, -1)); return rc == 0 ? 0 : errno; }
private:
    int fd_;
};

// A freshly created, empty asset file, removed again unless committed.
// An interrupted copy is removed too (a copy of a large video is slow).
class NewAsset {
public:
    NewAsset(std::string id, std::filesystem::path path, Fd fd)
        : id_(std::move(id)), path_(std::move(path)), fd_(std::move(fd)), removed_on_signal_(path_) {}
    NewAsset(NewAsset&& o) noexcept
        : id_(std::move(o.id_)), path_(std::move(o.path_)), fd_(std::move(o.fd_)),
          removed_on_signal_(std::move(o.removed_on_signal_)), committed_(std::exchange(o.committed_, true)) {}
    ~NewAsset() {
        if (committed_) return;
        fd_ = Fd();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    util::Result<void> write(const std::uint8_t* data, std::size_t size) {
        while (size > 0) {
            const ssize_t n = ::write(fd_.get(), data, size);
            if (n < 0) {
                if (errno == EINTR) continue;
                return util::fail(os_error(errno));
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return {};
    }

    const std::filesystem::path& path() const { return path_; }
    const std::string& id() const { return id_; }
    // Marks the file as one a live import works on (see sweep_pending_assets).
    void lock() { while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {} }

    util::Result<std::string> commit() {
        if (const int err = fd_.close()) return util::fail(os_error(err));
        committed_ = true;
        removed_on_signal_.release();
        return id_;
    }

private:
    std::string id_;
    std::filesystem::path path_;
    Fd fd_;
    util::RemovedOnSignal removed_on_signal_;
    bool committed_ = false;
};

util::Result<NewAsset> create_exclusive(const std::filesystem::path& assets_dir,
                                        std::string_view extension, const IdMaker& make_id) {
    for (int attempt = 0; attempt < kMaxIdAttempts; ++attempt) {
        std::string id = make_id() + "." + std::string(extension);
        auto path = TRY(asset_path(assets_dir, id));
        // O_EXCL also refuses a symbolic link planted under the name.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) return NewAsset(std::move(id), std::move(path), Fd(fd));
        if (errno != EEXIST) return util::fail(os_error(errno));
    }
    return util::fail("no free asset id after " + std::to_string(kMaxIdAttempts) + " attempts");
}

// A regular file opened to be copied. Only a regular file has an end: a
// device such as /dev/zero would fill the disk and a FIFO would wait for a
// writer (O_NONBLOCK keeps the open from waiting; regular files ignore it).
util::Result<Fd> open_source(const std::filesystem::path& source) {
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) return util::fail(os_error(errno));
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) return util::fail(os_error(errno));
    if (!S_ISREG(info.st_mode)) return util::fail("not a regular file");
    return in;
}

util::Result<void> copy_all(const Fd& in, NewAsset& asset) {
    std::vector<std::uint8_t> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in.get(), buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return util::fail(os_error(errno));
        }
        if (n == 0) return {};
        TRY_VOID(asset.write(buf.data(), static_cast<std::size_t>(n)));
    }
}

// What the name of an import in progress starts with: no asset id does.
constexpr std::string_view kPendingPrefix = ".importing-";

// An import in progress whose process is gone is this old at least: its
// lock is taken right after its file is made.
constexpr time_t kPendingGraceSeconds = 10;

}  // namespace

struct PendingAsset::State {
    NewAsset file;
    std::filesystem::path assets_dir;
    std::string extension;
};

PendingAsset::PendingAsset(std::unique_ptr<State> state) : state_(std::move(state)) {}
PendingAsset::PendingAsset(PendingAsset&&) noexcept = default;
PendingAsset::~PendingAsset() = default;

const std::string& PendingAsset::name() const { return state_->file.id(); }

util::Result<std::string> PendingAsset::accept(const IdMaker& make_id) {
    for (int attempt = 0; attempt < kMaxIdAttempts; ++attempt) {
        std::string id = make_id() + "." + state_->extension;
        const auto path = TRY(asset_path(state_->assets_dir, id));
        // Never over an asset already there.
        if (::renameat2(AT_FDCWD, state_->file.path().c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
            TRY_VOID(state_->file.commit());
            return id;
        }
        if (errno == EEXIST) continue;
        // A file system that cannot rename without replacing: a new link
        // fails on a taken name as well.
        if (errno != EINVAL && errno != ENOSYS) return util::fail(os_error(errno));
        if (::link(state_->file.path().c_str(), path.c_str()) != 0) {
            if (errno == EEXIST) continue;
            return util::fail(os_error(errno));
        }
        ::unlink(state_->file.path().c_str());
        TRY_VOID(state_->file.commit());
        return id;
    }
    return util::fail("no free asset id after " + std::to_string(kMaxIdAttempts) + " attempts");
}

util::Result<PendingAsset> copy_pending_asset(const std::filesystem::path& assets_dir, std::string_view extension,
                                              const std::filesystem::path& source, const IdMaker& make_id) {
    const Fd in = TRY(open_source(source));
    NewAsset file = TRY(create_exclusive(assets_dir, extension, [&] { return std::string(kPendingPrefix) + make_id(); }));
    file.lock();
    TRY_VOID(copy_all(in, file));
    return PendingAsset(std::make_unique<PendingAsset::State>(
        PendingAsset::State{std::move(file), assets_dir, std::string(extension)}));
}

void sweep_pending_assets(const std::filesystem::path& assets_dir) {
    const int dir = ::open(assets_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    DIR* listing = ::fdopendir(dir);
    if (listing == nullptr) {
        ::close(dir);
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kPendingPrefix)) continue;
        const Fd file(::openat(dir, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat info {};
        if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        if (now - info.st_mtime < kPendingGraceSeconds) continue;
        // Locked: its import is still running.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
        ::unlinkat(dir, entry->d_name, 0);
    }
    ::closedir(listing);
}

UnsavedAsset::UnsavedAsset(const std::filesystem::path& assets_dir, std::string_view id)
    : path_(assets_dir / std::filesystem::path(std::string(id))), removed_on_signal_(path_) {}

UnsavedAsset::~UnsavedAsset() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void UnsavedAsset::keep() {
    path_.clear();
    removed_on_signal_.release();
}

util::Result<std::filesystem::path> asset_path(const std::filesystem::path& assets_dir,
                                               std::string_view id) {
    if (!is_plain_file_name(id))
        return util::fail("asset id " + quote_debug(id) + " is not a plain file name");
    return assets_dir / std::filesystem::path(std::string(id));
}

std::optional<std::filesystem::path> existing_asset(const std::filesystem::path& assets_dir,
                                                    std::string_view id) {
    auto path = asset_path(assets_dir, id);
    std::error_code ec;
    if (!path || !std::filesystem::exists(*path, ec) || ec) return std::nullopt;
    return std::move(*path);
}

util::Result<std::string> write_new_asset(const std::filesystem::path& assets_dir,
                                          std::string_view extension,
                                          std::span<const std::uint8_t> bytes,
                                          const IdMaker& make_id) {
    NewAsset asset = TRY(create_exclusive(assets_dir, extension, make_id));
    TRY_VOID(asset.write(bytes.data(), bytes.size()));
    return asset.commit();
}

util::Result<std::string> copy_new_asset(const std::filesystem::path& assets_dir,
                                         std::string_view extension,
                                         const std::filesystem::path& source,
                                         const IdMaker& make_id) {
    const Fd in = TRY(open_source(source));
    NewAsset asset = TRY(create_exclusive(assets_dir, extension, make_id));
    TRY_VOID(copy_all(in, asset));
    return asset.commit();
}

}  // namespace store
