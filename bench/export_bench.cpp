// Export speed at 1920 x 1080, 30 fps, exported to H.264 (video only, as the
// command line exports it: colour conversion in the renderer), for two
// projects:
//   - the default components with lyrics, 60 s, and
//   - the slowest registered background and lyric template at their defaults
//     (see heaviest_project), 20 s.
// Each is set beside
//   (a) our encoder alone on the same frames, rendered beforehand into a raw
//       YUV file and read back by a helper thread, twice: opened as the export
//       opens it (the threads its memory plan gives, a short look-ahead) and
//       at the encoder's own defaults (all the cores, its own look-ahead), so
//       that settings which slow the export show; and, for the default
//       project,
//   (b) the `ffmpeg` program burning the same timed lines (as an .srt file)
//       into a black 1080p30 picture with its subtitle filter, libx264 at the
//       same bit rate.
// Also printed: the renderers alone (the pipeline with the encoder replaced by
// a file write) and reading the raw file alone, to show what limits.
//
// Run (Release build recommended):
//   scripts/build.sh -DCMAKE_BUILD_TYPE=Release && build/bench_export_bench
// Environment: EXPORT_BENCH_SECONDS (default project's length, default 60),
// EXPORT_BENCH_HEAVY_SECONDS (the slowest pair's, default 20),
// EXPORT_BENCH_ROUNDS (default 2), EXPORT_BENCH_PROJECT=default or =heaviest
// (only that one), EXPORT_BENCH_DIR (scratch folder, default the system's
// temporary folder; needs about 5.6 GB free for 60 s), EXPORT_BENCH_ONLY=export
// (the export alone, e.g. under a profiler), =renderers (the renderers alone)
// or =encoder (the renderers, then the encoder alone). The machine's load
// averages are printed before and after: on a shared machine compare rounds,
// not runs.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <sys/resource.h>

extern "C" {
#include <libavutil/log.h>
}

#include "encode/mp4_encoder.h"
#include "encode/video_codec.h"
#include "engine/composition.h"
#include "export/export_video.h"
#include "export/ordered_render.h"
#include "export/pipeline_depth.h"
#include "timeline/timeline.h"
#include "util/memory_budget.h"
#include "util/numeric.h"

namespace {

namespace fs = std::filesystem;
constexpr std::uint32_t kW = 1920, kH = 1080, kFps = 30;
constexpr std::size_t kFrameBytes = std::size_t{kW} * kH * 3 / 2;

double env_number(const char* name, double fallback) {
    const char* v = std::getenv(name);
    if (!v) return fallback;
    const double d = std::strtod(v, nullptr);
    return d > 0 ? d : fallback;
}

std::string load_average() {
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Wall time, and processor time of this process (every thread) or of the
// child programs it waited for.
struct Time {
    double wall = 0, cpu = 0;
    double writing_cpu = 0;  // of `cpu`, spent writing the frame file (renderers alone)
};

double cpu_seconds(int who) {
    rusage u{};
    getrusage(who, &u);
    const auto sec = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

template <class F>
Time seconds_of(F&& f, int who = RUSAGE_SELF) {
    const double c0 = cpu_seconds(who);
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), cpu_seconds(who) - c0};
}

[[noreturn]] void die(const std::string& what) {
    std::cerr << "export bench: " << what << "\n";
    std::exit(1);
}

// The default project (its template and background) with a lyric line every
// three seconds, as long as asked.
model::Project bench_project(double seconds) {
    static const char* kTexts[] = {"Hold the light",         "We dance in the embers tonight",
                                   "Every spark a word we sing", "Carry me home",
                                   "Over the water, under the sky", "oh",
                                   "Turn the night to gold",  "We were never meant to fall"};
    auto p = model::Project::empty("bench");
    p.width = kW;
    p.height = kH;
    p.fps = kFps;
    p.audio = model::AudioMeta{"song.wav", "song.wav", seconds};
    const auto lines = num::max(1, num::sat<int>(seconds / 3.0));
    for (int i = 0; i < lines; ++i) {
        const auto kind = i % 4 == 3 ? model::LineKind::Chorus : model::LineKind::Verse;
        p.lines.push_back({"l" + std::to_string(i), kTexts[i % std::size(kTexts)], kind, i * 3.0, i * 3.0 + 2.8});
    }
    return p;
}

// The slowest background and lyric template at their default settings, as
// the cost table ranks them (`build/bench_cost_table --family background`
// and `--family template`): an export that must render far more per frame.
constexpr const char* kSlowestBackground = "bg-lof-cloud-drift";
constexpr const char* kSlowestTemplate = "ne-vapor-glow";

model::Project heaviest_project(double seconds) {
    auto p = bench_project(seconds);
    p.background_id = kSlowestBackground;
    p.template_id = kSlowestTemplate;
    return p;
}

std::string srt_time(std::uint64_t ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu,%03llu", static_cast<unsigned long long>(ms / 3600000),
                  static_cast<unsigned long long>(ms / 60000 % 60), static_cast<unsigned long long>(ms / 1000 % 60),
                  static_cast<unsigned long long>(ms % 1000));
    return buf;
}

// The project's lines as they are placed on the frame grid.
void write_srt(const model::Project& p, const fs::path& path) {
    const auto timed =
        timeline::compute_timed_lines(p.lines, p.fps, p.max_seconds_by_kind, engine::total_frames_of(p));
    std::ofstream out(path);
    int n = 0;
    for (const auto& t : timed) {
        const auto ms = [&](std::uint64_t frame) { return frame * 1000 / p.fps; };
        out << ++n << "\n"
            << srt_time(ms(t.first_frame)) << " --> " << srt_time(ms(std::uint64_t{t.first_frame} + t.length_frames))
            << "\n"
            << t.text << "\n\n";
    }
}

exporter::ExportSettings settings_for(const fs::path& out) {
    exporter::ExportSettings s;
    s.out_path = out;
    s.gpu_yuv = true;
    s.codec = encode::VideoCodec::H264;
    s.quality = encode::Quality::Medium;
    return s;
}

Time run_export(const model::Project& p, const fs::path& out) {
    const auto s = settings_for(out);
    return seconds_of([&] {
        auto r = exporter::export_video(p, s, {});
        if (!r) die(r.error().full());
    });
}

// The export's renderers, with a file write where the encoder would be. The
// write's own processor time (the kernel copying into the page cache costs
// about as much as rendering the default project) is told apart.
Time render_to_file(const model::Project& p, const fs::path& raw) {
    const auto s = settings_for(raw);
    const std::uint32_t frames = engine::total_frames_of(p);
    std::FILE* f = std::fopen(raw.c_str(), "wb");
    if (!f) die("cannot write " + raw.string());
    double writing = 0;
    Time t = seconds_of([&] {
        const auto workers = exporter::render_workers(std::thread::hardware_concurrency(), frames);
        auto r = exporter::render_ordered(p, s, {0, frames}, exporter::kDefaultPipelineDepth, workers,
                                          [&](exporter::FrameData&& d, std::uint32_t) -> util::Result<void> {
                                              const auto* planes = std::get_if<yuv::Yuv420Planes>(&d);
                                              if (!planes) return util::fail("expected YUV frames");
                                              const double c0 = cpu_seconds(RUSAGE_THREAD);
                                              for (const auto* plane : {&planes->y, &planes->u, &planes->v})
                                                  if (std::fwrite(plane->data(), 1, plane->size(), f) !=
                                                      plane->size())
                                                      return util::fail("short write");
                                              writing += cpu_seconds(RUSAGE_THREAD) - c0;
                                              return {};
                                          });
        if (!r) die(r.error().full());
    });
    std::fclose(f);
    t.writing_cpu = writing;
    return t;
}

// Reads the raw file frame by frame on a helper thread, a few frames ahead,
// and hands each frame to `use` on the calling thread.
template <class Use>
void stream_frames(const fs::path& raw, Use&& use) {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::vector<std::uint8_t>> ready;
    bool eof = false;
    std::jthread reader([&] {
        std::FILE* f = std::fopen(raw.c_str(), "rb");
        for (;;) {
            std::vector<std::uint8_t> buf(kFrameBytes);
            if (!f || std::fread(buf.data(), 1, buf.size(), f) != buf.size()) break;
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return ready.size() < 8; });
            ready.push_back(std::move(buf));
            cv.notify_all();
        }
        if (f) std::fclose(f);
        std::lock_guard lock(m);
        eof = true;
        cv.notify_all();
    });
    for (;;) {
        std::vector<std::uint8_t> frame;
        {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return !ready.empty() || eof; });
            if (ready.empty()) break;
            frame = std::move(ready.front());
            ready.pop_front();
            cv.notify_all();
        }
        use(frame);
    }
}

Time read_alone(const fs::path& raw) {
    return seconds_of([&] { stream_frames(raw, [](const std::vector<std::uint8_t>&) {}); });
}

// The encoder threads the export's memory plan gives `p` (no backdrop).
unsigned planned_encoder_threads(const model::Project& p) {
    util::ExportLoad load;
    load.width = p.width;
    load.height = p.height;
    load.codec = encode::VideoCodec(encode::VideoCodec::H264).debug_name();
    for (const auto& line : p.lines) load.lyric_bytes += line.text.size();
    const unsigned cores = num::max(std::thread::hardware_concurrency(), 1u);
    const auto plan = util::plan_export(load, exporter::render_workers(cores, engine::total_frames_of(p)),
                                        exporter::kDefaultPipelineDepth, cores);
    if (!plan) die(plan.error().full());
    return plan->encoder_threads;
}

Time encoder_alone(const fs::path& raw, const fs::path& out, encode::EncoderThreads threads) {
    return seconds_of([&] {
        auto enc = encode::Mp4Encoder::with_codec(out, kW, kH, kFps, encode::VideoCodec::H264,
                                                  encode::Quality::Medium, false, {}, threads);
        if (!enc) die(enc.error().full());
        const std::size_t luma = std::size_t{kW} * kH, chroma = luma / 4;
        stream_frames(raw, [&](const std::vector<std::uint8_t>& f) {
            const std::span<const std::uint8_t> all(f);
            if (!enc->write_yuv420p(all.subspan(0, luma), all.subspan(luma, chroma), all.subspan(luma + chroma)))
                die("encoding failed");
        });
        if (auto r = std::move(*enc).finish(); !r) die(r.error().full());
    });
}

std::string quote(const fs::path& p) {
    std::string out = "'";
    for (const char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

Time ffmpeg_burn_in(const fs::path& srt, const fs::path& out, double seconds) {
    const auto rate = encode::bit_rate(encode::VideoCodec::H264, encode::Quality::Medium, kW, kH, kFps);
    const std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i color=c=black:s=" + std::to_string(kW) + "x" +
                            std::to_string(kH) + ":r=" + std::to_string(kFps) + ":d=" + std::to_string(seconds) +
                            " -vf subtitles=" + quote(srt) + " -c:v libx264 -b:v " + std::to_string(rate) +
                            " -pix_fmt yuv420p " + quote(out) + " </dev/null";
    return seconds_of([&] {
        if (std::system(cmd.c_str()) != 0) die("ffmpeg failed: " + cmd);
    }, RUSAGE_CHILDREN);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One project's comparison: its frames rendered to a raw file, then rounds of
// the export, the encoder alone on those frames and (for the default
// project) ffmpeg's burn-in. Prints each round and the medians.
void compare(const std::string& title, const model::Project& project, int rounds, const fs::path& dir,
             bool with_ffmpeg) {
    const std::uint32_t frames = engine::total_frames_of(project);
    std::cout << "\n== " << title << ": " << frames << " frames, template " << project.template_id
              << ", background " << project.background_id << "\n"
              << std::flush;
    const fs::path raw = dir / "frames.yuv", srt = dir / "lyrics.srt";
    if (with_ffmpeg) write_srt(project, srt);
    const Time render_t = render_to_file(project, raw);
    const Time read_t = read_alone(raw);
    std::printf("renderers alone (frames to a file): %7.2f s wall (%.1f fps), %8.2f s cpu rendering (%.2f ms a "
                "frame) + %.2f s cpu writing\n",
                render_t.wall, frames / render_t.wall, render_t.cpu - render_t.writing_cpu,
                1000 * (render_t.cpu - render_t.writing_cpu) / frames, render_t.writing_cpu);
    std::printf("reading the frame file alone:       %7.2f s wall\n", read_t.wall);

    const unsigned threads = planned_encoder_threads(project);
    std::printf("encoder threads as the export plans them: %u\n", threads);
    std::vector<double> ex, enc, own, ff, ex_cpu, enc_cpu, own_cpu, ff_cpu;
    for (int r = 0; r < rounds; ++r) {
        const Time e = run_export(project, dir / "export.mp4");
        const Time n = encoder_alone(raw, dir / "encoder.mp4", threads);
        const Time o = encoder_alone(raw, dir / "encoder.mp4", encode::kEncoderOwnDefaults);
        const Time f = with_ffmpeg ? ffmpeg_burn_in(srt, dir / "ffmpeg.mp4", project.audio->duration_sec) : Time{1, 1};
        ex.push_back(e.wall), enc.push_back(n.wall), own.push_back(o.wall), ff.push_back(f.wall);
        ex_cpu.push_back(e.cpu), enc_cpu.push_back(n.cpu), own_cpu.push_back(o.cpu), ff_cpu.push_back(f.cpu);
        std::printf("round %d wall: export %7.2f s | encoder alone %7.2f s, at its defaults %7.2f s | "
                    "export/encoder %.3f, /defaults %.3f",
                    r + 1, e.wall, n.wall, o.wall, e.wall / n.wall, e.wall / o.wall);
        if (with_ffmpeg) std::printf(" | ffmpeg burn-in %7.2f s | export/ffmpeg %.3f", f.wall, e.wall / f.wall);
        std::printf(" | load %s\n", load_average().c_str());
        std::printf("round %d cpu:  export %7.2f s | encoder alone %7.2f s, at its defaults %7.2f s", r + 1, e.cpu,
                    n.cpu, o.cpu);
        if (with_ffmpeg) std::printf(" | ffmpeg burn-in %7.2f s | export/ffmpeg %.3f", f.cpu, e.cpu / f.cpu);
        std::printf("\n");
        std::fflush(stdout);
    }
    const double e = median(ex), n = median(enc), o = median(own), f = median(ff);
    std::printf("median of %d, wall: export %.2f s (%.1f fps) | encoder alone %.2f s (%.1f fps), at its defaults "
                "%.2f s (%.1f fps)",
                rounds, e, frames / e, n, frames / n, o, frames / o);
    if (with_ffmpeg) std::printf(" | ffmpeg burn-in %.2f s (%.1f fps)", f, frames / f);
    std::printf("\nratios (wall): export / encoder alone = %.3f, export / encoder at its defaults = %.3f", e / n,
                e / o);
    if (with_ffmpeg) std::printf(", export / ffmpeg burn-in = %.3f", e / f);
    const double ec = median(ex_cpu), nc = median(enc_cpu), oc = median(own_cpu);
    std::printf("\nmedian cpu: export %.2f s | encoder alone %.2f s, at its defaults %.2f s; export / encoder alone "
                "= %.3f, / at its defaults = %.3f\n",
                ec, nc, oc, ec / nc, ec / oc);
    std::error_code ignored;
    for (const auto* name : {"frames.yuv", "export.mp4", "encoder.mp4", "ffmpeg.mp4"}) fs::remove(dir / name, ignored);
}

}  // namespace

int main() {
    av_log_set_level(AV_LOG_ERROR);
    const double seconds = env_number("EXPORT_BENCH_SECONDS", 60);
    const double heavy_seconds = env_number("EXPORT_BENCH_HEAVY_SECONDS", 20);
    const int rounds = num::max(1, num::sat<int>(env_number("EXPORT_BENCH_ROUNDS", 2)));
    const char* dir_env = std::getenv("EXPORT_BENCH_DIR");
    std::string tmpl = ((dir_env ? fs::path(dir_env) : fs::temp_directory_path()) / "export-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) die("cannot make a scratch folder");
    const fs::path dir = tmpl;

    const auto project = bench_project(seconds);
    const std::uint32_t frames = engine::total_frames_of(project);
    std::cout << "export bench: " << kW << "x" << kH << " at " << kFps << " fps, H.264 at "
              << encode::bit_rate(encode::VideoCodec::H264, encode::Quality::Medium, kW, kH, kFps) << " b/s; "
              << std::thread::hardware_concurrency() << " hardware threads, "
              << exporter::render_workers(std::thread::hardware_concurrency(), frames) << " render workers\n";
    std::cout << "load average before: " << load_average() << "\n" << std::flush;

    const std::string only = std::getenv("EXPORT_BENCH_ONLY") ? std::getenv("EXPORT_BENCH_ONLY") : "";
    const std::string pick = std::getenv("EXPORT_BENCH_PROJECT") ? std::getenv("EXPORT_BENCH_PROJECT") : "";
    const auto heavy = heaviest_project(heavy_seconds);
    const auto& chosen = pick == "heaviest" ? heavy : project;
    if (only == "export") {
        const Time t = run_export(chosen, dir / "export.mp4");
        std::printf("export %.2f s wall, %.2f s cpu\n", t.wall, t.cpu);
        fs::remove_all(dir);
        return 0;
    }
    if (only == "renderers" || only == "encoder") {
        const fs::path raw = dir / "frames.yuv";
        const Time render_t = render_to_file(chosen, raw);
        std::printf("renderers alone %.2f s wall, %.2f s cpu rendering (%.2f ms a frame) + %.2f s cpu writing\n",
                    render_t.wall, render_t.cpu - render_t.writing_cpu,
                    1000 * (render_t.cpu - render_t.writing_cpu) / engine::total_frames_of(chosen),
                    render_t.writing_cpu);
        if (only == "encoder") {
            const Time t = encoder_alone(raw, dir / "encoder.mp4", planned_encoder_threads(chosen));
            const Time o = encoder_alone(raw, dir / "encoder.mp4", encode::kEncoderOwnDefaults);
            std::printf("encoder alone %.2f s wall, %.2f s cpu; at its defaults %.2f s wall, %.2f s cpu\n", t.wall,
                        t.cpu, o.wall, o.cpu);
        }
        fs::remove_all(dir);
        return 0;
    }
    if (pick != "heaviest")
        compare("the default project, " + std::to_string(project.lines.size()) + " lyric lines", project, rounds,
                dir, true);
    if (pick != "default")
        compare("the slowest background and template at their defaults", heavy, rounds, dir, false);
    std::cout << "load average after: " << load_average() << "\n";

    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return 0;
}
