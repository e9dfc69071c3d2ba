// The real windowed program under a virtual display: the embedded page
// loads, a command answers through the bridge, a bad argument is rejected,
// the page's content-security policy holds, the preview attaches, export
// events reach the page, and SIGPIPE is ignored. A screenshot is
// left in the temp folder when SORVEL_SMOKE_SHOT names a file.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <thread>

#include "../support/build_paths.h"
#include "../fakes/test_support.h"
#include "editor_window.h"

namespace {

TEST(WindowSmoke, TheShippedProgramRunsNoTestScript) {
    // The hook that runs a script named by SORVEL_TEST_SCRIPT in the page is
    // built only into the tests' copy of the program.
    for (const char* program : {test_paths::sorvel_binary(), test_paths::sorvel_editor_binary()}) {
        const std::string shipped = fakes::read_file(program);
        ASSERT_FALSE(shipped.empty()) << program;
        EXPECT_EQ(shipped.find("SORVEL_TEST_SCRIPT"), std::string::npos) << program;
    }
    EXPECT_NE(fakes::read_file(test_paths::sorvel_editor_testing_binary()).find("SORVEL_TEST_SCRIPT"),
              std::string::npos);
}

TEST(WindowSmoke, PageBridgePreviewAndEvents) {
    if (const std::string why = editor_window::unavailable(); !why.empty()) GTEST_SKIP() << why;
    fakes::TempDir dir;
    std::string script = fakes::read_file(std::filesystem::path(test_paths::source_dir()) / "tests/app/smoke_script.js");
    script.replace(script.find("__OUT__"), 7, (dir.path() / "smoke.mp4").string());
    fakes::write_file(dir / "smoke.js", script);
    const char* shot = std::getenv("SORVEL_SMOKE_SHOT");
    // The window runs until the export is done (or 60 s pass); a screenshot
    // is taken from inside the display while the preview shows.
    const std::string inner =
        "XDG_DATA_HOME='" + (dir / "data").string() + "' SORVEL_TEST_SCRIPT='" + (dir / "smoke.js").string() +
        "' env --default-signal=PIPE '" + std::string(test_paths::sorvel_testing_binary()) + "' > '" + (dir / "out.txt").string() +
        "' 2>&1 & pid=$!; " +
        "for i in $(seq 600); do grep -q 'SMOKE event render_done\\|SMOKE event render_error\\|SMOKE error' '" +
        (dir / "out.txt").string() + "' && break; sleep 0.1; done; " +
        "grep SigIgn /proc/$pid/status > '" + (dir / "signals.txt").string() + "'; " +
        (shot ? "sleep 0.5; import -window root '" + std::string(shot) + "' || true; " : std::string()) + "kill $pid; wait $pid";
    fakes::write_file(dir / "run.sh", inner + "\n");
    const std::string cmd = editor_window::own_display("1280x800x24") + "sh '" + (dir / "run.sh").string() + "' > '" +
                            (dir / "xvfb.txt").string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string out = fakes::read_file(dir / "out.txt");
    if (out.empty() && rc != 0) GTEST_SKIP() << "no virtual display: " << fakes::read_file(dir / "xvfb.txt");
    EXPECT_NE(out.find("SMOKE reply font_options 8"), std::string::npos) << out;
    EXPECT_NE(out.find("SMOKE rejected invalid args `id` for command `load_project`"), std::string::npos) << out;
    EXPECT_NE(out.find("SMOKE csp data-image loaded inline-ran false refused img-src,script-src"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("SMOKE preview attached"), std::string::npos) << out;
    EXPECT_NE(out.find("SMOKE export " + (dir.path() / "smoke.mp4").string()), std::string::npos) << out;
    EXPECT_NE(out.find("SMOKE event render_progress {\"done\":1,"), std::string::npos) << out;
    EXPECT_NE(out.find("SMOKE event render_done {\"path\":"), std::string::npos) << out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "app.sorvel.editor" / "store" / "projects.db"));
    // Started with SIGPIPE at its default action, the windowed program ignores it.
    const std::string signals = fakes::read_file(dir / "signals.txt");
    ASSERT_TRUE(signals.starts_with("SigIgn:")) << signals;
    const auto ignored = std::stoull(signals.substr(7), nullptr, 16);
    EXPECT_TRUE(ignored & (1ull << (SIGPIPE - 1))) << signals;
}

}  // namespace
