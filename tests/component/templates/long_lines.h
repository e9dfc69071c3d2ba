// A member's shown letters read on every frame of the lines that press the
// layout hardest: one long word and a long wrapped line, in the three frame
// shapes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "every_frame.h"

namespace template_test {

// How far `member`'s shown letters leave the safe area over `frames` frames
// of `text` in a width × height frame, at its default settings with
// `settings` over them.
inline Outside outside_on(text::FontCtx& fonts, const std::string& member, const std::string& text,
                          std::uint32_t width, std::uint32_t height, const nlohmann::json& settings = {},
                          std::uint32_t frames = 45) {
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    if (!t) return {};
    Line l{fonts, timed(text, model::LineKind::Verse, frames)};
    l.config = t->schema().default_config();
    if (settings.is_object()) l.config.update(settings);
    l.line_frames = frames;
    l.width = width, l.height = height;
    return outside_safe_area_every_frame(member, l);
}

// No letter of `member` shown at half opacity or more leaves the safe area
// (by more than half a pixel, for hinting and rounding) on any frame of the
// long word or the long wrapped line, in any frame shape, at its default
// settings with `settings` over them.
inline void expect_inside_on_long_lines(text::FontCtx& fonts, const std::string& member,
                                        const nlohmann::json& settings = {}) {
    struct Shape {
        std::uint32_t width, height;
    };
    for (const std::string& text : {long_word(), frame_filling_line()})
        for (const Shape shape : {Shape{1920, 1080}, Shape{1080, 1920}, Shape{1080, 1080}}) {
            const Outside out = outside_on(fonts, member, text, shape.width, shape.height, settings);
            EXPECT_LE(out.most, 0.5) << member << " " << shape.width << "x" << shape.height << " "
                                     << text.size() << " characters: on " << out.frames << " frames";
        }
}

}  // namespace template_test
