// A project whose song file is gone from the library, in the real window: the
// editor says so as the project opens, Auto-time names the file, and a range
// export ends with a silent video and the same words.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../fakes/test_support.h"
#include "e2e_log.h"
#include "editor_window.h"

namespace {

using e2e_log::found_line;
using editor_window::quoted;
using editor_window::sorvel;

// The shell set-up builds the library, the page script logs what it sees as "E2E" lines, and the
// checks read those lines back before they look at the written file. A machine without a display
// or ffmpeg skips the test instead of failing it.
TEST(EditorMissingSong, NamedOnOpeningByAutoTimeAndAtTheEndOfARangeExport) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (!editor_window::have("ffmpeg") || !editor_window::have("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
    test_support::TempDir dir;
    const auto out_mp4 = dir / "range.mp4";
    fakes::write_file(dir / "lyrics.txt", "First line\nSecond line\nThird line\n");
    // Receives the output of the set-up commands, so a failed step shows its own words in the
    // assertion. The earlier variable of this name lives only inside its if statement.
    std::string why;
    // Three timed lines over a 3 s song, whose file then leaves the library.
    ASSERT_TRUE(editor_window::prepare(
        dir.path(),
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=330:duration=3' " + quoted(dir / "Gone song.wav") +
            "; created=$(" + sorvel() + " cli project new --title 'Silent now' --audio " +
            quoted(dir / "Gone song.wav") + "); id=\"${created##* }\"; " + sorvel() +
            " cli lyrics import --project \"$id\" --file " + quoted(dir / "lyrics.txt") +
            "; rm \"$XDG_DATA_HOME\"/*/store/assets/*",
        why))
        << why;

    // window.alert is replaced before the page has booted, so that the note on opening is caught.
    // The script waits for each alert before going on, which makes alerts[0] the note and
    // alerts[1] the Auto-time answer. The save dialog is answered with a path by the patched
    // postMessage, as no one is there to use a native dialog; other commands pass through to the
    // real one.
    const std::string script = std::string("(async () => {") + editor_window::kScriptKit + R"JS(
  try {
    const alerts = [];
    window.alert = (m) => alerts.push(m);
    const proto = Object.getPrototypeOf(window.webkit.messageHandlers.sorvel);
    const post = proto.postMessage;
    proto.postMessage = function (text) {
      if (JSON.parse(text).cmd === "plugin:dialog|save") return Promise.resolve(JSON.stringify("__OUT__"));
      return post.call(this, text);
    };
    await booted();
    await until("the note on opening", () => alerts.length > 0);
    log("opened " + alerts[0]);
    document.querySelector('#inspector-tabs [data-tab="audio"]').click();
    log("audio tab " + document.querySelector("#inspector-body .media-name").textContent);
    $("btn-autotime").click();
    await until("the auto-time answer", () => alerts.length > 1);
    log("autotime " + alerts[1]);
    // Lines 1 to 2 as the range, then Export Range.
    const rows = document.querySelectorAll("#line-list .sline");
    rows[0].click();
    rows[1].dispatchEvent(new MouseEvent("click", { bubbles: true, shiftKey: true }));
    log("button " + $("btn-export").textContent);
    $("btn-export").click();
    await until("the export", () => /^(Done|Export failed|Export error)/.test($("export-label").textContent), 240000);
    log("export " + $("export-label").textContent);
    log("note " + $("export-note").textContent);
  } catch (err) {
    log("error " + err);
  }
  log("done");
})();
)JS";
    std::string page = script;
    // Replaces the 7 characters of the placeholder. The path lands inside a JavaScript string
    // literal, so it must hold no double quote or backslash.
    page.replace(page.find("__OUT__"), 7, out_mp4.string());
    const auto run = editor_window::run_page(dir.path(), "missing", page, 1280, 800);
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    const std::string& out = run.out;

    // The song by its file's name, not by the library's id for its copy.
    const std::string said = "The song Gone song.wav is missing from the library; the video will have no sound.";
    EXPECT_EQ(found_line(out, "opened "), said) << out;
    EXPECT_EQ(found_line(out, "audio tab "), "♪ Gone song.wav (missing)") << out;
    // Auto-time puts its own advice in front of the same sentence.
    EXPECT_EQ(found_line(out, "autotime "), "Load audio first: " + said) << out;
    EXPECT_EQ(found_line(out, "button "), "Export Range") << out;
    // What follows "Done (" varies between runs, so it is taken from the same log line: the
    // comparison holds only when the label begins with "Done (".
    EXPECT_EQ(found_line(out, "export "), "Done (" + found_line(out, "export Done (")) << out;
    EXPECT_NE(found_line(out, "export ").find("→ " + out_mp4.string()), std::string::npos) << out;
    EXPECT_EQ(found_line(out, "note "), said) << out;
    // The script catches its own exceptions and timeouts and logs them, so a step that failed is
    // seen here.
    EXPECT_EQ(out.find("E2E error"), std::string::npos) << out;

    // The video has a picture and no sound.
    ASSERT_TRUE(std::filesystem::exists(out_mp4)) << out;
    // With csv=p=0 ffprobe prints one bare stream type per line. A sound track would add a line
    // "audio" and break the comparison with "video" below.
    const std::string probe = "ffprobe -v error -show_entries stream=codec_type -of csv=p=0 " + quoted(out_mp4) +
                              " > " + quoted(dir / "probe.txt") + " 2>&1";
    ASSERT_EQ(std::system(probe.c_str()), 0) << fakes::read_file(dir / "probe.txt");
    EXPECT_EQ(fakes::read_file(dir / "probe.txt"), "video\n");
}

}  // namespace
