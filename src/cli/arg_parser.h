// The table-driven argument parser: matches the words of a command line
// against the declared tree and either yields the chosen command with its
// typed values, or the report to print instead (help, version, usage error).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "cli/command_tree.h"
#include "cli/styled_text.h"

namespace cli {

// One typed value: text and paths as strings, F64, F32, U64, and Bool or Flag as bool.
using Value = std::variant<std::string, double, float, std::uint64_t, bool>;

struct Matches {
    std::vector<std::string> path;                     // command words below the top level
    std::map<std::string, Value, std::less<>> values;  // by field; defaults and absent flags filled in
};

// What the parser prints instead of running a command.
struct Report {
    StyledText text;
    bool to_stdout = false;  // help and version; everything else goes to standard error
    int exit_code = 2;
};

using ParseOutcome = std::variant<Matches, Report>;

// `args[0]` is the executable as invoked (its file name, followed by the word
// "cli", starts usage lines); the rest are the command words, options and values.
ParseOutcome parse_command_line(const CommandSpec& root, const std::vector<std::string>& args);

// What starts usage lines: the file name of `args[0]` ("sorvel" when there is
// none) and "cli", as a user must type it to reach the command line.
std::string bin_name_of(const std::vector<std::string>& args);

}  // namespace cli
