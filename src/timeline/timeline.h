// Places the project's lyric lines on the frame grid, estimating what is
// missing, so that every line has a place on screen even before it is timed.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/project.h"
#include "timeline/timed_line.h"

namespace timeline {

// One TimedLine per lyric line, in the same order. Pure; cannot fail. Frame
// numbers are worked out in 64 bits with saturating conversions, so a zero or
// absurd frame rate gives odd but defined results.
std::vector<model::TimedLine> compute_timed_lines(std::span<const model::LyricLine> lines, std::uint32_t fps,
                                                  const model::MaxSecondsByKind& max_seconds_by_kind,
                                                  std::uint32_t total_frames);

}  // namespace timeline
