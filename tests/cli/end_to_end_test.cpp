// The real executable: mode choice, a scripted run over a temporary library,
// and the broken-pipe behaviour of the command line.
#include <algorithm>
#include <csignal>
#include <cstring>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

#include <gtest/gtest.h>

#include "../support/build_paths.h"
#include "../fakes/test_support.h"
#include "cli_test_support.h"
#include "component/info.h"
#include "component/registry.h"

namespace {

using cli_test::run_binary;

// Runs the built program as a child process and judges it from outside: exit code or ending
// signal, the exact text on each output stream, and the files left behind. The fixture gives a
// test its own folder and points the program's library into it; cli() runs one command there, and
// new_project() and show() are built on it. Commands share nothing but that library on disk, so
// order matters: a project comes before its lyrics, and lyrics before an alignment. Tests about
// signals and lost output start the child themselves, because they must act while it runs or
// choose its streams.
class EndToEnd : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    // Built from tmp, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    std::vector<std::string> env{"BRUMEL_STORE_DIR=" + (tmp / "lib").string()};

    // The words are taken by value, so putting "cli" in front changes only this copy. The input is
    // what commands such as `lyrics import` without --file take their text from.
    cli_test::ProcessOutcome cli(std::vector<std::string> words, const std::string& input = {}) {
        words.insert(words.begin(), "cli");
        return run_binary(words, env, input, tmp.path());
    }

    // A new project (with a song of that many seconds, when given) and its id.
    std::string new_project(const std::string& title, std::optional<double> song_seconds = std::nullopt) {
        std::vector<std::string> words{"project", "new", "--title", title};
        if (song_seconds) {
            // The tone goes to the same song.wav on every call, so a second call with a length in
            // one test replaces the source file. The alignment test also relies on this name,
            // which the program prints back.
            cli_test::make_tone(tmp / "song.wav", *song_seconds);
            words.insert(words.end(), {"--audio", (tmp / "song.wav").string()});
        }
        auto made = cli(words);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
        // compile in a function that returns a string. After a failure the test goes on with
        // whatever id could be read.
        EXPECT_EQ(made.code, 0) << made.err;
        return cli_test::created_project_id(made.out);
    }

    // The exit code and the error text are dropped here. Callers look for fragments that must be
    // present, so a failed command still shows up as a missing fragment.
    std::string show(const std::string& id) { return cli({"project", "show", "--project", id}).out; }
};

TEST_F(EndToEnd, TheFirstWordChoosesTheCommandLineTheEditorOrTheUsage) {
    // No display at all: only the editor needs one, and no word but none may reach it.
    auto no_display = env;
    // These entries are bare names without a value, unlike the NAME=value ones. They go into a
    // copy, so the cli() calls further down keep the fixture's own environment.
    no_display.insert(no_display.end(), {"DISPLAY", "WAYLAND_DISPLAY"});
    // Compared byte for byte in two places: as the whole standard output when help is asked for,
    // and as the tail of standard error after an unrecognized word.
    const std::string usage =
        "Sorvel — turn audio + lyrics into animated lyric videos\n\n"
        "Usage:\n"
        "  sorvel                  open the editor\n"
        "  sorvel cli <command>    run a command without a window (sorvel cli --help lists them)\n";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out, err;
    };
    // The first word alone decides. `help cli` prints the usage and `open cli` is refused although
    // "cli" follows, the match minds upper and lower case, and an empty word counts as a word, not
    // as a start without arguments.
    const std::vector<Case> cases{
        {{"--help"}, 0, usage, ""},
        {{"-h"}, 0, usage, ""},
        {{"help", "cli"}, 0, usage, ""},
        {{"CLI"}, 2, "", "error: unrecognized command 'CLI'\n\n" + usage},
        {{"--cli"}, 2, "", "error: unrecognized command '--cli'\n\n" + usage},
        {{"open", "cli"}, 2, "", "error: unrecognized command 'open'\n\n" + usage},
        {{""}, 2, "", "error: unrecognized command ''\n\n" + usage},
    };
    // The failure messages read args[0], so every case needs at least one word. The start without
    // any word is therefore run on its own below.
    for (const auto& c : cases) {
        auto o = run_binary(c.args, no_display, "", tmp.path());
        EXPECT_EQ(o.code, c.code) << c.args[0];
        EXPECT_EQ(o.out, c.out) << c.args[0];
        EXPECT_EQ(o.err, c.err) << c.args[0];  // no toolkit warning either
    }
    // The program alone opens the editor, which fails here for want of a display.
    auto editor = run_binary({}, no_display, "", tmp.path());
    EXPECT_NE(editor.code, 0);
    EXPECT_EQ(editor.out, "");
    // Without the usage text in it, the failure must come from trying to open the editor and not
    // from the choice of mode.
    EXPECT_EQ(editor.err.find("Usage"), std::string::npos) << editor.err;
    EXPECT_NE(editor.err.find("display"), std::string::npos) << editor.err;

    auto bare = cli({});
    EXPECT_EQ(bare.code, 2);
    EXPECT_EQ(bare.out, "");
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". The same idiom is used throughout for output whose tail is not fixed here.
    EXPECT_EQ(bare.err.rfind("Sorvel — turn audio + lyrics into animated lyric videos\n\n"
                             "Usage: sorvel cli <COMMAND>\n",
                             0),
              0u)
        << bare.err;
    auto version = cli({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "sorvel cli 0.1.0\n");
    // Has to stay after the last run: it covers all the commands above, and a single one that
    // opened the library would have left this folder.
    EXPECT_FALSE(std::filesystem::exists(tmp / "lib")) << "help and version open no library";
}

// Without /proc (a minimal container) the program cannot tell where it lies:
// it refuses to start the editor rather than run one from the current folder.
TEST_F(EndToEnd, WithoutItsOwnPathTheEditorIsNotGuessed) {
    // A mount namespace of its own, where /proc can be hidden without privileges.
    if (std::system("unshare -r -m true >/dev/null 2>&1") != 0) GTEST_SKIP() << "no user namespaces here";
    const auto folder = tmp / "downloads";
    std::filesystem::create_directories(folder);
    // A decoy editor in the folder the program is started from. If it is run it creates the file
    // "ran", which is the trace looked for below.
    cli_test::write_file(folder / "sorvel-editor", "#!/bin/sh\ntouch " + (tmp / "ran").string() + "\n");
    // The decoy needs its execute permission. Without it, it could not run even if the program
    // picked it, and the check would pass for the wrong reason.
    std::filesystem::permissions(folder / "sorvel-editor", std::filesystem::perms::owner_all);
    const std::filesystem::path bin = test_paths::sorvel_binary();
    // Started as "sorvel" through PATH, as a user types it.
    // (A sanitizer's leak check cannot run without /proc either: it is left out there.)
    const std::string script = "mount -t tmpfs none /proc && cd '" + folder.string() + "' && PATH='" +
                               bin.parent_path().string() + "':$PATH ASAN_OPTIONS=detect_leaks=0 exec " +
                               bin.filename().string();
    // The script stands in double quotes for the outer shell, so $PATH is filled in there, before
    // unshare starts, while the single quotes around the paths reach the inner shell. The
    // redirections belong to the outer shell too, so messages from mount or cd also land in the
    // err file.
    const int status = std::system(("unshare -r -m sh -c \"" + script + "\" >'" + (tmp / "out").string() + "' 2>'" +
                                    (tmp / "err").string() + "'")
                                       .c_str());
    // Exit code 1 is the program's own refusal. A shell that did not find the command would give
    // 127, so the exact value also shows that the program was really started.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_FALSE(std::filesystem::exists(tmp / "ran")) << "the editor was taken from the current folder";
    // The message is a line of its own (a sanitizer's runtime may warn before it).
    const std::string err = "\n" + cli_test::read_file(tmp / "err");
    // The line feed put in front of the file's text lets this search match the message on the
    // first line as well as on a later one, but not in the middle of a line.
    EXPECT_NE(err.find("\nerror: cannot start the editor: the location of this program is unknown"),
              std::string::npos)
        << err;
}

TEST_F(EndToEnd, ScriptedRunOverATemporaryLibrary) {
    cli_test::make_tone(tmp / "song.wav", 2.0);
    auto made = cli({"project", "new", "--title", "Demo", "--audio", (tmp / "song.wav").string()});
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(made.err, "");
    ASSERT_EQ(made.out.rfind("imported audio: song.wav (2.0s)\ncreated project ", 0), 0u) << made.out;
    // The id is the last word of the output: from "... created project abc\n" the text after the
    // last space is "abc\n", and pop_back takes off the line feed.
    std::string id = made.out.substr(made.out.rfind(' ') + 1);
    id.pop_back();
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "lib/store/assets"));

    // The bracketed line is a heading and is counted apart from the two sung lines. No times are
    // kept or dropped because the new project had no lyrics before this import.
    auto imported = cli({"lyrics", "import", "--project", id}, "[Chorus]\nsing it loud\nsing it twice\n");
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, "imported 2 lines + 1 section headers into " + id + " (times kept: 0, dropped: 0)\n");

    auto listed = cli({"lyrics", "list", "--project", id});
    ASSERT_EQ(listed.code, 0);
    std::vector<std::string> rows;
    // Cuts the output into lines, each of which must end in a line feed, since the next one starts
    // just past it. With "a\nb\n" the starts are 0 and 2, and the loop ends at 4, the size.
    for (std::size_t at = 0; at < listed.out.size();) {
        auto end = listed.out.find('\n', at);
        rows.push_back(listed.out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(rows.size(), 3u);
    // Nothing is timed yet, so the time column holds "--". The sung lines carry the name of the
    // heading above them in lower case, while the heading's own row says "section".
    EXPECT_NE(rows[0].find("  section       --  "), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find("  chorus        --  sing it loud"), std::string::npos) << rows[1];

    auto components = cli({"components", "list", "--kind", "timevisual"});
    ASSERT_EQ(components.code, 0);
    // The id comes from the registry linked into the test, not from a fixed string, so the test
    // keeps working when the list of visuals changes, as long as both sides take the same first
    // entry.
    auto visual = component::list_time_visuals().front().meta.id;
    EXPECT_EQ(components.out.rfind("timevisual  " + visual + "  ", 0), 0u) << components.out;

    // The word "hud" is accepted for the kind that the program's answers call "timevisual", so
    // input and output differ on purpose in these checks.
    auto set = cli({"set", "hud", visual, "--project", id, "--config", "{}"});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(set.out, "set timevisual = " + visual + " on " + id + "\n");
    // A config with an unknown field is a failure of the command, exit code 1, with nothing on
    // standard output. Wrong use of the command line, such as the export without --out below,
    // gives 2.
    auto bad = cli({"set", "hud", visual, "--project", id, "--config", "{\"nope\": 1}"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err.rfind("error: invalid config for timevisual `" + visual + "`:\n  - unknown field `nope`", 0), 0u)
        << bad.err;
    EXPECT_EQ(bad.out, "");

    auto shown = cli({"project", "show", "--project", id});
    ASSERT_EQ(shown.code, 0);
    // The line feed and the two spaces are part of the search, so the key must stand at the outer
    // level of the JSON and not inside a nested object.
    EXPECT_NE(shown.out.find("\n  \"title\": \"Demo\",\n"), std::string::npos);
    EXPECT_NE(shown.out.find("\n  \"timeVisualId\": \"" + visual + "\",\n"), std::string::npos);

    auto usage = cli({"export", "--project", id});
    EXPECT_EQ(usage.code, 2);
    EXPECT_NE(usage.err.find("error: the following required arguments were not provided:\n  --out <OUT>"),
              std::string::npos);
}

TEST_F(EndToEnd, ExportWritesTheSongWithOneProgressLinePerPercent) {
    cli_test::make_tone(tmp / "song.wav", 1.0);
    auto made = cli({"project", "new", "--title", "Clip", "--audio", (tmp / "song.wav").string()});
    ASSERT_EQ(made.code, 0) << made.err;
    std::string id = made.out.substr(made.out.rfind(' ') + 1);
    id.pop_back();
    ASSERT_EQ(cli({"lyrics", "import", "--project", id}, "[Verse]\nHello there\n").code, 0);

    const auto out = tmp / "clip.mp4";
    // A codec word of "VP9" does not stop the export: the last line must name libx264 as the
    // encoder used.
    auto o = cli({"export", "--project", id, "--out", out.string(), "--resolution", "square", "--codec", "VP9"});
    ASSERT_EQ(o.code, 0) << o.err;
    // One second at 30 fps: 30 frames, every one a new whole percent.
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < o.out.size();) {
        const auto nl = o.out.find('\n', at);
        lines.push_back(o.out.substr(at, nl - at));
        at = nl + 1;
    }
    // Thirty progress lines and the closing "exported" line. Frame 1 of 30 is 3.33 percent,
    // printed as 3; index 29 is the thirtieth frame, and index 30 the result.
    ASSERT_EQ(lines.size(), 31u) << o.out;
    EXPECT_EQ(lines.front(), "progress 3% (1/30 frames)");
    EXPECT_EQ(lines[29], "progress 100% (30/30 frames)");
    EXPECT_EQ(lines.back().rfind("exported 30 frames (1080\u00d71080) via libx264 \u2192 " + out.string(), 0), 0u)
        << lines.back();
    EXPECT_NE(lines.back().find(" (audio muxed)"), std::string::npos);
    // file_size throws when there is no file, so a missing video fails the test here just as an
    // empty one does.
    EXPECT_TRUE(std::filesystem::file_size(out) > 0);
    // FFmpeg keeps its statistics to itself: the encoder's frame-type and QP
    // tables are info-level lines.
    EXPECT_EQ(o.err.find("x264 ["), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("frame I:"), std::string::npos) << o.err;

    auto missing = cli({"export", "--project", id, "--out", out.string(), "--start-line", "nope"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "error: export range: lyric line nope not found\n");
}

// The libraries keep their own lines to themselves: the AV1 and HEVC encoders'
// banners, settings and statistics (their own loggers) and FFmpeg's warning
// about one of the AV1 options would otherwise come before the command's lines.
TEST_F(EndToEnd, Av1AndHevcExportsPrintOnlyTheirOwnLines) {
    const auto id = new_project("Quiet", 0.3);
    // Both encoders write to this one path, so the second export also has to replace a finished
    // video from the first.
    const auto out = tmp / "clip.mp4";
    for (const auto& [codec, encoder] : {std::pair{"av1", "libsvtav1"}, std::pair{"hevc", "libx265"}}) {
        SCOPED_TRACE(codec);
        auto o = cli({"export", "--project", id, "--out", out.string(), "--resolution", "square", "--codec", codec});
        ASSERT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(o.err, "");
        for (const auto& line : cli_test::lines_of(o.out))
            EXPECT_TRUE(line.rfind("progress ", 0) == 0 || line.rfind("exported ", 0) == 0) << line;
        // The space after the encoder's name makes the match exact, so a longer name that merely
        // begins the same way does not pass.
        EXPECT_NE(o.out.find(std::string(" via ") + encoder + " "), std::string::npos) << o.out;
    }
}

TEST_F(EndToEnd, RenderFrameWritesOneFrameOfTheSongAsPng) {
    const auto id = new_project("Frames", 2.0);  // 60 frames at 30 fps
    ASSERT_EQ(cli({"lyrics", "import", "--project", id}, "[Verse]\nHello there\nGood night\n").code, 0);
    const auto png = tmp / "frame.png";

    // Frame 15 at 30 frames a second is 0.50 s, the time the result line must show.
    auto o = cli({"render-frame", "15", "--project", id, "--out", png.string()});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, "rendered frame 15/60 (0.50s) \u2192 " + png.string() + "\n");
    auto pic = cli_test::read_png(png);
    EXPECT_EQ(pic.width, 1920u);
    EXPECT_EQ(pic.height, 1080u);
    // A canvas filled with one colour would count 1. More than 16 distinct colours means that
    // something was drawn, without tying the test to exact pixels.
    EXPECT_GT(pic.colours(), 16u) << "the frame is blank";

    // Seconds, a canvas preset that leaves the stored project alone, and a
    // frame past the end drawn as the last one.
    auto vertical = cli({"render-frame", "--seconds", "1.5", "--project", id, "--out", png.string(), "--resolution",
                         "vertical"});
    // 1.5 s times 30 is frame 45. The picture is 1080 by 1920 while the project shown afterwards
    // still holds 1920 by 1080: the option applies to this one frame.
    ASSERT_EQ(vertical.code, 0) << vertical.err;
    EXPECT_EQ(vertical.out, "rendered frame 45/60 (1.50s) \u2192 " + png.string() + "\n");
    pic = cli_test::read_png(png);
    EXPECT_EQ(pic.width, 1080u);
    EXPECT_EQ(pic.height, 1920u);
    EXPECT_NE(show(id).find("\n  \"width\": 1920,\n  \"height\": 1080,\n"), std::string::npos);
    // Frames count from 0, so the last of 60 is 59, and 59 / 30 = 1.967 is printed as 1.97.
    auto past = cli({"render-frame", "9999", "--project", id, "--out", png.string()});
    EXPECT_EQ(past.out, "rendered frame 59/60 (1.97s) \u2192 " + png.string() + "\n");

    struct Failure {
        std::vector<std::string> words;
        std::string err;
    };
    const auto missing_dir = (tmp / "no-such-dir" / "f.png").string();
    // --seconds takes no value of its own; it only makes the positional number a time, which is
    // why other options may follow it directly. The "--" ends the options, so that -3 or -0.5 is
    // read as that number and not as an unknown option.
    const std::vector<Failure> failures{
        {{"render-frame", "70.5", "--project", id, "--out", png.string()},
         "error: frame must be a non-negative integer (got 70.5); pass --seconds for a time\n"},
        {{"render-frame", "--project", id, "--out", png.string(), "--", "-3"},
         "error: frame must be a non-negative integer (got -3); pass --seconds for a time\n"},
        {{"render-frame", "--seconds", "--project", id, "--out", png.string(), "--", "-0.5"},
         "error: time must be non-negative (got -0.5)\n"},
        {{"render-frame", "--seconds", "--out", png.string(), "--project", id, "--", "-5"},
         "error: time must be non-negative (got -5)\n"},
        {{"render-frame", "0", "--project", id, "--out", png.string(), "--resolution", "Landscape"},
         "error: unknown resolution `Landscape` (valid: landscape, vertical, square)\n"},
        {{"render-frame", "0", "--project", "nope", "--out", png.string()},
         "error: project nope not found (try `sorvel cli project list`)\n"},
        {{"render-frame", "0", "--project", id, "--out", missing_dir},
         "error: writing " + missing_dir + ": No such file or directory\n"},
    };
    // The successful runs above left a picture at this path. It has to go first, or the check
    // after the loop would find that one.
    std::filesystem::remove(png);
    for (const auto& f : failures) {
        auto r = cli(f.words);
        EXPECT_EQ(r.code, 1) << f.err;
        EXPECT_EQ(r.err, f.err);
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(png)) << "a failed render writes no file";
}

TEST_F(EndToEnd, ThumbnailDrawsTheTitleCard) {
    const auto id = new_project("  Night Drive \t");  // no song: ten seconds, 300 frames
    const auto png = tmp / "thumb.png";
    // Without --at the card is drawn at the middle of the project: 5.00 s of ten. The title is
    // shown without the spaces and the tab around it.
    auto o = cli({"thumbnail", "--project", id, "--out", png.string()});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "thumbnail at 5.00s (1920\u00d71080, title \"Night Drive\") \u2192 " + png.string() + "\n");
    auto pic = cli_test::read_png(png);
    EXPECT_EQ(pic.width, 1920u);
    EXPECT_EQ(pic.height, 1080u);
    EXPECT_GT(pic.colours(), 16u) << "the title card is blank";

    auto early = cli({"thumbnail", "--project", id, "--out", png.string(), "--at", "0.5"});
    EXPECT_EQ(early.out, "thumbnail at 0.50s (1920\u00d71080, title \"Night Drive\") \u2192 " + png.string() + "\n");
    // A time past the end is held to the last frame, number 299 of 300: 299 / 30 = 9.967, printed
    // as 9.97.
    auto late = cli({"thumbnail", "--project", id, "--out", png.string(), "--at", "1e9"});
    EXPECT_EQ(late.out, "thumbnail at 9.97s (1920\u00d71080, title \"Night Drive\") \u2192 " + png.string() + "\n");

    std::filesystem::remove(png);
    // The value is joined with "=", so a leading minus cannot be taken for an option, and
    // substr(5) cuts off "--at=" to get it back as typed. NaN needs its own case because every
    // ordering comparison with it is false, so a plain "less than zero" test would let it through.
    for (const auto& at : {std::string("--at=-1"), std::string("--at=NaN")}) {
        auto bad = cli({"thumbnail", "--project", id, "--out", png.string(), at});
        EXPECT_EQ(bad.code, 1);
        EXPECT_EQ(bad.err, "error: --at must be non-negative (got " + at.substr(5) + ")\n");
    }
    EXPECT_FALSE(std::filesystem::exists(png));
}

TEST_F(EndToEnd, AlignTimesTheLinesThroughTheServiceAndStopsIt) {
    const auto fake_dir = fakes::dir();
    // Added to the fixture's own env, so each cli() call from here on in this test uses the fake
    // service. It leaves its request and its process ids in files, which is how the test can look
    // at a process it did not start itself.
    env.insert(env.end(), {"BRUMEL_ALIGN_PYTHON=/usr/bin/python3",
                           "BRUMEL_ALIGN_SCRIPT=" + (fake_dir / "fake_align_service.py").string(),
                           "BRUMEL_ALIGN_MODELS=" + (tmp / "models").string(),
                           "FAKE_ALIGN_RECORD=" + (tmp / "request.txt").string(),
                           "FAKE_ALIGN_PIDFILE=" + (tmp / "pids.txt").string(), "FAKE_ALIGN_MODE="});
    std::filesystem::create_directories(tmp / "models");

    // Refused before any service is described or started.
    const auto silent = new_project("Silent");
    auto no_audio = cli({"align", "--project", silent});
    EXPECT_EQ(no_audio.code, 1);
    EXPECT_EQ(no_audio.err, "error: project has no audio (create it with `project new --audio \u2026`)\n");
    EXPECT_EQ(no_audio.out, "");

    const auto id = new_project("Song", 1.0);
    // Two headings and no sung line: the project has lyrics, yet nothing that could be aligned.
    auto headings_only = cli({"lyrics", "import", "--project", id}, "[Intro]\n[Outro]\n");
    ASSERT_EQ(headings_only.code, 0) << headings_only.err;
    auto no_lines = cli({"align", "--project", id});
    EXPECT_EQ(no_lines.code, 1);
    EXPECT_EQ(no_lines.err, "error: no sung lyric lines to align (run `lyrics import` first)\n");
    EXPECT_EQ(no_lines.out, "");
    // The fake service writes this file when it starts, so its absence covers both refusals above.
    // The check must come before the first successful align.
    EXPECT_FALSE(std::filesystem::exists(tmp / "pids.txt")) << "no service was started";

    // Replaces the two headings from before, as the three rows listed later show.
    ASSERT_EQ(cli({"lyrics", "import", "--project", id}, "[Chorus]\nsing it loud\nsing it twice\n").code, 0);
    auto o = cli({"align", "--project", id});
    ASSERT_EQ(o.code, 0) << o.err;
    const auto lines = cli_test::lines_of(o.out);
    ASSERT_GE(lines.size(), 3u) << o.out;
    EXPECT_EQ(lines.front(), "aligning 2 lines to song.wav (separate=true) \u2014 first run loads the models, please wait\u2026");
    EXPECT_EQ(lines[1], "[model_download_progress] fetching");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[align_progress] aligning 50%"), lines.end()) << o.out;
    // The counts differ on purpose: 2 sung lines are sent to the service, but 3 lines end up with
    // a start, because the heading gets one as well.
    EXPECT_EQ(lines.back(), "aligned 3/3 lines; project saved");
    EXPECT_NE(o.err.find("[align] warming up"), std::string::npos) << "the service's own lines go to stderr";
    // Neither option was given to this run, so these are the defaults as they go out to the
    // service: separation on and an empty language.
    const std::string request = cli_test::read_file(tmp / "request.txt");
    EXPECT_NE(request.find("\"separate\":true"), std::string::npos) << request;
    EXPECT_NE(request.find("\"language\":\"\""), std::string::npos) << request;

    // The heading takes the start of the first sung line after it.
    auto listed = cli({"lyrics", "list", "--project", id});
    const auto rows = cli_test::lines_of(listed.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NE(rows[0].find(" section     1.50  Chorus"), std::string::npos) << rows[0];
    EXPECT_NE(rows[1].find(" chorus      1.50  sing it loud"), std::string::npos) << rows[1];
    EXPECT_NE(rows[2].find(" chorus      3.00  sing it twice"), std::string::npos) << rows[2];

    // The service and what it started are gone once the command returns.
    std::istringstream pids(cli_test::read_file(tmp / "pids.txt"));
    pid_t service = 0, grandchild = 0;
    // The service's id comes first in the file, then that of the process it started. Both begin as
    // 0, so a file without ids is caught by the assertion before any process is looked up.
    pids >> service >> grandchild;
    ASSERT_GT(service, 0);
    EXPECT_TRUE(fakes::process_ended(service));
    EXPECT_TRUE(fakes::process_ended(grandchild));

    // A failed alignment reports the service's reason and keeps every start.
    auto failed = cli({"align", "--project", id, "--separate", "false", "--language", "detail-string"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(cli_test::lines_of(failed.out).front(),
              "aligning 2 lines to song.wav (separate=false) \u2014 first run loads the models, please wait\u2026");
    // Only the last "error: " is compared, since the service's own lines go to the same stream
    // before it.
    EXPECT_EQ(failed.err.substr(failed.err.rfind("error: ")), "error: alignment failed: audio unreadable\n");
    EXPECT_NE(cli_test::read_file(tmp / "request.txt").find("\"separate\":false"), std::string::npos);
    // The whole listing is compared with the one taken after the successful run, so a change to
    // any start, heading included, would show.
    EXPECT_EQ(cli({"lyrics", "list", "--project", id}).out, listed.out);

    // The folder is made again empty, so only the audio file is missing while the project still
    // refers to it. The command must notice before it prints its "aligning" line, hence the empty
    // output.
    std::filesystem::remove_all(tmp / "lib/store/assets");
    std::filesystem::create_directories(tmp / "lib/store/assets");
    auto gone = cli({"align", "--project", id});
    EXPECT_EQ(gone.code, 1);
    EXPECT_EQ(gone.err, "error: audio asset is missing on disk\n");
    EXPECT_EQ(gone.out, "");
}

TEST_F(EndToEnd, BackdropCommandsManageTheLayerThatFramesDraw) {
    const auto id = new_project("Backdrop");
    cli_test::make_clip(tmp / "clip.mp4", 2.0, 64, 48);
    // The upper-case extension is deliberate: no --kind is given for this file, so the program
    // must recognise it as an image whatever the case.
    cli_test::make_still(tmp / "still.JPG", 40, 30);

    auto video = cli({"backdrop", "set", "--project", id, "--file", (tmp / "clip.mp4").string()});
    ASSERT_EQ(video.code, 0) << video.err;
    EXPECT_EQ(video.out, "imported video backdrop: clip.mp4 (64x48, 2.0s)\nset backdrop on " + id + "\n");
    EXPECT_NE(show(id).find("\"kind\": \"video\""), std::string::npos);
    const auto png = tmp / "frame.png";
    auto drawn = cli({"render-frame", "12", "--project", id, "--out", png.string()});
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    EXPECT_EQ(cli_test::read_png(png).width, 1920u);

    // Blend settings: checked in full, stored complete, kept by a later set.
    auto too_dark = cli({"backdrop", "config", "--project", id, "--config", "{\"scrim\": 2}"});
    EXPECT_EQ(too_dark.code, 1);
    EXPECT_EQ(too_dark.err.rfind("error: invalid backdrop config:\n  - field `scrim`: ", 0), 0u) << too_dark.err;
    // The heading "error: invalid backdrop config:" is 31 characters long, so its line feed is at
    // index 31. Searching from 36, past the "  - " of the next line, finds the end of the first
    // complaint. What remains must be just the hint, so exactly one field was complained about.
    EXPECT_EQ(too_dark.err.substr(too_dark.err.find('\n', 36)),
              "\n(see `sorvel cli backdrop schema` for the fields)\n");
    auto not_json = cli({"backdrop", "config", "--project", id, "--config", "{"});
    EXPECT_EQ(not_json.err.rfind("error: --config is not valid JSON: ", 0), 0u) << not_json.err;
    auto config = cli({"backdrop", "config", "--project", id, "--config", "{\"blur\": 4}"});
    ASSERT_EQ(config.code, 0) << config.err;
    EXPECT_EQ(config.out, "updated backdrop config on " + id + "\n");
    auto schema = cli({"backdrop", "schema"});
    ASSERT_EQ(schema.code, 0);
    EXPECT_EQ(schema.out.rfind("{\n  \"default\": {\n", 0), 0u) << schema.out;
    EXPECT_NE(schema.out.find("\n  },\n  \"schema\": {\n    \"fields\": [\n"), std::string::npos);
    // Runs `project show` anew on each call, so it returns what is stored at that moment. The text
    // goes from the key up to the first closing brace, which is enough only while the config holds
    // no nested object. A missing key makes substr throw.
    const auto stored_config = [&] {
        const auto text = show(id);
        const auto at = text.find("\"backgroundVideoConfig\": ");
        return text.substr(at, text.find('}', at) - at);
    };
    const auto after_config = stored_config();
    for (const char* key : {"fit", "scrim", "blur", "brightness", "blendMode", "overlayOpacity"})
        EXPECT_NE(after_config.find(std::string("\"") + key + "\""), std::string::npos) << key << after_config;
    EXPECT_NE(after_config.find("\"blur\": 4"), std::string::npos) << after_config;

    auto image = cli({"backdrop", "set", "--project", id, "--file", (tmp / "still.JPG").string()});
    ASSERT_EQ(image.code, 0) << image.err;
    EXPECT_EQ(image.out, "imported image backdrop: still.JPG (40x30)\nset backdrop on " + id + "\n");
    // Replacing the video by an image must leave the blend settings exactly as they were, not
    // return them to their defaults.
    EXPECT_EQ(stored_config(), after_config);
    auto thumb = cli({"thumbnail", "--project", id, "--out", png.string()});
    ASSERT_EQ(thumb.code, 0) << thumb.err;

    // The asset file gone: frames draw without the backdrop.
    for (const auto& asset : std::filesystem::directory_iterator(tmp / "lib/store/assets"))
        std::filesystem::remove(asset.path());
    auto without = cli({"render-frame", "0", "--project", id, "--out", png.string()});
    EXPECT_EQ(without.code, 0) << without.err;

    cli_test::write_file(tmp / "notes.txt", "x");
    cli_test::write_file(tmp / "noext", "x");
    struct Failure {
        std::vector<std::string> words;
        std::string err;
    };
    // The message puts a dot before the extension, so a file without one gives "`.`". The kind
    // must be in lower case. "[]" is valid JSON but no object, so it gets a different message from
    // the broken "{" above.
    const std::vector<Failure> failures{
        {{"--file", (tmp / "notes.txt").string()},
         "error: can't tell image from video for `.txt` \u2014 pass --kind image|video\n"},
        {{"--file", (tmp / "noext").string()},
         "error: can't tell image from video for `.` \u2014 pass --kind image|video\n"},
        {{"--file", (tmp / "clip.mp4").string(), "--kind", "Image"},
         "error: unknown --kind `Image` (valid: image, video)\n"},
        {{"--file", (tmp / "missing.png").string()}, "error: backdrop file not found: " + (tmp / "missing.png").string() + "\n"},
        {{"--file", (tmp / "clip.mp4").string(), "--config", "[]"},
         "error: invalid backdrop config:\n  - config must be a JSON object\n"
         "(see `sorvel cli backdrop schema` for the fields)\n"},
    };
    for (const auto& f : failures) {
        auto words = f.words;
        // Each case lists only its own options; the words they share go in front of them, and
        // cli() then adds "cli" before those.
        words.insert(words.begin(), {"backdrop", "set", "--project", id});
        auto r = cli(words);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, f.err);
        EXPECT_EQ(r.out, "");
    }
    // The kind given by hand wins over the extension: a text file is no picture.
    auto forced = cli({"backdrop", "set", "--project", id, "--file", (tmp / "notes.txt").string(), "--kind", "image"});
    EXPECT_EQ(forced.code, 1);
    EXPECT_EQ(forced.err.rfind("error: importing backdrop: ", 0), 0u) << forced.err;
    // The asset files were deleted above, but the project's record of the backdrop stays, so its
    // name can still show whether the failed command changed anything.
    EXPECT_NE(show(id).find("\"name\": \"still.JPG\""), std::string::npos) << "a failed set changes nothing";

    auto cleared = cli({"backdrop", "clear", "--project", id});
    EXPECT_EQ(cleared.out, "cleared backdrop on " + id + "\n");
    EXPECT_NE(show(id).find("\"backgroundVideo\": null"), std::string::npos);
    // Clearing twice is no error: the second run says that there was nothing to clear and still
    // exits with 0. Setting a config without a backdrop does fail, as the next command shows.
    auto again = cli({"backdrop", "clear", "--project", id});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, "(project had no backdrop)\ncleared backdrop on " + id + "\n");
    auto none = cli({"backdrop", "config", "--project", id, "--config", "{}"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, "error: project has no backdrop \u2014 set one first (`backdrop set`/`fetch`)\n");
    EXPECT_EQ(cli({"backdrop", "schema", "--json"}).code, 2);
}

// Interrupting an align (Ctrl-C, or being told to end) also ends the service,
// which runs in a process group of its own and so never sees the signal, and
// everything the service started, also the workers that left its group (a
// session or a group of their own, a double fork). So does killing the
// command outright (SIGKILL), through the service's guard, which outlives it.
TEST_F(EndToEnd, AnInterruptedAlignTakesTheServiceWithIt) {
    const auto id = new_project("Song", 1.0);
    ASSERT_EQ(cli({"lyrics", "import", "--project", id}, "sing it loud\n").code, 0);
    const auto fake_dir = fakes::dir();
    std::vector<std::string> child_env = env;
    child_env.insert(child_env.end(), {"BRUMEL_ALIGN_PYTHON=/usr/bin/python3",
                                       "BRUMEL_ALIGN_SCRIPT=" + (fake_dir / "fake_align_service.py").string(),
                                       "BRUMEL_ALIGN_MODELS=" + (tmp / "models").string(),
                                       "FAKE_ALIGN_PIDFILE=" + (tmp / "pids.txt").string()});
    struct Mode {
        const char* text;
        std::size_t processes;  // the service and its workers
    };
    // Two modes times four signals make eight runs, each with a new command and a new service. The
    // number in a mode is how many ids the service must write before the signal is sent.
    for (const Mode mode : {Mode{"slow=60", 2}, Mode{"slow=60,detached", 5}})
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(std::string(strsignal(sig)) + " " + mode.text);
        std::vector<std::string> mode_env = child_env;
        mode_env.push_back(std::string("FAKE_ALIGN_MODE=") + mode.text);
        // These pointers refer to the strings in mode_env, which must therefore not change or go
        // away before execve. The closing null pointer marks the end of the list for it.
        std::vector<char*> envp;
        for (auto& e : mode_env) envp.push_back(e.data());
        envp.push_back(nullptr);
        // Ids left by the run before would end the wait below at once, and the signal would come
        // before this run's service had started.
        std::filesystem::remove(tmp / "pids.txt");
        const pid_t pid = ::fork();
        // An ignored signal stays ignored across exec, as SIGHUP does under nohup, so the default
        // is put back in the child first. For SIGKILL the call merely fails, since its handling
        // cannot be changed.
        if (pid == 0) {
            // Default handling, as a terminal's foreground job has it.
            std::signal(sig, SIG_DFL);
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            std::string bin = test_paths::sorvel_binary();
            std::string words[] = {"cli", "align", "--project", id};
            char* argv[] = {bin.data(), words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
            ::execve(argv[0], argv, envp.data());
            ::_exit(127);
        }
        // The service is up (and waiting before it answers) once it wrote its ids.
        std::vector<pid_t> started;
        // Up to a minute: on a busy machine the interpreter alone can take seconds to start.
        for (int i = 0; i < 3000 && started.size() < mode.processes; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // The list is read from the beginning in every round, so a file caught half written
            // only means another round. 3000 rounds of 20 ms make the minute.
            std::istringstream pids(cli_test::read_file(tmp / "pids.txt"));
            started.clear();
            for (pid_t p = 0; pids >> p;) started.push_back(p);
        }
        ASSERT_EQ(started.size(), mode.processes) << "the fake service did not start";
        ::kill(pid, sig);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The command has to end by the signal itself, not by an exit code, so that whoever
        // started it can see that it was interrupted.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
        for (const pid_t p : started) {
            // The guard reads every process's status in a shell: on a machine
            // busy with other work that takes seconds a round.
            const bool ended = fakes::process_ended(p, std::chrono::seconds(30));
            EXPECT_TRUE(ended) << "process " << p << " outlived the command";
            if (!ended) ::kill(p, SIGKILL);  // not this test's to leave behind
        }
    }
}

// An interrupted export ends within seconds and takes its half-written files
// with it: no temporary is left, and nothing at the output path, where an
// older video stays as it was.
TEST_F(EndToEnd, AnInterruptedExportEndsAndLeavesOnlyTheOlderVideo) {
    // Twenty seconds are 600 frames at 30 a second, enough for the signal to arrive while most of
    // the work is still to be done.
    const auto id = new_project("Song", 20.0);
    const auto folder = tmp / "videos";
    std::filesystem::create_directories(folder);
    const auto out = folder / "song.mp4";
    // Lists every name in the output folder, so a leftover temporary file is noticed whatever it
    // is called.
    auto names_in_folder = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        return names;
    };
    for (const bool older : {true, false})
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(std::string(strsignal(sig)) + (older ? " over an older video" : ""));
        // Brings the folder back to a known state, as the run before may have left its older video
        // there. Removing a file that does not exist is no error.
        std::filesystem::remove(out);
        if (older) cli_test::write_file(out, "an older video");
        std::filesystem::remove(tmp / "stdout.txt");  // the last run's progress
        const auto child = cli_test::start_binary({"cli", "export", "--project", id, "--out", out.string()}, env,
                                                  "", tmp.path());
        // Interrupted once the encoder has written frames.
        bool writing = false;
        // Waits up to 30 seconds, 1500 rounds of 20 ms, for the first progress line. If none
        // comes, the signal is sent all the same and the failure is reported afterwards.
        for (int i = 0; i < 1500 && !writing; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            writing = cli_test::read_file(tmp / "stdout.txt").find("progress ") != std::string::npos;
        }
        ::kill(child.pid, sig);
        // Far less than the rest of the export takes, however busy the machine.
        const auto o = cli_test::wait_binary_within(child, std::chrono::seconds(10));
        // The result is empty when the time ran out, so this check must come before anything reads
        // from it. Whether progress was seen is asserted only after that, when the child has ended
        // and its error text can be shown.
        ASSERT_TRUE(o) << "the export went on after the signal";
        ASSERT_TRUE(writing) << "the export reported no progress: " << o->err;
        EXPECT_EQ(o->signal, sig) << "exit code " << o->code;
        // With an older video its name must be the only one in the folder; without one the folder
        // must be empty. Its content is then compared as well, since the name alone would not
        // reveal a cut-off new file.
        EXPECT_EQ(names_in_folder(), older ? std::vector<std::string>{"song.mp4"} : std::vector<std::string>{});
        if (older) EXPECT_EQ(cli_test::read_file(out), "an older video");
    }
}

// Results that cannot be written to standard output make the command fail;
// help, whose report failures are ignored, still exits 0.
TEST_F(EndToEnd, ResultsLostOnAFullDiskAreAFailure) {
    const auto id = new_project("Kept");
    struct Case {
        std::vector<std::string> words;
        int code;
    };
    for (const Case& c : {Case{{"project", "show", "--project", id}, 1}, Case{{"project", "list"}, 1},
                          Case{{"backdrop", "schema"}, 1}, Case{{"--help"}, 0}}) {
        SCOPED_TRACE(c.words.front() + " " + c.words.back());
        std::vector<std::string> words{"cli"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        // On Linux every write to /dev/full fails with "no space left on device", which stands in
        // for a full disk without filling one.
        const auto o = cli_test::wait_binary(cli_test::start_binary(words, env, "", tmp.path(), "/dev/full"));
        EXPECT_EQ(o.signal, 0);
        EXPECT_EQ(o.code, c.code);
        // Help fails to write its text as well, but it must do so silently: no message and exit
        // code 0.
        EXPECT_EQ(o.err,
                  c.code == 0 ? "" : "error: writing standard output: No space left on device\n");
    }
}

// Writing to a closed pipe ends the command line by the signal, even when the
// parent left the signal ignored.
TEST_F(EndToEnd, ClosedPipeEndsTheCommandLineBySignal) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // The reading end is closed before the fork, so neither process holds it. If one did, the pipe
    // would still have a reader, and writing to it would raise no signal.
    pid_t pid = ::fork();
    if (pid == 0) {
        // An ignored signal stays ignored after exec, so the program itself must restore the
        // default handling. Otherwise its write would fail with an error code and the process
        // would go on.
        std::signal(SIGPIPE, SIG_IGN);
        ::dup2(fds[1], 1);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        // Run with the test's own environment, not the fixture's env. That is enough here, since
        // --version opens no library.
        std::string bin = test_paths::sorvel_binary();
        char* argv[] = {bin.data(), const_cast<char*>("cli"), const_cast<char*>("--version"), nullptr};
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // If the child ended normally, the message shows its exit code; 127 would mean that the
    // program could not be started at all.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

}  // namespace
