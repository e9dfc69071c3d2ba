/*
 * Converts between pixels, ems and set sizes, with fallbacks for sizes not above zero: 30 set for
 * 40 asked gives 0.75.
 */
#include "component/templates/kit/set_size.h"

#include "util/numeric.h"

namespace component::templates::kit {

double ems(double pixels, double size) { return size > 0 ? pixels / size : 0; }

double set_ratio(double set, double asked, double at_most) {
    return asked > 0 && set > 0 ? num::min(set / asked, at_most) : 1;
}

}  // namespace component::templates::kit
