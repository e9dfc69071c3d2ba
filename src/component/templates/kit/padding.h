// Where a device drawn around a line's rows (a card, pill, bubble, slab,
// band or box) finds the rows' ink, and how far it may grow: the device's
// room itself comes from where it is drawn (device_motion.h).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "component/templates/kit/kit.h"
#include "scene/scene.h"
#include "text/text.h"

namespace component::templates::kit {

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
