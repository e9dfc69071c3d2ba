// The channel layout the muxer passes between decoding, resampling and encoding.
#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "util/ffmpeg.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
}

namespace mux {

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

}  // namespace mux
