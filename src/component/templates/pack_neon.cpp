#include "component/templates/pack_neon.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_neon {

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kTubeTags[] = {"mood:dark",    "mood:dreamy", "energy:mid",
                                          "format:music", "topic:city",  "topic:retro"};
constexpr std::string_view kMarqueeTags[] = {"mood:nostalgic", "mood:playful", "energy:mid",
                                             "format:music",   "topic:retro",  "topic:city"};
constexpr std::string_view kLaserTags[] = {"mood:euphoric", "mood:mysterious", "energy:high",
                                           "format:music",  "topic:space",     "topic:tech"};
constexpr std::string_view kChromeTags[] = {"mood:elegant", "mood:epic", "energy:mid", "format:music",
                                            "topic:luxury"};
constexpr std::string_view kOutlineTags[] = {"mood:euphoric", "mood:dreamy", "energy:high", "format:music",
                                             "topic:party"};
constexpr std::string_view kSynthTags[] = {"mood:nostalgic", "mood:dreamy", "energy:mid", "format:music",
                                           "topic:retro"};
constexpr std::string_view kElectricTags[] = {"mood:aggressive", "mood:euphoric", "energy:high", "format:music",
                                              "topic:tech"};
constexpr std::string_view kVaporTags[] = {"mood:dreamy", "mood:nostalgic", "energy:low", "format:music",
                                           "topic:retro"};
constexpr std::string_view kBulbTags[] = {"mood:nostalgic", "mood:warm",   "energy:mid",
                                          "format:music",   "topic:retro", "topic:city"};
constexpr std::string_view kHueTags[] = {"mood:euphoric", "mood:playful", "energy:high", "format:music",
                                         "topic:party"};

constexpr std::array<MetaRow, 10> kRows{{
    {"ne-tube-flicker", "Tube Flicker",
     "Neon tube text that warm-up flickers on entry then glows brighter on every beat. Perfect for dramatic "
     "reveals.",
     "Neon", "#ff2d78", kTubeTags, "neon"},
    {"ne-marquee-bulbs", "Marquee Bulbs",
     "Small light bulbs chase clockwise around the text border in time with the beat. Classic old-school marquee "
     "energy.",
     "Neon", "#ffe94e", kMarqueeTags, "marquee"},
    {"ne-laser-scan", "Laser Scan",
     "A bright laser beam sweeps left to right across the line, igniting each letter as it passes. Sci-fi and "
     "punchy.",
     "Neon", "#00f0ff", kLaserTags, "scan"},
    {"ne-chrome-shine", "Chrome Shine",
     "A bright specular highlight glides across metallic letters, re-triggered on every beat. Shiny, sleek, and "
     "cinematic.",
     "Neon", "#c0c0c0", kChromeTags, "chrome"},
    {"ne-outline-pulse", "Outline Pulse",
     "A neon glow outline expands and brightens on each beat, settling gently between hits. Great for EDM and "
     "house.",
     "Neon", "#8b5cf6", kOutlineTags, "pulse"},
    {"ne-synthwave", "Synthwave",
     "Two color-shifted copies stack to create an 80s retro gradient feel, bobbing on the beat. Pure synthwave "
     "nostalgia.",
     "Neon", "#ff6ec7", kSynthTags, "synth"},
    {"ne-electric", "Electric",
     "Jittery electric arcs crackle around the text on every beat hit, with a persistent glow halo. High-voltage "
     "energy.",
     "Neon", "#7df9ff", kElectricTags, "zap"},
    {"ne-vapor-glow", "Vapor Glow",
     "Soft pastel glow halos breathe gently in and out with the beat while the text drifts on a slow dreamy float. "
     "Vaporwave vibes.",
     "Neon", "#ff9de2", kVaporTags, "vapor"},
    {"ne-bulb-sign", "Bulb Sign",
     "Each letter lights up in sequence like an old neon sign slowly powering on, then flickers together on the "
     "beat.",
     "Neon", "#ffd700", kBulbTags, "sign"},
    {"ne-hue-cycle", "Hue Cycle",
     "The neon glow hue advances through the spectrum one step per beat, creating a constantly evolving color "
     "show.",
     "Neon", "#ff3c6e", kHueTags, "hue"},
}};

constexpr FieldRow kTubeOwn[] = {
    color_row("glowColor", "Glow color", "#ff2d78"),
    slider_row("glowSize", "Glow size", "Style", 18, 4, 60, 1),
    slider_row("flickerFrames", "Flicker duration", "Motion", 18, 0, 60, 2),
    slider_row("beatBright", "Beat brightness", "Motion", 0.5, 0, 1, 0.05),
};
constexpr FieldRow kMarqueeOwn[] = {
    color_row("bulbColor", "Bulb color", "#ffe94e"),
    slider_row("bulbCount", "Bulb count", "Style", 24, 8, 48, 2),
    slider_row("bulbRadius", "Bulb size", "Style", 6, 2, 14, 1),
    slider_row("padding", "Border padding", "Style", 22, 8, 60, 2),
    slider_row("chaseSpeed", "Chase speed", "Motion", 1, 0.25, 4, 0.25),
};
constexpr FieldRow kLaserOwn[] = {
    color_row("laserColor", "Laser color", "#00f0ff"),
    slider_row("laserWidth", "Beam width", "Style", 4, 1, 12, 0.5),
    slider_row("glowSpread", "Glow spread", "Style", 40, 10, 120, 5),
    slider_row("scanSpeed", "Scan speed", "Motion", 1, 0.25, 3, 0.25),
};
constexpr FieldRow kChromeOwn[] = {
    color_row("shineColor", "Shine color", "#ffffff"),
    color_row("metalColor", "Metal base", "#8888aa"),
    slider_row("shineWidth", "Shine width", "Style", 0.18, 0.04, 0.5, 0.01),
    slider_row("shineSpeed", "Shine speed", "Motion", 1, 0.25, 4, 0.25),
};
constexpr FieldRow kOutlineOwn[] = {
    color_row("glowColor", "Glow color", "#8b5cf6"),
    slider_row("glowBase", "Base glow", "Style", 12, 4, 40, 1),
    slider_row("pulseStrength", "Pulse strength", "Motion", 0.8, 0, 2, 0.05),
    slider_row("pulseSharp", "Pulse sharpness", "Motion", 4, 1, 10, 0.5),
};
constexpr FieldRow kSynthOwn[] = {
    color_row("warmColor", "Warm color", "#ff6ec7"),
    color_row("coolColor", "Cool color", "#00cfff"),
    slider_row("stackOffset", "Stack offset", "Style", 6, 0, 24, 1),
    slider_row("bobAmount", "Beat bob", "Motion", 10, 0, 40, 1),
    slider_row("bobSharp", "Bob sharpness", "Motion", 3, 1, 8, 0.5),
};
constexpr FieldRow kElectricOwn[] = {
    color_row("arcColor", "Arc color", "#7df9ff"),
    slider_row("arcCount", "Arc count", "Style", 14, 4, 30, 2),
    slider_row("arcLength", "Arc length", "Style", 22, 6, 60, 2),
    slider_row("jitterAmp", "Jitter", "Motion", 4, 0, 16, 1),
    slider_row("beatDecay", "Beat decay", "Motion", 3, 1, 8, 0.5),
};
constexpr FieldRow kVaporOwn[] = {
    color_row("glowA", "Glow A", "#ff9de2"),
    color_row("glowB", "Glow B", "#9de2ff"),
    slider_row("glowSize", "Glow size", "Style", 30, 8, 80, 2),
    slider_row("floatAmt", "Float amount", "Motion", 8, 0, 30, 1),
    slider_row("breatheAmt", "Breathe amount", "Motion", 0.4, 0, 1, 0.05),
};
constexpr FieldRow kBulbOwn[] = {
    color_row("litColor", "Lit color", "#ffd700"),
    color_row("darkColor", "Unlit color", "#332200"),
    slider_row("powerOnSpeed", "Power-on speed", "Motion", 1.5, 0.2, 6, 0.1),
    slider_row("flickerRate", "Flicker rate", "Motion", 0.3, 0, 1, 0.05),
    slider_row("glowSize", "Glow size", "Style", 14, 4, 40, 1),
};
constexpr FieldRow kHueOwn[] = {
    slider_row("glowSize", "Glow size", "Style", 20, 6, 60, 2),
    slider_row("hueSteps", "Hue steps", "Motion", 12, 3, 24, 1),
    slider_row("cycleSpeed", "Cycle speed", "Motion", 1, 0.25, 4, 0.25),
    slider_row("glowAlpha", "Glow intensity", "Style", 0.35, 0.05, 1, 0.05),
};

constexpr auto kTubeFields = kit::pack_fields("pacifico", false, "#ff2d78", kTubeOwn);
constexpr auto kMarqueeFields = kit::pack_fields("bebas", true, "#ffe94e", kMarqueeOwn);
constexpr auto kLaserFields = kit::pack_fields("teko", true, "#00f0ff", kLaserOwn);
constexpr auto kChromeFields = kit::pack_fields("archivo", true, "#c0c0c0", kChromeOwn);
constexpr auto kOutlineFields = kit::pack_fields("oswald", true, "#8b5cf6", kOutlineOwn);
constexpr auto kSynthFields = kit::pack_fields("bebas", true, "#ff6ec7", kSynthOwn);
constexpr auto kElectricFields = kit::pack_fields("teko", true, "#7df9ff", kElectricOwn);
constexpr auto kVaporFields = kit::pack_fields("poppins", false, "#ff9de2", kVaporOwn);
constexpr auto kBulbFields = kit::pack_fields("anton", true, "#ffd700", kBulbOwn);
constexpr auto kHueFields = kit::pack_fields("bebas", true, "#ff3c6e", kHueOwn);

// Most bulbs and arcs a line draws: the sliders' maxima. The settings bound
// the counts only from below.
constexpr double kMaxBulbs = 48;
constexpr double kMaxArcs = 30;
// The laser glow's blur as a share of its spread.
constexpr double kGlowBlur = 0.6;
// A powered bulb sign's brightness while it flickers.
constexpr double kFlickerDim = 0.6;

// ---- Shared steps -----------------------------------------------------------------

constexpr kit::LineLook kLook{1.05f, 0.02f};

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }
scene::Color colour(const LineCtx& ctx, std::string_view key) { return kit::config_color(ctx.config, key); }
double beats(const LineCtx& ctx) {
    return ctx.frame_in_line / static_cast<double>(num::max(ctx.frames_per_beat, 1.0f));
}

// The line laid out, with the usual opacity (above 0, not clamped).
struct Line {
    kit::LineBlock block;
    double op = 0;
};
std::optional<Line> open(scene::Scene& scene, const LineCtx& ctx, kit::LineLook look = kLook) {
    if (!kit::begin_line(scene, ctx)) return std::nullopt;
    const double op = kit::usual_opacity(ctx);
    if (!(op > 0)) return std::nullopt;
    return Line{kit::line_block(ctx, look), op};
}

// A blurred box grown by `grow` on every side of the line's words, moved down by `dy`.
void glow_box(scene::Scene& scene, const kit::LineBlock& b, double grow, double dy, const scene::Color& c,
              double radius, double blur) {
    const scene::Rect t = kit::words_box(b);
    scene.draw_blurred_rounded_rect(scene::Affine::identity(),
                                    {t.x0 - grow, t.y0 + dy - grow, t.x1 + grow, t.y1 + dy + grow}, c, radius, blur);
}

// A whole part of a count setting, at least `lo` and at most `hi`.
std::size_t count_of(double value, double lo, double hi) {
    return num::sat<std::size_t>(num::clamp(num::max(value, lo), lo, hi));
}

// The point `d` along a box's border, clockwise from its top-left corner.
scene::Point on_border(double left, double top, double bw, double bh, double d) {
    if (d < bw) return {left + d, top};
    if (d < bw + bh) return {left + bw, top + (d - bw)};
    if (d < 2 * bw + bh) return {left + bw - (d - bw - bh), top + bh};
    return {left, top + bh - (d - 2 * bw - bh)};
}

// fmod(length × u, length) into 0..length; 0 on a border without length.
double along(double length, double u) {
    if (length == 0) return 0;
    const double d = std::fmod(length * u, length);
    return d < 0 ? d + std::abs(length) : d;
}

// ---- Members --------------------------------------------------------------------

// The warm-up flickers for `flickerFrames`, at most the line's first third:
// in a short slot the tube is still steady for most of the line.
void draw_tube_flicker(scene::Scene& scene, const LineCtx& ctx) {
    const double f = ctx.frame_in_line;
    const double flicker = num::min(number(ctx, "flickerFrames"), num::max(ctx.line_frames, 1u) / 3.0);
    const double m = f < flicker && !(kit::hash01(f * 12.9898 + 1) > 0.38) ? 0.12 : 1;
    const auto line = open(scene, ctx);
    if (!line) return;
    const double op = num::clamp(line->op * m * (1 + 0.5 * number(ctx, "beatBright") * kit::beat_envelope(ctx, 4)),
                                 0.0, 1.0);
    if (!(op > 0)) return;
    const scene::Color glow = colour(ctx, "glowColor");
    const double g = number(ctx, "glowSize");
    kit::draw_text_ring(scene, line->block, 8, 0.4 * g, kit::at_opacity(glow, 0.28 * op));
    kit::draw_text_ring(scene, line->block, 8, 0.85 * g, kit::at_opacity(glow, 0.14 * op));
    kit::draw_block_moved(scene, line->block, kit::at_opacity(colour(ctx, "textColor"), op));
}

// Marquee: the bulbs stand evenly round a border `padding` out from the
// line's words and chase clockwise along it.
struct Marquee {
    double left = 0, top = 0, bw = 0, bh = 0;  // the border
    double radius = 0;
    std::size_t n = 0;
    double phase = 0;
};
Marquee marquee(const LineCtx& ctx, const kit::LineBlock& b, std::span<const text::PlacedGlyph> glyphs) {
    const double p = number(ctx, "padding");
    const scene::Rect t = kit::words_box(b, glyphs);
    return {t.x0 - p,
            t.y0 - p,
            t.width() + 2 * p,
            t.height() + 2 * p,
            number(ctx, "bulbRadius"),
            count_of(number(ctx, "bulbCount"), 4, kMaxBulbs),
            kit::period_phase(ctx, number(ctx, "chaseSpeed"))};
}
scene::Point bulb_at(const Marquee& m, std::size_t i) {
    const double u = m.phase + static_cast<double>(i) / static_cast<double>(m.n);
    return on_border(m.left, m.top, m.bw, m.bh, along(2 * (m.bw + m.bh), u - std::floor(u)));
}

// Where the bulbs stand on a frame the line shows: the room the rows keep.
void bulb_boxes(const LineCtx& ctx, const kit::LineBlock& b, std::span<const text::PlacedGlyph> glyphs,
                std::vector<scene::Rect>& out) {
    if (!(kit::usual_opacity(ctx) > 0)) return;
    const Marquee m = marquee(ctx, b, glyphs);
    const double r = std::fabs(m.radius);
    for (std::size_t i = 0; i < m.n; ++i) {
        const scene::Point at = bulb_at(m, i);
        out.push_back({at.x - r, at.y - r, at.x + r, at.y + r});
    }
}

void draw_marquee_bulbs(scene::Scene& scene, const LineCtx& ctx) {
    kit::LineLook look = kLook;
    look.reach = kit::device_motion_reach(ctx, bulb_boxes, kit::line_block, look);
    const auto line = open(scene, ctx, look);
    if (!line) return;
    const auto& b = line->block;
    Marquee m = marquee(ctx, b, b.layout.glyphs());
    const double bright = 1 + 0.4 * kit::beat_envelope(ctx, 5), dim = 0.15;
    // The border, bulbs whole, kept in the safe area where a line too long
    // for its room has rows up to its edge.
    const scene::Rect safe = kit::grown(kit::safe_area(ctx.width, ctx.height), -num::max(m.radius, 0.0));
    kit::cut_to(m.left, m.bw, safe.x0, safe.x1);
    kit::cut_to(m.top, m.bh, safe.y0, safe.y1);
    const std::size_t lead = num::sat<std::size_t>(m.phase * static_cast<double>(m.n));
    const scene::Color bulb = colour(ctx, "bulbColor");
    for (std::size_t i = 0; i < m.n; ++i) {
        const double factor = (lead + i) % 2 == 0 ? bright : dim;
        kit::fill_shape(scene, scene::Circle{bulb_at(m, i), m.radius}, kit::at_opacity(bulb, line->op * factor));
    }
    kit::draw_block_moved(scene, b, kit::at_opacity(colour(ctx, "textColor"), line->op));
}

void draw_laser_scan(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = open(scene, ctx);
    if (!line) return;
    const auto& b = line->block;
    const double op = line->op;
    const scene::Color laser = colour(ctx, "laserColor"), text = colour(ctx, "textColor");
    const double speed = number(ctx, "scanSpeed");
    const double gs = number(ctx, "glowSpread"), beam = number(ctx, "laserWidth");
    // The beam and its glow's solid core (the glow less its blur) sweep
    // within the safe area.
    const scene::Rect safe = kit::safe_area(ctx.width, ctx.height);
    const double core = num::max(beam / 2, (1 - kGlowBlur) * gs);
    // A letter once ignited stays lit: after the first sweep the beam passes
    // over a lit line. Were each sweep to start dark again, the whole line
    // would drop to its base brightness on every beat. The first sweep ends
    // in time for the line to be read whole, however short its slot.
    const double period = kit::sweep_period(ctx, speed);
    const bool swept = !(ctx.frame_in_line < period);
    const double phase = period > 0 ? std::fmod(ctx.frame_in_line, period) / period : 0;
    // The beam sweeps from the line's start: from the right on a
    // right-to-left line.
    const auto& glyphs = b.layout.glyphs();
    const kit::SweepAxis axis(b.width, glyphs);
    const double lx = num::clamp(b.x + axis.x_at(phase * b.width), safe.x0 + core, safe.x1 - core);
    const double base = num::min(0.15 * op, 1.0);
    // How far the beam has passed a glyph's middle (negative before it gets there).
    const auto passed = [&](const text::PlacedGlyph& g) {
        return axis.along(lx - b.x) - axis.along(g.x + g.advance / 2);
    };
    const auto lit_of = [&](double d) {
        const double lit = swept ? 1.0 : num::clamp(d / (0.15 * b.width + 1), 0.0, 1.0);
        return base + lit * (num::clamp(op * lit, 0.0, 1.0) - base);
    };
    // The glow round the letters near the beam first, then every letter over
    // it: a glow drawn after a letter of the row above would lie over it.
    for (const auto& g : glyphs) {
        const double d = passed(g);
        const double near = std::pow(1 - num::min(std::abs(d) / (0.12 * b.width + 1), 1.0), 2);
        if (!(lit_of(d) > 0) || !(near > 0.01)) continue;
        kit::draw_glyph_ring(scene, b, g, 6, 8, kit::at_opacity(laser, op * near * 0.35));
        kit::draw_glyph_ring(scene, b, g, 6, 20, kit::at_opacity(laser, op * near * 0.15));
    }
    for (const auto& g : glyphs) {
        const double a = lit_of(passed(g));
        if (a > 0) kit::draw_glyph_pivot(scene, b, g, kit::at_opacity(text, a), 0, 0, 1, 1, 0, 0, 0);
    }
    const double cap = num::max(beam, 0.0) / 2;
    const double top = num::max(b.y - 0.1 * b.height, safe.y0 + cap),
                 bottom = num::min(b.y + 1.1 * b.height, safe.y1 - cap);
    scene.draw_blurred_rounded_rect(scene::Affine::identity(), {lx - gs, top, lx + gs, bottom},
                                    kit::at_opacity(laser, 0.25 * op), 4, gs * kGlowBlur);
    kit::stroke_shape(scene, scene::Line{{lx, top}, {lx, bottom}}, beam, kit::at_opacity(laser, 0.9 * op));
}

void draw_chrome_shine(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = open(scene, ctx);
    if (!line) return;
    const auto& b = line->block;
    kit::draw_block_moved(scene, b, kit::at_opacity(colour(ctx, "metalColor"), line->op));
    const double sx = b.x - 0.15 * b.width + 1.3 * b.width * kit::period_phase(ctx, number(ctx, "shineSpeed"));
    const double strength = (0.55 + 0.35 * kit::beat_envelope(ctx, 3)) * line->op;
    const double hw = number(ctx, "shineWidth") * b.width + 1;
    const scene::Color shine = colour(ctx, "shineColor");
    for (const auto& g : b.layout.glyphs()) {
        const double c = b.x + g.x + g.advance / 2;
        // A highlight of no width lights only the glyph it is centred on.
        const double off = hw == 0 ? (c == sx ? 0 : 1) : num::clamp(std::abs(c - sx) / hw, 0.0, 1.0);
        const double i = std::pow(1 - off, 1.5);
        if (!(i > 0.005)) continue;
        kit::draw_glyph_pivot(scene, b, g, kit::at_opacity(shine, strength * i), 0, 0, 1, 1, 0, 0, 0);
    }
}

void draw_outline_pulse(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = open(scene, ctx);
    if (!line) return;
    const double op = line->op;
    const double e = kit::beat_envelope(ctx, number(ctx, "pulseSharp"));
    const double r = number(ctx, "glowBase") * (1 + number(ctx, "pulseStrength") * e);
    const scene::Color glow = colour(ctx, "glowColor");
    glow_box(scene, line->block, r / 2, 0, kit::at_opacity(glow, op * (0.25 + 0.2 * e)), 4, r);
    // The rings' copies of the letters stay below half opacity, at no more
    // than the line's own opacity: brighter, on the entrance's overshoot, they
    // would read as letters lying over the next row's.
    const double boost = (1 + 0.5 * e) * num::min(op, 1.0);
    kit::draw_text_ring(scene, line->block, 8, 0.3 * r, kit::at_opacity(glow, boost * 0.32));
    kit::draw_text_ring(scene, line->block, 8, 0.7 * r, kit::at_opacity(glow, boost * 0.15));
    kit::draw_block_moved(scene, line->block, kit::at_opacity(colour(ctx, "textColor"), op));
}

// Synthwave: the cool copy lies the stack offset right of and below the
// warm line, and both bob down on the beat.
std::array<scene::Point, 2> synthwave_moves(const LineCtx& ctx, const kit::LineBlock& block) {
    const double ratio = kit::set_ratio(block.size, kit::line_text_size(ctx));
    const double bob = kit::beat_envelope(ctx, number(ctx, "bobSharp")) * ratio * number(ctx, "bobAmount");
    const double o = ratio * number(ctx, "stackOffset");
    return {{{o, o + bob}, {0, bob}}};
}
constexpr double kCoolShare = 0.7;  // of the line's opacity

void synthwave_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out) {
    const double op = kit::usual_opacity(ctx);
    const auto moves = synthwave_moves(ctx, block);
    out.assign(glyphs.size(), {.dx = moves[0].x, .dy = moves[0].y, .opacity = kCoolShare * op});
    out.insert(out.end(), glyphs.size(), {.dx = moves[1].x, .dy = moves[1].y, .opacity = op});
}

void draw_synthwave(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = kit::open_moving_line(scene, ctx, kLook, synthwave_poses);
    if (!line) return;
    const double op = kit::usual_opacity(ctx);
    if (!(op > 0)) return;
    const auto moves = synthwave_moves(ctx, line->block);
    kit::draw_block_moved(scene, line->block, kit::at_opacity(colour(ctx, "coolColor"), kCoolShare * op),
                          moves[0].x, moves[0].y);
    kit::draw_block_moved(scene, line->block, kit::at_opacity(colour(ctx, "warmColor"), op), moves[1].x, moves[1].y);
}

// Electric: on every beat arcs crackle out from the border of the line's
// words, each a stroke bent once, fresh on every frame; the letters jitter
// with them.
struct Arc {
    scene::Point start, kink, end;
    double width = 0;
    double shade = 0;  // of the arcs' strength
};
double arc_strength(const LineCtx& ctx) {
    return num::clamp(kit::usual_opacity(ctx) * kit::beat_envelope(ctx, number(ctx, "beatDecay")) * 0.9, 0.0, 1.0);
}
// The arcs of the frame of `ctx` leaving the border `left`, `top`, `bw`, `bh`
// round `centre`; none while they are too faint to draw.
std::vector<Arc> arcs_of(const LineCtx& ctx, double left, double top, double bw, double bh, scene::Point centre) {
    std::vector<Arc> out;
    if (!(arc_strength(ctx) > 0.005)) return out;
    const double j = number(ctx, "jitterAmp"), len0 = number(ctx, "arcLength"), f = ctx.frame_in_line;
    const std::size_t n = count_of(number(ctx, "arcCount"), 1, kMaxArcs);
    for (std::size_t i = 0; i < n; ++i) {
        const double seed = f * 0.07 + static_cast<double>(i) * 7.31;
        const auto h = [seed](double k) { return kit::hash01(seed + k); };
        const scene::Point start = on_border(left, top, bw, bh, along(2 * (bw + bh), h(0)));
        const double a = std::atan2(start.y - centre.y, start.x - centre.x) + (h(1) - 0.5) * 1.2;
        const double len = len0 * (0.5 + 0.8 * h(2));
        const scene::Point end{start.x + len * std::cos(a) + j * (h(3) - 0.5),
                               start.y + len * std::sin(a) + j * (h(4) - 0.5)};
        const scene::Point kink{(start.x + end.x) / 2 + len0 * 0.6 * (h(5) - 0.5),
                                (start.y + end.y) / 2 + len0 * 0.6 * (h(6) - 0.5)};
        out.push_back({start, kink, end, 1.2 + 1.2 * h(7), 0.6 + 0.4 * h(8)});
    }
    return out;
}
scene::Point middle(const scene::Rect& r) { return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}; }

// Where the arcs reach on a frame, each stroke whole: the room the rows keep.
void arc_boxes(const LineCtx& ctx, const kit::LineBlock& b, std::span<const text::PlacedGlyph> glyphs,
               std::vector<scene::Rect>& out) {
    const scene::Rect t = kit::words_box(b, glyphs);
    for (const Arc& arc : arcs_of(ctx, t.x0, t.y0, t.width(), t.height(), middle(t))) {
        const double w = arc.width / 2;
        out.push_back({num::min(num::min(arc.start.x, arc.kink.x), arc.end.x) - w,
                       num::min(num::min(arc.start.y, arc.kink.y), arc.end.y) - w,
                       num::max(num::max(arc.start.x, arc.kink.x), arc.end.x) + w,
                       num::max(num::max(arc.start.y, arc.kink.y), arc.end.y) + w});
    }
}

void electric_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    const double j = number(ctx, "jitterAmp"), f = ctx.frame_in_line;
    const double e = kit::beat_envelope(ctx, number(ctx, "beatDecay"));
    out.assign(glyphs.size(), {.dx = 0.5 * e * j * std::sin(2.3 * f),
                               .dy = 0.3 * e * j * std::cos(3.1 * f),
                               .opacity = kit::usual_opacity(ctx)});
}

void draw_electric(scene::Scene& scene, const LineCtx& ctx) {
    kit::LineLook look = kLook;
    look.reach = kit::device_motion_reach(ctx, arc_boxes, kit::line_block, look);
    const auto line = kit::open_moving_line(scene, ctx, look, electric_poses);
    if (!line) return;
    const double op = kit::usual_opacity(ctx);
    if (!(op > 0)) return;
    const auto& b = line->block;
    const scene::Color arc = colour(ctx, "arcColor");
    glow_box(scene, b, 8, 0, kit::at_opacity(arc, 0.15 * op), 4, 16);
    // The arcs leave from the words' border, drawn in from the safe area's
    // edges by the room the rows keep where a line too long for it reaches
    // them.
    const scene::Rect t = kit::words_box(b, line->glyphs);
    double left = t.x0, top = t.y0, bw = t.width(), bh = t.height();
    const double room_x = look.reach.across * b.size, room_y = look.reach.down * b.size;
    const scene::Rect safe = kit::safe_area(ctx.width, ctx.height);
    kit::cut_to(left, bw, safe.x0 + room_x, safe.x1 - room_x);
    kit::cut_to(top, bh, safe.y0 + room_y, safe.y1 - room_y);
    const double strength = arc_strength(ctx);
    for (const Arc& a : arcs_of(ctx, left, top, bw, bh, middle(t))) {
        const scene::Color c = kit::at_opacity(arc, strength * a.shade);
        kit::stroke_shape(scene, scene::Line{a.start, a.kink}, a.width, c);
        kit::stroke_shape(scene, scene::Line{a.kink, a.end}, a.width, c);
    }
    std::vector<kit::GlyphPose> pose;
    electric_poses(ctx, b, line->glyphs, pose);
    kit::draw_block_moved(scene, b, kit::at_opacity(colour(ctx, "textColor"), op), pose.empty() ? 0 : pose[0].dx,
                          pose.empty() ? 0 : pose[0].dy);
}

// Vapor glow: the line and its glow float up and down over two beats.
double vapor_float(const LineCtx& ctx) {
    return number(ctx, "floatAmt") * std::sin(2 * std::numbers::pi * 0.5 * beats(ctx));
}
constexpr kit::LineLook kVaporLook{1.1f, 0.01f};

void vapor_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {.dy = vapor_float(ctx), .opacity = kit::usual_opacity(ctx)});
}

void draw_vapor_glow(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = kit::open_moving_line(scene, ctx, kVaporLook, vapor_poses);
    if (!line) return;
    const double op = kit::usual_opacity(ctx);
    if (!(op > 0)) return;
    const auto& b = line->block;
    const scene::Color a = colour(ctx, "glowA");
    const double fy = vapor_float(ctx);
    const double g = number(ctx, "glowSize") * (1 + number(ctx, "breatheAmt") * kit::beat_envelope(ctx, 2));
    glow_box(scene, b, g, fy, kit::at_opacity(a, 0.22 * op), 8, 0.8 * g);
    glow_box(scene, b, 0.7 * g, fy, kit::at_opacity(colour(ctx, "glowB"), 0.18 * op), 8, 0.6 * g);
    kit::draw_text_ring(scene, b, 6, 0.35 * g, kit::at_opacity(a, 0.22 * op), 0, fy);
    kit::draw_text_ring(scene, b, 6, 0.75 * g, kit::at_opacity(a, 0.1 * op), 0, fy);
    kit::draw_block_moved(scene, b, kit::at_opacity(colour(ctx, "textColor"), op), 0, fy);
}

void draw_bulb_sign(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = open(scene, ctx);
    if (!line) return;
    const auto& b = line->block;
    const auto glyphs = b.layout.glyphs();
    const double n = static_cast<double>(glyphs.size());
    // Letter k powers on (k ÷ n + ½) ÷ speed beats in; the sequence is drawn
    // closer together where the last letter would light too late.
    const double speed = number(ctx, "powerOnSpeed");
    const double last_on = (num::max(n - 1, 0.0) / num::max(n, 1.0) + 0.5) * num::max(ctx.frames_per_beat, 1.0f) /
                           num::max(speed, 1e-6);
    const double fit = kit::delay_scale(last_on, ctx.line_frames, 0);
    const double power = fit > 0 ? beats(ctx) * speed / fit : INFINITY;
    const double g = number(ctx, "glowSize") * (1 + 0.4 * kit::beat_envelope(ctx, 4));
    const double op1 = num::min(line->op, 1.0);
    const scene::Color lit = colour(ctx, "litColor");
    const scene::Color inner = kit::at_opacity(lit, 0.3 * op1), outer = kit::at_opacity(lit, 0.12 * op1);
    const scene::Color unlit = kit::at_opacity(colour(ctx, "darkColor"), num::min(0.5 * line->op, 1.0));
    const scene::Color letter = kit::at_opacity(colour(ctx, "textColor"), op1);
    // The sign flickers as one, on the beat: on a share `flickerRate` of the
    // beats (chosen by the beat's number) every letter goes dark for the first
    // tenth of the beat. Letters dark at random on every frame could not be read.
    const double beat = std::floor(beats(ctx));
    // None while the line is held whole.
    const bool blink = !kit::in_hold(ctx) && beats(ctx) - beat < 0.1 &&
                       kit::hash01(beat * 17.3 + 0.11) < number(ctx, "flickerRate");
    const kit::ReadingOrder order(glyphs);
    const auto powered = [&](std::size_t i) {
        return num::clamp(power - static_cast<double>(order[i]) / num::max(n, 1.0), 0.0, 1.0) > 0.5;
    };
    // Every glow first, then every letter over them: a glow drawn after a
    // letter of the row above would lie over it.
    if (!blink && op1 > 0.005)
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            if (!powered(i)) continue;
            kit::draw_glyph_ring(scene, b, glyphs[i], 6, 0.4 * g, inner);
            kit::draw_glyph_ring(scene, b, glyphs[i], 6, 0.9 * g, outer);
        }
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // A flicker dims the powered sign and puts its glow out; it never
        // goes dark, or the line could not be read on those beats. A lit
        // letter is in the Text colour, glowing in the lit colour.
        const scene::Color c = !powered(i) ? unlit : blink ? kit::at_opacity(letter, kFlickerDim * op1) : letter;
        kit::draw_glyph_pivot(scene, b, glyphs[i], c, 0, 0, 1, 1, 0, 0, 0);
    }
}

// The glow colour at `hue` degrees: saturation 1, lightness 0.55.
scene::Color hue_colour(double hue) {
    const double c = 1 - std::abs(2 * 0.55 - 1);
    const double h6 = hue / 60;
    const double x = c * (1 - std::abs((h6 - 2 * std::trunc(h6 / 2)) - 1));
    const double m = 0.55 - c / 2;
    struct {
        double r, g, b;
    } v = hue < 60 ? decltype(v){c, x, 0} : hue < 120 ? decltype(v){x, c, 0} : hue < 180 ? decltype(v){0, c, x}
        : hue < 240 ? decltype(v){0, x, c} : hue < 300 ? decltype(v){x, 0, c} : decltype(v){c, 0, x};
    const auto byte = [m](double ch) { return num::sat<std::uint8_t>(num::clamp((ch + m) * 255, 0.0, 255.0)); };
    return scene::Color::rgb8(byte(v.r), byte(v.g), byte(v.b));
}

void draw_hue_cycle(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = open(scene, ctx);
    if (!line) return;
    const double op = line->op, g = number(ctx, "glowSize");
    const double steps = num::max(number(ctx, "hueSteps"), 1.0);
    const double hue = std::fmod(std::floor(beats(ctx) * number(ctx, "cycleSpeed") / steps) / steps * 360, 360);
    const scene::Color glow = hue_colour(hue);
    glow_box(scene, line->block, g, 0,
             kit::at_opacity(glow, op * (1 + 0.4 * kit::beat_envelope(ctx, 4)) * number(ctx, "glowAlpha")), 6,
             0.8 * g);
    kit::draw_text_ring(scene, line->block, 8, 0.35 * g, kit::at_opacity(glow, 0.3 * op));
    kit::draw_text_ring(scene, line->block, 8, 0.75 * g, kit::at_opacity(glow, 0.14 * op));
    kit::draw_block_moved(scene, line->block, kit::at_opacity(colour(ctx, "textColor"), op));
}

constexpr TemplateMember kMembers[] = {
    {kRows[0], kTubeFields, draw_tube_flicker},     {kRows[1], kMarqueeFields, draw_marquee_bulbs},
    {kRows[2], kLaserFields, draw_laser_scan},      {kRows[3], kChromeFields, draw_chrome_shine},
    {kRows[4], kOutlineFields, draw_outline_pulse}, {kRows[5], kSynthFields, draw_synthwave},
    {kRows[6], kElectricFields, draw_electric},     {kRows[7], kVaporFields, draw_vapor_glow},
    {kRows[8], kBulbFields, draw_bulb_sign},        {kRows[9], kHueFields, draw_hue_cycle},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_neon
