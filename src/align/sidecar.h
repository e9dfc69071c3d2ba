// The alignment service handle: starts the external service on a free
// loopback port when first needed, keeps it while it answers, and sends it
// the health and align requests.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "align/align_env.h"
#include "align/app_handle.h"
#include "util/process.h"
#include "align/records.h"
#include "align/service_output.h"
#include "util/result.h"

namespace align {

// How long a start may take to answer the health probe, and how often it is
// probed meanwhile.
struct StartupTiming {
    std::chrono::milliseconds deadline{120'000};
    std::chrono::milliseconds probe_interval{400};
};

// How long one alignment request may take in all, however slowly its answer
// comes: a fixed part (loading the models, on a first run downloading them)
// plus so much per second of song.
struct AlignDeadline {
    std::chrono::milliseconds fixed{30 * 60'000};
    double per_song_second = 10;
    // The limit for a song of `song_seconds` (a length that is not a positive
    // number counts as none), at most 30 days.
    std::chrono::milliseconds for_song(double song_seconds) const;
};

// A started service. Dropping it kills the service and every process it
// started, also those that left its group (see
// util::SpawnOptions::end_with_parent), reaps it, then joins its two reader
// threads.
struct Running {
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    Running(util::ChildProcess c, uint16_t p, EventSink sink);  // throws std::system_error when a thread cannot start
    ~Running();

    // Declared first so it goes last: the readers end once the child is dead.
    std::unique_ptr<ServiceOutput> output;
    util::ChildProcess child;
    uint16_t port;
};

class AlignSidecar {
public:
    explicit AlignSidecar(StartupTiming timing = {}, AlignDeadline align_deadline = {})
        : timing_(timing), align_deadline_(align_deadline) {}
    ~AlignSidecar() = default;
    AlignSidecar(const AlignSidecar&) = delete;
    AlignSidecar& operator=(const AlignSidecar&) = delete;

    // The running service's port, starting it first when none answers. Holds
    // the handle's lock for the whole start, so a second caller waits and
    // then reuses the service the first one started.
    util::Result<uint16_t> ensure_started_with(const AlignEnv& env, const EventSink& sink);
    // Kills and reaps a held service; never fails.
    void stop();

    util::Result<HealthInfo> health_with(const AlignEnv& env, const EventSink& sink);
    // `song_seconds` is the song's length, which sizes the request's
    // deadline (AlignDeadline).
    util::Result<std::map<std::string, double>> align_with(const AlignEnv& env, const EventSink& sink,
                                                           const std::string& audio_path, double song_seconds,
                                                           const std::vector<AlignLine>& lines,
                                                           const std::string& language, bool separate,
                                                           const std::string& device);

    // Windowed forms: the environment from the host, progress to the page.
    util::Result<HealthInfo> health(const AppHandle& app);
    util::Result<std::map<std::string, double>> align(const AppHandle& app, const std::string& audio_path,
                                                      double song_seconds, const std::vector<AlignLine>& lines,
                                                      const std::string& language, bool separate,
                                                      const std::string& device);
    static EventSink app_sink(const AppHandle& app);

private:
    std::mutex mutex_;
    bool poisoned_ = false;  // a holder of the lock failed with an exception
    std::unique_ptr<Running> running_;
    StartupTiming timing_;
    AlignDeadline align_deadline_;
};

// GET /health on the loopback port: true when it answers below 400 (by the
// deadline, when one is given).
bool health_ok(uint16_t port, std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

// A port that was free on 127.0.0.1 a moment ago, or the system's error text.
util::Result<uint16_t> free_loopback_port();

}  // namespace align
