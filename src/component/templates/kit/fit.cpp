#include "component/templates/kit/fit.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <cmath>
#include <memory>
#include <vector>

#include "component/templates/kit/letters.h"
#include "component/templates/kit/rows_clear.h"
#include "scene/glyph_outlines.h"
#include "text/draw.h"
#include "text/placed_glyphs.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

constexpr double kSmallestReadable = 0.035;  // of the short side
// Each shrink aims a little under the measured fit: hinting and rounded line
// heights do not scale exactly with the size.
constexpr double kShrinkSlack = 0.98;
constexpr int kShrinkSteps = 8;
constexpr double kNarrowestBox = 0.5;  // of the safe width
// Rows broken narrower for ink past their ends at most this many times: the
// row's last glyph can change with each.
constexpr int kNarrowings = 3;
// U+200B ZERO WIDTH SPACE: a break opportunity that the shaper drops, so it
// adds neither a glyph nor letter spacing.
constexpr std::string_view kBreakHere = "\xE2\x80\x8B";
// Wrapped rows whose ink would meet at the line height (a hook above, a
// vowel sign below) are set apart so that this share of the size stays
// between the ink of one row and the ink of the next.
constexpr double kRowsInkClear = 0.04;
// Times wrapped rows are set further apart for letters moved sideways.
constexpr int kApartTries = 3;

double short_side(std::uint32_t width, std::uint32_t height) { return num::min(width, height); }

// A glyph's ink box in layout coordinates (y down), with the row it sits on.
struct InkBox {
    double x0 = 0, x1 = 0, top = 0, bottom = 0;
    std::uint32_t row = 0;
};

std::vector<InkBox> ink_boxes(const text::Layout& layout) {
    std::vector<InkBox> out;
    for (const auto& g : text::placed_glyphs(layout)) {
        if (g.space) continue;
        const auto coords = text::normalized_coords(g.variation_coords);
        const auto outline = scene::glyph_outline(g.font, coords, g.glyph_id);
        if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) continue;
        const double k = g.font_size / outline->units_per_em;
        const auto& b = outline->bounds;
        out.push_back({g.x + b.x0 * k, g.x + b.x1 * k, g.y - b.y1 * k, g.y - b.y0 * k, g.row});
    }
    return out;
}

// How far the ink of the first row reaches above the layout's box, or that
// of the last row below it, whichever is further: a face's tall accents or
// deep descenders at a tight line height.
double ink_overhang(const text::Layout& layout) {
    const std::uint32_t last = static_cast<std::uint32_t>(layout.lines.size() - 1);
    double over = 0;
    for (const auto& g : ink_boxes(layout)) {
        if (g.row == 0) over = num::max(over, -g.top);
        if (g.row == last) over = num::max(over, g.bottom - layout.height);
    }
    return over;
}

// How much further apart the rows must be set so that no glyph's ink comes
// nearer than `gap` to the ink above or below it in the next row: tall marks,
// stacked accents and deep descenders of scripts and faces whose ink reaches
// past the line box. 0 when the rows already clear.
double rows_short_by(const text::Layout& layout, double gap) {
    const auto boxes = ink_boxes(layout);
    double short_by = 0;
    each_above_the_next(std::span<const InkBox>(boxes), [](const InkBox& b) { return b.row; },
                        [&](const InkBox& a, const InkBox& b) {
                            if (a.x0 < b.x1 && b.x0 < a.x1) short_by = num::max(short_by, a.bottom + gap - b.top);
                        });
    return short_by;
}

// Ink never reaches further past a row's box than this share of its size.
constexpr double kMostOverhang = 0.6;

// The height the layout's ink takes, centred as its box is.
double ink_height(const text::Layout& layout, float size, double room) {
    if (layout.lines.empty()) return layout.height;
    // Only a layout near the room's height can have its ink cross it.
    if (layout.height + 2 * kMostOverhang * size <= room) return layout.height;
    return layout.height + 2 * ink_overhang(layout);
}

// The width the rows take, each centred as the layout centres it in its
// box: twice the furthest a row's advances or ink reach from the middle of
// its advances to either side. A row's ink can reach past its advances: side
// bearings, conjuncts and marks that overhang, italic and fallback faces. (A
// row wider than its box, which is not centred in it, is measured as it
// would be once it fits.)
double ink_width(const text::Layout& layout, float size, double room) {
    double half = 0;
    for (const auto& line : layout.lines) half = num::max(half, line.width / 2.0);
    // Only rows near the room's width can have their ink cross it.
    if (2 * (half + kMostOverhang * size) <= room) return 2 * half;
    for (const auto& g : ink_boxes(layout)) {
        const auto& line = layout.lines[g.row];
        const double middle = line.offset + line.width / 2.0;
        half = num::max(half, num::max(middle - g.x0, g.x1 - middle));
    }
    return 2 * half;
}

}  // namespace

float smallest_readable_size(float size, std::uint32_t width, std::uint32_t height) {
    return num::min(size, static_cast<float>(kSmallestReadable * short_side(width, height)));
}

namespace {

// The byte offsets in `word` between its letters (letter_ends), its start
// and end included.
std::vector<std::size_t> letter_bounds(std::string_view word) {
    std::vector<std::size_t> bounds{0};
    for (const std::size_t end : letter_ends(word)) bounds.push_back(end);
    return bounds;
}

// The scripts whose words are hyphenated where a row breaks them, with the
// hyphen each sets; words of any other script break without one.
struct Hyphen {
    UScriptCode script;
    std::string_view mark;
};
constexpr Hyphen kHyphens[] = {
    {USCRIPT_LATIN, "-"},    {USCRIPT_GREEK, "-"},         {USCRIPT_CYRILLIC, "-"},
    {USCRIPT_GEORGIAN, "-"}, {USCRIPT_ARMENIAN, "\xD6\x8A"},  // ֊
};

// The hyphen of the script of `word`'s first letter that has one; empty when
// its script is not hyphenated.
std::string_view hyphen_of(std::string_view word) {
    const auto size = static_cast<std::int32_t>(word.size());
    for (std::int32_t i = 0; i < size;) {
        UChar32 c;
        U8_NEXT(word.data(), i, size, c);
        UErrorCode err = U_ZERO_ERROR;
        const UScriptCode script = c < 0 ? USCRIPT_COMMON : uscript_getScript(c, &err);
        if (U_FAILURE(err) || script == USCRIPT_COMMON || script == USCRIPT_INHERITED) continue;
        for (const auto& row : kHyphens)
            if (row.script == script) return row.mark;
        return {};
    }
    return {};
}

// U+2028 LINE SEPARATOR: a row ends here, and it draws nothing.
constexpr std::string_view kRowEnd = "\xE2\x80\xA8";
// A typesetter leaves no fewer characters than this on a row of a broken word.
constexpr std::size_t kFewestOnARow = 3;

bool is_hangul(UChar32 c) {
    switch (u_getIntPropertyValue(c, UCHAR_LINE_BREAK)) {
        case U_LB_H2: case U_LB_H3: case U_LB_JL: case U_LB_JV: case U_LB_JT: return true;
        default: return false;
    }
}

// Whether the layout may break `word` at byte `at`: where the line breaker
// finds an opportunity, except beside a Hangul syllable, as the layout keeps
// Korean words whole.
bool layout_breaks_at(std::string_view word, std::size_t at) {
    const auto size = static_cast<std::int32_t>(word.size());
    UChar32 before = 0, after = 0;
    auto i = static_cast<std::int32_t>(at);
    U8_PREV(word.data(), 0, i, before);
    i = static_cast<std::int32_t>(at);
    U8_NEXT(word.data(), i, size, after);
    return !is_hangul(before) && !is_hangul(after);
}

// `word` broken only where it must be: the parts between its own break
// opportunities ("la-" of "la-la-la") stay whole where they fit a row, and
// only a part too wide for one is split into rows.
std::string broken_where_too_wide(std::string_view word, const FitsRow& fits) {
    std::string out;
    std::size_t from = 0;
    for (const std::size_t to : line_break_ends(word)) {
        if (to < word.size() && !layout_breaks_at(word, to)) continue;
        const std::string_view part = word.substr(from, to - from);
        out += fits(part) ? std::string(part) : split_into_rows(part, fits);
        from = to;
    }
    return out;
}

}  // namespace

std::string breakable_everywhere(std::string_view word) {
    std::string out;
    std::size_t from = 0;
    for (const std::size_t to : letter_ends(word)) {
        if (from > 0) out += kBreakHere;
        out.append(word.substr(from, to - from));
        from = to;
    }
    return out;
}

std::string split_into_rows(std::string_view word, const FitsRow& fits) {
    const auto bounds = letter_bounds(word);
    const std::size_t characters = bounds.size() - 1;
    const std::string_view hyphen = hyphen_of(word);
    const auto piece = [&](std::size_t from, std::size_t to) {
        return std::string(word.substr(bounds[from], bounds[to] - bounds[from]));
    };
    for (std::size_t rows = 2; rows * kFewestOnARow <= characters; ++rows) {
        // The first rows take the characters left over, one each.
        std::string out;
        bool all_fit = true;
        for (std::size_t r = 0, from = 0; r < rows && all_fit; ++r) {
            const std::size_t to = from + characters / rows + (r < characters % rows ? 1 : 0);
            std::string row = piece(from, to);
            if (r + 1 < rows) row += hyphen;
            all_fit = fits(row);
            if (r > 0) out += kRowEnd;
            out += row;
            from = to;
        }
        if (all_fit) return out;
    }
    return breakable_everywhere(word);
}

namespace {

// The fit with the rows set apart by `type.reach.between` alone.
FittedLayout fit_rows(text::FontCtx& fonts, std::string_view text, const TypeSpec& type, text::Align align,
                      double max_width, std::uint32_t width, std::uint32_t height) {
    const auto ask_at = [&](std::string_view t, float size, double box, float line_height) {
        const float spacing = type.size > 0 ? type.letter_spacing * (size / type.size) : type.letter_spacing;
        return FittedLayout{fonts.shared_layout(t, type.font, type.uppercase, align, size, line_height, spacing,
                                                static_cast<float>(box)),
                            size, spacing, box};
    };
    // One row keeps the asked line height; wrapped rows are set apart by what
    // swings between them, and then, once, by as much more as their ink needs
    // to clear the next row's ink.
    const float between = num::max(type.reach.between, 0.0f);
    const float wrapped_height = type.line_height + 2 * between;
    // The height the rows may take at a size (none asked of a frame without area).
    const double grow_down = num::max(type.reach.grow_down, 1.0f);
    const auto tall_at = [&](float size) {
        return num::max((safe_height(width, height) - 2.0 * num::max(type.reach.down, 0.0f) * size) / grow_down, 1.0);
    };
    const auto ask = [&](std::string_view t, float size, double box) {
        FittedLayout f = ask_at(t, size, box, type.line_height);
        if (f.layout->lines.size() < 2) return f;
        float line_height = type.line_height;
        if (line_height < wrapped_height) f = ask_at(t, size, box, line_height = wrapped_height);
        // Rows set apart by `by` pixels more than they stand (and a whole
        // pixel more: the rows' baselines are rounded to pixels).
        const auto apart = [&](double by) {
            return ask_at(t, size, box, line_height + static_cast<float>((std::ceil(by) + 1) / size));
        };
        const double room = 2.0 * between * size;
        const double short_by = rows_short_by(*f.layout, room);
        if (!(short_by > 0 && size > 0)) return f;
        // Rows whose ink would meet are set apart by a clear gap between
        // their inks, where the frame has the height for it.
        const double ink_short_by = rows_short_by(*f.layout, num::max(room, kRowsInkClear * size));
        if (ink_short_by > short_by && width > 0 && height > 0) {
            FittedLayout inked_apart = apart(ink_short_by);
            if (ink_height(*inked_apart.layout, size, tall_at(size)) <= tall_at(size)) return inked_apart;
        }
        return apart(short_by);
    };
    if (width == 0 || height == 0) return ask_at(text, type.size, max_width, type.line_height);
    // A box that the template's margins leave narrower than half the safe
    // width (a frame smaller than they were made for) fits no word: the rule
    // widens it to that.
    const double box = num::max(max_width, kNarrowestBox * safe_width(width, height));
    // The room at a size: the safe area less the member's reach at that
    // size, shrunk by the most the member grows the block about its middle.
    // The rows' ink fits the room's width, centred as the block is placed;
    // their advances the template's box within it (a box with room to spare
    // inside the safe area keeps its rows).
    const double grow_across = num::max(type.reach.grow_across, 1.0f);
    const auto room_at = [&](float size) {
        const double swing = 2.0 * num::max(type.reach.across, 0.0f) * size;
        return num::max((safe_width(width, height) - swing) / grow_across, 1.0);
    };
    const auto row_at = [&](float size) { return num::min(box, room_at(size)); };
    const auto inked = [&](const FittedLayout& f) { return ink_width(*f.layout, f.size, room_at(f.size)); };
    const auto fits_across = [&](const FittedLayout& f) {
        return f.layout->width <= row_at(f.size) && inked(f) <= room_at(f.size);
    };
    const auto fits = [&](const FittedLayout& f) {
        return fits_across(f) && ink_height(*f.layout, f.size, tall_at(f.size)) <= tall_at(f.size);
    };
    // Rows whose ink reaches past the room are broken narrower by as much
    // (the ink past a row's ends stays with it), while every word still fits
    // the narrower box; a word whose own ink is too wide takes a smaller size.
    const auto narrowed = [&](std::string_view t, FittedLayout f) {
        for (int i = 0; i < kNarrowings; ++i) {
            const double over = inked(f) - room_at(f.size);
            if (!(over > 0) || f.layout->width > row_at(f.size)) break;
            const double narrower = f.max_width - std::ceil(over) - 1;
            if (!(narrower > 1)) break;
            FittedLayout g = ask(t, f.size, narrower);
            if (g.layout->width > narrower) break;
            f = std::move(g);
        }
        return f;
    };

    FittedLayout out = ask(text, type.size, max_width);
    if (fits(out)) return out;
    const float floor = smallest_readable_size(type.size, width, height);
    float size = type.size;
    for (int step = 0; step < kShrinkSteps; ++step) {
        const double row = row_at(size);
        out = narrowed(text, step > 0 || row < max_width ? ask(text, size, row) : std::move(out));
        const double tall = tall_at(size);
        if (fits(out) || !(size > floor)) break;
        const double ink = inked(out);
        const double across = num::min(out.layout->width > row ? row / out.layout->width : 1.0,
                                       ink > room_at(size) ? room_at(size) / ink : 1.0);
        const double high = ink_height(*out.layout, size, tall);
        const double down = high > tall ? std::sqrt(tall / high) : 1.0;
        size = num::max(static_cast<float>(size * num::min(across, down) * kShrinkSlack), floor);
    }
    if (fits_across(out)) return out;

    // At the smallest readable size a word is still wider than a row.
    const double row = row_at(out.size), room = room_at(out.size);
    const FitsRow fits_row = [&](std::string_view piece) {
        const text::Layout alone = fonts.layout(piece, type.font, type.uppercase, text::Align::Start, out.size,
                                                type.line_height, out.letter_spacing, 1e9f);
        return !(alone.width > row || ink_width(alone, out.size, room) > room);
    };
    const std::string broken = set_words(text, [&](std::string_view word) {
        return fits_row(word) ? std::string(word) : broken_where_too_wide(word, fits_row);
    });
    return narrowed(broken, ask(broken, out.size, row));
}

}  // namespace

FittedLayout fit_layout(text::FontCtx& fonts, std::string_view text, const TypeSpec& type, text::Align align,
                        double max_width, std::uint32_t width, std::uint32_t height) {
    FittedLayout fitted = fit_rows(fonts, text, type, align, max_width, width, height);
    const double across = num::max(type.reach.across, 0.0f) * fitted.size;
    if (fitted.layout->lines.size() < 2 || !(across > 0)) return fitted;
    const double gap = 2.0 * num::max(type.reach.between, 0.0f) * fitted.size;
    double short_by = sideways_short_by(*fitted.layout, gap, across);
    // Half the shortfall on each side of a row, and a whole pixel more: the
    // rows' baselines are rounded to pixels. Rows set apart for their ink
    // may stand nearer once set apart for the motion, so the motion's room is
    // measured again.
    TypeSpec apart = type;
    for (int i = 0; i < kApartTries && short_by > 0; ++i) {
        apart.reach.between += static_cast<float>((std::ceil(short_by) + 1) / (2.0 * fitted.size));
        fitted = fit_rows(fonts, text, apart, align, max_width, width, height);
        short_by = sideways_short_by(*fitted.layout, gap, across);
    }
    return fitted;
}

}  // namespace component::templates::kit
