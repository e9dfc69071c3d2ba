// A one-line description of each recorded command, for finding out what a
// member hands the replay (its shapes, brushes, layers) when it is slow.
#pragma once

#include <string>

#include "scene/scene.h"

namespace scene {

// "stroke w=2.5 join=round cap=butt path(verbs=201, bounds=...) color ..."
std::string describe(const Command& command);

}  // namespace scene
