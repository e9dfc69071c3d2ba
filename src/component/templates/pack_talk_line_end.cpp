// Talk members whose marks stand after the line's end, where its last row is
// read to: Reaction Pulse's heart or star and Read Receipt's two ticks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "component/templates/kit/front.h"
#include "component/templates/pack_talk_steps.h"
#include "util/numeric.h"

namespace component::templates::pack_talk {

namespace {

constexpr double kPi = std::numbers::pi;

// A heart's (or star's) width as a share of its size.
constexpr double kHeartWidth = 1.1;

// The anchor at the end of the line: the last letter's advance end and
// baseline, or further out where the last row's ink reaches past it (a
// vowel sign or a swash), so that what stands there keeps off the letters.
// The end is where the last row is read to: its right, or its left on a row
// read from the right; `ahead` is the side (+1 right, −1 left) a mark after
// the line stands on. White space the lyric ends with is passed over: it
// would set the anchor apart from the words, and the room kept for it would
// break the line sooner.
struct LineEnd {
    scene::Point at;
    double ahead = 1;
};
LineEnd line_end(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const std::uint32_t row = glyphs.back().row;
    const auto ink = kit::row_ink(block, glyphs, row);
    if (!kit::ReadingPath(glyphs).leftwards(row)) {
        const auto letter = std::find_if(glyphs.rbegin(), glyphs.rend(), [](const auto& g) { return !g.space; });
        const auto& g = letter == glyphs.rend() ? glyphs.back() : *letter;
        return {{kit::right_of_ink(block.x + g.x + g.advance, ink, 0), block.y + g.y}, 1};
    }
    // The row's leftmost letter, its glyphs listed left to right.
    std::size_t first = glyphs.size() - 1;
    while (first > 0 && glyphs[first - 1].row == row) --first;
    std::size_t at = first;
    while (at + 1 < glyphs.size() && glyphs[at].space) ++at;
    const auto& g = glyphs[at];
    const double left = block.x + g.x;
    return {{ink ? num::min(left, ink->x0) : left, block.y + g.y}, -1};
}

// A check mark at (x, y) of size z whose drawn length follows progress p: a
// short leg down, then a long leg up, each its own straight stroke.
void draw_tick(scene::Scene& scene, const scene::Color& colour, double x, double y, double z, double p, double w) {
    p = num::clamp(p, 0.0, 1.0);
    if (!(p > 0)) return;
    const scene::Point a{x - z, y - 0.25 * z}, b{x - 0.5 * z, y + 0.15 * z}, c{x + 0.4 * z, y - 0.65 * z};
    const auto towards = [](scene::Point from, scene::Point to, double t) {
        return scene::Point{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    };
    if (p <= 0.5) {
        kit::stroke_shape(scene, scene::Line{a, towards(a, b, num::min(2 * p, 1.0))}, w, colour);
        return;
    }
    kit::stroke_shape(scene, scene::Line{a, b}, w, colour);
    kit::stroke_shape(scene, scene::Line{b, towards(b, c, num::clamp(2 * (p - 0.5), 0.0, 1.0))}, w, colour);
}

// A closed five-pointed star about (cx, cy), its first point straight up;
// each radius at least 0.01.
scene::Path star_path(double cx, double cy, double outer, double inner) {
    outer = num::max(outer, 0.01);
    inner = num::max(inner, 0.01);
    scene::Path path;
    for (int k = 0; k < 10; ++k) {
        const double angle = (-90.0 + k * 36.0) * kPi / 180;
        const double radius = k % 2 == 0 ? outer : inner;
        const scene::Point p{cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
        if (k == 0)
            path.move_to(p);
        else
            path.line_to(p);
    }
    path.close();
    return path;
}

// A heart of size s with its bottom tip at (x, y + 0.55 s).
scene::Path heart_path(double x, double y, double s) {
    s = num::max(s, 0.01);
    scene::Path path;
    path.move_to(x, y + 0.55 * s)
        .curve_to(x - 0.55 * s, y + 0.05 * s, x - 0.55 * s, y - 0.55 * s, x, y - 0.05 * s)
        .curve_to(x + 0.55 * s, y - 0.55 * s, x + 0.55 * s, y + 0.05 * s, x, y + 0.55 * s)
        .close();
    return path;
}

}  // namespace

constexpr Look kReactionLook{1, 0.02f, 1.05f, set_at<100>};

// The reaction on a frame: its middle, its size and how far it has popped in.
struct Reaction {
    double x = 0, y = 0, size = 0, q = 0;
    bool star = false;
    // Its box: a heart's curves keep within 0.55 of its size about its
    // middle, a star's points within its size.
    scene::Rect box() const {
        const double r = (star ? 1.0 : 0.55) * std::fabs(size);
        return {x - r, y - r, x + r, y + r};
    }
};

// The reaction on the frame of `at`, once it pops in between 0.4 and 0.9 of
// the first beat: raised at the last row's end, its left edge clear of the
// last letter at its widest on the beat, and lowered where the row above
// hangs into it.
std::optional<Reaction> reaction_at(const LineCtx& at, const kit::LineBlock& block,
                                    std::span<const text::PlacedGlyph> glyphs) {
    const double B = beat(at), F = at.frame_in_line;
    if (F <= 0.4 * B || glyphs.empty()) return std::nullopt;
    double q = 1;
    if (F <= 0.9 * B) {
        if (0.5 * B < kEpsilon) return std::nullopt;
        q = (F - 0.4 * B) / (0.5 * B);
        if (!(q > 0)) return std::nullopt;
    }
    const double widest = (1 + num::max(number(at, "pop"), 0.0)) * num::max(number(at, "reactSize"), 0.0);
    const double k = pad_scale(at, block, kReactionLook);
    const LineEnd end = line_end(block, glyphs);
    const double half = kHeartWidth / 2 * widest * k;
    const double ax = end.at.x + end.ahead * half;
    const double ay = kit::below_ink(end.at.y - 0.55 * row_height_of(block), half,
                                     kit::ink_across(block, glyphs, {ax - half, ax + half}), 0);
    const double size = (1 + number(at, "pop") * kit::beat_envelope(at, 3)) * q * number(at, "reactSize") * k;
    return Reaction{ax, ay, size, q, kit::config_text(at.config, "shape") == "star"};
}

// Where the reaction stands, for the room the layout keeps.
void reaction_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<scene::Rect>& out) {
    if (const auto r = reaction_at(at, block, glyphs)) out.push_back(r->box());
}

void draw_reaction_pulse(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double o = kit::entrance(ctx) * (1 - kit::exit_fade(ctx, 0.82));  // not clamped
    if (!(o > 0)) return;
    const Chat c = lay_out(ctx, kReactionLook, reaction_box);
    kit::draw_block_moved(scene, c.block(), paint(ctx, "textColor", num::min(o, 1.0)));
    const auto r = reaction_at(ctx, c.block(), c.glyphs());
    if (!r) return;
    const scene::Color accent = paint(ctx, "accentColor", num::clamp(o * r->q, 0.0, 1.0));
    if (r->star)
        kit::fill_shape(scene, star_path(r->x, r->y, r->size, 0.45 * r->size), accent);
    else
        kit::fill_shape(scene, heart_path(r->x, r->y, r->size), accent);
}

constexpr Look kReceiptLook{0.95, 0.02f, 1.05f, set_at<95>};

// The two ticks after the last row's end: where each stands, its size and
// stroke width.
struct Ticks {
    scene::Point first, second;
    double size = 0, width = 0;
};
Ticks ticks_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const LineEnd end = line_end(block, glyphs);
    const double k = pad_scale(ctx, block, kReceiptLook);
    const double size = number(ctx, "tickSize") * k, width = number(ctx, "tickWidth") * k;
    // The pair reaches from 0.4 to 2.5 sizes past the end; after a row read
    // from the right it stands as far to the left, its ticks drawn as ever.
    const double shift = end.ahead > 0 ? 0 : -2.9 * size;
    return {{end.at.x + 1.4 * size + shift, end.at.y}, {end.at.x + 2.1 * size + shift, end.at.y}, size, width};
}

// Both ticks drawn whole (draw_tick's corners), half a stroke wider, for
// the room the layout keeps.
void ticks_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
               std::vector<scene::Rect>& out) {
    if (glyphs.empty()) return;
    const Ticks t = ticks_of(at, block, glyphs);
    const double z = std::fabs(t.size), w = std::fabs(t.width) / 2;
    out.push_back({t.first.x - z - w, t.first.y - 0.65 * z - w, t.second.x + 0.4 * z + w, t.second.y + 0.15 * z + w});
}

void draw_read_receipt(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double o = kit::entrance(ctx) * (1 - kit::exit_fade(ctx, 0.82));  // not clamped
    if (!(o > 0)) return;
    const Chat c = lay_out(ctx, kReceiptLook, ticks_box);
    kit::draw_block_moved(scene, c.block(), paint(ctx, "textColor", num::min(o, 1.0)));
    const double B = beat(ctx), F = ctx.frame_in_line, t0 = 0.6 * B;
    if (c.glyphs().empty() || F <= t0) return;
    const double D = num::max(B * number(ctx, "drawBeats"), 1.0);
    double p = 1;
    if (F <= t0 + D) {
        p = (F - t0) / D;
        if (!(p > 0)) return;
    }
    // Drawn in the text colour; once drawn they flash to the accent on each beat.
    const double flash = p < 1 ? 0 : num::min(kit::beat_envelope(ctx, 2), 1.0);
    const scene::Color colour =
        kit::mix_rgb(kit::config_rgb(ctx.config, "textColor"), kit::config_rgb(ctx.config, "accentColor"), flash,
                     kit::MixPrecision::Double)
            .with_alpha(kit::quantize_opacity(num::min(o, 1.0)));
    const Ticks t = ticks_of(ctx, c.block(), c.glyphs());
    draw_tick(scene, colour, t.first.x, t.first.y, t.size, p, t.width);
    draw_tick(scene, colour, t.second.x, t.second.y, t.size, num::max(p - 0.2, 0.0) / 0.8, t.width);
}

}  // namespace component::templates::pack_talk
