// The one layout rule every template's line goes through: the line fits the
// frame's safe area. A line that fits is laid out exactly as the template asks;
// one whose longest word (or whose rows) would cross the safe area is set
// smaller, down to the smallest readable size, and only a word that is still
// too wide there is broken, as a typesetter breaks it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "component/templates/kit/safe_area.h"
#include "text/text.h"

namespace component::templates::kit {

// How far a member draws past its laid-out rows, in ems of the size the line
// is set at: letters that swing, shake, pop or trail, and devices drawn
// around or beside the rows (a card's padding, a bar, an underline). The
// layout keeps that room inside the safe area, so the rows fit the safe area
// less the reach and what reaches past them stays inside it. A device of a
// fixed size in pixels gives it in ems of the size asked for.
struct Reach {
    float across = 0;   // past the left of each row and past its right
    float down = 0;     // above the first row and below the last
    float between = 0;  // from a row towards its neighbour: wrapped rows are
                        // set twice this further apart (one swings down as
                        // the next swings up)
    // Factors by which the member scales the whole block about its middle at
    // most (a beat swell, a stretch): the rows fit the safe area shrunk by
    // them, so that the scaled rows still lie inside it.
    float grow_across = 1;
    float grow_down = 1;
};

// Type settings of one layout call.
struct TypeSpec {
    std::string_view font;  // font key; unknown or empty gives the default family
    bool uppercase = false;
    float size = 0;
    float line_height = 1.05f;  // factor of the size
    float letter_spacing = 0;   // pixels
    Reach reach{};              // room kept for what the member draws past the rows
};

// The smallest size a line is set at to fit: 3.5 % of the frame's short side,
// or the template's own size when that is smaller.
float smallest_readable_size(float size, std::uint32_t width, std::uint32_t height);

// A layout that fits, with the type it was set in.
struct FittedLayout {
    text::SharedLayout layout;
    float size = 0;             // the size it was set at (the asked size where it fits)
    float letter_spacing = 0;   // pixels, scaled with the size
    double max_width = 0;       // the width it was broken at
};

// Lays `text` out in `type`, broken at `max_width` and aligned by `align`, so
// that its rows fit the safe area of a width × height frame, the block placed
// with the middle of the width it was broken at on the frame's middle:
// The safe area is taken less the type's `reach` at the size the line is set
// at, and wrapped rows are set `reach.between` further apart on each side, and
// further still where a letter carried `reach.across` sideways would meet the
// next row's ink (rows_clear.h); the line height is kept as the least, and
// wrapped rows are pushed apart further wherever the ink of two rows (marks
// above and below included) would otherwise meet, until a small share of the
// size lies between them. Every member lays its line out through here.
// What fits is the rows' ink, not only their advances (ink reaches past them
// at a row's ends: side bearings, overhanging conjuncts and marks, italic and
// fallback faces):
//   - as asked when every row fits (the same layout call, so the same scene);
//   - broken at the safe width instead when a row is only wider than that,
//     and narrower still by as much as a row's ink reaches past the room;
//   - set smaller (letter spacing alike) when its longest word or its rows
//     still do not fit, never below `smallest_readable_size`;
//   - at that size, with each word still wider than the row broken into rows
//     of about equal length (split_into_rows; a word with break
//     opportunities of its own, "la-la-la", is broken only where a part
//     between them is still too wide; CJK and Thai already break between
//     words or characters).
// A frame of 0 × 0 gives the layout as asked.
FittedLayout fit_layout(text::FontCtx& fonts, std::string_view text, const TypeSpec& type, text::Align align,
                        double max_width, std::uint32_t width, std::uint32_t height);

// `text` with each word (a run between white space) as `set(word)` gives it
// (a std::string): the words a row cannot hold broken, the others as they are.
template <typename Set>
std::string set_words(std::string_view text, Set&& set);

// The text with break opportunities between every two characters of `word`.
std::string breakable_everywhere(std::string_view word);

// Whether a piece of text set alone fits a row.
using FitsRow = std::function<bool(std::string_view)>;

// `word` broken as a typesetter breaks a word too long for any row: into the
// fewest rows of about equal length (in user-perceived characters) that each
// `fits`, at least three characters to a row, every row but the last ending
// in a hyphen where the word's script hyphenates (Latin, Greek, Cyrillic,
// Armenian, Georgian), the rows parted by line separators. A word too short
// for two such rows, or that no such rows fit, is broken between every two
// characters instead.
std::string split_into_rows(std::string_view word, const FitsRow& fits);

template <typename Set>
std::string set_words(std::string_view text, Set&& set) {
    std::string out;
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && is_space(text[j])) ++j;
        out.append(text.substr(i, j - i));
        std::size_t k = j;
        while (k < text.size() && !is_space(text[k])) ++k;
        const std::string_view word = text.substr(j, k - j);
        if (!word.empty()) out += set(word);
        i = k;
    }
    return out;
}

}  // namespace component::templates::kit
