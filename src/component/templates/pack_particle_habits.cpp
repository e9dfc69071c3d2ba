/*
 * Lays out a line for one frame, corrects the poses of its letters and draws them. `prepare` comes
 * first: it opens the line and works out the clocks that the pixel settings and particle anchors
 * rest on. The pose passes then edit one span of `GlyphPose` in place, so each works on what the
 * pass before it left: `pose_pieces` gives a joined word a single motion, and the reach, gap and
 * reading-order passes build on that. `draw_in_flight` takes the finished poses last. Nothing is
 * kept between frames; each result is worked out afresh from the `LineCtx` and the layout.
 */
#include "component/templates/pack_particle_habits.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace component::templates::pack_particle {

namespace {

// The narrowest gap between two words of one row, or none on a line with
// no two words on a row.
std::optional<double> word_gap(std::span<const text::PlacedGlyph> glyphs) {
    const auto words = kit::word_spans(glyphs);
    // One pair of neighbouring words on the same row is enough to show that a gap exists; the
    // measuring itself is left to the kit.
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
// With a narrowest gap of 20 pixels the share gives 3, so letters on both sides moving towards
// each other still leave 14 of the 20. The size-based limit wins where it is smaller, so a very
// wide gap does not let letters stray far.
double read_reach(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const auto gap = word_gap(glyphs);
    const double near = kit::kNearPlace / 2 * block.size;
    return gap ? num::min(kReadNear * *gap, near) : near;
}

// A letter flying in on its spring lands once the spring first reaches this.
constexpr double kLanded = 0.9;

}  // namespace

Clock clock_of(const LineCtx& ctx, const kit::LineBlock& block) {
    const float size = kit::line_text_size(ctx);
    const double F = ctx.frame_in_line;
    // The divisor is held to at least 1, so a beat length of zero still gives a finite count of
    // beats.
    return {size, F, kit::beat_position(ctx), F / num::max(ctx.frames_per_beat, 1.0f),
            kit::set_ratio(block.size, size, 1)};
}

std::optional<Line> prepare(scene::Scene& scene, const LineCtx& ctx, kit::DeviceMotion particles,
                            kit::LineLook look, kit::Motion motion) {
    // The reach has to be in `look` before the line is opened, since the opening call takes `look`
    // and lays out the rows with it.
    if (particles) look.reach = kit::device_motion_reach(ctx, particles, kit::line_block, look);
    auto opened = motion ? kit::open_moving_line(scene, ctx, look, motion) : kit::open_line(scene, ctx, look);
    if (!opened) return std::nullopt;
    // The clock is read from the block here because the next statement moves the block out of
    // `opened`.
    const Clock clock = clock_of(ctx, opened->block);
    return Line{clock, std::move(opened->block), std::move(opened->glyphs), kit::safe_area(ctx.width, ctx.height)};
}

// A setting of 10 on a line set at 0.8 of its size gives 8 pixels.
double pixels(const LineCtx& ctx, const Line& l, std::string_view key) { return l.fitted * number(ctx, key); }

// A negative setting gives 0, and one above `top` gives `top`: 75 with a top of 50 gives 50.
long count(const LineCtx& ctx, std::string_view key, long top) {
    return num::clamp(num::sat<long>(number(ctx, key)), 0L, top);
}

// `e` is returned beside `a`, which already holds 1 − e, so that a caller can fade its text by the
// exit a second time.
LineEntrance line_entrance(const LineCtx& ctx) {
    const double e = kit::exit_fade(ctx, kUsualExit);
    return {kit::entrance(ctx) * (1 - e), e};
}

// Only the upper end is capped here, for entrances that run past 1; callers keep the opacity from
// going below zero.
scene::Color colour_at(const LineCtx& ctx, std::string_view key, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, key), num::min(opacity, 1.0));
}

void fill_circle(scene::Scene& scene, scene::Point centre, double radius, const scene::Color& colour) {
    scene.fill(scene::FillRule::NonZero, Affine::identity(), colour, std::nullopt, scene::Circle{centre, radius});
}

bool hangs(std::span<const text::PlacedGlyph> glyphs, std::size_t i) {
    const auto& g = glyphs[i];
    // The end-of-line test stands before the look at the next glyph, and `i == 0` before the look
    // at the previous one, so neither reads outside the span.
    const bool ends_row = i + 1 == glyphs.size() || glyphs[i + 1].row != g.row;
    const bool opens_row = i == 0 || glyphs[i - 1].row != g.row;
    return g.space && (ends_row || opens_row);
}

scene::Point anchor(const kit::LineBlock& block, const Clock& c, const text::PlacedGlyph& g, double h) {
    return {block.x + g.x + g.advance / 2, block.y + g.y - h * c.size};
}

void draw_text(scene::Scene& scene, const Line& l, const scene::Color& colour) {
    kit::draw_block_moved(scene, l.block, colour);
}

double carried(const kit::LineBlock& block, const text::PlacedGlyph& g, const kit::GlyphPose& p) {
    const Affine moved =
        kit::glyph_pivot_transform(block, g, p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx, p.pivot_dy);
    double most = 0;
    // Both ends of the advance are tried because a turn or a scale about a pivot can move one end
    // much further than the other. A plain shift of 3 across and 4 down gives 5 at either end.
    for (const double x : {0.0, g.advance}) {
        const scene::Point at = moved.apply({x, 0});
        most = num::max(most, std::hypot(at.x - (block.x + g.x + x), at.y - (block.y + g.y)));
    }
    return most;
}

// With size 40, `ems` 1 and letters spanning 160, the share is 0.25. A swell to 1.2 then becomes
// 1.05 and moves each end out by 4, just as 1.2 does for a letter 40 wide. Spaces do not count
// towards the width, and a piece of nothing but spaces keeps its full swell.
double swell_share(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs, const kit::Piece& piece,
                   double ems) {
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

// Only growth is scaled; a scale of 1 or less passes through unchanged.
double swelled(double scale, double share) { return scale > 1 ? 1 + (scale - 1) * share : scale; }

void pose_pieces(std::string_view text, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::span<kit::GlyphPose> poses, double ems) {
    kit::pose_in_pieces(text, glyphs, poses);
    for (const kit::Piece& piece : kit::reading_pieces(text, glyphs)) {
        // A piece that `poses` does not cover to its last glyph is left alone, which keeps the
        // loops below inside the span.
        if (piece.last >= poses.size()) continue;
        const double share = swell_share(block, glyphs, piece, ems);
        if (!(share < 1)) continue;
        for (std::size_t i = piece.first; i <= piece.last; ++i) {
            poses[i].sx = swelled(poses[i].sx, share);
            poses[i].sy = swelled(poses[i].sy, share);
        }
    }
}

void hold_read_near(std::string_view text, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::span<kit::GlyphPose> poses, bool gradual) {
    const double reach = read_reach(block, glyphs);
    for (const kit::Piece& piece : kit::reading_pieces(text, glyphs)) {
        if (piece.last >= poses.size()) continue;
        const double o = poses[piece.lead].opacity;
        // Zero opacity has to leave here, because the next step divides by it. Without `gradual`,
        // a piece too faint to be read keeps its full motion.
        if (!(o > 0) || (!gradual && o < kit::kReadOpacity)) continue;
        // At half of `kReadOpacity` a piece may stand twice as far off; at or above `kReadOpacity`
        // it gets the plain reach.
        const double allowed = reach * num::max(kit::kReadOpacity / o, 1.0);
        double off = 0;
        for (std::size_t i = piece.first; i <= piece.last; ++i) {
            if (glyphs[i].space) continue;
            kit::GlyphPose p = poses[i];
            // Growth is taken out of this copy only, so that a swell is not counted as distance
            // travelled; the real pose keeps it.
            p.sx = num::min(p.sx, 1.0), p.sy = num::min(p.sy, 1.0);
            off = num::max(off, carried(block, glyphs[i], p));
        }
        if (!(off > allowed)) continue;
        // Carried 12 where 3 is allowed, the share is 0.25: a `dx` of 12 becomes 3 and a scale of
        // 0.6 becomes 0.9. One share for the whole piece keeps its letters together.
        const double share = allowed / off;
        for (std::size_t i = piece.first; i <= piece.last; ++i) {
            kit::GlyphPose& p = poses[i];
            p.dx *= share, p.dy *= share, p.angle *= share;
            if (p.sx < 1) p.sx = 1 - (1 - p.sx) * share;
            if (p.sy < 1) p.sy = 1 - (1 - p.sy) * share;
        }
    }
}

void read_once_landed(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                      const anim::SpringConfig& spring, double frames, std::span<kit::GlyphPose> poses) {
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, frames);
    // Landing is worked out again from `spring` and `frames`, so both must be the ones the poses
    // were made with. The result counts from the piece's own start, hence the stagger taken off
    // below.
    const double landed = kit::first_reaching(spring, ctx.fps, frames, kLanded);
    for (const kit::Piece& piece : kit::reading_pieces(ctx.line.text, glyphs)) {
        if (piece.last >= poses.size() || !(ctx.frame_in_line - stagger.start(piece.lead) < landed)) continue;
        for (std::size_t i = piece.first; i <= piece.last; ++i)
            poses[i].opacity = num::min(poses[i].opacity, kit::kFlightOpacity);
    }
    // The opacity caps go on first because `hold_read_near` picks the pieces to hold by their
    // opacity.
    hold_read_near(ctx.line.text, block, glyphs, poses, false);
}

void swell_clear_of_gaps(std::string_view text, std::span<const text::PlacedGlyph> glyphs,
                         std::span<kit::GlyphPose> poses) {
    const kit::MovingPieces pieces = kit::find_pieces(text, glyphs);
    const std::size_t n = glyphs.size() < poses.size() ? glyphs.size() : poses.size();
    // Moves add up over the gaps, so a piece that borders two gaps ends with the sum of both
    // pushes.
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
        // If the word ends in a mark, the letter carrying it is measured instead.
        const std::size_t ca = kit::carrier_of(glyphs, a);
        const auto& ga = glyphs[ca];
        const auto& gb = glyphs[b];
        const double pivot_a = ga.x + ga.advance / 2 + pieces.pivot[ca].x;
        const double pivot_b = gb.x + gb.advance / 2 + pieces.pivot[b].x;
        // Growth at an end is the extra scale times the distance from pivot to end: a piece 100
        // wide, pivoting at its middle and scaled 1.1, reaches 5 further. A shrinking piece counts
        // as 0.
        const double grow_a = num::max(poses[ca].sx - 1, 0.0) * (ga.x + ga.advance - pivot_a);
        const double grow_b = num::max(poses[b].sx - 1, 0.0) * (pivot_b - gb.x);
        if (!(poses[ca].opacity > 0) || !(poses[b].opacity > 0)) continue;
        // A word that opens or ends its row is not moved out past the row's
        // end: the word across the gap moves for both.
        const bool a_ends = w == 1 || glyphs[words[w - 2].first].row != ga.row;
        const bool b_ends = w + 1 == words.size() || glyphs[words[w + 1].first].row != gb.row;
        // With just two words on a row, neither may move outward, so the gap is left to the other
        // passes.
        if (a_ends && b_ends) continue;
        if (a_ends) move_piece(pieces.lead[b], grow_a + grow_b);
        else if (b_ends) move_piece(pieces.lead[ca], -(grow_a + grow_b));
        else move_piece(pieces.lead[ca], -grow_a), move_piece(pieces.lead[b], grow_b);
    }
}

void keep_pieces_apart(std::string_view text, std::span<const text::PlacedGlyph> glyphs,
                       std::span<kit::GlyphPose> poses) {
    // `keep_gaps` changes the poses in place, so the copy is what lets each glyph's shift be
    // measured afterwards.
    const std::vector<kit::GlyphPose> before(poses.begin(), poses.end());
    kit::keep_gaps(glyphs, poses, kit::kGapsByAdvance);
    for (const kit::Piece& piece : kit::reading_pieces(text, glyphs)) {
        if (piece.last >= poses.size()) continue;
        double moved = 0;
        // Carried marks are left out of the sum, so a letter's shift is not counted again for its
        // marks. If only the first letter of a piece moved, by −2, the whole piece ends 2 to the
        // left.
        for (std::size_t i = piece.first; i <= piece.last; ++i)
            if (kit::carrier_of(glyphs, i) == i) moved += poses[i].dx - before[i].dx;
        for (std::size_t i = piece.first; i <= piece.last; ++i) poses[i].dx = before[i].dx + moved;
    }
}

void keep_ink_read(std::span<const text::PlacedGlyph> glyphs, std::span<kit::GlyphPose> poses) {
    // Marks join their letters first, so that the gaps are then measured with the marks where they
    // will be drawn.
    kit::pose_with_ink_carriers(glyphs, poses);
    kit::keep_gaps(glyphs, poses, kit::kGapsInkKept);
}

void keep_ink_seen(std::span<const text::PlacedGlyph> glyphs, std::span<kit::GlyphPose> poses) {
    kit::pose_with_ink_carriers(glyphs, poses);
    kit::keep_gaps_drawn(glyphs, poses, kit::kGapsInkKept);
}

void shown_in_reading_order(std::string_view text, std::span<const text::PlacedGlyph> glyphs,
                            std::span<kit::GlyphPose> poses) {
    auto pieces = kit::reading_pieces(text, glyphs);
    std::sort(pieces.begin(), pieces.end(), [](const kit::Piece& a, const kit::Piece& b) { return a.read < b.read; });
    std::map<std::uint32_t, double> so_far;  // by row: the faintest piece read so far
    for (const kit::Piece& p : pieces) {
        // Blank pieces neither take nor lower the cap, so a faint space cannot hide the word after
        // it.
        if (p.blank || p.last >= poses.size()) continue;
        // `emplace` puts in 1 only for a row not met yet; otherwise it returns the cap already
        // there. Opacities of 0.3, 0.9 and 0.2 on one row come out as 0.3, 0.3 and 0.2.
        const double cap = so_far.emplace(glyphs[p.first].row, 1.0).first->second;
        for (std::size_t i = p.first; i <= p.last; ++i) poses[i].opacity = num::min(poses[i].opacity, cap);
        so_far[glyphs[p.first].row] = num::min(cap, poses[p.lead].opacity);
    }
}

void draw_in_flight(scene::Scene& scene, const LineCtx& ctx, const Line& l, std::span<const kit::GlyphPose> poses) {
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    // Letters are gathered first and reach the scene together in `draw`, since fading one where it
    // passes over another needs them all known.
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

}  // namespace component::templates::pack_particle
