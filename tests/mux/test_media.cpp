/*
 * Builds small media for the tests and reads back what they produced. Input comes either from the
 * command-line program, run through a shell with paths passed through quote(), or from samples
 * that sine() generates and write_wav() wraps in a header. Results are read through libavformat by
 * probe(), or straight from the bytes by top_level_boxes(), which sees the box order that a
 * demuxer hides. The functions share no state, so a test may call them in any order.
 */
#include "test_media.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

extern "C" {
#include <libavformat/avformat.h>
}

namespace testmedia {



// A single quote cannot be escaped inside single quotes, so each one closes the string, adds an
// escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quote(const fs::path& p) {
    std::string out = "'";
    for (char c : p.string()) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

bool ffmpeg(const std::string& args) {
    // The shell parses `args`, so a caller may add its own redirection, such as a pipe output sent
    // to a file.
    const std::string cmd = "ffmpeg -nostdin -v error -y " + args + " </dev/null";
    return std::system(cmd.c_str()) == 0;
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_wav(const fs::path& path, int rate, int channels, const std::vector<std::int16_t>& samples) {
    std::string out;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>(v >> 8);
    };
    const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's header make 36.
    u32(36 + data_bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(data_bytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    write_bytes(path, out);
}

std::vector<std::int16_t> sine(int rate, double seconds, double freq, double amplitude) {
    const auto n = static_cast<std::size_t>(std::llround(seconds * rate));
    std::vector<std::int16_t> out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::int16_t>(
            std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * freq * static_cast<double>(i) / rate)));
    return out;
}

std::vector<StreamInfo> probe(const fs::path& path) {
    AVFormatContext* ctx = nullptr;
    if (avformat_open_input(&ctx, path.c_str(), nullptr, nullptr) < 0) return {};
    avformat_find_stream_info(ctx, nullptr);
    std::vector<StreamInfo> out(ctx->nb_streams);
    for (unsigned i = 0; i < ctx->nb_streams; ++i) {
        const AVStream* s = ctx->streams[i];
        out[i].type = s->codecpar->codec_type;
        out[i].codec_id = s->codecpar->codec_id;
        out[i].sample_rate = s->codecpar->sample_rate;
        out[i].channels = s->codecpar->ch_layout.nb_channels;
        out[i].bit_rate = s->codecpar->bit_rate;
        out[i].color_range = s->codecpar->color_range;
        out[i].color_space = s->codecpar->color_space;
        // An unknown length leaves `duration` at 0, which tests compare against.
        if (s->duration > 0 && s->duration != AV_NOPTS_VALUE)
            out[i].duration = av_q2d(s->time_base) * static_cast<double>(s->duration);
    }
    AVPacket* pkt = av_packet_alloc();
    while (av_read_frame(ctx, pkt) >= 0) {
        out[static_cast<std::size_t>(pkt->stream_index)].packets.emplace_back(pkt->data, pkt->data + pkt->size);
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&ctx);
    return out;
}

std::vector<std::string> top_level_boxes(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::string> boxes;
    const auto end = static_cast<std::uint64_t>(fs::file_size(path));
    std::uint64_t at = 0;
    while (at + 8 <= end) {
        unsigned char head[16];
        f.seekg(static_cast<std::streamoff>(at));
        f.read(reinterpret_cast<char*>(head), 8);
        std::uint64_t size = (std::uint64_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        boxes.emplace_back(reinterpret_cast<char*>(head + 4), 4);
        // A 32-bit size of 1 means the real size follows the type as 64 bits; 0 means the box runs
        // to the end of the file.
        if (size == 1) {
            f.read(reinterpret_cast<char*>(head + 8), 8);
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | head[i];
        } else if (size == 0) {
            size = end - at;
        }
        // A size smaller than the header is malformed, and a zero would keep the loop in place for
        // ever.
        if (size < 8) break;
        at += size;
    }
    return boxes;
}

float peak(const std::vector<float>& samples, int rate, double from, double to) {
    const auto a = static_cast<std::size_t>(std::max(0.0, from * rate));
    // The range is half open and clamped to the samples: 0.5 to 1.5 s at 44100 Hz scans 22050 up
    // to 66149. A range past the end yields 0.
    const auto b = std::min(samples.size(), static_cast<std::size_t>(std::max(0.0, to * rate)));
    float p = 0.0f;
    for (std::size_t i = a; i < b; ++i) p = std::max(p, std::fabs(samples[i]));
    return p;
}

}  // namespace testmedia
