// Helpers shared by the tests that run the fake services.
#pragma once

#include "../support/build_paths.h"
#include "../support/scoped_env.h"
#include "../support/temp_dir.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "util/process.h"

namespace fakes {

inline std::filesystem::path dir() { return std::filesystem::path(test_paths::source_dir()) / "tests" / "fakes"; }

// The system interpreter, not a version-manager shim, so the started process
// is the service itself.
inline std::filesystem::path python() {
    for (const char* p : {"/usr/bin/python3", "/usr/local/bin/python3"}) {
        if (std::filesystem::exists(p)) return p;
    }
    return "python3";
}

using ScopedEnv = test_support::ScopedEnv;

using TempDir = test_support::TempDir;

inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The fake photo service, started on a free loopback port; it is killed when
// this is dropped.
struct PhotoService {
    std::optional<util::ChildProcess> child;
    std::string root;  // "http://127.0.0.1:<port>", empty when it did not start
};

// Starts tests/fakes/fake_photo_service.py logging to `log`, with `env` added
// to this process's environment, and waits for its port.
inline PhotoService start_photo_service(const std::filesystem::path& log,
                                        const std::vector<std::pair<std::string, std::string>>& env = {}) {
    PhotoService service;
    auto child = util::ChildProcess::spawn(python().string(), {(dir() / "fake_photo_service.py").string(), log.string()},
                                           util::environment_with(env));
    if (!child) return service;
    service.child.emplace(std::move(*child));
    util::UniqueFd out = service.child->take_stdout();
    std::string port;
    char c;
    while (::read(out.get(), &c, 1) == 1 && c != '\n') port.push_back(c);
    if (!port.empty()) service.root = "http://127.0.0.1:" + port;
    return service;
}

// Gone, or a zombie waiting for its parent: either way no longer running.
inline bool process_ended(pid_t pid, std::chrono::milliseconds within = std::chrono::seconds(2)) {
    for (auto i = within / std::chrono::milliseconds(20); i > 0; --i) {
        if (::kill(pid, 0) != 0) return true;
        const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
        const auto close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace fakes
