// Backdrop frames for an export that renders several frames at once.
//
// A clip decoder must be driven in time order (it decodes on from where it
// stands and seeks on a step back), while an export's render workers draw
// frames out of order. The feeder reconciles the two: one thread of its own
// decodes the export's frames strictly in order, start to end, and parks each
// result until the worker drawing that frame takes it.
//
//   auto decoder = TRY(backdrop::BackdropDecoder::open_for_drawing(path, w, h, comp.backdrop_config));
//   auto feeder = TRY(backdrop::BackdropFeeder::start(std::move(decoder), fps, start, end, workers));
//   // per worker composition:
//   comp.backdrop.attach(std::make_unique<backdrop::Backdrop>(backdrop::BackdropSource(backdrop::FedBackdrop{feeder})));
//
// Contract:
// - Frame f of the export shows the clip at f / max(fps, 1) seconds, the time
//   `engine::build_scene` passes for frame f; the answer is the decoder's for
//   that time, so an export with one worker and an export with many draw the
//   same pictures.
// - `take(f)` blocks until frame f is decoded and hands its buffer out once:
//   the feeder keeps no reference after that. The buffer is shared and
//   read-only; consecutive frames that show the same clip frame share it.
// - At most `capacity` decoded frames wait to be taken; the thread pauses
//   while that many wait. Every frame of the range must therefore be taken,
//   in any order, by the workers that draw them (frames claimed in order by
//   at most `capacity` workers never stall), or the feeder must be dropped.
// - `take` gives null, without waiting, for a frame outside [start, end) or
//   one already taken, and null when decoding that frame failed (drawn as no
//   backdrop, like the synchronous decoder's failures).
// - Thread-safe: any number of workers may take at once. Destroying the
//   feeder stops its thread and joins it; it is destroyed with its last
//   holder, which must not be blocked in `take`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

#include "backdrop/decoder.h"
#include "backdrop/frame.h"
#include "util/result.h"

namespace backdrop {

class BackdropFeeder {
public:
    // Starts decoding frames [start_frame, end_frame) of an export at `fps`
    // frames per second (taken as at least 1). Error: "spawning backdrop
    // feeder thread: {}".
    static util::Result<std::shared_ptr<BackdropFeeder>> start(BackdropDecoder decoder, std::uint32_t fps,
                                                               std::uint32_t start_frame, std::uint32_t end_frame,
                                                               std::size_t capacity);

    BackdropFeeder(const BackdropFeeder&) = delete;
    BackdropFeeder& operator=(const BackdropFeeder&) = delete;
    ~BackdropFeeder();

    // The picture of export frame `frame`; see the contract above.
    SharedFrame take(std::uint32_t frame);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    std::uint32_t fps() const { return fps_; }  // at least 1

    struct State;

private:
    BackdropFeeder() = default;

    std::shared_ptr<State> state_;
    std::thread thread_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint32_t fps_ = 1;
};

// The backdrop source of one export worker: the frame for time t is the
// feeder's export frame round(t x fps).
struct FedBackdrop {
    std::shared_ptr<BackdropFeeder> feeder;

    SharedFrame frame_at(double t) const;
};

}  // namespace backdrop
