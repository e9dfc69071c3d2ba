#include "backdrop/feeder.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "backdrop/backdrop.h"
#include "media.h"

namespace {

using backdrop::BackdropDecoder;
using backdrop::BackdropFeeder;
using backdrop_test::counter;

class BackdropFeederTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new backdrop_test::TempDir();
        clip = backdrop_test::make_counter_clip(*dir / "c24.mp4", 24, 2);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static BackdropDecoder decoder() {
        auto d = BackdropDecoder::open_sized(clip, 64, 48, true);
        EXPECT_TRUE(d) << d.error().full();
        return std::move(*d);
    }
    static inline backdrop_test::TempDir* dir = nullptr;
    static inline std::filesystem::path clip;
};

// Workers claim export frames in order and finish out of order; each gets
// what one sequential decoder gives for its frame time.
TEST_F(BackdropFeederTest, WorkersGetTheSequentialDecodersFrames) {
    const std::uint32_t fps = 30, start = 10, end = 100;  // 3 s: the 2 s clip loops
    auto feeder = BackdropFeeder::start(decoder(), fps, start, end, 4);
    ASSERT_TRUE(feeder) << feeder.error().full();
    EXPECT_EQ((*feeder)->width(), 64u);
    EXPECT_EQ((*feeder)->fps(), 30u);

    std::atomic<std::uint32_t> next{start};
    std::mutex m;
    std::map<std::uint32_t, backdrop::SharedFrame> got;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            for (std::uint32_t f; (f = next++) < end;) {
                if ((f + w) % 3 == 0) std::this_thread::yield();
                auto frame = (*feeder)->take(f);
                std::lock_guard lock(m);
                got[f] = std::move(frame);
            }
        });
    for (auto& t : workers) t.join();

    auto reference = decoder();
    ASSERT_EQ(got.size(), end - start);
    for (std::uint32_t f = start; f < end; ++f) {
        ASSERT_TRUE(got[f]) << f;
        ASSERT_TRUE(reference.rgba_at(f / double(fps)));
        EXPECT_EQ(*got[f], *reference.frame()) << "export frame " << f;
        EXPECT_EQ(counter(*got[f], 64, 48), (f * 24 / 30) % 48) << "export frame " << f;
    }
    // Export frames showing the same clip frame share its buffer (frames 10 and 11 both show clip frame 8).
    EXPECT_EQ(got[10], got[11]);
}

// The export's pattern under stress: many workers claim frames in order from
// a window of depth + workers, finish in a shuffled order (random pauses
// before and after taking), across the clip's loop, at rates where clip and
// export frames do not line up. Every frame must be exactly the sequential
// decoder's answer for that frame's time, run after run.
TEST_F(BackdropFeederTest, OutOfOrderWorkersAlwaysGetTheSequentialFrames) {
    struct Case {
        std::uint32_t fps, start, end, workers, depth;
    };
    for (const Case c : {Case{30, 0, 150, 7, 3}, Case{60, 33, 300, 12, 3}, Case{25, 47, 120, 5, 1},
                         Case{24, 0, 96, 16, 32}}) {
        SCOPED_TRACE(testing::Message() << c.fps << " fps export, frames " << c.start << ".." << c.end << ", "
                                        << c.workers << " workers");
        // The reference: one decoder asked for every frame in order, as a
        // single render thread would.
        std::vector<backdrop::Frame> reference;
        auto sequential = decoder();
        for (std::uint32_t f = c.start; f < c.end; ++f) {
            ASSERT_TRUE(sequential.rgba_at(f / double(c.fps)));
            reference.push_back(*sequential.frame());
        }
        for (int run = 0; run < 5; ++run) {
            const std::size_t window = c.depth + c.workers;
            auto feeder = BackdropFeeder::start(decoder(), c.fps, c.start, c.end, window);
            ASSERT_TRUE(feeder) << feeder.error().full();
            // The claim window of the export's frame queue.
            std::mutex m;
            std::condition_variable room;
            std::uint32_t next = c.start, released = c.start;
            std::map<std::uint32_t, backdrop::SharedFrame> got;
            std::vector<std::thread> workers;
            for (std::uint32_t w = 0; w < c.workers; ++w)
                workers.emplace_back([&, w] {
                    std::mt19937 rng(run * 100 + w);
                    std::uniform_int_distribution<int> pause(0, 400);
                    for (;;) {
                        std::uint32_t f = 0;
                        {
                            std::unique_lock lock(m);
                            room.wait(lock, [&] { return next >= c.end || next - released < window; });
                            if (next >= c.end) return;
                            f = next++;
                        }
                        std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
                        auto frame = (*feeder)->take(f);
                        std::this_thread::sleep_for(std::chrono::microseconds(pause(rng)));
                        std::lock_guard lock(m);
                        got[f] = std::move(frame);
                        // Released in order, as the encoder consumes them.
                        while (got.count(released)) ++released;
                        room.notify_all();
                    }
                });
            for (auto& t : workers) t.join();
            ASSERT_EQ(got.size(), reference.size());
            for (std::uint32_t f = c.start; f < c.end; ++f) {
                ASSERT_TRUE(got[f]) << "export frame " << f << ", run " << run;
                ASSERT_EQ(counter(*got[f], 64, 48), counter(reference[f - c.start], 64, 48))
                    << "export frame " << f << ", run " << run;
                ASSERT_EQ(*got[f], reference[f - c.start]) << "export frame " << f << ", run " << run;
            }
        }
    }
}

TEST_F(BackdropFeederTest, FramesAreHandedOutOnceAndOnlyInsideTheRange) {
    auto feeder = BackdropFeeder::start(decoder(), 24, 5, 8, 8);
    ASSERT_TRUE(feeder) << feeder.error().full();
    auto& f = **feeder;
    EXPECT_EQ(f.take(4), nullptr);
    EXPECT_EQ(f.take(8), nullptr);
    auto six = f.take(6);
    ASSERT_TRUE(six);
    EXPECT_EQ(counter(*six, 64, 48), 6);
    EXPECT_EQ(f.take(6), nullptr);  // already taken
    EXPECT_EQ(counter(*f.take(5), 64, 48), 5);
    EXPECT_EQ(counter(*f.take(7), 64, 48), 7);
}

// Drawing through a composition's backdrop: the time of export frame f maps
// back to f.
TEST_F(BackdropFeederTest, FedSourceDrawsTheExportFrame) {
    auto feeder = BackdropFeeder::start(decoder(), 24, 0, 48, 2);
    ASSERT_TRUE(feeder) << feeder.error().full();
    backdrop::Backdrop b{backdrop::BackdropSource(backdrop::FedBackdrop{*feeder})};
    EXPECT_EQ(b.source.width(), 64u);
    EXPECT_EQ(b.source.height(), 48u);
    backdrop::BackdropConfig cfg;
    cfg.scrim = 0;
    for (std::uint32_t frame = 0; frame < 48; ++frame) {
        scene::Scene s;
        backdrop::draw(s, b, cfg, 64, 48, frame / 24.0);
        ASSERT_EQ(s.size(), 3u) << frame;
        const auto& img = std::get<scene::DrawImage>(s.commands()[1]).image;
        EXPECT_EQ(counter(*img.rgba, 64, 48), static_cast<int>(frame));
    }
    // Outside the range: nothing to draw.
    scene::Scene s;
    backdrop::draw(s, b, cfg, 64, 48, 100 / 24.0);
    EXPECT_TRUE(s.empty());
}

// Nobody takes: the thread waits for room, and dropping the feeder ends it.
TEST_F(BackdropFeederTest, DroppingAStalledFeederJoinsItsThread) {
    auto feeder = BackdropFeeder::start(decoder(), 30, 0, 1000, 2);
    ASSERT_TRUE(feeder) << feeder.error().full();
    EXPECT_TRUE((*feeder)->take(0));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    feeder->reset();  // returns once the thread has ended
    SUCCEED();
}

}  // namespace
