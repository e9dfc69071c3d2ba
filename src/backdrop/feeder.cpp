#include "backdrop/feeder.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>

#include "util/numeric.h"

namespace backdrop {

struct BackdropFeeder::State {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::size_t capacity = 1;

    std::mutex mutex;                         // guards everything below
    std::condition_variable changed;          // a frame decoded, a frame taken, or stop
    std::map<std::uint32_t, SharedFrame> ready;  // decoded, not yet taken
    std::uint32_t next = 0;                   // frames below it are decoded
    bool stop = false;                        // the feeder is going away
    bool finished = false;                    // the thread has ended
};

namespace {

void feed(BackdropDecoder decoder, const std::shared_ptr<BackdropFeeder::State>& state, std::uint32_t fps) {
    for (std::uint32_t f = state->start; f < state->end; ++f) {
        {
            std::unique_lock lock(state->mutex);
            state->changed.wait(lock, [&] { return state->stop || state->ready.size() < state->capacity; });
            if (state->stop) return;
        }
        // The composition's clock: frame / fps.
        SharedFrame frame = decoder.rgba_at(f / static_cast<double>(fps)) ? decoder.frame() : nullptr;
        {
            std::lock_guard lock(state->mutex);
            state->ready.emplace(f, std::move(frame));
            state->next = f + 1;
        }
        state->changed.notify_all();
    }
}

}  // namespace

util::Result<std::shared_ptr<BackdropFeeder>> BackdropFeeder::start(BackdropDecoder decoder, std::uint32_t fps,
                                                                    std::uint32_t start_frame,
                                                                    std::uint32_t end_frame, std::size_t capacity) {
    std::shared_ptr<BackdropFeeder> feeder(new BackdropFeeder());
    feeder->width_ = decoder.target_width();
    feeder->height_ = decoder.target_height();
    feeder->fps_ = num::max(fps, 1u);
    auto state = std::make_shared<State>();
    state->start = start_frame;
    state->end = num::max(end_frame, start_frame);
    state->capacity = num::max<std::size_t>(capacity, 1);
    state->next = start_frame;
    feeder->state_ = state;
    try {
        feeder->thread_ = std::thread([decoder = std::move(decoder), state, fps = feeder->fps_]() mutable {
            try {
                feed(std::move(decoder), state, fps);
            } catch (...) {
                // Out of memory while decoding: the frames not yet decoded stay unpublished.
            }
            {
                std::lock_guard lock(state->mutex);
                state->finished = true;
            }
            state->changed.notify_all();  // nobody waits for a frame that will not come
        });
    } catch (const std::system_error& e) {
        return util::fail(std::string("spawning backdrop feeder thread: ") + e.what());
    }
    return feeder;
}

BackdropFeeder::~BackdropFeeder() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->changed.notify_all();
    thread_.join();
}

SharedFrame BackdropFeeder::take(std::uint32_t frame) {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    if (frame < s.start || frame >= s.end) return nullptr;
    s.changed.wait(lock, [&] { return s.stop || s.finished || frame < s.next; });
    const auto it = s.ready.find(frame);
    if (it == s.ready.end()) return nullptr;  // already taken, or never decoded
    SharedFrame out = std::move(it->second);
    s.ready.erase(it);
    lock.unlock();
    s.changed.notify_all();  // room for the next decode
    return out;
}

SharedFrame FedBackdrop::frame_at(double t) const {
    if (!feeder) return nullptr;
    // Recovers the frame index from the composition's t = frame / fps (exact
    // after rounding for any 32-bit frame number).
    return feeder->take(num::round_to<std::uint32_t>(t * feeder->fps()));
}

}  // namespace backdrop
