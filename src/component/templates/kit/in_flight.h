// Letters drawn in flight, faded where they pass over other letters. A
// letter on its way in that lies on a letter of another row, or on one of
// its own row from more than half an em above or below, is drawn at under
// half its opacity there: the letters it passes stay readable, and rows are
// never seen over each other whatever the path. It is solid again once clear;
// a letter at its place is never faded.
//
//   kit::LettersInFlight flight(block);
//   for (...) flight.add(glyphs[i], kit::carrier_of(glyphs, i), transform, colour);
//   flight.draw(scene);
#pragma once

#include <cstddef>
#include <vector>

#include "component/templates/kit/kit.h"
#include "scene/scene.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// The opacity a crossing letter is drawn at, at most.
inline constexpr double kCrossingOpacity = 0.4;

class LettersInFlight {
public:
    explicit LettersInFlight(const LineBlock& block) : block_(block) {}

    // Glyph `g` of the block drawn by `transform` in `colour`. `carrier` is
    // the glyph it moves with (`carrier_of`): a letter and its marks fade as
    // one. The glyph is kept by reference until `draw`.
    void add(const text::PlacedGlyph& g, std::size_t carrier, const scene::Affine& transform,
             const scene::Color& colour);

    // Draws the glyphs in the order added, each crossing letter faded.
    void draw(scene::Scene& scene) const;

private:
    struct Letter {
        const text::PlacedGlyph* glyph;
        std::size_t carrier;
        scene::Affine transform;
        scene::Color colour;
    };
    // How far each letter is faded, 0 (not) to 1 (down to kCrossingOpacity).
    std::vector<double> fades() const;

    const LineBlock& block_;
    std::vector<Letter> letters_;
};

}  // namespace component::templates::kit
