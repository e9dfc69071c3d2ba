/*
 * Converts a device's pixels into layout room and a drawing factor, both relative to `asked`.
 */
#include "component/templates/device_room.h"

#include "component/templates/device_fit.h"
#include "component/templates/set_size.h"

namespace component::templates::kit {

Reach DeviceRoom::reach(const Reach& ems) const {
    const Reach pixels = pixel_reach(asked, across, down);
    // Starts from `ems` so that its other fields, such as `between`, carry over unchanged.
    Reach out = ems;
    out.across += pixels.across;
    out.down += pixels.down;
    return out;
}

double DeviceRoom::scale(double set) const { return set_ratio(set, asked, 1); }

}  // namespace component::templates::kit
