/*
 * Holds at most one alignment service and hands out its loopback port. ensure_started_with first
 * tries the held service; if that has exited or does not answer, it is dropped, a free port is
 * picked, the script is spawned and /health is polled until it answers or the deadline passes. The
 * new service moves into running_ only after a good probe, so a failed start leaves the handle
 * empty. mutex_ guards running_ and poisoned_, and stop() therefore waits for a start in progress.
 */
#include "align/sidecar.h"

#include "util/text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <exception>
#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "http/client.h"

namespace align {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* kPoisoned = "poisoned lock: another task failed inside";

// Marks the lock poisoned when the scope is left by an exception.
class PoisonOnThrow {
public:
    explicit PoisonOnThrow(bool& flag) : flag_(flag), exceptions_(std::uncaught_exceptions()) {}
    ~PoisonOnThrow() {
        // Counts are compared because the guard may be built while another exception is already
        // unwinding: 1 at entry and 1 at exit is a normal exit, 1 then 2 means this scope threw.
        if (std::uncaught_exceptions() > exceptions_) flag_ = true;
    }
    PoisonOnThrow(const PoisonOnThrow&) = delete;
    PoisonOnThrow& operator=(const PoisonOnThrow&) = delete;

private:
    bool& flag_;
    int exceptions_;
};

std::string loopback_url(uint16_t port, const char* path) {
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

std::optional<fs::path> executable_dir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return std::nullopt;
    return exe.parent_path();
}

std::vector<std::pair<std::string, std::string>> service_environment(const AlignEnv& env) {
    std::vector<std::pair<std::string, std::string>> vars = {
        {"HF_HOME", (env.models / "huggingface").string()},
        {"TORCH_HOME", (env.models / "torch").string()},
        {"HF_HUB_DISABLE_TELEMETRY", "1"},
        {"PYTHONUNBUFFERED", "1"},
    };
    // These two make the Hugging Face libraries use only files already in the cache instead of
    // asking the network.
    if (env.offline) {
        vars.emplace_back("HF_HUB_OFFLINE", "1");
        vars.emplace_back("TRANSFORMERS_OFFLINE", "1");
    }
    if (env.launch.site_packages) {
        // The bundled packages go first; a directory holding the separator
        // cannot be joined into a list, so it then stands alone.
        std::string site = env.launch.site_packages->string();
        const char* parent = std::getenv("PYTHONPATH");
        // With "/opt/site" bundled and "/home/lib" inherited the result is "/opt/site:/home/lib",
        // so Python finds the bundled packages first.
        if (parent != nullptr && site.find(':') == std::string::npos) site += std::string(":") + parent;
        vars.emplace_back("PYTHONPATH", site);
    }
    if (auto dir = executable_dir()) vars.emplace_back("BRUMEL_DLL_DIR", dir->string());
    return vars;
}

}  // namespace

Running::Running(util::ChildProcess c, uint16_t p, EventSink sink) : child(std::move(c)), port(p) {
    // Built in the body, once `child` holds the process: the pipes are taken from the member, as
    // `c` has been moved from by then.
    output = std::make_unique<ServiceOutput>(std::move(sink), child.take_stdout(), child.take_stderr());
}

Running::~Running() {
    // The destructor's body runs before the members go, so the process is already dead when
    // `output` joins its readers.
    child.kill_and_reap();
    // Workers that left the service's group came to this process (when it is
    // their reaper) as the service ended.
    util::end_adopted_children();
}


util::Result<uint16_t> free_loopback_port() {
    // Closed on every return, which also gives the port up again so that the service can bind it.
    util::UniqueFd sock(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (sock.get() < 0) return util::fail(std::strerror(errno));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname below reads back which port it took.
    addr.sin_port = 0;
    if (::bind(sock.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        return util::fail(std::strerror(errno));
    }
    socklen_t len = sizeof addr;
    if (::getsockname(sock.get(), reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return util::fail(std::strerror(errno));
    }
    return ntohs(addr.sin_port);
}

bool health_ok(uint16_t port, std::optional<std::chrono::steady_clock::time_point> deadline) {
    http::Request request;
    request.url = loopback_url(port, "/health");
    request.connect_timeout = 5s;
    request.read_timeout = 800ms;
    request.deadline = deadline;
    request.read_body = false;
    auto response = http::perform(request);
    // A redirect such as 302 counts as healthy, 404 or 500 does not, and neither does a request
    // that got no response.
    return response && response->status > 0 && response->status < 400;
}

util::Result<uint16_t> AlignSidecar::ensure_started_with(const AlignEnv& env, const EventSink& sink) {
    std::lock_guard lock(mutex_);
    if (poisoned_) return util::fail(kPoisoned);
    // Declared after the lock, so it is destroyed first and sets the flag while the mutex is still
    // held. Errors returned as a Result do not poison the handle, only exceptions do, such as a
    // reader thread that cannot start.
    PoisonOnThrow poison(poisoned_);

    if (running_) {
        // When the exit state cannot be read the service counts as alive, and the health probe
        // decides.
        const bool exited = running_->child.has_exited().value_or(false);
        if (!exited && health_ok(running_->port)) return running_->port;
        // The old service is killed and its readers joined before a new one is spawned, so two
        // never run side by side.
        running_.reset();
    }

    const uint16_t port = TRY(free_loopback_port());
    if (!env.offline) {
        std::error_code ignored;
        fs::create_directories(env.models, ignored);
    }
    const std::string python = env.launch.python.string();
    // The service holds its models in memory: it must not outlive a command
    // killed outright.
    util::SpawnOptions options;
    options.end_with_parent = true;
    auto child = util::ChildProcess::spawn(python, {env.script.string(), "--port", std::to_string(port)},
                                           util::environment_with(service_environment(env)), options);
    if (!child) {
        return util::fail("failed to spawn alignment sidecar (" + util::quote_debug(python) + "): " + child.error().message());
    }
    // From here `started` owns the process, and each failing return below kills it through
    // ~Running. The readers start at once, so the pipes are emptied while the service is still
    // loading.
    auto started = std::make_unique<Running>(std::move(*child), port, sink);

    // One deadline over the whole start: a probe whose answer trickles in
    // ends with it too.
    const auto deadline = std::chrono::steady_clock::now() + timing_.deadline;
    for (;;) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // Cut to whole seconds for the message: 1500 ms reads as "1s".
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timing_.deadline).count();
            return util::fail("alignment sidecar did not become healthy on port " + std::to_string(port) +
                              " within " + std::to_string(seconds) + "s");
        }
        if (health_ok(port, deadline)) {
            running_ = std::move(started);
            break;
        }
        // A service that has ended will never answer.
        if (started->child.has_exited().value_or(false)) {
            // Called here for the exit status, which the message needs; ~Running calls it again on
            // return.
            const auto status = started->child.kill_and_reap();
            return util::fail("alignment sidecar ended before it became healthy (" +
                              (status ? util::exit_text(*status) : std::string("status unknown")) + ")");
        }
        // Never sleeps past the deadline: with 200 ms left and an interval of 400 ms it wakes
        // after 200 ms, and the check at the top ends the start.
        std::this_thread::sleep_until(std::min(deadline, std::chrono::steady_clock::now() + timing_.probe_interval));
    }
    return port;
}

void AlignSidecar::stop() {
    std::lock_guard lock(mutex_);
    if (poisoned_) return;
    running_.reset();
}

}  // namespace align
