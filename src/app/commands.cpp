/*
 * Finds the handler for a command name and runs it, either on the calling thread or on the task
 * pool. Both ways build a Ctx over the same state, host, blocking pool and workers, pass through
 * run_guarded and hand the Reply to `done`. The blocking form is the same dispatch with a future
 * behind `done`. Jobs that outlive their command run on threads kept by Workers, which must be
 * joined before the state and host they use go away.
 */
#include "app/commands.h"

#include <future>

#include "app/handlers.h"

namespace app {
namespace {

namespace h = handlers;

// Waveform decoding and the service health check can take seconds to
// minutes; they run as tasks so the window never freezes while they work.
constexpr Command kCommands[] = {
    {"new_project", Runs::Main, h::new_project},
    {"list_projects", Runs::Main, h::list_projects},
    {"load_project", Runs::Main, h::load_project},
    {"save_project", Runs::Main, h::save_project},
    {"duplicate_project", Runs::Main, h::duplicate_project},
    {"delete_project", Runs::Main, h::delete_project},
    {"import_legacy", Runs::Main, h::import_legacy},
    {"parse_lyrics", Runs::Main, h::parse_lyrics},
    {"import_audio_bytes", Runs::Main, h::import_audio_bytes},
    {"read_asset_bytes", Runs::Main, h::read_asset_bytes},
    {"asset_exists", Runs::Main, h::asset_exists},
    {"waveform", Runs::Task, h::waveform},
    {"waveform_range", Runs::Task, h::waveform_range},
    {"list_templates", Runs::Main, h::list_templates},
    {"list_backgrounds", Runs::Main, h::list_backgrounds},
    {"list_time_visuals", Runs::Main, h::list_time_visuals},
    {"backdrop_schema", Runs::Main, h::backdrop_schema},
    {"font_options", Runs::Main, h::font_options},
    {"import_backdrop_bytes", Runs::Task, h::import_backdrop_bytes},
    {"import_backdrop_image_bytes", Runs::Task, h::import_backdrop_image_bytes},
    {"export_video_cmd", Runs::Main, h::export_video_cmd},
    {"align", Runs::Task, h::align},
    {"align_service_health", Runs::Task, h::align_service_health},
    {"check_for_update", Runs::Task, h::check_for_update},
    {"render_thumbnail", Runs::Task, h::render_thumbnail},
    {"thumbnail_preview", Runs::Task, h::thumbnail_preview},
    {"export_thumbnail_cmd", Runs::Task, h::export_thumbnail_cmd},
    {"preview_attach", Runs::Main, h::preview_attach},
    {"preview_resize", Runs::Main, h::preview_resize},
    {"preview_reposition", Runs::Main, h::preview_reposition},
    {"preview_render", Runs::Main, h::preview_render},
    {"preview_set_visible", Runs::Main, h::preview_set_visible},
    {"preview_detach", Runs::Main, h::preview_detach},
};

// Turns a std::exception from a handler into a rejection, so the page still gets its answer: a
// load_project that throws "x" answers "load_project failed: x". Args keeps a reference to `args`,
// which must therefore live until the handler returns.
Reply run_guarded(const Command& cmd, Ctx& ctx, const nlohmann::json& args) {
    try {
        return cmd.run(ctx, Args(cmd.name, args));
    } catch (const std::exception& e) {
        return reject(std::string(cmd.name) + " failed: " + e.what());
    }
}

}  // namespace

std::span<const Command> command_table() { return kCommands; }

// Names must match exactly. The pointer leads into the static table, so a queued task can keep it.
const Command* find_command(std::string_view name) {
    for (const auto& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

void Workers::start(std::function<void()> job) {
    // The lock guards the list against a join_all on another thread; the job itself runs outside
    // it.
    std::lock_guard g(mutex_);
    threads_.emplace_back(std::move(job));
}

void Workers::join_all() {
    // The threads are moved out under the lock and joined without it. Joining while holding the
    // mutex would block any start() until the jobs ended, and for good if a job being joined
    // called it. A second call finds an empty list and returns at once.
    std::vector<std::thread> threads;
    {
        std::lock_guard g(mutex_);
        threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
}

Dispatcher::Dispatcher(AppState& state, Host& host, std::size_t task_threads, std::size_t blocking_threads)
    : state_(state), host_(host), blocking_(blocking_threads), tasks_(task_threads) {}

// Members are destroyed in reverse order: the task pool, then the blocking pool, and last the
// workers, whose destructor joins its threads.
Dispatcher::~Dispatcher() = default;

void Dispatcher::dispatch(std::string_view name, nlohmann::json args, std::function<void(Reply)> done) {
    const Command* cmd = find_command(name);
    if (!cmd) {
        done(reject("Command " + std::string(name) + " not found"));
        return;
    }
    // `done` has been called by the time dispatch returns, so a slow handler here holds up the
    // calling thread.
    if (cmd->runs == Runs::Main) {
        Ctx ctx{state_, host_, blocking_, workers_};
        done(run_guarded(*cmd, ctx, args));
        return;
    }
    // The closure owns `args` and `done` because the task may run after dispatch has returned. Ctx
    // is only references and is built inside the task, as a local one here would be gone by then.
    tasks_.submit([this, cmd, args = std::move(args), done = std::move(done)] {
        Ctx ctx{state_, host_, blocking_, workers_};
        done(run_guarded(*cmd, ctx, args));
    });
}

Reply Dispatcher::call(std::string_view name, nlohmann::json args) {
    // std::function needs a copyable callable and a promise can only be moved, hence the shared
    // pointer.
    auto promise = std::make_shared<std::promise<Reply>>();
    auto answer = promise->get_future();
    dispatch(name, std::move(args), [promise](Reply r) { promise->set_value(std::move(r)); });
    return answer.get();
}

}  // namespace app
