/*
 * Computes the highest value a spring from 0 to 1 reaches, from its damping ratio; without
 * overshoot that is 1, without damping 2.
 */
#include "component/templates/kit/spring_peak.h"

#include <cmath>
#include <numbers>

namespace component::templates::kit {

double spring_peak(const anim::SpringConfig& spring) {
    if (spring.overshoot_clamping || !(spring.mass > 0) || !(spring.stiffness > 0)) return 1;
    const double zeta = spring.damping / (2 * std::sqrt(spring.stiffness * spring.mass));
    if (!(zeta < 1)) return 1;
    if (!(zeta > 0)) return 2;
    // A ratio of 0.5 peaks at about 1.16.
    return 1 + std::exp(-zeta * std::numbers::pi / std::sqrt(1 - zeta * zeta));
}

}  // namespace component::templates::kit
