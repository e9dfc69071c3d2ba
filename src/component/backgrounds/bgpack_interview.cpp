// The interview pack: descriptors and settings as tables, the pack's stage
// cone, then one draw per member.
#include "component/backgrounds/bgpack_interview.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "component/backgrounds/talk_show.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_interview {

namespace {

using scene::Color;
using scene::Point;

// Paints ten animated talk-show backdrops and publishes them as one table. Each backdrop pairs a
// descriptor and a settings table with a draw function, and the string keys in the settings are
// the ones the draw looks up in its context. A draw leaves early on an empty canvas, reads the
// beat, paints an opaque base, adds shapes and light from back to front, and ends with a vignette.
// Nothing is kept between frames: motion comes from the beat reading and variety from hashing
// element indexes, so layouts hold still while lights move. A pushed layer must be popped within
// the same draw.
constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kTagsCurtain[] = {"mood:elegant", "mood:warm", "energy:low", "format:podcast"};
constexpr std::string_view kTagsSpots[] = {"mood:dark", "mood:elegant", "energy:mid", "format:podcast"};
constexpr std::string_view kTagsSkyline[] = {"mood:nostalgic", "mood:calm", "energy:low", "format:podcast",
                                             "topic:city"};
constexpr std::string_view kTagsBookshelf[] = {"mood:warm", "mood:calm", "energy:low", "format:podcast",
                                               "topic:study"};
constexpr std::string_view kTagsStripes[] = {"mood:elegant", "mood:playful", "energy:mid", "format:podcast"};
constexpr std::string_view kTagsHaze[] = {"mood:dark", "mood:mysterious", "energy:low", "format:podcast"};
constexpr std::string_view kTagsLateNight[] = {"mood:nostalgic", "mood:elegant", "energy:mid", "format:podcast",
                                               "topic:retro"};
constexpr std::string_view kTagsBrick[] = {"mood:warm", "mood:nostalgic", "energy:low", "format:podcast"};
constexpr std::string_view kTagsAudience[] = {"mood:dark", "mood:calm", "energy:low", "format:podcast"};
constexpr std::string_view kTagsSplit[] = {"mood:elegant", "mood:playful", "energy:mid", "format:podcast"};

// The keys must match the strings draw_stage_curtain passes to col and count. Its count call
// carries limits of its own, 2 to 60, which are wider than the 6 and 40 given here.
constexpr FieldRow kCurtainFields[] = {
    slider_row("folds", "Folds", "Style", 16, 6, 40, 1), color_row("velvet", "Velvet", "#7f1d2e"),
    color_row("shadow", "Fold shadow", "#2a0810"),      color_row("sheen", "Light sweep", "#fcd9b8"),
    color_row("bgBot", "Floor", "#120307")};
// bgTop is not looked up by the draw itself. The four tables that have it belong to the four draws
// that hand their context to talk_show::wall.
constexpr FieldRow kSpotsFields[] = {
    color_row("left", "Left spot", "#fde68a"), color_row("right", "Right spot", "#bae6fd"),
    color_row("bgTop", "Stage top", "#0a0b12"), color_row("bgBot", "Stage floor", "#020205")};
constexpr FieldRow kSkylineFields[] = {
    slider_row("towers", "Buildings", "Style", 14, 6, 28, 1), color_row("skyTop", "Sky top", "#0b1430"),
    color_row("skyBot", "Sky glow", "#2a2150"),              color_row("tower", "Buildings", "#05060f"),
    color_row("window", "Lit windows", "#fcd34d")};
// The bokeh row may go down to 0 because nothing is divided by that count; shelves divides the
// canvas height and so needs at least 1.
constexpr FieldRow kBookshelfFields[] = {
    slider_row("shelves", "Shelves", "Style", 6, 3, 12, 1), slider_row("bokeh", "Bokeh", "Style", 20, 0, 50, 1),
    color_row("wood", "Wood", "#3a2414"),                  color_row("spine", "Book spines", "#7c4a2a"),
    color_row("warm", "Bokeh warm", "#fbbf24"),            color_row("bgBot", "Backing", "#160c06")};
constexpr FieldRow kStripesFields[] = {
    slider_row("stripes", "Stripes", "Style", 9, 3, 24, 1), color_row("colA", "Stripe A", "#15324d"),
    color_row("colB", "Stripe B", "#0c2438"),              color_row("sheen", "Sheen", "#7dd3fc"),
    color_row("bgBot", "Floor", "#06121c")};
constexpr FieldRow kHazeFields[] = {
    slider_row("layers", "Haze layers", "Style", 7, 3, 16, 1), color_row("haze", "Haze", "#f5cf8a"),
    color_row("key", "Key light", "#fde68a"),                 color_row("bgTop", "Stage top", "#0b0a0c"),
    color_row("bgBot", "Stage floor", "#030203")};
constexpr FieldRow kLateNightFields[] = {
    slider_row("rays", "Sunburst rays", "Style", 24, 8, 48, 1), color_row("ray", "Rays", "#3b82f6"),
    color_row("desk", "Desk", "#04060f"),                      color_row("bgTop", "Set top", "#0a1430"),
    color_row("bgBot", "Set bottom", "#040818")};
constexpr FieldRow kBrickFields[] = {
    slider_row("rows", "Brick rows", "Style", 16, 6, 32, 1), slider_row("bulbs", "Bulbs", "Style", 4, 1, 8, 1),
    color_row("brick", "Brick", "#3a201a"),                 color_row("mortar", "Mortar", "#1c100c"),
    color_row("bulb", "Bulb glow", "#fbbf24")};
constexpr FieldRow kAudienceFields[] = {
    slider_row("rows", "Rows", "Style", 7, 3, 14, 1), color_row("dot", "Audience", "#7c83a8"),
    color_row("flash", "Camera flash", "#ffffff"),   color_row("bgTop", "Hall top", "#080912"),
    color_row("bgBot", "Hall floor", "#020308")};
constexpr FieldRow kSplitFields[] = {color_row("colA", "Side A", "#f43f5e"), color_row("colB", "Side B", "#3b82f6"),
                                     color_row("seam", "Seam glow", "#ffffff")};

// Shared by all ten descriptors, so the pack stays in one group if the text changes.
constexpr std::string_view kCategory = "Interview";

constexpr MetaRow kCurtainMeta{
    "bg-int-curtain", "Stage Curtain",
    "Soft vertical stage-curtain folds in deep velvet, catching a slow light sweep that drifts with the beat.",
    kCategory, "#9f1239", kTagsCurtain};
// Packed at compile time, as are the other nine, so a table that cannot be evaluated as a constant
// stops the build instead of failing at run time.
constexpr auto kCurtainSettings = frame::pack_fields({0.6}, kCurtainFields);
constexpr MetaRow kSpotsMeta{"bg-int-twin-spots", "Twin Spots",
                             "Two crossing spotlight cones from above on a dark stage, breathing brighter alternately "
                             "on the beat.",
                             kCategory, "#fde68a", kTagsSpots};
constexpr auto kSpotsSettings = frame::pack_fields({0.7}, kSpotsFields);
constexpr MetaRow kSkylineMeta{
    "bg-int-skyline", "Skyline Loft",
    "A night-city skyline silhouette through a big loft window, its windows twinkling gently on the beat.",
    kCategory, "#1e3a8a", kTagsSkyline};
constexpr auto kSkylineSettings = frame::pack_fields({0.6}, kSkylineFields);
constexpr MetaRow kBookshelfMeta{
    "bg-int-bookshelf", "Bookshelf Blur",
    "The classic warm, out-of-focus bookshelf interview backdrop, with soft bokeh drifting on the beat.", kCategory,
    "#b45309", kTagsBookshelf};
constexpr auto kBookshelfSettings = frame::pack_fields({0.6}, kBookshelfFields);
constexpr MetaRow kStripesMeta{
    "bg-int-stripes", "Panel Stripes",
    "Bold vertical two-tone set-design stripes with a soft sheen traveling across them on the beat.", kCategory,
    "#0ea5e9", kTagsStripes};
constexpr auto kStripesSettings = frame::pack_fields({0.6}, kStripesFields);
constexpr MetaRow kHazeMeta{
    "bg-int-haze", "Stage Haze",
    "A dark stage with soft volumetric haze layers drifting through a warm key light, swelling on the beat.",
    kCategory, "#fbbf24", kTagsHaze};
constexpr auto kHazeSettings = frame::pack_fields({0.6}, kHazeFields);
constexpr MetaRow kLateNightMeta{"bg-int-late-night", "Late Night",
                                 "A deep-blue late-night set: art-deco sunburst fan lines glowing behind a desk "
                                 "silhouette, pulsing on the beat.",
                                 kCategory, "#1d4ed8", kTagsLateNight};
constexpr auto kLateNightSettings = frame::pack_fields({0.7}, kLateNightFields);
constexpr MetaRow kBrickMeta{"bg-int-brick", "Brick Loft",
                             "A dimmed exposed-brick wall with warm Edison-bulb glow pools that swell gently on the "
                             "beat.",
                             kCategory, "#d97706", kTagsBrick};
constexpr auto kBrickSettings = frame::pack_fields({0.55}, kBrickFields);
constexpr MetaRow kAudienceMeta{"bg-int-audience", "Audience Bokeh",
                                "A dark hall with rows of faint audience bokeh dots and the occasional subtle "
                                "camera-flash twinkle on the beat.",
                                kCategory, "#a78bfa", kTagsAudience};
constexpr auto kAudienceSettings = frame::pack_fields({0.6}, kAudienceFields);
constexpr MetaRow kSplitMeta{"bg-int-split-tone", "Split Tone",
                             "A clean two-color diagonal split set with a soft seam glow that pulses gently on the "
                             "beat. Bold and modern.",
                             kCategory, "#f43f5e", kTagsSplit};
constexpr auto kSplitSettings = frame::pack_fields({0.7}, kSplitFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::Beat;
using frame::col;
using frame::count;
using frame::mix8;
using talk_show::kRules;
using talk_show::rounded_box;
using talk_show::lighten;
constexpr Color kBlack = Color::black();

// The frame with the linear beat pulse p (members raise it to their own power).
Beat read(const DrawCtx& ctx) { return frame::read_beat(ctx, kRules, 1); }

// hash(i, j·311.7), element i of stream j, is cell_hash(i, j).

// A linear gradient along `from`–`to` from `first` (stop 0) to `last` (stop 1).
scene::LinearGradient ramp(Point from, Point to, const Color& first, const Color& last) {
    // Callers make a fade by passing the same colour at alpha 0 as one end, which keeps the hue
    // steady while only the opacity changes.
    return {from, to, {{0.0f, first}, {1.0f, last}}};
}

}  // namespace

// One soft stage-light cone from a narrow top edge at the apex (a, 0.24 hw
// wide) to a base 2 hw wide centred on b, brightest at the apex and fading out
// at the base. Nothing for a strength of 0 or less.
void draw_cone(scene::Scene& s, const Color& color, Point a, Point b, double hw, double strength) {
    // Written as a negated test so that a NaN strength is turned away too, which a plain strength
    // <= 0 would let through.
    if (!(strength > 0)) return;
    scene::Path cone;
    // The corners run top left, top right, base right, base left. Swapping the two base points
    // would cross the sides into a bow tie. With hw = 160 the top edge is 38.4 wide and the base
    // 320.
    cone.move_to(a.x - 0.12 * hw, a.y).line_to(a.x + 0.12 * hw, a.y).line_to(b.x + hw, b.y).line_to(b.x - hw, b.y).close();
    // The gradient follows the line from a to b, so a slanted cone fades along its own axis and
    // not straight down. A strength of 0.5 gives alphas 0.5, 0.175 and 0; the caps matter only for
    // strengths above 1.
    frame::fill(s,
                scene::LinearGradient{a,
                                      b,
                                      {{0.0f, at_alpha(color, num::min(strength, 1.0))},
                                       {0.7f, at_alpha(color, num::min(0.35 * strength, 1.0))},
                                       {1.0f, at_alpha(color, 0)}}},
                cone);
}

// ---- StageCurtain ------------------------------------------------------------------------

void draw_stage_curtain(scene::Scene& s, const DrawCtx& ctx) {
    // Must come before the arithmetic below: with a zero width the sweep radius R would be 0 and
    // the falloff would divide 0 by 0.
    if (ctx.empty_canvas()) return;
    const Beat t = read(ctx);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity;
    const Color velvet = col(ctx, "velvet"), shadow = col(ctx, "shadow"), sheen = col(ctx, "sheen");
    const Color bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, frame::darken(velvet, 0.25), bgBot, w, h);

    const std::uint32_t n = count(ctx, "folds", 2, 60);
    // The sweep centre swings across the whole width once every 4 units of tau: at 0 it is in the
    // middle, at 1 on the right edge, at 2 in the middle again and at 3 on the left edge.
    const double fw = w / n, cx = w * (0.5 + 0.5 * std::sin(2 * kPi * 0.25 * t.tau));
    // R is the reach of the sweep, 0.26 w at zero intensity and 0.38 w at 1. P breathes between
    // 0.7 and 1 four times as fast as the sweep moves.
    const double R = w * (0.26 + 0.12 * I), P = 0.7 + 0.3 * (0.5 + 0.5 * std::sin(2 * kPi * t.tau));
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x0 = i * fw, xc = x0 + fw / 2;
        // Falls in a straight line from 1 for a fold right under the sweep to 0 at distance R. The
        // inner cap keeps folds further away at 0 instead of going negative.
        const double g = num::max(1 - num::min(std::fabs(xc - cx) / R, 1.0), 0.0);
        // An unlit fold keeps k = 0.18. With P and g at 1, k is 0.63 at zero intensity, while at
        // intensity 1 the sum of 1.03 is clamped to 1. Halving k for e means the velvet never goes
        // more than halfway to the sheen colour.
        const double k = num::clamp(0.18 + P * (0.45 + 0.4 * I) * g, 0.0, 1.0), e = num::min(k / 2, 1.0);
        // Dark at both edges and lit in the middle, which makes the flat strip look round. The
        // rectangle runs one pixel too far right to hide the joint; the next fold is painted over
        // that pixel.
        frame::fill(s, scene::LinearGradient{{x0, 0}, {x0 + fw, 0}, {{0.0f, shadow}, {0.5f, mix8(velvet, sheen, e)}, {1.0f, shadow}}},
                    scene::Rect{x0, 0, x0 + fw + 1, h});
        // Skips folds with almost no light, which saves a layer for each. The test has to stay
        // ahead of the push, or the layer would be left open.
        if (!(g > 0.02)) continue;
        push_screen_layer(s, w, h);
        // A highlight 0.44 of a fold wide on the crest, strongest at the top. For k = 0.63 the
        // alphas run 0.315, about 0.176 and 0.
        frame::fill(s,
                    scene::LinearGradient{{0, 0},
                                          {0, h},
                                          {{0.0f, at_alpha(sheen, e)},
                                           {0.5f, at_alpha(sheen, num::min(0.28 * k, 1.0))},
                                           {1.0f, at_alpha(sheen, 0)}}},
                    scene::Rect{xc - 0.22 * fw, 0, xc + 0.22 * fw, h});
        s.pop_layer();
    }
    // Painted after the folds so that it also dims the tops of the highlights, as if the curtain
    // hung from a dark rail.
    frame::fill(s, ramp({0, 0}, {0, 0.16 * h}, shadow, at_alpha(shadow, 0)), scene::Rect{0, 0, w, 0.16 * h});
    vignette(s, bgBot, w, h, 0.7);
}

// ---- TwinSpots ---------------------------------------------------------------------------

void draw_twin_spots(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = read(ctx);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, e = t.f.clock.pulse(2.5);
    const Color left = col(ctx, "left"), right = col(ctx, "right");
    talk_show::wall(s, ctx, t.f);
    // One cycle takes 2 units of tau. Intensity widens the swing: K is 0.3 at zero intensity and
    // 0.6 at 1.
    const double v = 0.5 + 0.5 * std::sin(2 * kPi * 0.5 * t.tau), K = 0.3 + 0.3 * I;
    // The left light uses v and the right 1 - v, so one brightens as the other dims and their sum
    // depends only on K and the pulse. Without a pulse and at zero intensity each runs from 0.18
    // to 0.48, adding up to 0.66.
    const double L = num::clamp(0.18 + K * v + 0.1 * e, 0.0, 1.0), R = num::clamp(0.18 + K * (1 - v) + 0.1 * e, 0.0, 1.0);

    push_screen_layer(s, w, h);
    // The apex sits above the canvas, so the flat top edge of the cone is out of sight. The two
    // axes mirror each other about the middle and cross at about 0.61 h.
    draw_cone(s, left, {0.3 * w, -0.04 * h}, {0.62 * w, h}, 0.16 * w, L);
    draw_cone(s, right, {0.7 * w, -0.04 * h}, {0.38 * w, h}, 0.16 * w, R);
    const double r = 0.08 * w * (1 + 0.2 * e);
    bg_kit::soft_dot(s, left, 0.3 * w, 0.02 * h, r, 0.2 + 0.4 * L);
    bg_kit::soft_dot(s, right, 0.7 * w, 0.02 * h, r, 0.2 + 0.4 * R);
    s.pop_layer();
    // The pools of light sit where the cone axes land, at 0.62 w and 0.38 w. They come after the
    // pop, so they go straight onto the scene and not into the screen layer.
    bg_kit::soft_dot(s, left, 0.62 * w, 0.96 * h, 0.2 * w, 0.3 * L);
    bg_kit::soft_dot(s, right, 0.38 * w, 0.96 * h, 0.2 * w, 0.3 * R);
    vignette(s, col(ctx, "bgBot"), w, h, 0.85);
}

// ---- SkylineLoft -------------------------------------------------------------------------

void draw_skyline_loft(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = read(ctx);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, u = t.f.u;
    const Color skyBot = col(ctx, "skyBot"), tower = col(ctx, "tower"), window = col(ctx, "window");
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), skyBot, w, h);

    // A plain full-opacity layer bounded by the canvas rectangle; it groups the towers and windows
    // and is closed before the window bars.
    s.push_layer(scene::BlendMode(scene::Mix::Normal), 1.0f, scene::Affine::identity(), scene::Rect{0, 0, w, h});
    const std::uint32_t N = count(ctx, "towers", 2, 40);
    const double tw = w / N, y0 = 0.78 * h, q = 0.15 * t.f.clock.pulse(2);
    for (std::uint32_t i = 0; i < N; ++i) {
        // Towers stand on y0 and are 0.108 h tall for a hash of 0 and 0.408 h for a hash of 1, so
        // their tops lie between about 0.37 h and 0.67 h.
        const double x = i * tw, th = 0.6 * h * (0.18 + 0.5 * cell_hash(i, 1)), yt = y0 - th;
        // The margin on each side of a tower, 4 to 10 percent of its slot for hashes from 0 to 1,
        // leaves uneven gaps of sky between neighbours.
        const double e = tw * (0.04 + 0.06 * cell_hash(i, 9));
        frame::fill(s, tower, scene::Rect{x + e, yt, x + tw - e, y0});
        // About one row of windows per 3 u of height. The lower limit of 1 matters because rp
        // divides by rows; the upper limit bounds the work for tall towers.
        const std::uint32_t rows = num::clamp(num::sat<std::uint32_t>(std::floor(th / (3 * u))), 1u, 14u);
        // hs is half the side of a window, a fifth of its column. A tower 30 wide inside has
        // columns of 10, hs = 2 and square windows of 4.
        const double iw = tw - 2 * e, rp = th / rows, hs = 0.2 * iw / 3;
        for (std::uint32_t c = 0; c < 3; ++c) {
            const double xc = x + e + (c + 0.5) * iw / 3;
            for (std::uint32_t j = 0; j < rows; ++j) {
                const double k = 100.0 * i + 10.0 * c + j;
                // Decided from the index alone, not from time, so a dark window stays dark from
                // frame to frame; only the lit ones twinkle.
                if (cell_hash(k, 2) < 0.45) continue;
                const double yc = yt + rp * (j + 0.6);
                // The index sets the phase and the hash adds to a base rate of 0.4, so windows
                // drift out of step instead of blinking together.
                const double v = 0.5 + 0.5 * std::sin(k + t.tau * (cell_hash(k, 4) + 0.4));
                const double a = num::clamp(0.3 + 0.4 * I * v + q * cell_hash(k, 5), 0.0, 1.0);
                frame::fill(s, at_alpha(window, a), scene::Rect{xc - hs, yc - hs, xc + hs, yc + hs});
            }
        }
    }
    s.pop_layer();

    // The bars are drawn after the city so that they stand in front of it and read as the frame of
    // a window.
    const Color bars = frame::darken(tower, 0.2);
    // Half the thickness, since each bar is laid out to both sides of its centre line. The floor
    // of 2 keeps a bar at least 2 pixels thick on small canvases.
    const double d = num::max(0.6 * u, 2.0) / 2;
    frame::fill(s, bars, scene::Rect{w / 3 - d, 0, w / 3 + d, h});
    frame::fill(s, bars, scene::Rect{2 * w / 3 - d, 0, 2 * w / 3 + d, h});
    frame::fill(s, bars, scene::Rect{0, 0.42 * h - d, w, 0.42 * h + d});
    // Covers the strip under the tower bases, going from sky glow at y0 to mostly black at the
    // bottom edge.
    frame::fill(s, ramp({0, y0}, {0, h}, at_alpha(skyBot, 0.4), at_alpha(kBlack, 0.6)), scene::Rect{0, y0, w, h});
    vignette(s, kBlack, w, h, 0.7);
}

// ---- BookshelfBlur -----------------------------------------------------------------------

void draw_bookshelf_blur(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = read(ctx);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, u = t.f.u;
    const Color wood = col(ctx, "wood"), spine = col(ctx, "spine"), warm = col(ctx, "warm");
    const Color bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, frame::darken(wood, 0.25), bgBot, w, h);

    const std::uint32_t n = count(ctx, "shelves", 1, 16);
    const double H_ = h / n;
    const Color board = at_alpha(wood, 0.9);
    for (std::uint32_t j = 0; j < n; ++j) {
        // Books stand on yb and the board fills the last 14 percent of the slot. With 6 shelves on
        // a height of 600, the first board runs from 86 to 100 and the second from 186 to 200.
        const double yb = H_ * j + 0.86 * H_;
        frame::fill(s, board, scene::Rect{0, yb, w, H_ * (j + 1)});
        // Books pack from the left edge until one passes the right edge; a
        // shelf holds at most kMaxLines of them however thin the canvas.
        double x = 0;
        for (int k = 0; x < w && k < frame::kMaxLines; ++k) {
            const double id = 50.0 * j + k;
            // For hashes from 0 to 1 a book is 2.8 u to 9.8 u wide and 0.55 to 0.85 of a slot
            // tall. The tallest stays just under the 0.86 available, so it does not touch the
            // board above.
            const double bw = 2 * u * (1.4 + 3.5 * cell_hash(id, 1)), bh = H_ * (0.55 + 0.3 * cell_hash(id, 2));
            const double tint = num::clamp(0.5 * cell_hash(id, 3), 0.0, 1.0);
            // Each spine is tinted up to halfway towards the warm colour, then pulled a quarter
            // back to the wood to mute it. The box is inset by 1 on both sides, which leaves a gap
            // of 2 between books.
            frame::fill(s, at_alpha(mix8(mix8(spine, warm, tint), wood, 0.25), 0.7),
                        rounded_box(x + 1, yb - bh, x + bw - 1, yb, 0.3 * u));
            x += bw;
        }
    }
    // Darkens the shelves, more at the rim than in the centre. It has to precede the bokeh, which
    // would otherwise be dimmed as well.
    frame::fill(s,
                scene::RadialGradient::centered({w / 2, h / 2}, static_cast<float>(0.7 * t.f.mx),
                                                {{0.0f, at_alpha(kBlack, 0.18)}, {1.0f, at_alpha(kBlack, 0.45)}}),
                scene::Rect{0, 0, w, h});

    push_screen_layer(s, w, h);
    const std::uint32_t nb = count(ctx, "bokeh", 0, 80);
    const double D = 0.12 * t.tau, v = 0.5 + 0.5 * std::sin(2 * kPi * t.tau), A = 0.08 + 0.12 * v * I;
    const double p2 = t.f.clock.pulse(2);
    for (std::uint32_t k = 0; k < nb; ++k) {
        // e scales both the opacity and the radius of a dot, so faint dots are also small and look
        // further away. Only dots whose stream 8 hash exceeds 0.7 get the extra flash F on the
        // beat.
        const double e = 0.3 + 0.7 * cell_hash(k, 3), F = cell_hash(k, 8) > 0.7 ? 0.25 * p2 : 0;
        const double a = e * (A + F), r = e * u * (4 + 10 * cell_hash(k, 4));
        const double x = w * frame::wrap(cell_hash(k, 1) + 0.02 * std::sin(D + k), 1);
        // D is subtracted, so dots rise, each at its own speed. The wrap span of 1.2 shifted by
        // 0.1 runs from 0.1 h above the canvas to 0.1 h below it, so the jump from top to bottom
        // happens out of view.
        const double y = h * (frame::wrap(cell_hash(k, 2) - D * (0.03 + 0.04 * cell_hash(k, 6)), 1.2) - 0.1);
        bg_kit::soft_dot(s, warm, x, y, r, num::min(a, 1.0));
    }
    s.pop_layer();
    vignette(s, bgBot, w, h, 0.75);
}

// ---- PanelStripes ------------------------------------------------------------------------

void draw_panel_stripes(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = read(ctx);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, u = t.f.u;
    const Color colA = col(ctx, "colA"), colB = col(ctx, "colB"), sheen = col(ctx, "sheen");
    const Color bgBot = col(ctx, "bgBot");
    bg_kit::fill_v_gradient(s, colB, bgBot, w, h);

    const std::uint32_t n = count(ctx, "stripes", 2, 40);
    const double sw = w / n;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Color& B = i % 2 == 0 ? colA : colB;
        // The extra pixel of width closes the joint between stripes; the next stripe then covers
        // it.
        frame::fill(s, ramp({0, 0}, {0, h}, lighten(B, 0.04), frame::darken(B, 0.25)),
                    scene::Rect{i * sw, 0, i * sw + sw + 1, h});
    }

    // T2 is the length of one pass in frames and phi the share of it already done. With fpb = 15
    // and speed 1, T2 is 30, so frame 45 gives phi = 0.5.
    const double T2 = t.f.clock.fpb / (0.5 * t.f.speed), phi = std::fmod(t.f.clock.frame, T2) / T2;
    // The centre travels from -0.2 w to 1.2 w. R is at most 0.18 w for intensities up to 1, so the
    // band is wholly outside the canvas when phi wraps and the restart cannot be seen. A larger R
    // needs a longer path.
    const double x = 1.4 * w * phi - 0.2 * w, R = w * (0.12 + 0.06 * I);
    const double P = num::clamp(0.18 + 0.12 * t.f.clock.pulse(3), 0.0, 1.0);
    push_screen_layer(s, w, h);
    // The rectangle is cut to the canvas, but the gradient keeps the uncut ends x - R and x + R;
    // otherwise the bright centre would shift as the band crosses an edge.
    frame::fill(s,
                scene::LinearGradient{{x - R, 0},
                                      {x + R, 0},
                                      {{0.0f, at_alpha(sheen, 0)}, {0.5f, at_alpha(sheen, P)}, {1.0f, at_alpha(sheen, 0)}}},
                scene::Rect{num::max(x - R, 0.0), 0, num::min(x + R, w), h});
    s.pop_layer();
    const Color seam = at_alpha(kBlack, 0.4);
    // Starts at 1 because stripe 0 begins at the canvas edge, where no joint is needed. Drawn
    // after the sheen so that the joints stay dark while it passes.
    for (std::uint32_t i = 1; i < n; ++i) frame::stroke(s, num::max(0.1 * u, 0.5), seam, scene::Line{{i * sw, 0}, {i * sw, h}});
    vignette(s, bgBot, w, h, 0.65);
}

// ---- StageHaze ---------------------------------------------------------------------------

void draw_stage_haze(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = read(ctx);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, u = t.f.u;
    const Color haze = col(ctx, "haze"), key = col(ctx, "key");
    talk_show::wall(s, ctx, t.f);
    const double p2 = t.f.clock.pulse(2), v = 0.5 + 0.5 * std::sin(2 * kPi * t.tau), D = 0.15 * t.tau;

    push_screen_layer(s, w, h);
    draw_cone(s, key, {0.72 * w, -0.05 * h}, {0.5 * w, h}, 0.22 * w, 0.12 + 0.08 * v * I + 0.06 * p2);
    const std::uint32_t n = count(ctx, "layers", 1, 24);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = w * (0.2 + 0.6 * cell_hash(i, 2)) + 0.06 * w * std::sin(3 * D + i);
        // Gives haze near the middle more of the key light. The falloff is spread over a full
        // canvas width, so a layer a quarter of the width off still gets 0.75.
        const double g = num::max(1 - num::min(std::fabs(x - 0.504 * w) / w, 1.0), 0.0);
        // With hash, g, v, intensity and pulse all at 1 this adds up to 0.26, so the cap of 0.4
        // leaves some headroom.
        const double a =
            num::clamp(0.05 + 0.06 * cell_hash(i, 5) + 0.1 * g * (0.5 + 0.5 * v) + 0.05 * I * p2, 0.0, 0.4);
        // D is added here, so the haze sinks slowly. The range from -0.05 h to 1.05 h moves the
        // centre past the edges before it wraps.
        const double y = h * (frame::wrap(cell_hash(i, 1) + D * (0.02 + 0.03 * cell_hash(i, 4)), 1.1) - 0.05);
        const double r = u * (12 + 22 * cell_hash(i, 3));
        // The circle is drawn at the origin and the transform stretches and places it: r = 20
        // becomes an ellipse reaching 48 to each side and 14 up and down.
        frame::fill(s, scene::Affine{2.4, 0, 0, 0.7, x, y}, at_alpha(haze, a), scene::Circle{{0, 0}, r});
    }
    s.pop_layer();
    bg_kit::soft_dot(s, key, 0.72 * w, 0.01 * h, 0.12 * w * (1 + 0.2 * p2), 0.2 + 0.2 * p2);
    vignette(s, col(ctx, "bgBot"), w, h, 0.85);
}

// ---- LateNight ---------------------------------------------------------------------------

void draw_late_night(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = read(ctx);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, u = t.f.u;
    const Color ray = col(ctx, "ray");
    talk_show::wall(s, ctx, t.f);
    const double e = t.f.clock.pulse(2.5), B = 0.5 + 0.5 * (0.5 + 0.5 * std::sin(2 * kPi * t.tau));

    push_screen_layer(s, w, h);
    const std::uint32_t n = count(ctx, "rays", 2, 72);
    const Point C{0.5 * w, 0.62 * h};
    // hr is half the width of a ray at its tip, 0.32 of the arc between two rays, so a ray fills
    // 64 percent of its share and the rest stays dark at any ray count. theta0 turns the fan by
    // just 0.006 radians per unit of tau.
    const double L = 1.1 * t.f.mx, hr = 0.32 * L * 2 * kPi / n, theta0 = 0.12 * 0.05 * t.tau;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double theta = theta0 + 2 * kPi * i / n;
        // The y axis points down, so a positive sine aims at the floor. The limit of 0.15 still
        // lets through rays up to about 8.6 degrees below the horizontal.
        if (std::sin(theta) > 0.15) continue;  // into the desk
        const double wt = i % 2 == 0 ? 1 : 0.5;
        // Never below 0.06, so the fan stays visible between beats. A full ray with pulse, B and
        // intensity at 1 reaches 0.05 + 0.12 + 0.06 = 0.23.
        const double a = num::clamp(0.05 * e * wt + 0.1 * wt * B * (0.6 + 0.6 * I) + 0.06, 0.0, 0.5);
        const Point tip{C.x + L * std::cos(theta), C.y + L * std::sin(theta)};
        // A vector at right angles to the ray; adding it to the tip and subtracting it gives the
        // two outer corners of the triangle.
        const Point o{-hr * std::sin(theta), hr * std::cos(theta)};
        scene::Path fan;
        fan.move_to(C).line_to(tip.x + o.x, tip.y + o.y).line_to(tip.x - o.x, tip.y - o.y).close();
        frame::fill(s, at_alpha(ray, a), fan);
    }
    s.pop_layer();
    bg_kit::soft_dot(s, ray, 0.5 * w, 0.62 * h, 0.18 * w * (1 + 0.2 * e), 0.12 + 0.12 * e * I);
    // The desk is opaque by default and painted over the rays and the glow, so it cuts them off at
    // 0.68 h and stands out as a silhouette.
    frame::fill(s, col(ctx, "desk"), rounded_box(0.12 * w, 0.68 * h, 0.88 * w, h, 0.02 * w));
    const double y = 0.68 * h + 0.05 * h;
    frame::stroke(s, num::max(0.3 * u, 1.0), at_alpha(ray, num::clamp(0.18 + 0.12 * e, 0.0, 1.0)),
                  scene::Line{{0.12 * w, y}, {0.88 * w, y}});
    vignette(s, col(ctx, "bgBot"), w, h, 0.8);
}

// ---- BrickLoft ---------------------------------------------------------------------------

void draw_brick_loft(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = read(ctx);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, u = t.f.u;
    const Color brick = col(ctx, "brick"), mortar = col(ctx, "mortar"), bulb = col(ctx, "bulb");
    // The whole wall starts as mortar. Each brick is inset by g on its four sides, so the joints
    // are simply the parts left bare, 2 g wide.
    frame::fill(s, mortar, scene::Rect{0, 0, w, h});

    const std::uint32_t n = count(ctx, "rows", 2, 48);
    const double rh = h / n, bl = 2.2 * rh, g = num::max(0.2 * u, 1.0);
    // Odd courses start half a brick to the left to give the usual staggered bond. With 16 rows on
    // a height of 640, rh is 40 and bl 88, so those courses begin at -44.
    for (std::uint32_t r = 0; r < n; ++r) {
        // A course holds at most kMaxLines bricks however wide and flat the canvas.
        double x = r % 2 == 0 ? 0 : -0.5 * bl;
        for (int k = 0; x < w && k < frame::kMaxLines; ++k) {
            // Depends on the row and brick index only, so the pattern does not flicker. It moves a
            // brick at most 35 percent of the way to the mortar colour.
            const double shade = num::clamp(0.35 * cell_hash(70.0 * r + k, 1), 0.0, 1.0);
            frame::fill(s, mix8(brick, mortar, shade), scene::Rect{x + g, r * rh + g, x + bl - g, r * rh + rh - g});
            x += bl;
        }
    }

    push_screen_layer(s, w, h);
    const std::uint32_t nb = count(ctx, "bulbs", 1, 12);
    const double p2 = t.f.clock.pulse(2), phi = 2 * kPi * t.tau;
    const Color core = lighten(bulb, 0.3), glass = lighten(bulb, 0.5);
    for (std::uint32_t j = 0; j < nb; ++j) {
        // Centres each bulb in an equal share of the width: four bulbs hang at 0.125, 0.375, 0.625
        // and 0.875 of it.
        const double x = w * (j + 0.5) / nb;
        // The absolute value makes a bulb dip below its rest height and return, never rise above
        // it. The dip is at most 0.01 h.
        const double y = h * (0.26 + 0.12 * cell_hash(j, 1)) + 0.01 * h * std::fabs(std::sin(0.3 * phi + j));
        // An offset of 1.3 radians per bulb makes neighbours swell one after the other.
        const double v = 0.5 + 0.5 * std::sin(phi + 1.3 * j);
        const double k = num::clamp(0.3 + 0.35 * I * v + 0.12 * p2, 0.0, 1.0);
        frame::stroke(s, num::max(0.18 * u, 1.0), at_alpha(kBlack, 0.5), scene::Line{{x, 0}, {x, y}});
        // The glow is built from large to small: a wide faint halo, a lighter core of 2.2 u and a
        // solid disc. Each is painted over the one before, so the order matters.
        bg_kit::soft_dot(s, bulb, x, y, 0.16 * w * (1 + 0.1 * p2), 0.4 * k);
        bg_kit::soft_dot(s, core, x, y, 2.2 * u, k);
        frame::fill(s, glass, scene::Circle{{x, y}, num::max(0.8 * u, 0.4)});
    }
    s.pop_layer();
    vignette(s, mortar, w, h, 0.85);
}

// ---- AudienceBokeh -----------------------------------------------------------------------

void draw_audience_bokeh(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = read(ctx);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, u = t.f.u;
    const Color dot = col(ctx, "dot"), flash = col(ctx, "flash");
    talk_show::wall(s, ctx, t.f);

    push_screen_layer(s, w, h);
    const double v = 0.5 + 0.5 * std::sin(2 * kPi * t.tau), G = 0.6 + 0.4 * v * I, p4 = t.f.clock.pulse(4);
    // The flash stream: hash(id, (floor(s b) + 4) · 311.7), fresh every whole tempo beat.
    const double seed = std::floor(t.tau) + 4;
    const std::uint32_t nr = count(ctx, "rows", 1, 24);
    for (std::uint32_t r = 0; r < nr; ++r) {
        // Runs from 0 for the first row to just under 1 for the last. It sets the look of the row:
        // later rows are lower and fuller, with smaller and fainter dots.
        const double rho = static_cast<double>(r) / nr;
        // From 8 dots in the first row to at most 24. In the last of 7 rows rho is 6/7, and 21.7
        // rounds to 22.
        const auto cnt = num::round_to<std::uint32_t>(16 * rho + 8);
        const double ar = num::clamp(G * (0.1 * (1 - rho) + 0.06), 0.0, 1.0);
        const double yr = h * (0.55 + 0.4 * rho), rr = u * num::max(3 - 1.8 * rho, 0.6);
        for (std::uint32_t d = 0; d < cnt; ++d) {
            const double id = 200.0 * r + d;
            // The middle of the dot's slot plus a shift of up to a quarter slot either way for
            // hashes from 0 to 1, so dots look scattered but keep their order.
            const double x = w * (d + 0.5) / cnt + 0.5 * (cell_hash(id, 1) - 0.5) * w / cnt;
            const double y = yr - 1.2 * u * cell_hash(id, 2);
            bg_kit::soft_dot(s, dot, x, y, 1.6 * rr, ar);
            // The 4 added to the seed keeps this draw off streams 1 to 3, used for position and
            // flash strength, as long as tau is not negative. About 3 dots in 200 pass if the
            // hashes are evenly spread.
            if (!(cell_hash(id, seed) > 0.985)) continue;
            // Intensity multiplies the whole value, so at 0 there are no flashes at all. The
            // fourth power of the pulse makes a flash die away quickly after the beat.
            const double fl = I * num::clamp(p4 * (0.7 + 0.3 * cell_hash(id, 3)), 0.0, 1.0);
            if (!(fl > 0.02)) continue;
            bg_kit::soft_dot(s, flash, x, y, 4 * rr * (fl + 0.6), 0.5 * fl);
            frame::fill(s, at_alpha(flash, num::min(0.7 * fl, 1.0)), scene::Circle{{x, y}, num::max(rr * (fl + 0.8), 0.4)});
        }
    }
    s.pop_layer();
    vignette(s, col(ctx, "bgBot"), w, h, 0.85);
}

// ---- SplitTone ---------------------------------------------------------------------------

void draw_split_tone(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = read(ctx);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, u = t.f.u;
    // Darkened before any use, so that both halves stay behind the foreground and the pale seam is
    // the brightest part.
    const Color A = frame::darken(col(ctx, "colA"), 0.45), B = frame::darken(col(ctx, "colB"), 0.45);
    const Color seam = col(ctx, "seam");
    // An opaque base under both halves: anything their smoothed edges leave uncovered along the
    // shared diagonal shows side A and not what lay there before.
    frame::fill(s, A, scene::Rect{0, 0, w, h});

    const double delta = 0.06 * w * std::sin(2 * kPi * 0.25 * t.tau), e = t.f.clock.pulse(2.5);
    // The two ends move by the same amount in opposite directions, so the seam rocks about the
    // centre of the canvas, by up to 0.06 w at each end.
    const Point top{0.5 * w + delta, 0}, bottom{0.5 * w - delta, h};
    scene::Path sideB;
    sideB.move_to(top).line_to(w, 0).line_to(w, h).line_to(bottom).close();
    frame::fill(s, ramp({0, 0}, {0, h}, lighten(B, 0.05), B), sideB);
    scene::Path sideA;
    sideA.move_to(0, 0).line_to(top).line_to(bottom).line_to(0, h).close();
    frame::fill(s, ramp({0, 0}, {0, h}, lighten(A, 0.05), A), sideA);

    // Rests at 0.3 between beats. A full pulse gives 0.7 at zero intensity, and at intensity 1 the
    // sum of 1.1 is clamped to 1.
    const double g = num::clamp(0.3 + e * (0.4 + 0.4 * I), 0.0, 1.0);
    const double sw = num::max(1.2 * u, 2.0) * (1 + 0.4 * e);
    push_screen_layer(s, w, h);
    // Three strokes on the same line, from wide and faint to thin and strong, add up to a soft
    // glow. With u = 10 and no pulse they are 72, 30 and 12 wide.
    frame::stroke(s, 6 * sw, at_alpha(seam, num::min(0.12 * g, 1.0)), scene::Line{top, bottom});
    frame::stroke(s, 2.5 * sw, at_alpha(seam, num::min(0.22 * g, 1.0)), scene::Line{top, bottom});
    frame::stroke(s, sw, at_alpha(seam, num::min(0.7 * g, 1.0)), scene::Line{top, bottom});
    s.pop_layer();
    vignette(s, kBlack, w, h, 0.6);
}

namespace {
// Placed last because it needs the draws defined above. The order here is the order callers of
// members() get. The draws share one signature, so a row with the wrong draw still compiles; check
// that all three parts belong together.
constexpr BackgroundMember kMembers[] = {
    {kCurtainMeta, kCurtainSettings, draw_stage_curtain},
    {kSpotsMeta, kSpotsSettings, draw_twin_spots},
    {kSkylineMeta, kSkylineSettings, draw_skyline_loft},
    {kBookshelfMeta, kBookshelfSettings, draw_bookshelf_blur},
    {kStripesMeta, kStripesSettings, draw_panel_stripes},
    {kHazeMeta, kHazeSettings, draw_stage_haze},
    {kLateNightMeta, kLateNightSettings, draw_late_night},
    {kBrickMeta, kBrickSettings, draw_brick_loft},
    {kAudienceMeta, kAudienceSettings, draw_audience_bokeh},
    {kSplitMeta, kSplitSettings, draw_split_tone},
};
}  // namespace

// Returns a view of the static table, not a copy, so it stays valid for the whole run and its
// length follows the number of rows.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_interview
