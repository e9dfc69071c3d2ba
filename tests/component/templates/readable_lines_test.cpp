// Every registered template over the space of lines users write
// (line_space.h), read from the recorded scene through the shared ink reader:
//   - every glyph shown (at half opacity or more, inside its clips) has its
//     ink inside the frame's safe area;
//   - no shown glyph's ink lies on a glyph of another row;
//   - no opaque device drawn after a glyph covers it (unless the glyph is
//     drawn again over it);
//   - by three quarters of the line every glyph of the line has been shown at
//     full opacity, all at once, for a few frames in a row; a member read
//     along shows them all at full opacity before its exit begins.
// The geometry is read on the middle frame and on the frame the line is
// first shown whole (three quarters of the line when it never is). Members
// that fail a rule by design, or still fail it, are listed in
// readable_listed.h and fail the test when they pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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
#include "component/templates/safe_area.h"
#include "line_space.h"
#include "readable_listed.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"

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

using GlyphKey = std::pair<std::uint64_t, std::uint32_t>;  // font, glyph id
using Counts = std::map<GlyphKey, int>;

// The line's inked glyphs in each embedded font, both cases, as counts: the
// template's own font and case is the one closest to what it draws.
const std::vector<Counts>& letter_sets(text::FontCtx& fonts, const std::string& line) {
    static std::map<std::string, std::vector<Counts>> cache;
    auto it = cache.find(line);
    if (it != cache.end()) return it->second;
    std::vector<Counts> out;
    for (const auto& [key, family] : fonts.families())
        for (const bool upper : {false, true}) {
            const auto layout = fonts.layout(line, key, upper, text::Align::Center, 100, 1.1f, 0, 1e6f);
            Counts counts;
            for (const auto& g : text::placed_glyphs(layout)) {
                const auto shape = scene::glyph_outline(g.font, {}, g.glyph_id);
                if (!g.space && shape && !shape->path.empty()) ++counts[{g.font.id, g.glyph_id}];
            }
            out.push_back(std::move(counts));
        }
    return cache.emplace(line, std::move(out)).first->second;
}

// How many of the line's glyphs `shown` lacks, against the closest set.
int missing(const std::vector<Counts>& sets, const Counts& shown) {
    int fewest = 1 << 30;
    for (const auto& set : sets) {
        int n = 0;
        for (const auto& [key, want] : set) {
            const auto it = shown.find(key);
            n += std::max(0, want - (it == shown.end() ? 0 : it->second));
        }
        fewest = std::min(fewest, n);
    }
    return fewest;
}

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

    Frame frame(const component::Template& t, const nlohmann::json& config, const Case& k, std::uint32_t f) {
        scene::Scene s;
        t.draw_line(s, component::testing::line_ctx(k.line, config, fonts, f, k.shape.width, k.shape.height,
                                                    k.clock));
        Frame out{ink::read(s), {}, false};
        Counts full;
        for (std::size_t i = 0; i < out.reading.glyphs.size(); ++i) {
            const auto& g = out.reading.glyphs[i];
            if (g.alpha < kShown) continue;
            const double share = visible_share(out.reading, g);
            if (share > 0) out.shown.push_back(i);
            if (g.alpha >= kFull && share >= 0.9) ++full[{g.font, g.id}];
        }
        out.whole = missing(letter_sets(fonts, k.text), full) == 0;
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

bool same_row(const ink::ShownGlyph& a, const ink::ShownGlyph& b) {
    return std::fabs(a.origin.y - b.origin.y) <= kRowApart * std::max(a.em, b.em);
}

bool boxes_meet(const ink::Outline& a, const ink::Outline& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Shown glyphs with more than kLoss of their ink on a shown glyph of another
// row (a copy of the same glyph, a glow or an echo, is part of it).
int rows_over_each_other(const Frame& f) {
    int n = 0;
    for (const auto i : f.shown) {
        const auto& a = f.reading.glyphs[i];
        std::vector<const ink::ShownGlyph*> others;
        for (const auto j : f.shown) {
            const auto& b = f.reading.glyphs[j];
            if ((b.id != a.id || b.font != a.font) && !same_row(a, b) && boxes_meet(a.outline, b.outline))
                others.push_back(&b);
        }
        if (others.empty()) continue;
        const auto samples = visible_samples(f.reading, a, 10);
        std::size_t on = 0;
        for (const auto& p : samples)
            on += std::any_of(others.begin(), others.end(), [&](const auto* b) { return ink::inside(b->outline, p); });
        n += !samples.empty() && on > kLoss * samples.size();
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
    for (const std::string_view probe : {"ฉัน", "אני", "أحبك", "💃", "夜空", "Streichholzschachtelsammlung", "Oh"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const auto& l) { return l.find(probe) != l.npos; }))
            << probe;
}

TEST_P(ReadableLines, EveryLineSlotAndShape) {
    const auto& id = GetParam().id;
    const auto& t = component::testing::registered_template(id);
    const auto schema = t.schema();
    const auto config = schema.resolve(schema.default_config());
    const bool along = reads_along(id);
    const std::size_t member = static_cast<std::size_t>(
        std::find_if(templates().begin(), templates().end(), [&](const Member& m) { return m.id == id; }) -
        templates().begin());
    ASSERT_LT(member, design().size());

    // The first failure of each rule; a rule is not read again once it failed.
    std::map<Rule, std::string> failed;
    const auto fail = [&](Rule rule, int count, const std::string& where) {
        if (count > 0 && !failed.contains(rule)) failed[rule] = std::to_string(count) + " at " + where;
    };
    for (const auto& c : design()[member]) {
        const std::string& text = space_lines()[c.line];
        const auto length = static_cast<std::uint32_t>(std::lround(kSlotSeconds[c.slot] * kFps));
        const Case k{c, text, {"line", text, 0, length, kKinds[c.kind]}, kShapes[c.shape],
                     {kFps, kTempos[c.tempo], 100000}};
        const std::uint32_t by = length * 3 / 4;

        // The frame the line is first shown whole: the last of kHold frames in
        // a row by three quarters of the line, or, read along, any frame
        // before the exit has dimmed a glyph.
        std::optional<std::uint32_t> whole;
        std::optional<Frame> whole_frame;
        if (!failed.contains(Revealed) || !failed.contains(SafeArea) || !failed.contains(RowsApart) ||
            !failed.contains(Uncovered)) {
            const std::uint32_t hold = along ? 1 : kHold;
            std::uint32_t run = 0;
            for (std::uint32_t f = along ? length - 1 : by + 1; f-- > 0;) {
                Frame fr = frame(t, config, k, f);
                run = fr.whole ? run + 1 : 0;
                if (run == 1) whole_frame = std::move(fr);
                if (run >= hold) {
                    whole = f + hold - 1;
                    break;
                }
                if (failed.contains(Revealed) && f + kHold < by) break;
            }
        }
        fail(Revealed, !whole, k.where(along ? length - 1 : by));

        const std::uint32_t frames[] = {length / 2, whole.value_or(by)};
        for (const auto f : frames) {
            const Frame fr = whole && f == *whole && whole_frame ? std::move(*whole_frame) : frame(t, config, k, f);
            if (!failed.contains(SafeArea)) fail(SafeArea, outside_safe_area(fr, k.shape), k.where(f));
            if (!failed.contains(RowsApart)) fail(RowsApart, rows_over_each_other(fr), k.where(f));
            if (!failed.contains(Uncovered)) fail(Uncovered, covered_by_devices(fr), k.where(f));
        }
    }

    const unsigned designed = listed_rules(kByDesign, id), open = listed_rules(kStillOpen, id);
    for (const Rule rule : kRules) {
        const bool listed = (designed | open) & rule;
        const auto it = failed.find(rule);
        if (it != failed.end() && !listed) ADD_FAILURE() << rule_name(rule) << ": " << it->second;
        if (it == failed.end() && listed)
            ADD_FAILURE() << "listed as failing \"" << rule_name(rule)
                          << "\" but passes every case: take it off the list in readable_listed.h";
        if (it != failed.end() && listed) std::cout << "[ listed   ] " << id << ": " << rule_name(rule) << ": "
                                                    << it->second << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, ReadableLines, ::testing::ValuesIn(templates()),
                         component::testing::member_test_name);

}  // namespace
}  // namespace template_test
