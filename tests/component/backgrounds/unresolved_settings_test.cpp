// Every registered background with settings the schema never resolved (a
// stored project edited by hand, a field from an older version): each slider
// at 0 alone (a zero count or period), all of them at 0, negative or huge,
// on ordinary, thin and empty canvases. Each draw must return with finite
// numbers and balanced layers, draw nothing without area, and replay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../contexts.h"
#include "../members.h"
#include "../scene_checks.h"
#include "component/registry.h"
#include "scene/cairo_replay.h"
#include "text/font_ctx.h"

namespace {

using component::testing::Clock;

struct NamedConfig {
    std::string name;
    nlohmann::json config;
};

// The defaults with one slider changed, then every slider at once.
std::vector<NamedConfig> unresolved(const schema::ConfigSchema& s) {
    const nlohmann::json defaults = s.default_config();
    std::vector<NamedConfig> out;
    std::vector<std::string> sliders;
    for (const auto& f : s.fields)
        if (f.control == schema::ControlKind::Slider) sliders.push_back(f.key);
    for (const auto& key : sliders) {
        auto c = defaults;
        c[key] = 0;
        out.push_back({key + " 0", c});
    }
    // (Stored JSON cannot hold NaN.)
    const std::pair<const char*, double> all[] = {{"all 0", 0}, {"all -3", -3}, {"all 1e9", 1e9}};
    for (const auto& [name, value] : all) {
        auto c = defaults;
        for (const auto& key : sliders) c[key] = value;
        out.push_back({name, c});
    }
    return out;
}

struct Size {
    std::uint32_t width, height;
};

// One test case per background.
class BackgroundUnresolvedSettings : public ::testing::TestWithParam<component::testing::Member> {};

TEST_P(BackgroundUnresolvedSettings, DrawAndReplayEverywhere) {
    text::FontCtx fonts;
    // Replayed at a small size: the point is that it returns.
    scene::ImageSurface surface(64, 36);
    const Size sizes[] = {{1920, 1080}, {64, 36}, {1, 1}, {3, 1080}, {0, 0}, {0, 1080}, {1920, 0}};
    const Clock clocks[] = {{30, 120, 300}, {0, 0, 0}};
    const auto bg = component::background_by_id(GetParam().id);
    ASSERT_TRUE(bg) << GetParam().id;
    for (const auto& config : unresolved(bg->schema())) {
        for (const auto& size : sizes) {
            for (const auto& clock : clocks) {
                for (std::uint32_t frame : {0u, 7u}) {
                    SCOPED_TRACE(::testing::Message() << bg->meta().id << ", " << config.name << ", "
                                                      << size.width << "x" << size.height << ", fps " << clock.fps
                                                      << ", frame " << frame);
                    const auto ctx = component::testing::draw_ctx(config.config, fonts, frame, size.width,
                                                                  size.height, clock);
                    scene::Scene s;
                    bg->draw(s, ctx);
                    if (size.width == 0 || size.height == 0) {
                        EXPECT_TRUE(s.empty());
                        continue;
                    }
                    const auto bad = component::testing::first_non_finite(s);
                    EXPECT_FALSE(bad) << *bad;
                    EXPECT_TRUE(component::testing::layers_balanced(s));
                    if (size.width == 64) scene::render_cairo(s, surface.get(), scene::Color::black());
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, BackgroundUnresolvedSettings,
                         ::testing::ValuesIn(component::testing::registered_members(component::testing::Family::Background)),
                         component::testing::member_test_name);

}  // namespace
