#include "encode/encoder_context.h"

#include <algorithm>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "encode/rgba_scaler.h"
#include "util/numeric.h"

namespace encode {
namespace {

// Black at limited range: luma 16, chroma 128.
constexpr int kBlackLuma = 16;
constexpr int kNeutralChroma = 128;

// Hands `ctx` one blank picture and the end of its stream, and waits for
// what it makes of them, so that its threads have a stream to finish.
void finish_empty_stream(AVCodecContext* ctx) {
    // Every encoder here is opened for YUV 4:2:0.
    auto frame = make_video_frame(AV_PIX_FMT_YUV420P, num::sat_int<std::uint32_t>(ctx->width),
                                  num::sat_int<std::uint32_t>(ctx->height));
    if (!frame) return;
    AVFrame* f = frame->get();
    const int heights[] = {f->height, f->height / 2, f->height / 2};
    for (int plane = 0; plane < 3 && f->data[plane] != nullptr; ++plane)
        std::fill_n(f->data[plane], std::size_t(f->linesize[plane]) * std::size_t(heights[plane]),
                    static_cast<std::uint8_t>(plane == 0 ? kBlackLuma : kNeutralChroma));
    f->pts = 0;
    if (avcodec_send_frame(ctx, f) < 0) return;
    if (avcodec_send_frame(ctx, nullptr) < 0) return;
    ff::Packet packet(av_packet_alloc());
    if (!packet) return;
    while (avcodec_receive_packet(ctx, packet.get()) >= 0) av_packet_unref(packet.get());
}

}  // namespace

EncoderContext::EncoderContext(EncoderContext&& other) noexcept
    : ctx_(std::move(other.ctx_)), has_picture_(std::exchange(other.has_picture_, false)) {}

EncoderContext& EncoderContext::operator=(EncoderContext&& other) noexcept {
    if (this != &other) {
        close();
        ctx_ = std::move(other.ctx_);
        has_picture_ = std::exchange(other.has_picture_, false);
    }
    return *this;
}

EncoderContext::~EncoderContext() { close(); }

int EncoderContext::send(const AVFrame* frame) {
    const int ret = avcodec_send_frame(ctx_.get(), frame);
    if (ret >= 0 && frame != nullptr) has_picture_ = true;
    return ret;
}

void EncoderContext::close() {
    if (ctx_ && !has_picture_) finish_empty_stream(ctx_.get());
    ctx_.reset();
    has_picture_ = false;
}

}  // namespace encode
