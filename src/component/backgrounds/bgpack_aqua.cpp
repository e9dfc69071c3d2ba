// The aqua pack: descriptors and settings as tables, then one draw per
// member. Speed is floored at 0.25 and intensity kept to 0..1; each member
// follows the tempo through one beat pulse of its own exponent, and its
// elements take their places from the hash streams h_k(i) = cell_hash(i, k).
#include "component/backgrounds/bgpack_aqua.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_aqua {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kTagsCaustics[] = {"mood:calm",      "mood:dreamy",    "energy:low",
                                              "format:music",   "format:podcast", "topic:water"};
constexpr std::string_view kTagsBubbles[] = {"mood:playful", "mood:calm", "energy:mid", "format:music",
                                             "topic:water"};
constexpr std::string_view kTagsWaves[] = {"mood:calm",    "mood:nostalgic", "energy:mid",
                                           "format:music", "topic:water",    "topic:nature"};
constexpr std::string_view kTagsJellyfish[] = {"mood:dreamy",  "mood:mysterious", "energy:low",
                                               "format:music", "format:podcast",  "topic:water"};
constexpr std::string_view kTagsRain[] = {"mood:melancholy", "mood:calm",      "energy:low",
                                          "format:music",    "format:podcast", "topic:water"};
constexpr std::string_view kTagsDeep[] = {"mood:mysterious", "mood:dreamy",    "energy:low",
                                          "format:music",    "format:podcast", "topic:water"};
constexpr std::string_view kTagsCoral[] = {"mood:warm",    "mood:dreamy", "energy:mid",
                                           "format:music", "topic:water", "topic:nature"};
constexpr std::string_view kTagsRipples[] = {"mood:calm", "energy:low", "format:music", "format:podcast",
                                             "topic:water"};
constexpr std::string_view kTagsTide[] = {"mood:nostalgic", "mood:calm",   "energy:low",
                                          "format:music",   "topic:water", "topic:nature"};
constexpr std::string_view kTagsWhirlpool[] = {"mood:mysterious", "mood:dreamy", "energy:mid", "format:music",
                                               "topic:water"};

// The draw looks each field up by its key string, so a key renamed here must be renamed in the
// draw as well. The numbers are default, minimum, maximum and step: "lines" starts at 14 and runs
// from 4 to 28 in steps of 1.
constexpr FieldRow kCausticsFields[] = {
    slider_row("lines", "Caustic lines", "Style", 14, 4, 28, 1), slider_row("detail", "Detail", "Style", 60, 24, 96, 1),
    color_row("light", "Caustic light", "#bdf0ff"), color_row("glow", "Glow", "#38bdf8"),
    color_row("bgTop", "Water top", "#0a4a73"), color_row("bgBot", "Water deep", "#021a33")};
constexpr FieldRow kBubblesFields[] = {
    slider_row("count", "Bubble count", "Style", 90, 20, 200, 1),
    slider_row("size", "Bubble size", "Style", 1, 0.4, 2, 0.1), color_row("bubble", "Bubble", "#cffafe"),
    color_row("rim", "Rim glow", "#67e8f9"), color_row("bgTop", "Water top", "#06597a"),
    color_row("bgBot", "Water deep", "#021526")};
constexpr FieldRow kWavesFields[] = {
    slider_row("bands", "Wave bands", "Style", 6, 3, 10, 1), slider_row("detail", "Detail", "Style", 64, 24, 96, 1),
    color_row("crest", "Crest", "#a5f3fc"), color_row("near", "Near water", "#0891b2"),
    color_row("far", "Far water", "#155e75"), color_row("sky", "Sky", "#0b3a52")};
constexpr FieldRow kJellyfishFields[] = {
    slider_row("count", "Jellyfish", "Style", 7, 2, 14, 1), color_row("bell", "Bell", "#e9d5ff"),
    color_row("glow", "Glow", "#c084fc"), color_row("tendril", "Tendrils", "#f0abfc"),
    color_row("bgTop", "Water top", "#1a0b3d"), color_row("bgBot", "Deep", "#05021a")};
constexpr FieldRow kRainFields[] = {
    slider_row("drops", "Raindrops", "Style", 80, 20, 200, 1), slider_row("ripples", "Ripples", "Style", 24, 6, 60, 1),
    color_row("drop", "Droplet", "#bae6fd"), color_row("ripple", "Ripple", "#7dd3fc"),
    color_row("bgTop", "Glass top", "#0c2a3f"), color_row("bgBot", "Glass bottom", "#03121f")};
constexpr FieldRow kDeepFields[] = {
    slider_row("count", "Plankton", "Style", 140, 40, 280, 1), color_row("glowA", "Glow A", "#2dd4bf"),
    color_row("glowB", "Glow B", "#38bdf8"), color_row("beam", "Light beam", "#0e7490"),
    color_row("bgTop", "Upper", "#04263a"), color_row("bgBot", "Abyss", "#01060f")};
constexpr FieldRow kCoralFields[] = {
    slider_row("clumps", "Coral clumps", "Style", 9, 4, 16, 1), color_row("coral", "Coral", "#fb7185"),
    color_row("tip", "Tip glow", "#fda4af"), color_row("water", "Water", "#0e5a73"),
    color_row("bgTop", "Surface", "#1390ad"), color_row("bgBot", "Deep", "#04283a")};
constexpr FieldRow kRipplesFields[] = {
    slider_row("points", "Emit points", "Style", 5, 1, 10, 1),
    slider_row("rings", "Rings / point", "Style", 5, 2, 9, 1), color_row("ring", "Ripple", "#5eead4"),
    color_row("sheen", "Sheen", "#a7f3d0"), color_row("bgTop", "Water A", "#0d5d63"),
    color_row("bgBot", "Water B", "#062f3a")};
// The horizon is a fraction of the frame height measured from the top, so 0.3 gives a tall sea and
// 0.7 a tall sky.
constexpr FieldRow kTideFields[] = {
    slider_row("glints", "Glints", "Style", 70, 20, 160, 1),
    slider_row("horizon", "Horizon", "Style", 0.5, 0.3, 0.7, 0.02), color_row("disc", "Sun / moon", "#fde68a"),
    color_row("glint", "Glints", "#fcd34d"), color_row("sky", "Sky", "#1e3a5f"), color_row("sea", "Sea", "#0c4a6e"),
    color_row("seaDeep", "Sea deep", "#042f49")};
constexpr FieldRow kWhirlpoolFields[] = {
    slider_row("arms", "Spiral arms", "Style", 5, 2, 9, 1), slider_row("dots", "Dots / arm", "Style", 40, 16, 70, 1),
    slider_row("spin", "Beats / turn", "Motion", 16, 4, 48, 1), color_row("inner", "Inner", "#a5f3fc"),
    color_row("outer", "Outer", "#0ea5e9"), color_row("core", "Core", "#ecfeff"),
    color_row("bgTop", "Water", "#073a52"), color_row("bgBot", "Depth", "#02141f")};

constexpr std::string_view kCategory = "Aqua";
// Every member: intensity 0.8, speed 1.
constexpr frame::Motion kMotion{0.8};

constexpr MetaRow kCausticsMeta{"bg-aqu-caustics", "Light Caustics",
    "Underwater light caustics: a web of overlapping wavy bright lines rippling and brightening on the beat.",
    kCategory, "#38bdf8", kTagsCaustics};
// The motion defaults and the member's own fields are joined at compile time into one settings
// table, which kMembers pairs with the meta row and the draw.
constexpr auto kCausticsSettings = frame::pack_fields(kMotion, kCausticsFields);
constexpr MetaRow kBubblesMeta{"bg-aqu-bubbles", "Rising Bubbles",
    "Soft bubbles rising from the deep and wobbling, with a fresh burst released on every beat.", kCategory,
    "#67e8f9", kTagsBubbles};
constexpr auto kBubblesSettings = frame::pack_fields(kMotion, kBubblesFields);
constexpr MetaRow kWavesMeta{"bg-aqu-waves", "Rolling Waves",
    "Stacked rolling ocean wave bands scrolling sideways and swelling in amplitude on every beat.", kCategory,
    "#22d3ee", kTagsWaves};
constexpr auto kWavesSettings = frame::pack_fields(kMotion, kWavesFields);
constexpr MetaRow kJellyfishMeta{"bg-aqu-jellyfish", "Drifting Jellyfish",
    "Glowing jellyfish drifting through dark water, their bells pulsing and trailing tendrils on the beat.",
    kCategory, "#c084fc", kTagsJellyfish};
constexpr auto kJellyfishSettings = frame::pack_fields(kMotion, kJellyfishFields);
constexpr MetaRow kRainMeta{"bg-aqu-rain", "Rain on Glass",
    "Streaking droplet trails on a window with impact ripple rings — fresh drops spawn on every beat.", kCategory,
    "#7dd3fc", kTagsRain};
constexpr auto kRainSettings = frame::pack_fields(kMotion, kRainFields);
constexpr MetaRow kDeepMeta{"bg-aqu-deep", "Deep Sea Glow",
    "A dark abyssal gradient with glowing plankton particles drifting and twinkling alive on every beat.", kCategory,
    "#2dd4bf", kTagsDeep};
constexpr auto kDeepSettings = frame::pack_fields(kMotion, kDeepFields);
constexpr MetaRow kCoralMeta{"bg-aqu-coral", "Coral Reef",
    "A branching coral-reef silhouette swaying along the seabed, its glow pulsing warmly on every beat.", kCategory,
    "#fb7185", kTagsCoral};
constexpr auto kCoralSettings = frame::pack_fields(kMotion, kCoralFields);
constexpr MetaRow kRipplesMeta{"bg-aqu-ripples", "Water Ripples",
    "Calm water seen top-down: concentric ripple rings emitted from points and expanding on every beat.", kCategory,
    "#5eead4", kTagsRipples};
constexpr auto kRipplesSettings = frame::pack_fields(kMotion, kRipplesFields);
constexpr MetaRow kTideMeta{"bg-aqu-tide", "Tidal Horizon",
    "A sea-to-sky horizon with a sun/moon disc and shimmering glints on the water sparkling on the beat.", kCategory,
    "#fcd34d", kTagsTide};
constexpr auto kTideSettings = frame::pack_fields(kMotion, kTideFields);
constexpr MetaRow kWhirlpoolMeta{"bg-aqu-whirlpool", "Whirlpool Vortex",
    "A swirling vortex of spiral arms made of dots, rotating beat-locked and tightening on every beat.", kCategory,
    "#0ea5e9", kTagsWhirlpool};
constexpr auto kWhirlpoolSettings = frame::pack_fields(kMotion, kWhirlpoolFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::col;
using frame::count;
using frame::Frame;

constexpr frame::FrameRules kRules{true, 0.25};

// h_k(i): element i of stream k, hash01(127.1 i + 311.7 k + 13).
double hk(double i, double k) { return cell_hash(i, k); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// The frame and its beat pulse of exponent k.
frame::Beat beat(const DrawCtx& ctx, double k) { return frame::read_beat(ctx, kRules, k); }

// Callers must match this with one pop_layer. Screen blending only lightens, so overlapping lines
// and dots add up to brighter spots instead of covering each other.
void open_screen(scene::Scene& s, const Frame& f) { frame::push_screen(s, Rect{0, 0, f.w, f.h}); }

// A vertical linear gradient from y0 to y1 with `stops`.
scene::LinearGradient v_gradient(double y0, double y1, scene::ColorStops stops) {
    // Both ends share x = 0 because a linear gradient is constant across its axis; only the two y
    // values shape the result, whatever x the filled figure has.
    return {{0, y0}, {0, y1}, std::move(stops)};
}

// The wavy line of a Caustics or Waves band: S + 1 samples of y(v) across the width.
template <class Height>
scene::Path sampled_line(double width, std::uint32_t S, Height y) {
    // S must be at least 1, since S = 0 would compute 0 / 0 for the only sample; both callers ask
    // for at least 8. With S = 64 on a 1920 wide frame the samples lie 30 apart.
    scene::Path path;
    for (std::uint32_t j = 0; j <= S; ++j) {
        // The cast makes this a floating division. The last sample has v exactly 1, so the line
        // reaches the right edge.
        const double v = static_cast<double>(j) / S;
        frame::add_point(path, {v * width, y(v)});
    }
    return path;
}

}  // namespace

// ---- Caustics ------------------------------------------------------------------------

void draw_caustics(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = beat(ctx, 3);
    const Frame& f = t.f;
    const Color light = col(ctx, "light"), glow = col(ctx, "glow"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    open_screen(s, f);
    const std::uint32_t N = count(ctx, "lines", 1, 40), S = count(ctx, "detail", 8, 200);
    // Intensity raises the brightness e but not the swell. With p at 1 and intensity 0.8, swell is
    // 1.4 and e is 0.3 + 0.4 + 0.4 = 1.1; between beats, with p at 0, they fall back to 1 and 0.3.
    const double swell = 1 + 0.4 * t.p, e = 0.3 + t.p * (0.4 + 0.5 * f.intensity);
    // The floors keep the strokes visible on small frames: the glow stops thinning once u drops
    // below about 1.56, the bright line below about 2.22.
    const double dg = num::max(1.6 * f.u, 2.5), dl = num::max(0.45 * f.u, 1.0);
    for (std::uint32_t idx = 0; idx < N; ++idx) {
        const double i = idx;
        const double y0 = (0.05 + 0.9 * hk(i, 1)) * f.h;
        const double A = swell * (0.04 + 0.08 * hk(i, 2)) * f.h;
        const double fq = 2 + 3 * hk(i, 3);
        // The phase grows with the beat position at a rate of the line's own, and adding i keeps
        // lines with similar rates from moving together.
        const double phi = f.bs * (0.3 + 0.5 * hk(i, 4)) + i;
        // The two sines travel in opposite directions as phi grows, the first to the left and the
        // second to the right, so the line keeps changing shape instead of sliding past. Their sum
        // stays within 1.4 A of y0.
        const scene::Path line = sampled_line(f.w, S, [&](double v) {
            const double theta = 2 * kPi * v;
            return y0 + A * std::sin(phi + fq * theta) + 0.4 * A * std::sin(1.7 * fq * theta - 1.3 * phi);
        });
        // The glow and the line share this alpha. With p, intensity and the hash all at 1, e is
        // 1.2, a is 1.7 * 0.3 = 0.51 and the bright line gets 0.36 + 0.51 = 0.87, still below full
        // opacity.
        const double a = (e + 0.5) * (0.12 + 0.18 * hk(i, 5));
        frame::stroke(s, dg, at_alpha(glow, 0.6 * a), line);
        frame::stroke(s, dl, at_alpha(light, 0.3 * e + a), line);
    }
    // The layer is closed before the vignette because a dark colour screened onto the picture
    // would hardly darken it. The other draws that open a screen layer keep the same order.
    s.pop_layer();
    vignette(s, bg_bot, f.w, f.h, 0.75);
}

// ---- Bubbles ---------------------------------------------------------------------------

void draw_bubbles(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = beat(ctx, 5);
    const Frame& f = t.f;
    const Color bubble = col(ctx, "bubble"), rim = col(ctx, "rim"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    open_screen(s, f);
    const std::uint32_t N = count(ctx, "count", 1, 240);
    const double z = frame::clamped(ctx, "size", 0.2, 3);
    // The time c runs at half the beat position, and burst is the extra size and brightness that
    // selected bubbles get on the beat.
    const double burst = t.p * (f.intensity + 0.5), c = f.bs * 0.5, dr = num::max(0.3 * f.u, 0.8);
    for (std::uint32_t idx = 0; idx < N; ++idx) {
        const double i = idx;
        // q is the share of the climb already done, and fract starts the bubble again at the
        // bottom when it reaches 1. The rate works out at 0.125 to 0.375 climbs per speed-scaled
        // beat, so the slowest bubble needs 8 beats.
        const double q = frame::fract(hk(i, 2) + c * (0.25 + 0.5 * hk(i, 1)));
        // The beat adds no bubbles. Those whose hash exceeds 0.65 swell and brighten with the
        // pulse, and since the choice depends on i alone, they are the same ones on every beat.
        const double beta = hk(i, 6) > 0.65 ? burst : 0;
        const double r = (1 + 0.6 * beta) * z * f.u * (0.6 + 2.2 * hk(i, 7));
        if (r <= 0.3) continue;
        // The fade rises over the first quarter of the climb and falls over the last third,
        // reaching 0 at both ends so the jump from top to bottom is not seen. At q = 0.1 it is
        // 0.4, at q = 0.9 it is 0.3.
        const double fade = num::min(4 * q, 1.0) * num::min(3 * (1 - q), 1.0);
        const double A = (0.18 + 0.25 * hk(i, 8) + 0.4 * beta) * fade;
        if (A <= 0.01) continue;
        // The climb runs from the bottom edge to 5% of the height above the top edge.
        const double y = f.h - 1.05 * f.h * q;
        const double x = hk(i, 3) * f.w + (1.5 + 2.5 * hk(i, 5)) * f.u * std::sin(2 * kPi * c * (1 + hk(i, 4)) + i);
        bg_kit::soft_dot(s, bubble, x, y, 1.4 * r, 0.5 * A);
        frame::stroke(s, dr, at_alpha(rim, A), scene::Circle{{x, y}, r});
        // A small highlight up and to the left of the centre makes the ring read as a sphere.
        frame::fill(s, at_alpha(bubble, 1.5 * A), scene::Circle{{x - 0.3 * r, y - 0.3 * r}, num::max(0.18 * r, 0.4)});
    }
    s.pop_layer();
    vignette(s, bg_bot, f.w, f.h, 0.7);
}

// ---- Waves -------------------------------------------------------------------------------

void draw_waves(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = beat(ctx, 3);
    const Frame& f = t.f;
    const Color crest = col(ctx, "crest"), near = col(ctx, "near"), far = col(ctx, "far"), sky = col(ctx, "sky");
    // No screen layer is opened here: the bands are painted from far to near, and each body covers
    // the lower part of the bands before it. Reversing the loop would let the far bands hide the
    // near ones.
    bg_kit::fill_v_gradient(s, sky, frame::mix8(far, sky, 0.3), f.w, f.h);
    const std::uint32_t B = count(ctx, "bands", 1, 14), S = count(ctx, "detail", 8, 200);
    const double swell = 1 + t.p * (0.4 + 0.6 * f.intensity), dc = num::max(0.4 * f.u, 1.0);
    for (std::uint32_t idx = 0; idx < B; ++idx) {
        // tb is the depth of the band, 0 for the farthest, and it never reaches 1. With 6 bands it
        // runs 0, 0.167 and so on to 0.833, so the nearest band is five sixths of the way from far
        // to near.
        const double i = idx, tb = i / B;
        // Depth drives all the band's values together: nearer bands sit lower, swing higher, have
        // longer waves and scroll faster. For tb = 0.5 the mid line is at 0.63 of the height, A is
        // 0.05 of it before the swell, and 2.75 waves cross the frame.
        const double y0 = (0.32 + 0.62 * tb) * f.h;
        const double A = swell * (0.02 + 0.06 * tb) * f.h;
        const double fq = 1.5 + 2.5 * (1 - tb);
        const double phi = 1.3 * i + f.bs * (0.4 + 0.7 * tb);
        const Color c = frame::mix8(far, near, tb);
        // The second sine is about a third as strong, has 2.1 times as many waves and runs the
        // other way, which keeps the crests uneven.
        const scene::Path line = sampled_line(f.w, S, [&](double v) {
            return y0 + A * std::sin(phi + 2 * kPi * fq * v) + 0.35 * A * std::sin(2.1 * 2 * kPi * fq * v - 1.4 * phi);
        });
        // The body: from the bottom-left corner along the wave to the bottom-right corner.
        scene::Path body;
        body.move_to(0, f.h);
        // The body reuses the points of the line, so its upper edge and the crest stroke coincide
        // exactly.
        for (const Point& p : line.points) body.line_to(p);
        body.line_to(f.w, f.h).close();
        // The gradient starts one amplitude above the mid line, which puts the lightest tone
        // around the crests and the darkened one at the bottom of the frame.
        frame::fill(s,
                    v_gradient(y0 - A, f.h,
                               {{0.0f, frame::mix8(c, crest, 0.25)}, {0.5f, c}, {1.0f, frame::darken(c, 0.35)}}),
                    body);
        // The crest is stroked after the fill, since the body would otherwise cover half of its
        // width.
        frame::stroke(s, dc, at_alpha(crest, 0.12 + 0.25 * tb + 0.3 * t.p), line);
    }
    vignette(s, frame::darken(near, 0.5), f.w, f.h, 0.6);
}

// ---- Jellyfish ------------------------------------------------------------------------------

void draw_jellyfish(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = beat(ctx, 2.5);
    const Frame& f = t.f;
    const Color bell = col(ctx, "bell"), glow = col(ctx, "glow"), tendril = col(ctx, "tendril");
    const Color bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    open_screen(s, f);
    const std::uint32_t N = count(ctx, "count", 1, 20);
    const double dt = num::max(0.3 * f.u, 0.8), sb = f.bs;
    for (std::uint32_t idx = 0; idx < N; ++idx) {
        const double i = idx;
        // k is how far the bell is contracted: half comes from the beat pulse shared by all, half
        // from a sine with one cycle per speed-scaled beat, shifted by 0.9 radians per jellyfish
        // so they do not pump in step. At full intensity it can reach 1.2.
        const double k = (0.6 + 0.6 * f.intensity) *
                         (0.5 * t.p + 0.5 * clamp01(0.5 + 0.5 * std::sin(2 * kPi * sb + 0.9 * i)));
        const double sway = std::sin(sb * (0.1 + 0.15 * hk(i, 1)) + i);
        const double q = frame::fract(hk(i, 4) + sb * (0.06 + 0.08 * hk(i, 3)));
        // The rise goes from 10% of the height below the bottom edge to 10% above the top edge, so
        // the bell's rim line is outside the frame when q wraps.
        const double y = (1.1 - 1.2 * q) * f.h;
        const double R = (0.6 + 0.9 * hk(i, 5)) * (8 + 6 * hk(i, 6)) * f.u * (1 + 0.18 * k);
        // A contracting bell gets wider and flatter. For k = 1 the radius grows by 18% and H is
        // 0.56 R; even at k = 1.2 the factor is 0.516, so H stays positive.
        const double H = (0.78 - 0.22 * k) * R;
        if (y + H < -H || y > f.h + 3 * H) continue;
        const double x = (0.05 + 0.9 * hk(i, 2)) * f.w + 6 * f.u * sway;
        bg_kit::soft_dot(s, glow, x, y, 1.6 * R, 0.18 + 0.3 * k);
        scene::Path dome;
        // The outline goes from the left rim over the crown at (x, y - H) to the right rim, then
        // back along the rim in four scallops, each half a radius wide. A scallop dips 0.14 H,
        // half the depth of its control point.
        dome.move_to(x - R, y)
            .quad_to(x - R, y - 1.4 * H, x, y - H)
            .quad_to(x + R, y - 1.4 * H, x + R, y)
            .quad_to(x + 0.75 * R, y + 0.28 * H, x + 0.5 * R, y)
            .quad_to(x + 0.25 * R, y + 0.28 * H, x, y)
            .quad_to(x - 0.25 * R, y + 0.28 * H, x - 0.5 * R, y)
            .quad_to(x - 0.75 * R, y + 0.28 * H, x - R, y)
            .close();
        frame::fill(s,
                    scene::RadialGradient::centered({x, y - 0.4 * H}, static_cast<float>(1.2 * R),
                                                    {{0.0f, at_alpha(bell, 217 / 255.0)},
                                                     {0.6f, at_alpha(glow, 140 / 255.0)},
                                                     {1.0f, at_alpha(glow, 26 / 255.0)}}),
                    dome);
        const Color strand = at_alpha(tendril, 0.3 + 0.25 * k);
        for (int n = 0; n < 6; ++n) {
            // The six strands hang at equal gaps between 0.7 R left and right of the centre. R is
            // a double, so the product is already floating before the division by 5.
            const double xn = x - 0.7 * R + 1.4 * R * n / 5;
            const double L = (1 + 0.2 * k) * R * (2.2 + 2 * hk(i + n, 9));
            const double psi = kPi * sb + i + n;
            scene::Path path;
            path.move_to(xn, y);
            for (int j = 1; j <= 5; ++j)
                path.line_to(xn + 0.4 * R * (j / 5.0) * std::sin(psi + 0.8 * j), y + L * j / 5);
            frame::stroke(s, dt, strand, path);
        }
    }
    s.pop_layer();
    vignette(s, bg_bot, f.w, f.h, 0.8);
}

// ---- Rain ---------------------------------------------------------------------------------------

void draw_rain(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = beat(ctx, 5);
    const Frame& f = t.f;
    const Color drop = col(ctx, "drop"), ripple = col(ctx, "ripple"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    open_screen(s, f);
    const std::uint32_t D = count(ctx, "drops", 1, 240), R = count(ctx, "ripples", 1, 80);
    const double u = f.u, sb = f.bs;
    for (std::uint32_t idx = 0; idx < D; ++idx) {
        const double i = idx;
        // A drop makes 0.8 to 2.2 falls per speed-scaled beat, so most of the restarts fall
        // between beats; the hash gives each its own starting height.
        const double q = frame::fract(hk(i, 2) + sb * (0.8 + 1.4 * hk(i, 1)));
        const double A = (0.12 + 0.2 * hk(i, 5)) * (1 - 0.3 * q);
        if (A <= 0.01) continue;
        const double x = hk(i, 3) * f.w, y = 1.1 * f.h * q, yt = y - u * (4 + 10 * hk(i, 4));
        // The trail is clear at its upper end yt and strongest at the drop, so it needs no
        // separate fade. The gradient and the rectangle must use the same yt and y.
        frame::fill(s, scene::LinearGradient{{x, yt}, {x, y}, {{0.0f, at_alpha(drop, 0)}, {1.0f, at_alpha(drop, A)}}},
                    Rect{x - 0.18 * u, yt, x + 0.18 * u, y});
        frame::fill(s, at_alpha(drop, 1.6 * A), scene::Circle{{x, y}, num::max(0.4 * u, 0.6)});
    }
    for (std::uint32_t idx = 0; idx < R; ++idx) {
        const double j = idx;
        // Each ring lives two speed-scaled beats, then restarts.
        const double age = frame::fract((sb + 3 * hk(j, 7)) / 2);
        const double r = u * (8 + 10 * hk(j, 10)) * age;
        if (r <= 0.5) continue;
        // The squared falloff takes the ring to nothing by age 1, so its restart at the centre
        // shows no jump. The beat brightens rings already on screen and does not start new ones.
        const double a = (0.6 + 0.5 * t.p) * (0.35 + 0.35 * f.intensity) * (1 - age) * (1 - age);
        if (a <= 0.01) continue;
        frame::stroke(s, num::max(0.4 * u * (1 - 0.6 * age), 0.7), at_alpha(ripple, a),
                      scene::Circle{{hk(j, 8) * f.w, (0.2 + 0.78 * hk(j, 9)) * f.h}, r});
    }
    s.pop_layer();
    vignette(s, bg_bot, f.w, f.h, 0.7);
}

// ---- Deep -----------------------------------------------------------------------------------------

void draw_deep(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = beat(ctx, 4);
    const Frame& f = t.f;
    const Color glow_a = col(ctx, "glowA"), glow_b = col(ctx, "glowB"), beam = col(ctx, "beam");
    const Color bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    open_screen(s, f);
    const double sb = f.bs, u = f.u, p = t.p, I = f.intensity;
    for (int n = 0; n < 4; ++n) {
        // The four beams stand at 0.2, 0.42, 0.64 and 0.86 of the width and sway by 6% of it, one
        // sway taking 8 speed-scaled beats.
        const double cx = (0.2 + 0.22 * n) * f.w + 0.06 * f.w * std::sin(0.25 * kPi * sb + n);
        const double hw = (0.08 + 0.05 * hk(n, 1)) * f.w;
        scene::Path shaft;
        // The beam is a trapezoid whose top is 30% as wide as its foot. Its gradient ends at alpha
        // 0 at the same 0.85 of the height, so the lower edge does not show; the two must change
        // together.
        shaft.move_to(cx - 0.3 * hw, 0).line_to(cx + 0.3 * hw, 0).line_to(cx + hw, 0.85 * f.h).line_to(cx - hw, 0.85 * f.h).close();
        frame::fill(s, v_gradient(0, 0.85 * f.h, {{0.0f, at_alpha(beam, 0.06 + 0.06 * p * I)}, {1.0f, at_alpha(beam, 0)}}),
                    shaft);
    }
    const std::uint32_t N = count(ctx, "count", 1, 320);
    for (std::uint32_t idx = 0; idx < N; ++idx) {
        const double i = idx;
        const double tau = clamp01(0.5 + 0.5 * std::sin(2 * kPi * sb + 1.7 * i));
        // The common pulse gives up to 0.4 of the brightness and the particle's own twinkle up to
        // 0.6. With p = 0.5, intensity 0.8 and tau = 0.5 this is 0.18 + 0.3 = 0.48.
        const double e = clamp01(0.4 * p * (0.5 + 0.5 * I) + 0.6 * tau);
        const double r = u * (0.3 + 1.2 * hk(i, 6)) * (0.6 + 0.8 * e);
        const double a = (0.4 + 0.6 * hk(i, 7)) * (0.15 + 0.6 * e);
        if (a <= 0.02 || r <= 0.3) continue;
        // The particle circles around a fixed home point by at most 3 u sideways and 2 u up or
        // down, so unlike the bubbles it needs no wrap or fade.
        const double x = hk(i, 4) * f.w + 3 * u * std::sin(kPi * sb * (0.1 + 0.2 * hk(i, 2)) + i);
        const double y = hk(i, 5) * f.h + 2 * u * std::cos(1.3 * i + kPi * sb * (0.08 + 0.15 * hk(i, 3)));
        const Color c = frame::mix8(glow_a, glow_b, hk(i, 8));
        bg_kit::soft_dot(s, c, x, y, 2.4 * r, 0.6 * a);
        frame::fill(s, at_alpha(c, a), scene::Circle{{x, y}, num::max(0.5 * r, 0.4)});
    }
    s.pop_layer();
    vignette(s, bg_bot, f.w, f.h, 0.85);
}

// ---- Coral ----------------------------------------------------------------------------------------
// `water` stays declared but is not drawn: the reef shows the surface-to-deep gradient.

void draw_coral(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = beat(ctx, 3);
    const Frame& f = t.f;
    const Color coral = col(ctx, "coral"), tip = col(ctx, "tip"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    const double p = t.p, u = f.u;
    // The roots lie 2% of the height below the bottom edge, which hides the flat base of the
    // branches. The tip glow g needs its clamp: with p at 1 and intensity 0.8 the sum is 1.2.
    const double g = clamp01(0.4 + p * (0.4 + 0.5 * f.intensity)), yb = 1.02 * f.h;
    frame::fill(s, v_gradient(0.6 * f.h, f.h, {{0.0f, at_alpha(coral, 0)}, {1.0f, at_alpha(coral, 0.12 + 0.08 * p)}}),
                Rect{0, 0.6 * f.h, f.w, f.h});
    const std::uint32_t C = count(ctx, "clumps", 1, 24);
    for (std::uint32_t idx = 0; idx < C; ++idx) {
        const double c = idx;
        // The floor adds 0, 1 or 2 for a hash below 1, so a clump has 3 to 5 branches.
        const int branches = 3 + num::sat<int>(std::floor(3 * hk(c, 4)));
        // The frame is split into C equal slots with a clump near the middle of each, moved by at
        // most 3% of the width. With 9 clumps the first is centred at 5.6% before that shift, so
        // the reef has no large gaps.
        const double xc = (c + 0.5) / C * f.w + (hk(c, 1) - 0.5) * 0.06 * f.w;
        const double z = u * (6 + 5 * hk(c, 2)), H = (1.6 + 1.4 * hk(c, 3)) * z;
        // One sway takes 4 speed-scaled beats, and adding c lets it pass along the reef instead of
        // moving all clumps at once.
        const double sway = (1 + f.intensity) * u * std::sin(0.5 * kPi * f.bs + c);
        const Color B = frame::mix8(coral, tip, 0.5 * hk(c, 9));
        const Color tip_colour = frame::mix8(B, tip, num::min(0.6 * g, 1.0)), root = frame::darken(B, 0.45);
        for (int k = 0; k < branches; ++k) {
            const double bw = 0.32 * z * num::max(1 - 0.05 * k, 0.4);
            // The cast keeps k / branches from being an integer division, which would give 0 for
            // every branch. With 4 branches the tips spread at -0.5, -0.25, 0 and 0.25 of 1.6 z,
            // and a higher k sways farther.
            const double xt = xc + 1.6 * z * (static_cast<double>(k) / branches - 0.5) + sway * (0.4 + 0.2 * k);
            const double yt = yb - H * (0.6 + 0.6 * hk(c + k, 5));
            // The control point is halfway between root and tip and takes half the sway, so the
            // branch bends while its root stays in place.
            const double mx = sway / 2 + (xc + xt) / 2, my = (yb + yt) / 2;
            scene::Path branch;
            // The outline climbs the left side, rounds over the tip and comes down the right side.
            // It narrows from 2 bw at the root to 0.6 bw at the tip.
            branch.move_to(xc - bw, yb)
                .quad_to(mx - 0.6 * bw, my, xt - 0.3 * bw, yt)
                .quad_to(xt, yt - bw, xt + 0.3 * bw, yt)
                .quad_to(mx + 0.6 * bw, my, xc + bw, yb)
                .close();
            frame::fill(s, v_gradient(yt, yb, {{0.0f, tip_colour}, {1.0f, root}}), branch);
            // The glow is painted right after its branch, so branches drawn later can cover it,
            // which gives the clump depth.
            bg_kit::soft_dot(s, tip, xt, yt, (g + 1.4) * bw, num::min(0.25 + 0.4 * g, 1.0));
        }
    }
    vignette(s, bg_bot, f.w, f.h, 0.7);
}

// ---- Ripples ----------------------------------------------------------------------------------------

void draw_ripples(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = beat(ctx, 4);
    const Frame& f = t.f;
    const Color ring = col(ctx, "ring"), sheen = col(ctx, "sheen"), bg_bot = col(ctx, "bgBot");
    bg_kit::fill_diag_gradient(s, col(ctx, "bgTop"), bg_bot, f.w, f.h);
    const double p = t.p, u = f.u, sb = f.bs;
    // This broad sheen is painted before the screen layer opens, so it belongs to the water and
    // the rings brighten on top of it.
    bg_kit::soft_dot(s, sheen, 0.5 * f.w + 0.1 * f.w * std::sin(0.3 * sb), 0.5 * f.h, 0.5 * f.mx, 0.06 + 0.04 * p);
    open_screen(s, f);
    const std::uint32_t P = count(ctx, "points", 1, 16), R = count(ctx, "rings", 1, 12);
    for (std::uint32_t idx = 0; idx < P; ++idx) {
        const double i = idx;
        const Point centre{(0.12 + 0.76 * hk(i, 1)) * f.w, (0.12 + 0.76 * hk(i, 2)) * f.h};
        // A new ring starts at the centre every speed-scaled beat and reaches 0.45 M after R beats.
        const double phase = frame::fract(sb + 4 * hk(i, 3));
        for (std::uint32_t k = 0; k < R; ++k) {
            // The rings of a point are evenly spaced: 5 rings at phase 0.5 have v = 0.1, 0.3, 0.5,
            // 0.7 and 0.9. When the phase wraps from 1 to 0, ring k falls back to where ring k - 1
            // just was, so the set seems to expand without a break.
            const double v = (phase + k) / R, r = 0.45 * f.mx * v;
            if (r <= 0.5) continue;
            // The alpha reaches 0 at v = 1, so the outermost ring has faded out by the time it is
            // dropped at the wrap.
            const double a = (0.6 + 0.4 * p) * (0.4 + 0.4 * f.intensity) * (1 - v) * (1 - v);
            if (a <= 0.01) continue;
            const double d = num::max(0.5 * u * (1 - 0.5 * v), 0.7);
            frame::stroke(s, d, at_alpha(ring, a), scene::Circle{centre, r});
            // A wider stroke at a fifth of the alpha on the same circle gives the ring a soft
            // edge.
            frame::stroke(s, 2.2 * d, at_alpha(sheen, 0.2 * a), scene::Circle{centre, r});
        }
        bg_kit::soft_dot(s, sheen, centre.x, centre.y, u * (2 + 4 * p), 0.1 + 0.3 * p);
    }
    s.pop_layer();
    vignette(s, bg_bot, f.w, f.h, 0.7);
}

// ---- Tide -------------------------------------------------------------------------------------------------

void draw_tide(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = beat(ctx, 3.5);
    const Frame& f = t.f;
    const Color disc = col(ctx, "disc"), glint = col(ctx, "glint"), sky = col(ctx, "sky");
    const Color sea = col(ctx, "sea"), sea_deep = col(ctx, "seaDeep");
    // The clamp keeps Y away from both edges, so the sky and sea gradients below have a height
    // above zero.
    const double Y = frame::clamped(ctx, "horizon", 0.2, 0.8) * f.h, p = t.p, u = f.u;
    // A flat sky goes under both gradients. They meet at Y, which can fall between two pixel rows,
    // and the fill keeps that row covered.
    frame::fill(s, sky, Rect{0, 0, f.w, f.h});
    frame::fill(s, v_gradient(0, Y, {{0.0f, frame::darken(sky, 0.25)}, {1.0f, frame::mix8(sky, disc, 0.18)}}),
                Rect{0, 0, f.w, Y});
    frame::fill(s, v_gradient(Y, f.h, {{0.0f, frame::mix8(sea, disc, 0.12)}, {1.0f, sea_deep}}), Rect{0, Y, f.w, f.h});
    // The centre is 12% of the height above the horizon, while the radius is 9% and grows to 9.54%
    // with p at 1, so the disc does not touch the water.
    const double rd = 0.09 * f.h * (1 + 0.06 * p), dy = Y - 0.12 * f.h;
    bg_kit::soft_dot(s, disc, 0.5 * f.w, dy, 3.2 * rd, 0.18 + 0.12 * p);
    frame::fill(s, at_alpha(disc, 242 / 255.0), scene::Circle{{0.5 * f.w, dy}, num::max(rd, 0.4)});
    open_screen(s, f);
    const double boost = 0.45 * p * (0.5 + 0.5 * f.intensity);
    const std::uint32_t G = count(ctx, "glints", 1, 200);
    for (std::uint32_t idx = 0; idx < G; ++idx) {
        const double j = idx;
        // d is the depth on the water, 0 at the horizon and 1 at the bottom edge, and it sets
        // everything that suggests distance. For d = 0.5 the spread is a quarter of the width, the
        // glint lies halfway down the sea, and its stroke is 0.5 u thick.
        const double d = hk(j, 1), spread = (0.04 + 0.42 * d) * f.w;
        const double x = 0.5 * f.w + (2 * hk(j, 2) - 1) * spread;
        if (x < 0 || x > f.w) continue;
        // Each glint twinkles at its own rate of 0.5 to 1.5 cycles per speed-scaled beat, so they
        // do not flash together between pulses.
        const double tau = clamp01(0.5 + 0.5 * std::sin(2 * kPi * f.bs * (hk(j, 3) + 0.5) + j));
        const double e = clamp01(boost + 0.55 * tau);
        const double a = (0.12 + 0.55 * e) * (1 - 0.3 * d);
        if (a <= 0.02) continue;
        // L is half the length of the glint. It follows the brightness e, so a glint stretches as
        // it lights up, from 0.6 to 1.6 times its size at that depth.
        const double y = Y + (f.h - Y) * d, L = u * (1 + 3 * d) * (e + 0.6);
        frame::stroke(s, num::max(u * (0.3 + 0.4 * d), 0.7), at_alpha(glint, a), scene::Line{{x - L, y}, {x + L, y}});
    }
    s.pop_layer();
    vignette(s, sea_deep, f.w, f.h, 0.55);
}

// ---- Whirlpool -----------------------------------------------------------------------------------------------

void draw_whirlpool(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = beat(ctx, 3);
    const Frame& f = t.f;
    const Color inner = col(ctx, "inner"), outer = col(ctx, "outer"), core = col(ctx, "core");
    const Color bg_top = col(ctx, "bgTop"), bg_bot = col(ctx, "bgBot");
    // The flat fill matches the last stop of the radial gradient, so the water keeps the same
    // colour beyond the gradient's radius.
    frame::fill(s, bg_top, Rect{0, 0, f.w, f.h});
    frame::fill(s,
                scene::RadialGradient::centered({f.cx, f.cy}, static_cast<float>(0.6 * f.mx),
                                                {{0.0f, bg_bot}, {0.5f, frame::mix8(bg_top, bg_bot, 0.5)}, {1.0f, bg_top}}),
                Rect{0, 0, f.w, f.h});
    open_screen(s, f);
    const std::uint32_t A = count(ctx, "arms", 1, 16), D = count(ctx, "dots", 4, 120);
    // One turn per `spin` speed-scaled beats; below 1 it turns as if 1.
    const double rho = 2 * kPi * f.bs / num::max(frame::number(ctx, "spin"), 1.0);
    // W winds the arms tighter on the beat. At intensity 0.8 it goes from 1 to 1.88, so an arm
    // goes from 2.2 to about 4.1 turns and unwinds again as the pulse decays.
    const double p = t.p, W = 1 + p * (0.4 + 0.6 * f.intensity), Ro = 0.55 * f.mx;
    for (std::uint32_t j = 0; j < A; ++j) {
        const double theta = rho + 2 * kPi * j / A;
        for (std::uint32_t k = 0; k < D; ++k) {
            const double v = static_cast<double>(k) / D;
            // Squaring v crowds the dots towards the centre: halfway along the arm the radius is a
            // quarter of Ro. The winding is multiplied by v, so the beat hardly moves the inner
            // dots and swings the outer ones most.
            const double phi = theta + 2 * kPi * 2.2 * W * v, rv = Ro * v * v;
            const double x = f.cx + rv * std::cos(phi), y = f.cy + rv * std::sin(phi);
            // Dots shrink from 2.6 u at the centre to nearly 0.4 u at the rim, and the pulse
            // enlarges the inner ones most.
            const double r = (1 + 0.3 * p * (1 - v)) * f.u * (0.4 + 2.2 * (1 - v));
            const double a = (0.5 + 0.4 * p) * (0.2 + 0.6 * (1 - v));
            if (a <= 0.02 || r <= 0.3) continue;
            const Color c = frame::mix8(inner, outer, v);
            bg_kit::soft_dot(s, c, x, y, 2 * r, 0.5 * a);
            frame::fill(s, at_alpha(c, a), scene::Circle{{x, y}, num::max(0.6 * r, 0.4)});
        }
    }
    s.pop_layer();
    // The core is painted after the layer is closed, so it covers the first dots of all the arms,
    // which coincide at the centre because their radius is 0.
    bg_kit::soft_dot(s, core, f.cx, f.cy, f.u * (4 + 6 * p), 0.3 + 0.5 * p);
    frame::fill(s, at_alpha(core, 230 / 255.0), scene::Circle{{f.cx, f.cy}, num::max(f.u * (1 + 0.8 * p), 0.4)});
    vignette(s, bg_bot, f.w, f.h, 0.8);
}

namespace {

// Each row ties a meta row, its settings and its draw together by position. The draw reads its
// settings by key, so a row that paired it with another member's fields would leave it without the
// ones it asks for. The order of the rows is the order in which members() lists them.
constexpr BackgroundMember kMembers[] = {
    {kCausticsMeta, kCausticsSettings, draw_caustics},
    {kBubblesMeta, kBubblesSettings, draw_bubbles},
    {kWavesMeta, kWavesSettings, draw_waves},
    {kJellyfishMeta, kJellyfishSettings, draw_jellyfish},
    {kRainMeta, kRainSettings, draw_rain},
    {kDeepMeta, kDeepSettings, draw_deep},
    {kCoralMeta, kCoralSettings, draw_coral},
    {kRipplesMeta, kRipplesSettings, draw_ripples},
    {kTideMeta, kTideSettings, draw_tide},
    {kWhirlpoolMeta, kWhirlpoolSettings, draw_whirlpool},
};

}  // namespace

// The span points at the constant table, which lives as long as the program, so callers may keep
// it without copying.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_aqua
