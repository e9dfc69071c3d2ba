#include "component/templates/bounce_drop.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::bounce_drop {

namespace {

constexpr std::string_view kTags[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music"};

constexpr MetaRow kRow{
    "bounce-drop",
    "Bounce Drop",
    "Letters tumble from above and squash-bounce on landing — bright, cartoonish energy.",
    "Kinetic",
    "#fef3c7",
    kTags,
    "BOUNCE!",
};

constexpr FieldRow kFields[] = {
    color_row("textColor", "Text", "#fef3c7"),
    color_row("shadowColor", "Drop shadow", "#7c2d12"),
    color_row("sectionColor", "Section label", "#fcd34d"),
    font_row("archivo"),
    toggle_row("uppercase", "Uppercase", true, "Type"),
    slider_row("fontScale", "Font scale", "Type", 1, 0.5, 1.6, 0.05),
    slider_row("dropHeight", "Drop height", "Motion", 280, 60, 600, 10),
    slider_row("stagger", "Stagger", "Motion", 3, 1, 12, 1),
    slider_row("squash", "Squash", "Motion", 0.35, 0, 0.8, 0.05),
};

constexpr anim::SpringConfig kSectionSpring{1, 18, 140, false};
constexpr anim::SpringConfig kLetterSpring{0.7, 10, 180, false};
constexpr double kLetterFrames = 18;
constexpr double kExitFraction = 0.85;
constexpr kit::PerClass kScale{1.0, 0.72, 0.85};
constexpr double kSectionSize = 46, kSungSize = 130;
constexpr double kShadowDrop = 6;  // pixels below the letter, before its scaling

float sung_size(const LineCtx& ctx) {
    const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
    return static_cast<float>(kSungSize * kit::config_number(ctx.config, "fontScale") * scale);
}

// The line across the whole frame width, centred in the frame.
kit::LineBlock drop_block(const LineCtx& ctx, kit::LineLook look) {
    return kit::frame_wide_block(ctx, look, sung_size(ctx));
}

constexpr kit::LineLook kLook{1.05f, 0};

// Each letter's spring value on the frame of `ctx`, glyph after glyph; a
// glyph falls with its piece (a letter with its marks, a joined word whole),
// on the spring of the piece's first glyph read.
std::vector<double> springs_at(const LineCtx& ctx, std::span<const text::PlacedGlyph> glyphs,
                               const kit::MovingPieces& pieces) {
    const std::size_t count = pieces.lead.size();
    const kit::Stagger stagger = kit::stagger_for(ctx, kit::config_number(ctx.config, "stagger"), glyphs, kLetterFrames);
    std::vector<double> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = kit::glyph_spring(ctx, kLetterSpring, stagger, pieces.lead[i], kLetterFrames);
    return out;
}

// How far a piece widens as it squashes: by at most kWidenIntoGap of the
// narrowest gap between words on each side, so that a whole joined word
// squashed as wide as a letter is never spread over the gaps beside it.
constexpr double kWidenIntoGap = 0.2;

// The widest each glyph's piece squashes to (by its lead): its advance
// grown by kWidenIntoGap of the narrowest word gap on each side; as wide as
// it likes on a line with no two words side by side.
std::vector<double> widest_squash(std::span<const text::PlacedGlyph> glyphs, const kit::MovingPieces& pieces) {
    const std::size_t n = glyphs.size();
    const auto words = kit::word_spans(glyphs);
    bool side_by_side = false;
    for (std::size_t w = 1; w < words.size(); ++w)
        side_by_side = side_by_side || glyphs[words[w - 1].first].row == glyphs[words[w].first].row;
    if (!side_by_side) return std::vector<double>(n, std::numeric_limits<double>::infinity());
    std::vector<double> x0(n, std::numeric_limits<double>::infinity()), x1(n, -std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lead = pieces.lead[i];
        x0[lead] = num::min(x0[lead], glyphs[i].x);
        x1[lead] = num::max(x1[lead], glyphs[i].x + glyphs[i].advance);
    }
    const double room = 2 * kWidenIntoGap * kit::narrowest_word_gap(glyphs);
    std::vector<double> out(n, std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < n; ++i) {
        const double wide = x1[pieces.lead[i]] - x0[pieces.lead[i]];
        if (wide > 0) out[i] = 1 + room / wide;
    }
    return out;
}

// The letters' shadows, then the letters, as they land: each piece squashed
// on its baseline, widest and flattest half-way down, its shadow kShadowDrop
// below it, squashed with it. The fall itself keeps to the letter's row's
// band (FlightRooms), so it takes no room of the layout.
void poses_of(const LineCtx& ctx, std::span<const text::PlacedGlyph> glyphs, const kit::MovingPieces& pieces,
              std::span<const double> springs, std::vector<kit::GlyphPose>& out) {
    const std::size_t n = springs.size();
    out.assign(2 * n, {});
    const double e = 1 - kit::exit_fade(ctx, kExitFraction);
    const double squash = kit::config_number(ctx.config, "squash");
    const std::vector<double> widest = widest_squash(glyphs, pieces);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = springs[i];
        if (s < 0) continue;
        const double p = s > 1 ? 1 : s;
        const double opacity = e * p;
        if (!(opacity > 0)) continue;
        const double q = squash * std::sin(std::numbers::pi * p);
        out[n + i] = {.sx = num::min(1 + 0.6 * q, widest[i]),
                      .sy = 1 - q,
                      .pivot_dx = pieces.pivot[i].x,
                      .pivot_dy = pieces.pivot[i].y,
                      .opacity = num::min(opacity, 1.0)};
        out[i] = out[n + i];
        out[i].dy = (1 - q) * kShadowDrop;
    }
}

void landing_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<kit::GlyphPose>& out) {
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs, kit::PieceSet::Stacked);
    poses_of(ctx, glyphs, pieces, springs_at(ctx, glyphs, pieces), out);
}

// How far each piece is above its place: fallen from `drop` above on its
// spring value, as far as every glyph of it keeps to its row's band (`rooms`).
std::vector<double> piece_falls(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                                const kit::MovingPieces& pieces, std::span<const double> springs, double drop,
                                const kit::FlightRooms& rooms) {
    // y grows downward: a piece rises as little as its most limited glyph.
    std::vector<double> out(glyphs.size(), -std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double s = springs[i];
        if (s < 0 || s > 1) continue;
        const double fall = kit::fit_flight(block, glyphs[i], {0, -drop * (1 - s)}, 1, 0, rooms.of(glyphs[i])).y;
        out[pieces.lead[i]] = num::max(out[pieces.lead[i]], fall);
    }
    for (double& fall : out)
        if (!std::isfinite(fall)) fall = 0;
    return out;
}

// Glyph i in its pose `letter`, `fall` above its place with its piece (led
// by `lead`), in `colour`, moved down by `drop` (its shadow's). A letter
// falling past another (a comma under the arm of the letter before it)
// fades where it passes (`flight`).
void add_letter(kit::LettersInFlight& flight, const kit::LineBlock& block, const text::PlacedGlyph& glyph,
                std::size_t lead, double s, const kit::GlyphPose& letter, double fall, const scene::Color& colour,
                double drop) {
    if (s < 0 || !(letter.opacity > 0)) return;
    const double gx = block.x + glyph.x, gy = block.y + glyph.y;
    const auto transform = kit::scale_about({gx + glyph.advance / 2 + letter.pivot_dx, gy + letter.pivot_dy},
                                            letter.sx, letter.sy, 0, fall);
    flight.add(glyph, lead, transform * scene::Affine::translate(gx, gy + drop), kit::at_opacity(colour, letter.opacity));
}

void draw_bounce_drop(scene::Scene& scene, const LineCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double e = 1 - kit::exit_fade(ctx, kExitFraction);
    if (!(e > 0)) return;

    if (model::is_section(ctx.line.kind)) {
        const double scale = kit::by_class(kit::aspect_class(ctx.width, ctx.height), kScale);
        const double s = anim::spring(kSectionSpring, ctx.frame_in_line, ctx.fps);
        kit::draw_top_label(scene, ctx, static_cast<float>(kSectionSize * scale * kit::config_number(ctx.config, "fontScale")), 1.1f,
                            kit::at_opacity(kit::config_color(ctx.config, "sectionColor"), num::clamp(e * s, 0.0, 1.0)));
        return;
    }
    // The room the landing letters and their shadows take, read from their poses.
    kit::LineLook look = kLook;
    look.reach = kit::motion_reach(ctx, landing_poses, drop_block, kLook);
    const kit::LineBlock block = drop_block(ctx, look);
    const auto glyphs = block.layout.glyphs();
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs, kit::PieceSet::Stacked);
    const std::vector<double> springs = springs_at(ctx, glyphs, pieces);
    std::vector<kit::GlyphPose> poses;
    poses_of(ctx, glyphs, pieces, springs, poses);
    const double drop = kit::config_number(ctx.config, "dropHeight");
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    const scene::Color shadow = kit::config_color(ctx.config, "shadowColor");
    const kit::FlightRooms rooms(block, glyphs, kit::safe_area(ctx.width, ctx.height));
    const std::vector<double> falls = piece_falls(block, glyphs, pieces, springs, drop, rooms);
    // Every shadow beneath every letter: a letter's shadow never lies over
    // the letter before it.
    kit::LettersInFlight flight(block);
    for (const auto& [colour, drop] : {std::pair{shadow, kShadowDrop}, std::pair{text, 0.0}})
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            add_letter(flight, block, glyphs[i], pieces.lead[i], springs[i], poses[glyphs.size() + i],
                       falls[pieces.lead[i]], colour, drop);
    flight.draw(scene);
}

constexpr TemplateMember kMembers[] = {{kRow, kFields, draw_bounce_drop}};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::bounce_drop
