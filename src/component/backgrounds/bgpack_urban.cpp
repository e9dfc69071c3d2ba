// The urban pack: descriptors and settings as tables, then one draw per member.
#include "component/backgrounds/bgpack_urban.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_urban {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

// Draws ten animated city-themed backgrounds and publishes them as one table. Constant rows
// describe each member and its settings, and its draw function reads those settings back from ctx
// by the same string keys, so a key renamed in one place must be renamed in the other. Each draw
// returns early on an empty canvas, reads the frame, paints a backdrop, loops over elements placed
// by the hash n(), and ends with a vignette. Nothing is kept between calls: motion comes from the
// frame's clock values and everything random from n(), so a frame does not depend on the one drawn
// before it.
constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kTagsGraffiti[] = {"mood:gritty", "mood:playful", "energy:high",
                                              "format:music", "topic:street", "topic:city"};
constexpr std::string_view kTagsBrick[] = {"mood:gritty", "mood:dark", "energy:mid",
                                           "format:music", "topic:street", "topic:city"};
constexpr std::string_view kTagsSkyline[] = {"mood:dark",    "mood:nostalgic", "energy:mid",
                                             "format:music", "format:podcast", "topic:city"};
constexpr std::string_view kTagsSubway[] = {"mood:dark",    "mood:mysterious", "energy:high",
                                            "format:music", "topic:city",      "topic:street"};
constexpr std::string_view kTagsSigns[] = {"mood:gritty", "mood:nostalgic", "energy:mid",
                                           "format:music", "topic:city",     "topic:street"};
constexpr std::string_view kTagsDrips[] = {"mood:gritty", "mood:playful", "energy:mid", "format:music",
                                           "topic:street"};
constexpr std::string_view kTagsStencil[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:music",
                                             "topic:street"};
constexpr std::string_view kTagsTrails[] = {"mood:gritty", "mood:epic", "energy:high",
                                            "format:music", "topic:city", "topic:street"};
constexpr std::string_view kTagsBillboard[] = {"mood:gritty", "mood:aggressive", "energy:high",
                                               "format:music", "topic:city",      "topic:tech"};
constexpr std::string_view kTagsSteam[] = {"mood:gritty", "mood:mysterious", "energy:mid",
                                           "format:music", "topic:city",      "topic:street"};

// In a slider row the numbers are default, minimum, maximum and step. The draw functions pass
// their own, wider bounds to count(): the slider for "blobs" offers 4 to 28, while draw_graffiti
// passes 1 and 40.
constexpr FieldRow kGraffitiFields[] = {
    slider_row("blobs", "Splat count", "Style", 14, 4, 28, 1), slider_row("pop", "Pop snap", "Motion", 0.7, 0, 1, 0.05),
    color_row("colA", "Spray A", "#22d3ee"), color_row("colB", "Spray B", "#f43f5e"),
    color_row("colC", "Spray C", "#fde047"), color_row("wall", "Wall top", "#1a1626"),
    color_row("wallBot", "Wall bottom", "#0a0810")};
constexpr FieldRow kBrickFields[] = {
    slider_row("rows", "Brick rows", "Style", 16, 6, 30, 1), slider_row("buzz", "Buzz amount", "Motion", 0.7, 0, 1, 0.05),
    color_row("brick", "Brick", "#5a2a26"), color_row("brickDk", "Brick shade", "#37190f"),
    color_row("mortar", "Mortar", "#1c130e"), color_row("neon", "Neon tag", "#f472b6"),
    color_row("neon2", "Neon glow", "#22d3ee")};
constexpr FieldRow kSkylineFields[] = {
    slider_row("count", "Buildings", "Style", 26, 8, 48, 1), color_row("skyTop", "Sky top", "#1a0b2e"),
    color_row("skyBot", "Sky horizon", "#3b1d4e"), color_row("build", "Buildings", "#08060f"),
    color_row("win", "Windows", "#fbbf24"), color_row("winAlt", "Windows alt", "#22d3ee")};
constexpr FieldRow kSubwayFields[] = {
    slider_row("strips", "Light strips", "Style", 14, 6, 28, 1), color_row("tunnel", "Tunnel", "#0a1018"),
    color_row("tunnelDk", "Tunnel far", "#020407"), color_row("light", "Lights", "#38bdf8"),
    color_row("light2", "Lights warm", "#fbbf24")};
constexpr FieldRow kSignsFields[] = {
    slider_row("count", "Sign count", "Style", 9, 4, 16, 1), color_row("colA", "Neon A", "#f43f5e"),
    color_row("colB", "Neon B", "#22d3ee"), color_row("colC", "Neon C", "#a855f7"),
    color_row("board", "Signboard", "#0d0a14"), color_row("bg", "Alley", "#08060e")};
constexpr FieldRow kDripsFields[] = {
    slider_row("drips", "Drip count", "Style", 22, 8, 44, 1), color_row("colA", "Paint A", "#34d399"),
    color_row("colB", "Paint B", "#f472b6"), color_row("colC", "Paint C", "#fbbf24"),
    color_row("wall", "Wall top", "#14121a"), color_row("wallBot", "Wall bottom", "#070610")};
constexpr FieldRow kStencilFields[] = {
    slider_row("cols", "Tile columns", "Style", 6, 2, 12, 1), color_row("colA", "Ink A", "#fb7185"),
    color_row("colB", "Ink B", "#22d3ee"), color_row("colC", "Ink C", "#fde047"),
    color_row("paper", "Paper", "#0e0b16")};
constexpr FieldRow kTrailsFields[] = {
    slider_row("trails", "Trail count", "Style", 14, 4, 28, 1), color_row("colA", "Tail lights", "#ef4444"),
    color_row("colB", "Head lights", "#fef9c3"), color_row("colC", "Cool streak", "#38bdf8"),
    color_row("road", "Road top", "#0a0810"), color_row("roadBot", "Road bottom", "#02020a")};
// The grid cost is the product of both sliders: 40 x 22 is 880 dots by default and 72 x 40 is 2880
// at the slider limits. Raising a maximum here also needs the bounds in draw_billboard checked.
constexpr FieldRow kBillboardFields[] = {
    slider_row("cols", "Columns", "Style", 40, 12, 72, 1), slider_row("rows", "Rows", "Style", 22, 6, 40, 1),
    color_row("colA", "LED A", "#22d3ee"), color_row("colB", "LED B", "#f43f5e"),
    color_row("colC", "LED C", "#fde047"), color_row("off", "Dark LED", "#0d121c"),
    color_row("bg", "Frame", "#04060a")};
// Puffs are counted per plume, so the defaults give 4 x 14 = 56 blobs a frame and the slider
// limits 8 x 26 = 208.
constexpr FieldRow kSteamFields[] = {
    slider_row("plumes", "Steam plumes", "Style", 4, 1, 8, 1), slider_row("puffs", "Puffs / plume", "Style", 14, 6, 26, 1),
    color_row("glowA", "Neon glow A", "#a855f7"), color_row("glowB", "Neon glow B", "#22d3ee"),
    color_row("steam", "Steam", "#cdd3e0"), color_row("street", "Street top", "#0a0a14"),
    color_row("streetBot", "Street ground", "#020208")};

constexpr std::string_view kCategory = "Urban";

// In each of these rows the colour before the tags repeats the default of one of the member's own
// colour fields, here "colA". Change both together to keep them matching.
constexpr MetaRow kGraffitiMeta{"bg-urb-graffiti", "Graffiti Spray",
     "Blobby spray-paint splats and overspray dots that pop into view on every beat. Raw street art.", kCategory,
     "#22d3ee", kTagsGraffiti};
// The initialiser is a constant expression, so the field table has to stay constexpr and be
// declared above this line.
constexpr auto kGraffitiSettings = frame::pack_fields({0.85}, kGraffitiFields);
constexpr MetaRow kBrickMeta{"bg-urb-brick", "Brick & Neon",
     "A brick wall lit by a neon spray tag that flickers and buzzes brighter on every beat.", kCategory, "#f472b6",
     kTagsBrick};
constexpr auto kBrickSettings = frame::pack_fields({0.85}, kBrickFields);
constexpr MetaRow kSkylineMeta{"bg-urb-skyline", "Night Skyline",
     "A night city skyline silhouette whose lit windows blink in a beat-driven pattern.", kCategory, "#fbbf24",
     kTagsSkyline};
constexpr auto kSkylineSettings = frame::pack_fields({0.8}, kSkylineFields);
constexpr MetaRow kSubwayMeta{"bg-urb-subway", "Subway Tunnel",
     "Station light strips receding to a vanishing point, streaking past and pulsing on the beat.", kCategory,
     "#38bdf8", kTagsSubway};
constexpr auto kSubwaySettings = frame::pack_fields({0.85}, kSubwayFields);
constexpr MetaRow kSignsMeta{"bg-urb-signs", "Neon Signs",
     "Stacked neon shop signboards hanging and swinging gently, buzzing brighter on every beat.", kCategory,
     "#f43f5e", kTagsSigns};
constexpr auto kSignsSettings = frame::pack_fields({0.8}, kSignsFields);
constexpr MetaRow kDripsMeta{"bg-urb-drips", "Paint Drips",
     "Fresh paint drips run down from the top, a new set released on every beat. Wet and messy.", kCategory,
     "#34d399", kTagsDrips};
constexpr auto kDripsSettings = frame::pack_fields({0.85}, kDripsFields);
constexpr MetaRow kStencilMeta{"bg-urb-stencil", "Stencil Art",
     "A tiled stencil-art motif that strobes and flips colour on the beat. Pop-art street poster.", kCategory,
     "#fb7185", kTagsStencil};
constexpr auto kStencilSettings = frame::pack_fields({0.85}, kStencilFields);
constexpr MetaRow kTrailsMeta{"bg-urb-trails", "Light Trails",
     "Long-exposure car light trails sweeping across the frame, surging brighter on every beat.", kCategory,
     "#ef4444", kTagsTrails};
constexpr auto kTrailsSettings = frame::pack_fields({0.85}, kTrailsFields);
constexpr MetaRow kBillboardMeta{"bg-urb-billboard", "LED Billboard",
     "A glitchy LED billboard: a dot-matrix grid scrolling a block pattern and flashing on the beat.", kCategory,
     "#22d3ee", kTagsBillboard};
constexpr auto kBillboardSettings = frame::pack_fields({0.85}, kBillboardFields);
constexpr MetaRow kSteamMeta{"bg-urb-steam", "Street Steam",
     "A gritty night street: manhole steam plumes rising, lit by a neon glow that pulses on the beat.", kCategory,
     "#a855f7", kTagsSteam};
constexpr auto kSteamSettings = frame::pack_fields({0.7}, kSteamFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::col;
using frame::count;
using frame::Frame;
using frame::number;

// `intensity` is used as configured; `speed` is at least 0.25.
constexpr frame::FrameRules kRules{.speed_floor = 0.25};


// n_m(k): element (or composite index) k, channel m.
double n(int m, double k) { return cell_hash(k, m); }

// Used on alphas and mix weights, where the intensity and pulse terms can add up to more than 1.
double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// The three colours of a member that cycles `colA`, `colB`, `colC`.
struct Trio {
    Color c[3];
    // Looks the three settings up once, so the loops over elements index an array instead of
    // reading the configuration again.
    explicit Trio(const DrawCtx& ctx) : c{col(ctx, "colA"), col(ctx, "colB"), col(ctx, "colC")} {}
    // The modulo makes every index valid, so callers pass a raw loop counter. The reference points
    // into this object, which must outlive it.
    const Color& operator[](std::uint64_t i) const { return c[i % 3]; }
};

void frame_rect(scene::Scene& s, const Frame& f, const Color& c) { frame::fill(s, c, Rect{0, 0, f.w, f.h}); }

}  // namespace

// ---- Graffiti ------------------------------------------------------------------------------

void draw_graffiti(scene::Scene& s, const DrawCtx& ctx) {
    // Leaving before anything is pushed keeps the layer stack balanced, and the size-based
    // arithmetic below never sees an empty canvas.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double W = f.w, H = f.h, u = f.u;
    bg_kit::fill_v_gradient(s, col(ctx, "wall"), col(ctx, "wallBot"), W, H);
    frame::push_screen(s, Rect{0, 0, W, H});
    const std::uint32_t N = count(ctx, "blobs", 1, 40);
    const double pop = clamp01(config_number(ctx.config, "pop"));
    const double pulse = f.clock.pulse(6);
    // L is the length of the cycle in units of f.bs, one per splat. The floor of 1 keeps the
    // division by L defined.
    const double L = num::max(static_cast<double>(N), 1.0);
    const double aK = 0.55 + 0.4 * f.intensity, boost = 0.5 * pulse * pop;
    const Trio colors(ctx);
    for (std::uint32_t i = 0; i < N; ++i) {
        // p is the splat's age as a fraction of the cycle. The offset is floored, so splats
        // restart on whole values of f.bs. With N = 14, splat 3 has offset floor(4.11) = 4: at
        // f.bs = 4 it is new, at f.bs = 10 its age is 6/14. The factor 1.37 spreads the restarts
        // unevenly, so some steps bring two splats and others none.
        const double p = frame::wrap(f.bs - std::floor(1.37 * i), L) / L;
        // An exponent below 1 holds the paint bright for longer: at half age the fade is still
        // about 0.66.
        const double fade = std::pow(1 - p, 0.6);
        const double A = clamp01(aK * fade);
        // Skipping is harmless to the others, because every random value is keyed by i and not
        // drawn from a running sequence.
        if (A <= 0.02) continue;
        // The age plays no part in these keys, so splat i comes back at the same place each cycle.
        const double x = n(1, i) * W, y = n(2, i) * H;
        const Color& c = colors[i];
        const double R = u * (6 + 10 * n(3, i)) * (1 + boost * fade);
        scene::Path splat;
        // Builds an outline of seven curved lobes. Point 0 only starts the path; points 1 to 7
        // each add one curve, and point 7 returns to the starting angle with a radius of its own,
        // so close() joins the two along that direction.
        for (int j = 0; j < 8; ++j) {
            const double k = 7.0 * i + j;
            const double theta = 2 * kPi * j / 7;
            // With the hash in 0..1 the outline radius lies between 0.65 R and 1.35 R, which gives
            // the uneven edge.
            const double r = R * (0.65 + 0.7 * n(4, k));
            const Point pj{x + r * std::cos(theta), y + 0.85 * r * std::sin(theta)};
            if (j == 0) {
                splat.move_to(pj);
                continue;
            }
            // The control point sits at the angle halfway between the previous point and this one,
            // hence j - 0.5. Its factor of 0.9 to 1.4 decides whether the lobe bulges or stays
            // flat.
            const double phi = 2 * kPi * (j - 0.5) / 7;
            const double qj = 0.9 + 0.5 * n(5, k);
            splat.quad_to({x + 1.15 * R * qj * std::cos(phi), y + R * qj * std::sin(phi)}, pj);
        }
        splat.close();
        frame::fill(s, at_alpha(c, num::min(0.85 * A, 1.0)), splat);
        bg_kit::soft_dot(s, c, x, y, 1.4 * R, 0.3 * A);
        const Color spray = at_alpha(c, num::min(0.5 * A, 1.0));
        // Ten overspray dots at 1 to 1.9 R from the centre. The key stride of 11 is larger than
        // the dot count, so no two splats share a dot's hash key.
        for (int d = 0; d < 10; ++d) {
            const double k = 11.0 * i + d;
            const double psi = 2 * kPi * n(6, k), D = R * (1 + 0.9 * n(7, k));
            frame::fill(s, spray,
                        scene::Circle{{x + D * std::cos(psi), y + 0.9 * D * std::sin(psi)},
                                      num::max(u * (0.4 + 1.4 * n(8, k)), 0.4)});
        }
    }
    // The layer has to be popped before the vignette, which is meant to darken the finished
    // picture and not to be blended as part of the screen layer.
    s.pop_layer();
    vignette(s, col(ctx, "wallBot"), W, H, 0.78);
}

// ---- BrickTag ------------------------------------------------------------------------------

namespace {
// Bricks per row beyond this would be thinner than a pixel on any frame
// this product renders; only very wide, very flat frames reach it.
constexpr double kMaxBricksPerRow = 1024;
}  // namespace

// Lays the wall as separate brick rectangles over a mortar fill, so the joints are simply what the
// bricks leave uncovered, then strokes one wavy neon line on top.
void draw_brick_tag(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double W = f.w, H = f.h, u = f.u;
    frame_rect(s, f, col(ctx, "mortar"));

    const std::uint32_t rows = count(ctx, "rows", 2, 40);
    const double bh = H / rows;
    // Aims at bricks 2.1 times as wide as high, then rounds to a whole number so that they fill
    // the width exactly. At 1920 x 1080 with 16 rows, bh is 67.5 and 1920 / 141.75 = 13.5 rounds
    // to 14 bricks of about 137 pixels.
    const double C = num::min(num::max(num::round(W / (2.1 * bh)), 2.0), kMaxBricksPerRow);
    // g is taken off every side of a brick, so a joint between two bricks is 2g wide and at least
    // 2 pixels.
    const double bw = W / C, g = num::max(0.12 * bh, 1.0);
    const Color brick = col(ctx, "brick"), shade = col(ctx, "brickDk");
    for (std::uint32_t r = 0; r < rows; ++r) {
        const double o = r % 2 ? bw / 2 : 0;
        // Starting at -1 supplies the half brick at the left edge of the odd rows, which are
        // shifted right by bw / 2. The counter is a double because C is one.
        for (double c = -1; c <= C; ++c) {
            // The key holds only row and column, not time, so each brick keeps its shade from
            // frame to frame. The weight stays in 0.4..1.
            const double t = clamp01(0.4 + 0.6 * n(1, 31.0 * r + c));
            frame::fill(s, frame::mix8(shade, brick, t),
                        Rect{o + c * bw + g, r * bh + g, o + (c + 1) * bw - g, (r + 1) * bh - g});
        }
    }

    const double pulse = f.clock.pulse(5);
    // Length of one wave cycle, measured in clock.frame. It shrinks as speed grows, and the 0.01
    // floor keeps the divisor above zero.
    const double q = f.clock.fpb / num::max(4 * f.speed, 0.01);
    // saw climbs from 0 towards 1 and drops back. The drop does not show, because saw enters the
    // line below as 2 * pi * saw, a whole turn of the sine.
    const double saw = std::fmod(f.clock.frame, q) / q;
    // The floor holds one hash value for a whole step, so the tube stays dim or lit for that step
    // instead of flickering on every frame. Values up to 0.12 dim it to 0.35.
    const double flicker = n(9, std::floor(8 * f.speed * f.clock.beats)) > 0.12 ? 1 : 0.35;
    const double buzz = clamp01(config_number(ctx.config, "buzz"));
    const double G = flicker * (0.5 + 0.5 * pulse * buzz);

    scene::Path tag;
    // 41 points approximate the curve: two large waves across the width that move with saw, plus
    // five small fixed ripples.
    for (int j = 0; j <= 40; ++j) {
        const double t = j / 40.0;
        const Point p{(0.12 + 0.76 * t) * W,
                      0.5 * H + 0.16 * H * std::sin(2 * kPi * saw + 4 * kPi * t) + 0.04 * H * std::sin(10 * kPi * t)};
        j == 0 ? tag.move_to(p) : tag.line_to(p);
    }
    // The widest stroke also serves as the margin of the layer bounds below. A stroke reaches only
    // half its width past the path, so the halo is not cut off. If the wave amplitudes change,
    // those bounds must change too.
    const double wide = num::max(5 * u, 8.0);
    // The tag stays within 0.2 H of the middle and 0.12 W of the sides.
    frame::push_screen(s, frame::pixel_bounds({0.12 * W - wide, 0.3 * H - wide, 0.88 * W + wide, 0.7 * H + wide}, W, H));
    // Painted from wide and faint to thin and bright: halo, coloured tube, white core. Reversing
    // the order would lay the halo over the core.
    frame::stroke(s, wide, at_alpha(col(ctx, "neon2"), clamp01((0.6 + 0.6 * f.intensity) * 0.18 * G)), tag);
    frame::stroke(s, num::max(2.2 * u, 4.0), at_alpha(col(ctx, "neon"), clamp01(0.4 * G)), tag);
    frame::stroke(s, num::max(0.8 * u, 1.5), at_alpha(frame::kWhite, clamp01(0.85 * G)), tag);
    s.pop_layer();
    vignette(s, Color::black(), W, H, 0.7);
}

// ---- Skyline -------------------------------------------------------------------------------

void draw_skyline(scene::Scene& s, const DrawCtx& ctx) {
    // Paints buildings as equal columns of random height, then lays a window grid on each, sized
    // from that building's own width and height.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double W = f.w, H = f.h, u = f.u;
    const Color sky_bot = col(ctx, "skyBot"), build = col(ctx, "build");
    const Color win = col(ctx, "win"), win_alt = col(ctx, "winAlt");
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), sky_bot, W, H);
    bg_kit::soft_dot(s, sky_bot, 0.78 * W, 0.32 * H, 0.28 * H, 0.4);

    const double pulse = f.clock.pulse(4);
    const std::uint32_t N = count(ctx, "count", 2, 60);
    const double bw = W / N;
    const double rb = u * (1.5 + 3 * pulse), ab = clamp01(0.4 + 0.5 * pulse), lk = 0.6 + 0.4 * f.intensity;
    for (std::uint32_t i = 0; i < N; ++i) {
        const double bh = (0.28 + 0.6 * n(1, i)) * H, top = H - bh;
        // Leaves 6% of the column free on both sides, so 0.88 bw is left for the building. The
        // window width cw below relies on the same 0.88.
        const double x0 = bw * i + 0.06 * bw, x1 = bw * (i + 1) - 0.06 * bw;
        frame::fill(s, build, Rect{x0, top, x1, H});
        // Buildings whose hash is above 0.7 get a roof light that grows and brightens with the
        // pulse.
        if (n(9, i) > 0.7) bg_kit::soft_dot(s, win_alt, bw * i + bw / 2, top, rb, ab);
        const int nc = num::round_to<int>(3 + 3 * n(2, i));
        // One floor for about every 4.5% of the frame height. A building of 0.5 H gets floor(11.1)
        // = 11 floors, and the height range of 0.28 to 0.88 H gives 6 to 19.
        const int nr = num::max(num::sat<int>(std::floor(bh / (0.045 * H))), 2);
        const double cw = 0.88 * bw / nc, rh = bh / nr, ww = 0.55 * cw, wh = 0.5 * rh;
        for (int c = 0; c < nc; ++c)
            for (int r = 0; r < nr; ++r) {
                const double k = 53.0 * i + 7 * c + 13 * r;
                // Each window has its own rate, 0.5 to 2 steps per unit of f.bs. The floored step
                // is added to the hash key, so a window holds its state and then jumps to a new
                // one, out of time with its neighbours.
                const double v = n(4, k + 0.5 * std::floor(f.bs * (0.5 + 1.5 * n(3, k))));
                if (v < 0.45) continue;
                // Stretches the range above the 0.45 threshold back to 0..1, so windows just past
                // it are faint: v = 0.725 gives half brightness before lk is applied.
                const double lit = lk * clamp01((v - 0.45) / 0.55);
                const Color& wc = n(5, k) > 0.8 ? win_alt : win;
                // The pulse term is multiplied by lit as well, so bright windows gain more from it
                // than faint ones.
                frame::fill(s, at_alpha(wc, clamp01(lit * (1 + 0.3 * pulse * lit))),
                            Rect::from_xywh(x0 + c * cw + (cw - ww) / 2, top + r * rh + (rh - wh) / 2, ww, wh));
            }
    }
    vignette(s, build, W, H, 0.7);
}

// ---- Subway ---------------------------------------------------------------------------------

void draw_subway(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double W = f.w, H = f.h, u = f.u;
    const Color tunnel = col(ctx, "tunnel"), light = col(ctx, "light"), light2 = col(ctx, "light2");
    const Point c{W / 2, H / 2};
    frame_rect(s, f, tunnel);
    // The radius is 0.7 of the longer side, so the far colour is reached close to the corners of a
    // square frame and beyond the short edges of a wide one.
    frame::fill(s,
                scene::RadialGradient::centered(c, static_cast<float>(0.7 * num::max(W, H)),
                                                {{0.0f, tunnel}, {1.0f, col(ctx, "tunnelDk")}}),
                Rect{0, 0, W, H});

    const double pulse = f.clock.pulse(4);
    frame::push_screen(s, Rect{0, 0, W, H});
    const std::uint32_t N = count(ctx, "strips", 2, 40);
    const double ph = 0.5 * f.speed * f.clock.beats;
    for (std::uint32_t i = 0; i < N; ++i) {
        // Strips are spaced evenly in z and all move by ph; squaring makes them crawl near the
        // centre and rush at the edge. At z = 0.5, d is 0.25 and the half width is 0.1575 W. Near
        // z = 1 the half sizes are 0.57 W and 0.52 H, outside the frame, and near z = 0 the alpha
        // is close to 0, so the jump back is hidden.
        const double z = frame::wrap(static_cast<double>(i) / N + ph, 1), d = z * z;
        const double a = clamp01((0.5 + 0.5 * f.intensity) * d * (0.7 + 0.5 * pulse));
        if (a <= 0.02) continue;
        const Color& lc = i % 3 == 0 ? light2 : light;
        const double hw = (0.02 + 0.55 * d) * W, hh = (0.02 + 0.5 * d) * H, w = u * (0.5 + 4 * d);
        const Color across = at_alpha(lc, a), side = at_alpha(lc, num::min(0.7 * a, 1.0));
        // Four separate lines rather than one rectangle, because the sides are thinner and fainter
        // than the top and bottom.
        frame::stroke(s, w, across, scene::Line{{c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}});
        frame::stroke(s, w, across, scene::Line{{c.x - hw, c.y + hh}, {c.x + hw, c.y + hh}});
        frame::stroke(s, 0.7 * w, side, scene::Line{{c.x - hw, c.y - hh}, {c.x - hw, c.y + hh}});
        frame::stroke(s, 0.7 * w, side, scene::Line{{c.x + hw, c.y - hh}, {c.x + hw, c.y + hh}});
    }
    s.pop_layer();
    // The glow at the vanishing point is drawn after the pop, so it is not part of the screen
    // layer.
    bg_kit::soft_dot(s, light, c.x, c.y, u * (8 + 14 * pulse), clamp01(0.3 + 0.4 * pulse));
    vignette(s, Color::black(), W, H, 0.85);
}

// ---- NeonSigns ------------------------------------------------------------------------------

void draw_neon_signs(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double W = f.w, H = f.h, u = f.u;
    bg_kit::fill_v_gradient(s, col(ctx, "bg"), Color::black(), W, H);
    frame::push_screen(s, Rect{0, 0, W, H});

    const double pulse = f.clock.pulse(5);
    const std::uint32_t N = count(ctx, "count", 1, 24);
    // phi drives the swing continuously, while fs moves in whole steps, six per unit of f.bs, so
    // that flicker values are held between steps.
    const double phi = kPi * f.bs, fs = std::floor(6 * f.bs);
    const double gb = 0.45 + 0.55 * pulse, aK = 0.6 + 0.6 * f.intensity;
    const double wire_w = num::max(0.4 * u, 1.0), glow_w = num::max(1.6 * u, 3.0);
    const double core_w = num::max(0.6 * u, 1.2), glyph_w = num::max(0.7 * u, 1.5);
    const Color wire = Color::rgba8(120, 120, 130, 128);
    const Color board = at_alpha(col(ctx, "board"), 0.95);
    const Trio colors(ctx);
    for (std::uint32_t i = 0; i < N; ++i) {
        const Color& c = colors[i];
        const double cx = (0.12 + 0.76 * n(1, i)) * W, cy = (0.12 + 0.72 * n(2, i)) * H;
        const double bw = u * (16 + 16 * n(3, i)), bh = bw * (0.4 + 0.35 * n(4, i));
        // The swing is at most 0.06 to 0.12 radians, depending on the sign. Adding i to the phase
        // keeps neighbouring signs from moving in unison.
        const double theta = std::sin(phi + i) * (0.06 + 0.06 * n(5, i));
        // Local frame: origin at the board centre, hanging from the pivot.
        const scene::Affine T = scene::Affine::translate(cx, cy - 1.6 * bh) * scene::Affine::rotate(theta) *
                                scene::Affine::translate(0, 1.6 * bh);
        // Both wires run from the height of the pivot, 1.6 bh above the board's centre, down to
        // its top edge at -0.5 bh. They use T like the board, so they swing with it and stay
        // attached.
        frame::stroke(s, T, wire_w, wire, scene::Line{{-0.35 * bw, -1.6 * bh}, {-0.35 * bw, -0.5 * bh}});
        frame::stroke(s, T, wire_w, wire, scene::Line{{0.35 * bw, -1.6 * bh}, {0.35 * bw, -0.5 * bh}});
        frame::fill(s, T, board, scene::RoundedRect::make({-bw / 2, -bh / 2, bw / 2, bh / 2}, 0.2 * bh));
        // Key fs + i makes the signs share one hash sequence, each shifted by a step: sign 1 at
        // step 5 reads the same value as sign 0 at step 6. Values up to 0.15 dim the sign to 0.4.
        const double G = gb * aK * (n(7, fs + i) > 0.15 ? 1 : 0.4);
        const auto tube = scene::RoundedRect::make({-0.4 * bw, -0.38 * bh, 0.4 * bw, 0.38 * bh}, 0.16 * bh);
        frame::stroke(s, T, glow_w, at_alpha(c, clamp01(0.25 * G)), tube);
        frame::stroke(s, T, core_w, at_alpha(c, clamp01(0.95 * G)), tube);
        const Color ink = at_alpha(frame::kWhite, clamp01(0.8 * G));
        // Picks one of three glyphs: three bars, a ring or a zigzag. The default branch also takes
        // a result of 3, should the hash ever reach 1.
        switch (num::sat<int>(std::floor(3 * n(8, i)))) {
            case 0:
                for (double x : {-0.2 * bw, 0.0, 0.2 * bw})
                    frame::stroke(s, T, glyph_w, ink, scene::Line{{x, -0.22 * bh}, {x, 0.22 * bh}});
                break;
            case 1:
                frame::stroke(s, T, glyph_w, ink, scene::Circle{{0, 0}, 0.26 * bh});
                break;
            default: {
                scene::Path zig;
                zig.move_to(-0.32 * bw, -0.2 * bh)
                    .line_to(-0.16 * bw, 0.2 * bh)
                    .line_to(0, -0.2 * bh)
                    .line_to(0.16 * bw, 0.2 * bh)
                    .line_to(0.32 * bw, -0.2 * bh);
                frame::stroke(s, T, glyph_w, ink, zig);
                break;
            }
        }
        // soft_dot is given no transform, so the centre is mapped through T first; otherwise the
        // halo would not follow the swinging board.
        const Point centre = T.apply({0, 0});
        bg_kit::soft_dot(s, c, centre.x, centre.y, 0.9 * bw, 0.22 * G);
    }
    s.pop_layer();
    vignette(s, Color::black(), W, H, 0.78);
}

// ---- Drips ----------------------------------------------------------------------------------

void draw_drips(scene::Scene& s, const DrawCtx& ctx) {
    // Each drip is a rounded stem hanging from the top edge with a bead at its tip, and both are
    // derived from one age value p.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double W = f.w, H = f.h, u = f.u;
    bg_kit::fill_v_gradient(s, col(ctx, "wall"), col(ctx, "wallBot"), W, H);
    const Trio colors(ctx);
    frame::fill(s, at_alpha(colors[0], 0.5), Rect{0, 0, W, 0.04 * H});

    const double pulse = f.clock.pulse(5);
    const std::uint32_t N = count(ctx, "drips", 2, 60);
    // The cycle is half as long as the number of drips, so about two start on each whole step of
    // f.bs: 22 drips share 11 steps. The floor of 2 covers small counts.
    const double L = num::max(N / 2.0, 2.0);
    const double aS = 0.6 + 0.4 * f.intensity, hk = 0.9 + 0.4 * pulse;
    for (std::uint32_t i = 0; i < N; ++i) {
        const double p = frame::wrap(f.bs - std::floor(1.61 * i), L) / L;
        // The exponent 0.7 makes a drip run fast at first and then slow down: at half age it has
        // 0.62 of its final length, which is 0.3 to 0.9 H.
        const double len = std::pow(p, 0.7) * (0.3 + 0.6 * n(3, i)) * H;
        const double a = clamp01(aS * (1 - 0.4 * p));
        // A drip that has just restarted has almost no length. Skipping it also keeps the gradient
        // below from getting two equal end points.
        if (len <= 1 || a <= 0.03) continue;
        const Color& c = colors[i];
        const double x = n(1, i) * W, wd = u * (1.2 + 3 * n(2, i));
        // The corner radius may not exceed half the shorter side; a young drip can be shorter than
        // it is wide, so both are considered.
        const double radius = num::min(wd / 2, num::min(wd, len) / 2);
        frame::fill(s,
                    scene::LinearGradient{{0, 0}, {0, len}, {{0.0f, at_alpha(c, a)}, {1.0f, at_alpha(c, num::min(0.8 * a, 1.0))}}},
                    scene::RoundedRect::make({x - wd / 2, 0, x + wd / 2, len}, radius));
        // The bead's radius is 0.9 to 1.3 times the full stem width, so it is always wider than
        // the stem and swells with the pulse.
        frame::fill(s, at_alpha(c, a), scene::Circle{{x, len}, num::max(hk * wd, 0.4)});
        bg_kit::soft_dot(s, c, x, len, 2.2 * hk * wd, 0.3 * a);
    }
    vignette(s, col(ctx, "wallBot"), W, H, 0.7);
}

// ---- Stencil --------------------------------------------------------------------------------

namespace {
// Tile rows beyond this only occur on frames hundreds of times taller than
// wide; the rows below the last are left unpainted.
constexpr double kMaxTileRows = 1024;
}  // namespace

// Covers the frame with square tiles as wide as a column, each holding a five-pointed star with a
// round hole in the middle.
void draw_stencil(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double W = f.w, H = f.h;
    const Color paper = col(ctx, "paper");
    frame_rect(s, f, paper);

    const double pulse = f.clock.pulse(8);
    const std::uint32_t cols = count(ctx, "cols", 1, 16);
    const double ts = W / cols;
    // Rounding up lets the last row run past the bottom edge instead of leaving a strip bare. At
    // 1920 x 1080 with 6 columns, ts is 320 and 1080 / 320 = 3.4 gives 4 rows.
    const double nr = num::min(num::max(std::ceil(H / ts), 1.0), kMaxTileRows);
    // The outer radius moves between 0.43 and 0.49 ts as the pulse goes from 0 to 1, so a star
    // stays inside its tile at any rotation.
    const double Ro = (0.86 + 0.12 * pulse) * ts / 2, Ri = 0.42 * Ro, rh = num::max(0.18 * Ro, 0.4);
    const double theta0 = 0.05 * f.bs, aK = 0.6 + 0.5 * f.intensity;
    const double fb = std::floor(f.bs);
    const Trio colors(ctx);
    for (double rr = 0; rr < nr; ++rr)
        for (std::uint32_t c = 0; c < cols; ++c) {
            const double t = rr * cols + c;
            const Point centre{ts * (c + 0.5), ts * (rr + 0.5)};
            // Colours advance by one each time f.bs passes a whole number. With 6 columns the tile
            // in row 1, column 2 has t = 8, so at fb = 1 the index is 9 mod 3 = 0. When cols is a
            // multiple of 3, every row repeats the same colour order.
            const Color& ink = colors[num::sat<std::uint64_t>(std::fmod(fb + t, 3.0))];
            // Splits the tiles like a chessboard: one half brightens with the pulse while the
            // other falls from 1 to 0.3, so the two halves strobe against each other.
            const double q = std::fmod(rr + c, 2.0) == 0 ? pulse : 1 - 0.7 * pulse;
            scene::Path star;
            for (int j = 0; j < 10; ++j) {
                // Ten vertices 36 degrees apart, alternating between outer and inner radius, form
                // the five points. Adding t turns each star one radian further than the tile
                // before it.
                const double angle = theta0 + t + j * kPi / 5, r = j % 2 ? Ri : Ro;
                const Point v{centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
                j == 0 ? star.move_to(v) : star.line_to(v);
            }
            star.close();
            frame::fill(s, at_alpha(ink, clamp01(aK * (0.35 + 0.5 * q))), star);
            // The hole is not cut out but painted in the paper colour, so it has to come after the
            // star.
            frame::fill(s, paper, scene::Circle{centre, rh});
        }
    vignette(s, Color::black(), W, H, 0.6);
}

// ---- LightTrails ----------------------------------------------------------------------------

void draw_light_trails(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double W = f.w, H = f.h, u = f.u;
    bg_kit::fill_v_gradient(s, col(ctx, "road"), col(ctx, "roadBot"), W, H);
    frame::push_screen(s, Rect{0, 0, W, H});
    const double pulse = f.clock.pulse(4);
    const std::uint32_t N = count(ctx, "trails", 2, 40);
    // Scales both stroke width and alpha, so a beat thickens the trails as well as brightening
    // them. At intensity 1 it goes from 0.6 to 1.5.
    const double G = 0.6 + pulse * (0.4 + 0.5 * f.intensity);
    const Trio colors(ctx);
    for (std::uint32_t i = 0; i < N; ++i) {
        const Color& c = colors[i];
        const double y0 = (0.1 + 0.8 * n(1, i)) * H;
        const double dir = n(2, i) > 0.5 ? 1 : -1;
        const double sp = 0.3 + 0.9 * n(3, i);
        // The head travels over 1.6 frame widths, from -0.3 W to 1.3 W, so its jump back happens
        // outside the frame. For dir = -1 the argument is negative, and wrap has to bring it into
        // 0..1.6 too.
        const double hx = (frame::wrap(dir * (n(4, i) + f.bs * sp), 1.6) - 0.3) * W;
        const double b = 0.3 * H * (n(5, i) - 0.5);
        const double w0 = u * (1 + 2.5 * n(6, i)) * G;
        const double len = (0.35 + 0.4 * n(7, i)) * W, kw = 0.6 + 0.8 * n(8, i);
        scene::Path trail;
        for (int j = 0; j <= 28; ++j) {
            const double t = j / 28.0;
            // x runs backwards from the head, against the direction of travel. The b terms tilt
            // the line by at most 0.15 H either way and add 0.6 to 1.4 waves along it.
            const Point p{hx - dir * t * len, y0 + 0.4 * b * std::sin(2 * kPi * kw * t) + b * (t - 0.5)};
            j == 0 ? trail.move_to(p) : trail.line_to(p);
        }
        // The same path is stroked twice, first wide and faint for the glow and then at w0 for the
        // streak itself.
        frame::stroke(s, 2.4 * w0, at_alpha(c, clamp01(0.16 * G)), trail);
        frame::stroke(s, w0, at_alpha(c, clamp01(0.55 * G)), trail);
        bg_kit::soft_dot(s, c, hx, y0, 3 * w0, 0.5 * G);
        frame::fill(s, at_alpha(frame::kWhite, clamp01(0.8 * G)), scene::Circle{{hx, y0}, num::max(0.8 * w0, 0.4)});
    }
    s.pop_layer();
    vignette(s, col(ctx, "roadBot"), W, H, 0.8);
}

// ---- Billboard ------------------------------------------------------------------------------

void draw_billboard(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double W = f.w, H = f.h;
    frame_rect(s, f, col(ctx, "bg"));
    const std::uint32_t cols = count(ctx, "cols", 2, 96), rows = count(ctx, "rows", 2, 60);
    const double pulse = f.clock.pulse(7);
    // Chooses the row that glitches, moving twice per unit of f.bs. With 22 rows it visits 0, 7,
    // 14, 21, 6 and so on, so it jumps about instead of scanning downwards.
    const double gr = std::fmod(7 * std::floor(2 * f.bs), rows);
    frame::push_screen(s, Rect{0, 0, W, H});

    const double sc0 = 2 * f.bs;
    const double cw = W / cols, rh = H / rows;
    const double dz = num::max(0.36 * num::min(cw, rh), 0.8);
    // A lit dot reaches at most 1.15 dz, about 0.41 of the smaller cell side, so neighbours stay
    // apart unless the cells are so tiny that the 0.8 floor applies. Dark dots stay at 0.7 dz and
    // do not pulse.
    const double ro = num::max(0.7 * dz, 0.4), rl = (0.9 + 0.25 * pulse) * dz;
    const double B = clamp01((0.5 + 0.5 * pulse) * (0.6 + 0.5 * f.intensity)), gA = clamp01(0.35 * B);
    const Color off = col(ctx, "off");
    const Trio colors(ctx);
    for (std::uint32_t r = 0; r < rows; ++r) {
        // r and gr are both whole numbers, so a difference below 1 means they are equal. The pulse
        // test limits the glitch to the strong part of a beat.
        const bool glitched = pulse > 0.4 && std::fabs(r - gr) < 1;
        for (std::uint32_t c = 0; c < cols; ++c) {
            const Point centre{cw * (c + 0.5), rh * (r + 0.5)};
            // sc numbers the pattern column shown in cell c. When sc0 passes a whole number, each
            // cell takes over the number its right neighbour had, so the pattern scrolls left by
            // whole cells.
            const double sc = std::floor(sc0 + c);
            // Dividing the row by 3 before flooring gives three rows the same key, which turns
            // single dots into blocks three high.
            const bool lit = glitched || n(1, 17 * std::floor(r / 3.0) + 3 * sc) > 0.55;
            if (!lit) {
                frame::fill(s, off, scene::Circle{centre, ro});
                continue;
            }
            // Colours are grouped in bands of four rows against three for the lit state, so the
            // two patterns do not line up. A glitched row uses r % 3 and therefore has one colour
            // from end to end.
            const std::uint64_t x = glitched ? r % 3 : num::sat<std::uint64_t>(std::floor(3 * n(2, 5 * std::floor(r / 4.0) + sc)));
            const Color& lc = colors[x];
            frame::soft_blob(s, lc, centre.x, centre.y, 2 * rl, gA);
            frame::fill(s, at_alpha(lc, B), scene::Circle{centre, num::max(rl, 0.4)});
        }
    }
    s.pop_layer();
    // A sheen over the whole panel, from about 5% white at the top through nothing at the middle
    // to 15% black at the bottom. It follows the pop so that the black can darken; a screen blend
    // only lightens.
    frame::fill(s,
                scene::LinearGradient{{0, 0},
                                      {0, H},
                                      {{0.0f, Color::rgba8(255, 255, 255, 13)},
                                       {0.5f, Color::rgba8(255, 255, 255, 0)},
                                       {1.0f, Color::rgba8(0, 0, 0, 38)}}},
                Rect{0, 0, W, H});
    vignette(s, Color::black(), W, H, 0.6);
}

// ---- Steam ----------------------------------------------------------------------------------

void draw_steam(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double W = f.w, H = f.h, u = f.u;
    bg_kit::fill_v_gradient(s, col(ctx, "street"), col(ctx, "streetBot"), W, H);
    const Color glow_a = col(ctx, "glowA"), glow_b = col(ctx, "glowB");
    const double pulse = f.clock.pulse(4);
    const double g = 0.4 + pulse * (0.4 + 0.4 * f.intensity);
    const double phi = kPi * f.bs;
    // The mix weight follows a sine and returns to its start every 2 units of f.bs. The result
    // colours the backdrop glow and also tints the steam below.
    const Color neon = frame::mix8(glow_a, glow_b, clamp01(0.5 + 0.5 * std::sin(phi)));
    bg_kit::soft_dot(s, neon, W / 2, 0.92 * H, 0.6 * H, clamp01(0.06 + 0.22 * g));

    frame::push_screen(s, Rect{0, 0, W, H});
    const std::uint32_t plumes = count(ctx, "plumes", 1, 12), puffs = count(ctx, "puffs", 2, 40);
    const Color pc = frame::mix8(col(ctx, "steam"), neon, clamp01(0.35 + 0.2 * pulse));
    const double rm = u * (8 + 10 * pulse), am = clamp01(0.3 * g), A = 0.3 + 0.3 * f.intensity;
    for (std::uint32_t i = 0; i < plumes; ++i) {
        const double px = (0.12 + 0.76 * n(1, i)) * W, py = (0.86 + 0.08 * n(2, i)) * H;
        bg_kit::soft_dot(s, frame::mix8(glow_a, glow_b, n(9, i)), px, py, rm, am);
        // The height a plume climbs, as a fraction of H: 0.45 to 0.75.
        const double rs = 0.45 + 0.3 * n(4, i);
        for (std::uint32_t j = 0; j < puffs; ++j) {
            // q is how far a puff has risen, from 0 at the vent to 1 at the top. Puffs start
            // evenly spaced, but each has its own speed of 0.25 to 0.5, so the spacing drifts and
            // the plume does not look regular.
            const double q = frame::wrap(static_cast<double>(j) / puffs + f.bs * (0.25 + 0.25 * n(3, 5.0 * i + j)), 1);
            // Fades in over the first 30% of the climb and out towards the top; at q = 0.15 the
            // fade-in factor is 0.5. The alpha is near 0 at both ends, which hides the jump back
            // to the vent.
            const double a = clamp01(A * std::pow(1 - q, 0.7) * clamp01(q / 0.3));
            if (a <= 0.02) continue;
            const double r = u * (3 + 14 * q + 6 * n(7, 11.0 * i + j));
            // The sideways sway is multiplied by q, so it is nil at the vent and widest at the
            // top. The second term is a fixed offset of up to 3u to either side.
            const double x = px + std::sin(phi + i + j) * (4 + 8 * n(5, 3.0 * i + j)) * u * q +
                             6 * u * (n(6, 7.0 * i + j) - 0.5);
            frame::soft_blob(s, pc, x, py - rs * q * H, r, a);
        }
    }
    s.pop_layer();
    vignette(s, col(ctx, "streetBot"), W, H, 0.82);
}

namespace {
// Ties each descriptor to its settings and draw function; the three must belong together, since a
// draw reads keys only its own settings declare. members() returns the rows in this order.
constexpr BackgroundMember kMembers[] = {
    {kGraffitiMeta, kGraffitiSettings, draw_graffiti},
    {kBrickMeta, kBrickSettings, draw_brick_tag},
    {kSkylineMeta, kSkylineSettings, draw_skyline},
    {kSubwayMeta, kSubwaySettings, draw_subway},
    {kSignsMeta, kSignsSettings, draw_neon_signs},
    {kDripsMeta, kDripsSettings, draw_drips},
    {kStencilMeta, kStencilSettings, draw_stencil},
    {kTrailsMeta, kTrailsSettings, draw_light_trails},
    {kBillboardMeta, kBillboardSettings, draw_billboard},
    {kSteamMeta, kSteamSettings, draw_steam},
};
}  // namespace

// The span views the constant array, which has static storage, so it stays valid for the whole run
// and nothing is copied.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_urban
