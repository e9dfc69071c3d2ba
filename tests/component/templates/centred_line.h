// A sung line as the spoken-word packs lay it out (the kit's sized line) with
// its block centre, rebuilt in a test to check where a member drew.
#pragma once

#include "component/templates/kit/kit.h"
#include "line_fixture.h"

namespace template_test {

struct Laid {
    component::templates::kit::SizedLine line;
    double cx = 0, cy = 0;  // the block's centre
};

inline Laid laid(const Line& l, float line_height, float spacing, double factor = 1) {
    Laid out{component::templates::kit::sized_line(l.ctx(), {line_height, spacing}, factor)};
    out.cx = out.line.block.x + out.line.block.width / 2;
    out.cy = out.line.block.y + out.line.block.height / 2;
    return out;
}

}  // namespace template_test
