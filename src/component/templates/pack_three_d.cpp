#include "component/templates/pack_three_d.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string_view>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_three_d {

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kFlipTags[] = {"mood:focused", "mood:playful", "energy:mid", "format:music"};
constexpr std::string_view kExtrudeTags[] = {"mood:epic", "mood:playful", "energy:high", "format:music",
                                             "topic:street"};
constexpr std::string_view kPerspectiveTags[] = {"mood:epic", "mood:euphoric", "energy:high", "format:music"};
constexpr std::string_view kTumbleTags[] = {"mood:aggressive", "mood:playful", "energy:high", "format:music"};
constexpr std::string_view kShadowTags[] = {"mood:epic", "mood:gritty", "energy:mid", "format:music",
                                            "topic:street"};
constexpr std::string_view kCardTags[] = {"mood:focused", "mood:elegant", "energy:mid", "format:music"};
constexpr std::string_view kParallaxTags[] = {"mood:dreamy", "mood:mysterious", "energy:mid", "format:music"};
constexpr std::string_view kTunnelTags[] = {"mood:euphoric", "mood:epic", "energy:high", "format:music",
                                            "topic:space"};
constexpr std::string_view kFoldTags[] = {"mood:elegant", "mood:focused", "energy:mid", "format:music"};
constexpr std::string_view kIsoTags[] = {"mood:playful", "mood:focused", "energy:mid", "format:music",
                                         "topic:tech"};

constexpr std::array<MetaRow, 10> kRows{{
    {"d3-flip-y", "3D Flip Y",
     "Letters flip into view around a vertical axis on the beat — faking a Y-axis 3D rotation with a shrinking sx. "
     "Crisp and rhythmic.",
     "Faux-3D", "#38bdf8", kFlipTags, "FLIP"},
    {"d3-extrude", "3D Extrude",
     "Stacked offset copies of the text build a solid 3D extrusion; the light direction pulses with the beat. Bold "
     "block-letter energy.",
     "Faux-3D", "#fde047", kExtrudeTags, "DEPTH"},
    {"d3-perspective-in", "Perspective In",
     "Text rushes from a distant vanishing point toward the viewer, carrying a soft drop-shadow that shrinks as it "
     "arrives. Cinematic.",
     "Faux-3D", "#fb923c", kPerspectiveTags, "ZOOM"},
    {"d3-tumble", "3D Tumble",
     "Letters roll in like cube faces — rotating while squashing on one axis — staggered, landing hard on the "
     "beat. Punchy.",
     "Faux-3D", "#c084fc", kTumbleTags, "ROLL"},
    {"d3-long-shadow", "Long Shadow",
     "A bold 45° long drop shadow radiates from each letter; shadow length surges on the beat downstroke. "
     "Flat-design 3D illusion.",
     "Faux-3D", "#f97316", kShadowTags, "SHADOW"},
    {"d3-card-flip", "Card Flip",
     "The full lyric line flips like a physical card on every downbeat, momentarily collapsing to a thin sliver "
     "before opening into the new phrase.",
     "Faux-3D", "#4ade80", kCardTags, "FLIP"},
    {"d3-depth-parallax", "Depth Parallax",
     "A foreground and several depth copies sway at independent rates on the beat, convincing your eye that the "
     "text has physical layers.",
     "Faux-3D", "#818cf8", kParallaxTags, "DEPTH"},
    {"d3-zoom-tunnel", "Zoom Tunnel",
     "Letters launch from a vanishing point and rush toward the viewer, staggered outward from the center — like a "
     "tunnel of type flying past.",
     "Faux-3D", "#22d3ee", kTunnelTags, "FLY"},
    {"d3-fold", "3D Fold",
     "The lyric unfolds from a center crease like a sheet of paper — left and right halves swing in "
     "simultaneously, driven by the beat.",
     "Faux-3D", "#f472b6", kFoldTags, "FOLD"},
    {"d3-iso-bob", "Isometric Bob",
     "Letters tilt into an isometric projection and gently bob on the beat — like 3D billboard text rendered in a "
     "game engine.",
     "Faux-3D", "#a3e635", kIsoTags, "ISO"},
}};

constexpr FieldRow kFlipOwn[] = {
    slider_row("stagger", "Reveal stagger", "Motion", 1.6, 0, 5, 0.1),
    slider_row("wobble", "Idle wobble", "Motion", 0.18, 0, 0.5, 0.01),
};
constexpr FieldRow kExtrudeOwn[] = {
    slider_row("depth", "Extrude depth", "Style", 18, 0, 60, 1),
    slider_row("lightShift", "Light beat shift", "Motion", 0.5, 0, 1.5, 0.05),
    color_row("sideColor", "Side color", "#92400e"),
};
constexpr FieldRow kPerspectiveOwn[] = {
    slider_row("farScale", "Far (start) scale", "Motion", 0.1, 0.02, 0.6, 0.01),
    slider_row("riseHeight", "Rise height", "Motion", 80, 0, 250, 5),
    slider_row("shadowBlur", "Shadow blur", "Style", 18, 0, 60, 1),
};
constexpr FieldRow kTumbleOwn[] = {
    slider_row("stagger", "Reveal stagger", "Motion", 1.4, 0, 5, 0.1),
    slider_row("turns", "Entry turns", "Motion", 0.5, 0.1, 2, 0.1),
    slider_row("squash", "Axis squash", "Motion", 0.6, 0, 1, 0.05),
    slider_row("bob", "Idle bob", "Motion", 4, 0, 20, 1),
};
constexpr FieldRow kShadowOwn[] = {
    slider_row("shadowLen", "Shadow length", "Style", 40, 10, 120, 5),
    slider_row("beatPulse", "Beat pulse", "Motion", 0.5, 0, 1.5, 0.05),
    slider_row("shadowAlpha", "Shadow opacity", "Style", 0.5, 0.1, 1, 0.05),
    color_row("shadowColor", "Shadow color", "#7c2d12"),
};
constexpr FieldRow kCardOwn[] = {
    slider_row("flipSpeed", "Flip speed", "Motion", 1, 0.25, 3, 0.25),
    color_row("backColor", "Back color", "#166534"),
};
constexpr FieldRow kParallaxOwn[] = {
    slider_row("layers", "Depth layers", "Style", 4, 1, 8, 1),
    slider_row("sway", "Sway amount", "Motion", 12, 0, 50, 1),
    slider_row("spread", "Layer spread", "Style", 6, 1, 20, 1),
    color_row("depthColor", "Depth color", "#312e81"),
};
constexpr FieldRow kTunnelOwn[] = {
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
    slider_row("farScale", "Start scale", "Motion", 0.05, 0.01, 0.5, 0.01),
    slider_row("pulse", "Beat scale pulse", "Motion", 0.06, 0, 0.2, 0.01),
};
constexpr FieldRow kFoldOwn[] = {
    slider_row("stagger", "Stagger", "Motion", 0.6, 0, 2, 0.1),
    slider_row("shadowAlpha", "Crease shadow", "Style", 0.25, 0, 0.7, 0.05),
};
constexpr FieldRow kIsoOwn[] = {
    slider_row("isoAngle", "Iso angle °", "Style", 26, 10, 45, 1),
    slider_row("squash", "Y squash", "Style", 0.55, 0.1, 1, 0.05),
    slider_row("bob", "Bob height", "Motion", 10, 0, 40, 1),
    slider_row("stagger", "Reveal stagger", "Motion", 1.4, 0, 4, 0.1),
};

constexpr auto kFlipFields = kit::pack_fields("bebas", true, "#38bdf8", kFlipOwn);
constexpr auto kExtrudeFields = kit::pack_fields("anton", true, "#fde047", kExtrudeOwn);
constexpr auto kPerspectiveFields = kit::pack_fields("archivo", true, "#fb923c", kPerspectiveOwn);
constexpr auto kTumbleFields = kit::pack_fields("teko", true, "#c084fc", kTumbleOwn);
constexpr auto kShadowFields = kit::pack_fields("oswald", true, "#f97316", kShadowOwn);
constexpr auto kCardFields = kit::pack_fields("montserrat", true, "#4ade80", kCardOwn);
constexpr auto kParallaxFields = kit::pack_fields("teko", true, "#818cf8", kParallaxOwn);
constexpr auto kTunnelFields = kit::pack_fields("bebas", true, "#22d3ee", kTunnelOwn);
constexpr auto kFoldFields = kit::pack_fields("poppins", false, "#f472b6", kFoldOwn);
constexpr auto kIsoFields = kit::pack_fields("bebas", true, "#a3e635", kIsoOwn);

// Most layers a stack member draws: its slider's maximum. The settings bound
// them only from below, and each layer is a whole copy of the line.
constexpr std::uint32_t kMaxExtrudeLayers = 60;
constexpr std::uint32_t kMaxDepthLayers = 8;

// ---- Shared steps -----------------------------------------------------------------

// A stack's layer count: the setting rounded (halves away from zero), none
// below one, at most `cap`.
std::uint32_t layer_count(double value, std::uint32_t cap) {
    return num::round(value) >= 1 ? rounded_count(value, 1, cap) : 0;
}

constexpr double kTau = 2 * std::numbers::pi;
constexpr kit::LineLook kLook{1.05f, 0.02f};

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }
scene::Color colour(const LineCtx& ctx, std::string_view key) { return kit::config_color(ctx.config, key); }

// Beats since the line's first frame, frames per beat at least 1.
double beats(const LineCtx& ctx) {
    return ctx.frame_in_line / static_cast<double>(num::max(ctx.frames_per_beat, 1.0f));
}

// A whole-line member's opening: the usual opacity and, when it is above 0,
// the laid-out line with its glyphs.
struct WholeLine {
    kit::GlyphLine line;
    double o = 0;  // the usual opacity, not clamped
};
std::optional<WholeLine> open_whole_line(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return std::nullopt;
    const double o = kit::usual_opacity(ctx);
    if (!(o > 0)) return std::nullopt;
    kit::GlyphLine line{kit::line_block(ctx, kLook), {}};
    line.glyphs = line.block.layout.glyphs();
    return WholeLine{std::move(line), o};
}

// The staggered members' entrance, its delays fitted to the line: each glyph's spring, stretched to
// `frames`, starts after its delay.
struct Entrance {
    anim::SpringConfig spring;
    double frames;
    double knee;
    double exit_fraction;
    bool from_middle;  // delay stagger × i × |i − c| / max(n / 2, 1) rather than stagger × i
    double shown_from = 0;  // the spring value below which the glyph is not drawn
    // The opacity (under the exit) every piece shows at least once the first
    // shows: a line whose pieces all come into view at once.
    double faint = 0;
};

// A glyph's opacity on its spring value s: rising from nothing at
// `shown_from` to full at the knee, under the exit.
double entered_opacity(const Entrance& in, double s, double exit) {
    if (!(in.shown_from > 0)) return kit::glyph_opacity(s, in.knee, exit);
    return kit::glyph_opacity(s - in.shown_from, in.knee - in.shown_from, exit);
}

// Every glyph's pose on the frame of `ctx`, moved in the pieces a reader
// reads (a letter with its marks; in a script that joins its letters, a
// whole word): each piece comes in on its own spring, delayed by its place
// in reading order, posed as `pose(piece, s)` on its spring value s (about
// the piece's pivot, the middle of its advance) at the piece's opacity, and every glyph of it takes
// that pose about the piece's pivot, so the piece turns and scales as one.
// Nothing is drawn of a piece before its entrance shows.
template <class Pose>
void entered_poses(const LineCtx& ctx, std::span<const text::PlacedGlyph> glyphs, const Entrance& in,
                   std::vector<kit::GlyphPose>& out, Pose pose) {
    out.assign(glyphs.size(), {});
    const double exit = kit::exit_fade(ctx, in.exit_fraction);
    const double stagger = number(ctx, "stagger");
    const std::vector<kit::Piece> pieces = kit::reading_pieces(ctx.line.text, glyphs);
    const std::size_t n = pieces.size();
    const double c = (static_cast<double>(n) - 1) / 2;
    const double half = num::max(static_cast<double>(n) / 2, 1.0);
    const auto delay_of = [&](double k) { return in.from_middle ? stagger * k * std::abs(k - c) / half : stagger * k; };
    double latest = 0;
    for (std::size_t k = 0; k < n; ++k) latest = num::max(latest, delay_of(static_cast<double>(k)));
    const double fit = kit::delay_scale(latest, ctx.line_frames, in.frames);
    const double first = anim::spring(in.spring, ctx.frame_in_line, ctx.fps, in.frames);
    const double faint = first > in.shown_from ? num::clamp(in.faint * (1 - exit), 0.0, 1.0) : 0;
    for (const kit::Piece& p : pieces) {
        const double delay = fit * delay_of(static_cast<double>(p.read));
        const double s = anim::spring(in.spring, ctx.frame_in_line - delay, ctx.fps, in.frames);
        const double alpha = num::max(entered_opacity(in, s, exit), faint);
        if (!(alpha > 0)) continue;
        const kit::GlyphPose whole = pose(p, s);
        for (std::size_t i = p.first; i <= p.last && i < glyphs.size(); ++i) {
            const auto& g = glyphs[i];
            out[i] = whole;
            out[i].opacity = alpha;
            out[i].pivot_dx += p.pivot.x - (g.x + g.advance / 2);
            out[i].pivot_dy += p.pivot.y - g.y;
        }
    }
}

// A stack member's copies of its block on one frame, deepest first, the
// face last: where each copy is moved to, and the line's opacity.
struct Stack {
    std::vector<scene::Point> moves;
    double opacity = 0;
};
using StackAt = Stack (*)(const LineCtx& ctx, const kit::LineBlock& block);

// The poses of the copies of `stack` that bound it: a copy moved no further
// than others on each side lies inside them, so the copies moved furthest
// left, right, up and down (and the face) take all the room the stack takes.
void bounding_copies(const Stack& stack, std::span<const text::PlacedGlyph> glyphs, std::vector<kit::GlyphPose>& out) {
    out.clear();
    if (stack.moves.empty()) return;
    std::array<std::size_t, 5> ends{0, 0, 0, 0, stack.moves.size() - 1};
    for (std::size_t k = 0; k < stack.moves.size(); ++k) {
        const scene::Point& m = stack.moves[k];
        if (m.x < stack.moves[ends[0]].x) ends[0] = k;
        if (m.x > stack.moves[ends[1]].x) ends[1] = k;
        if (m.y < stack.moves[ends[2]].y) ends[2] = k;
        if (m.y > stack.moves[ends[3]].y) ends[3] = k;
    }
    const double opacity = num::min(stack.opacity, 1.0);
    for (const std::size_t k : ends)
        out.insert(out.end(), glyphs.size(), {.dx = stack.moves[k].x, .dy = stack.moves[k].y, .opacity = opacity});
}

// The poses a stack member keeps room for: those of the copies that bound it.
template <StackAt stack_at>
void stack_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<kit::GlyphPose>& out) {
    bounding_copies(stack_at(ctx, block), glyphs, out);
}

// Draws a stack member's line keeping the room of its copies, copy k of
// `copies` as a whole block in colour(k, copies, opacity). A line too long
// for the whole stack's room keeps its copies closer, by the share of their
// moves the kit finds inside the frame.
template <StackAt stack_at, class Colour>
void draw_stack(scene::Scene& scene, const LineCtx& ctx, Colour colour) {
    const auto line = kit::open_kept_line(scene, ctx, kLook, stack_poses<stack_at>);
    if (!line) return;
    const Stack stack = stack_at(ctx, line->block);
    if (!(stack.opacity > 0)) return;
    for (std::size_t k = 0; k < stack.moves.size(); ++k)
        kit::draw_block_moved(scene, line->block, colour(k, stack.moves.size(), stack.opacity),
                              line->share * stack.moves[k].x, line->share * stack.moves[k].y);
}

// ---- Members --------------------------------------------------------------------

// A letter coming in shows once it is half way in, and is read (at half
// its opacity or more) once it is most of the way: a letter still narrow,
// small or turned would open a hole in its word as wide as the space
// between words, and the words would no longer be told apart.
constexpr double kShownFrom = 0.5, kReadKnee = 0.9;
constexpr Entrance kFlipIn{{1, 14, 180, false}, 14, kReadKnee, 0.82, false, kShownFrom};
// A tumbling letter shows only once it has rolled most of the way in (three
// quarters of its spring): turned further, it stands narrower than its place
// and, seen even faintly, leaves a hole in its word wider than the space
// after it.
constexpr double kTumbleShownFrom = 0.75;
constexpr Entrance kTumbleIn{{1, 9, 180, false}, 16, kReadKnee, 0.82, false, kTumbleShownFrom};
constexpr Entrance kIsoIn{{1, 14, 160, false}, 14, kReadKnee, 0.84, false, kShownFrom};
// The folded sheet shows whole, faint, once it is half open, each letter
// then inking in on its stagger: letters brought into view one by one from
// the crease and the start at once came in out of reading order, and a word
// shown with holes where its later letters were to come read as two.
constexpr double kFoldFaint = 0.3;
constexpr Entrance kFoldIn{{1, 16, 170, false}, 14, kReadKnee, 0.84, true, kShownFrom, kFoldFaint};
constexpr Entrance kTunnelIn{{1, 14, 160, false}, 14, kReadKnee, 0.8, true, kShownFrom};

void draw_flip_y(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = kit::open_line(scene, ctx, kLook);
    if (!line) return;
    const double w = 1 - kit::beat_envelope(ctx, 5) * number(ctx, "wobble");
    std::vector<kit::GlyphPose> poses;
    entered_poses(ctx, line->glyphs, kFlipIn, poses, [&](const kit::Piece&, double s) {
        return kit::GlyphPose{.sx = num::max(w * num::min(s, 1.0), 0.01)};
    });
    // A wide piece (an emoji) still narrow, however faint, leaves a hole in
    // its word wider than the space before it: the flips are held wider on
    // those frames.
    kit::keep_gaps_drawn(line->glyphs, poses, kit::kGapsHeld);
    kit::draw_posed(scene, line->block, line->glyphs, poses, colour(ctx, "textColor"));
}

// The side layers: n steps of (ux, uy) down and right of the face, the
// light's swing turning them; a line set smaller to fit keeps its depth in
// proportion. The layers hide what lies under them as the face does, so
// they take room at the face's opacity.
Stack extrude_stack(const LineCtx& ctx, const kit::LineBlock& block) {
    const std::uint32_t n = layer_count(number(ctx, "depth"), kMaxExtrudeLayers);
    const double step = kit::set_ratio(block.size, kit::line_text_size(ctx), 1);
    const double light = std::sin(kTau * beats(ctx)) * number(ctx, "lightShift");
    const double ux = step * (0.7 + 0.2 * light), uy = step * (0.7 - 0.1 * light);
    Stack out{{}, kit::usual_opacity(ctx)};
    for (std::uint32_t k = n; k >= 1; --k) out.moves.push_back({k * ux, k * uy});
    out.moves.push_back({0, 0});
    return out;
}

void draw_extrude(scene::Scene& scene, const LineCtx& ctx) {
    const scene::Color side = colour(ctx, "sideColor"), face = colour(ctx, "textColor");
    draw_stack<extrude_stack>(scene, ctx, [&](std::size_t k, std::size_t copies, double o) {
        if (k + 1 == copies) return kit::at_opacity(face, o);
        const double f = static_cast<double>(copies - 1 - k) / static_cast<double>(copies - 1);
        return kit::at_opacity(side, o * (0.4 + 0.3 * (1 - f)));
    });
}

void draw_perspective_in(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s = kit::entrance(ctx, {1, 14, 160, false}, 14);
    const double o = kit::line_opacity(s, kit::exit_fade(ctx, 0.84));
    if (!(o > 0)) return;
    const auto b = kit::line_block(ctx, kLook);
    const double r = num::clamp(s, 0.0, 1.0);
    const double far = number(ctx, "farScale");
    const double sc = far + r * (1 - far);
    const double dy = (1 - r) * number(ctx, "riseHeight");
    const scene::Point c = kit::block_centre(b);
    const double sa = (1 - r) * o * 0.55;
    if (sa > 0.01) {
        const double hw = sc * b.width / 2;
        scene.draw_blurred_rounded_rect(
            scene::Affine::identity(),
            {c.x - hw, c.y + dy + 0.25 * sc * b.height, c.x + hw, c.y + dy + 0.75 * sc * b.height},
            kit::at_opacity(scene::Color::rgb8(0, 0, 0), sa), 0.25 * sc * b.height,
            (1 - 0.8 * r) * number(ctx, "shadowBlur"));
    }
    kit::draw_scaled(scene, b, b.layout.glyphs(), kit::at_opacity(colour(ctx, "textColor"), o), c, sc, sc,
                     0, dy);
}

// A letter tumbling in has landed, at full size, by the time it shows at
// full opacity: one still small or turned on its side, as the spring swings
// back below its place, would leave a gap in its word or reach into the
// space between words. Shown fainter on its way, it tumbles no nearer the
// next word than keeps the gap between them open, nor so far from its
// neighbours as to open a hole wider than that gap: a mark set high (an
// apostrophe) swings wide of its place as it turns about the baseline, and
// is seen however faint.
void tumble_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<kit::GlyphPose>& out) {
    const double phi = kTau * beats(ctx);
    const double bob = number(ctx, "bob"), turns = number(ctx, "turns"), squash = number(ctx, "squash");
    entered_poses(ctx, glyphs, kTumbleIn, out, [&](const kit::Piece& p, double s) {
        const auto i = p.lead;
        // Landed, at full size, once read at full opacity.
        const double r = num::min(s / kReadKnee, 1.0);
        const double base = 0.3 + 0.7 * r;
        const double dy = r * bob * std::sin(phi) + 60 * (1 - r) +
                          r * 0.3 * bob * std::sin(phi + 0.3 * static_cast<double>(i));
        return kit::GlyphPose{
            .dy = dy, .sx = base, .sy = (1 - (1 - r) * squash) * base, .angle = (1 - r) * turns * kTau};
    });
    kit::keep_gaps_drawn(glyphs, out, kit::kGapsHeld);
}

void draw_tumble(scene::Scene& scene, const LineCtx& ctx) { kit::draw_kept_line(scene, ctx, kLook, tumble_poses); }

// The shadow's copies, one pixel right and one down each, the longest first,
// then the face. The copies pile into one solid shadow, which hides what
// lies under it: they take room at the face's opacity.
Stack long_shadow_stack(const LineCtx& ctx, const kit::LineBlock&) {
    const double length = number(ctx, "shadowLen") * (1 + kit::beat_envelope(ctx, 4) * number(ctx, "beatPulse"));
    const int n = num::clamp(num::sat<int>(length), 4, 120);
    Stack out{{}, kit::usual_opacity(ctx)};
    for (int k = n; k >= 1; --k) out.moves.push_back({static_cast<double>(k), static_cast<double>(k)});
    out.moves.push_back({0, 0});
    return out;
}

void draw_long_shadow(scene::Scene& scene, const LineCtx& ctx) {
    const scene::Color shadow = colour(ctx, "shadowColor"), face = colour(ctx, "textColor");
    const double alpha = number(ctx, "shadowAlpha");
    draw_stack<long_shadow_stack>(scene, ctx, [&](std::size_t k, std::size_t copies, double o) {
        if (k + 1 == copies) return kit::at_opacity(face, o);
        const double n = static_cast<double>(copies - 1);
        return kit::at_opacity(shadow, o * alpha * (1 - 0.7 * (n - static_cast<double>(k)) / n));
    });
}

// Share of a flip's period the card spends turning; it rests face up for the rest.
constexpr double kCardTurnShare = 0.4;

// The card's turn: once round, eased, at the start of each flip period (a beat
// at flip speed 1), face up for the rest of it. Turning all the time, it showed
// its back half of every beat and was never still long enough to read.
double card_turn(const LineCtx& ctx) {
    const double speed = number(ctx, "flipSpeed");
    if (!(speed > 0)) return 0;
    const double x = kit::period_phase(ctx, speed) / kCardTurnShare;
    return x < 1 ? kTau * x * x * (3 - 2 * x) : 0;
}

void draw_card_flip(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = open_whole_line(scene, ctx);
    if (!line) return;
    const auto& b = line->line.block;
    const double c = std::cos(card_turn(ctx));
    const scene::Color face = colour(ctx, c >= 0 ? "textColor" : "backColor");
    // Never collapsed to nothing: a sliver 0.5 % of the height at the edge-on turn.
    kit::draw_scaled(scene, b, line->line.glyphs, kit::at_opacity(face, line->o), kit::block_centre(b), 1,
                     num::max(std::abs(c), 0.005));
}

// The depth layers, deepest first, each swaying at its own rate, then the
// face's own sway; a line set smaller to fit keeps them in proportion. The
// layers take room at the face's opacity: they stack into one body.
Stack depth_parallax_stack(const LineCtx& ctx, const kit::LineBlock& block) {
    const std::uint32_t n = layer_count(number(ctx, "layers"), kMaxDepthLayers);
    const double ratio = kit::set_ratio(block.size, kit::line_text_size(ctx), 1);
    const double sway = ratio * number(ctx, "sway"), spread = ratio * number(ctx, "spread");
    const double theta0 = kTau * beats(ctx);
    Stack out{{}, kit::usual_opacity(ctx)};
    for (std::uint32_t k = n; k >= 1; --k) {
        const double kk = k, w = kk / n;
        const double theta = theta0 * (0.5 + 0.5 * w);
        out.moves.push_back({spread * kk + w * sway * std::sin(1.1 * kk + theta),
                             0.4 * spread * kk + 0.4 * w * sway * std::sin(1.1 * kk + 0.7 + theta)});
    }
    out.moves.push_back({0.15 * sway * std::sin(theta0), 0});
    return out;
}

void draw_depth_parallax(scene::Scene& scene, const LineCtx& ctx) {
    const scene::Color depth = colour(ctx, "depthColor"), face = colour(ctx, "textColor");
    draw_stack<depth_parallax_stack>(scene, ctx, [&](std::size_t k, std::size_t copies, double o) {
        if (k + 1 == copies) return kit::at_opacity(face, o);
        const double w = static_cast<double>(copies - 1 - k) / static_cast<double>(copies - 1);
        return kit::at_opacity(depth, o * (0.3 + 0.4 * (1 - w)));
    });
}

// The share of the narrowest gap between words that a piece swelling on the
// beat may take from the gaps either side of it: a whole joined word swells
// by less than a letter does, so that two long words swelling together never
// close the gap between them.
constexpr double kSwellGapShare = 0.3;

// The width of piece `p`'s advances.
double piece_width(std::span<const text::PlacedGlyph> glyphs, const kit::Piece& p) {
    double x0 = INFINITY, x1 = -INFINITY;
    for (std::size_t i = p.first; i <= p.last && i < glyphs.size(); ++i)
        if (!glyphs[i].space) x0 = num::min(x0, glyphs[i].x), x1 = num::max(x1, glyphs[i].x + glyphs[i].advance);
    return x1 > x0 ? x1 - x0 : 0;
}

void zoom_tunnel_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<kit::GlyphPose>& out) {
    const double far = number(ctx, "farScale");
    const double pulse = kit::beat_envelope(ctx, 3) * number(ctx, "pulse");
    const double gap = kit::narrowest_word_gap(glyphs);
    entered_poses(ctx, glyphs, kTunnelIn, out, [&](const kit::Piece& p, double s) {
        const double width = piece_width(glyphs, p);
        const double swell = 1 + (width > 0 ? num::min(pulse, kSwellGapShare * gap / width) : pulse);
        const double z = num::max(swell * (far + (1 - far) * num::min(s, 1.0)), 0.01);
        return kit::GlyphPose{.sx = z, .sy = z};
    });
}

void draw_zoom_tunnel(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, kLook, zoom_tunnel_poses);
}

// The sheet unfolds about the crease, the block's middle, overshooting to at
// most kMostUnfold. Its halves swing in together: every letter stands where
// the sheet's one unfolding puts it, and comes into view on its own
// stagger. Were each letter to unfold about the crease on its own spring,
// letters far from the crease would swing past their neighbours (a little
// of their unfolding more or less is a long way there) and words would run
// into each other.
constexpr double kMostUnfold = 1.2;
constexpr kit::LineLook kFoldLook{1.1f, 0.02f};

double unfolded(double s) { return num::min(num::max(s, 0.01), kMostUnfold); }

void fold_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                std::vector<kit::GlyphPose>& out) {
    const double crease = block.x + block.width / 2;
    const double sheet = unfolded(anim::spring(kFoldIn.spring, ctx.frame_in_line, ctx.fps, kFoldIn.frames));
    entered_poses(ctx, glyphs, kFoldIn, out, [&](const kit::Piece& p, double) {
        return kit::GlyphPose{.sx = sheet, .pivot_dx = crease - (block.x + p.pivot.x)};
    });
}

void draw_fold(scene::Scene& scene, const LineCtx& ctx) {
    const auto line = kit::open_kept_line(scene, ctx, kFoldLook, fold_poses);
    if (!line) return;
    std::vector<kit::GlyphPose> poses;
    kit::kept_poses(ctx, *line, fold_poses, poses);
    const double shade = number(ctx, "shadowAlpha");
    const anim::Rgb text = kit::config_rgb(ctx.config, "textColor");
    for (std::size_t i = 0; i < line->glyphs.size() && i < poses.size(); ++i) {
        const kit::GlyphPose& p = poses[i];
        if (!(p.opacity > 0)) continue;
        // The half still folded away lies in the crease's shadow.
        const float keep = 1 - static_cast<float>(num::clamp((1 - num::min(p.sx, 1.0)) * shade, 0.0, 1.0));
        const auto dark = [keep](std::uint8_t c) { return num::sat<std::uint8_t>(static_cast<float>(c) * keep); };
        const scene::Color c = scene::Color::rgb8(dark(text.r), dark(text.g), dark(text.b));
        kit::draw_glyph_pivot(scene, line->block, line->glyphs[i], kit::at_opacity(c, p.opacity), p.dx, p.dy, p.sx,
                              p.sy, p.angle, p.pivot_dx, p.pivot_dy);
    }
}

// How far, in ems, the ends of a piece tilted whole may rise or fall from
// its row: a joined word tilts less the longer it is, so that its ends stay
// on its row rather than reaching the rows above and below.
constexpr double kIsoEndRise = 0.2;

// The angle piece `p` tilts by, `angle` or less.
double iso_tilt(std::span<const text::PlacedGlyph> glyphs, const kit::Piece& p, double angle) {
    double half = 0, em = 0;
    for (std::size_t i = p.first; i <= p.last && i < glyphs.size(); ++i) {
        const auto& g = glyphs[i];
        if (g.space) continue;
        half = num::max(half, num::max(std::abs(g.x - p.pivot.x), std::abs(g.x + g.advance - p.pivot.x)));
        em = num::max(em, static_cast<double>(g.font_size));
    }
    const double most = kIsoEndRise * em;
    if (!(half > most)) return angle;
    const double steepest = std::asin(most / half);
    return std::abs(angle) > steepest ? std::copysign(steepest, angle) : angle;
}

// A letter comes in tilted at its full size, fading in where it stands: one
// still small leaves a hole in its word wider than the space after it, and
// a word still rising into its place from below met the row under it.
void iso_bob_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<kit::GlyphPose>& out) {
    const double bob = number(ctx, "bob"), squash = number(ctx, "squash");
    const double angle = number(ctx, "isoAngle") * std::numbers::pi / 180;
    const double phi = kTau * beats(ctx);
    // A mark bobs with its letter; a joined word bobs whole.
    entered_poses(ctx, glyphs, kIsoIn, out, [&](const kit::Piece& p, double) {
        const double i = static_cast<double>(p.lead);
        const double dy = 0.75 * bob * std::sin(phi) + 0.25 * bob * std::sin(phi + 0.2 * i);
        return kit::GlyphPose{.dy = dy, .sy = squash, .angle = iso_tilt(glyphs, p, angle)};
    });
}

void draw_iso_bob(scene::Scene& scene, const LineCtx& ctx) { kit::draw_kept_line(scene, ctx, kLook, iso_bob_poses); }

constexpr TemplateMember kMembers[] = {
    {kRows[0], kFlipFields, draw_flip_y},         {kRows[1], kExtrudeFields, draw_extrude},
    {kRows[2], kPerspectiveFields, draw_perspective_in}, {kRows[3], kTumbleFields, draw_tumble},
    {kRows[4], kShadowFields, draw_long_shadow},  {kRows[5], kCardFields, draw_card_flip},
    {kRows[6], kParallaxFields, draw_depth_parallax}, {kRows[7], kTunnelFields, draw_zoom_tunnel},
    {kRows[8], kFoldFields, draw_fold},           {kRows[9], kIsoFields, draw_iso_bob},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_three_d
