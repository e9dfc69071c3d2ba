// The shared sweep over every registered component: degenerate canvas sizes,
// frames and clocks, default and extreme configurations (resolved through the
// schema, as the composition does) and, for templates, lines of every shape.
// Each draw must return, record only finite numbers, balance its layers, draw
// nothing on a canvas without area and draw the same commands twice.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "component/registry.h"
#include "engine/composition.h"
#include "contexts.h"
#include "members.h"
#include "scene_checks.h"
#include "text/font_ctx.h"

namespace {

using component::testing::Clock;
using component::testing::first_non_finite;
using component::testing::layers_balanced;

using component::testing::Member;

struct Size {
    std::uint32_t width, height;
};
// The last three have no area, which makes check_once() expect an empty scene.
constexpr Size kSizes[] = {{1920, 1080}, {1080, 1920}, {1, 1}, {0, 0}, {0, 1080}, {1920, 0}};
constexpr Size kMainSizes[] = {{1920, 1080}, {1080, 1920}};

// Ordinary, fps 0 (beats collapse to 0 frames) and an absurd tempo (a tiny beat).
constexpr Clock kClocks[] = {{30, 120, 300}, {0, 120, 1}, {30, 1e9f, 300}};

// 4294967295, where adding even one frame in 32 bits wraps to 0.
constexpr std::uint32_t kHuge = std::numeric_limits<std::uint32_t>::max();
// 0, 1, the middle of the first beat at 30 fps and 120 bpm, and the last frame there is.
constexpr std::uint32_t kFrames[] = {0, 1, 7, kHuge};
constexpr std::uint32_t kContentFrames[] = {0, 7, kHuge};

struct NamedConfig {
    std::string name;
    nlohmann::json config;
};

// Defaults, an empty stored object, and every field pushed to one end: sliders
// at their bounds, toggles both ways, selects' first and last option, colour
// and text fields empty or unreadable.
std::vector<NamedConfig> configs(const schema::ConfigSchema& s) {
    // Both hold only the keys set below; a field left out is for resolve() to deal with.
    nlohmann::json low = nlohmann::json::object(), high = nlohmann::json::object();
    for (const auto& f : s.fields) {
        switch (f.control) {
            case schema::ControlKind::Slider:
                // A bound is optional. Without one the key stays out of that object.
                if (f.min) low[f.key] = *f.min;
                if (f.max) high[f.key] = *f.max;
                break;
            case schema::ControlKind::Toggle:
                low[f.key] = false;
                high[f.key] = true;
                break;
            case schema::ControlKind::Select:
                // front() and back() need at least one option. With exactly one, low and high get
                // the same value.
                if (f.options && !f.options->empty()) {
                    low[f.key] = f.options->front().value;
                    high[f.key] = f.options->back().value;
                }
                break;
            case schema::ControlKind::Color:
            case schema::ControlKind::Text:
                low[f.key] = "";
                high[f.key] = "#zz not a colour, but a rather long text all the same";
                break;
        }
    }
    // The order matters: the test at the end of the file reads low as index 2 and high as index 3.
    // The defaults are passed on as the schema gives them, while the other three go through
    // resolve().
    return {{"defaults", s.default_config()},
            {"empty", s.resolve(nlohmann::json::object())},
            {"low", s.resolve(low)},
            {"high", s.resolve(high)}};
}

// Three kinds times three texts give nine lines, grouped by kind. Index 4 is therefore the verse
// "Hold on", which sweep_template() picks by number; a change to the order or to the texts moves
// it.
std::vector<model::TimedLine> lines() {
    const char* texts[] = {
        "",
        "Hold on",
        "Every time the city lights come up I remember how we ran through Ünïcödé streets, "
        "supercalifragilisticexpialidociouslyunbreakablewordthatmustwrapsomehow, 東京の夜 and back again",
    };
    std::vector<model::TimedLine> out;
    for (auto kind : {model::LineKind::Section, model::LineKind::Verse, model::LineKind::Adlib})
        for (const char* t : texts) out.push_back({"line", t, 0, 90, kind});
    return out;
}

// GoogleTest builds a new fixture for each test, so every member starts with its own font context
// and a failure count of 0.
class ComponentSweep : public ::testing::TestWithParam<Member> {
protected:
    text::FontCtx fonts;
    int failing_cases_ = 0;

    // Draws twice into fresh scenes and checks both. After a few failing
    // cases the rest are skipped: one fault tends to fail hundreds of them.
    template <class Draw>
    void check(const std::string& where, std::uint32_t width, std::uint32_t height, Draw&& draw) {
        // The fifth failing case is the last one drawn; later calls return before drawing.
        if (failing_cases_ >= 5) return;
        const ::testing::ScopedTrace trace(__FILE__, __LINE__, where);
        // Compares the number of recorded results before and after the case. A plain "has failed"
        // flag would stay set after the first failure and count every later case as failing. A
        // case with several failed expectations still counts once.
        const int before = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        check_once(width, height, draw);
        if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() != before)
            ++failing_cases_;
    }

    template <class Draw>
    void check_once(std::uint32_t width, std::uint32_t height, Draw& draw) {
        scene::Scene first, second;
        // Both draws come before any check, so a canvas without area also has to survive being
        // drawn on twice.
        draw(first);
        draw(second);
        // Without area only emptiness is checked, and an empty scene has no numbers or layers left
        // to look at.
        if (width == 0 || height == 0) {
            EXPECT_TRUE(first.empty()) << "drew on a canvas without area";
            return;
        }
        const auto bad = first_non_finite(first);
        // The message is evaluated only when the expectation fails, so the optional is
        // dereferenced only when it holds a value.
        EXPECT_FALSE(bad) << *bad;
        EXPECT_TRUE(layers_balanced(first)) << "unbalanced layers";
        // Both draws get the same context and start from an empty scene, so a difference points to
        // state kept between draws or to a source of chance.
        EXPECT_TRUE(first == second) << "drawing twice differs";
    }

    // Runs two smaller grids instead of one full product. One ordinary line meets 6 sizes, 3
    // clocks and 4 frames, 72 cases; then 4 configurations, 9 lines, 2 sizes and 3 frames make 216
    // more at the ordinary clock.
    void sweep_template(const component::Template& c) {
        const auto schema = c.schema();
        const auto defaults = schema.resolve(schema.default_config());
        const auto line_set = lines();
        const auto run = [&](const model::TimedLine& base, const NamedConfig& config, Size size, const Clock& clock,
                             std::uint32_t frame) {
            model::TimedLine line = base;
            // Stretches the line so that the frame falls within it or just at its end. Frame 7
            // keeps the length at 90; kHuge makes the length kHuge, and the frame passed on is
            // then clamped to kHuge - 1, the line's last.
            line.length_frames = std::max<std::uint32_t>(90, frame);
            const auto ctx = component::testing::line_ctx(line, config.config, fonts,
                                                          std::min(frame, line.length_frames - 1), size.width,
                                                          size.height, clock);
            // Shows the frame asked for, before the clamp. The cut at 12 counts bytes, which is
            // harmless here since the long text starts with plain ASCII.
            const std::string where = config.name + " '" + line.text.substr(0, 12) + "' kind " +
                                      std::to_string(int(line.kind)) + " " + std::to_string(size.width) + "x" +
                                      std::to_string(size.height) + " fps " + std::to_string(clock.fps) + " bpm " +
                                      std::to_string(clock.bpm) + " frame " + std::to_string(frame);
            check(where, size.width, size.height, [&](scene::Scene& s) { c.draw_line(s, ctx); });
        };
        const NamedConfig def{"defaults", defaults};
        for (const auto& size : kSizes)
            for (const auto& clock : kClocks)
                for (auto frame : kFrames) run(line_set[4], def, size, clock, frame);
        for (const auto& config : configs(schema))
            for (const auto& line : line_set)
                for (const auto& size : kMainSizes)
                    for (auto frame : kContentFrames) run(line, config, size, kClocks[0], frame);
    }

    // For members that draw a whole frame and take no line. With no line to vary, the full product
    // is affordable: 4 configurations, 6 sizes, 3 clocks and 4 frames make 288 cases.
    template <class C>
    void sweep_full_frame(const C& c) {
        const auto schema = c.schema();
        const auto all = configs(schema);
        for (const auto& config : all)
            for (const auto& size : kSizes)
                for (const auto& clock : kClocks)
                    for (auto frame : kFrames) {
                        // The frame goes in as it is, so kHuge arrives unclamped, unlike in
                        // sweep_template().
                        const auto ctx = component::testing::draw_ctx(config.config, fonts, frame, size.width,
                                                                      size.height, clock);
                        const std::string where = config.name + " " + std::to_string(size.width) + "x" +
                                                  std::to_string(size.height) + " fps " + std::to_string(clock.fps) +
                                                  " bpm " + std::to_string(clock.bpm) + " frame " +
                                                  std::to_string(frame);
                        check(where, size.width, size.height, [&](scene::Scene& s) { c.draw(s, ctx); });
                    }
    }
};

// Templates need a line and go through draw_line(); the generic lambda takes the other component
// types, which need only schema() and draw().
TEST_P(ComponentSweep, DrawsSafelyEverywhere) {
    component::testing::with_member(
        GetParam(), [&](const component::Template& c) { sweep_template(c); },
        [&](const auto& c) { sweep_full_frame(c); });
}

// Each registered member becomes a test of its own, so a newly registered one is swept without a
// change here.
INSTANTIATE_TEST_SUITE_P(Registered, ComponentSweep, ::testing::ValuesIn(component::testing::registered_members()),
                         component::testing::member_test_name);

// Configurations resolved from the extremes stay what the schema allows.
TEST(ComponentSweepConfigs, ExtremesResolveToCompleteConfigurations) {
    // The select's default is the middle option, so both the first and the last differ from it and
    // neither result can pass by falling back to the default.
    const auto s = schema::SchemaBuilder::create()
                       .slider("speed", "Speed", "Motion", 1, 0.5, 2, 0.1)
                       .toggle("on", "On", true, "Motion")
                       .select("font", "Font", "b", {{"a", "A"}, {"b", "B"}, {"c", "C"}}, "Type")
                       .color("color", "Colour", "#ffffff", "Colors")
                       .build();
    const auto all = configs(s);
    // Fatal on failure, because the lines below index into the list.
    ASSERT_EQ(all.size(), 4u);
    // Compares the whole object, so a missing or an extra key fails as well. The empty colour has
    // to come through resolve() unchanged.
    EXPECT_EQ(all[2].config, (nlohmann::json{{"speed", 0.5}, {"on", false}, {"font", "a"}, {"color", ""}}));
    EXPECT_EQ(all[3].config["speed"], 2.0);
    EXPECT_EQ(all[3].config["font"], "c");
    EXPECT_EQ(all[3].config["on"], true);
}

}  // namespace
