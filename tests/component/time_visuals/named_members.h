// Time visuals the sweeps over every member cannot judge by the common rule,
// each with the reason, in the words of how the member is drawn.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace component::testing::tv {

using Named = std::map<std::string, std::string, std::less<>>;

// Members that draw no text at any length.
inline const Named kNoText = {
    {"none", "draws nothing"},
    {"seven-seg", "its digits are segment shapes, not glyphs"},
};

// Members whose text stands on the frame, over faint paint or a part that
// sweeps beneath it rather than on a plate: it is held to the frame.
inline const Named kOnTheFrame = {
    {"tvc-countdown-leader",
     "the wipe sector \"starts at twelve o'clock and grows clockwise on screen over each beat\", filled at alpha "
     "0.55, beneath the number \"centred on cx\""},
    {"tvs-radar-sweep", "the clock is \"centred on cx with width m, top at cy - 0.6 x size\", over the scope's range "
                        "rings, cross and beam"},
    {"tvs-hex-readout", "\"A hexagon panel outline with timecode inside\", over the panel's glow"},
    {"tvs-holo-dial", "the readout is \"centred on cx with width m, top at cy + 0.28R\", over the dial's glow"},
    {"tvv-on-air-lamp", "\"LIVE\" and the timecode sit below the lamp, over \"The halo: fill the circle (cx, cy, "
                        "0.62 w) with a radial gradient\""},
    {"tvam-edge-glow", "\"a ghost clock floats at its leading front\", its top at \"(H - s) + (s - th)/2 at the "
                       "bottom edge\", over the glow band"},
};

// Members whose text stands across several fills that make its device
// together: it is held to them all.
inline const Named kAcrossFills = {
    {"tvdt-bar-fill", "\"A thick segmented block bar of 20 cells filling with progress, the percent label riding "
                      "the leading fill edge\""},
};

// Members whose moving parts pass over or beneath their texts as drawn.
inline const Named kMovingOverText = {
    {"analog-watch", "the second hand, \"length 0.78 R\", sweeps over the numerals \"centred on the point (cx + 0.7 "
                     "R cos b, cy + 0.7 R sin b)\""},
    {"tvs-radar-sweep", "the beam turns about the scope's centre, and the clock is \"centred on cx\" in it"},
    {"tvs-holo-dial", "the needle turns about the centre, \"a stroke from c to the tip\", and the readout is "
                      "\"centred on cx with width m, top at cy + 0.28R\": the needle crosses it at mid-song"},
    {"tvr-vu-needle", "the needle is the \"line (cx, cy)-(cx + 0.96 R cos a, cy + 0.96 R sin a)\" from a pivot below "
                      "the panel, and the timecode is \"centred on cx; top y + 0.62 h\""},
    {"tvx-voltage-meter", "the needle runs \"from (cx, cy) to 0.82 r\" and the clock's \"top is cy - 0.28 s\": "
                          "pointing up at mid-song, it passes beneath the clock"},
    {"tvp-rocket-route", "the exhaust puffs lie \"behind the rocket\" and \"the time rides just below the rocket\""},
    {"tvc-countdown-leader", "the wipe sector \"grows clockwise on screen over each beat\" beneath the number "
                             "\"centred on cx\""},
    {"tvv-vhs-rec", "the tracking noise fills slices \"from (i W / 36, 0.93 H)\" across the bottom line of texts, "
                    "drawn after them"},
    {"tvbk-bookmark-ribbon", "the crease is \"the line (cx, 0) -> (cx + s, L - 0.4 rw)\" and the clock is "
                             "\"centred on x = cx + s with its top at y = rw/2\""},
    {"tvbk-quill-arc", "the clock is \"centred on x = tx with its top at y = ty - 0.2 s\", over the arc that grows "
                       "to the tip"},
    {"tvam-mote-clock", "the clock \"is drawn after all the motes, on top of them\""},
};

}  // namespace component::testing::tv
