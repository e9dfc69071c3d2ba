/*
 * Turns main audio packets, or background sound alone, into AAC packets for the output. Each call
 * of pump or pump_bg does one step, and done tells when no more are needed. Samples pass through
 * the FIFO, with the background mixed in on the way, to encode_fifo and then write_packets.
 * Positions tie the steps together: samples_sent plus the FIFO's length is the place of the next
 * sample, which picks the matching background sample and is held against limit. The skip and
 * lead_silence counts are used up as samples arrive, so they have to be set before the first call.
 */
#include "mux/audio_pipe.h"

#include <algorithm>
#include <cstring>

#include "util/numeric.h"

namespace mux {

std::uint64_t AudioPipe::next_position() const {
    return samples_sent + (fifo.empty() ? 0 : fifo[0].size());
}

bool AudioPipe::bg_continues(std::uint64_t p) const {
    if (!bg_mix || bg_mix->samples.empty() || bg_mix->samples[0].empty()) return false;
    return p < bg_mix->samples[0].size() || bg_mix->looped;
}

// Output channels beyond the background's last one reuse that last channel, so a mono sound
// reaches both sides of a stereo track. When looped, the position wraps: with 1000 samples,
// position 2300 reads sample 300.
float AudioPipe::bg_value(std::size_t c, std::uint64_t pos) const {
    if (!bg_mix || bg_mix->samples.empty()) return 0.0f;
    const auto& bg = bg_mix->samples;
    const std::uint64_t len = bg[0].size();
    if (len == 0) return 0.0f;
    if (bg_mix->looped) pos %= len;
    else if (pos >= len) return 0.0f;
    const auto& channel = bg[std::min(c, bg.size() - 1)];
    return pos < channel.size() ? bg_mix->volume * channel[pos] : 0.0f;
}

// The skip can span several blocks. With a skip of 1500 and blocks of 1024, the first block is
// dropped whole and leaves 476; the second drops those 476 and appends 548.
void AudioPipe::fifo_push(const Planar& samples, std::size_t n) {
    const std::size_t k = static_cast<std::size_t>(std::min<std::uint64_t>(n, skip));
    skip -= k;
    if (k == n) return;
    // Taken before anything is appended, because next_position reads the length of fifo[0], which
    // grows in the loop below.
    const std::uint64_t base = next_position();
    for (std::size_t c = 0; c < fifo.size() && c < samples.size(); ++c) {
        const float* src = samples[c].data();
        auto& dst = fifo[c];
        if (!bg_mix) {
            dst.insert(dst.end(), src + k, src + n);
            continue;
        }
        for (std::size_t j = 0; j < n - k; ++j)
            dst.push_back(num::clamp(src[k + j] + bg_value(c, base + j), -1.0f, 1.0f));
    }
}

std::uint64_t AudioPipe::push_bg_chunk(std::uint64_t p, std::uint64_t most) {
    if (fifo.empty() || p >= limit) return 0;
    // With a limit of 10000 and p at 8192, only 1808 samples are added.
    const std::uint64_t m = std::min({limit - p, kBgChunk, most});
    for (std::size_t c = 0; c < fifo.size(); ++c)
        for (std::uint64_t i = 0; i < m; ++i) fifo[c].push_back(num::clamp(bg_value(c, p + i), -1.0f, 1.0f));
    return m;
}

util::Result<void> AudioPipe::write_packets() {
    while (avcodec_receive_packet(encoder.get(), out_packet.get()) >= 0) {
        out_packet->stream_index = stream_index;
        // The encoder's timestamps count samples, 1/rate each, while the muxer expects the
        // stream's time base. At 48000 Hz and a time base of 1/1000, timestamp 1024 becomes 21.
        av_packet_rescale_ts(out_packet.get(), AVRational{1, static_cast<int>(rate)}, time_base);
        if (!out_packet->data || out_packet->size <= 0) {
            av_packet_unref(out_packet.get());
            return util::fail("writing audio packet");
        }
        // Takes the packet's contents, leaving it blank for the next one.
        if (int rc = av_interleaved_write_frame(output, out_packet.get()); rc < 0)
            return ff::fail(rc, "writing audio packet");
    }
    return {};
}

util::Result<void> AudioPipe::finish() {
    // encode_fifo may already have finished at the limit before pump or pump_bg calls this again;
    // the early return keeps the encoder from being flushed twice.
    if (done) return {};
    if (int rc = avcodec_send_frame(encoder.get(), nullptr); rc < 0) return ff::fail(rc, "encoding AAC");
    TRY_VOID(write_packets());
    done = true;
    return {};
}

util::Result<void> AudioPipe::encode_fifo(bool final) {
    if (done || fifo.empty()) return {};
    std::size_t frame_size = encoder->frame_size > 0 ? static_cast<std::size_t>(encoder->frame_size) : 1024;
    while (true) {
        const std::size_t available = fifo[0].size();
        if (available < frame_size) {
            // Without final, a partial frame stays in the FIFO for the next call. With it, the
            // remainder goes out as one shorter frame, and the next round finds the FIFO empty and
            // returns.
            if (!final || available == 0) return {};
            frame_size = available;
        }
        // Cuts the last frame at the limit: with a limit of 2500 and frames of 1024, two full
        // frames leave room for 452 samples.
        const std::uint64_t room = limit > samples_sent ? limit - samples_sent : 0;
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(frame_size, room));
        if (n == 0) return finish();

        ff::Frame out = ff::alloc_frame();
        out->nb_samples = static_cast<int>(n);
        out->format = AV_SAMPLE_FMT_FLTP;
        out->sample_rate = static_cast<int>(rate);
        if (int rc = av_channel_layout_copy(&out->ch_layout, &layout.get()); rc < 0)
            return ff::fail(rc, "encoding AAC");
        if (int rc = av_frame_get_buffer(out.get(), 0); rc < 0) return ff::fail(rc, "encoding AAC");
        for (std::size_t c = 0; c < fifo.size(); ++c) {
            std::memcpy(out->extended_data[c], fifo[c].data(), n * sizeof(float));
            fifo[c].erase(fifo[c].begin(), fifo[c].begin() + static_cast<std::ptrdiff_t>(n));
        }
        out->pts = static_cast<std::int64_t>(samples_sent);
        samples_sent += n;

        if (int rc = avcodec_send_frame(encoder.get(), out.get()); rc < 0) return ff::fail(rc, "encoding AAC");
        TRY_VOID(write_packets());
        if (samples_sent >= limit) return finish();
    }
}

util::Result<void> AudioPipe::drain_decoder() {
    while (!done) {
        if (avcodec_receive_frame(main_audio->decoder.get(), frame.get()) < 0) break;
        if (frame->nb_samples > 0) {
            for (auto& v : resampled) v.clear();
            // A frame without a layout is taken in the decoder's (inside convert).
            auto converted = main_audio->resampler.convert(*frame, resampled);
            av_frame_unref(frame.get());
            if (!converted) return util::fail(std::move(converted).error().context("resampling audio"));
            fifo_push(resampled, resampled.empty() ? 0 : resampled[0].size());
            TRY_VOID(encode_fifo(false));
        } else {
            av_frame_unref(frame.get());
        }
    }
    return {};
}

util::Result<void> AudioPipe::pump(AVFormatContext* main_input) {
    if (done) return {};
    // The silence before a late-starting song goes out a chunk at a time, so
    // the audio still keeps pace with the video.
    if (lead_silence > 0) {
        const std::uint64_t m = push_bg_chunk(next_position(), lead_silence);
        // Nothing added means the limit is already reached, so the rest of the silence is dropped
        // instead of being tried again on each call.
        lead_silence = m == 0 ? 0 : lead_silence - m;
        return encode_fifo(false);
    }
    const int rc = av_read_frame(main_input, in_packet.get());
    if (rc >= 0) {
        // An empty packet would put the decoder into draining mid-stream.
        if (in_packet->stream_index != main_audio->stream_index || in_packet->size <= 0) {
            av_packet_unref(in_packet.get());
            return {};
        }
        const int sent = avcodec_send_packet(main_audio->decoder.get(), in_packet.get());
        av_packet_unref(in_packet.get());
        if (sent < 0) return ff::fail(sent, "decoding audio");
        return drain_decoder();
    }
    if (rc != AVERROR_EOF) return ff::fail(rc, "reading audio packet");

    // End of the main audio: decoder, resampler, background tail, encoder.
    avcodec_send_packet(main_audio->decoder.get(), nullptr);
    TRY_VOID(drain_decoder());
    while (!done) {
        for (auto& v : resampled) v.clear();
        const std::size_t got = TRY_CTX(main_audio->resampler.flush(resampled, 1024), "flushing resampler");
        if (got == 0) break;
        fifo_push(resampled, got);
        TRY_VOID(encode_fifo(false));
        if (main_audio->resampler.delay() <= 0) break;
    }
    // A looped background would never end without a limit, so the tail is added only when there is
    // one; otherwise the output ends with the main audio.
    if (limit != UINT64_MAX) {
        while (!done) {
            const std::uint64_t p = next_position();
            if (p >= limit || !bg_continues(p)) break;
            push_bg_chunk(p);
            TRY_VOID(encode_fifo(false));
        }
    }
    TRY_VOID(encode_fifo(true));
    return finish();
}

util::Result<void> AudioPipe::pump_bg() {
    if (done) return {};
    const std::uint64_t p = next_position();
    if (p < limit && bg_continues(p)) {
        push_bg_chunk(p);
        return encode_fifo(false);
    }
    TRY_VOID(encode_fifo(true));
    return finish();
}

}  // namespace mux

