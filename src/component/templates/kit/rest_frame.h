// When a line stands at rest: every staggered reveal has brought it in whole
// (reveal.h's `revealed_by`) and nothing dims it yet (its hold, up to three
// quarters of the line). For callers outside the templates that show a line
// as it stands once its entrance is over, such as a title card.
#pragma once

#include <cstdint>

namespace component::templates::kit {

// A frame on which a line `line_frames` long stands whole and at rest: the
// middle of its hold, from `revealed_by` to three quarters of it.
std::uint32_t rest_frame(std::uint32_t line_frames);

}  // namespace component::templates::kit
