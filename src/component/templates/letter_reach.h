// Which letters of a line can reach the frame. A long line holds far more
// letters than a frame shows; a template that animates letter by letter asks
// this before working out a letter's motion, so the cost of a frame follows
// what shows rather than the length of the text.
//
//   const kit::LetterReach reach(block, ctx.width, ctx.height, {.dy = 70, .max_scale = 1.2, .turns = true});
//   for (std::size_t i = 0; i < glyphs.size(); ++i) {
//       if (!reach.reaches(glyphs[i])) continue;
//       ... the letter's motion, then kit::draw_glyph_pivot ...
//   }
//
// A letter is skipped only when no motion within the stated bounds can bring
// its ink near the frame, by the same measure the frame's recording uses to
// drop glyphs that fall outside it: what is recorded for every letter that
// can show is unchanged. A template whose motion has no bound keeps every
// letter (it does not ask).
#pragma once

#include <cstdint>
#include <optional>

#include "scene/scene.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

struct LineBlock;

// A spring released from rest at 0 towards 1 (anim::spring, any damping of
// 0 or more) stays within [0, 2]: the most an overshoot can carry it.
inline constexpr double kSpringPeak = 2;

// The bounds of a letter's motion on this frame: it is scaled (each axis by
// a factor within [min_scale, max_scale]) and, when `turns`, turned by any
// angle about its pivot, then moved by at most dx and dy. The pivot is the
// middle of its advance on the baseline moved by (pivot_dx, pivot_dy), as
// for draw_glyph_pivot; `reaches_about` takes a frame point instead.
struct LetterMotion {
    double dx = 0;
    double dy = 0;
    double min_scale = 1;
    double max_scale = 1;
    bool turns = false;
    double pivot_dx = 0;
    double pivot_dy = 0;
};

class LetterReach {
public:
    // For the letters of `block` on a width × height frame.
    LetterReach(const LineBlock& block, std::uint32_t width, std::uint32_t height, const LetterMotion& motion);

    // Whether `glyph` (a glyph of the block) can touch the frame. True when
    // that cannot be told (an unreadable font, numbers that are not finite).
    bool reaches(const text::PlacedGlyph& glyph) const;
    // The same with the letter pivoting about the frame point `pivot`.
    bool reaches_about(const text::PlacedGlyph& glyph, scene::Point pivot) const;

private:
    // The glyph's ink box in frame pixels at rest, as the recording bounds it.
    scene::Rect ink_box(const text::PlacedGlyph& glyph) const;

    double x_, y_;        // the block's place in the frame
    scene::Rect frame_;  // the frame, widened by the recording's margin
    LetterMotion motion_;
    bool keep_all_;
    // The last font's ink box in ems (y up), looked up once per font.
    mutable std::uint64_t font_id_ = 0;
    mutable bool font_known_ = false;
    mutable std::optional<scene::Rect> font_ink_;
};

// The frame's box, for drawing that passes over the glyphs that cannot
// reach it: none for a frame without area (its size is not known) and while
// every letter is kept.
std::optional<scene::Rect> reach_box(std::uint32_t width, std::uint32_t height);

// While alive, every LetterReach on this thread says that every letter
// reaches the frame and reach_box gives none: the whole line is animated and
// drawn, as without skipping. Tests compare the two recordings.
class KeepEveryLetter {
public:
    KeepEveryLetter();
    ~KeepEveryLetter();
    KeepEveryLetter(const KeepEveryLetter&) = delete;
    KeepEveryLetter& operator=(const KeepEveryLetter&) = delete;

private:
    bool previous_;
};

}  // namespace component::templates::kit
