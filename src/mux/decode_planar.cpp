/*
 * Decodes one stream of a file, the resampler appending to vectors that already hold the leading
 * silence. At end of file the decoder is drained before the resampler is flushed, because its last
 * frames still have to pass through the resampler. When the cap stops reading early, both steps
 * are skipped and only the surplus is cut.
 */
#include "mux/decode_planar.h"

#include <algorithm>

#include "mux/audio_source.h"
#include "util/numeric.h"
#include "util/sound_start.h"

namespace mux {
namespace {

// Takes every frame the decoder has ready and appends it resampled.
util::Result<void> drain(AVCodecContext* decoder, AVFrame* frame, Resampler& resampler, Planar& out) {
    // Any negative code ends the loop, including the usual "needs more input" and "fully drained".
    while (avcodec_receive_frame(decoder, frame) >= 0) {
        auto done = resampler.convert(*frame, out);
        av_frame_unref(frame);
        if (!done) return util::fail(std::move(done).error().context("resampling audio"));
    }
    return {};
}

}  // namespace

util::Result<Planar> decode_planar(const std::filesystem::path& path, int rate, const Layout& layout,
                                   std::optional<std::uint64_t> max_samples) {
    AudioSource src = TRY(audio_params(path));
    auto resampler = TRY_CTX(Resampler::create(src.layout, src.decoder->sample_fmt, src.decoder->sample_rate,
                                               layout, rate),
                             "creating resampler");

    const std::uint64_t max = max_samples.value_or(UINT64_MAX);
    // A sound whose own timeline starts late begins with that silence, as it
    // plays (and loops) in the editor.
    const auto lead = std::min(num::round_to<std::uint64_t>(ff::sound_start_seconds(path) * rate), max);
    // At least one channel, so out[0] exists for the size checks.
    Planar out(static_cast<std::size_t>(layout.channels() < 1 ? 1 : layout.channels()),
               std::vector<float>(static_cast<std::size_t>(lead), 0.0f));
    ff::Packet packet = ff::alloc_packet();
    ff::Frame frame = ff::alloc_frame();
    bool at_end = false;
    while (out[0].size() < max) {
        const int rc = av_read_frame(src.input.get(), packet.get());
        if (rc == AVERROR_EOF) {
            at_end = true;
            break;
        }
        if (rc < 0) return ff::fail(rc, "reading audio packet");
        // An empty packet would put the decoder into draining mid-stream.
        if (packet->stream_index != src.stream_index || packet->size <= 0) {
            av_packet_unref(packet.get());
            continue;
        }
        const int sent = avcodec_send_packet(src.decoder.get(), packet.get());
        av_packet_unref(packet.get());
        if (sent < 0) return ff::fail(sent, "decoding audio");
        // Emptying the decoder after each packet keeps the next send from being turned away
        // because output is still waiting.
        TRY_VOID(drain(src.decoder.get(), frame.get(), resampler, out));
    }

    if (at_end) {
        // A null packet starts draining, which makes the decoder give up the frames it still holds
        // back.
        avcodec_send_packet(src.decoder.get(), nullptr);
        TRY_VOID(drain(src.decoder.get(), frame.get(), resampler, out));
        while (true) {
            const std::size_t got = TRY_CTX(resampler.flush(out, 1024), "flushing resampler");
            if (got == 0 || resampler.delay() <= 0) break;
        }
        if (!max_samples) return out;
    }
    // Whole frames are appended, so the cap can be overshot: with max 48000, 47600 samples plus a
    // frame of 1024 give 48624, cut back to 48000.
    for (auto& v : out)
        if (v.size() > max) v.resize(static_cast<std::size_t>(max));
    return out;
}

}  // namespace mux
