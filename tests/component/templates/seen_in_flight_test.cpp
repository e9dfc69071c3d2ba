// Letters that fly or fall in from far off are seen on their way: faint
// (under the opacity of a letter read), drawn beneath the letters read, and
// far from their places, coming from the side the member's description names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_room.h"
#include "line_fixture.h"
#include "pack_manifest.h"
#include "reading_units.h"
#include "util/numeric.h"

namespace seen_in_flight_test {

using template_test::Line;

using Letter = template_test::ShownGlyph;
using template_test::shown_glyphs;

TEST(SeenInFlight, FaintFarAwayWholeAtItsPlace) {
    namespace kit = component::templates::kit;
    EXPECT_DOUBLE_EQ(kit::seen_in_flight(0, 0.25), 1);
    EXPECT_DOUBLE_EQ(kit::seen_in_flight(0.125, 0.25), 1);
    EXPECT_NEAR(kit::seen_in_flight(0.25, 0.25), (1 + kit::kFlightOpacity) / 2, 1e-12);
    EXPECT_DOUBLE_EQ(kit::seen_in_flight(0.375, 0.25), kit::kFlightOpacity);
    EXPECT_DOUBLE_EQ(kit::seen_in_flight(40, 0.25), kit::kFlightOpacity);
    EXPECT_LT(kit::kFlightOpacity, kit::kReadOpacity);
}

// On the line's opening frames some letter shows more than 80 pixels from
// every place its glyph takes at rest (above them where the letters fall),
// and every letter shown further than 0.4 em from its place is fainter than
// a letter read and drawn before every letter read, unless too faint to be
// seen (Magnet and Rain Drop draw their letters in the line's order, those
// on their way barely seen).
TEST(SeenInFlight, LettersFlyingInAreSeenFaintAndBeneath) {
    namespace kit = component::templates::kit;
    text::FontCtx fonts;
    const struct {
        const char* id;
        bool from_above;
    } members[] = {
        {"pa-magnet", false},
        {"pa-rain-drop", true},
        {"k-cascade-drop", true},
        {"im-hammer", true},
    };
    for (const auto& m : members)
        for (const char* text : {"Hold me close tonight", "אני אוהב אותך"}) {
            SCOPED_TRACE(std::string(m.id) + ": " + text);
            Line l = template_test::member_line(fonts, m.id, text, 80, 120);
            const std::vector<Letter> rest = shown_glyphs(template_test::draw_member(m.id, l));
            ASSERT_FALSE(rest.empty());
            const double em = kit::line_text_size(l.ctx());
            bool seen_far = false;
            for (std::uint32_t f = 1; f < 40; ++f) {
                l.frame_in_line = f;
                const std::vector<Letter> now = shown_glyphs(template_test::draw_member(m.id, l));
                bool read_drawn = false;
                for (const Letter& g : now) {
                    double off = 1e300, dy = 0;
                    for (const Letter& r : rest) {
                        if (r.id != g.id) continue;
                        // A fall is measured up and down: a splash on landing
                        // widens the line across.
                        const double d = m.from_above ? std::fabs(g.at.y - r.at.y) + 0.1 * std::fabs(g.at.x - r.at.x)
                                                      : std::hypot(g.at.x - r.at.x, g.at.y - r.at.y);
                        if (d < off) off = d, dy = g.at.y - r.at.y;
                    }
                    if (!(g.alpha > 0.01)) continue;
                    if (g.alpha >= kit::kReadOpacity) read_drawn = true;
                    if (off > 0.4 * em) {
                        EXPECT_LT(g.alpha, kit::kReadOpacity) << "frame " << f << ": " << off << " px off";
                        // Drawn over a letter read, it is too faint to be seen at all.
                        EXPECT_FALSE(read_drawn && g.alpha >= template_test::kSeen)
                            << "frame " << f << ": a flying letter over a letter read, alpha " << g.alpha;
                    }
                    if (off > 80 && (!m.from_above || dy < 0)) seen_far = true;
                }
            }
            EXPECT_TRUE(seen_far) << "no letter seen on its way in";
        }
}

}  // namespace seen_in_flight_test
