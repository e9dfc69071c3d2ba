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
};
inline constexpr Rule kRules[] = {SafeArea, RowsApart, Uncovered, Revealed, ReadInOrder};

inline constexpr std::string_view rule_name(Rule r) {
    switch (r) {
        case SafeArea: return "glyphs outside the safe area";
        case RowsApart: return "rows over each other";
        case Uncovered: return "glyphs under an opaque device";
        case Revealed: return "the line never shown whole at full opacity in time";
        case ReadInOrder: return "a row lit before the rows above it are";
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
// another row, which still hide what lies beneath.
inline constexpr std::array<Listed, 37> kStillOpen{{
    {"bk-drop-cap", SafeArea,
     "letters past the safe area in 1920x1080, first 'I walked along the empty…' (verse, 204 bytes) 1920x1080, 1.2 s at 180 bpm, frame 3 of 36"},
    {"bk-end-flourish", Uncovered,
     "a device drawn over letters in 1080x1080 1080x1920 1920x1080, first 'Don't you remember the s…' (verse, 48 bytes) 1920x1080, 4.5 s at 60 bpm, frame 111 of 135"},
    {"bounce-drop", RowsApart,
     "letters on another row's letters in 1920x1080, first 'I've got a hundred reaso…' (verse, 88 bytes) 1920x1080, 4.5 s at 60 bpm, frame 55 of 135"},
    {"cm-mist-assemble", SafeArea | RowsApart,
     "letters past the safe area in 1080x1920, first 'Trời ơi, sao mình l…' (verse, 68 bytes) 1080x1920, 2.5 s at 120 bpm, frame 13 of 75; letters on another row's letters in 1080x1080 1080x1920 1920x1080, first 'Lentokonesuihkuturbiinim…' (chorus, 61 bytes) 1920x1080, 6 s at 75 bpm, frame 78 of 180"},
    {"d3-fold", RowsApart,
     "letters on another row's letters in 1080x1920, first 'เธอคือทุ…' (chorus, 198 bytes) 1080x1920, 1.2 s at 60 bpm, frame 3 of 36"},
    {"d3-iso-bob", RowsApart,
     "letters on another row's letters in 1080x1920, first 'मैं तुम्…' (chorus, 76 bytes) 1080x1920, 10 s at 60 bpm, frame 11 of 300"},
    {"d3-long-shadow", RowsApart,
     "letters on another row's letters in 1080x1080, first 'मेरे सपन…' (verse, 115 bytes) 1080x1080, 8 s at 180 bpm, frame 10 of 240"},
    {"d3-tumble", SafeArea,
     "letters past the safe area in 1080x1920, first 'मेरे सपन…' (verse, 115 bytes) 1080x1920, 8 s at 96 bpm, frame 57 of 240"},
    {"ex-mirror", RowsApart,
     "letters on another row's letters in 1080x1080 1080x1920, first 'मेरे सपन…' (chorus, 115 bytes) 1080x1920, 8 s at 200 bpm, frame 52 of 240"},
    {"ex-scramble-type", RowsApart,
     "letters on another row's letters in 1080x1080 1080x1920, first 'เธอคือทุ…' (verse, 198 bytes) 1080x1920, 1.5 s at 180 bpm, frame 4 of 45"},
    {"ex-type-rain", SafeArea | RowsApart,
     "letters past the safe area in 1080x1080 1920x1080, first 'I walked along the empty…' (verse, 204 bytes) 1920x1080, 2 s at 75 bpm, frame 26 of 60; letters on another row's letters in 1080x1080 1080x1920 1920x1080, first 'मैं तुम्…' (verse, 76 bytes) 1920x1080, 8 s at 60 bpm, frame 5 of 240"},
    {"im-hammer", RowsApart,
     "letters on another row's letters in 1080x1920, first 'يَا حَبِيبِي …' (verse, 87 bytes) 1080x1920, 10 s at 75 bpm, frame 60 of 300"},
    {"im-stamp", SafeArea,
     "letters past the safe area in 1080x1080 1080x1920 1920x1080, first 'We were young and we wer…' (chorus, 30 bytes) 1920x1080, 3 s at 200 bpm, frame 2 of 90"},
    {"k-cascade-drop", RowsApart,
     "letters on another row's letters in 1080x1920, first 'ฉันรักเธ…' (chorus, 120 bytes) 1080x1920, 3.5 s at 60 bpm, frame 27 of 105"},
    {"k-jelly-wobble", RowsApart,
     "letters on another row's letters in 1920x1080, first 'আমি তোমা…' (verse, 90 bytes) 1920x1080, 2 s at 60 bpm, frame 10 of 60"},
    {"k-orbit-in", RowsApart,
     "letters on another row's letters in 1080x1080 1080x1920 1920x1080, first 'เธอคือทุ…' (verse, 198 bytes) 1920x1080, 3.5 s at 75 bpm, frame 51 of 105"},
    {"k-spin-in", RowsApart,
     "letters on another row's letters in 1080x1920 1920x1080, first 'Я никогда не …' (verse, 91 bytes) 1920x1080, 6 s at 180 bpm, frame 15 of 180"},
    {"k-wave-letters", RowsApart,
     "letters on another row's letters in 1080x1920, first 'मेरे सपन…' (verse, 115 bytes) 1080x1920, 2.5 s at 200 bpm, frame 47 of 75"},
    {"lc-lesson-slab", SafeArea,
     "letters past the safe area in 1080x1080, first 'We and will hold the our…' (chorus, 120 bytes) 1080x1080, 3 s at 75 bpm, frame 1 of 90"},
    {"lc-pointer-sweep", Uncovered,
     "a device drawn over letters in 1920x1080, first 'يَا حَبِيبِي …' (verse, 87 bytes) 1920x1080, 8 s at 120 bpm, frame 85 of 240"},
    {"ne-bulb-sign", RowsApart,
     "letters on another row's letters in 1080x1080 1080x1920, first 'เธอคือทุ…' (chorus, 198 bytes) 1080x1920, 8 s at 96 bpm, frame 150 of 240"},
    {"ne-laser-scan", RowsApart,
     "letters on another row's letters in 1080x1920, first 'เธอคือทุ…' (chorus, 198 bytes) 1080x1920, 4.5 s at 60 bpm, frame 42 of 135"},
    {"ne-outline-pulse", RowsApart,
     "letters on another row's letters in 1080x1080, first 'Ты — моё небо…' (verse, 43 bytes) 1080x1080, 2 s at 200 bpm, frame 9 of 60"},
    {"nt-checkbox-done", SafeArea,
     "letters past the safe area in 1920x1080, first 'I walked along the empty…' (chorus, 204 bytes) 1920x1080, 3 s at 200 bpm, frame 4 of 90"},
    {"nt-ink-smudge", SafeArea | RowsApart,
     "letters past the safe area in 1080x1080 1080x1920, first 'I said \"no,\" you said \"y…' (chorus, 65 bytes) 1080x1920, 4.5 s at 120 bpm, frame 112 of 135; letters on another row's letters in 1080x1080 1080x1920, first 'Llanfairpwllgwyngyllgoge…' (verse, 58 bytes) 1080x1920, 8 s at 75 bpm, frame 195 of 240"},
    {"nt-margin-note", SafeArea,
     "letters past the safe area in 1080x1920, first 'Lentokonesuihkuturbiinim…' (verse, 61 bytes) 1080x1920, 1.5 s at 60 bpm, frame 8 of 45"},
    {"nt-ruled-settle", RowsApart,
     "letters on another row's letters in 1080x1920, first 'ที่นี่คื…' (verse, 75 bytes) 1080x1920, 3 s at 75 bpm, frame 3 of 90"},
    {"nt-spiral-margin", SafeArea | Uncovered,
     "letters past the safe area in 1080x1080 1920x1080, first 'We and will hold the our…' (chorus, 120 bytes) 1920x1080, 8 s at 60 bpm, frame 4 of 240; a device drawn over letters in 1080x1080, first 'Hold the our comes keep …' (chorus, 75 bytes) 1080x1080, 6 s at 96 bpm, frame 4 of 180"},
    {"nw-ticker-slide", SafeArea,
     "letters past the safe area in 1080x1080 1080x1920 1920x1080, first 'Yeah' (verse, 4 bytes) 1920x1080, 1.2 s at 60 bpm, frame 3 of 36"},
    {"pa-magnet", RowsApart,
     "letters on another row's letters in 1920x1080, first '사랑해요, 오늘도 …' (verse, 33 bytes) 1920x1080, 1.2 s at 180 bpm, frame 11 of 36"},
    {"pa-rain-drop", RowsApart,
     "letters on another row's letters in 1920x1080, first 'আমি তোমা…' (chorus, 90 bytes) 1920x1080, 1.5 s at 75 bpm, frame 13 of 45"},
    {"pa-scatter-in", RowsApart,
     "letters on another row's letters in 1080x1080 1080x1920 1920x1080, first 'Don't you remember the s…' (chorus, 48 bytes) 1920x1080, 4.5 s at 60 bpm, frame 40 of 135"},
    {"qt-letterpress", SafeArea,
     "letters past the safe area in 1080x1080 1080x1920, first 'Ich bin ein Nachtschwär…' (chorus, 69 bytes) 1080x1920, 3.5 s at 180 bpm, frame 3 of 105"},
    {"sb-fill-rise", ReadInOrder,
     "a row lit before the row above it is lit whole in 1920x1080, first 'يَا حَبِيبِي …' (chorus, 87 bytes) 1920x1080, 3.5 s at 120 bpm, frame 54 of 105"},
}};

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
