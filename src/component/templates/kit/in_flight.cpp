#include "component/templates/kit/in_flight.h"

#include <cmath>
#include <map>
#include <optional>

#include "component/templates/kit/device_fit.h"
#include "scene/glyph_outlines.h"
#include "text/draw.h"
#include "util/numeric.h"

namespace component::templates::kit {

namespace {

// Letters whose baselines lie this many ems apart are on different rows;
// from kSameRow ems apart on they fade in, so that nothing jumps.
constexpr double kSameRow = 0.3, kOtherRow = 0.5;
// The share of a letter's box on another letter's, past what it had at rest,
// at which it is faded all the way.
constexpr double kFullyCrossed = 0.02;
// A letter is in flight once its ink has moved this many ems from its place
// (a wobble or a sway at its place is not a flight), and fully so from kFlying.
constexpr double kAtPlace = 0.05, kFlying = 0.15;
// Shown: at half opacity or more.
constexpr double kShown = 0.5;

// A glyph's ink box in its own units, y down; none without ink.
std::optional<scene::Rect> own_ink(const text::PlacedGlyph& g) {
    const auto outline = scene::glyph_outline(g.font, text::normalized_coords(g.variation_coords), g.glyph_id);
    if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) return std::nullopt;
    const double k = g.font_size / outline->units_per_em;
    return scene::Rect{outline->bounds.x0 * k, -outline->bounds.y1 * k, outline->bounds.x1 * k,
                       -outline->bounds.y0 * k};
}

double area(const scene::Rect& r) { return num::max(r.x1 - r.x0, 0.0) * num::max(r.y1 - r.y0, 0.0); }

// The share of `a` that lies on `b`.
double share_on(const scene::Rect& a, const scene::Rect& b) {
    const scene::Rect both{num::max(a.x0, b.x0), num::max(a.y0, b.y0), num::min(a.x1, b.x1), num::min(a.y1, b.y1)};
    const double whole = area(a);
    return whole > 0 ? area(both) / whole : 0;
}

// A carrier and its marks as drawn and at rest.
struct Group {
    std::optional<scene::Rect> now, rest;
    scene::Point pen, pen_rest;
    double em = 0;
    double alpha = 0;
    double moved = 0;  // the most a corner of its ink moved from its place, ems
    std::size_t row = 0;
};

void unite(std::optional<scene::Rect>& box, const scene::Rect& r) { box = box ? united(*box, r) : r; }

}  // namespace

void LettersInFlight::add(const text::PlacedGlyph& g, std::size_t carrier, const scene::Affine& transform,
                          const scene::Color& colour) {
    letters_.push_back({&g, carrier, transform, colour});
}

std::vector<double> LettersInFlight::fades() const {
    std::map<std::size_t, Group> groups;
    for (const auto& l : letters_) {
        const auto& g = *l.glyph;
        const auto at = groups.try_emplace(l.carrier);
        Group& group = at.first->second;
        const scene::Affine rest = scene::Affine::translate(block_.x + g.x, block_.y + g.y);
        if (at.second) {
            group.pen = l.transform.apply({0, 0});
            group.pen_rest = rest.apply({0, 0});
            group.em = g.font_size * std::sqrt(std::fabs(l.transform.determinant()));
            group.row = g.row;
        }
        group.alpha = num::max(group.alpha, static_cast<double>(l.colour.a));
        if (const auto ink = own_ink(g)) {
            const scene::Rect now = transformed_box(l.transform, *ink), was = transformed_box(rest, *ink);
            unite(group.now, now);
            unite(group.rest, was);
            const scene::Point corners[] = {{ink->x0, ink->y0}, {ink->x1, ink->y0}, {ink->x0, ink->y1}, {ink->x1, ink->y1}};
            for (const auto& c : corners) {
                const scene::Point a = l.transform.apply(c), b = rest.apply(c);
                group.moved = num::max(group.moved, std::hypot(a.x - b.x, a.y - b.y) / g.font_size);
            }
        }
    }
    std::map<std::size_t, double> fade;
    for (const auto& [ka, a] : groups) {
        const double flying = num::clamp((a.moved - kAtPlace) / (kFlying - kAtPlace), 0.0, 1.0);
        if (!(flying > 0) || !a.now || a.alpha < kShown) continue;
        double f = 0;
        for (const auto& [kb, b] : groups) {
            if (kb == ka || !b.now || b.alpha < kShown) continue;
            const double apart = std::fabs(a.pen.y - b.pen.y) / num::max(num::max(a.em, b.em), 1e-9);
            const double rows = num::clamp((apart - kSameRow) / (kOtherRow - kSameRow), 0.0, 1.0);
            if (!(rows > 0)) continue;
            // Letters of one row may touch at their places (joined scripts,
            // a kerned pair); off it, any touch is a crossing.
            const double crossed =
                share_on(*a.now, *b.now) - (a.row == b.row ? 0.0 : share_on(*a.rest, *b.rest));
            f = num::max(f, flying * rows * num::clamp(crossed / kFullyCrossed, 0.0, 1.0));
        }
        fade[ka] = f;
    }
    std::vector<double> out;
    out.reserve(letters_.size());
    for (const auto& l : letters_) {
        const auto it = fade.find(l.carrier);
        out.push_back(it == fade.end() ? 0 : it->second);
    }
    return out;
}

void LettersInFlight::draw(scene::Scene& scene) const {
    const auto faded = fades();
    for (std::size_t i = 0; i < letters_.size(); ++i) {
        const auto& l = letters_[i];
        scene::Color colour = l.colour;
        if (faded[i] > 0) {
            const double most = 1 - faded[i] * (1 - kCrossingOpacity);
            colour = at_opacity(colour, num::min(static_cast<double>(colour.a), most));
        }
        draw_glyph(scene, *l.glyph, colour, l.transform);
    }
}

}  // namespace component::templates::kit
