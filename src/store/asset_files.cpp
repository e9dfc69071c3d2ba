#include "store/asset_files.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

}  // namespace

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
    // Only a regular file has an end: a device such as /dev/zero would fill
    // the disk and a FIFO would wait for a writer (O_NONBLOCK keeps the open
    // from waiting; regular files ignore it).
    Fd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (in.get() < 0) return util::fail(os_error(errno));
    struct stat info {};
    if (::fstat(in.get(), &info) != 0) return util::fail(os_error(errno));
    if (!S_ISREG(info.st_mode)) return util::fail("not a regular file");
    NewAsset asset = TRY(create_exclusive(assets_dir, extension, make_id));
    std::vector<std::uint8_t> buf(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in.get(), buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return util::fail(os_error(errno));
        }
        if (n == 0) break;
        TRY_VOID(asset.write(buf.data(), static_cast<std::size_t>(n)));
    }
    return asset.commit();
}

}  // namespace store
