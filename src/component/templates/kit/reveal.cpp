/*
 * Times how a line's items come in, and locates the sweeps and fronts that cross it. Delays are
 * fitted through delay_scale, so that the last item can finish by revealed_by. For position,
 * SweepAxis measures pixels from the side reading starts on, while ReadingPath joins the rows end
 * to end and expresses a place as a fraction of their total length. reading_front supplies the
 * moving fraction to hold against those places.
 */
#include "component/templates/kit/reveal.h"
#include "component/templates/kit/rest_frame.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "component/templates/kit/moving_pieces.h"
#include "util/numeric.h"

namespace component::templates::kit {

// The last item starts count - 1 staggers in. For 11 items at a stagger of 4 that is frame 40; if
// it must start by frame 30, the stagger becomes 3.
double fitted_stagger(double stagger, std::size_t count, std::uint32_t line_frames, double item_frames) {
    if (count < 2 || !(stagger > 0)) return stagger;
    return stagger * delay_scale(stagger * static_cast<double>(count - 1), line_frames, item_frames);
}

double revealed_by(std::uint32_t line_frames) {
    // A line too short for the held frames gives 0 rather than a negative frame.
    return num::max(kRevealedBy * line_frames - kHeldFrames, 0.0);
}

std::uint32_t rest_frame(std::uint32_t line_frames) {
    return num::round_to<std::uint32_t>((revealed_by(line_frames) + kRevealedBy * line_frames) / 2);
}

bool in_hold(const LineCtx& ctx) {
    const double f = ctx.frame_in_line;
    return f >= revealed_by(ctx.line_frames) && f <= kRevealedBy * ctx.line_frames;
}

double delay_scale(double latest, std::uint32_t line_frames, double item_frames) {
    if (!(latest > 0)) return 1;
    const double last_in_by = revealed_by(line_frames) - item_frames;
    if (latest <= last_in_by) return 1;
    // With revealed_by at 50, an item of 10 frames and a latest start of 80, the scale is 40 / 80
    // = 0.5. Where the item alone takes longer than the time there is, it is 0 and all start
    // together.
    return num::max(last_in_by / latest, 0.0);
}

double fitted_lead(const LineCtx& ctx, double lead, double item_frames) {
    return lead * delay_scale(lead, ctx.line_frames, item_frames);
}

double sweep_period(const LineCtx& ctx, double speed) {
    // max ignores NaN, so an unreadable speed takes the floor.
    const double own = num::max(ctx.frames_per_beat, 1.0f) / num::max(speed, 0.01);
    // Comes to the lesser of the beat's own period and revealed_by, so a slow sweep still crosses
    // once before the hold.
    return own * delay_scale(own, ctx.line_frames, 0);
}

Stagger stagger_for(const LineCtx& ctx, double stagger, std::size_t count, double item_frames) {
    // Plain items have no clusters to read, so their index is their turn.
    return Stagger(fitted_stagger(stagger, count, ctx.line_frames, item_frames), ReadingOrder());
}

Stagger stagger_for(const LineCtx& ctx, double stagger, std::span<const text::PlacedGlyph> glyphs,
                    double item_frames) {
    return Stagger(fitted_stagger(stagger, glyphs.size(), ctx.line_frames, item_frames), ReadingOrder(glyphs),
                   letter_leads(ctx.line.text, glyphs));
}

double glyph_spring(const LineCtx& ctx, const anim::SpringConfig& spring, const Stagger& stagger, std::size_t i,
                    double duration) {
    // Time is counted from the glyph's own start and is negative until its turn comes.
    return anim::spring(spring, ctx.frame_in_line - stagger.start(i), ctx.fps, duration);
}

bool glyph_started(const LineCtx& ctx, const Stagger& stagger, std::size_t i) {
    return !(ctx.frame_in_line < stagger.start(i));
}

std::size_t typed_count(const LineCtx& ctx, double per_char, std::size_t count) {
    // The last character is typed `count` steps in: as `count + 1` items with no arrival time.
    const double step = fitted_stagger(per_char, count + 1, ctx.line_frames, 0);
    // A step fitted down to 0 shows the whole text at once. Otherwise frame 7 at a step of 2 shows
    // floor(3.5) = 3 characters.
    if (!(step > 0)) return count;
    const double chars = std::floor(ctx.frame_in_line / step);
    return num::min(num::sat<std::size_t>(num::max(chars, 0.0)), count);
}

double wipe_reach(double width, std::span<const text::PlacedGlyph> glyphs, double soft) {
    double reach = width;
    // Glyphs may stand past the width, and the soft edge has to clear them as well before the wipe
    // is complete.
    for (const auto& g : glyphs) reach = num::max(reach, g.x + g.advance + soft);
    return reach;
}

double seen_in_flight(double off, double near, double far) {
    // Full up to half of `near`, then falling evenly to `far` at one and a half times it: with
    // near 10 and far 0.2, an offset of 5 gives 1, 10 gives 0.6 and 15 gives 0.2.
    const double away = num::clamp(off / num::max(near, 1e-9) - 0.5, 0.0, 1.0);
    return 1 - away * (1 - far);
}

SweepAxis::SweepAxis(double width, std::span<const text::PlacedGlyph> glyphs)
    : width_(width), from_right_(ReadingPath(glyphs).leftwards(0)) {}

double SweepAxis::reach(std::span<const text::PlacedGlyph> glyphs, double soft) const {
    double reach = width_;
    // Both edges are tried, since which one lies further along depends on the side the axis starts
    // from.
    for (const auto& g : glyphs) reach = num::max(reach, num::max(along(g.x), along(g.x + g.advance)) + soft);
    return reach;
}

// Gives each glyph the distance at which a sweep reaches its letter, never less than that of a
// letter read before it on the row. Middles at 10, 40 and 30 in reading order come out as 10, 40
// and 40, so a word set the other way does not light early.
std::vector<double> SweepAxis::letters_along(std::string_view text, std::span<const text::PlacedGlyph> glyphs) const {
    const std::vector<std::size_t> lead = letter_leads(text, glyphs);
    const ReadingOrder order(glyphs);
    std::vector<std::size_t> read(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) read[order[i]] = i;
    std::vector<double> out(glyphs.size(), 0);
    std::vector<std::pair<std::size_t, double>> furthest;  // by row: the furthest letter read so far
    for (const std::size_t i : read) {
        const auto& g = glyphs[i < lead.size() ? lead[i] : i];
        const auto row = std::find_if(furthest.begin(), furthest.end(),
                                      [&](const auto& r) { return r.first == glyphs[i].row; });
        const double at = along(g.x + g.advance / 2);
        out[i] = row == furthest.end() ? at : num::max(at, row->second);
        // White space waits with its row but holds back nothing (it may hang past the row's end).
        if (glyphs[i].space) continue;
        if (row == furthest.end()) furthest.emplace_back(glyphs[i].row, out[i]);
        else row->second = out[i];
    }
    return out;
}

// Builds the path in a fixed order: letters, then row extents and directions, then row starts, and
// last the turning of runs, which needs the sorted letters and each row's direction.
ReadingPath::ReadingPath(std::span<const text::PlacedGlyph> glyphs, std::string_view text) {
    // A letter of one glyph is read at that glyph's own middle, to the last bit.
    const auto add = [&](std::size_t first, std::size_t last) {
        if (first > last) return;
        double x0 = glyphs[first].x, x1 = x0;
        for (std::size_t i = first; i <= last; ++i)
            x0 = num::min(x0, glyphs[i].x), x1 = num::max(x1, glyphs[i].x + glyphs[i].advance);
        const double middle = first == last ? glyphs[first].x + glyphs[first].advance / 2 : (x0 + x1) / 2;
        for (std::size_t i = first; i <= last; ++i) letters_.push_back({glyphs[i].row, glyphs[i].cluster, middle});
    };
    if (!text.empty()) {
        for (const Piece& p : reading_letters(text, glyphs)) add(p.first, p.last);
    } else {
        // Without the text, neighbouring glyphs that share a row and a cluster are taken as one
        // letter.
        for (std::size_t first = 0, i = 0; i < glyphs.size(); ++i)
            if (i + 1 == glyphs.size() || glyphs[i + 1].row != glyphs[i].row || glyphs[i + 1].cluster != glyphs[i].cluster)
                add(first, i), first = i + 1;
    }
    // The binary searches in at() and read_runs_their_way depend on this order.
    std::sort(letters_.begin(), letters_.end(), [](const Letter& a, const Letter& b) {
        return a.row != b.row ? a.row < b.row : a.cluster < b.cluster;
    });
    std::vector<bool> seen;
    // Each row's glyphs stand left to right: a row is read from its right
    // where its rightmost glyph comes before its leftmost in reading order.
    const ReadingOrder order(glyphs);
    std::vector<std::size_t> leftmost;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto& g = glyphs[i];
        if (g.row >= rows_.size()) rows_.resize(g.row + 1), seen.resize(g.row + 1), leftmost.resize(g.row + 1);
        Row& r = rows_[g.row];
        if (!seen[g.row]) leftmost[g.row] = i;
        r.left = seen[g.row] ? num::min(r.left, g.x) : g.x;
        r.right = seen[g.row] ? num::max(r.right, g.x + g.advance) : g.x + g.advance;
        // Rewritten at every glyph, so the comparison that stands is that of the row's last glyph,
        // its rightmost.
        r.leftwards = order[i] < order[leftmost[g.row]];
        seen[g.row] = true;
    }
    for (auto& r : rows_) {
        // Rows 300 and 100 wide start at 0 and 300 of 400, so the second begins at fraction 0.75.
        r.start = length_;
        length_ += num::max(r.right - r.left, 0.0);
    }
    read_runs_their_way(glyphs, order);
}

// A run set the other way inside a row (digits or a Latin word in a Hebrew
// row, an Arabic word in an English one) is read in its own direction: its
// letters' middles are turned about the run's middle, so that a front
// crossing the row lights the run's first letter first.
void ReadingPath::read_runs_their_way(std::span<const text::PlacedGlyph> glyphs, const ReadingOrder& order) {
    // The glyphs of a row, a cluster at a time: its extent and its first place read.
    struct Cluster {
        std::uint32_t row = 0;
        std::int32_t cluster = 0;
        double left = 0, right = 0;
        std::size_t place = 0;
    };
    std::vector<Cluster> clusters;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto& g = glyphs[i];
        if (clusters.empty() || clusters.back().row != g.row || clusters.back().cluster != g.cluster)
            clusters.push_back({g.row, g.cluster, g.x, g.x + g.advance, order[i]});
        Cluster& c = clusters.back();
        c.left = num::min(c.left, g.x), c.right = num::max(c.right, g.x + g.advance);
        c.place = num::min(c.place, order[i]);
    }
    // Mirrors the run's letters within its extent: in a run from 100 to 160, middles 110, 130 and
    // 150 become 150, 130 and 110. Only the middles change, so the letters stay sorted.
    const auto turn = [&](std::size_t first, std::size_t last) {
        if (first >= last) return;
        const double left = clusters[first].left, right = clusters[last].right;
        for (std::size_t c = first; c <= last; ++c) {
            const auto at = [&](const Letter& l) { return std::pair(l.row, l.cluster); };
            const auto key = std::pair(clusters[c].row, clusters[c].cluster);
            // A letter is stored once per glyph, so all entries with the key are turned, not just
            // the first.
            for (auto l = std::lower_bound(letters_.begin(), letters_.end(), key,
                                           [&](const Letter& a, const auto& k) { return at(a) < k; });
                 l != letters_.end() && at(*l) == key; ++l)
                l->middle = left + right - l->middle;
        }
    };
    // Left to right on screen a run read the other way climbs in reading
    // order on a row read from the right, and falls on one read from the left.
    std::size_t first = 0;
    // On a row read from the right with places 5, 4, 1, 2, 3, 0 from left to right, only 1, 2, 3
    // climb, and those three clusters are turned together. A run of one cluster is left as it is.
    for (std::size_t c = 0; c < clusters.size(); ++c) {
        const bool next_same_row = c + 1 < clusters.size() && clusters[c + 1].row == clusters[c].row;
        const bool against =
            next_same_row && (leftwards(clusters[c].row) ? clusters[c + 1].place > clusters[c].place
                                                         : clusters[c + 1].place < clusters[c].place);
        if (!against) turn(first, c), first = c + 1;
    }
}

double ReadingPath::at(const text::PlacedGlyph& glyph) const {
    if (glyph.row >= rows_.size() || !(length_ > 0)) return 0;
    const Row& r = rows_[glyph.row];
    double middle = glyph.x + glyph.advance / 2;
    const auto letter = std::lower_bound(letters_.begin(), letters_.end(), glyph, [](const Letter& l, const auto& g) {
        return l.row != g.row ? l.row < g.row : l.cluster < g.cluster;
    });
    // The letter's middle stands in for the glyph's own, so a mark is reached together with its
    // letter and a turned run in its own direction.
    if (letter != letters_.end() && letter->row == glyph.row && letter->cluster == glyph.cluster) middle = letter->middle;
    return (r.start + (r.leftwards ? r.right - middle : middle - r.left)) / length_;
}

// Goes from a fraction back to a row and an x, using row extents alone and not the turned middles.
// A fraction exactly on the border of two rows stays at the end of the earlier one.
ReadingPath::Place ReadingPath::place(double fraction) const {
    if (rows_.empty()) return {};
    const double along = num::clamp(fraction, 0.0, 1.0) * length_;
    std::size_t row = 0;
    while (row + 1 < rows_.size() && along > rows_[row + 1].start) ++row;
    const Row& r = rows_[row];
    if (r.leftwards) return {row, num::max(r.right - (along - r.start), r.left)};
    return {row, num::min(r.left + along - r.start, r.right)};
}

double ReadingPath::row_start(std::size_t row) const {
    // A row outside the path starts at 1, the very end.
    return row < rows_.size() && length_ > 0 ? rows_[row].start / length_ : 1;
}

double ReadingPath::row_end(std::size_t row) const {
    return row + 1 < rows_.size() && length_ > 0 ? rows_[row + 1].start / length_ : 1;
}

double reading_front(const LineCtx& ctx, double tail) {
    const double by = num::max(kRevealedBy * ctx.line_frames, 1.0);
    // Runs evenly to 1 + tail and holds there, so that a soft edge trailing by `tail` clears the
    // end too: a tail of 0.2 gives 0.6 halfway and 1.2 at the finish. The floor of one frame keeps
    // an empty line from dividing by zero.
    return (1 + num::max(tail, 0.0)) * num::min(ctx.frame_in_line / by, 1.0);
}

double reading_front(const LineCtx& ctx, double tail, double per_frame) {
    const double own = num::max(per_frame, 0.0) * ctx.frame_in_line;
    // The faster front wins: a slow speed still finishes on time, and a quick one may run ahead
    // without a cap.
    return num::max(own, reading_front(ctx, tail));
}

}  // namespace component::templates::kit
