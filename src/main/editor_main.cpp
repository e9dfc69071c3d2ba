// The windowed editor's own program, started by `sorvel` (see launch.h): it
// alone links the GTK and WebKit host, so a command-line call never loads them.
#include "app/run.h"
#include "util/ffmpeg_quiet.h"

int main(int argc, char** argv) {
    // The libraries' own lines (FFmpeg's chatter and its decoders' complaints
    // about a damaged clip, the encoders' statistics) are not for users: the
    // editor says what failed in its own words, as the command line does.
    ff::keep_library_logs_out();
    return app::run(argc, argv);
}
