#include "component/templates/pack_glitch.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_glitch {

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kRgbSplitTags[] = {"mood:dark", "mood:aggressive", "energy:high", "format:music",
                                              "topic:tech"};
constexpr std::string_view kScanlinesTags[] = {"mood:dark",    "mood:mysterious", "energy:mid",
                                               "format:music", "topic:tech",      "topic:retro"};
constexpr std::string_view kDatamoshTags[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:music",
                                              "topic:tech"};
constexpr std::string_view kCorruptTags[] = {"mood:gritty", "mood:dark", "energy:high", "format:music",
                                             "topic:street"};
constexpr std::string_view kVhsTags[] = {"mood:nostalgic", "mood:gritty", "energy:mid", "format:music",
                                         "topic:retro"};
constexpr std::string_view kPixelStreakTags[] = {"mood:aggressive", "mood:dark", "energy:high", "format:music",
                                                 "topic:tech"};
constexpr std::string_view kSignalLossTags[] = {"mood:dark", "mood:mysterious", "energy:mid", "format:music",
                                                "topic:tech"};
constexpr std::string_view kHologramTags[] = {"mood:mysterious", "mood:dreamy", "energy:mid",
                                              "format:music",    "topic:tech",  "topic:space"};
constexpr std::string_view kStutterTags[] = {"mood:dark", "mood:gritty", "energy:high", "format:music",
                                             "topic:tech"};
constexpr std::string_view kDecodeTags[] = {"mood:mysterious", "mood:focused", "energy:mid", "format:music",
                                            "topic:tech"};

constexpr std::array<MetaRow, 10> kRows{{
    {"gl-rgb-split", "RGB Split",
     "Three chromatic ghost copies separate on every beat. Raw and cyberpunk — suits DnB and industrial.", "Glitch",
     "#ef4444", kRgbSplitTags, "SPLIT"},
    {"gl-scanlines", "Scanlines",
     "Horizontal scan gaps roll over the text like a CRT refresh; the text flickers harder on the beat.", "Glitch",
     "#22d3ee", kScanlinesTags, "SCAN"},
    {"gl-datamosh", "Datamosh",
     "The word is sliced into horizontal slabs that jump sideways; the chaos peaks on the beat drop. Pure digital "
     "destruction.",
     "Glitch", "#f472b6", kDatamoshTags, "MOSH"},
    {"gl-corrupt", "Corrupt",
     "Individual letters twitch and offset in glitch bursts that fire on the beat. Gritty and chaotic for drill and "
     "industrial.",
     "Glitch", "#a855f7", kCorruptTags, "ERROR"},
    {"gl-vhs", "VHS",
     "VHS tracking errors: the whole line waves horizontally, a chromatic fringe splits R from B, and the tape "
     "rolls on the beat.",
     "Glitch", "#f59e0b", kVhsTags, "REWIND"},
    {"gl-pixel-streak", "Pixel Streak",
     "Letters leave bright vertical smear streaks downward on each beat hit, like a stuck pixel row. Great for DnB "
     "drops.",
     "Glitch", "#34d399", kPixelStreakTags, "STREAK"},
    {"gl-signal-loss", "Signal Loss",
     "The text vanishes and re-locks, simulating a digital signal drop. Tension and relief sync perfectly with the "
     "beat.",
     "Glitch", "#fb923c", kSignalLossTags, "LOST"},
    {"gl-hologram", "Hologram",
     "A ghostly cyan hologram projection: scrolling bright bands, periodic flicker, and a subtle skew. Sci-fi and "
     "cinematic.",
     "Glitch", "#22d3ee", kHologramTags, "HOLO"},
    {"gl-stutter", "Stutter",
     "Each beat leaves a ghostly echo copy of the letters displaced in time — the visual equivalent of a stutter "
     "edit.",
     "Glitch", "#818cf8", kStutterTags, "ECHO"},
    {"gl-decode", "Decode",
     "Letters lock into position from scrambled offsets and shrunk scales — like encrypted text being decrypted in "
     "real time.",
     "Glitch", "#10b981", kDecodeTags, "DECODE"},
}};

constexpr FieldRow kRgbSplitOwn[] = {
    slider_row("splitPx", "Base split px", "Motion", 8, 0, 40, 1),
    slider_row("beatSpike", "Beat spike", "Motion", 2.5, 1, 6, 0.1),
    color_row("rColor", "R layer", "#ef4444"),
    color_row("cColor", "Cyan layer", "#22d3ee"),
    color_row("bColor", "Blue layer", "#818cf8"),
};
constexpr FieldRow kScanlinesOwn[] = {
    slider_row("lineGap", "Scan gap px", "Motion", 5, 2, 20, 1),
    slider_row("scrollSpeed", "Scroll speed", "Motion", 1, 0.1, 4, 0.1),
    slider_row("flicker", "Flicker depth", "Motion", 0.3, 0, 0.8, 0.05),
};
constexpr FieldRow kDatamoshOwn[] = {
    slider_row("slabs", "Slab count", "Motion", 8, 3, 24, 1),
    slider_row("maxShift", "Max shift px", "Motion", 28, 0, 80, 2),
    slider_row("beatMult", "Beat multiplier", "Motion", 3, 1, 6, 0.25),
};
constexpr FieldRow kCorruptOwn[] = {
    slider_row("jitterPx", "Jitter px", "Motion", 12, 0, 40, 1),
    slider_row("burstRate", "Burst rate", "Motion", 0.4, 0, 1, 0.05),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};
constexpr FieldRow kVhsOwn[] = {
    slider_row("wobble", "Wobble px", "Motion", 5, 0, 25, 1),
    slider_row("fringe", "Chroma fringe px", "Motion", 6, 0, 20, 1),
    slider_row("rollChance", "Roll chance", "Motion", 0.15, 0, 0.6, 0.05),
};
constexpr FieldRow kPixelStreakOwn[] = {
    slider_row("streakLen", "Streak length px", "Motion", 60, 10, 200, 5),
    slider_row("streakWidth", "Streak width px", "Motion", 3, 1, 10, 0.5),
    slider_row("stagger", "Letter stagger", "Motion", 1, 0, 3, 0.1),
    color_row("streakColor", "Streak color", "#34d399"),
};
constexpr FieldRow kSignalLossOwn[] = {
    slider_row("dropRate", "Drop frequency", "Motion", 0.5, 0.1, 2, 0.1),
    slider_row("dropDepth", "Drop depth", "Motion", 0.85, 0, 1, 0.05),
    slider_row("noiseShift", "Noise shift px", "Motion", 14, 0, 40, 1),
};
constexpr FieldRow kHologramOwn[] = {
    slider_row("bandSpeed", "Band scroll speed", "Motion", 1.5, 0.1, 5, 0.1),
    slider_row("skewPx", "Skew px", "Motion", 8, 0, 30, 1),
    slider_row("flicker", "Flicker intensity", "Motion", 0.25, 0, 0.7, 0.05),
    color_row("holoColor", "Holo color", "#22d3ee"),
};
constexpr FieldRow kStutterOwn[] = {
    slider_row("echoOffsetX", "Echo offset X px", "Motion", 12, 0, 40, 1),
    slider_row("echoOffsetY", "Echo offset Y px", "Motion", 6, 0, 30, 1),
    slider_row("echoAlpha", "Echo opacity", "Motion", 0.3, 0, 0.8, 0.05),
    slider_row("echoDecay", "Echo decay", "Motion", 4, 1, 10, 0.5),
};
constexpr FieldRow kDecodeOwn[] = {
    slider_row("scramblePx", "Scramble distance", "Motion", 60, 0, 200, 5),
    slider_row("beatJitter", "Beat re-scramble", "Motion", 0.3, 0, 1, 0.05),
    slider_row("stagger", "Decode stagger", "Motion", 2, 0, 6, 0.1),
};

// Each member's settings: the base settings (font, upper case on, accent), then its own controls.
constexpr auto kRgbSplitFields = kit::pack_fields("anton", true, "#ef4444", kRgbSplitOwn);
constexpr auto kScanlinesFields = kit::pack_fields("bebas", true, "#22d3ee", kScanlinesOwn);
constexpr auto kDatamoshFields = kit::pack_fields("archivo", true, "#f472b6", kDatamoshOwn);
constexpr auto kCorruptFields = kit::pack_fields("teko", true, "#a855f7", kCorruptOwn);
constexpr auto kVhsFields = kit::pack_fields("oswald", true, "#f59e0b", kVhsOwn);
constexpr auto kPixelStreakFields = kit::pack_fields("bebas", true, "#34d399", kPixelStreakOwn);
constexpr auto kSignalLossFields = kit::pack_fields("archivo", true, "#fb923c", kSignalLossOwn);
constexpr auto kHologramFields = kit::pack_fields("teko", true, "#22d3ee", kHologramOwn);
constexpr auto kStutterFields = kit::pack_fields("oswald", true, "#818cf8", kStutterOwn);
constexpr auto kDecodeFields = kit::pack_fields("montserrat", true, "#10b981", kDecodeOwn);

// Fixed colours of the VHS fringe and the stutter echoes.
constexpr scene::Color kFringeRed = scene::Color::rgb8(0xef, 0x44, 0x44);
constexpr scene::Color kFringeBlue = scene::Color::rgb8(0x63, 0x66, 0xf1);
constexpr scene::Color kEchoNear = scene::Color::rgb8(0x81, 0x8c, 0xf8);
constexpr scene::Color kEchoFar = scene::Color::rgb8(0xa7, 0x8b, 0xfa);

// ---- Shared steps -----------------------------------------------------------------

constexpr kit::LineLook kLook{1.05f, 0.02f};
constexpr double kUsualExit = 0.82;

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }
scene::Color colour(const LineCtx& ctx, std::string_view key) { return kit::config_color(ctx.config, key); }
double h(double x) { return kit::hash01(x); }

// What the members' motions read of the line and its beat.
struct Beat {
    double size = 0;  // S, the layout's font size
    double F = 0;     // frame_in_line
    double p = 0;     // fraction of the current beat
    double beats = 0; // beats since the line's first frame
    double ratio = 1; // the size the line is set at over S: motion in pixels follows it
    double env(double k) const { return std::pow(1 - p, k); }
};

Beat beat_of(const LineCtx& ctx, const kit::LineBlock& block) {
    Beat b;
    b.size = kit::line_text_size(ctx);
    b.ratio = kit::set_ratio(block.size, b.size);
    b.F = ctx.frame_in_line;
    b.p = kit::beat_fraction(ctx);
    b.beats = ctx.frame_in_line / static_cast<double>(num::max(ctx.frames_per_beat, 1.0f));
    return b;
}

struct Line : kit::GlyphLine, Beat {};

// The pattern up to the glyphs: nothing on a canvas without area, the kit's
// label (and nothing else) for a section line. A member whose letters move
// gives its `motion`, and the layout keeps the room it takes.
std::optional<Line> open(scene::Scene& scene, const LineCtx& ctx, kit::Motion motion = nullptr) {
    auto opened = motion ? kit::open_moving_line(scene, ctx, kLook, motion) : kit::open_line(scene, ctx, kLook);
    if (!opened) return std::nullopt;
    const Beat beat = beat_of(ctx, opened->block);
    return Line{std::move(*opened), beat};
}

// A layer of the whole line: moved by (dx, dy), in a colour at a share of the line's opacity.
struct Layer {
    double dx = 0, dy = 0;
    double share = 1;
};

// Every glyph of each layer, layer after layer, at `opacity` times the layer's share.
template <std::size_t N>
void layer_poses(const std::array<Layer, N>& layers, double opacity, std::size_t glyphs,
                 std::vector<kit::GlyphPose>& out) {
    out.clear();
    for (const Layer& layer : layers)
        out.insert(out.end(), glyphs, {.dx = layer.dx, .dy = layer.dy, .opacity = layer.share * opacity});
}

// The whole line translated by (dx, dy) from its place.
void draw_block(scene::Scene& scene, const Line& l, double dx, double dy, const scene::Color& c, double alpha) {
    kit::draw_block_moved(scene, l.block, kit::at_opacity(c, alpha), dx, dy);
}

// Glyph i moved by (dx, dy) and scaled by s about the middle of its advance.
void draw_glyph_at(scene::Scene& scene, const Line& l, std::size_t i, double dx, double dy, double s,
                const scene::Color& c, double alpha) {
    kit::draw_glyph_pivot(scene, l.block, l.glyphs[i], kit::at_opacity(c, alpha), dx, dy, s, s, 0, 0, 0);
}

// `colour` at alpha trunc(a × 255) / 255: the bands truncate their alpha.
scene::Color truncated_alpha(const scene::Color& c, double a) {
    return c.with_alpha(static_cast<float>(num::clamp(num::sat<int>(a * 255), 0, 255)) / 255.0f);
}

// Horizontal bands 4 pixels past the box on both sides, `height` tall, one
// every `pitch` pixels from `top` while a band starts above `bottom`, cut to
// the frame's safe area (rows that fill it leave the bands no room past
// them). No bands without a pitch (a line of size 0), and never more than
// the count cap.
void fill_bands(scene::Scene& scene, const Line& l, double top, double bottom, double height, double pitch,
                const scene::Color& c) {
    if (!(pitch > 0)) return;
    const scene::Rect safe = kit::safe_area(l.block.frame_width, l.block.frame_height);
    const double x0 = num::max(l.block.x - 4, safe.x0), x1 = num::min(l.block.x + l.block.width + 4, safe.x1);
    double y = top;
    for (std::uint32_t n = 0; y < bottom && n < kMaxCount; ++n, y += pitch) {
        double band_top = y, band_height = height;
        kit::cut_to(band_top, band_height, safe.y0, safe.y1);
        if (band_height > 0) kit::fill_shape(scene, scene::Rect{x0, band_top, x1, band_top + band_height}, c);
    }
}

// The per-glyph entrance of Decode, Corrupt and PixelStreak.
struct GlyphEntrance {
    anim::SpringConfig spring;
    double frames;
    double knee;
    double exit_fraction;
    double shown_from = 0;  // the spring value below which the glyph is not drawn
};
// A decoding letter shows from its spring's half way and is read (at half
// opacity or more) once it is nearly locked: scrambled further, at a smaller
// scale, it would open a hole in its word as wide as the space between words.
// It is at full opacity a little short of locked, so that the spring settling
// about 1 leaves every letter at one opacity.
constexpr GlyphEntrance kDecodeEntrance{{1, 16, 160, false}, 18, 0.95, 0.84, 0.6};
constexpr GlyphEntrance kTwitchEntrance{{1, 14, 180, false}, 14, 0.6, 0.82};

// Calls draw(i, s_i, a_i) for every glyph that has come in and is visible.
template <class Draw>
void each_entered(const LineCtx& ctx, std::span<const text::PlacedGlyph> glyphs, const GlyphEntrance& entrance,
                  Draw&& draw) {
    const double exit = kit::exit_fade(ctx, entrance.exit_fraction);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, entrance.frames);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double s = kit::glyph_spring(ctx, entrance.spring, stagger, i, entrance.frames);
        const double from = entrance.shown_from;
        const double a = from > 0 ? kit::glyph_opacity(s - from, entrance.knee - from, exit)
                                  : kit::glyph_opacity(s, entrance.knee, exit);
        if (a > 0) draw(i, s, a);
    }
}

// ---- Members --------------------------------------------------------------------

// The ghosts part by the split, further at its spike, and the face stays.
constexpr std::string_view kSplitColours[] = {"rColor", "cColor", "bColor", "textColor"};

std::array<Layer, 4> split_layers(const LineCtx& ctx, const Beat& b) {
    const double C = b.ratio * number(ctx, "splitPx") * (1 + b.env(5) * (number(ctx, "beatSpike") - 1));
    const double Z = (h(0.13 * b.F) - 0.5) * 0.5 * C;
    return {{{-C, Z, 0.75}, {0.6 * C, -0.7 * Z, 0.75}, {0.2 * C, 0.3 * C, 0.75}, {0, 0, 1}}};
}

void rgb_split_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out) {
    layer_poses(split_layers(ctx, beat_of(ctx, block)), kit::usual_opacity(ctx, kUsualExit), glyphs.size(), out);
}

void draw_rgb_split(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx, rgb_split_poses);
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const auto layers = split_layers(ctx, *l);
    for (std::size_t k = 0; k < layers.size(); ++k)
        draw_block(scene, *l, layers[k].dx, layers[k].dy, colour(ctx, kSplitColours[k]), layers[k].share * o);
}

void draw_scanlines(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx);
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const double flickered = num::clamp(o * (1 - l->env(4) * number(ctx, "flicker")), 0.0, 1.0);
    if (!(flickered > 0)) return;
    draw_block(scene, *l, 0, 0, colour(ctx, "textColor"), flickered);

    const double g = num::max(number(ctx, "lineGap"), 2.0);
    const double r = std::fmod(2 * g * l->beats * number(ctx, "scrollSpeed"), 2 * g);
    const double S = l->size, y0 = l->block.y;
    // The gaps take the unflickered opacity.
    fill_bands(scene, *l, y0 - 0.5 * S - 0.6 * g + r, y0 + l->block.height + 0.5 * S, 0.6 * g, 2 * g,
               truncated_alpha(scene::Color{0, 0, 0, 1}, o * 0.55));
}

// The line is sliced into horizontal slabs, its rows: each row jumps
// sideways whole, so a jump never runs two words together, tears a word
// apart or takes a mark off its letter. Consecutive rows share a slab when
// there are more rows than slabs; the slabs rotate by one each frame.
void datamosh_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block);
    const double o = kit::usual_opacity(ctx, kUsualExit);
    // At least one slab, so the slab arithmetic never divides by zero; at most
    // the count cap, so r × Q cannot overflow.
    const auto Q = num::sat<std::uint64_t>(num::min(num::max(number(ctx, "slabs"), 1.0), double{kMaxCount}));
    const double mult = number(ctx, "beatMult");
    const double m = 1 + b.env(5) * (mult - 1);
    const double shift = b.ratio * number(ctx, "maxShift");
    const std::uint64_t base = ctx.frame_in_line % Q;
    const std::uint64_t rows = glyphs.empty() ? 0 : std::uint64_t{glyphs.back().row} + 1;
    out.assign(glyphs.size(), {});
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto j = static_cast<double>((base + std::uint64_t{glyphs[i].row} * Q / rows) % Q);
        const double gate = h(0.23 * b.F + j) > 0.6 ? 1 : 0;
        out[i] = {.dx = gate * m * shift * (2 * h(0.07 * b.F + 17.3 * j) - 1), .opacity = o};
    }
}

void draw_datamosh(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_moving_line(scene, ctx, kLook, datamosh_poses);
}

// The share of the narrowest gap between words by which two neighbouring
// letters may twitch towards or away from each other: letters set closely
// leave gaps inside a word more than half as wide as the gap between words,
// so a twitch across of even a third of that gap reads two words as one.
constexpr double kTwitchAcross = 0.15;
// A face set closely leaves room inside a word nearly as wide as its space:
// a twitch keeps each gap between words wider than any room it opens inside
// them (by half what it is wider at rest), and, never resting, within a band
// about its width.
constexpr kit::GapRules kTwitchGaps{0.7, 1.3, 0.5, false};

// A letter twitches by half the jitter on the beat and the whole jitter in a
// burst, across and half that up or down. It twitches with its marks, a
// stroke typed after a space with the letter it is drawn on (in a script
// that joins its letters, a word twitches whole); up and down it
// twitches freely, across no further than keeps it near its neighbours and
// the gaps between words open. A letter still fainter than read, coming in
// or going, stands at its place: the gaps are kept by the letters read, and
// one twitching faintly as the line fades out ran its word into the next.
void corrupt_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block);
    const double burst_rate = number(ctx, "burstRate");
    const double jitter = b.ratio * number(ctx, "jitterPx");
    const double env = b.env(4);
    const double F = b.F;
    out.assign(glyphs.size(), {});
    each_entered(ctx, glyphs, kTwitchEntrance, [&](std::size_t i, double, double a) {
        const double k = static_cast<double>(i);
        const double read = a >= kit::kReadOpacity ? 1 : 0;
        const double B = read * (0.5 * env + (h(0.31 * F + 13.7 * k) > 1 - burst_rate ? 1 : 0)) * jitter;
        out[i] = {.dx = (2 * h(1.1 * F + 5.3 * k) - 1) * B, .dy = (2 * h(0.9 * F + 7.1 * k) - 1) * 0.5 * B,
                  .opacity = a};
    });
    kit::pose_in_pieces(ctx.line.text, glyphs, out, kit::PieceSet::Stacked);
    kit::keep_gaps(glyphs, out, {.read_near = kTwitchAcross, .words = true, .ink = kTwitchGaps});
}

void draw_corrupt(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_moving_line(scene, ctx, kLook, corrupt_poses);
}

// The wave carries the line across, a roll (of up to 0.4 of the frame's
// height from top to bottom) up or down, no further than the safe area lets
// the line's ink go, and the fringes part either side of it. The roll moves
// every row as one and is kept inside the safe area where it is drawn, so the
// room the layout keeps (`vhs_poses`) leaves it out: counted as a letter's
// own motion it set wrapped rows a roll apart, at a fraction of their size.
constexpr double kRoll = 0.4;
constexpr scene::Color kVhsColours[] = {kFringeRed, kFringeBlue};

std::array<Layer, 3> vhs_layers(const LineCtx& ctx, const Beat& b, const kit::LineBlock& block,
                                std::span<const text::PlacedGlyph> glyphs, bool roll = true) {
    const double F = b.F;
    const double dx = b.ratio * number(ctx, "wobble") * (std::sin(0.17 * F) + (1 - b.p) * (1 - b.p));
    double dy = roll && h(0.07 * F) < number(ctx, "rollChance")
                    ? b.ratio * (h(0.29 * F) - 0.5) * kRoll * ctx.height
                    : 0;
    if (dy != 0) {
        const scene::Rect ink = kit::inked_box(block, glyphs), safe = kit::safe_area(ctx.width, ctx.height);
        dy = kit::fit_shift(ink.y0, ink.y1, dy, safe.y0 + kit::kEdgeHair, safe.y1 - kit::kEdgeHair);
    }
    const double f = b.ratio * number(ctx, "fringe") * (1 + b.env(3));
    return {{{dx - f, dy, 0.65}, {dx + f, dy, 0.65}, {dx, dy, 1}}};
}

void vhs_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
               std::vector<kit::GlyphPose>& out) {
    layer_poses(vhs_layers(ctx, beat_of(ctx, block), block, glyphs, false), kit::usual_opacity(ctx, kUsualExit),
                glyphs.size(), out);
}

void draw_vhs(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx, vhs_poses);
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const auto layers = vhs_layers(ctx, *l, l->block, l->glyphs);
    for (std::size_t k = 0; k < layers.size(); ++k)
        draw_block(scene, *l, layers[k].dx, layers[k].dy, k < 2 ? kVhsColours[k] : colour(ctx, "textColor"),
                   layers[k].share * o);
}

void draw_pixel_streak(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx);
    if (!l) return;
    const double env = l->env(4);
    const double length = env * number(ctx, "streakLen");
    const double half = number(ctx, "streakWidth") / 2;
    const scene::Color streak = colour(ctx, "streakColor");
    const scene::Color text = colour(ctx, "textColor");
    // Every streak lies under the letters: a neighbour's letter may reach
    // over a glyph's middle, where its streak falls. White space has none
    // (a row's last space hangs past its end, and the safe area's).
    if (length > 0.5)
        each_entered(ctx, l->glyphs, kTwitchEntrance, [&](std::size_t i, double, double a) {
            const auto& g = l->glyphs[i];
            if (g.space) return;
            const double cx = l->block.x + g.x + g.advance / 2;
            const double top = l->block.y + g.y - 0.8 * l->size;
            kit::fill_shape(scene, scene::Rect{cx - half, top, cx + half, top + length},
                            kit::at_opacity(streak, num::clamp(0.9 * env * a, 0.0, 1.0)));
        });
    each_entered(ctx, l->glyphs, kTwitchEntrance,
                 [&](std::size_t i, double, double a) { draw_glyph_at(scene, *l, i, 0, 0, 1, text, a); });
}

void draw_signal_loss(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx);
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const double F = l->F;
    // The drop decision holds for 1 / dropRate frames.
    const double slot = std::floor(number(ctx, "dropRate") * F);
    if (h(3.71 * slot) < l->env(3) * number(ctx, "dropDepth")) {
        const double dropped = o * 0.4 * h(7.3 * F + slot);
        if (!(dropped > 0)) return;
        draw_block(scene, *l, (2 * h(2.1 * F) - 1) * number(ctx, "noiseShift"), 0, colour(ctx, "textColor"), dropped);
        return;
    }
    draw_block(scene, *l, 0, 0, colour(ctx, "textColor"), o);
}

// The letters sway `skewPx` either way across with the beat; the flicker
// dims them, and holds off while the line is held whole.
double hologram_lit(const LineCtx& ctx, const Beat& b) {
    const double o = kit::usual_opacity(ctx, kUsualExit);
    const double shade = (1 - b.p) * (1 - b.p) + 1;
    const double flicker = kit::in_hold(ctx) ? 0 : shade * h(5.3 * b.F) * number(ctx, "flicker");
    return num::clamp(o * (1 - flicker), 0.0, 1.0);
}

// The glow copy and the letters.
std::array<Layer, 2> hologram_layers(const LineCtx& ctx, const Beat& b) {
    const double sway = std::sin(2 * std::numbers::pi * b.beats) * number(ctx, "skewPx") * b.ratio;
    return {{{sway, 0, 0.55}, {sway, 0, 1}}};
}

void hologram_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block);
    layer_poses(hologram_layers(ctx, b), hologram_lit(ctx, b), glyphs.size(), out);
}

void draw_hologram(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx, hologram_poses);
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const double lit = hologram_lit(ctx, *l);
    if (!(lit > 0)) return;
    const auto layers = hologram_layers(ctx, *l);
    const scene::Color holo = colour(ctx, "holoColor");
    draw_block(scene, *l, layers[0].dx, layers[0].dy, holo, layers[0].share * lit);

    // The bands ignore the sway; at size 0 there are none.
    const double S = l->size, y0 = l->block.y;
    if (S > 0) {
        const double r = std::fmod(1.1 * S * l->beats * number(ctx, "bandSpeed"), 1.1 * S);
        fill_bands(scene, *l, y0 - 0.5 * S - 0.18 * S + r, y0 + l->block.height + 0.5 * S, 0.18 * S, 0.55 * S,
                   truncated_alpha(holo, lit * 0.35));
    }
    // The letters themselves in the Text colour, over their holo-coloured glow.
    draw_block(scene, *l, layers[1].dx, layers[1].dy, colour(ctx, "textColor"), layers[1].share * lit);
}

void draw_stutter(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = open(scene, ctx);
    if (!l) return;
    const double o = kit::usual_opacity(ctx, kUsualExit);
    if (!(o > 0)) return;
    const double K = o * std::exp(-l->p * number(ctx, "echoDecay")) * number(ctx, "echoAlpha");
    const double env = l->env(4);
    const double ex = number(ctx, "echoOffsetX"), ey = number(ctx, "echoOffsetY");
    const scene::Color text = colour(ctx, "textColor");
    for (std::size_t i = 0; i < l->glyphs.size(); ++i) {
        const double dx = i % 2 == 0 ? env * ex : env * -ex;
        const double dy = env * (2 * h(3.7 * static_cast<double>(i)) - 1) * ey;
        if (K > 0.01) {
            draw_glyph_at(scene, *l, i, dx, dy, 1, kEchoNear, 0.7 * K);
            draw_glyph_at(scene, *l, i, 1.6 * dx, 1.4 * dy, 1, kEchoFar, 0.4 * K);
        }
        draw_glyph_at(scene, *l, i, 0, 0, 1, text, o);
    }
}

// Once in, a letter re-scrambles on the beat by the jitter's share of the
// distance, while it is read (one re-scrambling faintly as the line fades
// out ran its word into the next); on its way in it scrambles further, kept
// to its row's room. It
// moves with its marks (in a script that joins its letters, a word moves
// whole), and once read no further across than keeps it near its
// neighbours: capitals set closely leave gaps inside a word nearly as wide
// as the space between words.
constexpr double kDecodeNear = 0.1;
void decode_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block);
    const double jitter = number(ctx, "beatJitter");
    const double scramble = b.ratio * number(ctx, "scramblePx");
    const double env = b.env(5);
    const double F = b.F;
    const kit::FlightRooms rooms(block, glyphs, kit::safe_area(ctx.width, ctx.height));
    out.assign(glyphs.size(), {});
    each_entered(ctx, glyphs, kDecodeEntrance, [&](std::size_t i, double s, double a) {
        const double k = static_cast<double>(i);
        // A fixed scramble per glyph that fades as it settles, and a fresh one on every beat.
        const double u = num::max(1 - s, 0.0);
        const double beat = a >= kit::kReadOpacity ? s * env * scramble * jitter : 0;
        const double dx = u * (2 * h(17.1 * k + 1) - 1) * scramble + beat * (2 * h(0.17 * F + 3.3 * k) - 1);
        const double dy = u * (2 * h(5.9 * k + 2) - 1) * 0.5 * scramble + beat * (2 * h(0.31 * F + 9.1 * k) - 1) * 0.3;
        const double scale = num::min(0.3 + 0.7 * s, 1.0);
        const scene::Point move = kit::fit_flight(block, glyphs[i], {dx, dy}, scale, false, rooms.of(glyphs[i]));
        out[i] = {.dx = move.x, .dy = move.y, .sx = scale, .sy = scale, .opacity = a};
    });
    // A stroke typed after a space moves with the letter it is drawn on.
    kit::pose_in_pieces(ctx.line.text, glyphs, out, kit::PieceSet::Stacked);
    // The beat's scramble, like Corrupt's twitch, in a closely set face.
    kit::keep_gaps(glyphs, out, {.read_near = kDecodeNear, .ink = kTwitchGaps});
}

void draw_decode(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_moving_line(scene, ctx, kLook, decode_poses);
}

constexpr TemplateMember kMembers[] = {
    {kRows[0], kRgbSplitFields, draw_rgb_split},       {kRows[1], kScanlinesFields, draw_scanlines},
    {kRows[2], kDatamoshFields, draw_datamosh},        {kRows[3], kCorruptFields, draw_corrupt},
    {kRows[4], kVhsFields, draw_vhs},                  {kRows[5], kPixelStreakFields, draw_pixel_streak},
    {kRows[6], kSignalLossFields, draw_signal_loss},   {kRows[7], kHologramFields, draw_hologram},
    {kRows[8], kStutterFields, draw_stutter},          {kRows[9], kDecodeFields, draw_decode},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_glitch
