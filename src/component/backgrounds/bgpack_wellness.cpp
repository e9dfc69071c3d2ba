// The wellness pack: descriptors and settings as tables, then one draw per
// member. Every member reads `speed` raised to 0.25 and `intensity` kept to
// 0..1, paints its backdrop first and ends with a vignette.
#include "component/backgrounds/bgpack_wellness.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_wellness {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;
// Multiplying a count of cycles by this gives a sine argument, so sin(kTau * x) comes back to the
// same value each time x grows by 1. The clocks below are built that way from beats times speed.
constexpr double kTau = 2 * std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Wellness";

// These tag arrays are constexpr at namespace scope, so they live for the whole program and
// kMembers can refer to them without any lifetime concern.
constexpr std::string_view kTagsBox[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                         "format:music"};
constexpr std::string_view kTagsPond[] = {"mood:calm",    "mood:dreamy", "energy:low", "format:podcast",
                                          "format:music", "topic:water", "topic:nature"};
constexpr std::string_view kTagsSunrise[] = {"mood:uplifting", "mood:warm",    "energy:low",
                                             "format:podcast", "format:music", "topic:nature"};
constexpr std::string_view kTagsLotus[] = {"mood:calm",      "mood:dreamy",  "energy:low",
                                           "format:podcast", "format:music", "topic:nature"};
constexpr std::string_view kTagsPetals[] = {"mood:dreamy",    "mood:calm",    "energy:low",
                                            "format:podcast", "format:music", "topic:nature"};
constexpr std::string_view kTagsClouds[] = {"mood:uplifting", "mood:dreamy",  "energy:low",
                                            "format:podcast", "format:music", "topic:nature"};
constexpr std::string_view kTagsGradient[] = {"mood:calm",      "mood:dreamy",  "energy:low",
                                              "format:podcast", "format:music", "topic:abstract"};
constexpr std::string_view kTagsAura[] = {"mood:dreamy",    "mood:calm",    "energy:low",
                                          "format:podcast", "format:music", "topic:abstract"};
constexpr std::string_view kTagsPulse[] = {"mood:calm", "mood:warm", "energy:low", "format:podcast",
                                           "format:music"};
constexpr std::string_view kTagsMoons[] = {"mood:calm",      "mood:mysterious", "energy:low",
                                           "format:podcast", "format:music",    "topic:space"};

// The first string of each row is the key that the matching draw looks up through frame::col or
// frame::count. The link is by text alone, so the compiler does not notice when a key is renamed
// on one side only.
constexpr auto kBoxFields = frame::pack_fields(
    {0.7, 0.5}, {color_row("box", "Breath box", "#7dd3fc"), color_row("glow", "Glow", "#a5f3fc"),
                 color_row("bgTop", "Top", "#0e1a26"), color_row("bgBot", "Bottom", "#060d14")});
// The slider's 2 to 12 lies inside the 1 to 16 that draw_pond_rings accepts. Widening the slider
// past 16 would have no effect unless the limits of the count call there are raised too.
constexpr auto kPondFields = frame::pack_fields(
    {0.7, 0.5}, {slider_row("drops", "Live ripples", "Style", 6, 2, 12, 1), color_row("water", "Water", "#0b2330"),
                 color_row("deep", "Deep", "#04121a"), color_row("ring", "Ripple", "#7dd3fc")});
constexpr auto kSunriseFields = frame::pack_fields(
    {0.7, 0.5}, {color_row("sun", "Sun", "#fde68a"), color_row("sky", "Sky high", "#1e2a52"),
                 color_row("haze", "Haze", "#f9a8d4"), color_row("horizon", "Horizon", "#fcd34d")});
constexpr auto kLotusFields = frame::pack_fields(
    {0.7, 0.5}, {slider_row("petals", "Petals", "Style", 12, 6, 24, 1), color_row("petalA", "Petal inner", "#fbcfe8"),
                 color_row("petalB", "Petal outer", "#c084fc"), color_row("bgTop", "Top", "#160a22"),
                 color_row("bgBot", "Bottom", "#0a0512")});
constexpr auto kPetalFields = frame::pack_fields(
    {0.6, 0.5}, {slider_row("count", "Petals", "Style", 14, 4, 30, 1), color_row("petalA", "Petal A", "#fecdd3"),
                 color_row("petalB", "Petal B", "#fbcfe8"), color_row("bgTop", "Sky top", "#fbe7f0"),
                 color_row("bgBot", "Sky bottom", "#e7d9f5")});
constexpr auto kCloudFields = frame::pack_fields(
    {0.6, 0.5}, {slider_row("clouds", "Clouds", "Style", 7, 3, 14, 1), color_row("cloud", "Cloud", "#ffffff"),
                 color_row("sun", "Sun rays", "#fef3c7"), color_row("skyTop", "Sky top", "#7dd3fc"),
                 color_row("skyBot", "Sky bottom", "#e0f2fe")});
constexpr auto kGradientFields = frame::pack_fields(
    {0.7, 0.5}, {color_row("colA", "Tone A", "#a7f3d0"), color_row("colB", "Tone B", "#bfdbfe"),
                 color_row("colC", "Tone C", "#ddd6fe"), color_row("glow", "Center glow", "#ecfeff")});
// The order of the four hues matters. draw_aura_bands puts them into its palette in this order and
// cycles through it, and it darkens the second and third for the backdrop.
constexpr auto kAuraFields = frame::pack_fields(
    {0.7, 0.5}, {slider_row("bands", "Bands", "Style", 5, 3, 8, 1), color_row("c1", "Hue 1", "#fbcfe8"),
                 color_row("c2", "Hue 2", "#c4b5fd"), color_row("c3", "Hue 3", "#a5b4fc"),
                 color_row("c4", "Hue 4", "#a7f3d0")});
constexpr auto kPulseFields = frame::pack_fields(
    {0.7, 0.5}, {color_row("pulse", "Pulse", "#86efac"), color_row("halo", "Halo", "#bbf7d0"),
                 color_row("bgTop", "Top", "#08140f"), color_row("bgBot", "Bottom", "#040a07")});
constexpr auto kMoonFields = frame::pack_fields(
    {0.6, 0.5}, {slider_row("moons", "Moons", "Style", 7, 3, 12, 1), color_row("moon", "Moon", "#e2e8f0"),
                 color_row("shadow", "Shadow", "#1e293b"), color_row("skyTop", "Twilight top", "#1e1b4b"),
                 color_row("skyBot", "Twilight bottom", "#312e81")});

// Speed raised to 0.25, intensity kept to 0..1.
constexpr frame::FrameRules kRules{true, 0.25};

// ---- Shared steps --------------------------------------------------------------------

// The frame, and the backdrop: the vertical gradient of the settings `top`
// and `bottom`.
frame::Frame start(scene::Scene& s, const DrawCtx& ctx, std::string_view top, std::string_view bottom) {
    // There is no size check here, so callers return on an empty canvas before they call this. The
    // gradient has to go down before the caller paints anything, because later fills lie over it.
    // Handing the frame back spares the caller a second read_frame.
    const frame::Frame f = frame::read_frame(ctx, kRules);
    bg_kit::fill_v_gradient(s, frame::col(ctx, top), frame::col(ctx, bottom), f.w, f.h);
    return f;
}

// 0.5 + 0.5 × sin(2π × x).
double wave(double x) { return 0.5 + 0.5 * std::sin(kTau * x); }

// The smoothstep x² × (3 − 2x) of x kept to 0..1.
double smooth(double x) {
    // The clamp keeps the cubic from running away outside its range: x = 2 would give 4 × (3 − 4)
    // = −4, where the clamped result is 1. Inside the range the slope is zero at both ends, so
    // motion starts and stops softly: 0.25 gives 0.0625 × 2.5 = 0.156.
    const double c = num::clamp(x, 0.0, 1.0);
    return c * c * (3 - 2 * c);
}

Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Color::rgb8(r, g, b); }

// A filled circle in `color` at `alpha`.
void disc(scene::Scene& s, const Color& color, double alpha, Point c, double radius) {
    frame::fill(s, at_alpha(color, alpha), scene::Circle{c, radius});
}

// A petal of length `len` and bulge `bulge` in its own frame: base at the
// origin, axis along +y, two quadratic sides.
scene::Path petal(double len, double bulge) {
    // `bulge` is the control point's offset, and a quadratic curve reaches only half-way to its
    // control point. With len 100 and bulge 34 each side is 17 out at y = 50, so the petal is 34
    // across at its widest, which equals `bulge`.
    scene::Path p;
    p.move_to(0, 0).quad_to(bulge, len / 2, 0, len).quad_to(-bulge, len / 2, 0, 0).close();
    return p;
}

// translate(x, y) · rotate(angle).
scene::Affine placed(double x, double y, double angle) { return scene::Affine::rotate(angle).then_translate(x, y); }

// ---- Members -------------------------------------------------------------------------------

void draw_box_breath(scene::Scene& s, const DrawCtx& ctx) {
    // One cycle position drives everything here: `quarter` picks the stage, `u` is the position
    // within it, and `e` is how full the breath is. Box size, glow strength and pacer all derive
    // from these three, so they cannot drift apart.
    if (ctx.empty_canvas()) return;
    const Color box = frame::col(ctx, "box"), glow = frame::col(ctx, "glow"), bottom = frame::col(ctx, "bgBot");
    const frame::Frame f = frame::read_frame(ctx, kRules);
    // Inhale, hold full, exhale, hold empty: one quarter each, 4 ÷ s beats a cycle.
    const double p = frame::wrap(f.beats * f.speed / 4, 1.0);
    // The cap at 3 keeps `quarter` a valid index into the four entries of `corners`, even if
    // rounding were to bring p up to 1. For p = 0.65, 4p is 2.6, which gives quarter 2 and u =
    // 0.6.
    const int quarter = num::min(num::sat<int>(std::floor(4 * p)), 3);
    const double u = 4 * p - quarter, sm = smooth(u);
    // The four stages join without a jump, because the eased value ends each moving quarter
    // exactly where the next hold sits. In quarter 2 with u = 0.6, sm is 0.36 × 1.8 = 0.648 and e
    // is 0.352, so the box is about two thirds of the way to empty.
    const double e = quarter == 0 ? sm : quarter == 1 ? 1 : quarter == 2 ? 1 - sm : 0;
    // The half side runs from 16 f.u when empty to 0.46 f.mn when full. It is never zero on a
    // drawn frame with a positive f.u, so the box stays visible through the empty hold.
    const double half = 16 * f.u + (0.46 * f.mn - 16 * f.u) * e;
    bg_kit::fill_v_gradient(s, frame::col(ctx, "bgTop"), bottom, f.w, f.h);
    bg_kit::soft_dot(s, glow, f.cx, f.cy, 0.46 * f.mn * (0.7 + 0.3 * e), 0.06 + 0.12 * e * f.intensity);
    const auto square = scene::RoundedRect::make(Rect{f.cx - half, f.cy - half, f.cx + half, f.cy + half}, 0.22 * half);
    frame::fill(s, at_alpha(box, num::clamp(0.1 + 0.1 * e, 0.0, 1.0)), square);
    // The floor of 1.5 keeps the outline visible on small frames. It takes over once f.u falls
    // below 3.75, since 0.4 × 3.75 = 1.5.
    frame::stroke(s, num::max(0.4 * f.u, 1.5), at_alpha(glow, num::clamp(0.4 + 0.5 * e, 0.0, 1.0)), square);
    // The pacer runs clockwise round the box, one side per quarter.
    const double d = u * 2 * half;
    // The end of each side is the start of the next: at d = 2 × half the first entry becomes the
    // top right corner, where the second begins. Because d uses the current `half`, the dot stays
    // on the edge while the box grows or shrinks. It uses `u` and not the eased `sm`, so its share
    // of the side passes evenly with time.
    const Point corners[] = {{f.cx - half + d, f.cy - half},
                             {f.cx + half, f.cy - half + d},
                             {f.cx + half - d, f.cy + half},
                             {f.cx - half, f.cy + half - d}};
    const Point dot = corners[quarter];
    bg_kit::soft_dot(s, glow, dot.x, dot.y, 5 * f.u, 0.5);
    disc(s, frame::kWhite, 230 / 255.0, dot, num::max(1.2 * f.u, 0.4));
    vignette(s, bottom, f.w, f.h, 0.7);
}

// Each drop index is reused for one ripple after another. The whole part of its life number picks
// the place and the fraction gives the age, so a ripple needs no stored state and a given beat
// position draws the same picture again.
void draw_pond_rings(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = start(s, ctx, "water", "deep");
    const std::uint32_t n = frame::count(ctx, "drops", 1, 16);
    const Color ring = frame::col(ctx, "ring");
    // Halving the beat count makes one life last 2 ÷ speed beats. `lift` is the opacity a ripple
    // starts with, from 0.35 at zero intensity to 0.75 at full.
    const double clock = f.beats * f.speed * 0.5, lift = 0.35 + 0.4 * f.intensity;
    push_screen_layer(s, f.w, f.h);
    // With four drops the stagger is 0, 0.25, 0.5 and 0.75 of a life. The cast to double matters,
    // since i / n in integers is 0 for every i below n and all the drops would then fall together.
    for (std::uint32_t i = 0; i < n; ++i) {
        // Each life of a drop falls in a new place; the drops are staggered
        // by equal fractions of a life.
        const double life = clock + static_cast<double>(i) / n, cycle = std::floor(life), a = life - cycle;
        // `cycle` is constant during a life, so the centre stays put while the ring spreads and
        // moves only when the next life begins. A life of 3.75 means cycle 3 at age 0.75. The
        // vertical range keeps a margin of 0.15 h at the top and the bottom.
        const Point c{f.w * cell_hash(i + 1, cycle), f.h * (0.15 + 0.7 * cell_hash(i + 2, cycle))};
        // The radius follows a smoothstep of the age, so a ring starts slowly, spreads fastest in
        // mid-life and settles at 0.55 f.mx. At age 0.5 it has reached half of that.
        const double radius = 0.55 * f.mx * a * a * (3 - 2 * a);
        const double alpha = num::clamp(lift * (1 - a) * (1 - a), 0.0, 1.0);
        const double lw = num::max(0.8 * f.u * (1 - 0.5 * a), 1.0);
        // Leaving early drops rings too faint or too small to see, together with their inner ring
        // and splash. With intensity 0.5, lift is 0.55 and the ring falls under the opacity limit
        // from an age of about 0.87. The jump stays inside the loop, so the layer is still popped
        // afterwards.
        if (alpha <= 0.01 || radius <= 1) continue;
        frame::stroke(s, lw, at_alpha(ring, alpha), scene::Circle{c, radius});
        frame::stroke(s, 0.6 * lw, at_alpha(ring, num::min(0.5 * alpha, 1.0)), scene::Circle{c, 0.82 * radius});
        // The factor 1 − 4a reaches zero just as the condition ends, so the splash fades out and
        // does not blink off. At age 0.1 its strength is 0.4 × 0.6 = 0.24.
        if (a < 0.25) bg_kit::soft_dot(s, ring, c.x, c.y, 4 * f.u, 0.4 * (1 - 4 * a));  // the splash
    }
    s.pop_layer();
    bg_kit::soft_dot(s, ring, f.w / 2, 0.42 * f.h, f.w / 2, 0.04 + 0.04 * wave(clock) * f.intensity);
    vignette(s, frame::col(ctx, "deep"), f.w, f.h, 0.7);
}

// Two clocks run side by side: song progress moves the sun and shifts the sky colours, while the
// beats supply only a small breathing of bands, disc and glow. Stopping the beats would leave the
// rise intact.
void draw_sunrise_lift(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const Color sun = frame::col(ctx, "sun"), sky = frame::col(ctx, "sky"), haze = frame::col(ctx, "haze");
    const Color horizon = frame::col(ctx, "horizon");
    // The only background that follows the song: the sun rises and the sky
    // warms with progress.
    const double progress = num::clamp(ctx.progress, 0.0, 1.0);
    const double theta = kTau * f.beats * f.speed * 0.5, b = 0.5 + 0.5 * std::sin(theta);
    // The upper colour moves at most half-way towards its hazy target, while the lower one reaches
    // the full horizon colour when progress is 1. The sky therefore warms from the bottom up.
    bg_kit::fill_v_gradient(
        s, frame::mix8(sky, frame::mix8(haze, sky, 0.4), num::clamp(0.5 * progress, 0.0, 1.0)),
        frame::mix8(frame::mix8(sky, horizon, 0.4), horizon, progress), f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    // The band centres stand at 0.46 h to 0.86 h in steps of 0.1 h. Thickness, tint and base
    // opacity depend only on the index, so a band keeps its look from frame to frame while the
    // sine shifts it by at most 0.006 h.
    for (int i = 0; i < 5; ++i) {
        const double y = (0.46 + 0.1 * i) * f.h + 0.006 * f.h * std::sin(theta + i);
        const double d = f.h * (0.03 + 0.03 * cell_hash(i, 1));
        const double a = num::clamp(0.06 + 0.08 * cell_hash(i, 3) + 0.04 * b * f.intensity, 0.0, 1.0);
        frame::band_fill(s, frame::mix8(haze, sun, 0.5 * cell_hash(i, 2)), a, f.w, y - d, y + d);
    }
    // The layer has to close before the sun is painted. The sun would otherwise be blended with
    // Screen like the haze and not laid over it.
    s.pop_layer();
    // From just below the bottom edge to 0.47 h over the song.
    const Point c{f.w / 2, f.h * (1.02 - 0.55 * progress)};
    const double rk = 0.16 * f.mn * (1 + 0.06 * std::sin(theta + 1));
    bg_kit::soft_dot(s, sun, c.x, c.y, 3.4 * rk, 0.1 + 0.06 * b * f.intensity);
    bg_kit::soft_dot(s, sun, c.x, c.y, 1.8 * rk, 0.22);
    // The gradient has already faded to zero opacity at rk, and the circle that carries it is a
    // fifth larger, so the edge of the shape does not show. The two wider glows are drawn first
    // and lie behind the disc.
    frame::fill(s,
                scene::RadialGradient::centered(c, static_cast<float>(rk),
                                                {{0.0f, at_alpha(frame::mix8(sun, frame::kWhite, 0.4), 242 / 255.0)},
                                                 {0.7f, at_alpha(sun, 230 / 255.0)},
                                                 {1.0f, at_alpha(sun, 0)}}),
                scene::Circle{c, 1.2 * rk});
    vignette(s, frame::mix8(sky, Color::black(), 0.5), f.w, f.h, 0.5);
}

// A single openness value `o` sets petal length, opacity and glow together. Easing the sine once
// more makes the flower linger near closed and near open: a wave of 0.25 becomes 0.156.
void draw_lotus_bloom(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = start(s, ctx, "bgTop", "bgBot");
    const std::uint32_t n = frame::count(ctx, "petals", 4, 32);
    const Color petal_a = frame::col(ctx, "petalA"), petal_b = frame::col(ctx, "petalB");
    // One open-and-close breath every 2 ÷ s beats.
    const double o = smooth(wave(f.beats * f.speed * 0.5));
    // Petal length runs from 0.18 to 0.34 of f.mn. Bulge, heart and core are all multiples of
    // `len`, so the flower keeps its proportions as it opens.
    const double cx = 0.5 * f.w, cy = 0.66 * f.h, len = f.mn * (0.18 + 0.16 * o);
    const double alpha = num::clamp(0.5 + 0.3 * o, 0.0, 1.0);
    bg_kit::soft_dot(s, frame::mix8(petal_a, petal_b, 0.5), cx, cy, 0.5 * f.mn, 0.06 + 0.12 * o * f.intensity);
    // Each ring's petals point in the directions ψ; the inner ring sits
    // between the outer petals and over them.
    const auto ring = [&](double offset, double petal_len, double bulge, const Color& color) {
        const scene::Path shape = petal(petal_len, bulge);
        const Color paint = at_alpha(color, alpha);
        // The shape is built once per ring and only its placement changes. The petal's axis is +y,
        // which already stands at a quarter turn, so π ÷ 2 is taken off to make it point along ψ.
        // With 12 petals and an offset of 0.5 the first one points at 15 degrees, midway between 0
        // and 30.
        for (std::uint32_t j = 0; j < n; ++j)
            frame::fill(s, placed(cx, cy, kTau * (j + offset) / n - kPi / 2), paint, shape);
    };
    ring(0, len, 0.34 * len, frame::mix8(petal_a, petal_b, 0.2));
    ring(0.5, 0.68 * len, 0.8 * 0.34 * len, frame::mix8(petal_a, petal_b, 0.7));
    bg_kit::soft_dot(s, frame::mix8(petal_a, frame::kWhite, 0.4), cx, cy, (0.9 + 0.4 * o) * 0.34 * len, 0.4 + 0.3 * o);
    disc(s, frame::mix8(petal_a, frame::kWhite, 0.5), 204 / 255.0, {cx, cy}, num::max(0.3 * 0.34 * len, 0.4));
    vignette(s, frame::col(ctx, "bgBot"), f.w, f.h, 0.7);
}

// The index alone seeds each petal's start, size, tint and opacity, and the clock moves it from
// there, so nothing has to be kept between frames.
void draw_petal_drift(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = start(s, ctx, "bgTop", "bgBot");
    const std::uint32_t n = frame::count(ctx, "count", 2, 40);
    const Color petal_a = frame::col(ctx, "petalA"), petal_b = frame::col(ctx, "petalB");
    // The clock runs at a fifth of the beat. A petal whose speed hash is 0.5 falls 0.2 × 0.05 =
    // 0.01 of the height per beat at speed 1, so its pass over 1.2 heights takes 120 beats.
    const double clock = f.beats * f.speed * 0.2, grow = 0.7 + 0.5 * f.intensity;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double alpha = num::clamp(0.4 + 0.35 * cell_hash(i, 8), 0.0, 1.0);
        const double x = frame::wrap(f.w * cell_hash(i, 1) + 0.05 * f.w * std::sin(1.3 * i + 1.4 * clock), f.w);
        // Falling from 0.1 h above the top to 0.1 h below the bottom, then again.
        const double fall = frame::wrap(cell_hash(i, 2) + clock * (0.03 + 0.04 * cell_hash(i, 5)), 1.2);
        const double spin = kTau * frame::wrap(0.8 * clock + i, 1.0);
        // Intensity acts on the size through `grow`, from 0.7 to 1.2. With a hash and an intensity
        // of 0.5 the length is 9 × 0.95 = 8.55 f.u.
        const double len = f.u * (5 + 8 * cell_hash(i, 3)) * grow;
        frame::fill(s, placed(x, (fall - 0.1) * f.h, spin),
                    at_alpha(frame::mix8(petal_a, petal_b, cell_hash(i, 7)), alpha), petal(len, 0.42 * len));
    }
    bg_kit::soft_dot(s, frame::mix8(petal_a, frame::kWhite, 0.6), 0.25 * f.w, 0.2 * f.h, 0.4 * f.w, 0.1);
    vignette(s, frame::mix8(petal_b, rgb(90, 70, 110), 0.3), f.w, f.h, 0.35);
}

// One cloud: six soft puffs around (x, y) of size r.
void cloud(scene::Scene& s, const Color& color, double x, double y, double r) {
    struct Puff {
        // Offsets and radius are multiples of the cloud size r, so one table serves every cloud.
        // The opacity is used as it stands.
        double dx, dy, radius, alpha;
    };
    // The puffs overlap, so the middle builds up denser than the rim. Together they reach from
    // 1.95 r left of the centre to 2 r right of it. A negative dy lifts a puff, because y grows
    // downward.
    static constexpr Puff kPuffs[] = {{-1.1, 0.1, 0.85, 0.45}, {0, -0.25, 1.1, 0.45}, {1.1, 0.05, 0.9, 0.45},
                                      {-0.4, 0.2, 0.95, 0.45}, {0.5, 0.22, 0.9, 0.45}, {0, 0, 0.9, 0.4}};
    for (const Puff& p : kPuffs) bg_kit::soft_dot(s, color, x + p.dx * r, y + p.dy * r, p.radius * r, p.alpha);
}

// Paint order gives the depth: sky, sun glow, rays, then clouds. All clouds take their places from
// hashes of their index, and later ones cover earlier ones.
void draw_cloud_parade(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Color sky_top = frame::col(ctx, "skyTop"), sun = frame::col(ctx, "sun"), white = frame::col(ctx, "cloud");
    const frame::Frame f = start(s, ctx, "skyTop", "skyBot");
    const std::uint32_t n = frame::count(ctx, "clouds", 2, 18);
    const double theta = kTau * f.beats * f.speed * 0.5, b = 0.5 + 0.5 * std::sin(theta);
    // `turn` is an angle in radians. The ten rays are evenly spaced, so the fan looks the same
    // after each tenth of a turn, about 126 beats at speed 1.
    const double turn = 0.005 * f.beats * f.speed, drift = 0.12 * f.beats * f.speed;
    const Point sun_at{0.78 * f.w, 0.2 * f.h};
    bg_kit::soft_dot(s, sun, sun_at.x, sun_at.y, 0.5 * f.w * (0.9 + 0.15 * b), 0.18 + 0.12 * b * f.intensity);
    push_screen_layer(s, f.w, f.h);
    const Color ray = at_alpha(sun, num::clamp(0.04 + 0.05 * b * f.intensity, 0.0, 1.0));
    const double reach = 1.2 * f.mx;
    for (int k = 0; k < 10; ++k) {
        const double angle = turn + kTau * k / 10;
        frame::stroke(s, f.u * (3 + 2 * b), ray,
                      scene::Line{sun_at, {sun_at.x + reach * std::cos(angle), sun_at.y + reach * std::sin(angle)}});
    }
    // Closing the Screen layer here lets the clouds cover the rays with the normal blend. Inside
    // the layer the rays would shine through them.
    s.pop_layer();
    for (std::uint32_t i = 0; i < n; ++i) {
        // Drifting right, re-entering from 0.15 w left of the frame.
        const double pace = 0.5 + 0.8 * cell_hash(i, 5);
        // The pace differs per cloud, so they do not move as one block. With a pace hash of 0.5 a
        // cloud advances 0.05 × 0.12 × 0.9 = 0.0054 widths per beat at speed 1 and needs about 240
        // beats for the whole 1.3.
        const double x = (frame::wrap(cell_hash(i, 1) + 0.05 * drift * pace, 1.3) - 0.15) * f.w;
        const double y = (0.18 + 0.6 * cell_hash(i, 2)) * f.h + 0.008 * f.h * std::sin(theta + i);
        const double r = 0.16 * f.mn * (0.5 + 0.9 * cell_hash(i, 3)) * (0.7 + 0.5 * f.intensity);
        cloud(s, white, x, y, r);
    }
    vignette(s, frame::mix8(sky_top, rgb(60, 90, 130), 0.3), f.w, f.h, 0.3);
}

// Two independent cycles overlap: the breath moves the middle stop, glow and line, while a slower
// one shifts the colours. At speed 1 they take 4 and about 8.3 beats, so the pair repeats only
// after 100 beats.
void draw_gradient_breath(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const Color col_a = frame::col(ctx, "colA"), col_b = frame::col(ctx, "colB"), col_c = frame::col(ctx, "colC");
    const Color glow = frame::col(ctx, "glow");
    // Inhale over the first half of the 4 ÷ s beat cycle, exhale over the second.
    const double p = frame::wrap(f.beats * f.speed * 0.25, 1.0);
    // Both branches give 1 at p = 0.5 and 0 at the ends of the cycle, so the breath has no jump.
    // At p = 0.75 the second gives 1 − smooth(0.5) = 0.5.
    const double e = p < 0.5 ? smooth(2 * p) : 1 - smooth(2 * p - 1);
    const double tone = num::clamp(wave(f.beats * f.speed * 0.12), 0.0, 1.0);
    const Color top = frame::mix8(col_c, col_a, num::clamp(0.5 * tone, 0.0, 1.0));
    const Color bottom = frame::mix8(col_b, col_c, tone), middle = frame::mix8(top, bottom, 0.5);
    // The middle stop moves between 0.25 and 0.75 and so stays between the outer two, which keeps
    // the stops in ascending order.
    frame::fill(s,
                scene::LinearGradient{{0, 0},
                                      {0, f.h},
                                      {{0.0f, top}, {static_cast<float>(0.25 + 0.5 * e), middle}, {1.0f, bottom}}},
                Rect{0, 0, f.w, f.h});
    // Glow and line share this height, which moves from 0.44 h to 0.56 h with the breath. Changing
    // one of them alone would separate the line from its glow.
    const double yb = f.h * (0.5 + 0.12 * (e - 0.5));
    bg_kit::soft_dot(s, glow, f.w / 2, yb, f.mx * (0.32 + 0.12 * e), 0.08 + 0.14 * e * f.intensity);
    frame::stroke(s, num::max(0.2 * f.u, 0.8), at_alpha(glow, num::clamp(0.06 + 0.08 * e, 0.0, 1.0)),
                  scene::Line{{0, yb}, {f.w, yb}});
    vignette(s, frame::mix8(bottom, rgb(40, 50, 70), 0.4), f.w, f.h, 0.3);
}

// Each band has a fixed base height, around which it bobs, and a weight g that sets thickness and
// opacity together. A band therefore swells as it brightens and thins as it dims.
void draw_aura_bands(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const std::uint32_t n = frame::count(ctx, "bands", 2, 12);
    const Color palette[] = {frame::col(ctx, "c1"), frame::col(ctx, "c2"), frame::col(ctx, "c3"),
                             frame::col(ctx, "c4")};
    const double theta = kTau * f.beats * f.speed * 0.5, phi = kTau * f.beats * f.speed * 0.25;
    const double hue_drift = 0.005 * f.beats * f.speed;
    // The backdrop is mixed far towards black, since Screen can only lighten. On a pale ground the
    // bands would hardly stand out.
    bg_kit::fill_v_gradient(s, frame::mix8(palette[1], Color::black(), 0.78),
                            frame::mix8(palette[2], Color::black(), 0.85), f.w, f.h);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // Neighbouring bands overlap and add up under the Screen blend.
        const double u = (i + 0.5) / n, y = f.h * u + 0.04 * f.h * std::sin(theta + i);
        // The offset of 1.7 radians per index keeps neighbouring bands from swelling together.
        // With five bands the centres are 0.2 h apart, and even the thinnest band is 0.24 h high,
        // so they touch when at rest.
        const double g = 0.5 + 0.5 * std::sin(phi + 1.7 * i);
        const double d = f.h * (0.12 + 0.14 * g * (0.5 + 0.5 * f.intensity));
        const double a = num::clamp(0.16 + 0.2 * g, 0.0, 1.0);
        // Each band slides slowly through the four hues in turn.
        frame::band_fill(s, frame::palette_cycle(palette, hue_drift + u), a, f.w, y - d, y + d);
    }
    s.pop_layer();
    vignette(s, rgb(8, 6, 14), f.w, f.h, 0.55);
}

// The pulse is shaped by `env`, a sharp start with a quick decay, and a slower sine `b` adds a
// faint swell to the widest glow only.
void draw_calm_pulse(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Color pulse = frame::col(ctx, "pulse"), halo = frame::col(ctx, "halo");
    const frame::Frame f = start(s, ctx, "bgTop", "bgBot");
    // A resting heartbeat at half the tempo: two beats a period at speed 1.
    const double u = frame::tempo(ctx, 0.5 * f.speed).phase(), env = std::pow(1 - u, 4);
    const double b = wave(f.beats * f.speed * 0.25);
    const double r = 0.14 * f.mn, core = r * (1 + (0.18 + 0.25 * f.intensity) * env);
    const double ring = 0.4 * (1 - u) * (1 - u);
    // The ring leaves the core's resting radius r and grows to 4.5 r while its opacity falls with
    // the square of the time left. The test drops it once under about 0.16 of the period remains,
    // when it is too faint to see.
    if (ring > 0.01)
        frame::stroke(s, num::max(0.6 * f.u, 1.0), at_alpha(halo, num::min(ring, 1.0)),
                      scene::Circle{{f.cx, f.cy}, r * (1 + 3.5 * u * u * (3 - 2 * u))});
    // The glows go from widest to narrowest, ending with the white centre. Reversing the order
    // would wash the small bright core over with the large dim ones.
    bg_kit::soft_dot(s, pulse, f.cx, f.cy, 4 * r, 0.05 + 0.05 * b * f.intensity);
    bg_kit::soft_dot(s, halo, f.cx, f.cy, 2.2 * core, 0.18 + 0.2 * env);
    bg_kit::soft_dot(s, frame::mix8(pulse, frame::kWhite, 0.3), f.cx, f.cy, core, 0.5 + 0.4 * env);
    disc(s, frame::kWhite, 217 / 255.0, {f.cx, f.cy}, num::max(0.35 * core, 0.4));
    vignette(s, frame::col(ctx, "bgBot"), f.w, f.h, 0.75);
}

// Stars come first and under Screen, so the moons drawn after the layer is closed cover those
// behind them. The same `drift` advances all the phases together.
void draw_moon_phases(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Color moon = frame::col(ctx, "moon"), sky_top = frame::col(ctx, "skyTop");
    // Tinting the shadow with the lower sky colour lets the dark part of a moon sink into the
    // twilight.
    const Color shade = frame::mix8(frame::col(ctx, "shadow"), frame::col(ctx, "skyBot"), 0.3);
    const frame::Frame f = start(s, ctx, "skyTop", "skyBot");
    const std::uint32_t n = frame::count(ctx, "moons", 2, 16);
    const double twinkle = f.beats * f.speed * 0.5, drift = 0.02 * f.beats * f.speed;
    push_screen_layer(s, f.w, f.h);
    // Place and size depend only on the index, so the stars stand still while their opacity
    // changes. Each one scales the clock by its own factor and adds its index as an offset, which
    // keeps them from blinking in step.
    for (int j = 0; j < 70; ++j) {
        const double a = num::clamp(
            0.1 + 0.3 * f.intensity * (0.5 + 0.5 * std::sin(twinkle * (cell_hash(j, 3) + 0.5) + j)), 0.0, 1.0);
        disc(s, moon, a, {f.w * cell_hash(j, 1), 0.7 * f.h * cell_hash(j, 2)},
             num::max(0.3 * f.u * (0.4 + 1.2 * cell_hash(j, 4)), 0.4));
    }
    s.pop_layer();
    // The moons on an arc whose middle sits highest, their phases spread
    // evenly over one cycle.
    const double arc = 0.42 * f.mn, m = 0.06 * f.mn;
    for (std::uint32_t i = 0; i < n; ++i) {
        // The count is held to at least 2, and that is what keeps n − 1 from being zero. With
        // seven moons t steps by one sixth and the angle runs from −0.7 to 0.7 radians.
        const double t = static_cast<double>(i) / (n - 1), angle = 1.4 * (t - 0.5);
        // At the middle the cosine is 1 and the moon sits 0.1 arc above half height. At the ends
        // it is 0.765, which leaves them about 0.034 arc above it, so the row is gently curved.
        const Point c{f.w / 2 + arc * std::sin(angle), f.h / 2 + 0.18 * arc - 0.28 * arc * std::cos(angle)};
        // t = 0 and t = 1 wrap to the same phase, so the first and last moon look alike. The whole
        // cycle takes 50 beats at speed 1.
        const double phase = frame::wrap(drift + t, 1.0);
        const scene::Circle body{c, m};
        bg_kit::soft_dot(s, moon, c.x, c.y, 2.4 * m, 0.08 + 0.06 * f.intensity);
        frame::fill(s, at_alpha(moon, 235 / 255.0), body);
        // The shadow disc slides across the moon, full at either end of the
        // cycle and new half-way; kept to the moon's disc so that it reads
        // as the moon's dark side and not as a second body beside it.
        s.push_layer(scene::BlendMode{}, 1.0f, scene::Affine::identity(), body);
        // The offset runs from −2 m through 0 to +2 m; at phase 0.25 it is −m and the left part of
        // the moon is dark. The radius is 2 % larger than the moon's, so no bright rim remains at
        // the new moon. The outline drawn after the pop still marks its place.
        frame::fill(s, shade, scene::Circle{{c.x + 2 * m * (2 * phase - 1), c.y}, 1.02 * m});
        s.pop_layer();
        frame::stroke(s, num::max(0.06 * m, 0.6), at_alpha(moon, 0.4), body);
    }
    vignette(s, frame::mix8(sky_top, Color::black(), 0.5), f.w, f.h, 0.6);
}

}  // namespace

// The order of the rows is the order that members() hands out. Each row ties a descriptor to its
// own settings table and draw function, and the draw relies on exactly the keys of that table.
constexpr BackgroundMember kMembers[] = {
    {{"bg-wel-box-breath", "Box Breath",
      "A soft rounded square that slowly inhales, holds, exhales and holds on a four-beat box-breathing cycle.",
      kCategory, "#7dd3fc", kTagsBox},
     kBoxFields, draw_box_breath},
    {{"bg-wel-pond-rings", "Pond Rings",
      "Dark calm water where occasional raindrop ripple rings expand and fade. Quiet and meditative.", kCategory,
      "#38bdf8", kTagsPond},
     kPondFields, draw_pond_rings},
    {{"bg-wel-sunrise-lift", "Sunrise Lift",
      "A warm sun disc rising imperceptibly over the whole song through pastel haze bands, with a gentle breathing "
      "glow.",
      kCategory, "#fbbf24", kTagsSunrise},
     kSunriseFields, draw_sunrise_lift},
    {{"bg-wel-lotus-bloom", "Lotus Bloom",
      "A lotus mandala of petal shapes around the lower center that breathes open and closed on a slow beat.",
      kCategory, "#f9a8d4", kTagsLotus},
     kLotusFields, draw_lotus_bloom},
    {{"bg-wel-petal-drift", "Petal Drift",
      "A few soft petals tumbling down slowly across a pastel gradient. Light, airy and unhurried.", kCategory,
      "#fda4af", kTagsPetals},
     kPetalFields, draw_petal_drift},
    {{"bg-wel-cloud-parade", "Cloud Parade",
      "A bright airy sky with slow soft clouds drifting past and gentle sun rays breathing behind them.", kCategory,
      "#bae6fd", kTagsClouds},
     kCloudFields, draw_cloud_parade},
    {{"bg-wel-gradient-breath", "Gradient Breath",
      "A full-frame two-tone gradient whose balance point slowly inhales and exhales on a four-beat cycle.",
      kCategory, "#a7f3d0", kTagsGradient},
     kGradientFields, draw_gradient_breath},
    {{"bg-wel-aura-bands", "Aura Bands",
      "Softly glowing horizontal aura bands of adjacent hues that slowly reweight and drift like a calm sky.",
      kCategory, "#c4b5fd", kTagsAura},
     kAuraFields, draw_aura_bands},
    {{"bg-wel-calm-pulse", "Calm Pulse",
      "A single centered soft glow that pulses like a slow resting heartbeat — deliberately sub-tempo and gentle.",
      kCategory, "#86efac", kTagsPulse},
     kPulseFields, draw_calm_pulse},
    {{"bg-wel-moon-phases", "Moon Phases",
      "An arc of small moon discs cycling phase very slowly in a soft twilight field. Quiet, nocturnal, grounding.",
      kCategory, "#cbd5e1", kTagsMoons},
     kMoonFields, draw_moon_phases},
};

// The span is a view of the constant table above, not a copy, and it stays valid for the whole
// run.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_wellness
