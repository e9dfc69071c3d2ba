/*
 * Paints ten music-studio style time displays and publishes them as one table of name, settings
 * and draw function. Each draw function wraps the frame's context in a FrameValues, takes its
 * settings, song progress and beat from there, derives nearly all lengths from the size setting,
 * and paints from back to front inside the box it was given. Nothing is kept from one frame to the
 * next: movement comes from the current beat, phase or progress, so a frame can be drawn alone and
 * in any order. The file-local helpers hold what several displays share, such as text placement
 * and the progress ring.
 */
#include "component/time_visuals/tvpack_studio.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_studio {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

enum Index { kTransport, kFader, kPiano, kSequencer, kMeters, kJog, kTape, kLoop, kPump, kPatch };

constexpr std::string_view kTransportTags[] = {"mood:focused", "energy:mid", "format:music", "format:podcast",
                                               "topic:tech"};
constexpr std::string_view kFaderTags[] = {"mood:focused", "energy:mid", "format:music", "topic:tech"};
constexpr std::string_view kPianoTags[] = {"mood:playful", "energy:mid", "format:music", "topic:tech"};
constexpr std::string_view kSequencerTags[] = {"mood:euphoric", "energy:high", "format:music", "topic:tech"};
constexpr std::string_view kMetersTags[] = {"mood:euphoric", "energy:high", "format:music", "topic:tech"};
constexpr std::string_view kJogTags[] = {"mood:euphoric", "energy:high", "format:music", "topic:party"};
constexpr std::string_view kTapeTags[] = {"mood:nostalgic", "energy:mid", "format:music", "format:podcast",
                                          "topic:tech"};
constexpr std::string_view kLoopTags[] = {"mood:focused", "energy:mid", "format:music", "format:podcast",
                                          "topic:tech"};
constexpr std::string_view kPumpTags[] = {"mood:euphoric", "energy:high", "format:music", "topic:party"};
constexpr std::string_view kPatchTags[] = {"mood:playful", "energy:mid", "format:music", "format:podcast",
                                           "topic:tech"};

// Rows follow the order of Index, because kMembers picks them by enumerator. Swapping two rows
// here still compiles but puts one display's name and tags on another's drawing.
constexpr MetaRow kMeta[] = {
    {"tvu-transport-bar", "Transport Bar",
     "A DAW transport strip: play triangle, bar:beat counter, timecode and a song-position slider.", "Studio",
     "#22d3ee", kTransportTags},
    {"tvu-channel-fader", "Channel Fader",
     "A vertical mixer fader at progress height with a dB tick scale and a beat-bouncing stereo meter.", "Studio",
     "#a3e635", kFaderTags},
    {"tvu-piano-roll", "Piano Roll",
     "A compact piano-roll panel: deterministic note blocks scroll past a beat-flashing playhead line.", "Studio",
     "#818cf8", kPianoTags},
    {"tvu-step-sequencer", "Step Sequencer",
     "A 4x4 pad grid lighting in sequence beat-by-beat inside a thin song-progress ring.", "Studio", "#fb7185",
     kSequencerTags},
    {"tvu-meter-bridge", "Meter Bridge",
     "A row of horizontal LED segment meters dancing on the beat; a master meter tracks song progress.", "Studio",
     "#34d399", kMetersTags},
    {"tvu-jog-wheel", "Jog Wheel",
     "A DJ jog wheel with a beat-locked marker dot, strobe rim and a progress pitch slider beside it.", "Studio",
     "#38bdf8", kJogTags},
    {"tvu-tape-transport", "Tape Transport",
     "Two reels spin beat-locked over a head bridge; remaining tape thickness shows time left.", "Studio", "#d6a866",
     kTapeTags},
    {"tvu-loop-brace", "Loop Brace",
     "A loop-region brace over a thin timeline with a beat-ticked playhead; in/out timecodes at the ends.", "Studio",
     "#c084fc", kLoopTags},
    {"tvu-sidechain-pump", "Sidechain Pump",
     "A circle that ducks sharply on every beat like sidechain compression, over a subtle progress arc.", "Studio",
     "#2dd4bf", kPumpTags},
    {"tvu-patch-cable", "Patch Cable",
     "Two jacks joined by a sagging cable; a signal dot travels it once per beat with elapsed/remaining labels.",
     "Studio", "#f59e0b", kPatchTags},
};

// The limits given here bound the slider only. Each draw function applies its own, lower floor to
// the size: the transport bar offers 220 to 900 but still draws with 120 when the stored value is
// smaller.
constexpr FieldRow size_row(double def, double lo, double hi) { return slider_row("size", "Size", "Layout", def, lo, hi, 1); }

// The keys in these tables are the strings the matching draw function passes to f.num and f.col,
// so renaming one means changing both places. The compiler does not link them.
constexpr FieldRow kTransportFields[] = {
    position_row("bottom-center"),           size_row(460, 220, 900),
    color_row("panelColor", "Panel", "#18181b"), color_row("accentColor", "Accent", "#22d3ee"),
    color_row("trackColor", "Track", "#3f3f46"), color_row("textColor", "Text", "#fafaf9"),
    font_row("teko"),
};
constexpr FieldRow kFaderFields[] = {
    position_row("bottom-right"),            size_row(280, 140, 520),
    color_row("trackColor", "Track", "#3f3f46"), color_row("capColor", "Cap", "#fafaf9"),
    color_row("meterColor", "Meter", "#a3e635"), color_row("textColor", "Text", "#d4d4d8"),
    font_row("oswald"),                      show_text_row(),
};
constexpr FieldRow kPianoFields[] = {
    position_row("top-center"),
    size_row(420, 220, 820),
    color_row("panelColor", "Panel", "#111827"),
    color_row("noteColor", "Notes", "#818cf8"),
    color_row("playheadColor", "Playhead", "#f472b6"),
    color_row("textColor", "Text", "#e5e7eb"),
    font_row("teko"),
};
constexpr FieldRow kSequencerFields[] = {
    position_row("bottom-right"),          size_row(240, 120, 480),
    color_row("padColor", "Pad", "#3f3f46"), color_row("litColor", "Lit", "#fb7185"),
    color_row("ringColor", "Ring", "#22d3ee"), color_row("textColor", "Text", "#e4e4e7"),
    font_row("oswald"),                    show_text_row(),
};
// The channel slider offers 2 to 8, while draw_meter_bridge passes the wider bounds 1 and 12 when
// it reads the value.
constexpr FieldRow kMetersFields[] = {
    position_row("bottom-left"),
    size_row(360, 180, 720),
    slider_row("channels", "Channels", "Layout", 4, 2, 8, 1),
    color_row("offColor", "Off LED", "#27272a"),
    color_row("meterColor", "Meter", "#34d399"),
    color_row("masterColor", "Master", "#fbbf24"),
    color_row("textColor", "Text", "#e4e4e7"),
    font_row("oswald"),
};
constexpr FieldRow kJogFields[] = {
    position_row("bottom-right"),
    size_row(280, 140, 520),
    color_row("platterColor", "Platter", "#1f2937"),
    color_row("markerColor", "Marker", "#38bdf8"),
    color_row("strobeColor", "Strobe", "#fafaf9"),
    color_row("textColor", "Text", "#e5e7eb"),
    font_row("teko"),
};
constexpr FieldRow kTapeFields[] = {
    position_row("bottom-center"),          size_row(420, 220, 820),
    color_row("deckColor", "Deck", "#1c1917"), color_row("tapeColor", "Tape", "#d6a866"),
    color_row("reelColor", "Reel", "#a8a29e"), color_row("textColor", "Text", "#f5f5f4"),
    font_row("teko"),
};
constexpr FieldRow kLoopFields[] = {
    position_row("top-center"),
    size_row(560, 260, 1100),
    color_row("lineColor", "Timeline", "#52525b"),
    color_row("braceColor", "Brace", "#c084fc"),
    color_row("playheadColor", "Playhead", "#fafaf9"),
    color_row("textColor", "Text", "#d4d4d8"),
    font_row("oswald"),
};
// The depth slider stops at 0.8; draw_sidechain_pump clamps what it reads to 0.9, so the core
// keeps some radius on the beat.
constexpr FieldRow kPumpFields[] = {
    position_row("bottom-right"),
    size_row(240, 120, 480),
    slider_row("depth", "Duck depth", "Motion", 0.4, 0, 0.8, 0.05),
    color_row("ringColor", "Ring", "#3f3f46"),
    color_row("arcColor", "Arc", "#2dd4bf"),
    color_row("coreColor", "Core", "#f0fdfa"),
    color_row("textColor", "Text", "#0a0a0a"),
    font_row("oswald"),
};
constexpr FieldRow kPatchFields[] = {
    position_row("bottom-center"),
    size_row(480, 240, 940),
    color_row("plateColor", "Plate", "#1c1917"),
    color_row("cableColor", "Cable", "#f59e0b"),
    color_row("signalColor", "Signal", "#fef3c7"),
    color_row("textColor", "Text", "#e7e5e4"),
    font_row("teko"),
};

// ---- Drawing helpers --------------------------------------------------------------------------

// Meter segments past the safe range, whatever the member's own colour.
const scene::Color kHot = scene::Color::rgb8(0xf4, 0x3f, 0x5e);
// The band just below kHot: segments 8 and 9 of the fader's 12, and segments 14 to 17 of the meter
// bridge's 20, counted from 0.
const scene::Color kWarm = scene::Color::rgb8(0xf5, 0x9e, 0x0b);

// A text in the member's font at line height 1 and letter spacing 0.04 × its
// size, with its block's top-left at (x, y). The layout is returned for what
// is placed after it.
text::Layout put(scene::Scene& scene, const FrameValues& f, std::string_view s, text::Align align, double size,
                 double max_width, double x, double y, const scene::Color& c) {
    auto block = f.lay_out(s, align, size, 1, 0.04 * size, max_width);
    draw_text(scene, block, x, y, c);
    return block;
}

// A text centred in the box of width `box` whose left edge is x.
void put_boxed(scene::Scene& scene, const FrameValues& f, std::string_view s, double size, double box, double x,
               double y, const scene::Color& c) {
    // The box width is also the layout's maximum width, and the centring happens inside that
    // layout. A caller centring on cx therefore passes cx minus half the box as x.
    put(scene, f, s, text::Align::Center, size, box, x, y, c);
}

// Takes two opposite corners, not a corner with a width and height.
void rect(scene::Scene& scene, const scene::Color& c, double x0, double y0, double x1, double y1) {
    fill(scene, c, scene::Rect{x0, y0, x1, y1});
}

// Whole beats since the song's start, never below 0.
std::int64_t whole_beats(const FrameValues& f) { return num::sat<std::int64_t>(std::floor(num::max(f.beats, 0.0))); }

// The song-progress ring of the sequencer and the pump: round(64 p) of 64
// steps clockwise from the top, as one open polyline; nothing at 0.
void progress_ring(scene::Scene& scene, const scene::Color& c, double cx, double cy, double r, double p,
                   double width) {
    // Rounding moves the ring in 64 visible steps: p = 0.5 gives m = 32, so 33 points ending at
    // the bottom, and a p below 1/128 gives 0. The cap at 64 stops a larger p from running over
    // the start a second time.
    const int m = num::min(num::round_to<int>(64 * p), 64);
    if (m <= 0) return;
    std::vector<scene::Point> points;
    points.reserve(static_cast<std::size_t>(m) + 1);
    for (int i = 0; i <= m; ++i) points.push_back(polar(cx, cy, r, kTau * i / 64 - kPi / 2));
    stroke(scene, c, width, polyline(points, false));
}

}  // namespace

// ---- Transport bar ---------------------------------------------------------------------------

void draw_transport_bar(scene::Scene& scene, const DrawCtx& ctx) {
    // This guard opens every draw function, ahead of any setting being read or anything being
    // painted.
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 120.0), H = 0.16 * s;
    const auto [x0, y0] = f.box(s, H);
    const scene::Color accent = f.col("accentColor"), track = f.col("trackColor"), ink = f.col("textColor");

    const auto panel = rounded(x0, y0, x0 + s, y0 + H, 0.16 * H);
    fill(scene, at_alpha(f.col("panelColor"), 0.92), panel);
    stroke(scene, at_alpha(track, 0.8), 1, panel);

    // The triangle's size follows the beat pulse, and the counter's left edge is derived from it
    // too. The tip lies at xL + 1.1a and the text starts at xL + 1.4a, so the gap of 0.3a grows
    // with the triangle and the two never touch.
    const double a = 0.42 * H * (1 + 0.12 * f.pulse(5)), xL = x0 + 0.28 * H, yc = y0 + 0.5 * H;
    scene::Path play;
    play.move_to(xL, yc - 0.6 * a).line_to(xL + 1.1 * a, yc).line_to(xL, yc + 0.6 * a).close();
    fill(scene, accent, play);
    const double c = xL + 0.5 * a;

    // Bars of four beats, both counted from 1: n = 9 shows bar 3, beat 2. Since whole_beats is
    // never negative, the remainder stays within 0 to 3.
    const std::int64_t n = whole_beats(f);
    const std::string counter = padded(n / 4 + 1, 3) + "." + std::to_string(n % 4 + 1);
    // The counter has to be laid out first, because the timecode's position comes from its
    // measured width. A wider counter pushes the timecode right instead of running into it.
    const auto block = put(scene, f, counter, text::Align::Start, 0.5 * H, s, c + 0.9 * a, y0 + 0.22 * H, ink);
    put(scene, f, m_ss_cc(ctx.t), text::Align::Start, 0.41 * H, s, c + 0.9 * a + block.width + 0.5 * H,
        y0 + 0.26 * H, at_alpha(accent, 0.95));

    const double y = y0 + 0.82 * H, xs = x0 + 0.28 * H, xe = x0 + s - 0.28 * H;
    // The lower bound keeps the knob and the filled part from going left of the track's start. The
    // knob is drawn last so that it covers the end of the filled line.
    const double xp = num::max(xs + (xe - xs) * f.p, xs);
    line(scene, track, 0.06 * H, xs, y, xe, y);
    line(scene, accent, 0.06 * H, xs, y, xp, y);
    disc(scene, ink, xp, y, 0.09 * H);
}

// ---- Channel fader ---------------------------------------------------------------------------

void draw_channel_fader(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // Size is the height here, and the width follows from it, unlike the bars and panels, where
    // size is the width.
    const double s = num::max(f.num("size"), 80.0), W = 0.6 * s;
    const auto [x0, y0] = f.box(W, s);
    const scene::Color track = f.col("trackColor"), meter = f.col("meterColor"), ink = f.col("textColor");

    const double cx = x0 + 0.24 * W, yt = y0 + 0.08 * s, yb = y0 + 0.8 * s, L = num::max(yb - yt, 1.0);
    fill(scene, at_alpha(track, 0.9), rounded(cx - 0.035 * W, yt, cx + 0.035 * W, yb, 0.035 * W));

    const scene::Color tick = at_alpha(ink, 0.55);
    // Nine ticks split the travel into eight equal parts; the even ones are longer and thicker.
    // They start just right of the slot, and the cap, drawn later, passes over them.
    for (int i = 0; i <= 8; ++i) {
        const double y = yt + L * i / 8, x = cx + 0.07 * W;
        const bool major = i % 2 == 0;
        line(scene, tick, major ? 1.4 : 0.8, x, y, x + (major ? 0.12 : 0.07) * W, y);
    }

    // Screen y grows downwards, so progress is subtracted from the bottom: p = 0 puts the cap's
    // centre at yb and p = 1 at yt.
    const double y = yb - L * f.p;
    fill(scene, f.col("capColor"), rounded(cx - 0.17 * W, y - 0.035 * s, cx + 0.17 * W, y + 0.035 * s, 0.25 * 0.07 * s));
    line(scene, at_alpha(meter, 0.9), 1.4, cx - 0.17 * W, y, cx + 0.17 * W, y);

    // Twelve segments share the fader's travel, so the meters line up with the slot from top to
    // bottom.
    const double q = L / 12;
    const scene::Color unlit = at_alpha(track, 0.7);
    // The two levels are plain sine waves of the beat, not measured sound. The left one makes one
    // cycle per beat, the right one 1.5 cycles with a start offset of 1 radian, so the columns
    // drift apart instead of moving as a pair.
    const struct {
        double left, right, level;
    } columns[] = {
        {x0 + 0.62 * W, x0 + 0.72 * W, num::clamp(0.5 + 0.5 * std::sin(kTau * f.beats), 0.0, 1.0)},
        {x0 + 0.79 * W, x0 + 0.89 * W, num::clamp(0.5 + 0.5 * std::sin(kTau * 1.5 * f.beats + 1), 0.0, 1.0)},
    };
    for (const auto& col : columns) {
        const int lit = num::round_to<int>(col.level * 12);
        for (int j = 0; j < 12; ++j) {
            const scene::Color on = j >= 10 ? kHot : j >= 8 ? kWarm : meter;
            // Segments are counted from the bottom. Each fills 0.7 of its share with 0.15 free
            // above and below: segment 0 runs from yb - 0.85q to yb - 0.15q.
            const double top = yb - q * (j + 1) + 0.15 * q;
            rect(scene, j < lit ? on : unlit, col.left, top, col.right, top + 0.7 * q);
        }
    }

    if (f.show_text) put_boxed(scene, f, m_ss(ctx.t), 0.1 * s, 1.4 * W, x0 + 0.5 * W - 0.7 * W, y0 + 0.9 * s, ink);
}

// ---- Piano roll ---------------------------------------------------------------------------

void draw_piano_roll(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 120.0), P = 0.42 * s, R = 0.18 * P;
    const auto [x0, y0] = f.box(s, P + R);
    // Ten pitch rows fill the panel's height, and eight beats fill its width. The playhead stays
    // at 30 % of the width while the notes move left beneath it.
    const double e = P / 10, yp = y0 + R, X = x0 + 0.3 * s, B = s / 8;
    const scene::Color playhead = f.col("playheadColor");

    put(scene, f, pair(m_ss_cc(ctx.t), m_ss(ctx.duration), true), text::Align::Start, 0.92 * R, s, x0, y0,
        f.col("textColor"));
    const auto panel = rounded(x0, yp, x0 + s, yp + P, 0.06 * P);
    fill(scene, at_alpha(f.col("panelColor"), 0.94), panel);

    // Everything up to pop_layer is cut to the panel's rounded outline, which keeps the row
    // shading out of the corners. The push and the pop must stay paired; the playhead is drawn
    // after the pop and is not clipped.
    push_clip(scene, panel);
    const scene::Color black_key = at_alpha(scene::Color::black(), 0.25);
    for (const int k : {1, 3, 6, 8}) rect(scene, black_key, x0, yp + k * e, x0 + s, yp + (k + 1) * e);

    // Note j starts 1.3 j + [0, 0.8) beats in and lasts 0.6 to 2 beats; the
    // panel shows 2.4 beats before the playhead and 5.6 after it. The roll
    // goes on for the whole song: only the notes that can reach the panel at
    // this beat are visited, at most ten, from the first one that can.
    const double beat = num::max(f.beats, 0.0), o = B * beat;
    // A note starts before 1.3j + 0.8 and lasts at most 2 beats, so it can touch the panel's left
    // edge at beat - 2.4 only if 1.3j exceeds beat - 5.2. At beat 100 the division gives 72.9, so
    // the loop visits 71 to 82, while the right edge at 105.6 admits no note past 81. The extra
    // step back is a margin, and the bound at 0 means that no notes exist before the song's start.
    const std::int64_t first = num::max(num::sat<std::int64_t>(std::floor((beat - 5.2) / 1.3)) - 1, std::int64_t{0});
    const scene::Color note = at_alpha(f.col("noteColor"), 0.92);
    for (std::int64_t j = first; j < first + 12; ++j) {
        // Start, length and row depend on the note's number alone, through differently scaled hash
        // inputs. A note therefore keeps its shape and row while it scrolls, and looks the same
        // when the song is played again.
        const double jd = static_cast<double>(j);
        const double start = 1.3 * jd + 0.8 * hash01(1.7 * jd), length = 0.6 + 1.4 * hash01(3.1 * jd);
        const double xs = X + B * start - o, xe = xs + B * length;
        if (xs > x0 + s || xe < x0) continue;
        // The remainder keeps the row within 0 to 9 even if the scaled hash reaches 10.
        const int k = num::sat<int>(std::floor(10 * hash01(5.3 * jd))) % 10;
        const double top = yp + k * e + 0.18 * e;
        // A note takes the playhead's colour while the line lies between its two ends, both
        // included. The test uses the uncut ends, before they are limited to the panel.
        const bool under = xs <= X && X <= xe;
        fill(scene, under ? playhead : note,
             rounded(num::max(xs, x0), top, num::min(xe, x0 + s), top + 0.64 * e, 0.2 * e));
    }
    scene.pop_layer();

    const double k = f.pulse(6);
    line(scene, at_alpha(playhead, 0.55 + 0.45 * k), 1.6 + 1.6 * k, X, yp, X, yp + P);
}

// ---- Step sequencer ---------------------------------------------------------------------------

void draw_step_sequencer(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    // The text row takes up height only when it is shown, so hiding the time also makes the box
    // that f.box places shorter.
    const double s = num::max(f.num("size"), 80.0), T = f.show_text ? 0.16 * s : 0;
    const auto [x0, y0] = f.box(s, s + T);
    const double cx = x0 + 0.5 * s, cy = y0 + 0.5 * s;
    const scene::Color pad = f.col("padColor"), lit = f.col("litColor");

    stroke(scene, at_alpha(pad, 0.7), 0.02 * s, scene::Circle{{cx, cy}, 0.46 * s});
    progress_ring(scene, f.col("ringColor"), cx, cy, 0.46 * s, f.p, 0.025 * s);

    // Four pads and three gaps add up to G exactly. The origin below is half of G, 0.35s, up and
    // left of the centre, so the grid shares its centre with the ring.
    const double G = 0.7 * s, g = 0.06 * G, a = (G - 3 * g) / 4, pitch = a + g;
    const double ox = cx - 0.35 * s, oy = cy - 0.35 * s;
    // The sequence wraps after 16 beats, or four rows of four: beat 18 lights pad 2, the third pad
    // of the top row.
    const std::int64_t current = whole_beats(f) % 16;
    // The lit pad is drawn in by this much on each side, so it is smallest when the pulse is
    // strongest and grows back to full size as the pulse fades.
    const double inset = 0.09 * a * f.pulse(5);
    const scene::Color idle = at_alpha(pad, 0.85);
    for (int i = 0; i < 16; ++i) {
        const double px = ox + pitch * (i % 4), py = oy + pitch * (i / 4);
        if (i != current) {
            fill(scene, idle, rounded(px, py, px + a, py + a, 0.16 * a));
            continue;
        }
        fill(scene, lit, rounded(px + inset, py + inset, px + a - inset, py + a - inset, 0.16 * a));
        const double mx = px + a / 2, my = py + a / 2;
        disc(scene, radial(mx, my, 0.9 * a, {{0, at_alpha(lit, 0.5)}, {1, at_alpha(lit, 0)}}), mx, my, 0.9 * a);
    }

    if (f.show_text) put_boxed(scene, f, m_ss(ctx.t), 0.1 * s, 1.4 * s, cx - 0.7 * s, y0 + s + 0.016 * s, f.col("textColor"));
}

// ---- Meter bridge ---------------------------------------------------------------------------

namespace {
// One LED meter row: 20 segments from x0 + l to x0 + s, then its label.
struct MeterRow {
    // These values are the same for each row of the bridge, so a call varies only in height,
    // level, label and colour. Here l is the width of the label column and r the row height, which
    // also sets the label's text size.
    double x0, s, l, r;
    scene::Color off;
};

void meter_row(scene::Scene& scene, const FrameValues& f, const MeterRow& m, double y, double level,
               std::string_view label, const scene::Color& c) {
    // Twenty segments and 19 gaps fill the span D exactly, so the last segment ends at the
    // widget's right edge.
    const double D = m.s - m.l, gap = 0.006 * D, width = (D - 19 * gap) / 20;
    const int lit = num::round_to<int>(20 * num::clamp(level, 0.0, 1.0));
    for (int k = 0; k < 20; ++k) {
        const double x = m.x0 + m.l + k * (width + gap);
        // The comparisons are strict, so k = 17 (0.85) is still warm and only 18 and 19 are hot;
        // likewise 13 keeps the row's own colour and 14 is the first warm one.
        const scene::Color on = k / 20.0 > 0.85 ? kHot : k / 20.0 > 0.65 ? kWarm : c;
        rect(scene, k < lit ? on : m.off, x, y, x + width, y + m.r);
    }
    put(scene, f, label, text::Align::Start, 0.92 * m.r, 1.5 * m.l, m.x0, y - 0.06 * m.r, c);
}
}  // namespace

void draw_meter_bridge(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 140.0), r = 0.07 * s, l = 0.14 * s;
    const std::uint32_t n = count(f.num("channels"), 1, 12);
    // A header of 1.1r, then n + 1 rows of height r with n gaps of 0.5r. With four channels that
    // is 8.1r: the master row starts at 1.1r + 4 × 1.5r = 7.1r and ends at the box's bottom. The
    // row positions below repeat this spacing, so the two must change together.
    const auto [x0, y0] = f.box(s, 1.1 * r + 0.5 * r * n + r * (n + 1));
    const MeterRow row{x0, s, l, r, at_alpha(f.col("offColor"), 0.9)};
    const scene::Color meter = f.col("meterColor");

    for (std::uint32_t i = 0; i < n; ++i) {
        // Each channel runs faster than the one before it and starts further along its wave:
        // channel 0 makes one cycle per beat, channel 3 makes 1.9. The result stays within 0 to 1.
        const double level = 0.5 + 0.5 * std::sin(0.6 * i + (1 + 0.3 * i) * kTau * f.beats);
        meter_row(scene, f, row, y0 + 1.1 * r + 1.5 * r * i, level, std::to_string(i + 1), meter);
    }
    meter_row(scene, f, row, y0 + 1.1 * r + 1.5 * r * n, f.p, "M", f.col("masterColor"));

    put(scene, f, m_ss_cc(ctx.t), text::Align::Start, 0.99 * r, s, x0, y0, f.col("textColor"));
}

// ---- Jog wheel ---------------------------------------------------------------------------

void draw_jog_wheel(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 80.0), R = 0.5 * s, S = 0.18 * s;
    // The extra 1.4S on the right is for the slider, whose cap spans 0.1S to 0.9S past the wheel.
    const auto [x0, y0] = f.box(s + 1.4 * S, s);
    const double cx = x0 + R, cy = y0 + R;
    const scene::Color platter = f.col("platterColor"), marker = f.col("markerColor"), ink = f.col("textColor");

    disc(scene,
         radial(cx, cy, R, {{0, at_alpha(platter, 0.6)}, {0.7f, platter}, {1, at_alpha(platter, 0.95)}}), cx, cy, R);
    stroke(scene, at_alpha(ink, 0.4), 0.02 * s, scene::Circle{{cx, cy}, 0.96 * R});

    const scene::Color strobe = at_alpha(f.col("strobeColor"), num::clamp(0.25 + 0.7 * f.pulse(6), 0.0, 1.0));
    for (int i = 0; i < 24; ++i) {
        const auto at = polar(cx, cy, 0.88 * R, kTau * i / 24);
        disc(scene, strobe, at.x, at.y, 0.022 * R);
    }

    // A quarter turn per beat, so one revolution takes four beats. Taking off a quarter turn
    // starts the marker at the top; at beat 5 it points right.
    const double theta = kTau * 0.25 * num::max(f.beats, 0.0) - kPi / 2;
    const auto tip = polar(cx, cy, 0.7 * R, theta);
    line(scene, at_alpha(marker, 0.8), 0.018 * s, cx, cy, tip.x, tip.y);
    disc(scene, marker, tip.x, tip.y, 0.08 * R);
    disc(scene, at_alpha(ink, 0.9), cx, cy, 0.12 * R);

    // The time lies on a plate of the platter's colour that the turning
    // marker passes beneath, sized once for the song inside the strobe ring.
    const double z = 0.12 * s;
    // The size is fitted to the song's full length and then reused for the current time. Fitting
    // the current time instead could make the digits change size during playback.
    const auto style = fitted_time(ctx.fonts, m_ss(ctx.duration),
                                   {f.str("font"), text::Align::Center, z, 1, 0.04 * z, s}, 1.3 * R);
    const auto clock = f.lay_out(m_ss(ctx.t), text::Align::Center, style.size, 1, style.letter_spacing, s);
    // Half the size lost in fitting is added to the top, so smaller digits stay vertically centred
    // where the full-size ones would be. The plate's width follows the current text, not the
    // fitted one.
    const double ty = cy + 0.2 * R + (z - style.size) / 2, half = clock.width / 2.0 + 0.04 * R;
    fill(scene, platter, rounded(cx - half, ty - 0.02 * R, cx + half, ty + clock.height + 0.02 * R, 0.06 * R));
    draw_text(scene, clock, x0, ty, ink);

    const double x = x0 + s + 0.5 * S;
    line(scene, at_alpha(platter, 0.9), 0.16 * S, x, y0 + 0.1 * s, x, y0 + 0.9 * s);
    // Progress runs downwards here, from the slider's top at p = 0 to its bottom at p = 1, the
    // opposite of the channel fader.
    const double y = (y0 + 0.1 * s) + 0.8 * s * f.p;
    fill(scene, marker, rounded(x - 0.4 * S, y - 0.18 * S, x + 0.4 * S, y + 0.18 * S, 0.1 * S));
}

// ---- Tape transport ---------------------------------------------------------------------------

namespace {
// The deck's reel: a tape pack, the hub, three spokes reaching into the pack
// and a cap.
struct Reel {
    scene::Color tape, hub, cap;
    // u is the hub's radius. Q is the reel's full radius and serves only to set the spokes' line
    // width.
    double Q, u;
};

void reel(scene::Scene& scene, const Reel& r, double cx, double cy, double thickness, double angle) {
    // The pack's radius is the hub plus the tape thickness. The hub, spokes and cap are painted
    // over it in that order, so the cap hides the point where the spokes meet.
    disc(scene, at_alpha(r.tape, 0.9), cx, cy, r.u + thickness);
    disc(scene, r.hub, cx, cy, r.u);
    const scene::Color spoke = at_alpha(r.hub, 0.85);
    for (int k = 0; k < 3; ++k) {
        const auto end = polar(cx, cy, r.u + 0.85 * thickness, angle + k * kTau / 3);
        line(scene, spoke, 0.06 * r.Q, cx, cy, end.x, end.y);
    }
    disc(scene, r.cap, cx, cy, 0.4 * r.u);
}
}  // namespace

void draw_tape_transport(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 160.0), H = 0.46 * s;
    const auto [x0, y0] = f.box(s, H);
    const double Q = 0.34 * H, u = 0.22 * Q, D = Q - u;
    const double lx = x0 + 0.26 * s, rx = x0 + 0.74 * s, yc = y0 + 0.42 * H, yr = yc + 0.95 * Q;
    const scene::Color tape = f.col("tapeColor"), reel_color = f.col("reelColor");

    // Tape moves from the left reel to the right one: at p = 0.25 the packs are 0.75D and 0.25D
    // thick. Both keep at least 0.05D, so neither reel is ever bare and the spokes always reach
    // past the hub.
    const double tL = D * num::min(num::max(1 - f.p, 0.05), 1.0), tR = D * num::max(f.p, 0.05);
    const double theta = kTau * 0.25 * num::max(f.beats, 0.0);

    fill(scene, at_alpha(f.col("deckColor"), 0.94), rounded(x0, y0, x0 + s, y0 + H, 0.06 * H));
    const scene::Color run = at_alpha(tape, 0.85);
    // The two upright runs start inside the area of their packs, and the reels are painted
    // afterwards, so the tape seems to leave from behind them. Drawing the reels first would show
    // the line ends.
    line(scene, run, 2, lx, yc + num::max(tL, u), lx, yr);
    line(scene, run, 2, lx, yr, rx, yr);
    line(scene, run, 2, rx, yr, rx, yc + num::max(tR, u));
    const double hx = x0 + 0.5 * s;
    fill(scene, reel_color, rounded(hx - 0.05 * s, yr - 0.06 * H, hx + 0.05 * s, yr + 0.06 * H, 0.02 * H));

    const Reel look{tape, reel_color, f.col("textColor"), Q, u};
    // The reels turn in opposite directions at the same rate, a quarter turn per beat, however
    // much tape each one holds.
    reel(scene, look, lx, yc, tL, -theta);
    reel(scene, look, rx, yc, tR, theta);

    put_boxed(scene, f, m_ss_cc(ctx.t), 0.16 * H, s, x0, y0 + 0.06 * H, f.col("textColor"));
}

// ---- Loop brace ---------------------------------------------------------------------------

namespace {
// The song's length in beats, 1 to 64 whole intervals; one interval when the
// frame clock gives no beat length.
std::uint32_t loop_ticks(const DrawCtx& ctx) {
    // Written as a negated comparison so that a NaN beat length is caught along with zero and
    // negative ones.
    if (!(ctx.frames_per_beat > 0) || ctx.fps == 0) return 1;
    // Seconds times frames per second gives frames, and dividing by frames per beat gives beats:
    // 10 s at 30 fps with 15 frames per beat is 20. A 180 s song would give 360 and is held to 64,
    // so its ticks mark equal parts of the song rather than beats.
    const double beats = ctx.duration * ctx.fps / ctx.frames_per_beat;
    return num::max(num::sat<std::uint32_t>(num::clamp(beats, 1.0, 64.0)), 1u);  // a NaN length gives 1
}
}  // namespace

void draw_loop_brace(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 160.0), H = 0.13 * s;
    const auto [x0, y0] = f.box(s, H);
    const double X = x0 + 0.06 * s, Y = x0 + 0.94 * s, V = y0 + 0.62 * H, T = y0 + 0.34 * H, e = 0.2 * H;
    const scene::Color timeline = f.col("lineColor"), brace = f.col("braceColor"), head = f.col("playheadColor");

    line(scene, at_alpha(timeline, 0.9), 0.05 * H, X, V, Y, V);
    const std::uint32_t n = loop_ticks(ctx);
    const scene::Color tick = at_alpha(timeline, 0.8);
    for (std::uint32_t i = 0; i <= n; ++i) {
        // loop_ticks never returns 0, so the division is sound, and the ticks at both ends fall
        // exactly on X and Y. Every fourth tick from the start is taller and thicker.
        const double x = X + (Y - X) * i / n, reach = (i % 4 == 0 ? 0.16 : 0.09) * H;
        line(scene, tick, i % 4 == 0 ? 1.4 : 0.7, x, V - reach, x, V + reach);
    }

    // One loop draws both brackets; d is the direction in which the short arms point, right at the
    // left end and left at the right end, so both open inwards. The line after the loop joins
    // their tops into one brace.
    for (const auto& [x, d] : {std::pair{X, 1.0}, std::pair{Y, -1.0}}) {
        const scene::Point corners[] = {{x + d * e, T - e}, {x, T - e}, {x, V + e}, {x + d * e, V + e}};
        stroke(scene, brace, 0.05 * H, polyline(corners, false));
    }
    line(scene, at_alpha(brace, 0.7), 0.04 * H, X, T - e, Y, T - e);

    const double k = f.pulse(6), x = X + (Y - X) * f.p;
    line(scene, at_alpha(head, 0.7 + 0.3 * k), 0.045 * H + 1.5 * k, x, T - 0.5 * e, x, V + e);
    disc(scene, head, x, V, 0.07 * H);

    // Below the playhead's foot (V + e), which passes over both ends.
    const double size = 0.26 * H, top = V + e + 0.02 * H;
    const scene::Color ink = f.col("textColor");
    put(scene, f, "0:00", text::Align::Start, size, 0.3 * s, X, top, ink);
    // The same 0.3s goes to the layout and to ended_x, because an end-aligned text is placed by
    // its block's left edge. Changing only one of them would move the text off the timeline's end.
    put(scene, f, m_ss(ctx.duration), text::Align::End, size, 0.3 * s, ended_x(Y, 0.3 * s), top, ink);
}

// ---- Sidechain pump ---------------------------------------------------------------------------

void draw_sidechain_pump(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 80.0);
    const auto [x0, y0] = f.box(s, s);
    const double cx = x0 + 0.5 * s, cy = y0 + 0.5 * s, R = 0.4 * s, d = num::clamp(f.num("depth"), 0.0, 0.9);
    const scene::Color arc = f.col("arcColor");

    stroke(scene, at_alpha(f.col("ringColor"), 0.7), 0.03 * s, scene::Circle{{cx, cy}, R});
    progress_ring(scene, arc, cx, cy, R, f.p, 0.035 * s);

    // At phase 0 the core is at 1 - d of its full size, then regains it quickly at first and
    // slower later. With depth 0.4 it goes from 0.6 on the beat to about 0.89 at half a beat and 1
    // at the end. The cap on phase stops it from growing past full size.
    const double scale = num::clamp(1 - d + d * std::pow(num::min(f.phase, 1.0), 0.45), 0.05, 1.2);
    const double rc = 0.62 * R * scale;
    disc(scene, radial(cx, cy, rc, {{0, f.col("coreColor")}, {1, at_alpha(arc, 0.85)}}), cx, cy, rc);

    // The time is sized once for the song, to the disc ducked to its
    // smallest on a beat: a long song's time is set smaller than a short one's.
    const std::string clock = m_ss(ctx.t);
    // This repeats the core's radius at phase 0, so a change to the scale formula above must be
    // made here too. With depth 0.4 it is 0.372R, and the text may be 0.85 of the diameter, about
    // 0.63R, wide.
    const double z = 0.13 * s, smallest = 0.62 * R * num::clamp(1 - d, 0.05, 1.2);
    const auto style = fitted_time(ctx.fonts, m_ss(ctx.duration),
                                   {f.str("font"), text::Align::Center, z, 1, 0.04 * z, s}, 0.85 * 2 * smallest);
    put_boxed(scene, f, clock, style.size, s, x0, cy - 0.075 * s + (z - style.size) / 2, f.col("textColor"));
}

// ---- Patch cable ---------------------------------------------------------------------------

void draw_patch_cable(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const FrameValues f(ctx);
    const double s = num::max(f.num("size"), 180.0), H = 0.34 * s;
    const auto [x0, y0] = f.box(s, H);
    const double J = 0.16 * H, yj = y0 + 0.4 * H;
    const scene::Point A{x0 + 0.12 * s, yj}, Z{x0 + 0.88 * s, yj};
    const scene::Color plate = f.col("plateColor"), cable = f.col("cableColor"), signal = f.col("signalColor");
    const scene::Color ink = f.col("textColor");

    fill(scene, at_alpha(plate, 0.92), rounded(x0, y0, x0 + s, y0 + H, 0.08 * H));
    for (const scene::Point& jack : {A, Z}) {
        disc(scene, at_alpha(ink, 0.85), jack.x, jack.y, J);
        disc(scene, plate, jack.x, jack.y, 0.6 * J);
        disc(scene, cable, jack.x, jack.y, 0.32 * J);
    }

    // The height of the cable's lowest point. It swings between 0.34H and 0.5H below the jacks,
    // with a full swing taking two beats.
    const double sag = yj + 0.42 * H + 0.08 * H * std::sin(kPi * f.beats);
    // A quadratic curve passes halfway between its ends' height and its control point at the
    // middle, so the control point has to lie twice as deep as the wanted sag.
    const scene::Point K{(A.x + Z.x) / 2, 2 * sag - yj};
    scene::Path path;
    path.move_to(A).quad_to(K, Z);
    // The same path is stroked twice, a wide faint halo first and the solid cable on top.
    stroke(scene, at_alpha(cable, 0.3), 0.1 * H, path);
    stroke(scene, cable, 0.05 * H, path);

    // The beat's phase is the position along the curve, so the dot leaves the left jack on the
    // beat and nears the right one as the beat ends.
    const double u = num::min(f.phase, 1.0), v = 1 - u;
    // This evaluates the curve that quad_to draws, from the same three points, which keeps the dot
    // on the cable while it swings. At u = 0.5 it gives the midpoint in x and sag in y.
    const double bx = v * v * A.x + 2 * u * v * K.x + u * u * Z.x, by = v * v * A.y + 2 * u * v * K.y + u * u * Z.y;
    disc(scene, radial(bx, by, J, {{0, at_alpha(signal, 0.8)}, {1, at_alpha(signal, 0)}}), bx, by, J);
    disc(scene, signal, bx, by, 0.06 * H);

    // Each label's box is 0.4s wide and centred on its jack: elapsed time on the left, time left
    // with a minus on the right.
    put_boxed(scene, f, m_ss(ctx.t), J, 0.4 * s, A.x - 0.2 * s, y0 + 0.04 * H, ink);
    put_boxed(scene, f, minus(m_ss(remaining(ctx.t, ctx.duration))), J, 0.4 * s, Z.x - 0.2 * s, y0 + 0.04 * H, ink);
}

// ---- Registration ---------------------------------------------------------------------------

namespace {
// The order here is the order members() hands out. Only the metadata is looked up by enumerator;
// the field table and draw function on each row are paired by hand and must belong to the same
// display.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kTransport], kTransportFields, draw_transport_bar},
    {kMeta[kFader], kFaderFields, draw_channel_fader},
    {kMeta[kPiano], kPianoFields, draw_piano_roll},
    {kMeta[kSequencer], kSequencerFields, draw_step_sequencer},
    {kMeta[kMeters], kMetersFields, draw_meter_bridge},
    {kMeta[kJog], kJogFields, draw_jog_wheel},
    {kMeta[kTape], kTapeFields, draw_tape_transport},
    {kMeta[kLoop], kLoopFields, draw_loop_brace},
    {kMeta[kPump], kPumpFields, draw_sidechain_pump},
    {kMeta[kPatch], kPatchFields, draw_patch_cable},
};
}  // namespace

// The span refers to the constant table above, so it stays valid for the whole run and the caller
// owns nothing.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_studio
