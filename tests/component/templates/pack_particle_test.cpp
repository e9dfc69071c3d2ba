// Particle pack: the manifest of the ten members and tables of cases on the
// recorded scene: reveals, particle counts, bursts, rays and the rain drop.
#include "component/templates/pack_particle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "anim/spring.h"
#include "component/registry.h"
#include "component/templates/kit/arriving_beneath.h"
#include "component/templates/kit/kit.h"
#include "frames_read.h"
#include "inside_every_frame.h"
#include "line_fixture.h"
#include "pack_fixture.h"
#include "pieces_in_motion.h"
#include "util/numeric.h"
#include "words_in_motion.h"

namespace {

namespace kit = component::templates::kit;
namespace pp = component::templates::pack_particle;
using model::LineKind;
using scene::Affine;
using template_test::Line;
using template_test::all_of;
using template_test::kText;
using template_test::rgb;
using template_test::timed;

enum Member : std::size_t { Scatter, Explode, Dust, Confetti, Sparkle, Crumble, Magnet, Firefly, Rain, Star };

TEST(ParticlePackManifest, MembersInRegistryOrder) {
    const std::vector<template_test::ManifestRow> rows = {
        {"pa-scatter-in", "Scatter In", "scatter", "#f472b6", {"mood:epic", "mood:mysterious", "energy:high", "format:music"},
         "archivo", true, R"({"spread":400,"spin":1.5,"stagger":1.8})", {"Scatter spread", "Entry spin", "Reveal stagger"},
         {"Motion", "Motion", "Motion"}},
        {"pa-explode-out", "Explode Out", "BOOM", "#f59e0b",
         {"mood:aggressive", "mood:euphoric", "energy:high", "format:music", "topic:party"}, "anton", true,
         R"({"blastRadius":60,"sharpness":4,"stagger":1.2})", {"Blast radius", "Beat sharpness", "Reveal stagger"},
         {"Motion", "Motion", "Motion"}},
        {"pa-dust-settle", "Dust Settle", "dust", "#d4a96a",
         {"mood:nostalgic", "mood:dreamy", "energy:low", "format:music", "topic:nature"}, "poppins", false,
         R"({"drift":30,"shimmer":4,"stagger":2.5})", {"Drift distance", "Beat shimmer", "Reveal stagger"},
         {"Motion", "Motion", "Motion"}},
        {"pa-confetti", "Confetti", "party", "#ec4899",
         {"mood:euphoric", "mood:playful", "energy:high", "format:music", "topic:party"}, "pacifico", false,
         R"({"count":22,"speed":1.8,"size":7})", {"Confetti count", "Burst speed", "Piece size"},
         {"Motion", "Motion", "Style"}},
        {"pa-sparkle", "Sparkle", "shine", "#fde68a",
         {"mood:dreamy", "mood:romantic", "energy:low", "format:music", "topic:love"}, "montserrat", false,
         R"({"dotCount":4,"orbitR":18,"dotSize":3,"stagger":1.4})",
         {"Dots per letter", "Orbit radius", "Dot size", "Reveal stagger"}, {"Motion", "Motion", "Style", "Motion"}},
        {"pa-disintegrate", "Disintegrate", "break", "#ef4444",
         {"mood:aggressive", "mood:gritty", "energy:high", "format:music"}, "bebas", true,
         R"({"jitter":5,"particles":6,"shed":30,"stagger":1.2})",
         {"Jitter px", "Particle count", "Shed distance", "Reveal stagger"}, {"Motion", "Motion", "Motion", "Motion"}},
        {"pa-magnet", "Magnet", "snap", "#22d3ee",
         {"mood:focused", "mood:epic", "energy:high", "format:music", "topic:tech"}, "teko", true,
         R"({"pullDist":500,"snapBoost":0.12,"stagger":1.6})", {"Pull distance", "Snap boost", "Reveal stagger"},
         {"Motion", "Motion", "Motion"}},
        {"pa-firefly", "Firefly", "glow", "#86efac",
         {"mood:mysterious", "mood:dreamy", "energy:low", "format:music", "topic:nature"}, "montserrat", false,
         R"({"flies":5,"wanderR":40,"flySize":4,"stagger":1.5})",
         {"Fireflies per letter", "Wander radius", "Firefly size", "Reveal stagger"},
         {"Motion", "Motion", "Style", "Motion"}},
        {"pa-rain-drop", "Rain Drop", "rain", "#7dd3fc",
         {"mood:melancholy", "mood:dreamy", "energy:mid", "format:music", "topic:water", "topic:nature"}, "oswald", true,
         R"({"dropH":300,"squash":0.22,"stagger":2})", {"Drop height", "Splash squash", "Letter stagger"},
         {"Motion", "Motion", "Motion"}},
        {"pa-starburst", "Starburst", "STAR", "#fbbf24",
         {"mood:euphoric", "mood:epic", "energy:high", "format:music", "topic:party"}, "bebas", true,
         R"({"rays":8,"rayLen":28,"thickness":2,"stagger":1.2})",
         {"Ray count", "Ray length", "Ray thickness", "Reveal stagger"}, {"Motion", "Motion", "Style", "Motion"}},
    };
    template_test::check_pack_manifest(pp::members(), rows, "Particle");
    const auto confetti = component::template_by_id("pa-confetti")->schema();
    EXPECT_EQ(confetti.fields[6].min, 5);
    EXPECT_EQ(confetti.fields[6].max, 50);
    EXPECT_EQ(component::template_by_id("pa-dust-settle")->meta().description,
              "Letters materialise like settling dust \u2014 gentle random micro-offsets that decay into still, with "
              "a soft beat shimmer.");
}

class ParticleDraw : public template_test::PackDraw {
protected:
    ParticleDraw() : PackDraw(pp::members(), "STAR") {}
};

// The whole line in the text colour, as text::draw puts it.
scene::Scene whole_text(const Line& l, double opacity) {
    scene::Scene s;
    const auto b = kit::line_block(l.ctx());
    text::draw(s, b.layout, kit::block_transform(b), rgb(kText, opacity));
    return s;
}

TEST_F(ParticleDraw, SectionLinesAreTheKitLabel) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        auto l = line(m, 9);
        l.line.kind = LineKind::Section;
        scene::Scene want;
        kit::draw_section_label(want, l.ctx(), l.config);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(draw(m, l), want);
    }
}

// On the first frame glyph 0's spring is 0 and the line entrance is 0:
// nothing is drawn. Rain Drop's letters are seen once their fall begins.
TEST_F(ParticleDraw, FirstFrame) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(draw(m, line(m, 0)).empty());
    }
}

// Scatter In, Magnet and Rain Drop: a letter in flight shows at half its
// opacity or more only within a quarter em of its place (its pen a little
// further off where it is still small or turned: Scatter In's and Magnet's
// letters are read here; Rain Drop's squash moves its pens), and faint or
// read (as Magnet's and Rain Drop's are seen faintly on their way in from
// far off) every letter is drawn in the line's order, as at rest, so that
// one in flight is never taken for another letter of its shape.
TEST_F(ParticleDraw, LettersInFlightShowOnlyNearTheirPlaces) {
    for (const std::size_t m : {Scatter, Magnet, Rain}) {
        SCOPED_TRACE(m);
        bool faint = false, read = false;
        for (std::uint32_t f = 0; f < 40; ++f) {
            const auto l = line(m, f);
            const auto b = kit::line_block(l.ctx());
            const auto glyphs = text::placed_glyphs(b.layout);
            const auto runs = template_test::glyph_runs(draw(m, l));
            std::size_t next = 0;  // the first glyph of the line the next run may draw
            for (const auto& run : runs) {
                while (next < glyphs.size() && glyphs[next].glyph_id != run.glyphs[0].id) ++next;
                EXPECT_LT(next, glyphs.size()) << "a letter drawn out of the line's order, frame " << f;
                ++next;
                const double alpha = std::get<scene::Color>(run.brush).a;
                // The glyph drawn, by its id, at its place on its row.
                const auto at = run.transform.apply({0, 0});
                double off = 1e300;
                for (const auto& g : glyphs)
                    if (g.glyph_id == run.glyphs[0].id)
                        off = num::min(off, std::hypot(at.x - (b.x + g.x), at.y - (b.y + g.y)) / b.size);
                if (m != Rain && alpha >= 0.5) EXPECT_LE(off, 0.4) << "frame " << f;
                (alpha < 0.5 ? faint : read) = true;
            }
        }
        // Every member's letters are seen faintly on their way in.
        EXPECT_TRUE(faint);
        EXPECT_TRUE(read);
    }
}

TEST_F(ParticleDraw, ParticleCounts) {
    struct Case {
        const char* name;
        std::size_t member;
        const char* key;
        double value;
        std::size_t shapes;  // particle shapes of the given kind
    };
    // "STAR": four glyphs, all revealed at frame 60 with the stagger at 0.
    const Case cases[] = {
        {"confetti none", Confetti, "count", 0, 0},
        {"confetti 2.9 truncates", Confetti, "count", 2.9, 2},
        {"confetti capped", Confetti, "count", 1e9, 50},
        {"confetti negative", Confetti, "count", -3, 0},
        {"sparkle none", Sparkle, "dotCount", 0, 0},
        {"sparkle capped", Sparkle, "dotCount", 1e9, 4 * 10},
        {"disintegrate none", Crumble, "particles", 0, 0},
        {"disintegrate capped", Crumble, "particles", 1e9, 4 * 16},
        {"firefly none", Firefly, "flies", 0, 0},
        {"firefly capped", Firefly, "flies", 1e9, 4 * 12},
        {"starburst none", Star, "rays", 0, 0},
        {"starburst capped", Star, "rays", 1e9, 4 * 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.member, 60);  // on a beat (15 frames a beat), entrances done
        l.config["stagger"] = 0;
        l.config["speed"] = 1;
        l.config[c.key] = c.value;
        const auto got = draw(c.member, l);
        std::size_t shapes = 0;
        if (c.member == Confetti) shapes = all_of<scene::Fill>(got).size();
        if (c.member == Sparkle || c.member == Crumble) shapes = all_of<scene::Fill>(got).size();
        if (c.member == Firefly) shapes = all_of<scene::BlurredRoundedRect>(got).size();
        if (c.member == Star) shapes = all_of<scene::StrokeCmd>(got).size();
        if (c.member == Crumble) {
            // Fragments past their life are skipped: count at most.
            EXPECT_LE(shapes, c.shapes);
            if (c.shapes == 0) EXPECT_EQ(shapes, 0u);
        } else {
            EXPECT_EQ(shapes, c.shapes);
        }
        EXPECT_FALSE(all_of<scene::DrawGlyphs>(got).empty()) << "the letters still show";
    }
}

// On a burst start every piece lies on the frame centre at the line's
// opacity, alternating accent (piece 0) and text colour; the text comes last.
TEST_F(ParticleDraw, ConfettiBurstStart) {
    auto l = line(Confetti, 30);
    l.config["speed"] = 1;  // a burst per beat: frame 30 starts one
    const double a = kit::entrance(l.ctx());
    const auto got = draw(Confetti, l);
    const auto fills = all_of<scene::Fill>(got);
    ASSERT_EQ(fills.size(), 22u);
    for (std::size_t j = 0; j < fills.size(); ++j) {
        EXPECT_EQ(std::get<scene::Rect>(fills[j].shape), (scene::Rect{960 - 3.5, 540 - 1.4, 960 + 3.5, 540 + 1.4}));
        EXPECT_EQ(std::get<scene::Color>(fills[j].brush), rgb(j % 2 ? kText : 0xec4899, a));
    }
    const auto text = whole_text(l, a);
    ASSERT_EQ(got.size(), fills.size() + text.size());
    EXPECT_EQ(got.commands().back(), text.commands().back());
    // Mid-period the pieces have flown out and up, the burst drawn in to
    // keep to the safe area (3 % of the short side): on this frame only
    // upwards, where it would reach 0.9 × the height from the centre.
    l.frame_in_line = 37;
    const double ky = (1080 - 2 * 0.03 * 1080 - 0.4 * 7) / 2 / (0.9 * 1080);
    const auto later = all_of<scene::Fill>(draw(Confetti, l));
    ASSERT_EQ(later.size(), 22u);
    const double q = 7 / 15.0, theta = 2 * std::numbers::pi * kit::hash01(6.28);
    const double r = 0.6 * 1080 * (0.3 + 0.7 * kit::hash01(3.7));
    const auto c0 = std::get<scene::Rect>(later[0].shape);
    EXPECT_NEAR((c0.x0 + c0.x1) / 2, 960 + q * r * std::cos(theta), 1e-9);
    EXPECT_NEAR((c0.y0 + c0.y1) / 2, 540 + ky * (q * r * std::sin(theta) - 0.3 * 1080 * q), 1e-9);
}

// The confetti is seen: through the first half of every burst of a line at
// its defaults, a third of the pieces or more are out from behind the
// line's box at half opacity or more.
TEST_F(ParticleDraw, ConfettiIsSeenAroundTheLine) {
    for (std::uint32_t frame = 40; frame < 70; ++frame) {
        const auto l = line(Confetti, frame);
        const double q = kit::period_phase(l.ctx(), 1.8);
        if (q < 0.3 || q >= 0.5) continue;
        SCOPED_TRACE(frame);
        const auto b = kit::line_block(l.ctx());
        int seen = 0;
        for (const auto& f : all_of<scene::Fill>(draw(Confetti, l))) {
            const auto r = std::get<scene::Rect>(f.shape);
            const bool clear = r.x1 < b.x || r.x0 > b.x + b.width || r.y1 < b.y || r.y0 > b.y + b.height;
            seen += clear && std::get<scene::Color>(f.brush).a >= 0.5;
        }
        EXPECT_GE(seen, 8);
    }
}

// Sparkle and Firefly fade their text with (1 − e)², their dots with (1 − e).
TEST_F(ParticleDraw, SparkleAndFireflyFadeTheTextTwice) {
    for (std::size_t m : {Sparkle, Firefly}) {
        SCOPED_TRACE(m);
        auto l = line(m, 91);
        l.config["stagger"] = 0;
        const double e = 0.5, a = kit::entrance(l.ctx()) * (1 - e);
        const auto got = draw(m, l);
        const auto text = whole_text(l, a * (1 - e));
        ASSERT_GE(got.size(), text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            EXPECT_EQ(got.commands()[got.size() - text.size() + i], text.commands()[i]);
    }
}

// Each particle is drawn in its own colour setting: with the accent and the
// text colour set apart, particle k of each glyph shows the one its member
// gives it (Sparkle alternates its dots, Firefly glows in the accent and
// lights every third fly so, Starburst alternates its rays and tips them
// in the accent).
TEST_F(ParticleDraw, ParticlesTakeTheirOwnColourSetting) {
    constexpr std::uint32_t kAccent = 0xff0000, kTextSet = 0x00ff00;
    struct Case {
        std::size_t member;
        std::size_t per_glyph;         // particles each glyph draws at the defaults
        bool (*accent)(std::size_t k);  // whether particle k of a glyph takes the accent
    };
    const Case cases[] = {
        {Sparkle, 4, [](std::size_t k) { return k % 2 == 0; }},
        {Firefly, 10, [](std::size_t k) { return k % 2 == 0 || (k / 2) % 3 == 0; }},
        {Star, 16, [](std::size_t k) { return k % 4 != 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        auto l = line(c.member, 60);  // on a beat, entrances done
        l.config["stagger"] = 0;
        l.config["accentColor"] = "#ff0000";
        l.config["textColor"] = "#00ff00";
        std::vector<scene::Color> colours;
        for (const auto& command : draw(c.member, l).commands()) {
            if (const auto* f = std::get_if<scene::Fill>(&command)) colours.push_back(std::get<scene::Color>(f->brush));
            if (const auto* s = std::get_if<scene::StrokeCmd>(&command))
                colours.push_back(std::get<scene::Color>(s->brush));
            if (const auto* b = std::get_if<scene::BlurredRoundedRect>(&command)) colours.push_back(b->color);
        }
        ASSERT_EQ(colours.size(), 4 * c.per_glyph) << "four glyphs of \"STAR\"";
        for (std::size_t p = 0; p < colours.size(); ++p) {
            SCOPED_TRACE(p);
            const auto want = template_test::rgb(c.accent(p % c.per_glyph) ? kAccent : kTextSet, 1);
            EXPECT_EQ(colours[p].with_alpha(1), want);
        }
    }
}

// Starburst: rays in the first 40 % of a beat only; glyph 0's first ray has
// seed 0 and points right.
TEST_F(ParticleDraw, StarburstRays) {
    struct Case {
        std::uint32_t frame;
        bool rays;
    };
    for (const auto& c : {Case{60, true}, Case{65, true}, Case{66, false}, Case{74, false}}) {
        SCOPED_TRACE(c.frame);
        auto l = line(Star, c.frame);
        l.config["stagger"] = 0;
        const auto got = draw(Star, l);
        const auto strokes = all_of<scene::StrokeCmd>(got);
        EXPECT_EQ(strokes.size(), c.rays ? 4u * 8 : 0u);
        if (!c.rays) continue;
        const auto b = kit::line_block(l.ctx());
        const auto g0 = text::placed_glyphs(b.layout)[0];
        const auto ray = std::get<scene::Line>(strokes[0].shape);
        const scene::Point Q{b.x + g0.x + g0.advance / 2, b.y + g0.y - 0.4 * 140};
        EXPECT_EQ(ray.p0.y, Q.y);
        EXPECT_EQ(ray.p1.y, Q.y);
        EXPECT_NEAR(ray.p0.x, Q.x + 0.15 * 140, 1e-9);
        EXPECT_GT(ray.p1.x, ray.p0.x);
        EXPECT_EQ(strokes[0].style.width, 2);
        EXPECT_EQ(strokes[0].style.miter_limit, 4);
        EXPECT_EQ(strokes[0].style.join, scene::Join::Round);
        // Rays and their dots come before every glyph.
        EXPECT_TRUE(std::holds_alternative<scene::StrokeCmd>(got.commands()[0]));
        EXPECT_TRUE(std::holds_alternative<scene::DrawGlyphs>(got.commands().back()));
    }
}

// Settled letters between beats sit still at scale 1; on a beat Explode Out's
// letters stand blastRadius out at 1.15 times, Magnet's at 1 + snapBoost.
// Explode Out bursts a lone letter, which has no neighbour to keep near
// (ParticleWords reads a long line).
TEST_F(ParticleDraw, BeatPulsesOfSettledLetters) {
    struct Case {
        const char* name;
        std::size_t member;
        std::uint32_t frame;
        double scale, distance;
    };
    const Case cases[] = {
        {"explode on the beat", Explode, 75, 1.15, 60},
        {"explode late in the beat", Explode, 74, 1 + 0.15 * std::pow(1 / 15.0, 4), 60 * std::pow(1 / 15.0, 4)},
        {"magnet on the beat", Magnet, 75, 1.12, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = line(c.member, c.frame, c.member == Explode ? "O" : nullptr);
        l.config["stagger"] = 0;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = template_test::glyph_runs(draw(c.member, l));
        ASSERT_EQ(runs.size(), glyphs.size());
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            EXPECT_NEAR(runs[i].transform.a, c.scale, 2e-3);
            const scene::Point pivot{b.x + glyphs[i].x + glyphs[i].advance / 2, b.y + glyphs[i].y};
            const auto moved = runs[i].transform.apply({glyphs[i].advance / 2, 0});
            EXPECT_NEAR(std::hypot(moved.x - pivot.x, moved.y - pivot.y), c.distance, 0.2);
        }
    }
}

// Disintegrate without particles still jitters; without jitter the letters
// stay at their place while fragments fly. A lone letter, with no neighbour
// to keep near, shakes the whole jitter.
TEST_F(ParticleDraw, DisintegrateJitterAndFragments) {
    for (double jitter : {0.0, 5.0}) {
        SCOPED_TRACE(jitter);
        auto l = line(Crumble, 61, "O");
        l.config["stagger"] = 0;
        l.config["jitter"] = jitter;
        l.config["particles"] = 0;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = template_test::glyph_runs(draw(Crumble, l));
        ASSERT_EQ(runs.size(), glyphs.size());
        const double J = jitter * (1 + 2 * std::pow(1 - 1 / 15.0, 4));
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const auto at = runs[i].transform.apply({0, 0});
            EXPECT_NEAR(at.x, b.x + glyphs[i].x + J * std::sin(2.3 * 61 + 11.7 * i), 1e-9);
            EXPECT_NEAR(at.y, b.y + glyphs[i].y + J * std::cos(3.1 * 61 + 8.3 * i), 1e-9);
        }
    }
}

// Rain Drop squashes about the frame's vertical centre line: glyphs move away
// from it as they widen.
TEST_F(ParticleDraw, RainDropSquashesAboutTheCentreLine) {
    // The first frame on which the spring overshoots.
    std::uint32_t frame = 1;
    while (frame < 18 && !(anim::spring({1, 9, 220, false}, frame, 30, 18.0) > 1)) ++frame;
    auto l = line(Rain, frame, "RAIN DROPS");
    l.config["stagger"] = 0;
    l.config["squash"] = 0.5;
    const double s = anim::spring({1, 9, 220, false}, frame, 30, 18.0);
    ASSERT_GT(s, 1) << "the frame must catch the overshoot";
    const double Y = 0.5 * (s - 1);
    const auto b = kit::line_block(l.ctx());
    const auto glyphs = text::placed_glyphs(b.layout);
    const auto runs = template_test::glyph_runs(draw(Rain, l));
    ASSERT_EQ(runs.size(), glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_NEAR(runs[i].transform.a, 1 + 2.5 * Y, 1e-12);
        EXPECT_NEAR(runs[i].transform.d, num::max(1 - Y, 0.05), 1e-12);
        const auto at = runs[i].transform.apply({0, 0});
        EXPECT_NEAR(at.x, 960 + (1 + 2.5 * Y) * (b.x + glyphs[i].x - 960), 1e-9);
        EXPECT_NEAR(at.y, b.y + glyphs[i].y, 1e-9);
    }
}

// Scatter In and Dust Settle: glyphs with no offset once their spring is at
// rest. Scatter In's letters are read once they land (the spring first at
// 0.9), in reading order, still turning but held within about an eighth of an em
// of their places: no letter is read while it swings over its neighbours.
TEST_F(ParticleDraw, ScatterAndDustArrive) {
    auto l = line(Scatter, 3);
    l.config["stagger"] = 0;
    const auto placed = text::placed_glyphs(kit::line_block(l.ctx()).layout);
    auto shown_whole = [&] {
        const auto runs = template_test::glyph_runs(draw(Scatter, l));
        return runs.size() == placed.size() &&
               std::all_of(runs.begin(), runs.end(),
                           [](const auto& run) { return std::get<scene::Color>(run.brush).a >= 0.5; });
    };
    while (!shown_whole() && l.frame_in_line < 14) ++l.frame_in_line;
    std::uint32_t landed = 0;
    while (anim::spring({1, 14, 180, false}, landed, 30, 14.0) < 0.9) ++landed;
    EXPECT_EQ(l.frame_in_line, landed);
    const double s = anim::spring({1, 14, 180, false}, l.frame_in_line, 30, 14.0);
    ASSERT_GT(std::fabs(1 - s), 0.01) << "still turning";
    const auto runs = template_test::glyph_runs(draw(Scatter, l));
    auto at_rest = l;
    at_rest.frame_in_line = 60;
    const auto places = template_test::glyph_runs(draw(Scatter, at_rest));
    ASSERT_EQ(runs.size(), placed.size());
    ASSERT_EQ(places.size(), placed.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto pen = runs[i].transform.apply({0, 0}), place = places[i].transform.apply({0, 0});
        EXPECT_LE(std::hypot(pen.x - place.x, pen.y - place.y), 1.05 * kit::kNearPlace / 2 * places[i].font_size)
            << i;
        EXPECT_GT(std::fabs(runs[i].transform.b), 1e-3) << "still turning " << i;
    }

    auto dust = line(Dust, 99);
    dust.config["stagger"] = 0;
    const auto b = kit::line_block(dust.ctx(), {1.1f, 0.01f});
    const auto glyphs = text::placed_glyphs(b.layout);
    const auto settled = template_test::glyph_runs(draw(Dust, dust));
    ASSERT_EQ(settled.size(), glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto at = settled[i].transform.apply({0, 0});
        EXPECT_NEAR(at.x, b.x + glyphs[i].x, 1e-3);
        EXPECT_NEAR(at.y, b.y + glyphs[i].y, 1e-3);
    }
}

// Disintegrate's letters shake each their own way, the two either side of a
// space towards each other on some frames: the gap between two words stays
// open on every frame (it closed until the two read as one).
TEST(ParticleWords, DisintegrateKeepsTheGapBetweenWordsOpen) {
    text::FontCtx fonts;
    for (const double jitter : {5.0, 12.0, 20.0}) {
        template_test::Line l{fonts, template_test::timed("IT BREAKS", LineKind::Verse, 120)};
        l.config = component::template_by_id("pa-disintegrate")->schema().default_config();
        l.config["jitter"] = jitter;
        l.line_frames = 120;
        EXPECT_GT(template_test::least_word_gap("pa-disintegrate", l, 2, 8), 0) << jitter;
    }
}

// The members whose letters move, on every frame of a long word and of a
// long wrapped line.
TEST(ParticleEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id :
         {"pa-scatter-in", "pa-explode-out", "pa-dust-settle", "pa-disintegrate", "pa-magnet", "pa-rain-drop"})
        template_test::expect_shown_letters_inside(fonts, id);
}

// Explode Out swells its letters on the beat no further than their rows'
// room holds: on a Vietnamese line filling a square frame, "ườ" (a letter
// under two marks) grown 1.15 times is taller than its row's room, and
// fitted to the row below it would reach past the safe area's top.
TEST(ParticleEveryFrame, ExplodeOutSwellsATallLetterNoFurtherThanItsRowHolds) {
    text::FontCtx fonts;
    Line l{fonts, timed("Người yêu ơi, đừng khóc nữa, ngày mai trời lại sáng, mình sẽ lại đi cùng nhau trên những con "
                        "đường xưa",
                        LineKind::Chorus, 135)};
    l.config = component::template_by_id("pa-explode-out")->schema().default_config();
    l.line_frames = 135, l.frames_per_beat = 24, l.width = 1080, l.height = 1080;
    const auto out = template_test::outside_safe_area_every_frame("pa-explode-out", l, 0, 60);
    EXPECT_LE(out.most, 0.5) << "on " << out.frames << " frames";
}

// The particles about the letters take the room they reach from where they
// are drawn: on every frame of a long word and a long wrapped line, none
// leaves the safe area.
TEST(ParticleEveryFrame, ParticlesStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"pa-sparkle", "pa-disintegrate", "pa-firefly", "pa-starburst"})
        template_test::expect_devices_inside(fonts, id);
}

// Disintegrate's letters shake and Explode Out's burst on the beat, each
// letter its own way: on every frame of a long line the words stay apart
// and whole (letters burst into each other, and words ran together, until
// each move was held near its neighbours'); a Hindi word shakes whole.
TEST(ParticleWords, ShakesAndBurstsKeepWordsApartAndWhole) {
    text::FontCtx fonts;
    template_test::expect_words_held(fonts, "pa-disintegrate", R"({"jitter": 0})");
    template_test::expect_words_held(fonts, "pa-explode-out", R"({"blastRadius": 0})");
    template_test::expect_words_whole(fonts, "pa-disintegrate", R"({"jitter": 0})");
}

// The members whose letters fly, settle, fall, burst or pulse one by one, on
// every frame of a 3 s chorus of the Hindi line: each word moves whole (its
// vowel signs on their letters, its syllables together), timed and posed as
// its first letter; a long joined word's beat swell stays within its gaps.
TEST(ParticleWords, JoinedWordsMoveWhole) {
    text::FontCtx fonts;
    const struct {
        const char* id;
        const char* rest;
    } cases[] = {
        {"pa-scatter-in", R"({"spread": 0, "spin": 0})"},
        {"pa-explode-out", R"({"blastRadius": 0})"},
        {"pa-dust-settle", R"({"drift": 0, "shimmer": 0})"},
        {"pa-magnet", R"({"pullDist": 0, "snapBoost": 0})"},
        {"pa-rain-drop", R"({"dropH": 0, "squash": 0})"},
        {"pa-starburst", R"({"rays": 0})"},
    };
    for (const auto& c : cases) template_test::expect_words_whole(fonts, c.id, c.rest);
}

// Magnet's snap swells every letter on the beat and Rain Drop's splash
// widens each letter as it lands: on every frame of a long line the gaps
// between words stay at least half open (the snap closed them into one).
TEST(ParticleWords, SnapsAndSplashesKeepWordsApart) {
    text::FontCtx fonts;
    template_test::expect_words_held(fonts, "pa-magnet", R"({"pullDist": 0, "snapBoost": 0})");
    template_test::expect_words_held(fonts, "pa-rain-drop", R"({"dropH": 0, "squash": 0})");
}

// A raindrop does not bounce back up: once a letter first reaches its place
// it stays on its baseline at full strength, whatever its spring still
// swings (the swing only squashes it).
TEST_F(ParticleDraw, RainDropsStayDownOnceLanded) {
    const anim::SpringConfig spring{1, 9, 220, false};
    std::uint32_t landing = 0;
    while (anim::spring(spring, landing, 30, 18.0) < 1) ++landing;
    ASSERT_LT(anim::spring(spring, landing + 6, 30, 18.0), 0.95) << "the spring swings back below its place";
    for (std::uint32_t f = landing; f < landing + 12; ++f) {
        SCOPED_TRACE(f);
        auto l = line(Rain, f, "RAIN");
        l.config["stagger"] = 0;
        const auto b = kit::line_block(l.ctx());
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = template_test::glyph_runs(draw(Rain, l));
        ASSERT_EQ(runs.size(), glyphs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_NEAR(runs[i].transform.apply({0, 0}).y, b.y + glyphs[i].y, 1e-9) << i;
            EXPECT_EQ(std::get<scene::Color>(runs[i].brush).a, 1.0f) << i;
        }
    }
}

// A beat's shake or burst read by the letters' ink: on every frame of a
// line with a dash between words the gaps stay at least half open and wider
// than any gap inside a word (a shaking letter's ink ran past its advance
// over the narrow gap beside the dash), and about the beat frames where a
// Zalgo line first failed to read, a stray mark the shaper set after a
// space keeps its place on the letter it is drawn on (it shook and burst
// off it).
struct BeatCase {
    const char* id;
    const char* rest;
    const char* line;
    int width, height;
    double seconds, bpm;
    std::uint32_t frame;  // the marks are read about it; the gaps on every frame
    bool marks;           // read the marks on their letters rather than the gaps
};

// The most a mark at rest (marks_on.h) leaves its place on the letter it is
// drawn on (in ems, as the letter is posed), `moving` against `resting`.
double most_mark_drift(const std::vector<template_test::DrawnGlyph>& moving,
                       const std::vector<template_test::DrawnGlyph>& resting) {
    double most = 0;
    for (const auto& pair : template_test::marks_drawn_on(resting)) {
        // j's origin seen from k's, undone by k's turn and scale.
        const auto [j, k] = pair;
        const auto offset = [&, j = j, k = k](const std::vector<template_test::DrawnGlyph>& g) {
            const Affine& t = g[k].transform;
            const double det = t.a * t.d - t.b * t.c;
            const double x = g[j].transform.e - t.e, y = g[j].transform.f - t.f;
            return scene::Point{(t.d * x - t.c * y) / det / g[k].em, (-t.b * x + t.a * y) / det / g[k].em};
        };
        const auto a = offset(moving), b = offset(resting);
        most = std::max(most, std::hypot(a.x - b.x, a.y - b.y));
    }
    return most;
}

TEST(ParticleWords, BeatFramesKeepWordsApartByInkAndMarksOnTheirLetters) {
    text::FontCtx fonts;
    const BeatCase cases[] = {
        {"pa-disintegrate", R"({"jitter": 0})", "Ты — моё небо, моя весна", 1920, 1080, 6, 96, 0, false},
        {"pa-explode-out", R"({"blastRadius": 0})", "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind", 1080, 1080, 4.5, 180, 50, true},
        {"pa-disintegrate", R"({"jitter": 0})", "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind", 1920, 1080, 8, 96, 49, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " '" + c.line + "' " + std::to_string(c.width) + "x" +
                     std::to_string(c.height) + " frame " + std::to_string(c.frame));
        const auto frames = static_cast<std::uint32_t>(c.seconds * 30);
        Line l{fonts, timed(c.line, LineKind::Chorus, frames)};
        l.config = component::template_by_id(c.id)->schema().default_config();
        l.line_frames = frames;
        l.frames_per_beat = static_cast<float>(30 * 60 / c.bpm);
        l.width = c.width, l.height = c.height;
        if (!c.marks) {
            const auto w =
                template_test::words_in_motion(c.id, l, nlohmann::json::parse(c.rest), 0, frames);
            EXPECT_GT(w.frames, 100);
            EXPECT_GE(w.least_gap, 0.5);
            EXPECT_GT(w.least_lead, 0);
            continue;
        }
        Line still = l;
        still.config.update(nlohmann::json::parse(c.rest));
        const auto t = component::template_by_id(c.id);
        double most = 0;
        for (std::uint32_t f = c.frame - 2; f < c.frame + 3; ++f) {
            l.frame_in_line = still.frame_in_line = f;
            scene::Scene moving, resting;
            t->draw_line(moving, l.ctx());
            t->draw_line(resting, still.ctx());
            const auto m = template_test::drawn_glyphs(moving), r = template_test::drawn_glyphs(resting);
            ASSERT_EQ(m.size(), r.size());
            most = std::max(most, most_mark_drift(m, r));
        }
        EXPECT_LE(most, 0.05);
    }
}

// Letters in motion read as the checker reads them, at any strength seen:
// on no frame of the line do two words run together (a word's letters
// moved apart wider than the gap beside it, or the gap closed). Dust
// Settle's letters drift in at full strength; Explode Out's still burst on
// the beats of its exit, faint.
struct ApartCase {
    const char* id;
    const char* rest;
    const char* line;
    LineKind kind;
    int width, height;
    double seconds, bpm;
    std::uint32_t rest_frame;
};

TEST(ParticleWords, MovingLettersKeepWordsApartAtAnyStrength) {
    text::FontCtx fonts;
    const ApartCase cases[] = {
        {"pa-dust-settle", R"({"drift": 0, "shimmer": 0})",
         "I keep the light on in the window every single night just in case you find your way back home to me",
         LineKind::Verse, 1080, 1920, 3, 96, 60},
        {"pa-dust-settle", R"({"drift": 0, "shimmer": 0})",
         "We were dancing in the kitchen at three in the morning and nobody cared at all", LineKind::Verse, 1080,
         1080, 3, 60, 60},
        {"pa-explode-out", R"({"blastRadius": 0})", "मैं तुम्हें हमेशा याद करूँगा", LineKind::Chorus, 1920, 1080, 10,
         200, 150},
    };
    namespace ink = component::testing::ink;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " '" + c.line + "'");
        const auto t = component::template_by_id(c.id);
        const auto read = [&](const Line& at) {
            scene::Scene s;
            t->draw_line(s, at.ctx());
            return ink::read(s);
        };
        const auto frames = static_cast<std::uint32_t>(c.seconds * 30);
        Line l{fonts, timed(c.line, c.kind, frames)};
        l.config = t->schema().default_config();
        l.line_frames = frames;
        l.frames_per_beat = static_cast<float>(30 * 60 / c.bpm);
        l.width = c.width, l.height = c.height;
        Line still = l;
        still.config.update(nlohmann::json::parse(c.rest));
        still.frame_in_line = c.rest_frame;
        const template_test::RestRows at_rest(read(still), 0.9, 0.5);
        const template_test::ReadingUnits units(at_rest, template_test::line_facts(fonts, c.line), 0.9);
        ASSERT_TRUE(units.has_words());
        std::vector<std::uint32_t> together;
        for (std::uint32_t f = 0; f < frames; ++f) {
            l.frame_in_line = f;
            if (units.words_run_together(units.placed(read(l))) > 0) together.push_back(f);
        }
        EXPECT_EQ(together, std::vector<std::uint32_t>{});
    }
}

// Letters flying, falling or pulled in, read as the readability check
// reads them: every letter drawn at a tenth of its strength or more counts.
// On no frame do two words run together or a mark leave its letter, and
// each row's letters are first seen in reading order. Drawn faint beneath
// the letters read, a letter in flight was taken for another of its shape
// (the check pairs them in the order drawn); Scatter In's letters, seen
// near their places, closed the gaps between words; one flying in from
// nearer was seen before the letter read before it; Magnet's, seen on
// their way across the row, stood in other words; Rain Drop's passed the
// rows above at a third of their strength.
struct FlightCase {
    const char* id;
    const char* line;
    LineKind kind;
    std::uint32_t width, height;
    double seconds, bpm;
};

TEST(ParticleWords, FlyingLettersReadWholeAndInOrderAtAnyStrength) {
    text::FontCtx fonts;
    const FlightCase cases[] = {
        {"pa-scatter-in", "Stay with me tonight", LineKind::Chorus, 1920, 1080, 3, 180},
        {"pa-scatter-in", "ฉันรักเธอมากกว่าทุกสิ่งในโลกนี้และตลอดไป", LineKind::Chorus, 1920, 1080, 10, 75},
        {"pa-scatter-in", "Llanfairpwllgwyngyllgogerychwyrndrobwllllantysiliogogogoch", LineKind::Chorus, 1920, 1080,
         1.2, 200},
        {"pa-magnet", "Stay with me tonight", LineKind::Chorus, 1920, 1080, 4.5, 180},
        {"pa-magnet", "ฉันรักเธอมากกว่าทุกสิ่งในโลกนี้และตลอดไป", LineKind::Verse, 1920, 1080, 1.5, 120},
        {"pa-magnet", "We were young and we were wild", LineKind::Chorus, 1920, 1080, 6, 200},
        {"pa-rain-drop", "Stay with me tonight", LineKind::Chorus, 1920, 1080, 6, 180},
        {"pa-rain-drop", "ที่นี่คือบ้านของเราตลอดไป", LineKind::Verse, 1920, 1080, 3.5, 96},
        {"pa-rain-drop", "Every single window on this street is shining like a silver coin in the rain", LineKind::Verse,
         1920, 1080, 1.5, 60},
    };
    for (const auto& c : cases) {
        const auto frames = num::round_to<std::uint32_t>(c.seconds * 30);
        SCOPED_TRACE(std::string(c.id) + " '" + c.line + "' " + std::to_string(frames) + " frames");
        Line l{fonts, timed(c.line, c.kind, frames)};
        l.config = component::template_by_id(c.id)->schema().default_config();
        l.line_frames = frames;
        l.frames_per_beat = static_cast<float>(30 * 60 / c.bpm);
        l.width = c.width, l.height = c.height;
        const auto read = template_test::frames_read(c.id, l, frames * 7 / 10);
        EXPECT_EQ(read.words_together, std::vector<std::uint32_t>{});
        EXPECT_EQ(read.units_apart, std::vector<std::uint32_t>{});
        EXPECT_EQ(read.out_of_order, std::nullopt);
    }
}

// Disintegrate keeps its gaps as its letters fade out: shaken each its own
// way, a faint letter left a hole in its word ("người") wider than the
// space before it on the exit's last frames. Read as the readability check
// reads it.
TEST(ParticleWords, DisintegrateKeepsItsWordsApartAsItFadesOut) {
    text::FontCtx fonts;
    const FlightCase cases[] = {
        {"pa-disintegrate", "Người ơi, người ở đừng về", LineKind::Verse, 1080, 1080, 6, 75},
        {"pa-disintegrate", "Người ơi, người ở đừng về", LineKind::Verse, 1920, 1080, 6, 96},
        {"pa-disintegrate", "Người ơi, người ở đừng về, đừng về người ơi", LineKind::Chorus, 1080, 1920, 3, 120},
    };
    for (const auto& c : cases) {
        const auto frames = num::round_to<std::uint32_t>(c.seconds * 30);
        SCOPED_TRACE(std::string(c.line) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        Line l{fonts, timed(c.line, c.kind, frames)};
        l.config = component::template_by_id(c.id)->schema().default_config();
        l.line_frames = frames;
        l.frames_per_beat = static_cast<float>(30 * 60 / c.bpm);
        l.width = c.width, l.height = c.height;
        EXPECT_EQ(template_test::frames_read(c.id, l, frames * 7 / 10).words_together, std::vector<std::uint32_t>{});
    }
}

}  // namespace
