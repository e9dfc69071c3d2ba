#include "component/templates/pack_impact.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_impact {

namespace {

using scene::Affine;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kZoomTags[] = {"mood:aggressive", "mood:epic", "energy:high", "format:music",
                                          "topic:party"};
constexpr std::string_view kShockTags[] = {"mood:epic", "mood:euphoric", "energy:high", "format:music",
                                           "topic:party"};
constexpr std::string_view kStrobeTags[] = {"mood:euphoric", "mood:aggressive", "energy:high", "format:music",
                                            "topic:party"};
constexpr std::string_view kBassTags[] = {"mood:dark", "mood:aggressive", "energy:high", "format:music",
                                          "topic:street"};
constexpr std::string_view kStampTags[] = {"mood:gritty", "mood:epic", "energy:high", "format:music"};
constexpr std::string_view kKickTags[] = {"mood:euphoric", "mood:aggressive", "energy:high", "format:music",
                                          "topic:city"};
constexpr std::string_view kSlideTags[] = {"mood:aggressive", "mood:focused", "energy:high", "format:music"};
constexpr std::string_view kPunchTags[] = {"mood:aggressive", "mood:euphoric", "energy:high", "format:music"};
constexpr std::string_view kHammerTags[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:music",
                                            "topic:street"};
constexpr std::string_view kExplodeTags[] = {"mood:epic", "mood:euphoric", "energy:high", "format:music"};

constexpr std::array<MetaRow, 10> kRows{{
    {"im-zoom-slam", "Zoom Slam",
     "The word enters at enormous scale and slams down to reading size on the beat with a tiny screen-shake. "
     "Perfect for drops.",
     "Impact", "#ff3b00", kZoomTags, "SLAM"},
    {"im-shockwave", "Shockwave",
     "Text punches with a kick thump while a shockwave ring expands outward from the center on every beat. EDM "
     "and rock drops.",
     "Impact", "#f97316", kShockTags, "BOOM"},
    {"im-strobe-bars", "Strobe Bars",
     "Full-width horizontal bars pulse behind the text on every kick, like stadium strobes. High energy for "
     "festival EDM.",
     "Impact", "#facc15", kStrobeTags, "STROBE"},
    {"im-bass-drop", "Bass Drop",
     "The text squashes flat and jolts downward on every kick like it got hit by a bass wave. Lethal for trap "
     "and dubstep drops.",
     "Impact", "#c084fc", kBassTags, "DROP"},
    {"im-stamp", "Stamp",
     "Each line slams down like an ink stamp: appears huge and semi-transparent, then hits crisp at full size "
     "with an expanding impact ring.",
     "Impact", "#fb923c", kStampTags, "STAMP"},
    {"im-kick-flash", "Kick Flash",
     "On every kick the entire line jumps to accent color and scales up sharply, then snaps back — like a strobe "
     "hitting a billboard.",
     "Impact", "#fbbf24", kKickTags, "FLASH"},
    {"im-slide-slam", "Slide Slam",
     "Text rockets in from off-screen left (or right) and slams to center on the downbeat with a brief ringing "
     "overshoot. Aggressive and precise.",
     "Impact", "#38bdf8", kSlideTags, "SLIDE"},
    {"im-punch-zoom", "Punch Zoom",
     "A rapid scale-in then scale-out 'zoom punch' fires on every beat — feels like a camera smash cut. "
     "Relentless and hypnotic.",
     "Impact", "#e879f9", kPunchTags, "PUNCH"},
    {"im-hammer", "Hammer",
     "Each letter drops from above and hammers onto the baseline with staggered timing locked to the beat, "
     "building a percussive reveal.",
     "Impact", "#f43f5e", kHammerTags, "BANG"},
    {"im-explode-hold", "Explode Hold",
     "The word explodes to oversized on entry then settles into place; each subsequent beat re-bursts it "
     "slightly with an accent glow. Anthemic.",
     "Impact", "#4ade80", kExplodeTags, "BURST"},
}};

constexpr FieldRow kZoomOwn[] = {
    slider_row("overshoot", "Overshoot scale", "Motion", 2.4, 1, 5, 0.1),
    slider_row("shake", "Screen shake px", "Motion", 8, 0, 30, 1),
    slider_row("sharpness", "Kick sharpness", "Motion", 8, 1, 20, 0.5),
};
constexpr FieldRow kShockOwn[] = {
    slider_row("ringSize", "Max ring radius", "Motion", 400, 100, 800, 10),
    slider_row("ringWidth", "Ring stroke width", "Style", 6, 1, 20, 0.5),
    slider_row("punchScale", "Punch scale", "Motion", 0.12, 0, 0.4, 0.01),
    slider_row("sharpness", "Kick sharpness", "Motion", 7, 1, 20, 0.5),
};
constexpr FieldRow kStrobeOwn[] = {
    slider_row("barHeight", "Bar height", "Style", 14, 2, 60, 1),
    slider_row("barCount", "Bar count", "Style", 3, 1, 8, 1),
    slider_row("barGap", "Bar gap", "Style", 28, 4, 80, 2),
    slider_row("sharpness", "Kick sharpness", "Motion", 6, 1, 20, 0.5),
};
constexpr FieldRow kBassOwn[] = {
    slider_row("squash", "Squash amount", "Motion", 0.45, 0, 0.8, 0.01),
    slider_row("jolt", "Downward jolt px", "Motion", 18, 0, 60, 1),
    slider_row("sharpness", "Kick sharpness", "Motion", 9, 1, 20, 0.5),
};
constexpr FieldRow kStampOwn[] = {
    slider_row("startScale", "Entry scale", "Motion", 2, 1.1, 4, 0.1),
    slider_row("ringSize", "Impact ring size", "Style", 280, 50, 600, 10),
    slider_row("damping", "Spring damping", "Motion", 20, 4, 40, 1),
};
constexpr FieldRow kKickOwn[] = {
    slider_row("flashScale", "Flash scale", "Motion", 0.15, 0, 0.5, 0.01),
    slider_row("sharpness", "Kick sharpness", "Motion", 8, 1, 20, 0.5),
    slider_row("glowSize", "Glow blur", "Style", 30, 0, 80, 2),
};
constexpr FieldRow kSlideOwn[] = {
    slider_row("slideDir", "Slide direction (1=left, -1=right)", "Motion", 1, -1, 1, 2),
    slider_row("overshoot", "Overshoot px", "Motion", 24, 0, 80, 2),  // shown, not read
    slider_row("damping", "Spring damping", "Motion", 14, 4, 30, 1),
};
constexpr FieldRow kPunchOwn[] = {
    slider_row("zoomPeak", "Zoom peak scale", "Motion", 1.35, 1, 2.5, 0.05),
    slider_row("zoomSharp", "Punch sharpness", "Motion", 5, 1, 16, 0.5),
    slider_row("colorFlash", "Color flash", "Style", 0.4, 0, 1, 0.05),
};
constexpr FieldRow kHammerOwn[] = {
    slider_row("dropHeight", "Drop height px", "Motion", 260, 40, 600, 10),
    slider_row("stagger", "Hammer stagger", "Motion", 1.4, 0.2, 4, 0.1),
    slider_row("bounce", "Bounce damping", "Motion", 6, 2, 16, 0.5),
    slider_row("impactFlash", "Impact flash", "Style", 0.6, 0, 1, 0.05),
};
constexpr FieldRow kExplodeOwn[] = {
    slider_row("burstScale", "Burst scale", "Motion", 1.8, 1.1, 3.5, 0.1),
    slider_row("reBurst", "Re-burst scale", "Motion", 0.1, 0, 0.4, 0.01),
    slider_row("sharpness", "Kick sharpness", "Motion", 7, 1, 20, 0.5),
    slider_row("glowSize", "Glow blur", "Style", 40, 0, 100, 5),
};

// Each member's settings: the base settings (font, upper case, accent), then its own sliders.
constexpr auto kZoomFields = kit::pack_fields("anton", true, "#ff3b00", kZoomOwn);
constexpr auto kShockFields = kit::pack_fields("bebas", true, "#f97316", kShockOwn);
constexpr auto kStrobeFields = kit::pack_fields("teko", true, "#facc15", kStrobeOwn);
constexpr auto kBassFields = kit::pack_fields("anton", true, "#c084fc", kBassOwn);
constexpr auto kStampFields = kit::pack_fields("bebas", true, "#fb923c", kStampOwn);
constexpr auto kKickFields = kit::pack_fields("archivo", true, "#fbbf24", kKickOwn);
constexpr auto kSlideFields = kit::pack_fields("oswald", true, "#38bdf8", kSlideOwn);
constexpr auto kPunchFields = kit::pack_fields("bebas", true, "#e879f9", kPunchOwn);
constexpr auto kHammerFields = kit::pack_fields("anton", true, "#f43f5e", kHammerOwn);
constexpr auto kExplodeFields = kit::pack_fields("bebas", true, "#4ade80", kExplodeOwn);

// ---- Pack habits ----------------------------------------------------------------------

constexpr double kUsualExit = 0.82;
constexpr double kShapeThreshold = 0.002;  // accent shapes fainter than this are not drawn
constexpr long kMaxBars = 8;               // the bar-count slider's top: bounds the loop
constexpr double kRowsInkClear = 0.04;     // of the size: the least gap between two rows' ink

// The laid-out line and the beat, once the line is known to be drawn.
struct Line : kit::GlyphLine {
    scene::Point centre = {};  // C, the frame centre (and the block's)
    double p = 0;              // position within the current beat, 0..1
    double ratio = 1;          // the size the line is set at over the size asked: motion in pixels follows it
};

// Nothing on a canvas without area; the kit's label (and nothing else) for a
// section line. The layout keeps `reach` for what the member draws past the rows.
std::optional<Line> prepare(scene::Scene& scene, const LineCtx& ctx, const kit::Reach& reach = {}) {
    kit::LineLook look{1.05f, 0.02f, reach};
    auto opened = kit::open_line(scene, ctx, look);
    if (!opened) return std::nullopt;
    // The pack sets its rows tight: where one row's ink comes nearer the
    // next row's than a clear gap (a hook or vowel sign reaching into the
    // row below), the rows are set apart by what they lack.
    const double size = opened->block.size;
    const double short_by = size > 0 ? kit::sideways_short_by(*opened->block.layout, kRowsInkClear * size, 0) : 0;
    if (short_by > 0) {
        look.reach.between += static_cast<float>((std::ceil(short_by) + 1) / (2 * size));
        opened->block = kit::line_block(ctx, look);
        opened->glyphs = opened->block.layout.glyphs();
    }
    Line l{std::move(*opened)};
    l.centre = {ctx.width / 2.0, ctx.height / 2.0};
    l.p = kit::beat_fraction(ctx);
    l.ratio = kit::set_ratio(l.block.size, kit::line_text_size(ctx));
    return l;
}

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

// The usual entrance under the usual exit: the line's opacity a (<= 0 draws nothing).
double usual_opacity(const LineCtx& ctx) {
    return kit::entrance(ctx) * (1 - kit::exit_fade(ctx, kUsualExit));
}

// The beat pulse (1 − p)^k with k the member's sharpness.
double kick(const LineCtx& ctx) { return kit::beat_envelope(ctx, number(ctx, "sharpness")); }

scene::Color text_at(const LineCtx& ctx, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, "textColor"), num::min(opacity, 1.0));
}

scene::Color accent_at(const LineCtx& ctx, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, "accentColor"), num::min(opacity, 1.0));
}

// Text colour moved towards the accent by m.
scene::Color mix(const LineCtx& ctx, double m) {
    return kit::mix_rgb(kit::config_rgb(ctx.config, "textColor"), kit::config_rgb(ctx.config, "accentColor"), m);
}

// Every glyph scaled by (sx, sy) about C, then shifted by (dx, dy).
void draw_scaled(scene::Scene& scene, const Line& l, const scene::Color& colour, double sx, double sy, double dx = 0,
                 double dy = 0) {
    kit::draw_scaled(scene, l.block, l.glyphs, colour, l.centre, sx, sy, dx, dy);
}

void draw_ring(scene::Scene& scene, scene::Point centre, double radius, double width, const scene::Color& colour) {
    scene.stroke(scene::Stroke::make(width).with_join(scene::Join::Round).with_caps(scene::Cap::Round),
                 Affine::identity(), colour, std::nullopt, scene::Circle{centre, num::max(radius, 0.0)});
}

// A soft glow behind the block: half sizes `factor` × scale × the block's box.
void draw_glow(scene::Scene& scene, const Line& l, double factor, double scale, double radius, double deviation,
               const scene::Color& colour) {
    const double hw = factor * scale * l.block.width, hh = factor * scale * l.block.height;
    scene.draw_blurred_rounded_rect(Affine::identity(),
                                    {l.centre.x - hw, l.centre.y - hh, l.centre.x + hw, l.centre.y + hh}, colour,
                                    radius, deviation);
}

}  // namespace

// ---- Members ---------------------------------------------------------------------------

void draw_zoom_slam(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double a = usual_opacity(ctx);
    if (!(a > 0)) return;
    const double overshoot = number(ctx, "overshoot");
    const double z = kit::entrance(ctx, {1, 18, 260, false}, 20);
    const double slam = z < 0 ? overshoot : z > 1 ? 1 : overshoot + z * (1 - overshoot);
    const double env = kick(ctx);
    // The slam's zoom and the kick's swell and shake keep the line inside
    // the safe area: a line too long for the zoom lands from a smaller one.
    const double k = kit::fit_beat_scale(l->block, num::max(slam, 0.01) * (1 + 0.08 * env), ctx.width, ctx.height);
    const double f = ctx.frame_in_line;
    const double shake = number(ctx, "shake");
    const scene::Point move = kit::fit_move(
        kit::scaled_box(kit::inked_box(l->block, l->glyphs), l->centre, k, k),
        {std::sin(7.3 * f) * env * shake, 0.6 * std::cos(5.1 * f) * env * shake},
        kit::hair_inside_safe_area(ctx.width, ctx.height));
    draw_scaled(scene, *l, text_at(ctx, a), k, k, move.x, move.y);
}

void draw_shockwave(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double a = usual_opacity(ctx);
    if (!(a > 0)) return;
    const double env = kick(ctx);
    const double ring = std::pow(1 - l->p, 1.5) * a;
    if (ring > kShapeThreshold)
        draw_ring(scene, l->centre, l->p * number(ctx, "ringSize"), number(ctx, "ringWidth"), accent_at(ctx, ring));
    const double k = kit::fit_beat_scale(l->block, 1 + env * number(ctx, "punchScale"), ctx.width, ctx.height);
    draw_scaled(scene, *l, text_at(ctx, a), k, k);
}

void draw_strobe_bars(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double a = usual_opacity(ctx);
    if (!(a > 0)) return;
    const double bars = a * kick(ctx) * 0.7;
    if (bars > kShapeThreshold) {
        const long n = num::min(num::sat<long>(number(ctx, "barCount")), kMaxBars);
        const double gap = number(ctx, "barGap"), half = number(ctx, "barHeight") / 2;
        const scene::Color colour = accent_at(ctx, bars);
        // The stack of bars opens around the line's rows: the upper half
        // above the first, the rest below the last, none across the letters.
        const double clear = l->block.height / 2 + std::fabs(half) + 0.1 * kit::line_text_size(ctx);
        for (long i = 0; i < n; ++i) {
            const double offset = gap * static_cast<double>(i) - gap * static_cast<double>(n - 1) / 2;
            const double y = l->block.y + l->block.height / 2 + offset + (offset > 0 ? clear : -clear);
            scene.fill(scene::FillRule::NonZero, Affine::identity(), colour, std::nullopt,
                       scene::Rect{0, y - half, static_cast<double>(ctx.width), y + half});
        }
    }
    kit::draw_block_moved(scene, l->block, text_at(ctx, a));
}

// On the kick the line widens by half the squash, flattens and drops by
// the jolt (pixels at the size asked).
kit::BlockPose bass_hit(const LineCtx& ctx) {
    const double env = kick(ctx), squash = number(ctx, "squash");
    return {.sx = 1 + 0.5 * env * squash,
            .sy = num::max(1 - env * squash, 0.05),
            .dy = env * number(ctx, "jolt"),
            .opacity = usual_opacity(ctx)};
}

// Every letter squashed so on its own baseline, the line widening about the
// frame's vertical centre line and jolted down: each row flattens where it
// stands, so the rows never close up on each other as a whole line squashed
// about its middle would. A mark set above or below its letter flattens
// about its letter's baseline, not its own place, so it stays on its letter.
void bass_drop_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out) {
    const kit::BlockPose hit = bass_hit(ctx);
    out.assign(glyphs.size(), {});
    if (!(hit.opacity > 0)) return;
    const double ratio = kit::set_ratio(block.size, kit::line_text_size(ctx));
    const double centre_x = ctx.width / 2.0;
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        out[i] = {.dy = ratio * hit.dy,
                  .sx = hit.sx,
                  .sy = hit.sy,
                  .pivot_dx = centre_x - (block.x + glyphs[i].x + glyphs[i].advance / 2),
                  .pivot_dy = pieces.pivot[i].y,
                  .opacity = num::min(hit.opacity, 1.0)};
}

void draw_bass_drop(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, {1.05f, 0.02f}, bass_drop_poses);
}

// Stamp's line while it is still larger than the safe area holds is shown
// semi-transparent, at most this: it hits crisp only once it fits.
constexpr double kHugeOpacity = 0.4;
constexpr double kStampFrames = 24;  // the spring, stretched to settle here

void draw_stamp(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double e = kit::exit_fade(ctx, 0.84);
    const anim::SpringConfig spring{1, number(ctx, "damping"), 300, false};
    const double s = kit::entrance(ctx, spring, kStampFrames);
    // The stamp hits once: from the frame its spring first reaches full size
    // (or settles, when too damped to reach it) it stays there, crisp; the
    // spring's swings back below 1 would regrow it and fade it on later beats.
    const bool landed = ctx.frame_in_line >= num::min(kit::first_landing(spring, ctx.fps, kStampFrames), kStampFrames);
    const double m = num::clamp(landed ? num::max(s, 1.0) : s, 0.0, 1.5);
    const double o = num::clamp((1 - e) * (m > 0.4 ? 1 : m / 0.4), 0.0, 1.0);
    if (!(o > 0)) return;
    // The ring grows from the centre over the first third of each beat, once landed.
    const double g = num::clamp((m - 0.7) / (1 - 0.7), 0.0, 1.0);
    const double ring = o * num::max(1 - 3 * l->p, 0.0) * g;
    if (ring > kShapeThreshold)
        draw_ring(scene, l->centre, l->p * number(ctx, "ringSize"), 4, accent_at(ctx, 0.8 * ring));
    const double start = number(ctx, "startScale");
    const double q = m > 1 ? 1 : num::max(start + m * (1 - start), 0.01);
    double ink = num::clamp(m > 0.5 ? 1 : 0.2 + 1.6 * m, 0.0, 1.0);
    // "appears huge and semi-transparent": grown past the safe area it is never read.
    const scene::Rect safe = kit::safe_area(ctx.width, ctx.height);
    const scene::Rect huge = kit::scaled_box(kit::inked_box(l->block, l->glyphs), l->centre, q, q);
    if (q > 1 && (huge.x0 < safe.x0 || huge.y0 < safe.y0 || huge.x1 > safe.x1 || huge.y1 > safe.y1))
        ink = num::min(ink, kHugeOpacity);
    draw_scaled(scene, *l, text_at(ctx, num::clamp(ink * (1 - e), 0.0, 1.0)), q, q);
}

void draw_kick_flash(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double a = usual_opacity(ctx);
    if (!(a > 0)) return;
    const double env = kick(ctx);
    const double k = kit::fit_beat_scale(l->block, 1 + env * number(ctx, "flashScale"), ctx.width, ctx.height);
    const double glow = a * env * 0.5;
    const double blur = number(ctx, "glowSize");
    if (glow > kShapeThreshold && blur > 0) draw_glow(scene, *l, 0.6, k, 8, blur, accent_at(ctx, glow));
    draw_scaled(scene, *l, kit::at_opacity(mix(ctx, num::clamp(env, 0.0, 1.0)), num::min(a, 1.0)), k, k);
}

// The slide's spring on frame `frame` of the line of `ctx`.
double slide_spring(const LineCtx& ctx, std::uint32_t frame) {
    LineCtx at = ctx;
    at.frame_in_line = frame;
    return kit::entrance(at, {1, number(ctx, "damping"), 280, false}, 20);
}

// Whether the slide's spring has passed 1 by the frame of `ctx`: from then
// on the line stays at its place, its overshoot and swing back not shown.
bool slide_landed(const LineCtx& ctx) {
    for (std::uint32_t f = 0; f <= ctx.frame_in_line; ++f)
        if (slide_spring(ctx, f) > 1) return true;
    return false;
}

void draw_slide_slam(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double e = kit::exit_fade(ctx, kUsualExit);
    const double s = slide_spring(ctx, ctx.frame_in_line);
    const double visible = s < 0 ? 0 : s > 0.3 ? 1 : s / 0.3;
    const double o = num::clamp((1 - e) * visible, 0.0, 1.0);
    if (!(o > 0)) return;
    // The label reads "1=left": 1 (and 0) enter from off-screen left, −1 from
    // the right, from just past the frame's edge: the line's ink starts
    // wholly outside it, no further.
    const bool from_left = number(ctx, "slideDir") >= 0;
    const auto ink = kit::line_ink(l->block, l->glyphs);
    const double start = !ink ? 0 : from_left ? -ink->x1 : ctx.width - ink->x0;
    const double x = slide_landed(ctx) || s > 1 ? 0 : s < 0 ? start : start * (1 - s);
    kit::draw_block_moved(scene, l->block, text_at(ctx, o), x);
}

void draw_punch_zoom(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx);
    if (!l) return;
    const double a = usual_opacity(ctx);
    if (!(a > 0)) return;
    const double peak = number(ctx, "zoomPeak"), sharp = number(ctx, "zoomSharp");
    const double p = l->p;
    double k;
    if (p < 0.15) {
        k = 1 + (peak - 1) * (1 - std::pow(1 - p / 0.15, sharp));
    } else {
        const double j = num::clamp((p - 0.15) / 0.35, 0.0, 1.0);
        k = peak - j * (peak - 1);
    }
    k = kit::fit_beat_scale(l->block, k, ctx.width, ctx.height);
    const double flash = num::clamp(std::pow(1 - p, sharp) * number(ctx, "colorFlash"), 0.0, 1.0);
    draw_scaled(scene, *l, kit::at_opacity(mix(ctx, flash), num::min(a, 1.0)), k, k);
}

// Hammer's letters fall from `dropHeight` above, seen faintly on their way
// (kit::seen_in_flight) and beneath the letters read, and once landed bounce back up off the
// baseline, never through it, by at most kHammerBounce: the bounce keeps to
// its own row's band. A joined word falls whole (moving_pieces.h).
constexpr double kHammerBounce = 0.5;  // ems of the size the line is set at, at the spring's full overshoot of 1
constexpr double kHammerFrames = 22;   // the spring, stretched

anim::SpringConfig hammer_spring(const LineCtx& ctx) { return {1, number(ctx, "bounce"), 220, false}; }

void hammer_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<kit::GlyphPose>& out) {
    const double e = kit::exit_fade(ctx, 0.84);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, kHammerFrames);
    const double drop = number(ctx, "dropHeight");
    const double landing = kit::first_landing(hammer_spring(ctx), ctx.fps, kHammerFrames);
    const anim::SpringConfig spring = hammer_spring(ctx);
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs);
    out.assign(glyphs.size(), {});
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        // A letter is not shown before its turn; it fades in as it falls.
        const double local = ctx.frame_in_line - stagger.start(pieces.lead[i]);
        if (local < 0) continue;
        const double s = anim::spring(spring, local, ctx.fps, kHammerFrames);
        const double v = num::clamp(s / 0.3, 0.0, 1.0);
        const double o = num::clamp((1 - e) * v, 0.0, 1.0);
        if (!(o > 0)) continue;
        // y grows downward: above its place while falling, then bouncing up.
        // The landing is read on whole frames, and a letter's stagger sets it
        // between them: one already past its place bounces, not jumping back
        // up by the overshoot times the drop height.
        const bool falling = local < landing && s < 1;
        const double dy = falling ? -(1 - s) * drop : -std::fabs(1 - s) * kHammerBounce * block.size;
        out[i] = {.dy = dy, .pivot_dx = pieces.pivot[i].x, .pivot_dy = pieces.pivot[i].y, .opacity = o};
        out[i].opacity = num::min(o, kit::seen_in_flight(kit::off_place(out[i], block.size), kit::kNearPlace));
    }
}

// Lights a letter up in the accent as its spring passes through 1.
double hammer_flash(const LineCtx& ctx, const kit::Stagger& stagger, std::size_t lead) {
    const double s = kit::glyph_spring(ctx, hammer_spring(ctx), stagger, lead, kHammerFrames);
    return num::clamp(num::clamp((s - 0.9) * 10, 0.0, 1.0) * num::clamp(1 - 4 * std::fabs(s - 1), 0.0, 1.0) *
                          number(ctx, "impactFlash"),
                      0.0, 1.0);
}

void draw_hammer(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = kit::open_kept_line(scene, ctx, {1.05f, 0.02f}, hammer_poses);
    if (!l || l->glyphs.empty()) return;
    std::vector<kit::GlyphPose> poses;
    kit::kept_poses(ctx, *l, hammer_poses, poses);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), l->glyphs, kHammerFrames);
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, l->glyphs);
    // Letters still faint beneath the letters read.
    for (const bool read : {false, true})
        for (std::size_t i = 0; i < l->glyphs.size(); ++i) {
            const kit::GlyphPose& p = poses[i];
            if (!(p.opacity > 0) || (p.opacity >= kit::kReadOpacity) != read) continue;
            kit::draw_glyph_pivot(scene, l->block, l->glyphs[i],
                                  kit::at_opacity(mix(ctx, hammer_flash(ctx, stagger, pieces.lead[i])), p.opacity),
                                  p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx, p.pivot_dy);
        }
}

// The line's burst: in oversized (q), settling to its size, then bursting
// again by up to the re-burst on every kick once landed (gate).
struct Burst {
    double q = 1;      // the entry's scale
    double gate = 0;   // how far the re-burst is let in
    double again = 1;  // the re-burst's scale
    double shown = 0;  // the share of the line's opacity the text is shown at
};

Burst explode_burst(const LineCtx& ctx) {
    const double b = num::clamp(kit::entrance(ctx, {1, 22, 320, false}, 24), 0.0, 1.5);
    const double burst = number(ctx, "burstScale");
    Burst out;
    out.q = b > 1 ? 1 : num::max(burst + b * (1 - burst), 0.01);
    out.gate = num::clamp(b < 0.8 ? 0 : b > 1.2 ? 1 : (b - 0.8) / (1.2 - 0.8), 0.0, 1.0);
    out.again = 1 + out.gate * kick(ctx) * number(ctx, "reBurst");
    out.shown = num::clamp(b > 0.6 ? 1 : 0.3 + 0.7 * b / 0.6, 0.0, 1.0);
    return out;
}

kit::BlockPose explode_pose(const LineCtx& ctx) {
    const Burst x = explode_burst(ctx);
    return {.sx = x.q * x.again, .sy = x.q * x.again, .opacity = usual_opacity(ctx) * x.shown};
}

void draw_explode_hold(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, kit::block_reach(ctx, explode_pose, kit::line_text_size(ctx)));
    if (!l) return;
    const double a = usual_opacity(ctx);
    if (!(a > 0)) return;
    const Burst x = explode_burst(ctx);
    const double k = x.q * kit::fit_beat_scale(l->block, x.again, ctx.width, ctx.height);
    const double glow = a * x.gate * kick(ctx) * 0.55;
    const double blur = number(ctx, "glowSize");
    if (glow > kShapeThreshold && blur > 0) draw_glow(scene, *l, 0.65, k, 12, blur, accent_at(ctx, glow));
    draw_scaled(scene, *l, text_at(ctx, a * x.shown), k, k);
}

namespace {
constexpr TemplateMember kMembers[] = {
    {kRows[0], kZoomFields, draw_zoom_slam},
    {kRows[1], kShockFields, draw_shockwave},
    {kRows[2], kStrobeFields, draw_strobe_bars},
    {kRows[3], kBassFields, draw_bass_drop},
    {kRows[4], kStampFields, draw_stamp},
    {kRows[5], kKickFields, draw_kick_flash},
    {kRows[6], kSlideFields, draw_slide_slam},
    {kRows[7], kPunchFields, draw_punch_zoom},
    {kRows[8], kHammerFields, draw_hammer},
    {kRows[9], kExplodeFields, draw_explode_hold},
};
constexpr EntersFromOutside kEntering[] = {
    {"im-slide-slam", "Text rockets in from off-screen left (or right)"},
};
}

std::span<const TemplateMember> members() { return kMembers; }
std::span<const EntersFromOutside> entering_from_outside() { return kEntering; }

}  // namespace component::templates::pack_impact
