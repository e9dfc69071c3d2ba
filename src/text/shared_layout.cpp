#include "text/shared_layout.h"

#include "text/glyph_boxes_p.h"

namespace text {

SharedLayout::SharedLayout() : SharedLayout(Layout{}) {}

SharedLayout::SharedLayout(Layout layout) : held_(std::make_shared<Held>(Held{std::move(layout), nullptr})) {}

SharedGlyphs SharedLayout::glyphs() const {
    if (!held_->glyphs) held_->glyphs = std::make_shared<const std::vector<PlacedGlyph>>(placed_glyphs(held_->layout));
    return SharedGlyphs(held_->glyphs);
}

const std::vector<detail::LineBoxes>& SharedLayout::glyph_boxes() const {
    if (!held_->boxes) held_->boxes = std::make_shared<const detail::LayoutBoxes>(detail::layout_boxes(held_->layout));
    return *held_->boxes;
}

}  // namespace text
