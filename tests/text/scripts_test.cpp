// Lyrics in scripts the embedded fonts lack: the system's fonts take them
// (fontconfig), right-to-left lines are shaped and in visual order. Set
// SORVEL_SCRIPT_SHOTS to a folder to keep a PNG of each line there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "scene/cairo_replay.h"
#include "text_test_util.h"

namespace {

using text_test::Args;
using text_test::glyph_ids;
using text_test::lay;

class Scripts : public ::testing::Test {
protected:
    text::FontCtx fonts;
};

// Glyph 0 is every font's missing-glyph box.
bool has_missing_glyph(const text::Layout& layout) {
    const auto ids = glyph_ids(layout);
    return std::find(ids.begin(), ids.end(), 0u) != ids.end();
}

TEST_F(Scripts, EveryMajorScriptIsSetWithoutMissingGlyphs) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"arabic", "أحبك يا قمري، غني معي"},
        {"hebrew", "שיר השירים אשר לשלמה"},
        {"devanagari", "मेरा दिल गाता है"},
        {"cyrillic", "Я пою тебе песню"},
        {"greek", "Τραγούδι της αγάπης"},
        {"chinese", "我爱你，月亮代表我的心"},
        {"japanese", "君の名は、ひらがなとカタカナ"},
        {"korean", "사랑해요 노래를 불러요"},
    };
    const char* shots = std::getenv("SORVEL_SCRIPT_SHOTS");
    for (const auto& c : cases) {
        for (const char* key : {"anton", "montserrat", "pacifico"}) {
            const auto layout = lay(fonts, c.line, {.key = key, .align = text::Align::Center, .size = 64,
                                                    .max_width = 1200});
            ASSERT_FALSE(layout.empty()) << c.script;
            EXPECT_FALSE(glyph_ids(layout).empty()) << c.script << " " << key;
            EXPECT_FALSE(has_missing_glyph(layout)) << c.script << " in " << key;
            EXPECT_EQ(layout.lines.size(), 1u) << c.script << " in " << key;
        }
        if (!shots) continue;
        const auto layout = lay(fonts, c.line, {.key = "montserrat", .align = text::Align::Center, .size = 64,
                                                .max_width = 1200});
        scene::Scene scene;
        text::draw(scene, layout, scene::Affine::translate(40, 40), scene::Color::white());
        scene::ImageSurface surface(1280, 200);
        scene::render_cairo(scene, surface.get(), {0.1f, 0.1f, 0.15f, 1});
        const auto path = std::filesystem::path(shots) / (std::string(c.script) + ".png");
        cairo_surface_write_to_png(surface.get(), path.c_str());
    }
}

TEST_F(Scripts, RightToLeftLinesComeInVisualOrder) {
    // Hebrew letters do not join: the word is its letters right to left.
    std::vector<std::uint32_t> letters;
    for (const char* letter : {"ש", "ל", "ו", "ם"}) letters.push_back(glyph_ids(lay(fonts, letter)).at(0));
    std::reverse(letters.begin(), letters.end());
    EXPECT_EQ(glyph_ids(lay(fonts, "שלום")), letters);

    // Arabic is shaped: the word's first letter, rightmost, takes its initial
    // form (what a joiner after it gives), not the isolated one.
    const auto word = glyph_ids(lay(fonts, "مرحبا"));
    const auto initial = glyph_ids(lay(fonts, "م\u200D"));
    const auto isolated = glyph_ids(lay(fonts, "م"));
    ASSERT_EQ(initial.size(), 1u);
    ASSERT_FALSE(word.empty());
    EXPECT_EQ(word.back(), initial[0]);
    EXPECT_NE(initial[0], isolated.at(0));

    // A Latin word inside a right-to-left line keeps its own order, on the
    // left of the Hebrew word that comes before it.
    const auto mixed = lay(fonts, "שלום abc");
    const auto placed = text::placed_glyphs(mixed);
    const auto abc = glyph_ids(lay(fonts, "abc"));
    ASSERT_GE(placed.size(), 3u);
    EXPECT_EQ((std::vector<std::uint32_t>{placed[0].glyph_id, placed[1].glyph_id, placed[2].glyph_id}), abc);
    const auto mixed_ids = glyph_ids(mixed);
    EXPECT_EQ(std::vector<std::uint32_t>(mixed_ids.end() - 4, mixed_ids.end()), letters);
}

TEST_F(Scripts, SymbolsComeFromASystemFontAndStayInOneFontPerLine) {
    // The sparkles the auto-time buttons use, and a pause sign.
    EXPECT_FALSE(has_missing_glyph(lay(fonts, "✨ ⏸")));
    // A whole Chinese line is one run of one font, however many characters.
    const auto line = lay(fonts, "我爱你月亮代表我的心");
    ASSERT_EQ(line.lines.size(), 1u);
    EXPECT_EQ(line.lines[0].runs.size(), 1u);
    // A Greek word stays in one font although Montserrat has a π of its own.
    const auto greek = lay(fonts, "αγάπης", {.key = "montserrat"});
    ASSERT_EQ(greek.lines.size(), 1u);
    EXPECT_EQ(greek.lines[0].runs.size(), 1u);
    // Characters no font on the system has stay missing rather than fail.
    EXPECT_TRUE(has_missing_glyph(lay(fonts, "\U0010FFFD")));
}

}  // namespace
