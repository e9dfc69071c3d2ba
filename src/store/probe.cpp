#include "store/probe.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include "backdrop/decoder_memory.h"
#include "scene/image_cache.h"
#include "store/video_measure.h"
#include "util/ffmpeg.h"
#include "util/ffmpeg_quiet.h"
#include "util/media_input.h"
#include "util/memory_budget.h"
#include "util/numeric.h"
#include "util/picture_header.h"
#include "util/reader_process.h"
#include "util/sound_start.h"

namespace store {

namespace {


// The declared duration in seconds, or 0 when the container declares none
// (AV_NOPTS_VALUE is negative).
double declared_seconds(const AVFormatContext& fmt) {
    return fmt.duration > 0 ? static_cast<double>(fmt.duration) / AV_TIME_BASE : 0.0;
}

// The lowest bit rate a song is coded at: below it, a declared duration is
// longer than any real file of that size plays.
constexpr double kLowestBitsPerSecond = 2000;

// The longest duration the file can carry: its size at the lowest bit rate,
// or at half the bit rate its streams declare (room for variable rates).
double most_seconds_held(const AVFormatContext& fmt, const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return INFINITY;
    const double bits = static_cast<double>(size) * 8;
    std::int64_t rate = 0;
    for (unsigned i = 0; i < fmt.nb_streams; ++i) rate += num::max<std::int64_t>(fmt.streams[i]->codecpar->bit_rate, 0);
    return rate > 0 ? num::min(bits / kLowestBitsPerSecond, bits * 2 / static_cast<double>(rate))
                    : bits / kLowestBitsPerSecond;
}

// The seconds of the best audio stream's packets, read through without
// decoding; none when a packet does not tell its length.
std::optional<double> packet_seconds(AVFormatContext& fmt) {
    const int index = av_find_best_stream(&fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) return std::nullopt;
    const double tick = av_q2d(fmt.streams[index]->time_base);
    ff::Packet packet(av_packet_alloc());
    if (!packet) return std::nullopt;
    double seconds = 0;
    bool every_length_known = true;
    while (every_length_known && av_read_frame(&fmt, packet.get()) >= 0) {
        if (packet->stream_index == index) {
            if (packet->duration > 0) seconds += static_cast<double>(packet->duration) * tick;
            else every_length_known = false;
        }
        av_packet_unref(packet.get());
    }
    if (!every_length_known || !(seconds > 0)) return std::nullopt;
    return seconds;
}

// FFmpeg reads a still picture with one of its image readers: one per format
// ("png_pipe", "jpeg_pipe", …) or the picture-file reader "image2". An
// animated GIF has a reader of its own and plays as a clip.
bool read_as_picture(const AVFormatContext& fmt) {
    if (!fmt.iformat || !fmt.iformat->name) return false;
    const std::string_view name = fmt.iformat->name;
    return name == "image2" || name.ends_with("_pipe");
}


// Bytes of an RGBA picture of a `w` x `h` one scaled to cover 1920 x 1080
// (never enlarged; sides even), as the measuring decoder makes it.
std::uint64_t covering_bytes(std::uint32_t w, std::uint32_t h) {
    const double s = num::min(num::max(1920.0 / w, 1080.0 / h), 1.0);
    const auto side = [s](std::uint32_t v) { return num::max(num::round_to<std::uint64_t>(s * v), std::uint64_t{2}) & ~std::uint64_t{1}; };
    return 4 * side(w) * side(h);
}

// What probe_video finds in the measuring process.
struct Measured {
    VideoProbe probe;
    backdrop::DecoderCheck check;
};

// probe_video's reading and decoding, in this process.
util::Result<Measured> measure_video(const std::filesystem::path& path) {
    const ff::Input fmt = TRY(ff::open_media_input(path, ff::MediaUse::Picture));
    const AVCodec* codec = nullptr;
    const int index = ff::find_used_stream(*fmt, AVMEDIA_TYPE_VIDEO, &codec);
    if (index == AVERROR_STREAM_NOT_FOUND) return util::fail("no video stream");
    if (index < 0) return util::fail(ff::error(index));
    // A file named like a picture but holding none (or one past the size
    // limit) opens with a stream of no size; taking it would store a
    // backdrop that can never be drawn.
    const AVCodecParameters& par = *fmt->streams[index]->codecpar;
    TRY_VOID(ff::check_picture_size(path, par.width, par.height));
    if (!codec) return util::fail(ff::error(AVERROR_DECODER_NOT_FOUND));

    ff::Codec dec(avcodec_alloc_context3(codec));
    if (!dec) return util::fail(ff::error(AVERROR(ENOMEM)));
    int rc = ff::stream_to_decoder(*dec, *fmt->streams[index]);
    if (rc < 0) return util::fail(ff::error(rc));
    ff::limit_picture_size(*dec);
    rc = avcodec_open2(dec.get(), codec, nullptr);
    if (rc < 0) return util::fail(ff::error(rc));
    TRY_VOID(ff::check_picture_size(path, dec->width, dec->height));
    const bool still = read_as_picture(*fmt);
    // A backdrop whose decoder alone would leave an export no room to draw
    // it within its memory budget is refused now, not at every export.
    Measured measured;
    TRY_VOID(backdrop::check_decoder_memory(
        path, still,
        [still](std::uint64_t drawn_bytes) {
            return util::backdrop_decoder_allowance(!still, drawn_bytes, still ? 1 : scene::kPremultipliedEntries);
        },
        &measured.check));
    measured.probe = VideoProbe{declared_seconds(*fmt), num::sat_int<std::uint32_t>(dec->width),
                                num::sat_int<std::uint32_t>(dec->height), still};
    return measured;
}

// A measurement as the measuring process writes it: "ok" and its figures, or
// "error" and the message.
std::string measured_text(const util::Result<Measured>& m) {
    if (!m) return "error\n" + m.error().full();
    const Measured& v = *m;
    return "ok\n" + num::shortest(v.probe.duration_sec) + "\n" + std::to_string(v.probe.width) + "\n" +
           std::to_string(v.probe.height) + "\n" + (v.probe.still ? "1" : "0") + "\n" +
           std::to_string(v.check.width) + "\n" + std::to_string(v.check.height) + "\n" +
           std::to_string(v.check.allowance) + "\n";
}

std::optional<util::Result<Measured>> read_measured(const std::string& text) {
    if (text.starts_with("error\n")) return util::Result<Measured>(util::fail(text.substr(6)));
    std::istringstream in(text);
    std::string word;
    Measured m;
    int still = 0;
    if (!(in >> word) || word != "ok" ||
        !(in >> m.probe.duration_sec >> m.probe.width >> m.probe.height >> still >> m.check.width >>
          m.check.height >> m.check.allowance))
        return std::nullopt;
    m.probe.still = still != 0;
    return util::Result<Measured>(std::move(m));
}

}  // namespace

std::string measure_video_answer(const std::filesystem::path& path) { return measured_text(measure_video(path)); }

util::Result<VideoProbe> probe_video(const std::filesystem::path& path) {
    // What no export could hold is refused from the header, before a pixel
    // is decoded: the picture in its own samples, and the four scaled to
    // cover 1920 x 1080 that the measure holds besides.
    // (One past the size limit is told as such by the reading below.)
    const std::uint64_t most = util::backdrop_decoder_allowance(false, 0, 0);
    if (const auto declared = util::declared_picture_size(path);
        declared && declared->bytes_per_pixel > 0 && ff::picture_fits(declared->width, declared->height)) {
        const std::uint64_t bytes = std::uint64_t{declared->width} * declared->height * declared->bytes_per_pixel +
                                    4 * covering_bytes(declared->width, declared->height);
        if (bytes > most)
            return util::fail(backdrop::decoder_memory_refusal({declared->width, declared->height, most}, true,
                                                               bytes, true));
    }
    // The reading and decoding run apart, in a process that cannot take more
    // than any backdrop's decoder may and whose peak is read: decoders take
    // and free work buffers inside one call, and the stream info decodes a
    // first picture with FFmpeg's own allocator, where no count here sees them.
    const auto run = TRY(util::read_apart("video", {path.string()}, most, backdrop::kMeasureDeadline));
    const auto declared = util::declared_picture_size(path);
    backdrop::DecoderCheck told{declared ? declared->width : 0, declared ? declared->height : 0, most};
    if (run.end == util::ChildEnd::OutOfTime)
        return util::fail("reading it took longer than " + std::to_string(backdrop::kMeasureDeadline.count() / 1000) + " s");
    auto measured = run.end == util::ChildEnd::Answered ? read_measured(run.answer) : std::nullopt;
    if (!measured) {
        // Ended without a word: its allocations were refused at the cap
        // (some libraries end the process then), or it crashed.
        if (run.peak_growth >= most / 10 * 9) return util::fail(backdrop::decoder_memory_refusal(told, true, most, true));
        return util::fail("no picture could be decoded from it: it is damaged or cut short");
    }
    if (!*measured) {
        // Out of memory at the cap shows as a decoding error of FFmpeg's.
        if (run.peak_growth >= most / 10 * 9) return util::fail(backdrop::decoder_memory_refusal(told, true, most, true));
        return util::fail(std::move(measured->error()));
    }
    const Measured& m = **measured;
    if (run.peak_growth > m.check.allowance)
        return util::fail(backdrop::decoder_memory_refusal(m.check, m.probe.still, run.peak_growth, false));
    return m.probe;
}

util::Result<double> probe_duration(const std::filesystem::path& path) {
    const ff::Input fmt = TRY(ff::open_media_input(path, ff::MediaUse::Sound));
    if (fmt->duration <= 0) return util::fail("no duration in container");
    // Without a stated length (an MP3 without its Xing header, raw AAC) FFmpeg
    // guesses one from the bit rate, which a variable rate puts off by any
    // amount: the export then cut the song short or ran on in silence.
    if (fmt->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE) {
        if (auto measured = packet_seconds(*fmt)) return *measured;
        return decoded_audio_seconds(path);
    }
    const double declared = declared_seconds(*fmt);
    if (declared <= most_seconds_held(*fmt, path)) return declared;
    // A measured length counts the silence the file's timeline puts first, as
    // the declared one does.
    return ff::sound_start_seconds(path) + TRY(decoded_audio_seconds(path));
}

util::Result<double> probe_sound(const std::filesystem::path& path, std::string_view shown) {
    // A folder or a pipe is named as such, not as a damaged song.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
        return util::fail("no sound could be read from " + std::string(shown) + ": not a regular file");
    const ff::QuietLog quiet;
    const auto seconds = probe_duration(path);
    const auto input = ff::open_media_input(path, ff::MediaUse::Sound);
    const bool has_audio =
        input && av_find_best_stream(input->get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    if (seconds && *seconds > 0 && has_audio) return *seconds;
    return util::fail("no sound could be read from " + std::string(shown) + ": it is damaged or not an audio file");
}

util::Result<double> decoded_audio_seconds(const std::filesystem::path& path) {
    const ff::Input fmt = TRY(ff::open_media_input(path, ff::MediaUse::Sound));
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index == AVERROR_STREAM_NOT_FOUND) return util::fail("no audio stream");
    if (index < 0) return util::fail(ff::error(index));
    if (!codec) return util::fail(ff::error(AVERROR_DECODER_NOT_FOUND));
    ff::Codec dec(avcodec_alloc_context3(codec));
    ff::Packet packet(av_packet_alloc());
    ff::Frame frame(av_frame_alloc());
    if (!dec || !packet || !frame) return util::fail(ff::error(AVERROR(ENOMEM)));
    int rc = ff::stream_to_decoder(*dec, *fmt->streams[index]);
    if (rc < 0) return util::fail(ff::error(rc));
    rc = avcodec_open2(dec.get(), codec, nullptr);
    if (rc < 0) return util::fail(ff::error(rc));

    double seconds = 0;
    const auto drain = [&] {
        while (avcodec_receive_frame(dec.get(), frame.get()) >= 0) {
            if (frame->sample_rate > 0) seconds += static_cast<double>(frame->nb_samples) / frame->sample_rate;
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(fmt.get(), packet.get()) >= 0) {
        // A damaged packet is skipped, as the players do.
        if (packet->stream_index == index && avcodec_send_packet(dec.get(), packet.get()) >= 0) drain();
        av_packet_unref(packet.get());
    }
    if (avcodec_send_packet(dec.get(), nullptr) >= 0) drain();
    if (!(seconds > 0)) return util::fail("no audio could be decoded");
    return seconds;
}

}  // namespace store
