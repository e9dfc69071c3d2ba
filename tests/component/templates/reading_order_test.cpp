// Staggered reveals come in reading order: the glyphs and words of a line in
// the order of its text, so that a right-to-left line starts at its right,
// and a left-to-right line keeps its order on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <utility>
#include <vector>

#include "component/templates/kit/kit.h"
#include "line_fixture.h"
#include "pack_manifest.h"
#include "scene/content_bounds.h"
#include "util/numeric.h"

namespace reading_order_test {

namespace kit = component::templates::kit;
using template_test::Line;

// The line laid out as the kit lays out a sung line, in a member's type.
text::SharedGlyphs glyphs_of(text::FontCtx& fonts, const std::string& text) {
    const Line l = template_test::member_line(fonts, "k-stagger-rise", text.c_str(), 0, 100);
    return kit::line_block(l.ctx()).layout.glyphs();
}

std::vector<std::size_t> places(std::span<const text::PlacedGlyph> glyphs) {
    const kit::ReadingOrder order(glyphs);
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < glyphs.size(); ++i) out.push_back(order[i]);
    return out;
}

TEST(ReadingOrder, FollowsTheTextWhateverItsDirection) {
    text::FontCtx fonts;
    // A left-to-right line, wrapped or not, is read as it stands on screen.
    for (const std::string text : {"Hold me close", "Hold me close tonight and every night until the morning light "
                                                   "comes back to find us dancing in the street"}) {
        const auto glyphs = glyphs_of(fonts, text);
        std::vector<std::size_t> on_screen(glyphs.size());
        for (std::size_t i = 0; i < on_screen.size(); ++i) on_screen[i] = i;
        EXPECT_EQ(places(glyphs), on_screen) << text;
    }
    // Hebrew letters stand alone: the word is read from its rightmost letter.
    EXPECT_EQ(places(glyphs_of(fonts, "שלום")), (std::vector<std::size_t>{3, 2, 1, 0}));
    // A Latin word inside a right-to-left line is read in its own order, after
    // the Hebrew word and the space before it, although it stands leftmost.
    const auto mixed = places(glyphs_of(fonts, "שלום abc"));
    ASSERT_EQ(mixed.size(), 8u);
    EXPECT_EQ(std::vector<std::size_t>(mixed.begin(), mixed.begin() + 3), (std::vector<std::size_t>{5, 6, 7}));
}

TEST(ReadingOrder, WordsComeFirstWordFirst) {
    text::FontCtx fonts;
    const auto latin = glyphs_of(fonts, "Hold me close");
    EXPECT_EQ(kit::words_in_reading_order(latin), kit::word_spans(latin));
    // On screen the right-to-left words stand last word first.
    const auto hebrew = glyphs_of(fonts, "אני אוהב אותך");
    const auto on_screen = kit::word_spans(hebrew);
    ASSERT_EQ(on_screen.size(), 3u);
    EXPECT_EQ(kit::words_in_reading_order(hebrew),
              (std::vector<kit::GlyphSpan>{on_screen[2], on_screen[1], on_screen[0]}));
}

// What one frame draws of a line's letters: each glyph's origin across the
// frame and its opacity.
struct Drawn {
    double x = 0;
    double alpha = 0;
};

std::vector<Drawn> drawn(const scene::Scene& s) {
    std::vector<Drawn> out;
    for (const auto& g : template_test::shown_glyphs(s)) out.push_back({g.at.x, g.alpha});
    return out;
}

// The opacity of what a frame draws over the outer 30 % of the line's
// breadth on each side, as a share of what the whole line draws there.
struct Sides {
    double left = 0, right = 0;
};
Sides sides(const std::vector<Drawn>& frame, const std::vector<Drawn>& whole) {
    double x0 = 1e300, x1 = -1e300;
    for (const Drawn& d : whole) x0 = num::min(x0, d.x), x1 = num::max(x1, d.x);
    const double edge = 0.3 * (x1 - x0);
    const auto side = [&](const std::vector<Drawn>& of, bool left) {
        double sum = 0;
        for (const Drawn& d : of)
            if (left ? d.x < x0 + edge : d.x > x1 - edge) sum += d.alpha;
        return sum;
    };
    return {side(frame, true) / num::max(side(whole, true), 1e-9), side(frame, false) / num::max(side(whole, false), 1e-9)};
}

// On the first frame where one end of the line is further in than the other,
// the end its first word stands at leads (the left of a Latin line, the right
// of an Arabic or Hebrew one); and where a letter shows nothing before its
// turn, the first word shows while the last has not begun.
TEST(ReadingOrder, StaggeredMembersRevealTheFirstWordFirst) {
    text::FontCtx fonts;
    struct Case {
        const char* id;
        const char* why;
        bool unseen_before_turn = true;
    };
    const Case members[] = {
        {"letter-dance", "letters on their own springs"},
        {"bounce-drop", "letters landing with their shadows"},
        {"k-stagger-rise", "the kinetic pack's stagger"},
        {"k-wave-letters", "joined words moving as pieces"},
        {"k-cascade-drop", "pieces started by their lead glyph"},
        {"mi-word-sequence", "letters rising in turn"},
        {"cp-soft-card", "glyphs three at a time"},
        {"dc-ledger-fade", "words fading in one by one"},
        {"tk-group-stack", "words popping in their bubbles"},
        {"tk-reply-indent", "a line typing into being"},
        {"d3-tumble", "the 3D pack's own delays"},
        {"ne-bulb-sign", "letters powering on, dim before", false},
        {"k-pendulum", "pendulums swinging in, word after word"},
        {"ne-laser-scan", "letters ignited by the beam, dim before", false},
        {"mi-wipe-reveal", "a wipe unveiling the line"},
        {"ci-reveal-bar", "a bar unveiling the letters it passes"},
        {"lc-highlighter", "letters appearing with the highlighter's stroke"},
        {"nw-segment-wipe", "a segment wiping the line in"},
        {"bk-page-turn", "the page turning in, the line whole", false},
        {"bk-drop-cap", "the initial, then the letters in turn"},
        {"lc-bullet-pop", "letters springing in beside the bullet"},
    };
    struct Text {
        const char* line;
        bool first_word_left;
    };
    const Text texts[] = {{"Hold me close", true}, {"قلبي معك دائما", false}, {"אני אוהב אותך", false}};
    for (const Case& m : members)
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(m.id) + " (" + m.why + "): " + t.line);
            Line l = template_test::member_line(fonts, m.id, t.line, 0, 120);
            l.frame_in_line = 80;  // every letter in, before the exit
            const std::vector<Drawn> whole = drawn(template_test::draw_member(m.id, l));
            ASSERT_FALSE(whole.empty());
            std::optional<std::uint32_t> led, alone;
            for (std::uint32_t f = 1; f < 60; ++f) {
                l.frame_in_line = f;
                const Sides s = sides(drawn(template_test::draw_member(m.id, l)), whole);
                const double first = t.first_word_left ? s.left : s.right, last = t.first_word_left ? s.right : s.left;
                if (!led && std::abs(first - last) > 0.05) {
                    led = f;
                    EXPECT_GT(first, last) << "frame " << f << ": left " << s.left << ", right " << s.right;
                }
                if (!alone && first >= 0.3 && last <= 0.02) alone = f;
            }
            EXPECT_TRUE(led) << "no frame where one end leads";
            if (m.unseen_before_turn) {
                EXPECT_TRUE(alone) << "no frame showing the first word before the last";
            }
        }
}

// Members that read along (a front lighting the line as it is sung) and a
// wire typed glyph by glyph: on some early frame the side the first word
// stands at is lit while the other is not yet, and no frame lights the last
// word's side ahead of the first's.
TEST(ReadingOrder, ReadAlongFrontsPassTheFirstWordFirst) {
    text::FontCtx fonts;
    const char* const members[] = {
        "sb-word-brighten", "sb-karaoke-underline", "sb-sweep-tint",   "sb-pop-read",
        "sb-dot-tracker",   "sb-block-highlight",   "sb-soft-wipe",    "sb-fill-rise",
        "sb-beat-meter",    "sb-fade-trail",        "qt-spotlight-fade", "lc-pointer-sweep",
        "nw-wire-type",
    };
    struct Text {
        const char* line;
        bool first_word_left;
    };
    const Text texts[] = {{"Hold me close", true}, {"قلبي معك دائما", false}, {"אני אוהב אותך", false}};
    for (const char* id : members)
        for (const Text& t : texts) {
            SCOPED_TRACE(std::string(id) + ": " + t.line);
            Line l = template_test::member_line(fonts, id, t.line, 0, 120);
            l.frame_in_line = 90;  // the front past the end, before the exit
            const std::vector<Drawn> whole = drawn(template_test::draw_member(id, l));
            ASSERT_FALSE(whole.empty());
            bool lit_first = false;
            for (std::uint32_t f = 1; f < 90; ++f) {
                l.frame_in_line = f;
                const Sides s = sides(drawn(template_test::draw_member(id, l)), whole);
                const double first = t.first_word_left ? s.left : s.right, last = t.first_word_left ? s.right : s.left;
                EXPECT_GE(first, last - 0.05) << "frame " << f << ": left " << s.left << ", right " << s.right;
                if (first - last > 0.2) lit_first = true;
            }
            EXPECT_TRUE(lit_first) << "no frame with the first word lit and the last not";
        }
}

// The centre across of the last box, rounded box or circle a frame fills.
std::optional<double> last_fill_middle(const scene::Scene& s) {
    std::optional<double> out;
    for (const auto& fill : template_test::commands_of<scene::Fill>(s)) {
        std::optional<scene::Point> mid;
        if (const auto* r = std::get_if<scene::Rect>(&fill.shape)) mid = {(r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2};
        if (const auto* r = std::get_if<scene::RoundedRect>(&fill.shape))
            mid = {(r->rect.x0 + r->rect.x1) / 2, (r->rect.y0 + r->rect.y1) / 2};
        if (const auto* c = std::get_if<scene::Circle>(&fill.shape)) mid = c->center;
        if (mid) out = fill.transform.apply(*mid).x;
    }
    return out;
}

// A member's mark of where the line is read (a progress bar, a dot, a
// highlight, a typing cursor, a mention's pill) stands on the side of the
// first word read while the front is early in the line.
TEST(ReadingOrder, ReadingMarksStandAtTheFirstWordEarly) {
    text::FontCtx fonts;
    const struct {
        const char* id;
        const char* mark;
        std::uint32_t early = 16;  // the front a fifth along the line
    } members[] = {
        {"sb-karaoke-underline", "the progress under the row"},
        {"sb-dot-tracker", "the dot"},
        {"sb-block-highlight", "the highlight"},
        {"nw-wire-type", "the cursor", 5},  // a group of glyphs each eighth of a beat
        {"tk-mention-glow", "the pill behind the first word"},
        {"ex-bouncing-ball", "the ball", 10},
    };
    const struct {
        const char* line;
        bool first_word_left;
    } texts[] = {{"Sam are you there", true}, {"قلبي معك دائما", false}, {"אני אוהב אותך", false}};
    for (const auto& m : members)
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(m.id) + " (" + m.mark + "): " + t.line);
            Line l = template_test::member_line(fonts, m.id, t.line, 0, 120);
            l.frame_in_line = 90;
            double x0 = 1e300, x1 = -1e300;
            for (const Drawn& d : drawn(template_test::draw_member(m.id, l))) x0 = num::min(x0, d.x), x1 = num::max(x1, d.x);
            ASSERT_LT(x0, x1);
            l.frame_in_line = m.early;
            const auto mid = last_fill_middle(template_test::draw_member(m.id, l));
            ASSERT_TRUE(mid);
            if (t.first_word_left) {
                EXPECT_LT(*mid, (x0 + x1) / 2);
            } else {
                EXPECT_GT(*mid, (x0 + x1) / 2);
            }
        }
}

// The middle across of the n-th box, rounded box, circle or path a frame
// fills or strokes (in the order drawn), and how many there are.
std::vector<double> device_middles(const scene::Scene& s) {
    std::vector<double> out;
    const auto middle = [&](const scene::Affine& t, const scene::Shape& shape) {
        const scene::Rect b = scene::shape_bounds(shape);
        out.push_back(t.apply({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}).x);
    };
    for (const auto& c : s.commands()) {
        if (const auto* f = std::get_if<scene::Fill>(&c)) middle(f->transform, f->shape);
        if (const auto* k = std::get_if<scene::StrokeCmd>(&c)) middle(k->transform, k->shape);
    }
    return out;
}

// A device that marks where a line starts (a bullet, a badge, an opening
// mark, a box, a chip, a thread) stands on the side the line is read from:
// left of the letters' middle on a left-to-right line, right of it on a
// right-to-left one; and past the letters' ink on that side where it stands
// beside them.
TEST(ReadingOrder, StartDevicesStandAtTheLineStart) {
    text::FontCtx fonts;
    const struct {
        const char* id;
        const char* device;
        std::size_t index;  // the device among the frame's fills and strokes
        bool beside = true;
    } members[] = {
        {"lc-bullet-pop", "the bullet", 0},
        {"lc-step-number", "the badge's ring", 0},
        {"qt-big-quotes", "the opening mark", 0},
        {"nt-checkbox-done", "the box", 0},
        {"cp-speaker-chip", "the chip over the line", 0, false},
        {"tk-reply-indent", "the thread", 0},
    };
    const struct {
        const char* line;
        bool first_word_left;
    } texts[] = {{"Sam are you there", true}, {"אני אוהב אותך", false}, {"قلبي معك دائما", false}};
    for (const auto& m : members)
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(m.id) + " (" + m.device + "): " + t.line);
            Line l = template_test::member_line(fonts, m.id, t.line, 80, 120);
            const scene::Scene s = template_test::draw_member(m.id, l);
            double x0 = 1e300, x1 = -1e300;
            for (const Drawn& d : drawn(s)) x0 = num::min(x0, d.x), x1 = num::max(x1, d.x);
            ASSERT_LT(x0, x1);
            const std::vector<double> devices = device_middles(s);
            ASSERT_GT(devices.size(), m.index);
            const double x = devices[m.index];
            if (t.first_word_left) {
                EXPECT_LT(x, m.beside ? x0 : (x0 + x1) / 2);
            } else {
                EXPECT_GT(x, m.beside ? x1 : (x0 + x1) / 2);
            }
        }
}

// The drop cap is the line's first letter read, with the marks it carries:
// the leftmost of a Latin line, the rightmost of a Hebrew one, and in Hindi,
// whose letters hang joined from one headline, the whole first word; drawn
// first in the accent and larger than the rest while it blooms.
TEST(ReadingOrder, DropCapIsTheFirstLetterRead) {
    text::FontCtx fonts;
    struct Case {
        const char* text;
        bool first_left;
        std::size_t cap_glyphs;
    };
    for (const Case c : {Case{"Once upon a time", true, 1}, Case{"אני אוהב אותך", false, 1},
                         Case{"तुम्हारे बिना यह रात", true, 6}}) {  // a headline script: the first word
        SCOPED_TRACE(c.text);
        Line l = template_test::member_line(fonts, "bk-drop-cap", c.text, 80, 120);
        const auto runs = template_test::commands_of<scene::DrawGlyphs>(template_test::draw_member("bk-drop-cap", l));
        ASSERT_GE(runs.size(), 2u);
        // The cap's glyphs come first, in the accent colour.
        const auto accent = [](const scene::DrawGlyphs& d) {
            const auto colour = std::get<scene::Color>(d.run.brush);
            return colour.r == 0x9a / 255.0f && colour.g == 0x34 / 255.0f && colour.b == 0x12 / 255.0f;
        };
        std::size_t cap_glyphs = 0;
        while (cap_glyphs < runs.size() && accent(runs[cap_glyphs])) ++cap_glyphs;
        EXPECT_EQ(cap_glyphs, c.cap_glyphs);
        ASSERT_GT(runs.size(), cap_glyphs);
        const auto x_of = [](const scene::DrawGlyphs& d) {
            return d.run.transform.apply({d.run.glyphs[0].x, 0}).x;
        };
        double cap = x_of(runs.front());
        for (std::size_t r = 0; r < cap_glyphs; ++r)
            cap = c.first_left ? num::max(cap, x_of(runs[r])) : num::min(cap, x_of(runs[r]));
        for (std::size_t r = cap_glyphs; r < runs.size(); ++r) {
            ASSERT_FALSE(accent(runs[r]));
            if (c.first_left) {
                EXPECT_GT(x_of(runs[r]), cap);
            } else {
                EXPECT_LT(x_of(runs[r]), cap);
            }
        }
    }
}

// The wire types a right-to-left line from its right, its cursor on the side
// where the next letter comes: left of the letters typed so far.
TEST(ReadingOrder, WireCursorStandsWhereTheNextLetterComes) {
    text::FontCtx fonts;
    for (const auto& [text, rightwards] : {std::pair{"Sam are you there", true}, std::pair{"אני אוהב אותך", false},
                                           std::pair{"قلبي معك دائما", false}}) {
        SCOPED_TRACE(text);
        Line l = template_test::member_line(fonts, "nw-wire-type", text, 0, 120);
        l.frame_in_line = 9;  // a few groups typed
        const scene::Scene s = template_test::draw_member("nw-wire-type", l);
        const std::vector<Drawn> typed = drawn(s);
        ASSERT_GE(typed.size(), 2u);
        double typed_mid = 0;
        for (const Drawn& d : typed) typed_mid += d.x / static_cast<double>(typed.size());
        const auto cursor = last_fill_middle(s);
        ASSERT_TRUE(cursor);
        if (rightwards) {
            EXPECT_GT(*cursor, typed_mid);
        } else {
            EXPECT_LT(*cursor, typed_mid);
        }
    }
}

}  // namespace reading_order_test
