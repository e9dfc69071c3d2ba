// Glyphs that cannot reach the frame are passed over when a line is drawn:
// the recording must be exactly the one made drawing every glyph, for short
// lines and for lines that run far past the frame, on the frames where
// letters fly in from outside it.
#include "component/templates/kit/frame_cull.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "../../members.h"
#include "../line_fixture.h"
#include "schema/schema.h"
#include "scene/glyph_cull.h"

namespace {

namespace kit = component::templates::kit;
using template_test::Line;
using template_test::timed;

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

struct LineCase {
    const char* name;
    std::string text;
    std::uint32_t width, height;
    model::LineKind kind = model::LineKind::Verse;
};

const std::vector<LineCase>& line_cases() {
    static const std::vector<LineCase> cases = {
        {"short", "Hold me close tonight", 1920, 1080},
        // One word of 450 letters: a row running far past both side edges.
        {"wider than the frame", repeated("singalong", 50), 1920, 1080},
        // Hundreds of rows above and below the frame.
        {"wrapped long line", repeated("sing along ", 600), 1920, 1080},
        // Words wider than a small frame, rows above and below it: letters
        // lie just outside every edge, and the entrances bring them in.
        {"just outside each edge", "Hold me close tonight under the burning stars", 480, 270},
        // A section label runs past the frame too.
        {"long section label", repeated("chorus ", 300), 1920, 1080, model::LineKind::Section},
    };
    return cases;
}

// The frames of a line looked at: the first frames of the staggered
// entrances, the beat and the exit.
constexpr std::uint32_t kFrames[] = {0, 2, 5, 9, 17, 40, 88};

// A frame's recording of the line, culled to the frame as the engine does.
scene::Scene record(const component::Template& member, const Line& line) {
    scene::Scene scene;
    const scene::GlyphCulling culling(scene, scene::Rect{0, 0, static_cast<double>(line.width),
                                                         static_cast<double>(line.height)});
    member.draw_line(scene, line.ctx());
    return scene;
}

// The member's defaults and, where the letters enter one after another,
// all of them at once: on a long line the staggered entrance reaches the
// letters in the frame only long after the line's frames.
std::vector<nlohmann::json> configs_of(const component::Template& member) {
    const auto schema = member.schema();
    std::vector<nlohmann::json> configs{schema.resolve(nlohmann::json::object())};
    for (const auto& field : schema.fields)
        if (field.key == "stagger") configs.push_back(schema.resolve({{"stagger", 0}}));
    return configs;
}

// Every template, one test case each: one that draws its whole line (or
// copies of it) passes over what cannot reach the frame; one that draws its
// letters one by one records the same either way.
class FrameCull : public ::testing::TestWithParam<component::testing::Member> {};

TEST_P(FrameCull, PassingOverRecordsWhatDrawingEveryLetterRecords) {
    text::FontCtx fonts;
    const std::string& id = GetParam().id;
    const auto member = component::template_by_id(id);
    ASSERT_TRUE(member) << id;
    const auto configs = configs_of(*member);
    for (const auto& c : line_cases()) {
        Line line{fonts, timed(c.text, c.kind)};
        line.width = c.width;
        line.height = c.height;
        bool drew = false;
        for (std::size_t k = 0; k < configs.size(); ++k) {
            line.config = configs[k];
            for (const std::uint32_t frame : kFrames) {
                SCOPED_TRACE(id + ", " + c.name + ", config " + std::to_string(k) + ", frame " +
                             std::to_string(frame));
                line.frame_in_line = frame;
                const scene::Scene skipped = record(*member, line);
                scene::Scene every;
                {
                    const kit::KeepEveryLetter keep;
                    every = record(*member, line);
                }
                ASSERT_EQ(skipped.commands().size(), every.commands().size());
                EXPECT_TRUE(skipped.commands() == every.commands());
                drew = drew || !skipped.commands().empty();
            }
        }
        // Every template shows a short line; on a long one the
        // letters in the frame may not have entered yet.
        if (std::string_view(c.name) == "short") EXPECT_TRUE(drew) << id << ": nothing drawn on any frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, FrameCull,
                         ::testing::ValuesIn(component::testing::registered_members(component::testing::Family::Template)),
                         component::testing::member_test_name);

TEST(ReachBox, TheFrameUnlessItHasNoAreaOrEveryLetterIsKept) {
    EXPECT_EQ(kit::reach_box(1920, 1080), (scene::Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(kit::reach_box(0, 1080), std::nullopt);
    EXPECT_EQ(kit::reach_box(1920, 0), std::nullopt);
    {
        const kit::KeepEveryLetter keep;
        {
            const kit::KeepEveryLetter inner;
            EXPECT_EQ(kit::reach_box(1920, 1080), std::nullopt);
        }
        // Kept until the outermost ends.
        EXPECT_EQ(kit::reach_box(1920, 1080), std::nullopt);
    }
    EXPECT_NE(kit::reach_box(1920, 1080), std::nullopt);
}

}  // namespace
