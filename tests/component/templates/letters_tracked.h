// Like letters told apart by their paths (for the readability check,
// reading_units.h). A frame pairs each glyph with a place of its font and
// id at rest by where it stands; where two like places are about as near
// (a letter still travelling can stand nearer a later like place, a slide
// longer than the room between two like letters), the frame alone does not
// tell which letter it is. A reader tells by watching: a letter keeps its
// path from frame to frame until it lands. So a glyph whose frame leaves
// its pairing unclear is followed, like glyph to like glyph, through the
// frames around it to a frame where its pairing is clear (the rest frame at
// the latest), and read as that letter. Where its path is lost, or leads to
// two letters, or two glyphs of a frame to one, the frame's own pairing stands.
// A reader follows only the letters it sees: a glyph too faint to be seen
// (below kSeen) neither carries a letter's path nor stands in its way (a
// letter fading in as it passes a like letter shown, a letter's ghost
// flickering by a like letter's place before it is seen). Of two like
// glyphs about as near on the next frame, it follows the one that keeps the
// way the letter came; a glyph that bends off its way before it lands (a
// letter jittering about) keeps no path to follow. A copy trailing its
// letter (drawn at another size in the column of a place where a like glyph
// at the place's size stands: letters_paired.h) is no letter, seen or not,
// and carries no letter's path either.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "../ink_reader.h"
#include "letters_paired.h"
#include "read_two_ways.h"
#include "rest_rows.h"
#include "util/numeric.h"

namespace template_test {

// One glyph of a frame as its frame reads it: what it is, where it stands,
// whether it is seen, and the glyph at rest the frame pairs it with.
struct TrackedGlyph {
    std::uint64_t font = 0;
    std::uint32_t id = 0;
    scene::Point at;
    double em = 0;
    bool shows = false;  // drawn strongly enough, inside its clips, to be seen
    bool trails = false;  // a copy trailing the letter drawn in its column
    std::optional<std::size_t> paired;
};

// Every glyph of a frame (`paired`: the frame's glyph for each glyph of
// `rest`, `shows` whether a glyph can be seen) as a TrackedGlyph.
template <class Shows>
std::vector<TrackedGlyph> tracked_glyphs(const component::testing::ink::Reading& now,
                                         const component::testing::ink::Reading& rest,
                                         const std::vector<const component::testing::ink::ShownGlyph*>& paired,
                                         Shows&& shows) {
    using Glyph = component::testing::ink::ShownGlyph;
    const auto at_size = [](const Glyph& g, const Glyph& place) {
        return std::fabs(g.em - place.em) <= kAtItsSize * place.em;
    };
    std::vector<TrackedGlyph> out;
    out.reserve(now.glyphs.size());
    for (const auto& g : now.glyphs) out.push_back({g.font, g.id, g.origin, g.em, shows(g), false, std::nullopt});
    for (std::size_t k = 0; k < paired.size(); ++k)
        if (paired[k]) out[static_cast<std::size_t>(paired[k] - now.glyphs.data())].paired = k;
    for (std::size_t k = 0; k < paired.size(); ++k) {
        const Glyph& place = rest.glyphs[k];
        if (!paired[k] || !in_column_of(*paired[k], place) || !at_size(*paired[k], place)) continue;
        for (std::size_t j = 0; j < now.glyphs.size(); ++j) {
            const Glyph& g = now.glyphs[j];
            if (!out[j].paired && g.font == place.font && g.id == place.id && in_column_of(g, place) && !at_size(g, place))
                out[j].trails = true;
        }
    }
    return out;
}

// Whether `now`, read as the line typed so far (`typed`: its glyph, its
// place), is set as the line sets it: on each row of the line at rest, all
// but a few glyphs (up to `cut`, and a third of the row's; shaped anew at
// the cut, or still growing in) moved alike from their places, within
// `alike` of an em, at their size; a row of one glyph tells nothing.
inline bool set_anew(const component::testing::ink::Reading& now, const RestRows& rest, const Pairs& typed,
                     double alike, std::size_t cut) {
    const auto& at = rest.reading().glyphs;
    std::map<std::size_t, std::vector<std::pair<std::size_t, std::size_t>>> rows;
    for (const auto& p : typed) rows[rest.row(p.second)].push_back(p);
    const auto moved = [&](const std::pair<std::size_t, std::size_t>& p) {
        return scene::Point{now.glyphs[p.first].origin.x - at[p.second].origin.x,
                            now.glyphs[p.first].origin.y - at[p.second].origin.y};
    };
    return std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
        const auto& pairs = row.second;
        if (pairs.size() < 2) return false;
        std::size_t most = 0;
        for (const auto& p : pairs) {
            const scene::Point by = moved(p);
            most = std::max(most, static_cast<std::size_t>(std::count_if(pairs.begin(), pairs.end(), [&](const auto& q) {
                                const scene::Point other = moved(q);
                                const auto& place = at[q.second];
                                return std::hypot(other.x - by.x, other.y - by.y) <= alike * place.em &&
                                       std::fabs(now.glyphs[q.first].em - place.em) <= alike * place.em;
                            })));
        }
        return most + std::min(cut, pairs.size() / 3) >= pairs.size();
    });
}

class LetterTracks {
public:
    using Glyph = component::testing::ink::ShownGlyph;

    // A glyph moves at most this share of an em from one frame to the next
    // to be followed by nearness alone.
    static constexpr double kStep = 1.0;
    // A glyph drawn between two frames that both read a letter clearly
    // stands within this share of an em of the middle of that letter's two
    // places to be that letter on its way (a line sliding further in a
    // frame than between two like letters).
    static constexpr double kBetween = 0.5;
    // A glyph moving less than this share of an em from one frame to the
    // next stands still: which way it goes tells nothing.
    static constexpr double kStill = 0.01;
    // A glyph keeps its way where it turns by less than an eighth of a turn
    // from one frame to the next: the cosine of that turn.
    static constexpr double kKeepsWay = std::numbers::sqrt2 / 2;

    // How a frame is read: by where its glyphs stand, as the line typed so
    // far and set anew (its letters moved on as it grows, by whole letters
    // too: read by the frames either side only), or both ways (settled
    // apart, not counted here).
    enum class Read { OneWay, AsTyped, TwoWays };

    // Frame `frame`: its glyphs (none for a line drawn with copies, whose
    // frames are left as they read), what it sees by glyph at rest, how it
    // is read, and whether it draws the line as the rest frame does, glyph for glyph.
    void add(std::uint32_t frame, std::vector<TrackedGlyph> glyphs, std::vector<bool> seen, Read read, bool same) {
        frames_.push_back({frame, std::move(glyphs), std::move(seen), read, same});
    }

    // Marks in `first` what each counted frame sees, its glyphs whose
    // pairing it leaves unclear read as the letters their paths lead to:
    // `rest` the rest frame's glyphs, `text` the text's among them.
    void mark(FirstSeen& first, const std::vector<Glyph>& rest, const std::vector<bool>& text) const {
        AtRest at{rest, {}};
        for (std::size_t k = 0; k < rest.size(); ++k) at.places[{rest[k].font, rest[k].id}].push_back(k);
        const auto known = follow(at);
        for (std::size_t t = 0; t < frames_.size(); ++t) {
            if (frames_[t].read == Read::TwoWays) continue;
            mark_seen(first, frames_[t].frame, seen_by_paths(t, known[t], text));
        }
    }

private:
    struct Frame {
        std::uint32_t frame;
        std::vector<TrackedGlyph> glyphs;
        std::vector<bool> seen;
        Read read;
        bool same;
    };
    using Known = std::vector<std::vector<std::optional<std::size_t>>>;  // by frame, by glyph: its letter at rest

    // The rest frame's glyphs, and the places of each font and id.
    struct AtRest {
        const std::vector<Glyph>& glyphs;
        std::map<std::pair<std::uint64_t, std::uint32_t>, std::vector<std::size_t>> places;

        const std::vector<std::size_t>& like(const TrackedGlyph& g) const {
            static const std::vector<std::size_t> none;
            const auto it = places.find({g.font, g.id});
            return it == places.end() ? none : it->second;
        }
    };

    static double apart(const scene::Point& a, const scene::Point& b) {
        const double d = std::hypot(a.x - b.x, a.y - b.y);
        return std::isnan(d) ? INFINITY : d;
    }
    static bool alike(const TrackedGlyph& a, const TrackedGlyph& b) { return a.font == b.font && a.id == b.id; }

    // The glyphs of frame t like `g` that can be seen.
    std::vector<std::size_t> like(std::size_t t, const TrackedGlyph& g) const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < frames_[t].glyphs.size(); ++i)
            if (alike(frames_[t].glyphs[i], g) && frames_[t].glyphs[i].shows) out.push_back(i);
        return out;
    }

    // Whether frame t's pairing of glyph j, seen, is clear: the frame, read
    // by where its glyphs stand, draws the line as at rest, or the place it
    // pairs it with is the clearly nearest of its kind to it, and it the
    // clearly nearest of its kind seen to that place.
    bool clear(std::size_t t, std::size_t j, const AtRest& rest) const {
        const Frame& f = frames_[t];
        const TrackedGlyph& g = f.glyphs[j];
        if (!g.paired || !g.shows || f.read != Read::OneWay) return false;
        if (f.same) return true;
        const auto& places = rest.like(g);
        const auto& place = rest.glyphs[*g.paired];
        const auto nearest = clearly_nearest(
            places.size(), [&](std::size_t m) { return apart(g.at, rest.glyphs[places[m]].origin); }, kClearlyNearer * place.em);
        if (!nearest || places[*nearest] != *g.paired) return false;
        const auto drawn = like(t, g);
        const auto back = clearly_nearest(
            drawn.size(), [&](std::size_t m) { return apart(f.glyphs[drawn[m]].at, place.origin); }, kClearlyNearer * place.em);
        return back && drawn[*back] == j;
    }

    // Where frame t draws letter k (among its glyphs `like`), as known.
    std::optional<scene::Point> drawn_at(const Known& known, std::size_t t, const std::vector<std::size_t>& like,
                                         std::size_t k) const {
        for (const std::size_t i : like)
            if (known[t][i] == k) return frames_[t].glyphs[i].at;
        return std::nullopt;
    }

    // The step of glyph i of frame u on to the frame after it, away from
    // frame t beside it: the like glyph seen there it clearly steps to.
    std::optional<std::size_t> step_on(std::size_t t, std::size_t u, std::size_t i) const {
        const std::size_t w = 2 * u - t;  // wraps past the first frame
        if (w >= frames_.size()) return std::nullopt;
        const TrackedGlyph& h = frames_[u].glyphs[i];
        const auto beyond = like(w, h);
        const auto on = clearly_nearest(
            beyond.size(), [&](std::size_t n) { return apart(h.at, frames_[w].glyphs[beyond[n]].at); },
            kClearlyNearer * h.em);
        return on ? std::optional(beyond[*on]) : std::nullopt;
    }

    // The cosine of the turn from the way from `a` to `b` to the way from
    // `b` to `c`; none where either stands still (for a glyph of size `em`).
    static std::optional<double> turn(const scene::Point& a, const scene::Point& b, const scene::Point& c, double em) {
        const double in = apart(a, b), out = apart(b, c);
        if (!(in >= kStill * em && out >= kStill * em)) return std::nullopt;
        return ((b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y)) / (in * out);
    }

    // Whether glyph g of frame t, stepping to glyph i of frame u, keeps
    // that way on, followed by its clear steps frame by frame: turning by
    // less than an eighth of a turn each time until it stands still (lands).
    enum class Way { Keeps, Bends, Untold };
    Way way_on(std::size_t t, const TrackedGlyph& g, std::size_t u, std::size_t i) const {
        scene::Point from = g.at;
        for (std::size_t steps = 0;; ++steps) {
            const TrackedGlyph& h = frames_[u].glyphs[i];
            const auto on = step_on(t, u, i);
            if (!on) return Way::Untold;
            const std::size_t w = 2 * u - t;
            const scene::Point& next = frames_[w].glyphs[*on].at;
            // Standing still straight after the step, it may be any letter come to rest there.
            if (!(apart(h.at, next) >= kStill * h.em)) return steps > 0 ? Way::Keeps : Way::Untold;
            const auto cos = turn(from, h.at, next, h.em);
            if (!cos) return Way::Untold;
            if (!(*cos >= kKeepsWay)) return Way::Bends;
            from = h.at, t = u, u = w, i = *on;
        }
    }

    // The glyph seen of frame u that glyph g of frame t beside it steps to:
    // the clearly nearest like glyph; else, of two or more about as near,
    // the only one within a step on which g's way is kept (way_on), where
    // each other one turns by more than a quarter turn at once (a letter
    // keeps its path: two like letters crossing, one's spiral passing by the
    // other's place).
    std::optional<std::size_t> step_to(std::size_t t, const TrackedGlyph& g, std::size_t u) const {
        const auto there = like(u, g);
        const auto near = [&](std::size_t m) { return apart(g.at, frames_[u].glyphs[there[m]].at); };
        if (const auto step = clearly_nearest(there.size(), near, kClearlyNearer * g.em)) return there[*step];
        double least = INFINITY;
        for (std::size_t m = 0; m < there.size(); ++m) least = num::min(least, near(m));
        std::optional<std::size_t> keeps;
        for (std::size_t m = 0; m < there.size(); ++m) {
            const TrackedGlyph& h = frames_[u].glyphs[there[m]];
            // Those clearly further than the nearest are not in question.
            if (near(m) >= 2 * least && near(m) - least >= kClearlyNearer * g.em) continue;
            if (!(near(m) <= kStep * num::max(g.em, h.em))) return std::nullopt;
            const auto on = step_on(t, u, there[m]);
            const auto cos = on ? turn(g.at, h.at, frames_[2 * u - t].glyphs[*on].at, h.em) : std::nullopt;
            if (cos && *cos < 0) continue;
            if (keeps || way_on(t, g, u, there[m]) != Way::Keeps) return std::nullopt;
            keeps = there[m];
        }
        return keeps;
    }

    // The letter glyph j of frame t is by the frames beside it, as known:
    // the letter both of them draw about as far either side of it, else the
    // letter of the like glyph it steps to or from on either side (step_to)
    // where it does not then bend off that way before it lands (way_on: a
    // letter jittering about keeps no path), the two sides agreeing where
    // both tell. `between_only`: by the frames either side only (a frame
    // read as a line set anew, whose letters may move on by a whole letter
    // from one frame to the next).
    std::optional<std::size_t> by_path(const Known& known, std::size_t t, std::size_t j, const AtRest& rest,
                                       bool between_only) const {
        const TrackedGlyph& g = frames_[t].glyphs[j];
        if (t > 0 && t + 1 < frames_.size()) {
            std::vector<std::pair<std::size_t, scene::Point>> between;
            const auto before_like = like(t - 1, g), after_like = like(t + 1, g);
            for (const std::size_t k : rest.like(g)) {
                const auto before = drawn_at(known, t - 1, before_like, k), after = drawn_at(known, t + 1, after_like, k);
                if (before && after) between.emplace_back(k, scene::Point{(before->x + after->x) / 2, (before->y + after->y) / 2});
            }
            const auto nearest = clearly_nearest(
                between.size(), [&](std::size_t m) { return apart(g.at, between[m].second); }, kClearlyNearer * g.em);
            const auto here = like(t, g);
            const auto back = nearest ? clearly_nearest(
                                            here.size(),
                                            [&](std::size_t m) { return apart(frames_[t].glyphs[here[m]].at, between[*nearest].second); },
                                            kClearlyNearer * g.em)
                                      : std::nullopt;
            if (back && here[*back] == j &&
                apart(g.at, between[*nearest].second) <= kBetween * rest.glyphs[between[*nearest].first].em)
                return between[*nearest].first;
        }
        if (between_only) return std::nullopt;
        std::optional<std::size_t> out;
        for (const std::size_t u : {t - 1, t + 1}) {
            if (u >= frames_.size()) continue;  // t - 1 wraps past the first frame
            const auto step = step_to(t, g, u);
            if (!step) continue;
            const std::size_t i = *step;
            const TrackedGlyph& h = frames_[u].glyphs[i];
            const auto here = like(t, g);
            const auto back = clearly_nearest(
                here.size(), [&](std::size_t m) { return apart(h.at, frames_[t].glyphs[here[m]].at); }, kClearlyNearer * h.em);
            if (!back || here[*back] != j || !(apart(g.at, h.at) <= kStep * num::max(g.em, h.em)) || !known[u][i])
                continue;
            // A glyph jumping about keeps no path to follow.
            if (way_on(t, g, u, i) == Way::Bends) continue;
            if (out && *out != *known[u][i]) return std::nullopt;
            out = known[u][i];
        }
        return out;
    }

    // Each frame's glyphs seen: their letters, those it pairs clearly, and
    // the others followed to frames that do, as far as their paths agree.
    Known follow(const AtRest& rest) const {
        Known known(frames_.size()), anchor(frames_.size());
        for (std::size_t t = 0; t < frames_.size(); ++t) {
            known[t].resize(frames_[t].glyphs.size());
            for (std::size_t j = 0; j < known[t].size(); ++j)
                if (clear(t, j, rest)) known[t][j] = frames_[t].glyphs[j].paired;
            anchor[t] = known[t];
        }
        // Paths are followed forwards and back until no more is learnt.
        for (bool learnt = true; learnt;) {
            learnt = false;
            for (const bool forwards : {true, false})
                for (std::size_t n = 0; n < frames_.size(); ++n) {
                    const std::size_t t = forwards ? n : frames_.size() - 1 - n;
                    for (std::size_t j = 0; j < known[t].size() && frames_[t].read != Read::TwoWays; ++j)
                        if (!known[t][j] && frames_[t].glyphs[j].shows && !frames_[t].glyphs[j].trails)
                            if (const auto k = by_path(known, t, j, rest, frames_[t].read == Read::AsTyped))
                                known[t][j] = k, learnt = true;
                }
        }
        // A path learnt one way that the frames beside it, as finally
        // known, no longer lead to is not taken.
        Known out = anchor;
        for (std::size_t t = 0; t < frames_.size(); ++t)
            for (std::size_t j = 0; j < known[t].size(); ++j)
                if (!anchor[t][j] && known[t][j] &&
                    by_path(known, t, j, rest, frames_[t].read == Read::AsTyped) == known[t][j])
                    out[t][j] = known[t][j];
        return out;
    }

    // What frame t sees by glyph at rest, each glyph seen whose path `known`
    // finds read as that letter, where no two of its glyphs seen then stand
    // for one (one too faint to be seen shows no letter).
    std::vector<bool> seen_by_paths(std::size_t t, const std::vector<std::optional<std::size_t>>& known,
                                    const std::vector<bool>& text) const {
        const Frame& f = frames_[t];
        std::vector<std::optional<std::size_t>> letter(f.glyphs.size());
        for (std::size_t j = 0; j < letter.size(); ++j)
            if (f.glyphs[j].shows) letter[j] = known[j] ? known[j] : f.glyphs[j].paired;
        // Two glyphs standing for one letter: those read by their paths
        // fall back to their frame's pairing, until none do.
        for (bool clash = true; clash;) {
            clash = false;
            std::map<std::size_t, std::vector<std::size_t>> by_letter;
            for (std::size_t j = 0; j < letter.size(); ++j)
                if (letter[j]) by_letter[*letter[j]].push_back(j);
            for (const auto& [k, js] : by_letter)
                if (js.size() > 1)
                    for (const std::size_t j : js)
                        if (letter[j] != f.glyphs[j].paired) letter[j] = f.glyphs[j].paired, clash = true;
        }
        // The frame's own reading, each glyph seen there read as its letter.
        std::vector<bool> seen = f.seen;
        for (const TrackedGlyph& g : f.glyphs)
            if (g.paired) seen[*g.paired] = false;
        for (const auto& k : letter)
            if (k && *k < seen.size()) seen[*k] = text[*k];
        return seen;
    }

    std::vector<Frame> frames_;
};

}  // namespace template_test
