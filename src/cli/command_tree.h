// The command line's declared tree: every command with its description and
// every option or positional value with its type, default and help text. The
// parser, the help screens and the usage lines are all driven by this table.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace cli {

enum class ValueType {
    Text,  // any string, also empty
    Path,  // any non-empty string, taken unchanged
    F64,
    F32,
    U64,
    Bool,  // exactly "true" or "false"
    Flag,  // takes no value: present or not
};

struct ArgSpec {
    std::string_view field;       // record field the value lands in ("start_line")
    std::string_view long_name;   // typed after "--" ("start-line"); empty for a positional
    std::string_view value_name;  // shown in angle brackets ("START_LINE"); unused by flags
    ValueType type = ValueType::Text;
    bool required = false;
    std::optional<std::string_view> default_value;  // parsed like a typed value; shown in help
    std::string_view help;

    bool positional() const { return long_name.empty(); }
    bool takes_value() const { return type != ValueType::Flag; }
};

struct CommandSpec {
    std::string_view name;
    std::string_view about;
    std::vector<ArgSpec> args;             // declaration order; positionals in position order
    std::vector<CommandSpec> subcommands;  // non-empty for a group, which needs one of them

    bool is_group() const { return !subcommands.empty(); }
    const CommandSpec* find_subcommand(std::string_view word) const;
    bool has_positionals() const;
};

inline constexpr std::string_view program_name = "sorvel cli";
inline constexpr std::string_view program_version = "0.1.0";

// The whole tree; its root is the top level (name "sorvel cli").
const CommandSpec& command_tree();

}  // namespace cli
