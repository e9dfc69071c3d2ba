// The real executable: mode choice, a scripted run over a temporary library,
// and the broken-pipe behaviour of the command line.
#include <csignal>

#include <gtest/gtest.h>

#include "cli_test_support.h"
#include "component/registry.h"

namespace {

using cli_test::run_binary;

class EndToEnd : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    std::vector<std::string> env{"BRUMEL_STORE_DIR=" + (tmp / "lib").string()};

    cli_test::ProcessOutcome cli(std::vector<std::string> words, const std::string& input = {}) {
        words.insert(words.begin(), "cli");
        return run_binary(words, env, input, tmp.path());
    }
};

TEST_F(EndToEnd, OnlyTheExactWordCliAsFirstArgumentRunsTheCommandLine) {
    // Anything else starts the windowed editor, which fails here for want of a display.
    auto no_display = env;
    no_display.push_back("DISPLAY=");
    no_display.push_back("WAYLAND_DISPLAY=");
    for (auto args : std::vector<std::vector<std::string>>{{}, {"CLI"}, {"--cli"}, {"open", "cli"}}) {
        auto o = run_binary(args, no_display, "", tmp.path());
        EXPECT_NE(o.code, 0);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err.find("Usage"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("display"), std::string::npos) << o.err;
    }
    auto bare = cli({});
    EXPECT_EQ(bare.code, 2);
    EXPECT_EQ(bare.out, "");
    EXPECT_EQ(bare.err.rfind("Sorvel — turn audio + lyrics into animated lyric videos, rendered on the GPU\n\n"
                             "Usage: sorvel <COMMAND>\n",
                             0),
              0u)
        << bare.err;
    auto version = cli({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "sorvel cli 0.1.0\n");
    EXPECT_FALSE(std::filesystem::exists(tmp / "lib")) << "help and version open no library";
}

TEST_F(EndToEnd, ScriptedRunOverATemporaryLibrary) {
    cli_test::make_tone(tmp / "song.wav", 2.0);
    auto made = cli({"project", "new", "--title", "Demo", "--audio", (tmp / "song.wav").string()});
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(made.err, "");
    ASSERT_EQ(made.out.rfind("imported audio: song.wav (2.0s)\ncreated project ", 0), 0u) << made.out;
    std::string id = made.out.substr(made.out.rfind(' ') + 1);
    id.pop_back();
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "lib/store/assets"));

    auto imported = cli({"lyrics", "import", "--project", id}, "[Chorus]\nsing it loud\nsing it twice\n");
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, "imported 2 lines + 1 section headers into " + id + "\n");

    auto listed = cli({"lyrics", "list", "--project", id});
    ASSERT_EQ(listed.code, 0);
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < listed.out.size();) {
        auto end = listed.out.find('\n', at);
        rows.push_back(listed.out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[0].find("  section       --  "), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("  chorus        --  sing it loud"), std::string::npos) << rows[1];

    auto components = cli({"components", "list", "--kind", "timevisual"});
    ASSERT_EQ(components.code, 0);
    auto visual = component::list_time_visuals().front().meta.id;
    EXPECT_EQ(components.out.rfind("timevisual  " + visual + "  ", 0), 0u) << components.out;

    auto set = cli({"set", "hud", visual, "--project", id, "--config", "{}"});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(set.out, "set timevisual = " + visual + " on " + id + "\n");
    auto bad = cli({"set", "hud", visual, "--project", id, "--config", "{\"nope\": 1}"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err.rfind("error: invalid config for timevisual `" + visual + "`:\n  - unknown field `nope`", 0), 0u)
        << bad.err;
    EXPECT_EQ(bad.out, "");

    auto shown = cli({"project", "show", "--project", id});
    ASSERT_EQ(shown.code, 0);
    EXPECT_NE(shown.out.find("\n  \"title\": \"Demo\",\n"), std::string::npos);
    EXPECT_NE(shown.out.find("\n  \"timeVisualId\": \"" + visual + "\",\n"), std::string::npos);

    auto usage = cli({"export", "--project", id});
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.err.find("error: the following required arguments were not provided:\n  --out <OUT>"),
              std::string::npos);

    // Commands whose services are not in this build fail cleanly after parsing.
    for (auto words : std::vector<std::vector<std::string>>{
             {"render-frame", "0", "--project", id, "--out", (tmp / "f.png").string()},
             {"thumbnail", "--project", id, "--out", (tmp / "t.png").string()},
             {"align", "--project", id},
             {"backdrop", "schema"}}) {
        auto o = cli(words);
        EXPECT_EQ(o.code, 1) << words[0];
        EXPECT_EQ(o.err, "error: `" + words[0] + "` is not available in this build yet\n");
    }
}

TEST_F(EndToEnd, ExportWritesTheSongWithOneProgressLinePerPercent) {
    cli_test::make_tone(tmp / "song.wav", 1.0);
    auto made = cli({"project", "new", "--title", "Clip", "--audio", (tmp / "song.wav").string()});
    ASSERT_EQ(made.code, 0) << made.err;
    std::string id = made.out.substr(made.out.rfind(' ') + 1);
    id.pop_back();
    ASSERT_EQ(cli({"lyrics", "import", "--project", id}, "[Verse]\nHello there\n").code, 0);

    const auto out = tmp / "clip.mp4";
    auto o = cli({"export", "--project", id, "--out", out.string(), "--resolution", "square", "--codec", "VP9"});
    ASSERT_EQ(o.code, 0) << o.err;
    // One second at 30 fps: 30 frames, every one a new whole percent.
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < o.out.size();) {
        const auto nl = o.out.find('\n', at);
        lines.push_back(o.out.substr(at, nl - at));
        at = nl + 1;
    }
    ASSERT_EQ(lines.size(), 31u) << o.out;
    EXPECT_EQ(lines.front(), "progress 3% (1/30 frames)");
    EXPECT_EQ(lines[29], "progress 100% (30/30 frames)");
    EXPECT_EQ(lines.back().rfind("exported 30 frames (1080\u00d71080) via libx264 \u2192 " + out.string(), 0), 0u)
        << lines.back();
    EXPECT_NE(lines.back().find(" (audio muxed)"), std::string::npos);
    EXPECT_TRUE(std::filesystem::file_size(out) > 0);

    auto missing = cli({"export", "--project", id, "--out", out.string(), "--start-line", "nope"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "error: export range: lyric line nope not found\n");
}

// Writing to a closed pipe ends the command line by the signal, even when the
// parent left the signal ignored.
TEST_F(EndToEnd, ClosedPipeEndsTheCommandLineBySignal) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_IGN);
        ::dup2(fds[1], 1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        std::string bin = SORVEL_BINARY;
        char* argv[] = {bin.data(), const_cast<char*>("cli"), const_cast<char*>("--version"), nullptr};
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

}  // namespace
