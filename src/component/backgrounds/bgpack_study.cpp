// The study pack: descriptors and settings as tables, then one draw per
// member. Every member reads `speed` raised to 0.25 and `intensity` kept to
// 0..1, paints its surface as a gradient, its marks and light on top, and
// ends with a vignette in its bottom colour.
#include "component/backgrounds/bgpack_study.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "scene/push_blend.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_study {

namespace {

using scene::Color;
using scene::Point;
using scene::Rect;

// Paints ten study-themed backgrounds, each a plain function of the frame context that keeps
// nothing from one frame to the next: where a mark sits follows from the beat clock and from
// seeded values of its index. The table at the end ties a descriptor and its settings to a draw
// function, and members() hands that table out. A draw returns at once on an empty canvas, then
// reads the beat and settings, fills the surface, adds marks and light, and closes with the
// vignette. Light goes into screen layers and pencil or plotted ink into multiply layers, and each
// layer is popped before the vignette is drawn.
constexpr double kTau = 2 * std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kCategory = "Study";

constexpr std::string_view kTagsChalk[] = {"mood:focused", "mood:nostalgic", "energy:low", "format:podcast",
                                           "topic:study"};
constexpr std::string_view kTagsNotebook[] = {"mood:focused", "mood:calm", "energy:low", "format:podcast",
                                              "topic:study"};
constexpr std::string_view kTagsLibrary[] = {"mood:warm", "mood:nostalgic", "energy:low", "format:podcast",
                                             "topic:study"};
constexpr std::string_view kTagsLamp[] = {"mood:warm", "mood:focused", "energy:low", "format:podcast",
                                          "topic:study"};
constexpr std::string_view kTagsBlueprint[] = {"mood:focused",   "mood:mysterious", "energy:low",
                                               "format:podcast", "topic:study",     "topic:business"};
constexpr std::string_view kTagsCards[] = {"mood:playful", "mood:calm", "energy:low", "format:podcast",
                                           "topic:study"};
constexpr std::string_view kTagsGraph[] = {"mood:focused", "energy:low", "format:podcast", "topic:study",
                                           "topic:science"};
constexpr std::string_view kTagsHighlighter[] = {"mood:playful", "mood:focused", "energy:low", "format:podcast",
                                                 "topic:study"};
constexpr std::string_view kTagsHatch[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                           "topic:study"};
constexpr std::string_view kTagsScantron[] = {"mood:focused", "mood:calm", "energy:low", "format:podcast",
                                              "topic:study"};

// The keys in these tables are the strings the draws pass to frame::count and frame::col. The link
// is by text alone and the compiler does not check it, so a key has to be renamed in both places.
constexpr auto kChalkFields = frame::pack_fields(
    {0.4}, {slider_row("motes", "Dust motes", "Style", 60, 0, 140, 1), color_row("boardTop", "Board top", "#13322a"),
            color_row("boardBot", "Board bottom", "#0a1f1a"), color_row("chalk", "Chalk", "#dfeee2"),
            color_row("frame", "Frame", "#3a2a1c")});
constexpr auto kNotebookFields = frame::pack_fields(
    {0.4}, {slider_row("cells", "Grid cells", "Style", 22, 8, 44, 1), color_row("paperTop", "Paper top", "#f3f0e7"),
            color_row("paperBot", "Paper bottom", "#e7e2d4"), color_row("line", "Grid line", "#9fb0d4"),
            color_row("margin", "Margin line", "#d98a8a")});
constexpr auto kLibraryFields = frame::pack_fields(
    {0.4}, {slider_row("shelves", "Shelf rows", "Style", 5, 3, 9, 1), color_row("bgTop", "Wall top", "#1a130c"),
            color_row("bgBot", "Wall bottom", "#0b0805"), color_row("books", "Books", "#2c1f14"),
            color_row("lamp", "Lamp glow", "#e8b974")});
constexpr auto kLampFields = frame::pack_fields(
    {0.45}, {slider_row("motes", "Dust in beam", "Style", 36, 0, 90, 1), color_row("deskTop", "Desk top", "#15110a"),
             color_row("deskBot", "Desk bottom", "#070503"), color_row("lamp", "Lamp glow", "#f0c074")});
constexpr auto kBlueprintFields = frame::pack_fields(
    {0.4}, {slider_row("cells", "Grid cells", "Style", 26, 8, 50, 1), slider_row("arcs", "Arcs", "Style", 4, 0, 8, 1),
            color_row("bgTop", "Blue top", "#0d2a55"), color_row("bgBot", "Blue bottom", "#071d3d"),
            color_row("grid", "Grid ink", "#bcd6ff")});
constexpr auto kCardsFields = frame::pack_fields(
    {0.4}, {slider_row("count", "Cards", "Style", 5, 2, 9, 1), color_row("bgTop", "Felt top", "#1d2420"),
            color_row("bgBot", "Felt bottom", "#10140f"), color_row("cardA", "Card A", "#f4ead2"),
            color_row("cardB", "Card B", "#dfe9d6"), color_row("rule", "Card rule", "#c8b48a")});
constexpr auto kGraphFields = frame::pack_fields(
    {0.45}, {slider_row("cells", "Grid cells", "Style", 24, 8, 48, 1), color_row("paperTop", "Paper top", "#f1f4ee"),
             color_row("paperBot", "Paper bottom", "#e3e8dd"), color_row("grid", "Grid", "#aebfb4"),
             color_row("curve", "Curve", "#2c8b7c")});
constexpr auto kHighlighterFields = frame::pack_fields(
    {0.45}, {slider_row("strokes", "Strokes", "Style", 5, 2, 10, 1), color_row("paperTop", "Paper top", "#23231d"),
             color_row("paperBot", "Paper bottom", "#161611"), color_row("hiA", "Highlight A", "#f6e15a"),
             color_row("hiB", "Highlight B", "#6fe3a8"), color_row("hiC", "Highlight C", "#f6a0d0")});
constexpr auto kHatchFields = frame::pack_fields(
    {0.4}, {slider_row("lines", "Hatch lines", "Style", 60, 16, 120, 1), color_row("paperTop", "Paper top", "#dedcd6"),
            color_row("paperBot", "Paper bottom", "#c9c7bf"), color_row("graphite", "Graphite", "#5b5d63")});
// The two sliders multiply: 20 columns by 28 rows make 560 bubbles, each drawn with up to three
// shapes.
constexpr auto kScantronFields = frame::pack_fields(
    {0.45}, {slider_row("cols", "Columns", "Style", 10, 4, 20, 1), slider_row("rows", "Rows", "Style", 14, 6, 28, 1),
             color_row("paperTop", "Paper top", "#1c2230"), color_row("paperBot", "Paper bottom", "#11151f"),
             color_row("bubble", "Bubble ring", "#41557a"), color_row("fill", "Fill", "#5b8def")});

// Speed raised to 0.25, intensity kept to 0..1 (every step that reads it clamps it).
constexpr frame::FrameRules kRules{true, 0.25};

// ---- Shared steps --------------------------------------------------------------------

// The clock with a tempo pulse of exponent k, and the surface: the frame
// filled with the vertical gradient of the settings `top` and `bottom`,
// whose bottom colour the vignette takes.
struct Start {
    // Handed back along with the fill because the draws go on to need the frame size, the pulse
    // and the phase from the same reading.
    frame::Beat t;
    Color bottom;
};
// Paints as well as reads, so it has to run before any other mark. draw_desk_lamp does not use it,
// because its surface is a diagonal gradient; it reads the beat itself.
Start start(scene::Scene& s, const DrawCtx& ctx, std::string_view top, std::string_view bottom, double k = 1) {
    Start st{frame::read_beat(ctx, kRules, k), frame::col(ctx, bottom)};
    bg_kit::fill_v_gradient(s, frame::col(ctx, top), st.bottom, st.t.f.w, st.t.f.h);
    return st;
}

// The breath of the pack: 0.5 + 0.5 × sin(2π × beats × 0.5 × s), once every 2 ÷ s beats.
double breath(const frame::Frame& f) { return 0.5 + 0.5 * std::sin(kTau * f.beats * 0.5 * f.speed); }

// Element i's seeded value of channel k.
double r(double i, double k) { return cell_hash(i, k); }

// A layer of the frame blended by `mix`.
void push_mix(scene::Scene& s, const frame::Frame& f, scene::Mix mix) { scene::push_blend(s, mix, 1.0f, f.w, f.h); }

// A filled circle in `color` at `alpha`.
void disc(scene::Scene& s, const Color& color, double alpha, Point c, double radius) {
    frame::fill(s, at_alpha(color, alpha), scene::Circle{c, radius});
}

// A ruled grid of columns w ÷ n wide: n + 1 vertical lines from x = ox and
// m + 1 horizontal ones from y = oy, m = ceil(h ÷ cell) rows (at least 1;
// at most kMaxLines, which only a frame thousands of times taller than wide
// reaches). `ink(index)` gives each line's width and brush.
template <class Ink>
void grid_lines(scene::Scene& s, const frame::Frame& f, std::uint32_t n, double ox, double oy, Ink ink) {
    // Cells are square, as the row spacing reuses the column width. The callers ask frame::count
    // for no fewer than 4 columns, which keeps n away from zero here.
    const double c = f.w / n;
    // Rounding up makes the rows reach the bottom edge. On a 1920 by 1080 frame with n = 24 a cell
    // is 80, 1080 ÷ 80 = 13.5 becomes 14 rows, and the last line falls at 1120, below the frame.
    // The ratio goes through num::sat because a plain cast of a double too large for the integer
    // type is undefined.
    const std::uint32_t m = num::clamp(num::sat<std::uint32_t>(std::ceil(f.h / c)), 1u,
                                       static_cast<std::uint32_t>(frame::kMaxLines));
    // Runs to n inclusive so that the last column is closed on its right, at ox + w.
    for (std::uint32_t i = 0; i <= n; ++i) {
        // Whatever `ink` returns is unpacked by position, so its type must hold exactly the width
        // and then the brush.
        const auto [width, brush] = ink(i);
        frame::stroke(s, width, brush, scene::Line{{ox + i * c, 0}, {ox + i * c, f.h}});
    }
    // The index starts again at 0, so a pattern based on it begins afresh from the top line.
    for (std::uint32_t j = 0; j <= m; ++j) {
        const auto [width, brush] = ink(j);
        // Rows span the full frame whatever ox is, just as columns span the full height whatever
        // oy is, so a shifted grid does not come away from the edges at its line ends.
        frame::stroke(s, width, brush, scene::Line{{0, oy + j * c}, {f.w, oy + j * c}});
    }
}

// The ink of a grid whose every fifth line (from the first) is a major line.
struct Ink {
    // Width comes before colour because grid_lines unpacks the two in this order.
    double width;
    Color color;
};
auto major_minor(Ink major, Ink minor) {
    return [major, minor](std::uint32_t index) { return index % 5 == 0 ? major : minor; };
}

// ---- Members -------------------------------------------------------------------------------

void draw_chalkboard(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, "boardTop", "boardBot", 2);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "motes", 0, 160);
    const Color chalk = frame::col(ctx, "chalk");
    const double b = breath(f);
    // Smudges: they breathe, whatever the intensity.
    push_screen_layer(s, f.w, f.h);
    // Smudges take seed channels 1 to 4 and the dust below takes 5 to 9, so a mote does not land
    // on the smudge that has the same index.
    for (int i = 0; i < 18; ++i) {
        // With a seed of 0.5 the bracket is 0.03, so the smudge goes from 0.021 at the bottom of
        // the breath to 0.03 at the top.
        const double a = (0.7 + 0.3 * b) * (0.015 + 0.03 * r(i, 4));
        if (!(a > 0)) continue;
        bg_kit::soft_dot(s, chalk, f.w * r(i, 1), f.h * (0.12 + 0.76 * r(i, 2)), f.u * (8 + 22 * r(i, 3)), a);
    }
    s.pop_layer();
    // Dust, each mote rising at its own rate and re-entering from below.
    push_screen_layer(s, f.w, f.h);
    // Only the breath term is scaled by intensity. At intensity 0 the dust keeps its base strength
    // of 0.4 and still answers the pulse.
    const double drift = f.beats * f.speed * 0.15, strength = 0.4 + 0.5 * b * f.intensity + 0.15 * t.p;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double a = strength * (0.05 + 0.12 * r(i, 9));
        if (!(a > 0)) continue;
        // The path is 1.1 frame heights long and is shifted up by 0.05 below, so a mote runs from
        // 5 % under the frame to 5 % above it and makes its jump out of sight. A seed of 0.05 less
        // a rise of 0.1 wraps to 1.05, which puts the mote at the bottom edge.
        const double v = frame::wrap(r(i, 6) - drift * (0.02 + 0.03 * r(i, 7)), 1.1);
        // Adding i to the phase keeps neighbouring motes from swaying together; the sway is 1.2 %
        // of the width to either side.
        bg_kit::soft_dot(s, chalk, f.w * r(i, 5) + 0.012 * f.w * std::sin(0.8 * drift + i), f.h * (v - 0.05),
                         2.2 * f.u * (0.4 + 1.1 * r(i, 8)), num::min(a, 0.6));
    }
    s.pop_layer();
    // The border is at least 6 thick. A stroke is centred on its outline, so the rectangle is
    // inset by half the thickness to keep the whole border on the canvas.
    const double fw = num::max(2.2 * f.u, 6.0);
    frame::stroke(s, fw, at_alpha(frame::col(ctx, "frame"), 230 / 255.0),
                  Rect{fw / 2, fw / 2, f.w - fw / 2, f.h - fw / 2});
    // Drawn after the pop so that it can darken the edges, border included; inside the screen
    // layer it could only lighten them.
    vignette(s, bottom, f.w, f.h, 0.6);
}

void draw_notebook(scene::Scene& s, const DrawCtx& ctx) {
    // This has to come before the grid: with a width of 0 the cell size would be 0, and grid_lines
    // divides the height by it.
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, "paperTop", "paperBot", 1.5);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "cells", 4, 60);
    const double ic = f.intensity, b = breath(f), c = f.w / n;
    // The grid swings without wrapping: a strip at one edge goes without its line.
    const double o = (0.4 + ic) * 0.12 * c * std::sin(kTau * f.beats * 0.25 * f.speed + 1);
    // The line alpha goes from 0.35 to 0.55 at full intensity and stays at 0.35 when intensity is
    // 0.
    const Ink ink{num::max(0.12 * f.u, 0.5),
                  at_alpha(frame::col(ctx, "line"), num::clamp(0.35 + 0.2 * b * ic, 0.0, 1.0))};
    // The swing is at most 1.4 × 0.12 = 0.168 of a cell, with the rows moving 0.6 as far as the
    // columns, so the grid slides along a slant. All lines share one ink, hence the unused index.
    grid_lines(s, f, n, o, 0.6 * o, [&](std::uint32_t) { return ink; });
    // The margin line and the dots beside it do not take the offset o: they stay put while the
    // grid moves under them.
    frame::stroke(s, num::max(0.28 * f.u, 1.2),
                  at_alpha(frame::col(ctx, "margin"), num::clamp(0.6 + 0.2 * t.p * ic, 0.0, 1.0)),
                  scene::Line{{0.1 * f.w, 0}, {0.1 * f.w, f.h}});
    for (const double y : {0.25, 0.5, 0.75})
        disc(s, Color::black(), 20 / 255.0, {0.035 * f.w, y * f.h}, num::max(1.2 * f.u, 3.0));
    vignette(s, bottom, f.w, f.h, 0.4);
}

void draw_library(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, "bgTop", "bgBot");
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "shelves", 2, 12);
    const Color books = frame::col(ctx, "books"), lamp = frame::col(ctx, "lamp");
    // The light goes round 0.4 times a beat at speed 1, a full cycle every 2.5 beats. The row
    // height divides by the shelf count, for which frame::count is given a minimum of 2.
    const double ic = f.intensity, rh = f.h / n, phi = kTau * f.beats * f.speed * 0.4;
    push_screen_layer(s, f.w, f.h);
    // Each pool is centred in its row and lags the one above by 0.7 radians, so the glow ripples
    // through the shelves rather than blinking as one.
    for (std::uint32_t i = 0; i < n; ++i)
        bg_kit::soft_dot(s, lamp, f.w * (0.2 + 0.6 * r(i, 11)), rh * (i + 0.5), f.w * (0.18 + 0.1 * r(i, 12)),
                         0.08 + 0.1 * ic * (0.5 + 0.5 * std::sin(phi + 0.7 * i)));
    // The layer must end before the books are drawn. Screen blending cannot darken, so dark books
    // inside it would hardly show; outside it they cover the pools and leave the light in the
    // gaps.
    s.pop_layer();
    const Color board = frame::mix8(books, Color::black(), 0.3), warm = frame::mix8(books, lamp, 0.3);
    const Color edge = at_alpha(lamp, num::clamp(0.06 + 0.05 * (0.5 + 0.5 * std::sin(phi)) * ic, 0.0, 1.0));
    for (std::uint32_t row = 0; row < n; ++row) {
        const double ys = rh * (row + 1);
        // Every book is at least 0.012 w wide, so a row holds at most 84.
        double x = 0;
        // The loop ends on the running width, not on a count, so the last book may run past the
        // right edge.
        for (std::uint32_t j = 0; x < f.w; ++j) {
            // The seed comes from row and place, so a book keeps its size and tint from frame to
            // frame. The third book of the second row has q = 53 + 2 = 55.
            const double q = 53.0 * row + j;
            // For a seed in 0..1 a book stands 60 to 94 % of the row high, which leaves a strip
            // above it where the lamp glow shows.
            const double bw = f.w * (0.012 + 0.03 * r(q, 1)), bh = rh * (0.6 + 0.34 * r(q, 2));
            // Only 92 % of the book's width is painted while x advances by all of it; the rest is
            // the dark gap between spines.
            frame::fill(s, frame::mix8(books, warm, num::clamp(0.5 * r(q, 3), 0.0, 1.0)),
                        Rect{x, ys - bh, x + 0.92 * bw, ys});
            if (r(q, 4) > 0.7) frame::fill(s, edge, Rect{x, ys - bh, x + 0.18 * bw, ys});  // a lit spine
            x += bw;
        }
        // Painted after the books so that the board covers their feet and they appear to stand
        // behind its edge.
        frame::fill(s, board, Rect{0, ys - 0.04 * rh, f.w, ys});
    }
    vignette(s, bottom, f.w, f.h, 0.8);
}

void draw_desk_lamp(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const frame::Beat t = frame::read_beat(ctx, kRules, 1.5);
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "motes", 0, 120);
    const Color lamp = frame::col(ctx, "lamp"), desk_bot = frame::col(ctx, "deskBot");
    const double ic = f.intensity;
    // The bottom colour goes first here, the reverse of the order that start() uses for its
    // vertical gradient.
    bg_kit::fill_diag_gradient(s, desk_bot, frame::col(ctx, "deskTop"), f.w, f.h);
    const double b = 0.5 + 0.5 * std::sin(kTau * f.beats * f.speed * 0.4);
    // The lamp shines from the top-left corner.
    const Point light{0.16 * f.w, 0.1 * f.h};
    push_screen_layer(s, f.w, f.h);
    // Two glows share the light's position: this wide one follows the slow breath, the small one
    // after it follows the beat. Intensity scales how much their opacity moves but not how much
    // their size does.
    bg_kit::soft_dot(s, lamp, light.x, light.y, f.mx * (0.55 + 0.03 * b), 0.1 + 0.06 * b * ic);
    bg_kit::soft_dot(s, lamp, light.x, light.y, 0.14 * f.w * (1 + 0.1 * t.p), 0.22 + 0.12 * t.p * ic);
    const double drift = f.beats * f.speed * 0.2, strength = 0.5 + 0.5 * b;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Sinking at its own rate, re-entering at the top.
        const double y = f.h * frame::wrap(r(i, 2) + drift * (0.015 + 0.03 * r(i, 5)), 1.0);
        const double x = f.w * (0.02 + 0.85 * r(i, 1)) + 0.01 * f.w * std::sin(0.6 * drift + i);
        const double dist = std::hypot(x - light.x, y - light.y);
        // The beam falls off in a straight line from 1 at the light to 0 at 0.9 of the width: a
        // mote 0.45 w away gets 0.5. The inner maximum keeps the divisor at 1 or more on very
        // narrow frames.
        const double beam = num::max(1 - num::min(dist / num::max(f.w, 1.0), 1.5) / 0.9, 0.0);
        // Drops motes farther than 0.882 w from the light, where the beam is too weak to be worth
        // a shape.
        if (beam <= 0.02) continue;
        const double a = strength * beam * (0.06 + 0.2 * r(i, 6));
        if (!(a > 0)) continue;
        bg_kit::soft_dot(s, lamp, x, y, 2.4 * f.u * (0.4 + 1.2 * r(i, 4)), num::min(a, 0.6));
    }
    s.pop_layer();
    vignette(s, desk_bot, f.w, f.h, 0.9);
}

void draw_blueprint(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, "bgTop", "bgBot");
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "cells", 4, 64), arcs = frame::count(ctx, "arcs", 0, 12);
    const Color grid = frame::col(ctx, "grid");
    grid_lines(s, f, n, 0, 0,
               major_minor({num::max(0.2 * f.u, 0.8), at_alpha(grid, 71 / 255.0)},
                           {num::max(0.1 * f.u, 0.4), at_alpha(grid, 31 / 255.0)}));
    // Each arc draws itself in over the first 62.5 % of its cycle, then stays
    // complete until the cycle restarts.
    const double clock = f.beats * f.speed * 0.25, turn = kTau * 0.75;
    const Color ink = at_alpha(grid, num::clamp(0.4 + 0.2 * f.intensity, 0.0, 1.0));
    for (std::uint32_t k = 0; k < arcs; ++k) {
        const Point c{f.w * (0.15 + 0.7 * r(k, 21)), f.h * (0.15 + 0.7 * r(k, 22))};
        const double radius = f.mx * (0.06 + 0.12 * r(k, 23)), theta0 = 1.3 * k;
        // The offset of 0.37 per arc staggers the starts, and a cycle lasts 4 beats at speed 1. A
        // quarter of the way through, g is 1.6 × 0.25 = 0.4; it reaches 1 at 0.625 and is held
        // there by the minimum.
        const double g = num::min(1.6 * std::fmod(clock + 0.37 * k, 1.0), 1.0);
        if (g <= 0.02) continue;
        const auto at = [&](double angle) {
            return Point{c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)};
        };
        scene::Path arc;
        arc.move_to(at(theta0));
        // A full arc is 270° in 40 straight steps of 6.75°. Only whole steps are drawn, while the
        // tip uses g itself and so leads the line by less than one step: at g = 0.51 the line ends
        // at 0.5.
        for (int j = 1; j <= 40 && j / 40.0 <= g; ++j) arc.line_to(at(theta0 + (j / 40.0) * turn));
        frame::stroke(s, num::max(0.25 * f.u, 1.0), ink, arc);
        disc(s, grid, 179 / 255.0, at(theta0 + g * turn), num::max(0.4 * f.u, 1.2));  // the pen tip
    }
    vignette(s, bottom, f.w, f.h, 0.7);
}

void draw_index_cards(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, "bgTop", "bgBot");
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "count", 1, 12);
    const Color card_a = frame::col(ctx, "cardA"), card_b = frame::col(ctx, "cardB"), rule = frame::col(ctx, "rule");
    // One card shape in card coordinates, centred on the card.
    const double cw = 0.32 * f.w, ch = 0.62 * cw;
    // One outline serves all the cards; they differ only by the transform they are drawn with.
    const scene::RoundedRect outline = scene::RoundedRect::make(Rect{-cw / 2, -ch / 2, cw / 2, ch / 2}, 0.04 * ch);
    // Bob and tilt run at different rates, 2 and 2.5 beats a cycle at speed 1, so the pair repeats
    // only every 10 beats.
    const double phi1 = kTau * f.beats * f.speed * 0.5, phi2 = kTau * f.beats * f.speed * 0.4;
    // From 0.5 to 1.5, so the cards still move a little at intensity 0.
    const double gain = 0.5 + f.intensity;
    const Color shadow = Color::rgba8(0, 0, 0, 56), ruling = at_alpha(rule, 128 / 255.0);
    const Color header = at_alpha(rule, 89 / 255.0);
    const double rule_width = num::max(0.12 * f.u, 0.5);
    // Each card is finished, from shadow to header, before the next begins, so a later card covers
    // the ruling of the ones under it.
    for (std::uint32_t i = 0; i < n; ++i) {
        const double dy = gain * 0.04 * ch * std::sin(phi1 + 0.7 * i);
        const Point c{f.w * (0.18 + 0.64 * r(i, 1)), f.h * (0.2 + 0.6 * r(i, 2)) + dy};
        // Angles are in radians: the resting tilt is within 0.25 either way, about 14°, for a seed
        // in 0..1, and the sway adds at most 0.045.
        const double theta = (r(i, 3) - 0.5) * 0.5 + gain * 0.03 * std::sin(phi2 + 1.3 * i);
        const double k = 0.7 + 0.6 * r(i, 4), cs = std::cos(theta), sn = std::sin(theta);
        // Scale and rotation about the card's own centre, then the move to c. With theta at 0 the
        // right edge, cw ÷ 2, lands at c.x + k × cw ÷ 2.
        const scene::Affine card{k * cs, k * sn, -k * sn, k * cs, c.x, c.y};
        // The shift is applied after the card's transform, in frame directions, so all the shadows
        // fall the same way however the cards are tilted.
        frame::fill(s, card.then_translate(0.8 * f.u, 1.2 * f.u), shadow, outline);
        frame::fill(s, card, frame::mix8(card_a, card_b, num::clamp(r(i, 5), 0.0, 1.0)), outline);
        for (const double y : {-0.3, -0.1, 0.1, 0.3})
            frame::stroke(s, card, rule_width, ruling, scene::Line{{-0.41 * cw, y * ch}, {0.41 * cw, y * ch}});
        frame::fill(s, card, header, Rect{-cw / 2, -ch / 2, cw / 2, -0.42 * ch});
    }
    vignette(s, bottom, f.w, f.h, 0.6);
}

void draw_graph_curve(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, "paperTop", "paperBot");
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "cells", 4, 60);
    const Color grid = frame::col(ctx, "grid"), curve = frame::col(ctx, "curve");
    const double g = num::max(0.1 * f.u, 0.4);
    grid_lines(s, f, n, 0, 0, major_minor({1.8 * g, at_alpha(grid, 128 / 255.0)}, {g, at_alpha(grid, 71 / 255.0)}));
    // The whole curve on every frame: it undulates with ψ and swells on the beat.
    const double psi = f.beats * f.speed * 0.2, u = 1 - t.phi, ic = f.intensity;
    const double amp = 0.18 * f.h * (0.7 + 0.3 * std::pow(u, 1.5) * ic);
    // Both the line and the dots are taken from this one function, which is what keeps the dots on
    // the curve. The two waves together reach at most 1.25 × amp, or 0.225 of the height, from the
    // middle, so the curve cannot leave the frame.
    const auto at = [&](double x) {
        const double theta = kTau * x;
        return Point{x * f.w, f.h / 2 + amp * std::sin(psi + 1.5 * theta) + 0.25 * amp * std::sin(3 * theta - 0.6 * psi)};
    };
    scene::Path path;
    path.move_to(at(0));
    // The faster wave goes round three times across the width, so 120 segments give it 40 per
    // turn, enough to look smooth.
    for (int j = 1; j <= 120; ++j) path.line_to(at(j / 120.0));
    frame::stroke(s, num::max(0.35 * f.u, 1.4), at_alpha(curve, 217 / 255.0), path);
    push_mix(s, f, scene::Mix::Multiply);
    const double dot = num::max(num::max(0.7 * f.u, 2.0) * (1 + 0.3 * u * u * ic), 0.4);
    // 16 dots spaced by 0.0625 fill the width exactly; the half step centres them, from 0.03125 to
    // 0.96875.
    for (int k = 0; k < 16; ++k) disc(s, curve, 230 / 255.0, at((k + 0.5) * 0.0625), dot);
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.4);
}

void draw_highlighter(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, "paperTop", "paperBot");
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "strokes", 1, 16);
    const Color inks[] = {frame::col(ctx, "hiA"), frame::col(ctx, "hiB"), frame::col(ctx, "hiC")};
    const double phi = kTau * f.beats * f.speed * 0.3, phi2 = kTau * f.beats * f.speed * 0.4;
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double sweep = std::sin(phi + 0.6 * i);
        // The alpha runs from 0.08, at the low point of the sweep with intensity 0, to 0.26, at
        // the high point with intensity 1.
        const double a = num::clamp(0.14 + 0.06 * sweep + 0.06 * f.intensity, 0.0, 0.4);
        if (!(a > 0)) continue;
        const Color& ink = inks[i % 3];
        const double th = f.h * (0.05 + 0.04 * r(i, 2));
        // Strokes are spread evenly over the band from 12 to 88 % of the height: with n = 5 the
        // first sits at 0.12 + 0.76 × 0.1 = 0.196. The bob is 15 % of the stroke's own thickness.
        const double y = f.h * (0.12 + 0.76 * (i + 0.5) / n) + 0.15 * th * std::sin(phi2 + 0.6 * i + 1);
        // Grows to its full length and shrinks back to 60 % once per sweep,
        // each stroke a little after the one above.
        const double x0 = f.w * (0.06 + 0.1 * r(i, 3)), len = f.w * (0.45 + 0.4 * r(i, 4));
        // The cap matters for long strokes that start far in: 0.16 + 0.85 would end at 1.01 of the
        // width, past the right edge.
        const double x1 = num::min(x0 + len * (0.6 + 0.4 * (0.5 + 0.5 * sweep)), 0.96 * f.w);
        frame::fill(s, at_alpha(ink, a), frame::capsule(Rect{x0, y - th / 2, x1, y + th / 2}, th / 2));
        frame::fill(s, at_alpha(ink, num::min(0.6 * a, 1.0)),
                    frame::capsule(Rect{x1 - 0.8 * th, y - th / 2, x1, y + th / 2}, 0.4 * th));  // ink-heavy tip
    }
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.7);
}

void draw_pencil_hatch(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, "paperTop", "paperBot");
    const frame::Frame& f = t.f;
    const std::uint32_t n = frame::count(ctx, "lines", 4, 160);
    const Color graphite = frame::col(ctx, "graphite");
    const double b = 0.5 + 0.5 * std::sin(kTau * f.beats * f.speed * 0.4);
    // The hatching slides right by one spacing every 10 ÷ s beats.
    const double d = (f.w + f.h) / n, o = std::fmod(f.beats * f.speed * 0.1 * d, d);
    // Multiply lets the graphite only darken the paper, and lets the gradient show through the
    // strokes.
    push_mix(s, f, scene::Mix::Multiply);
    const double strength = 0.6 + 0.4 * b * f.intensity, width = num::max(0.18 * f.u, 0.6);
    for (std::uint32_t k = 0; k < n; ++k) {
        const double a = strength * (0.05 + 0.12 * r(k, 7));
        if (!(a > 0)) continue;
        const double x = o + d * k;
        // Width reads the same seed channel as the alpha, so a darker line is also a thicker one,
        // like a harder press of the pencil.
        frame::stroke(s, width * (0.7 + 0.6 * r(k, 7)), at_alpha(graphite, num::min(a, 0.5)),
                      scene::Line{{x - f.h, 0}, {x, f.h}});
    }
    s.pop_layer();
    push_mix(s, f, scene::Mix::Multiply);
    // The smudges move 0.0025 of the width per beat at speed 1, so one takes 400 beats to cross.
    // Their strength follows the breath alone, without intensity.
    const double drift = f.beats * f.speed * 0.05 * 0.05, smudge = 0.6 + 0.4 * b;
    for (int k = 0; k < 6; ++k)
        bg_kit::soft_dot(s, graphite, f.w * frame::wrap(r(k, 11) + drift, 1.0), f.h * (0.15 + 0.7 * r(k, 12)),
                         f.u * (10 + 18 * r(k, 13)), smudge * (0.04 + 0.05 * r(k, 14)));
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.55);
}

void draw_scantron(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const auto [t, bottom] = start(s, ctx, "paperTop", "paperBot", 1.5);
    const frame::Frame& f = t.f;
    const std::uint32_t nc = frame::count(ctx, "cols", 2, 28), nr = frame::count(ctx, "rows", 2, 40);
    const Color bubble = frame::col(ctx, "bubble"), ink = frame::col(ctx, "fill");
    // Margins of 8 % on each side; this mx is local and is not the frame's f.mx.
    const double mx = 0.08 * f.w, my = 0.08 * f.h;
    const double cwd = (f.w - 2 * mx) / nc, cht = (f.h - 2 * my) / nr;
    // Sized by the tighter of the two spacings so that neighbours do not touch. With 10 columns
    // and 14 rows at 1920 by 1080 the spacings are 161.28 and 64.8, which gives a radius of 19.44.
    // On very dense sheets the floor of 2 takes over.
    const double radius = num::max(0.3 * num::min(cwd, cht), 2.0);
    const double clock = f.beats * f.speed * 0.3, strength = 0.6 + 0.4 * t.p * f.intensity;
    const Color ring = at_alpha(bubble, 115 / 255.0);
    // The ring's inner edge is at 0.89 of the radius and the dot ends at 0.82, so a thin gap stays
    // between them while neither floor applies.
    const double ring_width = num::max(0.22 * radius, 0.8), dot = num::max(0.82 * radius, 0.4);
    push_screen_layer(s, f.w, f.h);
    for (std::uint32_t j = 0; j < nr; ++j) {
        for (std::uint32_t i = 0; i < nc; ++i) {
            const Point c{mx + cwd * (i + 0.5), my + cht * (j + 0.5)};
            // A diagonal wave of filled bubbles from the top-left corner.
            const double wave = 0.5 + 0.5 * std::cos(kTau * (0.5 * (static_cast<double>(i) / nc +
                                                                     static_cast<double>(j) / nr) - clock));
            // Cubing narrows the crest: halfway up, at 0.5, the fill is only 0.125, so most
            // bubbles stay faint while the front passes.
            const double fill = strength * wave * wave * wave;
            frame::stroke(s, ring_width, ring, scene::Circle{c, radius});
            // The cap of 0.85 lets a little of the paper through even a fully marked bubble.
            if (fill > 0.04) disc(s, ink, num::min(fill, 0.85), c, dot);
            if (fill > 0.4 && 2 * radius > 0.3) {
                // Measured from the same 0.4 as the test above, so the halo starts at nothing
                // instead of popping in; at a fill of 1 it reaches 0.6 × 0.25 = 0.15.
                const double g = num::clamp((fill - 0.4) * 0.25, 0.0, 1.0);
                // The last stop is the ink at zero alpha, not a transparent black, so the halo
                // keeps its hue as it fades.
                const scene::ColorStop stops[] = {
                    {0.0f, at_alpha(ink, g)}, {0.4f, at_alpha(ink, g / 2)}, {1.0f, at_alpha(ink, 0)}};
                radial_blob(s, stops, c.x, c.y, 2 * radius);
            }
        }
    }
    s.pop_layer();
    vignette(s, bottom, f.w, f.h, 0.6);
}

}  // namespace

// Each entry joins a descriptor, its settings and its draw. Nothing checks that the three belong
// together, and a draw given another member's settings would look up keys that are not in them.
constexpr BackgroundMember kMembers[] = {
    {{"bg-stu-chalkboard", "Chalkboard",
      "A deep green-black classroom board with faint chalk smudges and drifting chalk dust that breathes on the beat.",
      kCategory, "#9fcaa6", kTagsChalk},
     kChalkFields, draw_chalkboard},
    {{"bg-stu-notebook", "Notebook Grid",
      "Pale ruled grid paper with a red margin line, the grid softly pulsing and drifting with the beat.", kCategory,
      "#7c93c9", kTagsNotebook},
     kNotebookFields, draw_notebook},
    {{"bg-stu-library", "Library Shelves",
      "Dark warm silhouetted bookshelf rows with soft lamp pools breathing gently between the shelves.", kCategory,
      "#caa46a", kTagsLibrary},
     kLibraryFields, draw_library},
    {{"bg-stu-desk-lamp", "Desk Lamp",
      "A warm lamplight pool spilling from a corner over a dark desk, with slow dust drifting in the beam.", kCategory,
      "#f0c074", kTagsLamp},
     kLampFields, draw_desk_lamp},
    {{"bg-stu-blueprint", "Blueprint",
      "Deep blueprint blue with a fine white technical grid and slow measurement arcs that draw in on the beat.",
      kCategory, "#bcd6ff", kTagsBlueprint},
     kBlueprintFields, draw_blueprint},
    {{"bg-stu-index-cards", "Index Cards",
      "A few large soft pastel index cards tilted across the frame, bobbing gently with the beat.", kCategory,
      "#f4d29c", kTagsCards},
     kCardsFields, draw_index_cards},
    {{"bg-stu-graph-curve", "Graph Curve",
      "Graph paper with a slow curve being plotted across it and soft data dots that pulse with the beat.", kCategory,
      "#7fd1c4", kTagsGraph},
     kGraphFields, draw_graph_curve},
    {{"bg-stu-highlighter", "Highlighter",
      "A muted paper tone crossed by broad translucent highlighter strokes that sweep slowly with the beat.",
      kCategory, "#f6e15a", kTagsHighlighter},
     kHighlighterFields, draw_highlighter},
    {{"bg-stu-pencil-hatch", "Pencil Hatch",
      "Graphite-toned diagonal hatching bands drifting slowly under a soft paper-grain vignette.", kCategory,
      "#9aa0a8", kTagsHatch},
     kHatchFields, draw_pencil_hatch},
    {{"bg-stu-scantron", "Scantron Dots",
      "A calm exam-sheet bubble grid where bubbles fill and unfill in slow waves that travel on the beat.", kCategory,
      "#5b8def", kTagsScantron},
     kScantronFields, draw_scantron},
};

// The span points into the constant table, which lasts as long as the program, so callers may keep
// it.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_study
