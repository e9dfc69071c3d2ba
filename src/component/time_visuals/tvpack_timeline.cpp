/*
 * Turns a song's progress into ten drawn figures and offers them as one table of settings and draw
 * functions. A table entry joins a metadata row, the fields a user can set and the function that
 * reads those fields by key. A draw function leaves at once on an empty canvas, then gathers the
 * frame's values, derives its measures from the size setting, places a box and paints from back to
 * front, so the order of its calls decides what stays visible. Progress sets how much of a figure
 * is lit, while the beat only swells, brightens or turns parts of it. Nothing is kept from one
 * frame to the next: block widths and mountain heights are recomputed from fixed hashes and come
 * out the same.
 */
#include "component/time_visuals/tvpack_timeline.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_timeline {

namespace {

constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------------------

enum Index { kDots, kBlocks, kMetro, kFilm, kRoute, kCrumbs, kSlider, kYears, kPeaks, kOrbits };

constexpr std::string_view kDotsTags[] = {"mood:focused", "energy:mid", "format:podcast", "format:music",
                                          "topic:story"};
constexpr std::string_view kBlocksTags[] = {"mood:focused", "energy:mid", "format:podcast", "format:music",
                                            "topic:story"};
constexpr std::string_view kMetroTags[] = {"mood:playful", "energy:mid", "format:podcast", "format:music",
                                           "topic:city"};
constexpr std::string_view kFilmTags[] = {"mood:nostalgic", "mood:warm",    "energy:mid",
                                          "format:podcast", "format:music", "topic:story"};
constexpr std::string_view kRouteTags[] = {"mood:playful", "energy:mid", "format:podcast", "format:music",
                                           "topic:story"};
constexpr std::string_view kCrumbsTags[] = {"mood:focused", "energy:mid", "format:podcast", "format:music",
                                            "topic:story"};
constexpr std::string_view kSliderTags[] = {"mood:calm", "mood:elegant", "energy:low", "format:podcast",
                                            "format:music"};
constexpr std::string_view kYearsTags[] = {"mood:nostalgic", "mood:focused", "energy:mid",
                                           "format:podcast", "format:music", "topic:story"};
constexpr std::string_view kPeaksTags[] = {"mood:epic",      "mood:uplifting", "energy:mid",
                                           "format:podcast", "format:music",   "topic:nature"};
constexpr std::string_view kOrbitsTags[] = {"mood:dreamy",    "mood:mysterious", "energy:mid",
                                            "format:podcast", "format:music",    "topic:space"};

constexpr std::string_view kCategory = "Timeline";

// The rows must stand in the order of Index, because kMembers picks them by its constants. A row
// inserted here without its constant at the same place would pair later members with the wrong
// name and tags.
constexpr MetaRow kMeta[] = {
    {"tvtl-dot-line", "Dot Line",
     "A horizontal line of chapter dots with a sliding playhead ring; the current time rides under the playhead.",
     kCategory, "#38bdf8", kDotsTags},
    {"tvtl-segment-blocks", "Segment Blocks",
     "Abutting rounded chapter blocks of varied widths that fill up to progress, with a clock at the right end.",
     kCategory, "#f59e0b", kBlocksTags},
    {"tvtl-metro-stops", "Metro Stops",
     "A metro-map line of station circles; passed stations fill solid, the next one pulses, with time at the line's "
     "end.",
     kCategory, "#34d399", kMetroTags},
    {"tvtl-film-frames", "Film Frames",
     "A short strip of film-frame cells with sprocket dots; frames before progress are lit, with a timecode in the "
     "margin.",
     kCategory, "#fbbf24", kFilmTags},
    {"tvtl-route-path", "Route Path",
     "A gently curving dotted route across a corner with a moving marker and a flag at the end; time rides near the "
     "marker.",
     kCategory, "#f472b6", kRouteTags},
    {"tvtl-breadcrumbs", "Breadcrumbs",
     "A diagonal staircase of small chevrons that light up as progress passes them, with a clock at the last "
     "chevron.",
     kCategory, "#a78bfa", kCrumbsTags},
    {"tvtl-slider-knob", "Slider Knob",
     "A long minimalist slider rail with a knob and a buffered-ahead tint, showing elapsed and remaining at each end.",
     kCategory, "#fafaf9", kSliderTags},
    {"tvtl-year-line", "Year Line",
     "An era rule with major and minor tick hierarchy and a sliding caret, with percentage and clock stacked at one "
     "end.",
     kCategory, "#22d3ee", kYearsTags},
    {"tvtl-peaks-profile", "Peaks Profile",
     "A mountain-profile polyline that fills below as progress advances; a climber dot rides the front edge with "
     "time above.",
     kCategory, "#fb7185", kPeaksTags},
    {"tvtl-orbit-map", "Orbit Map",
     "Concentric orbit rings each carrying a comet at a beat-locked rate; the outer orbit's sweep tracks whole-song "
     "progress.",
     kCategory, "#818cf8", kOrbitsTags},
};

// Puts a slider in the "Layout" group and fixes the last argument at 1, so the rows below give
// only a key, a label, a default and the two bounds.
constexpr FieldRow layout_slider(std::string_view key, std::string_view label, double def, double lo, double hi) {
    return slider_row(key, label, "Layout", def, lo, hi, 1);
}

// The keys are the strings draw_dot_line looks up, such as "chapters" and "headColor". Renaming a
// key here means renaming it there too, since no shared constant ties the two; the same holds for
// the other field tables.
constexpr FieldRow kDotsFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Width", 560, 200, 1200),
    layout_slider("chapters", "Chapters", 8, 2, 24),
    color_row("trackColor", "Track", "#3f3f46"),
    color_row("fillColor", "Passed", "#38bdf8"),
    color_row("headColor", "Playhead", "#fafaf9"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("montserrat"),
    show_text_row(),
};
constexpr FieldRow kBlocksFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Width", 560, 200, 1200),
    layout_slider("chapters", "Chapters", 7, 2, 16),
    color_row("trackColor", "Empty", "#3f3f46"),
    color_row("fillColor", "Filled", "#f59e0b"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("oswald"),
    show_text_row(),
};
// The station count starts at 2 because draw_metro_stops spaces the stations by dividing by n - 1.
constexpr FieldRow kMetroFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Width", 600, 200, 1200),
    layout_slider("stops", "Stations", 7, 2, 18),
    color_row("lineColor", "Line", "#34d399"),
    color_row("trackColor", "Ahead", "#3f3f46"),
    color_row("stationColor", "Station fill", "#0a0a0a"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kFilmFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Width", 560, 200, 1200),
    layout_slider("frames", "Frames", 9, 3, 20),
    color_row("stripColor", "Strip", "#27272a"),
    color_row("fillColor", "Lit frame", "#fbbf24"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("bebas"),
    show_text_row(),
};
// There is no count to set here: the route is drawn with a fixed number of dots whatever its size.
constexpr FieldRow kRouteFields[] = {
    position_row("bottom-left"),
    layout_slider("size", "Size", 320, 120, 700),
    color_row("trackColor", "Route", "#52525b"),
    color_row("fillColor", "Travelled", "#f472b6"),
    color_row("markerColor", "Marker", "#fafaf9"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};
constexpr FieldRow kCrumbsFields[] = {
    position_row("bottom-left"),
    layout_slider("size", "Size", 300, 120, 640),
    layout_slider("steps", "Steps", 8, 3, 20),
    color_row("trackColor", "Pending", "#3f3f46"),
    color_row("fillColor", "Reached", "#a78bfa"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("oswald"),
    show_text_row(),
};
constexpr FieldRow kSliderFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Width", 640, 240, 1300),
    color_row("trackColor", "Rail", "#3f3f46"),
    color_row("fillColor", "Elapsed", "#fafaf9"),
    color_row("bufferColor", "Buffered", "#71717a"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("montserrat"),
    show_text_row("Show times"),
};
constexpr FieldRow kYearsFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Width", 640, 240, 1300),
    layout_slider("majors", "Major ticks", 6, 2, 16),
    color_row("ruleColor", "Rule", "#52525b"),
    color_row("caretColor", "Caret", "#22d3ee"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
    show_text_row("Show readout"),
};
constexpr FieldRow kPeaksFields[] = {
    position_row("bottom-center"),
    layout_slider("size", "Width", 620, 240, 1300),
    layout_slider("peaks", "Peaks", 14, 4, 40),
    color_row("trackColor", "Outline", "#52525b"),
    color_row("fillColor", "Filled", "#fb7185"),
    color_row("climberColor", "Climber", "#fafaf9"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("oswald"),
    show_text_row(),
};
constexpr FieldRow kOrbitsFields[] = {
    position_row("bottom-right"),
    layout_slider("size", "Size", 260, 100, 560),
    layout_slider("orbits", "Orbits", 4, 2, 6),
    color_row("orbitColor", "Orbit ring", "#3f3f46"),
    color_row("cometColor", "Comet", "#818cf8"),
    color_row("sweepColor", "Sweep", "#c7d2fe"),
    color_row("textColor", "Text", "#fafaf9"),
    font_row("poppins"),
    show_text_row(),
};

// Used only through at_alpha, to darken what lies beneath: film cells, sprocket holes and the
// middle of the slider knob.
constexpr scene::Color kBlack = scene::Color::rgb8(0, 0, 0);

// ---- Helpers ------------------------------------------------------------------------------

// The width of the seven members bounded by the canvas: min(max(size, 40), 0.94 W).
double width_of(const FrameValues& f) { return num::min(num::max(f.num("size"), 40.0), 0.94 * f.W); }
// The size of the three members that never shrink to the canvas.
double size_of(const FrameValues& f) { return num::max(f.num("size"), 40.0); }

// A centred text of size z, centred on x with its top at y.
void centred(scene::Scene& scene, const FrameValues& f, std::string_view s, double z, double x, double y) {
    // The letter spacing of 0.04 z is repeated where draw_peaks_profile measures its time; the two
    // must agree for that width to match the drawn text.
    put_text(scene, f, s, {z, 0.04 * z}, HAnchor::Center, x, y, f.col("textColor"));
}
// A left text of size z within the measure m, its corner at (x, y).
void left(scene::Scene& scene, const FrameValues& f, std::string_view s, double z, double m, double x, double y,
          const scene::Color& color) {
    // The spacing of 0.03 z is repeated in draw_metro_stops and draw_slider_knob, which measure
    // text on their own and need the same widths.
    put_text_in(scene, f, s, {z, 0.03 * z}, text::Align::Start, m, x, y, color);
}

// The beat sway sin(2π × beats).
double sway(const FrameValues& f) { return std::sin(2 * kPi * f.beats); }

// A path from `first` through `rest`, left open.
scene::Path open_path(scene::Point first, std::initializer_list<scene::Point> rest) {
    // Callers that need a filled shape, such as the flag and the caret, close the path themselves;
    // the chevrons are stroked open.
    scene::Path path;
    path.move_to(first);
    for (const auto& p : rest) path.line_to(p);
    return path;
}

}  // namespace

// ---- Dot line ------------------------------------------------------------------------------

void draw_dot_line(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = width_of(f);
    const std::uint32_t n = count(f.num("chapters"), 1);
    // The measures follow the width within fixed bounds. At w = 560, r is 10.08, R is 19.15 and z
    // is about 15.7.
    const double r = num::clamp(0.018 * w, 4.0, 16.0), R = 1.9 * r, z = f32(num::clamp(0.028 * w, 11.0, 30.0));
    // With text the box grows by 1.4 z: the time starts 0.3 z below the ring, which leaves 1.1 z
    // for the line itself.
    const auto at = f.box(w, f.show_text ? 2 * R + 1.4 * z : 2 * R);
    // The line is inset by R at both ends so that the resting ring stays inside the box at p = 0
    // and p = 1. L is held at 1 or more for canvases so narrow that the ends would cross.
    const double x = at.x, cy = at.y + R, x0 = x + R, x1 = x + w - R, L = num::max(x1 - x0, 1.0), hx = x0 + L * f.p;
    const scene::Color track = f.col("trackColor"), passed = f.col("fillColor"), head = f.col("headColor");

    line(scene, track, 2, x0, cy, x1, cy);
    line(scene, passed, 3, x0, cy, hx, cy);
    for (std::uint32_t i = 0; i < n; ++i) {
        // A single dot would divide zero by zero, so it goes to the start. With n = 5 and L = 400
        // the dots stand 0, 100, 200, 300 and 400 past x0.
        const double xi = n == 1 ? x0 : x0 + L * i / (n - 1);
        // The half pixel of tolerance absorbs rounding, so a dot lights when the playhead stands
        // on it; the first dot is already lit at p = 0.
        disc(scene, xi <= hx + 0.5 ? passed : track, xi, cy, r);
    }
    // Only the ring and its glow swell with the pulse. The text below is placed from the resting R
    // and so does not bob.
    const double Rp = R * (1 + 0.12 * f.pulse(4));
    disc(scene, at_alpha(head, 0.18), hx, cy, Rp);
    stroke(scene, head, 2.5, scene::Circle{{hx, cy}, Rp});
    disc(scene, head, hx, cy, 0.7 * r);
    // Below 60 px of width the bounds cross and the upper one wins.
    if (f.show_text) centred(scene, f, m_ss(ctx.t), z, num::clamp(hx, x + 30, x + w - 30), cy + R + 0.3 * z);
}

// ---- Segment blocks ------------------------------------------------------------------------

void draw_segment_blocks(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = width_of(f);
    const std::uint32_t n = count(f.num("chapters"), 1);
    // The clock's size follows the block height, but its lower bound of 11 can make it taller than
    // the blocks, which may be only 10 high.
    const double bh = num::clamp(0.045 * w, 10.0, 40.0), z = f32(num::clamp(0.85 * bh, 11.0, 30.0));
    // Without text the reserve is zero and the blocks take the full width.
    const double reserve = f.show_text ? 4 * z : 0;
    const auto at = f.box(w, bh);
    const double x = at.x, y = at.y;
    const scene::Color empty = f.col("trackColor"), filled = f.col("fillColor");
    // The sway runs from -1 to 1, so the opacity of the current block moves between 0.6 and 1.
    const scene::Color pulsing = at_alpha(filled, 0.6 + 0.4 * (0.5 + 0.5 * sway(f)));

    // Fixed pseudo-random shares: the same count always gives the same blocks.
    double total = 0;
    // The added 0.6 evens out the widths: a hash of 0 weighs 0.6 and a hash of 1 weighs 1.6. The
    // fill loop repeats this expression, and both must stay identical or the shares no longer add
    // up to 1.
    for (std::uint32_t i = 0; i < n; ++i) total += hash01(7.31 * i + 1) + 0.6;
    total = num::max(total, 0.001);
    // A is the width left for the blocks once the gaps are taken out. With 7 blocks at w = 560 and
    // text on, wb is 474.3, g is 4.5 and A is 447.1. The lower bounds keep narrow canvases from
    // giving negative widths.
    const double wb = num::max(w - reserve, 40.0), g = 0.18 * bh, A = num::max(wb - g * (n - 1.0), 10.0);
    const double rr = num::min(0.3 * bh, 8.0);
    // c runs in pixels and includes the gaps, while a runs in shares of the song and leaves them
    // out. Gaps therefore take no time: the fill jumps from the end of one block to the start of
    // the next.
    double c = x, a = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const double fi = (hash01(7.31 * i + 1) + 0.6) / total;
        fill(scene, empty, rounded(c, y, c + A * fi, y + bh, rr));
        if (a < f.p) {
            // k is the filled part of this block. With a = 0.4, fi = 0.2 and p = 0.45 it is 0.25,
            // while blocks already passed clamp to 1.
            const double k = num::clamp((f.p - a) / num::max(fi, 0.000001), 0.0, 1.0);
            // The block that ends after p is the current one and pulses. Its fill is at least half
            // a pixel wide, so a block just entered does not get an empty shape.
            fill(scene, a + fi > f.p ? pulsing : filled, rounded(c, y, num::max(c + A * fi * k, c + 0.5), y + bh, rr));
        }
        c += A * fi + g;
        a += fi;
    }
    if (f.show_text) left(scene, f, m_ss(ctx.t), z, 4 * z, x + wb + 0.5 * z, y + (bh - z) / 2, f.col("textColor"));
}

// ---- Metro stops ---------------------------------------------------------------------------

void draw_metro_stops(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = width_of(f);
    // The spacing below divides by n - 1, so n must be at least 2; hence the 2 here where the dot
    // line passes 1 and handles a single dot itself.
    const std::uint32_t n = count(f.num("stops"), 2);
    const double R = num::clamp(0.016 * w, 5.0, 18.0), z = f32(num::clamp(0.026 * w, 11.0, 28.0));
    // The time stands beyond the last station's glow (1.5 × 1.35 R past its
    // centre) and its room is kept for the song's widest time.
    const double gap = num::max(0.4 * z, 1.1 * R);
    const TextStyle look{f.str("font"), text::Align::Start, z, 1, 0.03 * z, 3 * z};
    const double widest =
        f.show_text ? widest_time_width(ctx.fonts, m_ss(ctx.duration), look) : 0.0;
    // Measured from the duration and not from the current time, so the line keeps its length while
    // the digits change.
    const double reserve = f.show_text ? num::max(3 * z, gap + widest) : 0;
    const auto at = f.box(w, 2.4 * R);
    const double x = at.x, wl = num::max(w - reserve, 40.0), cy = at.y + 1.2 * R, x0 = x + R, x1 = x + wl - R;
    const double L = num::max(x1 - x0, 1.0), hx = x0 + L * f.p;
    const scene::Color route = f.col("lineColor"), ahead = f.col("trackColor"), station = f.col("stationColor");

    line(scene, ahead, 0.7 * R, x0, cy, x1, cy);
    line(scene, route, 0.7 * R, x0, cy, hx, cy);
    // The station after the last one reached. With n = 7 and p = 0.4, p × 6 is 2.4, so station 3
    // is next. The cap keeps p = 1 from pointing past the last station.
    const double next = num::min(std::floor(f.p * (n - 1.0)) + 1, n - 1.0);
    const double Rp = R * (1 + 0.35 * f.pulse(5));
    for (std::uint32_t i = 0; i < n; ++i) {
        const double xi = x0 + L * i / (n - 1);
        double radius = R;
        scene::Color c = xi <= hx + 0.5 ? route : ahead;
        // At p = 1 no station is marked as next, and the last one is drawn as passed at its
        // resting size. Comparing i with the double is exact, because next is a whole number.
        if (f.p < 1 && i == next) {
            // The glow goes down before the station's own discs, which would otherwise be tinted
            // by it.
            disc(scene, at_alpha(route, 0.22), xi, cy, 1.5 * Rp);
            radius = Rp;
            c = route;
        }
        disc(scene, c, xi, cy, radius);
        // Half the station's radius, so the route colour shows as a ring around the centre and
        // both swell together.
        disc(scene, station, xi, cy, radius / 2);
    }
    if (f.show_text) left(scene, f, m_ss(ctx.t), z, reserve, x + wl + gap, cy - 0.62 * z, f.col("textColor"));
}

// ---- Film frames ---------------------------------------------------------------------------

void draw_film_frames(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = width_of(f);
    const std::uint32_t n = count(f.num("frames"), 1);
    const double sh = num::clamp(0.13 * w, 36.0, 130.0);
    const auto at = f.box(w, sh);
    const double x = at.x, y = at.y;
    const scene::Color lit_c = f.col("fillColor");

    fill(scene, f.col("stripColor"), rounded(x, y, x + w, y + sh, 4));
    // The cells keep clear of the sprocket rows above and below. At w = 560 the strip is 72.8
    // high, and the cells begin 14.9 below its top and end as far above its bottom.
    const double mx = 0.16 * sh, my = 0.14 * sh, top = y + my + 0.4 * mx, bottom = y + sh - my - 0.4 * mx;
    // The width left after the margins and gaps, shared equally: 9 frames at w = 560 are about
    // 56.6 wide with gaps of 3.4.
    const double g = 0.006 * w, cw = num::max((w - 2 * mx - g * (n - 1.0)) / n, 4.0);
    // The count of finished frames, which is also the index of the current one. With n = 9 and p =
    // 0.5 it is 4: frames 0 to 3 are lit and frame 4 sways. At p = 1 it equals n, so each frame is
    // lit.
    const double lit = std::floor(f.p * n);
    const scene::Color shade = at_alpha(kBlack, 0.45), current = at_alpha(lit_c, 0.4 + 0.4 * (0.5 + 0.5 * sway(f)));
    for (std::uint32_t i = 0; i < n; ++i) {
        const double cx = x + mx + (cw + g) * i;
        const scene::Rect cell{cx, top, cx + cw, bottom};
        // The dark cell goes down first and stays visible through the current frame's colour,
        // whose opacity runs from 0.4 to 0.8.
        fill(scene, shade, cell);
        if (i < lit) fill(scene, lit_c, cell);
        if (f.p < 1 && i == lit) fill(scene, current, cell);
    }
    // Two holes per frame in each row, capped at 48 so that a large count cannot multiply the
    // discs without limit.
    const std::uint32_t holes = num::min(2 * n, 48u);
    // Starting half a pitch in from 0.5 mx centres the row, with equal room at both ends. For 9
    // frames at w = 560 the pitch is about 30.5.
    const double hr = num::clamp(0.28 * my, 1.5, 5.0), pitch = (w - mx) / num::max(holes, 1u);
    const scene::Color hole = at_alpha(kBlack, 0.55);
    for (std::uint32_t j = 0; j < holes; ++j) {
        const double hx = x + 0.5 * mx + pitch * (j + 0.5);
        disc(scene, hole, hx, y + 0.5 * my, hr);
        disc(scene, hole, hx, y + sh - 0.5 * my, hr);
    }
    // Under the strip, outside the placed box.
    if (f.show_text)
        left(scene, f, m_ss(ctx.t), f32(num::clamp(1.3 * my, 10.0, 24.0)), w, x + mx, y + sh + 0.3 * mx,
             f.col("textColor"));
}

// ---- Route path ----------------------------------------------------------------------------

namespace {

// A cubic Bézier in Bernstein form at parameter u.
scene::Point bezier(const std::array<scene::Point, 4>& c, double u) {
    // The four weights add up to 1 for each u, so the curve begins at c[0] for u = 0 and ends at
    // c[3] for u = 1.
    const double v = 1 - u, b0 = v * v * v, b1 = 3 * v * v * u, b2 = 3 * v * u * u, b3 = u * u * u;
    return {b0 * c[0].x + b1 * c[1].x + b2 * c[2].x + b3 * c[3].x, b0 * c[0].y + b1 * c[1].y + b2 * c[2].y + b3 * c[3].y};
}

// The route's two segments in box units (a, b) of (x + a s, y + b s).
constexpr std::array<std::array<scene::Point, 4>, 2> kRouteCurve = {{
    {{{0, 0.55}, {0.3, 0.62}, {0.3, 0.1}, {0.58, 0.18}}},
    {{{0.58, 0.18}, {0.85, 0.26}, {0.8, 0.52}, {1, 0.42}}},
}};

// Maps one parameter over the whole route onto its two segments: u = 0.25 is the middle of the
// first and u = 0.75 the middle of the second. At u = 0.5 the second segment starts from the point
// where the first ends, so those two table entries must stay equal or the marker jumps. Both
// coordinates scale by s, not by the box height of 0.6 s.
scene::Point route_at(double x, double y, double s, double u) {
    const auto& seg = kRouteCurve[u < 0.5 ? 0 : 1];
    std::array<scene::Point, 4> c;
    for (std::size_t i = 0; i < 4; ++i) c[i] = {x + seg[i].x * s, y + seg[i].y * s};
    return bezier(c, u < 0.5 ? 2 * u : 2 * (u - 0.5));
}

}  // namespace

// The dots and the marker both go through route_at, so the lit part ends at the marker. Equal
// steps of progress are equal steps of the curve's parameter, not of distance, so the dots are not
// evenly spaced.
void draw_route_path(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_of(f);
    const auto at = f.box(s, 0.6 * s);
    const double x = at.x, y = at.y;
    const scene::Color route = f.col("trackColor"), travelled = f.col("fillColor"), marker = f.col("markerColor");

    const double dot = num::clamp(0.012 * s, 2.0, 7.0);
    // The 41 dots stand 2.5 % of progress apart, with both ends included. At p = 0.31 the dots 0
    // to 12 are lit, the last of them standing for 0.30.
    for (int k = 0; k <= 40; ++k) {
        const auto pt = route_at(x, y, s, k / 40.0);
        disc(scene, k / 40.0 <= f.p ? travelled : route, pt.x, pt.y, dot);
    }
    // The pole's foot, at (1, 0.42) in units of s, is the curve's end point and has to move with
    // it. The flag's tip reaches 0.09 s past the right edge of the placed box.
    line(scene, route, 2, x + s, y + 0.42 * s, x + s, y + 0.26 * s);
    auto flag_path = open_path({x + s, y + 0.26 * s}, {{x + 1.09 * s, y + 0.295 * s}, {x + s, y + 0.33 * s}});
    flag_path.close();
    fill(scene, travelled, flag_path);

    const auto m = route_at(x, y, s, f.p);
    // The pulse is part of mr, so the glow, the marker, its core and the gap to the time below all
    // swell together.
    const double mr = num::clamp(0.035 * s, 6.0, 22.0) * (1 + 0.18 * f.pulse(4));
    disc(scene, at_alpha(marker, 0.2), m.x, m.y, 1.6 * mr);
    disc(scene, marker, m.x, m.y, mr);
    disc(scene, travelled, m.x, m.y, 0.45 * mr);
    if (f.show_text) {
        const double z = f32(num::clamp(0.075 * s, 11.0, 32.0));
        centred(scene, f, m_ss(ctx.t), z, m.x, m.y + mr + 0.2 * z);
    }
}

// ---- Breadcrumbs ---------------------------------------------------------------------------

void draw_breadcrumbs(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_of(f);
    const std::uint32_t n = count(f.num("steps"), 1);
    const auto at = f.box(s, 0.6 * s);
    const double x = at.x, y = at.y, c = num::clamp(0.07 * s, 8.0, 40.0);
    const scene::Color pending = f.col("trackColor"), reached = f.col("fillColor");
    // r counts the finished steps and k is the one drawn hot. With n = 8 and p = 0.4, r is 3:
    // steps 0 to 2 are lit and step 3 pulses. At p = 1, r is 8 but k stays at 7, so the last
    // chevron goes on pulsing.
    const double r = std::floor(f.p * n), k = num::min(r, n - 1.0), P = f.pulse(5);

    // The steps divide by n, so the last chevron stops one step short of the corner.
    const auto centre = [&](double i) {
        // Climbs to the right, since y falls as i grows. At s = 300 with 8 steps, c is 21 and a
        // step moves 32.25 across and 17.25 up.
        return scene::Point{x + c + i * (s - 2 * c) / n, y + 0.6 * s - c - i * (0.6 * s - 2 * c) / n};
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto o = centre(i);
        // Without the test on p the first chevron would already be hot before the song has begun.
        const bool hot = f.p > 0 && i == k, lit = i < r || hot;
        const double h = c / 2 * (hot ? 1 + 0.25 * P : 1);
        stroke(scene, lit ? reached : pending, lit ? 3 : 2,
               open_path({o.x - h, o.y + h / 2}, {{o.x, o.y - h / 2}, {o.x + h, o.y + h / 2}}));
    }
    if (f.show_text) {
        const double z = f32(num::clamp(0.07 * s, 11.0, 30.0));
        const auto last = centre(n - 1.0);
        // Placed from the last chevron's centre, so the clock stays put while the lit part climbs
        // towards it.
        left(scene, f, m_ss(ctx.t), z, s, last.x + 0.7 * c, last.y - 0.5 * z, f.col("textColor"));
    }
}

// ---- Slider knob ---------------------------------------------------------------------------

void draw_slider_knob(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // At w = 640 the text size is about 14.1, the rail is 3.84 thick and the knob's radius K comes
    // to about 10.
    const double w = width_of(f), z = f32(num::clamp(0.022 * w, 11.0, 26.0)), t = num::clamp(0.006 * w, 2.0, 8.0);
    const double K = 2.6 * t;
    const auto at = f.box(w, f.show_text ? 2 * K + 1.5 * z : 2 * K);
    const double x = at.x, cy = at.y + K, x0 = x + K, x1 = x + w - K, L = num::max(x1 - x0, 1.0);
    // The buffered tint is derived from progress alone, 12 % of the rail ahead of the knob and
    // stopped at the rail's end, so it says nothing about data actually loaded.
    const double hx = x0 + L * f.p, bx = x0 + L * num::min(f.p + 0.12, 1.0);
    const scene::Color elapsed = f.col("fillColor");

    // All three bars start at x0 and overlap, so they must go from longest to shortest. Drawn
    // earlier, the elapsed part would vanish under the others.
    fill(scene, f.col("trackColor"), rounded(x0, cy - t / 2, x1, cy + t / 2, t / 2));
    fill(scene, at_alpha(f.col("bufferColor"), 0.7), rounded(x0, cy - t / 2, bx, cy + t / 2, t / 2));
    fill(scene, elapsed, rounded(x0, cy - t / 2, hx, cy + t / 2, t / 2));
    // The sway moves the knob between 0.94 K and K. It only shrinks from full size, so the knob
    // itself stays within the height kept for it, while its glow may reach beyond.
    const double Kb = K * (0.94 + 0.06 * (0.5 + 0.5 * sway(f)));
    disc(scene, at_alpha(elapsed, 0.2), hx, cy, 1.5 * Kb);
    disc(scene, elapsed, hx, cy, Kb);
    disc(scene, at_alpha(kBlack, 0.35), hx, cy, 0.4 * Kb);
    if (f.show_text) {
        const scene::Color ink = f.col("textColor");
        const double ty = cy + K + 0.2 * z;
        left(scene, f, m_ss(ctx.t), z, w, x0, ty, ink);
        // The remaining time ends at the rail's right end.
        const auto rest = f.lay_out(minus(m_ss(remaining(ctx.t, ctx.duration))), text::Align::Start, z, 1, 0.03 * z, w);
        // The layout is start-aligned, so its left edge has to be worked out from the measured
        // width, which can change with the digits.
        draw_text(scene, rest, x1 - rest.width, ty, ink);
    }
}

// ---- Year line -----------------------------------------------------------------------------

void draw_year_line(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = width_of(f);
    const std::uint32_t M = count(f.num("majors"), 2);
    const double rh = num::clamp(0.04 * w, 14.0, 56.0), z = f32(num::clamp(0.03 * w, 13.0, 34.0));
    const auto at = f.box(w, f.show_text ? rh + 2.2 * z : rh);
    // The rule is the bottom of the ticks: they rise from it, and the readout hangs beneath it.
    const double x = at.x, by = at.y + rh;
    const scene::Color rule = f.col("ruleColor"), caret = f.col("caretColor");

    line(scene, rule, 2, x, by, x + w, by);
    // Four ticks per major interval, M of them major.
    const std::uint32_t T = 4 * M - 4;
    const scene::Color passed = at_alpha(caret, 0.9), minor_ahead = at_alpha(rule, 0.7);
    // For M = 6, T is 20: the loop draws 21 ticks, and 0, 4, 8, 12, 16 and 20 are the six major
    // ones. Both ends are included, hence the <=.
    for (std::uint32_t i = 0; i <= T; ++i) {
        const double fi = static_cast<double>(i) / num::max(T, 1u), tx = x + w * fi;
        const bool major = i % 4 == 0;
        // Passed ticks share one colour whatever their rank; ahead of the caret the minor ones are
        // fainter.
        const scene::Color c = fi <= f.p ? passed : major ? rule : minor_ahead;
        line(scene, c, major ? 2.5 : 1, tx, by, tx, by - (major ? rh : 0.45 * rh));
    }
    // The tip points down and rests 0.2 cs above the rule, and the pulse scales the caret away
    // from the rule. At p = 0 or 1 half of it lies outside the box.
    const double cs = 0.5 * rh * (1 + 0.2 * f.pulse(4)), cx = x + w * f.p;
    auto tri = open_path({cx, by - 0.2 * cs}, {{cx - 0.6 * cs, by - 1.1 * cs}, {cx + 0.6 * cs, by - 1.1 * cs}});
    tri.close();
    fill(scene, caret, tri);
    if (f.show_text) {
        left(scene, f, std::to_string(percent(f.p)) + "%", 1.25 * z, w, x, by + 0.2 * z, caret);
        // Starts 1.45 z below the rule, which is the percentage's offset of 0.2 z plus its size of
        // 1.25 z.
        left(scene, f, pair(m_ss(ctx.t), m_ss(ctx.duration), false), z, w, x, by + 1.45 * z, f.col("textColor"));
    }
}

// ---- Peaks profile -------------------------------------------------------------------------

void draw_peaks_profile(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double w = width_of(f);
    const std::uint32_t n = count(f.num("peaks"), 2);
    const double ph = num::clamp(0.16 * w, 50.0, 220.0);
    const auto at = f.box(w, ph);
    const double x = at.x, y = at.y, by = y + ph, p = f.p;
    const scene::Color outline = f.col("trackColor"), climber = f.col("climberColor");

    // Heights depend only on the index, so a count always gives the same mountains.
    std::vector<double> ys(n + 1);
    // n intervals need n + 1 vertices, so ys[n] is the profile's right end.
    for (std::uint32_t i = 0; i <= n; ++i) {
        // For hashes between 0 and 1 the height lies between 0.25 and 0.95 of ph, so no summit
        // sinks to the base line.
        const double hgt = num::min(0.25 + 0.7 * (0.6 * hash01(3.17 * i + 0.5) + 0.4 * hash01(1.91 * i + 9.3)), 1.0);
        ys[i] = by - ph * hgt;
    }
    const auto profile_y = [&](double u) {
        // Interpolates between neighbouring vertices. With n = 14, u = 0.25 gives v = 3.5, halfway
        // between ys[3] and ys[4]. At u = 1 both indices are n, which keeps the read inside ys and
        // returns the last height.
        const double v = num::min(u, 1.0) * n;
        const std::size_t j = num::min(num::sat<std::size_t>(std::floor(v)), std::size_t{n});
        const std::size_t j1 = num::min(j + 1, std::size_t{n});
        return ys[j] + (v - j) * (ys[j1] - ys[j]);
    };

    if (p > 0) {
        // Evenly spaced samples up to p, with the vertices passed between them,
        // so the fill's top follows the outline instead of cutting across it.
        scene::Path area;
        area.move_to(x, by);
        // At least one interval, because the loop divides by m. With n = 14 and p = 0.25 there are
        // 4 intervals, with samples at 0, 0.0625, 0.125, 0.1875 and 0.25.
        const std::uint32_t m = num::max(num::sat<std::uint32_t>(std::ceil(p * n)), 1u);
        // Kept outside the sample loop so that a vertex is visited once and the points go into the
        // path from left to right.
        std::uint32_t vertex = 0;
        for (std::uint32_t k = 0; k <= m; ++k) {
            const double u = p * k / m;
            // A vertex that falls exactly on a sample is stepped over without a point, since the
            // sample adds that same point next; vertex 0 at u = 0 is such a case.
            for (; vertex <= n && static_cast<double>(vertex) / n <= u; ++vertex)
                if (static_cast<double>(vertex) / n < u) area.line_to(x + w * vertex / n, ys[vertex]);
            area.line_to(x + w * u, profile_y(u));
        }
        area.line_to(x + w * p, by);
        area.close();
        fill(scene, at_alpha(f.col("fillColor"), 0.85), area);
    }
    // Stroked after the fill so the outline is not covered. It rises from the base at the left
    // edge and ends at the last vertex, without a matching side on the right.
    scene::Path ridge;
    ridge.move_to(x, by);
    for (std::uint32_t i = 0; i <= n; ++i) ridge.line_to(x + w * i / n, ys[i]);
    stroke(scene, outline, 2, ridge);
    line(scene, at_alpha(outline, 0.6), 1.5, x, by, x + w, by);

    // Takes its height from the same interpolation as the fill's front edge, so the climber stands
    // on the outline between vertices too.
    const double cx = x + w * p, cy = profile_y(p), cr = num::clamp(0.012 * w, 4.0, 14.0) * (1 + 0.2 * f.pulse(4));
    disc(scene, at_alpha(climber, 0.2), cx, cy, 1.6 * cr);
    disc(scene, climber, cx, cy, cr);
    if (f.show_text) {
        const double z = f32(num::clamp(0.026 * w, 11.0, 30.0));
        // Below 48 px of width the bounds cross and the upper one wins.
        double tx = num::clamp(cx, x + 24, x + w - 24);
        // Just above the climber, but never more than 0.2 z above the top of the box.
        const double ty = num::max(cy - cr - 1.1 * z, y - 0.2 * z);
        // Held down on a high summit, the time would lie on the climber: it
        // steps aside instead, towards the wider part of the profile.
        const double half = f.lay_out(m_ss(ctx.t), text::Align::Center, z, 1, 0.04 * z, f.W).width / 2.0;
        const double reach = 1.6 * cr + 0.1 * z;
        if (ty + z > cy - reach && std::fabs(tx - cx) < half + reach)
            tx = cx + (cx < x + w / 2 ? 1 : -1) * (half + reach);
        centred(scene, f, m_ss(ctx.t), z, tx, ty);
    }
}

// ---- Orbit map -----------------------------------------------------------------------------

void draw_orbit_map(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = size_of(f);
    const std::uint32_t k = count(f.num("orbits"), 1);
    const auto at = f.box(s, s);
    const double cx = at.x + s / 2, cy = at.y + s / 2, R = 0.43 * s, p = f.p;
    const scene::Color ring = at_alpha(f.col("orbitColor"), 0.8), comet = f.col("cometColor");
    const double cr = num::clamp(0.05 * s, 4.0, 18.0);

    // The time, sized once for the song, takes the middle; the orbits keep
    // their comets (1.4 cr at their widest) clear of it, spreading out
    // between it and the outer orbit when the time is larger than the
    // innermost orbit leaves room for.
    const double z0 = f32(num::clamp(0.12 * s, 12.0, 56.0));
    // The largest radius the time may fill: the innermost comet's glow, 1.4 cr, must fit between
    // it and 0.8 R. At s = 260 that is 89.4 - 18.2 = 71.2.
    const double clear = num::max(0.8 * R - 1.4 * cr, 0.0);
    // The width passed on is that of a line z0 high inside a circle of radius clear. For s = 260
    // and z0 = 31.2 it is about 139. The inner bound of zero avoids the root of a negative number
    // on tiny sizes.
    const auto style = fitted_time(ctx.fonts, mm_ss(ctx.duration), {f.str("font"), text::Align::Center, z0, 1, 0.04 * z0, f.W},
                                   2 * std::sqrt(num::max(clear * clear - z0 * z0 / 4, 0.0)));
    // The distance from the centre to a corner of the time, plus the glow's radius. Half the width
    // and half of z0 are the two sides of that triangle. With the text hidden no room is kept.
    const double inner = f.show_text ? std::hypot(widest_time_width(ctx.fonts, mm_ss(ctx.duration), style) / 2, z0 / 2) + 1.4 * cr : 0;
    // Even spacing is used when the first orbit already clears the time. Otherwise, with k = 4, R
    // = 111.8 and inner = 70.6, the orbits lie at 70.6, 84.3, 98.1 and 111.8. The test for k = 1
    // prevents a division by zero. In both cases orbit(k) is R, the radius on which the sweep is
    // drawn.
    const auto orbit = [&](std::uint32_t i) {
        if (R / k >= inner || k == 1) return R * i / k;
        return inner + (R - inner) * (i - 1.0) / (k - 1.0);
    };

    for (std::uint32_t i = 1; i <= k; ++i) stroke(scene, ring, 1, scene::Circle{{cx, cy}, orbit(i)});
    if (p > 0) {
        // Clockwise from twelve o'clock; the full circle at p = 1.
        const std::uint32_t q = num::max(num::sat<std::uint32_t>(std::ceil(96 * p)), 2u);
        std::vector<scene::Point> sweep{polar(cx, cy, R, -kPi / 2)};
        for (std::uint32_t j = 1; j <= q; ++j) sweep.push_back(polar(cx, cy, R, 2 * kPi * p * j / q - kPi / 2));
        stroke(scene, f.col("sweepColor"), 3, polyline(sweep, false));
    }
    // Each pair is an angle behind the head and an opacity. Being angles, the offsets make longer
    // tails on larger orbits.
    constexpr double kTail[][2] = {{0.06, 0.24}, {0.12, 0.18}, {0.18, 0.12}, {0.24, 0.06}};
    for (std::uint32_t i = 0; i < k; ++i) {
        // The outer comet turns once over the song; the inner ones 0.6 / (i + 1) of a turn per beat.
        const double ri = orbit(i + 1);
        // The outer angle equals the end of the sweep, so that comet rides on its tip. The inner
        // ones turn 0.6, 0.3 and 0.2 of a turn per beat from the innermost outwards, and 1.7 i
        // staggers where they start.
        const double A = i == k - 1 ? 2 * kPi * p - kPi / 2 : 1.7 * i + 2 * kPi * f.beats * 0.6 / (i + 1) - kPi / 2;
        for (const auto& [da, alpha] : kTail) {
            const auto pt = polar(cx, cy, ri, A - da);
            disc(scene, at_alpha(comet, alpha), pt.x, pt.y, 0.55 * cr);
        }
        const auto head = polar(cx, cy, ri, A);
        // The factor 1.4 is the one used for clear and inner above; a larger glow here would need
        // the same change there to stay off the time.
        disc(scene, at_alpha(comet, 0.22), head.x, head.y, 1.4 * cr);
        disc(scene, comet, head.x, head.y, 0.7 * cr);
    }
    if (f.show_text) {
        // The second term moves a reduced time down by half of what it lost in size, so its middle
        // stays 0.1 z0 above the centre at any fitted size.
        put_text(scene, f, mm_ss(ctx.t), {style.size, style.letter_spacing}, HAnchor::Center, cx,
                 cy - 0.6 * z0 + (z0 - style.size) / 2, f.col("textColor"));
    }
}

// ---- Registration --------------------------------------------------------------------------

namespace {
// The order of these entries is the order members() hands out. An entry's fields and draw function
// must belong together, since the function asks for the keys of its own table.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kDots], kDotsFields, draw_dot_line},
    {kMeta[kBlocks], kBlocksFields, draw_segment_blocks},
    {kMeta[kMetro], kMetroFields, draw_metro_stops},
    {kMeta[kFilm], kFilmFields, draw_film_frames},
    {kMeta[kRoute], kRouteFields, draw_route_path},
    {kMeta[kCrumbs], kCrumbsFields, draw_breadcrumbs},
    {kMeta[kSlider], kSliderFields, draw_slider_knob},
    {kMeta[kYears], kYearsFields, draw_year_line},
    {kMeta[kPeaks], kPeaksFields, draw_peaks_profile},
    {kMeta[kOrbits], kOrbitsFields, draw_orbit_map},
};
}  // namespace

// The view refers to a constant with static storage, so callers may keep it for the whole run of
// the program.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_timeline
