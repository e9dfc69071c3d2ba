// Every command of the tree: its help is reachable three ways, names its
// usage and lists every option with its help text and default.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_tree.h"
#include "cli/help_screen.h"
#include "cli_test_support.h"

namespace {

// One command found by the walk: the words that reach it from the root, and its spec. The pointer
// refers into the tree given to collect, so that tree must outlive the nodes.
struct Node {
    std::vector<std::string> path;
    const cli::CommandSpec* spec;
};

// Walks depth first, listing a group before its subcommands; the root itself is not added. Each
// subcommand extends its own copy of the path, so siblings don't inherit each other's names.
void collect(const cli::CommandSpec& cmd, std::vector<std::string> path, std::vector<Node>& out) {
    for (const auto& sub : cmd.subcommands) {
        auto p = path;
        p.emplace_back(sub.name);
        out.push_back(Node{p, &sub});
        collect(sub, p, out);
    }
}

// Puts a space before every word, so {"project", "new"} gives " project new" and can follow
// "sorvel cli" directly.
std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += " " + w;
    return out;
}

TEST(HelpSweep, EveryCommandListsItsOptionsAndUsage) {
    std::vector<Node> nodes;
    collect(cli::command_tree(), {}, nodes);
    // Groups count as nodes too, 23 in all. Adding or removing a command means changing this sum,
    // which also stops an empty walk from passing.
    ASSERT_EQ(nodes.size(), 9u + 4 + 2 + 2 + 6);
    for (const auto& node : nodes) {
        SCOPED_TRACE(joined(node.path));
        auto via_help = node.path;
        via_help.insert(via_help.begin(), "help");
        auto a = cli_test::run_cli(via_help);
        auto flag_words = node.path;
        flag_words.push_back("--help");
        auto b = cli_test::run_cli(flag_words);
        // Replaces the "--help" just pushed, leaving the path before it intact.
        flag_words.back() = "-h";
        auto c = cli_test::run_cli(flag_words);
        EXPECT_EQ(a.code, 0);
        EXPECT_EQ(a.err, "");
        EXPECT_EQ(a.out, b.out);
        EXPECT_EQ(a.out, c.out);

        const auto& text = a.out;
        EXPECT_EQ(text.rfind(std::string(node.spec->about) + "\n\nUsage: sorvel cli" + joined(node.path), 0), 0u) << text;
        for (const auto& arg : node.spec->args) {
            std::string expected = cli::arg_display(arg);
            // The usage line can hold the same option text followed by a single space; asking for
            // two finds the row in the option list instead.
            if (!arg.help.empty()) expected += "  ";  // at least the column gap before the help
            auto at = text.find(expected);
            ASSERT_NE(at, std::string::npos) << expected;
            auto line_end = text.find('\n', at);
            std::string line = text.substr(at, line_end - at);
            EXPECT_NE(line.find(std::string(arg.help)), std::string::npos) << line;
            if (arg.default_value && arg.takes_value()) {
                EXPECT_NE(line.find("[default: " + std::string(*arg.default_value) + "]"), std::string::npos) << line;
            }
            if (arg.required) {
                // Cut at the end of the usage line, so the option's own row further down cannot
                // satisfy the check.
                auto usage_line = text.substr(0, text.find('\n', text.find("Usage:")));
                EXPECT_NE(usage_line.find(cli::arg_display(arg)), std::string::npos) << usage_line;
            }
        }
        for (const auto& sub : node.spec->subcommands)
            EXPECT_NE(text.find("  " + std::string(sub.name) + " "), std::string::npos) << sub.name;
        EXPECT_NE(text.find("  -h, --help"), std::string::npos);
        EXPECT_EQ(text.find("--version"), std::string::npos);
        // First and last match coincide only when there is no second one.
        EXPECT_EQ(text.find("sorvel cli"), text.rfind("sorvel cli")) << "only the usage line names the program";
        if (node.spec->is_group()) {
            // A group alone shows the same help as an error.
            auto bare = cli_test::run_cli(node.path);
            EXPECT_EQ(bare.code, 2);
            EXPECT_EQ(bare.err, text);
        }
    }
}

}  // namespace
