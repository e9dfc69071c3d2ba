// The window tests' virtual displays: test processes that start one at the
// same moment each get a display of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "editor_window.h"

namespace {

using editor_window::quoted;

TEST(OwnDisplay, RunsStartedAtOnceEachGetADisplayOfTheirOwn) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    test_support::TempDir dir;
    constexpr int kRuns = 16;
    // A race lost shows only now and then: sixteen at once, twice, all but always show it.
    for (int round = 0; round < 2; ++round) {
        // Each run holds its display until every run has one, so that no two
        // may share a number by turns.
        const auto held = dir / ("held-" + std::to_string(round));
        std::filesystem::create_directory(held);
        const std::string all_held = "for i in $(seq 600); do [ $(ls \"" + held.string() + "\" | wc -l) -ge " +
                                     std::to_string(kRuns) + " ] && break; sleep 0.1; done; ";
        std::string all;
        for (int i = 0; i < kRuns; ++i)
            all += editor_window::own_display("320x200x24") + "sh -c '" +
                   "touch \"" + (held / std::to_string(i)).string() + "\"; " + all_held +
                   "xdotool getdisplaygeometry && echo \"$DISPLAY\"'" +
                   " > " + quoted(dir / ("run-" + std::to_string(i) + ".txt")) + " 2>&1 & ";
        ASSERT_EQ(std::system((all + "wait").c_str()), 0);
        std::set<std::string> displays;
        for (int i = 0; i < kRuns; ++i) {
            const std::string said = fakes::read_file(dir / ("run-" + std::to_string(i) + ".txt"));
            ASSERT_TRUE(said.starts_with("320 200\n:")) << "round " << round << ", run " << i << ": " << said;
            displays.insert(said.substr(8, said.find('\n', 8) - 8));
        }
        EXPECT_EQ(displays.size(), static_cast<std::size_t>(kRuns)) << "round " << round;
    }
}

TEST(OwnDisplay, EndsWithTheCommandsStatus) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    const int rc = std::system((editor_window::own_display("320x200x24") + "sh -c 'exit 3'").c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 3);
}

}  // namespace
