/*
 * Connects FFmpeg's I/O callbacks to an owned descriptor. Each AVIOContext carries an FdFile in
 * its opaque pointer, and the read, write and seek callbacks share its position, which counts in
 * the file as shown through the screen. Output goes through write_to_fd, then the muxer, then
 * finish_fd_output, which flushes before it frees. A muxer that reopens its own output gets a
 * second context over a duplicated descriptor.
 */
#include "util/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "util/ffmpeg.h"
#include "util/numeric.h"

namespace ff {
namespace {

constexpr int kBufferBytes = 64 * 1024;

// What an I/O context of ours holds: the descriptor, where it reads or
// writes next (its own position, not the descriptor's offset) and, for a
// reader, what is shown of the file.
struct FdFile {
    util::UniqueFd fd;
    std::int64_t at = 0;
    MetadataScreen screen;
};

FdFile& file_of(void* opaque) { return *static_cast<FdFile*>(opaque); }

int read_fd(void* opaque, std::uint8_t* buffer, int size) {
    FdFile& f = file_of(opaque);
    for (;;) {
        const FileRun run = locate_shown(f.screen, f.at);
        const std::int64_t from = run.from;
        // Keeps one read within the run: with a size of 65536 and a run of 100, only 100 bytes are
        // asked for. A length of 0 becomes a zero-byte pread and so end of file; a negative length
        // sets no cap.
        if (run.length >= 0) size = num::sat_int<int>(num::min<std::int64_t>(size, run.length));
        const ssize_t n = ::pread(f.fd.get(), buffer, static_cast<std::size_t>(size), from);
        if (n > 0) {
            // The screen is applied by the place in the file, `from`, while the position below
            // advances in shown bytes.
            apply_screen(f.screen, from, buffer, static_cast<std::size_t>(n));
            f.at += n;
            return static_cast<int>(n);
        }
        if (n == 0) return AVERROR_EOF;
        if (errno != EINTR) return AVERROR(errno);
    }
}

int write_fd(void* opaque, std::uint8_t* buffer, int size) {
    FdFile& f = file_of(opaque);
    // pwrite may store less than asked, so the loop goes on from the first unwritten byte.
    for (int done = 0; done < size;) {
        const ssize_t n = ::pwrite(f.fd.get(), buffer + done, static_cast<std::size_t>(size - done), f.at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return AVERROR(errno);
        if (n == 0) return AVERROR(EIO);
        done += static_cast<int>(n);
        f.at += n;
    }
    return size;
}

std::int64_t seek_fd(void* opaque, std::int64_t offset, int whence) {
    FdFile& f = file_of(opaque);
    // FFmpeg may add this flag to any whence; left in, it would defeat the comparisons below.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE || whence == SEEK_END) {
        struct stat st {};
        if (::fstat(f.fd.get(), &st) != 0) return AVERROR(errno);
        // Ends are measured on the shown size: with 1000 bytes shown, SEEK_END and -10 lead to
        // 990. A size query returns without moving the position.
        const std::int64_t shown = shown_size(f.screen, st.st_size);
        if (whence == AVSEEK_SIZE) return shown;
        offset += shown;
        whence = SEEK_SET;
    }
    const std::int64_t to = whence == SEEK_CUR ? f.at + offset : offset;
    if (whence != SEEK_SET && whence != SEEK_CUR) return AVERROR(EINVAL);
    if (to < 0) return AVERROR(EINVAL);
    f.at = to;
    return to;
}

util::Result<AVIOContext*> open_context(util::UniqueFd fd, bool writing, MetadataScreen screen = {}) {
    // Takes the descriptor before anything can fail, so deleting `owned` on the error path also
    // closes it.
    auto* owned = new FdFile{std::move(fd), 0, std::move(screen)};
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    AVIOContext* io = buffer ? avio_alloc_context(buffer, kBufferBytes, writing ? 1 : 0, owned,
                                                  writing ? nullptr : read_fd, writing ? write_fd : nullptr, seek_fd)
                             : nullptr;
    if (io == nullptr) {
        av_free(buffer);
        delete owned;
        return util::fail(error(AVERROR(ENOMEM)));
    }
    return io;
}

// The muxer asking for a file by name: only its own output, read again.
int open_own_output(AVFormatContext* s, AVIOContext** pb, const char* url, int flags, AVDictionary**) {
    if (s->pb == nullptr || url == nullptr || s->url == nullptr || std::strcmp(url, s->url) != 0 ||
        (flags & AVIO_FLAG_WRITE))
        return AVERROR(EPERM);
    // The reader closes its own descriptor, hence a duplicate. It keeps the original's access
    // mode, so the output must have been opened for reading too.
    util::UniqueFd again(::fcntl(file_of(s->pb->opaque).fd.get(), F_DUPFD_CLOEXEC, 0));
    if (again.get() < 0) return AVERROR(errno);
    auto reader = open_fd_file_reader(std::move(again));
    if (!reader) return AVERROR(ENOMEM);
    *pb = *reader;
    return 0;
}

int close_own_output(AVFormatContext*, AVIOContext* pb) {
    close_fd_io(pb);
    return 0;
}

}  // namespace

util::Result<AVIOContext*> open_fd_file_reader(util::UniqueFd fd) { return open_context(std::move(fd), false); }

util::Result<AVIOContext*> open_screened_reader(util::UniqueFd fd, MetadataScreen screen) {
    return open_context(std::move(fd), false, std::move(screen));
}

void close_fd_io(AVIOContext* io) {
    if (io == nullptr) return;
    // Only for contexts made by open_context, since opaque is deleted as an FdFile.
    delete static_cast<FdFile*>(io->opaque);
    av_freep(&io->buffer);  // FFmpeg may have replaced the buffer given
    avio_context_free(&io);
}

util::Result<void> write_to_fd(AVFormatContext* out, util::UniqueFd fd) {
    AVIOContext* io = TRY(open_context(std::move(fd), true));
    out->pb = io;
    out->flags |= AVFMT_FLAG_CUSTOM_IO;
    out->io_open = open_own_output;
    out->io_close2 = close_own_output;
    return {};
}

int finish_fd_output(AVFormatContext* out) {
    if (out == nullptr || out->pb == nullptr) return 0;
    avio_flush(out->pb);
    // Read after the flush, which may itself fail, and before the context is freed.
    const int failed = out->pb->error;
    close_fd_io(out->pb);
    // Leaves OutputCloser nothing to close a second time.
    out->pb = nullptr;
    return failed < 0 ? failed : 0;
}

}  // namespace ff
