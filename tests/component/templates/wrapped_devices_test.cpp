// Devices of the templates on a wrapped chorus line in a portrait frame,
// where they used to be placed for one row or past the frame's edge: read
// from the recorded scene against the glyphs' baselines and the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <variant>

#include "../ink_reader.h"
#include "component/templates/kit/device_fit.h"
#include "pack_manifest.h"
#include "scene/content_bounds.h"

namespace {

namespace kit = component::templates::kit;
namespace ink = component::testing::ink;
using template_test::commands_of;

constexpr const char* kChorus = "Tonight I keep running back to you, running back to you";

// The highest and lowest baseline among the scene's glyphs.
struct Baselines {
    double top = 1e300, bottom = -1e300;
};
Baselines baselines(const scene::Scene& s) {
    Baselines b;
    for (const auto& run : commands_of<scene::DrawGlyphs>(s))
        for (const auto& g : run.run.glyphs) {
            const double y = run.run.transform.apply({g.x, g.y}).y;
            b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
        }
    return b;
}

scene::Rect box_of(const scene::Shape& shape) { return scene::shape_bounds(shape); }

// The scene's one stroked outline, stroke and all, lies within the portrait
// frame's safe area across.
void one_outline_within_the_width(const scene::Scene& s) {
    const auto strokes = commands_of<scene::StrokeCmd>(s);
    ASSERT_EQ(strokes.size(), 1u);
    const auto& t = strokes[0].transform;
    const auto outline = kit::transformed_box(t, box_of(strokes[0].shape));
    const double half = t.a * strokes[0].style.width / 2;
    const scene::Rect safe = kit::safe_area(1080, 1920);
    EXPECT_GE(outline.x0 - half, safe.x0 - 1e-9);
    EXPECT_LE(outline.x1 + half, safe.x1 + 1e-9);
}

struct Case {
    const char* what;
    const char* id;
    std::function<void(const scene::Scene&)> check;
};

TEST(WrappedDevices, PlacedFromTheRowsAndInsideTheFrame) {
    text::FontCtx fonts;
    const Case cases[] = {
        {"the underline runs below the last row", "cp-underline-caption",
         [](const scene::Scene& s) {
             const auto strokes = commands_of<scene::StrokeCmd>(s);
             ASSERT_EQ(strokes.size(), 1u);
             EXPECT_GT(box_of(strokes[0].shape).y0, baselines(s).bottom);
         }},
        {"the tick track runs below the last row", "cp-tick-caption",
         [](const scene::Scene& s) {
             const auto fills = commands_of<scene::Fill>(s);
             ASSERT_FALSE(fills.empty());
             EXPECT_GT(box_of(fills[0].shape).y0, baselines(s).bottom);
         }},
        {"the card holds every row", "cp-soft-card",
         [](const scene::Scene& s) {
             const auto card = box_of(commands_of<scene::Fill>(s).at(0).shape);
             const auto rows = baselines(s);
             EXPECT_LT(card.y0, rows.top - 40);  // above the first row's letters
             EXPECT_GT(card.y1, rows.bottom);
         }},
        {"the pill holds every row", "cp-pill-caption",
         [](const scene::Scene& s) {
             const auto pill = box_of(commands_of<scene::Fill>(s).at(0).shape);
             const auto rows = baselines(s);
             EXPECT_LT(pill.y0, rows.top - 40);
             EXPECT_GT(pill.y1, rows.bottom);
         }},
        {"the stamp bar lies below the last row", "nw-headline-stamp",
         [](const scene::Scene& s) {
             const auto fills = commands_of<scene::Fill>(s);
             ASSERT_EQ(fills.size(), 1u);
             EXPECT_GT(box_of(fills[0].shape).y0, baselines(s).bottom);
         }},
        {"the card's outline stays inside the frame", "qt-card-rule", one_outline_within_the_width},
        {"the stamp's border stays inside the frame", "dc-archive-stamp", one_outline_within_the_width},
        {"both quote marks lie inside the frame", "qt-big-quotes",
         [](const scene::Scene& s) {
             for (const auto& f : commands_of<scene::Fill>(s)) {
                 const auto mark = box_of(f.shape);
                 EXPECT_GE(mark.x0, 0);
                 EXPECT_LE(mark.x1, 1080);
             }
             for (const auto& f : commands_of<scene::StrokeCmd>(s)) {
                 const auto mark = box_of(f.shape);
                 EXPECT_GE(mark.x0 - f.style.width / 2, 0);
                 EXPECT_LE(mark.x1 + f.style.width / 2, 1080);
             }
         }},
        {"pill and waveform shrink with the text to fit the frame", "tk-voice-note",
         [](const scene::Scene& s) {
             const auto fills = commands_of<scene::Fill>(s);
             ASSERT_FALSE(fills.empty());
             for (const auto& f : fills) {
                 const auto box = box_of(f.shape);
                 const auto a = f.transform.apply({box.x0, box.y0}), b = f.transform.apply({box.x1, box.y1});
                 EXPECT_GE(std::min(a.x, b.x), 8 - 1e-9);
                 EXPECT_LE(std::max(a.x, b.x), 1072 + 1e-9);
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + ": " + c.what);
        auto l = template_test::member_line(fonts, c.id, kChorus, 60, 120, model::LineKind::Chorus);
        l.width = 1080;
        l.height = 1920;
        c.check(template_test::draw_member(c.id, l));
    }
}

// A rule placed below a verse line runs under the ink of its letters,
// descenders and all, not through them, in every frame shape: one word
// without descenders, one of g and y, and wrapped rows ending in them.
TEST(WrappedDevices, RuleRunsBelowTheInkOfTheLine) {
    text::FontCtx fonts;
    for (const char* text : {"Oh", "gypsy", "Every gypsy jig plays gently on, only you and I go by the quay"})
        for (const auto [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
            SCOPED_TRACE(std::string(text) + " " + std::to_string(width) + "x" + std::to_string(height));
            auto l = template_test::member_line(fonts, "lc-rule-reveal", text, 30, 60);
            l.width = width;
            l.height = height;
            const auto s = template_test::draw_member("lc-rule-reveal", l);
            const auto strokes = commands_of<scene::StrokeCmd>(s);
            ASSERT_EQ(strokes.size(), 1u);
            const auto glyphs = ink::read(s).glyphs;
            ASSERT_FALSE(glyphs.empty());
            double ink_bottom = baselines(s).bottom;
            for (const auto& g : glyphs) ink_bottom = std::max(ink_bottom, g.outline.y1);
            EXPECT_GT(box_of(strokes[0].shape).y0 - strokes[0].style.width / 2, ink_bottom);
        }
}

// At their defaults the tape label's strip and the sticky note's paper are
// not the colour of the text drawn on them.
TEST(WrappedDevices, TextStandsOutFromItsPaperAtTheDefaults) {
    text::FontCtx fonts;
    for (const char* id : {"nt-tape-label", "nt-sticky-note"}) {
        SCOPED_TRACE(id);
        const auto l = template_test::member_line(fonts, id, "Hold on", 60, 120, model::LineKind::Chorus);
        const auto s = template_test::draw_member(id, l);
        const auto runs = commands_of<scene::DrawGlyphs>(s);
        ASSERT_FALSE(runs.empty());
        const auto text = std::get<scene::Color>(runs.back().run.brush);
        const auto fills = commands_of<scene::Fill>(s);
        ASSERT_GE(fills.size(), 2u);
        // The strip is the first fill, the note the second (after its shadow).
        const auto paper = std::get<scene::Color>(fills[std::string(id) == "nt-tape-label" ? 0 : 1].brush);
        const double contrast = std::abs(0.2126 * (text.r - paper.r) + 0.7152 * (text.g - paper.g) +
                                         0.0722 * (text.b - paper.b));
        EXPECT_GT(contrast, 0.5);
    }
}

}  // namespace
