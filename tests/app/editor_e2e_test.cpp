// The whole editor end to end: a library made by the command line, the real
// program under a virtual display, and editor_e2e_script.js working the page
// (boot on the latest project, the project list, timing lines by hand, the
// preview, an export through the Export button). The video must come out
// with its song. SORVEL_E2E_SHOT names a PNG to keep a screenshot of the
// editor in (taken with ImageMagick's `import` inside the display).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../fakes/test_support.h"

namespace {

bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

TEST(EditorEndToEnd, LibraryPreviewTimingAndExport) {
#if defined(__SANITIZE_ADDRESS__)
    // WebKit's JavaScript engine, built without RTTI, calls this program's
    // instrumented copy of a libstdc++ shared_ptr helper; the vptr check then
    // stops the window mid-run. The sanitized program is covered by the other tests.
    GTEST_SKIP() << "the windowed program does not run under the sanitizers (UBSan vptr check inside WebKit)";
#endif
    if (!have("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (!have("ffmpeg") || !have("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
    test_support::TempDir dir;
    const auto out_mp4 = dir / "editor.mp4";
    const std::string sorvel = quoted(SORVEL_BINARY);
    const std::string env = "unset BRUMEL_STORE_DIR; export XDG_DATA_HOME=" + quoted(dir / "data") + "; ";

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

    std::string script = fakes::read_file(std::filesystem::path(SORVEL_SOURCE_DIR) / "tests/app/editor_e2e_script.js");
    script.replace(script.find("__OUT__"), 7, out_mp4.string());
    fakes::write_file(dir / "e2e.js", script);

    // The window runs until the script has finished (or four minutes pass);
    // the screenshot is taken while the script pauses before the export.
    const char* shot = std::getenv("SORVEL_E2E_SHOT");
    const auto log = dir / "out.txt";
    const auto wait_for = [&](const std::string& pattern, int tenths) {
        return "for i in $(seq " + std::to_string(tenths) + "); do grep -q '" + pattern + "' " + quoted(log) +
               " && break; sleep 0.1; done; ";
    };
    const std::string inner =
        env + "SORVEL_TEST_SCRIPT=" + quoted(dir / "e2e.js") + " " + sorvel + " > " + quoted(log) +
        " 2>&1 & pid=$!; " + wait_for("E2E ready\\|E2E error", 1200) +
        (shot ? "sleep 2; import -window root '" + std::string(shot) + "' || true; " : std::string()) +
        wait_for("E2E finished\\|E2E error", 2400) +
        (shot ? "import -window root '" + std::string(shot) + ".done.png' || true; " : std::string()) +
        "kill $pid; wait $pid";
    fakes::write_file(dir / "run.sh", inner + "\n");
    const int rc = std::system(("xvfb-run -a -s '-screen 0 1280x800x24' sh " + quoted(dir / "run.sh") + " > " +
                                quoted(dir / "xvfb.txt") + " 2>&1").c_str());
    const std::string out = fakes::read_file(log);
    if (out.empty() && rc != 0) GTEST_SKIP() << "no virtual display: " << fakes::read_file(dir / "xvfb.txt");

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

    // The video holds a picture and the song.
    ASSERT_TRUE(std::filesystem::exists(out_mp4)) << out;
    const std::string probe = "ffprobe -v error -show_entries stream=codec_type -of csv=p=0 " + quoted(out_mp4) +
                              " > " + quoted(dir / "probe.txt") + " 2>&1";
    ASSERT_EQ(std::system(probe.c_str()), 0) << fakes::read_file(dir / "probe.txt");
    const std::string streams = fakes::read_file(dir / "probe.txt");
    EXPECT_NE(streams.find("video"), std::string::npos) << streams;
    EXPECT_NE(streams.find("audio"), std::string::npos) << streams;
}

}  // namespace
