// The editor's window closed while work it started still runs: a page call
// still being answered, an export still rendering. The program must end by
// itself, cleanly, with nothing of that work left behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../fakes/test_support.h"
#include "editor_window.h"

namespace {

using editor_window::quoted;
using editor_window::sorvel;

// Shell lines that wait (up to `tenths` tenths of a second) until `test` holds.
std::string wait_until(const std::string& test, int tenths = 600) {
    return "for i in $(seq " + std::to_string(tenths) + "); do " + test + " && break; sleep 0.1; done; ";
}

// Shell lines that close the editor's window as its title-bar button does,
// then wait for the program (`$pid`) to end, at most 30 s; `marks` gets
// "ended N" with its exit status, or "still running".
std::string close_and_wait(const std::filesystem::path& marks) {
    return "wid=$(xdotool search --name '^Sorvel$' | head -n 1); python3 " +
           quoted(std::filesystem::path(test_paths::source_dir()) / "tests/app/close_window.py") + " \"$wid\"; " +
           wait_until("! kill -0 $pid 2>/dev/null", 300) + "if kill -0 $pid 2>/dev/null; then echo 'still running' > " +
           quoted(marks) + "; kill -9 $pid; wait $pid; else wait $pid; echo \"ended $?\" > " + quoted(marks) + "; fi";
}

// Runs the shell `lines` under a virtual display of their own; why none could
// start, or "".
std::string run_with_display(const std::filesystem::path& dir, const std::string& lines,
                             const std::filesystem::path& log) {
    fakes::write_file(dir / "run.sh", lines + "\n");
    const int rc = std::system((editor_window::own_display("1280x800x24") + "sh " + quoted(dir / "run.sh") + " > " +
                                quoted(dir / "xvfb.txt") + " 2>&1").c_str());
    if (fakes::read_file(log).empty() && rc != 0) return "no virtual display: " + fakes::read_file(dir / "xvfb.txt");
    return "";
}

// A page call still running when the window closes (an auto-time whose
// service answers slowly) is answered after the window's main loop has ended.
// Its answer belongs to the main thread, like everything of the web view's:
// the window tests' copy of the program stops with "E2E error" when a call
// is answered on any other thread. The program ends by itself, without fault.
TEST(EditorClose, CallRunningAtCloseIsNotAnsweredFromAWorker) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (!editor_window::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    test_support::TempDir dir;
    fakes::write_file(dir / "lyrics.txt", "First line\nSecond line\n");
    std::string why;
    ASSERT_TRUE(editor_window::prepare(
        dir.path(),
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=330:duration=2' " + quoted(dir / "song.wav") +
            "; created=$(" + sorvel() + " cli project new --title 'Aligning' --audio " + quoted(dir / "song.wav") +
            "); " + sorvel() + " cli lyrics import --project \"${created##* }\" --file " + quoted(dir / "lyrics.txt"),
        why))
        << why;
    std::filesystem::create_directories(dir / "models");

    // The fake service trickles its answer over some seconds ("trickle").
    const std::string script = std::string("(async () => {") + editor_window::kScriptKit + R"JS(
  try {
    await booted();
    const [latest] = await bridge("list_projects");
    const project = await bridge("load_project", { id: latest.id });
    log("aligning " + project.title);
    bridge("align", { project, language: "trickle", separate: false, device: "" })
      .then(() => log("aligned"), (err) => log("align failed " + err));
  } catch (err) {
    log("error " + err);
  }
})();
)JS";
    fakes::write_file(dir / "page.js", script);
    const auto log = dir / "out.txt";
    const auto marks = dir / "marks.txt";
    const auto request = dir / "request.txt";
    const std::string service =
        "export BRUMEL_ALIGN_PYTHON=/usr/bin/python3 BRUMEL_ALIGN_SCRIPT=" +
        quoted(std::filesystem::path(test_paths::source_dir()) / "tests/fakes/fake_align_service.py") +
        " BRUMEL_ALIGN_MODELS=" + quoted(dir / "models") + " FAKE_ALIGN_RECORD=" + quoted(request) +
        " FAKE_ALIGN_MODE=; ";
    const std::string run = editor_window::own_library(dir.path()) + service + "SORVEL_TEST_SCRIPT=" +
                            quoted(dir / "page.js") + " " + sorvel() + " > " + quoted(log) + " 2>&1 & pid=$!; " +
                            wait_until("[ -s " + quoted(request) + " ] || grep -q 'E2E error' " + quoted(log), 1200) +
                            close_and_wait(marks);
    if (const std::string skipped = run_with_display(dir.path(), run, log); !skipped.empty()) GTEST_SKIP() << skipped;
    const std::string out = fakes::read_file(log);

    ASSERT_NE(out.find("E2E aligning Aligning\n"), std::string::npos) << out;
    ASSERT_TRUE(std::filesystem::exists(request)) << out;
    EXPECT_EQ(out.find("E2E error"), std::string::npos) << out;
    EXPECT_EQ(fakes::read_file(marks), "ended 0\n") << out;
}

// Closed with its title-bar button while an export renders, the window takes
// the program with it: the export stops, its temporary file goes, and nothing
// is left at the output path (a full export of this song takes minutes).
TEST(EditorClose, ClosingTheWindowEndsItsExport) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (!editor_window::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    test_support::TempDir dir;
    fakes::write_file(dir / "lyrics.txt", "First line\nSecond line\n");
    std::string why;
    ASSERT_TRUE(editor_window::prepare(
        dir.path(),
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=330:sample_rate=8000:duration=240' " +
            quoted(dir / "song.wav") + "; created=$(" + sorvel() + " cli project new --title 'Long' --audio " +
            quoted(dir / "song.wav") + "); " + sorvel() + " cli lyrics import --project \"${created##* }\" --file " +
            quoted(dir / "lyrics.txt"),
        why))
        << why;
    const auto videos = dir / "videos";
    std::filesystem::create_directories(videos);
    const auto out_mp4 = videos / "long.mp4";

    std::string script = std::string("(async () => {") + editor_window::kScriptKit + R"JS(
  try {
    const proto = Object.getPrototypeOf(window.webkit.messageHandlers.sorvel);
    const post = proto.postMessage;
    proto.postMessage = function (text) {
      if (JSON.parse(text).cmd === "plugin:dialog|save") return Promise.resolve(JSON.stringify("__OUT__"));
      return post.call(this, text);
    };
    await booted();
    $("btn-export").click();
    await until("the export to render", () => /^Rendering [1-9]/.test($("export-label").textContent), 120000);
    log("rendering");
  } catch (err) {
    log("error " + err);
  }
})();
)JS";
    script.replace(script.find("__OUT__"), 7, out_mp4.string());
    fakes::write_file(dir / "page.js", script);
    const auto log = dir / "out.txt";
    const auto marks = dir / "marks.txt";
    const std::string run = editor_window::own_library(dir.path()) + "SORVEL_TEST_SCRIPT=" + quoted(dir / "page.js") +
                            " " + sorvel() + " > " + quoted(log) + " 2>&1 & pid=$!; " +
                            wait_until("grep -q 'E2E rendering\\|E2E error' " + quoted(log), 1800) +
                            close_and_wait(marks);
    if (const std::string skipped = run_with_display(dir.path(), run, log); !skipped.empty()) GTEST_SKIP() << skipped;
    const std::string out = fakes::read_file(log);

    ASSERT_NE(out.find("E2E rendering"), std::string::npos) << out;
    EXPECT_EQ(fakes::read_file(marks), "ended 0\n") << out;
    // Neither the video nor a temporary of it.
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(videos)) left += entry.path().filename().string() + " ";
    EXPECT_EQ(left, "") << out;
}

}  // namespace
