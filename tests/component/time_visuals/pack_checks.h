// What the pack tests of the screen-and-show time visuals share: a manifest
// check against the pack's tables, and a fixture that draws a registered
// member and reads its texts back as glyph ids.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "component/info.h"
#include "component/registry.h"
#include "component/time_visuals/conventions.h"
#include "../registered.h"
#include "tv_scene.h"

namespace component::testing::tv {

// A member as its meta row and its field rows (see meta_row() and row()).
struct Expected {
    std::string meta;
    std::vector<std::string> fields;
};

// The pack's members stand together in table order, wherever the packs
// before them stand, with these metas, schemas and defaults.
inline void expect_manifest(const std::vector<Expected>& expected) {
    const auto infos = component::list_time_visuals();
    std::size_t first = 0;
    const std::string first_id = expected[0].meta.substr(0, expected[0].meta.find('|'));
    while (first < infos.size() && infos[first].meta.id != first_id) ++first;
    ASSERT_LE(first + expected.size(), infos.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& info = infos[first + i];
        SCOPED_TRACE(info.meta.id);
        EXPECT_EQ(meta_row(info.meta), expected[i].meta);
        EXPECT_EQ(rows(info.schema), expected[i].fields);
        nlohmann::json defaults = nlohmann::json::object();
        for (const auto& f : info.schema.fields) defaults[f.key] = f.default_value;
        EXPECT_EQ(info.default_config, defaults);
        EXPECT_EQ(info.default_config.size(), expected[i].fields.size());
    }
}

class PackScene : public ::testing::Test {
protected:
    text::FontCtx fonts;

    scene::Scene frame(std::string_view id, const nlohmann::json& overrides, const Frame& f) {
        const auto& c = registered_time_visual(id);
        return draw(c, config(c, overrides), fonts, f);
    }
    // The glyph ids of `s` in `font`, whatever the size.
    std::vector<std::uint32_t> text_ids(std::string_view font, std::string_view s) {
        return ids(time_visuals::lay_out(fonts, s, {font, text::Align::Start, 40, 1, 0, 1920}));
    }
    // The runs of the scene that read `s` in `font`, in drawing order.
    std::vector<scene::GlyphRun> runs_of(const scene::Scene& scene, std::string_view font, std::string_view s) {
        std::vector<scene::GlyphRun> out;
        const auto want = text_ids(font, s);
        for (const auto& g : glyphs(scene))
            if (ids(g.run) == want) out.push_back(g.run);
        return out;
    }
    bool shows(const scene::Scene& scene, std::string_view font, std::string_view s) {
        return !runs_of(scene, font, s).empty();
    }

    // A member drawn at the clock (t, duration) with its defaults shows `text` in `font`.
    struct ClockText {
        const char* id;
        const char* font;
        double t, duration;
        const char* text;
    };
    void expect_clock_texts(std::initializer_list<ClockText> cases) {
        for (const auto& c : cases)
            EXPECT_TRUE(shows(frame(c.id, {}, {.t = c.t, .duration = c.duration}), c.font, c.text))
                << c.id << " " << c.text;
    }
};

}  // namespace component::testing::tv
