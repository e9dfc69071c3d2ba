// The lo-fi pack: descriptors and settings as tables, then one draw per
// member. Quiet, dim rooms and city views: moving light goes into Screen
// layers, and every member ends with a vignette. No member draws text.
#include "component/backgrounds/bgpack_lofi.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <utility>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_lofi {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

// Composes ten slow scenes from gradients, soft dots and simple shapes, layered from back to front
// so that later fills cover or tint earlier ones. Each draw is a function of the context alone:
// the beat count times the speed drives sines and wraps, the beat pulse adds accents, and hashes
// of the element index fix where things sit. The shared rules bound speed and intensity, and
// several alpha sums lean on that instead of clamping. Light that should add up goes through
// in_screen_layer, while silhouettes, tints and vignettes are painted outside it. The closing
// table pairs each draw with its descriptor and settings.
constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Lo-Fi";

constexpr std::string_view kTagsRainy[] = {"mood:melancholy", "mood:calm", "energy:low", "format:podcast",
                                           "format:music"};
constexpr std::string_view kTagsSunset[] = {"mood:warm", "mood:nostalgic", "energy:low", "format:podcast",
                                            "format:music"};
constexpr std::string_view kTagsNightCity[] = {"mood:nostalgic", "mood:calm",    "energy:low",
                                               "format:podcast", "format:music", "topic:city"};
constexpr std::string_view kTagsLamp[] = {"mood:warm", "mood:calm", "energy:low", "format:podcast", "format:music"};
constexpr std::string_view kTagsPlant[] = {"mood:calm",      "mood:dreamy",  "energy:low",
                                           "format:podcast", "format:music", "topic:nature"};
constexpr std::string_view kTagsTape[] = {"mood:nostalgic", "mood:warm",    "energy:low",
                                          "format:podcast", "format:music", "topic:retro"};
constexpr std::string_view kTagsFairy[] = {"mood:warm", "mood:dreamy", "energy:low", "format:podcast",
                                           "format:music"};
constexpr std::string_view kTagsCloud[] = {"mood:dreamy",    "mood:calm",    "energy:low",
                                           "format:podcast", "format:music", "topic:nature"};
constexpr std::string_view kTagsDesk[] = {"mood:focused",   "mood:calm",    "energy:low",
                                          "format:podcast", "format:music", "topic:study"};
constexpr std::string_view kTagsRooftop[] = {"mood:nostalgic", "mood:melancholy", "energy:low",
                                             "format:podcast", "format:music",    "topic:city"};

// The draws read these counts with wider bounds than the sliders offer, for example up to 120
// streaks against a slider limit of 90. A value set by other means can therefore go somewhat past
// the slider.
constexpr FieldRow kRainyFields[] = {
    slider_row("drops", "Rain streaks", "Style", 40, 0, 90, 1), slider_row("bokeh", "Bokeh lights", "Style", 18, 0, 40, 1),
    color_row("glass", "Glass tint", "#1b2a38"),                 color_row("light", "Outside light", "#6f97c4"),
    color_row("warm", "Warm light", "#c79a5e"),                  color_row("bgTop", "Top", "#0a121b"),
    color_row("bgBot", "Bottom", "#05090f")};
constexpr FieldRow kSunsetFields[] = {
    slider_row("bands", "Light bands", "Style", 5, 2, 9, 1), color_row("sky", "Upper light", "#f6a26b"),
    color_row("glow", "Lower glow", "#e96d8a"),               color_row("wall", "Wall", "#3a2330"),
    color_row("bgTop", "Top", "#2a1622"),                     color_row("bgBot", "Bottom", "#160a12")};
// Here `cols` sets the number of towers, as the draw shows, and each tower then gets three windows
// per row.
constexpr FieldRow kNightCityFields[] = {
    slider_row("cols", "Window columns", "Style", 22, 8, 40, 1), color_row("window", "Lit window", "#e0b06a"),
    color_row("tower", "Tower", "#10161f"),                       color_row("haze", "Sky haze", "#1c2a3a"),
    color_row("bgTop", "Top", "#0a1018"),                         color_row("bgBot", "Bottom", "#04070b")};
constexpr FieldRow kLampFields[] = {
    slider_row("motes", "Dust motes", "Style", 50, 0, 110, 1), color_row("lamp", "Lamplight", "#f0c577"),
    color_row("bgTop", "Top", "#0c0a08"), color_row("bgBot", "Bottom", "#040303")};
constexpr FieldRow kPlantFields[] = {
    slider_row("leaves", "Leaves per side", "Style", 6, 2, 12, 1), color_row("leaf", "Leaf", "#1f4a3e"),
    color_row("glow", "Window glow", "#3a8a72"), color_row("bgTop", "Top", "#0a1814"),
    color_row("bgBot", "Bottom", "#05100d")};
constexpr FieldRow kTapeFields[] = {
    slider_row("grain", "Grain bands", "Style", 60, 10, 120, 1), color_row("warmA", "Warm A", "#c8915a"),
    color_row("warmB", "Warm B", "#7a4a3a"), color_row("bgTop", "Top", "#2a1c12"),
    color_row("bgBot", "Bottom", "#140c08")};
constexpr FieldRow kFairyFields[] = {
    slider_row("lights", "Lights", "Style", 16, 4, 36, 1), slider_row("strands", "Strands", "Style", 2, 1, 4, 1),
    color_row("warm", "Warm", "#ffd79a"),                   color_row("cool", "Cool", "#a9c4ff"),
    color_row("wire", "Wire", "#1a1812"),                   color_row("bgTop", "Top", "#0d0b14"),
    color_row("bgBot", "Bottom", "#050409")};
constexpr FieldRow kCloudFields[] = {
    slider_row("clouds", "Clouds", "Style", 8, 2, 16, 1), color_row("skyTop", "Sky top", "#5a4a8a"),
    color_row("skyBot", "Sky bottom", "#e6a07a"),          color_row("cloud", "Cloud", "#c8a8d8"),
    color_row("cloudShade", "Cloud shade", "#6a5a8a")};
constexpr FieldRow kDeskFields[] = {color_row("screen", "Monitor glow", "#6d83c9"),
                                    color_row("accent", "Accent glow", "#9d6dc9"), color_row("bgTop", "Top", "#0a0d1c"),
                                    color_row("bgBot", "Bottom", "#04060f")};
constexpr FieldRow kRooftopFields[] = {
    slider_row("stars", "Stars", "Style", 50, 0, 110, 1), slider_row("layers", "Skyline layers", "Style", 3, 1, 5, 1),
    color_row("skyTop", "Sky top", "#2a2350"),             color_row("skyBot", "Sky bottom", "#d98a8a"),
    color_row("city", "City", "#1a1430"),                  color_row("star", "Star", "#ffe9c2")};

// Descriptors stand apart from the member table, which only names them. The tag array must be the
// one for the same member, since nothing ties the two together but this line.
constexpr MetaRow kRainyMeta{"bg-lof-rainy-window", "Rainy Window",
     "A dark room looking out a rain-streaked window onto blurred cool bokeh, raindrops sliding slowly down.",
     kCategory, "#5b7a99", kTagsRainy};
constexpr MetaRow kSunsetMeta{"bg-lof-sunset-room", "Sunset Room",
     "Warm orange-and-pink horizontal bands of evening light washing a wall, gently breathing with the beat.",
     kCategory, "#f6a26b", kTagsSunset};
constexpr MetaRow kNightCityMeta{"bg-lof-night-city", "Night City Window",
     "A distant city at night seen through a window, its warm grid of lit windows twinkling on the beat.", kCategory,
     "#e0b06a", kTagsNightCity};
constexpr MetaRow kLampMeta{"bg-lof-lamp-dust", "Lamp Dust",
     "A single warm cone of lamplight in a dark room with dust motes drifting slowly upward, glowing on the beat.",
     kCategory, "#f0c577", kTagsLamp};
constexpr MetaRow kPlantMeta{"bg-lof-plant-sill", "Plant Sill",
     "A dark teal room with soft leaf silhouettes drooping in from the frame edges, swaying gently on the beat.",
     kCategory, "#2f6f5e", kTagsPlant};
constexpr MetaRow kTapeMeta{"bg-lof-tape-warmth", "Tape Warmth",
     "A warm analog wash with slow horizontal hiss-grain bands and a gentle wow/flutter sway, like old tape.",
     kCategory, "#c8915a", kTagsTape};
constexpr MetaRow kFairyMeta{"bg-lof-fairy-lights", "Fairy Lights",
     "A draped string of soft bokeh fairy lights along the top of the frame, glowing in turn with the beat.",
     kCategory, "#ffd79a", kTagsFairy};
constexpr MetaRow kCloudMeta{"bg-lof-cloud-drift", "Cloud Drift",
     "A dusk sky gradient with slow, soft flat-bottomed clouds parading by, drifting in time with the beat.",
     kCategory, "#b58bd6", kTagsCloud};
constexpr MetaRow kDeskMeta{"bg-lof-midnight-desk", "Midnight Desk",
     "A deep indigo gradient with a faint monitor-glow rectangle low in the frame, its glow breathing on the beat.",
     kCategory, "#6d83c9", kTagsDesk};
constexpr MetaRow kRooftopMeta{"bg-lof-rooftop-dusk", "Rooftop Dusk",
     "Layered city-skyline silhouettes fading into haze at dusk, with stars slowly twinkling in above.", kCategory,
     "#d98a8a", kTagsRooftop};

// Motion defaults: {intensity, speed}.
constexpr auto kRainySettings = frame::pack_fields({0.6, 0.8}, kRainyFields);
// Sunset starts at intensity 0.6 and speed 0.7. A speed of 0.7 stretches a one-beat sine in the
// draw to about 1.43 beats.
constexpr auto kSunsetSettings = frame::pack_fields({0.6, 0.7}, kSunsetFields);
constexpr auto kNightCitySettings = frame::pack_fields({0.6, 0.9}, kNightCityFields);
constexpr auto kLampSettings = frame::pack_fields({0.55, 0.7}, kLampFields);
constexpr auto kPlantSettings = frame::pack_fields({0.5, 0.6}, kPlantFields);
constexpr auto kTapeSettings = frame::pack_fields({0.5, 0.6}, kTapeFields);
constexpr auto kFairySettings = frame::pack_fields({0.7, 1}, kFairyFields);
constexpr auto kCloudSettings = frame::pack_fields({0.55, 0.7}, kCloudFields);
constexpr auto kDeskSettings = frame::pack_fields({0.55, 0.7}, kDeskFields);
constexpr auto kRooftopSettings = frame::pack_fields({0.55, 0.8}, kRooftopFields);

// ---- Shared reads and pieces ------------------------------------------------------------

using frame::col;
using frame::count;
using frame::mix8;

// The pack floors `speed` at 0.25 and keeps `intensity` to 0..1.
// Element i of stream k is cell_hash(i, k): the per-use constants the rooms
// were written with (311.7, 935.1, 3740.4, ...) are whole multiples k × 311.7,
// taken as the double-precision product.
constexpr frame::FrameRules kRules{true, 0.25};

const Color kBlack = Color::black();
const Color kWhite = frame::kWhite;

// Used on alphas and mix factors before they reach at_alpha or mix8.
double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// A colour at an alpha written n / 255.
Color shade(const Color& c, int n) { return at_alpha(c, n / 255.0); }

// A linear gradient from `a` in `ca` to `b` in `cb`, padded.
scene::LinearGradient ramp(Point a, const Color& ca, Point b, const Color& cb) {
    // Beyond either end the end colour carries on. Several draws rely on this to fill a shape
    // larger than the gradient, such as the night city's haze, which is transparent above its
    // start.
    return scene::LinearGradient{a, b, {{0.0f, ca}, {1.0f, cb}}};
}

// A Screen layer over the frame holding whatever `draw` adds; opened and
// closed even when `draw` adds nothing.
template <class Draw>
void in_screen_layer(scene::Scene& s, const frame::Frame& f, Draw draw) {
    // The callable runs at once, between the push and the pop, so lambdas that capture locals by
    // reference are fine here. It must leave any layer it opens closed again, or the pop would end
    // the wrong one.
    push_screen_layer(s, f.w, f.h);
    draw();
    s.pop_layer();
}

// ---- RainyWindow ----------------------------------------------------------------------

void draw_rainy_window(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, H = f.h, u = f.u, sp = f.speed, b = f.beats, I = f.intensity;
    const Color light = col(ctx, "light"), warm = col(ctx, "warm"), glass = col(ctx, "glass");
    const Color bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, w, H);

    const std::uint32_t lights = count(ctx, "bokeh", 0, 60);
    // A shared shimmer of at most 0.06 times the intensity, rising and falling once in four beats
    // at speed 1. It is worked out once because all lights use the same value.
    const double twinkle = 0.06 * I * (0.5 + 0.5 * std::sin(kTau * 0.25 * sp * b));
    in_screen_layer(s, f, [&] {
        for (std::uint32_t i = 0; i < lights; ++i) {
            const double a = clamp01(twinkle + 0.06 + 0.1 * cell_hash(i, 4));
            if (a <= 0) continue;
            const Color c = mix8(light, warm, clamp01(0.5 * cell_hash(i, 7)));
            // Each light wavers by 1% of the width, with its index as phase so they do not move in
            // step. The clamp holds lights near a side at the frame edge.
            const double x = num::clamp(w * cell_hash(i, 1) + 0.01 * w * std::sin(0.1 * sp * b + 0.6 * i), 0.0, w);
            const double y = 0.85 * H * cell_hash(i, 2);
            bg_kit::soft_dot(s, c, x, y, u * (5 + 10 * cell_hash(i, 3)), a);
        }
    });

    // The tint goes over the lights and under the streaks, which is what puts the lights behind
    // the pane and the rain on it. It thickens from 89 / 255, about 0.35, at the top to 0.6 at the
    // bottom.
    frame::fill(s, ramp({0, 0}, shade(glass, 89), {0, H}, shade(glass, 153)), Rect{0, 0, w, H});

    const std::uint32_t streaks = count(ctx, "drops", 0, 120);
    const double fall = 0.5 * sp * b;
    for (std::uint32_t k = 0; k < streaks; ++k) {
        const double v = 0.12 + 0.22 * cell_hash(k, 11);
        // The cycle is 1.2 long rather than 1 so that the head can start 10% above the frame and
        // finish 10% below it. A drop with v = 0.24 gains 0.12 per beat at speed 1 and so comes
        // round every ten beats.
        const double q = frame::wrap(cell_hash(k, 12) + fall * v, 1.2);
        const double a = clamp01(0.1 + 0.18 * cell_hash(k, 15));
        if (a <= 0) continue;
        const double x = w * cell_hash(k, 10);
        const double y1 = (q - 0.1) * H;
        // Trail length grows with the fall rate v, so quicker drops drag longer streaks: the
        // factor goes from 0.82 at v = 0.12 to 1.04 at v = 0.34.
        const double y0 = y1 - H * (0.04 + 0.08 * cell_hash(k, 13)) * (v + 0.7);
        const double lw = num::max(u * (0.18 + 0.22 * cell_hash(k, 14)), 0.6);
        // The stroke fades in from a transparent tail to the head, where the dot below adds the
        // bead. The dot's size comes from the line width, so the two stay in proportion.
        frame::stroke(s, lw, ramp({x, y0}, at_alpha(light, 0), {x, y1}, at_alpha(light, a)),
                      scene::Line{{x, y0}, {x, y1}});
        bg_kit::soft_dot(s, light, x, y1, 2.5 * lw, 0.7 * a);
    }
    vignette(s, bgBot, w, H, 0.85);
}

// ---- SunsetRoom -----------------------------------------------------------------------

void draw_sunset_room(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, H = f.h, sp = f.speed, b = f.beats, ic = f.intensity;
    // The lower bound of 1 matters because the bands are spaced by dividing by n.
    const std::uint32_t n = count(ctx, "bands", 1, 14);
    const Color sky = col(ctx, "sky"), glow = col(ctx, "glow"), wall = col(ctx, "wall");
    const Color bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, w, H);
    // The opaque wall wash covers the backdrop whole.
    frame::fill(s, ramp({0, 0}, mix8(wall, sky, 0.35), {0, H}, mix8(wall, glow, 0.2)), Rect{0, 0, w, H});

    const double breath = 0.5 + 0.5 * std::sin(kTau * b * sp);
    // All bands shift together by up to 2% of the height. The cycle takes five beats at speed 1
    // against one beat for the brightness, so the two motions do not line up visibly.
    const double dy = 0.02 * H * std::sin(kTau * b * sp * 0.2 + 1);
    in_screen_layer(s, f, [&] {
        for (std::uint32_t i = 0; i < n; ++i) {
            // Breathing is scaled by intensity but does not vanish at 0, where 0.4 of it remains.
            // At intensity 0.6, full breath and a hash of 0.5 the alpha is 0.1 + 0.2 * 0.76 * 0.8,
            // about 0.22.
            const double a = clamp01(0.1 + 0.2 * (0.4 + 0.6 * ic) * breath * (0.6 + 0.4 * cell_hash(i, 5)));
            if (a <= 0) continue;
            const double t = (i + 0.5) / n;
            // Bands grow thinner towards the floor. With five bands the first has t = 0.1, giving
            // a half-height of 8.6% of the frame, and the last has t = 0.9 and 5.4%.
            const double y = H * t + dy, hb = H * (0.05 + 0.04 * (1 - t));
            frame::band_fill(s, mix8(sky, glow, num::min(t, 1.0)), a, w, y - hb, y + hb);
        }
    });

    // The low sun wanders 3% of the width to either side of 78%, slower than the bands, and is
    // drawn as a normal dot after the Screen layer has closed.
    const double sun_x = w * (0.78 + 0.03 * std::sin(kTau * b * sp * 0.15 + 2));
    bg_kit::soft_dot(s, sky, sun_x, 0.7 * H, 0.3 * f.mx, 0.1 + 0.06 * breath * ic);
    vignette(s, bgBot, w, H, 0.7);
}

// ---- NightCity ------------------------------------------------------------------------

void draw_night_city(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, H = f.h, sp = f.speed, b = f.beats, ic = f.intensity;
    // "Window columns" counts towers; each tower carries three window columns.
    const std::uint32_t towers = count(ctx, "cols", 4, 60);
    const Color window = col(ctx, "window"), tower = col(ctx, "tower"), haze = col(ctx, "haze");
    const Color bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, mix8(col(ctx, "bgTop"), haze, 0.3), bgBot, w, H);

    const double p3 = f.clock.pulse(3);
    const double flicker = kTau * b * sp * 0.5;
    const double cw = w / towers;
    // A tower fills the middle 76% of its column, leaving 12% free on each side. wu is a third of
    // that, one window bay, and the pane takes 42% of the bay.
    const double wu = 0.76 * cw / 3, ww = 0.42 * wu;
    for (std::uint32_t c = 0; c < towers; ++c) {
        // Heights run from 32% to just under 90% of the frame, so some sky stays above every
        // tower.
        const double TH = 0.32 * H + 0.85 * 0.68 * H * cell_hash(c, 1);
        const double ty = H - TH;
        const double left = c * cw + 0.12 * cw;
        // The haze share follows the roof's distance from the top, so shorter towers look a little
        // further away. The mix stays at about 10% or less.
        frame::fill(s, mix8(tower, haze, clamp01(0.15 * ty / H)), Rect{left, ty, (c + 1) * cw - 0.12 * cw, H});
        // One row per 0.6 column widths of height. At 1920 by 1080 with 22 towers a column is
        // about 87 wide, so a tower 600 high gets floor(600 / 52.4) = 11 rows. The limits keep at
        // least one row and stop very narrow columns from producing hundreds.
        const std::uint32_t rows = num::clamp(num::sat<std::uint32_t>(std::floor(TH / (0.6 * cw))), 1u, 30u);
        for (std::uint32_t k = 0; k < rows; ++k) {
            const double yk = ty + 0.6 * cw * (k + 0.6);
            // Skips rows whose centre would come within 0.2 column widths of the bottom edge,
            // where the panes would touch it.
            if (yk > H - 0.2 * cw) continue;
            for (std::uint32_t j = 0; j < 3; ++j) {
                // A number per window for its hashes and its flicker phase. Seven per row leaves
                // room for the three bays, so windows in one tower do not share one. From the
                // fifteenth row on the numbers run into those of the next tower.
                const double q = 100.0 * c + 7.0 * k + j;
                // The choice depends only on the window's number, so the same windows stay dark
                // throughout instead of switching at random between frames.
                if (cell_hash(q, 1) < 0.45) continue;
                const double tw = cell_hash(q, 2) > 0.78 ? p3 : 0;
                const double xj = left + (j + 0.5) * wu;
                // The terms peak at 0.3 + 0.3 + 0.4 = 1, given a pulse of at most 1 and an
                // intensity held to 0..1, so there is no clamp. Raising any weight would call for
                // one.
                const double a = 0.3 + 0.3 * (0.6 + 0.4 * std::sin(flicker + q)) + 0.4 * tw * (0.4 + 0.6 * ic);
                frame::fill(s, at_alpha(window, a), Rect{xj - ww / 2, yk - 0.11 * cw, xj + ww / 2, yk + 0.11 * cw});
                // Only windows picked for the beat pulse get a halo, and only while the pulse is
                // noticeable, which saves a dot per window for most of the beat.
                if (tw > 0.05) bg_kit::soft_dot(s, window, xj, yk, ww * (1 + tw), 0.3 * tw);
            }
        }
    }

    in_screen_layer(s, f, [&] {
        const double a = 0.08 + 0.05 * ic * (0.5 + 0.5 * std::sin(kTau * b * sp * 0.25));
        frame::fill(s, ramp({0, 0.128 * H}, at_alpha(window, 0), {0, H}, at_alpha(window, a)), Rect{0, 0, w, H});
    });
    vignette(s, bgBot, w, H, 0.8);
}

// ---- LampDust -------------------------------------------------------------------------

void draw_lamp_dust(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, H = f.h, sp = f.speed, b = f.beats, ic = f.intensity;
    const std::uint32_t motes = count(ctx, "motes", 0, 140);
    const Color lamp = col(ctx, "lamp"), bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, w, H);

    const double breath = 0.5 + 0.5 * std::sin(kTau * b * sp);
    const double p = f.clock.pulse(2.5);
    const double rise = b * sp * 0.2;
    const Point L{0.28 * w, 0.16 * H};
    // The gradient is aimed at a point 10.2% of the width to the right of the lamp, near the
    // middle of the cone's foot, so the light fades along the slanted beam rather than straight
    // down.
    const Point pool{0.28 * w + 0.3 * 0.34 * w, H};
    in_screen_layer(s, f, [&] {
        scene::Path cone;
        // The foot runs from about 16% to 62% of the width while the tip is at 28%, which leans
        // the beam to the right. The mote formula below uses the same 0.35 and 0.34, so these have
        // to change together.
        cone.move_to(L).line_to(0.28 * w - 0.35 * 0.34 * w, H).line_to(0.28 * w + 0.34 * w, H).close();
        const double a = 0.14 + 0.08 * breath * ic + 0.06 * p;
        frame::fill(s, ramp(L, at_alpha(lamp, a), pool, at_alpha(lamp, 0)), cone);
        bg_kit::soft_dot(s, lamp, L.x, L.y, 0.1 * w * (1 + 0.2 * p), 0.35 + 0.15 * breath);
        for (std::uint32_t i = 0; i < motes; ++i) {
            // Subtracting the rise makes v shrink over time, which moves the mote up, and the wrap
            // returns it to the floor. At speed 1 a middling rate of 0.03 covers 0.006 of the
            // height per beat, so a climb takes about 167 beats.
            const double v = frame::wrap(cell_hash(i, 2) - rise * (0.015 + 0.03 * cell_hash(i, 5)), 1);
            const double e = clamp01(v);
            // Brightness is proportional to e, so a mote has faded to nothing when it reaches the
            // top and its jump back down starts from an invisible dot.
            const double am = (0.5 + 0.5 * p) * (0.08 + 0.22 * cell_hash(i, 6)) * e;
            if (am <= 0) continue;
            // The spread widens with e, as the cone does. At e = 0.6 the factor is 1 and the motes
            // span exactly the width of the cone's foot around the lamp, with a small sideways
            // wobble added.
            const double x =
                0.28 * w + 0.34 * w * (cell_hash(i, 1) - 0.35) * (e + 0.4) + 0.006 * w * std::sin(3 * rise + i);
            bg_kit::soft_dot(s, lamp, x, H * v, 2.4 * f.u * (0.4 + 1.3 * cell_hash(i, 4)), num::min(am, 1.0));
        }
    });

    // The pool on the floor is painted after the layer closes and shares its x with the end of the
    // beam's gradient, so beam and pool meet.
    bg_kit::soft_dot(s, lamp, pool.x, 0.96 * H, 0.28 * w, 0.08 + 0.04 * p);
    vignette(s, bgBot, w, H, 0.9);
}

// ---- PlantSill ------------------------------------------------------------------------

// One leaf group: whether it grows from the bottom corners, whether from
// the right edge, its hash offset, and the leaf's resting angle.
struct LeafGroup {
    // Lower groups use half the leaf count and the formulas for the bottom edge; `right` only
    // mirrors the starting x, as the angle already points into the frame.
    bool lower;
    bool right;
    // Added to the leaf index before hashing. The offsets lie further apart than the largest group
    // of 18 leaves, so no two groups draw the same random values.
    double offset;
    double angle;
};
// Upper groups droop 0.5 rad below the horizontal, lower ones rise 0.5 rad
// above it (2.641592654 = π − 0.5, 3.641592654 = π + 0.5).
constexpr LeafGroup kLeafGroups[] = {
    {false, false, 0, 0.5},
    {false, true, 50, 2.641592654},
    {true, false, 200, -0.5},
    {true, true, 280, 3.641592654},
};

// A leaf from (x0, y0) along θ: two quadratic curves to the tip and back,
// bulging W to either side of the midline. Nothing when a ≤ 0.
void leaf(scene::Scene& s, const Color& color, Point base, double theta, double L, double W, double a) {
    if (a <= 0) return;
    // The tip follows y pointing down, so a positive sine droops. W is the distance of the control
    // points from the midline; a quadratic curve goes only halfway to its control point, so the
    // leaf is about W across at its widest.
    const Point tip{base.x + L * std::cos(theta), base.y + L * std::sin(theta)};
    const Point mid{(base.x + tip.x) / 2, (base.y + tip.y) / 2};
    const Point normal{-std::sin(theta), std::cos(theta)};
    scene::Path p;
    p.move_to(base)
        .quad_to({mid.x + W * normal.x, mid.y + W * normal.y}, tip)
        .quad_to({mid.x - W * normal.x, mid.y - W * normal.y}, base)
        .close();
    frame::fill(s, at_alpha(color, num::min(a, 1.0)), p);
}

void draw_plant_sill(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, H = f.h, v = f.speed, b = f.beats, ic = f.intensity;
    const std::uint32_t N = count(ctx, "leaves", 1, 18);
    // Half as many leaves grow from below, rounded down, but at least one: N = 1 would otherwise
    // leave the bottom corners bare.
    const std::uint32_t M = num::max(N / 2, 1u);
    const Color leaf_color = col(ctx, "leaf"), bgBot = col(ctx, "bgBot");

    const double sway = std::sin(kTau * b * v);
    const double g = 0.5 + 0.5 * std::sin(kTau * b * v * 0.3);
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, w, H);
    bg_kit::soft_dot(s, col(ctx, "glow"), w / 2, 0.42 * H, 0.36 * f.mx, 0.12 + 0.06 * g * ic);

    for (const LeafGroup& group : kLeafGroups) {
        const std::uint32_t n = group.lower ? M : N;
        for (std::uint32_t i = 0; i < n; ++i) {
            // Property k of this leaf, with the group's offset applied. Every draw of chance in
            // the loop goes through it, so a leaf keeps its shape over time and only the sway
            // moves it.
            const auto U = [&](double k) { return cell_hash(i + group.offset, k); };
            const double inset = (group.lower ? 0.05 : 0.06) * w * U(2);
            const double x0 = group.right ? w - inset : inset;
            // Leaves are rooted near or slightly outside the edge, up to 2% beyond it, so their
            // bases are not lined up in view. Upper ones start in the top 28% and lower ones in
            // the bottom 16%.
            const double y0 = group.lower ? 1.02 * H - 0.18 * H * U(1) : 0.3 * H * U(1) - 0.02 * H;
            const double L = group.lower ? 0.14 * H + 0.16 * H * U(3) : 0.18 * H + 0.22 * H * U(3);
            const double W = (0.12 + 0.1 * U(4)) * L;
            // The two signs make upper and lower leaves turn opposite ways. The largest swing is
            // 0.06 * 1.5 = 0.09 radians, about five degrees, so the resting angle stays dominant.
            const double theta = group.lower ? group.angle - 0.05 * sway * (U(5) + 0.5)
                                             : group.angle + 0.06 * sway * (U(5) + 0.5);
            const double a = group.lower ? clamp01(0.5 + 0.3 * U(6)) : clamp01(0.55 + 0.35 * U(6));
            leaf(s, leaf_color, {x0, y0}, theta, L, W, a);
        }
    }
    vignette(s, bgBot, w, H, 0.7);
}

// ---- TapeWarmth -----------------------------------------------------------------------

void draw_tape_warmth(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, H = f.h, v = f.speed, b = f.beats, ic = f.intensity;
    const std::uint32_t G = count(ctx, "grain", 4, 160);
    const Color warmA = col(ctx, "warmA"), warmB = col(ctx, "warmB"), bgBot = col(ctx, "bgBot");

    const double breath = 0.5 + 0.5 * std::sin(kTau * b * v * 0.25);
    // One swing per beat at speed 1, shared by all grain bands as a common vertical tremble. The
    // breath above takes four beats and the scroll below does not oscillate at all.
    const double wow = std::sin(kTau * b * v);
    const double scroll = 0.4 * b * v;
    const double flutter = kTau * 0.15 * b * v;
    bg_kit::fill_v_gradient(s, mix8(col(ctx, "bgTop"), warmA, clamp01(0.25 + 0.15 * breath)), mix8(bgBot, warmB, 0.2),
                            w, H);
    bg_kit::soft_dot(s, warmA, w / 2, H / 2, 0.42 * f.mx, 0.08 + 0.05 * breath * ic);

    in_screen_layer(s, f, [&] {
        for (std::uint32_t i = 0; i < G; ++i) {
            const double a = (0.03 + 0.08 * cell_hash(i, 3)) * (0.5 + 0.5 * ic);
            if (a <= 0) continue;
            // Bands drift downwards at their own rates and come back in at the top. At speed 1 a
            // rate of 0.03 moves a band 1.2% of the height per beat, a full pass in about 83
            // beats.
            const double Y = frame::wrap(cell_hash(i, 1) + scroll * (0.02 + 0.03 * cell_hash(i, 5)), 1);
            // The floor of 0.8 keeps the lines from thinning out of sight on a small canvas, where
            // f.u is small.
            const double t = num::max(f.u * (0.15 + 0.4 * cell_hash(i, 2)), 0.8);
            // The tremble differs per band, from 0.2% to 0.6% of the height, so the grain shivers
            // instead of moving as one sheet.
            const double y = Y * H + (cell_hash(i, 6) + 0.5) * 0.004 * H * wow;
            frame::fill(s, at_alpha(mix8(warmA, warmB, cell_hash(i, 7)), num::min(a, 1.0)),
                        Rect{0, y - t / 2, w, y + t / 2});
        }
    });

    // Seven dark bars at even spacing, centred on 1/14, 3/14 and so on of the height. They are
    // drawn outside the Screen layer because black adds nothing in Screen, and at 15 / 255 they
    // dim the picture by about 6%.
    for (int j = 0; j < 7; ++j) {
        const double y = H * (2 * j + 1) / 14 + 0.01 * H * std::sin(flutter + j);
        frame::fill(s, shade(kBlack, 15), Rect{0, y - 0.02 * H, w, y + 0.02 * H});
    }
    vignette(s, bgBot, w, H, 0.8);
}

// ---- FairyLights ----------------------------------------------------------------------

void draw_fairy_lights(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, H = f.h, u = f.u, sp = f.speed, b = f.beats;
    const Color warm = col(ctx, "warm"), cool = col(ctx, "cool"), bgBot = col(ctx, "bgBot");
    const Color wire = shade(col(ctx, "wire"), 153);
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, w, H);

    const std::uint32_t strands = count(ctx, "strands", 1, 6), bulbs = count(ctx, "lights", 2, 60);
    // Position of the glow along the strand, running from 0 to 1 in two beats at speed 1 and then
    // starting over.
    const double chase = frame::fract(0.5 * sp * b);
    const double sway_phase = kTau * 0.3 * sp * b;
    const double ww = num::max(0.18 * u, 0.8), A = 0.5 + 0.4 * f.intensity;
    for (std::uint32_t i = 0; i < strands; ++i) {
        // Each further strand hangs 5% of the height lower and sags a little more, so strands do
        // not lie on top of one another.
        const double y0 = H * (0.06 + 0.05 * i), sag = H * (0.06 + 0.015 * i);
        const double sway = 0.01 * H * std::sin(sway_phase + i);
        // A parabola that stands in for a hanging wire: the bracket is 0 at t = 0 and t = 1 and 1
        // in the middle, where the full sag applies. Wire and bulbs both use it, which keeps the
        // bulbs attached as the strand sways.
        const auto y_at = [&](double t) { return y0 + sag * (1 - (2 * t - 1) * (2 * t - 1)) + sway; };
        for (int j = 1; j <= 48; ++j) {
            const double t0 = (j - 1) / 48.0, t1 = j / 48.0;
            frame::stroke(s, ww, wire, scene::Line{{w * (j - 1) / 48, y_at(t0)}, {w * j / 48, y_at(t1)}});
        }
        // A layer per strand, opened after that strand's wire, so the wire of a later strand
        // crosses in front of the bulbs of an earlier one.
        in_screen_layer(s, f, [&] {
            for (std::uint32_t k = 0; k < bulbs; ++k) {
                const double t = (k + 0.5) / bulbs;
                const double x = t * w, y = y_at(t) + 1.2 * u;
                double e = std::abs(frame::fract(0.13 * i + t) - chase);
                // Distance on a circle, since the chase wraps. Positions 0.95 and 0.05 differ by
                // 0.9 directly but only by 0.1 round the end, so bulbs at both ends light up as
                // the glow passes from one to the other.
                e = num::min(e, 1 - e);
                // A linear falloff that reaches 0 at a distance of 0.18, so a bulb 0.09 away glows
                // at half strength. The 0.13 per strand above makes the strands light at different
                // moments.
                const double g = num::max(1 - num::min(e / 0.18, 1.0), 0.0);
                // Strands of more than ten bulbs share indices with the next strand.
                const double q = 10.0 * i + k;
                const Color c = mix8(warm, cool, clamp01(0.4 * cell_hash(q, 7)));
                const double a = clamp01(0.2 + 0.1 * cell_hash(q, 4) + A * g);
                // A lit bulb grows to 2.6 times its resting radius, and the halo below is always
                // three times the bulb.
                const double r = u * (1 + 1.6 * g);
                bg_kit::soft_dot(s, c, x, y, 3 * r, a / 2);
                frame::fill(s, at_alpha(c, a), scene::Circle{{x, y}, num::max(r, 0.4)});
            }
        });
    }
    vignette(s, bgBot, w, H, 0.8);
}

// ---- CloudDrift -----------------------------------------------------------------------

void draw_cloud_drift(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, H = f.h, v = f.speed, b = f.beats, ic = f.intensity;
    const std::uint32_t n = count(ctx, "clouds", 1, 24);
    const Color skyTop = col(ctx, "skyTop"), skyBot = col(ctx, "skyBot");
    const Color cloud = col(ctx, "cloud"), shade_color = col(ctx, "cloudShade");
    const Color puff_glow = mix8(shade_color, cloud, 0.6), base_color = mix8(cloud, shade_color, 0.4);

    const double breath = 0.5 + 0.5 * std::sin(kTau * b * v * 0.25);
    const double drift = 0.2 * b * v;
    const double bob = kTau * 0.3 * b * v;
    bg_kit::fill_v_gradient(s, skyTop, skyBot, w, H);
    bg_kit::soft_dot(s, skyBot, 0.5 * w, 0.78 * H, 0.34 * f.mx, 0.12 + 0.06 * breath * ic);

    for (std::uint32_t i = 0; i < n; ++i) {
        // One hash stands for nearness and feeds opacity, width and drift together: a cloud with a
        // high value is larger, denser and faster, which gives the parallax.
        const double depth = 0.4 + 0.6 * cell_hash(i, 3);
        const double a = clamp01(0.55 + 0.35 * depth);
        const Color puff = at_alpha(cloud, num::min(0.85 * a, 1.0));
        const double W = w * (0.18 + 0.22 * cell_hash(i, 2)) * (depth + 0.6);
        const double Hc = (0.22 + 0.1 * cell_hash(i, 4)) * W;
        // The path has a margin of W on each side. The widest reach of a cloud, the halo of an
        // outer puff, is at most 0.4W + 1.4 * 0.874 * 0.32W, about 0.79W, so it fits in the margin
        // and the wrap happens out of view.
        const double span = w + 2 * W;
        // Even clouds drift right and odd ones left. The wrapped sum can therefore go negative,
        // and the formula depends on frame::wrap bringing it back into 0..span.
        const double dir = i % 2 == 0 ? 1 : -1;
        // A cloud leaves the frame whole before it wraps round.
        const double X = frame::wrap(cell_hash(i, 5) * span + 0.25 * dir * drift * depth * w, span) - W;
        const double Yc = (0.18 + 0.5 * cell_hash(i, 1)) * H + 0.01 * H * std::sin(bob + i);
        const double Yb = Yc + 0.5 * Hc;
        const double r1 = 0.874 * Hc, r2 = 1.306 * Hc, r3 = 1.45 * Hc;
        // Five puffs, symmetric about X and largest in the middle. Their radii are multiples of
        // Hc, itself a share of W, so the cloud scales as a whole.
        const std::pair<double, double> puffs[] = {
            {X - 0.4 * W, r1}, {X - 0.2 * W, r2}, {X, r3}, {X + 0.2 * W, r2}, {X + 0.4 * W, r1}};
        for (const auto& [px, r] : puffs) {
            // Each centre is raised in proportion to its radius, so the bigger middle puffs stand
            // higher and form the dome.
            const double cy = Yb - 0.55 * r;
            bg_kit::soft_dot(s, puff_glow, px, cy, 1.4 * r, 0.4 * a);
            frame::fill(s, puff, scene::Circle{{px, cy}, r});
        }
        // A slab in the shaded colour covers the lower part of the puffs, so it has to come after
        // them.
        frame::fill(s, at_alpha(base_color, num::min(0.85 * a, 1.0)),
                    Rect{X - 0.42 * W, Yb - 0.45 * Hc, X + 0.42 * W, Yb});
    }
    vignette(s, mix8(skyTop, kBlack, 0.4), w, H, 0.55);
}

// ---- MidnightDesk ---------------------------------------------------------------------

void draw_midnight_desk(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, H = f.h, u = f.u, sp = f.speed, b = f.beats, I = f.intensity;
    const Color screen = col(ctx, "screen"), accent = col(ctx, "accent"), bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bgBot, w, H);

    const double Z = 0.5 + 0.5 * std::sin(kTau * sp * b);
    const double P = f.clock.pulse(2);
    // The screen is centred, as 0.29 + 0.42 + 0.29 = 1. Hp repeats yb - yt, so all three must be
    // changed together.
    const double x0 = 0.29 * w, W = 0.42 * w, yt = 0.66 * H, yb = 0.82 * H, Hp = 0.16 * H;
    in_screen_layer(s, f, [&] {
        const double a = clamp01(0.12 + 0.08 * Z * I + 0.05 * P);
        frame::fill(s, ramp({0, 0.27 * H}, at_alpha(screen, 0), {0, 0.82 * H}, at_alpha(screen, a)),
                    Rect{x0 - 0.4 * W, 0.27 * H, x0 + 1.4 * W, 0.82 * H});
        bg_kit::soft_dot(s, mix8(screen, accent, clamp01(0.5 * Z)), 0.5 * w, 0.82 * H - 0.2 * Hp, 0.5 * w,
                         0.1 + 0.06 * Z * I);
    });

    const double B = clamp01(0.3 + 0.25 * Z + 0.1 * P);
    // The radius is limited to half the shorter side, beyond which the rounded corners would
    // overlap.
    const scene::RoundedRect panel =
        scene::RoundedRect::make(Rect{x0, yt, x0 + W, yb}, num::min(0.08 * Hp, 0.5 * num::min(W, Hp)));
    frame::fill(s, ramp({0, yt}, at_alpha(mix8(screen, accent, clamp01(0.4 * Z)), B), {0, yb},
                        at_alpha(screen, num::min(0.6 * B, 1.0))),
                panel);
    frame::stroke(s, num::max(0.3 * u, 1.0), shade(kBlack, 128), panel);

    // The line glides between 30% and 70% of the panel's height, once up and down in 2.5 beats at
    // speed 1, so it stays clear of the border.
    const double y = yt + Hp * (0.3 + 0.4 * (0.5 + 0.5 * std::sin(kTau * 0.4 * sp * b + 1)));
    frame::stroke(s, num::max(0.25 * u, 1.0), at_alpha(kWhite, num::min(0.12 + 0.06 * P, 1.0)),
                  scene::Line{{x0 + 0.1 * W, y}, {x0 + 0.7 * W, y}});
    vignette(s, bgBot, w, H, 0.85);
}

// ---- RooftopDusk ----------------------------------------------------------------------

void draw_rooftop_dusk(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Frame f = frame::read_frame(ctx, kRules);
    const double w = f.w, H = f.h, u = f.u, sp = f.speed, b = f.beats, I = f.intensity;
    const Color skyBot = col(ctx, "skyBot"), city = col(ctx, "city"), star = col(ctx, "star");
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), skyBot, w, H);

    const std::uint32_t stars = count(ctx, "stars", 0, 140);
    const double P = f.clock.pulse(3);
    in_screen_layer(s, f, [&] {
        for (std::uint32_t i = 0; i < stars; ++i) {
            const double y = 0.55 * H * cell_hash(i, 2), x = w * cell_hash(i, 1);
            // Rate and phase both vary by star, with cycles from two to five beats at speed 1, so
            // the sky does not blink in unison.
            const double twinkle = 0.5 + 0.5 * std::sin(kTau * sp * b * (0.2 + 0.3 * cell_hash(i, 5)) + i);
            // Roughly the stars with a hash above 0.7 also flare on the beat, gaining brightness
            // here and up to 60% in radius below.
            const double flash = cell_hash(i, 6) > 0.7 ? P : 0;
            // Fades stars towards the horizon: e is 1 at the top and 0 at 55% of the height.
            // Halfway, e = 0.5 leaves 0.4 + 0.3 = 70% of the brightness.
            const double e = 1 - clamp01(y / (0.55 * H));
            const double a = (0.4 + 0.6 * e) * (0.05 + 0.35 * twinkle * I + 0.3 * flash);
            if (a <= 0) continue;
            const double r = u * (0.5 + 1.2 * cell_hash(i, 4)) * (1 + 0.6 * flash);
            bg_kit::soft_dot(s, star, x, y, 2.5 * r, num::min(a, 1.0) / 2);
            frame::fill(s, at_alpha(star, num::min(a, 1.0)), scene::Circle{{x, y}, num::max(0.5 * r, 0.4)});
        }
    });

    const std::uint32_t layers = count(ctx, "layers", 1, 6);
    const Color haze = mix8(skyBot, city, 0.5);
    const double drift = 0.01 * w * std::sin(kTau * 0.15 * sp * b);
    const double window_r = num::max(0.4 * u, 0.4);
    for (std::uint32_t j = 0; j < layers; ++j) {
        // Depth from 0 for the farthest layer towards 1 for the nearest, without reaching it.
        // Three layers give 0, 0.33 and 0.67. Layers are painted far to near, so each covers the
        // one behind.
        const double t = double(j) / layers;
        // Nearer layers sit lower, have taller roofs and drift further, up to twice the base
        // shift, which makes the parallax.
        const double yb = (0.5 + 0.32 * t) * H, dx = drift * (1 + t), g = 0.12 + 0.18 * t;
        const std::uint32_t K = 14 + 4 * j;
        const double bw = w / K;
        scene::Path skyline;
        skyline.move_to(0, H).line_to(0, yb);
        // Runs to K inclusive, one building more than fits. When the drift is negative, that extra
        // one fills the gap that opens at the right edge.
        for (std::uint32_t k = 0; k <= K; ++k) {
            // The height belongs to the building's index, not its position, so the skyline slides
            // without changing shape.
            const double xk = dx + k * bw, yk = yb - g * H * cell_hash(17.0 * j + k, 1);
            skyline.line_to(xk, yk).line_to(xk + bw, yk);
        }
        skyline.line_to(w, yb).line_to(w, H).close();
        frame::fill(s, at_alpha(mix8(haze, city, num::min(0.4 + 0.6 * t, 1.0)), num::min(0.55 + 0.4 * t, 1.0)),
                    skyline);
        // With three layers only the nearest passes, at t = 0.67. With two the second does, at
        // 0.5, and a single layer has t = 0 and so shows no windows.
        if (t <= 0.4) continue;  // far layers show no windows
        for (std::uint32_t q = 0; q <= 27 + 8 * j; ++q) {
            const double v = 41.0 * j + q;
            if (cell_hash(v, 3) < 0.6) continue;
            // Intensity scales the whole alpha, so at 0 the windows go out entirely and the check
            // below skips them.
            const double aw = I * (0.2 + 0.25 * (0.5 + 0.5 * std::sin(kTau * 0.4 * sp * b + v)));
            if (aw <= 0) continue;
            // Placed from the layer's base line down, over the first 80% of the space to the
            // bottom. Roofs rise above that line, so the dots land on the silhouette, and they do
            // not follow its drift.
            const double x = w * cell_hash(v, 1), y = yb + 0.8 * (H - yb) * cell_hash(v, 2);
            frame::fill(s, at_alpha(star, num::min(aw, 1.0)), scene::Circle{{x, y}, window_r});
        }
    }
    vignette(s, mix8(city, kBlack, 0.4), w, H, 0.6);
}

// ---- The pack ----------------------------------------------------------------------------

constexpr BackgroundMember kMembers[] = {
    {kRainyMeta, kRainySettings, draw_rainy_window},    {kSunsetMeta, kSunsetSettings, draw_sunset_room},
    {kNightCityMeta, kNightCitySettings, draw_night_city}, {kLampMeta, kLampSettings, draw_lamp_dust},
    {kPlantMeta, kPlantSettings, draw_plant_sill},      {kTapeMeta, kTapeSettings, draw_tape_warmth},
    {kFairyMeta, kFairySettings, draw_fairy_lights},    {kCloudMeta, kCloudSettings, draw_cloud_drift},
    {kDeskMeta, kDeskSettings, draw_midnight_desk},     {kRooftopMeta, kRooftopSettings, draw_rooftop_dusk},
};

}  // namespace

// Gives out a view of the static table, in the order its rows are written; no copy is made.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_lofi
