// The particle pack's own habits, shared by its members' files: the clocks
// of a frame, the line laid out once it is known to be drawn, particles
// drawn about the letters, letters revealed in pieces and read once landed.
// The members are drawn in pack_particle_flight.cpp (letters that fly, burst,
// settle, shake, snap or fall into place) and pack_particle_sparks.cpp
// (confetti, dots, flies and rays about letters at rest); pack_particle.cpp
// holds the pack's tables.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_particle {

using scene::Affine;
constexpr double kTau = 2 * std::numbers::pi;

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

Clock clock_of(const LineCtx& ctx, const kit::LineBlock& block);

// The laid-out line and its clocks, once the line is known to be drawn.
struct Line : Clock {
    kit::LineBlock block;
    text::SharedGlyphs glyphs;
    scene::Rect safe;  // the frame's safe area
};

inline double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

constexpr kit::LineLook kUsualLook{1.05f, 0.02f};

// Nothing on a canvas without area; the kit's label (and nothing else) for a
// section line. A member that draws particles about its letters gives where
// they stand (`particles`), and the rows keep the room they take; a member
// whose letters move gives its `motion`, and the rows keep its room too.
std::optional<Line> prepare(scene::Scene& scene, const LineCtx& ctx, kit::DeviceMotion particles = nullptr,
                            kit::LineLook look = kUsualLook, kit::Motion motion = nullptr);

// A pixel setting of the member, shrunk with a line set smaller to fit.
double pixels(const LineCtx& ctx, const Line& l, std::string_view key);

// A count slider truncated toward zero, kept to 0..top.
long count(const LineCtx& ctx, std::string_view key, long top);

// The whole-line entrance of Confetti, Sparkle and Firefly: a = s × (1 − e), not clamped.
struct LineEntrance {
    double a, e;
};

LineEntrance line_entrance(const LineCtx& ctx);

scene::Color colour_at(const LineCtx& ctx, std::string_view key, double opacity);

// Calls draw(i, s_i) for every glyph, s_i its spring `stagger` × i frames
// behind glyph 0, the stagger fitted to the line.
template <class Draw>
void each_glyph(const LineCtx& ctx, std::span<const text::PlacedGlyph> glyphs, const anim::SpringConfig& spring,
                double frames, Draw&& draw) {
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, frames);
    for (std::size_t i = 0; i < glyphs.size(); ++i) draw(i, kit::glyph_spring(ctx, spring, stagger, i, frames));
}

void fill_circle(scene::Scene& scene, scene::Point centre, double radius, const scene::Color& colour);

// White space that ends a wrapped row hangs past the row's end (its left
// end on a row written right to left): no particles gather about it.
bool hangs(std::span<const text::PlacedGlyph> glyphs, std::size_t i);

// Glyph i's particle anchor: the middle of its advance, h × size above the baseline.
scene::Point anchor(const kit::LineBlock& block, const Clock& c, const text::PlacedGlyph& g, double h);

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
void draw_text(scene::Scene& scene, const Line& l, const scene::Color& colour);

// How far a pose carries a glyph from its place, in pixels: the further its
// pen and the end of its advance move.
double carried(const kit::LineBlock& block, const text::PlacedGlyph& g, const kit::GlyphPose& p);

// The share of a swell a piece keeps: a piece wider than `ems` ems swells
// no further at its ends than a letter that wide would, so that a beat's
// swell of a long joined word does not reach into the words beside it.
double swell_share(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs, const kit::Piece& piece,
                   double ems = 1);

double swelled(double scale, double share);

// `poses` moved in the pieces a reader reads (a letter with its marks; a
// joined word whole), each piece posed as its lead is, its swell kept to
// its `swell_share` of `ems`.
void pose_pieces(std::string_view text, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::span<kit::GlyphPose> poses, double ems = 1);

// Every piece read (at kReadOpacity or more) held within `read_reach` of
// its place: its move, turn and shrink shortened by one share, as far as
// it carries its glyphs (`carried`, a swell at its place aside). With
// `gradual`, a piece on its way in is held by as much more as it is
// fainter, so that it settles into that reach as it is seen.
void hold_read_near(std::string_view text, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::span<kit::GlyphPose> poses, bool gradual);

// Letters that fly in from far off are read once they land, in the order
// they set out (reading order): a piece shows no stronger than
// kit::kFlightOpacity on its way, beneath the letters read, and from its
// landing on is held near its place (`hold_read_near`) however far its
// spring still swings it, so that it snaps in.
void read_once_landed(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                      const anim::SpringConfig& spring, double frames, std::span<kit::GlyphPose> poses);

// `poses` (after `pose_pieces`) with every gap between words kept from
// closing as the pieces either side of it swell: each is moved out from the
// gap by as far as its swell carries its end towards it.
void swell_clear_of_gaps(std::string_view text, std::span<const text::PlacedGlyph> glyphs,
                         std::span<kit::GlyphPose> poses);

// `poses` (after `pose_pieces`) with each word gap kept open as
// the gap keeper keeps it by advances, a piece moved whole: by what the glyphs
// it carries were moved.
void keep_pieces_apart(std::string_view text, std::span<const text::PlacedGlyph> glyphs,
                       std::span<kit::GlyphPose> poses);

// `poses` kept readable by the letters' ink as posed, not their advances: a
// mark the shaper set apart from the letter it is drawn on (a stray mark
// after a space) moves with that letter, and on a frame where a swell, a
// splash or a shake would still run two words together (a wide letter's
// ink reaching past its advance, a middle word pushed from both sides) the
// motion's reach is shortened by one factor until every gap stays open.
void keep_ink_read(std::span<const text::PlacedGlyph> glyphs, std::span<kit::GlyphPose> poses);

// `keep_ink_read` with every letter drawn read, however faint, each keeping
// its own opacity: a letter coming in or fading out is seen too.
void keep_ink_seen(std::span<const text::PlacedGlyph> glyphs, std::span<kit::GlyphPose> poses);

// `poses` shown in reading order: no piece (a letter with its marks, a
// joined word) shows stronger than any piece read before it on its row, so
// that a letter flying in from nearer than the one before it waits for it.
void shown_in_reading_order(std::string_view text, std::span<const text::PlacedGlyph> glyphs,
                            std::span<kit::GlyphPose> poses);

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
        Pose q = place(lead, s);
        scene::Point move{q.tx, q.ty};
        if (flight == Flight::KeptToRow) {
            const double share = swell_share(block, glyphs, piece);
            // A piece swells no more than its row's room holds: grown past
            // it, no move keeps it inside, and it would reach past the
            // safe area or onto the next row.
            double most = INFINITY;
            for (std::size_t i = piece.first; i <= piece.last; ++i)
                if (!glyphs[i].space) most = num::min(most, rooms.most_scale(i, q.angle));
            const double swell = num::max(q.sx, q.sy), room = num::max(most, 1.0);
            if (swelled(swell, share) > room) {
                const double kept = (1 + (room - 1) / share) / swell;
                q.sx *= kept, q.sy *= kept;
            }
            // A glyph of a piece swelling about the piece's middle moves
            // out from it besides its own move.
            const double grown = swelled(num::max(q.sx, q.sy), share);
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
void draw_in_flight(scene::Scene& scene, const LineCtx& ctx, const Line& l, std::span<const kit::GlyphPose> poses);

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
inline double grow(double s, double lo) { return s < 0 ? lo : s > 1 ? 1 : lo + (1 - lo) * s; }

inline double seed(std::size_t i) { return static_cast<double>(i + 1); }

// ---- The members' draws ---------------------------------------------------------------

// pack_particle_flight.cpp
void draw_scatter_in(scene::Scene& scene, const LineCtx& ctx);
void draw_explode_out(scene::Scene& scene, const LineCtx& ctx);
void draw_dust_settle(scene::Scene& scene, const LineCtx& ctx);
void draw_disintegrate(scene::Scene& scene, const LineCtx& ctx);
void draw_magnet(scene::Scene& scene, const LineCtx& ctx);
void draw_rain_drop(scene::Scene& scene, const LineCtx& ctx);
// pack_particle_sparks.cpp
void draw_confetti(scene::Scene& scene, const LineCtx& ctx);
void draw_sparkle(scene::Scene& scene, const LineCtx& ctx);
void draw_firefly(scene::Scene& scene, const LineCtx& ctx);
void draw_starburst(scene::Scene& scene, const LineCtx& ctx);

}  // namespace component::templates::pack_particle
