#include "util/counted_pictures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
}

namespace ff {
namespace {

// One buffer handed to the decoder: FFmpeg's own (from its pools), wrapped
// so that its release is counted.
struct Held {
    AVBufferRef* inner;
    std::shared_ptr<PictureCount> count;
    std::uint64_t bytes;
};

void release(void* opaque, std::uint8_t*) {
    auto* held = static_cast<Held*>(opaque);
    held->count->give_back(held->bytes);
    av_buffer_unref(&held->inner);
    delete held;
}

// Wraps `ref` in place; false when out of memory (the buffer is then left as it was).
bool wrap(AVBufferRef*& ref, PictureCount& count) {
    auto* held = new (std::nothrow) Held{ref, count.shared_from_this(), ref->size};
    if (held == nullptr) return false;
    AVBufferRef* outer = av_buffer_create(ref->data, ref->size, release, held, 0);
    if (outer == nullptr) {
        delete held;
        return false;
    }
    ref = outer;
    return true;
}

int counted_get_buffer(AVCodecContext* decoder, AVFrame* frame, int flags) {
    auto& count = *static_cast<PictureCount*>(decoder->opaque);
    // FFmpeg's pool clears what it allocates: a picture past the limit by
    // its unpadded size alone is refused before it is allocated.
    const int least = av_image_get_buffer_size(static_cast<AVPixelFormat>(frame->format), frame->width,
                                               frame->height, 1);
    if (least > 0 && !count.fits(static_cast<std::uint64_t>(least))) return AVERROR(ENOMEM);
    if (const int r = avcodec_default_get_buffer2(decoder, frame, flags); r < 0) return r;
    std::uint64_t bytes = 0;
    for (const AVBufferRef* buf : frame->buf)
        if (buf) bytes += buf->size;
    for (int i = 0; i < frame->nb_extended_buf; ++i) bytes += frame->extended_buf[i]->size;
    if (!count.take(bytes)) {
        av_frame_unref(frame);
        return AVERROR(ENOMEM);
    }
    std::uint64_t wrapped = 0;
    bool ok = true;
    for (AVBufferRef*& buf : frame->buf)
        if (buf && ok && (ok = wrap(buf, count))) wrapped += buf->size;
    for (int i = 0; ok && i < frame->nb_extended_buf; ++i)
        if ((ok = wrap(frame->extended_buf[i], count))) wrapped += frame->extended_buf[i]->size;
    if (!ok) {
        count.give_back(bytes - wrapped);  // the wrapped ones give theirs back when released
        av_frame_unref(frame);
        return AVERROR(ENOMEM);
    }
    return 0;
}

}  // namespace

void PictureCount::refuse(std::uint64_t would_hold) {
    std::uint64_t none = 0;
    refused_.compare_exchange_strong(none, would_hold);
}

bool PictureCount::fits(std::uint64_t bytes) {
    const std::uint64_t now = live_.load() + bytes;
    if (now <= limit_.load()) return true;
    refuse(now);
    return false;
}

bool PictureCount::take(std::uint64_t bytes) {
    const std::uint64_t now = live_.fetch_add(bytes) + bytes;
    if (now > limit_.load()) {
        live_.fetch_sub(bytes);
        refuse(now);
        return false;
    }
    std::uint64_t seen = peak_.load();
    while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
    }
    return true;
}

std::shared_ptr<PictureCount> count_pictures(AVCodecContext& decoder) {
    auto count = std::make_shared<PictureCount>();
    count->counts_ = decoder.codec != nullptr && (decoder.codec->capabilities & AV_CODEC_CAP_DR1) != 0;
    decoder.opaque = count.get();
    decoder.get_buffer2 = counted_get_buffer;
#if FF_API_THREAD_SAFE_CALLBACKS
    // This FFmpeg still asks to be told that the callback may run on its
    // frame threads (the count is atomic; FFmpeg's own allocator is safe).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    decoder.thread_safe_callbacks = 1;
#pragma GCC diagnostic pop
#endif
    return count;
}

}  // namespace ff
