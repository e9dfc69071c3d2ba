// Checks that keep bad numbers away from cairo: a command that fails them is
// skipped, since one cairo error state would blank the rest of the frame.
#pragma once

#include "scene/scene.h"

namespace scene::check {

bool finite(double v);
bool finite(Point p);
bool finite(const Shape& s);
bool finite(const Brush& b);
bool finite(const Stroke& s);
bool finite(Color c);
// An affine map cairo accepts: finite, with a finite non-zero determinant and
// a finite inverse.
bool invertible(const Affine& t);
// An upper bound on the length of the shape's outline (the control polygon's
// length for curves), in shape units.
double outline_length_bound(const Shape& s);

// Path points match its verbs (every verb has all its points).
bool well_formed(const Path& p);

}  // namespace scene::check
