// What a failed or hostile run shows and leaves: errors that keep their
// cause, outside text shown escaped, and no copy of a refused import left in
// the library.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "cli_test_support.h"

namespace {

namespace fs = std::filesystem;
using cli_test::run_cli;

class FailureReports : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    cli_test::ScopedEnv env{"BRUMEL_STORE_DIR", tmp.path().string()};

    std::string create(const std::string& title = "Song") {
        auto o = run_cli({"project", "new", "--title", title});
        EXPECT_EQ(o.code, 0) << o.err;
        return cli_test::created_project_id(o.out);
    }
    std::size_t asset_count() {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(tmp / "store" / "assets")) ++n;
        return n;
    }
};

// An import that fails says why: the source is a folder or a pipe.
TEST_F(FailureReports, ImportErrorsKeepTheirCause) {
    const auto id = create();
    fs::create_directory(tmp / "folder.png");
    ASSERT_EQ(::mkfifo((tmp / "pipe.wav").c_str(), 0644), 0);
    fs::create_directory(tmp / "song.wav");
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    const Case cases[] = {
        {{"backdrop", "set", "--project", id, "--file", (tmp / "folder.png").string()},
         "importing backdrop: copying backdrop \"" + (tmp / "folder.png").string() + "\": not a regular file"},
        {{"project", "new", "--title", "T", "--audio", (tmp / "pipe.wav").string()},
         "no sound could be read from " + (tmp / "pipe.wav").string() + ": not a regular file"},
        {{"project", "new", "--title", "T", "--audio", (tmp / "song.wav").string()},
         "no sound could be read from " + (tmp / "song.wav").string() + ": not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words[0]);
        const auto o = run_cli(c.words);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, "error: " + c.error + "\n");
    }
    EXPECT_EQ(asset_count(), 0u);
}

TEST_F(FailureReports, AStoreRootThatCannotBeMadeSaysWhy) {
    cli_test::write_file(tmp / "file", "not a folder");
    cli_test::ScopedEnv blocked{"BRUMEL_STORE_DIR", (tmp / "file").string()};
    const auto o = run_cli({"project", "list"});
    EXPECT_EQ(o.code, 1);
    const auto root = (tmp / "file" / "store").string();
    EXPECT_EQ(o.err, "error: opening store at " + root + ": creating store root \"" + root + "\": Not a directory\n");
}

// A backdrop that does not probe is refused, and its copy goes with it.
TEST_F(FailureReports, ARefusedImportLeavesNoCopy) {
    const auto id = create();
    cli_test::write_file(tmp / "noise.png", std::string(4096, 'z'));
    cli_test::write_file(tmp / "noise.mp4", std::string(4096, 'z'));
    for (const char* name : {"noise.png", "noise.mp4"}) {
        const auto o = run_cli({"backdrop", "set", "--project", id, "--file", (tmp / name).string()});
        EXPECT_EQ(o.code, 1) << name;
        EXPECT_EQ(o.err.rfind("error: importing backdrop: ", 0), 0u) << o.err;
    }
    EXPECT_EQ(asset_count(), 0u);
    EXPECT_FALSE(cli_test::stored(id).background_video);
}

// Titles, lyrics and quoted ids are outside text: a line feed cannot forge a
// row of a listing and an escape sequence never reaches the terminal.
TEST_F(FailureReports, OutsideTextIsShownEscaped) {
    const auto id = create("Evil\n0000  Forged\x1b[2J");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // listed newest first
    const auto other = create("Fine");
    const auto list = run_cli({"project", "list"});
    ASSERT_EQ(list.code, 0) << list.err;
    const auto rows = cli_test::lines_of(list.out);
    ASSERT_EQ(rows.size(), 2u) << list.out;
    EXPECT_EQ(rows[0], other + "  Fine");
    EXPECT_EQ(rows[1], id + "  Evil\\n0000  Forged\\u{1b}[2J");
    // JSON output escapes on its own terms.
    EXPECT_NE(run_cli({"project", "list", "--json"}).out.find(R"("title": "Evil\n0000  Forged\u001b[2J")"),
              std::string::npos);

    ASSERT_EQ(run_cli({"lyrics", "import", "--project", id}, "ring \x07 the bell\x1bPq end\n").code, 0);
    const auto lyrics = run_cli({"lyrics", "list", "--project", id});
    EXPECT_NE(lyrics.out.find("ring \\u{7} the bell\\u{1b}Pq end\n"), std::string::npos) << lyrics.out;
    // Marks that turn the text's direction would make the row read backwards.
    ASSERT_EQ(run_cli({"lyrics", "import", "--project", id}, "sing \u202Eevol\u202C and \u2067x\u2069\n").code, 0);
    const auto turned = run_cli({"lyrics", "list", "--project", id});
    EXPECT_NE(turned.out.find("sing \\u{202e}evol\\u{202c} and \\u{2067}x\\u{2069}\n"), std::string::npos)
        << turned.out;

    const auto missing = run_cli({"project", "show", "--project", "x\x1b[31m"});
    EXPECT_EQ(missing.err.rfind("error: project x\\u{1b}[31m not found", 0), 0u) << missing.err;
}

// A library on a read-only mount is still read; a save says why it fails.
// (The mount is made in a mount namespace of the shell's own.)
TEST_F(FailureReports, AReadOnlyLibraryIsReadAndRefusesSaves) {
    const auto id = create();
    const auto library = (tmp / "store").string();
    const auto out = tmp / "out.txt";
    auto run_read_only = [&](const std::string& words) {
        const std::string command = "unshare -m sh -c 'mount --bind \"" + library + "\" \"" + library +
                                    "\" && mount -o remount,bind,ro \"" + library + "\" && \"" +
                                    test_paths::sorvel_binary() + "\" cli " + words + " >\"" + out.string() +
                                    "\" 2>&1' 2>/dev/null";
        fs::remove(out);
        const int status = std::system(command.c_str());
        return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : -1, cli_test::read_file(out)};
    };
    const auto list = run_read_only("project list");
    if (list.first != 0 && list.second.empty()) GTEST_SKIP() << "no read-only mount can be made here";
    EXPECT_EQ(list, std::pair(0, id + "  Song\n"));
    const auto update = run_read_only("project update --project " + id + " --title New");
    EXPECT_EQ(update, std::pair(1, "error: saving project \"" + id + "\": the library \"" + library +
                                       "\" is read-only; nothing was saved\n"));
    EXPECT_EQ(cli_test::stored(id).title, "Song");
}

// A library on a full disk: reading it says that the disk is full, not only
// that there was an input or output error. (A small file system, mounted in a
// mount namespace of the shell's own.)
TEST_F(FailureReports, AFullLibraryDiskIsNamed) {
    const auto disk = tmp / "disk";
    fs::create_directories(disk);
    const auto out = tmp / "out.txt";
    const std::string bin = test_paths::sorvel_binary();
    const std::string script = "mount -t tmpfs -o size=1m none '" + disk.string() + "' && echo mounted && export BRUMEL_STORE_DIR='" +
                               disk.string() + "' && id=\\$('" + bin +
                               "' cli project new --title Song | sed -n 's/^created project //p') && "
                               "(dd if=/dev/zero of='" + disk.string() + "/filler' bs=4096 2>/dev/null; true) && '" +
                               bin + "' cli project list; '" + bin + "' cli project show --project \\\"\\$id\\\"";
    const int status = std::system(("unshare -m sh -c \"" + script + "\" >'" + out.string() + "' 2>&1").c_str());
    auto lines = cli_test::lines_of(cli_test::read_file(out));
    if (!WIFEXITED(status) || lines.empty() || lines[0] != "mounted")
        GTEST_SKIP() << "no small file system can be mounted here";
    lines.erase(lines.begin());
    ASSERT_EQ(lines.size(), 2u) << cli_test::read_file(out);
    for (const auto& line : lines) {
        EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
        EXPECT_NE(line.find("(the disk is full)"), std::string::npos) << line;
    }
}

// A closed standard input is an error of its own, not an empty text.
TEST_F(FailureReports, AClosedStandardInputSaysSo) {
    const auto id = create();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(STDIN_FILENO);
        const int err = ::open((tmp / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, STDERR_FILENO);
        std::vector<std::string> args{test_paths::sorvel_binary(), "cli", "lyrics", "import", "--project", id};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(cli_test::read_file(tmp / "stderr.txt"), "error: reading stdin: Bad file descriptor\n");
}

}  // namespace
