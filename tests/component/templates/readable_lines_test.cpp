// Every registered template over the space of lines users write
// (line_space.h), read from the recorded scene through the shared ink reader
// on every frame of the line:
//   - every glyph shown (at half opacity or more, inside its clips) has its
//     ink inside the frame's safe area; a member whose description asks for
//     letters to come in from outside the frame (enters_from_outside.h) is
//     let off while the line comes in, until it first rests whole inside
//     the safe area, and must come in from outside on some case;
//   - what stays visible of a shown glyph where glyphs of another row lie
//     over it: a glyph drawn over it hides it by its opacity, so a letter
//     faded as it crosses still counts for as much as it hides; the rows are
//     the layout's, read from the frame the line rests on whole (upright,
//     where it ever rests so: rest_rows.h), and a letter of the same row
//     drawn off its baseline counts for what it hides beyond what it hides
//     there;
//   - no opaque device drawn after a glyph covers it (unless the glyph is
//     drawn again over it);
//   - by three quarters of the line every glyph of the line has been shown at
//     full opacity, all at once, for a few frames in a row; a member read
//     along shows them all at full opacity before its exit begins, and lights
//     its rows in reading order (lit at the opacity its entrance has reached);
//   - on every frame, letters coming in and going included, the words of a
//     row stay apart, a mark or sign keeps its place by its letter and comes
//     and goes with it, a joined word's letters keep by each other, and a
//     row's letters are first seen in reading order (reading_units.h); a
//     line written with spaces whose words are not told apart at rest fails.
// Each rule is read in each frame shape until it fails there. A frame drawn
// as the one before it is not read again. Members that fail a
// rule by design, or still fail it, are listed in readable_listed.h and fail
// the test when they pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../contexts.h"
#include "../ink_reader.h"
#include "../members.h"
#include "../registered.h"
#include "component/templates/enters_from_outside.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/moving_pieces.h"
#include "component/templates/kit/safe_area.h"
#include "letter_sets.h"
#include "line_space.h"
#include "mark_rows.h"
#include "readable_listed.h"
#include "reading_units.h"
#include "rest_rows.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"
#include "util/numeric.h"

namespace template_test {
namespace {

namespace ink = component::testing::ink;
using component::testing::Member;

constexpr std::uint32_t kFps = 30;
// A glyph is shown at half opacity, and at full opacity from this on.
constexpr double kShown = 0.5;
constexpr double kFull = 0.9;
// A glyph may lose this share of its ink samples to another row or to a device.
constexpr double kLoss = 0.1;
// Frames in a row that the whole line must be shown.
constexpr std::uint32_t kHold = 3;
// Glyphs on baselines this many ems apart sit on different rows.
constexpr double kRowApart = 0.5;

// The share of a glyph's ink inside the clips it is drawn under.
double visible_share(const ink::Reading& r, const ink::ShownGlyph& g) {
    if (g.clips.empty()) return 1;
    const auto samples = ink::samples_of(g.outline, 5);
    if (samples.empty()) return r.in_clips(g.clips, g.outline.middle()) ? 1 : 0;
    double in = 0;
    for (const auto& p : samples) in += r.in_clips(g.clips, p);
    return in / static_cast<double>(samples.size());
}

// A glyph's ink samples that its clips let through.
std::vector<ink::Point> visible_samples(const ink::Reading& r, const ink::ShownGlyph& g, int grid = 6) {
    auto samples = ink::samples_of(g.outline, grid);
    std::erase_if(samples, [&](const ink::Point& p) { return !r.in_clips(g.clips, p); });
    return samples;
}

struct Frame {
    ink::Reading reading;
    std::vector<std::size_t> shown;  // glyphs at half opacity or more, not clipped away
    bool whole = false;              // every glyph of the line at full opacity
    double entrance = 1;             // the family entrance's opacity on this frame, at most 1
    std::vector<std::optional<std::size_t>> at_rest;  // each glyph's counterpart at rest, where known
    bool whole_text = false;         // whole in the text's own drawing, its copies (a shadow) aside
};

struct Case {
    const LineCase& c;
    const std::string& text;
    model::TimedLine line;
    FrameShape shape;
    component::testing::Clock clock;

    std::string where(std::uint32_t frame) const {
        // The line's start, cut between two characters.
        std::size_t cut = std::min<std::size_t>(text.size(), 24);
        while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
        std::ostringstream out;
        out << "'" << text.substr(0, cut) << (cut < text.size() ? "…" : "") << "' ("
            << (c.kind ? "chorus" : "verse") << ", " << text.size() << " bytes) " << shape.width << "x"
            << shape.height << ", " << kSlotSeconds[c.slot] << " s at " << kTempos[c.tempo] << " bpm, frame "
            << frame << " of " << line.length_frames;
        return out.str();
    }
};

// One font context for the whole run: the letter sets are kept by line, and
// a fallback font's id is only the same within the context that loaded it.
text::FontCtx& shared_fonts() {
    static text::FontCtx fonts;
    return fonts;
}

class ReadableLines : public ::testing::TestWithParam<Member> {
protected:
    text::FontCtx& fonts = shared_fonts();

    // Frame `f`, or none when it draws the same scene as `before`, the frame
    // before it (drawn into it when it does not); frame 0 is always read.
    std::optional<Frame> frame(const component::Template& t, const nlohmann::json& config, const Case& k,
                               std::uint32_t f, scene::Scene& before) {
        scene::Scene s;
        const auto ctx =
            component::testing::line_ctx(k.line, config, fonts, f, k.shape.width, k.shape.height, k.clock);
        t.draw_line(s, ctx);
        if (f > 0 && s == before) return std::nullopt;
        before = s;
        Frame out{ink::read(s), {}, false, num::min(component::templates::kit::entrance(ctx), 1.0), {}};
        Counts full, full_text;
        const std::size_t text_from = out.reading.glyphs.size() - drawing_length(out.reading);
        for (std::size_t i = 0; i < out.reading.glyphs.size(); ++i) {
            const auto& g = out.reading.glyphs[i];
            if (g.alpha < kShown) continue;
            const double share = visible_share(out.reading, g);
            if (share > 0) out.shown.push_back(i);
            if (g.alpha >= kFull && share >= 0.9) ++full[{g.font, g.id}], full_text[{g.font, g.id}] += i >= text_from;
        }
        out.whole = missing(letter_sets(fonts, k.text), full) == 0;
        out.whole_text = missing(letter_sets(fonts, k.text), full_text) == 0;
        return out;
    }
};

// ---- The geometry rules -------------------------------------------------------------

int outside_safe_area(const Frame& f, FrameShape shape) {
    const double m = component::templates::kit::safe_margin(shape.width, shape.height);
    const auto out = [&](const ink::Point& p) {
        return p.x < m || p.y < m || p.x > shape.width - m || p.y > shape.height - m;
    };
    int n = 0;
    for (const auto i : f.shown) {
        const auto& g = f.reading.glyphs[i];
        if (g.clips.empty()) {
            n += out({g.outline.x0, g.outline.y0}) || out({g.outline.x1, g.outline.y1});
        } else {
            const auto samples = visible_samples(f.reading, g);
            n += std::any_of(samples.begin(), samples.end(), out);
        }
    }
    return n;
}

// Glyph i of `f`'s counterpart at rest, when it has one.
std::optional<std::size_t> at_rest(const Frame& f, std::size_t i) {
    return i < f.at_rest.size() ? f.at_rest[i] : std::nullopt;
}

// A glyph drawn over another hides it by its own opacity, however faint; a
// shown glyph beneath it hides it whole, as two rows' letters shown on each
// other read as one shape.
struct Over {
    const ink::ShownGlyph* glyph;
    double hides;
};

// The share of `samples` that `others` hide.
double hidden_share(const ink::Reading& r, const std::vector<ink::Point>& samples, const std::vector<Over>& others) {
    if (samples.empty()) return 0;
    double hidden = 0;
    for (const auto& p : samples) {
        double left = 1;
        for (const auto& o : others)
            if (ink::inside(o.glyph->outline, p) && r.in_clips(o.glyph->clips, p)) left *= 1 - o.hides;
        hidden += 1 - left;
    }
    return hidden / static_cast<double>(samples.size());
}

// A frame's glyphs by where their ink lies: those whose boxes can meet a
// box, found without reading every glyph against every other.
class GlyphsByPlace {
public:
    explicit GlyphsByPlace(const std::vector<ink::ShownGlyph>& glyphs) : met_(glyphs.size(), 0) {
        for (std::size_t j = 0; j < glyphs.size(); ++j) {
            const auto& o = glyphs[j].outline;
            // A box without area in numbers meets none.
            if (!std::isfinite(o.y0) || !std::isfinite(o.y1) || !(o.y1 >= o.y0)) continue;
            tops_.push_back({o.y0, j});
            tallest_ = std::max(tallest_, o.y1 - o.y0);
        }
        std::sort(tops_.begin(), tops_.end());
        grid_ = Grid(glyphs);
    }

    // The glyphs that `keep` keeps of those whose boxes can meet `box` (and
    // a few more), in the order drawn; held until the next call.
    template <class Keep>
    const std::vector<std::size_t>& level_with(const ink::Outline& box, Keep&& keep) const {
        level_.clear();
        if (!std::isfinite(box.y0) || !std::isfinite(box.y1)) return level_;
        const auto from = std::lower_bound(tops_.begin(), tops_.end(), std::pair{box.y0 - tallest_ - 1, std::size_t{0}});
        const auto to = std::lower_bound(from, tops_.end(), box.y1 + 1,
                                         [](const auto& top, double y) { return top.first < y; });
        // Most of them level with it (copies of the line stacked in depth):
        // those near it across too, and every glyph whose box is not in numbers.
        if (static_cast<std::size_t>(to - from) > tops_.size() / 8) {
            const std::uint32_t call = ++calls_;
            grid_.near(box, [&](std::size_t j) {
                if (met_[j] == call) return;
                met_[j] = call;
                if (keep(j)) level_.push_back(j);
            });
        } else {
            for (auto it = from; it != to; ++it)
                if (keep(it->second)) level_.push_back(it->second);
        }
        std::sort(level_.begin(), level_.end());
        return level_;
    }

private:
    // The glyphs' boxes in cells about a glyph wide; a box of no finite
    // extent, or one over very many cells, is near every box.
    class Grid {
    public:
        Grid() = default;
        explicit Grid(const std::vector<ink::ShownGlyph>& glyphs) {
            std::vector<double> sizes;
            for (std::size_t j = 0; j < glyphs.size(); ++j) {
                const auto& o = glyphs[j].outline;
                if (!finite(o)) continue;
                x0_ = std::min(x0_, o.x0), y0_ = std::min(y0_, o.y0);
                x1_ = std::max(x1_, o.x1), y1_ = std::max(y1_, o.y1);
                sizes.push_back(std::max(o.x1 - o.x0, o.y1 - o.y0));
            }
            double cell = 1;
            if (!sizes.empty()) {
                std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
                cell = std::max(sizes[sizes.size() / 2], 1.0);
                cols_ = cells_along(x1_ - x0_, cell), rows_ = cells_along(y1_ - y0_, cell);
                cw_ = (x1_ - x0_) / static_cast<double>(cols_), ch_ = (y1_ - y0_) / static_cast<double>(rows_);
            }
            cells_.resize(cols_ * rows_);
            for (std::size_t j = 0; j < glyphs.size(); ++j) {
                const auto& o = glyphs[j].outline;
                if (!finite(o)) {
                    everywhere_.push_back(j);
                    continue;
                }
                const std::size_t c0 = col(o.x0), c1 = col(o.x1), r0 = row(o.y0), r1 = row(o.y1);
                if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMostCells) {
                    everywhere_.push_back(j);
                    continue;
                }
                for (std::size_t r = r0; r <= r1; ++r)
                    for (std::size_t c = c0; c <= c1; ++c) cells_[r * cols_ + c].push_back(j);
            }
        }

        // Calls `take` with each glyph in the cells `box` (a pixel round it)
        // lies on, and with those near every box; a glyph on several cells
        // more than once.
        template <class Take>
        void near(const ink::Outline& box, Take&& take) const {
            for (const std::size_t j : everywhere_) take(j);
            // Across, a box not in numbers may meet any glyph on its rows.
            const bool across = std::isfinite(box.x0) && std::isfinite(box.x1);
            const std::size_t c0 = across ? col(box.x0 - 1) : 0, c1 = across ? col(box.x1 + 1) : cols_ - 1;
            const std::size_t r0 = row(box.y0 - 1), r1 = row(box.y1 + 1);
            for (std::size_t r = r0; r <= r1; ++r)
                for (std::size_t c = c0; c <= c1; ++c)
                    for (const std::size_t j : cells_[r * cols_ + c]) take(j);
        }

    private:
        static constexpr std::size_t kMostSide = 256, kMostCells = 64;
        static bool finite(const ink::Outline& o) {
            return std::isfinite(o.x0) && std::isfinite(o.y0) && std::isfinite(o.x1) && std::isfinite(o.y1) &&
                   o.x1 >= o.x0 && o.y1 >= o.y0;
        }
        static std::size_t cells_along(double extent, double cell) {
            return num::clamp<std::size_t>(num::sat<std::size_t>(std::ceil(extent / cell)), 1, kMostSide);
        }
        // The cell a coordinate falls in, those beyond the grid in its edge cells.
        static std::size_t index(double v, double from, double size, std::size_t count) {
            const double at = size > 0 ? std::floor((v - from) / size) : 0;
            return at <= 0 ? 0 : num::min(num::sat<std::size_t>(at), count - 1);
        }
        std::size_t col(double x) const { return index(x, x0_, cw_, cols_); }
        std::size_t row(double y) const { return index(y, y0_, ch_, rows_); }

        double x0_ = INFINITY, y0_ = INFINITY, x1_ = -INFINITY, y1_ = -INFINITY;
        double cw_ = 0, ch_ = 0;
        std::size_t cols_ = 1, rows_ = 1;
        std::vector<std::vector<std::size_t>> cells_;
        std::vector<std::size_t> everywhere_;
    };

    std::vector<std::pair<double, std::size_t>> tops_;  // each box's top, and its glyph
    double tallest_ = 0;
    Grid grid_;
    mutable std::vector<std::uint32_t> met_;  // each glyph: the last call through the grid that met it
    mutable std::uint32_t calls_ = 0;         // the calls through the grid
    mutable std::vector<std::size_t> level_;  // level_with's
};

// What a glyph is read against another by, held together: a frame of many
// copies of its line reads every pair of its glyphs.
struct Near {
    double x0, y0, x1, y1;  // its ink's box
    double baseline, em, alpha;
    std::uint64_t font;
    std::uint32_t id;

    explicit Near(const ink::ShownGlyph& g)
        : x0(g.outline.x0), y0(g.outline.y0), x1(g.outline.x1), y1(g.outline.y1), baseline(g.origin.y),
          em(g.em), alpha(g.alpha), font(g.font), id(g.id) {}

    bool meets(const Near& b) const { return x0 < b.x1 && b.x0 < x1 && y0 < b.y1 && b.y0 < y1; }
    bool same_row(const Near& b) const { return std::fabs(baseline - b.baseline) <= kRowApart * std::max(em, b.em); }
    bool same_glyph(const Near& b) const { return id == b.id && font == b.font; }
};

// Shown glyphs of which more than kLoss is hidden by glyphs of another row
// (a copy of the same glyph, a glow or an echo, is part of it). A glyph of
// the same row in the layout drawn off its baseline (a letter falling onto
// its place, a mark left behind its letter) hides what it does not hide of
// it at rest: a kerned pair or a joined script's letters touch at their places.
// A mark's row is read by how far it stands from its place, not by its pen,
// which the font hangs off the baseline (mark_rows.h).
int rows_over_each_other(const Frame& f, const RestRows* rest) {
    const auto& r = f.reading;
    const GlyphsByPlace by_place(r.glyphs);
    std::vector<Near> near(r.glyphs.begin(), r.glyphs.end());
    if (rest) {
        const auto heights = row_heights(r, f.at_rest, *rest);
        for (std::size_t i = 0; i < near.size(); ++i) near[i].baseline = heights[i];
    }
    int n = 0;
    for (const auto i : f.shown) {
        const auto& a = r.glyphs[i];
        const Near& na = near[i];
        const auto ka = rest ? at_rest(f, i) : std::nullopt;
        std::vector<Over> others;
        // The rest frame's glyphs on a's row like those drawn off it, and what they hide.
        std::map<std::size_t, double> kin;
        const auto of_another_row = [&](std::size_t j) {
            const Near& nb = near[j];
            return na.meets(nb) && (nb.alpha >= kShown || (j > i && nb.alpha > 0)) && !na.same_glyph(nb) &&
                   !na.same_row(nb);
        };
        for (const std::size_t j : by_place.level_with(a.outline, of_another_row)) {
            const auto& b = r.glyphs[j];
            const bool shown = b.alpha >= kShown;
            others.push_back({&b, shown ? 1.0 : b.alpha});
            const auto kb = at_rest(f, j);
            if (!ka || !kb || rest->row(*ka) != rest->row(*kb)) continue;
            // Any glyph like b on a's row at rest: a copy drawn beside it
            // (a shadow) may be matched to the glyph it copies.
            for (const std::size_t k : rest->like(b.font, b.id))
                if (rest->row(k) == rest->row(*ka)) kin[k] = std::max(kin[k], others.back().hides);
        }
        if (others.empty()) continue;
        const auto samples = visible_samples(r, a, 10);
        double share = hidden_share(r, samples, others);
        if (!kin.empty() && ka) {
            std::vector<Over> at_rest_over;
            for (const auto& [k, hides] : kin) at_rest_over.push_back({&rest->reading().glyphs[k], hides});
            const auto& a_rest = rest->reading().glyphs[*ka];
            share -= hidden_share(rest->reading(), visible_samples(rest->reading(), a_rest, 10), at_rest_over);
        }
        n += !samples.empty() && share > kLoss;
    }
    return n;
}

// Shown glyphs with more than kLoss of their ink under opaque paint drawn
// after them and not drawn again over it.
int covered_by_devices(const Frame& f) {
    const auto& r = f.reading;
    const std::size_t end = ~std::size_t{0};
    int n = 0;
    for (const auto i : f.shown) {
        const auto& g = r.glyphs[i];
        // Paint can only cover the glyph within its box: where none drawn
        // after it reaches the box (and a pixel round it, for rounding),
        // none of its samples is covered.
        const bool may_cover = std::any_of(r.paint.begin(), r.paint.end(), [&](const auto& c) {
            const double pad = std::max(c.half_stroke, 0.0) + 1;
            return c.command > g.command && c.shape->x0 - pad <= g.outline.x1 && g.outline.x0 <= c.shape->x1 + pad &&
                   c.shape->y0 - pad <= g.outline.y1 && g.outline.y0 <= c.shape->y1 + pad;
        });
        if (!may_cover) continue;
        const auto samples = visible_samples(r, g);
        std::size_t under = 0;
        for (const auto& p : samples) {
            const auto* cover = r.covering(p, g.command, end, kShown);
            if (!cover) continue;
            const bool again = std::any_of(r.glyphs.begin(), r.glyphs.end(), [&](const ink::ShownGlyph& later) {
                return later.command > cover->command && later.id == g.id && later.alpha >= kShown &&
                       ink::inside(later.outline, p);
            });
            under += !again;
        }
        n += !samples.empty() && under > kLoss * samples.size();
    }
    return n;
}

// ---- The check ------------------------------------------------------------------------

const std::vector<Member>& templates() {
    static const auto members = component::testing::registered_members(component::testing::Family::Template);
    return members;
}

const std::vector<std::vector<LineCase>>& design() {
    static const auto cases = pairwise_design(templates().size(), space_lines().size());
    return cases;
}

TEST(ReadableLinesDesign, EveryMemberMeetsEveryLineAndEveryPairComesTogether) {
    const auto& d = design();
    ASSERT_EQ(d.size(), templates().size());
    PairCover cover(factor_sizes(d.size(), space_lines().size()));
    for (std::size_t m = 0; m < d.size(); ++m) {
        ASSERT_EQ(d[m].size(), space_lines().size());
        for (std::size_t i = 0; i < d[m].size(); ++i) {
            EXPECT_EQ(d[m][i].line, i);
            cover.add(values_of(m, d[m][i]));
        }
    }
    EXPECT_TRUE(cover.complete());
    // The generated lines have the lengths asked for; the fixture holds every
    // kind of line it promises (scripts without spaces, right to left, emoji).
    for (const auto length : kGeneratedLengths) EXPECT_EQ(generated_line(length).size(), length);
    const auto& lines = space_lines();
    for (const std::string_view probe : {"ฉัน", "אני", "أحبك", "💃", "夜空", "Streichholzschachtelsammlung", "Oh",
                                     "तुम्हारे", "🚀", "Hey"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(probe) != l.npos; }))
            << probe;
}

// The frames on which a read-along line lights its rows: for each row, the
// first frame any glyph of it is lit and the first all of them are. A glyph
// is lit at full opacity of the line as the entrance has brought it in so
// far, so that a front that reads the first row while the line still fades
// in is seen to. The rows are the layout's, read from the frame the line is
// shown whole on (`rest`); a glyph the line does not draw at rest is of the
// row nearest to where it is drawn.
class RowLighting {
public:
    explicit RowLighting(const RestRows& rest) : rest_(rest) {}

    void add(std::uint32_t frame, const Frame& f) {
        std::vector<Mark> marks;
        for (std::size_t i = 0; i < f.reading.glyphs.size(); ++i) {
            const auto& g = f.reading.glyphs[i];
            if (!(g.alpha > 0)) continue;
            const auto k = at_rest(f, i);
            const std::size_t row = k ? rest_.row(*k) : rest_.nearest(g.origin.y);
            marks.push_back({row, g.alpha >= kFull * f.entrance});
        }
        if (f.whole && whole_.empty()) {
            whole_.assign(rest_.count(), 0);
            for (const auto& m : marks) whole_[m.row] += m.lit;
        }
        frames_.push_back({frame, std::move(marks)});
    }

    // The frame a row is lit out of reading order, or none.
    std::optional<std::uint32_t> out_of_order() const {
        const std::size_t n = whole_.size();
        if (n < 2) return std::nullopt;
        std::vector<std::optional<std::uint32_t>> any(n), all(n);
        for (const auto& fr : frames_) {
            std::vector<std::size_t> lit(n, 0);
            for (const auto& m : fr.marks) lit[m.row] += m.lit;
            for (std::size_t r = 0; r < n; ++r) {
                if (lit[r] > 0 && !any[r]) any[r] = fr.frame;
                if (lit[r] >= whole_[r] && whole_[r] > 0 && !all[r]) all[r] = fr.frame;
            }
        }
        // A row starts before the row above it is lit whole; a front quick
        // enough may light two rows on one frame, but never the whole line
        // on the frame it starts.
        for (std::size_t r = 1; r < n; ++r)
            if (any[r] && (!all[r - 1] || *any[r] < *all[r - 1])) return any[r];
        if (any[0] && all[n - 1] && *all[n - 1] <= *any[0]) return all[n - 1];
        return std::nullopt;
    }

private:
    struct Mark {
        std::size_t row;
        bool lit;
    };
    struct Seen {
        std::uint32_t frame;
        std::vector<Mark> marks;
    };
    const RestRows& rest_;
    std::vector<Seen> frames_;
    std::vector<std::size_t> whole_;  // lit glyphs of each row on the frame shown whole
};

// The first failure of each rule in each frame shape. A rule is read on in a
// shape until it fails there, so that a failing member names every shape it
// fails in.
class Failures {
public:
    bool open(Rule rule, std::size_t shape) const {
        const auto it = first_.find(rule);
        return it == first_.end() || !it->second.contains(shape);
    }
    void add(Rule rule, std::size_t shape, int count, const std::string& where) {
        if (count > 0 && open(rule, shape)) first_[rule][shape] = std::to_string(count) + " at " + where;
    }
    bool failed(Rule rule) const { return first_.contains(rule); }
    std::string text(Rule rule) const {
        std::string out;
        for (const auto& [shape, first] : first_.at(rule)) out += (out.empty() ? "" : "; ") + first;
        return out;
    }

private:
    std::map<Rule, std::map<std::size_t, std::string>> first_;
};

TEST_P(ReadableLines, EveryLineSlotAndShape) {
    const auto& id = GetParam().id;
    const auto& t = component::testing::registered_template(id);
    const auto schema = t.schema();
    const auto config = schema.resolve(schema.default_config());
    const bool along = reads_along(id);
    // A member let in from outside the frame quotes its own description.
    const auto entering_quote = component::templates::enters_from_outside(id);
    const bool from_outside = !entering_quote.empty();
    if (from_outside) EXPECT_NE(t.meta().description.find(entering_quote), std::string::npos) << entering_quote;
    bool came_from_outside = false;
    const std::size_t member = static_cast<std::size_t>(
        std::find_if(templates().begin(), templates().end(), [&](const Member& m) { return m.id == id; }) -
        templates().begin());
    ASSERT_LT(member, design().size());

    Failures failed;
    for (const auto& c : design()[member]) {
        const std::string& text = space_lines()[c.line];
        const auto length = static_cast<std::uint32_t>(std::lround(kSlotSeconds[c.slot] * kFps));
        const Case k{c, text, {"line", text, 0, length, kKinds[c.kind]}, kShapes[c.shape],
                     {kFps, kTempos[c.tempo], 100000}};
        const auto open = [&](Rule rule) { return failed.open(rule, c.shape); };
        const auto geometry_open = [&] {
            return open(SafeArea) || open(RowsApart) || open(Uncovered) || open(WordsApart) || open(UnitsWhole);
        };
        // Shown whole: kHold frames in a row by three quarters of the line,
        // or, read along, any frame before the last.
        const std::uint32_t by = length * 3 / 4, hold = along ? 1 : kHold, last = along ? length - 1 : by + 1;
        bool revealed = false;
        // A line let in from outside the frame comes in until it rests: shown
        // whole inside the safe area kHold frames in a row (a slam may ring
        // past its place once there); from then on it keeps inside.
        bool entering = from_outside;
        std::uint32_t run = 0, resting = 0;
        int outside = 0;  // glyphs outside the safe area on the last frame read
        // The line at rest: shown whole `hold` frames in a row, drawn upright
        // (or, failing that, however drawn, or once: RestChoice), whole in
        // its own drawing: a letter's shadow landed with it does not stand
        // for a letter still on its way. The frames up to it are read ahead
        // and kept for the read below.
        scene::Scene drawn;
        std::vector<std::optional<Frame>> ahead;
        std::optional<RestRows> rest;
        double rest_lit = kFull;
        RestChoice choice(hold);
        for (std::uint32_t f = 0; f < (along ? length : last) && !choice.settled(); ++f) {
            ahead.push_back(frame(t, config, k, f, drawn));
            const Frame* at = nullptr;
            for (std::size_t b = ahead.size(); b-- > 0 && !at;)
                if (ahead[b]) at = &*ahead[b];
            choice.add(f, at->whole_text, at->whole_text && drawn_upright(at->reading, kFull * at->entrance));
        }
        std::uint32_t rest_frame = static_cast<std::uint32_t>(ahead.size()) - 1;
        if (const auto chosen = choice.frame())
            for (std::size_t b = *chosen + 1; b-- > 0 && !rest;)
                if (ahead[b]) {
                    rest.emplace(ahead[b]->reading, rest_lit = kFull * ahead[b]->entrance, kRowApart);
                    rest_frame = static_cast<std::uint32_t>(b);
                }
        if (rest && rest->count() == 0) rest.reset();
        std::optional<RowLighting> rows;
        if (rest) rows.emplace(*rest);
        std::optional<ReadingUnits> units;
        if (rest) units.emplace(*rest, line_facts(fonts, text), rest_lit);
        // A line written with spaces whose words are not told apart at rest
        // cannot be read for them: it fails rather than passing unread.
        if (units && !units->words_not_found().empty())
            failed.add(WordsApart, c.shape, 1, "no words told apart (" + units->words_not_found() + ") at " + k.where(rest_frame));
        std::optional<Frame> fr;
        for (std::uint32_t f = 0; f < length; ++f) {
            if (!geometry_open() && (revealed || f >= last || !open(Revealed)) && !(along && open(ReadInOrder)) &&
                !(units && open(LettersInOrder)))
                break;
            // A frame drawn as the one before it reads as it did.
            auto next = f < ahead.size() ? std::move(ahead[f]) : frame(t, config, k, f, drawn);
            const bool again = !next;
            if (next) {
                fr = std::move(next);
                if (rest) fr->at_rest = rest->counterparts(fr->reading);
            }
            if (f < last) {
                run = fr->whole ? run + 1 : 0;
                revealed = revealed || run >= hold;
            }
            if (along && rows) rows->add(f, *fr);
            if (!again && (entering || open(SafeArea))) outside = outside_safe_area(*fr, k.shape);
            if (entering) {
                came_from_outside = came_from_outside || outside > 0;
                resting = outside == 0 && fr->whole ? resting + 1 : 0;
                entering = resting < kHold;
            } else if (!again) {
                failed.add(SafeArea, c.shape, outside, k.where(f));
            }
            if (again) continue;
            if (open(RowsApart))
                failed.add(RowsApart, c.shape, rows_over_each_other(*fr, rest ? &*rest : nullptr), k.where(f));
            if (open(Uncovered)) failed.add(Uncovered, c.shape, covered_by_devices(*fr), k.where(f));
            if (!units) continue;
            // Every frame is read, letters coming in and going included, each
            // glyph by its glyph at rest.
            const auto view = units->placed(fr->reading);
            units->add_shown(f, view);
            if (open(WordsApart)) failed.add(WordsApart, c.shape, units->words_run_together(view), k.where(f));
            if (open(UnitsWhole)) failed.add(UnitsWhole, c.shape, units->units_apart(view), k.where(f));
        }
        if (units)
            if (const auto f = units->out_of_order()) failed.add(LettersInOrder, c.shape, 1, k.where(*f));
        failed.add(Revealed, c.shape, !revealed, k.where(last - 1));
        if (along) {
            if (const auto f = rows ? rows->out_of_order() : std::nullopt)
                failed.add(ReadInOrder, c.shape, 1, k.where(*f));
        }
    }
    if (from_outside)
        EXPECT_TRUE(came_from_outside) << "listed as coming in from outside the frame (\"" << entering_quote
                                       << "\") but never does: take it off its pack's list";

    const unsigned designed = listed_rules(kByDesign, id), still = listed_rules(kStillOpen, id);
    for (const Rule rule : kRules) {
        const bool listed = (designed | still) & rule;
        if (failed.failed(rule) && !listed) ADD_FAILURE() << rule_name(rule) << ": " << failed.text(rule);
        if (!failed.failed(rule) && listed)
            ADD_FAILURE() << "listed as failing \"" << rule_name(rule)
                          << "\" but passes every case: take it off the list in readable_listed.h";
        if (failed.failed(rule) && listed)
            std::cout << "[ listed   ] " << id << ": " << rule_name(rule) << ": " << failed.text(rule) << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, ReadableLines, ::testing::ValuesIn(templates()),
                         component::testing::member_test_name);

}  // namespace
}  // namespace template_test
