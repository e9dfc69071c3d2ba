// The cost table: every registered component of the three families drawn and
// replayed at 1920 x 1080, at its default configuration and at a heavy one
// (every count-like or size slider at its schema maximum), over a few frames
// across a beat of a 120 bpm song at 30 fps.
//
// For each member and setting it measures, per frame, the draw plus the
// single-threaded replay in this thread's CPU time (what one export worker
// spends), and the draw plus the band-parallel replay on every core in wall
// time (what the preview waits for). Each frame phase keeps its best of the
// repetitions; a repetition moves one beat on, so that every timed frame is
// a new one (as in an export, where only what stands still repeats) and falls
// at the same place in its beat. An untimed beat first warms the replay's
// caches. The table is printed slowest first; rows over the frame budget
// (20 ms at the default configuration, 80 ms at the heavy one, worst frame)
// are marked.
//
//   build/bench_cost_table [--json PATH] [--reps N] [--filter TEXT] [--family NAME] [--dump yes]
//
// --family takes template, background or time-visual; --filter keeps the
// members whose id contains TEXT; --dump yes prints the commands each member
// records for its first timed frame instead of timing it. CPU time is less inflated than wall time
// on a busy machine; the load averages before and after are printed and
// written to the JSON file.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "component/info.h"
#include "component/registry.h"
#include "engine/composition.h"
#include "scene/cairo_replay.h"
#include "scene/scene_dump.h"
#include "schema/heavy.h"
#include "text/font_ctx.h"
#include "timeline/timed_line.h"
#include "util/band_pool.h"

namespace {

constexpr std::uint32_t kWidth = 1920, kHeight = 1080, kFps = 30;
constexpr float kBpm = 120;
constexpr std::uint32_t kBeat = 15;                   // frames a beat at 120 bpm and 30 fps
constexpr std::uint32_t kPhases[] = {0, 4, 8, 11};    // frames into the beat
constexpr std::uint32_t kSongFrames = 3000;           // backgrounds and time visuals: a 100 s song
constexpr std::uint32_t kSongStart = 300;             // ... timed from 10 s in
constexpr double kDefaultBudgetMs = 20, kHeavyBudgetMs = 80;

struct Setting {
    std::string name;
    nlohmann::json config;
    std::vector<std::string> raised;  // keys at their maximum
};

std::vector<Setting> settings_of(const component::ComponentInfo& info) {
    schema::HeavyConfig heavy = schema::heavy_config(info.schema);
    return {Setting{"default", info.schema.resolve(info.default_config), {}},
            Setting{"heavy", std::move(heavy.config), std::move(heavy.raised)}};
}

// ---- The members ----------------------------------------------------------------------

using DrawFrame = std::function<void(scene::Scene&, const nlohmann::json& config, std::uint32_t beat_frame)>;

struct Member {
    std::string family;
    component::ComponentInfo info;
    DrawFrame draw;  // `beat_frame` counts frames from the first timed beat's start
};

text::FontCtx& fonts() {
    static text::FontCtx f;
    return f;
}

// A frame of a song for the full-frame families.
template <class Box>
DrawFrame song_drawer(std::shared_ptr<Box> box) {
    return [box](scene::Scene& s, const nlohmann::json& config, std::uint32_t beat_frame) {
        const std::uint32_t frame = kSongStart + beat_frame;
        const auto k = engine::frame_clock(kFps, kBpm, kSongFrames, frame);
        const component::DrawCtx ctx{config, fonts(), k.t, k.duration, k.progress, kWidth, kHeight, frame, k.fps,
                                     k.frames_per_beat};
        box->draw(s, ctx);
    };
}

std::vector<Member> members(int reps) {
    std::vector<Member> out;
    // A chorus line long enough for every timed beat, its entrance over
    // before the first.
    const std::uint32_t line_frames = std::max<std::uint32_t>(120, kBeat * static_cast<std::uint32_t>(reps + 4));
    for (auto& info : component::list_templates()) {
        std::shared_ptr<component::Template> box = component::template_by_id(info.meta.id);
        const std::string text = info.meta.preview_text.value_or("Lights are calling me home");
        auto line = std::make_shared<model::TimedLine>(
            model::TimedLine{"l", text, 0, line_frames, model::LineKind::Chorus});
        DrawFrame draw = [box, line](scene::Scene& s, const nlohmann::json& config, std::uint32_t beat_frame) {
            const auto k = engine::frame_clock(kFps, kBpm, kSongFrames, 0);
            const component::LineCtx ctx{*line,  config, fonts(), kBeat + beat_frame, line->length_frames,
                                         k.frames_per_beat, k.fps, kWidth, kHeight};
            box->draw_line(s, ctx);
        };
        out.push_back({"template", std::move(info), std::move(draw)});
    }
    for (auto& info : component::list_backgrounds()) {
        std::shared_ptr<component::Background> box = component::background_by_id(info.meta.id);
        out.push_back({"background", std::move(info), song_drawer(std::move(box))});
    }
    for (auto& info : component::list_time_visuals()) {
        std::shared_ptr<component::TimeVisual> box = component::time_visual_by_id(info.meta.id);
        out.push_back({"time-visual", std::move(info), song_drawer(std::move(box))});
    }
    return out;
}

// ---- Measuring ------------------------------------------------------------------------

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wall_ms() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// One frame phase: the best repetition of each measure.
struct Phase {
    double cpu = 1e300, draw = 0, replay = 0;  // draw and replay of the best single-threaded run
    double bands = 1e300;                      // draw plus band-parallel replay, wall
    std::size_t commands = 0;
};

struct Row {
    std::string family, id, setting;
    std::vector<std::string> raised;
    std::vector<Phase> phases;

    double mean(double Phase::*m) const {
        double sum = 0;
        for (const Phase& p : phases) sum += p.*m;
        return phases.empty() ? 0 : sum / static_cast<double>(phases.size());
    }
    double worst_cpu() const {
        double w = 0;
        for (const Phase& p : phases) w = std::max(w, p.cpu);
        return w;
    }
    std::size_t commands() const {
        std::size_t n = 0;
        for (const Phase& p : phases) n = std::max(n, p.commands);
        return n;
    }
    bool over_budget() const { return worst_cpu() > (setting == "heavy" ? kHeavyBudgetMs : kDefaultBudgetMs); }
};

Row measure(const Member& m, const Setting& setting, int reps, scene::ImageSurface& surface, util::BandPool& pool) {
    Row row{m.family, m.info.meta.id, setting.name, setting.raised, std::vector<Phase>(std::size(kPhases))};
    scene::Scene s;
    for (std::uint32_t phase : kPhases) {
        s.reset();
        m.draw(s, setting.config, phase);
        scene::render_cairo(s, surface.get(), scene::Color::black());
    }
    for (int rep = 0; rep < reps; ++rep) {
        for (std::size_t i = 0; i < std::size(kPhases); ++i) {
            const std::uint32_t frame = kBeat * static_cast<std::uint32_t>(rep + 1) + kPhases[i];
            Phase& best = row.phases[i];
            s.reset();
            const double t0 = thread_cpu_ms();
            m.draw(s, setting.config, frame);
            const double t1 = thread_cpu_ms();
            scene::render_cairo(s, surface.get(), scene::Color::black());
            const double t2 = thread_cpu_ms();
            if (t2 - t0 < best.cpu) best = {t2 - t0, t1 - t0, t2 - t1, best.bands, s.size()};
            const double w0 = wall_ms();
            scene::render_cairo_bands(s, surface.get(), scene::Color::black(), pool);
            best.bands = std::min(best.bands, (t1 - t0) + wall_ms() - w0);
        }
    }
    return row;
}

void dump(const Member& m, const Setting& setting) {
    scene::Scene s;
    m.draw(s, setting.config, kBeat + kPhases[0]);
    std::printf("== %s %s: %zu commands\n", m.info.meta.id.c_str(), setting.name.c_str(), s.size());
    for (const scene::Command& c : s.commands()) std::printf("%s\n", scene::describe(c).c_str());
}

std::string load_average() {
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

struct Options {
    std::string json_path, filter, family;
    int reps = 3;
    bool dump = false;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        if (arg == "--json")
            o.json_path = value;
        else if (arg == "--filter")
            o.filter = value;
        else if (arg == "--family")
            o.family = value;
        else if (arg == "--dump")
            o.dump = value == "yes";
        else if (arg == "--reps")
            o.reps = std::max(1, std::atoi(value.c_str()));
        else
            return false;
    }
    return o.family.empty() || o.family == "template" || o.family == "background" || o.family == "time-visual";
}

nlohmann::json to_json(const Row& r) {
    nlohmann::json frames = nlohmann::json::array();
    for (const Phase& p : r.phases) frames.push_back(p.cpu);
    return {{"family", r.family},
            {"id", r.id},
            {"setting", r.setting},
            {"raised", r.raised},
            {"cpu_ms", r.mean(&Phase::cpu)},
            {"worst_cpu_ms", r.worst_cpu()},
            {"draw_ms", r.mean(&Phase::draw)},
            {"replay_ms", r.mean(&Phase::replay)},
            {"bands_wall_ms", r.mean(&Phase::bands)},
            {"frames_cpu_ms", frames},
            {"commands", r.commands()},
            {"over_budget", r.over_budget()}};
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!parse(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: %s [--json PATH] [--reps N] [--filter TEXT] [--family template|background|time-visual] "
                     "[--dump yes]\n",
                     argv[0]);
        return 2;
    }
    const unsigned threads = std::max(2u, std::thread::hardware_concurrency());
    util::BandPool pool(threads);
    scene::ImageSurface surface(kWidth, kHeight);
    const std::string load_before = load_average();
    std::vector<Row> rows;
    for (const Member& m : members(opt.reps)) {
        if (!opt.family.empty() && m.family != opt.family) continue;
        if (m.info.meta.id.find(opt.filter) == std::string::npos) continue;
        for (const Setting& setting : settings_of(m.info)) {
            if (opt.dump) {
                dump(m, setting);
                continue;
            }
            rows.push_back(measure(m, setting, opt.reps, surface, pool));
            if (isatty(2)) std::fprintf(stderr, "\r%zu rows", rows.size());
        }
    }
    const std::string load_after = load_average();
    if (isatty(2)) std::fprintf(stderr, "\n");
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.mean(&Phase::cpu) > b.mean(&Phase::cpu); });

    std::printf("Cost per 1920x1080 frame, slowest first: draw + single-threaded replay in CPU ms (mean and worst of\n"
                "%zu frames across a beat, best of %d), draw + band replay on %u threads in wall ms. '!' marks a\n"
                "worst frame over %.0f ms (default) or %.0f ms (heavy). Load average before %s, after %s.\n",
                std::size(kPhases), opt.reps, pool.threads(), kDefaultBudgetMs, kHeavyBudgetMs, load_before.c_str(),
                load_after.c_str());
    std::printf("%9s %9s %9s %9s %9s %7s  %-11s %-8s %s\n", "cpu ms", "worst", "draw", "replay", "bands", "cmds",
                "family", "setting", "member");
    for (const Row& r : rows)
        std::printf("%9.2f %9.2f %9.3f %9.2f %9.2f %7zu  %-11s %-8s %s%s\n", r.mean(&Phase::cpu), r.worst_cpu(),
                    r.mean(&Phase::draw), r.mean(&Phase::replay), r.mean(&Phase::bands), r.commands(),
                    r.family.c_str(), r.setting.c_str(), r.id.c_str(), r.over_budget() ? " !" : "");

    if (!opt.json_path.empty()) {
        nlohmann::json records = nlohmann::json::array();
        for (const Row& r : rows) records.push_back(to_json(r));
        const nlohmann::json doc{{"width", kWidth},
                                 {"height", kHeight},
                                 {"threads", pool.threads()},
                                 {"repetitions", opt.reps},
                                 {"frames_into_beat", kPhases},
                                 {"load_before", load_before},
                                 {"load_after", load_after},
                                 {"records", records}};
        std::ofstream out(opt.json_path);
        out << doc.dump(1) << '\n';
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", opt.json_path.c_str());
            return 1;
        }
    }
    return 0;
}
