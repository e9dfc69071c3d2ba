// Helpers for the command-line tests: a temporary library, the command line
// run in this process with captured streams, and the real executable run as
// a child process.
#pragma once

#include "../support/build_paths.h"
#include "../support/scoped_env.h"
#include "../support/temp_dir.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

#include "cli/run.h"
#include "cli/shared.h"

namespace cli_test {

using TempDir = test_support::TempDir;

using ScopedEnv = test_support::ScopedEnv;

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

// `cli::run` in this process; the words follow the program path "/usr/bin/sorvel".
inline Outcome run_cli(std::vector<std::string> words, const std::string& input = {}) {
    words.insert(words.begin(), "/usr/bin/sorvel");
    std::istringstream in(input);
    std::ostringstream out, err;
    Outcome o;
    o.code = cli::run(std::move(words), cli::Streams{in, out, err, false, false});
    o.out = out.str();
    o.err = err.str();
    return o;
}

// The id that `project new` reports on its last line ("created project ID"),
// or "" when it reports none.
inline std::string created_project_id(const std::string& out) {
    const std::string said = "created project ";
    const auto at = out.rfind(said);
    if (at == std::string::npos) return {};
    std::string id = out.substr(at + said.size());
    if (!id.empty() && id.back() == '\n') id.pop_back();
    return id;
}

// The project as stored in the library that BRUMEL_STORE_DIR names.
inline model::Project stored(const std::string& id) {
    auto store = cli::open_store();
    EXPECT_TRUE(store);
    if (!store) return model::Project{};
    auto p = cli::load_project(*store, id);
    EXPECT_TRUE(p) << p.error().message();
    return p ? *p : model::Project{};
}

// A new project titled "Song" on a 64 × 36 canvas at `fps` (quick to draw),
// in the library that BRUMEL_STORE_DIR names; its id.
inline std::string create_small_project(std::uint32_t fps = 30) {
    auto o = run_cli({"project", "new", "--title", "Song"});
    EXPECT_EQ(o.code, 0) << o.err;
    const std::string id = created_project_id(o.out);
    auto p = stored(id);
    p.width = 64;
    p.height = 36;
    p.fps = fps;
    auto store = cli::open_store();
    EXPECT_TRUE(store && store->save_project(p));
    return id;
}

// The project as stored in the library at `store_dir` (the folder that
// BRUMEL_STORE_DIR names).
inline model::Project stored_in(const std::filesystem::path& store_dir, const std::string& id) {
    auto store = store::Store::open(store_dir / "store");
    EXPECT_TRUE(store);
    if (!store) return model::Project{};
    auto p = cli::load_project(*store, id);
    EXPECT_TRUE(p) << p.error().message();
    return p ? *p : model::Project{};
}

// A short sine tone as WAV, made by the ffmpeg program.
inline void make_tone(const std::filesystem::path& path, double seconds) {
    std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=" + std::to_string(seconds) +
                      " -c:a pcm_s16le '" + path.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// Media made by the ffmpeg program from its built-in sources: a test-pattern
// clip, or one still frame (format by the file's extension).
inline void make_clip(const std::filesystem::path& path, double seconds, int width, int height) {
    std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=rate=10:size=" + std::to_string(width) + "x" +
                      std::to_string(height) + ":duration=" + std::to_string(seconds) + " -pix_fmt yuv420p '" +
                      path.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}
inline void make_still(const std::filesystem::path& path, int width, int height) {
    std::string cmd = "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=" + std::to_string(width) + "x" +
                      std::to_string(height) + " -frames:v 1 -update 1 '" + path.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// A PNG file decoded to RGBA; width 0 when it does not read as one.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;

    // How many different RGB values the picture holds (a blank one has one).
    std::size_t colours() const {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            seen.insert(std::uint32_t{rgba[i]} << 16 | std::uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
        return seen.size();
    }
};
inline Picture read_png(const std::filesystem::path& path) {
    Picture pic;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pic;
    image.format = PNG_FORMAT_RGBA;
    pic.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pic.rgba.data(), 0, nullptr)) return Picture{};
    pic.width = image.width;
    pic.height = image.height;
    return pic;
}

// The text's lines, without their line breaks.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        auto end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The real executable with `args` after its path, `env` added to this
// process's environment (a bare name unsets it), `input` on standard input. `signal` is set when the
// child was ended by a signal.
struct ProcessOutcome : Outcome {
    int signal = 0;
};

// A child started and not yet waited for; its streams go to files in `scratch`.
struct Child {
    pid_t pid = -1;
    std::filesystem::path scratch;
};

// `stdout_to`, when given, takes standard output instead (a device such as /dev/full).
inline Child start_binary(const std::vector<std::string>& args, const std::vector<std::string>& env,
                          const std::string& input, const std::filesystem::path& scratch,
                          const std::filesystem::path& stdout_to = {}) {
    auto in_path = scratch / "stdin.txt", out_path = scratch / "stdout.txt", err_path = scratch / "stderr.txt";
    if (!stdout_to.empty()) out_path = stdout_to;
    write_file(in_path, input);
    std::vector<std::string> argv_s{test_paths::sorvel_binary()};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The test's entries replace inherited ones of the same name.
    auto name_of = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env_s;
    for (char** e = environ; *e; ++e) {
        const bool overridden = std::any_of(env.begin(), env.end(), [&](const std::string& mine) {
            return name_of(mine) == name_of(*e);
        });
        if (!overridden) env_s.emplace_back(*e);
    }
    // An entry without "=" only removes the inherited one.
    std::copy_if(env.begin(), env.end(), std::back_inserter(env_s),
                 [](const std::string& e) { return e.find('=') != std::string::npos; });
    std::vector<char*> envp;
    for (auto& e : env_s) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = ::fork();
    if (pid == 0) {
        int in = ::open(in_path.c_str(), O_RDONLY);
        int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) ::_exit(127);
        // Default handling of the terminal's signals, as a foreground job has it.
        for (const int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, SIG_DFL);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return Child{pid, scratch};
}

inline ProcessOutcome wait_binary(const Child& child) {
    ProcessOutcome o;
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    o.out = read_file(child.scratch / "stdout.txt");
    o.err = read_file(child.scratch / "stderr.txt");
    return o;
}

// wait_binary with a deadline: a child still running after `seconds` is
// killed and reported as not finished, so that a hang fails a test instead
// of blocking it.
inline std::optional<ProcessOutcome> wait_binary_within(const Child& child, std::chrono::seconds seconds) {
    const auto deadline = std::chrono::steady_clock::now() + seconds;
    int status = 0;
    while (::waitpid(child.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child.pid, SIGKILL);
            ::waitpid(child.pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ProcessOutcome o;
    if (WIFEXITED(status)) o.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    o.out = read_file(child.scratch / "stdout.txt");
    o.err = read_file(child.scratch / "stderr.txt");
    return o;
}

inline ProcessOutcome run_binary(const std::vector<std::string>& args, const std::vector<std::string>& env,
                                 const std::string& input, const std::filesystem::path& scratch) {
    return wait_binary(start_binary(args, env, input, scratch));
}

}  // namespace cli_test
