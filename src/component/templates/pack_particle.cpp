#include "component/templates/pack_particle.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "component/templates/arriving_beneath.h"
#include "component/templates/device_fit.h"
#include "component/templates/device_motion.h"
#include "component/templates/in_flight.h"
#include "component/templates/ink_apart.h"
#include "component/templates/kit.h"
#include "component/templates/motion_reach.h"
#include "component/templates/motion_room.h"
#include "component/templates/moving_pieces.h"
#include "component/templates/neighbours_near.h"
#include "component/templates/posed_in_pieces.h"
#include "component/templates/stacked_pieces.h"
#include "component/templates/words_apart.h"
#include "util/fraction.h"
#include "util/numeric.h"

namespace component::templates::pack_particle {

namespace {

using scene::Affine;
constexpr double kTau = 2 * std::numbers::pi;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kScatterTags[] = {"mood:epic", "mood:mysterious", "energy:high", "format:music"};
constexpr std::string_view kExplodeTags[] = {"mood:aggressive", "mood:euphoric", "energy:high", "format:music",
                                             "topic:party"};
constexpr std::string_view kDustTags[] = {"mood:nostalgic", "mood:dreamy", "energy:low", "format:music",
                                          "topic:nature"};
constexpr std::string_view kConfettiTags[] = {"mood:euphoric", "mood:playful", "energy:high", "format:music",
                                              "topic:party"};
constexpr std::string_view kSparkleTags[] = {"mood:dreamy", "mood:romantic", "energy:low", "format:music",
                                             "topic:love"};
constexpr std::string_view kCrumbleTags[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:music"};
constexpr std::string_view kMagnetTags[] = {"mood:focused", "mood:epic", "energy:high", "format:music",
                                            "topic:tech"};
constexpr std::string_view kFireflyTags[] = {"mood:mysterious", "mood:dreamy", "energy:low", "format:music",
                                             "topic:nature"};
constexpr std::string_view kRainTags[] = {"mood:melancholy", "mood:dreamy", "energy:mid", "format:music",
                                          "topic:water", "topic:nature"};
constexpr std::string_view kStarTags[] = {"mood:euphoric", "mood:epic", "energy:high", "format:music",
                                          "topic:party"};

constexpr std::array<MetaRow, 10> kRows{{
    {"pa-scatter-in", "Scatter In",
     "Letters fly in from deterministic random scattered positions and rotations, snapping into place. Great for "
     "dramatic reveals.",
     "Particle", "#f472b6", kScatterTags, "scatter"},
    {"pa-explode-out", "Explode Out",
     "Letters sit in place, then burst outward with a pop on every beat before snapping back. Electric energy for "
     "drops.",
     "Particle", "#f59e0b", kExplodeTags, "BOOM"},
    {"pa-dust-settle", "Dust Settle",
     "Letters materialise like settling dust \u2014 gentle random micro-offsets that decay into still, with a soft "
     "beat shimmer.",
     "Particle", "#d4a96a", kDustTags, "dust"},
    {"pa-confetti", "Confetti",
     "Bursts of tiny coloured confetti rectangles erupt behind the lyric on every beat, then flutter down. "
     "Party-ready.",
     "Particle", "#ec4899", kConfettiTags, "party"},
    {"pa-sparkle", "Sparkle",
     "Tiny twinkling star-dots flutter around every letter, pulsing brighter on the downbeat. Magical and "
     "delicate.",
     "Particle", "#fde68a", kSparkleTags, "shine"},
    {"pa-disintegrate", "Disintegrate",
     "Letters jitter and shed particle fragments that intensify on every beat, as if the text is crumbling. "
     "Perfect for heavy drops.",
     "Particle", "#ef4444", kCrumbleTags, "break"},
    {"pa-magnet", "Magnet",
     "Letters fly in from far off as if attracted by a magnet, the final snap hardening on the downbeat with a "
     "pulse.",
     "Particle", "#22d3ee", kMagnetTags, "snap"},
    {"pa-firefly", "Firefly",
     "Glowing firefly dots drift and converge on each letter, blinking brighter in sync with the beat. Ethereal "
     "and mysterious.",
     "Particle", "#86efac", kFireflyTags, "glow"},
    {"pa-rain-drop", "Rain Drop",
     "Letters fall like raindrops from above, staggered by position, squash-landing with a satisfying beat "
     "splash.",
     "Particle", "#7dd3fc", kRainTags, "rain"},
    {"pa-starburst", "Starburst",
     "Short radial lines shoot out from each letter on every beat like a starburst, fading instantly. Bold and "
     "kinetic for choruses.",
     "Particle", "#fbbf24", kStarTags, "STAR"},
}};

constexpr FieldRow kScatterOwn[] = {
    slider_row("spread", "Scatter spread", "Motion", 400, 50, 900, 10),
    slider_row("spin", "Entry spin", "Motion", 1.5, 0, 6, 0.25),
    slider_row("stagger", "Reveal stagger", "Motion", 1.8, 0, 5, 0.1),
};
constexpr FieldRow kExplodeOwn[] = {
    slider_row("blastRadius", "Blast radius", "Motion", 60, 10, 200, 5),
    slider_row("sharpness", "Beat sharpness", "Motion", 4, 1, 10, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};
constexpr FieldRow kDustOwn[] = {
    slider_row("drift", "Drift distance", "Motion", 30, 0, 100, 2),
    slider_row("shimmer", "Beat shimmer", "Motion", 4, 0, 20, 1),
    slider_row("stagger", "Reveal stagger", "Motion", 2.5, 0, 6, 0.1),
};
constexpr FieldRow kConfettiOwn[] = {
    slider_row("count", "Confetti count", "Motion", 22, 5, 50, 1),
    slider_row("speed", "Burst speed", "Motion", 1.8, 0.5, 4, 0.1),
    slider_row("size", "Piece size", "Style", 7, 2, 20, 1),
};
constexpr FieldRow kSparkleOwn[] = {
    slider_row("dotCount", "Dots per letter", "Motion", 4, 1, 10, 1),
    slider_row("orbitR", "Orbit radius", "Motion", 18, 5, 60, 1),
    slider_row("dotSize", "Dot size", "Style", 3, 1, 8, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.4, 0, 4, 0.1),
};
constexpr FieldRow kCrumbleOwn[] = {
    slider_row("jitter", "Jitter px", "Motion", 5, 0, 20, 1),
    slider_row("particles", "Particle count", "Motion", 6, 1, 16, 1),
    slider_row("shed", "Shed distance", "Motion", 30, 5, 80, 2),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};
constexpr FieldRow kMagnetOwn[] = {
    slider_row("pullDist", "Pull distance", "Motion", 500, 100, 1200, 20),
    slider_row("snapBoost", "Snap boost", "Motion", 0.12, 0, 0.4, 0.01),
    slider_row("stagger", "Reveal stagger", "Motion", 1.6, 0, 5, 0.1),
};
constexpr FieldRow kFireflyOwn[] = {
    slider_row("flies", "Fireflies per letter", "Motion", 5, 1, 12, 1),
    slider_row("wanderR", "Wander radius", "Motion", 40, 5, 120, 5),
    slider_row("flySize", "Firefly size", "Style", 4, 1, 10, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.5, 0, 4, 0.1),
};
constexpr FieldRow kRainOwn[] = {
    slider_row("dropH", "Drop height", "Motion", 300, 50, 700, 10),
    slider_row("squash", "Splash squash", "Motion", 0.22, 0, 0.5, 0.01),
    slider_row("stagger", "Letter stagger", "Motion", 2, 0, 5, 0.1),
};
constexpr FieldRow kStarOwn[] = {
    slider_row("rays", "Ray count", "Motion", 8, 3, 16, 1),
    slider_row("rayLen", "Ray length", "Motion", 28, 5, 80, 2),
    slider_row("thickness", "Ray thickness", "Style", 2, 0.5, 6, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};

// Each member's settings: the base settings (font, upper case, accent), then its own sliders.
constexpr auto kScatterFields = kit::pack_fields("archivo", true, "#f472b6", kScatterOwn);
constexpr auto kExplodeFields = kit::pack_fields("anton", true, "#f59e0b", kExplodeOwn);
constexpr auto kDustFields = kit::pack_fields("poppins", false, "#d4a96a", kDustOwn);
constexpr auto kConfettiFields = kit::pack_fields("pacifico", false, "#ec4899", kConfettiOwn);
constexpr auto kSparkleFields = kit::pack_fields("montserrat", false, "#fde68a", kSparkleOwn);
constexpr auto kCrumbleFields = kit::pack_fields("bebas", true, "#ef4444", kCrumbleOwn);
constexpr auto kMagnetFields = kit::pack_fields("teko", true, "#22d3ee", kMagnetOwn);
constexpr auto kFireflyFields = kit::pack_fields("montserrat", false, "#86efac", kFireflyOwn);
constexpr auto kRainFields = kit::pack_fields("oswald", true, "#7dd3fc", kRainOwn);
constexpr auto kStarFields = kit::pack_fields("bebas", true, "#fbbf24", kStarOwn);

// ---- Pack habits ----------------------------------------------------------------------

constexpr double kUsualExit = 0.82;
constexpr anim::SpringConfig kRevealSpring{1, 14, 180, false};  // the pack's usual glyph spring, 14 frames
constexpr double kDoubling = 0.5;                               // knee of the usual reveal

// The count sliders' tops: the Parts bound these counts only from below, so
// an unresolved configuration could ask for any number of particles.
constexpr long kMaxConfetti = 50, kMaxDots = 10, kMaxFragments = 16, kMaxFlies = 12, kMaxRays = 16;

// The clocks of a frame, and the size the line was laid out with.
struct Clock {
    float size;     // the text size the line was laid out with
    double F;       // frame_in_line
    double p;       // position within the current beat, 0..1
    double B;       // beats since the line's first frame
    double fitted;  // the share of `size` the line was set at to fit: its motions in pixels shrink with it
};

Clock clock_of(const LineCtx& ctx, const kit::LineBlock& block) {
    const float size = kit::line_text_size(ctx);
    const double F = ctx.frame_in_line;
    return {size, F, kit::beat_position(ctx), F / num::max(ctx.frames_per_beat, 1.0f),
            kit::set_ratio(block.size, size, 1)};
}

// The laid-out line and its clocks, once the line is known to be drawn.
struct Line : Clock {
    kit::LineBlock block;
    text::SharedGlyphs glyphs;
    scene::Rect safe;  // the frame's safe area
};

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

constexpr kit::LineLook kUsualLook{1.05f, 0.02f};

// Nothing on a canvas without area; the kit's label (and nothing else) for a
// section line. A member that draws particles about its letters gives where
// they stand (`particles`), and the rows keep the room they take; a member
// whose letters move gives its `motion`, and the rows keep its room too.
std::optional<Line> prepare(scene::Scene& scene, const LineCtx& ctx, kit::DeviceMotion particles = nullptr,
                            kit::LineLook look = kUsualLook, kit::Motion motion = nullptr) {
    if (particles) look.reach = kit::device_motion_reach(ctx, particles, kit::line_block, look);
    auto opened = motion ? kit::open_moving_line(scene, ctx, look, motion) : kit::open_line(scene, ctx, look);
    if (!opened) return std::nullopt;
    const Clock clock = clock_of(ctx, opened->block);
    return Line{clock, std::move(opened->block), std::move(opened->glyphs), kit::safe_area(ctx.width, ctx.height)};
}

// A pixel setting of the member, shrunk with a line set smaller to fit.
double pixels(const LineCtx& ctx, const Line& l, std::string_view key) { return l.fitted * number(ctx, key); }

// A count slider truncated toward zero, kept to 0..top.
long count(const LineCtx& ctx, std::string_view key, long top) {
    return num::clamp(num::sat<long>(number(ctx, key)), 0L, top);
}

// The whole-line entrance of Confetti, Sparkle and Firefly: a = s × (1 − e), not clamped.
struct LineEntrance {
    double a, e;
};
LineEntrance line_entrance(const LineCtx& ctx) {
    const double e = kit::exit_fade(ctx, kUsualExit);
    return {kit::entrance(ctx) * (1 - e), e};
}

scene::Color colour_at(const LineCtx& ctx, std::string_view key, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, key), num::min(opacity, 1.0));
}

// Calls draw(i, s_i) for every glyph, s_i its spring `stagger` × i frames
// behind glyph 0, the stagger fitted to the line.
template <class Draw>
void each_glyph(const LineCtx& ctx, std::span<const text::PlacedGlyph> glyphs, const anim::SpringConfig& spring,
                double frames, Draw&& draw) {
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, frames);
    for (std::size_t i = 0; i < glyphs.size(); ++i) draw(i, kit::glyph_spring(ctx, spring, stagger, i, frames));
}

void fill_circle(scene::Scene& scene, scene::Point centre, double radius, const scene::Color& colour) {
    scene.fill(scene::FillRule::NonZero, Affine::identity(), colour, std::nullopt, scene::Circle{centre, radius});
}

// White space that ends a wrapped row hangs past the row's end (its left
// end on a row written right to left): no particles gather about it.
bool hangs(std::span<const text::PlacedGlyph> glyphs, std::size_t i) {
    const auto& g = glyphs[i];
    const bool ends_row = i + 1 == glyphs.size() || glyphs[i + 1].row != g.row;
    const bool opens_row = i == 0 || glyphs[i - 1].row != g.row;
    return g.space && (ends_row || opens_row);
}

// Glyph i's particle anchor: the middle of its advance, h × size above the baseline.
scene::Point anchor(const kit::LineBlock& block, const Clock& c, const text::PlacedGlyph& g, double h) {
    return {block.x + g.x + g.advance / 2, block.y + g.y - h * c.size};
}

// A particle drawn about the letters: a filled circle of radius `r`, a
// glow (a blurred square `r` on each side of its centre), or a ray from
// `from` out to its centre, 2r thick with round ends.
struct Particle {
    scene::Point c;
    double r;
    std::string_view colour;  // the setting it is drawn in
    double opacity;
    double blur = 0;  // a glow's
    std::optional<scene::Point> from = std::nullopt;  // a ray's start
};
using Particles = void (*)(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                           std::vector<Particle>& out);

// Where a member's particles stand, as the room they take is read.
template <Particles Make>
void particle_boxes(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<scene::Rect>& out) {
    std::vector<Particle> particles;
    Make(ctx, block, glyphs, particles);
    for (const Particle& q : particles) out.push_back({q.c.x - q.r, q.c.y - q.r, q.c.x + q.r, q.c.y + q.r});
}

template <Particles Make>
void draw_particles(scene::Scene& scene, const LineCtx& ctx, const Line& l) {
    std::vector<Particle> particles;
    Make(ctx, l.block, l.glyphs, particles);
    // Each colour setting read once for the many particles drawn in it.
    std::vector<std::pair<std::string_view, scene::Color>> settings;
    const auto setting = [&](std::string_view key) {
        for (const auto& [k, c] : settings)
            if (k == key) return c;
        return settings.emplace_back(key, kit::config_color(ctx.config, key)).second;
    };
    for (const Particle& q : particles) {
        const scene::Color colour = kit::at_opacity(setting(q.colour), num::min(q.opacity, 1.0));
        if (q.from)
            scene.stroke(scene::Stroke::make(2 * q.r)
                             .with_join(scene::Join::Round)
                             .with_caps(scene::Cap::Round)
                             .with_miter_limit(4),
                         Affine::identity(), colour, std::nullopt, scene::Line{*q.from, q.c});
        else if (q.blur > 0)
            scene.draw_blurred_rounded_rect(Affine::identity(), {q.c.x - q.r, q.c.y - q.r, q.c.x + q.r, q.c.y + q.r},
                                            colour, q.r, q.blur);
        else
            fill_circle(scene, q.c, q.r, colour);
    }
}


// The whole line at its place.
void draw_text(scene::Scene& scene, const Line& l, const scene::Color& colour) {
    kit::draw_block_moved(scene, l.block, colour);
}

// How far a pose carries a glyph from its place, in pixels: the further its
// pen and the end of its advance move.
double carried(const kit::LineBlock& block, const text::PlacedGlyph& g, const kit::GlyphPose& p) {
    const Affine moved =
        kit::glyph_pivot_transform(block, g, p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx, p.pivot_dy);
    double most = 0;
    for (const double x : {0.0, g.advance}) {
        const scene::Point at = moved.apply({x, 0});
        most = num::max(most, std::hypot(at.x - (block.x + g.x + x), at.y - (block.y + g.y)));
    }
    return most;
}

// The share of a swell a piece keeps: a piece wider than `ems` ems swells
// no further at its ends than a letter that wide would, so that a beat's
// swell of a long joined word does not reach into the words beside it.
double swell_share(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs, const kit::Piece& piece,
                   double ems = 1) {
    double x0 = 0, x1 = 0;
    bool inked = false;
    for (std::size_t i = piece.first; i <= piece.last && i < glyphs.size(); ++i) {
        if (glyphs[i].space) continue;
        x0 = inked ? num::min(x0, glyphs[i].x) : glyphs[i].x;
        x1 = inked ? num::max(x1, glyphs[i].x + glyphs[i].advance) : glyphs[i].x + glyphs[i].advance;
        inked = true;
    }
    return inked ? num::min(ems * block.size / num::max(x1 - x0, 1e-9), 1.0) : 1.0;
}
double swelled(double scale, double share) { return scale > 1 ? 1 + (scale - 1) * share : scale; }

// `poses` moved in the pieces a reader reads (a letter with its marks; a
// joined word whole), each piece posed as its lead is, its swell kept to
// its `swell_share` of `ems`.
void pose_pieces(std::string_view text, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::span<kit::GlyphPose> poses, double ems = 1) {
    kit::pose_in_pieces(text, glyphs, poses);
    for (const kit::Piece& piece : kit::reading_pieces(text, glyphs)) {
        if (piece.last >= poses.size()) continue;
        const double share = swell_share(block, glyphs, piece, ems);
        if (!(share < 1)) continue;
        for (std::size_t i = piece.first; i <= piece.last; ++i) {
            poses[i].sx = swelled(poses[i].sx, share);
            poses[i].sy = swelled(poses[i].sy, share);
        }
    }
}

// The narrowest gap between two words of one row, or none on a line with
// no two words on a row.
std::optional<double> word_gap(std::span<const text::PlacedGlyph> glyphs) {
    const auto words = kit::word_spans(glyphs);
    for (std::size_t w = 1; w < words.size(); ++w)
        if (glyphs[words[w - 1].first].row == glyphs[words[w].first].row) return kit::narrowest_word_gap(glyphs);
    return std::nullopt;
}

// How far from its place a letter read may stand: this share of the
// narrowest gap between words, so that two letters either side of a gap
// leave it more than half open and no gap inside a word grows as wide as
// it; on a line with no two words on a row, within a letter's reach at its
// place (kit::kNearPlace).
constexpr double kReadNear = 0.15;
double read_reach(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const auto gap = word_gap(glyphs);
    const double near = kit::kNearPlace / 2 * block.size;
    return gap ? num::min(kReadNear * *gap, near) : near;
}

// Every piece read (at kReadOpacity or more) held within `read_reach` of
// its place: its move, turn and shrink shortened by one share, as far as
// it carries its glyphs (`carried`, a swell at its place aside). With
// `gradual`, a piece on its way in is held by as much more as it is
// fainter, so that it settles into that reach as it is seen.
void hold_read_near(std::string_view text, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::span<kit::GlyphPose> poses, bool gradual) {
    const double reach = read_reach(block, glyphs);
    for (const kit::Piece& piece : kit::reading_pieces(text, glyphs)) {
        if (piece.last >= poses.size()) continue;
        const double o = poses[piece.lead].opacity;
        if (!(o > 0) || (!gradual && o < kit::kReadOpacity)) continue;
        const double allowed = reach * num::max(kit::kReadOpacity / o, 1.0);
        double off = 0;
        for (std::size_t i = piece.first; i <= piece.last; ++i) {
            if (glyphs[i].space) continue;
            kit::GlyphPose p = poses[i];
            p.sx = num::min(p.sx, 1.0), p.sy = num::min(p.sy, 1.0);
            off = num::max(off, carried(block, glyphs[i], p));
        }
        if (!(off > allowed)) continue;
        const double share = allowed / off;
        for (std::size_t i = piece.first; i <= piece.last; ++i) {
            kit::GlyphPose& p = poses[i];
            p.dx *= share, p.dy *= share, p.angle *= share;
            if (p.sx < 1) p.sx = 1 - (1 - p.sx) * share;
            if (p.sy < 1) p.sy = 1 - (1 - p.sy) * share;
        }
    }
}

// A letter flying in on its spring lands once the spring first reaches this.
constexpr double kLanded = 0.9;

// Letters that fly in from far off are read once they land, in the order
// they set out (reading order): a piece shows no stronger than
// kit::kFlightOpacity on its way, beneath the letters read, and from its
// landing on is held near its place (`hold_read_near`) however far its
// spring still swings it, so that it snaps in.
void read_once_landed(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                      const anim::SpringConfig& spring, double frames, std::span<kit::GlyphPose> poses) {
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, frames);
    const double landed = kit::first_reaching(spring, ctx.fps, frames, kLanded);
    for (const kit::Piece& piece : kit::reading_pieces(ctx.line.text, glyphs)) {
        if (piece.last >= poses.size() || !(ctx.frame_in_line - stagger.start(piece.lead) < landed)) continue;
        for (std::size_t i = piece.first; i <= piece.last; ++i)
            poses[i].opacity = num::min(poses[i].opacity, kit::kFlightOpacity);
    }
    hold_read_near(ctx.line.text, block, glyphs, poses, false);
}

// `poses` (after `pose_pieces`) with every gap between words kept from
// closing as the pieces either side of it swell: each is moved out from the
// gap by as far as its swell carries its end towards it.
void swell_clear_of_gaps(std::string_view text, std::span<const text::PlacedGlyph> glyphs,
                         std::span<kit::GlyphPose> poses) {
    const kit::MovingPieces pieces = kit::moving_pieces(text, glyphs);
    const std::size_t n = glyphs.size() < poses.size() ? glyphs.size() : poses.size();
    const auto move_piece = [&](std::size_t lead, double by) {
        for (std::size_t i = 0; i < n; ++i)
            if (pieces.lead[i] == lead) poses[i].dx += by;
    };
    const auto words = kit::word_spans(glyphs.first(n));
    for (std::size_t w = 1; w < words.size(); ++w) {
        std::size_t a = words[w - 1].last;
        while (a > words[w - 1].first && glyphs[a].space) --a;
        const std::size_t b = words[w].first;
        if (b >= n || glyphs[a].space || glyphs[b].space || glyphs[a].row != glyphs[b].row) continue;
        const std::size_t ca = kit::carrier_of(glyphs, a);
        const auto& ga = glyphs[ca];
        const auto& gb = glyphs[b];
        const double pivot_a = ga.x + ga.advance / 2 + pieces.pivot[ca].x;
        const double pivot_b = gb.x + gb.advance / 2 + pieces.pivot[b].x;
        const double grow_a = num::max(poses[ca].sx - 1, 0.0) * (ga.x + ga.advance - pivot_a);
        const double grow_b = num::max(poses[b].sx - 1, 0.0) * (pivot_b - gb.x);
        if (!(poses[ca].opacity > 0) || !(poses[b].opacity > 0)) continue;
        // A word that opens or ends its row is not moved out past the row's
        // end: the word across the gap moves for both.
        const bool a_ends = w == 1 || glyphs[words[w - 2].first].row != ga.row;
        const bool b_ends = w + 1 == words.size() || glyphs[words[w + 1].first].row != gb.row;
        if (a_ends && b_ends) continue;
        if (a_ends) move_piece(pieces.lead[b], grow_a + grow_b);
        else if (b_ends) move_piece(pieces.lead[ca], -(grow_a + grow_b));
        else move_piece(pieces.lead[ca], -grow_a), move_piece(pieces.lead[b], grow_b);
    }
}

// `poses` (after `pose_pieces`) with each word gap kept open as
// kit::keep_words_apart keeps it, a piece moved whole: by what the glyphs
// it carries were moved.
void keep_pieces_apart(std::string_view text, std::span<const text::PlacedGlyph> glyphs,
                       std::span<kit::GlyphPose> poses) {
    const std::vector<kit::GlyphPose> before(poses.begin(), poses.end());
    kit::keep_words_apart(glyphs, poses);
    for (const kit::Piece& piece : kit::reading_pieces(text, glyphs)) {
        if (piece.last >= poses.size()) continue;
        double moved = 0;
        for (std::size_t i = piece.first; i <= piece.last; ++i)
            if (kit::carrier_of(glyphs, i) == i) moved += poses[i].dx - before[i].dx;
        for (std::size_t i = piece.first; i <= piece.last; ++i) poses[i].dx = before[i].dx + moved;
    }
}

// `poses` kept readable by the letters' ink as posed, not their advances: a
// mark the shaper set apart from the letter it is drawn on (a stray mark
// after a space) moves with that letter, and on a frame where a swell, a
// splash or a shake would still run two words together (a wide letter's
// ink reaching past its advance, a middle word pushed from both sides) the
// motion's reach is shortened by one factor until every gap stays open.
void keep_ink_read(std::span<const text::PlacedGlyph> glyphs, std::span<kit::GlyphPose> poses) {
    kit::pose_with_ink_carriers(glyphs, poses);
    kit::keep_ink_apart(glyphs, poses, kit::kInkGapKept);
}

// The usual per-glyph member: a glyph revealed by doubling under the exit and
// drawn with the offsets `place` gives for (i, s_i). A mark takes the motion
// of the letter it sits on. A letter flying in from far off keeps to its
// row's room, or shows only near its place (kit::faint_in_flight).
struct Pose {
    double tx = 0, ty = 0, sx = 1, sy = 1, angle = 0;
};
enum class Flight { KeptToRow, ShownNear };
template <class Place>
void revealed_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    const anim::SpringConfig& spring, double frames, double knee, double exit_fraction,
                    std::vector<kit::GlyphPose>& out, Place&& place, Flight flight = Flight::KeptToRow) {
    const double e = kit::exit_fade(ctx, exit_fraction);
    std::vector<double> springs(glyphs.size());
    each_glyph(ctx, glyphs, spring, frames, [&](std::size_t i, double s) { springs[i] = s; });
    const kit::FlightRooms rooms(block, glyphs, kit::safe_area(ctx.width, ctx.height));
    out.assign(glyphs.size(), {});
    // Each piece posed as its lead; kept to its row's room, by the
    // shortest move that keeps every glyph of it there.
    for (const kit::Piece& piece : kit::reading_pieces(ctx.line.text, glyphs)) {
        const std::size_t lead = piece.lead;
        const double s = springs[lead];
        const double o = kit::glyph_opacity(s, knee, e);
        if (!(o > 0)) continue;
        const Pose q = place(lead, s);
        scene::Point move{q.tx, q.ty};
        if (flight == Flight::KeptToRow) {
            // A glyph of a piece swelling about the piece's middle moves
            // out from it besides its own move.
            const double grown = swelled(num::max(q.sx, q.sy), swell_share(block, glyphs, piece));
            const auto fit = [&](std::size_t i) {
                const auto& g = glyphs[i];
                const double out = (grown - 1) * (g.x + g.advance / 2 - piece.pivot.x);
                const scene::Point at = rooms.fit(i, {q.tx + out, q.ty}, grown, q.angle);
                return scene::Point{at.x - out, at.y};
            };
            move = fit(lead);
            for (std::size_t i = piece.first; i <= piece.last; ++i) {
                if (glyphs[i].space || i == lead) continue;
                const scene::Point fitted = fit(i);
                if (std::hypot(fitted.x, fitted.y) < std::hypot(move.x, move.y)) move = fitted;
            }
        }
        out[lead] = {move.x, move.y, q.sx, q.sy, q.angle, 0, 0, o};
    }
    pose_pieces(ctx.line.text, block, glyphs, out);
}

// The glyphs in their poses, each letter fading where it passes over another.
void draw_in_flight(scene::Scene& scene, const LineCtx& ctx, const Line& l, std::span<const kit::GlyphPose> poses) {
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    kit::LettersInFlight flight(l.block);
    for (std::size_t i = 0; i < l.glyphs.size() && i < poses.size(); ++i) {
        const kit::GlyphPose& p = poses[i];
        if (!(p.opacity > 0)) continue;
        flight.add(l.glyphs[i], kit::carrier_of(l.glyphs, i),
                   kit::glyph_pivot_transform(l.block, l.glyphs[i], p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx,
                                              p.pivot_dy),
                   kit::at_opacity(text, p.opacity));
    }
    flight.draw(scene);
}

template <class Place>
void draw_revealed(scene::Scene& scene, const LineCtx& ctx, const Line& l, const anim::SpringConfig& spring,
                   double frames, double knee, double exit_fraction, Place&& place, bool settle = false) {
    std::vector<kit::GlyphPose> poses;
    revealed_poses(ctx, l.block, l.glyphs, spring, frames, knee, exit_fraction, poses, place);
    // Letters that settle in are read only once near their places.
    if (settle) hold_read_near(ctx.line.text, l.block, l.glyphs, poses, true);
    draw_in_flight(scene, ctx, l, poses);
}

// 0 → lo, 1 and beyond → 1, linear between: a glyph's scale as it arrives.
double grow(double s, double lo) { return s < 0 ? lo : s > 1 ? 1 : lo + (1 - lo) * s; }

double seed(std::size_t i) { return static_cast<double>(i + 1); }

using num::fract;

}  // namespace

// ---- Members ---------------------------------------------------------------------------

// Scatter In's letters fly in from hashed directions and spin into place,
// each shown only near its place (kit::faint_in_flight).
void scatter_in_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                      std::vector<kit::GlyphPose>& out) {
    const double spread = clock_of(ctx, block).fitted * number(ctx, "spread"), spin = number(ctx, "spin");
    revealed_poses(ctx, block, glyphs, kRevealSpring, 14, kDoubling, kUsualExit, out, [&](std::size_t i, double s) {
        const double theta = kTau * kit::hash01(3.71 * seed(i));
        const double d = spread * (0.4 + 0.6 * kit::hash01(7.13 * seed(i)));
        const double r = 2 * kit::hash01(5.3 * seed(i)) - 1;
        const double k = s < 0 ? 0.2 : s > 1 ? 1 : 0.2 + 0.8 * s;
        return Pose{std::cos(theta) * d * (1 - s), std::sin(theta) * d * (1 - s), k, k, r * (1 - s) * spin * kTau};
    }, Flight::ShownNear);
    read_once_landed(ctx, block, glyphs, kRevealSpring, 14, out);
    kit::faint_in_flight(out, block.size);
}

void draw_scatter_in(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_beneath(scene, ctx, kUsualLook, scatter_in_poses);
}

void draw_explode_out(scene::Scene& scene, const LineCtx& ctx) {
    // A letter bursts no further than its row's room: on a line that fills
    // the frame the rows keep no room for the burst, and it is drawn in.
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double env = kit::beat_envelope(ctx, number(ctx, "sharpness"));
    const double blast = pixels(ctx, *l, "blastRadius");
    const double centre_x = l->block.x + l->block.width / 2, centre_y = l->block.y + l->block.height / 2;
    const auto burst = [&](std::size_t i, double s) {
        // Outward: away from the line's middle, a little either way, so that
        // no two letters burst into each other. The rows' middles and a
        // letter's height above its baseline stand in for its own middle.
        const auto& g = l->glyphs[i];
        const double away = std::atan2(l->block.y + g.y - 0.35 * l->size * l->fitted - centre_y,
                                       l->block.x + g.x + g.advance / 2 - centre_x);
        const double theta = away + kTau / 9 * (kit::hash01(4.13 * seed(i)) - 0.5);
        const double R = blast * env * s;
        const double k = num::max(1 + 0.15 * env * s, 0.01);
        return Pose{std::cos(theta) * R, std::sin(theta) * R, k, k};
    };
    // Neighbours burst apart no further than keeps the line readable (no gap
    // opens inside a word as wide as the gaps between words): the bursts,
    // each piece fitted to its row's room, then their moves across
    // shortened by one factor, and every gap between words kept open.
    std::vector<kit::GlyphPose> poses;
    revealed_poses(ctx, l->block, l->glyphs, kRevealSpring, 14, kDoubling, kUsualExit, poses, burst);
    const double factor = kit::neighbour_factor(l->glyphs, poses);
    if (factor < 1)
        for (kit::GlyphPose& p : poses) p.dx *= factor;
    swell_clear_of_gaps(ctx.line.text, l->glyphs, poses);
    keep_pieces_apart(ctx.line.text, l->glyphs, poses);
    keep_ink_read(l->glyphs, poses);
    draw_in_flight(scene, ctx, *l, poses);
}

void draw_dust_settle(scene::Scene& scene, const LineCtx& ctx) {
    // The letters settle into their places, each kept to its row's room on the way.
    const auto l = prepare(scene, ctx, {}, {1.1f, 0.01f});
    if (!l) return;
    const double drift = pixels(ctx, *l, "drift"), shimmer = pixels(ctx, *l, "shimmer");
    // The wobble runs at 1.9 and 2.3 radians a frame, not tied to the beat,
    // and dies away with the drift as the letter settles.
    draw_revealed(scene, ctx, *l, {1, 20, 100, false}, 22, 0.8, 0.84, [&](std::size_t i, double s) {
        const double theta = kTau * kit::hash01(2.91 * seed(i));
        const double fall = num::max(1 - s, 0.0);
        const double k = grow(s, 0.5);
        return Pose{(drift * std::cos(theta) + shimmer * std::sin(1.9 * l->F + 3.3 * seed(i))) * fall,
                    (drift * std::sin(theta) + shimmer * std::cos(2.3 * l->F + 5.7 * seed(i))) * fall, k, k};
    }, true);
}

void draw_confetti(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const LineEntrance entrance = line_entrance(ctx);
    const double a = entrance.a;
    if (!(a > 0)) return;
    // One burst per period: the pieces fly out from the frame centre while
    // the whole burst rises by 0.3 × height. They keep their opacity for the
    // first half of the burst and fade over the second: faded any sooner,
    // they would be gone while still behind the lyric.
    const double q = kit::period_phase(ctx, number(ctx, "speed"));
    const double A = a * num::min(2 * (1 - q), 1.0);
    if (A > 0) {
        const double W = ctx.width, H = ctx.height, size = number(ctx, "size");
        // The burst reaches 0.6 × height across and 0.9 × height up at its
        // widest: it is drawn in to keep every piece inside the safe area.
        const double kx = num::clamp((l->safe.width() - std::fabs(size)) / 2 / (0.6 * H), 0.0, 1.0);
        const double ky = num::clamp((l->safe.height() - 0.4 * std::fabs(size)) / 2 / (0.9 * H), 0.0, 1.0);
        const long n = count(ctx, "count", kMaxConfetti);
        for (long j = 0; j < n; ++j) {
            const double sj = static_cast<double>(j + 1);
            const double theta = kTau * kit::hash01(6.28 * sj);
            const double r = 0.6 * H * (0.3 + 0.7 * kit::hash01(3.7 * sj));
            const scene::Point c{W / 2 + kx * q * r * std::cos(theta),
                                 H / 2 + ky * (q * r * std::sin(theta) - 0.3 * H * q)};
            scene.fill(scene::FillRule::NonZero, Affine::identity(),
                       colour_at(ctx, j % 2 == 0 ? "accentColor" : "textColor", A), std::nullopt,
                       scene::Rect::from_center(c, size, 0.4 * size));
        }
    }
    draw_text(scene, *l, colour_at(ctx, "textColor", a));
}

// Sparkle's dots circle half an em above each letter's baseline, 0.6 as far
// up and down as across, twinkling.
void sparkle_dots(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<Particle>& out) {
    const double a = line_entrance(ctx).a;
    if (!(a > 0)) return;
    const Clock c = clock_of(ctx, block);
    const double env = kit::beat_envelope(ctx, 3);
    const double rho = c.fitted * number(ctx, "dotSize") * (0.7 + 0.3 * env);
    const double orbit = c.fitted * number(ctx, "orbitR");
    const long dots = count(ctx, "dotCount", kMaxDots);
    each_glyph(ctx, glyphs, kRevealSpring, 14, [&](std::size_t i, double s) {
        if (!(s > 0) || hangs(glyphs, i)) return;
        const scene::Point Q = anchor(block, c, glyphs[i], 0.5);
        for (long j = 0; j < dots; ++j) {
            const double n = static_cast<double>(31 * static_cast<long>(i) + j + 1);
            const double theta0 = kTau * kit::hash01(5.1 * n);
            const double w = 0.4 + 0.6 * kit::hash01(2.7 * n);
            const double phi = theta0 + kTau * w * c.B;
            const double rr = s * orbit * (0.6 + 0.4 * kit::hash01(3.3 * n));
            const double twinkle = std::sin(1.3 * theta0 + 2 * kTau * w * c.B);
            const double o = num::clamp(s * a * (0.6 + 0.4 * env) * (0.6 + 0.4 * twinkle) * (j % 2 ? 0.7 : 1.0),
                                        0.0, 1.0);
            out.push_back({{Q.x + rr * std::cos(phi), Q.y + 0.6 * rr * std::sin(phi)}, rho,
                           j % 2 ? "textColor" : "accentColor", o});
        }
    });
}

void draw_sparkle(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, particle_boxes<sparkle_dots>);
    if (!l) return;
    const LineEntrance entrance = line_entrance(ctx);
    const double a = entrance.a, e = entrance.e;
    if (!(a > 0)) return;
    draw_particles<sparkle_dots>(scene, ctx, *l);
    // a already holds 1 − e: the text fades out faster than its dots.
    draw_text(scene, *l, colour_at(ctx, "textColor", num::clamp(a * (1 - e), 0.0, 1.0)));
}

// A fragment's largest radius.
constexpr double kFragment = 3.5;

// Disintegrate's letters shake by their jitter, three times as far on the
// beat; each shakes its own way (with its marks; in a script that joins its
// letters, a word shakes whole), no further than keeps it near its
// neighbours, and the gaps between words are kept open.
void disintegrate_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<kit::GlyphPose>& out) {
    const double e = kit::exit_fade(ctx, kUsualExit);
    const double J = kit::set_ratio(block.size, kit::line_text_size(ctx), 1) * number(ctx, "jitter") *
                     (1 + 2 * kit::beat_envelope(ctx, 4));
    const double F = ctx.frame_in_line;
    out.assign(glyphs.size(), {});
    each_glyph(ctx, glyphs, kRevealSpring, 14, [&](std::size_t i, double s) {
        const double o = kit::glyph_opacity(s, kDoubling, e);
        if (!(o > 0)) return;
        const double fi = static_cast<double>(i);
        out[i] = {.dx = J * std::sin(2.3 * F + 11.7 * fi), .dy = J * std::cos(3.1 * F + 8.3 * fi), .opacity = o};
    });
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
    kit::keep_neighbours_near(glyphs, out);
    kit::keep_words_apart(glyphs, out);
    keep_ink_read(glyphs, out);
}

// Disintegrate's fragments, shed from a point on each letter: each is reborn
// once per beat at its own phase and flies `shed` out as it fades.
void fragments_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<Particle>& out) {
    const Clock c = clock_of(ctx, block);
    const double e = kit::exit_fade(ctx, kUsualExit);
    const double env = kit::beat_envelope(ctx, 4);
    const double shed = c.fitted * number(ctx, "shed");
    const long fragments = count(ctx, "particles", kMaxFragments);
    each_glyph(ctx, glyphs, kRevealSpring, 14, [&](std::size_t i, double s) {
        const double o = kit::glyph_opacity(s, kDoubling, e);
        if (!(o > 0)) return;
        const scene::Point Q = anchor(block, c, glyphs[i], 0.3);
        for (long k = 0; k < (hangs(glyphs, i) ? 0 : fragments); ++k) {
            const double n = static_cast<double>(17 * static_cast<long>(i) + k + 1);
            const double life = fract(c.p + kit::hash01(2.3 * n));
            const double A = o * (0.4 + 0.6 * env) * (1 - life) * (1 - life);
            if (!(A > 0)) continue;
            const double theta = kTau * kit::hash01(5.9 * n);
            const double d = shed * life * (0.5 + 0.5 * env);
            out.push_back({{Q.x + d * std::cos(theta), Q.y + d * std::sin(theta)},
                           (kFragment - 2) + 2 * kit::hash01(1.7 * n), "accentColor", A});
        }
    });
}

void draw_disintegrate(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, particle_boxes<fragments_of>, kUsualLook, disintegrate_poses);
    if (!l) return;
    // Every letter's fragments first: shed from one letter they fly over its
    // neighbours, and crumble out from under the letters rather than hide them.
    draw_particles<fragments_of>(scene, ctx, *l);
    std::vector<kit::GlyphPose> poses;
    disintegrate_poses(ctx, l->block, l->glyphs, poses);
    kit::draw_posed(scene, l->block, l->glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

constexpr anim::SpringConfig kMagnetSpring{1, 18, 260, false};

// Magnet's letters fly in from far off, seen faintly on their way
// (kit::seen_in_flight) and beneath the letters read, and snap larger on the
// beat. A mark flies with the letter it sits on.
void magnet_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<kit::GlyphPose>& out) {
    const double e = kit::exit_fade(ctx, kUsualExit), env = kit::beat_envelope(ctx, 6);
    const double pull_dist = clock_of(ctx, block).fitted * number(ctx, "pullDist"), boost = number(ctx, "snapBoost");
    std::vector<double> springs(glyphs.size());
    each_glyph(ctx, glyphs, kMagnetSpring, 14, [&](std::size_t i, double s) { springs[i] = s; });
    out.assign(glyphs.size(), {});
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t base = kit::carrier_of(glyphs, i);
        const double s = springs[base];
        const double o = kit::glyph_opacity(s, 0.4, e);
        if (!(o > 0)) continue;
        const double theta = kTau * kit::hash01(3.17 * seed(base));
        const double pull = num::max(1 - s, 0.0);
        const double k = num::max(1 + boost * env * s, 0.01);
        const scene::Point pivot = kit::carrier_pivot(glyphs[base], glyphs[i]);
        kit::GlyphPose& p = out[i];
        p = {pull_dist * std::cos(theta) * pull, pull_dist * std::sin(theta) * pull, k, k, 0, pivot.x, pivot.y, o};
    }
    // A joined word snaps as a letter half an em wide would at its ends.
    pose_pieces(ctx.line.text, block, glyphs, out, 0.5);
    // The beat's snap swells each letter about its own middle: the two
    // letters either side of a gap between words are set apart by what it
    // would close. Then a letter is read only once landed, held near its
    // place: setting words apart never carries a letter read off it.
    keep_pieces_apart(ctx.line.text, glyphs, out);
    read_once_landed(ctx, block, glyphs, kMagnetSpring, 14, out);
}

void draw_magnet(scene::Scene& scene, const LineCtx& ctx) { kit::draw_kept_beneath(scene, ctx, kUsualLook, magnet_poses); }

// Firefly's flies wander about a point on each letter, closing in as it
// arrives, each glowing three sizes wide and blinking with the beat.
void fireflies(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
               std::vector<Particle>& out) {
    const double a = line_entrance(ctx).a;
    if (!(a > 0)) return;
    const Clock c = clock_of(ctx, block);
    const double env = kit::beat_envelope(ctx, 3);
    const double fly = c.fitted * number(ctx, "flySize");
    const double rho = fly * (0.8 + 0.2 * env);
    const double wander = c.fitted * number(ctx, "wanderR");
    const long flies = count(ctx, "flies", kMaxFlies);
    each_glyph(ctx, glyphs, {1, 14, 160, false}, 16, [&](std::size_t i, double s) {
        if (!(s > 0.01) || hangs(glyphs, i)) return;
        const scene::Point Q = anchor(block, c, glyphs[i], 0.4);
        const double W = wander * (1 - 0.7 * s);
        for (long j = 0; j < flies; ++j) {
            const double n = static_cast<double>(19 * static_cast<long>(i) + j + 1);
            const double w = 0.3 + 0.4 * kit::hash01(2.1 * n);
            const double phi = kTau * kit::hash01(7.3 * n) + kTau * w * c.B;
            const double rr = W * (0.6 + 0.4 * kit::hash01(4.4 * n));
            const scene::Point P{Q.x + rr * std::cos(phi), Q.y + 0.8 * rr * std::sin(phi)};
            const double blink = std::sin(kTau * kit::hash01(3.1 * n) + 1.5 * kTau * w * c.B);
            const double level = 0.4 + 0.6 * std::pow(0.5 + 0.5 * blink, 2);
            const double A = s * a * (0.5 + 0.5 * env) * level;
            out.push_back({P, 3 * fly, "accentColor", num::clamp(0.25 * A, 0.0, 1.0), 2 * fly});
            out.push_back({P, rho, j % 3 == 0 ? "accentColor" : "textColor",
                           num::clamp(j % 3 == 0 ? A : 0.6 * A, 0.0, 1.0)});
        }
    });
}

void draw_firefly(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, particle_boxes<fireflies>);
    if (!l) return;
    const LineEntrance entrance = line_entrance(ctx);
    const double a = entrance.a, e = entrance.e;
    if (!(a > 0)) return;
    draw_particles<fireflies>(scene, ctx, *l);
    // a already holds 1 − e: the text fades out faster than its flies.
    draw_text(scene, *l, colour_at(ctx, "textColor", num::clamp(a * (1 - e), 0.0, 1.0)));
}

constexpr anim::SpringConfig kRainSpring{1, 9, 220, false};
constexpr double kRainFrames = 18;

// Rain Drop's letters fall into place from `dropH` above, seen faintly on
// their way (kit::seen_in_flight, by how far they have still to fall) and
// beneath the letters read, and squash on landing. A raindrop does not
// bounce back up: once a letter first reaches its place it stays on its
// baseline, and the rest of its spring's swing only squashes it. A mark
// falls with the letter it sits on, and a joined word falls whole.
void rain_drop_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out) {
    const double e = kit::exit_fade(ctx, 0.84);
    const double drop = clock_of(ctx, block).fitted * number(ctx, "dropH"), squash = number(ctx, "squash");
    const scene::Rect safe = kit::safe_area(ctx.width, ctx.height);
    const double centre_x = block.x + block.width / 2;
    const scene::Rect ink = kit::line_ink(block, glyphs).value_or(scene::Rect{centre_x, 0, centre_x, 0});
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, kRainFrames);
    const double landing = kit::first_landing(kRainSpring, ctx.fps, kRainFrames);
    const kit::MovingPieces pieces = kit::moving_pieces(ctx.line.text, glyphs);
    out.assign(glyphs.size(), {});
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t lead = pieces.lead[i];
        const double s = kit::glyph_spring(ctx, kRainSpring, stagger, lead, kRainFrames);
        // A glyph is seen once its fall begins, from a third of its opacity
        // `dropH` above its place.
        if (!(s > 0)) continue;
        const double v = s < -0.1 ? 0 : s > 0.2 ? 1 : (s + 0.1) / (0.2 + 0.1);
        const double o = num::clamp((1 - e) * v, 0.0, 1.0);
        if (!(o > 0)) continue;
        const bool landed = !(ctx.frame_in_line - stagger.start(lead) < landing);
        const double fall = landed ? 0 : drop * num::max(1 - s, 0.0);
        const double Y = squash * num::max(s - 1, 0.0);  // only the overshoot squashes
        const double sx = kit::fit_scale(ink.x0, ink.x1, centre_x, safe.x0 + kit::kEdgeHair,
                                         safe.x1 - kit::kEdgeHair, 1 + 2.5 * Y);
        const auto& g = glyphs[i];
        // y grows downward: the glyph starts `dropH` above its place and
        // falls into it. Its piece squashes about its own middle, moved out
        // from the frame's vertical centre line as far as squashing about
        // that line would.
        const double middle = block.x + g.x + g.advance / 2 + pieces.pivot[i].x;
        out[i] = {.dx = (sx - 1) * (middle - centre_x),
                  .dy = -fall,
                  .sx = sx,
                  .sy = num::max(1 - Y, 0.05),
                  .pivot_dx = pieces.pivot[i].x,
                  .pivot_dy = pieces.pivot[i].y,
                  .opacity = num::min(o, kit::seen_in_flight(fall / num::max(static_cast<double>(block.size), 1.0), kit::kNearPlace))};
    }
    // Letters landing one after another spread from the centre line each by
    // their own squash: the spread is held near the neighbours', so that a
    // letter landing never jumps onto the next or away from its word. A
    // line landing all at once spreads whole.
    const double factor = kit::neighbour_factor(glyphs, out);
    for (kit::GlyphPose& p : out) p.dx *= factor;
    // A letter widening on its splash at the end of a word is set apart
    // from the next word by what it would close.
    keep_pieces_apart(ctx.line.text, glyphs, out);
    keep_ink_read(glyphs, out);
}

void draw_rain_drop(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_beneath(scene, ctx, kUsualLook, rain_drop_poses);
}

// The rays start this share of the text size out from their letter.
constexpr double kRayStart = 0.15;

// Starburst's rays shoot out from a point on each letter on the beat, each
// with a round end as wide as it is thick, only in the first 40 % of a beat.
void starburst_rays(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<Particle>& out) {
    const Clock c = clock_of(ctx, block);
    const double e = kit::exit_fade(ctx, kUsualExit);
    const double env = kit::beat_envelope(ctx, 5);
    const double R = env * num::clamp(1 - c.p / 0.4, 0.0, 1.0);
    const double thickness = c.fitted * number(ctx, "thickness"), ray_len = c.fitted * number(ctx, "rayLen");
    const double inner = kRayStart * c.size * c.fitted;
    const long rays = count(ctx, "rays", kMaxRays);
    each_glyph(ctx, glyphs, kRevealSpring, 14, [&](std::size_t i, double s) {
        const double o = kit::glyph_opacity(s, kDoubling, e);
        if (!(o > 0)) return;
        const double A = R * o * s;
        if (!(A > 0) || hangs(glyphs, i)) return;
        const scene::Point Q = anchor(block, c, glyphs[i], 0.4);
        const double L = inner + env * ray_len * s;
        for (long k = 0; k < rays; ++k) {
            const double phi = kTau * static_cast<double>(k) / static_cast<double>(rays) +
                               0.3 * kit::hash01(1.3 * static_cast<double>(100 * static_cast<long>(i) + k));
            const double cs = std::cos(phi), sn = std::sin(phi);
            const scene::Point end{Q.x + L * cs, Q.y + L * sn};
            out.push_back({end, thickness / 2, k % 2 == 0 ? "accentColor" : "textColor", k % 2 == 0 ? A : 0.8 * A, 0,
                           scene::Point{Q.x + inner * cs, Q.y + inner * sn}});
            out.push_back({end, thickness, "accentColor", 0.9 * A});
        }
    });
}

void draw_starburst(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, particle_boxes<starburst_rays>);
    if (!l) return;
    draw_particles<starburst_rays>(scene, ctx, *l);
    const double env = kit::beat_envelope(ctx, 5);
    draw_revealed(scene, ctx, *l, kRevealSpring, 14, kDoubling, kUsualExit, [&](std::size_t, double s) {
        const double k = num::max(1 + 0.05 * env * s, 0.01);
        return Pose{0, 0, k, k};
    });
}

namespace {
constexpr TemplateMember kMembers[] = {
    {kRows[0], kScatterFields, draw_scatter_in},
    {kRows[1], kExplodeFields, draw_explode_out},
    {kRows[2], kDustFields, draw_dust_settle},
    {kRows[3], kConfettiFields, draw_confetti},
    {kRows[4], kSparkleFields, draw_sparkle},
    {kRows[5], kCrumbleFields, draw_disintegrate},
    {kRows[6], kMagnetFields, draw_magnet},
    {kRows[7], kFireflyFields, draw_firefly},
    {kRows[8], kRainFields, draw_rain_drop},
    {kRows[9], kStarFields, draw_starburst},
};
}

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_particle
