// The editor in the ways a new user met its faults: projects visited without
// edits keep their "Edited" time, a song plays after a project whose song the
// web view cannot decode, an empty lyrics import keeps the lines, the timing
// strip's regions end where the video's lines leave, and every control stays
// reachable in a narrow window.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "e2e_log.h"
#include "editor_window.h"
#include "engine/composition.h"
#include "model/project.h"

namespace {

using e2e_log::found_line;
using editor_window::quoted;
using editor_window::sorvel;

// A library of one project, `title`, holding `lyrics`.
bool project_with_lyrics(const std::filesystem::path& dir, const std::string& title, const std::string& lyrics,
                         std::string& why) {
    fakes::write_file(dir / "lyrics.txt", lyrics);
    return editor_window::prepare(dir,
                                  "created=$(" + sorvel() + " cli project new --title " + quoted(std::filesystem::path(title)) + "); " +
                                      sorvel() + " cli lyrics import --project \"${created##* }\" --file " +
                                      quoted(dir / "lyrics.txt"),
                                  why);
}

// A library of three projects, the newest first: one without a song, one whose
// song is a Sony Wave64 file (FFmpeg reads it; GStreamer, and so the web view,
// has no demuxer for it, not even among the libav plugins), one with an MP3.
// (Not CAF: GStreamer does not know that format at all, and on a loaded machine
// the web view could hang tearing down the player still guessing at it.)
// The editor starts on the first; the script opens a new project on it, then
// the Wave64 project and presses Play, which must be refused (the first song
// really failed), then the MP3 project, and presses Play.
//
// With the fault this came with put back (the song's Blob left untyped, the
// old player only paused) the test still passes, and no sequence that fails
// without that fix is known on these machines: it shows that a song plays
// after one that failed, not that fix.
TEST(EditorVisits, SongPlaysAfterAnUndecodableOneAndVisitsSaveNothing) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (!editor_window::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    test_support::TempDir dir;
    const std::string tone = "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=330:duration=3' ";
    std::string why;
    ASSERT_TRUE(editor_window::prepare(
        dir.path(),
        tone + "-c:a libmp3lame " + quoted(dir / "song.mp3") + "; " + tone + quoted(dir / "song.w64") +
            "; " + sorvel() + " cli project new --title 'MP3 song' --audio " + quoted(dir / "song.mp3") + "; sleep 0.01; " +
            sorvel() + " cli project new --title 'W64 song' --audio " + quoted(dir / "song.w64") + "; sleep 0.01; " +
            sorvel() + " cli project new --title 'Start'",
        why))
        << why;

    const std::string script = std::string("(async () => {") + editor_window::kScriptKit + R"JS(
  let refused = false;
  window.alert = (m) => {
    if (m.startsWith("The song cannot be played")) refused = true;
    else log("alert " + m.split("\n")[0]);
  };
  const edited = async () => (await bridge("list_projects")).map((p) => p.title + "@" + p.updatedAt).join("|");
  await booted();
  log("opened " + $("title").value);
  log("edited before " + (await edited()));
  const menu = async (action) => {
    $("btn-project-menu").click();
    document.querySelector(`#project-dropdown [data-action="${action}"]`).click();
  };
  await menu("new");
  await until("the new project", () => $("title").value !== "Start");
  const open = async (title) => {
    await menu("open");
    await until("the project list", () => document.querySelectorAll("#open-list .open-row").length > 0);
    const row = [...document.querySelectorAll("#open-list .open-main")].find((el) => el.querySelector(".open-title").textContent === title);
    row.click();
    await until(title, () => $("title").value === title);
  };
)JS" + e2e_log::kCountSongReads + R"JS(
  await open("W64 song");
  await until("the W64 song", () => songs === 1);
  await sleep(1000);
  $("btn-play").click();
  await until("the refusal", () => refused, 60000).catch(() => {});
  log("first song " + (refused ? "refused" : "played"));
  await open("MP3 song");
  await until("the MP3 song", () => songs === 2);
  await sleep(1000);
  const from = $("time-label").textContent;
  $("btn-play").click();
  // (Waited for rather than timed: a loaded machine starts the player late.)
  await until("the playhead", () => $("time-label").textContent >= "0:00.50", 60000).catch(() => {});
  log("played from " + from + " to " + $("time-label").textContent);
  if ($("btn-play").textContent !== "▶") $("btn-play").click();
  await open("Start");
  log("edited after " + (await edited()));
  log("done");
})().catch((e) => console.log("E2E error " + e));
)JS";
    const auto run = editor_window::run_page(dir.path(), "visits", script, 1280, 800);
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    const std::string& out = run.out;
    EXPECT_EQ(out.find("E2E error"), std::string::npos) << out;
    EXPECT_EQ(out.find("E2E alert"), std::string::npos) << out;
    EXPECT_NE(out.find("E2E opened Start\n"), std::string::npos) << out;
    EXPECT_NE(out.find("E2E first song refused\n"), std::string::npos) << out;
    // Neither a new project left untouched nor a visit without edits reaches the library.
    const std::string before = found_line(out, "edited before ");
    EXPECT_EQ(before.rfind("Start@", 0), 0u) << out;
    EXPECT_EQ(found_line(out, "edited after "), before) << out;
    // The song plays: the playhead leaves the start (the fault kept it there, with an alert).
    const std::string played = found_line(out, "played from 0:00.00 to ");
    ASSERT_EQ(played.size(), 7u) << out;
    EXPECT_GE(played, "0:00.10") << out;
}

// Seconds of a time text such as 0:06.00.
double seconds_of(const std::string& text) {
    unsigned minutes = 0;
    double seconds = 0;
    if (std::sscanf(text.c_str(), "%u:%lf", &minutes, &seconds) != 2) return -1;
    return minutes * 60 + seconds;
}

// Three verse lines on a 10 s project without a song, stamped by hand: each
// region ends on the frame where the exported video stops showing the line.
// (An empty lyrics import is tried first and must leave the lines as they were.)
TEST(EditorVisits, TimingRegionsEndWhereTheVideoDropsTheLine) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    test_support::TempDir dir;
    std::string why;
    ASSERT_TRUE(project_with_lyrics(dir.path(), "Timing", "First\nSecond\nThird\n", why)) << why;

    const std::string script = std::string("(async () => {") + editor_window::kScriptKit + R"JS(
  let alerted = false;
  window.alert = (m) => {
    alerted = true;
    log("alert " + m.split("\n")[0]);
  };
  await booted();
  const texts = () => [...document.querySelectorAll("#line-list .ln-text")].map((el) => el.textContent).join("|");
  log("lines " + texts());
  // An emptied box is refused, and the dialog stays open with the lines kept.
  $("btn-lyrics").click();
  $("lyrics-text").value = "  \n";
  $("lyrics-import").click();
  await until("the refusal", () => alerted, 5000).catch(() => {});
  await sleep(500);
  log("after empty import " + texts() + ($("lyrics-modal").classList.contains("hidden") ? " (closed)" : " (open)"));
  $("lyrics-cancel").click();
  document.activeElement?.blur();

  const scrub = $("scrub");
  const stamp = (frame) => {
    scrub.value = String(frame);
    scrub.dispatchEvent(new Event("input", { bubbles: true }));
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "t", bubbles: true, cancelable: true }));
  };
  $("line-list").children[0].click();
  for (const frame of [15, 30, 210]) stamp(frame); // 0.5 s, 1.0 s, 7.0 s at 30 fps
  await until("the save", () => $("save-status").textContent === "Saved");
  const ends = [...document.querySelectorAll("#sync-regions .region")].map((el) => el.dataset.tip.split(" → ")[1]);
  log("region ends " + ends.join("|"));
  const id = (await bridge("list_projects"))[0].id;
  log("project " + JSON.stringify(await bridge("load_project", { id })));
  log("done");
})().catch((e) => console.log("E2E error " + e));
)JS";
    const auto run = editor_window::run_page(dir.path(), "timing", script, 1280, 800);
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    const std::string& out = run.out;
    EXPECT_EQ(out.find("E2E error"), std::string::npos) << out;
    EXPECT_NE(out.find("E2E alert Lyrics import failed: no lyric lines parsed from the input\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("E2E after empty import First|Second|Third (open)\n"), std::string::npos) << out;

    auto project = model::Project::deserialize(found_line(out, "project "));
    ASSERT_TRUE(project) << out;
    const auto composition = engine::Composition::from_project(*project);
    const std::string ends_text = found_line(out, "region ends ");
    std::vector<double> ends;
    for (std::size_t from = 0; from <= ends_text.size();) {
        const auto bar = ends_text.find('|', from);
        ends.push_back(seconds_of(ends_text.substr(from, bar - from)));
        from = bar == std::string::npos ? ends_text.size() + 1 : bar + 1;
    }
    ASSERT_EQ(ends.size(), 3u) << out;
    ASSERT_EQ(composition.lines.size(), 3u);
    struct Case {
        const char* name;
        double start;  // where the line was stamped
        double end;    // where the video stops showing it
    };
    const Case cases[] = {
        {"short gap: up until the next line", 0.5, 1.0},
        {"long gap: the verse's five seconds", 1.0, 6.0},
        {"last line: the song's end", 7.0, 10.0},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto& line = composition.lines[i];
        EXPECT_EQ(line.first_frame, cases[i].start * 30);
        EXPECT_EQ(line.first_frame + line.length_frames, cases[i].end * 30);
        EXPECT_NEAR(ends[i], (line.first_frame + line.length_frames) / 30.0, 0.005) << out;
    }
}

// In a narrow window every control can be brought into view and hit, and a
// real click (through the display) reaches Save and Export.
TEST(EditorVisits, NarrowWindowsKeepEveryControlInReach) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1024, 700}, Size{960, 700}, Size{800, 500}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        test_support::TempDir dir;
        std::string why;
        ASSERT_TRUE(project_with_lyrics(dir.path(), "Narrow", "[Verse]\nOne\nTwo\nThree\n", why)) << why;
        const std::string script = std::string("(async () => {") + editor_window::kScriptKit +
                                   "const W = " + std::to_string(size.width) + ", H = " + std::to_string(size.height) +
                                   ";" + R"JS(
  await booted();
  await until("the window's size", () => window.innerWidth <= W && window.innerHeight <= H, 20000);
  await sleep(1000);
  log("viewport " + window.innerWidth + "x" + window.innerHeight);
  // Every control shown: brought into view, its middle must hit it.
  const lost = [];
  const selectors = "#topbar button, #topbar input, #transport button, #transport input, #inspector-tabs button, " +
    "#inspector-body button, #inspector-body input, #inspector-body select, #sync-toolbar button, #sync-toolbar input";
  for (const el of document.querySelectorAll(selectors)) {
    if (el.offsetParent === null) continue; // not shown (the file choosers)
    el.scrollIntoView({ block: "nearest", inline: "nearest" });
    await sleep(10);
    const r = el.getBoundingClientRect();
    const x = r.left + r.width / 2;
    const y = r.top + r.height / 2;
    const inside = r.width > 0 && r.height > 0 && x >= 0 && y >= 0 && x < window.innerWidth && y < window.innerHeight;
    if (!inside || !el.contains(document.elementFromPoint(x, y))) lost.push(el.id || el.textContent.trim() || el.className);
  }
  log("unreachable " + (lost.join("|") || "none"));
  // The save dialog Export opens is answered as cancelled.
  let asked = false;
  const proto = Object.getPrototypeOf(window.webkit.messageHandlers.sorvel);
  const post = proto.postMessage;
  proto.postMessage = function (text) {
    if (JSON.parse(text).cmd !== "plugin:dialog|save") return post.call(this, text);
    asked = true;
    return Promise.resolve("null");
  };
  $("title").value = "Narrow edited";
  $("title").dispatchEvent(new Event("input", { bubbles: true }));
  log("save " + ((await click($("btn-save"))) ? "clicked" : "missed"));
  await until("the save", () => $("save-status").textContent === "Saved", 10000).catch(() => {});
  log("status " + $("save-status").textContent);
  log("export " + ((await click($("btn-export"))) ? "clicked" : "missed"));
  await until("the save dialog", () => asked, 10000).catch(() => {});
  log("export " + (asked ? "asked where to save" : "did nothing"));
  log("done");
})().catch((e) => console.log("E2E error " + e));
)JS";
        const auto run = editor_window::run_page(dir.path(), "narrow-" + name, script, size.width, size.height);
        if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
        const std::string& out = run.out;
        EXPECT_EQ(out.find("E2E error"), std::string::npos) << out;
        EXPECT_NE(out.find("E2E viewport " + name + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("E2E unreachable none\n"), std::string::npos) << out;
        for (const char* seen : {"save clicked", "status Saved", "export clicked", "export asked where to save"})
            EXPECT_NE(out.find("E2E " + std::string(seen) + "\n"), std::string::npos) << seen << "\n" << out;
    }
}

}  // namespace
