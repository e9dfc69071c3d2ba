// Several command-line processes writing one project at once: each saves only
// onto the revision it loaded, redoing its own change on a newer one, so every
// change a process reports as saved is there at the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_test_support.h"
#include "component/info.h"
#include "component/registry.h"

namespace {

using cli_test::start_binary;
using cli_test::wait_binary;

TEST(ConcurrentWriters, EveryChangeReportedAsSavedIsThereAtTheEnd) {
    cli_test::TempDir tmp;
    const std::vector<std::string> env{"BRUMEL_STORE_DIR=" + (tmp / "lib").string()};
    const auto run = [&](std::vector<std::string> words, const std::string& scratch) {
        words.insert(words.begin(), "cli");
        std::filesystem::create_directories(tmp / scratch);
        return start_binary(words, env, "", tmp / scratch);
    };
    auto made = wait_binary(run({"project", "new", "--title", "shared"}, "new"));
    ASSERT_EQ(made.code, 0) << made.err;
    const std::string id = cli_test::created_project_id(made.out);

    const auto templates = component::list_templates();
    ASSERT_GE(templates.size(), 2u);
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // A big lyrics import (slow to save), a component and a setting, all at once.
        std::string lyrics;
        for (int i = 0; i < 3000; ++i) lyrics += "round " + std::to_string(round) + " line " + std::to_string(i) + "\n";
        const auto file = tmp / ("lyrics" + std::to_string(round) + ".txt");
        cli_test::write_file(file, lyrics);
        const std::string template_id = templates[static_cast<std::size_t>(round) % 2].meta.id;
        const std::string title = "title " + std::to_string(round);
        const std::string bpm = std::to_string(100 + round);

        std::vector<cli_test::Child> children{
            run({"lyrics", "import", "--project", id, "--file", file.string()}, "a"),
            run({"set", "template", template_id, "--project", id}, "b"),
            run({"project", "update", "--project", id, "--title", title, "--bpm", bpm}, "c"),
            run({"project", "update", "--project", id, "--resolution", round % 2 ? "square" : "vertical"}, "d"),
        };
        for (const auto& child : children) {
            const auto done = wait_binary(child);
            ASSERT_EQ(done.code, 0) << done.err;
        }
        const auto stored = cli_test::stored_in(tmp / "lib", id);
        ASSERT_EQ(stored.lines.size(), 3000u);
        EXPECT_EQ(stored.lines.front().text, "round " + std::to_string(round) + " line 0");
        EXPECT_EQ(stored.template_id, template_id);
        EXPECT_EQ(stored.title, title);
        EXPECT_EQ(stored.bpm, 100.0f + round);
        EXPECT_EQ(stored.height, round % 2 ? 1080u : 1920u);
    }
}

}  // namespace
