// A line is asked for at one size and may be set smaller to fit the frame.
// Whatever a member states in pixels at the asked size (a padding, a motion,
// a device's stroke) is kept as ems of that size in the layout's room and
// drawn times the set size over the asked one, so it shrinks in step with the
// line.
#pragma once

#include <limits>

namespace component::templates::kit {

// `pixels` at `size` in ems; 0 for a size of 0.
double ems(double pixels, double size);

// The size a line was set at over the size asked for, at most `at_most`:
// exactly 1 where it was set as asked, and where either size is unknown.
// Devices beside a fitted line pass 1: a line set larger draws them as asked.
double set_ratio(double set, double asked, double at_most = std::numeric_limits<double>::infinity());

}  // namespace component::templates::kit
