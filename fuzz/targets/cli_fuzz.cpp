// The command-line argument parser on arbitrary words. The input is the
// words after the program name, separated by NUL bytes (as the kernel hands
// them over). Whatever the parser accepts must build into a command record;
// whatever it refuses must come with a report to print.
#include <string>
#include <vector>

#include "cli/arg_parser.h"
#include "cli/build_cli.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text = as_text(data, size);
    std::vector<std::string> args{"sorvel"};
    while (!text.empty()) {
        const auto nul = text.find('\0');
        args.emplace_back(text.substr(0, nul));
        if (nul == std::string_view::npos) break;
        text.remove_prefix(nul + 1);
    }

    const auto outcome = cli::parse_command_line(cli::command_tree(), args);
    if (const auto* matches = std::get_if<cli::Matches>(&outcome)) {
        const auto built = cli::build_cli(*matches);
        FUZZ_CHECK(built.has_value(), "what the parser accepts builds into a command");
    } else {
        const auto& report = std::get<cli::Report>(outcome);
        FUZZ_CHECK(!report.text.plain().empty(), "a report says something");
        (void)report.text.render(true);
        if (!report.to_stdout) FUZZ_CHECK(report.exit_code != 0, "an error report fails the run");
    }
    return 0;
}
