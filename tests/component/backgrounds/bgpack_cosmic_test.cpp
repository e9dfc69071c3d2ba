// The cosmic pack: its manifest and the edge cases of its draws on the
// recorded scene.
#include "component/backgrounds/bgpack_cosmic.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace cosmic = component::backgrounds::bgpack_cosmic;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Holds the cosmic pack to literal values. The slider minimums written here matter to EdgeCases
// too: several of its cases go below them on purpose to reach the limits inside the draws.
TEST(CosmicPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // Shared by Pulsar and Supernova Bloom; a tag meant for one of them needs its own list.
    const T blast = {"mood:epic", "mood:aggressive", "energy:high", "format:music", "topic:space"};
    // Shared by Ringed Planet and Constellation Lines, both also tagged for podcasts.
    const T serene = {"mood:calm", "mood:elegant", "energy:low", "format:music", "format:podcast", "topic:space"};
    // Numeric settings read key, label, group, default, minimum, maximum, step. In "tilt|Ring
    // tilt|Style|0.62|0.1|1|0.02" the minimum 0.1 is also the floor the draw applies, as it is for
    // ringLife (1), beatsPerRing and beatsPerComet (0.5). The meteor angle differs: its slider
    // begins at 0.2, yet the draw accepts 0.
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-cos-wormhole", "Wormhole Tunnel",
         "Concentric rings receding into an infinite tunnel that lurches forward on every beat. Hypnotic cosmic "
         "travel.",
         "Cosmic", "#22d3ee", {"mood:mysterious", "mood:epic", "energy:mid", "format:music", "topic:space"}, 0.6,
         "ringA|Ring inner|#22d3ee\nringB|Ring outer|#7c3aed\ncoreColor|Throat glow|#f0abfc\nbgColor|Void|#01010a\n"
         "twist|Twist|Motion|0.4|0|1|0.05\nbeatsPerRing|Beats / ring|Motion|2|0.5|8|0.5"},
        {"bg-cos-pulsar", "Pulsar",
         "A blazing neutron star firing expanding shock rings of light on every beat. Tight, percussive cosmic energy.",
         "Cosmic", "#a5f3fc", blast, 0.7,
         "starColor|Star core|#ffffff\nringColor|Shock ring|#a5f3fc\nbeamColor|Beams|#60a5fa\nbgColor|Void|#020310\n"
         "ringLife|Beats / ring|Motion|2|1|6|0.5\nbeams|Beam length|Style|0.5|0|1|0.05"},
        {"bg-cos-ringed-planet", "Ringed Planet",
         "A serene gas giant with tilted rings, turning slowly while its atmosphere glows on the beat. Majestic and "
         "calm.",
         "Cosmic", "#fbbf24", serene, 0.5,
         "planetA|Planet light|#fde68a\nplanetB|Planet dark|#b45309\nringColor|Rings|#fcd34d\n"
         "glowColor|Atmosphere|#fbbf24\nbgColor|Void|#03030f\ntilt|Ring tilt|Style|0.62|0.1|1|0.02\n"
         "beatsPerTurn|Beats / turn|Motion|64|8|160|1"},
        {"bg-cos-comets", "Comet Streaks",
         "Comets sweeping across deep space with glowing tails, a fresh one launching on every few beats. Dynamic and "
         "bright.",
         "Cosmic", "#67e8f9", {"mood:epic", "mood:dreamy", "energy:mid", "format:music", "topic:space"}, 0.7,
         "headColor|Comet head|#ffffff\ntailColor|Tail|#67e8f9\ntail2Color|Tail tint|#818cf8\nbgColor|Void|#02030e\n"
         "beatsPerComet|Beats / comet|Motion|2|0.5|8|0.5\ntailLen|Tail length|Style|0.6|0.1|1|0.05"},
        {"bg-cos-twin-galaxy", "Twin-Arm Galaxy",
         "Two brilliant logarithmic spiral arms sweeping around a flaring core, rotating in lock with the beat. Bold "
         "and graphic.",
         "Cosmic", "#f472b6", {"mood:epic", "mood:mysterious", "energy:mid", "format:music", "topic:space"}, 0.6,
         "armColor|Arms|#bae6fd\narmTint|Arm tint|#f472b6\ncoreHot|Core hot|#fff7ed\ncoreWarm|Core warm|#fb923c\n"
         "bgColor|Void|#01010c\nbeatsPerTurn|Beats / turn|Motion|40|8|128|1\nwinding|Arm winding|Style|0.5|0.2|1.2|0.05"},
        {"bg-cos-constellation", "Constellation Lines",
         "A field of stars wired together by faint lines that light up in sequence on the beat. Elegant and minimal.",
         "Cosmic", "#c4b5fd", serene, 0.7,
         "starColor|Stars|#ffffff\nlineColor|Lines|#c4b5fd\nlitColor|Lit pulse|#67e8f9\nbgColor|Void|#05061a\n"
         "density|Link reach|Style|0.5|0.2|1|0.05"},
        {"bg-cos-meteor-shower", "Meteor Shower",
         "Streaks of light raining diagonally across the night, falling faster the harder the beat hits. Energetic "
         "and atmospheric.",
         "Cosmic", "#fda4af",
         {"mood:epic", "mood:romantic", "energy:high", "format:music", "topic:space", "topic:nature"}, 0.7,
         "meteorColor|Meteor|#ffffff\ntrailColor|Trail|#fda4af\nskyTop|Sky top|#0b1026\nskyBottom|Sky bottom|#020208\n"
         "angle|Fall angle|Style|0.62|0.2|1|0.02\nlength|Streak length|Style|0.6|0.1|1|0.05"},
        {"bg-cos-orbiting-moons", "Orbiting Moons",
         "A glowing planet circled by several moons, each sweeping its orbit in lock with the beat. Playful and "
         "rhythmic.",
         "Cosmic", "#93c5fd", {"mood:playful", "mood:dreamy", "energy:mid", "format:music", "topic:space"}, 0.6,
         "planetColor|Planet|#1e3a8a\nplanetGlow|Planet glow|#3b82f6\nmoonColor|Moons|#e2e8f0\n"
         "orbitColor|Orbit lines|#475569\nbgColor|Void|#01030f\nbeatsPerOrbit|Beats / orbit|Motion|8|2|32|1\n"
         "tilt|Orbit tilt|Style|0.5|0.15|1|0.05"},
        {"bg-cos-supernova", "Supernova Bloom",
         "A dying star that blooms and flashes outward in a burst of rays on every beat. Explosive and dramatic.",
         "Cosmic", "#fbbf24", blast, 0.8,
         "coreColor|Core|#ffffff\nbloomA|Bloom inner|#fde047\nbloomB|Bloom outer|#f97316\nshockColor|Shock tint|#a855f7\n"
         "bgColor|Void|#0a0512\nrays|Ray spread|Style|0.6|0|1|0.05"},
        {"bg-cos-star-nursery", "Star Nursery",
         "Towering glowing gas pillars cradling newborn stars that twinkle and pulse on the beat. Lush and luminous.",
         "Cosmic", "#34d399",
         {"mood:dreamy", "mood:mysterious", "energy:low", "format:music", "format:podcast", "topic:space"}, 0.6,
         "pillarA|Pillar A|#0f766e\npillarB|Pillar B|#7c3aed\nglowColor|Pillar glow|#34d399\n"
         "starColor|Newborn stars|#fef9c3\nbgColor|Deep void|#040118\npillars|Pillar count|Style|3|2|5|1\n"
         "twinkle|Twinkle|Motion|0.6|0|1|0.05"},
    };
    component::testing::expect_manifest(cosmic::members(), expected);
}

// Filled paths stand for the two beam triangles in the pulsar and for the pillars in the nursery,
// one path per pillar. The pillar cases read it directly as a count: 4.9 gives 4, not the 5 that
// rounding would give. A new filled path in either member would shift these numbers.
std::size_t path_fills(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Path>(s); }

// Each case draws one member, mostly with a single setting changed, and either counts recorded
// commands or compares two whole scenes. Comparing scenes proves that a low value acts exactly as
// its floor, without repeating the member's formulas here.
TEST(CosmicPackDraw, EdgeCases) {
    const auto& supernova = component::testing::registered_background("bg-cos-supernova");
    const auto& pulsar = component::testing::registered_background("bg-cos-pulsar");
    const auto& nursery = component::testing::registered_background("bg-cos-star-nursery");
    const auto& planet = component::testing::registered_background("bg-cos-ringed-planet");
    const auto& constellation = component::testing::registered_background("bg-cos-constellation");
    const auto& meteors = component::testing::registered_background("bg-cos-meteor-shower");
    const auto& comets = component::testing::registered_background("bg-cos-comets");
    const auto& wormhole = component::testing::registered_background("bg-cos-wormhole");
    // Returns a configuration the caller owns, so a case can erase a key without touching the
    // registered member.
    const auto defaults = [](const component::Background& bg) { return bg.schema().default_config(); };

    struct Case {
        const char* name;
        // A void callable, as the ASSERT macros inside require. A failed ASSERT ends that case
        // alone.
        std::function<void()> check;
    };
    const Case cases[] = {
        // Frame 0: the shock ring has radius 0 and is not drawn; all 28 rays are.
        {"supernova at frame 0",
         [&] {
             const auto s = draw_background(supernova, defaults(supernova), 0);
             // Stroked circles are the shock ring and stroked lines are the rays, so the shape
             // type is enough to tell them apart.
             EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Circle>(s)), 0u);
             EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Line>(s)), 28u);
             // Frame 5 is a third of the way into a 15-frame beat, by which time the ring has a
             // radius and is drawn once.
             const auto later = draw_background(supernova, defaults(supernova), 5);
             EXPECT_EQ((count_shapes<scene::StrokeCmd, scene::Circle>(later)), 1u);
         }},
        // Beams of length 0 draw no beam layer; the default draws two triangles in a second layer.
        {"pulsar beams 0",
         [&] {
             // One layer remains without beams, so the count of 1 here and 2 below shows that the
             // beams own a layer and that it is not pushed empty.
             EXPECT_EQ(all_of<scene::PushLayer>(draw_background(pulsar, with(pulsar, {{"beams", 0}}), 0)).size(), 1u);
             const auto s = draw_background(pulsar, defaults(pulsar), 0);
             EXPECT_EQ(all_of<scene::PushLayer>(s).size(), 2u);
             EXPECT_EQ(path_fills(s), 2u);
         }},
        // ringLife below 1 behaves as 1.
        {"pulsar ring life",
         [&] {
             // 0.2 lies below the slider's minimum of 1, so it reaches the draw only through a
             // configuration set by hand. Equality of the scenes covers radii, colours and layers
             // together.
             EXPECT_EQ(draw_background(pulsar, with(pulsar, {{"ringLife", 0.2}}), 9),
                       draw_background(pulsar, with(pulsar, {{"ringLife", 1}}), 9));
         }},
        // Pillar counts truncate and clamp to 2..5.
        {"pillars 4.9", [&] { EXPECT_EQ(path_fills(draw_background(nursery, with(nursery, {{"pillars", 4.9}}), 0)), 4u); }},
        {"pillars 1", [&] { EXPECT_EQ(path_fills(draw_background(nursery, with(nursery, {{"pillars", 1}}), 0)), 2u); }},
        {"pillars 9", [&] { EXPECT_EQ(path_fills(draw_background(nursery, with(nursery, {{"pillars", 9}}), 0)), 5u); }},
        // A tilt below 0.1 squashes the ring ellipses to 0.1.
        {"planet tilt",
         [&] {
             // 0.02 is below the floor, so the expected matrix uses 0.1 instead.
             const auto s = draw_background(planet, with(planet, {{"tilt", 0.02}}), 0);
             const auto rings = all_of<scene::StrokeCmd>(s);
             // Five rings are stroked twice: entries 0 to 4 are the back halves and 5 to 9 the
             // front ones. The indices below depend on that order.
             ASSERT_EQ(rings.size(), 10u);
             // The ellipse is squashed first and then turned by −0.35 rad, so the squash shows in
             // d (0.1 × 0.939 = 0.0939) while b keeps the plain −sin 0.35 = −0.343.
             EXPECT_DOUBLE_EQ(rings[0]->transform.d, 0.1 * std::cos(0.35));
             EXPECT_DOUBLE_EQ(rings[0]->transform.b, -std::sin(0.35));
             // The planet's centre lies at 42 % of the width, x = 806.4.
             EXPECT_DOUBLE_EQ(rings[0]->transform.e, 0.42 * 1920);
             // Back rings at width 0.14 R, front ones at 0.6 of it.
             const double R = 0.22 * 1080;
             // The width is the outer radius minus the inner one, about 33.26 pixels. It is
             // spelled out as that subtraction, not as 0.14 R, so that it carries the same
             // rounding; EXPECT_DOUBLE_EQ allows just four units in the last place.
             EXPECT_DOUBLE_EQ(rings[0]->style.width, (1.35 * R + 0.14 * R) - 1.35 * R);
             EXPECT_DOUBLE_EQ(rings[5]->style.width, 0.6 * rings[0]->style.width);
             // Relies on the multiply layer being the first one pushed. A layer added before it
             // would have to move this index.
             EXPECT_EQ(all_of<scene::PushLayer>(s).at(0)->blend, scene::BlendMode(scene::Mix::Multiply));
             EXPECT_EQ(all_of<scene::PushLayer>(s).at(0)->alpha, 0.5f);
         }},
        // Intensity 0 lights nothing: no halos, every star at its plain colour.
        {"constellation unlit",
         [&] {
             // The 46 circles are the stars. A halo would be a further circle, so the exact count
             // also proves that none was drawn.
             const auto s = draw_background(constellation, with(constellation, {{"intensity", 0}}), 0);
             EXPECT_EQ((count_shapes<scene::Fill, scene::Circle>(s)), 46u);
             for (const auto* f : all_of<scene::Fill>(s))
                 if (std::holds_alternative<scene::Circle>(f->shape)) {
                     // Red alone separates the two colours: the default star colour #ffffff has
                     // red 1, while the lit colour #67e8f9 has 103/255, about 0.4.
                     EXPECT_EQ(solid(f->brush)->r, 1.0f);
                 }
             EXPECT_EQ((count_shapes<scene::Fill, scene::Rect>(s)), 3u);  // two base fills and the vignette
         }},
        // Angle 0: meteors fall straight down.
        {"meteors fall straight",
         [&] {
             const auto s = draw_background(meteors, with(meteors, {{"angle", 0}}), 11);
             const auto lines = all_of<scene::StrokeCmd>(s);
             // Without this the loop would pass on a scene with no meteors.
             ASSERT_FALSE(lines.empty());
             for (const auto* l : lines) {
                 const auto line = std::get<scene::Line>(l->shape);
                 // Exact equality is intended: with no slant, both ends must carry the same x.
                 EXPECT_EQ(line.p0.x, line.p1.x);
                 // y grows downwards, so p0 is the upper end of the streak.
                 EXPECT_LT(line.p0.y, line.p1.y);
             }
         }},
        // Beats per comet or per ring below 0.5 behave as 0.5.
        {"comet period floor",
         [&] {
             // Frame 23 lies between beats, 23 / 15 = 1.53, so the comparison is not made at the
             // start of a period.
             EXPECT_EQ(draw_background(comets, with(comets, {{"beatsPerComet", 0.1}}), 23),
                       draw_background(comets, with(comets, {{"beatsPerComet", 0.5}}), 23));
         }},
        {"ring period floor",
         [&] {
             // Uses 0, the value at which the period would vanish altogether, and expects the
             // floor of half a beat.
             EXPECT_EQ(draw_background(wormhole, with(wormhole, {{"beatsPerRing", 0}}), 23),
                       draw_background(wormhole, with(wormhole, {{"beatsPerRing", 0.5}}), 23));
         }},
        // A missing speed stops the speed-driven motion: the comets stand still.
        {"no speed",
         [&] {
             // Here an absent speed means no travel at all. This differs from the members of the
             // other two packs tested with a missing speed, which fall back to 0.25.
             auto c = defaults(comets);
             c.erase("speed");
             // Frames 3 and 400 fall at different points of a beat, 0.2 and 0.67. The loop below
             // therefore compares the stroke shapes and leaves out brushes and styles, which may
             // still follow the beat.
             const auto early = draw_background(comets, c, 3), late = draw_background(comets, c, 400);
             const auto a = all_of<scene::StrokeCmd>(early);
             const auto b = all_of<scene::StrokeCmd>(late);
             // Guards the indexing of b in the loop.
             ASSERT_EQ(a.size(), b.size());
             for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->shape, b[i]->shape);
         }},
        // A bad colour draws black: the base is black, nothing fails.
        {"bad colour",
         [&] {
             // "navy" is a colour name, not the #rrggbb form the settings use. The backdrop is the
             // first fill recorded, hence index 0.
             const auto s = draw_background(pulsar, with(pulsar, {{"bgColor", "navy"}}), 0);
             EXPECT_EQ(*solid(all_of<scene::Fill>(s)[0]->brush), Color::black());
         }},
    };
    for (const auto& c : cases) {
        // Adds the case name to failures reported from inside the lambda.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
