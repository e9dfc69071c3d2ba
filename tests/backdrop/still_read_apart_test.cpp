// A still is read in a process of its own, which holds nothing of this one:
// a lock another thread of this program holds (the libraries' log, the
// allocator's) never stops the reading.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include "backdrop/still.h"
#include "store/probe.h"
#include "util/reader_process.h"
#include "media.h"

namespace {

// A JPEG whose end marker is cut off: FFmpeg decodes it and says so in its
// log ("EOI missing, emulating").
std::filesystem::path make_jpeg_that_logs(const std::filesystem::path& path) {
    backdrop_test::make_still(path, 64, 48, "0x3366cc");
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xff\xd9");
    backdrop_test::write_file(path, bytes.substr(0, bytes.size() - 2));
    return path;
}

// Holds FFmpeg's log lock: a thread logs to a standard error that is a full
// pipe, so it waits inside the log's critical section until the pipe is read.
class HeldLogLock {
public:
    HeldLogLock() {
        EXPECT_EQ(::pipe2(pipe_, O_CLOEXEC), 0);
        ::fcntl(pipe_[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'x');
        while (::write(pipe_[1], block.data(), block.size()) > 0) {
        }
        ::fcntl(pipe_[1], F_SETFL, 0);
        saved_stderr_ = ::dup(2);
        ::dup2(pipe_[1], 2);
        level_ = av_log_get_level();
        av_log_set_level(AV_LOG_INFO);
        logger_ = std::thread([] { av_log(nullptr, AV_LOG_ERROR, "%s\n", "a line nobody reads yet"); });
        // Time for the logger to reach its write.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ~HeldLogLock() {
        ::dup2(saved_stderr_, 2);
        ::close(saved_stderr_);
        ::close(pipe_[1]);
        char buffer[4096];
        while (::read(pipe_[0], buffer, sizeof buffer) > 0) {
        }
        logger_.join();
        ::close(pipe_[0]);
        av_log_set_level(level_);
    }

private:
    int pipe_[2] = {-1, -1};
    int saved_stderr_ = -1;
    int level_ = AV_LOG_INFO;
    std::thread logger_;
};

TEST(StillReadApart, AStillIsReadWhileAnotherThreadHoldsTheLogLock) {
    backdrop_test::TempDir dir;
    const auto jpeg = make_jpeg_that_logs(dir / "cut.jpg");
    const auto started = std::chrono::steady_clock::now();
    auto still = [&] {
        const HeldLogLock held;
        return backdrop::StaticBackdrop::open(jpeg, 64, 48);
    }();
    ASSERT_TRUE(still) << still.error().full();
    EXPECT_EQ(still->width, 64u);
    const backdrop_test::Px centre = backdrop_test::pixel(*still->rgba, still->width, 32, 24);
    EXPECT_NEAR(centre.b, 0xcc, 8);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(50));
    // Measured as a backdrop the same way.
    auto probe = [&] {
        const HeldLogLock held;
        return store::probe_video(jpeg);
    }();
    ASSERT_TRUE(probe) << probe.error().full();
    EXPECT_TRUE(probe->still);
    EXPECT_EQ(probe->width, 64u);
}

TEST(ReaderProcess, ReportsRoundTripAndAnythingElseIsNoReport) {
    util::ChildRun run;
    run.end = util::ChildEnd::Answered;
    run.peak_growth = 123456789;
    run.answer = std::string("ok 2 1 8\n", 9) + std::string("\0\x01\x02\x03\n 5 6", 9);
    const auto back = util::read_reader_report(util::reader_report(run));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->end, run.end);
    EXPECT_EQ(back->peak_growth, run.peak_growth);
    EXPECT_EQ(back->answer, run.answer);
    for (const std::string bad : {"", "0 1 2", "0 1 3\nab", "9 1 0\n", "-1 1 0\n", "0 x 0\n", "0 1\n", "0  1 0\n"})
        EXPECT_FALSE(util::read_reader_report(bad)) << bad;
}

TEST(ReaderProcess, AJobTheReaderDoesNotKnowIsAClearError) {
    const auto run = util::read_apart("no-such-job", {}, 64 << 20, std::chrono::seconds(10));
    ASSERT_FALSE(run);
    EXPECT_EQ(run.error().full(),
              "the reader " + util::reader_path().string() + " ended without an answer (exit status 2)");
}

}  // namespace
