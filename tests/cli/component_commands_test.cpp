// components list | show and set, against the compiled-in registry.
#include <regex>

#include <gtest/gtest.h>

#include "cli/shared.h"
#include "cli_test_support.h"
#include "component/info.h"
#include "component/registry.h"
#include "json/reader.h"
#include "json/writer.h"

namespace {

using cli_test::run_cli;

// Checks the components and set commands against the registry they read, building the expected
// text and JSON from it, so that a change in the registered components rarely needs a change here.
// The list tests format what families returns and compare it with the whole output. The set tests
// pick a real component, run the command over a temporary library and read the project back, or
// check that a refused command left it alone.
struct FamilyRow {
    std::string kind;
    std::vector<component::ComponentInfo> list;
};

// The order here is the order of kinds the table must print. The names are the ones the commands
// print, whichever spelling of the kind was typed.
std::vector<FamilyRow> families() {
    return {{"template", component::list_templates()},
            {"background", component::list_backgrounds()},
            {"timevisual", component::list_time_visuals()}};
}

// Two spaces part the columns and one space parts the tags; a component without tags ends in "[]".
std::string row(const std::string& kind, const component::ComponentInfo& c) {
    std::string tags;
    for (const auto& t : c.meta.tags) tags += (tags.empty() ? "" : " ") + t;
    return kind + "  " + c.meta.id + "  " + c.meta.name + "  [" + tags + "]\n";
}

TEST(ComponentsList, TableInKindThenRegistryOrder) {
    std::string expected;
    for (const auto& f : families())
        for (const auto& c : f.list) expected += row(f.kind, c);
    auto o = run_cli({"components", "list"});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, expected);

    // "hud" is another spelling of the kind, and the rows still say "timevisual".
    auto hud = run_cli({"components", "list", "--kind", "hud"});
    std::string visuals;
    for (const auto& c : component::list_time_visuals()) visuals += row("timevisual", c);
    EXPECT_EQ(hud.out, visuals);
    // With no time visuals, two empty texts would compare equal and prove nothing.
    ASSERT_FALSE(visuals.empty());

    // Kind names are matched with their case.
    auto bad = run_cli({"components", "list", "--kind", "Template"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err, "error: unknown kind `Template` (valid: template, background, timevisual)\n");
}

TEST(ComponentsList, JsonIsOneCompactObjectWithSortedKeys) {
    auto o = run_cli({"components", "list", "--json"});
    ASSERT_EQ(o.code, 0);
    // The first line break is also the last character, so there is just one line.
    ASSERT_EQ(o.out.find('\n'), o.out.size() - 1) << "one line";
    // The keys are sorted, so background comes first here although the table starts with template.
    EXPECT_EQ(o.out.rfind("{\"background\":[", 0), 0u) << o.out.substr(0, 80);
    nlohmann::json expected = nlohmann::json::object();
    for (const auto& f : families()) expected[f.kind] = f.list;
    EXPECT_EQ(o.out, json::dump(expected) + "\n");

    // The plural is accepted too, and the key in the output is again "timevisual".
    auto t = run_cli({"components", "list", "--kind", "timevisuals", "--json"});
    auto parsed = json::parse(t.out);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 1u);
    EXPECT_TRUE(parsed->contains("timevisual"));
    // Free JSON values: a component's members in byte order.
    EXPECT_EQ(t.out.rfind("{\"timevisual\":[{\"defaultConfig\":", 0), 0u) << t.out;
}

TEST(ComponentsShow, PrintsTheRecordInItsOwnOrder) {
    const auto visuals = component::list_time_visuals();
    // Guards the call to front below, which needs at least one element.
    ASSERT_FALSE(visuals.empty());
    const auto& first = visuals.front();
    auto o = run_cli({"components", "show", "time-visual", first.meta.id});
    EXPECT_EQ(o.code, 0) << o.err;
    // The record keeps its own order, with meta first, whereas the same component in the JSON list
    // starts with defaultConfig.
    EXPECT_EQ(o.out, component::to_json_text(first, json::Layout::Indented) + "\n");
    EXPECT_EQ(o.out.rfind("{\n  \"meta\": {", 0), 0u);

    auto other = run_cli({"components", "show", "template", "ember-glow"});
    EXPECT_EQ(other.code, 1);
    EXPECT_EQ(other.err, "error: no template with id `ember-glow`\n");
    // The leading space is not trimmed, so the kind is unknown, and the message repeats it as
    // typed.
    auto kind = run_cli({"components", "show", " template", "x"});
    EXPECT_EQ(kind.err, "error: unknown kind ` template` (valid: template, background, timevisual)\n");
}

class SetCommand : public ::testing::Test {
protected:
    // Declared before env, whose initializer takes its path.
    cli_test::TempDir tmp;
    cli_test::ScopedEnv env{"BRUMEL_STORE_DIR", tmp.path().string()};

    std::string create() {
        auto o = run_cli({"project", "new", "--title", "T"});
        EXPECT_EQ(o.code, 0);
        return cli_test::created_project_id(o.out);
    }
    model::Project stored(const std::string& id) {
        auto store = cli::open_store();
        auto p = cli::load_project(*store, id);
        EXPECT_TRUE(p);
        return p ? *p : model::Project{};
    }
    // Some component of any family with its kind; one with a slider when there is one.
    std::pair<std::string, component::ComponentInfo> pick() {
        // Remembers the first component met as the fallback, while the loops go on looking for one
        // with a slider, which lets the invalid-configuration test try a value out of range. At
        // least one family must have a component, because the fallback is dereferenced at the end.
        std::optional<std::pair<std::string, component::ComponentInfo>> any;
        for (const auto& f : families())
            for (const auto& c : f.list) {
                if (!any) any = {f.kind, c};
                for (const auto& field : c.schema.fields)
                    if (field.control == schema::ControlKind::Slider) return {f.kind, c};
            }
        return *any;
    }
};

TEST_F(SetCommand, StoresTheCompleteDefaultConfiguration) {
    auto id = create();
    auto [kind, c] = pick();
    // No --config is given, so what gets stored must be the component's whole default
    // configuration.
    auto o = run_cli({"set", kind, c.meta.id, "--project", id});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "set " + kind + " = " + c.meta.id + " on " + id + "\n");
    auto p = stored(id);
    // A fresh project is the reference for the families that set must not touch.
    auto before = model::Project::empty(id);
    // Only the branch for the picked kind runs, so which fields are compared depends on the
    // registry.
    if (kind == "template") {
        EXPECT_EQ(p.template_id, c.meta.id);
        EXPECT_EQ(p.template_config, c.default_config);
    } else if (kind == "background") {
        EXPECT_EQ(p.background_id, c.meta.id);
        EXPECT_EQ(p.background_config, c.default_config);
    } else {
        EXPECT_EQ(p.time_visual_id, c.meta.id);
        EXPECT_EQ(p.time_visual_config, c.default_config);
        // The other families stay as they were.
        EXPECT_EQ(p.template_id, before.template_id);
        EXPECT_EQ(p.background_config, before.background_config);
    }
}

TEST_F(SetCommand, InvalidConfigurationListsEveryProblemAndChangesNothing) {
    auto id = create();
    auto [kind, c] = pick();
    // Two unknown fields give two problems for any component. If a slider with a maximum exists,
    // one of them is swapped for a value 1000 above that maximum, so that an unknown field and a
    // range error are reported together.
    nlohmann::json config = {{"zzNotAField", 1}, {"zzAlsoNot", true}};
    for (const auto& field : c.schema.fields)
        if (field.control == schema::ControlKind::Slider && field.max) {
            config = {{"zzNotAField", 1}, {field.key, *field.max + 1000}};
            break;
        }
    // The expected wording comes from the schema itself, so the test pins that the command prints
    // each problem, in the order validate gives them.
    auto problems = c.schema.validate(config).error();
    // Fatal on failure, because both entries are indexed below.
    ASSERT_EQ(problems.size(), 2u);
    auto before = stored(id);
    auto o = run_cli({"set", kind, c.meta.id, "--project", id, "--config", json::dump(config)});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "error: invalid config for " + kind + " `" + c.meta.id + "`:\n  - " + problems[0] + "\n  - " +
                         problems[1] + "\n(see `sorvel cli components show " + kind + " " + c.meta.id +
                         "` for the schema)\n");
    EXPECT_EQ(o.out, "");
    // Compares the whole project, not only the configuration.
    EXPECT_EQ(stored(id), before);
}

TEST_F(SetCommand, ChecksComeBeforeTheLibrary) {
    auto [kind, c] = pick();
    struct Case {
        std::vector<std::string> words;
        std::string error;
    };
    // Every case names a project that does not exist, so an error about anything else shows that
    // its check ran before the project was looked up. The last case has a valid kind, id and
    // configuration and so reaches the library. It must stay last: the cases share one folder, and
    // the store it creates would still be there for any case after it.
    const std::vector<Case> cases = {
        {{"set", kind, c.meta.id, "--project", "nope", "--config", "{oops"},
         "--config is not valid JSON: key must be a string at line 1 column 2"},
        {{"set", kind, c.meta.id, "--project", "nope", "--config", "[]"},
         "invalid config for " + kind + " `" + c.meta.id + "`:\n  - config must be a JSON object\n(see `sorvel cli "
         "components show " + kind + " " + c.meta.id + "` for the schema)"},
        {{"set", kind, "no-such-id", "--project", "nope"},
         "no " + kind + " with id `no-such-id` (see `components list`)"},
        {{"set", "widgets", c.meta.id, "--project", "nope"},
         "unknown kind `widgets` (valid: template, background, timevisual)"},
        {{"set", kind, c.meta.id, "--project", "nope", "--config", "{}"},
         "project nope not found (try `sorvel cli project list`)"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto o = run_cli(cases[i].words);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, "error: " + cases[i].error + "\n");
        // Only the last case gets as far as opening the library.
        EXPECT_EQ(std::filesystem::exists(tmp / "store"), i + 1 == cases.size()) << i;
    }
}

}  // namespace
