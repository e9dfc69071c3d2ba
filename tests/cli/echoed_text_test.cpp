// What the user typed comes back in messages and result lines with its
// control characters escaped: a line feed in a path or an id cannot forge a
// line of its own (an "error:" line), nor an escape sequence reach the
// terminal.
#include <gtest/gtest.h>

#include "cli_test_support.h"

namespace {

using cli_test::run_cli;

constexpr const char* kForged = "x\x1b[2J\nerror: forged";
constexpr const char* kShown = "x\\u{1b}[2J\\nerror: forged";

class EchoedText : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    cli_test::ScopedEnv env{"BRUMEL_STORE_DIR", tmp.path().string()};
};

TEST_F(EchoedText, TypedWordsInErrorsAreOneLine) {
    struct Case {
        std::vector<std::string> words;
        std::string err_start;
    };
    const std::string forged = kForged, shown = kShown;
    const Case cases[] = {
        {{"project", "list", forged}, "error: unexpected argument '" + shown + "' found"},
        {{"project", "show", "--project", forged}, "error: project " + shown + " not found"},
        {{"lyrics", "import", "--project", "p", "--file", forged}, "error: reading " + shown + ": "},
        {{"backdrop", "set", "--project", "p", "--file", forged}, "error: backdrop file not found: " + shown + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        const auto o = run_cli(c.words);
        EXPECT_NE(o.code, 0);
        EXPECT_EQ(o.err.rfind(c.err_start, 0), 0u) << o.err;
        EXPECT_EQ(o.err.find("\nerror: forged"), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find('\x1b'), std::string::npos) << o.err;
    }
}

TEST_F(EchoedText, OutputPathsInResultLinesAreEscaped) {
    // Ten frames: the ten seconds of a project without a song, at 1 fps.
    const std::string id = cli_test::create_small_project(1);

    const std::string folder = (tmp / "out").string();
    std::filesystem::create_directories(folder);
    struct Case {
        std::vector<std::string> words;
        std::string name;
    };
    const Case cases[] = {
        {{"render-frame", "--project", id, "0"}, "frame.png"},
        {{"thumbnail", "--project", id}, "thumb.png"},
        {{"export", "--project", id}, "video.mp4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0]);
        auto words = c.words;
        words.insert(words.end(), {"--out", folder + "/" + kForged + c.name});
        const auto o = run_cli(words);
        ASSERT_EQ(o.code, 0) << o.err;
        const auto lines = cli_test::lines_of(o.out);
        ASSERT_FALSE(lines.empty());
        const std::string last = lines.back();
        const std::string expected_end = "\u2192 " + folder + "/" + kShown + c.name;
        EXPECT_EQ(last.substr(last.size() - std::min(last.size(), expected_end.size())), expected_end) << o.out;
        EXPECT_EQ(o.out.find("\nerror: forged"), std::string::npos) << o.out;
        EXPECT_TRUE(std::filesystem::exists(folder + "/" + kForged + c.name));  // the file has the name as typed
    }
}

}  // namespace
