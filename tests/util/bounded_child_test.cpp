// Work run in a child process whose memory is capped and read back, and
// which is stopped at its deadline.
#include "util/bounded_child.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>

namespace {

using namespace std::chrono_literals;
constexpr std::uint64_t kMiB = 1ull << 20;

// Takes `bytes` and writes every page of them, so that they are resident.
std::string take_and_touch(std::uint64_t bytes) {
    std::unique_ptr<char[]> block(new char[bytes]);
    std::memset(block.get(), 1, bytes);
    return "took " + std::to_string(block[bytes - 1] + bytes - 1);
}

TEST(BoundedChild, AnswersAndTellsWhatItsWorkTook) {
    const auto run = util::run_bounded([] { return take_and_touch(96 * kMiB); }, 256 * kMiB, 60s);
    ASSERT_TRUE(run) << run.error().full();
    EXPECT_EQ(run->end, util::ChildEnd::Answered);
    EXPECT_EQ(run->answer, "took " + std::to_string(96 * kMiB));
    EXPECT_GE(run->peak_growth, 96 * kMiB);
    EXPECT_LT(run->peak_growth, 200 * kMiB);
}

TEST(BoundedChild, WorkPastItsMemoryEndsWithoutAnAnswerAndTheCallerGoesOn) {
    // Refused when it asks: nothing past the cap is ever resident.
    const auto run = util::run_bounded([] { return take_and_touch(512 * kMiB); }, 64 * kMiB, 60s);
    ASSERT_TRUE(run) << run.error().full();
    EXPECT_EQ(run->end, util::ChildEnd::Failed);
    EXPECT_EQ(run->answer, "");
    EXPECT_LT(run->peak_growth, 64 * kMiB);
    // Smaller steps are refused once they add up to the cap.
    const auto steps = util::run_bounded(
        [] {
            std::string all;
            for (int i = 0; i < 40; ++i) all += std::string(4 * kMiB, 'x');
            return std::to_string(all.size());
        },
        64 * kMiB, 60s);
    ASSERT_TRUE(steps);
    EXPECT_EQ(steps->end, util::ChildEnd::Failed);
}

TEST(BoundedChild, WorkThatDoesNotEndIsStoppedAtItsDeadline) {
    const auto run = util::run_bounded(
        [] {
            for (;;) ::pause();
            return std::string();
        },
        64 * kMiB, 200ms);
    ASSERT_TRUE(run) << run.error().full();
    EXPECT_EQ(run->end, util::ChildEnd::OutOfTime);
}

}  // namespace
