// The program's font registry and text layout. One per renderer; not shared
// between threads (every call takes it mutably and nothing is locked).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "text/layout.h"
#include "text/shared_layout.h"

namespace text {

class FontCtx {
public:
    // Registers the eight embedded fonts in their fixed order. Cannot fail: a
    // font that cannot be read keeps its table family name and is left out of
    // shaping. Characters none of them has are set in a system font that has
    // them, found through fontconfig on first use.
    FontCtx();
    ~FontCtx();
    FontCtx(FontCtx&&) noexcept;
    FontCtx& operator=(FontCtx&&) noexcept;
    FontCtx(const FontCtx&) = delete;
    FontCtx& operator=(const FontCtx&) = delete;

    // Lays `text` out in the family registered for `font_key` (exact,
    // case-sensitive; anything else gives the default family), upper-cased by
    // the full Unicode mapping when `uppercase` is set. `line_height` is a
    // factor of `size`; `letter_spacing` is pixels added after every
    // character (a base letter with its marks counts once). Lines break at `max_width` (a word wider than that stays whole)
    // and at hard line breaks, and are placed within it by `align`.
    Layout layout(std::string_view text, std::string_view font_key, bool uppercase, Align align, float size,
                  float line_height, float letter_spacing, float max_width);

    // The same layout, shared rather than copied. The layouts of the last
    // few distinct calls are kept, keyed by every argument (the text's bytes
    // included, so an edited line is laid out anew): a line shown on frame
    // after frame is shaped and broken once. `layout` reads the same store.
    SharedLayout shared_layout(std::string_view text, std::string_view font_key, bool uppercase, Align align,
                               float size, float line_height, float letter_spacing, float max_width);

    // The family used for an unknown key: the first registered font's.
    const std::string& default_family() const;
    // Font key ("anton", "bebas", ...) to registered family name.
    const std::map<std::string, std::string, std::less<>>& families() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace text
