/*
 * Wraps FFmpeg's resampler so that its output is always appended to the caller's vectors. Both
 * convert and flush go through run, which grows the vectors, lets FFmpeg write into the new space
 * and trims what was not filled. When the input changes, convert empties the current resampler and
 * calls open for another with the same output.
 */
#include "mux/resampler.h"

#include <cstdint>

extern "C" {
#include <libavutil/mathematics.h>
}

namespace mux {

util::Result<Resampler> Resampler::create(const Layout& in_layout, AVSampleFormat in_format, int in_rate,
                                          const Layout& out_layout, int out_rate) {
    Resampler r;
    // The output side is set first because open reads it.
    r.out_layout_ = out_layout;
    r.out_rate_ = out_rate;
    TRY_VOID(r.open(in_layout, in_format, in_rate));
    return r;
}

util::Result<void> Resampler::open(const Layout& in_layout, AVSampleFormat in_format, int in_rate) {
    SwrContext* raw = nullptr;
    // FFmpeg 5.1 declares the layouts non-const; they are only copied.
    int rc = swr_alloc_set_opts2(&raw, const_cast<AVChannelLayout*>(&out_layout_.get()), AV_SAMPLE_FMT_FLTP,
                                 out_rate_, const_cast<AVChannelLayout*>(&in_layout.get()), in_format, in_rate, 0,
                                 nullptr);
    ff::Swr swr(raw);
    if (rc < 0) return util::fail(ff::error(rc));
    if (!swr) return util::fail(ff::error(AVERROR(ENOMEM)));
    if (rc = swr_init(swr.get()); rc < 0) return util::fail(ff::error(rc));
    // Replaced only after initialisation succeeded, so a failed open leaves the previous resampler
    // and its input description in place.
    swr_ = std::move(swr);
    in_layout_ = in_layout;
    in_format_ = in_format;
    in_rate_ = in_rate;
    return {};
}

util::Result<std::size_t> Resampler::run(const uint8_t* const* in, int in_count, int capacity, Planar& out) {
    const auto channels = static_cast<std::size_t>(out_layout_.channels());
    out.resize(channels);
    std::vector<uint8_t*> planes(channels);
    const std::size_t base = out.empty() ? 0 : out[0].size();
    for (std::size_t c = 0; c < channels; ++c) {
        out[c].resize(base + static_cast<std::size_t>(capacity));
        // Taken after this channel's resize, which may move its data.
        planes[c] = reinterpret_cast<uint8_t*>(out[c].data() + base);
    }
    const int got = swr_convert(swr_.get(), planes.data(), capacity, const_cast<const uint8_t**>(in), in_count);
    const std::size_t kept = got > 0 ? static_cast<std::size_t>(got) : 0;
    // With 1000 samples present and a capacity of 1371, each channel grows to 2371; if 1100
    // arrive, it shrinks to 2100. On failure it returns to 1000.
    for (auto& v : out) v.resize(base + kept);
    if (got < 0) return util::fail(ff::error(got));
    return kept;
}

util::Result<void> Resampler::convert(const AVFrame& frame, Planar& out) {
    if (frame.nb_samples <= 0) return {};
    // Normalising the layout keeps an unspecified two-channel frame equal to a stereo input, so it
    // does not cause a rebuild.
    const Layout layout =
        frame.ch_layout.nb_channels > 0 ? Layout::specified(frame.ch_layout) : in_layout_;
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const int rate = frame.sample_rate > 0 ? frame.sample_rate : in_rate_;
    if (!(layout == in_layout_) || format != in_format_ || rate != in_rate_) {
        // Must finish before open replaces the resampler, or its buffered tail would be lost.
        while (true) {
            const std::size_t got = TRY(flush(out, 1024));
            if (got == 0) break;
        }
        TRY_VOID(open(layout, format, rate));
    }
    // Room for the frame at the output rate plus what the resampler holds back.
    const std::int64_t room =
        av_rescale_rnd(swr_get_delay(swr_.get(), rate) + frame.nb_samples, out_rate_, rate, AV_ROUND_UP) + 256;
    const int capacity = room > INT32_MAX ? INT32_MAX : static_cast<int>(room);
    TRY(run(frame.extended_data, frame.nb_samples, capacity, out));
    return {};
}

util::Result<std::size_t> Resampler::flush(Planar& out, int max_samples) {
    // Null input with a count of 0 tells FFmpeg to give out what it has buffered.
    return run(nullptr, 0, max_samples, out);
}

std::int64_t Resampler::delay() const { return swr_get_delay(swr_.get(), out_rate_); }

}  // namespace mux
