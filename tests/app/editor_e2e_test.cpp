// The whole editor end to end: a library made by the command line, the real
// program under a virtual display, and editor_e2e_script.js working the page
// (boot on the latest project, the project list, a click through the preview's
// rectangle, timing lines by hand, the preview, an export through the Export
// button, Save As then play, a failed auto-time, an edit right before the
// window closes). The video must come out with its song, and the edit must be
// there when the editor opens again. SORVEL_E2E_SHOT names a PNG to keep a screenshot of the
// editor in (taken with ImageMagick's `import` inside the display).
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../support/build_paths.h"
#include "../fakes/test_support.h"
#include "../support/sanitizers.h"
#include "editor_window.h"
#include "store/store.h"
#include "util/data_dir.h"

namespace {

using editor_window::have;
using editor_window::quoted;

// The shell's set-up for a run on a library of its own under `dir`.
std::string own_library(const test_support::TempDir& dir) {
    return "unset BRUMEL_STORE_DIR; export XDG_DATA_HOME=" + quoted(dir / "data") + "; ";
}

// A page script: `body` runs once the page has booted on a project, with `$` at hand.
std::string page_script(const std::string& body) {
    return "(async () => { const $ = (id) => document.getElementById(id);"
           " for (let i = 0; i < 600 && !($('title') && $('title').value); i++)"
           "   await new Promise((r) => setTimeout(r, 100));" + body + " })();\n";
}

// Shell lines that wait (up to `tenths` tenths of a second) for `pattern` in `file`.
std::string wait_for(const std::filesystem::path& file, const std::string& pattern, int tenths = 600) {
    return "for i in $(seq " + std::to_string(tenths) + "); do grep -q '" + pattern + "' " + quoted(file) +
           " && break; sleep 0.1; done; ";
}

// Runs the shell `lines` under a virtual display of their own. Returns why no
// display could start (the editor then wrote nothing to `log`), or "".
std::string run_in_display(const test_support::TempDir& dir, const std::string& lines,
                           const std::filesystem::path& log) {
    fakes::write_file(dir / "run.sh", lines + "\n");
    const int rc = std::system((editor_window::own_display("1280x800x24") + "sh " + quoted(dir / "run.sh") + " > " +
                                quoted(dir / "xvfb.txt") + " 2>&1").c_str());
    if (fakes::read_file(log).empty() && rc != 0) return "no virtual display: " + fakes::read_file(dir / "xvfb.txt");
    return "";
}

TEST(EditorEndToEnd, LibraryPreviewTimingAndExport) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (!have("ffmpeg") || !have("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
    test_support::TempDir dir;
    const auto out_mp4 = dir / "editor.mp4";
    const std::string sorvel = quoted(test_paths::sorvel_testing_binary());
    const std::string env = own_library(dir);

    // The library: an older project, then the one the editor opens, with a song and lyrics.
    fakes::write_file(dir / "lyrics.txt", "[Verse]\nHello from the editor\nEvery word on time\n[Chorus]\nSing it <b>loud</b>\n");
    const std::string setup =
        env + "set -e; ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=330:duration=2' " +
        quoted(dir / "song.wav") + "; " + sorvel + " cli project new --title 'Older song'; " +
        "created=$(" + sorvel + " cli project new --title 'E2E Song' --audio " + quoted(dir / "song.wav") + "); " +
        sorvel + " cli lyrics import --project \"${created##* }\" --file " + quoted(dir / "lyrics.txt");
    fakes::write_file(dir / "setup.sh", setup + "\n");
    ASSERT_EQ(std::system(("sh " + quoted(dir / "setup.sh") + " > " + quoted(dir / "setup.txt") + " 2>&1").c_str()), 0)
        << fakes::read_file(dir / "setup.txt");

    std::string script = fakes::read_file(std::filesystem::path(test_paths::source_dir()) / "tests/app/editor_e2e_script.js");
    script.replace(script.find("__OUT__"), 7, out_mp4.string());
    fakes::write_file(dir / "e2e.js", script);

    // The second run opens the library again and reports what the editor shows.
    fakes::write_file(dir / "reopen.js",
                      page_script(" document.querySelector('#inspector-tabs [data-tab=\"project\"]').click();"
                                  " console.log('E2E reopened ' + $('title').value + ' at '"
                                  "   + document.querySelector('#inspector-body input.bpm').value + ' bpm');"));

    // The window runs until the script has finished (or four minutes pass).
    // The test clicks where the script asks, through the display; the
    // screenshot is taken while the script pauses before the export; at the
    // end the window is closed as a window manager would, right after an
    // edit, and the program must end by itself.
    const char* shot = std::getenv("SORVEL_E2E_SHOT");
    const auto log = dir / "out.txt";
    const auto log2 = dir / "out2.txt";
    const std::string window = "wid=$(xdotool search --name '^Sorvel$' | head -n 1); ";
    const std::string inner =
        env + "SORVEL_TEST_SCRIPT=" + quoted(dir / "e2e.js") + " " + sorvel + " > " + quoted(log) +
        " 2>&1 & pid=$!; " + wait_for(log, "E2E click \\|E2E error", 1200) + window +
        "set -- $(sed -n 's/.*E2E click \\([0-9]*\\) \\([0-9]*\\)$/\\1 \\2/p' " + quoted(log) + "); " +
        "[ -n \"$2\" ] && xdotool mousemove --window \"$wid\" \"$1\" \"$2\" click 1; " +
        wait_for(log, "E2E ready\\|E2E error", 1200) +
        (shot ? "sleep 2; import -window root '" + std::string(shot) + "' || true; " : std::string()) +
        wait_for(log, "E2E closing\\|E2E error", 2400) +
        "python3 " + quoted(std::filesystem::path(test_paths::source_dir()) / "tests/app/close_window.py") +
        " \"$wid\"; " +
        "for i in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; " +
        "if kill -0 $pid 2>/dev/null; then echo 'E2E still open' >> " + quoted(log) + "; kill $pid; fi; wait $pid; " +
        env + "SORVEL_TEST_SCRIPT=" + quoted(dir / "reopen.js") + " " + sorvel + " > " + quoted(log2) +
        " 2>&1 & pid=$!; " + wait_for(log2, "E2E reopened", 1200) +
        (shot ? "import -window root '" + std::string(shot) + ".reopened.png' || true; " : std::string()) +
        "kill $pid; wait $pid";
    if (const std::string why = run_in_display(dir, inner, log); !why.empty()) GTEST_SKIP() << why;
    const std::string out = fakes::read_file(log);

    const auto saw = [&](const std::string& line) { return out.find("E2E " + line) != std::string::npos; };
    EXPECT_FALSE(saw("error")) << out;
    EXPECT_TRUE(saw("title E2E Song\n")) << out;
    // Lyrics from a file reach the page as text.
    EXPECT_TRUE(saw("lines Verse|Hello from the editor|Every word on time|Chorus|Sing it <b>loud</b>\n")) << out;
    EXPECT_TRUE(saw("projects E2E Song|Older song\n")) << out;
    EXPECT_TRUE(saw("times 0:00.00|0:00.40|0:00.80|0:01.20|0:01.60\n")) << out;
    EXPECT_TRUE(saw("preview rendered ")) << out;
    EXPECT_TRUE(saw("export Done (") && out.find("→ " + out_mp4.string()) != std::string::npos) << out;
    EXPECT_TRUE(saw("finished")) << out;

    // A real click inside the preview's rectangle reaches the dialog over it.
    EXPECT_TRUE(saw("clicked through the preview")) << out;
    // Playback after Save As moves the playhead.
    const auto played = out.find("E2E played from 0:00.00 to ");
    ASSERT_NE(played, std::string::npos) << out;
    const auto to = played + std::string("E2E played from 0:00.00 to ").size();
    const std::string reached = out.substr(to, out.find('\n', to) - to);
    // 1.5 s of play on a 2 s song: well past the start (the fault stopped it at 0:00.20 or before).
    EXPECT_EQ(reached.size(), 7u) << reached;
    EXPECT_GE(reached, "0:00.50") << out;
    // A failed auto-time says why, stops its spinner and can be dismissed; with
    // no service here it offers timing by hand.
    // It leads with what the user can do; the back end's detail follows.
    EXPECT_TRUE(saw("autotime Auto-timing needs the external alignment service, which is not available here. You can "
                    "time the lines by hand: play the song and press T as each line starts. | Details: "))
        << out;
    EXPECT_TRUE(saw("autotime ") && out.find(" | spinner off | dismiss shown\n") != std::string::npos) << out;
    EXPECT_TRUE(saw("autotime panel dismissed")) << out;
    // Closed right after an edit, the window waited for the save and went by itself.
    EXPECT_FALSE(saw("still open")) << out;
    const std::string reopened = fakes::read_file(log2);
    EXPECT_NE(reopened.find("E2E reopened E2E Closed at once at 96 bpm\n"), std::string::npos) << reopened;

    // The video holds a picture and the song.
    ASSERT_TRUE(std::filesystem::exists(out_mp4)) << out;
    const std::string probe = "ffprobe -v error -show_entries stream=codec_type -of csv=p=0 " + quoted(out_mp4) +
                              " > " + quoted(dir / "probe.txt") + " 2>&1";
    ASSERT_EQ(std::system(probe.c_str()), 0) << fakes::read_file(dir / "probe.txt");
    const std::string streams = fakes::read_file(dir / "probe.txt");
    EXPECT_NE(streams.find("video"), std::string::npos) << streams;
    EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
}


// Ended by a signal (a logout, Ctrl+C in the terminal, kill) right after an
// edit, the editor closes as its window's close button does: the edit still
// waiting for its autosave reaches the library. So it does with the export's
// save dialog or a file chooser open, whose modal grab would keep the close from the window.
// Each run checks that the previous run's edit is there when the editor opens again.
TEST(EditorEndToEnd, TerminationSignalRightAfterAnEditKeepsIt) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    test_support::TempDir dir;
    const std::string sorvel = quoted(test_paths::sorvel_testing_binary());
    const std::string env = own_library(dir);
    ASSERT_EQ(std::system((env + sorvel + " cli project new --title 'Before' > /dev/null").c_str()), 0);

    // (SIGINT is handled the same way, but a shell starts background jobs with it ignored.)
    // The save dialog as the Export button opens it (its answer is logged), and
    // the file chooser of Load Audio.
    const std::string open_save_dialog =
        " window.webkit.messageHandlers.sorvel.postMessage(JSON.stringify({ cmd: 'plugin:dialog|save', args: {"
        "   title: 'Export video to…', defaultPath: 'x.mp4', filters: [{ name: 'MP4 video', extensions: ['mp4'] }] }"
        " })).then((r) => console.log('E2E dialog answered ' + r));";
    const std::string open_file_chooser = " $('btn-audio').click();";
    struct Case {
        std::string name;  // names the run's files and its title
        std::string signal;
        std::string open_dialog;   // script that opens a dialog after the edit
        std::string dialog_title;  // that dialog's window title
    };
    const Case cases[] = {{"TERM", "TERM", "", ""},
                          {"HUP", "HUP", "", ""},
                          {"TERM-save-dialog", "TERM", open_save_dialog, "Export video to…"},
                          {"HUP-file-chooser", "HUP", open_file_chooser, "Select File"}};
    std::string run = env;
    for (const auto& c : cases) {
        const auto script = dir / ("edit-" + c.name + ".js");
        const auto log = dir / ("out-" + c.name + ".txt");
        fakes::write_file(script,
                          page_script(" console.log('E2E opened ' + $('title').value);"
                                      " $('title').value = 'Kept after " + c.name + "';"
                                      " $('title').dispatchEvent(new Event('input', { bubbles: true }));" +
                                      c.open_dialog + " console.log('E2E edited');"));
        run += "SORVEL_TEST_SCRIPT=" + quoted(script) + " " + sorvel + " > " + quoted(log) + " 2>&1 & pid=$!; " +
               "for i in $(seq 1200); do grep -q 'E2E edited' " + quoted(log) + " && break; sleep 0.1; done; " +
               (c.dialog_title.empty() ? std::string()
                                       : "for i in $(seq 100); do xdotool search --onlyvisible --name '^" +
                                             c.dialog_title + "$' > /dev/null && break; sleep 0.1; done; ") +
               "kill -" + c.signal + " $pid; " +
               "for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; " +
               "if kill -0 $pid 2>/dev/null; then echo 'E2E still open' >> " + quoted(log) + "; kill -9 $pid; fi; " +
               "wait $pid; ";
    }
    const auto last = dir / "out-reopened.txt";
    fakes::write_file(dir / "reopen.js",
                      page_script(" console.log('E2E opened ' + $('title').value);"));
    run += "SORVEL_TEST_SCRIPT=" + quoted(dir / "reopen.js") + " " + sorvel + " > " + quoted(last) +
           " 2>&1 & pid=$!; for i in $(seq 1200); do grep -q 'E2E opened' " + quoted(last) +
           " && break; sleep 0.1; done; kill -9 $pid; wait $pid";
    if (const std::string why = run_in_display(dir, run, dir / "out-TERM.txt"); !why.empty()) GTEST_SKIP() << why;

    std::string expected_title = "Before";
    for (const auto& c : cases) {
        const std::string out = fakes::read_file(dir / ("out-" + c.name + ".txt"));
        EXPECT_NE(out.find("E2E opened " + expected_title + "\n"), std::string::npos) << c.name << ":\n" << out;
        EXPECT_EQ(out.find("E2E still open"), std::string::npos) << c.name << ":\n" << out;
        // The page hears the dialog cancelled, as if the user had.
        if (c.open_dialog == open_save_dialog) {
            EXPECT_NE(out.find("E2E dialog answered null"), std::string::npos) << out;
        }
        expected_title = "Kept after " + c.name;
    }
    const std::string reopened = fakes::read_file(last);
    EXPECT_NE(reopened.find("E2E opened " + expected_title + "\n"), std::string::npos) << reopened;
}

}  // namespace

// A close whose edits the library refused (here: the command line changed the
// project after the editor loaded it) keeps the window open once, with the
// reason; closing again drops the edits, as the user was told. The refusal
// asks in the page whether to reload the project from the library: answered
// Cancel, or still open when the close comes (the page is alive and waiting
// on the user). With the library held by another program past the bound on
// the page's answer, the save is refused only late: the window must wait for
// the refusal rather than take the page for hung and drop its edits.
TEST(EditorEndToEnd, CloseWithRefusedEditsStaysOpenOnce) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* name;
        const char* answer_reload;  // script that answers the reload question, or "" to leave it open
        int held_s;                 // how long the library is held when the close comes (0: not at all)
    };
    const Case cases[] = {
        {"declined", " $('conflict-cancel').click();", 0},
        {"question open", "", 0},
        {"slow save", "", 7},  // past the 5 s bound, within the library's 10 s wait for a busy file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        const std::string sorvel = quoted(test_paths::sorvel_testing_binary());
        const std::string env = own_library(dir);
        const auto id_file = dir / "id.txt";
        ASSERT_EQ(std::system((env + sorvel + " cli project new --title 'Before' > " + quoted(id_file)).c_str()), 0);
        std::string id = fakes::read_file(id_file);
        while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
        id = id.substr(id.find_last_of(' ') + 1);  // "created project ID"

        // The script waits until the command line has changed the project, then
        // types a title: its autosave is refused, and the page asks about
        // reloading. Alerts are logged instead of shown.
        fakes::write_file(dir / "edit.js",
                          page_script(
                              " const sleep = (ms) => new Promise((r) => setTimeout(r, ms));"
                              " const asked = () => !$('conflict-modal').classList.contains('hidden');"
                              " window.alert = (m) => console.log('E2E alert ' + m.split('\\n')[0]);"
                              " console.log('E2E opened ' + $('title').value);"
                              " const list = async () => JSON.parse(await window.webkit.messageHandlers.sorvel"
                              "   .postMessage(JSON.stringify({ cmd: 'list_projects', args: {} })));"
                              " for (let i = 0; i < 600 && (await list())[0].title !== 'Elsewhere'; i++)"
                              "   await sleep(100);"
                              " $('title').value = 'Mine';"
                              " $('title').dispatchEvent(new Event('input', { bubbles: true }));"
                              " for (let i = 0; i < 600 && $('save-status').textContent !== 'Save failed'; i++)"
                              "   await sleep(100);"
                              " console.log('E2E refused ' + $('save-status').title.slice(0, 60));"
                              " for (let i = 0; i < 600 && !asked(); i++) await sleep(100);" +
                              std::string(c.answer_reload) +
                              " console.log('E2E question ' + (asked() ? 'open' : 'closed'));"));
        // Holds the library's write lock for the given seconds, as another
        // program writing to it would.
        const auto db = dir / "data" / std::string(util::kAppIdentifier) / "store" / std::string(store::kDatabaseFile);
        fakes::write_file(dir / "hold.py",
                          "import sqlite3, sys, time\n"
                          "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                          "db.execute('BEGIN IMMEDIATE')\n"
                          "print('held', flush=True)\n"
                          "time.sleep(float(sys.argv[2]))\n"
                          "db.execute('ROLLBACK')\n");
        const auto log = dir / "out.txt";
        const auto held = dir / "held.txt";
        const std::string hold =
            c.held_s == 0 ? std::string("hold=; ")
                          : "python3 " + quoted(dir / "hold.py") + " " + quoted(db) + " " + std::to_string(c.held_s) +
                                " > " + quoted(held) + " & hold=$!; " + wait_for(held, "held");
        // (In a file of their own: the program's log is written at its own offset.)
        const auto marks = dir / "marks.txt";
        const std::string alive = "if kill -0 $pid 2>/dev/null; then echo 'still open' >> " + quoted(marks) +
                                  "; else echo 'gone' >> " + quoted(marks) + "; fi; ";
        const std::string run =
            env + "SORVEL_TEST_SCRIPT=" + quoted(dir / "edit.js") + " " + sorvel + " > " + quoted(log) +
            " 2>&1 & pid=$!; " + wait_for(log, "E2E opened") + sorvel + " cli project update --project " +
            quoted(std::filesystem::path(id)) + " --title Elsewhere > /dev/null; " + wait_for(log, "E2E question") +
            hold +
            // The first close stays open and says why (past the bound on the page's answer)...
            "kill -TERM $pid; " + wait_for(log, "E2E alert") + "sleep 6; " + alive +
            // ...the second one closes, dropping the edit.
            "kill -TERM $pid; for i in $(seq 150); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; " + alive +
            "kill -9 $pid 2>/dev/null; wait $pid; [ -z \"$hold\" ] || wait $hold; " + sorvel +
            " cli project list >> " + quoted(dir / "list.txt") + " 2>&1";
        if (const std::string why = run_in_display(dir, run, log); !why.empty()) GTEST_SKIP() << why;
        const std::string out = fakes::read_file(log);

        EXPECT_NE(out.find("E2E opened Before\n"), std::string::npos) << out;
        EXPECT_NE(out.find("E2E refused project"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("E2E question ") + (*c.answer_reload ? "closed\n" : "open\n")),
                  std::string::npos) << out;
        if (c.held_s != 0) {
            EXPECT_EQ(fakes::read_file(held), "held\n");
        }
        EXPECT_NE(out.find("E2E alert The project could not be saved: "), std::string::npos) << out;
        EXPECT_EQ(fakes::read_file(marks), "still open\ngone\n") << out;
        const std::string listed = fakes::read_file(dir / "list.txt");
        EXPECT_NE(listed.find("Elsewhere"), std::string::npos) << listed;
    }
}

// A page whose script no longer runs cannot save nor answer: the window waits
// for it within a bound, then closes all the same.
TEST(EditorEndToEnd, CloseOfAHungPageEndsWithinABound) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    test_support::TempDir dir;
    const std::string sorvel = quoted(test_paths::sorvel_testing_binary());
    const std::string env = own_library(dir);
    ASSERT_EQ(std::system((env + sorvel + " cli project new --title 'Before' > /dev/null").c_str()), 0);
    fakes::write_file(dir / "hang.js",
                      page_script(" $('title').value = 'Never saved';"
                                  " $('title').dispatchEvent(new Event('input', { bubbles: true }));"
                                  " console.log('E2E hanging'); setTimeout(() => { for (;;) {} }, 100);"));
    const auto log = dir / "out.txt";
    const auto marks = dir / "marks.txt";
    const std::string run =
        env + "SORVEL_TEST_SCRIPT=" + quoted(dir / "hang.js") + " " + sorvel + " > " + quoted(log) +
        " 2>&1 & pid=$!; " + wait_for(log, "E2E hanging") + "sleep 1; kill -TERM $pid; "
        "for i in $(seq 300); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
        "if kill -0 $pid 2>/dev/null; then echo 'still open' > " + quoted(marks) +
        "; kill -9 $pid; else echo 'gone' > " + quoted(marks) + "; fi; wait $pid";
    if (const std::string why = run_in_display(dir, run, log); !why.empty()) GTEST_SKIP() << why;
    const std::string out = fakes::read_file(log);

    ASSERT_NE(out.find("E2E hanging"), std::string::npos) << out;
    EXPECT_EQ(fakes::read_file(marks), "gone\n") << out;
}
