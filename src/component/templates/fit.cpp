#include "component/templates/fit.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cmath>
#include <memory>

#include "scene/glyph_outlines.h"
#include "text/draw.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

constexpr double kSmallestReadable = 0.035;  // of the short side
// Each shrink aims a little under the measured fit: hinting and rounded line
// heights do not scale exactly with the size.
constexpr double kShrinkSlack = 0.98;
constexpr int kShrinkSteps = 8;
constexpr double kNarrowestBox = 0.5;  // of the safe width
// U+200B ZERO WIDTH SPACE: a break opportunity that the shaper drops, so it
// adds neither a glyph nor letter spacing.
constexpr std::string_view kBreakHere = "\xE2\x80\x8B";

// Faces whose descenders and swashes reach into the next row below a line
// height of their own: wrapped rows are set at least that far apart.
struct RowClearance {
    std::string_view font;
    float line_height;  // factor of the size
};
constexpr RowClearance kRowClearance[] = {
    {"pacifico", 1.3f},
};

float row_clearance(std::string_view font) {
    for (const auto& c : kRowClearance)
        if (c.font == font) return c.line_height;
    return 0;
}

double short_side(std::uint32_t width, std::uint32_t height) { return num::min(width, height); }

// Ink never reaches further past a row's box than this share of its size.
constexpr double kMostOverhang = 0.6;

// How far the ink of the first row reaches above the layout's box, or that
// of the last row below it, whichever is further: a face's tall accents or
// deep descenders at a tight line height.
double ink_overhang(const text::Layout& layout) {
    double over = 0;
    for (const text::Line* line : {&layout.lines.front(), &layout.lines.back()})
        for (const auto& run : line->runs) {
            const auto coords = text::normalized_coords(run.variation_coords);
            for (const auto& g : run.glyphs) {
                if (g.space) continue;
                const auto outline = scene::glyph_outline(run.font, coords, g.id);
                if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) continue;
                const double k = run.font_size / outline->units_per_em, y = run.baseline + g.y_offset;
                if (line == &layout.lines.front()) over = num::max(over, -(y - outline->bounds.y1 * k));
                if (line == &layout.lines.back()) over = num::max(over, y - outline->bounds.y0 * k - layout.height);
            }
        }
    return over;
}

// The height the layout's ink takes, centred as its box is.
double ink_height(const text::Layout& layout, float size, double room) {
    if (layout.lines.empty()) return layout.height;
    // Only a layout near the room's height can have its ink cross it.
    if (layout.height + 2 * kMostOverhang * size <= room) return layout.height;
    return layout.height + 2 * ink_overhang(layout);
}

bool fits(const text::Layout& layout, float size, double row_width, double height) {
    return layout.width <= row_width && ink_height(layout, size, height) <= height;
}

}  // namespace

float smallest_readable_size(float size, std::uint32_t width, std::uint32_t height) {
    return num::min(size, static_cast<float>(kSmallestReadable * short_side(width, height)));
}

std::string breakable_everywhere(std::string_view word) {
    UErrorCode err = U_ZERO_ERROR;
    std::unique_ptr<UText, decltype(&utext_close)> ut(
        utext_openUTF8(nullptr, word.data(), static_cast<std::int64_t>(word.size()), &err), &utext_close);
    std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> chars(ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &err),
                                                                 &ubrk_close);
    if (U_SUCCESS(err)) ubrk_setUText(chars.get(), ut.get(), &err);
    if (U_FAILURE(err)) return std::string(word);
    std::string out;
    std::int32_t from = ubrk_first(chars.get());
    for (std::int32_t to = ubrk_next(chars.get()); to != UBRK_DONE; from = to, to = ubrk_next(chars.get())) {
        if (from > 0) out += kBreakHere;
        out.append(word.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
    }
    return out;
}

FittedLayout fit_layout(text::FontCtx& fonts, std::string_view text, const TypeSpec& asked, text::Align align,
                        double max_width, std::uint32_t width, std::uint32_t height) {
    TypeSpec type = asked;
    const auto ask = [&](std::string_view t, float size, double box) {
        const float spacing = type.size > 0 ? type.letter_spacing * (size / type.size) : type.letter_spacing;
        return FittedLayout{fonts.shared_layout(t, type.font, type.uppercase, align, size, type.line_height, spacing,
                                                static_cast<float>(box)),
                            size, spacing, box};
    };
    FittedLayout out = ask(text, type.size, max_width);
    if (width == 0 || height == 0) return out;
    // One row keeps the asked line height; wrapped rows keep clear of each
    // other, and of what swings between them.
    const float wrapped_height =
        num::max(type.line_height + 2 * num::max(type.reach.between, 0.0f), row_clearance(type.font));
    const auto set_rows_apart = [&] {
        if (out.layout->lines.size() < 2 || !(type.line_height < wrapped_height)) return false;
        type.line_height = wrapped_height;
        return true;
    };
    if (set_rows_apart()) out = ask(text, type.size, max_width);
    // A box that the template's margins leave narrower than half the safe
    // width (a frame smaller than they were made for) fits no word: the rule
    // widens it to that.
    const double box = num::max(max_width, kNarrowestBox * safe_width(width, height));
    // The room the rows have at a size: the template's box, within the safe
    // width less the member's reach at that size (a box with room to spare
    // inside the safe area keeps its rows), shrunk by the most the member
    // grows the block about its middle.
    const double grow_across = num::max(type.reach.grow_across, 1.0f), grow_down = num::max(type.reach.grow_down, 1.0f);
    const auto row_at = [&](float size) {
        const double swing = 2.0 * num::max(type.reach.across, 0.0f) * size;
        return num::max(num::min(box, (safe_width(width, height) - swing) / grow_across), 1.0);
    };
    const auto tall_at = [&](float size) {
        return num::max((safe_height(width, height) - 2.0 * num::max(type.reach.down, 0.0f) * size) / grow_down, 1.0);
    };
    if (fits(*out.layout, out.size, row_at(out.size), tall_at(out.size))) return out;

    const float floor = smallest_readable_size(type.size, width, height);
    float size = type.size;
    for (int step = 0; step < kShrinkSteps; ++step) {
        const double row = row_at(size);
        if (step > 0 || row < max_width) {
            out = ask(text, size, row);
            if (set_rows_apart()) out = ask(text, size, row);
        }
        const double tall = tall_at(size);
        if (fits(*out.layout, size, row, tall) || !(size > floor)) break;
        const double across = out.layout->width > row ? row / out.layout->width : 1.0;
        const double ink = ink_height(*out.layout, size, tall);
        const double down = ink > tall ? std::sqrt(tall / ink) : 1.0;
        size = num::max(static_cast<float>(size * num::min(across, down) * kShrinkSlack), floor);
    }
    const double row = row_at(out.size);
    if (out.layout->width <= row) return out;

    // At the smallest readable size a word is still wider than a row.
    const std::string broken = breakable_words(text, [&](std::string_view word) {
        return fonts.layout(word, type.font, type.uppercase, text::Align::Start, out.size, type.line_height,
                            out.letter_spacing, 1e9f)
                   .width > row;
    });
    out = ask(broken, out.size, row);
    if (set_rows_apart()) out = ask(broken, out.size, row);
    return out;
}

}  // namespace component::templates::kit
