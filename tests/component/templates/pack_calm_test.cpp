// Calm pack: the manifest of the ten members and a table of cases on the
// recorded scene.
#include "component/templates/pack_calm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "anim/spring.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/neighbours_near.h"
#include "every_frame.h"
#include "frames_read.h"
#include "line_fixture.h"
#include "line_space.h"
#include "marks_coming_in.h"
#include "pack_manifest.h"
#include "util/numeric.h"

namespace {

namespace kit = component::templates::kit;
using component::slider_row;
using template_test::commands_of;
using template_test::Line;

constexpr double kPi = std::numbers::pi;
constexpr kit::LineLook kCalmLook{1.15f, 0.02f};
const scene::Color kWhite = scene::Color::rgb8(0xf8, 0xfa, 0xfc);

TEST(CalmPackManifest, MembersMatchTheTables) {
    const std::vector<std::string> kLow = {"energy:low", "format:podcast", "format:music"};
    const auto tags = [&](std::vector<std::string> moods, std::vector<std::string> more = {}) {
        moods.insert(moods.end(), kLow.begin(), kLow.end());
        moods.insert(moods.end(), more.begin(), more.end());
        return moods;
    };
    const std::vector<template_test::ManifestEntry> entries = {
        {"cm-long-fade", "Long Fade",
         "The line crossfades in and out over many beats with the faintest letter-spacing drift. The quietest "
         "possible treatment, for meditation and sleep narration.",
         "#a5b4fc", "breathe", tags({"mood:calm", "mood:dreamy"}), "montserrat", false,
         {slider_row("fadeBeats", "Fade length (beats)", "Motion", 3, 0.5, 8, 0.5),
          slider_row("drift", "Letter drift", "Motion", 0.012, 0, 0.05, 0.002),
          slider_row("driftSpeed", "Drift speed", "Motion", 0.25, 0.1, 1, 0.05)}},
        {"cm-breath-scale", "Breath Scale",
         "The whole line gently inhales and exhales, scaling between 0.98 and 1.02 over a slow four-beat cycle. A "
         "visual breathing pacer for mindfulness.",
         "#7dd3fc", "inhale", tags({"mood:calm", "mood:focused"}), "poppins", false,
         {slider_row("breathDepth", "Breath depth", "Motion", 0.02, 0, 0.08, 0.005),
          slider_row("breathSpeed", "Breath speed", "Motion", 0.25, 0.1, 0.6, 0.05)}},
        {"cm-mist-assemble", "Mist Assemble",
         "Letters drift in from slightly scattered positions like mist clearing, easing softly into place. Dreamy "
         "and unhurried for ambient narration.",
         "#c4b5fd", "drift", tags({"mood:dreamy", "mood:calm"}), "montserrat", false,
         {slider_row("scatter", "Scatter px", "Motion", 40, 0, 140, 5),
          slider_row("settle", "Settle frames", "Motion", 40, 12, 90, 2),
          slider_row("stagger", "Reveal stagger", "Motion", 2.5, 0, 8, 0.1)}},
        {"cm-float-up", "Float Up",
         "The line slowly ascends a few pixels over its entire life while fading in at the start and out at the "
         "end. Weightless and serene.",
         "#99f6e4", "float", tags({"mood:dreamy", "mood:calm"}), "poppins", false,
         {slider_row("rise", "Total rise px", "Motion", 30, 0, 120, 5),
          slider_row("fadeBeats", "Fade length (beats)", "Motion", 2.5, 0.5, 8, 0.5)}},
        {"cm-soft-wave", "Soft Wave",
         "A barely-there sine wave drifts slowly through the line, lifting each letter just a few pixels. Like text "
         "floating on calm water.",
         "#93c5fd", "water", tags({"mood:dreamy", "mood:calm"}, {"topic:water"}), "poppins", false,
         {slider_row("amplitude", "Wave height", "Motion", 3, 0, 16, 0.5),
          slider_row("waveSpeed", "Wave speed", "Motion", 0.25, 0.1, 0.8, 0.05),
          slider_row("wavelength", "Wavelength", "Motion", 0.5, 0.1, 2, 0.1)}},
        {"cm-glow-cradle", "Glow Cradle",
         "A soft warm glow swells beneath the text, gently breathing on a slow beat to cradle the words in light. "
         "Cozy and reassuring.",
         "#fcd34d", "warm", tags({"mood:warm", "mood:calm"}), "montserrat", false,
         {slider_row("glowSize", "Glow size", "Style", 1, 0.3, 2.5, 0.1),
          slider_row("glowAlpha", "Glow strength", "Style", 0.5, 0, 1, 0.05),
          slider_row("glowSpeed", "Glow breath speed", "Motion", 0.25, 0.1, 0.6, 0.05)}},
        {"cm-dissolve-grains", "Dissolve Grains",
         "The line fades in plainly, then on exit each letter dissolves at its own slightly different moment, "
         "scattering like grains. A soft, irregular farewell.",
         "#cbd5e1", "dissolve", tags({"mood:dreamy", "mood:melancholy"}), "montserrat", false,
         {slider_row("fadeInBeats", "Fade-in (beats)", "Motion", 2, 0.5, 6, 0.5),
          slider_row("exitStart", "Exit start", "Motion", 0.7, 0.4, 0.95, 0.05),
          slider_row("spread", "Exit spread", "Motion", 0.18, 0, 0.4, 0.02)}},
        {"cm-twilight-track", "Twilight Track",
         "Letter-spacing slowly expands across the line's whole life while opacity arcs up and back down. A "
         "patient, widening hush for closing thoughts.",
         "#a78bfa", "expand", tags({"mood:calm", "mood:nostalgic"}), "montserrat", true,
         {slider_row("startTrack", "Start spacing", "Type", 0.04, 0, 0.3, 0.01),
          slider_row("endTrack", "End spacing", "Type", 0.22, 0, 0.6, 0.02),
          slider_row("peakHold", "Opacity hold", "Motion", 0.5, 0.1, 0.9, 0.05)}},
        {"cm-candle-sway", "Candle Sway",
         "The line sways like a candle flame, tiny rotation and horizontal drift moving on slightly different slow "
         "frequencies. Warm and meditative.",
         "#fbbf24", "flame", tags({"mood:warm", "mood:dreamy"}), "pacifico", false,
         {slider_row("swayDeg", "Sway angle", "Motion", 1.6, 0, 6, 0.2),
          slider_row("driftPx", "Sway drift px", "Motion", 5, 0, 24, 1),
          slider_row("swaySpeed", "Sway speed", "Motion", 0.3, 0.1, 0.8, 0.05)}},
        {"cm-still-point", "Still Point",
         "The text appears instantly but faint, at 70% opacity, then very slowly sharpens to full and softly fades "
         "at the end. Stillness itself as the motion.",
         "#e2e8f0", "still", tags({"mood:calm", "mood:focused"}), "poppins", false,
         {slider_row("startOpacity", "Start opacity", "Motion", 0.7, 0.2, 0.95, 0.05),
          slider_row("sharpenBeats", "Sharpen (beats)", "Motion", 6, 1, 16, 0.5),
          slider_row("fadeOutBeats", "Fade out (beats)", "Motion", 2, 0.5, 8, 0.5)}},
    };
    template_test::expect_manifest(component::templates::pack_calm::members(), "Calm", entries);
}

class CalmDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;
};

// The whole line laid out with `look`, moved down by dy, at `opacity`.
scene::Scene whole(const Line& l, double opacity, kit::LineLook look = kCalmLook, double dy = 0) {
    scene::Scene s;
    kit::draw_block_moved(s, kit::sized_line(l.ctx(), look).block, kWhite.with_alpha(kit::quantize_opacity(opacity)), 0,
                    dy);
    return s;
}

TEST_F(CalmDraw, SectionLinesAndTheFirstFrame) {
    for (const auto& m : component::templates::pack_calm::members()) {
        const std::string id(m.meta.id);
        if (id == "cm-still-point") continue;  // starts at its start opacity, below
        template_test::expect_section_and_first_frame(fonts, id.c_str());
    }
}

// TwilightTrack's spacing at progress p: from 0.04 to 0.22 of the size.
float track(double p) { return static_cast<float>(0.04 + p * (0.22 - 0.04)); }

// Each case draws one member's line (a 100-frame verse, 15 frames a beat) with
// some settings changed and gives the scene it must record.
struct Case {
    const char* name;
    const char* id;
    std::uint32_t frame, frames;
    nlohmann::json settings;
    std::function<scene::Scene(const Line&)> want;
};

TEST_F(CalmDraw, CasesOnTheRecordedScene) {
    const auto nothing = [](const Line&) { return scene::Scene{}; };
    const Case cases[] = {
        {"StillPoint starts at its start opacity", "cm-still-point", 0, 100, {},
         [](const Line& l) { return whole(l, 0.7); }},
        // Sharpening and fade-out are cut to 45 % of the line (6.75 frames).
        {"StillPoint on a line shorter than its fade-out", "cm-still-point", 12, 15, {},
         [](const Line& l) { return whole(l, 1 - (12 - 15 * 0.55) / (15 * 0.45)); }},
        {"StillPoint sharpens over its beats", "cm-still-point", 15, 100, {{"startOpacity", 0.3}, {"sharpenBeats", 2}},
         [](const Line& l) { return whole(l, 0.3 + (1 - 0.3) * 15 / 30.0); }},
        {"StillPoint's sharpening ends by 45 % of the line", "cm-still-point", 30, 100, {{"startOpacity", 0.3}},
         [](const Line& l) { return whole(l, 0.3 + (1 - 0.3) * 30 / 45.0); }},
        {"a fade of zero beats lasts one frame: LongFade", "cm-long-fade", 1, 100,
         {{"fadeBeats", 0}, {"drift", 0}}, [](const Line& l) { return whole(l, 1); }},
        {"a fade of zero beats lasts one frame: FloatUp", "cm-float-up", 1, 100, {{"fadeBeats", 0}},
         [](const Line& l) { return whole(l, 1, kCalmLook, 30 * (0.5 - 0.01)); }},
        {"a fade-out of zero beats ends on the last frame", "cm-still-point", 100, 100,
         {{"fadeOutBeats", 0}}, nothing},
        {"a sharpening of zero beats is full at once", "cm-still-point", 1, 100, {{"sharpenBeats", 0}},
         [](const Line& l) { return whole(l, 1); }},
        {"FloatUp rises at a constant speed", "cm-float-up", 80, 100, {{"fadeBeats", 1}},
         [](const Line& l) { return whole(l, 1, kCalmLook, 30 * (0.5 - 0.8)); }},
        {"LongFade's spacing drifts by drift × size", "cm-long-fade", 15, 100, {{"driftSpeed", 0.25}},
         // b = 1, sin(π/2) = 1: the spacing is 0.02 + drift of the size.
         [](const Line& l) { return whole(l, 15 / 45.0, {1.15f, 0.02f + static_cast<float>(0.012)}); }},
        {"TwilightTrack: a higher hold keeps full opacity longer", "cm-twilight-track", 4, 100,
         {{"peakHold", 0.9}},  // h = 0.1: full from 5 % of the line, in = 0.04 / 0.05
         [](const Line& l) { return whole(l, 0.04 / ((1 - 0.9) / 2), {1.2f, track(0.04)}); }},
        {"TwilightTrack fades out from 1 − 0.4 h", "cm-twilight-track", 90, 100, {},
         [](const Line& l) { return whole(l, 1 - (0.9 - (1 - 0.4 * 0.5)) / (1 - (1 - 0.4 * 0.5)), {1.2f, track(0.9)}); }},
        {"TwilightTrack with a low hold peaks briefly", "cm-twilight-track", 20, 100, {{"peakHold", 0.1}},
         // h = 0.9: the fade-in runs to 45 % of the line.
         [](const Line& l) { return whole(l, 0.2 / ((1 - 0.1) / 2), {1.2f, track(0.2)}); }},
        {"DissolveGrains after its spread-free exit", "cm-dissolve-grains", 93, 100, {{"spread", 0}}, nothing},
        {"GlowCradle without strength draws no glow", "cm-glow-cradle", 50, 100, {{"glowAlpha", 0}},
         [](const Line& l) {
             return whole(l, kit::line_opacity(anim::spring({1, 24, 90, false}, 50, 30, 100 / 3.0), 0));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = template_test::member_line(fonts, c.id, "Breathe in slowly", c.frame, c.frames);
        if (!c.settings.is_null()) l.config.update(c.settings);
        EXPECT_EQ(template_test::draw_member(c.id, l), c.want(l));
    }
}

TEST_F(CalmDraw, DissolveGrainsWithoutSpreadDissolvesAsOne) {
    // es = 0.7 of 100 frames: every letter from frame 70 to min(0.18 + 0.7 + 0.04, 1) × 100 = 92.
    for (const std::uint32_t frame : {69u, 70u, 75u, 86u, 91u}) {
        SCOPED_TRACE(frame);
        auto l = template_test::member_line(fonts, "cm-dissolve-grains", "Grains of sand", frame, 100);
        l.config["spread"] = 0;
        const auto line = kit::sized_line(l.ctx(), kCalmLook);
        const double s = 0.7 * 100, e = num::min(0.6 * (1 - 0.7) + 0.7 + 0.04, 1.0) * 100;
        const double u = frame < s ? 0 : (frame - s) / (e - s);
        const auto runs = commands_of<scene::DrawGlyphs>(template_test::draw_member("cm-dissolve-grains", l));
        ASSERT_EQ(runs.size(), line.glyphs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(std::get<scene::Color>(runs[i].run.brush), kWhite.with_alpha(kit::quantize_opacity(1 - u)));
            EXPECT_EQ(runs[i].run.transform, kit::glyph_pivot_transform(line.block, line.glyphs[i], 0, 0, 1, 1, 0, 0, 0));
        }
    }
    // With a spread the letters leave at different frames.
    auto l = template_test::member_line(fonts, "cm-dissolve-grains", "Grains of sand", 85, 100);
    const auto runs = commands_of<scene::DrawGlyphs>(template_test::draw_member("cm-dissolve-grains", l));
    std::set<float> alphas;
    for (const auto& r : runs) alphas.insert(std::get<scene::Color>(r.run.brush).a);
    EXPECT_GT(alphas.size(), 3u);
}

TEST_F(CalmDraw, GlyphMotion) {
    const std::uint32_t frame = 30;  // two beats in: b = 2
    const double b = 2;
    // SoftWave: the phase step is 0.25 ÷ wavelength, so a longer wavelength gives longer waves.
    for (const double wavelength : {0.5, 1.0, 2.0}) {
        SCOPED_TRACE(wavelength);
        auto l = template_test::member_line(fonts, "cm-soft-wave", "Calm water", frame, 100);
        l.config["wavelength"] = wavelength;
        const auto line = kit::sized_line(l.ctx(), kCalmLook);
        const auto runs = commands_of<scene::DrawGlyphs>(template_test::draw_member("cm-soft-wave", l));
        ASSERT_EQ(runs.size(), line.glyphs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const double dy = 3 * std::sin(0.25 / wavelength * static_cast<double>(i) + 2 * kPi * 0.25 * b);
            EXPECT_EQ(runs[i].run.transform, kit::glyph_pivot_transform(line.block, line.glyphs[i], 0, dy, 1, 1, 0, 0, 0));
        }
    }
    // BreathScale scales every glyph about the block centre.
    {
        auto l = template_test::member_line(fonts, "cm-breath-scale", "Inhale", 37, 100);  // b = 37/15
        const auto line = kit::sized_line(l.ctx(), kCalmLook);
        const double k = 1 + 0.02 * std::sin(2 * kPi * 0.25 * 37 / 15.0);
        const scene::Point centre{line.block.x + line.block.width / 2, line.block.y + line.block.height / 2};
        const auto runs = commands_of<scene::DrawGlyphs>(template_test::draw_member("cm-breath-scale", l));
        ASSERT_EQ(runs.size(), line.glyphs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto& g = line.glyphs[i];
            EXPECT_EQ(runs[i].run.transform,
                      kit::glyph_pivot_transform(line.block, g, 0, 0, k, k, 0, centre.x - (line.block.x + g.x + g.advance / 2),
                                                 centre.y - (line.block.y + g.y)));
            // The line scales as one piece: the centre stays put.
            const auto p = runs[i].run.transform.apply(
                {centre.x - line.block.x - g.x, centre.y - line.block.y - g.y});
            EXPECT_NEAR(p.x, centre.x, 1e-9);
            EXPECT_NEAR(p.y, centre.y, 1e-9);
        }
    }
    // CandleSway turns the letters together about the block's centre, half a size below the baseline.
    {
        auto l = template_test::member_line(fonts, "cm-candle-sway", "Flame", frame, 100);
        const auto line = kit::sized_line(l.ctx(), kCalmLook);
        const double r = std::sin(2 * kPi * 0.3 * b) * 1.6 * 0.017453292519943295;
        const double dx = 5 * std::sin(2 * kPi * 0.73 * 0.3 * b + 0.4);
        const auto runs = commands_of<scene::DrawGlyphs>(template_test::draw_member("cm-candle-sway", l));
        ASSERT_EQ(runs.size(), line.glyphs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const auto& g = line.glyphs[i];
            const double px = (line.block.x + line.block.width / 2) - (line.block.x + g.x + g.advance / 2);
            EXPECT_EQ(runs[i].run.transform, kit::glyph_pivot_transform(line.block, g, dx, 0, 1, 1, r, px, 0.5 * line.size));
        }
    }
    // MistAssemble: glyph i starts at stagger × i; its spring at 0 draws
    // nothing. It eases to a stop by 0.7 of its spring, and comes to half its
    // strength with a tenth of the word gap (a quarter size for one word) left.
    {
        auto l = template_test::member_line(fonts, "cm-mist-assemble", "Mist", 5, 100);
        const auto line = kit::sized_line(l.ctx(), kCalmLook);
        const auto runs = commands_of<scene::DrawGlyphs>(template_test::draw_member("cm-mist-assemble", l));
        ASSERT_EQ(runs.size(), 2u);  // glyph 2 starts at frame 5 with spring 0
        const double near = 0.1 * kit::narrowest_word_gap(line.glyphs) / 40;
        EXPECT_NEAR(near, 0.1 * 0.25 * line.size / 40, 1e-9);
        for (std::size_t i = 0; i < 2; ++i) {
            const double g = anim::spring({1, 30, 70, false}, 5 - 2.5 * i, 30, 40);
            const double left = std::pow(1 - num::min(g / 0.7, 1.0), 2);
            const double theta = 2 * kPi * component::hash01(1.7 * i + 3), d = 40 * left;
            EXPECT_EQ(runs[i].run.transform, kit::glyph_pivot_transform(line.block, line.glyphs[i], std::cos(theta) * d,
                                                                        std::sin(theta) * d, 1, 1, 0, 0, 0));
            const double a = left > near ? 0.5 * (1 - left) / (1 - near) : 0.5 + 0.5 * (near - left) / near;
            EXPECT_EQ(std::get<scene::Color>(runs[i].run.brush).a, kit::quantize_opacity(a));
        }
    }
}

// Mist Assemble's letters are mist while they drift: a letter drawn at half
// its strength or more is already within a tenth of the gap between the
// words of its place (a few hundredths of an em), on every frame of a slow
// two-word line and of a short one.
TEST_F(CalmDraw, MistAssembleShowsLettersOnlyNearTheirPlaces) {
    for (const std::uint32_t frames : {240u, 45u}) {
        SCOPED_TRACE(frames);
        auto l = template_test::member_line(fonts, "cm-mist-assemble", "Hold me", 0, frames);
        l.frame_in_line = frames * 7 / 10;  // every letter in place
        const auto rest = template_test::glyph_runs(template_test::draw_member("cm-mist-assemble", l));
        ASSERT_EQ(rest.size(), 7u);  // the space too
        int read = 0;
        for (std::uint32_t f = 1; f < frames / 2; ++f) {
            l.frame_in_line = f;
            const auto runs = template_test::glyph_runs(template_test::draw_member("cm-mist-assemble", l));
            ASSERT_LE(runs.size(), rest.size());
            for (const auto& run : runs) {
                // Its place at rest: the line's letters are all unlike.
                const auto at = std::find_if(rest.begin(), rest.end(), [&](const auto& r) { return r.glyphs == run.glyphs; });
                ASSERT_NE(at, rest.end());
                if (std::get<scene::Color>(run.brush).a < 0.5) continue;
                const double off = std::hypot(run.transform.e - at->transform.e, run.transform.f - at->transform.f);
                EXPECT_LE(off, 0.04 * run.font_size) << "frame " << f << ", letter " << at - rest.begin();
                read += off > 0;
            }
        }
        EXPECT_GT(read, 0);  // letters are seen drifting
    }
}

// Soft Wave keeps room between its rows for the wave: on every frame the
// rows of a wrapped line, each letter lifted or lowered by the wave, stand
// no closer than the still line's rows do (for the size each is set at).
TEST_F(CalmDraw, SoftWaveRowsKeepApartOnTheWave) {
    const char* text = "We were dancing in the kitchen at three in the morning and nobody cared at all";
    // The least distance from the lowest origin of a row to the highest of the next, in ems.
    const auto closest_rows = [](const std::vector<scene::GlyphRun>& runs) {
        std::vector<std::pair<double, double>> rows;  // each row's highest and lowest origin
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const double y = runs[i].transform.f / runs[i].font_size;
            if (i == 0 || runs[i].transform.e < runs[i - 1].transform.e) rows.push_back({y, y});  // a new row
            rows.back() = {num::min(rows.back().first, y), num::max(rows.back().second, y)};
        }
        double closest = INFINITY;
        for (std::size_t r = 1; r < rows.size(); ++r) closest = num::min(closest, rows[r].first - rows[r - 1].second);
        return closest;
    };
    auto still = template_test::member_line(fonts, "cm-soft-wave", text, 60, 240);
    still.config["amplitude"] = 0;
    const double apart = closest_rows(template_test::glyph_runs(template_test::draw_member("cm-soft-wave", still)));
    ASSERT_TRUE(std::isfinite(apart));
    auto l = template_test::member_line(fonts, "cm-soft-wave", text, 0, 240);
    l.config["amplitude"] = 16;
    for (std::uint32_t f = 40; f < 160; ++f) {
        l.frame_in_line = f;
        EXPECT_GE(closest_rows(template_test::glyph_runs(template_test::draw_member("cm-soft-wave", l))), apart - 1e-9)
            << "frame " << f;
    }
}

TEST_F(CalmDraw, GlowCradleGlowsUnderTheBlock) {
    auto l = template_test::member_line(fonts, "cm-glow-cradle", "Warm light", 30, 100);
    l.config["accentColor"] = "gold";  // unparsable: a black glow
    const auto line = kit::sized_line(l.ctx(), kCalmLook);
    const auto got = template_test::draw_member("cm-glow-cradle", l);
    const auto glows = commands_of<scene::BlurredRoundedRect>(got);
    ASSERT_EQ(glows.size(), 1u);
    const double o = kit::line_opacity(anim::spring({1, 24, 90, false}, 30, 30, 100 / 3.0), 0);
    const double q = o * (0.6 + 0.4 * (0.5 + 0.5 * std::sin(2 * kPi * 0.25 * 2))) * 0.5;
    const double s = line.size, hw = 0.7 * num::max(850.0, s), hh = 0.75 * s;
    const double cy = line.block.y + line.block.height / 2;
    EXPECT_EQ(glows[0].rect, (scene::Rect{960 - hw, cy - hh, 960 + hw, cy + hh}));
    EXPECT_EQ(glows[0].radius, hh);
    EXPECT_EQ(glows[0].std_dev, 0.45 * s);
    EXPECT_EQ(glows[0].color, scene::Color::rgb8(0, 0, 0).with_alpha(kit::quantize_opacity(q)));
    EXPECT_TRUE(std::holds_alternative<scene::BlurredRoundedRect>(got.commands().front()));
}

// Long Fade's spacing drifts, its rows do not: on every frame of a 3 s line
// each letter drawn stands on the same row as on the first frame drawn.
TEST_F(CalmDraw, LongFadeKeepsItsRowsAsItsSpacingDrifts) {
    struct Case {
        const char* text;
        std::uint32_t width, height;
    };
    const Case cases[] = {
        {"Donnerstagnachmittagsspaziergangsverabredung", 1080, 1920},
        {"La-la-la-la-la, la-la-la-la-la-la, oh-oh-oh", 1080, 1920},
        {"La-la-la-la-la, la-la-la-la-la-la, oh-oh-oh", 1080, 1080},
        {"میں تمہیں ہمیشہ یاد کروں گا", 1080, 1920},
    };
    // Each glyph drawn with the baseline it sits on, in pixels.
    const auto placed = [](const scene::Scene& s) {
        std::multiset<std::pair<std::uint32_t, long>> out;
        for (const auto& g : commands_of<scene::DrawGlyphs>(s))
            for (const auto& glyph : g.run.glyphs)
                out.insert({glyph.id, std::lround(g.run.transform.apply({glyph.x, glyph.y}).y)});
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " " << c.width << "x" << c.height);
        auto l = template_test::member_line(fonts, "cm-long-fade", c.text, 0, 90);
        l.width = c.width, l.height = c.height;
        std::multiset<std::pair<std::uint32_t, long>> first;
        std::set<long> rows;
        for (std::uint32_t f = 1; f < l.line_frames; ++f) {
            l.frame_in_line = f;
            const auto now = placed(template_test::draw_member("cm-long-fade", l));
            ASSERT_FALSE(now.empty()) << f;
            if (first.empty()) first = now;
            EXPECT_EQ(now, first) << "frame " << f;
            for (const auto& [id, y] : now) rows.insert(y);
        }
        EXPECT_GT(rows.size(), 1u) << "a line set on more than one row";
    }
}

// Breath Scale, Mist Assemble and Candle Sway read on every frame of a line
// that fills the frame and of one long word in the three shapes: no letter
// shown at half opacity or more leaves the safe area as the line breathes,
// drifts in or sways (the ends of the widest rows dip furthest).
TEST(CalmEveryFrame, MovingMembersKeepInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"cm-breath-scale", "cm-mist-assemble", "cm-candle-sway"})
        for (const std::string& text : {template_test::frame_filling_line(), template_test::long_word()})
            template_test::expect_inside_safe_area_every_frame(fonts, id, 45, text);
}

// Float Up on a line that fills the frame, faded in within a few frames of
// a quick 3 s chorus: it starts half its rise below its place, and its last
// row's descenders stay inside the safe area there.
TEST(CalmEveryFrame, FloatUpKeepsRoomBelowForItsRise) {
    text::FontCtx fonts;
    for (const auto& shape : template_test::kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        auto l = template_test::member_line(fonts, "cm-float-up", template_test::frame_filling_line().c_str(), 0, 90,
                                            model::LineKind::Chorus);
        l.frames_per_beat = 9;  // 200 bpm
        l.width = shape.width, l.height = shape.height;
        const auto out = template_test::outside_safe_area_every_frame("cm-float-up", l);
        EXPECT_LE(out.most, 0.5) << "on " << out.frames << " frames";
    }
}

// Mist Assemble's letters read as the readability check reads them, every
// letter drawn at a tenth of its strength or more counted: on no frame do
// two words run together or a mark leave its letter, and each row's letters
// are first seen in reading order. Mist under half its strength, seen but
// not kept apart, closed the gap of a slow two-word line, a sign drifted
// off its letter, and mist drawn beneath the letters read was taken for
// another letter of its shape (the check pairs them in the order drawn).
TEST(CalmEveryFrame, MistAssembleKeepsWordsApartAndInOrderAtAnyStrength) {
    text::FontCtx fonts;
    const struct {
        const char* line;
        model::LineKind kind;
        double seconds, bpm;
    } cases[] = {
        {"Hold me", model::LineKind::Verse, 8, 75},
        {"আমি তোমাকে ভালোবাসি, সারা জীবন ধরে", model::LineKind::Verse, 8, 200},
        {"Every single window on this street is shining like a silver coin in the rain", model::LineKind::Chorus, 2.5,
         60},
    };
    for (const auto& c : cases) {
        const auto frames = num::round_to<std::uint32_t>(c.seconds * 30);
        SCOPED_TRACE(std::string(c.line) + ", " + std::to_string(frames) + " frames");
        auto l = template_test::member_line(fonts, "cm-mist-assemble", c.line, 0, frames, c.kind);
        l.frames_per_beat = static_cast<float>(30 * 60 / c.bpm);
        const auto read = template_test::frames_read("cm-mist-assemble", l, frames * 7 / 10);
        EXPECT_EQ(read.words_together, std::vector<std::uint32_t>{});
        EXPECT_EQ(read.units_apart, std::vector<std::uint32_t>{});
        EXPECT_EQ(read.out_of_order, std::nullopt);
    }
}

// Mist Assemble drifts a stroke typed after a space in with the letter it is
// drawn on: drifting with the space, it stood in the gap between the words
// while that letter was still mist.
TEST(CalmEveryFrame, MistAssembleDriftsAMarkWithTheLetterItLiesOn) {
    text::FontCtx fonts;
    template_test::expect_marks_kept_coming_in(fonts, "cm-mist-assemble", 105, 15, true);
}

}  // namespace
