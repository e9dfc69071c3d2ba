#include "backdrop/player.h"

#include <pthread.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace backdrop {

namespace {

// At most one software decode per interval, so the preview leaves the
// renderer its cores.
constexpr auto kDecodeInterval = std::chrono::milliseconds(66);

}  // namespace

void decode_loop(BackdropDecoder decoder, std::shared_ptr<PlayerShared> shared,
                 std::chrono::steady_clock::duration min_interval) {
    // Differs from the first request's number 0, so time 0 is decoded at once.
    std::uint64_t served = std::numeric_limits<std::uint64_t>::max();
    std::optional<std::chrono::steady_clock::time_point> started;
    PlayerShared::Request& request = shared->request;
    for (;;) {
        double time = 0;
        std::uint64_t sequence = 0;
        {
            std::unique_lock lock(shared->request_mutex);
            shared->wake.wait(lock, [&] { return request.stop || request.sequence != served; });
            if (request.stop) return;
            // At most one decode per interval. The pause releases the lock and
            // ends early on stop; the time is read after it, so the newest
            // request is the one served.
            if (started && shared->wake.wait_until(lock, *started + min_interval, [&] { return request.stop; }))
                return;
            time = request.time;
            sequence = request.sequence;
        }
        started = std::chrono::steady_clock::now();
        SharedFrame frame;
        const bool decoded = decoder.rgba_at(time).has_value();
        if (decoded) frame = decoder.frame();
        std::function<void()> late;
        {
            std::lock_guard lock(shared->latest_mutex);
            // A failed decode keeps the previous frame, which then shows no known time.
            if (decoded) shared->latest.swap(frame);
            shared->served_time = decoded ? std::optional<double>(time) : std::nullopt;
            shared->served = sequence;
            if (shared->late && sequence >= shared->late_sequence) {
                if (decoded) late = std::move(shared->late);
                shared->late = nullptr;
            }
        }  // the old frame is released outside the lock
        shared->served_changed.notify_all();
        served = sequence;
        if (late) late();
    }
}

util::Result<BackdropPlayer> BackdropPlayer::open(const std::filesystem::path& path, std::uint32_t box_width,
                                                  std::uint32_t box_height) {
    auto decoder = TRY(BackdropDecoder::open_sized(path, box_width, box_height, false));
    std::fprintf(stderr, "[backdrop] preview decode: software (no VT config) (%ux%u)\n", decoder.target_width(),
                 decoder.target_height());
    BackdropPlayer player;
    player.width_ = decoder.target_width();
    player.height_ = decoder.target_height();
    player.shared_ = std::make_shared<PlayerShared>();
    const auto interval = kDecodeInterval;
    try {
        player.thread_ = std::thread(
            [decoder = std::move(decoder), shared = player.shared_, interval]() mutable {
                try {
                    decode_loop(std::move(decoder), std::move(shared), interval);
                } catch (...) {
                    // The thread's outcome is not reported; the preview keeps its last frame.
                }
            });
    } catch (const std::system_error& e) {
        return util::fail(std::string("spawning backdrop decode thread: ") + e.what());
    }
    // Named from here, so the name is in place when `open` returns.
    pthread_setname_np(player.thread_.native_handle(), "backdrop-decode");
    return player;
}

BackdropPlayer& BackdropPlayer::operator=(BackdropPlayer&& other) noexcept {
    if (this != &other) {
        stop();
        shared_ = std::move(other.shared_);
        thread_ = std::move(other.thread_);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

BackdropPlayer::~BackdropPlayer() { stop(); }

void BackdropPlayer::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(shared_->request_mutex);
        shared_->request.stop = true;
    }
    shared_->wake.notify_all();
    thread_.join();
}

std::uint64_t request(PlayerShared& shared, double t) {
    std::uint64_t sequence = 0;
    {
        std::lock_guard lock(shared.request_mutex);
        shared.request.time = t;
        sequence = ++shared.request.sequence;
    }
    shared.wake.notify_one();
    return sequence;
}

bool settle(PlayerShared& shared, double t, std::chrono::milliseconds limit, std::function<void()> late) {
    {
        std::lock_guard lock(shared.latest_mutex);
        shared.late = nullptr;  // an earlier caller's time no longer matters
        if (shared.latest && shared.served_time == t) return true;
    }
    const std::uint64_t sequence = request(shared, t);
    std::unique_lock lock(shared.latest_mutex);
    // A newer request served (another caller's) also ends the wait; so does the limit.
    if (shared.served_changed.wait_for(lock, limit, [&] { return shared.served >= sequence; }))
        return shared.latest && shared.served_time == t;
    // Still decoding: whoever waited is told when the picture comes. Set under
    // the lock the thread publishes under, so the picture cannot slip between.
    shared.late = std::move(late);
    shared.late_sequence = sequence;
    return false;
}

SharedFrame BackdropPlayer::frame_at(double t) {
    {
        // The picture of t is already there: asking again would only decode it again.
        std::lock_guard lock(shared_->latest_mutex);
        if (shared_->latest && shared_->served_time == t) return shared_->latest;
    }
    request(*shared_, t);
    std::lock_guard lock(shared_->latest_mutex);
    return shared_->latest;
}

bool BackdropPlayer::settle(double t, std::chrono::milliseconds limit, std::function<void()> late) {
    return backdrop::settle(*shared_, t, limit, std::move(late));
}

}  // namespace backdrop
