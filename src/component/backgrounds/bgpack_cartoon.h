// Cartoon backgrounds: a halftone pop field, soap bubbles, confetti, marker
// squiggles, candy stripes, jelly blobs, polka dots, comic starbursts, clouds
// and a rain of hearts, stars and circles.
#pragma once

#include <span>

#include "component/member.h"
#include "scene/geometry.h"

namespace component::backgrounds::bgpack_cartoon {

// The registry's entries of this pack, in registry order.
std::span<const BackgroundMember> members();

// The pack's star outline, used by ComicStarburst and ShapeRain: a closed
// path of 2 × max(points, 2) straight segments about `centre`, alternating
// between the outer radius and max(outer × inner_ratio, 0.1), starting
// straight up when `rot` is 0 and running clockwise on screen.
scene::Path star_path(scene::Point centre, double outer, double inner_ratio, double rot, int points);

}  // namespace component::backgrounds::bgpack_cartoon
