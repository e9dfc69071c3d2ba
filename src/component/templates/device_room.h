// A device a member draws past its rows at sizes in pixels: a pointer or a
// rule under the line, a meter's ticks, a ball bouncing above it. The member
// states those pixels at the size its line is asked at; the layout keeps that
// room inside the safe area (the rows fit the safe area less it, whatever the
// line's length), and where the line is set smaller to fit, the device is
// drawn smaller with it, so it keeps inside the room it was given.
//
//   const kit::DeviceRoom room{asked, 0, gap + height};
//   const auto line = kit::sized_line(ctx, {1.05f, 0.02f, room.reach()});
//   const double k = room.scale(line.size);  // the device's pixels times k
#pragma once

#include "component/templates/fit.h"

namespace component::templates::kit {

struct DeviceRoom {
    double asked = 0;   // the size the line is asked at
    double across = 0;  // pixels past the left and the right of each row
    double down = 0;    // pixels above the first row and below the last

    // The room in the layout's terms, with `ems` added: what the member also
    // draws past its rows in ems of the size the line is set at.
    Reach reach(const Reach& ems = {}) const;
    // The factor by which the device's pixels are drawn on a line set at
    // `set`: exactly 1 where it was set as asked, never above 1.
    double scale(double set) const;
};

}  // namespace component::templates::kit
