// How far a spring carries what it moves, for a member that bounds a pop or
// an overshoot by it.
#pragma once

#include "anim/spring.h"

namespace component::templates::kit {

// The most a spring released from 0 towards 1 reaches (anim::spring, any
// stretch): 1 + its first overshoot; 1 when critically damped, over-damped
// or clamped.
double spring_peak(const anim::SpringConfig& spring);

}  // namespace component::templates::kit
