// RGBA images premultiplied once per published buffer (a buffer never
// changes, so its identity is the key). Shared by every replay thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "scene/scene.h"

namespace scene {

// How many images' premultiplied pixels are kept (an export's memory budget
// counts them for a backdrop clip, whose every picture is a new image).
inline constexpr std::size_t kPremultipliedEntries = 8;

// Premultiplied ARGB32 words of `image` (width x height, rows top to bottom),
// or null when the image is empty or its buffer too short.
std::shared_ptr<const std::vector<uint32_t>> premultiplied_pixels(const Image& image);

}  // namespace scene
