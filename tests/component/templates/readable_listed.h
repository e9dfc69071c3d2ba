// The members the readability check expects to fail a rule, with why. The
// check fails when a listed member passes the rule on every case, so that a
// mended member leaves the list rather than being skipped for good. An id
// ending in '-' names a whole pack.
#pragma once

#include <string_view>

namespace template_test {

enum Rule : unsigned {
    SafeArea = 1,   // every glyph shown inside the frame's safe area
    RowsApart = 2,  // no glyph's ink on a glyph of another row
    Uncovered = 4,  // no opaque device over a glyph
    Revealed = 8,   // every glyph at full opacity, all at once, in time
};
inline constexpr Rule kRules[] = {SafeArea, RowsApart, Uncovered, Revealed};

inline constexpr std::string_view rule_name(Rule r) {
    switch (r) {
        case SafeArea: return "glyphs outside the safe area";
        case RowsApart: return "rows over each other";
        case Uncovered: return "glyphs under an opaque device";
        case Revealed: return "the line never shown whole at full opacity in time";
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
    {"gl-datamosh", SafeArea, "\"The word is sliced into horizontal slabs that jump sideways\""},
    {"gl-scanlines", Uncovered, "\"Horizontal scan gaps roll over the text like a CRT refresh\""},
    {"ne-laser-scan", Uncovered, "\"A bright laser beam sweeps left to right across the line\""},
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
// guards every other member meanwhile. Each with the first case that fails:
// the line's start, its kind, the frame, the slot and the tempo ("a word
// wider than the safe width" where that case's line holds one; "front late"
// for a member read along).
inline constexpr Listed kStillOpen[] = {
    {"letter-dance", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 2 s 180 bpm"},
    {"letter-dance", RowsApart, "'I've got a h...' chorus 1080x1920 1.5 s 180 bpm"},
    {"letter-dance", Revealed, "'Streichholzs...' chorus 1080x1080 2 s 180 bpm"},
    {"fade-slide", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1920x1080 1.5 s 60 bpm"},
    {"typewriter", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 4.5 s 180 bpm"},
    {"typewriter", Revealed, "'I've got a h...' chorus 1920x1080 2 s 120 bpm"},
    {"neon-sign", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1920x1080 6 s 60 bpm"},
    {"neon-sign", RowsApart, "'We were youn...' chorus 1920x1080 2 s 60 bpm"},
    {"glitch-cut", SafeArea, "'We were youn...' chorus 1920x1080 1.5 s 60 bpm"},
    {"glitch-cut", RowsApart, "'I've got a h...' chorus 1920x1080 4.5 s 60 bpm"},
    {"rubber-band", SafeArea, "'We were youn...' chorus 1920x1080 3 s 60 bpm"},
    {"extrude-3d", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 1.5 s 60 bpm"},
    {"extrude-3d", RowsApart, "'मैं तुम्...' chorus 1080x1920 6 s 60 bpm"},
    {"bounce-drop", SafeArea, "'We were youn...' chorus 1920x1080 8 s 60 bpm"},
    {"bounce-drop", RowsApart, "'The our come...' verse 1080x1920 3 s 180 bpm"},
    {"wide-tracked", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 2 s 180 bpm"},
    {"k-wave-letters", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 3 s 120 bpm"},
    {"k-wave-letters", RowsApart, "'Don't you re...' chorus 1080x1920 8 s 60 bpm"},
    {"k-wave-letters", Revealed, "'Streichholzs...' verse 1080x1920 3 s 120 bpm"},
    {"k-pendulum", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 4.5 s 60 bpm"},
    {"k-pendulum", RowsApart, "'मैं तुम्...' verse 1080x1080 2 s 60 bpm"},
    {"k-pendulum", Revealed, "'Streichholzs...' verse 1080x1080 4.5 s 60 bpm"},
    {"k-typo-pop", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 6 s 60 bpm"},
    {"k-typo-pop", RowsApart, "'أحبك أكثر من...' verse 1920x1080 1.5 s 120 bpm"},
    {"k-typo-pop", Revealed, "'Streichholzs...' verse 1920x1080 6 s 60 bpm"},
    {"k-jelly-wobble", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 6 s 180 bpm"},
    {"k-jelly-wobble", Revealed, "'Streichholzs...' verse 1080x1920 6 s 180 bpm"},
    {"k-orbit-in", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 8 s 120 bpm"},
    {"k-orbit-in", Revealed, "'Epäjärjestel...' chorus 1920x1080 1.5 s 180 bpm"},
    {"k-stagger-rise", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 1.5 s 120 bpm"},
    {"k-stagger-rise", Revealed, "'Streichholzs...' chorus 1920x1080 1.5 s 120 bpm"},
    {"k-heartbeat", SafeArea, "'I've got a h...' verse 1080x1080 6 s 180 bpm"},
    {"k-heartbeat", Revealed, "'Streichholzs...' chorus 1080x1920 2 s 60 bpm"},
    {"k-shiver", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 2 s 180 bpm"},
    {"k-shiver", RowsApart, "'I've got a h...' verse 1920x1080 8 s 180 bpm"},
    {"k-shiver", Revealed, "'Streichholzs...' chorus 1080x1080 2 s 180 bpm"},
    {"k-cascade-drop", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 4.5 s 60 bpm"},
    {"k-cascade-drop", RowsApart, "'Ты — моё неб...' verse 1920x1080 2 s 180 bpm"},
    {"k-cascade-drop", Revealed, "'Ich bin ein...' chorus 1080x1080 4.5 s 60 bpm"},
    {"k-spin-in", SafeArea, "'I've got a h...' chorus 1080x1080 2 s 60 bpm"},
    {"k-spin-in", RowsApart, "'मैं तुम्...' chorus 1080x1920 2 s 120 bpm"},
    {"k-spin-in", Revealed, "'Streichholzs...' chorus 1080x1920 4.5 s 120 bpm"},
    {"im-zoom-slam", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 6 s 60 bpm"},
    {"im-shockwave", SafeArea, "'I said \"no,\"...' chorus 1080x1920 6 s 120 bpm"},
    {"im-strobe-bars", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 8 s 180 bpm"},
    {"im-bass-drop", SafeArea, "'We were youn...' chorus 1920x1080 6 s 60 bpm"},
    {"im-stamp", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1080x1080 2 s 180 bpm"},
    {"im-kick-flash", SafeArea, "'Don't you re...' chorus 1080x1920 6 s 180 bpm"},
    {"im-slide-slam", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 3 s 180 bpm"},
    {"im-punch-zoom", SafeArea, "'Don't you re...' verse 1920x1080 1.5 s 120 bpm"},
    {"im-hammer", SafeArea, "'I've got a h...' verse 1080x1080 3 s 60 bpm"},
    {"im-hammer", RowsApart, "'Don't you re...' verse 1080x1920 2 s 60 bpm"},
    {"im-hammer", Revealed, "'Don't you re...' verse 1080x1920 2 s 60 bpm"},
    {"im-explode-hold", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 8 s 60 bpm"},
    {"gl-rgb-split", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 1.5 s 60 bpm"},
    {"gl-rgb-split", RowsApart, "'I said \"no,\"...' verse 1080x1920 8 s 120 bpm"},
    {"gl-scanlines", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 1.5 s 180 bpm"},
    {"gl-datamosh", RowsApart, "'मैं तुम्...' verse 1080x1080 8 s 120 bpm"},
    {"gl-corrupt", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 3 s 180 bpm"},
    {"gl-vhs", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 4.5 s 60 bpm"},
    {"gl-vhs", RowsApart, "'मैं तुम्...' chorus 1080x1920 2 s 60 bpm"},
    {"gl-pixel-streak", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 4.5 s 180 bpm"},
    {"gl-signal-loss", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 6 s 180 bpm"},
    {"gl-hologram", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 8 s 120 bpm"},
    {"gl-hologram", Revealed, "'我们一起走过的路...' chorus 1920x1080 1.5 s 180 bpm"},
    {"gl-stutter", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 1.5 s 60 bpm"},
    {"gl-decode", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 2 s 60 bpm"},
    {"ne-tube-flicker", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 2 s 180 bpm"},
    {"ne-tube-flicker", RowsApart, "'We were youn...' chorus 1920x1080 8 s 60 bpm"},
    {"ne-marquee-bulbs", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 3 s 120 bpm"},
    {"ne-laser-scan", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1080x1080 4.5 s 180 bpm"},
    {"ne-chrome-shine", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 6 s 60 bpm"},
    {"ne-outline-pulse", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 6 s 180 bpm"},
    {"ne-synthwave", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 1.5 s 60 bpm"},
    {"ne-synthwave", RowsApart, "'ฉันรักเธ...' verse 1080x1920 4.5 s 60 bpm"},
    {"ne-electric", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 1.5 s 120 bpm"},
    {"ne-vapor-glow", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 2 s 60 bpm"},
    {"ne-bulb-sign", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 3 s 60 bpm"},
    {"ne-bulb-sign", Revealed, "'Ich bin ein...' chorus 1080x1080 3 s 120 bpm"},
    {"ne-hue-cycle", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 3 s 180 bpm"},
    {"mi-fade-tracking", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 4.5 s 120 "
                                   "bpm"},
    {"mi-underline-grow", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 6 s 120 bpm"},
    {"mi-wipe-reveal", SafeArea, "'I've got a h...' chorus 1080x1080 3 s 180 bpm"},
    {"mi-wipe-reveal", Revealed, "'We were youn...' chorus 1920x1080 4.5 s 60 bpm"},
    {"mi-rule-line", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 8 s 180 bpm"},
    {"mi-word-sequence", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 1.5 s 180 bpm"},
    {"mi-baseline-settle", SafeArea, "'I've got a h...' chorus 1080x1080 8 s 60 bpm"},
    {"mi-baseline-settle", Revealed, "'La la la, la...' verse 1920x1080 1.5 s 120 bpm"},
    {"mi-dot-beat", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 3 s 60 bpm"},
    {"mi-frame-corners", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 4.5 s 60 bpm"},
    {"mi-quiet-float", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 4.5 s 180 bpm"},
    {"mi-kerning-pop", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 6 s 120 bpm"},
    {"mi-kerning-pop", Revealed, "'Don't you re...' verse 1080x1080 2 s 60 bpm"},
    {"wv-flag", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1080x1080 8 s 180 bpm"},
    {"wv-flag", RowsApart, "'Don't you re...' verse 1920x1080 3 s 60 bpm"},
    {"wv-ripple", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 1.5 s 60 bpm"},
    {"wv-ocean", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 1.5 s 180 bpm"},
    {"wv-ocean", RowsApart, "'I've got a h...' verse 1920x1080 6 s 180 bpm"},
    {"wv-gooey", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 2 s 180 bpm"},
    {"wv-gooey", RowsApart, "'We were youn...' verse 1920x1080 8 s 60 bpm"},
    {"wv-liquid-rise", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 3 s 120 bpm"},
    {"wv-liquid-rise", RowsApart, "'मैं तुम्...' chorus 1080x1920 1.5 s 120 bpm"},
    {"wv-sway", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 4.5 s 60 bpm"},
    {"wv-sway", RowsApart, "'We were youn...' chorus 1920x1080 2 s 60 bpm"},
    {"wv-bounce-wave", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 6 s 120 bpm"},
    {"wv-bounce-wave", RowsApart, "'Antidisestab...' verse 1080x1080 1.5 s 60 bpm"},
    {"wv-tide", SafeArea, "'I've got a h...' chorus 1080x1080 3 s 120 bpm"},
    {"wv-jelly-row", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 8 s 120 bpm"},
    {"wv-jelly-row", RowsApart, "'Ich bin ein...' verse 1080x1920 1.5 s 60 bpm"},
    {"wv-pulse-wave", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1080x1080 1.5 s 180 bpm"},
    {"wv-pulse-wave", RowsApart, "'Ты — моё неб...' verse 1920x1080 8 s 120 bpm"},
    {"d3-flip-y", SafeArea, "a word wider than the safe width: 'Epäjärjestel...' verse 1080x1080 3 s 60 bpm"},
    {"d3-flip-y", Revealed, "'I've got a h...' chorus 1080x1080 6 s 180 bpm"},
    {"d3-extrude", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 2 s 180 bpm"},
    {"d3-extrude", RowsApart, "'ฉันรักเธ...' chorus 1920x1080 8 s 120 bpm"},
    {"d3-perspective-in", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 3 s 180 bpm"},
    {"d3-tumble", SafeArea, "a word wider than the safe width: 'Epäjärjestel...' verse 1080x1080 6 s 120 bpm"},
    {"d3-tumble", Revealed, "'Don't you re...' verse 1080x1920 1.5 s 60 bpm"},
    {"d3-long-shadow", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 6 s 60 bpm"},
    {"d3-card-flip", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 8 s 60 bpm"},
    {"d3-depth-parallax", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1920x1080 1.5 s 120 "
                                    "bpm"},
    {"d3-zoom-tunnel", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 1.5 s 120 bpm"},
    {"d3-zoom-tunnel", Revealed, "'I said \"no,\"...' chorus 1920x1080 1.5 s 60 bpm"},
    {"d3-fold", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 2 s 120 bpm"},
    {"d3-fold", Revealed, "'I said \"no,\"...' chorus 1080x1920 1.5 s 180 bpm"},
    {"d3-iso-bob", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 3 s 60 bpm"},
    {"d3-iso-bob", Revealed, "'La la la, la...' chorus 1920x1080 2 s 60 bpm"},
    {"pa-scatter-in", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 3 s 180 bpm"},
    {"pa-scatter-in", RowsApart, "'(oh-oh-oh, o...' chorus 1080x1080 2 s 60 bpm"},
    {"pa-explode-out", SafeArea, "'I've got a h...' chorus 1080x1920 2 s 120 bpm"},
    {"pa-explode-out", RowsApart, "'Go!' verse 1080x1080 6 s 180 bpm"},
    {"pa-dust-settle", SafeArea, "'I've got a h...' chorus 1080x1080 3 s 60 bpm"},
    {"pa-confetti", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 8 s 60 bpm"},
    {"pa-confetti", RowsApart, "'We were youn...' chorus 1920x1080 4.5 s 60 bpm"},
    {"pa-sparkle", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 1.5 s 60 bpm"},
    {"pa-disintegrate", SafeArea, "a word wider than the safe width: 'Epäjärjestel...' verse 1080x1080 2 s 180 bpm"},
    {"pa-magnet", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 2 s 120 bpm"},
    {"pa-magnet", RowsApart, "'ฉันรักเธ...' chorus 1920x1080 8 s 60 bpm"},
    {"pa-firefly", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 3 s 120 bpm"},
    {"pa-rain-drop", SafeArea, "'We were youn...' verse 1920x1080 2 s 60 bpm"},
    {"pa-starburst", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 4.5 s 180 bpm"},
    {"ci-title-card", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 6 s 180 bpm"},
    {"ci-light-sweep", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 8 s 120 bpm"},
    {"ci-letterbox", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 1.5 s 60 bpm"},
    {"ci-fade-through-black", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 2 s 60 "
                                        "bpm"},
    {"ci-elegant-rise", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 2 s 180 bpm"},
    {"ci-spotlight", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 3 s 120 bpm"},
    {"ci-gilded", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 4.5 s 180 bpm"},
    {"ci-slow-zoom", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 6 s 60 bpm"},
    {"ci-reveal-bar", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1920 8 s 120 bpm"},
    {"ci-reveal-bar", Revealed, "'Streichholzs...' chorus 1080x1080 6 s 180 bpm"},
    {"ci-grand-settle", SafeArea, "'I said \"no,\"...' chorus 1080x1920 8 s 60 bpm"},
    {"ex-mirror", SafeArea, "a word wider than the safe width: 'Epäjärjestel...' verse 1080x1080 2 s 120 bpm"},
    {"ex-strobe", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 2 s 60 bpm"},
    {"ex-type-rain", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1080x1080 3 s 120 bpm"},
    {"ex-echo-trail", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 3 s 180 bpm"},
    {"ex-kaleido", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 4.5 s 120 bpm"},
    {"ex-stretch-press", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 6 s 120 bpm"},
    {"ex-invert-flash", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 8 s 60 bpm"},
    {"ex-spiral", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 8 s 180 bpm"},
    {"ex-spiral", RowsApart, "'Je t'attendr...' chorus 1920x1080 6 s 120 bpm"},
    {"ex-scramble-type", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 1.5 s 180 "
                                   "bpm"},
    {"ex-bouncing-ball", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 2 s 120 bpm"},
    {"cp-pill-caption", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 3 s 60 bpm"},
    {"cp-lower-third", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 4.5 s 120 bpm"},
    {"cp-speaker-chip", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 4.5 s 180 bpm"},
    {"cp-soft-card", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 6 s 120 bpm"},
    {"cp-soft-card", Revealed, "'Every single...' chorus 1080x1920 2 s 180 bpm"},
    {"cp-underline-caption", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 8 s 180 "
                                       "bpm"},
    {"cp-stacked-duo", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 1.5 s 60 bpm"},
    {"cp-edge-accent", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 1.5 s 180 bpm"},
    {"cp-ghost-backdrop", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1080x1080 3 s 60 bpm"},
    {"cp-tick-caption", SafeArea, "a word wider than the safe width: 'Epäjärjestel...' verse 1080x1080 4.5 s 120 bpm"},
    {"cp-notch-caption", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 4.5 s 60 bpm"},
    {"lc-highlighter", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 6 s 60 bpm"},
    {"lc-chalk-write", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 6 s 180 bpm"},
    {"lc-chalk-write", Revealed, "'Don't you re...' verse 1080x1920 2 s 120 bpm"},
    {"lc-rule-reveal", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 8 s 120 bpm"},
    {"lc-flashcard", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 1.5 s 120 bpm"},
    {"lc-bullet-pop", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 2 s 60 bpm"},
    {"lc-bullet-pop", Revealed, "'La la la, la...' chorus 1920x1080 1.5 s 60 bpm"},
    {"lc-marker-circle", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 2 s 180 bpm"},
    {"lc-marker-circle", Uncovered, "'Every single...' verse 1080x1920 8 s 60 bpm"},
    {"lc-lesson-slab", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 3 s 180 bpm"},
    {"lc-step-number", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 4.5 s 120 bpm"},
    {"lc-step-number", Revealed, "'Oh' verse 1080x1920 3 s 180 bpm"},
    {"lc-definition-card", SafeArea, "'Don't you re...' chorus 1080x1080 1.5 s 180 bpm"},
    {"lc-pointer-sweep", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 8 s 120 bpm"},
    {"lc-pointer-sweep", Revealed, "front late: 'Yeah' chorus 1080x1920 1.5 s 60 bpm"},
    {"qt-big-quotes", SafeArea, "'I've got a h...' chorus 1080x1080 4.5 s 120 bpm"},
    {"qt-serif-center", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 1.5 s 120 bpm"},
    {"qt-attribution-rule", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 2 s 120 "
                                      "bpm"},
    {"qt-side-bars", SafeArea, "'I've got a h...' chorus 1080x1080 8 s 180 bpm"},
    {"qt-side-bars", Uncovered, "'Ich bin ein...' verse 1920x1080 3 s 180 bpm"},
    {"qt-letterpress", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 3 s 180 bpm"},
    {"qt-italic-drift", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 4.5 s 180 bpm"},
    {"qt-italic-drift", Revealed, "'Don't you re...' verse 1920x1080 1.5 s 120 bpm"},
    {"qt-echo-ghost", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 6 s 120 bpm"},
    {"qt-card-rule", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 8 s 60 bpm"},
    {"qt-spotlight-fade", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 1.5 s 60 "
                                    "bpm"},
    {"qt-spotlight-fade", Revealed, "front late: 'Yeah' verse 1080x1920 1.5 s 60 bpm"},
    {"qt-closing-mark", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 1.5 s 180 bpm"},
    {"qt-closing-mark", Uncovered, "'Stay with me...' verse 1920x1080 6 s 60 bpm"},
    {"sb-word-brighten", SafeArea, "'We and will...' chorus 1920x1080 6 s 60 bpm"},
    {"sb-word-brighten", Revealed, "front late: 'Stay with me...' verse 1920x1080 6 s 60 bpm"},
    {"sb-karaoke-underline", Uncovered, "'मैं तुम्...' chorus 1920x1080 1.5 s 120 bpm"},
    {"sb-karaoke-underline", Revealed, "front late: 'We were youn...' chorus 1920x1080 3 s 60 bpm"},
    {"sb-sweep-tint", SafeArea, "'I've got a h...' chorus 1080x1080 1.5 s 180 bpm"},
    {"sb-sweep-tint", Revealed, "front late: 'We were youn...' chorus 1920x1080 2 s 60 bpm"},
    {"sb-pop-read", RowsApart, "'We were youn...' chorus 1920x1080 3 s 60 bpm"},
    {"sb-pop-read", Revealed, "front late: 'Stay with me...' chorus 1920x1080 2 s 60 bpm"},
    {"sb-dot-tracker", Revealed, "front late: 'We were youn...' chorus 1920x1080 4.5 s 60 bpm"},
    {"sb-block-highlight", Revealed, "front late: 'Stay with me...' chorus 1920x1080 4.5 s 60 bpm"},
    {"sb-soft-wipe", Revealed, "front late: 'Stay with me...' chorus 1920x1080 4.5 s 60 bpm"},
    {"sb-fill-rise", Revealed, "front late: 'Don't you re...' chorus 1920x1080 4.5 s 180 bpm"},
    {"sb-beat-meter", Revealed, "front late: 'We were youn...' chorus 1920x1080 8 s 60 bpm"},
    {"sb-fade-trail", Revealed, "front late: 'Hold me' chorus 1920x1080 6 s 60 bpm"},
    {"tk-bubble-pop", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1080x1080 4.5 s 180 bpm"},
    {"tk-typing-dots", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 6 s 60 bpm"},
    {"tk-typing-dots", Revealed, "'Yeah' verse 1920x1080 1.5 s 60 bpm"},
    {"tk-slide-thread", SafeArea, "'Don't you re...' verse 1080x1080 2 s 120 bpm"},
    {"tk-voice-note", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 1.5 s 60 bpm"},
    {"tk-reply-indent", SafeArea, "'Don't you re...' verse 1080x1920 4.5 s 60 bpm"},
    {"tk-reply-indent", Revealed, "'Every single...' verse 1920x1080 4.5 s 180 bpm"},
    {"tk-sticker-slap", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 2 s 60 bpm"},
    {"tk-reaction-pulse", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 3 s 60 bpm"},
    {"tk-reaction-pulse", Uncovered, "'Stay with me...' verse 1920x1080 6 s 60 bpm"},
    {"tk-read-receipt", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 3 s 180 bpm"},
    {"tk-group-stack", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 4.5 s 120 bpm"},
    {"tk-group-stack", Uncovered, "'1, 2, 3, 4 —...' verse 1080x1080 1.5 s 180 bpm"},
    {"tk-group-stack", Revealed, "'Stay with me...' chorus 1920x1080 2 s 60 bpm"},
    {"tk-mention-glow", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 6 s 120 bpm"},
    {"dc-title-rule", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 8 s 60 bpm"},
    {"dc-kicker-stack", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 8 s 180 bpm"},
    {"dc-archive-stamp", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 1.5 s 180 bpm"},
    {"dc-slow-push", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 2 s 120 bpm"},
    {"dc-dateline", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 3 s 60 bpm"},
    {"dc-cut-reveal", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 4.5 s 60 bpm"},
    {"dc-cut-reveal", Revealed, "'Yeah' verse 1080x1920 1.5 s 60 bpm"},
    {"dc-ledger-fade", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 4.5 s 180 bpm"},
    {"dc-ledger-fade", Revealed, "'Stay with me...' verse 1920x1080 2 s 60 bpm"},
    {"dc-witness-quiet", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 6 s 120 bpm"},
    {"dc-witness-quiet", Revealed, "'Oh' chorus 1080x1080 4.5 s 180 bpm"},
    {"dc-index-mark", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 8 s 120 bpm"},
    {"dc-closing-card", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 1.5 s 60 bpm"},
    {"cm-long-fade", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 1.5 s 180 bpm"},
    {"cm-long-fade", Revealed, "'Oh' verse 1080x1080 1.5 s 60 bpm"},
    {"cm-breath-scale", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 2 s 180 bpm"},
    {"cm-mist-assemble", SafeArea, "'I've got a h...' chorus 1080x1080 1.5 s 60 bpm"},
    {"cm-float-up", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 4.5 s 60 bpm"},
    {"cm-float-up", Revealed, "'Yeah' chorus 1920x1080 1.5 s 60 bpm"},
    {"cm-soft-wave", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 6 s 60 bpm"},
    {"cm-glow-cradle", SafeArea, "'I've got a h...' chorus 1080x1080 3 s 120 bpm"},
    {"cm-dissolve-grains", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 8 s 120 "
                                     "bpm"},
    {"cm-dissolve-grains", Revealed, "'Yeah' chorus 1920x1080 1.5 s 60 bpm"},
    {"cm-twilight-track", SafeArea, "'Every single...' chorus 1080x1080 4.5 s 120 bpm"},
    {"cm-candle-sway", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 2 s 60 bpm"},
    {"cm-candle-sway", RowsApart, "'We were youn...' chorus 1920x1080 8 s 60 bpm"},
    {"cm-still-point", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 2 s 180 bpm"},
    {"cm-still-point", Revealed, "'Oh' chorus 1080x1080 2 s 60 bpm"},
    {"nt-marker-write", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1080x1080 4.5 s 60 bpm"},
    {"nt-marker-write", RowsApart, "'We and will...' verse 1080x1920 8 s 60 bpm"},
    {"nt-marker-write", Revealed, "'We were youn...' verse 1920x1080 2 s 60 bpm"},
    {"nt-sticky-note", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 4.5 s 120 bpm"},
    {"nt-sticky-note", RowsApart, "'Every single...' verse 1920x1080 1.5 s 180 bpm"},
    {"nt-margin-note", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 6 s 60 bpm"},
    {"nt-margin-note", RowsApart, "'Every single...' verse 1080x1920 2 s 120 bpm"},
    {"nt-scribble-underline", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1080x1080 8 s 120 "
                                        "bpm"},
    {"nt-scribble-underline", RowsApart, "'I've got a h...' verse 1080x1920 3 s 180 bpm"},
    {"nt-scribble-underline", Uncovered, "'Stay with me...' verse 1920x1080 3 s 60 bpm"},
    {"nt-tape-label", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 8 s 180 bpm"},
    {"nt-pencil-jitter", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 1.5 s 120 "
                                   "bpm"},
    {"nt-pencil-jitter", RowsApart, "'I said \"no,\"...' chorus 1920x1080 1.5 s 60 bpm"},
    {"nt-checkbox-done", SafeArea, "a word wider than the safe width: 'Ich bin ein...' chorus 1080x1080 2 s 180 bpm"},
    {"nt-spiral-margin", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 3 s 60 bpm"},
    {"nt-spiral-margin", RowsApart, "'Every single...' verse 1920x1080 8 s 120 bpm"},
    {"nt-ruled-settle", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 3 s 180 bpm"},
    {"nt-ruled-settle", Revealed, "'Every single...' chorus 1080x1920 1.5 s 60 bpm"},
    {"nt-ink-smudge", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 4.5 s 180 bpm"},
    {"nt-ink-smudge", RowsApart, "'We were youn...' chorus 1920x1080 3 s 60 bpm"},
    {"nw-ticker-slide", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 6 s 120 bpm"},
    {"nw-headline-stamp", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 8 s 60 bpm"},
    {"nw-bulletin-bar", SafeArea, "a word wider than the safe width: 'Ich bin ein...' verse 1080x1080 1.5 s 120 bpm"},
    {"nw-breaking-pulse", SafeArea, "'I've got a h...' chorus 1080x1080 6 s 120 bpm"},
    {"nw-two-deck", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 2 s 120 bpm"},
    {"nw-byline-fade", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 3 s 120 bpm"},
    {"nw-wire-type", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 4.5 s 60 bpm"},
    {"nw-wire-type", Revealed, "'We were youn...' verse 1920x1080 2 s 60 bpm"},
    {"nw-segment-wipe", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 4.5 s 180 bpm"},
    {"nw-stat-punch", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1920x1080 6 s 180 bpm"},
    {"nw-sign-off", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1920 8 s 120 bpm"},
    {"bk-ink-bleed", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 1.5 s 60 bpm"},
    {"bk-drop-cap", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 2 s 60 bpm"},
    {"bk-drop-cap", Revealed, "'I've got a h...' verse 1080x1920 6 s 180 bpm"},
    {"bk-page-turn", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 2 s 180 bpm"},
    {"bk-chapter-head", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 3 s 120 bpm"},
    {"bk-candleglow", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 4.5 s 120 bpm"},
    {"bk-fairy-dust", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1920 6 s 60 bpm"},
    {"bk-fairy-dust", RowsApart, "'We were youn...' chorus 1920x1080 3 s 60 bpm"},
    {"bk-whisper-italic", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1080x1080 6 s 180 bpm"},
    {"bk-whisper-italic", RowsApart, "'We were youn...' chorus 1920x1080 4.5 s 60 bpm"},
    {"bk-whisper-italic", Revealed, "'Oh' verse 1080x1080 6 s 60 bpm"},
    {"bk-gold-leaf", SafeArea, "a word wider than the safe width: 'Streichholzs...' chorus 1920x1080 8 s 180 bpm"},
    {"bk-vellum-card", SafeArea, "'I've got a h...' chorus 1080x1080 6 s 60 bpm"},
    {"bk-end-flourish", SafeArea, "a word wider than the safe width: 'Streichholzs...' verse 1080x1080 2 s 60 bpm"},
    {"bk-end-flourish", RowsApart, "'We were youn...' chorus 1920x1080 8 s 60 bpm"},
};

inline bool names(std::string_view listed, std::string_view id) {
    return !listed.empty() && (listed.ends_with('-') ? id.starts_with(listed) : listed == id);
}

template <std::size_t N>
inline unsigned listed_rules(const Listed (&table)[N], std::string_view id) {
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
