// Filling a frame's worth of pixels with one colour. A frame is larger than
// the caches, so ordinary stores first read every line they write from
// memory; stores that go around the caches write it without reading it,
// about half the memory traffic, and the base fill is most of a quiet
// frame's cost.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scene::detail {

// Sets the `n` pixels from `dst` to `pixel`, around the caches where the
// processor can. Call stream_fence once the rows are written.
void stream_fill(uint32_t* dst, size_t n, uint32_t pixel);

// Makes the pixels streamed so far visible to every thread before the
// stores that follow.
void stream_fence();

}  // namespace scene::detail
