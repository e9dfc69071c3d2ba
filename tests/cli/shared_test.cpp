// The handlers' shared helpers: data directory, store, project lookup, kinds,
// presets and the printed JSON layout.
#include <pwd.h>
#include <unistd.h>

#include <map>

#include <gtest/gtest.h>

#include "cli/shared.h"
#include "cli_test_support.h"

namespace {

using cli_test::ScopedEnv;
using cli_test::TempDir;

// The made-up identifier differs from the one built into the program, so an expected path below
// can only come from the text passed in, not from the built-in configuration.
constexpr std::string_view config = R"({"identifier": "app.example.test"})";

// Stands in for the process environment. The map is captured by value, so the returned lookup
// stays valid after the argument is gone. A name missing from the map gives nullopt, while a name
// mapped to "" gives an empty string; app_data_dir treats the two differently.
cli::EnvLookup env_of(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// HOME is present in every round, yet even an empty store variable wins over it: being set is what
// counts, not having text. The value is neither made absolute nor extended with the identifier, so
// "relative/dir" comes back as "relative/dir".
TEST(AppDataDir, StoreDirVariableIsTakenUnchanged) {
    for (std::string dir : {"/srv/lib", "relative/dir", ""}) {
        auto got = cli::app_data_dir(env_of({{"BRUMEL_STORE_DIR", dir}, {"HOME", "/home/u"}}), config);
        ASSERT_TRUE(got) << got.error().message();
        EXPECT_EQ(got->string(), dir);
    }
}

TEST(AppDataDir, OtherwiseTheXdgDataDirectoryWithTheIdentifier) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    // The identifier is joined to XDG_DATA_HOME when that is absolute, otherwise to .local/share
    // under the home directory: "/data" gives "/data/app.example.test", while "rel" falls back to
    // the HOME path. The case with an empty environment works out its expected path from the
    // account running the test, which therefore needs an entry in the password database.
    const std::vector<Case> cases = {
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/app.example.test"},
        {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/data"}}, "/data/app.example.test"},
        // A relative XDG_DATA_HOME is not a valid base directory.
        {{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "rel"}}, "/home/u/.local/share/app.example.test"},
        // Without HOME, the account's home from the password database (the editor's rule too).
        {{}, std::string(::getpwuid(::getuid())->pw_dir) + "/.local/share/app.example.test"},
        // A store directory that is not UTF-8 is passed over.
        {{{"HOME", "/home/u"}, {"BRUMEL_STORE_DIR", "/tmp/\xff"}}, "/home/u/.local/share/app.example.test"},
    };
    for (const auto& c : cases) {
        auto got = cli::app_data_dir(env_of(c.env), config);
        ASSERT_TRUE(got) << got.error().message();
        EXPECT_EQ(got->string(), c.expected);
    }
}

TEST(AppDataDir, BuiltInConfigurationMustNameAnIdentifier) {
    auto env = env_of({{"HOME", "/home/u"}});
    // Only the start of the message is compared, because what follows is the JSON parser's own
    // wording.
    auto bad = cli::app_data_dir(env, "{not json");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message().rfind("reading the built-in application configuration: ", 0), 0u)
        << bad.error().message();
    // All three texts parse as JSON but give no identifier text: the key is absent, its value is a
    // number, or the top level is an array. They share one message, distinct from the parse
    // failure above.
    for (std::string_view text : {R"({"productName": "Sorvel"})", R"({"identifier": 7})", "[]"}) {
        auto missing = cli::app_data_dir(env, text);
        ASSERT_FALSE(missing) << text;
        EXPECT_EQ(missing.error().message(), "the built-in application configuration has no \"identifier\" text");
    }
    // The variable skips both checks.
    EXPECT_TRUE(cli::app_data_dir(env_of({{"BRUMEL_STORE_DIR", "/x"}}), "{not json"));
}

// The process environment and the configuration built into the program.
TEST(AppDataDir, DefaultsToTheBuiltInIdentifier) {
    // The store variable takes precedence over XDG_DATA_HOME, so one set in the developer's shell
    // would decide the result if it were left in place.
    ScopedEnv unset("BRUMEL_STORE_DIR", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
    auto real = cli::app_data_dir();
    ASSERT_TRUE(real) << real.error().message();
    // Pins the real identifier. Changing it in the built-in configuration would make the program
    // look for existing libraries in another directory.
    EXPECT_EQ(real->string(), "/xdg/app.sorvel.editor");
}

TEST(OpenStore, CreatesTheLibraryUnderTheDataDirectory) {
    TempDir tmp;
    // The "data" directory is not created beforehand, so open_store has to make the missing parent
    // as well as the folders under it.
    ScopedEnv env("BRUMEL_STORE_DIR", (tmp / "data").string());
    auto store = cli::open_store();
    ASSERT_TRUE(store) << store.error().message();
    for (auto sub : {"store", "store/assets", "store/exports"})
        EXPECT_TRUE(std::filesystem::is_directory(tmp / "data" / sub)) << sub;
    EXPECT_TRUE(std::filesystem::exists(tmp / "data/store/projects.db"));
}

TEST(OpenStore, EmptyDirectoryMeansTheWorkingDirectory) {
    TempDir tmp;
    // The working directory belongs to the whole process, so it is put back before the test ends
    // and the temporary directory goes away. The check inside the block is an EXPECT, not an
    // ASSERT, because an early return would leave later tests in the wrong directory.
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
    {
        ScopedEnv env("BRUMEL_STORE_DIR", "");
        auto store = cli::open_store();
        EXPECT_TRUE(store) << store.error().message();
    }
    std::filesystem::current_path(old);
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "store/assets"));
}

TEST(OpenStore, FailureNamesTheStoreDirectory) {
    TempDir tmp;
    // A regular file stands where the data directory should be. No directory can be created
    // beneath it, whatever rights the user running the tests has.
    cli_test::write_file(tmp / "file", "x");
    ScopedEnv env("BRUMEL_STORE_DIR", (tmp / "file").string());
    auto store = cli::open_store();
    ASSERT_FALSE(store);
    std::string prefix = "opening store at " + (tmp / "file/store").string() + ": ";
    EXPECT_EQ(store.error().message().rfind(prefix, 0), 0u) << store.error().message();
    // The text after the prefix is the underlying reason, so the test asks only that there is
    // some. The single link in the chain shows that the place and the reason are told in one
    // message.
    EXPECT_GT(store.error().message().size(), prefix.size());
    EXPECT_EQ(store.error().chain().size(), 1u);
}

TEST(LoadProject, UnknownIdIsNamedAsTyped) {
    TempDir tmp;
    ScopedEnv env("BRUMEL_STORE_DIR", tmp.path().string());
    auto store = cli::open_store();
    ASSERT_TRUE(store);
    auto none = cli::load_project(*store, "");
    ASSERT_FALSE(none);
    // The two spaces are intended: the empty id is printed between them exactly as typed.
    EXPECT_EQ(none.error().message(), "project  not found (try `sorvel cli project list`)");
    auto p = model::Project::empty("abc");
    ASSERT_TRUE(store->save_project(p));
    auto found = cli::load_project(*store, "abc");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, "abc");
    // Ids are compared with regard to case, so the project saved as "abc" is not found as "ABC".
    EXPECT_FALSE(cli::load_project(*store, "ABC"));
}

TEST(ParseKind, AcceptsTheSpellingsExactly) {
    // Nine spellings fold into three canonical kinds; "hud" and the hyphenated forms all become
    // "timevisual".
    const std::vector<std::pair<std::string, std::string>> ok = {
        {"template", "template"},       {"templates", "template"},       {"background", "background"},
        {"backgrounds", "background"},  {"timevisual", "timevisual"},    {"timevisuals", "timevisual"},
        {"time-visual", "timevisual"},  {"time-visuals", "timevisual"},  {"hud", "timevisual"},
    };
    for (const auto& [typed, canonical] : ok) {
        auto k = cli::parse_kind(typed);
        ASSERT_TRUE(k) << typed;
        EXPECT_EQ(*k, canonical);
    }
    // Nothing is trimmed or lowercased, and "hud" has no plural form. The message quotes the input
    // unchanged, so a stray space shows between the backquotes.
    for (std::string bad : {"Template", " template", "template ", "huds", ""}) {
        auto k = cli::parse_kind(bad);
        ASSERT_FALSE(k) << bad;
        EXPECT_EQ(k.error().message(), "unknown kind `" + bad + "` (valid: template, background, timevisual)");
    }
}

TEST(ResolutionPreset, ThreeNamesExactly) {
    using P = std::pair<std::uint32_t, std::uint32_t>;
    // The pair is width first, then height; swapping them would turn landscape into vertical
    // without any error.
    EXPECT_EQ(*cli::resolution_preset("landscape"), (P{1920, 1080}));
    EXPECT_EQ(*cli::resolution_preset("vertical"), (P{1080, 1920}));
    EXPECT_EQ(*cli::resolution_preset("square"), (P{1080, 1080}));
    auto bad = cli::resolution_preset("Landscape");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message(), "unknown resolution `Landscape` (valid: landscape, vertical, square)");
}

// The commands add the final newline themselves when they print, so one added by to_json would
// appear twice in their output.
TEST(ToJson, IndentedRecordsWithoutFinalNewline) {
    auto text = cli::to_json(model::Project::empty("p1"));
    EXPECT_EQ(text.rfind("{\n  \"version\": ", 0), 0u) << text;
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(cli::to_json(std::vector<model::LyricLine>{}), "[]");
    model::LyricLine line{"l1", "hi", model::LineKind::Chorus, 1.5, std::nullopt};
    auto lines = cli::to_json(std::vector<model::LyricLine>{line});
    // A match at position 0 means the text starts with this prefix. It pins the order of the first
    // three keys and the lowercase name of the kind, and leaves later fields free to change.
    EXPECT_EQ(lines.rfind("[\n  {\n    \"id\": \"l1\",\n    \"text\": \"hi\",\n    \"kind\": \"chorus\",", 0), 0u)
        << lines;
    // A summary has only three fields, so its whole layout is compared, down to the indentation
    // and the time as a bare number.
    EXPECT_EQ(cli::to_json(std::vector<store::ProjectSummary>{{"a", "T", 5}}),
              "[\n  {\n    \"id\": \"a\",\n    \"title\": \"T\",\n    \"updatedAt\": 5\n  }\n]");
}

}  // namespace
