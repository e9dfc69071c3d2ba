// Wide Tracked: descriptor and settings (the weight select included), the
// tracking that closes with the spring and ignores its overshoot, and the
// sizes per frame shape.
#include <gtest/gtest.h>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include <utility>
#include "text/placed_glyphs.h"
#include "every_frame.h"
#include "pack_manifest.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::testing::registered_template;
using model::LineKind;
using scene::Affine;
using template_test::draw_member;
using template_test::member_line;

constexpr const char* kId = "wide-tracked";
constexpr anim::SpringConfig kSpring{1, 22, 110, false};

TEST(WideTrackedManifest, MetaSchemaAndDefaults) {
    const auto& t = registered_template(kId);
    EXPECT_EQ(t.meta(), component::ComponentMeta::create(
                            kId, "Wide Tracked",
                            "Light, tracked-out uppercase that closes into place. Fashion-editorial restraint.")
                            .with_category("Minimal")
                            .with_accent("#e2e8f0")
                            .with_preview_text("T R A C K E D")
                            .with_tags({"mood:elegant", "mood:calm", "energy:low", "format:music", "format:podcast",
                                        "topic:luxury"}));
    const schema::Choice weights[] = {
        {"300", "Light 300"}, {"400", "Regular 400"}, {"500", "Medium 500"}, {"700", "Bold 700"}};
    EXPECT_EQ(t.schema(), schema::SchemaBuilder::create()
                              .color("textColor", "Text", "#f8fafc", "Colors")
                              .color("sectionColor", "Section label", "#94a3b8", "Colors")
                              .select("font", "Font", "montserrat", template_test::kFontChoices, "Type")
                              .slider("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05)
                              .slider("endTracking", "Final tracking em", "Type", 0.5, 0.05, 1.2, 0.02)
                              .slider("startTracking", "Start tracking em", "Motion", 1.5, 0.5, 3, 0.05)
                              .select("weight", "Weight", "300", weights, "Type")
                              .build());
}

scene::Scene expected(text::FontCtx& fonts, const char* text, std::uint32_t frame, double start, double end,
                      LineKind kind = LineKind::Verse, std::uint32_t w = 1920, std::uint32_t h = 1080,
                      double scale = 1.0) {
    const double s = anim::spring(kSpring, frame, 30);
    const double a = num::clamp(s * (1 - kit::exit_fade(frame, 120, 0.88)), 0.0, 1.0);
    scene::Scene want;
    if (!(a > 0)) return want;
    const double t = s < 0 ? start : s > 1 ? end : start + s * (end - start);
    const bool section = kind == LineKind::Section;
    const auto size = static_cast<float>(scale * (section ? 32 : 56));
    const double max_w = w - 160.0;
    const auto layout = fonts.layout(text, "montserrat", true, text::Align::Center, size, 1.4f,
                                     static_cast<float>(t * size), static_cast<float>(max_w));
    text::draw(want, layout, Affine::translate(w / 2.0 - max_w / 2, h / 2.0 - layout.height / 2.0),
               (section ? scene::Color::rgb8(0x94, 0xa3, 0xb8) : scene::Color::rgb8(0xf8, 0xfa, 0xfc))
                   .with_alpha(kit::quantize_opacity(a)));
    return want;
}

TEST(WideTrackedDraw, TrackingClosesWithTheSpring) {
    text::FontCtx fonts;
    // The spring is over-damped (damping 22 against a critical 2√110 ≈ 21): it
    // approaches 1 from below without overshooting.
    for (std::uint32_t f = 0; f < 200; ++f) ASSERT_LE(anim::spring(kSpring, f, 30), 1) << f;
    struct Case {
        const char* name;
        std::uint32_t frame;
        double start, end;
        LineKind kind = LineKind::Verse;
        std::uint32_t w = 1920, h = 1080;
        double scale = 1.0;
    };
    const Case cases[] = {
        {"first frame: nothing", 0, 1.5, 0.5},
        {"closing", 3, 1.5, 0.5},
        {"nearly settled", 60, 1.5, 0.5},
        {"opening out", 5, 0.5, 1.2},
        {"section", 10, 1.5, 0.5, LineKind::Section},
        {"portrait", 10, 1.5, 0.5, LineKind::Chorus, 1080, 1920, 0.62},
        {"square", 10, 1.5, 0.5, LineKind::Adlib, 1080, 1130, 0.78},
        {"last frame", 119, 1.5, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = member_line(fonts, kId, "Silk and steel", c.frame, 120, c.kind);
        l.config["startTracking"] = c.start;
        l.config["endTracking"] = c.end;
        l.config["weight"] = "700";  // shown, never read
        l.width = c.w;
        l.height = c.h;
        const auto want = expected(fonts, "Silk and steel", c.frame, c.start, c.end, c.kind, c.w, c.h, c.scale);
        EXPECT_EQ(draw_member(kId, l), want);
        EXPECT_EQ(want.empty(), c.frame == 0);
    }
}

// Letters that join (Arabic's joins, Devanagari's headline and conjuncts)
// are never pulled apart: the tracking opens between the words, each word
// as the layout joins it, and still closes with the spring. Latin lines are
// tracked between their letters (above).
TEST(WideTrackedDraw, JoinedLettersStayJoinedAndWordsTrackApart) {
    text::FontCtx fonts;
    const double size = 56;
    for (const char* text : {"سأبقى معك حتى", "तुम्हारे बिना यह"})
    for (const std::uint32_t frame : {3u, 10u, 60u}) {
        SCOPED_TRACE(text);
        SCOPED_TRACE(frame);
        const auto l = member_line(fonts, kId, text, frame, 120);
        // Where each glyph's origin is drawn, in drawing order.
        std::vector<double> drawn;
        for (const auto& run : template_test::glyph_runs(draw_member(kId, l)))
            for (const auto& g : run.glyphs) drawn.push_back(run.transform.apply({g.x, g.y}).x);
        const auto rest = fonts.layout(text, "montserrat", true, text::Align::Center, static_cast<float>(size), 1.4f,
                                       0, 1760);
        const auto glyphs = text::placed_glyphs(rest);
        ASSERT_EQ(drawn.size(), glyphs.size());
        const double s = anim::spring(kSpring, frame, 30);
        const double gap = (s > 1 ? 0.5 : 1.5 + s * (0.5 - 1.5)) * size;
        int gaps = 0;
        for (std::size_t i = 0; i + 1 < glyphs.size(); ++i) {
            // A word's glyphs keep their distances; each gap between words opens by the tracking.
            const bool apart = glyphs[i].space != glyphs[i + 1].space && glyphs[i + 1].space == false;
            gaps += apart;
            EXPECT_NEAR(drawn[i + 1] - drawn[i], glyphs[i + 1].x - glyphs[i].x + (apart ? gap : 0), 1e-6) << i;
        }
        EXPECT_EQ(gaps, 2);
    }
}

// Read on every frame of a long wrapped line and of one long word in the
// three shapes: no letter shown at half opacity or more leaves the safe
// area, the room its motion takes found from the motion itself.
TEST(WideTrackedEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const std::string& text : {template_test::long_wrapped_line(), template_test::long_word()})
        template_test::expect_inside_safe_area_every_frame(fonts, "wide-tracked", 45, text);
}

// A line too long to be tracked out inside the frame, even at the smallest
// readable size, is set at its final tracking from its first frame: its
// rows never run past the safe area while the tracking would close.
TEST(WideTrackedEveryFrame, ALineTooLongToTrackOutStaysInside) {
    text::FontCtx fonts;
    for (const auto [w, h] : {std::pair{1920u, 1080u}, std::pair{1080u, 1920u}}) {
        const std::string text = template_test::frame_filling_line();
        auto l = member_line(fonts, kId, text.c_str(), 0, 45);
        l.width = w, l.height = h;
        const auto out = template_test::outside_safe_area_every_frame(kId, l);
        EXPECT_LE(out.most, 0.5) << w << "x" << h << " on " << out.frames << " frames";
    }
}

}  // namespace
