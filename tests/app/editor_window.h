// Runs the real editor under a virtual display of its own, on a library of its
// own, while a script works the page. The script writes "E2E …" lines to the
// console; "E2E click N X Y" asks the test to click point (X, Y) of the window
// through the display (N counts from 1), "E2E shot N X Y" the same after a
// screenshot of the window (see shot_path), and "E2E done" or "E2E error …"
// ends the run. SORVEL_E2E_SHOT names a PNG path: a screenshot of the display
// is kept beside it before each click (taken with ImageMagick's `import`).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../fakes/test_support.h"
#include "../support/sanitizers.h"

namespace editor_window {

inline bool have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// Why the windowed program cannot run here; empty when it can.
inline std::string unavailable() {
#if defined(SORVEL_UNDER_ASAN)
    // WebKit's JavaScript engine, built without RTTI, calls this program's
    // instrumented copy of a libstdc++ shared_ptr helper; the vptr check then
    // stops the window mid-run. The sanitized program is covered by the other tests.
    return "the windowed program does not run under the sanitizers (UBSan vptr check inside WebKit)";
#else
    for (const char* program : {"Xvfb", "xauth", "mcookie", "xdotool"})
        if (!have(program)) return std::string(program) + " is not installed";
    return "";
#endif
}

// The shell's words that run the command after them under a virtual display of
// its own, `screen` ("WIDTHxHEIGHTxDEPTH") in size. (Not `xvfb-run -a`: two
// test processes starting at once could pick the same display number.)
inline std::string own_display(const std::string& screen) {
    return "sh " + quoted(std::filesystem::path(test_paths::source_dir()) / "tests/app/own_display.sh") + " " + screen +
           " ";
}

// The shell's set-up for a run on a library of its own under `dir`.
inline std::string own_library(const std::filesystem::path& dir) {
    return "unset BRUMEL_STORE_DIR; export XDG_DATA_HOME=" + quoted(dir / "data") + "; ";
}

// Runs shell `commands` on the library under `dir`; false (with the output in
// `why`) when one fails.
inline bool prepare(const std::filesystem::path& dir, const std::string& commands, std::string& why) {
    fakes::write_file(dir / "setup.sh", own_library(dir) + "set -e; " + commands + "\n");
    const int rc = std::system(("sh " + quoted(dir / "setup.sh") + " > " + quoted(dir / "setup.txt") + " 2>&1").c_str());
    why = fakes::read_file(dir / "setup.txt");
    return rc == 0;
}

inline std::string sorvel() { return quoted(test_paths::sorvel_testing_binary()); }

struct Run {
    std::string out;      // the program's output, the script's lines among it
    std::string skipped;  // why no window could run; empty when one did
};

// Why no virtual display can be started here (empty when one can): a display
// started with nothing but xdotool asking its size, apart from the editor, so
// that an editor that fails is not taken for a missing display.
inline std::string display_unavailable(const std::filesystem::path& dir) {
    static const std::string why = [&] {
        const auto out = dir / "display-probe.txt";
        const int rc = std::system((own_display("320x200x24") + "xdotool getdisplaygeometry > " +
                                    quoted(out) + " 2>&1").c_str());
        const std::string said = fakes::read_file(out);
        std::filesystem::remove(out);
        return rc == 0 && said.starts_with("320 200") ? std::string() : "no virtual display: " + said;
    }();
    return why;
}

// The screenshot of the window that "E2E shot N …" of run `name` asked for.
inline std::filesystem::path shot_path(const std::filesystem::path& dir, const std::string& name, int n) {
    return dir / (name + "-shot-" + std::to_string(n) + ".png");
}

// Opens the editor in a window of `width` × `height` (on a display that size),
// runs `script` in its page and clicks where it asks. `name` names the run's
// files; `env` ("NAME=value …") is added to the editor's environment. Skipped
// only when no display starts; an editor that ends without a word fails the test.
inline Run run_page(const std::filesystem::path& dir, const std::string& name, const std::string& script, int width,
                    int height, const std::string& env = "") {
    if (auto why = display_unavailable(dir); !why.empty()) return {"", std::move(why)};
    const auto script_file = dir / (name + ".js");
    const auto log = dir / (name + ".txt");
    fakes::write_file(script_file, script);
    const char* shot = std::getenv("SORVEL_E2E_SHOT");
    const std::string size = std::to_string(width) + " " + std::to_string(height);
    const std::string wait_log = "for i in $(seq 1200); do grep -q \"E2E click $n \\|E2E shot $n \\|E2E done\\|E2E error\" " +
                                 quoted(log) + " && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done; ";
    const std::string shots = quoted(dir / name) + "-shot-$n.png";
    const std::string run =
        own_library(dir) + env + " SORVEL_TEST_SCRIPT=" + quoted(script_file) + " " + sorvel() + " > " + quoted(log) +
        " 2>&1 & pid=$!; "
        "for i in $(seq 600); do wid=$(xdotool search --onlyvisible --name '^Sorvel$' | head -n 1); [ -n \"$wid\" ] && break; "
        "kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
        "xdotool windowsize \"$wid\" " + size + "; n=1; while :; do " + wait_log +
        "set -- $(sed -n \"s/.*E2E \\(click\\|shot\\) $n \\([0-9]*\\) \\([0-9]*\\)$/\\1 \\2 \\3/p\" " + quoted(log) +
        " | head -n 1); [ -n \"$3\" ] || break; kind=$1; shift; " +
        "[ \"$kind\" = shot ] && import -window \"$wid\" " + shots + "; " +
        (shot ? "import -window root '" + std::string(shot) + "." + name + "-'$n.png || true; " : std::string()) +
        "xdotool mousemove --window \"$wid\" \"$1\" \"$2\" click 1; n=$((n + 1)); done; kill $pid; wait $pid";
    fakes::write_file(dir / (name + ".sh"), run + "\n");
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const int rc = std::system((own_display(screen) + "sh " + quoted(dir / (name + ".sh")) +
                                " > " + quoted(dir / (name + "-xvfb.txt")) + " 2>&1").c_str());
    Run result{fakes::read_file(log), ""};
    if (result.out.empty())
        ADD_FAILURE() << "the editor printed nothing (the run ended with status " << rc
                      << "): " << fakes::read_file(dir / (name + "-xvfb.txt"));
    return result;
}

// The page-side helpers every script starts with: log, sleep, until, $,
// click(el), which scrolls a control into view and has the test click it, and
// shot(el), which has the test take a screenshot of the window first (the
// click then tells the script it is taken).
inline const char* kScriptKit = R"JS(
const log = (text) => console.log("E2E " + text);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const until = async (what, ready, ms = 60000) => {
  const end = Date.now() + ms;
  while (!(await ready())) {
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await sleep(50);
  }
};
const $ = (id) => document.getElementById(id);
const bridge = (cmd, args = {}) =>
  window.webkit.messageHandlers.sorvel.postMessage(JSON.stringify({ cmd, args })).then((reply) => JSON.parse(reply));
let clicks = 0;
const click = async (el, word = "click") => {
  el.scrollIntoView({ block: "nearest", inline: "nearest" });
  await sleep(300);
  const r = el.getBoundingClientRect();
  let clicked = false;
  el.addEventListener("click", () => (clicked = true), { once: true });
  log(word + " " + ++clicks + " " + Math.round(r.left + r.width / 2) + " " + Math.round(r.top + r.height / 2));
  await until("the click", () => clicked, 20000).catch(() => {});
  return clicked;
};
const shot = (el) => click(el, "shot");
const booted = () => until("the page to boot", () => $("title") && $("title").value !== "");
)JS";

}  // namespace editor_window
