// Devices drawn past the rows at sizes in pixels: members keep them inside
// the safe area, shrinking them with a line set smaller to fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "component/templates/kit/device_fit.h"
#include "../ink_reader.h"
#include "pack_manifest.h"
#include "scene/content_bounds.h"

namespace {

namespace kit = component::templates::kit;
using template_test::commands_of;

constexpr const char* kParagraph =
    "I walked along the empty boulevard of broken dreams where the shadows are my only friends and the street "
    "lights are the only thing that keeps me going until the morning comes again and I can finally sleep";

// The one glyph size a scene's runs are drawn at.
double set_size(const scene::Scene& s) {
    const auto runs = commands_of<scene::DrawGlyphs>(s);
    EXPECT_FALSE(runs.empty());
    return runs.empty() ? 0 : runs.front().run.font_size;
}

// The pointer is drawn at its size where the line fits, and smaller by the
// size the line was set at where it had to shrink; either way inside the
// safe area below the rows.
TEST(DevicesPastTheRows, PointerShrinksWithTheLine) {
    text::FontCtx fonts;
    const double asked = 116, pointer = 18;
    const scene::Rect safe = kit::safe_area(1920, 1080);
    for (const char* text : {"Oh", kParagraph}) {
        SCOPED_TRACE(text);
        const auto l = template_test::member_line(fonts, "lc-pointer-sweep", text, 60, 120);
        const auto s = template_test::draw_member("lc-pointer-sweep", l);
        const auto fills = commands_of<scene::Fill>(s);
        ASSERT_EQ(fills.size(), 1u);
        const scene::Rect triangle = scene::shape_bounds(fills[0].shape);
        const double k = std::min(set_size(s) / asked, 1.0);
        EXPECT_NEAR(triangle.width(), pointer * k, 1e-6);
        EXPECT_LE(triangle.y1, safe.y1);
    }
}

// The highlight's box keeps to its row's ink: a space hanging past the end
// of a row that fills the safe width takes it no further.
TEST(DevicesPastTheRows, HighlightKeepsToTheRowsInk) {
    text::FontCtx fonts;
    auto l = template_test::member_line(fonts, "sb-block-highlight", "ÉCOUTE-MOI ÂME ÎLE ÖLÜ ÅNGSTRÖM ÑANDÚ ÇA", 30,
                                        120, model::LineKind::Chorus);
    l.width = 1080;
    l.height = 1920;
    const auto s = template_test::draw_member("sb-block-highlight", l);
    const auto fills = commands_of<scene::Fill>(s);
    ASSERT_EQ(fills.size(), 1u);
    const scene::Rect box = scene::shape_bounds(fills[0].shape);
    const scene::Rect safe = kit::safe_area(1080, 1920);
    EXPECT_GE(box.x0, safe.x0);
    EXPECT_LE(box.x1, safe.x1);
}

// The caret stands after a typed row that fills the safe width, inside the
// safe area, in every shape.
TEST(DevicesPastTheRows, CaretStaysInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const auto [width, height] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}, std::pair{1080u, 1080u}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto l = template_test::member_line(fonts, "typewriter",
                                            "사랑한다는 말을 아직도 하지 못했어 너에게 다가가는 길이 너무 멀어서 오늘도 혼자 걸어",
                                            30, 120, model::LineKind::Chorus);
        l.width = width;
        l.height = height;
        const auto fills = commands_of<scene::Fill>(template_test::draw_member("typewriter", l));
        ASSERT_EQ(fills.size(), 1u);
        const scene::Rect caret = scene::shape_bounds(fills[0].shape);
        const scene::Rect safe = kit::safe_area(width, height);
        EXPECT_GE(caret.x0, safe.x0);
        EXPECT_LE(caret.x1, safe.x1);
    }
}

// Every fill and stroke of a scene, stroke and all, lies inside the safe area.
void expect_devices_inside(const scene::Scene& s, std::uint32_t width, std::uint32_t height) {
    const scene::Rect safe = kit::safe_area(width, height);
    const auto expect_inside = [&](const scene::Rect& box) {
        EXPECT_GE(box.x0, safe.x0);
        EXPECT_GE(box.y0, safe.y0);
        EXPECT_LE(box.x1, safe.x1);
        EXPECT_LE(box.y1, safe.y1);
    };
    for (const auto& f : commands_of<scene::Fill>(s)) expect_inside(scene::shape_bounds(f.shape));
    for (const auto& f : commands_of<scene::StrokeCmd>(s))
        expect_inside(kit::grown(scene::shape_bounds(f.shape), f.style.width / 2));
}

// Rules and hairlines under a line whose rows fill a square frame's height.
TEST(DevicesPastTheRows, RulesUnderTallLinesStayInsideTheSafeArea) {
    text::FontCtx fonts;
    constexpr const char* kTall = "I can't stop, won't stop, gotta keep on moving, gotta keep on grooving, never gonna "
                                  "stop until the sun comes up again, yeah yeah yeah";
    for (const char* id : {"nw-byline-fade", "ci-elegant-rise", "ci-title-card", "qt-attribution-rule"}) {
        for (const auto kind : {model::LineKind::Verse, model::LineKind::Chorus}) {
            SCOPED_TRACE(std::string(id) + (kind == model::LineKind::Chorus ? " chorus" : " verse"));
            auto l = template_test::member_line(fonts, id, kTall, 60, 120, kind);
            l.width = 1080;
            l.height = 1080;
            expect_devices_inside(template_test::draw_member(id, l), 1080, 1080);
        }
    }
}

// A rule above or below the rows takes its room from the layout, not by
// moving rows whose ink fills the frame's height past the safe area.
TEST(DevicesPastTheRows, RuleAboveTallRowsLeavesTheirInkInside) {
    text::FontCtx fonts;
    constexpr const char* kTall = "Покажи мне, где кончается дорога и начинается небо над старым городом, где мы "
                                  "гуляли до рассвета каждую ночь";
    const scene::Rect safe = kit::safe_area(1080, 1080);
    for (const char* id : {"dc-title-rule", "dc-kicker-stack", "dc-dateline"}) {
        SCOPED_TRACE(id);
        auto l = template_test::member_line(fonts, id, kTall, 60, 120, model::LineKind::Chorus);
        l.width = 1080;
        l.height = 1080;
        const auto s = template_test::draw_member(id, l);
        const auto r = component::testing::ink::read(s);
        ASSERT_FALSE(r.glyphs.empty());
        for (const auto& g : r.glyphs) {
            EXPECT_GE(g.outline.y0, safe.y0);
            EXPECT_LE(g.outline.y1, safe.y1);
        }
        expect_devices_inside(s, 1080, 1080);
    }
}

}  // namespace
