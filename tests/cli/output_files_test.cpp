// What the commands that write a file for the user (export, thumbnail,
// render-frame) leave in the output's folder, and where they say the file is.
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "cli_test_support.h"
#include "export/output_folder.h"

namespace {

namespace fs = std::filesystem;
using cli_test::run_cli;

class OutputFiles : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    cli_test::ScopedEnv env{"BRUMEL_STORE_DIR", tmp.path().string()};
};

// Every file under `folder`, by its path inside it, with its bytes.
std::map<std::string, std::string> files_under(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] =
            entry.is_directory() ? "(folder)" : cli_test::read_file(entry.path());
    return files;
}

// Replacing an earlier output takes the program's own folder, whose name the
// user's folder has here: the user's files in it stay, byte for byte.
TEST_F(OutputFiles, TheUsersFolderWithTheProgramsNameSurvivesEveryCommand) {
    const auto id = cli_test::create_small_project(5);
    struct Case {
        std::string command;
        std::string output;
    };
    for (const Case& c : {Case{"export", "clip.mp4"}, Case{"thumbnail", "thumb.png"}, Case{"render-frame", "frame.png"}}) {
        SCOPED_TRACE(c.command);
        const fs::path out = tmp / ("out-" + c.command);
        const fs::path users = out / exporter::kOwnFolderName;
        fs::create_directories(users);
        cli_test::write_file(users / "notes.txt", "the user's notes");
        cli_test::write_file(users / "keep.mp3", "the user's song");
        cli_test::write_file(out / c.output, "old");
        auto before = files_under(out);
        before.erase(c.output);

        std::vector<std::string> words{c.command, "--project", id, "--out", (out / c.output).string()};
        if (c.command == "render-frame") words.push_back("0");
        const auto o = run_cli(words);
        ASSERT_EQ(o.code, 0) << o.err;

        EXPECT_NE(cli_test::read_file(out / c.output), "old");
        auto after = files_under(out);
        after.erase(c.output);
        EXPECT_EQ(after, before);
    }
}

// Standard output that runs a task at the first thing written to it.
class FirstWriteHook : public std::stringbuf {
public:
    explicit FirstWriteHook(std::function<void()> task) : task_(std::move(task)) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        run_once();
        return std::stringbuf::xsputn(s, n);
    }
    int_type overflow(int_type c) override {
        run_once();
        return std::stringbuf::overflow(c);
    }

private:
    void run_once() {
        if (auto task = std::exchange(task_, nullptr)) task();
    }
    std::function<void()> task_;
};

// The output's folder is moved at the export's first progress line: the
// last line names the folder where the video now is.
TEST_F(OutputFiles, TheExportSaysWhereTheVideoIsAfterItsFolderMoved) {
    const auto id = cli_test::create_small_project(5);
    fs::create_directory(tmp / "out");
    FirstWriteHook hook([&] { fs::rename(tmp / "out", tmp / "moved"); });
    std::ostream out(&hook);
    std::istringstream in;
    std::ostringstream err;
    const int code = cli::run({"/usr/bin/sorvel", "export", "--project", id, "--out", (tmp / "out" / "clip.mp4").string()},
                              cli::Streams{in, out, err, false, false});
    ASSERT_EQ(code, 0) << err.str();
    const fs::path where = fs::canonical(tmp / "moved") / "clip.mp4";
    ASSERT_TRUE(fs::exists(where));
    const auto lines = cli_test::lines_of(hook.str());
    ASSERT_FALSE(lines.empty());
    const std::string& last = lines.back();
    ASSERT_GT(last.size(), where.string().size());
    EXPECT_EQ(last.substr(last.size() - where.string().size() - 1), " " + where.string()) << last;
}

}  // namespace
