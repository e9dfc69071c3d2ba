// Reads a member's line frame by frame as the readability check does
// (reading_units.h): every glyph drawn at kSeen or more counts, letters
// coming in and going included, each matched to its glyph at rest. For the
// pack tests that pin a case the check found.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "../ink_reader.h"
#include "component/registry.h"
#include "line_fixture.h"
#include "reading_units.h"
#include "rest_rows.h"

namespace template_test {

// What the check finds on each frame of a line read against its rest frame.
struct FramesRead {
    std::vector<std::uint32_t> words_together;  // frames whose words run together
    std::vector<std::uint32_t> units_apart;     // frames with a mark or joined letter off its place
    std::optional<std::uint32_t> out_of_order;  // the frame a letter is first seen out of reading order
};

// `member` on every frame of `l`, against its frame `rest_frame` (the line
// shown whole at full opacity).
inline FramesRead frames_read(const std::string& member, Line l, std::uint32_t rest_frame) {
    namespace ink = component::testing::ink;
    FramesRead out;
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    if (!t) return out;
    const auto read = [&](std::uint32_t f) {
        l.frame_in_line = f;
        scene::Scene s;
        t->draw_line(s, l.ctx());
        return ink::read(s);
    };
    constexpr double kLit = 0.9;
    const RestRows rest(read(rest_frame), kLit, 0.5);
    ReadingUnits units(rest, line_facts(l.fonts, l.line.text), kLit);
    for (std::uint32_t f = 0; f < l.line_frames; ++f) {
        const auto now = read(f);
        const auto view = units.placed(now);
        units.add_shown(f, view);
        if (units.words_run_together(view) > 0) out.words_together.push_back(f);
        if (units.units_apart(view) > 0) out.units_apart.push_back(f);
    }
    out.out_of_order = units.out_of_order();
    return out;
}

}  // namespace template_test
