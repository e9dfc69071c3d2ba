// The templates that scale the line about the centre on the beat keep the
// scaled line inside the frame's safe area, and change nothing where it
// already fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "component/registry.h"
#include "schema/schema.h"
#include "component/templates/kit/device_fit.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/motion_reach.h"
#include "component/templates/kit/scales_inside.h"
#include "line_fixture.h"

namespace {

namespace kit = component::templates::kit;
using model::LineKind;
using template_test::Line;
using template_test::timed;

// Horizontal extent of the drawn glyphs, each from its origin to the end of
// its advance, and the largest horizontal scale among them.
struct Drawn {
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    double scale = 0;
};

Drawn drawn(const scene::Scene& scene, const kit::LineBlock& block) {
    const auto glyphs = text::placed_glyphs(block.layout);
    Drawn d;
    std::size_t i = 0;
    for (const auto& command : scene.commands()) {
        const auto* run = std::get_if<scene::DrawGlyphs>(&command);
        if (!run) continue;  // a glow behind the line
        EXPECT_LT(i, glyphs.size());
        if (i >= glyphs.size()) break;
        const auto& t = run->run.transform;
        const double x = t.e, w = t.a * glyphs[i].advance;
        d.left = std::min(d.left, x);
        d.right = std::max(d.right, x + w);
        // The whole block's box, scaled as this glyph is.
        const double y_in_block = glyphs[i].y;
        d.top = std::min(d.top, t.f - t.d * y_in_block);
        d.bottom = std::max(d.bottom, t.f + t.d * (block.height - y_in_block));
        d.scale = std::max(d.scale, t.a);
        ++i;
    }
    EXPECT_EQ(i, glyphs.size());
    return d;
}

// The longest word of narrow letters that still fits the member's layout box
// at this frame size: a line that fills the box to within a letter.
std::string filling_word(text::FontCtx& fonts, const component::TemplateBox& member, std::uint32_t width,
                         std::uint32_t height) {
    std::string word = "I";
    while (word.size() < 1000) {  // bounded, should layout ever stop growing
        Line l{fonts, timed(word + "I", LineKind::Chorus, 120)};
        l.config = member->schema().default_config();
        l.width = width;
        l.height = height;
        const auto block = kit::line_block(l.ctx());
        if (block.layout->width > block.width) return word;
        word += "I";
    }
    return word;
}

TEST(BeatFit, ScaledLinesStayInsideTheFrame) {
    text::FontCtx fonts;
    const std::string filling = "FILL";  // stands for the filling word of the member and frame
    struct Case {
        const char* id;
        std::uint32_t width, height;
        std::string text;
        const char* scale_key;  // the member's beat scale setting
        double unfitted;        // its factor on the setting on the beat; 0: limited
        // The room the member keeps in its layout for its swell, from its settings and the text size.
        kit::Reach (*room)(const nlohmann::json& config, float size) = nullptr;
    };
    // Heartbeat's second thump, 0.28 of a beat after the first, still adds a little.
    static const double dub = 1 + 0.6 * std::pow(0.28, 6);
    // Heartbeat and bass drop keep room for their strongest kick: set smaller,
    // the line takes it whole.
    const auto heart = [](const nlohmann::json& config, float) {
        const auto most = static_cast<float>(1 + config["thump"].get<double>() * dub);
        return kit::Reach{.grow_across = most, .grow_down = most};
    };
    const auto bass = [](const nlohmann::json& config, float size) {
        return kit::Reach{.down = static_cast<float>(config["jolt"].get<double>() / size),
                          .grow_across = static_cast<float>(1 + 0.5 * config["squash"].get<double>())};
    };
    const Case cases[] = {
        {"k-heartbeat", 1080, 1920, filling, "thump", dub, heart},
        {"im-kick-flash", 1080, 1920, filling, "flashScale", 0},
        {"im-bass-drop", 1080, 1920, filling, "squash", 0.5, bass},
        // Fits in landscape: the beat scale is the member's own.
        {"k-heartbeat", 1920, 1080, "HEART", "thump", dub, heart},
        {"im-kick-flash", 1920, 1080, "FLASH", "flashScale", 1},
        {"im-bass-drop", 1920, 1080, "DROP", "squash", 0.5, bass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto member = component::template_by_id(c.id);
        const bool fills = c.text == filling;
        Line l{fonts, timed(fills ? filling_word(fonts, member, c.width, c.height) : c.text, LineKind::Chorus, 120)};
        l.config = member->schema().default_config();
        // Strong beats, so that the limit shows.
        if (fills) l.config[c.scale_key] = 0.3;
        l.line_frames = 120;
        l.frames_per_beat = 15;
        l.frame_in_line = 45;  // on a beat, the entrance long settled
        l.width = c.width;
        l.height = c.height;
        const auto block =
            kit::line_block(l.ctx(), {.reach = c.room ? c.room(l.config, kit::line_text_size(l.ctx())) : kit::Reach{}});
        scene::Scene scene;
        member->draw_line(scene, l.ctx());
        const Drawn d = drawn(scene, block);
        ASSERT_GT(d.scale, 1);
        // Inside the frame's safe area. Advances are single precision: a
        // thousandth of a pixel of slack.
        const scene::Rect safe = kit::safe_area(c.width, c.height);
        EXPECT_GE(d.left, safe.x0 - 1e-3);
        EXPECT_LE(d.right, safe.x1 + 1e-3);
        EXPECT_GE(d.top, safe.y0 - 1e-3);
        EXPECT_LE(d.bottom, safe.y1 + 1e-3);
        if (c.unfitted > 0) {
            // The member's own scale: 1 + setting × pulse (1 on the beat).
            const double own = 1 + c.unfitted * l.config[c.scale_key].get<double>();
            EXPECT_NEAR(d.scale, own, 1e-9);
        } else {
            // Limited: the widest line reaches an edge of the safe area.
            EXPECT_TRUE(d.left < safe.x0 + 0.5 || d.right > safe.x1 - 0.5) << d.left << " " << d.right;
        }
    }
}

TEST(BeatFit, TheHelperLimitsOnlyGrowthThatLeavesTheFrame) {
    text::FontCtx fonts;
    Line l{fonts, timed("A LINE THAT FILLS THE WHOLE BOX FROM EDGE TO EDGE AND MORE", LineKind::Chorus, 120)};
    l.config = component::template_by_id("k-heartbeat")->schema().default_config();
    l.width = 1080;
    l.height = 1920;
    const auto block = kit::line_block(l.ctx());
    const double fit = kit::fit_beat_scale(block, 3, 1080, 1920);
    EXPECT_GT(fit, 1);
    EXPECT_LT(fit, 3);
    EXPECT_EQ(kit::fit_beat_scale(block, fit * 0.99, 1080, 1920), fit * 0.99);
    EXPECT_EQ(kit::fit_beat_scale(block, 0.5, 1080, 1920), 0.5);
    EXPECT_EQ(kit::fit_beat_scale(block, 1, 1080, 1920), 1);
    // A line already wider than the frame does not grow, and is not shrunk.
    EXPECT_EQ(kit::fit_beat_scale(block, 1.2, 200, 1920), 1);
    // A frame too low for the block limits through its height, unless only
    // the width counts.
    EXPECT_EQ(kit::fit_beat_scale(block, 1.01, 5000, 1, kit::ScaleAxes::Horizontal), 1.01);
    EXPECT_EQ(kit::fit_beat_scale(block, 1.01, 5000, 1), 1);
}

// Ink that reaches past the rows' advances and boxes (Devanagari and Bengali
// vowel signs, stacked marks) limits the scale too: scaled as far as the
// helper lets it, every glyph's ink stays inside the safe area.
TEST(BeatFit, TheHelperKeepsTheInkInside) {
    text::FontCtx fonts;
    struct Frame {
        std::uint32_t width, height;
    };
    for (const std::string_view text : {"मैं तुम्हें हमेशा याद करूँगा, मैं तुम्हें कभी नहीं भूलूँगा",
                                        "আমি তোমাকে ভালোবাসি, সারা জীবন ধরে", "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind"})
        for (const Frame f : {Frame{1920, 1080}, Frame{1080, 1920}, Frame{1080, 1080}}) {
            SCOPED_TRACE(std::string(text) + " " + std::to_string(f.width) + "x" + std::to_string(f.height));
            Line l{fonts, timed(std::string(text), LineKind::Chorus, 120)};
            l.config = component::template_by_id("im-shockwave")->schema().default_config();
            l.width = f.width;
            l.height = f.height;
            const auto block = kit::line_block(l.ctx());
            const double k = kit::fit_beat_scale(block, 3, f.width, f.height);
            const scene::Point centre{f.width / 2.0, f.height / 2.0};
            const scene::Rect safe = kit::safe_area(f.width, f.height);
            const auto ink = kit::line_ink(block, block.layout.glyphs());
            ASSERT_TRUE(ink);
            const scene::Rect scaled = kit::scaled_box(*ink, centre, k, k);
            EXPECT_GE(scaled.x0, safe.x0);
            EXPECT_LE(scaled.x1, safe.x1);
            EXPECT_GE(scaled.y0, safe.y0);
            EXPECT_LE(scaled.y1, safe.y1);
        }
}

}  // namespace
