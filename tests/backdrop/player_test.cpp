#include "backdrop/player.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "media.h"

namespace {

using namespace std::chrono_literals;
using backdrop::BackdropPlayer;
using backdrop_test::counter;

// Threads of this process whose name is `name`.
int threads_named(const std::string& name) {
    int n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string line;
        if (std::getline(comm, line) && line == name) ++n;
    }
    return n;
}

// Polls until `ready` holds, for at most a generous deadline (a safety net
// against hanging, not a speed requirement).
template <class F>
bool eventually(F ready) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// The decode loop on a thread of the test's own, stopped and joined when it
// goes out of scope (also when an assertion ends the test early).
class LoopThread {
public:
    LoopThread(backdrop::BackdropDecoder decoder, std::shared_ptr<backdrop::PlayerShared> shared,
               std::chrono::steady_clock::duration interval)
        : shared_(shared), thread_(backdrop::decode_loop, std::move(decoder), shared, interval) {}
    LoopThread(const LoopThread&) = delete;
    LoopThread& operator=(const LoopThread&) = delete;
    ~LoopThread() { stop(); }

    void stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(shared_->request_mutex);
            shared_->request.stop = true;
        }
        shared_->wake.notify_all();
        thread_.join();
    }

private:
    std::shared_ptr<backdrop::PlayerShared> shared_;
    std::thread thread_;
};

class BackdropPlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new backdrop_test::TempDir();
        clip = backdrop_test::make_counter_clip(*dir / "c30.mp4", 30, 2);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static inline backdrop_test::TempDir* dir = nullptr;
    static inline std::filesystem::path clip;
};

TEST_F(BackdropPlayerTest, ServesTheNewestRequestWithoutWaiting) {
    testing::internal::CaptureStderr();
    auto player = BackdropPlayer::open(clip, 32, 32);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(player) << player.error().full();
    EXPECT_EQ(said, "[backdrop] preview decode: software (no VT config) (32x24)\n");
    EXPECT_EQ(player->width(), 32u);
    EXPECT_EQ(player->height(), 24u);
    EXPECT_EQ(threads_named("backdrop-decode"), 1);

    // The thread decodes time 0 on its own.
    backdrop::SharedFrame frame;
    ASSERT_TRUE(eventually([&] { return (frame = player->frame_at(0.0)) != nullptr; }));
    EXPECT_EQ(counter(*frame, 32, 24), 0);
    EXPECT_EQ(frame->size(), 4u * 32 * 24);

    // A burst of requests: only the newest needs to be served.
    for (double t : {0.2, 0.4, 0.6, 0.8, 1.0, 1.5}) player->frame_at(t);
    ASSERT_TRUE(eventually([&] {
        frame = player->frame_at(1.5);
        return counter(*frame, 32, 24) == 45;
    }));
    // Unchanged requests republish the same frame.
    const auto a = player->frame_at(1.5);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(counter(*player->frame_at(1.5), 32, 24), 45);
    EXPECT_EQ(counter(*a, 32, 24), 45);

    // Looping past the end, as the decoder does.
    ASSERT_TRUE(eventually([&] { return counter(*player->frame_at(2.5), 32, 24) == 15; }));
}

TEST_F(BackdropPlayerTest, SettleWaitsForThePictureOfItsTime) {
    auto player = BackdropPlayer::open(clip, 32, 32);
    ASSERT_TRUE(player) << player.error().full();
    // Forwards and backwards, each time asked once, as a paused preview does
    // after a seek: the next frame is that time's own, never the one before.
    for (double t : {1.0, 0.2, 1.8, 0.5, 0.5, 1.2}) {
        player->settle(t, 10s);
        const auto frame = player->frame_at(t);
        ASSERT_NE(frame, nullptr) << t;
        EXPECT_EQ(counter(*frame, 32, 24), static_cast<int>(std::lround(t * 30))) << t;
    }
}

// A still preview that stops waiting is told once when its picture comes;
// a settle for another time takes the word over, and one whose picture is
// already in tells nothing. The loop starts only after both settles, so no
// picture can come in between them, however busy the machine.
TEST_F(BackdropPlayerTest, SettleThatGivesUpIsToldWhenThePictureComes) {
    auto decoder = backdrop::BackdropDecoder::open_sized(clip, 32, 32, false);
    ASSERT_TRUE(decoder) << decoder.error().full();
    auto shared = std::make_shared<backdrop::PlayerShared>();
    std::atomic<int> first{0}, second{0};
    EXPECT_FALSE(backdrop::settle(*shared, 1.0, 0ms, [&] { ++first; }));
    EXPECT_FALSE(backdrop::settle(*shared, 1.5, 0ms, [&] { ++second; }));
    LoopThread loop(std::move(*decoder), shared, 1ms);
    ASSERT_TRUE(eventually([&] { return second == 1; }));
    {
        std::lock_guard lock(shared->latest_mutex);
        EXPECT_EQ(counter(*shared->latest, 32, 24), 45) << "told once the picture of its time is in";
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(first, 0) << "the earlier time no longer matters";
    EXPECT_EQ(second, 1);

    EXPECT_TRUE(backdrop::settle(*shared, 1.5, 0ms, [&] { ++second; }));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(second, 1) << "a picture already in needs no word";
}

TEST_F(BackdropPlayerTest, DestroyingStopsAndJoinsTheThread) {
    {
        testing::internal::CaptureStderr();
        auto player = BackdropPlayer::open(clip, 64, 48);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(player) << player.error().full();
        ASSERT_TRUE(eventually([&] { return player->frame_at(0.0) != nullptr; }));
        std::this_thread::sleep_for(100ms);  // the thread now waits for a request
        EXPECT_EQ(threads_named("backdrop-decode"), 1);
    }
    EXPECT_EQ(threads_named("backdrop-decode"), 0);
    {
        // Destroyed at once, while the first decode may still be running.
        testing::internal::CaptureStderr();
        auto player = BackdropPlayer::open(clip, 64, 48);
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(player);
        player->frame_at(1.0);
    }
    EXPECT_EQ(threads_named("backdrop-decode"), 0);
}

TEST_F(BackdropPlayerTest, OpenFailsWithoutStartingAThread) {
    testing::internal::CaptureStderr();
    const auto player = BackdropPlayer::open(*dir / "missing.mp4", 64, 48);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_FALSE(player);
    EXPECT_EQ(player.error().full(), "No such file or directory");
    EXPECT_EQ(threads_named("backdrop-decode"), 0);
}

// The loop on its own: a stop ends it even while it paces itself, and the
// request it was pacing for is dropped.
TEST_F(BackdropPlayerTest, DecodeLoopStopsWhilePacing) {
    auto decoder = backdrop::BackdropDecoder::open_sized(clip, 64, 48, false);
    ASSERT_TRUE(decoder) << decoder.error().full();
    auto shared = std::make_shared<backdrop::PlayerShared>();
    LoopThread loop(std::move(*decoder), shared, std::chrono::hours(1));
    ASSERT_TRUE(eventually([&] {
        std::lock_guard lock(shared->latest_mutex);
        return shared->latest != nullptr;
    }));
    backdrop::SharedFrame first;
    {
        std::lock_guard lock(shared->latest_mutex);
        first = shared->latest;
    }
    backdrop::request(*shared, 1.0);
    std::this_thread::sleep_for(50ms);  // the loop now paces itself for an hour
    loop.stop();  // returns: the pause ends on stop
    std::lock_guard lock(shared->latest_mutex);
    EXPECT_EQ(shared->latest, first);  // the paced request was never decoded
}

}  // namespace
