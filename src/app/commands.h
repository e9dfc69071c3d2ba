// The IPC command table and its dispatcher.
//
// Main-thread commands run to completion inside dispatch(); task commands are
// queued on the task pool and answer through `done` when they end (from a
// pool thread). Heavy work of a task command runs on the blocking pool.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "app/args.h"
#include "app/host.h"
#include "app/reply.h"
#include "app/thread_pool.h"

namespace app {

// Detached-style workers (exports) that are still joined before the state
// they use goes away.
class Workers {
public:
    ~Workers() { join_all(); }
    void start(std::function<void()> job);
    void join_all();

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

// What a command runs with.
struct Ctx {
    AppState& state;
    Host& host;
    ThreadPool& blocking;
    Workers& workers;
};

enum class Runs { Main, Task };

struct Command {
    std::string_view name;
    Runs runs;
    Reply (*run)(Ctx& ctx, const Args& args);
};

// All 32 commands in the order of the contract.
std::span<const Command> command_table();
const Command* find_command(std::string_view name);

class Dispatcher {
public:
    Dispatcher(AppState& state, Host& host, std::size_t task_threads = 4, std::size_t blocking_threads = 8);
    ~Dispatcher();

    // Answers through `done` exactly once; a name not in the table answers
    // "Command {} not found".
    void dispatch(std::string_view name, nlohmann::json args, std::function<void(Reply)> done);
    // The same, waiting for the answer (tests, and callers off the main thread).
    Reply call(std::string_view name, nlohmann::json args);

    // Waits for running exports (before the state and host go away).
    void join_workers() { workers_.join_all(); }

private:
    AppState& state_;
    Host& host_;
    Workers workers_;
    ThreadPool blocking_;
    ThreadPool tasks_;  // declared last: drained first, while the blocking pool still runs
};

}  // namespace app
