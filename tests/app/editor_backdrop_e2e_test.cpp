// Backdrops in the real window. A photo replaced by a clip while paused: the
// preview shows the clip's picture without the playhead moving, even when the
// clip's picture comes only after the still preview has stopped waiting for it
// (the editor is told to wait not at all, as if every clip decoded slowly). A
// damaged clip: the preview draws it and FFmpeg's complaints stay off the
// editor's output, as off the command line's.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../cli/cli_test_support.h"
#include "../fakes/test_support.h"
#include "e2e_log.h"
#include "editor_window.h"

namespace {

using e2e_log::found_line;
using editor_window::quoted;
using editor_window::sorvel;

// The colour at (x, y) of a screenshot, as RGB.
std::array<int, 3> colour_at(const cli_test::Picture& pic, int x, int y) {
    // Points outside the picture give -1 in each channel. That lies far from any colour with a 255
    // channel, as both colours expected below have, so a stray point fails the comparison. Against
    // black it would pass, since 1 is within the tolerance of close_to.
    if (x < 0 || y < 0 || std::uint32_t(x) >= pic.width || std::uint32_t(y) >= pic.height) return {-1, -1, -1};
    // Pixels are four bytes each, row after row with no padding: in a picture 1280 wide, (640,
    // 360) starts at 4 * (360 * 1280 + 640) = 1845760. The casts widen the numbers before they are
    // multiplied.
    const std::size_t i = 4 * (std::size_t(y) * pic.width + std::size_t(x));
    return {pic.rgba[i], pic.rgba[i + 1], pic.rgba[i + 2]};
}

// Each channel may differ by up to 24, because video compression and colour conversion shift pure
// colours a little. {235, 10, 5} passes for {255, 0, 0}, while {230, 0, 0} is off by 25 and fails.
// Red and green differ by 255 in two channels, so the tolerance cannot mix them up.
bool close_to(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > 24) return false;
    return true;
}

// The page script takes one shot before the swap and one after, and logs the preview's centre and
// the time label. The test then compares the same pixel in both shots, and the two logged times.
TEST(EditorBackdrop, PhotoReplacedByAClipWhilePausedShowsTheClipWhereThePlayheadStands) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    for (const char* program : {"ffmpeg", "import"})
        if (!editor_window::have(program)) GTEST_SKIP() << program << " is not installed";
    test_support::TempDir dir;
    // In the shell lines below, ${created##* } keeps what follows the last space of the command's
    // answer, which is the project's id. The clip is copied into the assets directory under a
    // fixed name, so the page script can ask for it without looking up an id.
    std::string why;
    // A red photo as the backdrop, drawn plain (no dimming, no background over
    // it); a green clip in the library for the page to read and choose.
    ASSERT_TRUE(editor_window::prepare(
        dir.path(),
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=330:duration=10' " + quoted(dir / "song.wav") +
            "; ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=red:s=320x180 -frames:v 1 " +
            quoted(dir / "photo.png") +
            "; ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=0x00ff00:s=320x180:r=10:d=2 -pix_fmt yuv420p " +
            quoted(dir / "clip.mp4") + "; created=$(" + sorvel() + " cli project new --title 'Backdrop swap' --audio " +
            quoted(dir / "song.wav") + "); id=\"${created##* }\"; " + sorvel() +
            " cli backdrop set --project \"$id\" --file " + quoted(dir / "photo.png") +
            " --config '{\"scrim\":0,\"overlayOpacity\":0}'; for assets in \"$XDG_DATA_HOME\"/*/store/assets; do cp " + quoted(dir / "clip.mp4") +
            " \"$assets/chosen-clip.mp4\"; done",
        why))
        << why;

    // postMessage is wrapped before booted() so that early preview requests are counted too. A
    // request counts as answered even when it fails, or quiet() would wait for it in vain. As
    // quiet() leaves both counts equal, answered > before needs a new request: with 4 sent and 4
    // answered, only a fifth answer ends the wait.
    const std::string script = std::string("(async () => {") + editor_window::kScriptKit + R"JS(
  try {
    // Watch the preview's requests.
    let sent = 0, answered = 0, lastSent = Date.now();
    const proto = Object.getPrototypeOf(window.webkit.messageHandlers.sorvel);
    const post = proto.postMessage;
    proto.postMessage = function (message) {
      const cmd = JSON.parse(typeof message === "string" ? message : message[0]).cmd;
      if (cmd !== "preview_render") return post.call(this, message);
      sent++;
      lastSent = Date.now();
      return post.call(this, message).finally(() => answered++);
    };
    // The preview's requests have all been answered and none was sent for a while.
    const quiet = () => until("the preview to rest", () => answered === sent && Date.now() - lastSent > 3000);
    await booted();
    // Paused at 1 s.
    $("scrub").value = "30";
    $("scrub").dispatchEvent(new Event("input"));
    await until("a preview frame", () => answered > 0);
    await quiet();
    const hole = $("preview-hole").getBoundingClientRect();
    log("centre " + Math.round(hole.left + hole.width / 2) + " " + Math.round(hole.top + hole.height / 2));
    log("time before " + $("time-label").textContent);
    await shot($("time-label"));

    // Replace… with the clip, as the file chooser hands it to the page.
    const bytes = await bridge("read_asset_bytes", { assetId: "chosen-clip.mp4" });
    const file = new File([Uint8Array.from(atob(bytes.base64), (c) => c.charCodeAt(0))], "clip.mp4", { type: "video/mp4" });
    const chosen = new DataTransfer();
    chosen.items.add(file);
    const before = sent;
    $("backdrop-replace-file").files = chosen.files;
    $("backdrop-replace-file").dispatchEvent(new Event("change"));
    await until("a preview frame of the clip", () => answered > before);
    await quiet();
    log("time after " + $("time-label").textContent);
    await shot($("time-label"));
  } catch (err) {
    log("error " + err);
  }
  log("done");
})();
)JS";
    const auto run =
        editor_window::run_page(dir.path(), "swap", script, 1280, 800, "SORVEL_TEST_BACKDROP_WAIT_MS=0");
    // This comes before the checks on the output, which would fail for want of lines if the window
    // never ran.
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    const std::string& out = run.out;
    ASSERT_EQ(out.find("E2E error"), std::string::npos) << out;
    // Scrub position 30 is 1 s, so the slider counts thirtieths of a second. A missing line reads
    // as "" and fails here as well.
    EXPECT_EQ(found_line(out, "time before "), "0:01.00") << out;
    EXPECT_EQ(found_line(out, "time after "), "0:01.00") << out;

    const std::string centre = found_line(out, "centre ");
    const auto space = centre.find(' ');
    // Without a centre line the text is empty and has no space; stopping here keeps std::stoi from
    // throwing. "640 360" splits into x = 640 and y = 360, used unchanged as pixel positions, so
    // the shots must share the page's origin and scale.
    ASSERT_NE(space, std::string::npos) << out;
    const int x = std::stoi(centre.substr(0, space)), y = std::stoi(centre.substr(space + 1));
    const auto photo = cli_test::read_png(editor_window::shot_path(dir.path(), "swap", 1));
    const auto clip = cli_test::read_png(editor_window::shot_path(dir.path(), "swap", 2));
    // In an empty picture every point is outside, and the colour checks would report nothing but
    // -1.
    ASSERT_GT(photo.width, 0u) << out;
    ASSERT_GT(clip.width, 0u) << out;
    EXPECT_TRUE(close_to(colour_at(photo, x, y), {255, 0, 0}))
        << "the photo's preview shows " << testing::PrintToString(colour_at(photo, x, y));
    EXPECT_TRUE(close_to(colour_at(clip, x, y), {0, 255, 0}))
        << "after the clip replaced the photo the preview shows " << testing::PrintToString(colour_at(clip, x, y));
}

TEST(EditorBackdrop, ADamagedClipLeavesFfmpegsComplaintsOffTheOutput) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    if (!editor_window::have("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    test_support::TempDir dir;
    // dd overwrites a third of the bytes in place: of 90000, those from 30000 to 59999. bs=1 makes
    // seek count bytes, and conv=notrunc keeps the tail, where ffmpeg puts an mp4's index by
    // default, so the clip can still be opened.
    std::string why;
    // A clip whose middle third is overwritten with text: its decoder
    // complains of every picture there ("Invalid NAL unit size", "error
    // while decoding MB").
    ASSERT_TRUE(editor_window::prepare(
        dir.path(),
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i 'sine=frequency=330:duration=5' " + quoted(dir / "song.wav") +
            "; ffmpeg -nostdin -loglevel error -y -f lavfi -i 'testsrc2=s=320x180:r=10:d=3' -c:v libx264 -g 100 "
            "-pix_fmt yuv420p " + quoted(dir / "damaged.mp4") + "; size=$(wc -c < " + quoted(dir / "damaged.mp4") +
            "); yes corrupt | head -c $((size / 3)) | dd of=" + quoted(dir / "damaged.mp4") +
            " bs=1 seek=$((size / 3)) conv=notrunc status=none; created=$(" + sorvel() +
            " cli project new --title 'Damaged' --audio " + quoted(dir / "song.wav") + "); " + sorvel() +
            " cli backdrop set --project \"${created##* }\" --file " + quoted(dir / "damaged.mp4"),
        why))
        << why;
    // Each step waits for one more answer before scrubbing on, so at least four previews have been
    // answered when "shown" is logged.
    const std::string script = std::string("(async () => {") + editor_window::kScriptKit + R"JS(
  try {
    let answered = 0;
    const proto = Object.getPrototypeOf(window.webkit.messageHandlers.sorvel);
    const post = proto.postMessage;
    proto.postMessage = function (message) {
      const reply = post.call(this, message);
      if (JSON.parse(message).cmd === "preview_render") reply.finally(() => answered++);
      return reply;
    };
    await booted();
    // Paused on pictures before, inside and after the damage.
    for (const frame of [5, 12, 16, 25]) {
      const before = answered;
      $("scrub").value = String(frame);
      $("scrub").dispatchEvent(new Event("input"));
      await until("frame " + frame, () => answered > before);
    }
    log("shown " + answered);
  } catch (err) {
    log("error " + err);
  }
  log("done");
})();
)JS";
    const auto run = editor_window::run_page(dir.path(), "damaged", script, 1280, 800);
    if (!run.skipped.empty()) GTEST_SKIP() << run.skipped;
    ASSERT_EQ(run.out.find("E2E error"), std::string::npos) << run.out;
    // "shown" is logged only after the last position. Without this check, a run that never reached
    // the damaged pictures would pass the next one merely by being silent.
    ASSERT_NE(run.out.find("E2E shown"), std::string::npos) << run.out;
    // FFmpeg's lines name their source and its address: "[h264 @ 0x…] …".
    EXPECT_EQ(run.out.find(" @ 0x"), std::string::npos) << run.out;
}

}  // namespace
