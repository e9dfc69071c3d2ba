/*
 * Draws ten film-themed time displays and publishes them as a table of metadata, option fields and
 * drawing function. Each drawing function takes a scene and a context, returns at once on an empty
 * canvas, and otherwise builds a FrameValues, from which it reads options, progress and beat
 * phase. It then emits shapes from back to front, so the order of calls decides what covers what.
 * Nothing is kept between frames: a picture follows from the context alone. The option keys tie
 * the two halves together, since the field tables declare the names that the drawing code looks up
 * as strings.
 */
#include "component/time_visuals/tvpack_cinema.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_cinema {

namespace {

constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------------------

// The pack's members in registry order.
enum Index { kBurn, kSlate, kLeader, kStrip, kReel, kFlare, kStoryboard, kSafe, kCrawl, kDolly };

constexpr std::string_view kBurnTags[] = {"mood:elegant", "mood:mysterious", "energy:low", "topic:story",
                                          "format:music"};
constexpr std::string_view kSlateTags[] = {"mood:epic", "mood:elegant", "energy:mid", "topic:story", "format:music"};
constexpr std::string_view kLeaderTags[] = {"mood:epic", "mood:nostalgic", "energy:high", "topic:story",
                                            "format:music"};
constexpr std::string_view kStripTags[] = {"mood:nostalgic", "mood:elegant", "energy:mid", "topic:story",
                                           "format:music"};
constexpr std::string_view kReelTags[] = {"mood:nostalgic", "mood:mysterious", "energy:mid", "topic:story",
                                          "format:music"};
constexpr std::string_view kFlareTags[] = {"mood:epic", "mood:dreamy", "energy:high", "topic:story", "format:music"};
constexpr std::string_view kStoryboardTags[] = {"mood:elegant", "mood:focused", "energy:mid", "topic:story",
                                                "format:music"};
constexpr std::string_view kSafeTags[] = {"mood:focused", "mood:elegant", "energy:low", "topic:story",
                                          "format:music"};
constexpr std::string_view kCrawlTags[] = {"mood:elegant", "mood:melancholy", "energy:low", "topic:story",
                                           "format:music"};
constexpr std::string_view kDollyTags[] = {"mood:mysterious", "mood:epic", "energy:mid", "topic:story",
                                           "format:music"};

constexpr std::string_view kCategory = "Cinematic";

// Rows must stay in the order of Index, because the registration table picks them by enumerator. A
// row inserted here without a matching enumerator would give later members the wrong name and
// tags.
constexpr MetaRow kMeta[] = {
    {"tvc-timecode-burn", "Timecode Burn",
     "A classic 'TCR 00:01:23:12' burn-in in condensed type over a subtle background slug.", kCategory, "#22d3ee",
     kBurnTags},
    {"tvc-clapper-slate", "Clapper Slate",
     "A mini slate: striped clapper bar that slides on the beat, SCENE/TAKE fields, big timecode.", kCategory,
     "#fafaf9", kSlateTags},
    {"tvc-countdown-leader", "Countdown Leader",
     "An Academy leader: crosshair circle, a wipe hand sweeping once per beat, big center number.", kCategory,
     "#fafaf9", kLeaderTags},
    {"tvc-film-strip-edge", "Film Strip Edge",
     "A vertical filmstrip of sprocket holes scrolling beat-locked, with frame-line numbers and timecode.", kCategory,
     "#0a0a0a", kStripTags},
    {"tvc-reel-marker", "Reel Marker",
     "A 'cigarette burn' cue dot that blinks top-right every fourth beat, with elapsed / remaining timecodes.",
     kCategory, "#fafaf9", kReelTags},
    {"tvc-anamorphic-flare", "Anamorphic Flare",
     "A thin horizontal lens-flare streak whose bright core rides the progress position, flaring on the beat.",
     kCategory, "#38bdf8", kFlareTags},
    {"tvc-storyboard-frames", "Storyboard Frames",
     "A row of aspect-ratio panels that fill with a diagonal slash as the song passes; current panel outlined bright.",
     kCategory, "#f59e0b", kStoryboardTags},
    {"tvc-title-safe", "Title Safe",
     "Title/action-safe corner brackets and a center cross; the safe marks close inward with progress.", kCategory,
     "#a3e635", kSafeTags},
    {"tvc-credit-crawl-bar", "Credit Crawl Bar",
     "A right-edge scroll-position bar with a sliding thumb, chapter ticks, and a timecode riding the thumb.",
     kCategory, "#f59e0b", kCrawlTags},
    {"tvc-dolly-zoom-ring", "Dolly Zoom Ring",
     "Frame-in-frame: an inner rectangle scales down with progress, corners tied by guide lines, timecode docked on "
     "its edge.",
     kCategory, "#fafaf9", kDollyTags},
};

// Fixes the group to "Layout" and defaults the step to 1. Fractional options must pass their own
// step, as minScale does with 0.05 over its range of 0.15 to 0.8.
constexpr FieldRow layout_slider(std::string_view key, std::string_view label, double def, double lo, double hi,
                                 double step = 1) {
    return slider_row(key, label, "Layout", def, lo, hi, step);
}

// The drawing code compares only against "right", so a value other than that lands on the left
// edge.
constexpr ::schema::Choice kSideChoices[] = {{"left", "Left"}, {"right", "Right"}};
// Only "top" and "center" are tested when drawing; "bottom" is the fallback for other values.
constexpr ::schema::Choice kBandChoices[] = {{"top", "Top"}, {"center", "Center"}, {"bottom", "Bottom"}};

// The keys here are the strings that draw_timecode_burn looks up, so renaming one means changing
// both places. The same holds for each field table below and its drawing function.
constexpr FieldRow kBurnFields[] = {
    position_row("bottom-left"),
    layout_slider("size", "Size", 30, 12, 80),
    color_row("slugColor", "Slug", "#0a0a0a"),
    color_row("textColor", "Text", "#fafaf9"),
    color_row("labelColor", "Label", "#22d3ee"),
    font_row("teko"),
    toggle_row("blink", "Frame tick", true, "Motion"),
};
constexpr FieldRow kSlateFields[] = {
    position_row("bottom-left"),
    layout_slider("size", "Size", 240, 120, 520),
    color_row("slateColor", "Slate", "#18181b"),
    color_row("stripeColor", "Stripes", "#fafaf9"),
    color_row("textColor", "Text", "#fafaf9"),
    color_row("dimColor", "Labels", "#a8a29e"),
    font_row("oswald"),
};
constexpr FieldRow kLeaderFields[] = {
    position_row("bottom-right"),
    layout_slider("size", "Size", 220, 100, 480),
    color_row("ringColor", "Ring", "#fafaf9"),
    color_row("wipeColor", "Wipe", "#3f3f46"),
    color_row("numberColor", "Number", "#fafaf9"),
    font_row("anton"),
};
constexpr FieldRow kStripFields[] = {
    select_row("edge", "Edge", "left", kSideChoices, "Layout"),
    layout_slider("size", "Strip width", 64, 32, 160),
    color_row("stripColor", "Strip", "#0a0a0a"),
    color_row("holeColor", "Sprockets", "#27272a"),
    color_row("textColor", "Numbers", "#fafaf9"),
    color_row("accentColor", "Frame line", "#f59e0b"),
    font_row("teko"),
};
constexpr FieldRow kReelFields[] = {
    position_row("top-right"),
    layout_slider("size", "Size", 120, 60, 300),
    color_row("cueColor", "Cue dot", "#fafaf9"),
    color_row("ringColor", "Ring", "#a8a29e"),
    color_row("textColor", "Elapsed", "#fafaf9"),
    color_row("dimColor", "Remaining", "#a8a29e"),
    font_row("oswald"),
};
constexpr FieldRow kFlareFields[] = {
    select_row("edge", "Edge", "bottom", kBandChoices, "Layout"),
    layout_slider("size", "Streak height", 60, 16, 200),
    color_row("flareColor", "Flare", "#38bdf8"),
    color_row("coreColor", "Core", "#fafaf9"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kStoryboardFields[] = {
    position_row("bottom-center"),
    layout_slider("count", "Frames", 6, 3, 16),
    layout_slider("size", "Frame width", 70, 30, 160),
    color_row("frameColor", "Empty", "#3f3f46"),
    color_row("fillColor", "Filled", "#52525b"),
    color_row("activeColor", "Current", "#f59e0b"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
    show_text_row(),
};
// There is no position or size row, because the marks are placed relative to the whole frame.
// Inset and travel are both percentages and are added together while drawing.
constexpr FieldRow kSafeFields[] = {
    layout_slider("inset", "Base inset %", 8, 2, 20, 0.5),
    slider_row("travel", "Close travel %", "Motion", 6, 0, 16, 0.5),
    color_row("safeColor", "Safe marks", "#a3e635"),
    color_row("crossColor", "Center cross", "#fafaf9"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
    show_text_row("Show timecodes"),
};
constexpr FieldRow kCrawlFields[] = {
    select_row("edge", "Edge", "right", kSideChoices, "Layout"),
    layout_slider("size", "Bar width", 36, 16, 90),
    layout_slider("ticks", "Chapter ticks", 8, 0, 24),
    color_row("trackColor", "Track", "#27272a"),
    color_row("thumbColor", "Thumb", "#f59e0b"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
    show_text_row(),
};
constexpr FieldRow kDollyFields[] = {
    layout_slider("margin", "Outer margin %", 6, 2, 16, 0.5),
    layout_slider("minScale", "Inner min scale", 0.35, 0.15, 0.8, 0.05),
    color_row("outerColor", "Outer frame", "#52525b"),
    color_row("innerColor", "Inner frame", "#fafaf9"),
    color_row("guideColor", "Guides", "#a8a29e"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
    show_text_row(),
};

// ---- Helpers ------------------------------------------------------------------------------

using enum HAnchor;

// The floors passed by the callers lie below the minimum of their size sliders (24 against 32 for
// the film strip, for instance), so they matter only for values that did not come from the slider.
double size_at_least(const FrameValues& f, double floor) { return num::max(f.num("size"), floor); }


// "-{}" of the timecode of the frames left.
std::string minus_remaining(const DrawCtx& ctx) { return minus(remaining_timecode(ctx)); }

// max(t, 0), a NaN t giving 0.
double t0(const DrawCtx& ctx) { return num::max(ctx.t, 0.0); }

// A path from (cx, cy) out to each point and back: a filled sector.
scene::Path sector(double cx, double cy, std::span<const scene::Point> rim) {
    // The path starts at the centre and close() draws the last edge back to it, so the rim needs
    // neither the centre nor a repeated first point.
    scene::Path path;
    path.move_to(cx, cy);
    for (const auto& p : rim) path.line_to(p);
    path.close();
    return path;
}

}  // namespace

// ---- Timecode burn -----------------------------------------------------------------------------

void draw_timecode_burn(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = f32(size_at_least(f, 1));
    const std::string tc = timecode(ctx);
    // The box is sized from the character count, so it does not shimmer with the glyph widths.
    const double w = 2.76 * S + 0.46 * static_cast<double>(tc.size()) * S, h = 1.5 * S;
    // The timecode starts 2.26 S from the left, so the constant 2.76 S leaves 0.5 S of padding at
    // the right, equal to the left, and each character adds 0.46 S. With S = 30 and 11 characters
    // the box is 82.8 + 151.8 = 234.6 wide and 45 high.
    const auto at = f.box(w, h);
    const double cy = at.y + h / 2;
    const scene::Color label = f.col("labelColor");

    fill(scene, at_alpha(f.col("slugColor"), 0.72), rounded(at.x, at.y, at.x + w, at.y + h, 0.12 * h));
    put_text(scene, f, "TCR", {S, 0.02 * S, true}, Left, at.x + 0.5 * S, cy - 0.62 * S, label);
    // The dot shows during the first half of each beat, in the gap between label and timecode.
    // Switching the option off removes the dot altogether; it does not hold it lit.
    if (flag(ctx.config, "blink") && f.phase < 0.5) disc(scene, label, at.x + 2.01 * S, cy, 0.08 * S);
    put_text(scene, f, tc, {S, 0.04 * S}, Left, at.x + 2.26 * S, cy - 0.62 * S, f.col("textColor"));
}

// ---- Clapper slate -----------------------------------------------------------------------------

void draw_clapper_slate(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 40), b = 0.16 * S;
    const auto at = f.box(S, 0.62 * S);
    const double x = at.x, y = at.y;
    const scene::Color slate = f.col("slateColor"), stripe = f.col("stripeColor");

    fill(scene, slate, rounded(x, y, x + S, y + 0.62 * S, 0.02 * S));
    const scene::Rect bar{x, y, x + S, y + b};
    // The stripes start left of the bar and run past its right end, so they need this clip. It has
    // to be matched by the pop_layer after the loop; the break inside leaves only the loop and
    // still reaches it.
    push_clip(scene, bar);
    fill(scene, slate, bar);
    // One stripe period (2 sw) per beat. The stripes are counted first, so a
    // bar too wide for the step to cross still ends the loop.
    const double sw = 1.4 * b, sl = 0.9 * b, x0 = x - 2 * sw + 2 * sw * f.phase, end = x + S + 2 * sw;
    // At S = 240, b is 38.4 and sw 53.76. At phase 0 the span from x0 to end is 455.04, so n is 9
    // and i takes 0, 2, 4, 6 and 8: five stripes. When the phase wraps, the pattern has moved
    // exactly 2 sw and looks the same, so there is no jump.
    const std::uint32_t n = count(std::ceil((end - x0) / sw), 0);
    // Stepping by two leaves every second band unpainted, and the slate fill beneath shows there
    // as the dark stripe.
    for (std::uint32_t i = 0; i < n; i += 2) {
        const double xi = x0 + i * sw;
        if (!(xi < end)) break;
        scene::Path p;
        // The lower edge is shifted left by sl, which gives the slant. The 2 sw of margin on both
        // sides keeps the slanted ends from leaving gaps at the bar's corners.
        p.move_to(xi, y).line_to(xi + sw, y).line_to(xi + sw - sl, y + b).line_to(xi - sl, y + b).close();
        fill(scene, stripe, p);
    }
    scene.pop_layer();

    const double t = t0(ctx);
    // SCENE is the minute counted from 1 and TAKE is the whole second within that minute. At t =
    // 83.4 the fields hold 2 and 23; the take returns to 0 when the scene goes up.
    const auto scene_no = num::sat<std::int64_t>(std::floor(t / 60) + 1);
    const auto take = num::sat<std::int64_t>(std::floor(std::fmod(t, 60.0)));
    const double ls = 0.07 * S, vs = 0.12 * S, yv = y + 0.22 * S + 1.1 * ls;
    const scene::Color dim = f.col("dimColor"), ink = f.col("textColor");
    put_text(scene, f, "SCENE", {ls, 0.06 * ls, true}, Left, x + 0.06 * S, y + 0.22 * S, dim);
    put_text(scene, f, padded(scene_no, 2), {vs}, Left, x + 0.06 * S, yv, ink);
    put_text(scene, f, "TAKE", {ls, 0.06 * ls, true}, Left, x + 0.5 * S, y + 0.22 * S, dim);
    put_text(scene, f, padded(take, 2), {vs}, Left, x + 0.5 * S, yv, ink);

    // The rows are stacked from the text sizes: values begin at 0.297 S, the rule lies at 0.429 S
    // and the timecode begins at 0.459 S. With a text size of 0.1 S it fits the 0.62 S height, so
    // enlarging one row means checking those below it.
    const double yl = yv + 1.1 * vs;
    line(scene, at_alpha(dim, 0.4), 1, x + 0.06 * S, yl, x + 0.94 * S, yl);
    put_text(scene, f, timecode(ctx), {0.1 * S, 0.001 * S}, Left, x + 0.06 * S, yl + 0.03 * S, ink);
}

// ---- Countdown leader --------------------------------------------------------------------------

void draw_countdown_leader(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 40), R = S / 2;
    const auto at = f.box(S, S);
    const double cx = at.x + R, cy = at.y + R;
    const scene::Color ring = f.col("ringColor");

    const double q = num::min(f.phase, 1.0);
    // Just after the beat the sector would have almost no area, so it is skipped.
    if (q > 0.001) {
        // A full turn gets 48 segments and a partial one its share, with at least one. At q = 0.25
        // the rim has 12 segments and runs from -90 to 0 degrees, starting at the top of the
        // circle.
        const auto m = num::max(num::sat<std::uint32_t>(std::ceil(48 * q)), 1u);
        const auto rim = arc_points(cx, cy, 0.92 * R, -kPi / 2, -kPi / 2 + 2 * kPi * q, m);
        fill(scene, at_alpha(f.col("wipeColor"), 0.55), sector(cx, cy, rim));
    }
    // The rings and cross come after the wipe so that its translucent fill does not dim them.
    stroke(scene, ring, 0.02 * R, scene::Circle{{cx, cy}, 0.92 * R});
    stroke(scene, at_alpha(ring, 0.7), 0.012 * R, scene::Circle{{cx, cy}, 0.6624 * R});
    const scene::Color cross = at_alpha(ring, 0.9);
    line(scene, cross, 0.01 * R, cx, cy - 0.92 * R, cx, cy + 0.92 * R);
    line(scene, cross, 0.01 * R, cx - 0.92 * R, cy, cx + 0.92 * R, cy);

    // 60 in the first second of each minute, 1 in its last; an infinite t
    // (no remainder) shows 1.
    const int N = num::clamp(num::sat<int>(std::ceil(60 - std::fmod(t0(ctx), 60.0))), 1, 60);
    // The number follows seconds while the wipe follows beats, so the two need not change
    // together. The text is centred in a layout as wide as the frame, which is then shifted by
    // half that width to put its middle on cx, however many digits it has.
    const auto number =
        f.lay_out(std::to_string(N), text::Align::Center, R * (0.9 + 0.12 * f.pulse(4)), 1, 0, f.W);
    draw_text(scene, number, cx - f.W / 2, cy - number.height / 2.0, f.col("numberColor"));
}

// ---- Film strip edge ---------------------------------------------------------------------------

void draw_film_strip_edge(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 24), H = f.H;
    // The strip sits flush against the chosen edge, and cx is the axis shared by the frame numbers
    // and the rotated timecode.
    const double x = f.str("edge") == "right" ? f.W - S : 0, cx = x + S / 2;
    const scene::Color ink = f.col("textColor"), hole = f.col("holeColor");

    fill(scene, at_alpha(f.col("stripColor"), 0.88), scene::Rect{x, 0, x + S, H});
    // One frame per beat downwards. The rows are counted first (about H / P + 3).
    const double P = 1.1 * S, y0 = P * f.phase - 2 * P;
    // Starting two rows above the frame keeps the top covered at any phase. With S = 64 and H =
    // 1080, P is 70.4 and y0 is -140.8 at phase 0, so 1291.2 / 70.4 = 18.34 gives 19 rows.
    const std::uint32_t rows = count(std::ceil((H + P - y0) / P), 0);
    // Numbers advance with whole seconds although the rows scroll with beats. At t = 12.7 row 0
    // gets 18 and each row below it one less.
    const double first = std::floor(t0(ctx)) + 6;
    const scene::Color frame_line = at_alpha(ink, 0.18), number = at_alpha(ink, 0.55);
    for (std::uint32_t j = 0; j < rows; ++j) {
        const double yj = y0 + j * P;
        if (!(yj < H + P)) break;
        // The two pairs are left and right fractions of the strip width, mirrored about its middle
        // (1 - 0.195 = 0.805). Frame lines and the plate stay between them, so changing one pair
        // means changing the other.
        for (const auto& [l, r] : {std::pair{0.065, 0.195}, std::pair{0.805, 0.935}})
            fill(scene, hole, rounded(x + l * S, yj + 0.28 * P, x + r * S, yj + 0.62 * P, 0.026 * S));
        line(scene, frame_line, 1, x + 0.26 * S, yj, x + 0.74 * S, yj);
        // Near the start the count would go below zero further down the strip. At t = 0 row 6
        // reaches 0, and the rows beneath it stay at 0.
        const auto cj = num::sat<std::int64_t>(num::max(first - j, 0.0));
        put_text(scene, f, padded(cj, 3), {0.26 * S}, Center, cx, yj + 0.38 * P, number);
    }
    // The timecode reads upwards along the strip, centred on mid-height, on a
    // plate of the strip's colour that hides the frame numbers beneath it.
    const double s = 0.22 * S;
    // The text is laid out before the plate is drawn because the plate's length comes from the
    // measured width, plus 0.3 s at each end.
    const auto tc = f.lay_out(timecode(ctx), text::Align::Start, s, 1, 0.08 * s, H);
    const double plate = tc.width / 2.0 + 0.3 * s;
    // The plate must follow the row loop to hide the numbers, and precede the accent line and text
    // so that they remain visible. It spans 0.22 S to 0.78 S, clear of the sprocket holes.
    fill(scene, f.col("stripColor"), scene::Rect{x + 0.22 * S, H / 2 - plate, x + 0.78 * S, H / 2 + plate});
    line(scene, f.col("accentColor"), 2, x, H / 2, x + S, H / 2);

    // The factors apply from right to left: the text is raised by 0.4 s to bring its middle near
    // the axis, turned a quarter so that it runs upwards, then moved to start half its width below
    // mid-height. Another order would rotate the offsets as well.
    const auto T = scene::Affine::translate(cx, H / 2 + tc.width / 2.0) * scene::Affine::rotate(-kPi / 2) *
                   scene::Affine::translate(0, -0.4 * s);
    draw_text(scene, tc, T, ink);
}

// ---- Reel marker -------------------------------------------------------------------------------

void draw_reel_marker(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double S = size_at_least(f, 30), rc = 0.16 * S;
    const auto at = f.box(S, 0.7 * S);
    // The cue centre lies 1.4 rc in from the box's top and right edges, so the ring itself stays
    // inside the box. The halo is wider, at 2.2 rc, and reaches beyond it.
    const double cx = at.x + S - 1.4 * rc, cy = at.y + 1.4 * rc;
    const scene::Color cue = f.col("cueColor");

    // The ring is drawn on all beats, so the cue's place remains marked while the dot is off.
    stroke(scene, at_alpha(f.col("ringColor"), 0.5), 0.012 * S, scene::Circle{{cx, cy}, rc});
    // The fourth beat of every four, counted from frame 0.
    if (std::fmod(f.beats, 4.0) >= 3) {
        const double e6 = f.pulse(6);
        // The floor of 0.2 keeps the halo's centre at an alpha of at least 0.17 while the pulse
        // decays, so it stays faintly visible for the rest of its beat.
        disc(scene, radial(cx, cy, 2.2 * rc, {{0.0f, at_alpha(cue, 0.85 * num::max(e6, 0.2))}, {1.0f, at_alpha(cue, 0)}}),
             cx, cy, 2.2 * rc);
        disc(scene, cue, cx, cy, rc * (0.55 + 0.4 * e6));
    }
    const double s = 0.13 * S;
    put_text(scene, f, timecode(ctx), {s, 0.04 * s}, Left, at.x, at.y + 0.36 * S, f.col("textColor"));
    put_text(scene, f, minus_remaining(ctx), {s, 0.04 * s}, Left, at.x, at.y + 0.36 * S + 1.25 * s,
             at_alpha(f.col("dimColor"), 0.85));
}

// ---- Anamorphic flare --------------------------------------------------------------------------

void draw_anamorphic_flare(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double hs = size_at_least(f, 8), W = f.W, H = f.H;
    const std::string_view edge = f.str("edge");
    const double cy = edge == "top" ? 0.12 * H : edge == "center" ? 0.5 * H : 0.88 * H;
    // The gradient needs the core's position as a fraction of the width, while the other shapes
    // use pixels. The floor of 1 under W prevents a division by zero.
    const double hx = f.p * W, u = hx / num::max(W, 1.0), e4 = f.pulse(4);
    const scene::Color flare = f.col("flareColor"), core = f.col("coreColor");

    const double hb = 0.5 * hs * (0.18 + 0.12 * e4);
    const auto uf = static_cast<float>(u);
    // The streak rises slowly to 70% of the core's position, then quickly to its peak at the core,
    // and fades towards the right end. At p = 0.5 the stops are 0, 0.35, 0.5 and 1. For p from 0
    // to 1 they stay in ascending order, though some coincide at the two ends.
    fill(scene,
         linear(0, cy, W, cy,
                {{0.0f, at_alpha(flare, 0)},
                 {0.7f * uf, at_alpha(flare, 0.12)},
                 {uf, at_alpha(flare, 0.55 + 0.25 * e4)},
                 {1.0f, at_alpha(flare, 0)}}),
         scene::Rect{0, cy - hb, W, cy + hb});
    const double rr = hs * (0.5 + 0.5 * e4);
    disc(scene,
         radial(hx, cy, rr, {{0.0f, at_alpha(core, 0.95)}, {0.4f, at_alpha(flare, 0.6)}, {1.0f, at_alpha(flare, 0)}}),
         hx, cy, rr);
    // A narrow vertical glint, 2.4 wide and twice the streak height tall, crosses the core and
    // fades out at both tips.
    fill(scene,
         linear(hx, cy - hs, hx, cy + hs,
                {{0.0f, at_alpha(core, 0)}, {0.5f, at_alpha(core, 0.5 + 0.4 * e4)}, {1.0f, at_alpha(core, 0)}}),
         scene::Rect{hx - 1.2, cy - hs, hx + 1.2, cy + hs});
    if (f.show_text) {
        const double s = 0.42 * hs;
        // Only the label is clamped, to between 6% and 94% of the width, so that it is not cut off
        // at the start and end. The flare keeps following hx to the very edges.
        put_text(scene, f, timecode(ctx), {s, 0.04 * s}, Center, num::clamp(hx, 0.06 * W, 0.94 * W),
                 cy - hs - 0.4 * s, f.col("textColor"));
    }
}

// ---- Storyboard frames -------------------------------------------------------------------------

void draw_storyboard_frames(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The minimum of 1 matters because c is unsigned: with 0, c - 1 below would wrap to a huge
    // index.
    const std::uint32_t c = count(f.num("count"), 1);
    const double fw = size_at_least(f, 16), fh = 0.5625 * fw, gap = 0.16 * fw, ts = 0.4 * fh;
    // There is one gap fewer than there are panels. At the defaults, six panels of 70 with gaps of
    // 11.2 give 420 + 56 = 476. Without text the height is the panel alone, so the box is anchored
    // without an empty band below.
    const double w = c * fw + (c - 1.0) * gap, h = f.show_text ? fh + 0.3 * fh + ts : fh;
    const auto at = f.box(w, h);
    const double y = at.y;
    // At p = 0.4 with six panels, p * c is 2.4, so panel 2 is current and 40% filled. At p = 1 the
    // floor gives 6, which is limited to 5, and the last panel then shows completely filled.
    const auto cur = num::min(num::sat<std::uint32_t>(std::floor(f.p * c)), c - 1);
    const double filled = num::clamp(f.p * c - cur, 0.0, 1.0);
    const scene::Color frame = f.col("frameColor"), active = f.col("activeColor");
    const scene::Color empty = at_alpha(frame, 0.35), fill_color = at_alpha(f.col("fillColor"), 0.85);

    for (std::uint32_t i = 0; i < c; ++i) {
        const double px = at.x + i * (fw + gap);
        const scene::Rect panel{px, y, px + fw, y + fh};
        fill(scene, empty, panel);
        if (i <= cur) {
            // The clip trims the slash's stroke at the panel's corners. The outline is drawn after
            // the layer is popped, since its outer half would otherwise be cut away.
            push_clip(scene, panel);
            fill(scene, fill_color, scene::Rect{px, y, px + fw * (i == cur ? filled : 1.0), y + fh});
            // The slash marks panels already passed; the current one gets only its partial fill.
            if (i < cur) line(scene, at_alpha(active, 0.5), 1.4, px, y + fh, px + fw, y);
            scene.pop_layer();
        }
        if (i == cur) {
            stroke(scene, active, 2, panel);
        } else {
            stroke(scene, at_alpha(frame, 0.8), 1, panel);
        }
    }
    if (f.show_text)
        put_text(scene, f, timecode(ctx), {ts, 0.05 * ts}, Center, at.x + w / 2, y + 1.3 * fh, f.col("textColor"));
}

// ---- Title safe --------------------------------------------------------------------------------

void draw_title_safe(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double W = f.W, H = f.H;
    // At the defaults the margin grows from 8% at the start through 11% halfway to 14% at the end.
    // It applies to width and height separately, so the marks keep the frame's proportions.
    const double g = f.num("inset") / 100 + f.p * f.num("travel") / 100;
    const double mx = g * W, my = g * H, X1 = W - mx, Y1 = H - my;
    // Margins of 50% or more would make the edges meet or cross. The test is negated so that a NaN
    // edge also stops the drawing.
    if (!(X1 > mx && Y1 > my)) return;
    const double m = num::min(W, H), L = num::max(0.05 * m, 8.0);
    const scene::Color safe = f.col("safeColor"), ink = f.col("textColor"), cross = f.col("crossColor");

    brackets(scene, safe, mx, my, X1, Y1, L, 2);
    stroke(scene, at_alpha(safe, 0.22), 1, scene::Rect{mx, my, X1, Y1});
    const double a = L * (0.5 + 0.2 * f.pulse(5));
    line(scene, cross, 2, W / 2 - a, H / 2, W / 2 + a, H / 2);
    line(scene, cross, 2, W / 2, H / 2 - a, W / 2, H / 2 + a);
    if (f.show_text) {
        const double ts = num::max(0.022 * m, 10.0);
        // Starting 1.2 L from the corner keeps the text clear of the bracket's arm, whose length
        // is L. The remaining time mirrors this in the opposite corner, aligned right so that it
        // grows inwards.
        put_text(scene, f, timecode(ctx), {ts, 0.05 * ts}, Left, mx + 1.2 * L, my + 2, ink);
        put_text(scene, f, minus_remaining(ctx), {ts, 0.05 * ts}, Right, X1 - 1.2 * L, Y1 - 1.1 * ts,
                 at_alpha(ink, 0.8));
    }
}

// ---- Credit crawl bar --------------------------------------------------------------------------

void draw_credit_crawl_bar(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double bw = size_at_least(f, 10), W = f.W, H = f.H;
    const bool right = f.str("edge") == "right";
    // The bar's centre line is 2.5% of the frame width plus half the bar width in from the edge,
    // so the thumb, 0.84 of the bar width, keeps clear of the frame's side.
    const double cx = right ? W - 0.025 * W - 0.5 * bw : 0.025 * W + 0.5 * bw;
    const double y0 = 0.08 * H, y1 = 0.92 * H, Lt = num::max(0.84 * H, 1.0);
    const scene::Color thumb = f.col("thumbColor"), ink = f.col("textColor");

    fill(scene, at_alpha(f.col("trackColor"), 0.85), rounded(cx - 0.11 * bw, y0, cx + 0.11 * bw, y1, 0.11 * bw));
    const std::uint32_t nt = count(f.num("ticks"), 0);
    const scene::Color tick = at_alpha(ink, 0.3);
    // A setting of n draws n + 1 marks, because both ends of the track get one: 8 gives nine marks
    // an eighth apart. Testing nt first makes 0 mean no marks and avoids dividing by zero.
    for (std::uint32_t i = 0; nt >= 1 && i <= nt; ++i) {
        const double yi = y0 + Lt * i / nt;
        line(scene, tick, 1, cx - 0.32 * bw, yi, cx + 0.32 * bw, yi);
    }
    const double ty = y0 + Lt * f.p;
    fill(scene, at_alpha(thumb, 0.45), rounded(cx - 0.11 * bw, y0, cx + 0.11 * bw, ty, 0.11 * bw));
    const double th = bw * (0.6 + 0.15 * f.pulse(4));
    // The thumb is centred on the progress position, so at the start and end half of it extends
    // past the track.
    fill(scene, thumb, rounded(cx - 0.42 * bw, ty - th / 2, cx + 0.42 * bw, ty + th / 2, 0.12 * bw));
    if (f.show_text) {
        const double s = 0.36 * bw;
        // On a frame shorter than the timecode's band the bounds cross and
        // the upper one wins: the timecode then hangs from the track's foot.
        const double top = num::clamp(ty - 0.65 * s, y0, y1 - s);
        // The timecode sits on the side facing the frame's interior and is aligned so that it
        // grows away from the bar. A longer timecode therefore never runs over the thumb.
        put_text(scene, f, timecode(ctx), {s, 0.03 * s}, right ? Right : Left,
                 right ? cx - 0.55 * bw : cx + 0.55 * bw, top, ink);
    }
}

// ---- Dolly zoom ring ---------------------------------------------------------------------------

void draw_dolly_zoom_ring(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double W = f.W, H = f.H;
    // Limiting the margin to 40% a side leaves the outer frame at least a fifth of the width and
    // height.
    const double g = num::clamp(f.num("margin") / 100, 0.0, 0.4);
    const double ox0 = g * W, oy0 = g * H, ox1 = W - g * W, oy1 = H - g * H;
    if (!(ox1 > ox0 && oy1 > oy0)) return;
    const double ow = ox1 - ox0, oh = oy1 - oy0, cx = W / 2, cy = H / 2;

    stroke(scene, at_alpha(f.col("outerColor"), 0.9), 1.5, scene::Rect{ox0, oy0, ox1, oy1});
    const double K = num::clamp(f.num("minScale"), 0.1, 0.95);
    // The scale falls from 1 to K with progress, and a small sine sways it once per beat. With K =
    // 0.35 and p = 0.5 it is 0.675, give or take 0.012. The upper bound keeps the inner frame
    // within the outer one, and the lower bound of 0.9 K leaves room for the sway to dip below K.
    const double s = num::clamp(1 - f.p * (1 - K) + 0.012 * std::sin(2 * kPi * f.beats), 0.9 * K, 1.0);
    // N and M are half the inner width and height. Both use the same scale, so the inner frame
    // keeps the outer one's proportions.
    const double N = 0.5 * ow * s, M = 0.5 * oh * s;
    const double ix0 = cx - N, iy0 = cy - M, ix1 = cx + N, iy1 = cy + M;

    const scene::Color guide = at_alpha(f.col("guideColor"), 0.4);
    line(scene, guide, 1, ox0, oy0, ix0, iy0);
    line(scene, guide, 1, ox1, oy0, ix1, iy0);
    line(scene, guide, 1, ox0, oy1, ix0, iy1);
    line(scene, guide, 1, ox1, oy1, ix1, iy1);
    const scene::Color inner = f.col("innerColor");
    stroke(scene, inner, 2, scene::Rect{ix0, iy0, ix1, iy1});
    brackets(scene, inner, ix0, iy0, ix1, iy1, num::max(0.18 * num::min(N, M), 4.0), 2.5);
    if (f.show_text) {
        // The text shrinks with the inner frame but stays between 10 and 48. With H = 1080 and a
        // 6% margin, M is 475.2 at full scale, which is capped to 48; at a scale of 0.35 it is
        // 166.32, giving about 26.6.
        const double z = num::clamp(0.16 * M, 10.0, 48.0);
        put_text(scene, f, timecode(ctx), {z, 0.05 * z}, Center, cx, cy + M + 0.3 * z, f.col("textColor"));
    }
}

// ---- Registration ------------------------------------------------------------------------------

namespace {
// The order of these rows is the order members() reports. Metadata, fields and drawing function
// are paired by hand, so a mismatched row would still compile and offer options that its drawing
// function does not read.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kBurn], kBurnFields, draw_timecode_burn},
    {kMeta[kSlate], kSlateFields, draw_clapper_slate},
    {kMeta[kLeader], kLeaderFields, draw_countdown_leader},
    {kMeta[kStrip], kStripFields, draw_film_strip_edge},
    {kMeta[kReel], kReelFields, draw_reel_marker},
    {kMeta[kFlare], kFlareFields, draw_anamorphic_flare},
    {kMeta[kStoryboard], kStoryboardFields, draw_storyboard_frames},
    {kMeta[kSafe], kSafeFields, draw_title_safe},
    {kMeta[kCrawl], kCrawlFields, draw_credit_crawl_bar},
    {kMeta[kDolly], kDollyFields, draw_dolly_zoom_ring},
};
}  // namespace

// The span refers to a table with static storage, so callers may keep it for the life of the
// program.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_cinema
