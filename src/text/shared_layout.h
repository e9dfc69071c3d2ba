// Layouts and placed glyphs held by reference: a line shows on many frames,
// and a long one holds a great many glyphs, so it is laid out once
// (FontCtx::shared_layout) and read in place rather than copied each frame.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "text/layout.h"
#include "text/placed_glyphs.h"

namespace text {

namespace detail {
struct LineBoxes;
}

// A read-only run of placed glyphs shared by its holders; reads like a
// vector of them. An empty one by default.
class SharedGlyphs {
public:
    SharedGlyphs() = default;
    explicit SharedGlyphs(std::shared_ptr<const std::vector<PlacedGlyph>> glyphs) : glyphs_(std::move(glyphs)) {}

    std::span<const PlacedGlyph> span() const {
        return glyphs_ ? std::span<const PlacedGlyph>(*glyphs_) : std::span<const PlacedGlyph>();
    }
    operator std::span<const PlacedGlyph>() const { return span(); }

    std::size_t size() const { return span().size(); }
    bool empty() const { return span().empty(); }
    const PlacedGlyph& operator[](std::size_t i) const { return span()[i]; }
    const PlacedGlyph& front() const { return span().front(); }
    const PlacedGlyph& back() const { return span().back(); }
    auto begin() const { return span().begin(); }
    auto end() const { return span().end(); }

private:
    std::shared_ptr<const std::vector<PlacedGlyph>> glyphs_;
};

// A read-only layout shared by its holders; converts to the layout itself.
// Its placed glyphs are made on first request and kept with it. Like the
// FontCtx that makes it, it belongs to one thread at a time.
class SharedLayout {
public:
    SharedLayout();  // an empty layout
    SharedLayout(Layout layout);  // takes it over (implicit: a layout stands for itself)

    const Layout& get() const { return held_->layout; }
    operator const Layout&() const { return get(); }
    const Layout& operator*() const { return get(); }
    const Layout* operator->() const { return &get(); }

    // placed_glyphs of the layout, made once for every holder.
    SharedGlyphs glyphs() const;

    // Where its glyphs can leave ink (text/glyph_boxes_p.h), worked out once
    // for every holder; draw_within reads it.
    const std::vector<detail::LineBoxes>& glyph_boxes() const;

    // Whether both hold the very same layout.
    bool same_as(const SharedLayout& other) const { return held_ == other.held_; }

private:
    struct Held {
        Layout layout;
        std::shared_ptr<const std::vector<PlacedGlyph>> glyphs;  // null until asked for
        std::shared_ptr<const std::vector<detail::LineBoxes>> boxes;  // null until asked for
    };
    std::shared_ptr<Held> held_;
};

}  // namespace text
