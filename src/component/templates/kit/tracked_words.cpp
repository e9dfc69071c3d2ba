#include "component/templates/kit/tracked_words.h"

#include <cstddef>
#include <vector>

#include "component/templates/kit/moving_pieces.h"
#include "component/templates/kit/stacked_pieces.h"

namespace component::templates::kit {

float spacing_laid_out(std::string_view text, float spacing) { return joins_letters(text) ? 0.0f : spacing; }

namespace {

void move_by_steps(std::string_view text, std::span<const text::PlacedGlyph> glyphs, double spacing,
                   std::span<GlyphPose> poses) {
    const std::size_t n = glyphs.size() < poses.size() ? glyphs.size() : poses.size();
    const std::vector<double> steps = tracking_steps(text, glyphs.first(n));
    for (std::size_t i = 0; i < n && i < steps.size(); ++i) poses[i].dx += spacing * steps[i];
}

}  // namespace

void track_joined_words(std::string_view text, std::span<const text::PlacedGlyph> glyphs, double spacing,
                        std::span<GlyphPose> poses) {
    if (joins_letters(text)) move_by_steps(text, glyphs, spacing, poses);
}

void track_from_rest(std::string_view text, std::span<const text::PlacedGlyph> glyphs, double spacing, double rest,
                     double set, std::span<GlyphPose> poses) {
    move_by_steps(text, glyphs, set * (spacing - spacing_laid_out(text, static_cast<float>(rest))), poses);
    // A mark typed after a space lies on the letter beside it, not on the
    // space it is shaped with: it keeps to that letter.
    pose_with_ink_carriers(glyphs, poses);
}

}  // namespace component::templates::kit
