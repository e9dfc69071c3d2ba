// Backdrop frames: tightly packed RGBA, 8 bits a channel, rows top to bottom
// (4 x width x height bytes). They travel as shared, read-only buffers; a
// published buffer never changes, so its identity stands for its content.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace backdrop {

using Frame = std::vector<std::uint8_t>;
using SharedFrame = std::shared_ptr<const Frame>;

}  // namespace backdrop
