#include "text/shared_layout.h"

#include "text/glyph_boxes_p.h"

namespace text {

SharedLayout::SharedLayout() : SharedLayout(Layout{}) {}

SharedLayout::SharedLayout(Layout layout) : held_(std::make_shared<Held>(Held{std::move(layout), nullptr, nullptr})) {}

SharedGlyphs SharedLayout::glyphs() const {
    if (!held_->glyphs) held_->glyphs = std::make_shared<const std::vector<PlacedGlyph>>(placed_glyphs(held_->layout));
    return SharedGlyphs(held_->glyphs);
}

const std::vector<detail::LineBoxes>& SharedLayout::glyph_boxes() const {
    // Making the boxes costs about one whole draw, so a layout drawn only
    // once (a line laid out anew on every frame) is better drawn whole: the
    // first request gets none (an empty list, one entry short of any layout
    // with lines) and the boxes are made on the second.
    static const auto not_yet = std::make_shared<const detail::LayoutBoxes>();
    if (!held_->boxes)
        held_->boxes = not_yet;
    else if (held_->boxes == not_yet)
        held_->boxes = std::make_shared<const detail::LayoutBoxes>(detail::layout_boxes(held_->layout));
    return *held_->boxes;
}

}  // namespace text
