// Windowed start-up: host, shared state, start-up hook (the store), the
// command table, then the event loop; on exit the alignment service stops.
#include "app/run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/export_command.h"
#include "app/host/gtk_host.h"

namespace app {
namespace {

// Opens the store under the data folder and puts it into the state.
util::Result<void> startup_hook(AppState& state, const Host& host) {
    const auto dir = TRY(host.data_dir());
    auto store = TRY(store::Store::open(dir / "store"));
    auto slot = state.store.lock_ignoring_poison();
    *slot = std::move(store);
    return {};
}

}  // namespace

int run(int argc, char** argv) {
    // A closed pipe (a child, a socket) must fail the write, not end the editor.
    std::signal(SIGPIPE, SIG_IGN);
    gtk_init(&argc, &argv);

    // The host outlives the state: the alignment service's reader threads,
    // the last threads to end, push their events through it.
    host::GtkHost gtk;
    AppState state;
#ifdef SORVEL_TEST_HOOKS
    // Test hook: the window tests' copy of the program can shorten the still
    // preview's wait for its backdrop picture, as if every clip decoded slowly.
    if (const char* wait = std::getenv("SORVEL_TEST_BACKDROP_WAIT_MS"); wait && *wait)
        state.backdrop_wait = std::chrono::milliseconds(std::strtol(wait, nullptr, 10));
#endif
    gtk.create_window();
    if (auto ok = startup_hook(state, gtk); !ok) {
        std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n",
                     ok.error().message().c_str());
        return 1;
    }
    {
        Dispatcher dispatcher(state, gtk);
        gtk.start(dispatcher);
        gtk_main();
        gtk.close_main_queue();
        // The window is gone: the program ends with it. Stop the exports, drop
        // the preview while still on the main thread, stop the service, then
        // let running commands and the stopped exports finish.
        stop_exports();
        if (auto preview = state.preview.lock()) (*preview)->get().reset();
        if (auto cache = state.composition.lock()) (*cache)->get().reset();
        state.align.stop();
    }
    // A queued alignment may have started the service again meanwhile.
    state.align.stop();
    return 0;
}

}  // namespace app
