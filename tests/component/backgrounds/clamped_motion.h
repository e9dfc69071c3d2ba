// The motion rules of the packs that raise `speed` to 0.25 and keep
// `intensity` to 0..1, checked on every member of a pack.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <string>

#include "../registered.h"
#include "scene_query.h"

namespace component::testing {

// A speed below 0.25 (or missing) draws as 0.25, an intensity outside 0..1 as
// the nearest bound, and a canvas without area draws nothing.
template <class Members>
void expect_clamped_motion(const Members& members) {
    for (const auto& m : members) {
        SCOPED_TRACE(std::string(m.meta.id));
        const auto& bg = registered_background(m.meta.id);
        for (std::uint32_t frame : {0u, 23u, 401u}) {
            const auto slow = draw_background(bg, with(bg, {{"speed", 0.25}}), frame);
            EXPECT_EQ(draw_background(bg, with(bg, {{"speed", 0}}), frame), slow);
            EXPECT_EQ(draw_background(bg, with(bg, {{"speed", -3}}), frame), slow);
            auto missing = bg.schema().default_config();
            missing.erase("speed");
            EXPECT_EQ(draw_background(bg, missing, frame), slow);
            EXPECT_EQ(draw_background(bg, with(bg, {{"intensity", 7}}), frame),
                      draw_background(bg, with(bg, {{"intensity", 1}}), frame));
            EXPECT_EQ(draw_background(bg, with(bg, {{"intensity", -2}}), frame),
                      draw_background(bg, with(bg, {{"intensity", 0}}), frame));
        }
        EXPECT_TRUE(draw_background(bg, bg.schema().default_config(), 0, 15, 1920, 0).empty());
        EXPECT_TRUE(draw_background(bg, bg.schema().default_config(), 0, 15, 0, 1080).empty());
    }
}

// Every colour setting of `bg` replaced by text that does not parse.
inline nlohmann::json unparsable_colours(const Background& bg) {
    auto config = bg.schema().default_config();
    for (auto& [key, value] : config.items())
        if (value.is_string() && value.get<std::string>().starts_with("#")) value = "not a colour";
    return config;
}

// Each member drawn with unparsable colours paints a black backdrop and a
// black vignette whose rim alpha is the given n / 255.
inline void expect_black_when_unparsable(std::initializer_list<std::pair<const char*, std::uint8_t>> rims) {
    for (const auto& [id, rim] : rims) {
        SCOPED_TRACE(id);
        const auto& bg = registered_background(id);
        expect_black_backdrop(draw_background(bg, unparsable_colours(bg), 7), rim);
    }
}

}  // namespace component::testing
