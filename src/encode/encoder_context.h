// An opened video encoder that closes safely whatever it was given. SVT-AV1
// waits forever in its clean-up for the first picture of a stream that never
// got one (even once told the stream has ended), so an export that failed
// before its first frame hung as it closed. Such an encoder is handed one
// blank picture and the end of its stream before it is freed; what it makes
// of them is thrown away.
#pragma once

#include "util/ffmpeg.h"

struct AVFrame;

namespace encode {

class EncoderContext {
public:
    EncoderContext() = default;
    // Takes an encoder that avcodec_open2 opened.
    explicit EncoderContext(ff::Codec opened) : ctx_(std::move(opened)) {}
    EncoderContext(EncoderContext&& other) noexcept;
    EncoderContext& operator=(EncoderContext&& other) noexcept;
    ~EncoderContext();

    AVCodecContext* get() const { return ctx_.get(); }
    AVCodecContext* operator->() const { return ctx_.get(); }
    explicit operator bool() const { return ctx_ != nullptr; }

    // avcodec_send_frame; a null frame ends the stream. FFmpeg's code.
    int send(const AVFrame* frame);
    // The encoder has taken a picture: only then may its stream be flushed.
    bool has_picture() const { return has_picture_; }

private:
    void close();

    ff::Codec ctx_;
    bool has_picture_ = false;
};

}  // namespace encode
