// The executable's entry: "sorvel cli ..." runs the command line, "sorvel"
// alone opens the windowed editor, which is a program of its own beside this
// one (its window libraries are loaded only when it opens); anything else
// prints the two ways to start.
#include <csignal>
#include <string>
#include <string_view>
#include <vector>

#include "cli/run.h"
#include "main/launch.h"
#include "util/ffmpeg_quiet.h"
#include "util/process.h"

namespace {

int run_cli(int argc, char** argv) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string_view(argv[1]) == "cli") {
        // The libraries' own lines (FFmpeg's chatter and complaints, the
        // encoders' statistics) are not for users: each failure reaches them
        // as one line of the command's own.
        ff::keep_library_logs_out();
        return run_cli(argc, argv);
    }
    if (argc == 1) return launch::exec_editor(argv);
    return launch::print_usage(argv[0], argv[1]);
}
