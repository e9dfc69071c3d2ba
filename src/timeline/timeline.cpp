/*
 * Places lyric lines on the frame grid, giving each a first frame and a length. start_seconds
 * first settles a start for every line, estimating the missing ones; compute_timed_lines then
 * rounds these to frames and takes the length from the line's own end or, failing that, from the
 * cap for its kind and the start of the following line. Lines come out in the order given, without
 * sorting, and the arithmetic stays in signed 64 bits until the final clamp.
 */
#include "timeline/timeline.h"

#include <limits>
#include <optional>

#include "util/numeric.h"

namespace timeline {

namespace {

// Kept up when nothing else ends a line of a kind the map does not name.
constexpr double kDefaultMaxSeconds = 5.0;
// An untimed line comes up this long before the next timed one.
constexpr double kLeadSeconds = 2.0;

// Subtraction that stops at the limits instead of overflowing. It can overflow upwards only when b
// is negative, so the sign of b tells which limit applies.
std::int64_t sat_sub(std::int64_t a, std::int64_t b) {
    std::int64_t r;
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? std::numeric_limits<std::int64_t>::max()
                                                       : std::numeric_limits<std::int64_t>::min();
    return r;
}

// Starts and ends share this rounding, so a line ending at 2.5 s and one starting at 2.5 s meet on
// the same frame, 75 at 30 fps.
std::int64_t to_frame(double seconds, double fps) { return num::round_to<std::int64_t>(seconds * fps); }

// Every line's start in seconds, estimated where missing.
std::vector<double> start_seconds(std::span<const model::LyricLine> lines, double song_seconds) {
    const std::size_t n = lines.size();
    std::vector<double> starts(n);
    bool any_timed = false;
    for (const auto& l : lines) any_timed = any_timed || l.start_sec.has_value();

    // With no times at all the lines are spread evenly from 0: four lines in a 100 s song start at
    // 0, 25, 50 and 75 s.
    if (!any_timed) {
        for (std::size_t j = 0; j < n; ++j)
            starts[j] = song_seconds * static_cast<double>(j) / static_cast<double>(n);
        return starts;
    }
    // Walk backwards so each untimed line sees the next timed start.
    double next = song_seconds - kLeadSeconds;
    for (std::size_t k = n; k-- > 0;) {
        if (lines[k].start_sec) {
            starts[k] = *lines[k].start_sec;
            next = *lines[k].start_sec;
        } else {
            // Before a line timed at 10 s this gives 8 s; before one at 1 s it would give -1, so
            // it is held at 0.
            starts[k] = num::max(next - kLeadSeconds, 0.0);
        }
    }
    return starts;
}

}  // namespace

std::vector<model::TimedLine> compute_timed_lines(std::span<const model::LyricLine> lines, std::uint32_t fps,
                                                  const model::MaxSecondsByKind& max_seconds_by_kind,
                                                  std::uint32_t total_frames) {
    std::vector<model::TimedLine> out;
    // Leaves early, before the divisions below.
    if (lines.empty()) return out;
    const double rate = fps;
    const double song_seconds = static_cast<double>(total_frames) / rate;
    const auto starts = start_seconds(lines, song_seconds);

    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        const std::int64_t s = to_frame(starts[i], rate);

        std::optional<std::int64_t> length;
        // An end that is not finite, or that rounds to the start frame or earlier, counts as
        // missing. A usable one is taken as it stands: neither the cap nor the next line shortens
        // it.
        if (line.end_sec && std::isfinite(*line.end_sec)) {
            const std::int64_t e = to_frame(*line.end_sec, rate);
            if (e > s) length = sat_sub(e, s);
        }
        // The shorter of the cap and the gap to the next line wins: at 30 fps a 5 s cap is 150
        // frames, but a next line starting 90 frames later leaves 90. The last line is limited by
        // the end of the song instead.
        if (!length) {
            const auto it = max_seconds_by_kind.find(line.kind);
            const double max_seconds = it != max_seconds_by_kind.end() ? static_cast<double>(it->second)
                                                                       : kDefaultMaxSeconds;
            const std::int64_t cap = num::round_to<std::int64_t>(rate * max_seconds);
            const std::int64_t limit = i + 1 < lines.size() ? to_frame(starts[i + 1], rate)
                                                            : static_cast<std::int64_t>(total_frames);
            length = num::min(cap, sat_sub(limit, s));
        }

        model::TimedLine timed;
        timed.id = line.id;
        timed.text = line.text;
        timed.first_frame = num::sat_int<std::uint32_t>(num::max<std::int64_t>(s, 0));
        // The gap is zero or negative when the next line in the list starts on the same frame or
        // earlier; raising it to 1 keeps the TimedLine rule of at least one frame.
        timed.length_frames = num::sat_int<std::uint32_t>(num::max<std::int64_t>(*length, 1));
        timed.kind = line.kind;
        out.push_back(std::move(timed));
    }
    return out;
}

}  // namespace timeline
