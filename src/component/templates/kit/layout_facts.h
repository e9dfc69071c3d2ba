// What the kit reads off a laid-out line rather than off a frame (its reading
// pieces, the glyphs its marks are drawn on, each glyph's ink at rest) is
// found once and handed to every later frame of the line. A member's frames
// and the kit's reading of its room over the line's frames ask the same
// questions of the same layout again and again; asked anew, a long line's
// frame would cost as the square of its glyphs.
//
// Each thread keeps the facts of the last few layouts it drew (the preview,
// each export worker, a thumbnail: each draws with a font context of its
// own), so nothing is locked on the way to a frame. A layout is known by its
// glyphs and text, compared whole: a line edited or laid out otherwise is a
// new line.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "text/placed_glyphs.h"

namespace component::templates::kit {

namespace layout_facts_detail {
using Found = std::shared_ptr<const void>;
// The fact `what` of the line `text` laid out as `glyphs`, as this thread
// found it; null when it has not yet, or no longer keeps it.
Found known(const void* what, std::string_view text, std::span<const text::PlacedGlyph> glyphs);
void keep(const void* what, std::string_view text, std::span<const text::PlacedGlyph> glyphs, Found found);
}  // namespace layout_facts_detail

// The fact `what` (the address of a variable of its finder's own, standing
// for the question) of the line `text` laid out as `glyphs`: `find()` the
// first time this thread asks, then as found. Facts of the glyphs alone are
// asked with an empty text.
template <class V, class Find>
std::shared_ptr<const V> layout_fact(const void* what, std::string_view text,
                                     std::span<const text::PlacedGlyph> glyphs, Find&& find) {
    namespace d = layout_facts_detail;
    if (d::Found known = d::known(what, text, glyphs)) return std::static_pointer_cast<const V>(std::move(known));
    auto found = std::make_shared<const V>(std::forward<Find>(find)());
    d::keep(what, text, glyphs, found);
    return found;
}

}  // namespace component::templates::kit
