#include "component/templates/pack_particle_habits.h"

#include "util/fraction.h"

namespace component::templates::pack_particle {

using num::fract;

// Scatter In's letters fly in from hashed directions and spin into place,
// each shown only near its place (kit::faint_in_flight), in reading order,
// and never so near that, seen however faint, it runs two words together.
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
    shown_in_reading_order(ctx.line.text, glyphs, out);
    keep_ink_seen(glyphs, out);
}

void draw_scatter_in(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, kUsualLook, scatter_in_poses);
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
    // Letters fading out still burst and are still read.
    keep_ink_seen(l->glyphs, poses);
    draw_in_flight(scene, ctx, *l, poses);
}

void draw_dust_settle(scene::Scene& scene, const LineCtx& ctx) {
    // The letters settle into their places, each kept to its row's room on the way.
    const auto l = prepare(scene, ctx, {}, {1.1f, 0.01f});
    if (!l) return;
    const double drift = pixels(ctx, *l, "drift"), shimmer = pixels(ctx, *l, "shimmer");
    // The wobble runs at 1.9 and 2.3 radians a frame, not tied to the beat,
    // and dies away with the drift as the letter settles.
    std::vector<kit::GlyphPose> poses;
    revealed_poses(ctx, l->block, l->glyphs, {1, 20, 100, false}, 22, 0.8, 0.84, poses, [&](std::size_t i, double s) {
        const double theta = kTau * kit::hash01(2.91 * seed(i));
        const double fall = num::max(1 - s, 0.0);
        const double k = grow(s, 0.5);
        return Pose{(drift * std::cos(theta) + shimmer * std::sin(1.9 * l->F + 3.3 * seed(i))) * fall,
                    (drift * std::sin(theta) + shimmer * std::cos(2.3 * l->F + 5.7 * seed(i))) * fall, k, k};
    });
    // Letters that settle in are read only once near their places, and a
    // word's letters drifting in never close the gap beside it.
    hold_read_near(ctx.line.text, l->block, l->glyphs, poses, true);
    const double factor = kit::neighbour_factor(l->glyphs, poses);
    if (factor < 1)
        for (kit::GlyphPose& p : poses) p.dx *= factor;
    keep_pieces_apart(ctx.line.text, l->glyphs, poses);
    keep_ink_read(l->glyphs, poses);
    draw_in_flight(scene, ctx, *l, poses);
}

// A fragment's largest radius.
constexpr double kFragment = 3.5;

// Disintegrate's letters shake by their jitter, three times as far on the
// beat; each shakes its own way (with its marks; in a script that joins its
// letters, a word shakes whole), no further than keeps it near its
// neighbours, and the gaps between words are kept open, as they fade out
// too: a faint letter shaken from its neighbours still reads as a gap.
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
    kit::keep_gaps(glyphs, out, kit::kGapsNeighbours);
    keep_ink_seen(glyphs, out);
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

namespace {

// The most a letter flying or falling in `off` ems from its place shows:
// whole near its place, barely (kFarOpacity) on its way
// (kit::seen_in_flight), so that passing the other rows it veils none of
// their letters and is not read.
constexpr double kFarOpacity = 0.05;
double barely_seen_away(double off) { return kit::seen_in_flight(off, kit::kNearPlace, kFarOpacity); }

}  // namespace

constexpr anim::SpringConfig kMagnetSpring{1, 18, 260, false};

// Magnet's letters fly in from far off, barely seen on their way
// (`barely_seen_away`), and snap larger on the beat. A letter flies
// straight down or up into its place (`pullDist` above or below it, by its
// hashed direction's side), so that on its way it never crosses another
// word of its row; the letters show in reading order. A mark flies with the
// letter it sits on.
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
        const double side = std::sin(theta) < 0 ? -1 : 1;
        const double off = pull_dist * pull / num::max(static_cast<double>(block.size), 1.0);
        p = {0, side * pull_dist * pull, k, k, 0, pivot.x, pivot.y, num::min(o, barely_seen_away(off))};
    }
    // A joined word snaps as a letter half an em wide would at its ends.
    pose_pieces(ctx.line.text, block, glyphs, out, 0.5);
    // The beat's snap swells each letter about its own middle: the two
    // letters either side of a gap between words are set apart by what it
    // would close. Then a letter is read only once landed, held near its
    // place: setting words apart never carries a letter read off it.
    keep_pieces_apart(ctx.line.text, glyphs, out);
    read_once_landed(ctx, block, glyphs, kMagnetSpring, 14, out);
    shown_in_reading_order(ctx.line.text, glyphs, out);
    keep_ink_seen(glyphs, out);
}

void draw_magnet(scene::Scene& scene, const LineCtx& ctx) { kit::draw_kept_line(scene, ctx, kUsualLook, magnet_poses); }

constexpr anim::SpringConfig kRainSpring{1, 9, 220, false};
constexpr double kRainFrames = 18;

// Rain Drop's letters fall into place from `dropH` above, barely seen on
// their way (`barely_seen_away`, by how far they have still to fall), shown in
// reading order, and squash on landing. A raindrop does not bounce back
// up: once a letter first reaches its place it stays on its baseline, and
// the rest of its spring's swing only squashes it. A mark falls with the
// letter it sits on, and a joined word falls whole.
void rain_drop_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out) {
    const double e = kit::exit_fade(ctx, 0.84);
    const double drop = clock_of(ctx, block).fitted * number(ctx, "dropH"), squash = number(ctx, "squash");
    const scene::Rect safe = kit::safe_area(ctx.width, ctx.height);
    const double centre_x = block.x + block.width / 2;
    const scene::Rect ink = kit::line_ink(block, glyphs).value_or(scene::Rect{centre_x, 0, centre_x, 0});
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, kRainFrames);
    const double landing = kit::first_landing(kRainSpring, ctx.fps, kRainFrames);
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs);
    out.assign(glyphs.size(), {});
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::size_t lead = pieces.lead[i];
        const double s = kit::glyph_spring(ctx, kRainSpring, stagger, lead, kRainFrames);
        // A glyph is seen once its fall begins, barely, `dropH` above its place.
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
                  .opacity = num::min(o, barely_seen_away(fall / num::max(static_cast<double>(block.size), 1.0)))};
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
    shown_in_reading_order(ctx.line.text, glyphs, out);
    keep_ink_seen(glyphs, out);
}

void draw_rain_drop(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, kUsualLook, rain_drop_poses);
}

}  // namespace component::templates::pack_particle
