// Pieces that move as one where a glyph lies over or under another, a glyph
// posed as the one it is drawn on, and the share of a motion that keeps the
// words of a line apart by their ink.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "component/templates/kit/ink_apart.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "component/templates/kit/moving_pieces.h"
#include "component/templates/kit/stacked_pieces.h"
#include "scene/glyph_outlines.h"
#include "text/draw.h"
#include "text/font_ctx.h"
#include "text/placed_glyphs.h"

namespace {

namespace kit = component::templates::kit;

std::vector<text::PlacedGlyph> placed(text::FontCtx& fonts, const std::string& line, const char* font) {
    return text::placed_glyphs(fonts.layout(line, font, true, text::Align::Center, 100, 1.05f, 0, 1e6f));
}

// Where glyph i's piece turns about, in the layout.
scene::Point piece_pivot(const std::vector<text::PlacedGlyph>& glyphs, const kit::MovingPieces& p, std::size_t i) {
    return {p.pivot[i].x + glyphs[i].x + glyphs[i].advance / 2, p.pivot[i].y + glyphs[i].y};
}

// A glyph set over or under another that the text's characters leave in a
// piece of its own moves with the other: a mark typed after a space, over
// the letter beside it; a comma kerned under a closing quote. Glyphs side by
// side (an opening quote by its letter, the letters of a word) stay apart.
TEST(StackedPieces, AGlyphSetOnAnotherMovesWithIt) {
    text::FontCtx fonts;
    struct Case {
        const char* line;
        const char* font;
        std::size_t on, under;  // a glyph, and the glyph it lies on
        bool only;              // nothing else of the line is joined
    };
    const Case cases[] = {
        // ̷ typed after the space, beside the I and over its low line; marks stacked on marks join too
        {"T\u033a\u033ao\u035e \u0337i\u0332\u032cn", "anton", 6, 7, false},
        {"SAID \"NO,\" YOU", "oswald", 8, 9, true},  // the comma under the closing quote
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto glyphs = placed(fonts, c.line, c.font);
        ASSERT_GT(glyphs.size(), c.under);
        const auto alone = kit::moving_pieces(c.line, glyphs);
        const auto stacked = kit::stacked_pieces(c.line, glyphs);
        EXPECT_NE(alone.lead[c.on], alone.lead[c.under]);
        EXPECT_EQ(stacked.lead[c.on], stacked.lead[c.under]);
        const auto a = piece_pivot(glyphs, stacked, c.on), b = piece_pivot(glyphs, stacked, c.under);
        EXPECT_NEAR(a.x, b.x, 1e-9);
        EXPECT_NEAR(a.y, b.y, 1e-9);
        // Glyphs side by side keep their own pieces.
        if (c.only)
            for (std::size_t i = 0; i < glyphs.size(); ++i)
                if (i != c.on) EXPECT_EQ(stacked.lead[i], alone.lead[i]) << i;
    }
}


// The glyph a glyph is drawn on: the one whose ink holds its middle first,
// then one it only reaches past (the comma beside the closing quote, low
// under it), and none for letters side by side. A glyph is posed as the one
// holding its middle, about that one's pivot; one that only reaches past
// another keeps its own pose.
TEST(StackedPieces, AGlyphIsPosedAsTheGlyphItIsDrawnOn) {
    text::FontCtx fonts;
    struct Case {
        const char* line;
        const char* font;
        std::size_t on;
        std::vector<std::size_t> under;  // what drawn_on gives, in order
        bool held;
    };
    const Case cases[] = {
        // the first low mark under the T: held by the T, and reaching a
        // little past the o beside it
        {"T\u033a\u033ao\u035e \u0337i\u0332\u032cn", "anton", 1, {0, 3}, true},
        {"SAID \"NO,\" YOU", "oswald", 8, {9}, false},  // the comma, beside the closing quote
        {"SAID \"NO,\" YOU", "oswald", 1, {}, false},   // a letter beside letters
        // the comma after a time in a right-to-left line, set low beside the
        // time's first digit and the next word's last letter, written by neither
        {"שיר מספר 3 בשעה 22:30, forever", "teko", 8, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " glyph " + std::to_string(c.on));
        const auto glyphs = placed(fonts, c.line, c.font);
        ASSERT_GT(glyphs.size(), c.on);
        const auto on = kit::drawn_on(glyphs);
        EXPECT_EQ(on[c.on].glyphs, c.under);
        EXPECT_EQ(on[c.on].held, c.held);

        std::vector<kit::GlyphPose> poses(glyphs.size());
        for (std::size_t i = 0; i < poses.size(); ++i)
            poses[i] = {.dx = 3.0 * static_cast<double>(i), .sx = 1.5, .angle = 0.1 * static_cast<double>(i),
                        .pivot_dx = 1, .opacity = 1};
        const auto own = poses;
        kit::pose_with_ink_carriers(glyphs, poses);
        if (!c.held) {
            EXPECT_EQ(poses[c.on].dx, own[c.on].dx);
            EXPECT_EQ(poses[c.on].angle, own[c.on].angle);
            continue;
        }
        // Followed to the glyph drawn on nothing.
        std::size_t carrier = c.on;
        while (on[carrier].held) carrier = on[carrier].glyphs.front();
        EXPECT_NE(carrier, c.on);
        EXPECT_EQ(poses[c.on].dx, own[carrier].dx);
        EXPECT_EQ(poses[c.on].angle, own[carrier].angle);
        const auto& g = glyphs[c.on];
        const auto& k = glyphs[carrier];
        EXPECT_NEAR(g.x + g.advance / 2 + poses[c.on].pivot_dx, k.x + k.advance / 2 + own[carrier].pivot_dx, 1e-9);
        EXPECT_NEAR(g.y + poses[c.on].pivot_dy, k.y + own[carrier].pivot_dy, 1e-9);
    }
}

// Every glyph at full opacity, turned by `angle` about its middle, moved by `dx` from glyph `from` on.
std::vector<kit::GlyphPose> posed(std::size_t n, double angle, double dx = 0, std::size_t from = 0) {
    std::vector<kit::GlyphPose> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = {.dx = i >= from ? dx : 0, .angle = angle, .opacity = 1};
    return out;
}

// Letters turned far carry their corners into the gap between two words:
// the frame's turns are cut to the share that keeps the gap open, and then
// nothing more is cut. Letters still arriving (fainter than read) keep their
// poses. A gap that opens far is let be, unless the motion never rests.
TEST(InkApart, TurnsAndMovesAreCutToKeepTheGapBetweenWords) {
    text::FontCtx fonts;
    const auto glyphs = placed(fonts, "TIDE TURN", "oswald");
    ASSERT_EQ(glyphs.size(), 9u);
    EXPECT_EQ(kit::ink_apart_share(glyphs, posed(9, 0)), 1);
    EXPECT_EQ(kit::ink_apart_share(glyphs, posed(9, 0.05)), 1);

    auto turned = posed(9, 0.6);
    turned[0].opacity = 0.2;  // arriving
    const double share = kit::ink_apart_share(glyphs, turned);
    EXPECT_GT(share, 0);
    EXPECT_LT(share, 1);
    kit::keep_ink_apart(glyphs, turned);
    EXPECT_NEAR(turned[1].angle, 0.6 * share, 1e-12);
    EXPECT_EQ(turned[0].angle, 0.6);
    EXPECT_EQ(kit::ink_apart_share(glyphs, turned), 1);

    // The second word moved a full em off: the gap opens wide.
    const auto parted = posed(9, 0, 100, 5);
    EXPECT_EQ(kit::ink_apart_share(glyphs, parted), 1);
    EXPECT_LT(kit::ink_apart_share(glyphs, parted, kit::kRestlessGaps), 1);
    // ... and closed by as much, over the first word: cut either way.
    EXPECT_LT(kit::ink_apart_share(glyphs, posed(9, 0, -100, 5)), 1);
}

// The ink of word `w` (of `word_spans`) across, its letters moved by their poses' dx: where it starts and ends.
std::pair<double, double> word_ink(const std::vector<text::PlacedGlyph>& glyphs, const kit::GlyphSpan& w,
                                   const std::vector<kit::GlyphPose>& poses) {
    double x0 = INFINITY, x1 = -INFINITY;
    for (std::size_t i = w.first; i <= w.last; ++i)
        if (const auto ink = kit::glyph_ink(kit::LineBlock{}, glyphs[i]); ink && !glyphs[i].space) {
            x0 = std::fmin(x0, ink->x0 + poses[i].dx);
            x1 = std::fmax(x1, ink->x1 + poses[i].dx);
        }
    return {x0, x1};
}

// "\u266b\u266bLA LA" in Anton, whose two symbols leave a hole inside the
// first word wider than the space before the second: its glyphs, its words,
// each glyph at rest and the gap between the words' inks.
struct SymbolsThenLa {
    std::vector<text::PlacedGlyph> glyphs;
    std::vector<kit::GlyphSpan> words;
    std::vector<kit::GlyphPose> still;
    double gap = 0;
};
SymbolsThenLa symbols_then_la(text::FontCtx& fonts) {
    SymbolsThenLa out{placed(fonts, "\u266b\u266bLA LA", "anton"), {}, {}, 0};
    out.words = kit::word_spans(out.glyphs);
    out.still.assign(out.glyphs.size(), kit::GlyphPose{.opacity = 1});
    if (out.words.size() == 2)
        out.gap = word_ink(out.glyphs, out.words[1], out.still).first - word_ink(out.glyphs, out.words[0], out.still).second;
    return out;
}

// The words a gap is kept between are the text's, parted by its spaces, not
// cut at the widest gaps the ink leaves at rest: two symbols set side by
// side leave a hole inside their word wider than the space before the next
// one. Closing that hole is let be; closing the gap between the words is cut
// to the share that keeps it.
TEST(InkApart, WordsArePartedByTheTextsSpacesNotByItsInk) {
    text::FontCtx fonts;
    const auto [glyphs, words, still, gap] = symbols_then_la(fonts);
    ASSERT_EQ(words.size(), 2u);
    ASSERT_GT(gap, 0);
    // The hole between the first word's two symbols.
    const auto first = kit::glyph_ink(kit::LineBlock{}, glyphs[words[0].first]);
    const auto second = kit::glyph_ink(kit::LineBlock{}, glyphs[words[0].first + 1]);
    ASSERT_TRUE(first && second);
    const double hole = second->x0 - first->x1;
    ASSERT_GT(hole, gap);

    // The second symbol of the first word moved halfway into the hole.
    auto closing_hole = still;
    closing_hole[words[0].first + 1].dx = -hole / 2;
    EXPECT_EQ(kit::ink_apart_share(glyphs, closing_hole), 1);

    // The second word moved over two thirds of the gap.
    auto closing_gap = still;
    for (std::size_t i = words[1].first; i <= words[1].last; ++i) closing_gap[i].dx = -2 * gap / 3;
    EXPECT_LT(kit::ink_apart_share(glyphs, closing_gap), 1);
    kit::keep_ink_apart(glyphs, closing_gap);
    const double kept = word_ink(glyphs, words[1], closing_gap).first - word_ink(glyphs, words[0], closing_gap).second;
    EXPECT_GE(kept, kit::kHeldGaps.narrowest * gap - 1e-9);
    EXPECT_LT(kept, 0.7 * gap);
}

// A word whose letters touch at rest keeps the gap beside it wider than a
// hole its motion opens inside it, read on its own, though the word across
// the gap holds a hole at rest wider than the gap (read against the widest
// hole of either word, the gap's lead is let go).
TEST(InkApart, EachWordKeepsTheGapWiderThanTheHolesItOpens) {
    text::FontCtx fonts;
    const auto [glyphs, words, still, gap] = symbols_then_la(fonts);
    ASSERT_EQ(words.size(), 2u);
    const auto l = kit::glyph_ink(kit::LineBlock{}, glyphs[words[1].first]);
    const auto a = kit::glyph_ink(kit::LineBlock{}, glyphs[words[1].last]);
    ASSERT_TRUE(l && a);
    ASSERT_LT(a->x0 - l->x1, gap / 4);

    // The second word's "A" moved on by the gap: a hole wider than the gap opens inside "LA".
    auto opened = still;
    opened[words[1].last].dx = gap;
    constexpr kit::GapRules kEither{kit::kInkGapKept.narrowest, kit::kAnyGap, kit::kInkGapKept.lead, true};
    kit::GapRules each = kEither;
    each.each_word = true;
    EXPECT_EQ(kit::ink_apart_share(glyphs, opened, kEither), 1);
    const double share = kit::ink_apart_share(glyphs, opened, each);
    EXPECT_GT(share, 0);
    EXPECT_LT(share, 1);
    kit::keep_ink_apart(glyphs, opened, each);
    EXPECT_GT(gap - (a->x0 + opened[words[1].last].dx - l->x1), 0);
}

// The ink of word `w` across as `poses` draw it, from its outline's points
// (their hull is what any turn of the glyph takes its extent from).
std::pair<double, double> posed_word_ink(const std::vector<text::PlacedGlyph>& glyphs, const kit::GlyphSpan& w,
                                         const std::vector<kit::GlyphPose>& poses) {
    double x0 = INFINITY, x1 = -INFINITY;
    for (std::size_t i = w.first; i <= w.last; ++i) {
        const auto& g = glyphs[i];
        const auto outline = scene::glyph_outline(g.font, text::normalized_coords(g.variation_coords), g.glyph_id);
        if (g.space || !outline) continue;
        const auto& p = poses[i];
        const scene::Affine t =
            kit::glyph_pivot_transform(kit::LineBlock{}, g, p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx, p.pivot_dy);
        const double k = g.font_size / outline->units_per_em;
        for (const auto& q : outline->path.points) {
            const double x = t.apply({q.x * k, -q.y * k}).x;
            x0 = std::fmin(x0, x), x1 = std::fmax(x1, x);
        }
    }
    return {x0, x1};
}

// A turned letter's box reaches further than its ink: a gap read by the
// boxes' corners looks narrower than it is. A motion that never rests keeps
// its gaps from opening past its band by the ink the letters surely reach,
// so a gap between turned words opened by a move is cut back within the
// band by their ink itself.
TEST(InkApart, AGapBetweenTurnedWordsOpensNoWiderThanItsBand) {
    text::FontCtx fonts;
    const auto glyphs = placed(fonts, "TIDE TURN", "oswald");
    const auto words = kit::word_spans(glyphs);
    ASSERT_EQ(words.size(), 2u);
    const auto gap_of = [&](const std::vector<kit::GlyphPose>& poses) {
        return posed_word_ink(glyphs, words[1], poses).first - posed_word_ink(glyphs, words[0], poses).second;
    };
    const double at_rest = gap_of(posed(9, 0));
    ASSERT_GT(at_rest, 0);
    // Every letter turned, the second word moved on until its boxes' corners
    // stand 1.2 times the gap apart: the ink stands further apart than that.
    auto poses = posed(9, 0.5);
    // Where the corners of word w's boxes, turned so, reach across: their least and most.
    const auto corners = [&](const kit::GlyphSpan& w) {
        double x0 = INFINITY, x1 = -INFINITY;
        for (std::size_t i = w.first; i <= w.last; ++i) {
            const auto& g = glyphs[i];
            const auto ink = kit::glyph_ink(kit::LineBlock{}, g);
            if (!ink) continue;
            const scene::Affine t = kit::glyph_pivot_transform(kit::LineBlock{}, g, 0, 0, 1, 1, 0.5, 0, 0);
            for (const double x : {ink->x0, ink->x1})
                for (const double y : {ink->y0, ink->y1}) {
                    const double across = t.apply({x - g.x, y - g.y}).x;
                    x0 = std::fmin(x0, across), x1 = std::fmax(x1, across);
                }
        }
        return std::pair{x0, x1};
    };
    const double dx = 1.2 * at_rest - (corners(words[1]).first - corners(words[0]).second);
    for (std::size_t i = words[1].first; i <= words[1].last; ++i) poses[i].dx = dx;
    ASSERT_GT(gap_of(poses), kit::kRestlessGaps.widest * at_rest);

    kit::keep_ink_apart(glyphs, poses, kit::kRestlessGaps);
    EXPECT_LE(gap_of(poses), kit::kRestlessGaps.widest * at_rest + 1e-6);
    EXPECT_GE(gap_of(poses), kit::kRestlessGaps.narrowest * at_rest);
}

}  // namespace
