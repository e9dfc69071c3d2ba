// The glitch pack: descriptors and settings as tables, then one draw per
// member. Every member hits hardest on the tempo beat and decays until the
// next; its pseudo-random pattern is a sine hash of element indices and of the
// tempo-beat number K, so it holds for a whole tempo period.
#include "component/backgrounds/bgpack_glitch.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_glitch {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

// Draws ten animated backgrounds and publishes them as one table. Field rows are packed into
// settings, and kMembers joins a descriptor, its settings and a static draw function for each
// background. A draw turns the DrawCtx into a Beat, reads its own fields by key, lays down a
// backdrop, adds its pattern and closes with a vignette. The code here keeps no state between
// frames, as motion and pattern both come from the clock values and the hash. Layers are the one
// paired resource: each push has to be matched by a pop before the scanlines and vignette go on.
constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Glitch";

// RgbSplit, Datamosh, CorruptBars and Cascade share the first list.
constexpr std::string_view kTagsHarsh[] = {"mood:aggressive", "mood:gritty", "energy:high", "format:music",
                                           "topic:tech"};
constexpr std::string_view kTagsScanlines[] = {"mood:dark",    "mood:nostalgic", "energy:mid",
                                               "format:music", "topic:tech",     "topic:retro"};
constexpr std::string_view kTagsVhs[] = {"mood:gritty",  "mood:nostalgic", "energy:mid",
                                         "format:music", "topic:retro",    "topic:tech"};
constexpr std::string_view kTagsPixelSort[] = {"mood:dark",    "mood:gritty", "energy:mid",
                                               "format:music", "topic:tech",  "topic:abstract"};
constexpr std::string_view kTagsStatic[] = {"mood:gritty",  "mood:dark",  "energy:high",
                                            "format:music", "topic:tech", "topic:retro"};
constexpr std::string_view kTagsWireframe[] = {"mood:dark",    "mood:mysterious", "energy:mid",
                                               "format:music", "topic:tech",      "topic:retro"};
// Cascade has a list of its own, which differs from kTagsHarsh in carrying mood:dark instead of
// mood:aggressive; kCascadeMeta points here.
constexpr std::string_view kTagsCascade[] = {"mood:dark", "mood:gritty", "energy:high", "format:music",
                                             "topic:tech"};
constexpr std::string_view kTagsChroma[] = {"mood:aggressive", "mood:mysterious", "energy:high",
                                            "format:music",    "topic:tech",      "topic:space"};

// The first string of a row is the key that the member's draw passes to number, count or col. The
// compiler does not tie the two together, so a key renamed here has to be renamed in the draw as
// well.
constexpr FieldRow kRgbSplitFields[] = {
    slider_row("split", "Split amount", "Style", 0.6, 0, 1, 0.05), slider_row("bands", "Tear bands", "Style", 7, 1, 16, 1),
    color_row("red", "Red", "#ff0040"), color_row("green", "Green", "#00ff88"), color_row("blue", "Blue", "#3060ff"),
    color_row("bg", "Backdrop", "#040008")};
constexpr FieldRow kScanlinesFields[] = {
    slider_row("lines", "Scanline density", "Style", 0.5, 0.1, 1, 0.05), color_row("washTop", "Wash top", "#0a2f33"),
    color_row("washBot", "Wash bottom", "#13063a"), color_row("glow", "Glow", "#22ffcc"),
    color_row("syncBar", "Sync bar", "#ff2e88"), color_row("scan", "Scanline", "#000000")};
constexpr FieldRow kDatamoshFields[] = {
    slider_row("cols", "Columns", "Style", 22, 6, 40, 1), slider_row("rows", "Rows", "Style", 14, 4, 28, 1),
    slider_row("shift", "Displacement", "Style", 0.7, 0, 1, 0.05), color_row("c1", "Colour A", "#ff5e00"),
    color_row("c2", "Colour B", "#00e5ff"), color_row("c3", "Colour C", "#b026ff"), color_row("bg", "Backdrop", "#08020c")};
constexpr FieldRow kVhsFields[] = {
    slider_row("noise", "Noise bands", "Style", 18, 4, 40, 1), color_row("tapeTop", "Tape top", "#1a0a2e"),
    color_row("tapeBot", "Tape bottom", "#06121f"), color_row("bleedA", "Bleed A", "#ff66cc"),
    color_row("bleedB", "Bleed B", "#33e6ff"), color_row("track", "Tracking", "#fff4e6")};
constexpr FieldRow kPixelSortFields[] = {
    slider_row("cols", "Streak columns", "Style", 60, 16, 120, 1), color_row("c1", "Colour A", "#00ffd5"),
    color_row("c2", "Colour B", "#ff2e88"), color_row("c3", "Colour C", "#ffd000"), color_row("bg", "Backdrop", "#05030a")};
constexpr FieldRow kStaticFields[] = {
    slider_row("dots", "Dot count", "Style", 240, 60, 300, 10), color_row("snow", "Snow", "#e6f0ff"),
    color_row("tint", "Beat tint", "#3affd0"), color_row("bgTop", "Wash top", "#0a0a12"),
    color_row("bgBot", "Wash bottom", "#020205")};
constexpr FieldRow kCorruptBarsFields[] = {
    slider_row("rows", "Bar rows", "Style", 28, 8, 60, 1), color_row("c1", "Colour A", "#ff0066"),
    color_row("c2", "Colour B", "#00ddff"), color_row("c3", "Colour C", "#aaff00"), color_row("c4", "Colour D", "#aa44ff"),
    color_row("bg", "Backdrop", "#050007")};
constexpr FieldRow kWireframeFields[] = {
    slider_row("shapes", "Polygon count", "Style", 7, 2, 14, 1), slider_row("sides", "Sides", "Style", 5, 3, 8, 1),
    color_row("c1", "Neon A", "#00ffea"), color_row("c2", "Neon B", "#ff00aa"), color_row("c3", "Neon C", "#ffe600"),
    color_row("bg", "Backdrop", "#04010a")};
constexpr FieldRow kCascadeFields[] = {
    slider_row("cols", "Columns", "Style", 36, 12, 64, 1), slider_row("rows", "Rows", "Style", 24, 8, 40, 1),
    color_row("lead", "Lead glyph", "#eafff0"), color_row("trail", "Trail", "#39ff14"),
    color_row("glitch", "Glitch tint", "#ff2e88"), color_row("bg", "Backdrop", "#02060a")};
constexpr FieldRow kChromaPulseFields[] = {
    slider_row("rings", "Live rings", "Style", 7, 2, 14, 1), slider_row("aberr", "Aberration", "Style", 0.6, 0, 1, 0.05),
    color_row("red", "Red", "#ff2e6e"), color_row("green", "Green", "#2effa6"), color_row("blue", "Blue", "#2e7bff"),
    color_row("bg", "Backdrop", "#030008")};

// The hex colour in each descriptor repeats the default of one of that member's own colour fields,
// here "red". A changed default therefore needs the same change in the descriptor if the two are
// to go on matching.
constexpr MetaRow kRgbSplitMeta{"bg-glx-rgb-split", "RGB Split",
    "A colour field shattered into offset red, green and blue layers that jump apart on every beat. Pure "
    "channel-split glitch.",
    kCategory, "#ff0040", kTagsHarsh};
constexpr MetaRow kScanlinesMeta{"bg-glx-scanlines", "CRT Scanlines",
    "A glowing colour wash behind tight CRT scanlines and a rolling sync bar, flicker spiking on every beat. "
    "Retro-tube energy.",
    kCategory, "#22ffcc", kTagsScanlines};
constexpr MetaRow kDatamoshMeta{"bg-glx-datamosh", "Datamosh",
    "A grid of blocky cells with whole rows torn sideways, the displacement slamming hard on every beat. "
    "Compression-artifact chic.",
    kCategory, "#ff5e00", kTagsHarsh};
constexpr MetaRow kVhsMeta{"bg-glx-vhs", "VHS Tracking",
    "A worn VHS tape: horizontal tracking-noise bands, smeared colour bleed and the whole frame jolting vertically "
    "on the beat.",
    kCategory, "#ff66cc", kTagsVhs};
constexpr MetaRow kPixelSortMeta{"bg-glx-pixel-sort", "Pixel Sort",
    "Tall vertical streaks of sorted colour, dripping and re-shuffling their lengths on every beat. The classic "
    "pixel-sort glitch.",
    kCategory, "#00ffd5", kTagsPixelSort};
constexpr MetaRow kStaticMeta{"bg-glx-static", "TV Static",
    "A field of flickering snow dots over a dim wash; density and brightness surge on every beat then settle. "
    "Dead-channel hiss.",
    kCategory, "#e6f0ff", kTagsStatic};
constexpr MetaRow kCorruptBarsMeta{"bg-glx-corrupt-bars", "Corrupt Bars",
    "Stacked horizontal data bars flashing through corrupted colours, shifting and re-rolling their pattern on "
    "every beat. Memory-dump aesthetic.",
    kCategory, "#ff0066", kTagsHarsh};
constexpr MetaRow kWireframeMeta{"bg-glx-wireframe", "Broken Wireframe",
    "Neon wireframe polygons spinning slowly, their edges tearing apart and snapping back into place on every "
    "beat. Glitched vector graphics.",
    kCategory, "#00ffea", kTagsWireframe};
constexpr MetaRow kCascadeMeta{"bg-glx-cascade", "Glitch Cascade",
    "Descending columns of character blocks (not real text) that surge, recolour and tear sideways on every beat. "
    "A corrupted code-rain.",
    kCategory, "#39ff14", kTagsCascade};
constexpr MetaRow kChromaPulseMeta{"bg-glx-chroma-pulse", "Chroma Pulse",
    "Concentric rings of split red/green/blue racing outward from the centre on every beat, smearing into "
    "chromatic aberration. Hypnotic glitch sonar.",
    kCategory, "#ff2e6e", kTagsChroma};

constexpr auto kRgbSplitSettings = frame::pack_fields({0.8}, kRgbSplitFields);
constexpr auto kScanlinesSettings = frame::pack_fields({0.7}, kScanlinesFields);
constexpr auto kDatamoshSettings = frame::pack_fields({0.85}, kDatamoshFields);
constexpr auto kVhsSettings = frame::pack_fields({0.75}, kVhsFields);
constexpr auto kPixelSortSettings = frame::pack_fields({0.8}, kPixelSortFields);
constexpr auto kStaticSettings = frame::pack_fields({0.8}, kStaticFields);
constexpr auto kCorruptBarsSettings = frame::pack_fields({0.85}, kCorruptBarsFields);
constexpr auto kWireframeSettings = frame::pack_fields({0.8}, kWireframeFields);
// Cascade alone passes two numbers in the first list; the other members pass one.
constexpr auto kCascadeSettings = frame::pack_fields({0.85, 1.2}, kCascadeFields);
constexpr auto kChromaPulseSettings = frame::pack_fields({0.85}, kChromaPulseFields);

// ---- The common frame ----------------------------------------------------------------

using frame::col;
using frame::count;
using frame::Frame;
using frame::number;

// `intensity` as configured; a missing or slow `speed` runs at 0.25.
constexpr frame::FrameRules kRules{.clamp_intensity = false, .speed_floor = 0.25};

// One frame of a member: the canvas and the tempo clock.
struct Beat {
    Frame f;
    double b = 0;    // song beats: frame ÷ fpb
    double tau = 0;  // tempo beats: b × speed
    double phi = 0;  // phase in the tempo period
    double p = 0;    // the beat pulse
    // Always a whole number, so K + 1, K + 2 and so on name further hash streams. These streams
    // slide along with time: g(i, K + 2) in beat 10 is the same value as g(i, K + 1) in beat 11
    // and g(i, K) in beat 12. A new per-beat choice should take an offset its element does not use
    // yet, or the two choices will be correlated.
    double K = 0;    // the tempo-beat number: every per-beat choice re-rolls when it changes
};

// Gathers the clock values once, so that a draw works from a single reading. k goes straight to
// the clock's pulse; the members pass values from 6 to 7. K is the floor of tau: 5.75 gives 5,
// which holds until tau reaches 6.
Beat beat_of(const DrawCtx& ctx, double k) {
    Beat t;
    t.f = frame::read_frame(ctx, kRules);
    t.b = t.f.beats;
    t.tau = t.f.bs;
    t.phi = t.f.clock.phase();
    t.p = t.f.clock.pulse(k);
    t.K = std::floor(t.tau);
    return t;
}

// The grid hash: element x of the decision stream y.
double g(double x, double y) { return cell_hash(x, y); }

double clamp01(double x) { return num::clamp(x, 0.0, 1.0); }

// The colour of `palette` that a hash value in [0, 1) picks.
template <std::size_t N>
const Color& pick(const std::array<Color, N>& palette, double hash) {
    // With three colours a hash of 0.34 gives floor(1.02) = 1 and 0.7 gives 2. A hash of exactly 1
    // would give 3, which the modulo brings back to 0 instead of indexing past the end. The result
    // is a reference into palette, so the palette must outlive it.
    return palette[num::sat<std::size_t>(std::floor(N * hash)) % N];
}

// Entry i of the result belongs to keys[i], so the order of the keys decides which colour a later
// index or pick returns. Callers spell out N because it cannot be deduced from a braced list.
template <std::size_t N>
std::array<Color, N> colours(const DrawCtx& ctx, const std::array<std::string_view, N>& keys) {
    std::array<Color, N> out;
    for (std::size_t i = 0; i < N; ++i) out[i] = col(ctx, keys[i]);
    return out;
}

Rect frame_rect(const Frame& f) { return {0, 0, f.w, f.h}; }

// The alpha is passed on as computed, with no limit applied here; several callers clamp theirs
// first.
void fill_rect(scene::Scene& s, const Color& c, double alpha, const Rect& r) { frame::fill(s, at_alpha(c, alpha), r); }

// A vertical linear gradient over `r` from its top to its bottom.
scene::LinearGradient v_gradient(const Rect& r, scene::ColorStops stops) {
    // Both end points share x = 0, which makes the gradient line vertical, so the colour depends
    // on y alone and the x range of r plays no part. Stop 0 lies at r.y0 and stop 1 at r.y1.
    return {{0, r.y0}, {0, r.y1}, std::move(stops)};
}

// Full-width rows from y = 0 every `step` pixels, each `thickness` high, in
// `c` at `alpha`, down to the frame's bottom (at most kMaxLines of them).
void rows(scene::Scene& s, const Frame& f, double step, double thickness, const Color& c, double alpha) {
    if (f.h == 0) return;
    // Both callers keep step at 2 or more, so the cap cuts rows off only when the frame is taller
    // than kMaxLines steps.
    for (int i = 0; i < frame::kMaxLines; ++i) {
        const double y = i * step;
        // The negated comparison also ends the loop when y or the height is NaN, where y >= f.h
        // would be false and let it run on to the cap.
        if (!(y < f.h)) break;
        fill_rect(s, c, alpha, {0, y, f.w, y + thickness});
    }
}

// The dark scanline overlay most members finish with, at alpha n / 255.
void scanline_overlay(scene::Scene& s, const Frame& f, int n) {
    // The spacing follows the frame's unit but does not fall below 2 pixels, which keeps
    // neighbouring lines apart on a small canvas. With u = 10 the lines repeat every 7 pixels and
    // are 3.15 high, leaving 3.85 clear between them.
    const double st = num::max(0.7 * f.u, 2.0);
    rows(s, f, st, num::max(0.45 * st, 0.8), Color::black(), n / 255.0);
}

// ---- Members ----------------------------------------------------------------------------

struct RgbSplit {
    // Each channel paints one wide field and n bars into a common screen layer. Where the three
    // channels overlap their light adds up; where their offsets differ, a single channel's colour
    // shows at the edge.
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        // Leaving here, before any layer is pushed, keeps pushes and pops paired. The other draws
        // start with the same test.
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 7);
        const Frame& f = t.f;
        const double p = t.p, K = t.K, w = f.w, h = f.h;
        const double split = number(ctx, "split");
        const std::uint32_t n = count(ctx, "bands", 1, 16);
        const Color bg = col(ctx, "bg");
        const auto channels = colours<3>(ctx, {"red", "green", "blue"});
        // Signs and sizes of the channels' base shift: red goes right, green left, and blue right
        // again but only 0.6 as far, so no two channels move alike.
        constexpr double kDirection[] = {1, -1, 0.6};

        fill_frame(s, bg, f.w, f.h);
        // The shift in pixels before the per-channel factors. With w = 1000, split 0.6 and
        // intensity 0.8 it is 18 at p = 0 and about 107 at p = 1. A split of 0 makes D, the wobble
        // and dy all zero, which lines the fields up exactly.
        const double D = (0.25 + p * (0.75 + 0.6 * f.intensity)) * 0.12 * w * split;
        // Half a turn per song beat, whatever the tempo speed.
        const double wobble = 0.01 * w * std::sin(kPi * t.b) * split;
        push_screen_layer(s, f.w, f.h);
        for (int c = 0; c < 3; ++c) {
            const Color& colour = channels[c];
            // The hash scales each channel's shift by 0.6 to 1.4 for the beat, so the gaps between
            // the channels change from one beat to the next.
            const double dx = (D * kDirection[c] + wobble) * (0.6 + 0.8 * g(c, K));
            const double dy = (2 * g(c, K + 1) - 1) * 0.015 * h * split;
            // The field overhangs the frame by 0.2 w on both sides, so a sideways shift of up to
            // that much bares no edge. It has no overhang at the top or bottom, where dy can
            // uncover a thin strip of backdrop.
            const Rect field{-0.2 * w, 0, 1.2 * w, h};
            frame::fill(s, scene::Affine::translate(dx, dy),
                        v_gradient(field, {{0.0f, at_alpha(colour, 71 / 255.0)},
                                           {0.5f, at_alpha(colour, 128 / 255.0)},
                                           {1.0f, at_alpha(colour, 71 / 255.0)}}),
                        field);
            // Bar j has the same strength and height in all three channels, since those hashes
            // leave c out. Its row and sideways offset use streams moved by 1.7 * c, so the three
            // copies land on different rows. The fractional step keeps green and blue off the
            // whole-numbered streams used for the other choices.
            for (std::uint32_t j = 0; j < n; ++j) {
                const double a = (0.35 + 0.5 * p) * (0.4 + 0.6 * g(j, K + 5));
                if (a <= 0.02) continue;
                const double bx = dx + 1.4 * D * (2 * g(j, K + 1.7 * c + 7) - 1);
                const double bh = num::max(h * (0.02 + 0.06 * g(j, K + 3)), 2.0);
                const double by = std::floor(h * g(j, K + 1.7 * c));
                // The bar is 1.6 w wide, so it still spans the whole frame while bx stays within
                // 0.3 w of zero either way.
                fill_rect(s, colour, a, {bx - 0.3 * w, by, bx + 1.3 * w, by + bh});
            }
        }
        s.pop_layer();
        // Comes after the pop because black adds nothing under screen blending: inside the layer
        // these lines would dim the layer's own content but leave the backdrop beneath as bright
        // as before.
        scanline_overlay(s, f, 31);
        vignette(s, bg, w, h, 0.7);
    }
};

struct Scanlines {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 6);
        const Frame& f = t.f;
        const double p = t.p, w = f.w, h = f.h, R = f.mx;
        const double lines = num::clamp(number(ctx, "lines"), 0.1, 1.0);
        const Color glow = col(ctx, "glow"), bar = col(ctx, "syncBar");

        bg_kit::fill_v_gradient(s, col(ctx, "washTop"), col(ctx, "washBot"), w, h);
        // Both angles run on song beats, so the speed setting does not change the drift. They make
        // 0.4 and 0.3 turns per beat and come back into step after 10 beats, when they have made 4
        // and 3 full turns.
        const double th1 = 2 * kPi * 0.4 * t.b, th2 = 2 * kPi * 0.3 * t.b;
        // The pulse enters both factors, so the glow rises faster than p itself. At intensity 0.7
        // the strength is 0.054 at p = 0 and about 0.41 at p = 1.
        const double ag = (0.18 + 0.18 * p) * (0.3 + p * (0.5 + 0.5 * f.intensity));
        push_screen_layer(s, f.w, f.h);
        // Streams 1 and 2 do not contain K, so each dot keeps its base height and radius from beat
        // to beat. Only the sines move the dots, around a quarter, half and three quarters of the
        // width.
        for (int i = 0; i < 3; ++i)
            bg_kit::soft_dot(s, glow, (0.25 + 0.25 * i + 0.12 * std::sin(th1 + i)) * w,
                             (0.2 + 0.4 * g(i, 1) + 0.1 * std::sin(th2 + 1.3 * i)) * h, (0.3 + 0.2 * g(i, 2)) * R, ag);
        s.pop_layer();

        // Denser settings give thinner, tighter lines.
        const double st = num::max(f.u * (3.4 - 2.6 * lines), 2.0);
        // The step is 2.1 u at a density of 0.5 and 0.8 u at 1, with half of each step painted.
        // The 2 pixel minimum stops dense settings on a small canvas from merging into an even
        // tint.
        rows(s, f, st, num::max(0.5 * st, 1.0), col(ctx, "scan"), 82 / 255.0);

        // The sync bar rolls from above the frame to below it once every four tempo beats.
        const double ys = 1.25 * h * frame::fract(t.tau / 4) - 0.12 * h;
        // The bar's top runs from -0.12 h to 1.13 h. At p = 1 the bar is 0.11 h high, so it is
        // still wholly above the frame when a pass starts and wholly below when it ends, and the
        // jump back goes unseen. A taller bar needs a longer run.
        const double hb = (0.06 + 0.05 * p) * h;
        push_screen_layer(s, f.w, f.h);
        const Rect band{0, ys, w, ys + hb};
        frame::fill(s,
                    v_gradient(band, {{0.0f, at_alpha(bar, 0)},
                                      {0.5f, at_alpha(bar, clamp01(0.4 + 0.3 * p))},
                                      {1.0f, at_alpha(bar, 0)}}),
                    band);
        // A thin white line on the bar's upper edge, the trailing one as the bar rolls down. The
        // gradient is transparent there, so the line gives the soft band one hard edge.
        fill_rect(s, frame::kWhite, clamp01(0.18 + 0.25 * p), {0, ys, w, ys + num::max(0.004 * h, 1.0)});
        s.pop_layer();
        vignette(s, Color::black(), w, h, 0.75);
    }
};

struct Datamosh {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 7);
        const Frame& f = t.f;
        const double p = t.p, K = t.K, w = f.w, h = f.h;
        // Both counts divide the frame size below, so the lower bounds passed here must stay above
        // zero.
        const std::uint32_t nc = count(ctx, "cols", 2, 40), nr = count(ctx, "rows", 2, 28);
        const Color bg = col(ctx, "bg");
        const auto pal = colours<3>(ctx, {"c1", "c2", "c3"});

        fill_frame(s, bg, f.w, f.h);
        const double cw = w / nc, ch = h / nr;
        // The furthest a torn row can move, measured in cells and so tied to the column count. At
        // shift 0.7 and intensity 0.85 it is 0.63 cells at p = 0 and about 6 cells at p = 1.
        const double A = (0.15 + p * (0.85 + 0.5 * f.intensity)) * 6 * cw * number(ctx, "shift");
        const double flash = clamp01(0.5 * p), q = 0.6 + 0.4 * p;
        for (std::uint32_t r = 0; r < nr; ++r) {
            // The choice holds for the whole beat. As p decays a torn row slides back because A
            // shrinks, while an untorn row stays at a fixed offset of at most 0.4 cells.
            const bool torn = g(r, K) > 0.55;
            const double sigma = 2 * g(r, K + 2) - 1;
            const double o = torn ? A * sigma : 0.4 * cw * sigma;
            const double y0 = r * ch, y1 = y0 + 0.92 * ch;
            for (std::uint32_t c = 0; c < nc; ++c) {
                // The index 7r + 3c is not unique: row 3, column 0 and row 0, column 7 both give
                // 21, so those two cells appear, vanish and take their strength together. Their
                // colour index 13r + c differs, 39 against 7. Changing the multipliers changes the
                // visible pattern.
                const double hb = g(7 * r + 3 * c, K + 1);
                if (hb < 0.42) continue;
                Color colour = pick(pal, g(13 * r + c, K + 4));
                if (torn) colour = frame::mix8(colour, frame::kWhite, flash);
                const double a = q * (0.35 + 0.5 * hb);
                if (a <= 0.02) continue;
                // Every cell is drawn twice, a frame width apart, so a cell
                // pushed past one side edge reappears at the other.
                const double x0 = frame::wrap(o + c * cw, w) - cw;
                // With w = 220 and 22 columns a cell is 10 wide. For o = 15 and c = 21 the
                // position 225 wraps to 5, so x0 is -5: this copy shows the cell's right part at
                // the left edge, and the second copy, at 215, shows its left part at the right
                // edge.
                fill_rect(s, colour, a, {x0, y0, x0 + 0.96 * cw, y1});
                fill_rect(s, colour, a, {x0 + w, y0, x0 + w + 0.96 * cw, y1});
            }
            if (p > 0.2 && torn) fill_rect(s, frame::kWhite, num::min(0.4 * p, 1.0), {0, y0, w, y0 + num::max(0.06 * ch, 1.0)});
        }
        scanline_overlay(s, f, 26);
        vignette(s, bg, w, h, 0.7);
    }
};

struct Vhs {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 6.5);
        const Frame& f = t.f;
        const double p = t.p, K = t.K, w = f.w, h = f.h;
        const std::uint32_t n = count(ctx, "noise", 2, 40);
        const Color bleed_a = col(ctx, "bleedA"), bleed_b = col(ctx, "bleedB"), track = col(ctx, "track");

        bg_kit::fill_v_gradient(s, col(ctx, "tapeTop"), col(ctx, "tapeBot"), w, h);
        const double jolt = g(K, 9);
        // Two movements add up: a tremor of two cycles per song beat and a kick whose direction
        // holds for the tempo beat, up for a jolt below 0.5 and down above it. With h = 1000 and
        // intensity 0.75 the tremor reaches 15 pixels and the kick at most 50 at p = 1.
        const double dy = (0.3 * std::sin(4 * kPi * t.b) + p * (2 * jolt - 1)) * 0.04 * h * (f.intensity + 0.5);
        // Both layers clip to the frame moved down by dy while their contents
        // stay put, so a jolt bares a strip of the wash at one edge.
        const auto jolted = scene::Affine::translate(0, dy);
        // Each call opens a layer that needs its own pop_layer; it is called once for the bleed
        // and once for the noise bands.
        const auto push_jolted = [&] {
            s.push_layer(scene::BlendMode(scene::Mix::Screen, scene::Compose::SrcOver), 1.0f, jolted, frame_rect(f));
        };

        push_jolted();
        const double e = 0.02 * w * (p + 0.4);
        // Bleed A slides right by e and bleed B left by e, so each rectangle overhangs by 0.1 w on
        // the side it moves away from. At p = 1 e is 0.028 w, well inside that margin, so no side
        // strip is left without bleed.
        frame::fill(s, scene::Affine::translate(e, 0),
                    scene::LinearGradient{{0, 0}, {w, h}, {{0.0f, at_alpha(bleed_a, 56 / 255.0)}, {1.0f, at_alpha(bleed_a, 10 / 255.0)}}},
                    Rect{-0.1 * w, 0, w, h});
        frame::fill(s, scene::Affine::translate(-e, 0),
                    scene::LinearGradient{{w, 0}, {0, h}, {{0.0f, at_alpha(bleed_b, 51 / 255.0)}, {1.0f, at_alpha(bleed_b, 10 / 255.0)}}},
                    Rect{0, 0, 1.1 * w, h});
        s.pop_layer();

        // The bands scroll down and wrap on a second, slower clock.
        const double P2 = f.clock.fpb / num::max(0.7 * f.speed, 0.01);
        // The share of the current scroll that has passed, from 0 up to but not including 1. At
        // speed 1 a scroll lasts fpb / 0.7 frames, about 1.43 song beats. The 0.01 minimum above
        // keeps the period finite.
        const double sigma = std::fmod(f.clock.frame, P2) / P2;
        push_jolted();
        for (std::uint32_t i = 0; i < n; ++i) {
            // Bands start evenly spaced and wrap over 1.05 h, set 0.025 h above the frame. A band
            // is at most 0.024 h high, apart from the 1 pixel minimum, so it enters from just
            // above the frame and leaves just below it.
            const double y = std::fmod(sigma * h + static_cast<double>(i) / n * h, 1.05 * h) - 0.025 * h;
            const double a = (0.5 + 0.5 * p) * (0.1 + 0.5 * g(i, K + 1));
            if (a <= 0.03) continue;
            const double bh = num::max(h * (0.004 + 0.02 * g(i, K)), 1.0);
            // The width is cut into 26 slots, and a slot is left blank when its hash is below 0.5.
            // As j stays below 31, the index 31i + j is unique, so no two bands share a gap
            // pattern by construction. The dash length depends on j alone and is the same in every
            // band.
            for (int j = 0; j < 26; ++j) {
                if (g(31 * i + j, K + 2) < 0.5) continue;
                const double x = j / 26.0 * w;
                fill_rect(s, track, num::min(a, 1.0), {x, y, x + w / 26 * (0.3 + 0.7 * g(j, K + 3)), y + bh});
            }
        }
        s.pop_layer();

        const double ty = g(K, 13) * h;
        // Drawn outside the screen layers, so the line covers what lies beneath it instead of
        // adding light. Passing the jolted transform keeps it moving with the picture.
        frame::fill(s, jolted, at_alpha(track, clamp01(0.2 + 0.5 * p)),
                    Rect{0, ty, w, ty + num::max(0.01 * h * (p + 0.5), 1.5)});
        scanline_overlay(s, f, 36);
        vignette(s, Color::black(), w, h, 0.85);
    }
};

struct PixelSort {
    // Draws one streak per column, hung from the top or the bottom edge, with a lighter block at
    // its tip. Length glides between beats, while side and colour switch at once when K changes.
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 6);
        const Frame& f = t.f;
        const double p = t.p, K = t.K, w = f.w, h = f.h;
        const std::uint32_t n = count(ctx, "cols", 8, 120);
        const Color bg = col(ctx, "bg");
        const auto pal = colours<3>(ctx, {"c1", "c2", "c3"});

        fill_frame(s, bg, f.w, f.h);
        const double cw = w / n, within = t.tau - std::floor(t.tau);
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t i = 0; i < n; ++i) {
            // The length glides from this tempo beat's value towards the next one's.
            const double now = g(i, K);
            // By the end of a beat the length has reached g(i, K + 1), which is what now becomes
            // once K advances, so there is no jump. From 0.2 towards 0.8 it stands at 0.5 halfway
            // through. The minimum of 0.05 keeps every streak from vanishing.
            const double len = num::clamp(now + within * (g(i, K + 1) - now), 0.05, 1.0);
            // The pulse can stretch a streak past the frame: at p = 1 and intensity 0.8 the factor
            // is 1.32. A streak with len above about 0.76 then has its tip outside the frame.
            const double L = len * h * (0.6 + p * (0.4 + 0.4 * f.intensity));
            const bool from_top = g(i, K + 9) > 0.5;
            const double y0 = from_top ? 0 : h - L, y1 = from_top ? L : h, tip = from_top ? L : h - L;
            const Color& colour = pick(pal, g(i, K + 4));
            // Brightest at the edge it hangs from, fading towards its tip.
            const double a0 = from_top ? 217 / 255.0 : 0, a1 = from_top ? 0 : 217 / 255.0;
            const double x = i * cw;
            const Rect streak{x, y0, x + 0.92 * cw, y1};
            frame::fill(s,
                        v_gradient(streak, {{0.0f, at_alpha(colour, a0)},
                                            {0.5f, at_alpha(colour, 140 / 255.0)},
                                            {1.0f, at_alpha(colour, a1)}}),
                        streak);
            const double a = (0.4 + 0.5 * p) * (0.5 + 0.5 * len);
            // The gradient fades to nothing at the tip, so this block, one column width high and
            // centred on the tip, is what marks the streak's end.
            if (a > 0.03)
                fill_rect(s, frame::mix8(colour, frame::kWhite, 0.4), num::min(a, 1.0),
                          {x, tip - 0.5 * cw, x + 0.92 * cw, tip + 0.5 * cw});
        }
        s.pop_layer();
        vignette(s, bg, w, h, 0.72);
    }
};

struct Static {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 6);
        const Frame& f = t.f;
        const double p = t.p, K = t.K, w = f.w, h = f.h, u = f.u;
        const std::uint32_t N = count(ctx, "dots", 10, 300);
        const Color snow = col(ctx, "snow");

        bg_kit::fill_v_gradient(s, col(ctx, "bgTop"), col(ctx, "bgBot"), w, h);
        // Of 240 dots, 108 are drawn at p = 0; at p = 1 and intensity 0.8 the formula gives 316,
        // which the minimum cuts to 240. A falling count drops the highest indices first and does
        // not disturb the others, because no dot's hash depends on live.
        const auto live = num::min(N, num::sat<std::uint32_t>(std::trunc(N * (0.45 + p * (0.55 + 0.4 * f.intensity)))));
        // The snow re-rolls every second frame, whatever the tempo.
        const double q = std::floor(f.clock.frame * 0.5);
        // At p = 0 this equals snow, so the dots chosen for the tint stand out only while the
        // pulse lasts.
        const Color tc = frame::mix8(snow, col(ctx, "tint"), clamp01(p));
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t i = 0; i < live; ++i) {
            const double v = clamp01((0.4 + 0.6 * p) * (0.3 + 0.7 * g(i, q + 3)));
            if (v <= 0.03) continue;
            const Color& colour = g(i, q + 4) > 0.85 ? tc : snow;
            const double r = num::max((0.4 + 0.5 * p) * u * (0.3 + 1.4 * g(i, q + 2)), 0.4);
            // q grows by one at each re-roll, so the hash that gives a dot's height now gives its
            // horizontal position at the next step. The streams q + 2 to q + 4 move along in the
            // same way for size, strength and tint.
            frame::fill(s, at_alpha(colour, v), scene::Circle{{g(i, q) * w, g(i, q + 1) * h}, r});
        }
        s.pop_layer();
        if (p > 0.25) {
            const double y = g(K, 21) * h;
            fill_rect(s, snow, num::min(0.5 * p, 1.0), {0, y, w, y + num::max(2 * u * p, 1.0)});
        }
        scanline_overlay(s, f, 31);
        vignette(s, Color::black(), w, h, 0.8);
    }
};

struct CorruptBars {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 6.5);
        const Frame& f = t.f;
        const double p = t.p, K = t.K, w = f.w, h = f.h;
        const std::uint32_t n = count(ctx, "rows", 4, 60);
        const Color bg = col(ctx, "bg");
        const auto pal = colours<4>(ctx, {"c1", "c2", "c3", "c4"});

        fill_frame(s, bg, f.w, f.h);
        const double rh = h / n, flash = clamp01(0.35 * p);
        // At intensity 0.85 the bars' alpha goes from about 0.47 at p = 0 to 0.79 at p = 1. The
        // clamp matters once intensity passes 1.375, since the frame rules leave intensity
        // unclamped.
        const double a = clamp01((0.6 + 0.4 * p) * (0.45 + 0.4 * f.intensity));
        for (std::uint32_t r = 0; r < n; ++r) {
            if (g(r, K + 7) < 0.18) continue;
            const double y0 = r * rh, y1 = y0 + 0.88 * rh;
            const int m = num::sat<int>(std::floor(2 + 4 * g(r, K))) + 1;  // 3 to 6 segments
            // The shift is multiplied by p, so a row is thrown up to 0.08 w to either side on the
            // beat and returns to its unshifted place as the pulse decays.
            const double shift = (2 * g(r, K + 3) - 1) * 0.08 * w * p;
            double x = 0;
            for (int j = 0; j < m && x < w; ++j) {
                // A segment takes 0.15 to 0.75 of the width but no more than what remains plus
                // 0.001. At x = 0.9 w a draw of 0.5 is cut to 0.101, which takes x to 1.001 w and
                // ends the loop; without the extra, rounding could leave a sliver for one more
                // segment. Rows whose segments are all short stop before the right edge.
                const double len = num::max(num::min(0.15 + 0.6 * g(5 * r + j, K + 1), 1 - x / w + 0.001) * w, 2.0);
                const Color colour = frame::mix8(pick(pal, g(11 * r + j, K + 2)), frame::kWhite, flash);
                const double xs = frame::wrap(shift + x, w);
                // With w = 1000, xs = 900 and len = 300 this paints 900 to 1000, and the wrapped
                // part below paints 0 to 200.
                fill_rect(s, colour, a, {xs, y0, num::min(xs + len, w), y1});
                // A segment that runs past the right edge continues at the left.
                if (xs + len > w) fill_rect(s, colour, a, {0, y0, xs + len - w, y1});
                // Advances by the unshifted length, so the shift moves a row's segments without
                // changing how they divide the width.
                x += len;
            }
        }
        scanline_overlay(s, f, 33);
        vignette(s, bg, w, h, 0.72);
    }
};

struct Wireframe {
    // Draws each polygon edge by edge, so that single edges can be left out or moved on the beat
    // while the polygon goes on turning.
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 7);
        const Frame& f = t.f;
        const double p = t.p, K = t.K, w = f.w, h = f.h, R = f.mx;
        const std::uint32_t n = count(ctx, "shapes", 1, 14), m = count(ctx, "sides", 3, 8);
        const Color bg = col(ctx, "bg");
        const auto pal = colours<3>(ctx, {"c1", "c2", "c3"});

        fill_frame(s, bg, f.w, f.h);
        const double sw = num::max(0.5 * f.u, 1.2) * (1 + 0.8 * p);
        const double ae = clamp01(0.5 + 0.4 * p), a0 = clamp01(0.4 + 0.4 * p), a1 = num::min(0.5 * a0, 1.0);
        // More edges drop out on the beat.
        const double tb = 0.12 + 0.2 * p;
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t i = 0; i < n; ++i) {
            // Streams 1 to 4 leave K out, so a polygon keeps its centre, radius and turning rate
            // across beats. Only its missing and torn edges re-roll.
            const Point c{g(i, 1) * w, g(i, 2) * h};
            const double r = R * (0.08 + 0.22 * g(i, 3));
            // One turn every 6 to 16 tempo beats, neighbours turning opposite ways.
            const double turn = 2 * kPi * t.tau / (6 + 10 * g(i, 4));
            const double rho = i % 2 == 0 ? turn : -turn;
            const Color& colour = pal[i % 3];
            // How far an edge may be torn off, in proportion to the polygon's radius. It falls to
            // zero with p, which closes the polygon up again before the next beat.
            const double T = 0.7 * r * p * (0.4 + 0.6 * f.intensity);
            const double nr = 0.1 * r * (1 + p);
            const auto vertex = [&](std::uint32_t v) {
                const double a = rho + 2 * kPi * v / m;
                return Point{c.x + r * std::cos(a), c.y + r * std::sin(a)};
            };
            for (std::uint32_t e = 0; e < m; ++e) {
                // The hash is fixed for the beat while tb falls from 0.32 at p = 1 to 0.12 at p =
                // 0. An edge with hash 0.2 is therefore missing at first and returns once p drops
                // to 0.4; one below 0.12 stays away for the whole beat.
                if (g(7 * i + e, K + 2) < tb) continue;
                // Both ends of an edge get the same offset, so a torn edge keeps its length and
                // direction and simply moves away from its neighbours.
                const double dx = (2 * g(17 * i + e, K) - 1) * T, dy = (2 * g(17 * i + e, K + 5) - 1) * T;
                const Point v0 = vertex(e), v1 = vertex((e + 1) % m);
                const Point q{v0.x + dx, v0.y + dy};
                frame::stroke(s, sw, at_alpha(colour, ae), scene::Line{q, {v1.x + dx, v1.y + dy}});
                // The glow sits on the edge's moved start point, so it travels with the tear, and
                // an edge that was skipped has none. Radii of half a pixel or less are not drawn.
                if (nr > 0.5)
                    frame::fill(s,
                                scene::RadialGradient::centered(q, static_cast<float>(nr),
                                                                {{0.0f, at_alpha(colour, a0)},
                                                                 {0.4f, at_alpha(colour, a1)},
                                                                 {1.0f, at_alpha(colour, 0)}}),
                                Rect{q.x - nr, q.y - nr, q.x + nr, q.y + nr});
            }
        }
        s.pop_layer();
        scanline_overlay(s, f, 20);
        vignette(s, bg, w, h, 0.78);
    }
};

struct Cascade {
    // Each column has one falling head with a fading tail behind it. The cells are rebuilt each
    // frame from their distance to the head, so no list of falling blocks has to be kept.
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 6);
        const Frame& f = t.f;
        const double p = t.p, K = t.K, w = f.w, h = f.h;
        const std::uint32_t nc = count(ctx, "cols", 4, 64), nr = count(ctx, "rows", 4, 40);
        const Color bg = col(ctx, "bg"), lead = col(ctx, "lead"), trail = col(ctx, "trail"), tint = col(ctx, "glitch");

        fill_frame(s, bg, f.w, f.h);
        const double cw = w / nc, rh = h / nr, ra = clamp01(0.4 + 0.4 * p);
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t c = 0; c < nc; ++c) {
            if (g(c, 5) > 0.92) continue;  // a few columns stay empty
            // Within each tempo beat the head falls 0.6 to 2.4 column heights
            // from the column's fixed start, wrapping at the bottom.
            const double hd = frame::wrap((g(c, 2) + t.phi * (0.6 + 1.8 * g(c, 1))) * nr, nr);
            // The tail length in rows, from 5 to about half the column plus 4: with 24 rows, 5 to
            // 16. The added 5 also keeps the division by tl below away from zero.
            const double tl = std::floor(0.5 * nr * g(c, 3)) + 5;
            const bool recoloured = g(c, K + 9) > 0.7;
            const double tx = (2 * g(c, K) - 1) * 3 * cw * p * (0.4 + 0.6 * f.intensity);
            for (std::uint32_t r = 0; r < nr; ++r) {
                // d is how many rows cell r lies above the head. When negative, the cell belongs
                // to the tail that wrapped: with 24 rows and the head at 2.5, row 23 gives -20.5,
                // then 3.5, so the tail goes on at the bottom after the head has re-entered at the
                // top.
                double d = hd - r;
                if (d < 0) d += nr;
                if (d > tl) continue;
                Color colour = d < 1 ? lead : trail;
                if (recoloured) colour = frame::mix8(colour, tint, ra);
                const double a = clamp01((0.5 + 0.5 * p) * (1 - d / tl));
                if (a <= 0.03) continue;
                // A block glyph of two or three strips, some left out.
                const double gh = g(7 * c + 3 * r, K + std::floor(0.5 * d));
                // Two strips for gh below 0.5 and three from there up. The stream for gh includes
                // half the distance to the head, so a cell changes its glyph after every two rows
                // the head falls, not just on the beat.
                const int ms = num::sat<int>(std::floor(2 * gh)) + 2;
                const double x0 = (cw - 0.62 * cw) / 2 + c * cw + tx + 0.2 * cw * gh;
                for (int k = 0; k < ms; ++k) {
                    if (g(13 * r + c + k, K + 1) < 0.4) continue;
                    const double y = 0.25 * rh + r * rh + 0.5 * rh * k / ms;
                    // The strips start a quarter of the way down the cell and share half its
                    // height, each filling 0.8 of its share. A 20 pixel cell with two strips has
                    // them at 5 and 10, each 4 high.
                    fill_rect(s, colour, a, {x0, y, x0 + 0.62 * cw, y + 0.8 * 0.5 * rh / ms});
                }
            }
        }
        s.pop_layer();
        scanline_overlay(s, f, 26);
        vignette(s, bg, w, h, 0.74);
    }
};

struct ChromaPulse {
    static void draw(scene::Scene& s, const DrawCtx& ctx) {
        if (ctx.empty_canvas()) return;
        const Beat t = beat_of(ctx, 6);
        const Frame& f = t.f;
        const double p = t.p, w = f.w, h = f.h, u = f.u, R = f.mx;
        const std::uint32_t n = count(ctx, "rings", 1, 16);
        const Color bg = col(ctx, "bg"), red = col(ctx, "red"), green = col(ctx, "green"), blue = col(ctx, "blue");

        fill_frame(s, bg, f.w, f.h);
        const Point C{w / 2, h / 2};
        // The distance in pixels between neighbouring colour rings. With u = 10, aberr 0.6 and
        // intensity 0.85 it grows from 9.6 at p = 0 to about 36 at p = 1; an aberr of 0 puts the
        // three rings on top of each other.
        const double o = (0.4 + p * (0.6 + 0.6 * f.intensity)) * 4 * u * number(ctx, "aberr");
        const double within = t.tau - std::floor(t.tau);
        push_screen_layer(s, f.w, f.h);
        for (std::uint32_t i = 0; i < n; ++i) {
            // Every ring moves out one spacing per tempo beat; a new one is born at the centre.
            const double q = (within + i) / n;
            if (q >= 1) continue;
            // At the end of a beat ring i has reached the place where ring i + 1 starts the next,
            // so the motion runs on although the indices start over. Strength falls with the
            // square of the remaining distance: halfway out, at q = 0.5, it is 0.2.
            const double rr = 0.8 * R * q, a = 0.8 * num::min((1 - q) * (1 - q), 1.0);
            if (rr <= 1 || a <= 0.02) continue;
            const double width = num::max(1.4 * u * (1 - 0.4 * q), 1.0);
            // Red runs inside green and blue outside. Near the centre rr - o can be negative, so
            // the radius is held at 0.5 or more.
            frame::stroke(s, width, at_alpha(red, a), scene::Circle{C, num::max(rr - o, 0.5)});
            frame::stroke(s, width, at_alpha(green, a), scene::Circle{C, num::max(rr, 0.5)});
            frame::stroke(s, width, at_alpha(blue, a), scene::Circle{C, num::max(rr + o, 0.5)});
        }
        s.pop_layer();
        push_screen_layer(s, f.w, f.h);
        const double gr = 0.1 * f.mn * (p + 0.4), ga = 0.3 + 0.5 * p;
        // The centre dots separate along the horizontal by three times the ring offset, red to the
        // left and blue to the right, so they spread and close together with the rings.
        bg_kit::soft_dot(s, red, w / 2 - 3 * o, h / 2, gr, ga);
        bg_kit::soft_dot(s, green, C.x, C.y, gr, ga);
        bg_kit::soft_dot(s, blue, w / 2 + 3 * o, h / 2, gr, ga);
        s.pop_layer();
        scanline_overlay(s, f, 26);
        vignette(s, bg, w, h, 0.78);
    }
};

// The order of the rows is the order callers see. Each row must name the descriptor, settings and
// draw of the same member: the types are alike, so a mixed-up row would compile and leave a draw
// asking for keys its settings lack.
constexpr BackgroundMember kMembers[] = {
    {kRgbSplitMeta, kRgbSplitSettings, RgbSplit::draw},
    {kScanlinesMeta, kScanlinesSettings, Scanlines::draw},
    {kDatamoshMeta, kDatamoshSettings, Datamosh::draw},
    {kVhsMeta, kVhsSettings, Vhs::draw},
    {kPixelSortMeta, kPixelSortSettings, PixelSort::draw},
    {kStaticMeta, kStaticSettings, Static::draw},
    {kCorruptBarsMeta, kCorruptBarsSettings, CorruptBars::draw},
    {kWireframeMeta, kWireframeSettings, Wireframe::draw},
    {kCascadeMeta, kCascadeSettings, Cascade::draw},
    {kChromaPulseMeta, kChromaPulseSettings, ChromaPulse::draw},
};

}  // namespace

// The span points into a table with static storage, so it stays valid for the whole run and
// callers need not copy it.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_glitch
