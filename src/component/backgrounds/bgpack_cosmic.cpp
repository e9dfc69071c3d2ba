// The cosmic pack: descriptors and settings as tables, then one draw per member.
#include "component/backgrounds/bgpack_cosmic.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_cosmic {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kTagsWormhole[] = {"mood:mysterious", "mood:epic", "energy:mid", "format:music",
                                              "topic:space"};
// Pulsar and SupernovaBloom share one list, RingedPlanet and Constellation another.
constexpr std::string_view kTagsBlast[] = {"mood:epic", "mood:aggressive", "energy:high", "format:music",
                                           "topic:space"};
constexpr std::string_view kTagsSerene[] = {"mood:calm",    "mood:elegant",   "energy:low",
                                            "format:music", "format:podcast", "topic:space"};
constexpr std::string_view kTagsComets[] = {"mood:epic", "mood:dreamy", "energy:mid", "format:music", "topic:space"};
constexpr std::string_view kTagsGalaxy[] = {"mood:epic", "mood:mysterious", "energy:mid", "format:music",
                                            "topic:space"};
constexpr std::string_view kTagsMeteors[] = {"mood:epic",    "mood:romantic", "energy:high",
                                             "format:music", "topic:space",   "topic:nature"};
constexpr std::string_view kTagsMoons[] = {"mood:playful", "mood:dreamy", "energy:mid", "format:music",
                                           "topic:space"};
constexpr std::string_view kTagsNursery[] = {"mood:dreamy",  "mood:mysterious", "energy:low",
                                             "format:music", "format:podcast",  "topic:space"};

// The first string in a row is the key that the draw passes to col() or number(), so a key renamed
// here must be renamed in its draw too. In a slider row the numbers are default, minimum, maximum
// and step: twist starts at 0.4 and runs from 0 to 1 in steps of 0.05. Draws that divide by a
// setting floor it again themselves, as the tunnel does with beatsPerRing at 0.5.
constexpr FieldRow kWormholeFields[] = {
    color_row("ringA", "Ring inner", "#22d3ee"), color_row("ringB", "Ring outer", "#7c3aed"),
    color_row("coreColor", "Throat glow", "#f0abfc"), color_row("bgColor", "Void", "#01010a"),
    slider_row("twist", "Twist", "Motion", 0.4, 0, 1, 0.05),
    slider_row("beatsPerRing", "Beats / ring", "Motion", 2, 0.5, 8, 0.5)};
constexpr FieldRow kPulsarFields[] = {
    color_row("starColor", "Star core", "#ffffff"), color_row("ringColor", "Shock ring", "#a5f3fc"),
    color_row("beamColor", "Beams", "#60a5fa"), color_row("bgColor", "Void", "#020310"),
    slider_row("ringLife", "Beats / ring", "Motion", 2, 1, 6, 0.5),
    slider_row("beams", "Beam length", "Style", 0.5, 0, 1, 0.05)};
constexpr FieldRow kPlanetFields[] = {
    color_row("planetA", "Planet light", "#fde68a"), color_row("planetB", "Planet dark", "#b45309"),
    color_row("ringColor", "Rings", "#fcd34d"), color_row("glowColor", "Atmosphere", "#fbbf24"),
    color_row("bgColor", "Void", "#03030f"), slider_row("tilt", "Ring tilt", "Style", 0.62, 0.1, 1, 0.02),
    slider_row("beatsPerTurn", "Beats / turn", "Motion", 64, 8, 160, 1)};
constexpr FieldRow kCometFields[] = {
    color_row("headColor", "Comet head", "#ffffff"), color_row("tailColor", "Tail", "#67e8f9"),
    color_row("tail2Color", "Tail tint", "#818cf8"), color_row("bgColor", "Void", "#02030e"),
    slider_row("beatsPerComet", "Beats / comet", "Motion", 2, 0.5, 8, 0.5),
    slider_row("tailLen", "Tail length", "Style", 0.6, 0.1, 1, 0.05)};
constexpr FieldRow kGalaxyFields[] = {
    color_row("armColor", "Arms", "#bae6fd"), color_row("armTint", "Arm tint", "#f472b6"),
    color_row("coreHot", "Core hot", "#fff7ed"), color_row("coreWarm", "Core warm", "#fb923c"),
    color_row("bgColor", "Void", "#01010c"), slider_row("beatsPerTurn", "Beats / turn", "Motion", 40, 8, 128, 1),
    slider_row("winding", "Arm winding", "Style", 0.5, 0.2, 1.2, 0.05)};
constexpr FieldRow kConstellationFields[] = {
    color_row("starColor", "Stars", "#ffffff"), color_row("lineColor", "Lines", "#c4b5fd"),
    color_row("litColor", "Lit pulse", "#67e8f9"), color_row("bgColor", "Void", "#05061a"),
    slider_row("density", "Link reach", "Style", 0.5, 0.2, 1, 0.05)};
constexpr FieldRow kMeteorFields[] = {
    color_row("meteorColor", "Meteor", "#ffffff"), color_row("trailColor", "Trail", "#fda4af"),
    color_row("skyTop", "Sky top", "#0b1026"), color_row("skyBottom", "Sky bottom", "#020208"),
    slider_row("angle", "Fall angle", "Style", 0.62, 0.2, 1, 0.02),
    slider_row("length", "Streak length", "Style", 0.6, 0.1, 1, 0.05)};
constexpr FieldRow kMoonsFields[] = {
    color_row("planetColor", "Planet", "#1e3a8a"), color_row("planetGlow", "Planet glow", "#3b82f6"),
    color_row("moonColor", "Moons", "#e2e8f0"), color_row("orbitColor", "Orbit lines", "#475569"),
    color_row("bgColor", "Void", "#01030f"), slider_row("beatsPerOrbit", "Beats / orbit", "Motion", 8, 2, 32, 1),
    slider_row("tilt", "Orbit tilt", "Style", 0.5, 0.15, 1, 0.05)};
constexpr FieldRow kSupernovaFields[] = {
    color_row("coreColor", "Core", "#ffffff"), color_row("bloomA", "Bloom inner", "#fde047"),
    color_row("bloomB", "Bloom outer", "#f97316"), color_row("shockColor", "Shock tint", "#a855f7"),
    color_row("bgColor", "Void", "#0a0512"), slider_row("rays", "Ray spread", "Style", 0.6, 0, 1, 0.05)};
// The pillars slider's bounds of 2 and 5 are repeated as a clamp in draw_star_nursery, so widening
// the range here has no effect until that clamp is widened as well.
constexpr FieldRow kNurseryFields[] = {
    color_row("pillarA", "Pillar A", "#0f766e"), color_row("pillarB", "Pillar B", "#7c3aed"),
    color_row("glowColor", "Pillar glow", "#34d399"), color_row("starColor", "Newborn stars", "#fef9c3"),
    color_row("bgColor", "Deep void", "#040118"), slider_row("pillars", "Pillar count", "Style", 3, 2, 5, 1),
    slider_row("twinkle", "Twinkle", "Motion", 0.6, 0, 1, 0.05)};

constexpr std::string_view kCategory = "Cosmic";

constexpr MetaRow kWormholeMeta{"bg-cos-wormhole", "Wormhole Tunnel",
     "Concentric rings receding into an infinite tunnel that lurches forward on every beat. Hypnotic cosmic travel.",
     kCategory, "#22d3ee", kTagsWormhole};
constexpr auto kWormholeSettings = frame::pack_fields({0.6}, kWormholeFields);
constexpr MetaRow kPulsarMeta{"bg-cos-pulsar", "Pulsar",
     "A blazing neutron star firing expanding shock rings of light on every beat. Tight, percussive cosmic energy.",
     kCategory, "#a5f3fc", kTagsBlast};
constexpr auto kPulsarSettings = frame::pack_fields({0.7}, kPulsarFields);
constexpr MetaRow kPlanetMeta{"bg-cos-ringed-planet", "Ringed Planet",
     "A serene gas giant with tilted rings, turning slowly while its atmosphere glows on the beat. Majestic and calm.",
     kCategory, "#fbbf24", kTagsSerene};
constexpr auto kPlanetSettings = frame::pack_fields({0.5}, kPlanetFields);
constexpr MetaRow kCometMeta{"bg-cos-comets", "Comet Streaks",
     "Comets sweeping across deep space with glowing tails, a fresh one launching on every few beats. Dynamic and "
     "bright.",
     kCategory, "#67e8f9", kTagsComets};
constexpr auto kCometSettings = frame::pack_fields({0.7}, kCometFields);
constexpr MetaRow kGalaxyMeta{"bg-cos-twin-galaxy", "Twin-Arm Galaxy",
     "Two brilliant logarithmic spiral arms sweeping around a flaring core, rotating in lock with the beat. Bold and "
     "graphic.",
     kCategory, "#f472b6", kTagsGalaxy};
constexpr auto kGalaxySettings = frame::pack_fields({0.6}, kGalaxyFields);
constexpr MetaRow kConstellationMeta{"bg-cos-constellation", "Constellation Lines",
     "A field of stars wired together by faint lines that light up in sequence on the beat. Elegant and minimal.",
     kCategory, "#c4b5fd", kTagsSerene};
constexpr auto kConstellationSettings = frame::pack_fields({0.7}, kConstellationFields);
constexpr MetaRow kMeteorMeta{"bg-cos-meteor-shower", "Meteor Shower",
     "Streaks of light raining diagonally across the night, falling faster the harder the beat hits. Energetic and "
     "atmospheric.",
     kCategory, "#fda4af", kTagsMeteors};
constexpr auto kMeteorSettings = frame::pack_fields({0.7}, kMeteorFields);
constexpr MetaRow kMoonsMeta{"bg-cos-orbiting-moons", "Orbiting Moons",
     "A glowing planet circled by several moons, each sweeping its orbit in lock with the beat. Playful and "
     "rhythmic.",
     kCategory, "#93c5fd", kTagsMoons};
constexpr auto kMoonsSettings = frame::pack_fields({0.6}, kMoonsFields);
constexpr MetaRow kSupernovaMeta{"bg-cos-supernova", "Supernova Bloom",
     "A dying star that blooms and flashes outward in a burst of rays on every beat. Explosive and dramatic.",
     kCategory, "#fbbf24", kTagsBlast};
constexpr auto kSupernovaSettings = frame::pack_fields({0.8}, kSupernovaFields);
constexpr MetaRow kNurseryMeta{"bg-cos-star-nursery", "Star Nursery",
     "Towering glowing gas pillars cradling newborn stars that twinkle and pulse on the beat. Lush and luminous.",
     kCategory, "#34d399", kTagsNursery};
constexpr auto kNurserySettings = frame::pack_fields({0.6}, kNurseryFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::col;
using frame::count;
using frame::Frame;
using frame::number;

// `speed` and `intensity` are used as configured.
constexpr frame::FrameRules kRules{};


// h(i, k): element i, channel k.
double h(double i, double k) { return cell_hash(i, k); }

// Applied to computed opacities and mix weights before they reach at_alpha or mix8, because sums
// of intensity and pulse terms can pass 1.
double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

void frame_rect(scene::Scene& s, const Frame& f, const scene::Brush& brush) {
    frame::fill(s, brush, Rect{0, 0, f.w, f.h});
}

// A full-frame radial gradient from `tint` at the centre to opaque `base`
// at 0.7 × the longer side.
void centre_tint(scene::Scene& s, const Frame& f, const Color& tint, const Color& base) {
    // Both callers pass a nearly transparent tint, so they fill the frame with the base colour
    // first and the gradient's see-through middle shows that fill. On a 1920 × 1080 frame the
    // radius is 1344 and a corner is about 1101 from the centre, so the corners are reached at
    // about 0.82 of the gradient.
    frame_rect(s, f,
               scene::RadialGradient::centered({f.cx, f.cy}, static_cast<float>(0.7 * f.mx),
                                               {{0.0f, tint}, {1.0f, base}}));
}

// Fixed white stars: N of them from channels k to k + 3.
void star_field(scene::Scene& s, const Frame& f, int count, double k, double base_alpha) {
    // Channel k gives x, k + 1 gives y, k + 2 the radius and k + 3 the opacity. No beat enters, so
    // the stars stay in place from frame to frame. Callers start at 11, 21 and 31, clear of the
    // low channels their moving elements use, which keeps the two patterns unrelated. The radius
    // has a floor of 0.4 so that stars don't vanish on small canvases.
    for (int i = 0; i < count; ++i)
        frame::fill(s, at_alpha(frame::kWhite, clamp01(base_alpha + 0.4 * h(i, k + 3))),
                    scene::Circle{{f.w * h(i, k), f.h * h(i, k + 1)}, num::max(f.u * (0.2 + 0.4 * h(i, k + 2)), 0.4)});
}

// The gradient line from `a` to `b` stroked at `width`.
void gradient_line(scene::Scene& s, Point a, Point b, double width, scene::ColorStops stops) {
    // The gradient's axis is the line itself, so offset 0 falls on a and offset 1 on b. Swapping
    // the end points therefore also swaps the faded end and the bright end.
    frame::stroke(s, width, scene::LinearGradient{a, b, std::move(stops)}, scene::Line{a, b});
}

// A tilted ellipse frame: squash y by `squash`, turn by `angle` (negative:
// anticlockwise on screen), move the origin to (x, y).
scene::Affine tilted(double angle, double squash, double x, double y) {
    // The squash comes before the turn: a point (X, Y) lands at (c·X − squash·sn·Y + x, sn·X +
    // squash·c·Y + y). With angle 0 and squash 0.5, (10, 10) goes to (10 + x, 5 + y). Shapes drawn
    // under this frame must be centred on (0, 0).
    const double c = std::cos(angle), sn = std::sin(angle);
    return {c, sn, -squash * sn, squash * c, x, y};
}

}  // namespace

// The rings of RingedPlanet: five ellipses (circles under `t`), the back
// halves wide and flickering, the front ones narrower and steady.
void draw_planet_rings(scene::Scene& s, const scene::Affine& t, const Color& color, bool behind, double R,
                       double intensity, double spin, double pulse) {
    // Shared strength of both passes: 1 at full intensity between pulses, 1.2 at a pulse of 1, and
    // 0.6 at zero intensity, so the rings stay visible even then.
    const double k = (1 + 0.2 * pulse) * (0.6 + 0.4 * intensity);
    for (int i = 0; i < 5; ++i) {
        // Ring bands start 0.22 R apart and are 0.14 R wide, which leaves gaps of 0.08 R. The
        // innermost begins at 1.35 R, clear of the disc before the tilt, and the outermost ends at
        // 2.37 R.
        const double ri = R * (1.35 + 0.22 * i), ro = ri + 0.14 * R;
        const double a = clamp01(k * (0.5 - 0.06 * i));
        if (a <= 0.01) continue;
        // The circle runs along the middle of the band, so a stroke of width ro − ri fills exactly
        // ri to ro.
        const scene::Circle ring{{0, 0}, (ri + ro) / 2};
        if (behind) {
            // The factor swings between 0.4 and 1 twice per planet turn. Adding i shifts the phase
            // from ring to ring, so they don't flicker in unison.
            const double v = num::clamp(0.7 + 0.3 * std::sin(2 * spin + i), 0.4, 1.0);
            frame::stroke(s, t, ro - ri, at_alpha(color, num::min(a * v, 1.0)), ring);
        } else {
            frame::stroke(s, t, 0.6 * (ro - ri), at_alpha(color, num::min(0.9 * a, 1.0)), ring);
        }
    }
}

// ---- WormholeTunnel ------------------------------------------------------------------------

void draw_wormhole_tunnel(scene::Scene& s, const DrawCtx& ctx) {
    // Rings travel outward from the throat as Z grows, and a ring that passes the rim re-enters at
    // the centre. An empty canvas leaves the scene untouched, and the test comes before any frame
    // measure is read; the other draws open the same way.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double I = f.intensity, u = f.u;
    const Color core = col(ctx, "coreColor"), ring_a = col(ctx, "ringA"), ring_b = col(ctx, "ringB");
    frame_rect(s, f, col(ctx, "bgColor"));
    const double br = num::max(number(ctx, "beatsPerRing"), 0.5);
    // Z counts rings passed: it grows by 1 every br beats at speed 1. The pulse below is given the
    // same rate, so its beat and the ring steps stay together.
    const double Z = f.beats * f.speed / br;
    const double q = frame::tempo(ctx, f.speed / br).pulse(3);
    const double twist = number(ctx, "twist");

    frame::push_screen(s, Rect{0, 0, f.w, f.h});
    for (int i = 0; i < 26; ++i) {
        // d is the ring's place in the tunnel, 0 at the throat and 1 at the rim. With Z = 3.5 and
        // i = 24 the sum 27.5 wraps to 1.5, so d is about 0.058. The 26 in the wrap, the divisor
        // and the loop bound must agree, or the rings bunch up or overlap.
        const double d = frame::wrap(Z + i, 26) / 26;
        // The power spreads the rings apart as they come nearer, which gives the depth: halfway
        // along, at d = 0.5, the radius is only about 0.29 of its final value.
        const double r = 0.85 * f.mx * std::pow(d, 1.8);
        if (r < 1) continue;
        // Opacity rises from 0 over the first 0.12 of the way and falls back to 0 at d = 1. Both
        // ends are invisible, so the jump from rim to throat at the wrap doesn't show.
        const double a = clamp01((0.35 + 0.55 * I) * (1 - std::pow(d, 4)) * clamp01(d / 0.12));
        if (a <= 0.01) continue;
        // Rings near the throat are turned further than those at the rim: a twist of 0.4 adds 0.8
        // π at d = 0 and nothing at d = 1. The 0.92 squash in the next statement is what makes the
        // turn visible, since a true circle looks the same at any angle.
        const double theta = 0.3 * Z + twist * (1 - d) * 2 * kPi;
        frame::stroke(s, tilted(theta, 0.92, f.cx, f.cy), u * (1 + 5 * (1 - d)) * (1 + 0.4 * q),
                      at_alpha(frame::mix8(ring_a, ring_b, clamp01(d)), a), scene::Circle{{0, 0}, r});
    }
    // Closes the layer opened by push_screen. The throat glow and vignette come after it so that
    // they lie over the finished rings instead of blending among them.
    s.pop_layer();
    const double G = u * (8 + 6 * q * I);
    bg_kit::soft_dot(s, core, f.cx, f.cy, G, 0.9);
    const scene::ColorStop throat[] = {{0.0f, Color::rgba8(255, 255, 255, 230)}, {1.0f, at_alpha(core, 0)}};
    radial_blob(s, throat, f.cx, f.cy, 0.45 * G);
    vignette(s, col(ctx, "bgColor"), f.w, f.h, 0.9);
}

// ---- Pulsar ---------------------------------------------------------------------------------

void draw_pulsar(scene::Scene& s, const DrawCtx& ctx) {
    // Layers go from back to front: tinted void, shock rings, two turning beams, the star, then
    // the vignette. The star is drawn late because the beam bases cross the centre and it has to
    // cover them.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double I = f.intensity, u = f.u;
    const Color bg = col(ctx, "bgColor"), ring = col(ctx, "ringColor");
    frame_rect(s, f, bg);
    centre_tint(s, f, at_alpha(ring, 15 / 255.0), bg);
    const double q = frame::tempo(ctx, f.speed).pulse(4);
    const double B = f.beats * f.speed;

    frame::push_screen(s, Rect{0, 0, f.w, f.h});
    const double L = num::max(number(ctx, "ringLife"), 1.0);
    for (int i = 0; i < 5; ++i) {
        // The five rings are a fifth of a lifetime apart. With L = 2 and B = 0.5 the ages are
        // 0.25, 0.45, 0.65, 0.85 and, after wrapping, 0.05. A ring is therefore born every L / 5
        // beats at speed 1, not once per lifetime.
        const double age = frame::wrap(B + i * L / 5, L) / L;
        const double r = 0.65 * f.mx * age;
        if (r < 1) continue;
        const double e = 1 - age;
        // The opacity reaches 0 as age reaches 1, so a ring has already faded out when it wraps
        // back to the centre.
        const double a = clamp01((0.3 + 0.6 * I) * std::pow(e, 1.5));
        if (a <= 0.01) continue;
        frame::stroke(s, (1 + 4 * e) * u, at_alpha(ring, a), scene::Circle{{f.cx, f.cy}, r});
    }
    s.pop_layer();

    // A beams setting of 0 gives length 0 and skips the whole block, layer included. The default
    // of 0.5 gives 0.3 of f.mx.
    const double Lb = f.mx * number(ctx, "beams") * 0.6;
    if (Lb > 1) {
        // The beams reach Lb from the centre.
        frame::push_screen(s, frame::pixel_bounds({f.cx - Lb, f.cy - Lb, f.cx + Lb, f.cy + Lb}, f.w, f.h));
        // The beams make a full turn in 8 beats at speed 1. As there are two of them half a turn
        // apart, the picture already repeats after 4.
        const double phi = B * kPi / 4, w = u * (4 + 4 * q);
        const Color beam = at_alpha(col(ctx, "beamColor"), clamp01(I * (0.25 + 0.4 * q)));
        for (double delta : {phi, phi + kPi}) {
            // The triangle's base runs through the centre at right angles to the beam and its tip
            // lies Lb out. For delta = 0 the corners are (cx, cy + w), (cx, cy − w) and (cx + Lb,
            // cy).
            scene::Path tri;
            tri.move_to(f.cx - w * std::sin(delta), f.cy + w * std::cos(delta))
                .line_to(f.cx + w * std::sin(delta), f.cy - w * std::cos(delta))
                .line_to(f.cx + Lb * std::cos(delta), f.cy + Lb * std::sin(delta))
                .close();
            frame::fill(s, beam, tri);
        }
        s.pop_layer();
    }
    const double rc = u * (5 + 5 * q * I);
    bg_kit::soft_dot(s, ring, f.cx, f.cy, 2.4 * rc, 0.8);
    const scene::ColorStop core[] = {{0.0f, frame::kWhite},
                                     {0.5f, at_alpha(col(ctx, "starColor"), 230 / 255.0)},
                                     {1.0f, at_alpha(ring, 0)}};
    radial_blob(s, core, f.cx, f.cy, rc);
    vignette(s, bg, f.w, f.h, 0.88);
}

// ---- RingedPlanet ---------------------------------------------------------------------------

void draw_ringed_planet(scene::Scene& s, const DrawCtx& ctx) {
    // The depth comes purely from the order of drawing: glow, back rings, disc, shaded bands,
    // front rings. Moving a step changes what appears to lie in front of what.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double I = f.intensity, u = f.u;
    const Color bg = col(ctx, "bgColor"), glow = col(ctx, "glowColor"), ring = col(ctx, "ringColor");
    const Color planet_a = col(ctx, "planetA"), planet_b = col(ctx, "planetB");
    bg_kit::fill_v_gradient(s, bg, frame::mix8(bg, glow, 0.05), f.w, f.h);
    for (int i = 0; i < 90; ++i) {
        // Star brightness swings between 0.4 and 1 with a period of two beats, each star shifted
        // by its own hash. It reads f.beats without f.speed, so the speed setting changes the
        // planet's turn but not this twinkle.
        const double b = 0.4 + 0.6 * (0.5 + 0.5 * std::sin(kPi * f.beats + 2 * kPi * h(i, 7)));
        frame::fill(s, at_alpha(frame::kWhite, clamp01((0.3 + 0.5 * h(i, 4)) * b)),
                    scene::Circle{{f.w * h(i, 1), f.h * h(i, 2)}, num::max(u * (0.2 + 0.4 * h(i, 3)), 0.4)});
    }

    const double px = 0.42 * f.w, py = 0.46 * f.h, R = 0.22 * f.mn;
    const double tau = num::clamp(number(ctx, "tilt"), 0.1, 1.0);
    // The planet's turn in radians. At 64 beats per turn and speed 1, beat 16 gives a quarter
    // turn, π / 2. The same angle drives the cloud bands and the ring flicker, and the floor of 1
    // keeps the division finite.
    const double sigma = f.beats * f.speed / num::max(number(ctx, "beatsPerTurn"), 1.0) * 2 * kPi;
    const double q = frame::tempo(ctx, f.speed).pulse(3.5);
    const scene::Affine T = tilted(-0.35, tau, px, py);

    bg_kit::soft_dot(s, glow, px, py, R * (1.25 + 0.25 * q * I), clamp01(0.4 + 0.3 * I));
    draw_planet_rings(s, T, ring, true, R, I, sigma, q);
    // The gradient's centre is moved up and left by 0.35 R each way to put the lit side there. The
    // farthest point of the rim is then about 1.495 R away, so a radius of 1.5 R just takes the
    // shading to planet_b at the dark edge.
    frame::fill(s,
                scene::RadialGradient::centered({px - 0.35 * R, py - 0.35 * R}, static_cast<float>(1.5 * R),
                                                {{0.0f, planet_a},
                                                 {0.55f, frame::mix8(planet_a, planet_b, 0.6)},
                                                 {1.0f, planet_b}}),
                scene::Circle{{px, py}, R});
    // The bands below are plain rectangles as wide as the planet; the circular clip of this layer
    // trims them to the disc. Multiply lets them darken the shading underneath without hiding it,
    // and the layer applies at half strength.
    s.push_layer(scene::BlendMode(scene::Mix::Multiply, scene::Compose::SrcOver), 0.5f, scene::Affine::identity(),
                 scene::Circle{{px, py}, R});
    for (int j = 0; j < 6; ++j) {
        // Bands start R / 3 apart and are 0.18 R high, so planet shows between them. The group
        // drifts up and down by 0.08 R at a tenth of the turning rate.
        const double yj = py - R + 2 * R * (0.04 * std::sin(0.1 * sigma) + j / 6.0);
        const double g = clamp01(0.4 + 0.4 * (0.5 + 0.5 * std::sin(sigma + j)));
        frame::fill(s, at_alpha(frame::mix8(planet_a, planet_b, g), 89 / 255.0),
                    Rect{px - R, yj, px + R, yj + 0.18 * R});
    }
    s.pop_layer();
    draw_planet_rings(s, T, ring, false, R, I, sigma, q);
    vignette(s, bg, f.w, f.h, 0.85);
}

// ---- CometStreaks ---------------------------------------------------------------------------

void draw_comet_streaks(scene::Scene& s, const DrawCtx& ctx) {
    // Four comet slots run at once. Everything about a flight is recomputed from the beat and a
    // hash, with no state kept between frames, so a given beat gives the same picture in whatever
    // order frames are drawn.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double I = f.intensity, u = f.u, W = f.w, H = f.h;
    const Color bg = col(ctx, "bgColor"), head = col(ctx, "headColor");
    const Color tail = col(ctx, "tailColor"), tail2 = col(ctx, "tail2Color");
    frame_rect(s, f, bg);
    star_field(s, f, 80, 11, 0.3);

    const double bc = num::max(number(ctx, "beatsPerComet"), 0.5);
    const double C = f.beats * f.speed / bc;
    const double q = frame::tempo(ctx, f.speed / bc).pulse(4);
    const double Lt = f.diag * number(ctx, "tailLen") * 0.35;
    const double w = u * (1.2 + 2.5 * I) * (1 + 0.2 * q), g = u * (2 + 3 * I);

    frame::push_screen(s, Rect{0, 0, W, H});
    for (int j = 0; j < 4; ++j) {
        // The slots are a quarter of a flight apart. At 2 beats per comet and speed 1, a slot
        // relaunches every 2 beats and some comet starts every half beat.
        const double c = C + j / 4.0;
        const double p = frame::wrap(c, 1);
        // This number stays fixed during a flight and changes exactly when p wraps to 0, so the
        // path is steady in flight and new at the next launch. With C = 5.3 and j = 3, c is 6.05,
        // p is 0.05 and the launch number is 6 + 21 = 27.
        const double launch = std::floor(c) + 7 * j;
        const double g1 = h(launch, 1), g2 = h(launch, 2), g3 = h(launch, 3);
        const bool right = g3 > 0.5;
        // Flights begin and end a tenth of the width outside the frame, from −0.1 W to 1.1 W or
        // the reverse.
        const double x = right ? 1.2 * W * p - 0.1 * W : 1.1 * W - 1.2 * W * p;
        // dy is the end height minus the start height, so y is y0 at p = 0 and 0.1 H + 0.8 H · g2
        // at p = 1.
        const double y0 = 0.8 * H * g1, dy = 0.1 * H + 0.8 * H * g2 - y0, y = y0 + p * dy;
        // Fades in over the first 8 % of the flight and out over the last 15 %. At p = 0.04 the
        // opacity factor is 0.5, and at p = 0.925 it is 0.5 again.
        const double ein = clamp01(p / 0.08), eout = p < 0.85 ? 1 : clamp01(1 - (p - 0.85) / 0.15);
        const double e = clamp01(ein * eout);
        if (e <= 0.01) continue;
        // (sgn, m) is the tail's direction and norm its length. Dividing by norm makes the tail Lt
        // long whether the comet flies level or steeply.
        const double m = dy / f.diag, norm = num::max(std::sqrt(m * m + 1), 0.001);
        const double sgn = right ? 1 : -1;
        const Point end{x - Lt * sgn / norm, y - Lt * m / norm};
        gradient_line(s, end, {x, y}, w,
                      {{0.0f, at_alpha(tail2, 0)},
                       {0.5f, at_alpha(tail, num::min(0.4 * e, 1.0))},
                       {1.0f, at_alpha(head, num::min(0.9 * e, 1.0))}});
        bg_kit::soft_dot(s, head, x, y, g, e);
    }
    s.pop_layer();
    vignette(s, bg, W, H, 0.85);
}

// ---- TwinArmGalaxy --------------------------------------------------------------------------

void draw_twin_arm_galaxy(scene::Scene& s, const DrawCtx& ctx) {
    // The stars are placed in polar form round the centre and the whole pattern turns by psi. The
    // two flares use the same psi, so they stay fixed relative to the arms.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double I = f.intensity, u = f.u;
    const Color bg = col(ctx, "bgColor"), arm = col(ctx, "armColor"), tint = col(ctx, "armTint");
    const Color hot = col(ctx, "coreHot"), warm = col(ctx, "coreWarm");
    frame_rect(s, f, bg);
    centre_tint(s, f, at_alpha(tint, 13 / 255.0), bg);
    const double q = frame::tempo(ctx, f.speed).pulse(3);
    const double psi = f.beats * f.speed / num::max(number(ctx, "beatsPerTurn"), 1.0) * 2 * kPi;
    const double omega = num::max(number(ctx, "winding"), 0.05);

    frame::push_screen(s, Rect{0, 0, f.w, f.h});
    for (int a = 0; a < 190; ++a) {
        // t places a star along its arm, 0 at the core and 1 at the tip. v falls from 1 to 0 on
        // the way out and sets both opacity and size, so the arms thin out and dim towards their
        // ends.
        const double t = h(a, 1), v = std::sqrt(1 - t);
        const double tw = std::sin(2 * kPi * f.beats + 2 * kPi * h(a, 5));
        const double alpha = clamp01((0.3 + 0.6 * v) * (0.6 + 0.4 * (0.5 + 0.5 * tw)));
        const double rho = 0.55 * f.mn * std::pow(t, 0.7) + 4 * u * (h(a, 3) - 0.5);
        // Odd stars get an extra half turn, which makes the second arm. The winding term bends the
        // arm in proportion to t: at 0.5 the tip trails 3 radians from the core. The random spread
        // narrows from 0.18 radians at the core to 0.08 at the tip.
        const double theta = psi + (a % 2) * kPi + 6 * omega * t + (h(a, 2) - 0.5) * (0.18 - 0.1 * t);
        frame::fill(s, at_alpha(h(a, 6) > 0.7 ? tint : arm, alpha),
                    scene::Circle{{f.cx + rho * std::cos(theta), f.cy + rho * std::sin(theta)},
                                  num::max(u * (0.4 + 1.2 * v), 0.4)});
    }
    s.pop_layer();

    const double F = u * (5 + 7 * q * I);
    // The two flares sit 6 u from the centre.
    const double reach = 6 * u + num::max(F, 0.0);
    // The layer covers the flares' box, not the whole frame, so reach must grow with any change to
    // their distance or size, or they will be cut off.
    frame::push_screen(s, frame::pixel_bounds({f.cx - reach, f.cy - reach, f.cx + reach, f.cy + reach}, f.w, f.h));
    // The test guards the dots alone. The push before it and the pop after it run either way,
    // which keeps the layer stack balanced.
    if (F > 0.3)
        for (int k = 0; k < 2; ++k)
            bg_kit::soft_dot(s, hot, f.cx + 6 * u * std::cos(psi + k * kPi), f.cy + 6 * u * std::sin(psi + k * kPi), F,
                             clamp01(0.7 + 0.3 * q));
    s.pop_layer();
    const scene::ColorStop core[] = {{0.0f, hot}, {0.4f, at_alpha(warm, 230 / 255.0)}, {1.0f, at_alpha(warm, 0)}};
    radial_blob(s, core, f.cx, f.cy, u * (10 + 4 * q * I));
    vignette(s, bg, f.w, f.h, 0.88);
}

// ---- Constellation --------------------------------------------------------------------------

void draw_constellation(scene::Scene& s, const DrawCtx& ctx) {
    // A pulse walks through the star indices, not across the picture, and lights stars and links
    // whose index is near it. Since positions are hashed from the index, the light appears to hop
    // about the sky.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double I = f.intensity, u = f.u;
    const Color bg = col(ctx, "bgColor"), line = col(ctx, "lineColor"), lit = col(ctx, "litColor");
    const Color star = col(ctx, "starColor");
    bg_kit::fill_v_gradient(s, frame::mix8(bg, Color::black(), 0.3), bg, f.w, f.h);
    const double B = f.beats * f.speed;
    // The pulse advances two indices per beat at speed 1 and laps the stars in 23 beats. The 46
    // must match kStars below, or the lap would skip stars or run past them.
    const double v = frame::wrap(2 * B, 46);
    constexpr int kStars = 46;
    Point p[kStars];
    // One slow rise and fall every 4 beats, shared by all stars, on top of each star's own drift.
    // The positions are computed once here so that links and stars meet exactly.
    const double bob = 1.5 * u * std::sin(2 * kPi * f.beats / 4);
    for (int i = 0; i < kStars; ++i)
        p[i] = {f.w * h(i, 1) + 2 * u * std::sin(2 * kPi * h(i, 5) + 0.2 * B),
                f.h * h(i, 2) + 2 * u * std::cos(2 * kPi * h(i, 6) + 0.17 * B) + bob};
    // Distance along the ring of 46 indices.
    const auto around = [&](double m) { return num::min(std::fabs(m - v), kStars - std::fabs(m - v)); };

    const double reach = f.mn * number(ctx, "density") * 0.28;
    frame::push_screen(s, Rect{0, 0, f.w, f.h});
    for (int i = 0; i < kStars; ++i)
        for (int j = i + 1; j < kStars; ++j) {
            // With j starting at i + 1, a pair is visited once and a star is not linked to itself.
            // Raising kStars costs quadratically: 46 stars make 1035 pairs per frame.
            const double d = std::hypot(p[i].x - p[j].x, p[i].y - p[j].y);
            if (d > reach || d < 1) continue;
            // A link is judged by the midpoint of its two indices and lights within 4 of the
            // pulse. For stars 3 and 8 the midpoint is 5.5; with v = 4.5 the distance is 1 and
            // lambda is 0.75 I.
            const double lambda = I * clamp01(1 - 0.25 * around((i + j) / 2.0));
            // The distance term falls to 0 at the reach, so an unlit link fades in and out as
            // drifting stars approach and part, instead of popping.
            const double a = clamp01(0.35 * (1 - d / reach) + 0.6 * lambda);
            if (a <= 0.01) continue;
            frame::stroke(s, 0.5 * u * (0.4 + 1.6 * lambda), at_alpha(frame::mix8(line, lit, clamp01(lambda)), a),
                          scene::Line{p[i], p[j]});
        }
    s.pop_layer();
    for (int i = 0; i < kStars; ++i) {
        // Stars light within 3 of the pulse, a narrower window than the 4 used for links, so links
        // begin to glow slightly before their midpoint's turn.
        const double lambda = I * clamp01(1 - around(i) / 3);
        const double tw = std::sin(2 * kPi * f.beats + 2 * kPi * h(i, 9));
        const double r = u * (0.7 + 0.8 * h(i, 4) + 2 * lambda);
        const double a = clamp01((0.6 + 0.4 * lambda) * (0.6 + 0.4 * (0.5 + 0.5 * tw)));
        if (lambda > 0.05) bg_kit::soft_dot(s, lit, p[i].x, p[i].y, 3 * r, num::min(0.8 * lambda, 1.0));
        frame::fill(s, at_alpha(frame::mix8(star, lit, clamp01(lambda)), a), scene::Circle{p[i], num::max(r, 0.4)});
    }
    vignette(s, bg, f.w, f.h, 0.85);
}

// ---- MeteorShower ---------------------------------------------------------------------------

void draw_meteor_shower(scene::Scene& s, const DrawCtx& ctx) {
    // Meteors are set out on two axes, one along the fall and one across it, so a change of angle
    // turns the paths, tails and spacing together.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double I = f.intensity, u = f.u;
    const Color meteor = col(ctx, "meteorColor"), trail = col(ctx, "trailColor");
    const Color sky_bottom = col(ctx, "skyBottom");
    bg_kit::fill_v_gradient(s, col(ctx, "skyTop"), sky_bottom, f.w, f.h);
    star_field(s, f, 70, 21, 0.25);

    const double angle = number(ctx, "angle");
    const double norm = num::max(std::sqrt(angle * angle + 1), 0.001);
    // Both vectors have length 1 and are at right angles. At angle 0 the fall is straight down,
    // (0, 1), and across is (−1, 0); larger angles lean the fall to the right.
    const Point fall{angle / norm, 1 / norm}, across{-1 / norm, angle / norm};
    const double L = f.diag * number(ctx, "length") * 0.22;
    const double q = frame::tempo(ctx, f.speed).pulse(4);
    const double M = 0.6 * f.beats * f.speed * (1 + 0.6 * q * I);
    const double beta = 0.5 + 0.5 * I;

    frame::push_screen(s, Rect{0, 0, f.w, f.h});
    for (int i = 0; i < 60; ++i) {
        const double p = frame::fract(M + h(i, 1));
        // Fades in over the first 6 % and out over the last 20 % of the fall, which hides the jump
        // back to the start when p wraps.
        const double ain = clamp01(p / 0.06), aout = p < 0.8 ? 1 : clamp01(1 - (p - 0.8) / 0.2);
        const double a = clamp01(beta * ain * aout);
        if (a <= 0.01) continue;
        const double o = (f.w + f.h) * (h(i, 2) - 0.5);
        // The head travels from 0.2 of the diagonal before the origin to 1.2 past it, and is at
        // half the diagonal when p = 0.5. The overshoot puts the start and end of the run near or
        // beyond the frame's edge.
        const double along = (1.4 * p - 0.2) * f.diag;
        const Point head{o * across.x + along * fall.x, o * across.y + along * fall.y};
        const Point tail{head.x - L * fall.x, head.y - L * fall.y};
        const double w = u * (h(i, 4) + 0.6);
        // The tail is the first point because the stops begin with the transparent trail colour;
        // the head end carries the meteor's own opacity.
        gradient_line(s, tail, head, w, {{0.0f, at_alpha(trail, 0)}, {1.0f, at_alpha(meteor, a)}});
        bg_kit::soft_dot(s, meteor, head.x, head.y, 2.5 * w, a);
    }
    s.pop_layer();
    vignette(s, sky_bottom, f.w, f.h, 0.85);
}

// ---- OrbitingMoons --------------------------------------------------------------------------

void draw_orbiting_moons(scene::Scene& s, const DrawCtx& ctx) {
    // Orbit lines and moons share the frame T and the radius function orbit(), which is what keeps
    // the moons on their lines. Change either for both together.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double I = f.intensity, u = f.u;
    const Color bg = col(ctx, "bgColor"), planet = col(ctx, "planetColor"), moon = col(ctx, "moonColor");
    frame_rect(s, f, bg);
    star_field(s, f, 70, 31, 0.25);

    const double tau = num::clamp(number(ctx, "tilt"), 0.1, 1.0);
    const scene::Affine T = tilted(-0.4, tau, f.cx, f.cy);
    const auto orbit = [&](int k) { return 0.16 * f.mn + 7 * u * k; };
    const double q = frame::tempo(ctx, f.speed).pulse(3.5);
    const Color orbit_color = at_alpha(col(ctx, "orbitColor"), 89 / 255.0);
    for (int k = 0; k < 5; ++k) frame::stroke(s, T, 0.25 * u, orbit_color, scene::Circle{{0, 0}, orbit(k)});

    // 55 % of the innermost orbit's radius, 0.16 of the shorter measure f.mn, so the planet grows
    // and shrinks with its orbits.
    const double Rp = 0.55 * 0.16 * f.mn;
    bg_kit::soft_dot(s, col(ctx, "planetGlow"), f.cx, f.cy, Rp * (2.2 + 0.5 * q * I), clamp01(0.5 + 0.3 * I));
    frame::fill(s,
                scene::RadialGradient::centered({f.cx - 0.3 * Rp, f.cy - 0.3 * Rp}, static_cast<float>(1.4 * Rp),
                                                {{0.0f, frame::mix8(planet, frame::kWhite, 0.3)}, {1.0f, planet}}),
                scene::Circle{{f.cx, f.cy}, Rp});

    frame::push_screen(s, Rect{0, 0, f.w, f.h});
    const double per_orbit = num::max(number(ctx, "beatsPerOrbit"), 1.0);
    for (int k = 0; k < 5; ++k) {
        // Outer moons are slower: at 8 beats per orbit and speed 1 the five periods are 8, 11.2,
        // 14.4, 17.6 and 20.8 beats. The hash gives each its own starting angle, so they don't
        // begin in line.
        const double alpha = 2 * kPi * f.beats * f.speed / (per_orbit * (1 + 0.4 * k)) + 2 * kPi * h(k, 7);
        // Just the centre goes through T. Drawing the moon's circle under T would flatten the moon
        // itself along with its orbit.
        const Point pos = T.apply({orbit(k) * std::cos(alpha), orbit(k) * std::sin(alpha)});
        const double m = u * (1.6 + 1.4 * h(k, 8));
        // A negative sine is the half of the orbit that lies higher on the screen before the turn.
        // It is treated as the far side, and halving the opacity there suggests distance.
        const double depth = std::sin(alpha) < 0 ? 0.5 : 1;
        bg_kit::soft_dot(s, moon, pos.x, pos.y, 2.2 * m, num::min(0.4 * depth, 1.0));
        frame::fill(s, at_alpha(moon, depth), scene::Circle{pos, num::max(m, 0.4)});
    }
    s.pop_layer();
    vignette(s, bg, f.w, f.h, 0.85);
}

// ---- SupernovaBloom -------------------------------------------------------------------------

void draw_supernova_bloom(scene::Scene& s, const DrawCtx& ctx) {
    // The burst is driven by one phase per tempo cycle: b drops from 1 to 0 and everything that
    // flashes is a power of it, so the next cycle starts again at full strength.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double I = f.intensity, u = f.u;
    const Color bg = col(ctx, "bgColor"), bloom_a = col(ctx, "bloomA"), bloom_b = col(ctx, "bloomB");
    frame_rect(s, f, bg);
    const double phase = frame::tempo(ctx, f.speed).phase(), b = 1 - phase;
    const double B = f.beats * f.speed;
    // Higher powers die sooner, which orders the burst. At half phase b16 is still about 0.33
    // while b5 is about 0.03, so the bloom and ray width linger after the rays' opacity and the
    // core flash have gone.
    const double b16 = std::pow(b, 1.6), b5 = std::pow(b, 5);

    frame::push_screen(s, Rect{0, 0, f.w, f.h});
    const double r = 0.7 * f.mx * phase, a = clamp01(std::pow(b, 1.5) * I);
    // The shock ring grows as it fades. The first test drops it while it is still smaller than a
    // pixel, the second once it is too faint to see.
    if (r > 1 && a > 0.01)
        frame::stroke(s, u * (1 + 4 * b), at_alpha(col(ctx, "shockColor"), a), scene::Circle{{f.cx, f.cy}, r});
    const double rays = number(ctx, "rays");
    for (int k = 0; k < 28; ++k) {
        // At full intensity with a hash of 0.5 this is 0.675 · b5, which falls under the cut-off
        // at a phase of about 0.57. For the rest of the cycle such a ray costs nothing to draw.
        const double ak = clamp01(b5 * (0.4 + 0.5 * I) * (0.5 + 0.5 * h(k, 2)));
        if (ak <= 0.01) continue;
        // The 28 rays are evenly spaced and the whole fan creeps round by 0.05 radians per beat at
        // speed 1, so successive bursts don't land on the same lines.
        const double phi = 0.05 * B + 2 * kPi * k / 28;
        // With the rays setting at 0 a base length of 10 u remains, scaled by the hash, so the
        // setting shortens the rays without removing them.
        const double Lk = u * (10 + 60 * b16 * rays) * (0.6 + 0.8 * h(k, 1));
        const Point dir{std::cos(phi), std::sin(phi)};
        const Point inner{f.cx + 4 * u * dir.x, f.cy + 4 * u * dir.y};
        const Point outer{f.cx + (4 * u + Lk) * dir.x, f.cy + (4 * u + Lk) * dir.y};
        gradient_line(s, inner, outer, u * (0.8 + 1.5 * b16), {{0.0f, at_alpha(bloom_a, ak)}, {1.0f, at_alpha(bloom_b, 0)}});
    }
    s.pop_layer();
    const scene::ColorStop bloom[] = {{0.0f, at_alpha(bloom_a, 179 / 255.0)},
                                      {0.5f, at_alpha(bloom_b, 89 / 255.0)},
                                      {1.0f, at_alpha(bloom_b, 0)}};
    radial_blob(s, bloom, f.cx, f.cy, 1.6 * u * (10 + 18 * b16 * I));
    const scene::ColorStop core[] = {{0.0f, frame::kWhite},
                                     {0.6f, at_alpha(col(ctx, "coreColor"), 230 / 255.0)},
                                     {1.0f, at_alpha(bloom_a, 0)}};
    radial_blob(s, core, f.cx, f.cy, u * (4 + 8 * b5 * I));
    vignette(s, bg, f.w, f.h, 0.85);
}

// ---- StarNursery ----------------------------------------------------------------------------

void draw_star_nursery(scene::Scene& s, const DrawCtx& ctx) {
    // Haze, pillars and stars each get their own screen layer, popped before the next is pushed,
    // so the groups build up in that order.
    if (ctx.empty_canvas()) return;
    const Frame f = frame::read_frame(ctx, kRules);
    const double I = f.intensity, u = f.u, W = f.w, H = f.h;
    const Color bg = col(ctx, "bgColor"), pillar_a = col(ctx, "pillarA"), pillar_b = col(ctx, "pillarB");
    const Color glow = col(ctx, "glowColor"), star = col(ctx, "starColor");
    bg_kit::fill_v_gradient(s, bg, frame::mix8(bg, pillar_b, 0.12), W, H);
    const double q = frame::tempo(ctx, f.speed).pulse(4);
    const double beats = f.beats;

    frame::push_screen(s, Rect{0, 0, W, H});
    const double breath = 1 + 0.06 * q * I;
    const Color haze = frame::mix8(pillar_a, glow, 0.3);
    for (int k = 0; k < 4; ++k)
        bg_kit::soft_dot(s, haze, W * (0.2 + 0.25 * k) + 4 * u * std::sin(0.4 * kPi * beats + k),
                         H * (0.4 + 0.15 * std::sin(k)), breath * u * (35 + 8 * k), 0.18);
    s.pop_layer();

    // The lower bound of 2 also keeps the division by n below from meeting zero.
    const int n = num::sat<int>(num::clamp(number(ctx, "pillars"), 2.0, 5.0));
    frame::push_screen(s, Rect{0, 0, W, H});
    // Heights along a pillar, 0 at the foot and 1 at the top. The left edge reads them upwards and
    // the right edge downwards by index 5 to 0, so adding a step means changing that index too.
    constexpr double kSteps[] = {0, 0.2, 0.4, 0.6, 0.8, 1};
    for (int i = 0; i < n; ++i) {
        // Pillars stand in the middle of equal slots, moved by a hash of up to 3 u either way.
        // With W = 1920 and n = 3 the slot centres are 320, 960 and 1600.
        const double xc = (i + 0.5) * W / n + 6 * u * (h(i, 1) - 0.5);
        const double hw = u * (8 + 6 * h(i, 2)), ht = u * (45 + 30 * h(i, 3));
        const Color ci = frame::mix8(pillar_a, pillar_b, clamp01(h(i, 4)));
        const double sway = 2 * u * std::sin(0.6 * kPi * beats + i);
        scene::Path outline;
        // Starting and ending u below the canvas keeps the closing edge of the outline out of
        // sight.
        outline.move_to(xc - hw, H + u);
        // Going up the left side, the half width shrinks to 0.45 of hw at the top. Sway is
        // multiplied by t, so the foot stands still while the top moves.
        for (double t : kSteps)
            outline.line_to(xc - hw * (1 - 0.55 * t) + sway * t + 0.25 * hw * std::sin(i + 5 * t), H - ht * t);
        outline.quad_to(xc + sway, H - ht - 0.4 * hw, xc + sway + 0.45 * hw, H - ht);
        // The right edge runs from top to foot, so that the outline goes round once without
        // crossing itself. The 1.7 added to the sine gives this side a different ripple from the
        // left.
        for (int k = 5; k >= 0; --k) {
            const double t = kSteps[k];
            outline.line_to(xc + hw * (1 - 0.55 * t) + sway * t + 0.25 * hw * std::sin(i + 5 * t + 1.7), H - ht * t);
        }
        outline.line_to(xc + hw, H + u).close();
        frame::fill(s,
                    scene::LinearGradient{{xc, H - ht},
                                          {xc, H},
                                          {{0.0f, at_alpha(glow, 128 / 255.0)},
                                           {0.4f, at_alpha(ci, 140 / 255.0)},
                                           {1.0f, at_alpha(ci, 38 / 255.0)}}},
                    outline);
    }
    s.pop_layer();

    frame::push_screen(s, Rect{0, 0, W, H});
    const double twinkle = number(ctx, "twinkle");
    for (int e = 0; e < 70; ++e) {
        // The sine part lies between 0 and 1 and the beat adds up to the twinkle setting, so at 0
        // the stars still shimmer but ignore the pulse. The channels from 41 keep them unrelated
        // to the pillars, which use 1 to 4.
        const double tw = num::clamp(q * twinkle + 0.5 + 0.5 * std::sin(2 * kPi * beats + 2 * kPi * h(e, 43)), 0.0, 1.6);
        // At full intensity the opacity runs from 0.3 at tw = 0 to 1, reached at tw = 1.4; the
        // inner minimum holds it there up to the clamp of 1.6.
        const double a = (0.6 + 0.4 * I) * num::min(0.5 * tw + 0.3, 1.0);
        if (a <= 0.02) continue;
        const double r = u * (h(e, 44) + 0.5) * (0.7 + 0.6 * tw);
        const Point pos{W * h(e, 41), H * (0.25 + 0.7 * h(e, 42))};
        bg_kit::soft_dot(s, star, pos.x, pos.y, 3 * r, num::min(0.6 * a, 1.0));
        frame::fill(s, at_alpha(star, num::min(a, 1.0)), scene::Circle{pos, num::max(0.5 * r, 0.4)});
    }
    s.pop_layer();
    vignette(s, bg, W, H, 0.88);
}

namespace {
// The table follows the draws because it names them. They share one signature, so a row that
// paired a descriptor with another member's draw would still compile; keep the three entries of a
// row together.
constexpr BackgroundMember kMembers[] = {
    {kWormholeMeta, kWormholeSettings, draw_wormhole_tunnel},
    {kPulsarMeta, kPulsarSettings, draw_pulsar},
    {kPlanetMeta, kPlanetSettings, draw_ringed_planet},
    {kCometMeta, kCometSettings, draw_comet_streaks},
    {kGalaxyMeta, kGalaxySettings, draw_twin_arm_galaxy},
    {kConstellationMeta, kConstellationSettings, draw_constellation},
    {kMeteorMeta, kMeteorSettings, draw_meteor_shower},
    {kMoonsMeta, kMoonsSettings, draw_orbiting_moons},
    {kSupernovaMeta, kSupernovaSettings, draw_supernova_bloom},
    {kNurseryMeta, kNurserySettings, draw_star_nursery},
};
}  // namespace

// The span points into a table with static storage, so callers may keep it for the life of the
// program.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_cosmic
