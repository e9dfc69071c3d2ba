#include "component/templates/pack_wave.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_wave {

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kFlagTags[] = {"mood:playful", "mood:uplifting", "energy:mid", "format:music",
                                          "topic:water"};
constexpr std::string_view kRippleTags[] = {"mood:euphoric", "mood:dreamy", "energy:high", "format:music",
                                            "topic:water"};
constexpr std::string_view kOceanTags[] = {"mood:dreamy", "mood:romantic", "energy:low", "format:music",
                                           "topic:water"};
constexpr std::string_view kGooeyTags[] = {"mood:playful", "mood:dreamy", "energy:mid", "format:music",
                                           "topic:water"};
constexpr std::string_view kLiquidTags[] = {"mood:dreamy", "mood:focused", "energy:mid", "format:music",
                                            "topic:water"};
constexpr std::string_view kSwayTags[] = {"mood:calm",    "mood:dreamy", "energy:low", "format:music",
                                          "topic:water", "topic:nature"};
constexpr std::string_view kBounceTags[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music"};
constexpr std::string_view kTideTags[] = {"mood:calm",    "mood:dreamy", "energy:low", "format:music",
                                          "topic:water", "topic:nature"};
constexpr std::string_view kJellyTags[] = {"mood:playful", "mood:uplifting", "energy:mid", "format:music"};
constexpr std::string_view kPulseTags[] = {"mood:euphoric", "mood:uplifting", "energy:high", "format:music",
                                           "topic:party"};

constexpr std::array<MetaRow, 10> kRows{{
    {"wv-flag", "Flag Wave",
     "The word ripples like a flag in the wind — a sine wave travels left to right each beat. Breezy and playful.",
     "Wave", "#38bdf8", kFlagTags, "wave"},
    {"wv-ripple", "Beat Ripple",
     "A ripple ring expands outward from the center of the line on every beat, pushing letters away as it passes. "
     "Great for EDM drops.",
     "Wave", "#06b6d4", kRippleTags, "ripple"},
    {"wv-ocean", "Ocean Swell",
     "Letters ride a slow ocean swell — soft staggered bobbing that swells on the beat. Dreamy for ballads and R&B.",
     "Wave", "#0ea5e9", kOceanTags, "ocean"},
    {"wv-gooey", "Gooey Stretch",
     "Letters stretch toward each other like liquid taffy, with a gooey pulse on each beat. Organic and "
     "satisfying.",
     "Wave", "#34d399", kGooeyTags, "goo"},
    {"wv-liquid-rise", "Liquid Rise",
     "Letters appear to fill up from the bottom like liquid in a vessel, with a surface wobble on the beat. "
     "Satisfying for breakdowns.",
     "Wave", "#22d3ee", kLiquidTags, "fill"},
    {"wv-sway", "Seaweed Sway",
     "The whole line sways like seaweed in a current — letters rotate about their tops in a slow left-right lean "
     "timed to the beat.",
     "Wave", "#4ade80", kSwayTags, "sway"},
    {"wv-bounce-wave", "Bounce Wave",
     "A traveling bounce passes from the first letter to the last on every beat, each letter popping up in "
     "sequence. Fun and rhythmic.",
     "Wave", "#fb923c", kBounceTags, "bounce"},
    {"wv-tide", "Tide Drift",
     "Letters drift sideways in a tide pattern — slow phase-shifted horizontal motion that reverses like waves "
     "pulling at shore.",
     "Wave", "#818cf8", kTideTags, "tide"},
    {"wv-jelly-row", "Jelly Row",
     "A squash-and-stretch wave rolls across the letters — each one flattens vertically as the wave passes, like "
     "a row of jelly blobs.",
     "Wave", "#f0abfc", kJellyTags, "squash"},
    {"wv-pulse-wave", "Pulse Wave",
     "A scale pulse surges across the line from left to right, re-triggered on each beat. Energetic and hypnotic "
     "for club tracks.",
     "Wave", "#f472b6", kPulseTags, "pulse"},
}};

constexpr FieldRow kFlagOwn[] = {
    slider_row("amplitude", "Wave height", "Motion", 28, 0, 80, 1),
    slider_row("wavelength", "Wavelength", "Motion", 1.2, 0.2, 4, 0.1),
    slider_row("speed", "Wave speed", "Motion", 1, 0.25, 4, 0.25),
    slider_row("stagger", "Reveal stagger", "Motion", 1.4, 0, 4, 0.1),
};
constexpr FieldRow kRippleOwn[] = {
    slider_row("push", "Ripple push", "Motion", 30, 0, 100, 2),
    slider_row("width", "Ring width", "Motion", 0.3, 0.05, 1, 0.05),
    slider_row("speed", "Ripple speed", "Motion", 1, 0.5, 3, 0.25),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};
constexpr FieldRow kOceanOwn[] = {
    slider_row("swell", "Swell height", "Motion", 14, 0, 50, 1),
    slider_row("beatBoost", "Beat boost", "Motion", 0.8, 0, 2, 0.1),
    slider_row("spacing", "Phase spacing", "Motion", 0.9, 0.1, 3, 0.1),
    slider_row("stagger", "Reveal stagger", "Motion", 1.6, 0, 5, 0.1),
};
constexpr FieldRow kGooeyOwn[] = {
    slider_row("stretch", "Stretch amount", "Motion", 0.25, 0, 0.8, 0.01),
    slider_row("beatPulse", "Beat pulse", "Motion", 0.5, 0, 1.5, 0.05),
    slider_row("spacing", "Phase spacing", "Motion", 1.1, 0.2, 3, 0.1),
    slider_row("stagger", "Reveal stagger", "Motion", 1.5, 0, 4, 0.1),
};
constexpr FieldRow kLiquidOwn[] = {
    slider_row("riseHeight", "Rise height", "Motion", 60, 10, 180, 5),
    slider_row("wobble", "Surface wobble", "Motion", 8, 0, 30, 1),
    slider_row("wobbleSpeed", "Wobble speed", "Motion", 2, 0.5, 5, 0.25),
    slider_row("stagger", "Reveal stagger", "Motion", 2, 0, 6, 0.1),
};
constexpr FieldRow kSwayOwn[] = {
    slider_row("lean", "Lean angle", "Motion", 12, 0, 40, 1),
    slider_row("phaseSpread", "Phase spread", "Motion", 0.5, 0, 2, 0.1),
    slider_row("speed", "Sway speed", "Motion", 0.5, 0.1, 2, 0.1),
    slider_row("stagger", "Reveal stagger", "Motion", 1.8, 0, 5, 0.1),
};
constexpr FieldRow kBounceOwn[] = {
    slider_row("height", "Bounce height", "Motion", 30, 5, 90, 1),
    slider_row("sharpness", "Peak sharpness", "Motion", 4, 1, 10, 0.5),
    slider_row("speed", "Wave speed", "Motion", 1, 0.25, 3, 0.25),
    slider_row("stagger", "Reveal stagger", "Motion", 1.4, 0, 4, 0.1),
};
constexpr FieldRow kTideOwn[] = {
    slider_row("drift", "Tide drift", "Motion", 18, 0, 70, 1),
    slider_row("phaseSpread", "Phase spread", "Motion", 1, 0.1, 3, 0.1),
    slider_row("speed", "Tide speed", "Motion", 0.5, 0.1, 2, 0.1),
    slider_row("stagger", "Reveal stagger", "Motion", 1.5, 0, 4, 0.1),
};
constexpr FieldRow kJellyOwn[] = {
    slider_row("squash", "Squash amount", "Motion", 0.4, 0.05, 0.9, 0.05),
    slider_row("sharpness", "Wave sharpness", "Motion", 3, 1, 8, 0.5),
    slider_row("speed", "Wave speed", "Motion", 1, 0.25, 3, 0.25),
    slider_row("stagger", "Reveal stagger", "Motion", 1.4, 0, 4, 0.1),
};
constexpr FieldRow kPulseOwn[] = {
    slider_row("pulseScale", "Pulse scale", "Motion", 0.35, 0.05, 1, 0.05),
    slider_row("sharpness", "Pulse sharpness", "Motion", 3.5, 1, 8, 0.5),
    slider_row("speed", "Wave speed", "Motion", 1, 0.25, 3, 0.25),
    slider_row("stagger", "Reveal stagger", "Motion", 1.3, 0, 4, 0.1),
};

constexpr auto kFlagFields = kit::pack_fields("oswald", true, "#38bdf8", kFlagOwn);
constexpr auto kRippleFields = kit::pack_fields("anton", true, "#06b6d4", kRippleOwn);
constexpr auto kOceanFields = kit::pack_fields("poppins", false, "#0ea5e9", kOceanOwn);
constexpr auto kGooeyFields = kit::pack_fields("pacifico", false, "#34d399", kGooeyOwn);
constexpr auto kLiquidFields = kit::pack_fields("teko", true, "#22d3ee", kLiquidOwn);
constexpr auto kSwayFields = kit::pack_fields("pacifico", false, "#4ade80", kSwayOwn);
constexpr auto kBounceFields = kit::pack_fields("bebas", true, "#fb923c", kBounceOwn);
constexpr auto kTideFields = kit::pack_fields("montserrat", false, "#818cf8", kTideOwn);
constexpr auto kJellyFields = kit::pack_fields("anton", true, "#f0abfc", kJellyOwn);
constexpr auto kPulseFields = kit::pack_fields("bebas", true, "#f472b6", kPulseOwn);

// What a member varies in the shared glyph loop.
struct Entrance {
    double exit_fraction;
    anim::SpringConfig spring;
    double frames;  // the spring is stretched to this many frames
    double knee;
    kit::LineLook look;
};

// ---- Shared steps -----------------------------------------------------------------

constexpr double kTau = 2 * std::numbers::pi;

// What a member's glyph motion reads of the frame.
struct Frame {
    const LineCtx& ctx;
    const kit::LineBlock& block;
    std::size_t n;  // placed glyphs
    double beats;   // beats since the line's first frame
    float size;     // the text size the line was set at
    double fitted;  // the share of the asked size the line was set at: its motions in pixels shrink with it
    double number(std::string_view key) const { return kit::config_number(ctx.config, key); }
    double pixels(std::string_view key) const { return fitted * number(key); }
};

// One glyph's motion, in the terms of `kit::draw_glyph_pivot`; its opacity
// comes from its spring.
using Pose = kit::GlyphPose;

using PoseFn = Pose (*)(const Frame& f, const text::PlacedGlyph& glyph, std::size_t i, double p);

// Every piece (a letter with its marks, or a joined word whole: moving_pieces.h)
// on its own staggered spring, posed by the member: what the member draws,
// and what the kit reads to keep room for the motion.
void wave_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::vector<kit::GlyphPose>& out, const Entrance& entrance, PoseFn pose) {
    out.assign(glyphs.size(), {});
    if (glyphs.empty()) return;
    const float asked = kit::line_text_size(ctx);
    const double exit = kit::exit_fade(ctx, entrance.exit_fraction);
    const double fitted = kit::set_ratio(block.size, asked, 1);
    const Frame f{ctx, block, glyphs.size(),
                  ctx.frame_in_line / static_cast<double>(num::max(ctx.frames_per_beat, 1.0f)), asked, fitted};
    const kit::Stagger stagger = kit::stagger_for(ctx, f.number("stagger"), glyphs, entrance.frames);
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs);
    for (std::size_t i = 0; i < f.n; ++i) {
        // A glyph moves with its piece's lead, about the piece's pivot.
        const std::size_t base = pieces.lead[i];
        const double p = kit::glyph_spring(ctx, entrance.spring, stagger, base, entrance.frames);
        const double alpha = kit::glyph_opacity(p, entrance.knee, exit);
        if (!(alpha > 0)) continue;
        const scene::Point pivot = pieces.pivot[i];
        out[i] = pose(f, glyphs[base], base, p);
        out[i].pivot_dx += pivot.x;
        out[i].pivot_dy += pivot.y;
        out[i].opacity = alpha;
    }
}

// The travelling pulse along the line: its crest on the glyph the pass has
// just reached, fading over the glyphs behind it.
double pulse_profile(const Frame& f, std::size_t i) {
    const double n = static_cast<double>(f.n);
    double at = kit::period_phase(f.ctx, f.number("speed")) - static_cast<double>(i) / n;
    if (at < 0) at += 1;
    const double z = at * n * 0.5;
    return std::pow(std::exp(-z * z), 1 / num::max(f.number("sharpness"), 0.1));
}

// ---- Members --------------------------------------------------------------------

Pose flag(const Frame& f, const text::PlacedGlyph&, std::size_t i, double p) {
    const double height = f.pixels("amplitude") * (1 + 0.4 * kit::beat_envelope(f.ctx, 3));
    const double phase = f.beats * f.number("speed") * kTau;
    const double rise = p <= 1 ? 50 * f.fitted * (1 - p) : 0;
    const double s = p <= 1 ? 0.5 + 0.5 * p : 1;
    return {.dy = height * std::sin(f.number("wavelength") * static_cast<double>(i) - phase) * p + rise,
            .sx = s,
            .sy = s};
}


Pose ripple(const Frame& f, const text::PlacedGlyph& glyph, std::size_t, double p) {
    const auto& b = f.block;
    const double r = kit::period_phase(f.ctx, f.number("speed"));
    const double half = num::max(b.width, 1.0) / 2;
    const double cx = b.x + b.width / 2;
    const double gx = b.x + glyph.x + glyph.advance / 2;
    const double d = num::min(std::abs(gx - cx) / half, 1.0);
    // A ring of width 0 is no ring (the Gaussian would be 0/0 where it passes).
    const double width = f.number("width");
    const double z = width == 0 ? 0 : (r - d) / width;
    const double g = width == 0 ? 0 : std::exp(-z * z);
    const double side = gx < cx ? -1 : 1;
    const double push = f.pixels("push");
    return {.dx = push * side * g * p, .dy = -0.3 * push * g * p, .sx = 1 + 0.05 * g, .sy = 1 + 0.05 * g};
}


Pose ocean(const Frame& f, const text::PlacedGlyph&, std::size_t i, double p) {
    const double height = f.pixels("swell") * (1 + f.number("beatBoost") * kit::beat_envelope(f.ctx, 2.5));
    const double phase = f.beats * std::numbers::pi;
    return {.dy = height * std::sin(phase + f.number("spacing") * static_cast<double>(i)) * p};
}


Pose gooey(const Frame& f, const text::PlacedGlyph&, std::size_t i, double p) {
    const double beat = 1 + 0.5 * f.number("beatPulse") * kit::beat_envelope(f.ctx, 3);
    const double phase = f.beats * kTau;
    const double grow = p <= 1 ? 0.2 + 0.8 * p : 1;
    const double v = num::max(
        1 + beat * f.number("stretch") * std::sin(phase + f.number("spacing") * static_cast<double>(i)) * p, 0.05);
    return {.sx = v * grow, .sy = beat * num::max(1 / std::sqrt(v), 0.05) * grow};
}


Pose liquid_rise(const Frame& f, const text::PlacedGlyph&, std::size_t i, double p) {
    const double phase = f.beats * f.number("wobbleSpeed") * kTau;
    const double rise = p <= 1 ? f.pixels("riseHeight") * (1 - p) : 0;
    return {.dy = rise + f.pixels("wobble") * std::sin(phase + 0.7 * static_cast<double>(i)) * num::min(p, 1.0),
            .sy = p <= 0.5 ? 0.1 + 1.8 * p : 1};
}


Pose sway(const Frame& f, const text::PlacedGlyph&, std::size_t i, double p) {
    const double phase = f.beats * f.number("speed") * kTau;
    return {.angle = f.number("lean") * std::numbers::pi / 180 *
                     std::sin(phase + f.number("phaseSpread") * static_cast<double>(i)) * p,
            .pivot_dy = -0.85 * f.size * f.fitted};
}


Pose bounce_wave(const Frame& f, const text::PlacedGlyph&, std::size_t i, double p) {
    const double h = pulse_profile(f, i);
    return {.dy = -f.pixels("height") * h * p, .sx = 1 + 0.15 * h, .sy = 1 + 0.15 * h};
}


Pose tide(const Frame& f, const text::PlacedGlyph&, std::size_t i, double p) {
    const double p1 = f.beats * f.number("speed") * kTau;
    const double spread = f.number("phaseSpread") * static_cast<double>(i);
    const double drift = f.pixels("drift");
    return {.dx = drift * std::sin(p1 + spread) * p, .dy = 0.2 * drift * std::sin(2 * p1 + 0.5 * spread) * p};
}


Pose jelly_row(const Frame& f, const text::PlacedGlyph&, std::size_t i, double p) {
    const double a = f.number("squash") * pulse_profile(f, i) * p;
    return {.dy = 0.25 * f.size * f.fitted * a, .sx = num::max(1 + 0.5 * a, 0.05), .sy = num::max(1 - a, 0.05)};
}


Pose pulse_wave(const Frame& f, const text::PlacedGlyph&, std::size_t i, double p) {
    const double grow = f.number("pulseScale");
    const double beat = 1 + 0.3 * grow * kit::beat_envelope(f.ctx, 4);
    const double h = pulse_profile(f, i);
    const double s = num::max((1 + grow * h * p) * beat, 0.05);
    const double tilt = 0.08 * h * p;
    return {.sx = s, .sy = s, .angle = i % 2 == 0 ? tilt : -tilt};
}


// The members' entrances: exit fraction, spring, frames, knee and look.
constexpr kit::LineLook kLook{1.05f, 0.02f};
constexpr Entrance kFlagIn{0.82, {1, 14, 190, false}, 12, 0.6, kLook};
constexpr Entrance kRippleIn{0.82, {1, 15, 180, false}, 14, 0.5, kLook};
constexpr Entrance kOceanIn{0.84, {1, 18, 120, false}, 18, 0.7, {1.1f, 0.01f}};
constexpr Entrance kGooeyIn{0.82, {1, 10, 160, false}, 14, 0.5, {1.05f, 0.03f}};
constexpr Entrance kLiquidIn{0.84, {1, 20, 140, false}, 16, 0.7, kLook};
constexpr Entrance kSwayIn{0.84, {1, 16, 130, false}, 16, 0.6, kLook};
constexpr Entrance kBounceIn{0.82, {1, 12, 200, false}, 14, 0.5, kLook};
constexpr Entrance kTideIn{0.84, {1, 16, 150, false}, 16, 0.6, kLook};
constexpr Entrance kJellyIn{0.82, {1, 12, 180, false}, 14, 0.5, kLook};
constexpr Entrance kPulseIn{0.82, {1, 14, 190, false}, 12, 0.5, kLook};

// A glyph drawn across another's middle (a mark the shaper set apart) is
// posed as the glyph it is drawn on.
template <const Entrance& In, PoseFn Move>
void poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
           std::vector<kit::GlyphPose>& out) {
    wave_poses(ctx, block, glyphs, out, In, Move);
    kit::pose_with_ink_carriers(glyphs, out);
}

// The rows keep room inside the safe area, and from each other, for the
// furthest the member's own poses carry a letter over the line.
template <const Entrance& In, PoseFn Move>
void draw(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_moving_line(scene, ctx, In.look, poses<In, Move>);
}

// A letter fading in or out is seen from this opacity on, well before (and
// after) it is read at kit::kReadOpacity: its words read apart while it shows.
constexpr double kSeenFrom = 0.1;

// A letter lifted, swollen, squashed or leant on its own reaches by its ink
// over the gap to the next word, or leaves a hole in its own: the motion
// reaches no further on a frame than keeps every word gap open and wider
// than any hole inside a word. A mark the shaper set apart from the letter
// it is drawn on moves with that letter.
void readable_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out, const Entrance& in, PoseFn move,
                    const kit::GapRules& gaps = kit::kInkGapKept) {
    wave_poses(ctx, block, glyphs, out, in, move);
    kit::pose_with_ink_carriers(glyphs, out);
    kit::keep_gaps_drawn(glyphs, out, {.ink = gaps}, kSeenFrom);
}

template <const Entrance& In, PoseFn Move>
void readable_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    readable_poses(ctx, block, glyphs, out, In, Move);
}

template <const Entrance& In, PoseFn Move>
void draw_readable(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_moving_line(scene, ctx, In.look, readable_poses<In, Move>);
}

// Sway's lean never rests: a gap between words, read against any other
// frame, never falls to half of it.
constexpr kit::GapRules kSwayGaps{kit::kRestlessGaps.narrowest, kit::kRestlessGaps.widest, kit::kInkGapKept.lead, true};
void sway_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::vector<kit::GlyphPose>& out) {
    readable_poses(ctx, block, glyphs, out, kSwayIn, sway, kSwayGaps);
}

void draw_sway(scene::Scene& scene, const LineCtx& ctx) { kit::draw_moving_line(scene, ctx, kSwayIn.look, sway_poses); }

// Gooey's letters stretch and swell; on a line that fills the frame at the
// smallest readable size they grow no further than the safe area. Its
// letters also narrow, widening a gap between words as far as they close
// them as well: the gaps keep within a factor of two of each other. A
// narrowed letter opens a hole in its word: a script face's words whose
// letters touch keep the gap beside them wider than that hole, though the
// word across the gap has a hole as wide at rest (a Pacifico "T" overhangs
// its advance towards the next word).
constexpr kit::GapRules kGooeyGaps{0.8, 1.5, kit::kInkGapKept.lead, true, true};
void gooey_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<kit::GlyphPose>& out) {
    readable_poses(ctx, block, glyphs, out, kGooeyIn, gooey, kGooeyGaps);
    kit::keep_scales_inside(block, glyphs, out, kit::safe_area(ctx.width, ctx.height));
}

void draw_gooey(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_moving_line(scene, ctx, kGooeyIn.look, gooey_poses);
}

// Tide's neighbours drift against each other, and Ripple's ring pushes a
// letter further than the one beside it: the drift and the push reach no
// further than keeps each letter near its neighbours (so that a gap never
// opens inside a word, nor letters slide over each other) and the gaps
// between words open, so that two words never read as one. The drift
// widens a gap as far as it narrows one: each keeps within a factor of two
// of itself on any other frame.
constexpr kit::GapRules kNearGaps{kit::kInkGapKept.narrowest, 1.35, kit::kInkGapKept.lead, true};
template <const Entrance& In, PoseFn Move>
void near_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::vector<kit::GlyphPose>& out) {
    wave_poses(ctx, block, glyphs, out, In, Move);
    kit::pose_with_ink_carriers(glyphs, out);
    kit::keep_gaps_drawn(glyphs, out, {.neighbours = kit::kNeighbourShare, .words = true, .ink = kNearGaps}, kSeenFrom);
}

template <const Entrance& In, PoseFn Move>
void draw_near(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_moving_line(scene, ctx, In.look, near_poses<In, Move>);
}

constexpr TemplateMember kMembers[] = {
    {kRows[0], kFlagFields, draw_readable<kFlagIn, flag>},
    {kRows[1], kRippleFields, draw_near<kRippleIn, ripple>},
    {kRows[2], kOceanFields, draw_readable<kOceanIn, ocean>},
    {kRows[3], kGooeyFields, draw_gooey},
    {kRows[4], kLiquidFields, draw<kLiquidIn, liquid_rise>},
    {kRows[5], kSwayFields, draw_sway},
    {kRows[6], kBounceFields, draw_readable<kBounceIn, bounce_wave>},
    {kRows[7], kTideFields, draw_near<kTideIn, tide>},
    {kRows[8], kJellyFields, draw_readable<kJellyIn, jelly_row>},
    {kRows[9], kPulseFields, draw_readable<kPulseIn, pulse_wave>},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_wave
