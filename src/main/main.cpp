// The executable's entry: "sorvel cli ..." runs the command line, anything
// else starts the windowed editor.
#include <csignal>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "app/run.h"
#include "cli/run.h"
#include "util/process.h"

int main(int argc, char** argv) {
    // FFmpeg's own chatter (the encoder's frame-type and QP statistics, stream
    // notes) is not for users: only its warnings and errors get through.
    av_log_set_level(AV_LOG_WARNING);
    if (argc > 1 && std::string(argv[1]) == "cli") {
        // A closed pipe ends the command quietly, as for any filter program.
        std::signal(SIGPIPE, SIG_DFL);
        // An interrupted command takes its helper programs (the alignment
        // service, decoders) and its half-written files with it.
        util::end_children_with_this_process();
        std::vector<std::string> args;
        args.reserve(argc - 1);
        args.emplace_back(argv[0]);
        for (int i = 2; i < argc; ++i) args.emplace_back(argv[i]);
        return cli::run(std::move(args));
    }
    return app::run(argc, argv);
}
