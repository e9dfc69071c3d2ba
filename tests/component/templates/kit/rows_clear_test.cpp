// Wrapped rows kept clear of letters that move sideways: a letter carried
// across by the member's reach (a jitter, a drift, an offset copy of the
// line) never comes onto the next row's ink, however far the script's marks
// stack above or below the rows; lines whose rows already clear keep their
// layout.
#include "component/templates/kit/rows_clear.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

namespace kit = component::templates::kit;

struct Frame {
    std::uint32_t width, height;
};
constexpr Frame kFrames[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};

// Lines whose rows, at a tight line height, hold tall stacked marks of one
// row between the letters of the row above (or deep ones below).
constexpr std::string_view kMarkedLines[] = {
    "เธอคือทุกอย่างในชีวิตของฉันตั้งแต่วันแรกที่เราพบกันจนถึงวันสุดท้าย",
    "يَا حَبِيبِي تَعَالَ إِلَى جَانِبِي اللَّيْلَة يَا نُورَ عَيْنِي",
    "Người ơi, người ở đừng về, đừng về người ơi, nhớ thương ngày ấy",
    "मेरे सपनों की रानी कब आएगी तू, आई रुत मस्तानी कब आएगी तू",
    "ကျွန်တော် မင်းကို အရမ်းချစ်တယ် ထာဝရ ချစ်နေမှာပါ",
    "ང་ཚོ་མཉམ་དུ་གླུ་གཞས་ལེན་ནས་དགའ་སྤྲོ་ཆེན་པོ་བྱེད་ཀྱི་ཡོད།",
};

struct Reach {
    float across, between;  // ems
};
// A small jitter, an offset copy like an RGB split's, and a wide drift.
constexpr Reach kReaches[] = {{0.06f, 0.02f}, {0.15f, 0.05f}, {0.4f, 0}};

kit::TypeSpec type_with(const Reach& r) {
    kit::TypeSpec type{"anton", false, 100, 1.05f, 2};
    type.reach.across = r.across;
    type.reach.between = r.between;
    return type;
}

class RowsClear : public ::testing::Test {
protected:
    text::FontCtx fonts;

    // The line fitted with the type's reach, or (`clear` false) with its
    // sideways reach taken away: rows kept apart only for what swings
    // between them. The box is narrower than the room either way, so the
    // two differ only in what keeps the rows clear of letters moved sideways.
    kit::FittedLayout fit(std::string_view line, kit::TypeSpec type, const Frame& f, bool clear) {
        const double box = 0.6 * f.width;  // a few rows in every frame
        if (!clear) type.reach.across = 0;
        return kit::fit_layout(fonts, line, type, text::Align::Center, box, f.width, f.height);
    }

    // How far short of clear the rows are for a letter moved by the reach.
    static double short_by(const kit::FittedLayout& fitted, const kit::TypeSpec& type) {
        return kit::sideways_short_by(*fitted.layout, 2.0 * type.reach.between * fitted.size,
                                      type.reach.across * fitted.size);
    }
};

TEST_F(RowsClear, LettersMovedSidewaysNeverReachTheNextRowsMarks) {
    int short_before = 0;
    for (const auto line : kMarkedLines)
        for (const auto& r : kReaches)
            for (const auto& f : kFrames) {
                SCOPED_TRACE(std::string(line.substr(0, 24)) + " across " + std::to_string(r.across) + " " +
                             std::to_string(f.width) + "x" + std::to_string(f.height));
                const auto type = type_with(r);
                const auto plain = fit(line, type, f, false);
                ASSERT_GE(plain.layout->lines.size(), 2u);
                short_before += short_by(plain, type) > 0;
                const auto cleared = fit(line, type, f, true);
                EXPECT_LE(short_by(cleared, type), 0);
                // The rows are only set further apart, never at another size.
                EXPECT_EQ(cleared.size, plain.size);
                EXPECT_EQ(cleared.layout->lines.size(), plain.layout->lines.size());
            }
    // The lines do hold marks that the layout alone leaves in a moving letter's way.
    EXPECT_GT(short_before, 0);
}

TEST_F(RowsClear, RowsThatClearKeepTheirLayout) {
    struct Case {
        std::string_view line;
        Reach reach;
    };
    const Case cases[] = {
        {"Tonight I keep running back to you, running back to you", {0.15f, 0.05f}},
        {"Every single window on this street is shining like a silver coin", {0.4f, 0}},
        {"เธอคือทุกอย่าง", {0.4f, 0}},  // one row: nothing to keep apart
        {"يَا حَبِيبِي تَعَالَ إِلَى جَانِبِي اللَّيْلَة يَا نُورَ عَيْنِي", {0, 0.05f}},  // no sideways reach
    };
    for (const auto& c : cases)
        for (const auto& f : kFrames) {
            SCOPED_TRACE(std::string(c.line.substr(0, 24)) + " " + std::to_string(f.width) + "x" +
                         std::to_string(f.height));
            const auto type = type_with(c.reach);
            const auto plain = fit(c.line, type, f, false);
            const auto cleared = fit(c.line, type, f, true);
            EXPECT_EQ(cleared.layout->height, plain.layout->height);
            EXPECT_EQ(cleared.size, plain.size);
        }
}

TEST_F(RowsClear, ShortfallGrowsWithTheReachAndTheGap) {
    const auto line = kMarkedLines[0];
    const auto laid = fonts.shared_layout(line, "anton", false, text::Align::Center, 100, 1.05f, 2, 600);
    ASSERT_GE(laid->lines.size(), 2u);
    double last = kit::sideways_short_by(*laid, 0, 0);
    for (const double across : {5.0, 20.0, 60.0, 200.0}) {
        const double now = kit::sideways_short_by(*laid, 0, across);
        EXPECT_GE(now, last) << across;
        last = now;
    }
    // Letters carried far enough meet the next row's marks; a gap asked
    // between them adds to the shortfall.
    ASSERT_GT(last, 0);
    EXPECT_NEAR(kit::sideways_short_by(*laid, 10, 200), last + 10, 1e-9);
    // A single row is never short.
    const auto row = fonts.shared_layout("เธอ", "anton", false, text::Align::Center, 100, 1.05f, 2, 600);
    EXPECT_EQ(kit::sideways_short_by(*row, 10, 200), 0);
}

}  // namespace
