// Converts decoded audio of any sample format, layout and rate to planar f32
// at a fixed output layout and rate, appending to one vector per channel.
#pragma once

#include <cstddef>
#include <vector>

#include "mux/channel_layout.h"
#include "util/result.h"

namespace mux {

// One vector of samples per channel, all of equal length.
using Planar = std::vector<std::vector<float>>;

class Resampler {
public:
    // The input as the decoder announced it; FFmpeg's resampler defaults for
    // everything else (down-mixing included). Fails with FFmpeg's error.
    static util::Result<Resampler> create(const Layout& in_layout, AVSampleFormat in_format, int in_rate,
                                          const Layout& out_layout, int out_rate);

    // Resamples one decoded frame and appends the result to `out` (resized to
    // the output's channel count). A frame without a channel layout is taken
    // in the announced layout. A frame whose format, layout or rate differs
    // from the current input (a stream that changes mid-way) gets a new
    // resampler, after the old one's buffered samples were appended: feeding
    // it to the old one would read planes that the frame does not have.
    util::Result<void> convert(const AVFrame& frame, Planar& out);

    // Appends up to `max_samples` buffered samples per channel; returns how
    // many were appended (0 when nothing was left).
    util::Result<std::size_t> flush(Planar& out, int max_samples);

    // Samples still buffered inside, counted at the output rate.
    std::int64_t delay() const;

    int out_channels() const { return out_layout_.channels(); }

private:
    Resampler() = default;
    util::Result<void> open(const Layout& in_layout, AVSampleFormat in_format, int in_rate);
    // Runs the resampler once with room for `capacity` samples per channel.
    util::Result<std::size_t> run(const uint8_t* const* in, int in_count, int capacity, Planar& out);

    ff::Swr swr_;
    Layout in_layout_;
    AVSampleFormat in_format_ = AV_SAMPLE_FMT_NONE;
    int in_rate_ = 0;
    Layout out_layout_;
    int out_rate_ = 0;
};

}  // namespace mux
