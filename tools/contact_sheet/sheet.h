// A grid of component sample frames: one row per component, one column per
// frame, the component's family and id written at the left of its row. Each
// cell is drawn at the frame size the components are designed for (text sizes
// are in frame pixels) and scaled down into the cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/result.h"

namespace contact_sheet {

struct Options {
    // "template", "background", "time-visual"; empty: all three families.
    std::string kind;
    // Only components whose id starts with this (a pack's prefix: "k-").
    std::string id_prefix;
    std::uint32_t frame_width = 1920;
    std::uint32_t frame_height = 1080;
    std::uint32_t cell_width = 320;
    std::uint32_t cell_height = 180;
    // Frames of each cell; empty: a few per family around its sample frame.
    std::vector<std::uint32_t> frames;
    // Templates only: the sample line's text (empty: the template's preview)
    // and its length in seconds from 0 (0: the sample's own).
    std::string line_text;
    double line_seconds = 0;
};

struct Sheet {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::size_t components = 0;
};

// How many rows fit on one page of `cell_height` rows within the PNG limit.
std::size_t rows_per_page(std::uint32_t cell_height);

// One sheet per page: a grid taller than a PNG may be is split into pages of
// whole rows.
util::Result<std::vector<Sheet>> make_sheets(const Options& options);

}  // namespace contact_sheet
