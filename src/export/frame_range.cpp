/*
 * Turns two optional lyric line ids into a half-open frame range, by timing the project's lines
 * and looking each id up among them. Without a start id the range begins at frame 0, without an
 * end id it runs to the computed total.
 */
#include "export/frame_range.h"

#include <algorithm>

#include "timeline/timeline.h"
#include "util/numeric.h"

namespace exporter {

tl::expected<FrameRange, std::string> export_frame_range(const model::Project& project,
                                                         const std::optional<std::string>& start_id,
                                                         const std::optional<std::string>& end_id) {
    if (!start_id && !end_id) return FrameRange{};
    const double seconds = project.audio ? project.audio->duration_sec : 10.0;
    // Without audio the length counts as 10 seconds, 300 frames at 30 fps; the floor of 1 keeps
    // the total from being zero.
    const auto total = num::max<std::uint32_t>(num::round_to<std::uint32_t>(seconds * project.fps), 1);
    const auto timed = timeline::compute_timed_lines(project.lines, project.fps, project.max_seconds_by_kind, total);
    const auto find = [&](const std::string& id) -> const model::TimedLine* {
        for (const auto& t : timed)
            if (t.id == id) return &t;
        return nullptr;
    };
    std::uint32_t start = 0;
    std::uint32_t end = total;
    if (start_id) {
        const auto* line = find(*start_id);
        if (!line) return tl::unexpected("export range: lyric line " + *start_id + " not found");
        start = line->first_frame;
    }
    if (end_id) {
        const auto* line = find(*end_id);
        if (!line) return tl::unexpected("export range: lyric line " + *end_id + " not found");
        // Added in 64 bits because two 32-bit values could wrap. The cap then makes the cast
        // lossless: with a total of 300, a line of 40 frames starting at 280 ends at 300, not 320.
        const std::uint64_t line_end = std::uint64_t(line->first_frame) + line->length_frames;
        end = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, line_end));
    }
    // `end` is exclusive, so equal values, say 120 and 120, hold no frame and are refused too.
    if (start < end) return FrameRange{start, end};
    return tl::unexpected(std::string("export range is empty: the end line ends before the start line begins"));
}

}  // namespace exporter
