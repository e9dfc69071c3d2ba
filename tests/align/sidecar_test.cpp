// Runs the alignment client against the fake service in tests/fakes.
#include "align/sidecar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sys/wait.h>
#include <thread>

#include "../fakes/test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using fakes::ScopedEnv;
using fakes::TempDir;
using fakes::process_ended;

// Collects the sink's events from the reader thread.
struct Events {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::string, nlohmann::json>> seen;

    align::EventSink sink() {
        return [this](const std::string& name, const nlohmann::json& value) {
            std::lock_guard lock(mutex);
            seen.emplace_back(name, value);
            changed.notify_all();
        };
    }
    bool wait_for(size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return seen.size() >= count; });
    }
    std::vector<std::pair<std::string, nlohmann::json>> snapshot() {
        std::lock_guard lock(mutex);
        return seen;
    }
};

align::AlignEnv fake_env(const TempDir& dir) {
    align::AlignEnv env;
    env.launch.python = fakes::python();
    env.script = fakes::dir() / "fake_align_service.py";
    env.models = dir / "models";
    return env;
}

constexpr align::StartupTiming kFast{10s, 50ms};

std::pair<pid_t, pid_t> read_pids(const fs::path& file) {
    std::istringstream in(fakes::read_file(file));
    pid_t a = 0, b = 0;
    in >> a >> b;
    return {a, b};
}

TEST(AlignSidecar, StartsOnceReportsHealthAndProgressAndKillsTheGroup) {
    TempDir dir;
    ScopedEnv mode("FAKE_ALIGN_MODE", "");
    ScopedEnv pidfile("FAKE_ALIGN_PIDFILE", (dir / "pids").string());
    Events events;
    pid_t child = 0, grandchild = 0;
    testing::internal::CaptureStderr();
    {
        align::AlignSidecar sidecar(kFast);
        const auto env = fake_env(dir);
        auto port = sidecar.ensure_started_with(env, events.sink());
        ASSERT_TRUE(port) << port.error().full();
        auto again = sidecar.ensure_started_with(env, events.sink());
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *port);
        std::tie(child, grandchild) = read_pids(dir / "pids");
        ASSERT_GT(child, 0);
        ASSERT_GT(grandchild, 0);

        auto health = sidecar.health_with(env, events.sink());
        ASSERT_TRUE(health) << health.error().full();
        EXPECT_EQ(align::write_compact(*health),
                  R"({"status":"ok","devices":{"cuda":false,"mps":true,"align_device":"cpu","demucs_device":"mps","torch":"2.3.0"}})");
        EXPECT_TRUE(fs::is_directory(dir / "models"));  // created for the service

        ASSERT_TRUE(events.wait_for(2));
        const auto seen = events.snapshot();
        EXPECT_EQ(seen[0].first, "model_download_progress");
        EXPECT_EQ(seen[0].second["model"], "wav2vec2");
        EXPECT_EQ(seen[1].first, "align_progress");
        EXPECT_EQ(seen[1].second, nlohmann::json::object());
        EXPECT_EQ(::kill(child, 0), 0);
    }
    // The handle is gone: so are the service and what it started, and every
    // line it wrote has been passed on.
    EXPECT_TRUE(process_ended(child));
    EXPECT_TRUE(process_ended(grandchild));
    EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), -1);  // already reaped
    const std::string err = testing::internal::GetCapturedStderr();
    for (const char* echoed : {"[align] fake service starting\n", "[align] warming up\n", "[align] @@PROGRESS@@{}\n",
                               "[align] @@PROGRESS@@ not json\n", "[align] @@READY@@ \n", "[align] crlf line\n"}) {
        EXPECT_NE(err.find(echoed), std::string::npos) << echoed << " in:\n" << err;
    }
    EXPECT_EQ(err.find("[align] @@READY@@\n"), std::string::npos);
    EXPECT_EQ(err.find("model_download"), std::string::npos);
}

TEST(AlignSidecar, AlignSendsTheLinesAndReadsStarts) {
    TempDir dir;
    ScopedEnv mode("FAKE_ALIGN_MODE", "");
    ScopedEnv record("FAKE_ALIGN_RECORD", (dir / "request").string());
    Events events;
    align::AlignSidecar sidecar(kFast);
    const auto env = fake_env(dir);
    auto starts = sidecar.align_with(env, events.sink(), "/songs/a.mp3", 180.0, {{"l1", "Walk on"}, {"l2", ""}}, "en",
                                     true, "");
    ASSERT_TRUE(starts) << starts.error().full();
    EXPECT_EQ(*starts, (std::map<std::string, double>{{"l1", 1.5}, {"l2", 3.0}}));
    EXPECT_EQ(fakes::read_file(dir / "request"),
              "application/json\n"
              R"({"audio_path":"/songs/a.mp3","device":"","language":"en","lines":[{"id":"l1","text":"Walk on"},{"id":"l2","text":""}],"separate":true})");
    ASSERT_TRUE(events.wait_for(3));
    EXPECT_EQ(events.snapshot()[2].second["stage"], "aligning");
}

TEST(AlignSidecar, AlignErrorAnswers) {
    TempDir dir;
    ScopedEnv mode("FAKE_ALIGN_MODE", "");
    align::AlignSidecar sidecar(kFast);
    const auto env = fake_env(dir);
    const auto port = sidecar.ensure_started_with(env, {});
    ASSERT_TRUE(port);
    auto run = [&](const char* language) {
        return sidecar.align_with(env, {}, "/a.mp3", 180.0, {{"a1", "x"}}, language, false, "cpu");
    };
    EXPECT_EQ(run("detail-string").error().full(), "alignment failed: audio unreadable");
    EXPECT_EQ(run("detail-list").error().full(), "alignment failed: HTTP 422");
    EXPECT_EQ(run("not-json").error().full(), "alignment failed: HTTP 500");
    // A body cut short is a failed request, like a connection dropped before
    // any answer; only a whole body that does not read is a bad response.
    struct Case {
        const char* language;
        std::string error_start;
    };
    for (const Case& c : {Case{"bad-starts", "bad align response: "},
                          Case{"huge", "alignment request failed: body larger than "},
                          Case{"drop", "alignment request failed: "},
                          Case{"truncated", "alignment request failed: transfer closed with "}}) {
        const auto failed = run(c.language);
        ASSERT_FALSE(failed) << c.language;
        EXPECT_EQ(failed.error().full().rfind(c.error_start, 0), 0u) << c.language << ": " << failed.error().full();
    }
    auto empty = run("empty");
    ASSERT_TRUE(empty) << empty.error().full();
    EXPECT_TRUE(empty->empty());
    // Failed requests leave the service as it was.
    EXPECT_EQ(*sidecar.ensure_started_with(env, {}), *port);
}

// An answer that trickles in ends at the request's deadline, sized from the
// song: here 1 s plus half the song's 4 s.
TEST(AlignSidecar, ATricklingAnswerEndsAtTheDeadline) {
    TempDir dir;
    ScopedEnv mode("FAKE_ALIGN_MODE", "");
    align::AlignSidecar sidecar(kFast, align::AlignDeadline{1000ms, 0.5});
    const auto env = fake_env(dir);
    ASSERT_TRUE(sidecar.ensure_started_with(env, {}));
    auto starts = sidecar.align_with(env, {}, "/a.mp3", 4.0, {{"a1", "x"}}, "trickle", true, "");
    ASSERT_FALSE(starts);
    EXPECT_EQ(starts.error().full(),
              "alignment request failed: no whole answer within the deadline of 3 s (1 s plus 0.5 times the "
              "song's 4 s)");
}

TEST(AlignDeadline, SizedFromTheSong) {
    const align::AlignDeadline standard;
    struct Case {
        double song_seconds;
        std::chrono::milliseconds limit;
    };
    for (const Case& c : {Case{240, 70min}, Case{0, 30min}, Case{-5, 30min}, Case{std::nan(""), 30min},
                          Case{1e300, std::chrono::days(30)}}) {
        EXPECT_EQ(standard.for_song(c.song_seconds), c.limit) << c.song_seconds;
    }
}

TEST(AlignSidecar, HealthAnswers) {
    TempDir dir;
    align::AlignSidecar sidecar(kFast);
    {
        ScopedEnv mode("FAKE_ALIGN_MODE", "health_minimal");
        auto h = sidecar.health_with(fake_env(dir), {});
        ASSERT_TRUE(h) << h.error().full();
        EXPECT_EQ(align::write_compact(*h), R"({"status":"ok","devices":null})");
    }
    for (const auto& [mode_text, error_start] :
         {std::pair{"health_nostatus", "bad health response: "},
          std::pair{"health_truncated", "health request failed: transfer closed with "}}) {
        sidecar.stop();
        ScopedEnv mode("FAKE_ALIGN_MODE", mode_text);
        auto h = sidecar.health_with(fake_env(dir), {});
        ASSERT_FALSE(h) << mode_text;
        EXPECT_EQ(h.error().full().rfind(error_start, 0), 0u) << mode_text << ": " << h.error().full();
    }
}

TEST(AlignSidecar, StartFailures) {
    TempDir dir;
    const align::StartupTiming quick{1s, 100ms};
    // A health answer that trickles in, one header line at a time, ends
    // with the deadline as well.
    for (const char* mode_text : {"unhealthy", "stall_health", "dribble_health"}) {
        ScopedEnv mode("FAKE_ALIGN_MODE", mode_text);
        align::AlignSidecar sidecar(quick);
        auto port = sidecar.ensure_started_with(fake_env(dir), {});
        ASSERT_FALSE(port) << mode_text;
        const std::string& text = port.error().full();
        EXPECT_EQ(text.rfind("alignment sidecar did not become healthy on port ", 0), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - 10), " within 1s") << text;
    }
    {
        // A service that ends at once is not waited for: the deadline is
        // far off, and the message says how it ended.
        ScopedEnv mode("FAKE_ALIGN_MODE", "exit");
        align::AlignSidecar sidecar(align::StartupTiming{30s, 100ms});
        auto port = sidecar.ensure_started_with(fake_env(dir), {});
        ASSERT_FALSE(port);
        EXPECT_EQ(port.error().full(), "alignment sidecar ended before it became healthy (exit status 3)");
    }
    {
        align::AlignSidecar sidecar(quick);
        auto env = fake_env(dir);
        env.launch.python = "/no/such/py\"thon";
        EXPECT_EQ(sidecar.ensure_started_with(env, {}).error().full(),
                  R"(failed to spawn alignment sidecar ("/no/such/py\"thon"): No such file or directory)");
    }
}

// Workers that leave the service's process group (a session or a group of
// their own, a double fork) end with the service as well, also in a process
// that is not the reaper of its orphans (the editor).
TEST(AlignSidecar, WorkersThatLeftTheGroupEndWithTheService) {
    TempDir dir;
    ScopedEnv mode("FAKE_ALIGN_MODE", "detached");
    ScopedEnv pidfile("FAKE_ALIGN_PIDFILE", (dir / "pids").string());
    align::AlignSidecar sidecar(kFast);
    ASSERT_TRUE(sidecar.ensure_started_with(fake_env(dir), {}));
    std::istringstream in(fakes::read_file(dir / "pids"));
    std::vector<pid_t> pids;
    for (pid_t p = 0; in >> p;) pids.push_back(p);
    ASSERT_EQ(pids.size(), 5u);
    // The session's and the group's worker left the group; the double-forked
    // one is an orphan.
    EXPECT_NE(::getpgid(pids[2]), pids[0]);
    EXPECT_NE(::getpgid(pids[4]), pids[0]);
    sidecar.stop();
    for (const pid_t p : pids) EXPECT_TRUE(process_ended(p)) << p;
}

std::vector<pid_t> pids_in(const fs::path& file) {
    std::istringstream in(fakes::read_file(file));
    std::vector<pid_t> pids;
    for (pid_t p = 0; in >> p;) pids.push_back(p);
    return pids;
}

// The guard of `command`'s service: the child of `command` whose arguments
// name it; 0 when there is none (yet).
pid_t guard_of(pid_t command) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto fields = line.rfind(") ");
        if (fields == std::string::npos) continue;
        std::istringstream rest(line.substr(fields + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent != command) continue;
        std::ifstream args(entry.path() / "cmdline");
        const std::string cmdline((std::istreambuf_iterator<char>(args)), std::istreambuf_iterator<char>());
        if (cmdline.find("sorvel-guard") != std::string::npos) return static_cast<pid_t>(std::stoi(name));
    }
    return 0;
}

// A command killed outright while its service is still starting up, and
// detaching workers one after another: none of them outlives it, whichever
// worker the kill falls between. Also where the guard wakes late (a loaded
// machine): the service goes on meanwhile, writing its lines to a program
// that is gone, and must not end on a broken pipe before it is stopped, or
// its detached workers are left to init.
TEST(AlignSidecar, NoWorkerSurvivesACommandKilledWhileTheServiceStarts) {
    constexpr std::size_t kWorkers = 12;
    struct Case {
        std::size_t killed_after;
        bool guard_wakes_late;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{3, false}, Case{6, false}, Case{1, true}}) {
        SCOPED_TRACE("killed after " + std::to_string(c.killed_after) + " workers" +
                     (c.guard_wakes_late ? ", the guard waking once the service has started them all" : ""));
        TempDir dir;
        ScopedEnv mode("FAKE_ALIGN_MODE", "detach_during_start=" + std::to_string(kWorkers));
        ScopedEnv pidfile("FAKE_ALIGN_PIDFILE", (dir / "service").string());
        ScopedEnv workerfile("FAKE_ALIGN_WORKERFILE", (dir / "workers").string());
        const auto env = fake_env(dir);
        const pid_t command = ::fork();
        if (command == 0) {
            align::AlignSidecar sidecar(align::StartupTiming{60s, 50ms});
            (void)sidecar.ensure_started_with(env, {});
            ::_exit(0);
        }
        ASSERT_GT(command, 0);
        std::vector<pid_t> service;
        for (int i = 0; i < 3000 && (service.empty() || pids_in(dir / "workers").size() < c.killed_after); ++i) {
            std::this_thread::sleep_for(10ms);
            service = pids_in(dir / "service");
        }
        // The guard wakes when the end of its pipe that only the command
        // holds closes: a second writer held here keeps it asleep.
        util::UniqueFd late_wake;
        if (c.guard_wakes_late) {
            const pid_t guard = guard_of(command);
            ASSERT_GT(guard, 0) << "no guard found";
            const std::string its_pipe = "/proc/" + std::to_string(guard) + "/fd/0";
            late_wake.reset(::open(its_pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
            ASSERT_GE(late_wake.get(), 0) << its_pipe << ": " << std::strerror(errno);
        }
        ::kill(command, SIGKILL);
        int status = 0;
        ::waitpid(command, &status, 0);
        ASSERT_FALSE(service.empty()) << "the fake service did not start";
        ASSERT_GE(pids_in(dir / "workers").size(), c.killed_after);
        if (c.guard_wakes_late) {
            for (int i = 0; i < 3000 && pids_in(dir / "workers").size() < kWorkers; ++i)
                std::this_thread::sleep_for(10ms);
            std::this_thread::sleep_for(500ms);  // for the lines it writes after them
            late_wake.reset();
        }
        EXPECT_TRUE(process_ended(service[0], 10s));
        // A worker still alive has written its id by now.
        std::this_thread::sleep_for(200ms);
        for (const pid_t worker : pids_in(dir / "workers")) {
            const bool ended = process_ended(worker, 10s);
            EXPECT_TRUE(ended) << "worker " << worker << " outlived the command";
            if (!ended) ::kill(worker, SIGKILL);  // not this test's to leave behind
        }
    }
}

TEST(AlignSidecar, SlowStartIsWaitedFor) {
    TempDir dir;
    ScopedEnv mode("FAKE_ALIGN_MODE", "slow=0.6");
    align::AlignSidecar sidecar(kFast);
    auto port = sidecar.ensure_started_with(fake_env(dir), {});
    EXPECT_TRUE(port) << port.error().full();
}

TEST(AlignSidecar, ReplacesADeadServiceAndRestartsAfterStop) {
    TempDir dir;
    ScopedEnv mode("FAKE_ALIGN_MODE", "");
    ScopedEnv pidfile("FAKE_ALIGN_PIDFILE", (dir / "pids").string());
    align::AlignSidecar sidecar(kFast);
    const auto env = fake_env(dir);
    const auto first = sidecar.ensure_started_with(env, {});
    ASSERT_TRUE(first);
    const auto [pid, grandchild] = read_pids(dir / "pids");
    ::kill(pid, SIGKILL);
    const auto second = sidecar.ensure_started_with(env, {});
    ASSERT_TRUE(second) << second.error().full();
    const pid_t second_pid = read_pids(dir / "pids").first;
    EXPECT_NE(second_pid, pid);
    EXPECT_TRUE(process_ended(grandchild));  // the old group went with it

    sidecar.stop();
    EXPECT_TRUE(process_ended(second_pid));
    sidecar.stop();  // nothing held: nothing happens
    const auto third = sidecar.ensure_started_with(env, {});
    ASSERT_TRUE(third);
    EXPECT_NE(read_pids(dir / "pids").first, second_pid);
}

TEST(AlignSidecar, ChildEnvironment) {
    TempDir dir;
    ScopedEnv mode("FAKE_ALIGN_MODE", "");
    ScopedEnv envfile("FAKE_ALIGN_ENVFILE", (dir / "env.json").string());
    ScopedEnv parent_path("PYTHONPATH", "/p1:/p2");
    auto env = fake_env(dir);
    {
        align::AlignSidecar sidecar(kFast);
        ASSERT_TRUE(sidecar.ensure_started_with(env, {}));
    }
    auto seen = nlohmann::json::parse(fakes::read_file(dir / "env.json"));
    EXPECT_EQ(seen["HF_HOME"], (dir / "models" / "huggingface").string());
    EXPECT_EQ(seen["TORCH_HOME"], (dir / "models" / "torch").string());
    EXPECT_EQ(seen["HF_HUB_DISABLE_TELEMETRY"], "1");
    EXPECT_EQ(seen["PYTHONUNBUFFERED"], "1");
    EXPECT_EQ(seen["PYTHONPATH"], "/p1:/p2");  // untouched without bundled packages
    EXPECT_FALSE(seen.contains("HF_HUB_OFFLINE"));
    EXPECT_FALSE(seen["BRUMEL_DLL_DIR"].get<std::string>().empty());

    // Bundled packages go first. The fake needs only the standard library, so
    // an empty directory will do.
    fs::create_directories(dir / "site");
    env.launch.site_packages = dir / "site";
    env.offline = true;
    env.models = dir / "bundled-models";
    {
        align::AlignSidecar sidecar(kFast);
        ASSERT_TRUE(sidecar.ensure_started_with(env, {}));
    }
    seen = nlohmann::json::parse(fakes::read_file(dir / "env.json"));
    EXPECT_EQ(seen["PYTHONPATH"], (dir / "site").string() + ":/p1:/p2");
    EXPECT_EQ(seen["HF_HUB_OFFLINE"], "1");
    EXPECT_EQ(seen["TRANSFORMERS_OFFLINE"], "1");
    EXPECT_FALSE(fs::exists(dir / "bundled-models"));  // offline models are never created
}

TEST(AlignSidecar, ConcurrentCallersShareOneService) {
    TempDir dir;
    ScopedEnv mode("FAKE_ALIGN_MODE", "slow=0.3");
    align::AlignSidecar sidecar(kFast);
    const auto env = fake_env(dir);
    util::Result<uint16_t> a = util::fail("unset"), b = util::fail("unset");
    std::thread t1([&] { a = sidecar.ensure_started_with(env, {}); });
    std::thread t2([&] { b = sidecar.ensure_started_with(env, {}); });
    t1.join();
    t2.join();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
}

TEST(AlignSidecar, WindowedFormsForwardProgressToThePage) {
    TempDir dir;
    ScopedEnv mode("FAKE_ALIGN_MODE", "");
    ScopedEnv python("BRUMEL_ALIGN_PYTHON", fakes::python().string());
    ScopedEnv script("BRUMEL_ALIGN_SCRIPT", (fakes::dir() / "fake_align_service.py").string());
    ScopedEnv models("BRUMEL_ALIGN_MODELS", std::nullopt);
    Events events;
    align::AppHandle app;
    app.resource_dir = dir / "resources";
    const fs::path data = dir.path();
    app.data_dir = [data]() -> util::Result<fs::path> { return data; };
    auto emit = events.sink();
    app.emit = [emit](const std::string& name, const nlohmann::json& payload) {
        emit(name, payload);
        throw std::runtime_error("page closed");  // ignored
    };
    align::AlignSidecar sidecar(kFast);
    auto health = sidecar.health(app);
    ASSERT_TRUE(health) << health.error().full();
    auto starts = sidecar.align(app, "/a.mp3", 180.0, {{"x", "y"}}, "", true, "");
    ASSERT_TRUE(starts) << starts.error().full();
    ASSERT_TRUE(events.wait_for(3));
    EXPECT_EQ(events.snapshot()[0].first, "model_download_progress");
    EXPECT_TRUE(fs::is_directory(dir / "models"));
}

}  // namespace
