#include "cli/run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/arg_parser.h"
#include "cli/build_cli.h"
#include "cli/command_tree.h"
#include "cli/dispatch.h"
#include "cli/help_screen.h"
#include "util/text.h"

namespace cli {

namespace {

bool wants_color(int fd) {
    if (!::isatty(fd)) return false;
    const char* no_color = std::getenv("NO_COLOR");
    if (no_color && *no_color) return false;
    const char* term = std::getenv("TERM");
    return !(term && std::strcmp(term, "dumb") == 0);
}

// A failed write of a report changes nothing: the exit code stays.
void write_report(const Report& report, const Streams& s) {
    std::ostream& os = report.to_stdout ? s.out : s.err;
    os << report.text.render(report.to_stdout ? s.out_color : s.err_color);
    os.flush();
    os.clear();
}

}  // namespace

int run(std::vector<std::string> args) {
    Streams s{std::cin, std::cout, std::cerr, wants_color(STDOUT_FILENO), wants_color(STDERR_FILENO)};
    return run(std::move(args), s);
}

int run(std::vector<std::string> args, const Streams& s) {
    const CommandSpec& tree = command_tree();
    auto outcome = parse_command_line(tree, args);
    if (auto* report = std::get_if<Report>(&outcome)) {
        write_report(*report, s);
        return report->exit_code;
    }
    const auto& matches = std::get<Matches>(outcome);
    auto cli = build_cli(matches);
    if (!cli) {
        StyledText message;
        message.add(cli.error());
        StyledText usage_text = usage(tree, bin_name_of(args));
        write_report(Report{usage_error_report(UsageError{message, {}}, usage_text), false, 2}, s);
        return 2;
    }
    auto result = dispatch(cli->cmd, Io{s.in, s.out, s.err});
    errno = 0;
    s.out.flush();
    const int flush_errno = errno;
    const bool output_lost = s.out.fail();
    s.out.clear();
    // Results that never reached standard output (a full disk, /dev/full) are
    // a failure: a script saving `project show` must not see success.
    if (result && output_lost) {
        result = util::fail(std::string("writing standard output: ") +
                            (flush_errno != 0 ? std::strerror(flush_errno) : "the output could not be written"));
    }
    if (!result) {
        // Messages quote outside text (titles, a service's words): no control
        // character of it reaches the terminal.
        s.err << "error: " << util::escape_controls(result.error().message(), true) << "\n";
        s.err.flush();
        s.err.clear();
        return 1;
    }
    return 0;
}

}  // namespace cli
