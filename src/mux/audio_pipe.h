// The audio side of one mux: the main audio streamed through its decoder and
// resampler, the background sound mixed in from memory, and the AAC encoder
// fed in whole frames until the video's length is reached.
//
// Positions count output samples per channel from the start of the exported
// range; the background sound always starts with the output.
#pragma once

#include <cstdint>
#include <optional>

#include "mux/channel_layout.h"
#include "mux/resampler.h"
#include "util/result.h"

namespace mux {

struct MainAudio {
    ff::Codec decoder;
    Resampler resampler;
    int stream_index = -1;
    // Given to decoded frames that carry no layout.
    Layout layout;
};

struct BgMix {
    // The whole sound at the output layout and rate, cut to the pipe's limit.
    Planar samples;
    float volume = 1.0f;  // 0..1, bounded by the caller
    bool looped = false;
};

// Background chunks are at most this many samples per channel.
inline constexpr std::uint64_t kBgChunk = 8192;

struct AudioPipe {
    std::optional<MainAudio> main_audio;
    std::optional<BgMix> bg_mix;
    ff::Codec encoder;
    // Resampled samples waiting to be encoded, one vector per output channel.
    Planar fifo;
    Layout layout;
    // Where finished packets go; owned by the caller and outliving the pipe.
    AVFormatContext* output = nullptr;
    int stream_index = -1;
    AVRational time_base{1, 1};
    std::uint32_t rate = 0;
    // Samples per channel handed to the encoder; also the next frame's timestamp.
    std::uint64_t samples_sent = 0;
    // Leading main-audio samples per channel still to discard.
    std::uint64_t skip = 0;
    // Silence per channel still to put before the main audio, where the song's
    // own timeline starts its sound after the exported range begins.
    std::uint64_t lead_silence = 0;
    // Most samples per channel to encode; UINT64_MAX means no limit.
    std::uint64_t limit = UINT64_MAX;
    // The encoder has been flushed; nothing more is encoded.
    bool done = false;

    // Reads and decodes one packet of the main audio; at its end flushes the
    // decoder and resampler, adds the background tail and flushes the encoder.
    util::Result<void> pump(AVFormatContext* main_input);
    // Without main audio: feeds one chunk of background sound, or finishes.
    util::Result<void> pump_bg();

    util::Result<void> drain_decoder();
    // Appends n resampled main-audio samples per channel after the skip,
    // mixing the background sound in.
    void fifo_push(const Planar& samples, std::size_t n);
    // Appends up to `most` (at most kBgChunk) samples per channel of
    // background sound alone, starting at output position p; returns how many.
    std::uint64_t push_bg_chunk(std::uint64_t p, std::uint64_t most = kBgChunk);
    util::Result<void> encode_fifo(bool final);
    util::Result<void> write_packets();
    util::Result<void> finish();

    // Output position of the next sample appended to the FIFO.
    std::uint64_t next_position() const;
    // The background sound has more to give at position p (or loops).
    bool bg_continues(std::uint64_t p) const;
    // The background value (volume applied) for output channel c at position pos.
    float bg_value(std::size_t c, std::uint64_t pos) const;

    // Scratch objects reused from packet to packet.
    ff::Packet in_packet = ff::alloc_packet();   // main audio
    ff::Packet out_packet = ff::alloc_packet();  // encoder
    ff::Frame frame = ff::alloc_frame();
    Planar resampled;
};

}  // namespace mux
