// The Text colour reaches the letters: on a frame where the line is shown,
// the last glyph runs (the letters over any glow, ghost or band) are painted
// in the chosen colour, whichever it is.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "component/registry.h"
#include "line_fixture.h"

namespace {

using template_test::Line;

struct Case {
    const char* id;
    std::uint32_t frame;  // one where every letter is shown (past the entrance, before the exit)
};

// The glyph runs' fill colours without their opacity, in drawing order.
std::vector<scene::Color> glyph_fills(const scene::Scene& s) {
    std::vector<scene::Color> out;
    for (const auto& c : s.commands())
        if (const auto* g = std::get_if<scene::DrawGlyphs>(&c))
            if (const auto* colour = std::get_if<scene::Color>(&g->run.brush)) out.push_back(colour->with_alpha(1));
    return out;
}

TEST(TextColour, ReachesTheLettersOfMembersThatDrewThemInAColourOfTheirOwn) {
    text::FontCtx fonts;
    for (const Case c : {Case{"gl-hologram", 40}, Case{"ne-bulb-sign", 62}, Case{"nw-two-deck", 40}}) {
        SCOPED_TRACE(c.id);
        const auto t = component::template_by_id(c.id);
        ASSERT_TRUE(t);
        for (const auto& [hex, want] : {std::pair{"#ff0000", scene::Color::rgb8(255, 0, 0)}, std::pair{"#00ff00", scene::Color::rgb8(0, 255, 0)}}) {
            Line l{fonts, template_test::timed("Neon light", model::LineKind::Verse, 100)};
            l.config = t->schema().default_config();
            l.config["textColor"] = hex;
            l.config["flickerRate"] = 0;  // the bulb sign: no dark beat on this frame
            l.frame_in_line = c.frame;
            scene::Scene s;
            t->draw_line(s, l.ctx());
            const auto fills = glyph_fills(s);
            ASSERT_FALSE(fills.empty());
            EXPECT_EQ(fills.back(), want) << hex;
        }
    }
}

}  // namespace
