// What a reader reads on a frame where letters move, against the line at
// rest (rest_rows.h):
//   - words: the gaps between the words of a row, found at rest where the
//     pen stands clear of the letters before it (a space), one fewer than
//     the words of each row; each must stay visible by ink (at least half
//     its width at rest, for the size the two words are drawn at now) and
//     wider than any gap opening inside either word. Lines written without
//     spaces (Chinese, Thai) have none to keep.
//   - units: a mark stays with its letter, and in a script that joins its
//     letters a word's letters keep their places relative to each other, in
//     the posed glyph's own space (so a piece turned or grown whole keeps
//     them), within a small part of an em;
//   - order: the frame each letter is first shown, which on a row comes in
//     reading order (from the right on a right-to-left row).
// The rules read frames that draw the same glyphs as the rest frame, so
// that each glyph is known; copies drawn beside the text (colour layers,
// shadows, glows) are told apart from it by repeating its glyphs before it,
// or by how they are drawn.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <unicode/utf8.h>

#include "../ink_reader.h"
#include "rest_rows.h"
#include "util/numeric.h"

namespace template_test {

// How a line's letters run.
enum class Direction { LeftToRight, RightToLeft, Mixed };

struct LineScripts {
    Direction direction = Direction::LeftToRight;
    bool spaced = true;   // words set apart by spaces (not Chinese, Japanese, Thai, Lao, Khmer, Myanmar)
    bool joins = false;   // a script that joins its letters into words
    std::size_t words = 0;
};

inline LineScripts scripts_of(std::string_view text, bool joins) {
    LineScripts out;
    out.joins = joins;
    bool ltr = false, rtl = false, in_word = false;
    const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = num::sat_int<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);  // as the product reads text: a byte that is not UTF-8 is U+FFFD
        if (c < 0) c = 0xFFFD;
        const bool space = c == ' ' || c == '\t' || c == 0x3000;
        if (!space && !in_word) ++out.words;
        in_word = !space;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c < 0x590)) ltr = true;
        if ((c >= 0x590 && c < 0x900) || (c >= 0xFB1D && c < 0xFE00) || (c >= 0xFE70 && c < 0xFF00)) rtl = true;
        if ((c >= 0x0E00 && c < 0x1100) || (c >= 0x1780 && c < 0x1800) || (c >= 0x2E80 && c < 0xA000) ||
            (c >= 0xAC00 && c < 0xD7B0) || (c >= 0xF900 && c < 0xFB00) || (c >= 0x20000 && c < 0x30000))
            out.spaced = false;
    }
    out.direction = rtl && ltr ? Direction::Mixed : rtl ? Direction::RightToLeft : Direction::LeftToRight;
    return out;
}

class ReadingUnits {
public:
    using Reading = component::testing::ink::Reading;
    using Glyph = component::testing::ink::ShownGlyph;

    // A mark stays within this share of an em of its place by its letter.
    static constexpr double kKeep = 0.1;
    // A word gap at rest is at least this share of the row's em (or the
    // words are not told apart and the line is not read for them), and
    // wider than any gap inside either word by this factor for the two to
    // be read against each other.
    static constexpr double kWordGap = 0.12, kWordsApart = 1.3;

    ReadingUnits(const RestRows& rest, const LineScripts& scripts, double lit) : rest_(rest), scripts_(scripts) {
        const auto& g = rest.reading().glyphs;
        // A line drawn several times over (colour layers, a shadow, a glow)
        // repeats its glyphs: the text is its last drawing, on top.
        std::size_t period = g.size();
        for (std::size_t p = 1; p < g.size(); ++p) {
            if (g.size() % p != 0) continue;
            bool repeats = true;
            for (std::size_t i = p; i < g.size() && repeats; ++i)
                repeats = g[i].id == g[i - p].id && g[i].font == g[i - p].font;
            if (repeats) {
                period = p;
                break;
            }
        }
        const std::size_t from = g.size() - period;
        // The text is drawn in the look most of its glyphs take at rest.
        std::map<Look, std::size_t> looks;
        for (std::size_t k = from; k < g.size(); ++k)
            if (g[k].alpha >= lit) ++looks[look(g[k])];
        if (looks.empty()) return;
        const Look main = std::max_element(looks.begin(), looks.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first;
        for (std::size_t k = from; k < g.size(); ++k)
            if (g[k].alpha >= lit && look(g[k]) == main) text_.push_back(k);
        // Words are found from every letter drawn as the text is on the
        // text's own baselines, a letter still coming to full strength at
        // rest too, so that its place does not read as a gap (a reflection
        // drawn fainter below the line is not of it).
        const auto on_the_text = [&](std::size_t k) {
            return std::any_of(text_.begin(), text_.end(), [&](std::size_t t) {
                return rest.row(t) == rest.row(k) && std::fabs(g[t].origin.y - g[k].origin.y) <= 0.5 * g[t].em;
            });
        };
        std::vector<std::size_t> letters;
        for (std::size_t k = from; k < g.size(); ++k)
            if (g[k].alpha >= 0.5 * lit && std::get<1>(look(g[k])) == std::get<1>(main) &&
                std::get<2>(look(g[k])) == std::get<2>(main) && on_the_text(k))
                letters.push_back(k);
        find_words(letters);
        find_units();
        for (const std::size_t k : text_) first_[k] = std::nullopt;
    }

    // The row glyph k of the rest frame sits on, and its word there (none
    // where words are not told apart or k is not of the text).
    const std::vector<std::size_t>& text_glyphs() const { return text_; }
    bool has_words() const { return !word_of_.empty(); }
    // Glyph k's row and its word there, counted from the left.
    std::optional<std::pair<std::size_t, std::size_t>> word_of(std::size_t k) const {
        const auto it = word_of_.find(k);
        return it == word_of_.end() ? std::nullopt : std::optional(it->second);
    }

    // A glyph the pen moves past: a letter, not a mark set on one.
    static bool spacing(const Glyph& g) { return g.advance > 0.02 * g.size; }

    // Word gaps of `now` (a frame drawing as the rest frame does, `shown` its
    // glyphs shown) that close or are outdone by a gap inside a word.
    int words_run_together(const Reading& now, const std::vector<bool>& shown) const {
        int n = 0;
        for (const auto& [row, count] : words_in_row_)
            for (std::size_t w = 0; w + 1 < count; ++w) {
                // Gaps are measured along the words' own baseline, so that a
                // line turned as a whole keeps the gaps it reads with.
                const scene::Point along_now = axis_of(now, shown, row, w), along_rest = axis_of(rest_.reading(), shown, row, w);
                const auto a = span_of(now, shown, row, w, along_now), b = span_of(now, shown, row, w + 1, along_now);
                if (!a || !b) continue;
                // Words of a row that the motion sets on two rows (a line
                // broken again as its tracking closes) are read on their own rows.
                if (a->rows > 1 || b->rows > 1 || std::fabs(a->y - b->y) > 0.5 * (a->em + b->em)) continue;
                const auto ra = span_of(rest_.reading(), shown, row, w, along_rest),
                           rb = span_of(rest_.reading(), shown, row, w + 1, along_rest);
                const double at_rest = rb->x0 - ra->x1, gap = b->x0 - a->x1;
                if (!(at_rest > 0)) continue;
                // A hole inside a word is read against the gap only where the
                // gap at rest stands out from the holes (a narrow face's
                // space can be no wider than the room its letters leave).
                const auto opened = [&](const Span& now, const Span& rest) {
                    return gap <= now.hole && rest.hole * kWordsApart < at_rest;
                };
                // Seen nearly edge on, or squashed flat, the words are not read.
                if (!((a->em + b->em) / (ra->em + rb->em) >= 0.25)) continue;
                // The gap is kept for the size the two words are drawn at:
                // by their area, or by their width along the row where that
                // is less (a rest frame that caught them squashed flat).
                const double scale = num::min((a->em + b->em) / (ra->em + rb->em),
                                              (a->wide + b->wide) / (ra->wide + rb->wide));
                n += gap < 0.5 * at_rest * scale || opened(*a, *ra) || opened(*b, *rb);
            }
        return n;
    }

    // Glyphs of `now` shown away from their place by the letter they move
    // with (a mark by its letter, a joined word's letters by its first).
    int units_apart(const Reading& now, const std::vector<bool>& shown) const {
        int n = 0;
        const auto& at = rest_.reading().glyphs;
        for (const auto& [k, anchor] : anchor_of_) {
            if (!shown[k] || !shown[anchor]) continue;
            const auto here = place_by(now.glyphs[anchor], now.glyphs[k]);
            const auto there = place_by(at[anchor], at[k]);
            if (!here || !there) continue;
            n += std::hypot(here->x - there->x, here->y - there->y) > kKeep * at[anchor].size;
        }
        return n;
    }

    // The frame each text glyph is first shown, as frames drawing as the
    // rest frame does are added (`shown` its glyphs shown).
    void add_shown(std::uint32_t frame, const std::vector<std::size_t>& shown) {
        for (const std::size_t k : shown) {
            const auto it = first_.find(k);
            if (it != first_.end() && !it->second) it->second = frame;
        }
    }

    // The first frame a letter is shown before one read before it on its
    // row (more than half an em apart), or none.
    std::optional<std::uint32_t> out_of_order() const {
        if (scripts_.direction == Direction::Mixed) return std::nullopt;
        const auto& at = rest_.reading().glyphs;
        std::map<std::size_t, std::vector<std::size_t>> rows;
        for (const auto& [k, f] : first_)
            if (f) rows[rest_.row(k)].push_back(k);
        std::optional<std::uint32_t> out;
        for (auto& [row, ks] : rows) {
            const bool rtl = scripts_.direction == Direction::RightToLeft;
            std::sort(ks.begin(), ks.end(), [&](std::size_t a, std::size_t b) {
                return rtl ? at[a].outline.middle().x > at[b].outline.middle().x
                           : at[a].outline.middle().x < at[b].outline.middle().x;
            });
            for (std::size_t l = 1; l < ks.size(); ++l)
                for (std::size_t k = 0; k < l; ++k) {
                    const double apart = std::fabs(at[ks[k]].outline.middle().x - at[ks[l]].outline.middle().x);
                    if (apart > 0.5 * at[ks[k]].em && *first_.at(ks[l]) < *first_.at(ks[k]))
                        if (!out || *first_.at(ks[l]) < *out) out = *first_.at(ks[l]);
                }
        }
        return out;
    }

private:
    using Look = std::tuple<long, std::vector<std::size_t>, bool>;
    static Look look(const Glyph& g) { return {num::round_to<long>(g.alpha * 20), g.clips, g.plain}; }

    struct Span {
        double x0, x1;    // along the reading axis
        double em = 0;    // its glyphs' mean size
        double wide = 0;  // its glyphs' mean size along their own baselines
        double y = 0;     // its glyphs' mean baseline, across the reading axis
        int rows = 1;     // the rows it is drawn on: more than one once broken again
        double hole = 0;  // the widest gap inside it
        double middle() const { return (x0 + x1) / 2; }
    };

    // The direction words w and w + 1 of `row` are read along in `r`: +x,
    // unless the row itself is turned, its letters turned alike and the one
    // word standing from the other along their turn (a line turned whole,
    // not letters spinning in their places). However little the turn, the
    // rest frame and this one are each read along their own, so that a
    // note swaying by a degree or two is not read upright on one and turned
    // on the other.
    scene::Point axis_of(const Reading& r, const std::vector<bool>& shown, std::size_t row, std::size_t w) const {
        double x = 0, y = 0;
        scene::Point pens[2] = {{0, 0}, {0, 0}};
        double counts[2] = {0, 0};
        for (const auto& [k, word] : word_of_)
            if (word.first == row && (word.second == w || word.second == w + 1) && shown[k]) {
                const auto& g = r.glyphs[k];
                const double length = std::hypot(g.pose.a, g.pose.b);
                if (length > 0) x += g.pose.a / length, y += g.pose.b / length;
                const std::size_t side = word.second == w ? 0 : 1;
                pens[side] = {pens[side].x + g.origin.x, pens[side].y + g.origin.y};
                counts[side] += 1;
            }
        const double length = std::hypot(x, y);
        if (!(length > 0) || counts[0] == 0 || counts[1] == 0) return {1, 0};
        const scene::Point turn{x / length, y / length};
        if (turn.y == 0 && turn.x > 0) return {1, 0};
        const double dx = pens[1].x / counts[1] - pens[0].x / counts[0], dy = pens[1].y / counts[1] - pens[0].y / counts[0];
        const double apart = std::hypot(dx, dy);
        // Within about three degrees of each other: the pens of a row turned
        // whole lie on its turned baseline.
        if (!(apart > 0) || (dx * turn.x + dy * turn.y) / apart < 0.9986) return {1, 0};
        return turn;
    }

    // The ink of word w of `row` that `shown` holds, in `r`, along `axis`,
    // with its widest inner gap: of its letters, not of marks, which keep by
    // their letters (a stroke typed after a space stands in the gap).
    std::optional<Span> span_of(const Reading& r, const std::vector<bool>& shown, std::size_t row, std::size_t w,
                                scene::Point axis) const {
        // Upright text reads along +x: the outlines' boxes give the extents.
        const bool upright = axis.x == 1 && axis.y == 0;
        std::vector<std::pair<double, double>> inks;
        double em = 0, wide = 0, y = 0, low = 0, high = 0;
        for (const auto& [k, word] : word_of_)
            if (word.first == row && word.second == w && shown[k] && spacing(r.glyphs[k])) {
                const auto& g = r.glyphs[k];
                const double across = g.origin.y * axis.x - g.origin.x * axis.y;
                low = inks.empty() ? across : std::min(low, across);
                high = inks.empty() ? across : std::max(high, across);
                double x0 = g.outline.x0, x1 = g.outline.x1;
                if (!upright) {
                    x0 = INFINITY, x1 = -INFINITY;
                    for (const auto& contour : g.outline.contours)
                        for (const auto& p : contour) {
                            const double t = p.x * axis.x + p.y * axis.y;
                            x0 = std::min(x0, t), x1 = std::max(x1, t);
                        }
                }
                inks.emplace_back(x0, x1);
                em += g.em, y += across;
                wide += g.size * std::hypot(g.pose.a, g.pose.b);
            }
        if (inks.empty()) return std::nullopt;
        std::sort(inks.begin(), inks.end());
        const auto n = static_cast<double>(inks.size());
        Span s{inks[0].first, inks[0].second, em / n, wide / n, y / n, high - low > em / n ? 2 : 1};
        for (const auto& [x0, x1] : inks) {
            s.hole = std::max(s.hole, x0 - s.x1);
            s.x1 = std::max(s.x1, x1);
        }
        return s;
    }

    // Where `b`'s pen stands in `a`'s own space.
    static std::optional<scene::Point> place_by(const Glyph& a, const Glyph& b) {
        const double det = a.pose.determinant();
        if (!(std::fabs(det) > 1e-12)) return std::nullopt;
        return a.pose.invert().apply(b.origin);
    }

    // The rows' word gaps at rest: where the pen stands clear of the
    // letters before it, the widest first, one fewer than the words of each
    // row. Read from the pens and advances, not the ink, so that a mark
    // standing in a gap or a symbol narrower than its advance tell nothing.
    void find_words(const std::vector<std::size_t>& letters) {
        if (!scripts_.spaced || scripts_.words < 2) return;
        const auto& g = rest_.reading().glyphs;
        struct Gap {
            std::size_t row;
            double x0, x1;
        };
        std::vector<Gap> gaps;
        std::map<std::size_t, double> em;
        std::map<std::size_t, std::vector<std::pair<double, double>>> by_row;  // pen, end of advance
        for (const std::size_t k : letters) {
            if (!spacing(g[k])) continue;
            const double end = g[k].pose.apply({g[k].advance, 0}).x;
            by_row[rest_.row(k)].emplace_back(std::min(g[k].origin.x, end), std::max(g[k].origin.x, end));
            em[rest_.row(k)] = std::max(em[rest_.row(k)], g[k].em);
        }
        for (auto& [row, pens] : by_row) {
            std::sort(pens.begin(), pens.end());
            double reach = pens[0].second;
            for (const auto& [x0, x1] : pens) {
                if (x0 > reach) gaps.push_back({row, reach, x0});
                reach = std::max(reach, x1);
            }
        }
        if (scripts_.words <= by_row.size()) return;
        const std::size_t count = scripts_.words - by_row.size();
        if (count > gaps.size()) return;
        const auto width = [](const Gap& a) { return a.x1 - a.x0; };
        std::sort(gaps.begin(), gaps.end(), [&](const Gap& a, const Gap& b) { return width(a) > width(b); });
        const Gap& narrowest = gaps[count - 1];
        if (width(narrowest) < kWordGap * em[narrowest.row]) return;
        if (gaps.size() > count && width(gaps[count]) * kWordsApart > width(narrowest)) return;
        std::map<std::size_t, std::vector<double>> cuts;
        for (std::size_t i = 0; i < count; ++i) cuts[gaps[i].row].push_back((gaps[i].x0 + gaps[i].x1) / 2);
        for (const auto& [row, pens] : by_row) {
            (void)pens;
            words_in_row_[row] = cuts[row].size() + 1;
        }
        // A letter is of the word its pen stands in; a mark of the word
        // whose letters its ink lies nearest.
        for (const std::size_t k : text_) {
            const auto& c = cuts[rest_.row(k)];
            const double x = spacing(g[k]) ? g[k].origin.x : g[k].outline.middle().x;
            word_of_[k] = {rest_.row(k),
                           static_cast<std::size_t>(std::count_if(c.begin(), c.end(), [&](double cut) { return cut < x; }))};
        }
    }

    // The glyph each text glyph keeps its place by: a joined word's first
    // glyph drawn, and a mark's letter (a smaller glyph drawn over or under
    // the middle of another of its row).
    void find_units() {
        const auto& g = rest_.reading().glyphs;
        if (scripts_.joins) {
            std::map<std::pair<std::size_t, std::size_t>, std::size_t> first;
            for (const auto& [k, word] : word_of_) {
                const auto [it, fresh] = first.emplace(word, k);
                if (!fresh) anchor_of_[k] = it->second;
            }
            return;
        }
        for (const std::size_t m : text_) {
            const auto& a = g[m].outline;
            const double x = a.middle().x, high = a.y1 - a.y0;
            std::optional<std::size_t> best;
            for (const std::size_t c : text_) {
                const auto& b = g[c].outline;
                if (c == m || rest_.row(c) != rest_.row(m) || g[c].id == g[m].id) continue;
                if (!(x > b.x0 && x < b.x1) || !(a.x1 - a.x0 < 0.7 * (b.x1 - b.x0))) continue;
                const double overlap = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
                if (overlap > 0.5 * high) continue;
                if (!best || std::fabs(b.middle().x - x) < std::fabs(g[*best].outline.middle().x - x)) best = c;
            }
            if (best) anchor_of_[m] = *best;
        }
    }

    const RestRows& rest_;
    LineScripts scripts_;
    std::vector<std::size_t> text_;  // the rest frame's glyphs of the text itself
    std::map<std::size_t, std::pair<std::size_t, std::size_t>> word_of_;  // glyph: row, word
    std::map<std::size_t, std::size_t> words_in_row_;
    std::map<std::size_t, std::size_t> anchor_of_;  // glyph: the glyph it keeps its place by
    std::map<std::size_t, std::optional<std::uint32_t>> first_;  // text glyph: first frame shown in place
};

}  // namespace template_test
