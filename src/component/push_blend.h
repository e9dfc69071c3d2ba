// The scene's full-frame blend layer under the name component code has used.
#pragma once

#include "scene/push_blend.h"

namespace component::util {

using scene::push_blend;

}  // namespace component::util
