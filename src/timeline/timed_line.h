// A lyric line placed on the frame grid. Built by the timeline (and by the
// title-card thumbnail); every lyric template draws from one.
//
// It lives with the timeline that makes it, but keeps the `model` namespace
// because it sits beside `model::LyricLine` as one of the project's records.
#pragma once

#include <cstdint>
#include <string>

#include "model/records.h"

namespace model {

struct TimedLine {
    std::string id;          // the lyric line's id
    std::string text;        // the lyric line's text, unchanged
    std::uint32_t first_frame = 0;    // first frame on which the line is visible
    std::uint32_t length_frames = 1;  // frames the line stays visible; at least 1
    LineKind kind = LineKind::Verse;

    bool operator==(const TimedLine&) const = default;
};

}  // namespace model
