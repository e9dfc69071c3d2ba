// The real executable as a new user meets it: usage lines that can be typed
// back, a file with no sound refused as the song, and exports and stills that
// keep FFmpeg's expected failures off standard error.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_test_support.h"

namespace {

namespace fs = std::filesystem;

class FirstRun : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    std::vector<std::string> env{"BRUMEL_STORE_DIR=" + (tmp / "lib").string()};

    cli_test::ProcessOutcome cli(std::vector<std::string> words) {
        words.insert(words.begin(), "cli");
        return cli_test::run_binary(words, env, "", tmp.path());
    }

    // The id of a new project, with `song` imported as its song when given.
    std::string create(const fs::path& song = {}) {
        std::vector<std::string> words{"project", "new", "--title", "Song"};
        if (!song.empty()) words.insert(words.end(), {"--audio", song.string()});
        const auto made = cli(words);
        EXPECT_EQ(made.code, 0) << made.err;
        return cli_test::created_project_id(made.out);
    }

    std::size_t assets() {
        std::size_t n = 0;
        std::error_code ec;
        for (auto it = fs::directory_iterator(tmp / "lib/store/assets", ec); !ec && it != fs::directory_iterator();
             it.increment(ec))
            ++n;
        return n;
    }
};

// Every usage line, typed back as it is shown (up to its first placeholder),
// reaches the command line: its help, not the windowed editor.
TEST_F(FirstRun, UsageLinesTypedAsShownReachTheCommandLine) {
    struct Case {
        std::vector<std::string> words;
        std::string usage;
    };
    const std::vector<Case> cases{
        {{}, "sorvel cli <COMMAND>"},
        {{"project", "frob"}, "sorvel cli project <COMMAND>"},
        {{"export", "--project", "p"}, "sorvel cli export [OPTIONS] --project <PROJECT> --out <OUT>"},
        {{"set", "template"}, "sorvel cli set [OPTIONS] --project <PROJECT> <KIND> <ID>"},
        {{"backdrop", "search", "--count=x", "--query", "q"},
         "sorvel cli backdrop search [OPTIONS] --query <QUERY>"},
        {{"help", "project", "nope"}, "sorvel cli project <COMMAND>"},
    };
    auto no_display = env;
    no_display.insert(no_display.end(), {"DISPLAY=", "WAYLAND_DISPLAY="});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usage);
        const auto refused = cli(c.words);
        EXPECT_EQ(refused.code, 2);
        const auto at = refused.err.find("Usage: ");
        ASSERT_NE(at, std::string::npos) << refused.err;
        const std::string line = refused.err.substr(at + 7, refused.err.find('\n', at) - at - 7);
        EXPECT_EQ(line, c.usage);

        std::istringstream typed(line);
        std::vector<std::string> words;
        for (std::string w; typed >> w && w[0] != '<' && w[0] != '[';) words.push_back(w);
        ASSERT_EQ(words.front(), "sorvel");
        words.erase(words.begin());
        words.push_back("--help");
        const auto help = cli_test::run_binary(words, no_display, "", tmp.path());
        EXPECT_EQ(help.code, 0) << help.err;
        EXPECT_NE(help.out.find("\n\nUsage: " + line + "\n"), std::string::npos) << help.out;
    }
}

// A file FFmpeg reads no sound from is refused at import, naming the file as
// typed; nothing reaches the library and FFmpeg's own complaints stay quiet.
TEST_F(FirstRun, AFileWithNoSoundIsRefusedAsTheSong) {
    cli_test::write_file(tmp / "notes.mp3", "verse one\nchorus\n");
    cli_test::write_file(tmp / "empty.wav", "");
    cli_test::make_clip(tmp / "silent.mp4", 1.0, 32, 32);
    for (const char* name : {"notes.mp3", "empty.wav", "silent.mp4"}) {
        SCOPED_TRACE(name);
        const auto path = (tmp / name).string();
        const auto o = cli({"project", "new", "--title", "Song", "--audio", path});
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "error: no sound could be read from " + path + ": it is damaged or not an audio file\n");
    }
    EXPECT_EQ(cli({"project", "list"}).out, "(library is empty)\n");
    EXPECT_EQ(assets(), 0u);
}

// A stored song that no longer plays is named by the file the user imported,
// not by the library's own copy.
TEST_F(FirstRun, AStoredSongThatDoesNotPlayIsNamedAsImported) {
    cli_test::make_tone(tmp / "Night Drive.wav", 0.5);
    const auto id = create(tmp / "Night Drive.wav");
    ASSERT_EQ(assets(), 1u);
    for (const auto& asset : fs::directory_iterator(tmp / "lib/store/assets"))
        cli_test::write_file(asset.path(), "no longer a song");
    const auto o = cli({"export", "--project", id, "--out", (tmp / "out.mp4").string()});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err.rfind("error: the song Night Drive.wav cannot be played: opening audio Night Drive.wav: ", 0), 0u)
        << o.err;
    EXPECT_EQ(o.err.find("assets"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(tmp / "out.mp4"));
}

// GPU encoders that cannot open here, and a JPEG backdrop, used to fill
// standard error on every export and still.
TEST_F(FirstRun, ExportsAndStillsKeepStandardErrorQuiet) {
    cli_test::make_tone(tmp / "song.wav", 0.5);
    cli_test::make_still(tmp / "photo.jpg", 64, 48);
    const auto id = create(tmp / "song.wav");
    ASSERT_EQ(cli({"backdrop", "set", "--project", id, "--file", (tmp / "photo.jpg").string()}).code, 0);
    const std::vector<std::vector<std::string>> commands{
        {"export", "--project", id, "--out", (tmp / "clip.mp4").string(), "--resolution", "square"},
        {"render-frame", "3", "--project", id, "--out", (tmp / "frame.png").string()},
        {"thumbnail", "--project", id, "--out", (tmp / "thumb.png").string()},
    };
    for (const auto& words : commands) {
        SCOPED_TRACE(words.front());
        const auto o = cli(words);
        EXPECT_EQ(o.code, 0);
        EXPECT_EQ(o.err, "");
    }
    EXPECT_GT(fs::file_size(tmp / "clip.mp4"), 0u);
}

}  // namespace
