/*
 * Writes a new container by copying the video packets unchanged and encoding one audio track
 * beside them. Both public overloads lead to mux_files, which prepares the inputs, the encoder and
 * the decoded background before it opens the output. One loop then feeds either copy_video_packet
 * or the AudioPipe, whichever is behind in time. The order is fixed by FFmpeg: streams are added
 * before the header, their final time bases are read after it, and the trailer comes once both
 * sides have ended.
 */
#include "mux/mux_audio.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdint>
#include <memory>

#include "mux/aac_format.h"
#include "mux/audio_pipe.h"
#include "mux/audio_source.h"
#include "mux/decode_planar.h"
#include "util/fd_io.h"
#include "util/numeric.h"
#include "util/sound_start.h"

namespace mux {
namespace {

constexpr std::int64_t kAacBitRate = 192000;

// `stream` is borrowed from the context that `input` owns, so it must not be used after `input` is
// gone.
struct VideoInput {
    ff::Input input;
    AVStream* stream = nullptr;
};

// A file to read or write: its descriptor when the caller holds one (the
// path is then only shown), else its path.
struct FileRef {
    std::filesystem::path path;
    // Negative means no descriptor, and the file is then opened by its path.
    int fd = -1;
};

// The descriptor of `file`, opened with `flags` when it has none yet.
util::Result<util::UniqueFd> descriptor_of(const FileRef& file, int flags) {
    // A held descriptor is duplicated, so the result has its own lifetime and the caller's stays
    // open. `flags` then has no effect: O_TRUNC empties only a file opened by path, which is why a
    // held output must already be empty.
    util::UniqueFd fd(file.fd >= 0 ? ::fcntl(file.fd, F_DUPFD_CLOEXEC, 0)
                                   : ::open(file.path.c_str(), flags | O_CLOEXEC, 0666));
    if (fd.get() < 0) return util::fail(ff::error(AVERROR(errno)));
    return fd;
}

util::Result<VideoInput> open_video(const FileRef& file) {
    const std::string shown = file.path.string();
    util::UniqueFd fd = TRY_CTX(descriptor_of(file, O_RDONLY), "opening video " + shown);
    AVIOContext* io = TRY_CTX(ff::open_fd_file_reader(std::move(fd)), "opening video " + shown);
    AVFormatContext* raw = avformat_alloc_context();
    // No context holds the reader yet, so it has to be closed by hand here.
    if (raw == nullptr) {
        ff::close_fd_io(io);
        return ff::fail(AVERROR(ENOMEM), "opening video " + shown);
    }
    raw->pb = io;
    // Marks the reader as supplied from outside, so FFmpeg does not close it along with the
    // context. It reads through `pb`, which is why the open call below gets no URL.
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure FFmpeg frees the context but not a reader it was given.
    if (int rc = avformat_open_input(&raw, nullptr, nullptr, nullptr); rc < 0) {
        ff::close_fd_io(io);
        return ff::fail(rc, "opening video " + shown);
    }
    VideoInput v{ff::Input(raw)};
    if (int rc = avformat_find_stream_info(raw, nullptr); rc < 0) return ff::fail(rc, "opening video " + shown);
    // The two -1 values ask for no particular stream and no related one, leaving the choice to
    // FFmpeg when there are several video streams.
    const int index = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return util::fail("no video stream in " + shown);
    v.stream = raw->streams[index];
    return v;
}

// Seconds: the stream's own duration, else the container's, else 0 (unknown).
double video_duration(const AVFormatContext& input, const AVStream& stream) {
    // Stream durations count in the stream's time base: 900000 at 1/90000 is 10 seconds. The
    // container's count in microseconds, so there 10000000 is 10 seconds.
    if (stream.duration > 0 && stream.duration != AV_NOPTS_VALUE)
        return av_q2d(stream.time_base) * static_cast<double>(stream.duration);
    if (input.duration > 0 && input.duration != AV_NOPTS_VALUE) return static_cast<double>(input.duration) / 1e6;
    return 0.0;
}

util::Result<ff::Codec> open_aac_encoder(int rate, const Layout& layout, bool global_header) {
    // FFmpeg's own encoder is asked for by name first, because a lookup by codec id may return a
    // different AAC encoder that does not take planar float input.
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return util::fail("no AAC encoder in this FFmpeg build");
    ff::Codec enc(avcodec_alloc_context3(codec));
    if (!enc) return ff::fail(AVERROR(ENOMEM), "opening AAC encoder");
    enc->sample_rate = rate;
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    if (int rc = av_channel_layout_copy(&enc->ch_layout, &layout.get()); rc < 0)
        return ff::fail(rc, "opening AAC encoder");
    enc->bit_rate = kAacBitRate;
    // With a base of 1/rate, a timestamp is simply a sample count.
    enc->time_base = AVRational{1, rate};
    // Must be set before the encoder is opened, since that is when the codec configuration is
    // generated. Formats such as MP4 store it once in the header instead of in the packets.
    if (global_header) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int rc = avcodec_open2(enc.get(), codec, nullptr); rc < 0) return ff::fail(rc, "opening AAC encoder");
    return enc;
}

// The output context owns the returned stream, so it is never freed separately.
util::Result<AVStream*> add_stream(AVFormatContext* output) {
    AVStream* s = avformat_new_stream(output, nullptr);
    if (!s) return util::fail(ff::error(AVERROR(ENOMEM)));
    return s;
}

// Copies the next packet of the video stream (others are dropped) and
// advances `v`, the video time in seconds. Returns false at the end.
util::Result<bool> copy_video_packet(const VideoInput& video, AVFormatContext* output, AVRational out_base,
                                     AVPacket* packet, double& v) {
    while (true) {
        const int rc = av_read_frame(video.input.get(), packet);
        if (rc == AVERROR_EOF) return false;
        if (rc < 0) return ff::fail(rc, "reading video packet");
        if (packet->stream_index != video.stream->index) {
            av_packet_unref(packet);
            continue;
        }
        // The decode time comes first because it rises in file order, while presentation times
        // jump back and forth with B-frames. A packet with neither leaves `v` as it was.
        const std::int64_t ts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
        if (ts != AV_NOPTS_VALUE) v = av_q2d(video.stream->time_base) * static_cast<double>(ts);
        // Has to follow the computation of `v`, which needs the input's time base. For example, 30
        // at 1/30 gives v = 1.0 and becomes 15360 at 1/15360.
        av_packet_rescale_ts(packet, video.stream->time_base, out_base);
        // The video stream is the first one mux_files adds, so its output index is 0.
        packet->stream_index = 0;
        packet->pos = -1;
        if (!packet->data || packet->size <= 0) {
            av_packet_unref(packet);
            return util::fail("writing video packet");
        }
        // This call takes over the packet's data and leaves the packet blank even on failure, so
        // no unref is needed before reusing it.
        if (int w = av_interleaved_write_frame(output, packet); w < 0) return ff::fail(w, "writing video packet");
        return true;
    }
}

util::Result<void> mux_files(const FileRef& video_file, const std::optional<std::filesystem::path>& main_path,
                             const std::optional<BgSound>& background, const FileRef& out_file,
                             double start_offset, const std::filesystem::path& named_like) {
    if (!main_path && !background) return util::fail("mux_audio needs at least one audio source");
    const std::filesystem::path& out_path = out_file.path;

    VideoInput video = TRY(open_video(video_file));
    const double duration = video_duration(*video.input, *video.stream);

    std::optional<AudioSource> main;
    if (main_path) main = TRY(audio_params(*main_path));

    // The file itself is only created once everything before the header has
    // succeeded, so an early failure leaves an existing output alone.
    AVFormatContext* raw_out = nullptr;
    if (int rc = ff::alloc_output(&raw_out, out_path, named_like); rc < 0 || !raw_out)
        return ff::fail(rc < 0 ? rc : AVERROR(ENOMEM), "creating output " + out_path.string());
    ff::Output output(raw_out);

    AVStream* out_video = TRY(add_stream(output.get()));
    if (int rc = avcodec_parameters_copy(out_video->codecpar, video.stream->codecpar); rc < 0)
        return util::fail(ff::error(rc));
    // The tag belongs to the input's container and may not be valid in the output's; 0 lets the
    // muxer choose one.
    out_video->codecpar->codec_tag = 0;

    int source_rate = 0;
    Layout source_layout;
    if (main) {
        source_rate = main->decoder->sample_rate;
        source_layout = main->layout;
    } else {
        // Opened only to learn the rate and layout; decode_planar opens the file again to read it.
        const AudioSource probe = TRY(audio_params(background->path));
        source_rate = probe.decoder->sample_rate;
        source_layout = probe.layout;
    }
    const int rate = aac_rate(source_rate);
    const Layout layout = aac_layout(source_layout);

    ff::Codec encoder =
        TRY(open_aac_encoder(rate, layout, (output->oformat->flags & AVFMT_GLOBALHEADER) != 0));
    AVStream* out_audio = TRY(add_stream(output.get()));
    // Done after the encoder is open, so the codec configuration it generated reaches the header.
    if (int rc = avcodec_parameters_from_context(out_audio->codecpar, encoder.get()); rc < 0)
        return util::fail(ff::error(rc));
    const int audio_index = out_audio->index;

    std::optional<MainAudio> main_audio;
    if (main) {
        auto resampler = TRY_CTX(Resampler::create(main->layout, main->decoder->sample_fmt,
                                                   main->decoder->sample_rate, layout, rate),
                                 "creating audio resampler");
        // Only the decoder moves out. `main` keeps the input that the loop below reads from, and
        // it still tests true there.
        main_audio = MainAudio{std::move(main->decoder), std::move(resampler), main->stream_index, main->layout};
    }

    // The background sound is decoded before the output file is opened, so
    // that a sound that cannot be read does not leave a broken file behind.
    std::uint64_t limit = duration > 0 ? num::round_to<std::uint64_t>(duration * rate) : UINT64_MAX;
    Planar bg_samples;
    if (background) {
        std::optional<std::uint64_t> max;
        if (limit != UINT64_MAX) max = limit;
        bg_samples = TRY_CTX(decode_planar(background->path, rate, layout, max),
                             "decoding background sound " + background->path.string());
    }

    if (!(output->oformat->flags & AVFMT_NOFILE)) {
        util::UniqueFd fd =
            TRY_CTX(descriptor_of(out_file, O_RDWR | O_CREAT | O_TRUNC), "creating output " + out_path.string());
        TRY_VOID(ff::write_to_fd(output.get(), std::move(fd)));
    }
    AVDictionary* raw_opts = nullptr;
    // Writing the header removes the options it used and leaves the others in the dictionary, so
    // it is freed on both paths below.
    av_dict_set(&raw_opts, "movflags", "+faststart", 0);
    if (int rc = avformat_write_header(output.get(), &raw_opts); rc < 0) {
        av_dict_free(&raw_opts);
        return ff::fail(rc, "writing output header");
    }
    av_dict_free(&raw_opts);

    if (output->nb_streams < 1) return util::fail("video output stream vanished");
    if (output->nb_streams <= static_cast<unsigned>(audio_index)) return util::fail("audio output stream vanished");
    // Writing the header may replace a stream's time base, so a value read earlier could give
    // wrong timestamps.
    const AVRational video_base = output->streams[0]->time_base;

    AudioPipe pipe;
    pipe.output = output.get();
    pipe.stream_index = audio_index;
    pipe.time_base = output->streams[audio_index]->time_base;
    pipe.rate = static_cast<std::uint32_t>(rate);
    pipe.layout = layout;
    // The song's sound sits where its own timeline puts it, as the editor
    // played it while the lyrics were timed: a late start is silence first.
    const std::uint64_t start = start_offset > 0 ? num::round_to<std::uint64_t>(start_offset * rate) : 0;
    const std::uint64_t sound_start =
        main_path ? num::round_to<std::uint64_t>(ff::sound_start_seconds(*main_path) * rate) : 0;
    // At most one of the two is nonzero. At 48000 with a sound starting at 0.5 s, an offset of 10
    // s skips 480000 - 24000 = 456000 samples, while an offset of 0 gives 24000 samples of lead
    // silence.
    pipe.skip = start > sound_start ? start - sound_start : 0;
    pipe.lead_silence = sound_start > start ? sound_start - start : 0;

    if (background) {
        // With neither a video length nor main audio, the background's own length sets the end,
        // even for a looped sound. It has to be read before the samples are moved away on the next
        // line.
        if (limit == UINT64_MAX && !main) limit = bg_samples.empty() ? 0 : bg_samples[0].size();
        pipe.bg_mix = BgMix{std::move(bg_samples), background->volume, background->looped};
    }
    pipe.limit = limit;
    pipe.main_audio = std::move(main_audio);
    pipe.encoder = std::move(encoder);
    pipe.fifo.assign(static_cast<std::size_t>(layout.channels() < 1 ? 1 : layout.channels()), {});

    // Interleave by time: the video leads while it is not ahead of the audio.
    ff::Packet packet = ff::alloc_packet();
    bool video_left = true;
    double v = 0.0;
    while (video_left || !pipe.done) {
        const double audio_time = static_cast<double>(pipe.samples_sent) / rate;
        // On a tie the video goes first, as at the start when both are 0. With 48000 samples sent
        // at 48000, the audio stands at 1.0: a video time of 0.96 copies a packet, 1.04 pumps
        // audio. Once one side has ended, the other runs on without comparison.
        if (video_left && (pipe.done || v <= audio_time)) {
            video_left = TRY(copy_video_packet(video, output.get(), video_base, packet.get(), v));
        } else if (main) {
            TRY_VOID(pipe.pump(main->input.get()));
        } else {
            TRY_VOID(pipe.pump_bg());
        }
    }

    // Writes out packets still queued for interleaving before the index, so nothing may be sent
    // after it.
    if (int rc = av_write_trailer(output.get()); rc < 0) return ff::fail(rc, "finalizing output");
    if (int rc = ff::finish_fd_output(output.get()); rc < 0) return ff::fail(rc, "finalizing output");
    return {};
}

}  // namespace

util::Result<void> mux_audio(const std::filesystem::path& video_path,
                             const std::optional<std::filesystem::path>& main_path,
                             const std::optional<BgSound>& background, const std::filesystem::path& out_path,
                             double start_offset, const std::filesystem::path& named_like) {
    return mux_files(FileRef{video_path}, main_path, background, FileRef{out_path}, start_offset, named_like);
}

util::Result<void> mux_audio(int video, const std::optional<std::filesystem::path>& main_audio,
                             const std::optional<BgSound>& background, int out, double start_offset,
                             const std::filesystem::path& named_like) {
    // A negative number would read as "no descriptor" in FileRef, and `named_like` would be opened
    // by path instead, truncating it on the output side.
    if (video < 0 || out < 0) return ff::fail(AVERROR(EBADF), "muxing audio");
    return mux_files(FileRef{named_like, video}, main_audio, background, FileRef{named_like, out}, start_offset,
                     named_like);
}

}  // namespace mux
