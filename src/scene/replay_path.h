// Which replay draws a scene: the fast one, with its speed paths (bounded
// radial glows, blur masks interpolated once per grid row, glyph runs
// rasterised once for all their whole-pixel copies), or the plain one those
// paths are checked against. Both give the same pixels.
#pragma once

#include <cstdint>

namespace scene {

enum class ReplayPath : uint8_t { Fast, Plain };

}  // namespace scene
