// The members the readability check expects to fail a rule, with why. The
// check fails when a listed member passes the rule on every case, so that a
// mended member leaves the list rather than being skipped for good. An id
// ending in '-' names a whole pack.
#pragma once

#include <array>
#include <string_view>

namespace template_test {

enum Rule : unsigned {
    SafeArea = 1,   // every glyph shown inside the frame's safe area
    RowsApart = 2,  // no glyph's ink on a glyph of another row
    Uncovered = 4,  // no opaque device over a glyph
    Revealed = 8,   // every glyph at full opacity, all at once, in time
    ReadInOrder = 16,  // a line read along lights its rows in reading order
    WordsApart = 32,   // every word gap of a row stays open, wider than any gap inside a word
    UnitsWhole = 64,   // a mark keeps its place by its letter, a joined word's letters by each other
    LettersInOrder = 128,  // a row's letters first shown in reading order
};
inline constexpr Rule kRules[] = {SafeArea, RowsApart, Uncovered, Revealed, ReadInOrder, WordsApart, UnitsWhole,
                                  LettersInOrder};

inline constexpr std::string_view rule_name(Rule r) {
    switch (r) {
        case SafeArea: return "glyphs outside the safe area";
        case RowsApart: return "rows over each other";
        case Uncovered: return "glyphs under an opaque device";
        case Revealed: return "the line never shown whole at full opacity in time";
        case ReadInOrder: return "a row lit before the rows above it are";
        case WordsApart: return "words run together";
        case UnitsWhole: return "marks or joined letters off their places";
        case LettersInOrder: return "letters shown out of reading order";
    }
    return "";
}

struct Listed {
    std::string_view id;
    unsigned rules;
    std::string_view why;
};

// Looks their descriptions ask for.
inline constexpr Listed kByDesign[] = {
    {"marquee-roll", Revealed,
     "\"Ticker-style scrolling band. Words slide right-to-left and repeat\": a line wider than the frame is never "
     "in it whole"},
    {"marquee-roll", SafeArea, "\"Words slide right-to-left\": in at one edge and out at the other"},
    {"gl-scanlines", Uncovered, "\"Horizontal scan gaps roll over the text like a CRT refresh\""},
    {"ne-laser-scan", Uncovered, "\"A bright laser beam sweeps left to right across the line\""},
    {"nw-segment-wipe", Uncovered, "\"An accent-colored panel sweeps across the line\""},
    {"nw-sign-off", Uncovered,
     "\"on exit smoothly compresses vertically toward a single bright line\": the line covers the letters as they go"},
    {"dc-witness-quiet", Revealed,
     "\"Small, dim, lower-positioned text\": shown at its Dimness, never at full opacity"},
    {"bk-whisper-italic", Revealed,
     "\"Soft low-contrast letters\": shown at their Text strength, never at full opacity"},
};

// Members read along: a reading front brightens the line as it passes, so
// the rule asks only that the front reaches the last glyph before the exit
// begins, whenever that is.
inline constexpr Listed kReadAlong[] = {
    {"sb-", 0, "the subtitle pack's read-along members light the words as they are sung"},
    {"qt-spotlight-fade", 0, "\"A soft spotlight sweeps across the line, lifting each letter from dim to bright\""},
    {"lc-pointer-sweep", 0, "\"each word brightens as the pointer passes under it\""},
};

// Faults still open: not designs, to be mended; listed so that the check
// guards every other member meanwhile. Each with the frame shapes it fails
// in and the first case that fails: the line's start, its kind, the slot,
// the tempo and the frame. Most are letters on their way in, on a beat or
// out (the check reads every frame), and letters in flight faded over
// another row, which still hide what lies beneath. None is open now.
inline constexpr std::array<Listed, 0> kStillOpen{};

inline bool names(std::string_view listed, std::string_view id) {
    return !listed.empty() && (listed.ends_with('-') ? id.starts_with(listed) : listed == id);
}

template <class Table>
inline unsigned listed_rules(const Table& table, std::string_view id) {
    unsigned out = 0;
    for (const auto& l : table)
        if (names(l.id, id)) out |= l.rules;
    return out;
}

inline bool reads_along(std::string_view id) {
    for (const auto& l : kReadAlong)
        if (names(l.id, id)) return true;
    return false;
}

}  // namespace template_test
