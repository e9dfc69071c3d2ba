/*
 * Derives one margin from the frame's short side and insets all four edges by it, so a 1920 × 1080
 * frame loses 32.4 pixels at each edge.
 */
#include "component/templates/kit/safe_area.h"

#include "util/numeric.h"

namespace component::templates::kit {

double safe_margin(std::uint32_t width, std::uint32_t height) { return kSafeShare * num::min(width, height); }

double safe_width(std::uint32_t width, std::uint32_t height) {
    // The floor of 1 keeps the size positive even for a zero dimension; `safe_area` has no such
    // floor.
    return num::max(width - 2 * safe_margin(width, height), 1.0);
}

double safe_height(std::uint32_t width, std::uint32_t height) {
    return num::max(height - 2 * safe_margin(width, height), 1.0);
}

scene::Rect safe_area(std::uint32_t width, std::uint32_t height) {
    const double m = safe_margin(width, height);
    return {m, m, width - m, height - m};
}

scene::Rect hair_inside_safe_area(std::uint32_t width, std::uint32_t height) {
    const scene::Rect area = safe_area(width, height);
    return {area.x0 + kHair, area.y0 + kHair, area.x1 - kHair, area.y1 - kHair};
}

}  // namespace component::templates::kit
