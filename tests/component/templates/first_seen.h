// A member's line read for the order its letters are first seen in, as the
// readability check reads it (reading_units.h), from the recorded scene.
#pragma once

#include <cstdint>
#include <optional>

#include "../ink_reader.h"
#include "component/registry.h"
#include "line_fixture.h"
#include "reading_units.h"
#include "rest_rows.h"

namespace template_test {

// The first frame of [0, `frames`) on which `t` shows a letter of `l`'s
// line before one read before it on its row, read against the line as
// drawn on `rest_frame`; none where every row comes in in reading order.
inline std::optional<std::uint32_t> first_out_of_order(const component::Template& t, Line l, std::uint32_t rest_frame,
                                                       std::uint32_t frames) {
    const auto reading = [&](std::uint32_t f) {
        l.frame_in_line = f;
        scene::Scene s;
        t.draw_line(s, l.ctx());
        return component::testing::ink::read(s);
    };
    const RestRows rest(reading(rest_frame), 0.9, 0.5);
    ReadingUnits units(rest, line_facts(l.fonts, l.line.text), 0.9);
    for (std::uint32_t f = 0; f < frames; ++f) units.add_shown(f, units.placed(reading(f)));
    return units.out_of_order();
}

}  // namespace template_test
