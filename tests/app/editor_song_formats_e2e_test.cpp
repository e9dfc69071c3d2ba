// The editor plays the song a user times by ear, whatever common format it
// came in: here AAC inside an MP4 (the web view plays it through GStreamer,
// which decodes AAC only with the libav plugins the set-up installs).
#include <gtest/gtest.h>

#include <string>

#include "e2e_log.h"
#include "editor_window.h"

namespace {

using editor_window::quoted;
using editor_window::sorvel;

TEST(EditorSongFormats, AacSongInAnMp4Plays) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (!editor_window::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    test_support::TempDir dir;
    std::string why;
    ASSERT_TRUE(editor_window::prepare(
        dir.path(),
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=330:duration=4' -c:a aac " +
            quoted(dir / "song.mp4") + "; " + sorvel() + " cli project new --title 'AAC song' --audio " +
            quoted(dir / "song.mp4"),
        why))
        << why;

    const std::string script = std::string("(async () => {") + editor_window::kScriptKit + e2e_log::kCountSongReads + R"JS(
  window.alert = (m) => log("alert " + m.split("\n")[0]);
  await booted();
  log("opened " + $("title").value);
  await until("the song", () => songs === 1);
  await sleep(1000);
  const from = $("time-label").textContent;
  // Pressed through the display, as a user does.
  await click($("btn-play"));
  // (Waited for rather than timed: a loaded machine starts the player late.)
  await until("the playhead", () => $("time-label").textContent >= "0:00.50", 20000).catch(() => {});
  log("played from " + from + " to " + $("time-label").textContent);
  if ($("btn-play").textContent !== "▶") $("btn-play").click();
  log("done");
})().catch((e) => console.log("E2E error " + e));
)JS";
    const auto run = editor_window::run_page(dir.path(), "aac", script, 1280, 800);
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    const std::string& out = run.out;
    EXPECT_EQ(out.find("E2E error"), std::string::npos) << out;
    EXPECT_NE(out.find("E2E opened AAC song\n"), std::string::npos) << out;
    // Without an AAC decoder Play only says that the song cannot be played.
    EXPECT_EQ(out.find("E2E alert"), std::string::npos) << out;
    const std::string played = e2e_log::found_line(out, "played from 0:00.00 to ");
    ASSERT_EQ(played.size(), 7u) << out;
    EXPECT_GE(played, "0:00.50") << out;
}

}  // namespace
