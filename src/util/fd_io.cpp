#include "util/fd_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "util/ffmpeg.h"

namespace ff {
namespace {

constexpr int kBufferBytes = 64 * 1024;

int descriptor(void* opaque) { return static_cast<util::UniqueFd*>(opaque)->get(); }

int read_fd(void* opaque, std::uint8_t* buffer, int size) {
    for (;;) {
        const ssize_t n = ::read(descriptor(opaque), buffer, static_cast<std::size_t>(size));
        if (n > 0) return static_cast<int>(n);
        if (n == 0) return AVERROR_EOF;
        if (errno != EINTR) return AVERROR(errno);
    }
}

std::int64_t seek_fd(void* opaque, std::int64_t offset, int whence) {
    if (whence == AVSEEK_SIZE) {
        struct stat st {};
        return ::fstat(descriptor(opaque), &st) == 0 ? st.st_size : AVERROR(errno);
    }
    const off_t at = ::lseek(descriptor(opaque), offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

}  // namespace

util::Result<AVIOContext*> open_fd_io(util::UniqueFd fd) {
    auto* owned = new util::UniqueFd(std::move(fd));
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    AVIOContext* io = buffer ? avio_alloc_context(buffer, kBufferBytes, 0, owned, read_fd, nullptr, seek_fd) : nullptr;
    if (io == nullptr) {
        av_free(buffer);
        delete owned;
        return util::fail(error(AVERROR(ENOMEM)));
    }
    return io;
}

void close_fd_io(AVIOContext* io) {
    if (io == nullptr) return;
    delete static_cast<util::UniqueFd*>(io->opaque);
    av_freep(&io->buffer);  // FFmpeg may have replaced the buffer given
    avio_context_free(&io);
}

}  // namespace ff
