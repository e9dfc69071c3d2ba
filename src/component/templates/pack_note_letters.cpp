// Notebook members whose letters move each on their own on a bare page:
// Marker Write, Pencil Jitter and Ink Smudge.
#include <cmath>
#include <span>
#include <vector>

#include "component/templates/kit/front.h"
#include "component/templates/pack_note_steps.h"
#include "util/numeric.h"

namespace component::templates::pack_note {

namespace {

// The line laid out as `lay_out` sets it (line height 1.1, spacing 0.02), each
// glyph drawn in its pose of `motion` in the `textColor` setting.
void draw_plainly_posed(scene::Scene& scene, const LineCtx& ctx, kit::Motion motion) {
    if (!kit::begin_line(scene, ctx)) return;
    const Page p = lay_out(ctx, 1.1f, 0.02f);
    std::vector<kit::GlyphPose> poses;
    motion(ctx, p.block(), p.line.glyphs, poses);
    kit::draw_posed(scene, p.block(), p.line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

}  // namespace

// Marker Write: letters land in reading order, each rising the last `rise`
// pixels into place as it grows from 94 % and fades in. A letter's marks,
// and in a script that joins its letters a whole word, land as one.
void marker_write_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double e = kit::exit_fade(ctx, 0.84);
    const double rise = number(ctx, "rise");
    const anim::SpringConfig spring{1, 14 * number(ctx, "snap") + 8, 220, false};
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, 10);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (!kit::glyph_started(ctx, stagger, i)) continue;
        const double s = kit::glyph_spring(ctx, spring, stagger, i, 10);
        const double k = s <= 1 ? 0.94 + 0.06 * s : 1;
        out[i] = {.dy = still_to_go(s, rise), .sx = k, .sy = k, .opacity = kit::glyph_opacity(s, 0.4, e)};
    }
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
}

void draw_marker_write(scene::Scene& scene, const LineCtx& ctx) { draw_plainly_posed(scene, ctx, marker_write_poses); }

namespace {

// The share of the narrowest word gap by which two neighbouring letters of
// Pencil Jitter may close or part: the gaps inside a word stay narrower than
// those between words however the letters wiggle.
constexpr double kPencilNear = 0.15;

// The share of its wiggle a frame of Pencil Jitter keeps: as much as lets no
// two neighbouring pieces of a row close or part by more than kPencilNear of
// the narrowest gap between words, a turn counted as carrying a letter's ink
// across by its size times the turn (at its top or its foot).
double wiggle_kept(std::span<const text::PlacedGlyph> glyphs, std::span<const kit::GlyphPose> poses) {
    const double room = kPencilNear * kit::narrowest_word_gap(glyphs);
    double most = 0;
    std::size_t prev = glyphs.size();
    for (std::size_t i = 0; i < glyphs.size() && i < poses.size(); ++i) {
        const auto& g = glyphs[i];
        if (g.space || kit::carrier_of(glyphs, i) != i) continue;
        if (prev < glyphs.size() && glyphs[prev].row == g.row) {
            const kit::GlyphPose &a = poses[prev], &b = poses[i];
            // Letters of one piece (a joined word) move as one.
            const bool one_piece = a.dx == b.dx && a.dy == b.dy && a.angle == b.angle;
            if (!one_piece)
                most = num::max(most, std::fabs(b.dx - a.dx) + g.font_size * std::fabs(b.angle) +
                                          glyphs[prev].font_size * std::fabs(a.angle));
        }
        prev = i;
    }
    return most > room ? room / most : 1;
}

}  // namespace

// Pencil Jitter: each letter (with its marks; a whole word in a script that
// joins its letters) is moved and turned a hair, re-seeded `reseed` times a
// beat and held still in between; never so far that a word runs into the
// next or comes apart inside.
void pencil_jitter_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                         std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double o = entrance(ctx, 16, 150, 18) * (1 - kit::exit_fade(ctx, 0.82));
    if (!(o > 0)) return;
    const double jitter = number(ctx, "jitter"), rot = number(ctx, "rot") * kDegree;
    const double b0 = std::floor(kit::beats_in_line(ctx) * num::max(number(ctx, "reseed"), 1.0)) * 7;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double b = b0 + 13.0 * static_cast<double>(i);
        out[i] = {.dx = jitter * (2 * kit::hash01(b) - 1),
                  .dy = jitter * (2 * kit::hash01(b + 1.7) - 1),
                  .angle = rot * (2 * kit::hash01(b + 3.3) - 1),
                  .opacity = num::min(o, 1.0)};
    }
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
    kit::damp(out, wiggle_kept(glyphs, out));
    // The script face's apostrophes leave room inside a word nearly as wide
    // as its space: read by their ink, the gaps between words stay wider.
    // Every letter drawn is kept, however faint: a line fading in or out is
    // still read while it wiggles.
    kit::keep_gaps_drawn(glyphs, out, {.words = true, .ink = kit::kRestlessGaps});
}

void draw_pencil_jitter(scene::Scene& scene, const LineCtx& ctx) { draw_plainly_posed(scene, ctx, pencil_jitter_poses); }

// How far a smearing letter of Ink Smudge moves and stretches past its place,
// as a share of the narrowest gap between words, before it shows fainter
// than a letter read: so that no word runs into the next and no word comes
// apart while it can still be read.
constexpr double kSmudgeNear = 0.1;

// The smear's progress at which a letter's fade (1 − progress) leaves it at
// half strength: up to there it is still read.
constexpr double kReadUntil = 0.5;

// The share of its smear a letter of progress `sm` has moved: while it is
// still read it fades nearly in place, moving no more than `held`; it makes
// up the rest of its smear as it fades from half strength to nothing.
double smear_moved(double sm, double held) {
    return sm <= kReadUntil ? sm / kReadUntil * held : held + (sm - kReadUntil) / (1 - kReadUntil) * (1 - held);
}

// Ink Smudge: the line rises `riseIn` into place; from 0.7 of the line each
// letter fades (later ones later) and smears aside, each its own distance and
// side, stretching as it goes. A letter's marks, and in a script that joins
// its letters a whole word, smear as one. A letter moves at most half
// kSmudgeNear of a word gap while it is read, so the line reads for the
// first half of its fade (a letter that smeared from the start of its fade
// had to show faintly at once, and the line's last 0.3 could not be read).
void ink_smudge_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                      std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double s = entrance(ctx, 18, 150, 16);
    if (s < 0) return;
    const double a = num::min(s / 0.8, 1.0);
    const double c = kit::exit_fade(ctx, 0.7);
    const double dy = still_to_go(s, number(ctx, "riseIn"));
    const double smear = number(ctx, "smear"), stretch = number(ctx, "stretch");
    const double n = num::max(static_cast<double>(glyphs.size()), 1.0);
    // A letter in flight shows whole up to half `near` from its place and at
    // half strength about 1.2 times `near` from it.
    const double near = kSmudgeNear * kit::narrowest_word_gap(glyphs) / 1.2;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double fi = static_cast<double>(i);
        const double sm = num::clamp(c - 0.25 * fi / n, 0.0, 1.0);
        // The furthest a letter reaches at the end of its smear: so far, and
        // half its size grown by the stretch.
        const double full = std::fabs(smear) + std::fabs(stretch) * glyphs[i].font_size / 2;
        const double held = full > 0 ? num::min(kReadUntil, near / 2 / full) : kReadUntil;
        const double m = smear_moved(sm, held);
        const double d = m * (0.4 + 0.6 * kit::hash01(2.1 * fi)) * smear;
        out[i] = {.dx = kit::hash01(5.5 * fi) > 0.4 ? d : -d,
                  .dy = dy,
                  .sx = 1 + m * stretch,
                  .opacity = num::min(num::clamp(a * (1 - sm), 0.0, 1.0), kit::seen_in_flight(m * full, near))};
    }
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
    // Letters still read as they smear keep the gaps between words open by
    // their ink: the script face's apostrophes leave little between the two.
    kit::keep_gaps(glyphs, out, kit::kGapsHeld);
}

void draw_ink_smudge(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = entrance(ctx, 18, 150, 16);
    if (s < 0 || !(num::min(s / 0.8, 1.0) > 0)) return;
    // A line too long to keep the whole smear inside the frame smears less.
    const kit::KeptMotion kept = kit::kept_motion(ctx, ink_smudge_poses, page_block, {1.1f, 0.02f});
    const Page p = lay_out(ctx, 1.1f, 0.02f, 1, kept.reach);
    std::vector<kit::GlyphPose> poses;
    ink_smudge_poses(ctx, p.block(), p.line.glyphs, poses);
    kit::damp(poses, kept.share);
    kit::draw_posed(scene, p.block(), p.line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

}  // namespace component::templates::pack_note
