#include "util/sound_start.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "util/ffmpeg.h"
#include "util/numeric.h"
#include "util/media_input.h"

namespace ff {
namespace {

// A sound that starts later than this is taken for a damaged or made-up
// timeline, not a song's: its silence would otherwise be filled into memory
// (the waveform, a background sound) a sample at a time.
constexpr double kLatestStartSeconds = 3600;

bool is_mp4_family(const AVFormatContext& fmt) {
    return fmt.iformat && fmt.iformat->name && std::strstr(fmt.iformat->name, "mp4") != nullptr;
}

// The time of the first decoded sound of the best audio stream; 0 when unknown.
double first_sound_time(AVFormatContext& fmt) {
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(&fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (index < 0 || !codec) return 0.0;
    const AVStream& stream = *fmt.streams[index];
    const Codec dec(avcodec_alloc_context3(codec));
    if (!dec || stream_to_decoder(*dec, stream) < 0 ||
        avcodec_open2(dec.get(), codec, nullptr) < 0)
        return 0.0;

    // The first decoded frame, not the first packet: the decoder drops the
    // priming samples, and moves the frame's time past them.
    const Packet packet = alloc_packet();
    const Frame frame = alloc_frame();
    while (av_read_frame(&fmt, packet.get()) >= 0) {
        const bool ours = packet->stream_index == index;
        if (ours) avcodec_send_packet(dec.get(), packet.get());
        av_packet_unref(packet.get());
        if (!ours) continue;
        while (avcodec_receive_frame(dec.get(), frame.get()) >= 0) {
            const std::int64_t ts = frame->best_effort_timestamp;
            const int samples = frame->nb_samples;
            av_frame_unref(frame.get());
            if (samples <= 0) continue;
            if (ts == AV_NOPTS_VALUE) return 0.0;
            // num::max passes over NaN, so a nonsense time counts as 0.
            const double start = num::max(av_q2d(stream.time_base) * static_cast<double>(ts), 0.0);
            return start <= kLatestStartSeconds ? start : 0.0;
        }
    }
    return 0.0;
}

}  // namespace

double sound_start_seconds(const std::filesystem::path& path) {
    auto fmt = open_checked_input(path, MediaUse::Sound);
    if (!fmt || !is_mp4_family(**fmt) || !read_stream_info(*fmt, MediaUse::Sound)) return 0.0;
    return first_sound_time(**fmt);
}

}  // namespace ff
