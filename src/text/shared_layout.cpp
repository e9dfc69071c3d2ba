#include "text/shared_layout.h"

namespace text {

SharedLayout::SharedLayout() : SharedLayout(Layout{}) {}

SharedLayout::SharedLayout(Layout layout) : held_(std::make_shared<Held>(Held{std::move(layout), nullptr})) {}

SharedGlyphs SharedLayout::glyphs() const {
    if (!held_->glyphs) held_->glyphs = std::make_shared<const std::vector<PlacedGlyph>>(placed_glyphs(held_->layout));
    return SharedGlyphs(held_->glyphs);
}

}  // namespace text
