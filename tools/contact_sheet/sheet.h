// A grid of component sample frames: one row per component, one column per
// frame, the component's family and id written at the left of its row.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/result.h"

namespace contact_sheet {

struct Options {
    // "template", "background", "time-visual"; empty: all three families.
    std::string kind;
    std::uint32_t cell_width = 320;
    std::uint32_t cell_height = 180;
    // Frames of each cell; empty: a few per family around its sample frame.
    std::vector<std::uint32_t> frames;
};

struct Sheet {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t components = 0;
};

util::Result<Sheet> make_sheet(const Options& options);

}  // namespace contact_sheet
