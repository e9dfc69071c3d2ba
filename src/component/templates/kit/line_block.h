// A laid-out line placed in the frame: what a glyph's place in the frame is
// measured from.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace component::templates::kit {

// A laid-out line placed in the frame.
struct LineBlock {
    text::SharedLayout layout;  // shared with the font context's store of recent layouts
    double x = 0;       // frame position of the layout's top-left corner
    double y = 0;
    double width = 0;   // the max width the line was laid out with
    double height = 0;  // the layout's height
    float size = 0;     // the size it was set at (smaller than asked where it had to shrink to fit)
    // The frame it is placed in; 0 × 0 when not known, and then drawing the
    // block draws every glyph.
    std::uint32_t frame_width = 0;
    std::uint32_t frame_height = 0;
};

}  // namespace component::templates::kit
