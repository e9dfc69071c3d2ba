// The windowed editor's own program, started by `sorvel` (see launch.h): it
// alone links the GTK and WebKit host, so a command-line call never loads them.
extern "C" {
#include <libavutil/log.h>
}

#include "app/run.h"

int main(int argc, char** argv) {
    // FFmpeg's own chatter (stream notes, encoder statistics) is not for users.
    av_log_set_level(AV_LOG_WARNING);
    return app::run(argc, argv);
}
