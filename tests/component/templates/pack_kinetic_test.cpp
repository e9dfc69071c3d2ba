// Kinetic pack: the manifest of the ten members and a table of cases per
// behaviour, asserted on the recorded scene.
#include "component/templates/pack_kinetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>

#include "anim/spring.h"
#include "component/registry.h"
#include "component/member_records.h"
#include "component/templates/kit/kit.h"
#include "component/templates/kit/moving_pieces.h"
#include "component/templates/kit/rest_frame.h"
#include "every_frame.h"
#include "first_seen.h"
#include "line_fixture.h"
#include "pack_manifest.h"
#include "reading_units.h"
#include "rest_rows.h"
#include "util/numeric.h"
#include "word_gaps.h"
#include "words_in_motion.h"

namespace {

namespace kit = component::templates::kit;
namespace kp = component::templates::pack_kinetic;
using model::LineKind;
using scene::Affine;
using template_test::glyph_runs;
using template_test::Line;
using template_test::timed;

constexpr double kPi = std::numbers::pi;

struct ManifestRow {
    const char* id;
    const char* name;
    const char* preview;
    const char* accent;
    std::vector<std::string> tags;
    const char* font;
    bool uppercase;
    const char* own;  // own defaults, JSON
    std::vector<std::string> labels;
};

TEST(KineticPackManifest, MembersInRegistryOrder) {
    const ManifestRow rows[] = {
        {"k-wave-letters", "Wave Letters", "wave", "#22d3ee", {"mood:playful", "mood:uplifting", "energy:high", "format:music"},
         "anton", true, R"({"amplitude":26,"wavelength":1.4,"beatSwell":0.6,"stagger":1.4})",
         {"Wave height", "Wavelength", "Beat swell", "Reveal stagger"}},
        {"k-pendulum", "Pendulum", "swing", "#f472b6", {"mood:dreamy", "mood:mysterious", "energy:mid", "format:music"},
         "oswald", true, R"({"swing":16,"decay":0.4,"stagger":1})", {"Swing angle", "Settle", "Reveal stagger"}},
        {"k-typo-pop", "Typo Pop", "POP", "#fbbf24",
         {"mood:playful", "mood:uplifting", "energy:high", "format:music", "topic:party"}, "archivo", true,
         R"({"overshoot":1,"breathe":0.08,"stagger":1.6})", {"Overshoot", "Beat breathe", "Reveal stagger"}},
        {"k-jelly-wobble", "Jelly Wobble", "jelly", "#34d399", {"mood:playful", "mood:warm", "energy:mid", "format:music"},
         "anton", true, R"({"squash":0.18,"wobbleDecay":4})", {"Squash", "Wobble decay"}},
        {"k-orbit-in", "Orbit In", "orbit", "#a78bfa",
         {"mood:euphoric", "mood:dreamy", "energy:high", "format:music", "topic:space"}, "teko", true,
         R"({"radius":220,"spin":2,"stagger":1.2})", {"Orbit radius", "Entry spin", "Reveal stagger"}},
        {"k-stagger-rise", "Stagger Rise", "rise", "#60a5fa",
         {"mood:elegant", "mood:calm", "energy:low", "format:music", "format:podcast"}, "poppins", false,
         R"({"rise":50,"float":6,"stagger":2})", {"Rise distance", "Idle float", "Reveal stagger"}},
        {"k-heartbeat", "Heartbeat", "pulse", "#ef4444",
         {"mood:romantic", "mood:warm", "energy:mid", "format:music", "topic:love"}, "archivo", true,
         R"({"thump":0.14,"flash":0.5})", {"Thump strength", "Accent flash"}},
        {"k-shiver", "Shiver", "shiver", "#f59e0b",
         {"mood:gritty", "mood:aggressive", "energy:high", "format:music", "topic:street"}, "anton", true,
         R"({"jitter":6,"beatBoost":2})", {"Jitter px", "Beat boost"}},
        {"k-cascade-drop", "Cascade Drop", "drop", "#10b981", {"mood:epic", "mood:playful", "energy:high", "format:music"},
         "teko", true, R"({"dropHeight":320,"bounce":8,"stagger":1.8})", {"Drop height", "Bounce", "Reveal stagger"}},
        {"k-spin-in", "Spin In", "spin", "#ec4899", {"mood:euphoric", "mood:playful", "energy:high", "format:music"},
         "archivo", true, R"({"turns":1,"tilt":8,"stagger":1.5})", {"Entry turns", "Beat tilt", "Reveal stagger"}},
    };
    const auto members = kp::members();
    ASSERT_EQ(members.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(r.id);
        const auto t = component::template_by_id(members[i].meta.id);
        const auto meta = t->meta();
        EXPECT_EQ(meta.id, r.id);
        EXPECT_EQ(meta.name, r.name);
        EXPECT_EQ(meta.category, "Kinetic");
        EXPECT_EQ(meta.accent, r.accent);
        EXPECT_EQ(meta.preview_text, r.preview);
        EXPECT_EQ(meta.tags, r.tags);
        EXPECT_FALSE(meta.description.empty());

        const auto schema = t->schema();
        const auto base = component::schema_of(kit::base_rows(r.font, r.uppercase, r.accent));
        ASSERT_EQ(schema.fields.size(), base.fields.size() + r.labels.size());
        for (std::size_t f = 0; f < base.fields.size(); ++f) EXPECT_EQ(schema.fields[f], base.fields[f]);
        auto defaults = base.default_config();
        defaults.update(nlohmann::json::parse(r.own));
        EXPECT_EQ(schema.default_config(), defaults);
        for (std::size_t f = 0; f < r.labels.size(); ++f) {
            const auto& field = schema.fields[base.fields.size() + f];
            EXPECT_EQ(field.label, r.labels[f]);
            EXPECT_EQ(field.control, schema::ControlKind::Slider);
            EXPECT_EQ(field.group, r.id == std::string("k-heartbeat") && f == 1 ? "Style" : "Motion");
        }
    }
    // Registered at positions 10–19 of the template list, right after the stand-alone templates.
    const auto all = component::all_templates();
    std::size_t at = 0;
    while (at < all.size() && all[at]->meta().id != "k-wave-letters") ++at;
    ASSERT_LE(at + 10, all.size());
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(all[at + i]->meta().id, rows[i].id);
    EXPECT_EQ(all[at - 1]->meta().id, "wide-tracked");  // position 9, the last stand-alone
    // Spot checks of slider bounds and steps.
    const auto pendulum = component::template_by_id(members[1].meta.id)->schema();
    EXPECT_EQ(pendulum.fields[6].max, 45);
    EXPECT_EQ(pendulum.fields[7].step, 0.05);
    const auto cascade = component::template_by_id(members[8].meta.id)->schema();
    EXPECT_EQ(cascade.fields[6].min, 50);
    EXPECT_EQ(cascade.fields[7].step, 0.5);
}

class KineticDraw : public ::testing::Test {
protected:
    text::FontCtx fonts;

    Line line(std::size_t member, const char* text, std::uint32_t frame, LineKind kind = LineKind::Verse) {
        Line l{fonts, timed(text, kind, 120)};
        l.config = component::template_by_id(kp::members()[member].meta.id)->schema().default_config();
        l.frame_in_line = frame;
        l.line_frames = 120;
        return l;
    }
    scene::Scene draw(std::size_t member, const Line& l) {
        scene::Scene s;
        component::template_by_id(kp::members()[member].meta.id)->draw_line(s, l.ctx());
        return s;
    }
    kit::LineBlock block(const Line& l, kit::LineLook look = {}) { return kit::line_block(l.ctx(), look); }
};

TEST_F(KineticDraw, SectionLinesAreTheKitLabel) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        auto l = line(m, "Chorus", 9, LineKind::Section);
        l.config["sectionColor"] = "#123456";
        scene::Scene want;
        kit::draw_section_label(want, l.ctx(), l.config);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(draw(m, l), want);
    }
}

// On the first frame nothing is drawn: Cascade Drop's letters are seen once
// their fall begins.
TEST_F(KineticDraw, FirstFrame) {
    for (std::size_t m = 0; m < 10; ++m) {
        SCOPED_TRACE(m);
        EXPECT_TRUE(draw(m, line(m, "ABCD", 0)).empty());
    }
}

// The staggered members: glyph i on its own spring, `stagger` × i frames
// behind, with the member's spring, reveal ramp and transform.
TEST_F(KineticDraw, StaggeredMembersFollowTheirSprings) {
    const double phi = 2 * kPi * 9 / 15.0;  // frame 9 at 15 frames per beat
    struct Case {
        const char* name;
        std::size_t member;
        anim::SpringConfig spring;
        double frames, stagger, lo, hi;
        kit::LineLook look;
        // The glyph's transform for spring value g.
        std::function<Affine(const kit::LineBlock&, const text::PlacedGlyph&, double g, std::size_t i)> transform;
        // How far from its place the glyph is carried, for the members
        // whose letters show only near their place (drawn beneath the
        // letters read while faint); none for the others.
        std::function<double(double g, std::size_t i)> off_place = nullptr;
        // Whether the letters are seen faintly on their way from far off
        // (kit::seen_in_flight), once their turn has begun, rather than shown
        // only near their places.
        bool seen_flying = false;
    };
    // Cascade Drop's spring and the local frame its letters first land on.
    const anim::SpringConfig cascade{1, 8, 200, false};
    double landing = 0;
    while (anim::spring(cascade, landing, 30, 20) < 1) ++landing;
    const auto ramp = [](double g, double lo, double hi) { return g < lo ? 0 : g > hi ? 1 : (g - lo) / (hi - lo); };
    const Case cases[] = {
        {"wave letters", 0, {1, 14, 200, false}, 12, 1.4, 0, 0.6, {},
         [&](const auto& b, const auto& gl, double g, std::size_t i) {
             const double c = num::clamp(g, 0.0, 1.0), sc = 0.6 + 0.4 * c;
             const double wave = g * 26 * (1 + 0.5 * 0.6 * std::sin(phi)) * std::sin(phi + 1.4 * i);
             return kit::glyph_pivot_transform(b, gl, 0, 60 * (1 - c) + wave, sc, sc, 0, 0, 0);
         }},
        {"pendulum hangs 1.2 × size above the baseline", 1, {1, 12, 160, false}, 14, 1, 0, 0.5, {},
         [&](const auto& b, const auto& gl, double g, std::size_t i) {
             const double d = 1 - 0.4 * std::fmod(9.0, 30.0) / 30.0;
             return kit::glyph_pivot_transform(b, gl, 0, 0, 1, 1, d * g * 16 * kPi / 180 * std::sin(phi + 0.4 * i),
                                               0, -1.2 * 116);
         }},
        {"typo pop", 2, {1, 7, 180, false}, 14, 1.6, 0, 0.4, {1.05f, 0.03f},
         [&](const auto& b, const auto& gl, double g, std::size_t i) {
             const double u = 9 / 15.0, sc = num::max((1 + 0.08 * (1 - u) * (1 - u)) * (1 + (g - 1)), 0.01);
             // Below its full size a letter after the first grows from its
             // ink's left edge, by the letter before it.
             const double from = sc < 1 && i > 0 ? kit::glyph_ink({}, gl)->x0 - (gl.x + gl.advance / 2) : 0;
             return kit::glyph_pivot_transform(b, gl, 0, 0, sc, sc, 0, from, 0);
         }},
        {"orbit in: spun by 0.8 of its spring, shown near its place", 4, {1, 16, 150, false}, 16, 1.2, 0.6, 1.0, {},
         [&](const auto& b, const auto& gl, double g, std::size_t i) {
             const double th = std::fmod(i * 2.399963, 2 * kPi), r = num::max(1 - g, 0.0) * 220;
             const double sc = g < 0 ? 0.3 : g > 1 ? 1 : 0.3 + 0.7 * g;
             return kit::glyph_pivot_transform(b, gl, r * std::cos(th), r * std::sin(th), sc, sc,
                                               (1 - ramp(g, 0, 0.8)) * 2 * 2 * kPi + 0.05 * std::sin(phi + 0.3 * i),
                                               0, 0);
         },
         [&](double g, std::size_t i) {
             const double turn = std::fabs((1 - ramp(g, 0, 0.8)) * 2 * 2 * kPi + 0.05 * std::sin(phi + 0.3 * i));
             return num::max(1 - g, 0.0) * 220 + 0.5 * 116 * num::max(turn - 0.25, 0.0);
         }},
        {"stagger rise", 5, {1, 18, 130, false}, 18, 2, 0, 0.8, {1.1f, 0.01f},
         [&](const auto& b, const auto& gl, double g, std::size_t i) {
             return kit::glyph_pivot_transform(
                 b, gl, 0, 50 * (1 - num::clamp(g, 0.0, 1.0)) + g * 6 * std::sin(phi / 2 + 0.5 * i), 1, 1, 0, 0, 0);
         }},
        {"cascade drop: falls, then bounces up half an em at most", 8, {1, 8, 200, false}, 20, 1.8, -0.2, 0.2, {},
         [&](const auto& b, const auto& gl, double g, std::size_t i) {
             const bool landed = 9 - 1.8 * i >= landing;
             return kit::glyph_pivot_transform(b, gl, 0, landed ? -std::fabs(1 - g) * 0.5 * 116 : -(1 - g) * 320, 1,
                                               1, 0, 0, 0);
         },
         [&](double g, std::size_t i) {
             return 9 - 1.8 * i >= landing ? std::fabs(1 - g) * 0.5 * 116 : (1 - g) * 320;
         },
         true},
        {"spin in: turned by 0.7 of its spring, shown once turned", 9, {1, 15, 150, false}, 16, 1.5, 0.4, 1.0, {},
         [&](const auto& b, const auto& gl, double g, std::size_t i) {
             const double sc = g < 0 ? 0.2 : g > 1 ? 1 : 0.2 + 0.8 * g;
             return kit::glyph_pivot_transform(
                 b, gl, 0, 0, sc, sc, (1 - ramp(g, 0, 0.7)) * 2 * kPi + g * 8 * kPi / 180 * std::sin(phi + 0.4 * i),
                 0, 0);
         },
         [](double, std::size_t) { return 0.0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = line(c.member, "ABCDEFGH", 9);
        const auto b = block(l, c.look);
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = glyph_runs(draw(c.member, l));
        struct Want {
            std::size_t glyph;
            double opacity;
            Affine transform;
        };
        std::vector<Want> wants;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const double g = anim::spring(c.spring, 9 - c.stagger * i, 30, c.frames);
            double opacity = num::clamp(ramp(g, c.lo, c.hi), 0.0, 1.0);
            if (c.seen_flying && !(9 - c.stagger * i > 0)) continue;  // not before its turn
            // Shown whole up to an eighth of an em off, at half a quarter em off, not at all from 3/8;
            // or, seen flying, at kFlightOpacity from 3/8.
            if (c.off_place)
                opacity = num::min(opacity, c.seen_flying ? kit::seen_in_flight(c.off_place(g, i) / 116, 0.25)
                                                          : num::clamp(1.5 - c.off_place(g, i) / (0.25 * 116), 0.0, 1.0));
            if (!(opacity > 0)) continue;
            wants.push_back({i, opacity, c.transform(b, glyphs[i], g, i)});
        }
        // Letters still faint are drawn beneath those that are read.
        if (c.off_place)
            std::stable_partition(wants.begin(), wants.end(), [](const Want& w) { return w.opacity < 0.5; });
        ASSERT_EQ(runs.size(), wants.size());
        for (std::size_t r = 0; r < wants.size(); ++r) {
            const Want& w = wants[r];
            EXPECT_EQ(runs[r].glyphs[0].id, glyphs[w.glyph].glyph_id);
            EXPECT_EQ(std::get<scene::Color>(runs[r].brush),
                      scene::Color::rgb8(0xf8, 0xfa, 0xfc).with_alpha(kit::quantize_opacity(w.opacity)));
            const Affine& want = w.transform;
            for (auto [got, exp] : {std::pair{runs[r].transform.a, want.a}, {runs[r].transform.b, want.b},
                                    {runs[r].transform.c, want.c}, {runs[r].transform.d, want.d},
                                    {runs[r].transform.e, want.e}, {runs[r].transform.f, want.f}})
                EXPECT_NEAR(got, exp, 1e-9) << "glyph " << w.glyph;
        }
        EXPECT_GT(wants.size(), 0u);
    }
}

// OrbitIn: glyph i comes in from the direction fmod(i × 2.399963, 2π),
// read on the first frame the letters show near their places.
TEST_F(KineticDraw, OrbitDirections) {
    auto l = line(4, "ABCD", 2);
    l.config["stagger"] = 0;
    l.config["spin"] = 0;
    while (glyph_runs(draw(4, l)).size() < 4 && l.frame_in_line < 30) ++l.frame_in_line;
    const auto runs = glyph_runs(draw(4, l));
    ASSERT_EQ(runs.size(), 4u);
    auto rest = l;
    rest.config["radius"] = 0;
    const auto still = glyph_runs(draw(4, rest));
    const double want[] = {0, 137.5, 275 - 360, 52.5};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto a = runs[i].transform.apply({0, 0}), b = still[i].transform.apply({0, 0});
        EXPECT_GT(std::hypot(a.x - b.x, a.y - b.y), 1) << i;
        EXPECT_NEAR(std::atan2(a.y - b.y, a.x - b.x) * 180 / kPi, want[i], 0.05) << i;
    }
}

TEST_F(KineticDraw, QuietSettingsLeaveGlyphsInPlace) {
    // TypoPop without overshoot and breathe only fades; StaggerRise without rise and float likewise.
    for (auto [member, keys, look] :
         {std::tuple{std::size_t{2}, std::vector<const char*>{"overshoot", "breathe"}, kit::LineLook{1.05f, 0.03f}},
          std::tuple{std::size_t{5}, std::vector<const char*>{"rise", "float"}, kit::LineLook{1.1f, 0.01f}},
          std::tuple{std::size_t{7}, std::vector<const char*>{"jitter"}, kit::LineLook{}}}) {
        SCOPED_TRACE(member);
        auto l = line(member, "Calm", 8);
        for (const char* k : keys) l.config[k] = 0;
        const auto b = block(l, look);
        const auto glyphs = text::placed_glyphs(b.layout);
        const auto runs = glyph_runs(draw(member, l));
        ASSERT_FALSE(runs.empty());
        for (std::size_t i = 0; i < runs.size(); ++i)
            EXPECT_EQ(runs[i].transform, kit::glyph_pivot_transform(b, glyphs[i], 0, 0, 1, 1, 0, 0, 0)) << i;
    }
}

TEST_F(KineticDraw, ShiverSpikesOnTheBeat) {
    auto l = line(7, "AB", 30);  // on the third beat: the envelope is 1
    const auto b = block(l);
    const auto glyphs = text::placed_glyphs(b.layout);
    const auto runs = glyph_runs(draw(7, l));
    ASSERT_EQ(runs.size(), 2u);
    const double opacity = kit::entrance(l.ctx());
    for (std::size_t i = 0; i < 2; ++i) {
        const double amp = 12;  // 6 × (1 + 1 × (2 − 1))
        const Affine want = kit::glyph_pivot_transform(b, glyphs[i], amp * std::sin(2.3 * 30 + 12.9 * i),
                                                       amp * std::cos(3.1 * 30 + 7.7 * i), 1, 1,
                                                       0.04 * amp * std::sin(1.7 * 30 + i) / 6, 0, 0);
        for (auto [got, exp] : {std::pair{runs[i].transform.a, want.a}, {runs[i].transform.b, want.b},
                                {runs[i].transform.e, want.e}, {runs[i].transform.f, want.f}})
            EXPECT_NEAR(got, exp, 1e-9);
        EXPECT_LE(std::fabs(std::atan2(runs[i].transform.b, runs[i].transform.a)), 0.08);
        EXPECT_EQ(std::get<scene::Color>(runs[i].brush).a, kit::quantize_opacity(num::min(opacity, 1.0)));
    }
}

TEST_F(KineticDraw, HeartbeatThumpsAndFlashesAboutTheCentre) {
    struct Case {
        std::uint32_t frame;
        double fpb, flash;
    };
    // On the beat (u = 0), at the second thump (u = 0.28 of a 25-frame beat = frame 57),
    // between beats, and without flash.
    const Case cases[] = {{30, 15, 0.5}, {57, 25, 0.5}, {40, 15, 0.5}, {30, 15, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        auto l = line(6, "Love", c.frame);
        l.frames_per_beat = static_cast<float>(c.fpb);
        l.config["flash"] = c.flash;
        const double u = std::fmod(c.frame, c.fpb) / c.fpb;
        double second = std::fmod(u - 0.28, 1.0);
        if (second < 0) second += 1;
        const double p1 = std::pow(1 - u, 6), p2 = std::pow(1 - second, 6);
        const double scale = 1 + 0.14 * (p1 + 0.6 * p2);
        const double m = num::clamp((p1 + p2) * c.flash, 0.0, 1.0);
        const auto runs = glyph_runs(draw(6, l));
        ASSERT_EQ(runs.size(), 4u);
        const scene::Color colour = kit::mix_rgb({0xf8, 0xfa, 0xfc}, {0xef, 0x44, 0x44}, m);
        for (const auto& r : runs) {
            EXPECT_DOUBLE_EQ(r.transform.a, scale);
            EXPECT_DOUBLE_EQ(r.transform.d, scale);
            const auto brush = std::get<scene::Color>(r.brush);
            EXPECT_EQ(brush.with_alpha(1), colour);
        }
        if (c.flash == 0) {
            EXPECT_EQ(std::get<scene::Color>(runs[0].brush).with_alpha(1), scene::Color::rgb8(0xf8, 0xfa, 0xfc));
        }
        // The frame centre stays fixed: the glyphs spread from it.
        const auto b = block(l);
        const auto glyphs = text::placed_glyphs(b.layout);
        const scene::Point pen{b.x + glyphs[0].x, b.y + glyphs[0].y};
        const auto at = runs[0].transform.apply({0, 0});
        EXPECT_NEAR(at.x - 960, scale * (pen.x - 960), 1e-9);
        EXPECT_NEAR(at.y - 540, scale * (pen.y - 540), 1e-9);
    }
}

TEST_F(KineticDraw, JellyWobbleSquashesAboutTheCentreLine) {
    auto l = line(3, "Jelly", 34);
    l.frames_per_beat = 16;  // u = 2 / 16 = 0.125
    const auto runs = glyph_runs(draw(3, l));
    ASSERT_EQ(runs.size(), 5u);
    const double w = std::sin(4 * kPi * 0.125) * std::exp(-4 * 0.125);
    EXPECT_NEAR(w, 0.607, 0.001);
    const auto b = block(l);
    const auto glyphs = text::placed_glyphs(b.layout);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(runs[i].transform.a, 1.109, 0.001);
        EXPECT_NEAR(runs[i].transform.d, 0.891, 0.001);
        // The point of the frame's centre line on the glyph's baseline does not move.
        const double px = b.x + glyphs[i].x, py = b.y + glyphs[i].y;
        const auto fixed = runs[i].transform.apply({960 - px, 0});
        EXPECT_NEAR(fixed.x, 960, 1e-9);
        EXPECT_NEAR(fixed.y, py, 1e-9);
    }
}

// The members whose letters move, alone or as one line, read on every frame
// of a line that fills the frame and of one long word: no letter shown at
// half opacity or more leaves the safe area (Wave Letters' rise into place
// included, and Orbit In's and Cascade Drop's letters as they come to show
// near their places).
TEST(KineticEveryFrame, ShownLettersStayInsideTheSafeArea) {
    text::FontCtx fonts;
    for (const char* id : {"k-wave-letters", "k-pendulum", "k-typo-pop", "k-stagger-rise", "k-shiver", "k-spin-in",
                           "k-jelly-wobble", "k-heartbeat", "k-orbit-in", "k-cascade-drop"})
        for (const std::string& text : {template_test::frame_filling_line(), template_test::long_word()})
            template_test::expect_inside_safe_area_every_frame(fonts, id, 45, text);
}

// The pieces the pack's letters move in (moving_pieces.h): a letter with its
// marks, or in a script that joins its letters, each word of a row whole,
// led by its glyph read first.
TEST(MovingPieces, ScriptsThatJoinTheirLetters) {
    struct Case {
        const char* text;
        bool joins;
    };
    const Case cases[] = {
        {"يَا حَبِيبِي", true},      // Arabic
        {"मेरे सपने", true},        // Devanagari: letters hang from one headline
        {"আমি তোমাকে", true},       // Bengali
        {"ਸਤ ਸ੍ਰੀ ਅਕਾਲ", true},      // Gurmukhi
        {"ﻻ", true},                // an Arabic presentation form
        {"Hello, world", false},
        {"ฉันรักเธอ", false},        // Thai: marks ride their letters, letters stand alone
        {"אני אוהב", false},        // Hebrew
        {"夜空", false},
        {"Ты — моё небо", false},
        {"", false},
        {"\xd8", false},            // a sequence cut short
    };
    for (const Case& c : cases) EXPECT_EQ(kit::joins_letters(c.text), c.joins) << c.text;
}

TEST(MovingPieces, JoinedWordsMoveWholeAboutTheirMiddle) {
    text::FontCtx fonts;
    for (const std::string text : {"يا حبيبي", "AB CD"}) {
        SCOPED_TRACE(text);
        template_test::Line l{fonts, template_test::timed(text, model::LineKind::Verse, 60)};
        const auto block = kit::line_block(l.ctx(), {});
        const auto glyphs = block.layout.glyphs();
        const auto pieces = kit::moving_pieces(text, glyphs);
        ASSERT_EQ(pieces.lead.size(), glyphs.size());
        const auto words = kit::word_spans(glyphs);
        ASSERT_EQ(words.size(), 2u);
        for (const auto& word : words) {
            double x0 = 1e300, x1 = -1e300;
            for (std::size_t i = word.first; i <= word.last; ++i)
                if (!glyphs[i].space) x0 = std::min(x0, glyphs[i].x), x1 = std::max(x1, glyphs[i].x + glyphs[i].advance);
            for (std::size_t i = word.first; i <= word.last; ++i) {
                const auto& g = glyphs[i];
                if (text == "AB CD") {
                    // Latin letters stand alone: each its own piece, about its own middle.
                    EXPECT_EQ(pieces.lead[i], i);
                    EXPECT_EQ(pieces.pivot[i].x, 0);
                    continue;
                }
                // The lead is the word's letter read first, the last on screen.
                std::size_t first_read = word.last;
                while (first_read > word.first && glyphs[first_read].space) --first_read;
                EXPECT_EQ(pieces.lead[i], first_read) << i;
                // Every glyph of the word turns about the same point.
                EXPECT_NEAR(g.x + g.advance / 2 + pieces.pivot[i].x, (x0 + x1) / 2, 1e-9) << i;
                EXPECT_NEAR(g.y + pieces.pivot[i].y, glyphs[word.first].y, 1e-9) << i;
            }
        }
    }
}

// A script that joins its letters stays joined: Wave Letters, Spin In and
// Orbit In move an Arabic or Devanagari word whole, where they move each
// Latin letter on its own. Two glyphs drawn one after the other move as one
// piece when they share a turn and scale and the step between them runs
// along their common baseline; a line of two joined words parts at most
// once, between its words, on every frame.
TEST(KineticWords, JoinedScriptsMoveWholeWords) {
    text::FontCtx fonts;
    struct Case {
        const char* text;
        bool joined;
    };
    const Case cases[] = {{"يا حبيبي", true}, {"मेरे सपने", true}, {"WAVE ON", false}};
    for (const char* id : {"k-wave-letters", "k-spin-in", "k-orbit-in"})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(id) + " " + c.text);
            const auto t = component::template_by_id(id);
            ASSERT_TRUE(t);
            Line l{fonts, timed(c.text, LineKind::Verse, 60)};
            l.config = t->schema().default_config();
            l.line_frames = 60;
            int most_parts = 0;  // the most places a frame's glyphs part at
            for (std::uint32_t f = 0; f < 45; ++f) {
                l.frame_in_line = f;
                scene::Scene s;
                t->draw_line(s, l.ctx());
                const auto runs = glyph_runs(s);
                int parts = 0;
                for (std::size_t r = 1; r < runs.size(); ++r) {
                    const Affine& a = runs[r - 1].transform;
                    const Affine& b = runs[r].transform;
                    const bool turned_alike = std::fabs(a.a - b.a) < 1e-9 && std::fabs(a.b - b.b) < 1e-9 &&
                                              std::fabs(a.c - b.c) < 1e-9 && std::fabs(a.d - b.d) < 1e-9;
                    const bool along = std::fabs((b.f - a.f) * a.a - (b.e - a.e) * a.b) < 1e-6;
                    parts += !(turned_alike && along);
                }
                most_parts = std::max(most_parts, parts);
            }
            if (c.joined)
                EXPECT_LE(most_parts, 1);
            else
                EXPECT_GT(most_parts, 1);
        }
}

// The words of a frame's shown inks, each word's glyphs ending at `ends`
// and the last word running to the last glyph: each along the row.
std::vector<template_test::WordInk> words_along(const std::vector<template_test::Quad>& inks,
                                                std::span<const std::size_t> ends) {
    std::vector<template_test::WordInk> out;
    for (std::size_t w = 0, from = 0; w <= ends.size(); ++w) {
        const std::size_t to = w < ends.size() ? ends[w] + 1 : inks.size();
        std::vector<std::pair<double, double>> spans;
        for (std::size_t i = from; i < to && i < inks.size(); ++i) {
            double x0 = INFINITY, x1 = -INFINITY;
            for (const auto& p : inks[i]) x0 = num::min(x0, p.x), x1 = num::max(x1, p.x);
            spans.emplace_back(x0, x1);
        }
        if (const auto ink = template_test::word_ink(std::move(spans))) out.push_back(*ink);
        from = to;
    }
    return out;
}

// Pendulum's letters swing out of step, so the letters on either side of a
// gap could swing towards each other: on every frame each gap between words
// (word_gaps.h) stays at least half as wide as at rest and wider than any
// hole inside the words either side, so that two words never read as one.
TEST(KineticWords, PendulumKeepsTheWordsApart) {
    text::FontCtx fonts;
    const auto t = component::template_by_id("k-pendulum");
    ASSERT_TRUE(t);
    const std::string text = "TIDES TURN OVER SILVER WATER";
    // Inked glyphs that end a word, counted from 0: the gap follows each
    // (TIDES 0-4, TURN 5-8, OVER 9-12, SILVER 13-18, WATER 19-23).
    const std::size_t ends[] = {4, 8, 12, 18};
    for (const double swing : {16.0, 30.0}) {
        SCOPED_TRACE(swing);
        Line l{fonts, timed(text, LineKind::Verse, 120)};
        l.config = t->schema().default_config();
        l.config["swing"] = 0;
        l.line_frames = 120;
        l.frame_in_line = 100;
        scene::Scene still;
        t->draw_line(still, l.ctx());
        const auto rest_inks = template_test::shown_inks(still);
        l.config["swing"] = swing;
        ASSERT_EQ(rest_inks.size(), ends[std::size(ends) - 1] + 6) << "the words' letters as counted";
        const auto rest = words_along(rest_inks, ends);
        ASSERT_EQ(rest.size(), std::size(ends) + 1);
        double narrowest = INFINITY, least_lead = INFINITY;
        int read = 0;
        for (std::uint32_t f = 0; f < l.line_frames; ++f) {
            l.frame_in_line = f;
            scene::Scene s;
            t->draw_line(s, l.ctx());
            const auto inks = template_test::shown_inks(s);
            if (inks.size() != rest_inks.size()) continue;  // not every letter shown yet, or fading out
            ++read;
            const auto words = words_along(inks, ends);
            for (std::size_t w = 1; w < words.size(); ++w) {
                narrowest = num::min(narrowest, template_test::gap_between(words[w - 1], words[w]) /
                                                    template_test::gap_between(rest[w - 1], rest[w]));
                least_lead = num::min(least_lead, template_test::lead_over_holes(words[w - 1], words[w]));
            }
        }
        EXPECT_GT(read, 10) << "frames that show every letter";
        EXPECT_GE(narrowest, template_test::kGapKept);
        EXPECT_GT(least_lead, 0);
    }
}

// The room across the frame between the inks of a glyph and the glyph after it.
double across(const template_test::Quad& a, const template_test::Quad& b) {
    double a1 = -INFINITY, b0 = INFINITY;
    for (const auto& p : a) a1 = num::max(a1, p.x);
    for (const auto& p : b) b0 = num::min(b0, p.x);
    return b0 - a1;
}

// Shiver's tremble and Pendulum's swing never run two words together while
// the line fades out either: a reader still reads its faint letters, so on every frame of the
// exit each gap between words keeps the band a restless motion holds it in
// (kit::kRestlessGaps: 0.7 of its width at rest), well over half of it.
TEST(KineticWords, FadingLettersKeepTheWordsApart) {
    constexpr double kKeptWhileFading = 0.6;
    text::FontCtx fonts;
    struct Case {
        const char* id;
        const char* rest;  // the member's motion settings at rest
        float frames_per_beat;
        const char* text;
        std::vector<std::size_t> ends;  // the inked glyphs that end a word
    };
    const Case cases[] = {
        {"k-shiver", R"({"jitter": 0})", 9, "TIDES TURN OVER SILVER WATER", {4, 8, 12, 18}},
        {"k-shiver", R"({"jitter": 0})", 15, "TIDES TURN OVER SILVER WATER", {4, 8, 12, 18}},
        {"k-pendulum", R"({"swing": 0})", 10, "STAY WITH ME TONIGHT", {3, 7, 9}},
        {"k-pendulum", R"({"swing": 0})", 20, "STAY WITH ME TONIGHT", {3, 7, 9}},
        {"k-pendulum", R"({"swing": 0})", 10, "TIDES TURN OVER SILVER WATER", {4, 8, 12, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " '" + c.text + "' at " + std::to_string(c.frames_per_beat) + " frames a beat");
        const auto t = component::template_by_id(c.id);
        ASSERT_TRUE(t);
        Line l{fonts, timed(c.text, LineKind::Verse, 240)};
        l.line_frames = 240;
        l.frames_per_beat = c.frames_per_beat;
        double narrowest = INFINITY;
        int read = 0;
        for (std::uint32_t f = 200; f < l.line_frames; ++f) {
            l.frame_in_line = f;
            l.config = t->schema().default_config();
            l.config.update(nlohmann::json::parse(c.rest));
            scene::Scene still, moving;
            t->draw_line(still, l.ctx());
            l.config = t->schema().default_config();
            t->draw_line(moving, l.ctx());
            // Every letter drawn, however faint.
            const auto rest = template_test::shown_inks(still, 1e-6), inks = template_test::shown_inks(moving, 1e-6);
            if (inks.size() != rest.size() || inks.size() <= c.ends.back() + 1) continue;
            ++read;
            for (const std::size_t e : c.ends)
                narrowest = num::min(narrowest, across(inks[e], inks[e + 1]) / across(rest[e], rest[e + 1]));
        }
        EXPECT_GT(read, 20) << "frames of the exit read";
        EXPECT_GT(narrowest, kKeptWhileFading);
    }
}

// Each word's ink along the row from `inks` (drawing order, the line's
// inked glyphs from its first, `per_word` of them to a word), as far as they
// are drawn, and the band it takes down the frame.
struct DrawnWord {
    template_test::WordInk ink;
    double y0, y1;
};
std::vector<std::optional<DrawnWord>> drawn_words(const std::vector<template_test::Quad>& inks,
                                                  const std::vector<std::size_t>& per_word) {
    std::vector<std::optional<DrawnWord>> out;
    for (std::size_t w = 0, at = 0; w < per_word.size(); at += per_word[w], ++w) {
        std::vector<std::pair<double, double>> spans;
        double y0 = INFINITY, y1 = -INFINITY;
        for (std::size_t i = at; i < at + per_word[w] && i < inks.size(); ++i) {
            double x0 = INFINITY, x1 = -INFINITY;
            for (const auto& p : inks[i]) x0 = num::min(x0, p.x), x1 = num::max(x1, p.x), y0 = num::min(y0, p.y), y1 = num::max(y1, p.y);
            spans.emplace_back(x0, x1);
        }
        const auto ink = template_test::word_ink(std::move(spans));
        out.push_back(ink ? std::optional(DrawnWord{*ink, y0, y1}) : std::nullopt);
    }
    return out;
}

// A letter coming in is seen long before it is read, small and faint: on
// every frame of the entrance, read on every glyph drawn at a tenth of full
// strength or more, each gap between two words of a row stays wider than
// any hole inside either (a piece still small leaves one about it, and one
// as wide as a Tamil syllable opened a hole wider than the gap before it).
TEST(KineticWords, LettersComingInOpenNoHoleWiderThanAGap) {
    constexpr double kSeen = 0.1;
    text::FontCtx fonts;
    struct Case {
        const char* id;
        const char* text;
        std::uint32_t width, height, frames;
        float frames_per_beat;
    };
    const char* tamil = "நான் உன்னை காதலிக்கிறேன் என்றென்றும்";
    const Case cases[] = {
        {"k-wave-letters", tamil, 1080, 1080, 135, 30},
        {"letter-dance", tamil, 1080, 1920, 60, 24},
        {"letter-dance", "Ich bin ein Nachtschwärmer, ein Weltverbesserungsvorschlagsschreiber", 1920, 1080, 105, 18.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " '" + c.text + "' " + std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto t = component::template_by_id(c.id);
        ASSERT_TRUE(t);
        Line l{fonts, timed(c.text, LineKind::Verse, c.frames)};
        l.config = t->schema().default_config();
        l.line_frames = c.frames;
        l.frames_per_beat = c.frames_per_beat;
        l.width = c.width;
        l.height = c.height;
        const auto per_word = template_test::inked_per_word(l);
        std::size_t letters = 0;
        for (const auto n : per_word) letters += n;
        // The rows: words whose bands meet on the line shown whole.
        l.frame_in_line = c.frames / 2;
        scene::Scene whole;
        t->draw_line(whole, l.ctx());
        const auto rest_inks = template_test::shown_inks(whole, kSeen);
        ASSERT_EQ(rest_inks.size(), letters);
        const auto rest = drawn_words(rest_inks, per_word);
        double least_lead = INFINITY;
        int read = 0;
        for (std::uint32_t f = 0; f < c.frames / 3; ++f) {
            l.frame_in_line = f;
            scene::Scene s;
            t->draw_line(s, l.ctx());
            const auto words = drawn_words(template_test::shown_inks(s, kSeen), per_word);
            for (std::size_t w = 1; w < words.size(); ++w) {
                const bool one_row = rest[w - 1]->y0 < rest[w]->y1 && rest[w]->y0 < rest[w - 1]->y1;
                if (!words[w - 1] || !words[w] || !one_row) continue;
                ++read;
                least_lead = num::min(least_lead, template_test::lead_over_holes(words[w - 1]->ink, words[w]->ink));
            }
        }
        EXPECT_GT(read, 10) << "gaps read between words coming in";
        EXPECT_GT(least_lead, 0);
    }
}

// Orbit In's letters show faintly as they close on their places, Spin In's
// while still small: read as the readability check reads every frame (each
// glyph by its place at rest, seen at a tenth of full strength), no gap
// between words closes or is outdone by a hole inside a word as they come
// in. Cascade Drop's mark typed after a space falls with the letter it lies
// on, as every mark does.
TEST(KineticWords, LettersSeenComingInKeepTheirWordsAndMarks) {
    text::FontCtx fonts;
    Line orbit = template_test::member_line(fonts, "k-orbit-in", "Stay with me tonight", 0, 240);
    orbit.frames_per_beat = 10;
    Line spin = template_test::member_line(fonts, "k-spin-in", "Ты — моё небо, моя весна", 0, 75, LineKind::Chorus);
    spin.frames_per_beat = 24;
    spin.width = 1080, spin.height = 1920;
    Line cascade = template_test::member_line(fonts, "k-cascade-drop", "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind", 0, 105,
                                              LineKind::Chorus);
    cascade.width = cascade.height = 1080;
    for (auto member : {std::tuple{"k-orbit-in", orbit, true}, std::tuple{"k-spin-in", spin, true},
                        std::tuple{"k-cascade-drop", cascade, false}}) {
        // Named, not bound: a lambda may not capture a structured binding.
        const char* id = std::get<0>(member);
        Line& l = std::get<1>(member);
        const bool words = std::get<2>(member);
        SCOPED_TRACE(std::string(id) + " '" + l.line.text + "'");
        const auto reading = [&](std::uint32_t f) {
            l.frame_in_line = f;
            return component::testing::ink::read(template_test::draw_member(id, l));
        };
        const template_test::RestRows rest(reading(l.line_frames * 2 / 3), 0.9, 0.5);
        const template_test::ReadingUnits units(rest, template_test::line_facts(fonts, l.line.text), 0.9);
        ASSERT_TRUE(units.has_words());
        for (std::uint32_t f = 0; f < l.line_frames / 2; ++f) {
            const auto drawn = reading(f);
            const auto now = units.placed(drawn);
            if (words) EXPECT_EQ(units.words_run_together(now), 0) << "frame " << f;
            EXPECT_EQ(units.units_apart(now), 0) << "frame " << f;
        }
    }
}

// Shiver trembles and Pendulum swings each letter on its own: a Hindi
// word trembles and swings whole, its vowel signs on their letters.
TEST(KineticWords, HindiWordsTrembleAndSwingWhole) {
    text::FontCtx fonts;
    template_test::expect_words_whole(fonts, "k-shiver", R"({"jitter": 0})");
    template_test::expect_words_whole(fonts, "k-pendulum", R"({"swing": 0})");
}

}  // namespace

// The members whose letters swing, tremble or spin on their own keep a long line's words apart on every frame, in every frame shape:
// each gap between words stays at least half as wide as at rest and wider
// than any gap inside a word.
TEST(KineticWords, LettersMovingAloneKeepTheWordsApart) {
    text::FontCtx fonts;
    struct Case {
        const char* id;
        const char* rest;  // the member's motion settings at rest
    };
    const Case cases[] = {
        {"k-pendulum", R"({"swing": 0})"},
        {"k-shiver", R"({"jitter": 0})"},
        {"k-spin-in", R"({"turns": 0, "tilt": 0})"},
    };
    for (const Case& c : cases) template_test::expect_words_held(fonts, c.id, c.rest);
}

// Every member that moves its letters one by one moves a Hindi word whole:
// no vowel sign leaves its letter and no word falls apart into syllables.
TEST(KineticWords, HindiWordsMoveWholeInEveryMember) {
    text::FontCtx fonts;
    struct Case {
        const char* id;
        const char* rest;
    };
    const Case cases[] = {
        {"k-typo-pop", R"({"overshoot": 0, "breathe": 0})"},
        {"k-stagger-rise", R"({"rise": 0, "float": 0})"},
        {"k-spin-in", R"({"turns": 0, "tilt": 0})"},
        {"k-wave-letters", R"({"amplitude": 0})"},
    };
    for (const Case& c : cases) template_test::expect_words_whole(fonts, c.id, c.rest);
}


// Cascade Drop's letters land on their places and bounce back up off them:
// a letter whose stagger set its landing between two frames was drawn past
// its place by the spring's overshoot times the drop height (a whole Arabic
// word some 80 pixels under its row on a quick chorus). On no frame is a
// glyph drawn lower than it rests (by more than a pixel: the rest frame
// may catch a letter still settling).
TEST(KineticFalls, CascadeDropNeverDrawsALetterThroughItsPlace) {
    text::FontCtx fonts;
    Line l = template_test::member_line(fonts, "k-cascade-drop", "يَا حَبِيبِي تَعَالَ إِلَى جَانِبِي اللَّيْلَة", 0, 36,
                                        LineKind::Chorus);
    l.frames_per_beat = 18.75f;  // 96 bpm
    // Each glyph by its font, id and place across (the fall moves it down only): its baseline.
    using Key = std::tuple<std::uint64_t, std::uint32_t, long>;
    const auto baselines = [&](std::uint32_t frame) {
        l.frame_in_line = frame;
        std::map<Key, double> out;
        for (const auto& run : template_test::commands_of<scene::DrawGlyphs>(template_test::draw_member("k-cascade-drop", l)))
            for (const auto& g : run.run.glyphs) {
                const scene::Point at = run.run.transform.apply({g.x, g.y});
                out[{run.run.font.id, g.id, std::lround(at.x * 100)}] = at.y;
            }
        return out;
    };
    const auto rest = baselines(component::templates::kit::rest_frame(36));
    ASSERT_FALSE(rest.empty());
    for (std::uint32_t f = 0; f < 36; ++f)
        for (const auto& [key, y] : baselines(f)) {
            const auto place = rest.find(key);
            ASSERT_NE(place, rest.end()) << "frame " << f;
            EXPECT_LE(y, place->second + 1) << "frame " << f << ", glyph " << std::get<1>(key);
        }
}

// A comma set beside a time in a right-to-left line ("22:30," stands as
// ",22:30", the next word past the comma) lies low beside the digit and the
// next word's last letter rather than under them: it comes in at its own
// turn, after the time, and the time's first digit before the rest of it.
TEST(KineticFalls, ACommaBesideATimeInARightToLeftLineComesInAtItsTurn) {
    text::FontCtx fonts;
    for (const char* id : {"k-cascade-drop", "k-stagger-rise", "k-orbit-in"})
        for (const std::uint32_t width : {1920u, 1080u}) {
            SCOPED_TRACE(std::string(id) + " " + std::to_string(width));
            const auto t = component::template_by_id(id);
            ASSERT_TRUE(t);
            Line l = template_test::member_line(fonts, id, "שיר מספר 3 בשעה 22:30, forever", 0, 90, LineKind::Chorus);
            l.width = width;
            const auto out_of_order =
                template_test::first_out_of_order(*t, l, component::templates::kit::rest_frame(90), 60);
            EXPECT_FALSE(out_of_order.has_value()) << "frame " << out_of_order.value_or(0);
        }
}
