// Help screens, usage lines and the parser's error reports, laid out from the
// command table: description, usage, subcommands, positional values, options.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/command_tree.h"
#include "cli/styled_text.h"

namespace cli {

// How an argument is named in help and errors: "--out <OUT>", "--json", "<KIND>".
std::string arg_display(const ArgSpec& arg);

// The command's usage after "Usage: ", e.g. "sorvel cli export [OPTIONS] --project
// <PROJECT> --out <OUT>"; `bin_path` is the executable's name, "cli" and the command words.
StyledText usage(const CommandSpec& cmd, std::string_view bin_path);

// The help screen of a command (`top_level` adds the version option).
StyledText help_screen(const CommandSpec& cmd, std::string_view bin_path, bool top_level);

// The help screen of the built-in `help` subcommand; `bin_path` ends with "help".
StyledText help_subcommand_screen(std::string_view bin_path);
StyledText help_subcommand_usage(std::string_view bin_path);

inline constexpr std::string_view help_subcommand_about =
    "Print this message or the help of the given subcommand(s)";

// A usage error: "error: " and the message, optional indented detail lines
// and tips, then the usage and the hint to try --help.
struct UsageError {
    StyledText message;
    std::vector<StyledText> tips;
};
StyledText usage_error_report(const UsageError& error, const StyledText& usage_text);

}  // namespace cli
