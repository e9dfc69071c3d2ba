// The windowed editor: builds the desktop host, opens the project store and
// runs the event loop on the calling (main) thread until the window closes.
// Returns the process exit status.
#pragma once

namespace app {

int run(int argc, char** argv);

}  // namespace app
