// Owning handles for the FFmpeg objects the muxer works with. Each is released
// on every path, success or failure, by its deleter.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "util/result.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace mux {

struct InputCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
// An output context also owns the file it opened (when its format has one).
struct OutputCloser {
    void operator()(AVFormatContext* c) const {
        if (c->pb && c->oformat && !(c->oformat->flags & AVFMT_NOFILE)) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct CodecCloser {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrCloser {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct FrameCloser {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketCloser {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct DictCloser {
    void operator()(AVDictionary* d) const { av_dict_free(&d); }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputCloser>;
using OutputPtr = std::unique_ptr<AVFormatContext, OutputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecCloser>;
using SwrPtr = std::unique_ptr<SwrContext, SwrCloser>;
using FramePtr = std::unique_ptr<AVFrame, FrameCloser>;
using PacketPtr = std::unique_ptr<AVPacket, PacketCloser>;

// A channel layout that owns its (possibly allocated) channel map.
class Layout {
public:
    Layout() = default;
    explicit Layout(const AVChannelLayout& l) { av_channel_layout_copy(&l_, &l); }
    Layout(const Layout& o) { av_channel_layout_copy(&l_, &o.l_); }
    Layout& operator=(const Layout& o) {
        if (this != &o) av_channel_layout_copy(&l_, &o.l_);
        return *this;
    }
    ~Layout() { av_channel_layout_uninit(&l_); }

    // FFmpeg's default layout for a channel count (at least 1).
    static Layout default_for(int channels) {
        Layout out;
        av_channel_layout_default(&out.l_, channels < 1 ? 1 : channels);
        return out;
    }
    // The layout itself, or the default for its channel count when it is
    // unspecified or has no channels.
    static Layout specified(const AVChannelLayout& l) {
        if (l.nb_channels < 1 || l.order == AV_CHANNEL_ORDER_UNSPEC) return default_for(l.nb_channels);
        return Layout(l);
    }

    const AVChannelLayout& get() const { return l_; }
    int channels() const { return l_.nb_channels; }
    bool operator==(const Layout& o) const { return av_channel_layout_compare(&l_, &o.l_) == 0; }

private:
    AVChannelLayout l_{};
};

// FFmpeg's text for an error code, as an error.
util::Error av_error(int code);

// FFmpeg's error wrapped in the step that failed ("opening audio {}").
inline tl::unexpected<util::Error> fail_av(int code, std::string context) {
    return util::fail(av_error(code).context(std::move(context)));
}

// The URL under which FFmpeg opens a local file: the "file:" protocol, so a
// name that looks like another protocol ("http:x", "concat:a|b") or like
// standard input ("-") is still read as a plain file.
inline std::string local_url(const std::filesystem::path& path) { return "file:" + path.string(); }

FramePtr alloc_frame();
PacketPtr alloc_packet();

}  // namespace mux
