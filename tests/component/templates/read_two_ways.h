// A frame the readability check (reading_units.h) reads fully two ways: every
// glyph drawn at a place of its kind at rest, and the glyphs, in reading
// order, the line's start set as the line sets it. A line typed and set anew
// as it grows can stand its start, by chance, exactly where a later word of
// the same letters stands at rest; a line shown out of order can show that
// later word first at its own place. A reader watching tells them apart by
// the frames that follow: letters shown at their places stay there while
// the rest of the line comes, where a line set anew moves them on.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "../ink_reader.h"

namespace template_test {

// The frame each text glyph of a line at rest is first seen.
using FirstSeen = std::map<std::size_t, std::optional<std::uint32_t>>;

// Counts the glyphs `seen` (by glyph at rest) as seen on `frame`, unless seen
// before it: a frame settled late is counted after the frames that follow it.
inline void mark_seen(FirstSeen& first, std::uint32_t frame, const std::vector<bool>& seen) {
    for (auto& [k, f] : first)
        if (seen[k] && (!f || frame < *f)) f = frame;
}

// A frame read two ways, held until a later frame drawn otherwise settles it.
struct HeldFrame {
    using Glyph = component::testing::ink::ShownGlyph;

    std::uint32_t frame = 0;
    std::vector<bool> by_places, as_typed;           // each glyph at rest seen, read each way
    std::vector<std::optional<scene::Point>> drawn;  // where each glyph read by places is drawn

    HeldFrame(std::uint32_t f, const std::vector<const Glyph*>& glyph, std::vector<bool> places,
              std::vector<bool> typed)
        : frame(f), by_places(std::move(places)), as_typed(std::move(typed)), drawn(glyph.size()) {
        for (std::size_t k = 0; k < glyph.size(); ++k)
            if (glyph[k]) drawn[k] = glyph[k]->origin;
    }

    // Whether a later frame (`glyph` and `seen` by glyph at rest) draws
    // otherwise than this one: sees other glyphs, or has moved one more than
    // `still` of its em at rest (a caret blinking draws the same).
    bool drawn_otherwise(const std::vector<const Glyph*>& glyph, const std::vector<bool>& seen,
                         const std::vector<Glyph>& rest, double still) const {
        if (seen != by_places) return true;
        for (std::size_t k = 0; k < drawn.size(); ++k)
            if (drawn[k] && (!glyph[k] || !(apart(glyph[k]->origin, *drawn[k]) <= still * rest[k].em))) return true;
        return false;
    }

    // Whether a later frame still draws, within `reach` of an em of its place
    // at rest, each glyph this frame reads at a place that the line typed so
    // far leaves empty.
    bool places_kept(const std::vector<const Glyph*>& glyph, const std::vector<Glyph>& rest, double reach) const {
        for (std::size_t k = 0; k < by_places.size(); ++k)
            if (by_places[k] && !as_typed[k] &&
                (!glyph[k] || !(apart(glyph[k]->origin, rest[k].origin) <= reach * rest[k].em)))
                return false;
        return true;
    }

private:
    static double apart(const scene::Point& a, const scene::Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

}  // namespace template_test
