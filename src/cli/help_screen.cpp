/*
 * Lays out help screens, usage lines and usage errors as styled text, reading the commands and
 * options from the declared tree. help_screen turns a command's subcommands and arguments into
 * rows, and a shared routine joins the description, the usage line and the sections that have
 * rows. The `help`, `--help` and `--version` entries are not in the tree and are added here by
 * hand. Nothing is printed; callers get the text back.
 */
#include "cli/help_screen.h"

#include <algorithm>

namespace cli {

namespace {

constexpr std::string_view tab = "  ";

StyledText heading(std::string_view title) {
    StyledText t;
    t.add(title, Style::Header).add(":", Style::Header);
    return t;
}

// "[default: 8] [possible values: true, false]" of an option, or nothing.
std::string spec_values(const ArgSpec& arg) {
    std::string out;
    // For `--separate` both parts apply: `[default: true] [possible values: true, false]`.
    if (arg.takes_value() && arg.default_value) out = "[default: " + std::string(*arg.default_value) + "]";
    if (arg.type == ValueType::Bool) {
        if (!out.empty()) out += " ";
        out += "[possible values: true, false]";
    }
    return out;
}

// The space goes in only when both parts have text, so an option without help does not start its
// column with a blank.
std::string help_with_specs(std::string_view help, const std::string& specs) {
    std::string out(help);
    if (!specs.empty()) {
        if (!out.empty()) out += " ";
        out += specs;
    }
    return out;
}

// One section of two columns: labels padded to the widest, then the help.
struct Row {
    // Kept styled for printing, while widths are measured on its plain text so that styling does
    // not count.
    StyledText label;
    std::string help;
};

// Takes two passes, since the padding depends on the widest label. With `    --json` (10
// characters) and `    --audio <AUDIO>` (19), the first gets 9 spaces of padding, then both get
// the two-space gap before their help.
StyledText rows_text(const std::vector<Row>& rows) {
    std::size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.label.plain().size());
    StyledText out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Newlines go between rows, not after the last one, because the caller sets the space
        // around a section.
        if (i > 0) out.add("\n");
        out.add(tab).add(rows[i].label);
        out.add(std::string(width - rows[i].label.plain().size(), ' ')).add(tab).add(rows[i].help);
    }
    return out;
}

StyledText option_label(const ArgSpec& arg) {
    StyledText t;
    // The four spaces take the place of `-h, `, so long names line up with `--help` and
    // `--version`.
    t.add("    ").add("--" + std::string(arg.long_name), Style::Literal);
    if (arg.takes_value()) t.add(" <" + std::string(arg.value_name) + ">", Style::Placeholder);
    return t;
}

StyledText short_long_label(std::string_view short_name, std::string_view long_name) {
    StyledText t;
    t.add(short_name, Style::Literal).add(", ").add(long_name, Style::Literal);
    return t;
}

void append_section(StyledText& out, std::string_view title, const std::vector<Row>& rows) {
    // An empty section leaves out its title too, which is how a leaf command shows no Commands
    // heading.
    if (rows.empty()) return;
    out.add("\n\n").add(heading(title)).add("\n").add(rows_text(rows));
}

StyledText usage_head() {
    StyledText t;
    t.add(heading("Usage")).add(" ");
    return t;
}

StyledText screen(std::string_view about, const StyledText& usage_text, const std::vector<Row>& commands,
                  const std::vector<Row>& arguments, const std::vector<Row>& options) {
    StyledText out;
    out.add(about).add("\n\n").add(usage_head()).add(usage_text);
    append_section(out, "Commands", commands);
    append_section(out, "Arguments", arguments);
    append_section(out, "Options", options);
    // A last row without help would leave padding behind; trimming first lets the text end in one
    // newline.
    out.trim_end();
    out.add("\n");
    return out;
}

}  // namespace

// Gives `<ID>` for a positional value, `--count <COUNT>` for an option and `--json` for a flag.
std::string arg_display(const ArgSpec& arg) {
    if (arg.positional()) return "<" + std::string(arg.value_name) + ">";
    std::string out = "--" + std::string(arg.long_name);
    if (arg.takes_value()) out += " <" + std::string(arg.value_name) + ">";
    return out;
}

StyledText usage(const CommandSpec& cmd, std::string_view bin_path) {
    StyledText out;
    out.add(bin_path, Style::Literal);
    // A group needs a subcommand next, so its usage stops here and would not show arguments of its
    // own.
    if (cmd.is_group()) {
        out.add(" <COMMAND>", Style::Placeholder);
        return out;
    }
    // Options with a default count as optional too, since they are not marked required.
    bool optional_options = std::any_of(cmd.args.begin(), cmd.args.end(),
                                        [](const ArgSpec& a) { return !a.positional() && !a.required; });
    if (optional_options) out.add(" [OPTIONS]", Style::Placeholder);
    // Required options in declaration order, then the positional values.
    for (const auto& arg : cmd.args) {
        if (arg.positional() || !arg.required) continue;
        out.add(" ").add("--" + std::string(arg.long_name), Style::Literal);
        if (arg.takes_value()) out.add(" <" + std::string(arg.value_name) + ">", Style::Placeholder);
    }
    for (const auto& arg : cmd.args)
        if (arg.positional()) out.add(" " + arg_display(arg), Style::Placeholder);
    return out;
}

StyledText help_screen(const CommandSpec& cmd, std::string_view bin_path, bool top_level) {
    std::vector<Row> commands, arguments, options;
    for (const auto& sub : cmd.subcommands) {
        StyledText label;
        label.add(sub.name, Style::Literal);
        commands.push_back(Row{label, std::string(sub.about)});
    }
    // Goes after the declared subcommands, so it is the last row of the section.
    if (cmd.is_group()) {
        StyledText label;
        label.add("help", Style::Literal);
        commands.push_back(Row{label, std::string(help_subcommand_about)});
    }
    for (const auto& arg : cmd.args) {
        std::string help = help_with_specs(arg.help, spec_values(arg));
        if (arg.positional()) {
            StyledText label;
            label.add(arg_display(arg), Style::Placeholder);
            arguments.push_back(Row{label, help});
        } else {
            options.push_back(Row{option_label(arg), help});
        }
    }
    // Added on each command's screen, so the Options section here is never empty.
    options.push_back(Row{short_long_label("-h", "--help"), "Print help"});
    if (top_level) options.push_back(Row{short_long_label("-V", "--version"), "Print version"});
    return screen(cmd.about, usage(cmd, bin_path), commands, arguments, options);
}

StyledText help_subcommand_usage(std::string_view bin_path) {
    StyledText out;
    out.add(bin_path, Style::Literal).add(" [COMMAND]...", Style::Placeholder);
    return out;
}

// Passes no commands and no options, so the screen has only the Arguments section.
StyledText help_subcommand_screen(std::string_view bin_path) {
    StyledText label;
    label.add("[COMMAND]...", Style::Placeholder);
    std::vector<Row> arguments{Row{label, "Print help for the subcommand(s)"}};
    return screen(help_subcommand_about, help_subcommand_usage(bin_path), {}, arguments, {});
}

StyledText usage_error_report(const UsageError& error, const StyledText& usage_text) {
    StyledText out;
    out.add("error:", Style::Error).add(" ").add(error.message);
    // This newline and the one that opens each tip leave a blank line between the message and the
    // first tip, while the tips follow one another without a gap.
    if (!error.tips.empty()) out.add("\n");
    for (const auto& tip : error.tips) out.add("\n").add(tab).add("tip:", Style::Valid).add(" ").add(tip);
    out.add("\n\n").add(usage_head()).add(usage_text);
    out.add("\n\nFor more information, try '").add("--help", Style::Literal).add("'.\n");
    return out;
}

}  // namespace cli
