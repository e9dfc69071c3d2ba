// The live preview's backdrop: a thread named "backdrop-decode" decodes the
// most recently requested time at a limited rate, and the drawing takes
// whatever frame is ready without ever waiting.
//
// Protocol. The player and its thread share a request (time, sequence
// number, stop flag) under one mutex with a condition variable, and the
// latest frame under a second mutex; nobody holds both at once, and neither
// is held while decoding or pausing. `frame_at` writes the request, wakes the
// thread and returns the latest frame. The thread serves the newest request
// only: requests that arrive while it decodes or paces itself are not queued.
// With each frame it publishes the sequence number and time it served, so a
// still preview can wait (`settle`) for the picture of its own time, and be
// told when a picture it stopped waiting for comes in after all.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "backdrop/decoder.h"
#include "backdrop/frame.h"
#include "util/result.h"

namespace backdrop {

struct PlayerShared {
    struct Request {
        double time = 0.0;
        std::uint64_t sequence = 0;  // raised by every request
        bool stop = false;
    };

    std::mutex request_mutex;  // guards `request`
    Request request;
    std::condition_variable wake;  // with `request_mutex`: a new request, or stop

    std::mutex latest_mutex;  // guards `latest`, `served`, `served_time` and `late`
    SharedFrame latest;       // newest decoded frame; null before the first
    std::uint64_t served = 0;  // sequence number of the request last served (0: none yet)
    std::optional<double> served_time;  // the time `latest` was decoded for
    std::condition_variable served_changed;  // with `latest_mutex`: a request served, or stop
    // Runs once, on the thread, when a request numbered `late_sequence` or
    // later is served with a picture; dropped when that decode fails.
    std::function<void()> late;
    std::uint64_t late_sequence = 0;
};

class BackdropPlayer {
public:
    // Opens the clip to fit inside the box (software decoding), reports the
    // decoded size on standard error and starts
    // the thread, which decodes time 0 at once. Errors: the decoder's,
    // "spawning backdrop decode thread: {}".
    static util::Result<BackdropPlayer> open(const std::filesystem::path& path, std::uint32_t box_width,
                                             std::uint32_t box_height);

    BackdropPlayer(BackdropPlayer&&) noexcept = default;
    BackdropPlayer& operator=(BackdropPlayer&& other) noexcept;
    BackdropPlayer(const BackdropPlayer&) = delete;
    BackdropPlayer& operator=(const BackdropPlayer&) = delete;
    // Stops the thread and waits for it to end.
    ~BackdropPlayer();

    // Asks for time `t` and returns the newest frame decoded so far (usually
    // for an earlier request), or null before the first decode completes.
    // Never waits for decoding; asks nothing when the newest frame is already
    // the one decoded for `t`.
    SharedFrame frame_at(double t);

    // Asks for time `t` and waits, at most `limit`, until the thread has
    // decoded it, so that the next `frame_at(t)` returns the picture of `t`
    // (what an export shows at t) instead of an earlier one. For a still
    // preview; playback never waits. See `backdrop::settle`.
    bool settle(double t, std::chrono::milliseconds limit, std::function<void()> late = {});

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

private:
    BackdropPlayer() = default;
    void stop();

    std::shared_ptr<PlayerShared> shared_;
    std::thread thread_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
};

// Writes the request for `t` and wakes the decode thread; returns its sequence number.
std::uint64_t request(PlayerShared& shared, double t);

// A still preview's wait for the picture of `t`, at most `limit`. Returns
// whether that picture is in. When it is not, `late` (if given) runs once, on
// the decode thread, as soon as it is (or a picture of a later request is);
// it is dropped when that decode fails, at the next settle, and with the
// player. It must not wait for the caller of `settle`.
bool settle(PlayerShared& shared, double t, std::chrono::milliseconds limit, std::function<void()> late = {});

// Body of the decode thread: serves the newest request at most once per
// `min_interval`, publishes each decoded frame to `latest` (a failed decode
// keeps the previous one) and returns when the stop flag is set.
void decode_loop(BackdropDecoder decoder, std::shared_ptr<PlayerShared> shared,
                 std::chrono::steady_clock::duration min_interval);

}  // namespace backdrop
