#include "component/templates/pack_experimental.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_experimental {

namespace {

using scene::Affine;
constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kMirrorTags[] = {"mood:mysterious", "mood:dreamy", "energy:mid", "format:music",
                                            "topic:abstract"};
constexpr std::string_view kStrobeTags[] = {"mood:aggressive", "mood:euphoric", "energy:high", "format:music",
                                            "topic:party"};
constexpr std::string_view kRainTags[] = {"mood:mysterious", "mood:dark", "energy:high", "format:music",
                                          "topic:tech"};
constexpr std::string_view kEchoTags[] = {"mood:dreamy", "mood:mysterious", "energy:mid", "format:music"};
constexpr std::string_view kKaleidoTags[] = {"mood:euphoric", "mood:playful", "energy:high", "format:music",
                                             "topic:abstract"};
constexpr std::string_view kStretchTags[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:music"};
constexpr std::string_view kFlashTags[] = {"mood:aggressive", "mood:euphoric", "energy:high", "format:music",
                                           "topic:party"};
constexpr std::string_view kSpiralTags[] = {"mood:dreamy", "mood:playful", "energy:mid", "format:music",
                                            "topic:abstract"};
constexpr std::string_view kScrambleTags[] = {"mood:playful", "mood:aggressive", "energy:high", "format:music"};
constexpr std::string_view kBallTags[] = {"mood:playful", "mood:nostalgic", "energy:high", "format:music"};

constexpr std::array<MetaRow, 10> kRows{{
    {"ex-mirror", "Mirror Split",
     "The line is reflected above and below a center axis; the two halves peel apart on every beat. Symmetrical "
     "and hypnotic.",
     "Experimental", "#38bdf8", kMirrorTags, "mirror"},
    {"ex-strobe", "Strobe",
     "Text hard-cuts on/off in sync with every beat \u2014 a raw strobe flash. Intense and confrontational; pairs "
     "with EDM drops.",
     "Experimental", "#ffffff", kStrobeTags, "STROBE"},
    {"ex-type-rain", "Type Rain",
     "Each letter tumbles down from above into its final slot like a Matrix rain column, with the cascade locked "
     "to the beat.",
     "Experimental", "#4ade80", kRainTags, "rain"},
    {"ex-echo-trail", "Echo Trail",
     "The line lurches horizontally on the beat and leaves a cascade of fading echo copies in its wake. Ghostly "
     "and cinematic.",
     "Experimental", "#c084fc", kEchoTags, "echo"},
    {"ex-kaleido", "Kaleido",
     "Several rotated copies of the word orbit the center like a kaleidoscope; the whole pattern pulses in scale "
     "on every beat.",
     "Experimental", "#fb923c", kKaleidoTags, "kaleido"},
    {"ex-stretch-press", "Stretch Press",
     "The line shoots tall then slams flat on every beat like an accordion bellows. Jarring and rhythmically "
     "visceral.",
     "Experimental", "#f43f5e", kStretchTags, "stretch"},
    {"ex-invert-flash", "Invert Flash",
     "On every beat the text and accent background colors swap for a single flash. Stark and eye-catching for "
     "drops and stabs.",
     "Experimental", "#facc15", kFlashTags, "FLASH"},
    {"ex-spiral", "Spiral Arc",
     "Letters are placed along a gently curving arc that rotates slowly; the arc's radius pulses inward on every "
     "beat. Dreamy and whimsical.",
     "Experimental", "#a3e635", kSpiralTags, "spiral"},
    {"ex-scramble-type", "Scramble Type",
     "Letters jitter wildly between random offsets, then snap hard into their correct positions like a "
     "combination lock. Frenetic and fun.",
     "Experimental", "#fb7185", kScrambleTags, "scramble"},
    {"ex-bouncing-ball", "Bouncing Ball",
     "A karaoke ball bounces from letter to letter in time with the beat, lighting each one in the accent color "
     "as it lands. Classic and playful.",
     "Experimental", "#fbbf24", kBallTags, "bounce"},
}};

constexpr FieldRow kMirrorOwn[] = {
    slider_row("split", "Split distance", "Motion", 40, 0, 160, 4),
    slider_row("beatPunch", "Beat punch", "Motion", 0.8, 0, 1.5, 0.05),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};
constexpr FieldRow kStrobeOwn[] = {
    slider_row("duty", "On fraction", "Motion", 0.35, 0.05, 0.95, 0.05),
    slider_row("speed", "Beat speed", "Motion", 1, 0.5, 4, 0.5),
    slider_row("altColor", "Alt brightness", "Style", 0.15, 0, 1, 0.05),  // a grey level, not a colour
};
constexpr FieldRow kRainOwn[] = {
    slider_row("dropHeight", "Fall height", "Motion", 280, 80, 600, 10),
    slider_row("stagger", "Stagger", "Motion", 1.6, 0, 5, 0.1),
    slider_row("trailAlpha", "Trail alpha", "Style", 0.25, 0, 0.8, 0.05),
};
constexpr FieldRow kEchoOwn[] = {
    slider_row("travel", "Travel px", "Motion", 60, 0, 200, 5),
    slider_row("echoes", "Echo copies", "Motion", 5, 1, 10, 1),
    slider_row("decay", "Decay", "Motion", 0.55, 0.1, 0.95, 0.05),
};
constexpr FieldRow kKaleidoOwn[] = {
    slider_row("copies", "Copies", "Motion", 4, 2, 8, 1),
    slider_row("spinRate", "Spin rate", "Motion", 0.12, 0, 0.8, 0.01),
    slider_row("radius", "Orbit radius", "Motion", 80, 0, 250, 5),
    slider_row("beatScale", "Beat scale", "Motion", 0.08, 0, 0.3, 0.01),
};
constexpr FieldRow kStretchOwn[] = {
    slider_row("stretch", "Stretch factor", "Motion", 2.8, 1, 6, 0.1),
    slider_row("sharp", "Sharpness", "Motion", 5, 1, 12, 0.5),
};
constexpr FieldRow kFlashOwn[] = {
    slider_row("flashDuty", "Flash width", "Motion", 0.08, 0.01, 0.4, 0.01),
    slider_row("speed", "Beat speed", "Motion", 1, 0.5, 4, 0.5),
};
constexpr FieldRow kSpiralOwn[] = {
    slider_row("arcRadius", "Arc radius", "Motion", 180, 60, 400, 10),
    slider_row("arcSpread", "Arc spread", "Motion", 1.4, 0.2, 3, 0.1),
    slider_row("spinRate", "Spin rate", "Motion", 0.08, 0, 0.5, 0.01),
    slider_row("beatPulse", "Beat pulse", "Motion", 0.12, 0, 0.4, 0.01),
    slider_row("stagger", "Reveal stagger", "Motion", 1.5, 0, 4, 0.1),
};
constexpr FieldRow kScrambleOwn[] = {
    slider_row("chaos", "Chaos px", "Motion", 40, 0, 120, 5),
    slider_row("speed", "Scramble speed", "Motion", 8, 2, 20, 1),
    slider_row("stagger", "Lock stagger", "Motion", 2, 0, 6, 0.1),
};
constexpr FieldRow kBallOwn[] = {
    slider_row("ballRadius", "Ball radius", "Style", 8, 3, 20, 1),
    slider_row("bounceHeight", "Bounce height", "Motion", 40, 10, 120, 5),
    slider_row("glowStd", "Glow blur", "Style", 14, 0, 40, 2),
};

// Each member's settings: the base settings (font, upper case, accent), then its own sliders.
constexpr auto kMirrorFields = kit::pack_fields("bebas", true, "#38bdf8", kMirrorOwn);
constexpr auto kStrobeFields = kit::pack_fields("anton", true, "#ffffff", kStrobeOwn);
constexpr auto kRainFields = kit::pack_fields("teko", true, "#4ade80", kRainOwn);
constexpr auto kEchoFields = kit::pack_fields("oswald", true, "#c084fc", kEchoOwn);
constexpr auto kKaleidoFields = kit::pack_fields("bebas", true, "#fb923c", kKaleidoOwn);
constexpr auto kStretchFields = kit::pack_fields("archivo", true, "#f43f5e", kStretchOwn);
constexpr auto kFlashFields = kit::pack_fields("anton", true, "#facc15", kFlashOwn);
constexpr auto kSpiralFields = kit::pack_fields("pacifico", false, "#a3e635", kSpiralOwn);
constexpr auto kScrambleFields = kit::pack_fields("archivo", true, "#fb7185", kScrambleOwn);
constexpr auto kBallFields = kit::pack_fields("montserrat", false, "#fbbf24", kBallOwn);

// ---- Pack habits ----------------------------------------------------------------------

constexpr double kUsualExit = 0.82;
constexpr double kDoubling = 0.5;  // knee of the usual reveal
// The spring value from which a letter shown late in its entrance is at full
// opacity: a little short of 1, so that the spring settling about 1 leaves
// every letter at one opacity (under the exit, letters a hair apart in
// opacity would fade out a few at a time).
constexpr double kLockedAt = 0.95;

// Kaleido: the orbiting copies' share of the line's opacity.
constexpr double kCopyAlpha = 0.3;
// Spiral: a glyph's ink above and below its baseline, in ems, and the
// spring's overshoot that its push may reach.
constexpr double kSpiralAscent = 1.0, kSpiralDescent = 0.35, kSpiralOvershoot = 1.15;

// The count sliders' tops: the Parts bound these counts only from below.
constexpr std::uint32_t kMaxEchoes = 10, kMaxCopies = 8;

// How far the invert flash's box reaches past the rows, in ems.
constexpr double kFlashPast = 0.2;

// The laid-out line and its clocks, once the line is known to be drawn.
struct Line {
    kit::LineBlock block;
    text::SharedGlyphs glyphs;
    scene::Point centre;  // C, the block's centre (the frame's)
    float size;           // the text size the line was laid out with
    double F;             // frame_in_line
    double fpb;           // max(frames_per_beat, 1)
    double p;             // position within the current beat, 0..1
    double B;             // beats since the line's first frame
};

constexpr kit::LineLook kLook{1.05f, 0.02f};

// Nothing on a canvas without area; the kit's label (and nothing else) for a
// section line. A member whose letters move gives its `motion`, and one whose
// devices move or show on some frames gives where they stand (`devices`): the
// layout keeps the room they take. A member that sets its rows otherwise
// gives its look (`look_of`).
std::optional<Line> prepare(scene::Scene& scene, const LineCtx& ctx, kit::Motion motion = nullptr,
                            kit::DeviceMotion devices = nullptr, kit::LineLook (*look_of)(const LineCtx&) = nullptr) {
    kit::LineLook look = look_of ? look_of(ctx) : kLook;
    if (devices) look.reach = kit::device_motion_reach(ctx, devices, kit::line_block, look);
    auto opened = motion ? kit::open_moving_line(scene, ctx, look, motion) : kit::open_line(scene, ctx, look);
    if (!opened) return std::nullopt;
    const auto& b = opened->block;
    const double F = ctx.frame_in_line, fpb = num::max(ctx.frames_per_beat, 1.0f);
    const scene::Point centre{b.x + b.width / 2, b.y + b.height / 2};
    return Line{std::move(opened->block), std::move(opened->glyphs), centre, kit::line_text_size(ctx), F, fpb,
                kit::beat_position(ctx), F / fpb};
}

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

// The whole-line entrance: a = s × (1 − e), not clamped; <= 0 draws nothing.
double line_entrance(const LineCtx& ctx) { return kit::entrance(ctx) * (1 - kit::exit_fade(ctx, kUsualExit)); }

scene::Color colour_at(const LineCtx& ctx, std::string_view key, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, key), num::min(opacity, 1.0));
}

void draw_text(scene::Scene& scene, const Line& l, const scene::Color& colour, double dx = 0) {
    kit::draw_block_moved(scene, l.block, colour, dx);
}

// Calls draw(i, s_i) for every glyph, s_i its spring `stagger` × i frames
// behind glyph 0, the stagger fitted to the line.
template <class Draw>
void each_glyph(const LineCtx& ctx, std::span<const text::PlacedGlyph> glyphs, const anim::SpringConfig& spring,
                double frames, Draw&& draw) {
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, frames);
    for (std::size_t i = 0; i < glyphs.size(); ++i) draw(i, kit::glyph_spring(ctx, spring, stagger, i, frames));
}

void draw_glyph_at(scene::Scene& scene, const Line& l, std::size_t i, const scene::Color& colour, double tx,
                   double ty, double sx = 1, double sy = 1, double angle = 0) {
    kit::draw_glyph_pivot(scene, l.block, l.glyphs[i], colour, tx, ty, sx, sy, angle, 0, 0);
}

// 0 → lo, 1 and beyond → 1, linear between: a glyph's scale as it arrives.
double grow(double s, double lo) { return s < 0 ? lo : s > 1 ? 1 : lo + (1 - lo) * s; }

// A count slider made whole (nearest, halves away from zero), kept to lo..hi.
std::uint32_t whole_count(const LineCtx& ctx, std::string_view key, std::uint32_t lo, std::uint32_t hi) {
    return rounded_count(number(ctx, key), lo, hi);
}

// Every glyph in its pose, those too faint to be read (on their way in, in
// flight or out) first: they take no room, and a letter read lies over them,
// never under.
void draw_faint_first(scene::Scene& scene, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                      std::span<const kit::GlyphPose> poses, const scene::Color& colour) {
    for (const bool faint : {true, false})
        for (std::size_t i = 0; i < glyphs.size() && i < poses.size(); ++i) {
            const kit::GlyphPose& p = poses[i];
            if (p.opacity > 0 && (p.opacity < kit::kReadOpacity) == faint)
                kit::draw_glyph_pivot(scene, block, glyphs[i], kit::at_opacity(colour, p.opacity), p.dx, p.dy, p.sx,
                                      p.sy, p.angle, p.pivot_dx, p.pivot_dy);
        }
}

}  // namespace

// ---- Members ---------------------------------------------------------------------------

// Mirror: each glyph's upright copy rises and its reflection, mirrored about
// the glyph's baseline, sinks as far, the two apart by the split, further on
// the beat: glyph i's upright copy is pose i, its reflection pose n + i. A
// glyph peels apart with its piece (a letter with its marks, a joined word
// whole), on the stagger of the piece's first glyph. The rows keep the room
// between them that each row's copies take (`mirror_row_poses`); drawn, the
// line stands whole above one axis, its rows closer together, and its
// reflection whole below it, the last row nearest the axis on either side,
// so that rows and reflections never interleave. The axis lies half-way
// between the first row's baseline and the last's, inside the room the rows
// keep; a line of one row is reflected about its own baseline.
constexpr anim::SpringConfig kMirrorSpring{1, 14, 180, false};

void mirror_poses_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out, bool one_axis) {
    const std::size_t n = glyphs.size();
    out.assign(2 * n, {});
    const double a = line_entrance(ctx);
    if (!(a > 0) || n == 0) return;
    const double D = kit::set_ratio(block.size, kit::line_text_size(ctx)) * number(ctx, "split") *
                     (1 + number(ctx, "beatPunch") * kit::beat_envelope(ctx, 4));
    std::vector<double> springs(n);
    each_glyph(ctx, glyphs, kMirrorSpring, 14, [&](std::size_t i, double s) { springs[i] = s; });
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs);
    // Each row's baseline (its first letter's), and how far the row is moved
    // up (upright) and down (reflected) before the split.
    std::vector<double> baseline(glyphs.back().row + 1, 0);
    std::vector<bool> seen(baseline.size(), false);
    for (std::size_t i = 0; i < n; ++i)
        if (!seen[glyphs[i].row] && kit::carrier_of(glyphs, i) == i)
            baseline[glyphs[i].row] = glyphs[i].y, seen[glyphs[i].row] = true;
    // The rows at their own pitch, or, where the room kept between them
    // allows, half their distance apart as laid out: the rows' marks and
    // the reflected rows' stay clear of each other, inside that room.
    const double last = baseline.back(), axis = (baseline.front() + last) / 2;
    const double apart = baseline.size() > 1 ? (last - baseline.front()) / static_cast<double>(baseline.size() - 1) : 0;
    const double pitch = num::max(block.size * double{kLook.line_height}, apart / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = springs[pieces.lead[i]];
        const double o = num::clamp(a * kit::knee_ramp(s, 0.6), 0.0, 1.0);
        if (!(o > 0)) continue;
        const scene::Point pivot = pieces.pivot[i];
        const std::uint32_t row = glyphs[pieces.lead[i]].row;
        const double from_last = static_cast<double>(baseline.size() - 1 - row) * pitch;
        const double up = one_axis ? axis - from_last - baseline[row] : 0;
        const double down = one_axis ? axis + from_last - baseline[row] : 0;
        out[i] = {.dy = up - D * s, .pivot_dx = pivot.x, .pivot_dy = pivot.y, .opacity = num::min(0.9 * o, 1.0)};
        out[n + i] = {.dy = down + D * s,
                      .sy = -1,
                      .pivot_dx = pivot.x,
                      .pivot_dy = pivot.y,
                      .opacity = num::min(0.55 * o, 1.0)};
    }
}

// Each row with its copies about its own baseline: the room the rows keep.
void mirror_row_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                      std::vector<kit::GlyphPose>& out) {
    mirror_poses_of(ctx, block, glyphs, out, false);
}

void draw_mirror(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, mirror_row_poses);
    if (!l) return;
    std::vector<kit::GlyphPose> poses;
    mirror_poses_of(ctx, l->block, l->glyphs, poses, true);
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    const std::size_t n = l->glyphs.size();
    // The upright line whole, then its reflection whole: drawn a glyph and
    // its reflection at a time, a line coming in read as letters typed in
    // pairs, a reflection taken for the next letter of the line.
    for (std::size_t k = 0; k < 2 * n; ++k)
        if (const kit::GlyphPose& p = poses[k]; p.opacity > 0)
            kit::draw_glyph_pivot(scene, l->block, l->glyphs[k % n], kit::at_opacity(text, p.opacity), p.dx, p.dy,
                                  p.sx, p.sy, p.angle, p.pivot_dx, p.pivot_dy);
}

void draw_strobe(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double a = line_entrance(ctx);
    if (!(a > 0)) return;
    const double q = kit::period_phase(ctx, number(ctx, "speed"));
    scene::Color colour = kit::config_color(ctx.config, "textColor");
    if (!(q < number(ctx, "duty"))) {
        // `altColor` is a grey level, truncated in single precision.
        const float g =
            static_cast<float>(num::clamp(num::sat<int>(static_cast<float>(number(ctx, "altColor")) * 255.0f), 0,
                                          255)) /
            255.0f;
        colour = {g, g, g, 1};
    }
    draw_text(scene, *l, kit::at_opacity(colour, num::min(a, 1.0)));
}

// Type rain: glyph i rises `dropHeight` into its place (pose i), three
// fading trail copies stacked above it; the trail fades with the fall still
// to go, so that once the letter has landed no ghost lies over the rows.
// Until it lands, within kLanded ems of its place, it is drawn faint and
// under every landed letter: a letter in flight passes other rows, and the
// frame's edge, without hiding or being read as a letter there.
constexpr anim::SpringConfig kRainSpring{1, 20, 260, false};
constexpr double kLanded = 0.05;   // ems from its place
constexpr double kInFlight = 0.4;  // of its opacity, while in flight

struct Drop {
    double S = 0;        // how far below its place
    double opacity = 0;  // the glyph's, landed
    double falling = 0;  // the share of the fall still to go, 0 once landed
};
std::vector<Drop> rain_drops(const LineCtx& ctx, std::span<const text::PlacedGlyph> glyphs) {
    std::vector<Drop> out(glyphs.size());
    const double e = kit::exit_fade(ctx, 0.84), drop = number(ctx, "dropHeight");
    each_glyph(ctx, glyphs, kRainSpring, 18, [&](std::size_t i, double s) {
        // y grows downward: the glyph starts `dropHeight` below its place and rises into it.
        out[i] = {drop * num::max(1 - s, 0.0), kit::glyph_opacity(s, kDoubling, e), num::clamp(1 - s, 0.0, 1.0)};
    });
    // A mark falls with its letter; a joined word falls whole.
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs);
    for (std::size_t i = 0; i < out.size() && i < pieces.lead.size(); ++i) out[i] = out[pieces.lead[i]];
    // A stroke typed after a space has no letter of its own: it falls with
    // the letter it is drawn across, or it would hang in the gap, read as
    // a stray sign, while that letter is still on its way.
    const std::vector<std::size_t> carrier = kit::ink_carriers(glyphs);
    for (std::size_t i = 0; i < out.size() && i < carrier.size(); ++i)
        if (glyphs[i].space && carrier[i] != i) out[i] = out[carrier[i]];
    return out;
}
bool in_flight(const Drop& d, const kit::LineBlock& block) { return d.S > kLanded * block.size; }

void rain_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::vector<kit::GlyphPose>& out) {
    out.clear();
    for (const Drop& d : rain_drops(ctx, glyphs))
        out.push_back({.dy = d.S, .opacity = in_flight(d, block) ? kInFlight * d.opacity : d.opacity});
}

void draw_type_rain(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, rain_poses);
    if (!l) return;
    const double trail = number(ctx, "trailAlpha");
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    constexpr double kTrailWeight[] = {1, 0.5, 1.0 / 3};
    const std::vector<Drop> drops = rain_drops(ctx, l->glyphs);
    // A trail copy shrinks about its piece's middle: a mark stays on its
    // letter's copy and a joined word's copy keeps its joins.
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, l->glyphs);
    // The faint trails first, then the letters.
    for (std::size_t i = 0; i < drops.size() && i < pieces.pivot.size(); ++i) {
        const Drop& d = drops[i];
        if (!(d.opacity > 0) || !(d.falling > 0)) continue;
        for (int k = 1; k <= 3; ++k)
            kit::draw_glyph_pivot(scene, l->block, l->glyphs[i],
                                  kit::at_opacity(text, num::clamp(d.opacity * trail * kTrailWeight[k - 1] * d.falling,
                                                                   0.0, 1.0)),
                                  0, d.S - 0.7 * k * l->size, 0.9, 0.9, 0, pieces.pivot[i].x, pieces.pivot[i].y);
    }
    std::vector<kit::GlyphPose> poses;
    rain_poses(ctx, l->block, l->glyphs, poses);
    draw_faint_first(scene, l->block, l->glyphs, poses, text);
}

// The most an echo shows: fainter than a letter read (kit::kReadOpacity), so
// that on the beat, where the first echoes stand a few pixels from the line,
// they trail it as ghosts rather than smear its letters as a second copy.
constexpr double kEchoMost = 0.4;

// Echo trail: the line lurches at most `travel` across on the beat, its
// echoes behind it; copy k (0 the line itself) is poses k × n to k × n + n − 1,
// drawn oldest first.
void echo_trail_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                      std::vector<kit::GlyphPose>& out) {
    out.clear();
    const double a = line_entrance(ctx);
    if (!(a > 0)) return;
    const double u = 1 - kit::beat_position(ctx);
    const std::uint32_t N = whole_count(ctx, "echoes", 1, kMaxEchoes);
    const double d = num::clamp(number(ctx, "decay"), 0.1, 0.95);
    const double travel = number(ctx, "travel") * kit::set_ratio(block.size, kit::line_text_size(ctx), 1);
    for (std::uint32_t k = 0; k <= N; ++k) {
        const double c = static_cast<double>(k) / N;
        const double x = travel * ((1 - 0.4 * c) * std::pow(u, 3.5 - 1.5 * c) - c * std::pow(u, 3.5));
        const double most = k == 0 ? 1.0 : kEchoMost;
        out.insert(out.end(), glyphs.size(), {.dx = x, .opacity = num::min(a * std::pow(d, k), most)});
    }
}

void draw_echo_trail(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, echo_trail_poses);
    if (!l || l->glyphs.empty()) return;
    std::vector<kit::GlyphPose> poses;
    echo_trail_poses(ctx, l->block, l->glyphs, poses);
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    // The oldest echo first, the line itself (k = 0) last.
    for (std::size_t k = poses.size() / l->glyphs.size(); k-- > 0;) {
        const kit::GlyphPose& p = poses[k * l->glyphs.size()];
        draw_text(scene, *l, kit::at_opacity(text, p.opacity), p.dx);
    }
}

void draw_kaleido(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double a = line_entrance(ctx);
    if (!(a > 0)) return;
    const std::uint32_t N = whole_count(ctx, "copies", 2, kMaxCopies);
    const double theta0 = kTau * number(ctx, "spinRate") * l->B;
    const double k = 1 + number(ctx, "beatScale") * kit::beat_envelope(ctx, 3);
    const double radius = number(ctx, "radius");
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    // The copies orbit faintly behind the word, each glyph turned about its
    // own pivot and the copy moved by the orbit vector; the word itself holds
    // upright in its place over them, pulsing with the pattern. Were it to
    // orbit and turn with them, no frame would show it readable.
    const scene::Color faint = kit::at_opacity(text, num::min(kCopyAlpha * a, 1.0));
    for (std::uint32_t c = 1; c < N; ++c) {
        const double phi = theta0 + kTau * c / N;
        for (std::size_t i = 0; i < l->glyphs.size(); ++i)
            draw_glyph_at(scene, *l, i, faint, radius * std::cos(phi), radius * std::sin(phi), k, k, phi);
    }
    const double fit = kit::fit_beat_scale(l->block, k, ctx.width, ctx.height);
    kit::draw_scaled(scene, l->block, l->glyphs, colour_at(ctx, "textColor", a), l->centre, fit, fit);
}

void draw_stretch_press(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double a = line_entrance(ctx);
    if (!(a > 0)) return;
    const double p = l->p;
    const double P = p < 0.15 ? p / 0.15 : std::exp(-(p - 0.15) / 0.85 * number(ctx, "sharp"));
    // Shot tall no further than the safe area lets the letters' ink reach
    // (accents stand above the rows' box); a pixel short of its edge, where
    // rounding would otherwise carry the tallest letters past it.
    const scene::Rect safe = kit::grown(kit::safe_area(ctx.width, ctx.height), -1);
    const scene::Rect ink = kit::line_ink(l->block, l->glyphs)
                                .value_or(scene::Rect{0, l->block.y, 0, l->block.y + l->block.height});
    const double sy = kit::fit_scale(ink.y0, ink.y1, l->centre.y, safe.y0, safe.y1, 1 + (number(ctx, "stretch") - 1) * P);
    const double sx = std::sqrt(1 / num::max(sy, 0.1));
    kit::draw_scaled(scene, l->block, l->glyphs, colour_at(ctx, "textColor", a), l->centre, sx, sy);
}

// Invert flash: on the flash the box round the line's box, reaching
// kFlashPast ems past it, takes the text colour and the text the accent.
bool flashing(const LineCtx& ctx) {
    return line_entrance(ctx) > 0 && kit::period_phase(ctx, number(ctx, "speed")) < number(ctx, "flashDuty");
}
scene::Rect flash_box(const kit::LineBlock& b) {
    const double hw = b.width / 2 + kFlashPast * b.size, hh = b.height / 2 + kFlashPast * b.size;
    const double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
}
// The box on the frames it flashes: the room the rows keep.
void flash_boxes(const LineCtx& ctx, const kit::LineBlock& b, std::span<const text::PlacedGlyph>,
                 std::vector<scene::Rect>& out) {
    if (flashing(ctx)) out.push_back(flash_box(b));
}

void draw_invert_flash(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, nullptr, flash_boxes);
    if (!l) return;
    const double a = line_entrance(ctx);
    if (!(a > 0)) return;
    if (!flashing(ctx)) return draw_text(scene, *l, colour_at(ctx, "textColor", a));
    // Cut to the safe area where a line too long for its room reaches it.
    scene.fill(scene::FillRule::NonZero, Affine::identity(), colour_at(ctx, "textColor", a), std::nullopt,
               kit::fit_rect(flash_box(l->block), kit::safe_area(ctx.width, ctx.height)));
    draw_text(scene, *l, colour_at(ctx, "accentColor", a));
}

// How far a spiral glyph may be pushed in any direction and stay, with its
// ink, inside the line's box across and the same inset from the top and
// bottom of the frame: the least room any glyph has, over the spring's
// overshoot. 0 when a glyph has none (a line filling its box).
double spiral_room(const Line& l, std::uint32_t height) {
    const auto& b = l.block;
    const double inset = num::max(b.x, 0.0);
    double room = INFINITY;
    for (const auto& g : l.glyphs) {
        const double left = b.x + g.x, baseline = b.y + g.y;
        // The glyph's advance and usual em box, and its ink where that reaches
        // further (a script face's swash, marks stacked on the letter).
        scene::Rect box{left, baseline - kSpiralAscent * g.font_size, left + g.advance,
                        baseline + kSpiralDescent * g.font_size};
        if (const auto ink = kit::glyph_ink(b, g))
            box = {num::min(box.x0, ink->x0), num::min(box.y0, ink->y0), num::max(box.x1, ink->x1),
                   num::max(box.y1, ink->y1)};
        room = num::min(room, num::min(box.x0 - b.x, b.x + b.width - box.x1));
        room = num::min(room, num::min(box.y0 - inset, height - inset - box.y1));
    }
    return std::isfinite(room) ? num::max(room, 0.0) / kSpiralOvershoot : 0;
}

// Spiral: the line bends along one arc, which it reaches as the line's
// first letter comes in: each piece (a letter with its marks, a joined word
// whole) rises or sinks to the arc where it stands across the box and leans
// with the arc's tangent there, while the arc swings the whole line across
// as one; each piece comes in on its own stagger, growing, shown once it is
// nearly full size. Carried across by the arc each by its own amount, or
// onto it each on its own spring, letters slid into their neighbours and
// words ran together. The arc bends no more steeply than kSpiralBend, so a
// letter leaning with it keeps off its neighbours. A letter grows about its
// middle as it comes in and leaves a hole in its word, in a script face as
// wide as the narrow space before the word: the letters drawn, however faint,
// grow no more on a frame than keeps the gap beside every word wider than any
// hole their growth opens inside it (the arc alone keeps them so).
constexpr anim::SpringConfig kSpiralSpring{1, 14, 160, false};
constexpr double kSpiralBend = 0.1, kSpiralShown = 0.6;
constexpr kit::GapRules kSpiralGrowth{.each_word = true};

void spiral_poses(const LineCtx& ctx, const Line& l, std::vector<kit::GlyphPose>& out) {
    const auto& glyphs = l.glyphs;
    out.assign(glyphs.size(), {});
    std::vector<kit::GlyphPose> grown(glyphs.size());  // the growth alone, every letter drawn read
    const double e = kit::exit_fade(ctx, 0.84);
    const double theta0 = kTau * number(ctx, "spinRate") * l.B;
    const double spread = number(ctx, "arcSpread");
    const double centre = l.block.x + l.block.width / 2, span = num::max(l.block.width, 1.0);
    // The arc's radius, no more than the line has room for (pushed further,
    // the letters at its ends would leave the frame) nor than keeps the arc
    // gentle.
    const double gentle = std::abs(spread) > 0 ? kSpiralBend * span / std::abs(spread) : INFINITY;
    const double W = num::min(num::min(number(ctx, "arcRadius"), spiral_room(l, ctx.height)), gentle) *
                     (1 - kit::beat_envelope(ctx, 3) * number(ctx, "beatPulse"));
    const double reach = W * anim::spring(kSpiralSpring, l.F, ctx.fps, 16);
    const double across = reach * std::cos(theta0 - kPi / 2);
    each_glyph(ctx, glyphs, kSpiralSpring, 16, [&](std::size_t i, double s) {
        const double o = kit::glyph_opacity(s - kSpiralShown, kLockedAt - kSpiralShown, e);
        if (!(o > 0)) return;
        const auto& g = glyphs[i];
        const double V = num::clamp((l.block.x + g.x + g.advance / 2 - centre) / span, -0.5, 0.5);
        const double X = theta0 + spread * V - kPi / 2;
        const double lean = std::atan(reach * spread / span * std::cos(X));
        const double k = grow(s, 0.3);
        out[i] = {.dx = across, .dy = reach * std::sin(X), .sx = k, .sy = k, .angle = lean, .opacity = o};
        grown[i] = {.sx = k, .sy = k, .opacity = 1};
    });
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs);
    kit::pose_in_pieces(pieces, out);
    kit::pose_in_pieces(pieces, grown);
    const double kept = kit::ink_apart_share(glyphs, grown, kSpiralGrowth);
    if (!(kept < 1)) return;
    for (auto& p : out) {
        p.sx = 1 + (p.sx - 1) * kept;
        p.sy = 1 + (p.sy - 1) * kept;
    }
}

void draw_spiral(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    std::vector<kit::GlyphPose> poses;
    spiral_poses(ctx, *l, poses);
    kit::draw_posed(scene, l->block, l->glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

// Scramble type: glyph i jumps between hashed offsets every frame, shrunk,
// until it locks into its place (pose i). The rows keep the room the jumps
// take, so that a letter jumping stays off the rows above and below. Its
// pixels shrink with a line set smaller to fit: at the full `chaos` a letter
// of a long line set small would jump more than an em, onto its neighbours.
// Up and down it jumps within its own row's band, a quarter of its size
// either way: two neighbours jumping apart by more than half their size
// would read as two rows laid over each other.
constexpr double kRowBand = 0.24;
// A scrambling letter is read (at half opacity or more) once it has nearly
// locked, from its spring's kScrambleShown on; once read it jumps no further
// than keeps it near its neighbours, so its word keeps together and the
// gaps between words stay open. Before that it jitters wildly, the full
// `chaos`, as a ghost at kScrambleGhost, never the strength of a letter
// read, kept inside the safe area and its row's room.
constexpr double kScrambleShown = 0.6, kScrambleNear = 0.2, kScrambleGhost = 0.35;
void scramble_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double e = kit::exit_fade(ctx, 0.84);
    const double chaos = number(ctx, "chaos") * kit::set_ratio(block.size, kit::line_text_size(ctx), 1);
    const double speed = number(ctx, "speed"), F = ctx.frame_in_line;
    std::optional<kit::FlightRooms> rooms;
    each_glyph(ctx, glyphs, {1, 16, 220, false}, 16, [&](std::size_t i, double s) {
        const bool ghost = s > 0 && s < kScrambleShown;
        const double o = ghost ? num::clamp(kScrambleGhost * num::min(2 * s, 1.0) * (1 - e), 0.0, 1.0)
                               : kit::glyph_opacity(s - kScrambleShown, kLockedAt - kScrambleShown, e);
        if (!(o > 0)) return;
        // New hashed offsets every frame until the glyph locks; seeds use i itself.
        const double j = num::max(1 - s, 0.0), fi = static_cast<double>(i);
        const double k = s < 0 ? 0.4 : s > 1 ? 1 : num::max(0.4 + 0.6 * s, 0.01);
        const double rise = num::min(chaos, kRowBand * k * block.size);
        scene::Point move{chaos * (2 * kit::hash01(0.1 * speed * F + 7.391 * fi) - 1) * j,
                          rise * (2 * kit::hash01(0.13 * speed * F + 3.719 * fi) - 1) * j};
        if (ghost) {
            if (!rooms) rooms.emplace(block, glyphs, kit::safe_area(block.frame_width, block.frame_height));
            move = rooms->fit(i, move, k, 0);
        }
        out[i] = {.dx = move.x, .dy = move.y, .sx = k, .sy = k, .opacity = o};
    });
    // A mark jumps with its letter (a stroke typed after a space with the
    // letter it is drawn on); a joined word jumps whole.
    kit::pose_in_pieces(ctx.line.text, glyphs, out, kit::PieceSet::Stacked);
    kit::keep_gaps(glyphs, out, {.read_near = kScrambleNear});
}

void draw_scramble_type(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = kit::open_kept_line(scene, ctx, kLook, scramble_poses);
    if (!line) return;
    std::vector<kit::GlyphPose> poses;
    kit::kept_poses(ctx, *line, scramble_poses, poses);
    draw_faint_first(scene, line->block, line->glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

// The karaoke ball: it touches down on each beat on the glyph the beat
// counts to, just above that glyph's row, at least its radius above the
// row's ink (marks standing above it), and peaks `bounceHeight` above that
// row's top at mid-beat on its way to the next glyph. It stays over the row
// of the letter it lights (the one it has just left) until the next beat,
// so on a wrapped line it rides above the row being read, and wrapped rows
// are set apart by the room its arc takes above each of them. Its pixels
// shrink with a line set smaller to fit.
struct Ball {
    scene::Point at;
    double radius = 0;
    std::size_t lit = 0;  // the glyph it just left
    double p = 0;         // position within the beat
};

// The ball's measures on a line set at `block`'s size: its lift off the
// rows, its radius, its bounce and the reach of its box (its glow, twice its
// radius, when that is drawn).
struct BallSize {
    double lift = 0, radius = 0, height = 0, reach = 0;
};
BallSize ball_size(const LineCtx& ctx, const kit::LineBlock& block) {
    const double asked = kit::line_text_size(ctx), k = kit::set_ratio(block.size, asked, 1);
    const double radius = number(ctx, "ballRadius") * k;
    return {0.1 * asked * k, radius, number(ctx, "bounceHeight") * k,
            (number(ctx, "glowStd") > 0.5 ? 2 : 1) * std::fabs(radius)};
}

// Where the ball touches down over row `row`: over the first row, its lift
// above the block's top or above the ink, whichever is higher; over a later
// row, above its ink (the top of its line box lies among the descenders of
// the row above).
double ball_rest(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs, std::uint32_t row,
                 const BallSize& b) {
    const auto ink = kit::row_ink(block, glyphs, row);
    const double top = row == 0 || !ink ? kit::row_mid(block, row) - (kit::row_mid(block, 0) - block.y) : ink->y0;
    return num::min(row == 0 ? top - b.lift : top, (ink ? ink->y0 : top) - num::max(b.lift, b.radius));
}

// How far above its rest the ball may rise over row `row`: `bounceHeight`
// less its lift, and over a row below another no further than keeps its box
// clear of that row's ink.
double ball_rise(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs, std::uint32_t row,
                 const BallSize& b) {
    const double rise = b.height - b.lift;
    const auto above = row > 0 ? kit::row_ink(block, glyphs, row - 1) : std::nullopt;
    if (!above) return rise;
    const double room = ball_rest(block, glyphs, row, b) - b.reach - (above->y1 + kit::ink_clearance(block.size));
    return num::min(rise, num::max(room, 0.0));
}

std::optional<Ball> ball_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const std::size_t n = glyphs.size();
    if (n == 0) return std::nullopt;
    // A hop a beat, quicker where the line is long for its slot, so that the
    // ball reaches the last glyph in time; it goes in reading order (from
    // the right of a right-to-left line), then starts over.
    const double fpb = num::max(ctx.frames_per_beat, 1.0f);
    const double step = kit::fitted_stagger(fpb, n, ctx.line_frames, 0);
    const double hops = step > 0 ? ctx.frame_in_line / step : static_cast<double>(n - 1);
    const double p = step > 0 ? std::fmod(ctx.frame_in_line, step) / step : 0;
    const kit::ReadingOrder order(glyphs);
    std::vector<std::size_t> read(n);  // glyph indices in reading order
    for (std::size_t g = 0; g < n; ++g) read[num::min(order[g], n - 1)] = g;
    const std::size_t hop = num::sat<std::size_t>(std::floor(hops)) % n;
    const std::size_t i = read[hop], j = read[hop + 1 == n ? 0 : hop + 1];
    const auto centre_x = [&](std::size_t g) { return block.x + glyphs[g].x + glyphs[g].advance / 2; };
    const BallSize b = ball_size(ctx, block);
    const double rest = ball_rest(block, glyphs, glyphs[i].row, b), rise = ball_rise(block, glyphs, glyphs[i].row, b);
    return Ball{{centre_x(i) + p * (centre_x(j) - centre_x(i)), rest - 4 * p * (1 - p) * rise}, b.radius, i, p};
}

// The ball, with its glow (twice its radius) when that is drawn.
void ball_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
              std::vector<scene::Rect>& out) {
    if (!(line_entrance(ctx) > 0)) return;
    const auto ball = ball_of(ctx, block, glyphs);
    if (!ball) return;
    const double r = ball_size(ctx, block).reach;
    out.push_back({ball->at.x - r, ball->at.y - r, ball->at.x + r, ball->at.y + r});
}

// The ball's look: wrapped rows set further apart until the ball's full arc
// over a row keeps its box clear of the ink of the row above; so far as the
// rows still fit the safe area (a line that fills the frame keeps its rows,
// and the ball bounces lower over them: ball_rise).
kit::LineLook ball_look(const LineCtx& ctx) {
    const auto at = [&](float line_height) {
        kit::LineLook look = kLook;
        look.line_height = line_height;
        return look;
    };
    const auto short_by = [&](const kit::LineBlock& block) {
        const auto glyphs = block.layout.glyphs();
        const BallSize b = ball_size(ctx, block);
        double most = 0;
        for (std::uint32_t row = 1; row < block.layout->lines.size(); ++row)
            most = num::max(most, b.height - b.lift - ball_rise(block, glyphs, row, b));
        return most / block.size;
    };
    return at(kit::rows_set_apart(
        kLook.line_height, [&](float line_height) { return kit::line_block(ctx, at(line_height)); }, short_by,
        kit::safe_area(ctx.width, ctx.height).height()));
}

void draw_bouncing_ball(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, nullptr, ball_box, ball_look);
    if (!l) return;
    const double a = line_entrance(ctx);
    // A line without glyphs has nothing for the ball to stand on: nothing is drawn.
    const auto ball = ball_of(ctx, l->block, l->glyphs);
    if (!(a > 0) || !ball) return;
    const double radius = ball->radius, blur = number(ctx, "glowStd");
    // The glyph the ball just left is lit on the beat and fades as (1 − p)^4.
    const anim::Rgb text = kit::config_rgb(ctx.config, "textColor");
    const anim::Rgb accent = kit::config_rgb(ctx.config, "accentColor");
    const double light = num::clamp(std::pow(1 - ball->p, 4), 0.0, 1.0);
    for (std::size_t k = 0; k < l->glyphs.size(); ++k)
        draw_glyph_at(scene, *l, k,
                      kit::at_opacity(kit::mix_rgb(text, accent, k == ball->lit ? light : 0), num::min(a, 1.0)), 0, 0);
    const scene::Point at = ball->at;
    if (blur > 0.5)
        scene.draw_blurred_rounded_rect(Affine::identity(),
                                        {at.x - 2 * radius, at.y - 2 * radius, at.x + 2 * radius, at.y + 2 * radius},
                                        colour_at(ctx, "accentColor", 0.7 * a), 2 * radius, blur);
    scene.fill(scene::FillRule::NonZero, Affine::identity(), colour_at(ctx, "accentColor", a), std::nullopt,
               scene::Circle{at, radius});
}

namespace {
constexpr TemplateMember kMembers[] = {
    {kRows[0], kMirrorFields, draw_mirror},
    {kRows[1], kStrobeFields, draw_strobe},
    {kRows[2], kRainFields, draw_type_rain},
    {kRows[3], kEchoFields, draw_echo_trail},
    {kRows[4], kKaleidoFields, draw_kaleido},
    {kRows[5], kStretchFields, draw_stretch_press},
    {kRows[6], kFlashFields, draw_invert_flash},
    {kRows[7], kSpiralFields, draw_spiral},
    {kRows[8], kScrambleFields, draw_scramble_type},
    {kRows[9], kBallFields, draw_bouncing_ball},
};
}

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_experimental
