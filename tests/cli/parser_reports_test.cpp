// What the parser prints instead of running a command: help, version and
// usage errors, with their streams and exit codes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/help_screen.h"
#include "cli_test_support.h"

namespace {

using cli_test::run_cli;

// Runs commands through the parser and compares the exit code, standard output and standard error
// with exact texts. The help constants hold the expected screens, and the table places each one on
// the stream where it belongs: output with code 0 when help was asked for, error with code 2 when
// a command level got no further word. usage_error wraps a message and a usage line in the common
// layout. The table goes through run_cli, while the two tests after it call cli::run with their
// own streams, because they choose the program name and the terminal flags.
const std::string top_help =
    "Sorvel — turn audio + lyrics into animated lyric videos\n"
    "\n"
    "Usage: sorvel cli <COMMAND>\n"
    "\n"
    "Commands:\n"
    "  project       Create, list, inspect, or tune projects in the shared library\n"
    "  lyrics        Import lyrics text into a project (section parsing included)\n"
    "  components    Inspect the component registry (templates / backgrounds / time-visuals)\n"
    "  set           Activate a component on a project, with schema-validated config\n"
    "  backdrop      Manage the image/video backdrop layer (local files or Unsplash)\n"
    "  align         Force-align the project's lyrics to its audio (an external alignment service, started on "
    "loopback)\n"
    "  render-frame  Render one frame to a PNG (the visual-QA loop)\n"
    "  thumbnail     Render a YouTube-style thumbnail: the project's full look with the song title as the lyric "
    "text\n"
    "  export        Export the project to an MP4\n"
    "  help          Print this message or the help of the given subcommand(s)\n"
    "\n"
    "Options:\n"
    "  -h, --help     Print help\n"
    "  -V, --version  Print version\n";

// Expected from three command lines: "project" alone as an error, "project help" and "help
// project" as output. There is no version line, in keeping with the row that refuses "project
// --version", so the option column is narrower than at the top level.
const std::string project_help =
    "Create, list, inspect, or tune projects in the shared library\n"
    "\n"
    "Usage: sorvel cli project <COMMAND>\n"
    "\n"
    "Commands:\n"
    "  new     Create a project (optionally importing its audio) and print its id\n"
    "  list    List the library, most-recently-updated first\n"
    "  show    Print one project as JSON\n"
    "  update  Update project-level settings (tempo, title, canvas)\n"
    "  help    Print this message or the help of the given subcommand(s)\n"
    "\n"
    "Options:\n"
    "  -h, --help  Print help\n";

// The --project option has no description, but its column padding stays, so that line ends in four
// blanks before the newline. The width comes from the longest option, "--separate <SEPARATE>": 21
// characters plus 2 blanks make 23, and "--project <PROJECT>" has 19 plus 4. An empty default is
// still printed, as "[default: ]".
const std::string align_help =
    "Force-align the project's lyrics to its audio (an external alignment service, started on loopback)\n"
    "\n"
    "Usage: sorvel cli align [OPTIONS] --project <PROJECT>\n"
    "\n"
    "Options:\n"
    "      --project <PROJECT>    \n"
    "      --separate <SEPARATE>  Run the Demucs vocal-separation pre-pass (better on dense mixes; slower) "
    "[default: true] [possible values: true, false]\n"
    "      --language <LANGUAGE>  ISO language code hint (e.g. \"en\", \"sn\"). Empty = auto [default: ]\n"
    "      --device <DEVICE>      Force a torch device (\"cuda\" / \"mps\" / \"cpu\"). Empty = auto [default: ]\n"
    "  -h, --help                 Print help\n";

// Arguments and options are aligned separately: "<KIND>" plus 2 blanks sets the first column,
// "--project <PROJECT>" plus 2 blanks the second. In the usage line the required option stands
// outside [OPTIONS] and the positionals come last.
const std::string set_help =
    "Activate a component on a project, with schema-validated config\n"
    "\n"
    "Usage: sorvel cli set [OPTIONS] --project <PROJECT> <KIND> <ID>\n"
    "\n"
    "Arguments:\n"
    "  <KIND>  What to set: template | background | timevisual\n"
    "  <ID>    The component id (see `components list`)\n"
    "\n"
    "Options:\n"
    "      --project <PROJECT>  \n"
    "      --config <CONFIG>    Config JSON, validated against the component's schema with field-level errors. "
    "Omitted fields take their defaults\n"
    "  -h, --help               Print help\n";

// Expected for "help help". Unlike the other screens it has no Options section.
const std::string help_of_help =
    "Print this message or the help of the given subcommand(s)\n"
    "\n"
    "Usage: sorvel cli help [COMMAND]...\n"
    "\n"
    "Arguments:\n"
    "  [COMMAND]...  Print help for the subcommand(s)\n";

// The usage error layout: message, usage line, hint.
std::string usage_error(const std::string& message, const std::string& usage) {
    // The message goes in as it is, so a caller may put further lines in it, such as the
    // "[possible values: true, false]" line or the list of missing arguments. The blank lines
    // around the usage and the final newline are part of the comparison.
    return "error: " + message + "\n\nUsage: " + usage + "\n\nFor more information, try '--help'.\n";
}

// One command line and all it must print. The rows fill it by position, so a change in the order
// of the fields has to be made in every row too.
struct ReportCase {
    // The words after the program name. The word "cli" is not among them, although the usage lines
    // show it, and an empty list stands for a call with no arguments.
    std::vector<std::string> words;
    // The table uses 0 for help and version that were asked for, and 2 for everything else,
    // including help shown because a word was missing.
    int code;
    // Empty in every row with code 2, so a report that goes to the wrong stream fails even when
    // its text is right.
    std::string out;
    // Empty in every row with code 0, for the same reason.
    std::string err;
};

// Adds nothing to the fixture; it ties the row type to the suite so that each row runs as a test
// of its own.
class ParserReports : public ::testing::TestWithParam<ReportCase> {};

// The comparison is for the whole text, not a part of it, so spacing, blank lines and the last
// newline count as much as the words.
TEST_P(ParserReports, PrintsExactTextOnItsStream) {
    // The row belongs to the framework and outlives the test body, so a reference is enough.
    const auto& c = GetParam();
    auto o = run_cli(c.words);
    // These checks do not stop the test at the first mismatch: a failing row shows its code and
    // both streams in one run.
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.err);
}

// These usage lines are named because several rows share them. An option that must be given is
// written out, and the optional ones are folded into [OPTIONS].
const std::string export_usage = "sorvel cli export [OPTIONS] --project <PROJECT> --out <OUT>";
const std::string thumb_usage = "sorvel cli thumbnail [OPTIONS] --project <PROJECT> --out <OUT>";
// The two positionals follow the options here, although the parser also takes them before or
// between options.
const std::string set_usage = "sorvel cli set [OPTIONS] --project <PROJECT> <KIND> <ID>";
// Only --query is required for a search, so the other options, --count among them, are folded
// away.
const std::string search_usage = "sorvel cli backdrop search [OPTIONS] --query <QUERY>";

// Rows are numbered by position in the test names, so a new row in the middle renumbers those
// after it. An error carries the usage of the deepest level reached: "help export more" gets as
// far as export and fails on "more", so it shows the export usage. Words are read from left to
// right: "align --help --bogus" answers at --help, but in "align --project --help" the option is
// still waiting for its value, which is an error. In the last row "--" makes "--c" a third
// positional where set takes two. The count 18446744073709551616 is one above the 64-bit maximum.
INSTANTIATE_TEST_SUITE_P(
    Table, ParserReports,
    ::testing::Values(
        // Levels given no further word: their help, as an error.
        ReportCase{{}, 2, "", top_help}, ReportCase{{"project"}, 2, "", project_help},
        ReportCase{{"project", "--"}, 2, "", project_help},
        // Asked-for help and version go to standard output.
        ReportCase{{"--help"}, 0, top_help, ""}, ReportCase{{"-h"}, 0, top_help, ""},
        ReportCase{{"help"}, 0, top_help, ""}, ReportCase{{"project", "help"}, 0, project_help, ""},
        ReportCase{{"help", "project"}, 0, project_help, ""}, ReportCase{{"align", "--help"}, 0, align_help, ""},
        ReportCase{{"align", "-h"}, 0, align_help, ""}, ReportCase{{"help", "align"}, 0, align_help, ""},
        ReportCase{{"set", "-h"}, 0, set_help, ""}, ReportCase{{"help", "help"}, 0, help_of_help, ""},
        ReportCase{{"--version"}, 0, "sorvel cli 0.1.0\n", ""}, ReportCase{{"-V"}, 0, "sorvel cli 0.1.0\n", ""},
        // Help is answered as soon as it is seen, before required values are checked.
        ReportCase{{"align", "--project", "p", "--help"}, 0, align_help, ""},
        ReportCase{{"align", "--project", "--help"}, 2, "",
                   usage_error("a value is required for '--project <PROJECT>' but none was supplied",
                               "sorvel cli align [OPTIONS] --project <PROJECT>")},
        ReportCase{{"align", "--help", "--bogus"}, 0, align_help, ""},
        // Version belongs to the top level only.
        ReportCase{{"project", "--version"}, 2, "",
                   usage_error("unexpected argument '--version' found", "sorvel cli project <COMMAND>")},
        ReportCase{{"export", "-V", "--project", "p"}, 2, "",
                   usage_error("unexpected argument '-V' found", export_usage)},
        // Unknown words.
        ReportCase{{"frobnicate"}, 2, "", usage_error("unrecognized subcommand 'frobnicate'", "sorvel cli <COMMAND>")},
        ReportCase{{"project", "frob"}, 2, "",
                   usage_error("unrecognized subcommand 'frob'", "sorvel cli project <COMMAND>")},
        ReportCase{{"help", "nope"}, 2, "", usage_error("unrecognized subcommand 'nope'", "sorvel cli <COMMAND>")},
        ReportCase{{"help", "export", "more"}, 2, "", usage_error("unrecognized subcommand 'more'", export_usage)},
        ReportCase{{"--bogus"}, 2, "", usage_error("unexpected argument '--bogus' found", "sorvel cli <COMMAND>")},
        ReportCase{{"project", "show", "--project", "p", "extra"}, 2, "",
                   usage_error("unexpected argument 'extra' found", "sorvel cli project show --project <PROJECT>")},
        ReportCase{{"backdrop", "schema", "--json"}, 2, "",
                   usage_error("unexpected argument '--json' found", "sorvel cli backdrop schema")},
        ReportCase{{"set", "template", "x", "--project", "p", "--bogus=1"}, 2, "",
                   "error: unexpected argument '--bogus' found\n\n  tip: to pass '--bogus' as a value, use "
                   "'-- --bogus'\n\nUsage: " +
                       set_usage + "\n\nFor more information, try '--help'.\n"},
        ReportCase{{"set", "-x"}, 2, "",
                   "error: unexpected argument '-x' found\n\n  tip: to pass '-x' as a value, use '-- -x'\n\nUsage: " +
                       set_usage + "\n\nFor more information, try '--help'.\n"},
        // A dash word is never the value of the option before it, unless it
        // reads as a negative number: then it is that value, checked as such.
        ReportCase{{"thumbnail", "--project", "p", "--out", "o", "--at", "-x"}, 2, "",
                   usage_error("unexpected argument '-x' found", thumb_usage)},
        ReportCase{{"backdrop", "search", "--query", "q", "--count", "-3"}, 2, "",
                   usage_error("invalid value '-3' for '--count <COUNT>': invalid digit found in string", search_usage)},
        ReportCase{{"export", "--project", "--out", "o"}, 2, "",
                   usage_error("a value is required for '--project <PROJECT>' but none was supplied", export_usage)},
        ReportCase{{"export", "--out", "o", "--project", "--"}, 2, "",
                   usage_error("a value is required for '--project <PROJECT>' but none was supplied", export_usage)},
        // Missing and empty values.
        ReportCase{{"project", "new", "--title"}, 2, "",
                   usage_error("a value is required for '--title <TITLE>' but none was supplied",
                               "sorvel cli project new [OPTIONS] --title <TITLE>")},
        ReportCase{{"export", "--project", "p", "--out="}, 2, "",
                   usage_error("a value is required for '--out <OUT>' but none was supplied", export_usage)},
        ReportCase{{"align", "--project", "p", "--separate"}, 2, "",
                   usage_error("a value is required for '--separate <SEPARATE>' but none was supplied\n  "
                               "[possible values: true, false]",
                               "sorvel cli align [OPTIONS] --project <PROJECT>")},
        // Values that do not read as their type.
        ReportCase{{"align", "--project", "p", "--separate", "maybe"}, 2, "",
                   usage_error("invalid value 'maybe' for '--separate <SEPARATE>'\n  [possible values: true, false]",
                               "sorvel cli align [OPTIONS] --project <PROJECT>")},
        ReportCase{{"align", "--project", "p", "--separate=True"}, 2, "",
                   usage_error("invalid value 'True' for '--separate <SEPARATE>'\n  [possible values: true, false]",
                               "sorvel cli align [OPTIONS] --project <PROJECT>")},
        ReportCase{{"backdrop", "search", "--query", "q", "--count", "abc"}, 2, "",
                   usage_error("invalid value 'abc' for '--count <COUNT>': invalid digit found in string",
                               search_usage)},
        ReportCase{{"backdrop", "search", "--query", "q", "--count", "18446744073709551616"}, 2, "",
                   usage_error("invalid value '18446744073709551616' for '--count <COUNT>': number too large to "
                               "fit in target type",
                               search_usage)},
        ReportCase{{"render-frame", "abc", "--project", "p", "--out", "o"}, 2, "",
                   usage_error("invalid value 'abc' for '<FRAME>': invalid float literal",
                               "sorvel cli render-frame [OPTIONS] --project <PROJECT> --out <OUT> <FRAME>")},
        ReportCase{{"thumbnail", "--project", "p", "--out", "o", "--at="}, 2, "",
                   usage_error("invalid value '' for '--at <AT>': cannot parse float from empty string", thumb_usage)},
        // Text goes into the library as UTF-8: other bytes are refused (paths are taken as they are).
        ReportCase{{"project", "new", "--title", "Caf\xe9"}, 2, "",
                   usage_error("invalid UTF-8 was detected in one or more arguments",
                               "sorvel cli project new [OPTIONS] --title <TITLE>")},
        ReportCase{{"project", "update", "--project", "p", "--title=\xff"}, 2, "",
                   usage_error("invalid UTF-8 was detected in one or more arguments",
                               "sorvel cli project update [OPTIONS] --project <PROJECT>")},
        ReportCase{{"set", "--project", "p", "template", "x\xc3"}, 2, "",
                   usage_error("invalid UTF-8 was detected in one or more arguments", set_usage)},
        // A flag takes no value; nothing may be given twice.
        ReportCase{{"project", "list", "--json=yes"}, 2, "",
                   usage_error("unexpected value 'yes' for '--json' found; no more were expected",
                               "sorvel cli project list [OPTIONS]")},
        ReportCase{{"project", "list", "--json", "--json"}, 2, "",
                   usage_error("the argument '--json' cannot be used multiple times", "sorvel cli project list [OPTIONS]")},
        ReportCase{{"export", "--project", "a", "--out", "o", "--project=b"}, 2, "",
                   usage_error("the argument '--project <PROJECT>' cannot be used multiple times", export_usage)},
        // Required values, options first and then positionals.
        ReportCase{{"export", "--project", "p"}, 2, "",
                   usage_error("the following required arguments were not provided:\n  --out <OUT>", export_usage)},
        ReportCase{{"set", "template"}, 2, "",
                   usage_error("the following required arguments were not provided:\n  --project <PROJECT>\n  <ID>",
                               set_usage)},
        ReportCase{{"backdrop", "config", "--project", "p"}, 2, "",
                   usage_error("the following required arguments were not provided:\n  --config <CONFIG>",
                               "sorvel cli backdrop config --project <PROJECT> --config <CONFIG>")},
        ReportCase{{"set", "--project", "p", "--", "a", "b", "--c"}, 2, "",
                   usage_error("unexpected argument '--c' found", set_usage)}));

// The usage line names the program by the file name it was invoked as,
// followed by the word that chooses the command line.
TEST(ParserUsageName, TakesTheFileNameOfTheFirstArgument) {
    // Built by hand because the program name must be chosen here; an unknown subcommand is used
    // because its error prints a usage line.
    std::istringstream in;
    std::ostringstream out, err;
    // Only "lyricvid" may remain of the path, and "cli" must appear in the usage although it is
    // not among the words given. The two false flags mark both streams as no terminal, so no
    // escapes can split the text searched for below.
    int code = cli::run({"/opt/tools/lyricvid", "project", "frob"}, cli::Streams{in, out, err, false, false});
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.str().find("Usage: lyricvid cli project <COMMAND>"), std::string::npos) << err.str();
    // Catches a program name written into the usage text instead of taken from the first argument.
    EXPECT_EQ(err.str().find("sorvel"), std::string::npos);
}

// Returns the text without its styling, so that "\x1b[31merror:\x1b[0m " becomes "error: ". It
// knows only sequences that end in "m", as colour and weight do; any other escape would take the
// text up to the next "m" with it, and one without an end takes the rest.
std::string strip_escapes(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The inner loop stops on the closing "m", not after it. The step of the outer loop then
        // passes over that letter, which is why it is not copied.
        if (s[i] == '\x1b') {
            while (i < s.size() && s[i] != 'm') ++i;
            continue;
        }
        out += s[i];
    }
    return out;
}

// Styling only where the stream is a terminal, and only as escapes around the same text.
TEST(ParserColour, StylesOnlyTheStreamThatIsATerminal) {
    // Runs one command with each stream separately marked as a terminal or not, and returns the
    // exit code and both texts. The words are taken by value, so the program name can be put in
    // front without changing the caller's list.
    auto run_with = [](std::vector<std::string> words, bool out_color, bool err_color) {
        std::istringstream in;
        std::ostringstream out, err;
        words.insert(words.begin(), "sorvel");
        int code = cli::run(words, cli::Streams{in, out, err, out_color, err_color});
        return std::tuple{code, out.str(), err.str()};
    };
    // Help goes to standard output, while only the error stream is marked as a terminal. A parser
    // that looked at the wrong flag would style this text and fail the check for escapes below.
    auto [c1, plain_out, e1] = run_with({"help", "set"}, false, true);
    // The same command with the flags swapped: now the stream that carries the text is the
    // terminal.
    auto [c2, styled_out, e2] = run_with({"help", "set"}, true, false);
    EXPECT_EQ(plain_out.find('\x1b'), std::string::npos);
    EXPECT_NE(styled_out.find("\x1b["), std::string::npos);
    // With the escapes removed both texts must agree to the byte, so styling may not change
    // padding or line breaks. Column widths therefore have to be counted without the escapes.
    EXPECT_EQ(strip_escapes(styled_out), plain_out);

    // The same pair of runs for standard error, with an unknown option so that the report goes
    // there.
    auto [c3, o3, plain_err] = run_with({"set", "--bogus"}, true, false);
    auto [c4, o4, styled_err] = run_with({"set", "--bogus"}, false, true);
    EXPECT_EQ(plain_err.find('\x1b'), std::string::npos);
    // A search from the end that is limited to position 0 can match only at the very start, so
    // this is a prefix test. The label is bold and red up to and including its colon, and the
    // reset comes before the blank.
    EXPECT_EQ(styled_err.rfind("\x1b[1m\x1b[31merror:\x1b[0m ", 0), 0u) << styled_err;
    // This text includes the tip and the usage line, so their styling is held to the same rule.
    EXPECT_EQ(strip_escapes(styled_err), plain_err);
}

}  // namespace
