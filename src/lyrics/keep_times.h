// Re-importing lyrics without losing the hand timing of the lines that stay.
#pragma once

#include <cstddef>
#include <vector>

#include "model/records.h"

namespace lyrics {

// What an import did to the times already set: the timed lines whose time
// carried over to the new text, and those whose time is gone.
struct TimesKept {
    std::size_t kept = 0;
    std::size_t dropped = 0;
};

// Gives each line of `fresh` whose text is unchanged the id and times of its
// line in `before`, matched in order as a text diff matches lines (a longest
// common subsequence of the texts; a section header matches only a section
// header). Changed and new lines stay untimed. Counts only lines that had a
// start or an end.
TimesKept keep_times(const std::vector<model::LyricLine>& before, std::vector<model::LyricLine>& fresh);

}  // namespace lyrics
