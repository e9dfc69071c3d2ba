/*
 * Refuses lyric text past a fixed size: the number of lines is tested first, then the first line
 * that is too long ends the walk and is named by its 1-based number.
 */
#include "model/lyric_limits.h"

#include <string>

namespace model {

util::Result<void> check_lyric_lines(std::span<const LyricLine> lines) {
    if (lines.size() > kMaxLines)
        return util::fail("too many lyric lines: a project holds at most " + std::to_string(kMaxLines));
    // Length is in bytes: 2048 two-byte letters make exactly 4096 and still pass.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].text.size() > kMaxLineBytes)
            return util::fail("lyric line " + std::to_string(i + 1) + " is " + std::to_string(lines[i].text.size()) +
                              " bytes long; a line holds at most " + std::to_string(kMaxLineBytes) + " bytes");
    return {};
}

}  // namespace model
