// The typed records the parser builds: defaults, value syntax, positions.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/arg_parser.h"
#include "cli/build_cli.h"
#include "cli/value_text.h"

namespace {

// Checks which typed records come out of a command line and how number texts are read. parse_ok
// puts the program name in front of the words, parses them against the command tree and builds the
// command; leaf then takes the wanted record out of the nested variants. Both record a failure and
// return a default record instead of stopping, so later checks in the same test may fail as a
// consequence. The last tests call the number readers and build_cli directly, to reach texts and
// incomplete matches without a command line.
cli::Cmd parse_ok(std::vector<std::string> words) {
    words.insert(words.begin(), "sorvel");
    auto outcome = cli::parse_command_line(cli::command_tree(), words);
    // The outcome holds either a report or matches. The report must be ruled out first, since
    // std::get below throws when the other one is held.
    if (auto* r = std::get_if<cli::Report>(&outcome)) {
        ADD_FAILURE() << "usage error: " << r->text.plain();
        // ADD_FAILURE does not leave the function, so some command has to be returned. A test that
        // wanted another command then also reports "other command".
        return cli::SetArgs{};
    }
    // Building is a second step that can fail by itself, even after the words have parsed.
    auto built = cli::build_cli(std::get<cli::Matches>(outcome));
    if (!built) {
        ADD_FAILURE() << built.error();
        return cli::SetArgs{};
    }
    return built->cmd;
}

// Group is the command's alternative in Cmd and Leaf the subcommand's alternative within Group. A
// command without subcommands is asked for by naming its record twice, as in leaf<cli::SetArgs,
// cli::SetArgs>.
template <class Group, class Leaf>
Leaf leaf(const cli::Cmd& cmd) {
    const auto* group = std::get_if<Group>(&cmd);
    if (!group) {
        ADD_FAILURE() << "other command";
        return Leaf{};
    }
    // The choice must be made at compile time: when both types are the same, the group is a plain
    // record and std::get_if on it would not compile.
    if constexpr (std::is_same_v<Group, Leaf>) {
        return *group;
    } else {
        const auto* l = std::get_if<Leaf>(group);
        if (!l) {
            ADD_FAILURE() << "other subcommand";
            return Leaf{};
        }
        return *l;
    }
}

// For a new project the title is plain text, for an update it is optional. The update must keep
// "given as empty" apart from "not given", so the test looks at presence first and then at the
// text.
TEST(ParserValues, EmptyTextIsAValueNotAMissingOption) {
    auto n = leaf<cli::ProjectCmd, cli::ProjectNewArgs>(parse_ok({"project", "new", "--title="}));
    EXPECT_EQ(n.title, "");
    EXPECT_FALSE(n.audio);
    EXPECT_FALSE(n.json);
    auto u = leaf<cli::ProjectCmd, cli::ProjectUpdateArgs>(parse_ok({"project", "update", "--project", "p", "--title="}));
    ASSERT_TRUE(u.title);
    EXPECT_EQ(*u.title, "");
    EXPECT_FALSE(u.bpm);
    EXPECT_FALSE(u.resolution);
}

// The byte \xe9 before a dot is not valid UTF-8. A path keeps it unchanged, whereas the same byte
// in a title is a usage error.
TEST(ParserValues, PathsInAnyEncodingAreTakenAsTheyAre) {
    auto n = leaf<cli::ProjectCmd, cli::ProjectNewArgs>(parse_ok({"project", "new", "--title=t", "--audio=caf\xe9.mp3"}));
    EXPECT_EQ(n.audio, "caf\xe9.mp3");
}

// Only the first "=" separates name and value, so "--project=a=b" gives "a=b". The tempo 128.5 has
// an exact binary form, which makes the plain comparison sound.
TEST(ParserValues, OptionsTakeTheirValueJoinedOrAsTheNextWord) {
    auto u = leaf<cli::ProjectCmd, cli::ProjectUpdateArgs>(
        parse_ok({"project", "update", "--project=a=b", "--bpm", "128.5", "--resolution=square"}));
    EXPECT_EQ(u.project, "a=b");
    EXPECT_EQ(u.bpm, 128.5f);
    EXPECT_EQ(u.resolution, "square");
}

// The positionals are filled in the order they appear, wherever the options stand: the first is
// the kind, the second the id.
TEST(ParserValues, PositionalsStandAnywhereAmongOptions) {
    for (auto words : std::vector<std::vector<std::string>>{{"set", "template", "x", "--project", "p"},
                                                            {"set", "--project", "p", "template", "x"},
                                                            {"set", "template", "--project", "p", "x"}}) {
        auto s = leaf<cli::SetArgs, cli::SetArgs>(parse_ok(words));
        EXPECT_EQ(s.kind, "template");
        EXPECT_EQ(s.id, "x");
        EXPECT_EQ(s.project, "p");
        EXPECT_FALSE(s.config);
    }
    // After "--" every word is positional, dashes included.
    auto s = leaf<cli::SetArgs, cli::SetArgs>(parse_ok({"set", "--project", "p", "--", "--odd", "-1"}));
    EXPECT_EQ(s.kind, "--odd");
    EXPECT_EQ(s.id, "-1");
    // A lone dash is a value.
    auto show = leaf<cli::ComponentsCmd, cli::ComponentsShowArgs>(parse_ok({"components", "show", "-", "x"}));
    EXPECT_EQ(show.kind, "-");
}

// Separation is on by default and takes a value, so turning it off needs the word "false" after
// the option.
TEST(ParserValues, DefaultsFillWhatIsNotGiven) {
    auto a = leaf<cli::AlignArgs, cli::AlignArgs>(parse_ok({"align", "--project", "p"}));
    EXPECT_TRUE(a.separate);
    EXPECT_EQ(a.language, "");
    EXPECT_EQ(a.device, "");
    auto off = leaf<cli::AlignArgs, cli::AlignArgs>(parse_ok({"align", "--project", "p", "--separate", "false"}));
    EXPECT_FALSE(off.separate);

    auto e = leaf<cli::ExportArgs, cli::ExportArgs>(parse_ok({"export", "--project", "p", "--out", "o.mp4"}));
    EXPECT_EQ(e.codec, "h264");
    EXPECT_EQ(e.quality, "medium");
    EXPECT_FALSE(e.start_line || e.end_line || e.resolution);
    // Word lists in help texts belong to the handlers.
    auto vp9 = leaf<cli::ExportArgs, cli::ExportArgs>(
        parse_ok({"export", "--project", "p", "--out", "o", "--codec", "vp9"}));
    EXPECT_EQ(vp9.codec, "vp9");

    auto s = leaf<cli::BackdropCmd, cli::BackdropSearchArgs>(parse_ok({"backdrop", "search", "--query", "rain"}));
    EXPECT_EQ(s.count, 8u);
    EXPECT_FALSE(s.orientation);
    EXPECT_FALSE(s.project);
    // The parser sets no range on the count: 0 and 99 arrive as given. A leading plus is accepted,
    // and std::stoull reads it too, so it can supply the expected number.
    for (std::string count : {"0", "99", "+7"}) {
        auto c = leaf<cli::BackdropCmd, cli::BackdropSearchArgs>(
            parse_ok({"backdrop", "search", "--query", "q", "--count", count}));
        EXPECT_EQ(c.count, std::stoull(count));
    }
    EXPECT_TRUE(std::holds_alternative<cli::BackdropSchemaArgs>(
        std::get<cli::BackdropCmd>(parse_ok({"backdrop", "schema"}))));
}

// --seconds is a flag and takes no value, so the 70.5 after it is the positional frame.
TEST(ParserValues, NumbersReadAsTheirTypes) {
    auto r = leaf<cli::RenderFrameArgs, cli::RenderFrameArgs>(
        parse_ok({"render-frame", "--seconds", "70.5", "--project", "p", "--out", "f.png"}));
    EXPECT_EQ(r.frame, 70.5);
    EXPECT_TRUE(r.seconds);
    auto hundred = leaf<cli::RenderFrameArgs, cli::RenderFrameArgs>(
        parse_ok({"render-frame", "1e2", "--project", "p", "--out", "f.png"}));
    EXPECT_EQ(hundred.frame, 100.0);
    auto nan = leaf<cli::RenderFrameArgs, cli::RenderFrameArgs>(
        parse_ok({"render-frame", "nan", "--project", "p", "--out", "f.png"}));
    // NaN is unequal even to itself, so it needs isnan in place of a comparison.
    EXPECT_TRUE(std::isnan(nan.frame));
    auto t = leaf<cli::ThumbnailArgs, cli::ThumbnailArgs>(
        parse_ok({"thumbnail", "--project", "p", "--out", "t.png", "--at=-1"}));
    EXPECT_EQ(t.at, -1.0);
    // A negative number after an option that takes a value is that value.
    auto negative = leaf<cli::ThumbnailArgs, cli::ThumbnailArgs>(
        parse_ok({"thumbnail", "--project", "p", "--at", "-1.5", "--out", "t.png"}));
    EXPECT_EQ(negative.at, -1.5);
    auto title = leaf<cli::ProjectCmd, cli::ProjectUpdateArgs>(
        parse_ok({"project", "update", "--project", "p", "--title", "-3"}));
    // The option decides the type: the same kind of word that is a number for --at stays text for
    // a title.
    EXPECT_EQ(title.title, "-3");
}

// The value counts only when ok is true; refused texts carry a 0 as filler.
struct FloatCase {
    std::string text;
    bool ok;
    double value;
};

// The whole text must be a number, so blanks at either end and trailing characters are refused, as
// are "0x10" and "nan(1)", which strtod would accept. Values out of range are no error: "1e999"
// becomes infinity and "1e-999" zero.
TEST(ValueText, FloatSyntax) {
    const std::vector<FloatCase> cases = {
        {"1", true, 1},        {"1.", true, 1},         {".5", true, 0.5},     {"-2.5e1", true, -25},
        {"1e3", true, 1000},   {"1E-2", true, 0.01},    {"+4", true, 4},       {"inf", true, INFINITY},
        {"-Infinity", true, -INFINITY}, {"1e999", true, INFINITY}, {"1e-999", true, 0},
        {"", false, 0},        {".", false, 0},         {"e5", false, 0},      {"1e", false, 0},
        {"1e+", false, 0},     {" 1", false, 0},        {"1 ", false, 0},      {"0x10", false, 0},
        {"1,5", false, 0},     {"nan(1)", false, 0},    {"infin", false, 0},   {"--1", false, 0},
    };
    for (const auto& c : cases) {
        auto v = cli::read_f64(c.text);
        EXPECT_EQ(v.has_value(), c.ok) << "'" << c.text << "'";
        if (v && c.ok) {
            EXPECT_EQ(*v, c.value) << c.text;
        }
        if (!v) {
            EXPECT_EQ(v.error(), c.text.empty() ? "cannot parse float from empty string" : "invalid float literal");
        }
    }
    // Kept out of the table, whose equality check NaN could never pass.
    EXPECT_TRUE(std::isnan(*cli::read_f64("NaN")));
    EXPECT_TRUE(std::isnan(*cli::read_f32("nAn")));
    EXPECT_EQ(*cli::read_f32("0.1"), 0.1f);  // rounded once, straight to single precision
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the single-precision
    // reader gives infinity.
    EXPECT_EQ(*cli::read_f32("1e39"), INFINITY);
}

// The first text is the largest 64-bit value, 2^64 - 1; one more must be refused, not wrapped to
// 0.
TEST(ValueText, UnsignedSyntax) {
    EXPECT_EQ(*cli::read_u64("18446744073709551615"), 18446744073709551615u);
    EXPECT_EQ(*cli::read_u64("+0"), 0u);
    EXPECT_EQ(*cli::read_u64("007"), 7u);
    EXPECT_EQ(cli::read_u64("18446744073709551616").error(), "number too large to fit in target type");
    // Overflow is reported before the bad "x": the twenty nines pass the limit before that
    // character is reached.
    EXPECT_EQ(cli::read_u64("99999999999999999999x").error(), "number too large to fit in target type");
    // A minus is refused even where the value would be 0.
    EXPECT_EQ(cli::read_u64("-0").error(), "invalid digit found in string");
    EXPECT_EQ(cli::read_u64("+").error(), "invalid digit found in string");
    EXPECT_EQ(cli::read_u64("1.0").error(), "invalid digit found in string");
    EXPECT_EQ(cli::read_u64("").error(), "cannot parse integer from empty string");
}

// Matches the parser cannot produce still fail with the usage texts.
TEST(BuildCli, ReportsIncompleteMatches) {
    // One object is filled step by step, so each check depends on the assignments before it: no
    // path, a group alone, an unknown subcommand, a known one without its value, and at last a
    // complete one.
    cli::Matches m;
    EXPECT_EQ(cli::build_cli(m).error(), "a subcommand is required but one was not provided");
    m.path = {"project"};
    EXPECT_EQ(cli::build_cli(m).error(), "a subcommand is required but one was not provided");
    m.path = {"project", "frob"};
    EXPECT_EQ(cli::build_cli(m).error(), "the subcommand 'frob' wasn't recognized");
    m.path = {"project", "show"};
    EXPECT_EQ(cli::build_cli(m).error(), "the following required argument was not provided: project");
    // Values are stored under the option name without its dashes.
    m.values["project"] = std::string("p");
    ASSERT_TRUE(cli::build_cli(m).has_value());
}

}  // namespace
