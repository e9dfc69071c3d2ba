// The podcast pack: descriptors and settings as tables, then one draw per member.
#include "component/backgrounds/bgpack_podcast.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "component/backgrounds/frame_pattern.h"
#include "component/backgrounds/talk_show.h"
#include "component/backgrounds/value_noise.h"
#include "util/numeric.h"

namespace component::backgrounds::bgpack_podcast {

namespace {

using scene::Color;
using scene::Point;

constexpr double kPi = std::numbers::pi;

// ---- Descriptors and settings ----------------------------------------------------

constexpr std::string_view kTagsOnAir[] = {"mood:focused", "mood:warm",     "energy:mid",
                                           "format:podcast", "format:music", "topic:business"};
constexpr std::string_view kTagsSoundboard[] = {"mood:focused",   "mood:playful", "energy:mid",
                                                "format:podcast", "format:music", "topic:tech"};
constexpr std::string_view kTagsBokeh[] = {"mood:warm", "mood:calm", "energy:low", "format:podcast", "format:music"};
constexpr std::string_view kTagsMic[] = {"mood:focused", "mood:warm", "energy:mid", "format:podcast",
                                         "format:music"};
constexpr std::string_view kTagsLowerThird[] = {"mood:focused",   "mood:elegant", "energy:mid",
                                                "format:podcast", "format:music", "topic:business"};
constexpr std::string_view kTagsBubbles[] = {"mood:playful",   "mood:warm",    "energy:mid",
                                             "format:podcast", "format:music", "topic:story"};
constexpr std::string_view kTagsRadio[] = {"mood:focused",   "mood:uplifting", "energy:mid",
                                           "format:podcast", "format:music",   "topic:tech"};
constexpr std::string_view kTagsGrid[] = {"mood:focused",   "mood:calm",    "energy:mid",
                                          "format:podcast", "format:music", "topic:tech"};
constexpr std::string_view kTagsDuotone[] = {"mood:calm", "mood:elegant", "energy:low", "format:podcast",
                                             "format:music"};
constexpr std::string_view kTagsEq[] = {"mood:focused", "mood:warm", "energy:mid", "format:podcast", "format:music"};

// The first string of a row is the key that a draw function passes to col or count, so a key
// renamed here must be renamed there too. bgTop is not read by name in any draw below: the tables
// that declare it belong to the draws that call talk_show::wall.
constexpr FieldRow kOnAirFields[] = {
    color_row("sign", "Sign glow", "#ef4444"), color_row("frame", "Sign frame", "#2a0a0a"),
    color_row("bgTop", "Wall top", "#140608"), color_row("bgBot", "Wall bottom", "#050203")};
// The channels row offers 4 to 24, while draw_soundboard passes the wider bounds 2 and 32 to
// count. The two ranges are set apart from each other, so widening a slider past the bounds in its
// draw needs an edit in both places.
constexpr FieldRow kSoundboardFields[] = {
    slider_row("channels", "Channels", "Style", 12, 4, 24, 1), color_row("cap", "Fader cap", "#22d3ee"),
    color_row("track", "Fader track", "#1e293b"),             color_row("knob", "Knob", "#f59e0b"),
    color_row("panel", "Panel", "#0c1320")};
constexpr FieldRow kBokehFields[] = {
    slider_row("count", "Light count", "Style", 26, 6, 60, 1), color_row("warm", "Warm", "#fbbf24"),
    color_row("cool", "Cool", "#f472b6"),                     color_row("bgTop", "Top", "#1a1208"),
    color_row("bgBot", "Bottom", "#070403")};
constexpr FieldRow kMicFields[] = {
    slider_row("motes", "Dust motes", "Style", 40, 0, 90, 1), color_row("light", "Spotlight", "#fcd34d"),
    color_row("mic", "Mic", "#0a0a0f"),                      color_row("bgTop", "Top", "#0c0d14"),
    color_row("bgBot", "Bottom", "#020205")};
constexpr FieldRow kLowerThirdFields[] = {
    color_row("barA", "Bar", "#6366f1"),    color_row("barB", "Accent", "#ec4899"),
    color_row("wave", "Waveform", "#22d3ee"), color_row("bgTop", "Top", "#0a0e1a"),
    color_row("bgBot", "Bottom", "#05070f")};
constexpr FieldRow kBubblesFields[] = {
    slider_row("count", "Bubbles", "Style", 16, 4, 36, 1), color_row("colA", "Bubble A", "#34d399"),
    color_row("colB", "Bubble B", "#60a5fa"),             color_row("bgTop", "Top", "#0b1418"),
    color_row("bgBot", "Bottom", "#05090c")};
constexpr FieldRow kRadioFields[] = {
    slider_row("rings", "Live waves", "Style", 7, 2, 14, 1), color_row("colA", "Near", "#38bdf8"),
    color_row("colB", "Far", "#818cf8"),                    color_row("tower", "Transmitter", "#f8fafc"),
    color_row("bgTop", "Top", "#06101f"),                   color_row("bgBot", "Bottom", "#020508")};
constexpr FieldRow kGridFields[] = {
    slider_row("cells", "Grid cells", "Style", 18, 6, 40, 1), color_row("grid", "Grid", "#1e3a3a"),
    color_row("glow", "Sweep", "#2dd4bf"),                   color_row("bgTop", "Top", "#08131a"),
    color_row("bgBot", "Bottom", "#040a0e")};
// There is no bgTop or bgBot here because draw_duotone paints its own gradient from the three
// tones and darkens colB for the vignette.
constexpr FieldRow kDuotoneFields[] = {
    slider_row("count", "Particles", "Style", 30, 0, 70, 1), color_row("colA", "Tone A", "#a78bfa"),
    color_row("colB", "Tone B", "#f472b6"),                 color_row("colC", "Tone C", "#38bdf8"),
    color_row("particle", "Particles", "#ffffff")};
constexpr FieldRow kEqFields[] = {
    slider_row("bars", "Bars", "Style", 40, 8, 80, 1), color_row("colA", "Bar low", "#f97316"),
    color_row("colB", "Bar high", "#fde047"),         color_row("bgTop", "Top", "#0d0f14"),
    color_row("bgBot", "Bottom", "#050608")};

constexpr std::string_view kCategory = "Podcast";

constexpr MetaRow kOnAirMeta{
    "bg-pod-onair", "On Air",
    "A glowing \"ON AIR\" broadcast sign in a dark studio, the letters blooming on every beat.", kCategory,
    "#ef4444", kTagsOnAir};
constexpr auto kOnAirSettings = frame::pack_fields({0.85}, kOnAirFields);
constexpr MetaRow kSoundboardMeta{
    "bg-pod-soundboard", "Soundboard",
    "A modern mixing desk: rows of channel faders and knobs whose levels slam up on the beat.", kCategory,
    "#22d3ee", kTagsSoundboard};
constexpr auto kSoundboardSettings = frame::pack_fields({0.85}, kSoundboardFields);
constexpr MetaRow kBokehMeta{
    "bg-pod-bokeh", "Studio Bokeh",
    "Warm defocused studio lights drifting slowly and breathing brighter on the beat. Cozy and soft.", kCategory,
    "#fbbf24", kTagsBokeh};
constexpr auto kBokehSettings = frame::pack_fields({0.7}, kBokehFields);
constexpr MetaRow kMicMeta{
    "bg-pod-mic-spot", "Mic Spotlight",
    "A condenser-mic silhouette centered in a spotlight cone with floating dust, pulsing on the beat.", kCategory,
    "#fcd34d", kTagsMic};
constexpr auto kMicSettings = frame::pack_fields({0.8}, kMicFields);
constexpr MetaRow kLowerThirdMeta{
    "bg-pod-lower-third", "Lower Third",
    "Clean modern lower-third bars sliding in with a thin scrolling waveform strip that jumps on the beat.",
    kCategory, "#6366f1", kTagsLowerThird};
constexpr auto kLowerThirdSettings = frame::pack_fields({0.8}, kLowerThirdFields);
constexpr MetaRow kBubblesMeta{
    "bg-pod-talk-bubbles", "Talk Bubbles",
    "Rounded chat bubbles floating upward like a lively conversation, bobbing and scaling on the beat.", kCategory,
    "#34d399", kTagsBubbles};
constexpr auto kBubblesSettings = frame::pack_fields({0.75}, kBubblesFields);
constexpr MetaRow kRadioMeta{
    "bg-pod-radio-waves", "Radio Waves",
    "Concentric broadcast waves pulsing out of a transmitter point on every beat, racing outward and fading.",
    kCategory, "#38bdf8", kTagsRadio};
constexpr auto kRadioSettings = frame::pack_fields({0.85}, kRadioFields);
constexpr MetaRow kGridMeta{
    "bg-pod-grid-glow", "Grid Glow",
    "A subtle modern dot-and-line grid with a glow sweep crossing it, its speed and brightness on the beat.",
    kCategory, "#2dd4bf", kTagsGrid};
constexpr auto kGridSettings = frame::pack_fields({0.8}, kGridFields);
constexpr MetaRow kDuotoneMeta{
    "bg-pod-duotone", "Duotone Wash",
    "A slow modern duotone gradient wash with floating soft particles that sway on the beat. Editorial and calm.",
    kCategory, "#a78bfa", kTagsDuotone};
constexpr auto kDuotoneSettings = frame::pack_fields({0.7}, kDuotoneFields);
constexpr MetaRow kEqMeta{
    "bg-pod-eq-footer", "EQ Footer",
    "A minimal clean backdrop with a thin equalizer strip along the bottom whose bars leap on the beat.", kCategory,
    "#f97316", kTagsEq};
constexpr auto kEqSettings = frame::pack_fields({0.85}, kEqFields);

// ---- Shared reads --------------------------------------------------------------------

using frame::Beat;
using frame::col;
using frame::count;
using frame::mix8;
using talk_show::box;
using talk_show::kRules;
using talk_show::rounded_box;
using talk_show::lighten;

// hash(i, j·311.7), element i of stream j, is cell_hash(i, j).

void close_frame(scene::Scene& s, const Color& c, const Beat& t, double strength) {
    // The draws call this as their last step, after popping any layer they pushed, so the vignette
    // lies over the finished picture and is not blended as part of the layer.
    vignette(s, c, t.f.w, t.f.h, strength);
}

}  // namespace

// ---- On Air ------------------------------------------------------------------------------

void draw_on_air(scene::Scene& s, const DrawCtx& ctx) {
    // Returning here keeps zero sizes out of the geometry. Other draws depend on the same guard
    // for their divisions: draw_mic_spot divides by h, and draw_grid_glow divides by a cell size
    // taken from w.
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 3);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity;
    const Color sign = col(ctx, "sign");
    talk_show::wall(s, ctx, t.f);
    // The glow rests at 0.4 and rises with the pulse. With I = 1 the factor is 0.95, so a pulse of
    // about 0.63 already reaches the cap of 1, and stronger pulses look the same.
    const double g = num::clamp(t.p * (0.45 + 0.5 * I) + 0.4, 0.0, 1.0);
    bg_kit::soft_dot(s, sign, w / 2, h / 2, 0.42 * t.f.mx, 0.1 + 0.18 * g);

    // The second limit keeps the sign inside very wide canvases. At 1920x1080 the width is
    // min(1152, 1512) = 1152 and the height about 392; at 4000x1000 the height term wins and the
    // sign is 1400 wide.
    const double SW = num::min(0.6 * w, 1.4 * h), SH = 0.34 * SW;
    const double x0 = w / 2 - SW / 2, y0 = h / 2 - SH / 2, x1 = x0 + SW, y1 = y0 + SH, R = 0.16 * SH;
    frame::fill(s, col(ctx, "frame"), rounded_box(x0, y0, x1, y1, R));
    // The neon outline is inset by 0.4 R and drawn with a smaller corner radius, so that its curve
    // stays roughly parallel to the corner of the panel.
    const double e = 0.4 * R;
    frame::stroke(s, num::max(0.03 * SH, 1.0), at_alpha(sign, 0.3 + 0.4 * g),
                  rounded_box(x0 + e, y0 + e, x1 - e, y1 - e, 0.7 * R));

    // Letters and their halos go into this layer until pop_layer. The panel and its outline are
    // already drawn beneath it.
    push_screen_layer(s, w, h);
    // The 6 is the length of kWord, space included, so a different word needs a different divisor.
    // Six cells fill 0.84 of the sign, which leaves the 0.08 margin used in lx on both sides. For
    // SW = 1152 a cell is about 161 wide and a letter about 100.
    const double p = 0.84 * SW / 6, lw = 0.62 * p, lh = SH / 2, ly = h / 2 - SH / 4;
    const double th = num::max(0.16 * num::min(lw, lh), 2.0);
    const Color lit = at_alpha(sign, num::min(0.6 + 0.4 * g, 1.0));
    constexpr std::string_view kWord = "ON AIR";
    for (std::size_t i = 0; i < kWord.size(); ++i) {
        const char letter = kWord[i];
        // The space still uses up a cell because the position comes from i, not from a count of
        // the letters drawn.
        if (letter == ' ') continue;
        const double lx = x0 + 0.08 * SW + p * (static_cast<double>(i) + 0.5) - lw / 2;
        // rx, yb and ym are top-left corners of strokes, not centre lines. That is why th is
        // subtracted here and added back inside bar.
        const double rx = lx + lw - th, yb = ly + lh - th, ym = ly + (lh - th) / 2;
        // Takes the top-left corners of a stroke's two end squares, in either order, and fills the
        // box that spans both, th included. Equal x values give a vertical stroke and equal y
        // values a horizontal one.
        const auto bar = [&](double px, double py, double qx, double qy) {
            frame::fill(s, lit,
                        scene::RoundedRect::make({num::min(px, qx), num::min(py, qy), num::max(px, qx) + th,
                                                  num::max(py, qy) + th},
                                                 0.4 * th));
        };
        const auto left = [&] { bar(lx, ly, lx, yb); };
        const auto right = [&] { bar(rx, ly, rx, yb); };
        const auto top = [&] { bar(lx, ly, rx, ly); };
        const auto bottom = [&] { bar(lx, yb, rx, yb); };
        const auto middle = [&] { bar(lx, ym, rx, ym); };
        // Letters are built from shared strokes, so O without its bottom bar is N, and N with a
        // middle bar is A. A character with no case here would draw no strokes but would still get
        // the halo below the switch.
        switch (letter) {
            case 'O': left(); right(); top(); bottom(); break;
            case 'N': left(); right(); top(); break;
            case 'A': left(); right(); top(); middle(); break;
            case 'I': {
                const double sx = lx + (lw - th) / 2;
                bar(sx, ly, sx, yb);
                top();
                bottom();
                break;
            }
            case 'R':
                left();
                top();
                bar(rx, ly, rx, ym);
                middle();
                bar(lx + 0.55 * (lw - th), ym, rx, yb);
                break;
            default: break;
        }
        bg_kit::soft_dot(s, sign, lx + lw / 2, h / 2, lw * (0.8 + 0.5 * g), 0.25 * g);
    }
    s.pop_layer();
    close_frame(s, col(ctx, "bgBot"), t, 0.85);
}

// ---- Soundboard --------------------------------------------------------------------------

void draw_soundboard(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 3);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color cap = col(ctx, "cap"), track = col(ctx, "track"), knob = col(ctx, "knob"), panel = col(ctx, "panel");
    bg_kit::fill_v_gradient(s, lighten(panel, 0.04), panel, w, h);

    const std::uint32_t n = count(ctx, "channels", 2, 32);
    // n divides the width, so the lower bound given to count has to stay above zero. The knob
    // radius e and the cap height ch are also limited by h, which stops a few wide channels on a
    // low canvas from getting oversized parts. hw is half the track width and at least 1.
    const double cw = w / n, e = num::min(0.22 * cw, 0.08 * h), hw = num::max(0.08 * cw, 2.0) / 2;
    const double ch = num::min(0.34 * cw, 0.05 * h), boost = pulse * (0.3 + 0.45 * I), u = 0.4 * t.b;
    const double ky = 0.2 * h, ty0 = 0.36 * h, ty1 = 0.92 * h;
    const Color body = frame::darken(panel, 0.3), cap_face = lighten(cap, 0.25);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = cw * (i + 0.5);
        // One level drives both the knob and the fader of a channel. The channel index selects the
        // noise and u moves it along, so channels wander separately while boost lifts them
        // together. With I = 1 and noise 0.5, L is 0.425 at rest; at full pulse the sum is 1.175
        // and is clamped to 1.
        const double L = num::clamp(boost + 0.2 + 0.45 * value_noise(i, u), 0.05, 1.0);
        frame::fill(s, body, scene::Circle{{x, ky}, e});
        frame::stroke(s, num::max(0.16 * e, 1.0), at_alpha(knob, 0.7), scene::Circle{{x, ky}, 0.92 * e});
        // The quarter turn added at the end makes L = 0.5 point straight up, as y grows downward.
        // L = 0 gives 0.55 of a turn, to the left and slightly up, and L = 1 gives 0.95, its
        // mirror image on the right, a sweep of 144 degrees.
        const double theta = 2 * kPi * (0.4 * L + 0.3) + kPi / 2;
        frame::stroke(s, num::max(0.18 * e, 1.0), at_alpha(knob, 0.95),
                      scene::Line{{x, ky}, {x + 0.75 * e * std::cos(theta), ky + 0.75 * e * std::sin(theta)}});
        frame::fill(s, track, rounded_box(x - hw, ty0, x + hw, ty1, hw));
        // 0.56 is the track length, 0.92 - 0.36, so L = 1 puts the cap exactly at the top of the
        // track. Change it together with ty0 and ty1.
        const double cy = ty1 - 0.56 * h * L;
        // The gradient starts at cy rather than at ty0, so the full cap colour stays at the
        // fader's level wherever it moves. The cap itself is painted later, over the fill and its
        // glow.
        frame::fill(s, scene::LinearGradient{{0, cy}, {0, ty1}, {{0.0f, cap}, {1.0f, at_alpha(cap, 0.4)}}},
                    rounded_box(x - hw, cy, x + hw, ty1, hw));
        bg_kit::soft_dot(s, cap, x, cy, (0.7 + 0.5 * pulse) * cw / 2, 0.25 + 0.3 * pulse);
        frame::fill(s, cap_face, rounded_box(x - cw / 4, cy - ch / 2, x + cw / 4, cy + ch / 2, 0.25 * ch));
        frame::stroke(s, num::max(0.1 * ch, 1.0), at_alpha(panel, 0.8),
                      scene::Line{{x - 0.175 * cw, cy}, {x + 0.175 * cw, cy}});
    }
    close_frame(s, panel, t, 0.6);
}

// ---- Studio Bokeh ------------------------------------------------------------------------

void draw_bokeh(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 2.5);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color warm = col(ctx, "warm"), cool = col(ctx, "cool");
    talk_show::wall(s, ctx, t.f);

    const std::uint32_t n = count(ctx, "count", 2, 80);
    // B is the brightness shared by the lights. It breathes once per unit of tau, from 0.12 up to
    // 0.12 + 0.18 I, apart from the pulse.
    const double d = 0.15 * t.tau, B = 0.12 + 0.18 * I * (0.5 + 0.5 * std::sin(2 * kPi * t.tau));
    push_screen_layer(s, w, h);
    for (std::uint32_t i = 0; i < n; ++i) {
        // a scales both opacity and radius, so small lights are also dim and read as distant.
        // Lights whose stream 8 hash is above 0.6 react to the pulse; the others get f = 0 and
        // just follow the slow breathing.
        const double a = 0.3 + 0.7 * cell_hash(i, 3), f = cell_hash(i, 8) > 0.6 ? pulse : 0;
        const double alpha = a * (B + 0.4 * f);
        const double r = a * t.f.u * (3 + 9 * cell_hash(i, 4)) * (1 + 0.3 * f);
        const Color c = mix8(warm, cool, cell_hash(i, 7));
        // Subtracting the drift moves a light upward. The wrap length of 1.2, shifted by 0.1,
        // spans -0.1 h to 1.1 h, so the jump happens with the centre outside the canvas. For
        // example, -0.03 wraps to 1.17 and the light is placed at 1.07 h, below the bottom edge.
        const double y = h * (frame::wrap(cell_hash(i, 2) - d * (0.04 + 0.05 * cell_hash(i, 6)), 1.2) - 0.1);
        // Adding i to the phase keeps the lights from swaying in step, and fract brings a centre
        // that sways past one side back in at the other.
        const double x = w * frame::fract(cell_hash(i, 1) + 0.04 * std::sin(d * (0.3 + 0.6 * cell_hash(i, 5)) + i));
        bg_kit::soft_dot(s, c, x, y, r, num::min(alpha, 1.0));
    }
    s.pop_layer();
    close_frame(s, col(ctx, "bgBot"), t, 0.8);
}

// ---- Mic Spotlight -----------------------------------------------------------------------

void draw_mic_spot(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 3);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color light = col(ctx, "light"), mic = col(ctx, "mic");
    talk_show::wall(s, ctx, t.f);

    // S is half the width of the beam at the bottom edge. The motes below use it as well, so they
    // spread out with the beam when the pulse widens it.
    const double cx = w / 2, S = (0.18 + 0.04 * pulse) * w, beta = std::sin(2 * kPi * t.tau);
    push_screen_layer(s, w, h);
    const double A = num::clamp(0.16 + 0.1 * I * (0.5 + 0.5 * beta) + 0.18 * pulse, 0.0, 1.0);
    // The apex sits 0.05 h above the canvas, so the beam already has some width where it enters
    // the picture. Its opacity falls to zero at the bottom edge.
    scene::Path cone;
    cone.move_to(cx, -0.05 * h).line_to(cx - S, h).line_to(cx + S, h).close();
    frame::fill(s,
                scene::LinearGradient{{cx, -0.05 * h}, {cx, h}, {{0.0f, at_alpha(light, A)}, {1.0f, at_alpha(light, 0)}}},
                cone);
    bg_kit::soft_dot(s, light, cx, 0.03 * h, 0.18 * w * (1 + 0.3 * pulse), 0.3 + 0.3 * pulse);

    // Zero motes is a valid setting: n is not a divisor here, and the loop then does nothing.
    const std::uint32_t n = count(ctx, "motes", 0, 120);
    const double d = 0.3 * t.tau;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Motes sink at their own speeds, and fract sends them back to the top. The factor q in
        // alpha makes a mote invisible there, so it fades in as it falls instead of popping into
        // view.
        const double y = frame::fract(cell_hash(i, 2) + d * (0.02 + 0.04 * cell_hash(i, 5))) * h;
        const double q = num::clamp(y / h, 0.0, 1.0);
        const double alpha = (0.1 + 0.3 * cell_hash(i, 6)) * (0.5 + 0.6 * pulse) * q;
        // The negated test skips a NaN as well as zero and negative values.
        if (!(alpha > 0)) continue;
        // S q is slightly narrower than the beam at this height, which is S (q + 0.05) / 1.05.
        // Halfway down that is 0.5 S against about 0.524 S, so a hash between 0 and 1 keeps the
        // mote's centre inside the light.
        const double x = cx + S * q * (2 * cell_hash(i, 1) - 1);
        bg_kit::soft_dot(s, light, x, y, 2.5 * t.f.u * (0.4 + 1.4 * cell_hash(i, 4)), num::min(alpha, 1.0));
    }
    s.pop_layer();

    // The parts add up to mh: the head takes 0.62, the stem 0.3 and the foot 0.08. With mh = 0.34
    // h the mic runs from 0.364 h to 0.704 h. It is drawn after pop_layer, so it covers the beam
    // and the motes behind it.
    const double mw = 0.1 * w, mh = 0.34 * h, ht = 0.5 * h - 0.4 * mh, hb = ht + 0.62 * mh;
    const auto head = rounded_box(cx - mw / 2, ht, cx + mw / 2, hb, 0.45 * mw);
    frame::fill(s, mic, head);
    const Color grille = mix8(mic, light, num::clamp(0.12 + 0.1 * pulse, 0.0, 1.0));
    for (int k = 0; k < 6; ++k) {
        // The six slats run from 0.1 mh to 0.45 mh below the top of the head, which is 0.62 mh
        // tall, so its lower part stays plain.
        const double yk = ht + 0.1 * mh + 0.07 * k * mh;
        frame::stroke(s, num::max(0.04 * mw, 0.8), grille, scene::Line{{cx - 0.34 * mw, yk}, {cx + 0.34 * mw, yk}});
    }
    frame::fill(s, mic, box(cx - 0.1 * mw, hb, cx + 0.1 * mw, hb + 0.3 * mh));
    frame::fill(s, mic, rounded_box(cx - 0.45 * mw, hb + 0.3 * mh, cx + 0.45 * mw, hb + 0.38 * mh, 0.08 * mw));
    // The rim light reuses the head shape and comes after the stem, so the stem does not cover the
    // lower edge of the outline.
    frame::stroke(s, num::max(0.05 * mw, 1.0), at_alpha(light, num::clamp(0.25 + 0.4 * pulse, 0.0, 1.0)), head);
    close_frame(s, col(ctx, "bgBot"), t, 0.85);
}

// ---- Lower Third -------------------------------------------------------------------------

void draw_lower_third(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 3);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color barA = col(ctx, "barA"), barB = col(ctx, "barB"), wave = col(ctx, "wave");
    talk_show::wall(s, ctx, t.f);

    const double bx = 0.08 * w, by = 0.72 * h, bh = 0.07 * h;
    // The bar's length eases between 0.48 w and 0.5 w, one cycle in four units of tau. The
    // gradient end and the thinner bar below are both derived from L, so they slide along with it.
    const double L = 0.5 * w * (1 - 0.04 * (0.5 + 0.5 * std::sin(2 * kPi * 0.25 * t.tau)));
    frame::fill(s, barB, rounded_box(bx - 0.012 * w, by, bx, by + bh, 0.2 * bh));
    frame::fill(s, scene::LinearGradient{{bx, 0}, {bx + L, 0}, {{0.0f, barA}, {1.0f, mix8(barA, barB, 0.5)}}},
                rounded_box(bx, by, bx + L, by + bh, 0.18 * bh));
    frame::fill(s, at_alpha(barA, 0.45), rounded_box(bx, by + 1.2 * bh, bx + 0.66 * L, by + 1.6 * bh, 0.1 * bh));

    // The number of bars is fixed at 96, which appears here, in the loop bound and in the sine
    // below. The three must change together.
    const double yc = 0.21 * h, q = w / 96, phase = 1.5 * t.tau;
    // A is a half-height, since the bars extend both ways from yc. It rests at 0.02 h and reaches
    // 0.075 h at full pulse with I = 1, before E and J scale it.
    const double A = 0.05 * h * ((0.6 + 0.5 * I) * pulse + 0.4);
    const Color bar = at_alpha(wave, 0.75);
    push_screen_layer(s, w, h);
    for (int i = 0; i < 96; ++i) {
        const double x = q * (i + 0.5);
        // The sine makes two periods across the strip, and fabs turns them into four humps that
        // travel to the right as phase grows. E stays between 0.4 and 1.
        const double E = 0.4 + 0.6 * std::fabs(std::sin(2 * (2 * kPi * i / 96) - 2 * kPi * phase));
        // Integer division gives neighbouring bars, such as 10 and 11, the same jitter. The floor
        // holds that jitter until phase passes the next whole number, so the strip changes in
        // steps on top of the smooth humps.
        const double J = cell_hash(i / 2, std::floor(phase));
        const double half = num::max(A * (E + 0.5 * J), 1.0);
        frame::fill(s, bar, box(x - 0.3 * q, yc - half, x + 0.3 * q, yc + half));
    }
    s.pop_layer();
    frame::stroke(s, 1, at_alpha(wave, 0.15), scene::Line{{0, yc}, {w, yc}});
    close_frame(s, col(ctx, "bgBot"), t, 0.6);
}

// ---- Talk Bubbles ------------------------------------------------------------------------

void draw_talk_bubbles(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 3);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color colA = col(ctx, "colA"), colB = col(ctx, "colB");
    talk_show::wall(s, ctx, t.f);

    const std::uint32_t n = count(ctx, "count", 2, 48);
    // d drives the slow rise and sway, while boost sets how much the pulse enlarges a bubble. The
    // hash in g varies that growth, so bubbles do not swell by equal amounts.
    const double d = 0.25 * t.tau, boost = pulse * (0.1 + 0.2 * I);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double alpha = num::clamp(0.25 + 0.25 * cell_hash(i, 8) + 0.1 * pulse, 0.0, 1.0);
        const double z = t.f.u * (5 + 8 * cell_hash(i, 3)), g = 1 + boost * (0.5 + 0.5 * cell_hash(i, 6));
        const double bw = 1.6 * z * g, bh = 1.05 * z * g;
        // Y grows with time and the next line flips it, so bubbles rise: Y = 0 lies at 1.1 h and Y
        // near 1.2 at -0.1 h. The wrap therefore takes place with the centre beyond the top edge.
        const double Y = frame::wrap(cell_hash(i, 2) + d * (0.03 + 0.04 * cell_hash(i, 5)), 1.2);
        // The divisor has to be 2.0. Dividing the unsigned i by 2 would drop the half and make
        // neighbouring bubbles bob in pairs.
        const double y = (1 - (Y - 0.1)) * h + 0.12 * z * std::sin(2 * kPi * t.tau + i / 2.0);
        const double x = w * cell_hash(i, 1) + 0.02 * w * std::sin(2 * d + i);
        const Color c = mix8(colA, colB, cell_hash(i, 7)), fill = at_alpha(c, alpha);
        bg_kit::soft_dot(s, c, x, y, 0.9 * bw, 0.3 * alpha);
        frame::fill(s, fill, rounded_box(x - bw / 2, y - bh / 2, x + bw / 2, y + bh / 2, 0.4 * bh));
        scene::Path tail;
        // Both points where the tail joins lie inside the body, at 0.42 bh and 0.46 bh against an
        // edge at 0.5 bh, so no gap shows at any size.
        tail.move_to(x - 0.28 * bw, y + 0.42 * bh)
            .line_to(x - 0.42 * bw, y + 0.68 * bh)
            .line_to(x - 0.1 * bw, y + 0.46 * bh)
            .close();
        frame::fill(s, fill, tail);
        const Color dot = at_alpha(frame::kWhite, num::min(0.9 * alpha, 1.0));
        const double rd = num::max(0.1 * bh, 0.4);
        // Offsets scale with bw and the radius with bh, so the three dots grow with the bubble.
        for (const double dx : {-0.22 * bw, 0.0, 0.22 * bw}) frame::fill(s, dot, scene::Circle{{x + dx, y}, rd});
    }
    close_frame(s, col(ctx, "bgBot"), t, 0.7);
}

// ---- Radio Waves -------------------------------------------------------------------------

// The drawing does not read `intensity`; the setting is declared all the same.
void draw_radio_waves(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 5);
    const double w = t.f.w, h = t.f.h, pulse = t.p;
    const Color colA = col(ctx, "colA"), colB = col(ctx, "colB"), tower = col(ctx, "tower");
    talk_show::wall(s, ctx, t.f);

    const double cx = w / 2, cy = 0.72 * h;
    push_screen_layer(s, w, h);
    // The lower bound of 1 matters because n divides tk below.
    const std::uint32_t n = count(ctx, "rings", 1, 18);
    const double R = 0.9 * t.f.mx, u = 1.2 * t.f.u, f = frame::fract(t.tau);
    for (std::uint32_t k = 0; k < n; ++k) {
        // The rings are evenly spaced, and as f runs from 0 to 1 a ring moves up to the starting
        // place of the next one. The restart of f is therefore seamless: with n = 7, ring 2 ends
        // near 3/7, just where ring 3 begins.
        const double tk = (f + k) / n, r = R * tk;
        if (r <= 1) continue;
        const double a = 0.7 * num::min((1 - tk) * (1 - tk), 1.0);
        // Opacity falls with the square of the remaining distance and drops to this cutoff at tk
        // of about 0.88, so the outer 12% of the travel is not stroked.
        if (a <= 0.01) continue;
        const Color c = mix8(colA, colB, tk);
        const double lw = num::max((1 - 0.6 * tk) * u, 1.0);
        frame::stroke(s, lw, at_alpha(c, a), scene::Circle{{cx, cy}, r});
        // A second stroke, 2.5 times as wide and at a fifth of the opacity, gives the ring a soft
        // edge.
        frame::stroke(s, 2.5 * lw, at_alpha(c, 0.2 * a), scene::Circle{{cx, cy}, r});
    }
    s.pop_layer();

    const double th = 0.22 * h;
    scene::Path mast;
    mast.move_to(cx, cy - th).line_to(cx - 0.03 * w, cy).line_to(cx + 0.03 * w, cy).close();
    frame::fill(s, at_alpha(tower, 0.85), mast);
    const Color strut = at_alpha(tower, 0.5);
    const double sw = num::max(0.0036 * w, 0.8);
    for (int k = 1; k <= 3; ++k) {
        // half matches the mast's own half-width at that height, so the struts end on its sides.
        // For k = 1 the strut is at three quarters of the height, where the mast has narrowed to
        // 0.25 of 0.03 w, that is 0.0075 w.
        const double y = cy - (1 - 0.25 * k) * th, half = 0.0075 * k * w;
        frame::stroke(s, sw, strut, scene::Line{{cx - half, y}, {cx + half, y}});
    }
    // The beacon sits on the tip of the mast, at 0.72 h - 0.22 h = 0.5 h, while the rings are
    // centred on its foot at cy.
    bg_kit::soft_dot(s, tower, cx, cy - th, 0.05 * w * (pulse + 0.6), 0.4 + 0.5 * pulse);
    close_frame(s, col(ctx, "bgBot"), t, 0.75);
}

// ---- Grid Glow ---------------------------------------------------------------------------

void draw_grid_glow(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 3);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color grid = col(ctx, "grid"), glow = col(ctx, "glow");
    talk_show::wall(s, ctx, t.f);

    const std::uint32_t nc = count(ctx, "cells", 2, 60);
    // Cells are square, so this one size also sets the row spacing. At 1920x1080 with 18 cells it
    // is about 106.7, which gives 11 rows; the last line then lies below the canvas.
    const double cs = w / nc;
    // A very thin canvas asks for one row per fraction of a pixel: bounded.
    const auto nr = num::clamp(num::sat<std::uint32_t>(std::ceil(h / cs)), 1u,
                               static_cast<std::uint32_t>(frame::kMaxLines));
    const double lw = num::max(0.12 * t.f.u, 0.5);
    const Color line = at_alpha(grid, 0.6);
    // The inclusive bound draws nc + 1 lines, one on either edge of the canvas included.
    for (std::uint32_t i = 0; i <= nc; ++i) frame::stroke(s, lw, line, scene::Line{{cs * i, 0}, {cs * i, h}});
    for (std::uint32_t j = 0; j <= nr; ++j) frame::stroke(s, lw, line, scene::Line{{0, cs * j}, {w, cs * j}});

    // The sweep is the diagonal x + y = sweep. It starts at the top left corner, reaches the
    // bottom right one at w + h, and takes two units of tau for a crossing. D is the reach of the
    // glow, measured in x + y, and widens with the pulse.
    const double sweep = (w + h) * frame::fract(0.5 * t.tau), D = 0.22 * w * (1 + 0.4 * pulse);
    push_screen_layer(s, w, h);
    for (std::uint32_t c = 0; c <= nc; ++c) {
        const double x = cs * c;
        // Only nodes within D of the diagonal can glow; visit the rows around
        // it (one spare row each side) and test each as usual.
        const double lo = std::floor((sweep - D - x) / cs) - 1, hi = std::ceil((sweep + D - x) / cs) + 1;
        // Columns whose range misses the grid are dropped before the conversion to unsigned, so
        // the loop below gets row numbers from 0 to nr.
        if (hi < 0 || lo > nr) continue;
        const auto r0 = num::sat<std::uint32_t>(num::max(lo, 0.0));
        const auto r1 = num::min(num::sat<std::uint32_t>(hi), nr);
        for (std::uint32_t r = r0; r <= r1; ++r) {
            const double y = cs * r;
            const double q = num::max(1 - num::min(std::fabs(x + y - sweep) / D, 1.0), 0.0);
            // This test is needed for the look as well as for speed: a has a constant term of 0.1,
            // so without it nodes at the rim of the band, where q is 0, would still be lit.
            if (q <= 0.02) continue;
            const double a = num::clamp((0.6 + 0.4 * I) * q + 0.1 + 0.3 * pulse * q, 0.0, 1.0);
            const double rd = num::max(0.07 * cs, 1.0) * (1 + 2 * q);
            bg_kit::soft_dot(s, glow, x, y, 2.5 * rd, 0.6 * a);
            frame::fill(s, at_alpha(glow, a), scene::Circle{{x, y}, num::max(rd, 0.4)});
        }
    }
    s.pop_layer();
    close_frame(s, col(ctx, "bgBot"), t, 0.7);
}

// ---- Duotone Wash ------------------------------------------------------------------------

void draw_duotone(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 2.5);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color colA = col(ctx, "colA"), colB = col(ctx, "colB"), colC = col(ctx, "colC");
    const Color particle = col(ctx, "particle");

    // X swings between 0 and 1 once in five units of tau and shifts both ends of the gradient. The
    // first end blends at most 0.6 of the way to colC, while the second runs fully from colB to
    // colA.
    const double P = 0.2 * t.tau, X = 0.5 + 0.5 * std::sin(2 * kPi * P);
    bg_kit::fill_diag_gradient(s, frame::darken(mix8(colA, colC, num::min(0.6 * X, 1.0)), 0.45),
                               frame::darken(mix8(colB, colA, X), 0.55), w, h);
    const double Q = 2 * kPi * 0.15 * t.tau;
    // The phases of x and y differ by one radian, so the centre of the glow moves along an ellipse
    // around (0.4 w, 0.4 h) instead of a straight line.
    bg_kit::soft_dot(s, mix8(colA, colB, X), (0.4 + 0.1 * std::sin(Q + 1)) * w, (0.4 + 0.1 * std::sin(Q + 2)) * h,
                     0.4 * t.f.mx, 0.12 + 0.1 * pulse * I);

    push_screen_layer(s, w, h);
    const std::uint32_t n = count(ctx, "count", 0, 90);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double alpha = (0.5 + 0.5 * I) * (0.1 + 0.12 * pulse + 0.2 * cell_hash(i, 4));
        const double z = t.f.u * (1.5 + 4 * cell_hash(i, 3));
        // The pulse widens the sway from 0.015 w to 0.039 w but leaves its phase alone, so a beat
        // pushes particles further out along the path they are on. The 0.7 i term spreads them
        // over the cycle.
        const double x = w * cell_hash(i, 1) + (0.5 + 0.8 * pulse) * 0.03 * w * std::sin(P + 0.7 * i);
        const double y = h * cell_hash(i, 2) + 0.02 * h * std::cos(0.6 * P + i);
        bg_kit::soft_dot(s, particle, x, y, 2 * z, num::min(alpha, 1.0));
    }
    s.pop_layer();
    close_frame(s, frame::darken(colB, 0.7), t, 0.6);
}

// ---- EQ Footer ---------------------------------------------------------------------------

void draw_eq_footer(scene::Scene& s, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Beat t = frame::read_beat(ctx, kRules, 3);
    const double w = t.f.w, h = t.f.h, I = t.f.intensity, pulse = t.p;
    const Color colA = col(ctx, "colA"), colB = col(ctx, "colB");
    talk_show::wall(s, ctx, t.f);

    const double yB = 0.96 * h, Hm = 0.2 * h;
    // The haze uses the same height Hm as the tallest possible bar, so the strip's glow ends where
    // the bars can end.
    frame::fill(s,
                scene::LinearGradient{{0, yB - Hm},
                                      {0, yB},
                                      {{0.0f, at_alpha(colA, 0)}, {1.0f, at_alpha(colA, 0.12 + 0.08 * pulse)}}},
                box(0, yB - Hm, w, yB));

    push_screen_layer(s, w, h);
    const std::uint32_t n = count(ctx, "bars", 2, 96);
    // A scales the bar heights: 0.4 at rest and 1.5 at full pulse with I = 1. n is a divisor here
    // and in v, which the lower bound of 2 keeps away from zero.
    const double q = w / n, bw = 0.6 * q, u = 0.4 * t.b, A = 0.4 + pulse * (0.6 + 0.5 * I);
    const Color top = at_alpha(frame::kWhite, 0.7);
    for (std::uint32_t i = 0; i < n; ++i) {
        const double x = q * (i + 0.5);
        // Bars further right oscillate faster, from one cycle per unit of t.b at the left to
        // nearly four at the right. Writing 3.0 keeps i / n from becoming an integer division,
        // which would lose the difference.
        const double v = std::sin(0.6 * i + 2 * kPi * t.b * (1 + 3.0 * i / n));
        // With v and the noise both at 1, a resting bar reaches 0.4 x 1 x 0.75 = 0.3 of the strip,
        // while a full pulse with I = 1 gives 1.125 and is clamped to 1. The lower limit keeps
        // quiet bars visible.
        const double L = num::clamp(A * (0.75 + 0.25 * v) * (0.25 + 0.5 * value_noise(i, u)), 0.04, 1.0);
        const Color c = mix8(colA, colB, L);
        const double yT = yB - num::max(Hm * L, 2.0);
        // The white highlight is tied to yT, so it rides on the tip of the bar, and the 0.3 stop
        // stretches it in proportion to the bar's height.
        frame::fill(s, scene::LinearGradient{{0, yT}, {0, yB}, {{0.0f, top}, {0.3f, c}, {1.0f, at_alpha(c, 0.7)}}},
                    rounded_box(x - bw / 2, yT, x + bw / 2, yB, 0.3 * bw));
        bg_kit::soft_dot(s, c, x, yT, (0.6 + 0.5 * pulse) * bw, 0.2 + 0.3 * pulse);
    }
    s.pop_layer();
    // Drawn after the layer is popped, so the baseline runs across the feet of the bars.
    frame::stroke(s, num::max(0.2 * t.f.u, 1.0), at_alpha(colA, 0.4), scene::Line{{0, yB}, {w, yB}});
    close_frame(s, col(ctx, "bgBot"), t, 0.6);
}

namespace {
// The order of the rows is the order members() hands out. A row has to pair a draw with the
// settings that declare its keys, because the draws look up values by string and a mix-up would
// still compile.
constexpr BackgroundMember kMembers[] = {
    {kOnAirMeta, kOnAirSettings, draw_on_air},
    {kSoundboardMeta, kSoundboardSettings, draw_soundboard},
    {kBokehMeta, kBokehSettings, draw_bokeh},
    {kMicMeta, kMicSettings, draw_mic_spot},
    {kLowerThirdMeta, kLowerThirdSettings, draw_lower_third},
    {kBubblesMeta, kBubblesSettings, draw_talk_bubbles},
    {kRadioMeta, kRadioSettings, draw_radio_waves},
    {kGridMeta, kGridSettings, draw_grid_glow},
    {kDuotoneMeta, kDuotoneSettings, draw_duotone},
    {kEqMeta, kEqSettings, draw_eq_footer},
};
}  // namespace

// The span refers to a constexpr array with static storage, so callers may keep it for the life of
// the program.
std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::bgpack_podcast
