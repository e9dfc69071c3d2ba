// Devices drawn around a line's rows at a padding in pixels: a card, pill,
// bubble, slab, band or box. The layout keeps room for the padding inside the
// frame's safe area (a `Reach` in ems of the size asked for), and where the
// line has to be set smaller to fit, the padding shrinks with it, so a line
// fitted to the full safe width still leaves room for its device.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "component/templates/kit.h"
#include "scene/scene.h"
#include "text/text.h"

namespace component::templates::kit {

// How far a device reaches past the rows, in pixels at the size asked for.
struct Padding {
    double across = 0;  // past the left and the right of each row
    double down = 0;    // above the first row and below the last
    double grow = 1;    // the most the device grows about the frame's centre (a breath, a beat)
};

// A sung line (`sized_line`) set with room for `padding` besides what
// `look.reach` keeps.
struct PaddedLine {
    SizedLine line;
    double scale = 1;  // set_ratio of the line, at most 1: pixels of padding times this
};
PaddedLine padded_line(const LineCtx& ctx, LineLook look, const Padding& padding, double size_factor = 1);

// The horizontal extent of a line's ink in frame x: its glyphs less white
// space, which hangs past the end of a wrapped row (the layout centres a row
// without it). Nothing without such glyphs.
std::optional<GlyphExtent> ink_extent(const LineBlock& block, std::span<const text::PlacedGlyph> glyphs);
// The same for each row, top to bottom (`row_extents` less white space).
std::vector<std::optional<GlyphExtent>> row_ink_extents(const LineBlock& block,
                                                        std::span<const text::PlacedGlyph> glyphs);

// `grow`, lowered where a device of box `device` grown by it about `centre`
// would leave the frame's safe area: what the room kept for a growth cannot
// hold on a line set smaller to fit. Never below 1; factors up to 1 unchanged.
double fit_growth(const scene::Rect& device, scene::Point centre, double grow, std::uint32_t width,
                  std::uint32_t height);

}  // namespace component::templates::kit
