// The wellness pack: its manifest, its motion rules and the edge cases of its
// draws on the recorded scene.
#include "component/backgrounds/bgpack_wellness.h"
#include "../registered.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "clamped_motion.h"
#include "pack_manifest.h"
#include "scene_query.h"

namespace {

namespace wellness = component::backgrounds::bgpack_wellness;
using component::testing::all_of;
using component::testing::count_shapes;
using component::testing::draw_background;
using component::testing::registered_background;
using component::testing::solid;
using component::testing::with;
using scene::Color;

// Compares the pack's members with rows written out by hand. The defaults in the settings texts
// matter further down as well: the default of 7 moons is the count that the moon rims case
// expects.
TEST(WellnessPackManifest, MembersMatchTheTables) {
    using T = std::vector<std::string_view>;
    // Only Lotus Bloom uses this list. Other rows with similar tags spell out their own, because
    // they differ in a tag or in the order: Petal Drift, for one, puts mood:dreamy before
    // mood:calm.
    const T nature = {"mood:calm", "mood:dreamy", "energy:low", "format:podcast", "format:music", "topic:nature"};
    const std::vector<component::testing::ExpectedBackground> expected = {
        {"bg-wel-box-breath", "Box Breath",
         "A soft rounded square that slowly inhales, holds, exhales and holds on a four-beat box-breathing cycle.",
         "Wellness", "#7dd3fc", {"mood:calm", "mood:focused", "energy:low", "format:podcast", "format:music"}, 0.7,
         "box|Breath box|#7dd3fc\nglow|Glow|#a5f3fc\nbgTop|Top|#0e1a26\nbgBot|Bottom|#060d14", 0.5},
        {"bg-wel-pond-rings", "Pond Rings",
         "Dark calm water where occasional raindrop ripple rings expand and fade. Quiet and meditative.", "Wellness",
         "#38bdf8",
         {"mood:calm", "mood:dreamy", "energy:low", "format:podcast", "format:music", "topic:water", "topic:nature"},
         0.7, "drops|Live ripples|Style|6|2|12|1\nwater|Water|#0b2330\ndeep|Deep|#04121a\nring|Ripple|#7dd3fc", 0.5},
        {"bg-wel-sunrise-lift", "Sunrise Lift",
         "A warm sun disc rising imperceptibly over the whole song through pastel haze bands, with a gentle "
         "breathing glow.",
         "Wellness", "#fbbf24",
         {"mood:uplifting", "mood:warm", "energy:low", "format:podcast", "format:music", "topic:nature"}, 0.7,
         "sun|Sun|#fde68a\nsky|Sky high|#1e2a52\nhaze|Haze|#f9a8d4\nhorizon|Horizon|#fcd34d", 0.5},
        {"bg-wel-lotus-bloom", "Lotus Bloom",
         "A lotus mandala of petal shapes around the lower center that breathes open and closed on a slow beat.",
         "Wellness", "#f9a8d4", nature, 0.7,
         "petals|Petals|Style|12|6|24|1\npetalA|Petal inner|#fbcfe8\npetalB|Petal outer|#c084fc\nbgTop|Top|#160a22\n"
         "bgBot|Bottom|#0a0512",
         0.5},
        {"bg-wel-petal-drift", "Petal Drift",
         "A few soft petals tumbling down slowly across a pastel gradient. Light, airy and unhurried.", "Wellness",
         "#fda4af", {"mood:dreamy", "mood:calm", "energy:low", "format:podcast", "format:music", "topic:nature"}, 0.6,
         "count|Petals|Style|14|4|30|1\npetalA|Petal A|#fecdd3\npetalB|Petal B|#fbcfe8\nbgTop|Sky top|#fbe7f0\n"
         "bgBot|Sky bottom|#e7d9f5",
         0.5},
        {"bg-wel-cloud-parade", "Cloud Parade",
         "A bright airy sky with slow soft clouds drifting past and gentle sun rays breathing behind them.",
         "Wellness", "#bae6fd",
         {"mood:uplifting", "mood:dreamy", "energy:low", "format:podcast", "format:music", "topic:nature"}, 0.6,
         "clouds|Clouds|Style|7|3|14|1\ncloud|Cloud|#ffffff\nsun|Sun rays|#fef3c7\nskyTop|Sky top|#7dd3fc\n"
         "skyBot|Sky bottom|#e0f2fe",
         0.5},
        {"bg-wel-gradient-breath", "Gradient Breath",
         "A full-frame two-tone gradient whose balance point slowly inhales and exhales on a four-beat cycle.",
         "Wellness", "#a7f3d0",
         {"mood:calm", "mood:dreamy", "energy:low", "format:podcast", "format:music", "topic:abstract"}, 0.7,
         "colA|Tone A|#a7f3d0\ncolB|Tone B|#bfdbfe\ncolC|Tone C|#ddd6fe\nglow|Center glow|#ecfeff", 0.5},
        {"bg-wel-aura-bands", "Aura Bands",
         "Softly glowing horizontal aura bands of adjacent hues that slowly reweight and drift like a calm sky.",
         "Wellness", "#c4b5fd",
         {"mood:dreamy", "mood:calm", "energy:low", "format:podcast", "format:music", "topic:abstract"}, 0.7,
         "bands|Bands|Style|5|3|8|1\nc1|Hue 1|#fbcfe8\nc2|Hue 2|#c4b5fd\nc3|Hue 3|#a5b4fc\nc4|Hue 4|#a7f3d0", 0.5},
        {"bg-wel-calm-pulse", "Calm Pulse",
         "A single centered soft glow that pulses like a slow resting heartbeat — deliberately sub-tempo and gentle.",
         "Wellness", "#86efac", {"mood:calm", "mood:warm", "energy:low", "format:podcast", "format:music"}, 0.7,
         "pulse|Pulse|#86efac\nhalo|Halo|#bbf7d0\nbgTop|Top|#08140f\nbgBot|Bottom|#040a07", 0.5},
        {"bg-wel-moon-phases", "Moon Phases",
         "An arc of small moon discs cycling phase very slowly in a soft twilight field. Quiet, nocturnal, grounding.",
         "Wellness", "#cbd5e1",
         {"mood:calm", "mood:mysterious", "energy:low", "format:podcast", "format:music", "topic:space"}, 0.6,
         "moons|Moons|Style|7|3|12|1\nmoon|Moon|#e2e8f0\nshadow|Shadow|#1e293b\nskyTop|Twilight top|#1e1b4b\n"
         "skyBot|Twilight bottom|#312e81",
         0.5},
    };
    component::testing::expect_manifest(wellness::members(), expected);
}

TEST(WellnessPackDraw, SpeedFloorAndIntensityBounds) {
    // The shared check receives the pack's whole member list, so a background added to the pack is
    // covered without an edit here.
    component::testing::expect_clamped_motion(wellness::members());
}

// Members whose backdrop and vignette both take a colour setting paint them
// black when the colours do not parse.
TEST(WellnessPackDraw, UnparsableColoursPaintBlack) {
    // The list is written by hand, as it holds only the members that meet the condition above.
    // Petal Drift, Cloud Parade, Gradient Breath and Aura Bands are left out. A new member that
    // qualifies has to be added here with its own number.
    component::testing::expect_black_when_unparsable({{"bg-wel-box-breath", 179},   {"bg-wel-pond-rings", 179},
                                                         {"bg-wel-sunrise-lift", 128}, {"bg-wel-lotus-bloom", 179},
                                                         {"bg-wel-calm-pulse", 191},   {"bg-wel-moon-phases", 153}});
}

// The five counters share one signature so that a table row can name any of them as its measure.
// This one counts stroked circles, which are ripples in the pond, the rim of each moon and the
// expanding ring of the calm pulse.
std::size_t rings(const scene::Scene& s) { return count_shapes<scene::StrokeCmd, scene::Circle>(s); }
// Filled paths. A lotus makes two of them for each petal of its setting, while a drifting petal is
// a single path.
std::size_t petals(const scene::Scene& s) { return count_shapes<scene::Fill, scene::Path>(s); }
// Counts by brush and not by shape, so the vignette is included along with the sun glow and the
// cloud puffs. The expected values have to allow for both extras.
std::size_t glows(const scene::Scene& s) { return component::testing::count_brushes<scene::RadialGradient>(s); }
// One linear gradient in the scene is not a band and is taken off. The count is unsigned, so a
// scene without a linear gradient would wrap to a huge number rather than give −1.
std::size_t bands(const scene::Scene& s) { return component::testing::count_brushes<scene::LinearGradient>(s) - 1; }
std::size_t layers(const scene::Scene& s) { return all_of<scene::PushLayer>(s).size(); }

// Checks the limits that the draws themselves put on their counts, which reach further than the
// sliders. Pond drops go from 1 to 16, for example, while the slider runs from 2 to 12.
TEST(WellnessPackDraw, CountsAndClamps) {
    struct Case {
        const char* name;
        const char* id;
        // Overrides laid over the member's defaults. An empty list draws the defaults unchanged.
        std::vector<std::pair<const char*, nlohmann::json>> settings;
        // A plain function pointer, so it can take only a free function or a lambda without
        // captures.
        std::size_t (*measure)(const scene::Scene&);
        std::size_t want;
    };
    // The "missing" cases leave the key in place and give it a null value. The draws then use
    // their smallest count, for instance 4 lotus petals or 2 clouds, and not the default from the
    // schema.
    const nlohmann::json none = nullptr;
    // Frame 3 at 15 frames a beat: the pond clock stands at 0.05.
    const Case cases[] = {
        // One drop, age 0.05: both rings.
        {"drops missing", "bg-wel-pond-rings", {{"drops", none}}, rings, 2},
        // Sixteen drops: the two oldest have faded below 0.01.
        {"drops many", "bg-wel-pond-rings", {{"drops", 40}}, rings, 2 * 14},
        {"petals missing", "bg-wel-lotus-bloom", {{"petals", none}}, petals, 2 * 4},
        {"petals many", "bg-wel-lotus-bloom", {{"petals", 40}}, petals, 2 * 32},
        {"drift missing", "bg-wel-petal-drift", {{"count", none}}, petals, 2},
        {"drift many", "bg-wel-petal-drift", {{"count", 50}}, petals, 40},
        {"drift half", "bg-wel-petal-drift", {{"count", 6.5}}, petals, 7},
        // The sun glow, six puffs a cloud and the vignette.
        {"clouds missing", "bg-wel-cloud-parade", {{"clouds", none}}, glows, 1 + 6 * 2 + 1},
        {"clouds many", "bg-wel-cloud-parade", {{"clouds", 30}}, glows, 1 + 6 * 18 + 1},
        {"aura missing", "bg-wel-aura-bands", {{"bands", none}}, bands, 2},
        {"aura many", "bg-wel-aura-bands", {{"bands", 20}}, bands, 12},
        // The stars' layer and one clip per moon.
        {"moons missing", "bg-wel-moon-phases", {{"moons", none}}, layers, 1 + 2},
        {"moons many", "bg-wel-moon-phases", {{"moons", 20}}, layers, 1 + 16},
        {"moon rims", "bg-wel-moon-phases", {}, rings, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& bg = registered_background(c.id);
        // A copy, so the overrides of one case do not carry over to the next one on the same
        // background.
        auto config = bg.schema().default_config();
        for (const auto& [k, v] : c.settings) config[k] = v;
        // Every case is drawn at frame 3. For the pond that frame matters, because the age of the
        // drops decides how many rings are still visible.
        EXPECT_EQ(c.measure(draw_background(bg, config, 3)), c.want);
    }
}

// Draws `bg` with its defaults at `progress` of the song.
scene::Scene draw_at_progress(const component::Background& bg, double progress) {
    // Built on the first call and reused by the later ones.
    static text::FontCtx fonts;
    const auto config = bg.schema().default_config();
    // The values are matched by position, with progress between the 10 and the 1920 × 1080 frame
    // size. Everything else is constant, so two scenes made here with the same background can
    // differ only because of progress. The frame stays at 0, which keeps the beat out of the
    // comparison.
    const component::DrawCtx ctx{config, fonts, 0, 10, progress, 1920, 1080, 0, 30, 15};
    scene::Scene s;
    bg.draw(s, ctx);
    return s;
}

// The sun disc: the circle filled with a radial gradient.
scene::Point sun_centre(const scene::Scene& s) {
    // Returns the first filled circle in draw order without looking at its brush. The sun must
    // therefore stay the first circle that the background fills.
    for (const auto* f : all_of<scene::Fill>(s))
        if (const auto* c = std::get_if<scene::Circle>(&f->shape)) return c->center;
    // ADD_FAILURE records the failure and carries on. An ASSERT cannot be used here, as it needs a
    // function that returns void, so a default point is returned to let the caller finish.
    ADD_FAILURE() << "no sun";
    return {};
}

// Looks at geometry, gradients and alphas at chosen points of each cycle. Many checks pick a fill
// by its index, so they depend on the order in which the background paints. A fill added in front
// of the one under test shifts those indices.
TEST(WellnessPackDraw, EdgeCases) {
    const auto& box = registered_background("bg-wel-box-breath");
    const auto& sunrise = registered_background("bg-wel-sunrise-lift");
    const auto& lotus = registered_background("bg-wel-lotus-bloom");
    const auto& clouds = registered_background("bg-wel-cloud-parade");
    const auto& gradient = registered_background("bg-wel-gradient-breath");
    const auto& pulse = registered_background("bg-wel-calm-pulse");
    const auto& moons = registered_background("bg-wel-moon-phases");
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        // A cycle starts with the smallest box and the pacer at the top-left
        // corner; quarter 2 starts with the largest box and the pacer at the
        // bottom-right. Intensity 0 keeps the halo at 0.06.
        {"box breath",
         [&] {
             // Draws one frame, checks the halo and returns the box with the pacer's centre. Fill
             // 2 is the halo, fill 3 the box, and the pacer is the last but one. The results are
             // copied into the pair because the scene ends with the call. At 0.06 × 255 = 15.3 the
             // halo's alpha is stored as 15.
             const auto pacer = [&](std::uint32_t frame) {
                 const auto s = draw_background(box, with(box, {{"speed", 1}, {"intensity", 0}}), frame);
                 const auto fills = all_of<scene::Fill>(s);
                 const auto square = std::get<scene::RoundedRect>(fills[3]->shape);
                 EXPECT_EQ(std::get<scene::RadialGradient>(fills[2]->brush).stops[0].color.a, 15 / 255.0f);
                 return std::pair{square, std::get<scene::Circle>(fills[fills.size() - 2]->shape).center};
             };
             // At speed 1 the four-beat cycle takes 4 × 15 = 60 frames, so a quarter is 15 frames.
             // Frame 0 starts the first quarter.
             const auto [small, top_left] = pacer(0);
             // The box is centred on x = 960, so this is half its width: 172.8 px.
             EXPECT_DOUBLE_EQ(small.rect.x1 - 960, 0.16 * 1080);
             EXPECT_EQ(top_left, (scene::Point{small.rect.x0, small.rect.y0}));
             // Frame 30 is two quarters in, when the box has finished inhaling and holding and is
             // about to shrink. Half its width is now 496.8 px.
             const auto [large, bottom_right] = pacer(30);
             EXPECT_DOUBLE_EQ(large.rect.x1 - 960, 0.46 * 1080);
             EXPECT_EQ(bottom_right, (scene::Point{large.rect.x1, large.rect.y1}));
             // The corner radius follows the half width, so it grows with the box: 0.22 × 496.8 =
             // 109.3 px.
             EXPECT_DOUBLE_EQ(large.radii.top_left, 0.22 * (0.46 * 1080));
         }},
        // Progress 0: sky to mix8(sky, horizon, 0.4), the sun at 1.02 h; 0.5 at
        // 0.745 h; 1: a pure horizon bottom and the sun at 0.47 h.
        {"sunrise progress",
         [&] {
             const auto start = draw_at_progress(sunrise, 0);
             // Fill 1 is the sky gradient. The reference points into the scene and not into the
             // temporary list of pointers, so it stays valid as long as start does.
             const auto& sky = std::get<scene::LinearGradient>(all_of<scene::Fill>(start)[1]->brush);
             EXPECT_EQ(sky.stops[0].color, Color::rgb8(0x1e, 0x2a, 0x52));
             // 0x1e + (0xfc − 0x1e) × 0.4, truncated, per channel.
             EXPECT_EQ(sky.stops[1].color, Color::rgb8(118, 109, 80));
             // The centre starts at 1101.6 px, just below the 1080 px frame, so at first only the
             // upper part of the disc can show. It climbs 0.55 of the height over the song,
             // passing 804.6 px half-way and ending at 507.6 px.
             EXPECT_NEAR(sun_centre(start).y, 1.02 * 1080, 1e-9);
             EXPECT_NEAR(sun_centre(draw_at_progress(sunrise, 0.5)).y, (1.02 - 0.275) * 1080, 1e-9);
             const auto end = draw_at_progress(sunrise, 1);
             const auto& warm = std::get<scene::LinearGradient>(all_of<scene::Fill>(end)[1]->brush);
             // The horizon's share of the mix has grown from 0.4 to 1, so nothing of the sky
             // colour is left in the bottom stop.
             EXPECT_EQ(warm.stops[1].color, Color::rgb8(0xfc, 0xd3, 0x4d));
             EXPECT_NEAR(sun_centre(end).y, 0.47 * 1080, 1e-9);
             // Progress outside 0 to 1 is held at the nearer end. Whole scenes are compared, so
             // this covers the colours and the haze as well as the sun.
             EXPECT_EQ(draw_at_progress(sunrise, 3), end);
             EXPECT_EQ(draw_at_progress(sunrise, -1), start);
         }},
        // Closed, the petals are 0.18 × min(w, h) long at alpha 0.5; open, 0.34 at 0.8.
        {"lotus open and closed",
         [&] {
             for (const auto& [frame, length, alpha] :
                  {std::tuple{45u, 0.18, 128}, std::tuple{15u, 0.34, 204}}) {
                 const auto s = draw_background(lotus, with(lotus, {}), frame);
                 const auto fills = all_of<scene::Fill>(s);
                 // Searches for the first filled path instead of using a fixed index, so the fills
                 // painted before the petals do not matter.
                 const scene::Fill* first = nullptr;
                 for (const auto* f : fills)
                     if (std::holds_alternative<scene::Path>(f->shape)) { first = f; break; }
                 ASSERT_TRUE(first);
                 // Path points are in the petal's own coordinates, so the fill's transform has to
                 // be applied to get a position on the frame. The point at index 2 is the tip.
                 const auto tip = first->transform.apply(std::get<scene::Path>(first->shape).points[2]);
                 // Closed, the tip lies at 960 + 0.18 × 1080 = 1154.4 px; open, at 960 + 0.34 ×
                 // 1080 = 1327.2 px.
                 EXPECT_NEAR(tip.x, 960 + length * 1080, 1e-6);  // the first petal points along +x
                 EXPECT_NEAR(tip.y, 0.66 * 1080, 1e-6);
                 // 0.5 × 255 = 127.5 is stored as 128, and 0.8 × 255 is exactly 204.
                 EXPECT_EQ(solid(first->brush)->a, alpha / 255.0f);
             }
         }},
        // Intensity 0: rays at 0.04, the sun glow at 0.18 and clouds at 0.7 of
        // their base size (1.2 at intensity 1).
        {"cloud intensity",
         [&] {
             // Both scenes use frame 9, so the clouds and rays are in the same phase and intensity
             // is the only difference.
             const auto dim = draw_background(clouds, with(clouds, {{"intensity", 0}}), 9);
             const auto bright = draw_background(clouds, with(clouds, {{"intensity", 1}}), 9);
             for (const auto* ray : all_of<scene::StrokeCmd>(dim)) EXPECT_EQ(solid(ray->brush)->a, 10 / 255.0f);
             const auto dim_fills = all_of<scene::Fill>(dim), bright_fills = all_of<scene::Fill>(bright);
             // Fill 2 is the sun glow: 0.18 × 255 = 45.9, stored as 46. The ray alpha above comes
             // from 0.04 × 255 = 10.2, stored as 10.
             EXPECT_EQ(std::get<scene::RadialGradient>(dim_fills[2]->brush).stops[0].color.a, 46 / 255.0f);
             const double dim_puff = std::get<scene::RadialGradient>(dim_fills[3]->brush).end_radius;
             const double bright_puff = std::get<scene::RadialGradient>(bright_fills[3]->brush).end_radius;
             // Dividing the radii of the same puff cancels its base size, which the test therefore
             // does not need to know. The ratio is about 0.583.
             EXPECT_NEAR(dim_puff / bright_puff, 0.7 / 1.2, 1e-6);
         }},
        // At the first frame e = 0: stop at 0.25, line at 0.44 h; half-way e = 1:
        // 0.75 and 0.56 h. Intensity reaches only the glow.
        {"gradient breath",
         [&] {
             // A cycle takes 60 frames at speed 1, so frame 30 is half-way. The line moves from
             // 475.2 px down to 604.8 px while the middle stop goes from 0.25 to 0.75.
             for (const auto& [frame, stop, line] : {std::tuple{0u, 0.25, 0.44}, std::tuple{30u, 0.75, 0.56}}) {
                 const auto s = draw_background(gradient, with(gradient, {{"speed", 1}}), frame);
                 EXPECT_EQ(std::get<scene::LinearGradient>(all_of<scene::Fill>(s)[0]->brush).stops[1].offset,
                           static_cast<float>(stop));
                 EXPECT_NEAR(std::get<scene::Line>(all_of<scene::StrokeCmd>(s)[0]->shape).p0.y, line * 1080, 1e-9);
             }
             const auto dim = draw_background(gradient, with(gradient, {{"intensity", 0}}), 20);
             const auto bright = draw_background(gradient, with(gradient, {{"intensity", 1}}), 20);
             const auto a = all_of<scene::Fill>(dim), b = all_of<scene::Fill>(bright);
             // The pointers are dereferenced to compare the fills themselves, as their addresses
             // differ in any case. Fill 1 is the glow and has to change; the gradient, the last
             // fill and the line must stay the same.
             EXPECT_EQ(*a[0], *b[0]);
             EXPECT_NE(*a[1], *b[1]);
             EXPECT_EQ(*a[2], *b[2]);
             EXPECT_EQ(*all_of<scene::StrokeCmd>(dim)[0], *all_of<scene::StrokeCmd>(bright)[0]);
         }},
        // A period of 60 frames at the default speed: the ring starts at R with
        // alpha 0.4 and stops once 0.4 (1 − u)² ≤ 0.01.
        {"calm pulse ring",
         [&] {
             const auto s = draw_background(pulse, with(pulse, {{"intensity", 0}}), 0);
             const auto ring = all_of<scene::StrokeCmd>(s);
             ASSERT_EQ(ring.size(), 1u);
             // R is 0.14 × 1080 = 151.2 px. At frame 0 the ring has not begun to expand.
             EXPECT_DOUBLE_EQ(std::get<scene::Circle>(ring[0]->shape).radius, 0.14 * 1080);
             EXPECT_EQ(solid(ring[0]->brush)->a, 102 / 255.0f);
             // Core: R × (1 + 0.18) at intensity 0.
             const auto fills = all_of<scene::Fill>(s);
             EXPECT_FLOAT_EQ(std::get<scene::RadialGradient>(fills[4]->brush).end_radius,
                             static_cast<float>(0.14 * 1080 * 1.18));
             // At frame 50, u = 50/60 and the alpha is 0.4 × (1/6)² = 0.0111, just above the
             // limit. At frame 51, u = 0.85 gives 0.4 × 0.0225 = 0.009, so the ring is gone.
             EXPECT_EQ(rings(draw_background(pulse, with(pulse, {}), 50)), 1u);
             EXPECT_EQ(rings(draw_background(pulse, with(pulse, {}), 51)), 0u);
         }},
        // Two moons stand at the ends of the arc and show the same phase; each
        // shadow is clipped to its moon.
        {"moon ends",
         [&] {
             const auto s = draw_background(moons, with(moons, {{"moons", 2}}), 0);
             const auto clips = all_of<scene::PushLayer>(s);
             // The first layer belongs to the stars. The other two are the moon clips, from left
             // to right.
             ASSERT_EQ(clips.size(), 3u);
             const double m = 0.06 * 1080, arc = 0.42 * 1080;
             const auto left = std::get<scene::Circle>(clips[1]->clip), right = std::get<scene::Circle>(clips[2]->clip);
             EXPECT_DOUBLE_EQ(left.radius, m);
             // The ends of the arc lie 0.7 rad either side of the vertical. With an arc radius of
             // 453.6 px that puts the moons about 292 px left and right of the centre.
             EXPECT_NEAR(left.center.x, 960 - arc * std::sin(0.7), 1e-9);
             EXPECT_NEAR(right.center.x, 960 + arc * std::sin(0.7), 1e-9);
             // Collects the x centres of the shadow discs in draw order, left moon first. A shadow
             // is recognised by its radius, exactly 1.02 times that of the moon, so the factor
             // must match the one in the draw.
             std::vector<double> shadow_offsets;
             const auto fills = all_of<scene::Fill>(s);
             for (const auto* f : fills)
                 if (const auto* c = std::get_if<scene::Circle>(&f->shape); c && c->radius == 1.02 * m)
                     shadow_offsets.push_back(c->center.x);
             ASSERT_EQ(shadow_offsets.size(), 2u);
             // The shadow has moved two moon radii, 129.6 px, to the left. The radii add up to
             // 64.8 + 66.1 = 130.9 px, so it overlaps the moon's edge by little more than a pixel
             // and the moon looks almost full. The same offset on the right moon is what shows
             // that the phases agree.
             EXPECT_NEAR(shadow_offsets[0] - left.center.x, -2 * m, 1e-9);
             EXPECT_NEAR(shadow_offsets[1] - right.center.x, -2 * m, 1e-9);
         }},
    };
    for (const auto& c : cases) {
        // Labels failures with the case name, which matters here because several cases repeat the
        // same checks for two frames.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

}  // namespace
