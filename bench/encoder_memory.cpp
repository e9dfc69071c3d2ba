// What one export encoder holds: opens it as an export does (codec, quality,
// canvas, thread count), feeds it frames of moving picture and prints how
// much the process's resident set grew past what it held before the encoder
// was opened, at its peak. One encoder a run, so the peak is its own.
//
//   build/bench_encoder_memory <h264|hevc|av1> <low|medium|high> <width> <height> <threads> [frames]
//
// bench/encoder_memory.sh runs it over codecs, qualities, sizes and thread
// counts and prints the table util::memory_budget's encoder costs come from.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

extern "C" {
#include <libavutil/log.h>
}

#include "encode/mp4_encoder.h"
#include "encode/video_codec.h"

namespace {

// A field of /proc/self/status, in kB.
std::uint64_t status_kb(const std::string& field) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(field + ":", 0) == 0) return std::strtoull(line.c_str() + field.size() + 1, nullptr, 10);
    return 0;
}

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "encoder memory: %s\n", what.c_str());
    std::exit(1);
}

// A picture that moves and has detail everywhere, as the encoder's motion
// search and rate control meet in an export.
void paint(std::vector<std::uint8_t>& y, std::vector<std::uint8_t>& u, std::vector<std::uint8_t>& v,
           std::uint32_t w, std::uint32_t h, std::uint32_t frame) {
    for (std::uint32_t r = 0; r < h; ++r)
        for (std::uint32_t c = 0; c < w; ++c)
            y[std::size_t{r} * w + c] = static_cast<std::uint8_t>((c + 3 * frame) ^ (r * 7 + frame) ^ ((c * r) >> 9));
    for (std::uint32_t r = 0; r < h / 2; ++r)
        for (std::uint32_t c = 0; c < w / 2; ++c) {
            u[std::size_t{r} * (w / 2) + c] = static_cast<std::uint8_t>(128 + ((c + frame) & 63));
            v[std::size_t{r} * (w / 2) + c] = static_cast<std::uint8_t>(96 + ((r + 2 * frame) & 63));
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) die("usage: bench_encoder_memory <h264|hevc|av1> <low|medium|high> <width> <height> <threads> [frames]");
    av_log_set_level(AV_LOG_ERROR);
    const auto codec = encode::VideoCodec::from_str_opt(argv[1]);
    const auto quality = encode::Quality::from_str_opt(argv[2]);
    const auto w = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    const auto h = static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 10));
    const auto threads = static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10));
    const int frames = argc > 6 ? std::atoi(argv[6]) : 48;
    if (w < 16 || h < 16 || threads == 0 || frames <= 0) die("bad size, thread count or frame count");

    std::vector<std::uint8_t> y(std::size_t{w} * h), u(y.size() / 4), v(y.size() / 4);
    paint(y, u, v, w, h, 0);
    char tmpl[] = "/tmp/encoder-memory-XXXXXX.mp4";
    const int fd = ::mkstemps(tmpl, 4);
    if (fd < 0) die("cannot make a scratch file");
    const std::filesystem::path out = tmpl;
    const std::uint64_t before = status_kb("VmRSS");
    {
        auto enc = encode::Mp4Encoder::with_codec(out, w, h, 30, codec, quality, false, {}, threads);
        if (!enc) die(enc.error().full());
        for (int f = 0; f < frames; ++f) {
            paint(y, u, v, w, h, static_cast<std::uint32_t>(f));
            if (!enc->write_yuv420p(y, u, v)) die("encoding failed");
        }
        const std::string name = enc->encoder_name();
        if (auto r = std::move(*enc).finish(); !r) die(r.error().full());
        std::printf("%s %s %s %ux%u threads %u: %.1f MiB past %.1f MiB, %.1f B/px\n", argv[1], argv[2], name.c_str(), w, h, threads, (status_kb("VmHWM") - before) / 1024.0,
                    before / 1024.0, (status_kb("VmHWM") - before) * 1024.0 / (double(w) * h));
    }
    std::filesystem::remove(out);
    return 0;
}
