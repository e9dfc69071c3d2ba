// The box a device is drawn about: the words, not the width the line was
// broken at.
#include "component/templates/kit/words_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "component/templates/kit/kit.h"
#include "text/font_ctx.h"

namespace {

namespace kit = component::templates::kit;

TEST(WordsBox, HoldsTheWordsNotTheWrapWidth) {
    text::FontCtx fonts;
    const struct Case {
        const char* text;
        double max_width;
    } cases[] = {
        {"Yeah!!!", 1700},                               // one short row in a wide frame
        {"Hop hop hop hop hop hop hop hop hop", 500},    // wrapped: a space hangs past each row's end
        {"너를 처음 만난 그날 밤 하늘은 빛났어", 600},  // Hangul, wrapped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto block = kit::centered_block(fonts, c.text, {"", false, 100}, c.max_width, 1920, 1080);
        const auto glyphs = text::placed_glyphs(block.layout);
        double left = 1e9, right = -1e9;
        for (const auto& g : glyphs) {
            if (g.space) continue;
            left = std::min(left, block.x + g.x);
            right = std::max(right, block.x + g.x + g.advance);
        }
        const scene::Rect box = kit::words_box(block);
        EXPECT_DOUBLE_EQ(box.x0, left);
        EXPECT_DOUBLE_EQ(box.x1, right);
        EXPECT_DOUBLE_EQ(box.y0, block.y);
        EXPECT_DOUBLE_EQ(box.y1, block.y + block.height);
        EXPECT_LT(box.width(), block.width);
    }
    // Nothing but white space: the block's own box.
    const auto blank = kit::centered_block(fonts, "   ", {"", false, 100}, 800, 1920, 1080);
    EXPECT_EQ(kit::words_box(blank), (scene::Rect{blank.x, blank.y, blank.x + blank.width, blank.y + blank.height}));
}

}  // namespace
