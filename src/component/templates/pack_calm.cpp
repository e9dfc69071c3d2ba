#include "component/templates/pack_calm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_calm {

namespace {

constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kLongFadeTags[] = {"mood:calm", "mood:dreamy", "energy:low", "format:podcast",
                                              "format:music"};
constexpr std::string_view kBreathTags[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                            "format:music"};
constexpr std::string_view kMistTags[] = {"mood:dreamy", "mood:calm", "energy:low", "format:podcast",
                                          "format:music"};
constexpr std::string_view kFloatTags[] = {"mood:dreamy", "mood:calm", "energy:low", "format:podcast",
                                           "format:music"};
constexpr std::string_view kWaveTags[] = {"mood:dreamy", "mood:calm", "energy:low", "format:podcast",
                                          "format:music", "topic:water"};
constexpr std::string_view kGlowTags[] = {"mood:warm", "mood:calm", "energy:low", "format:podcast",
                                          "format:music"};
constexpr std::string_view kDissolveTags[] = {"mood:dreamy", "mood:melancholy", "energy:low", "format:podcast",
                                              "format:music"};
constexpr std::string_view kTwilightTags[] = {"mood:calm", "mood:nostalgic", "energy:low", "format:podcast",
                                              "format:music"};
constexpr std::string_view kSwayTags[] = {"mood:warm", "mood:dreamy", "energy:low", "format:podcast",
                                          "format:music"};
constexpr std::string_view kStillTags[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast",
                                           "format:music"};

constexpr std::array<MetaRow, 10> kRows{{
    {"cm-long-fade", "Long Fade",
     "The line crossfades in and out over many beats with the faintest letter-spacing drift. The quietest "
     "possible treatment, for meditation and sleep narration.",
     "Calm", "#a5b4fc", kLongFadeTags, "breathe"},
    {"cm-breath-scale", "Breath Scale",
     "The whole line gently inhales and exhales, scaling between 0.98 and 1.02 over a slow four-beat cycle. A "
     "visual breathing pacer for mindfulness.",
     "Calm", "#7dd3fc", kBreathTags, "inhale"},
    {"cm-mist-assemble", "Mist Assemble",
     "Letters drift in from slightly scattered positions like mist clearing, easing softly into place. Dreamy "
     "and unhurried for ambient narration.",
     "Calm", "#c4b5fd", kMistTags, "drift"},
    {"cm-float-up", "Float Up",
     "The line slowly ascends a few pixels over its entire life while fading in at the start and out at the "
     "end. Weightless and serene.",
     "Calm", "#99f6e4", kFloatTags, "float"},
    {"cm-soft-wave", "Soft Wave",
     "A barely-there sine wave drifts slowly through the line, lifting each letter just a few pixels. Like text "
     "floating on calm water.",
     "Calm", "#93c5fd", kWaveTags, "water"},
    {"cm-glow-cradle", "Glow Cradle",
     "A soft warm glow swells beneath the text, gently breathing on a slow beat to cradle the words in light. "
     "Cozy and reassuring.",
     "Calm", "#fcd34d", kGlowTags, "warm"},
    {"cm-dissolve-grains", "Dissolve Grains",
     "The line fades in plainly, then on exit each letter dissolves at its own slightly different moment, "
     "scattering like grains. A soft, irregular farewell.",
     "Calm", "#cbd5e1", kDissolveTags, "dissolve"},
    {"cm-twilight-track", "Twilight Track",
     "Letter-spacing slowly expands across the line's whole life while opacity arcs up and back down. A "
     "patient, widening hush for closing thoughts.",
     "Calm", "#a78bfa", kTwilightTags, "expand"},
    {"cm-candle-sway", "Candle Sway",
     "The line sways like a candle flame, tiny rotation and horizontal drift moving on slightly different slow "
     "frequencies. Warm and meditative.",
     "Calm", "#fbbf24", kSwayTags, "flame"},
    {"cm-still-point", "Still Point",
     "The text appears instantly but faint, at 70% opacity, then very slowly sharpens to full and softly fades "
     "at the end. Stillness itself as the motion.",
     "Calm", "#e2e8f0", kStillTags, "still"},
}};

constexpr FieldRow kLongFadeOwn[] = {
    slider_row("fadeBeats", "Fade length (beats)", "Motion", 3, 0.5, 8, 0.5),
    slider_row("drift", "Letter drift", "Motion", 0.012, 0, 0.05, 0.002),
    slider_row("driftSpeed", "Drift speed", "Motion", 0.25, 0.1, 1, 0.05),
};
constexpr FieldRow kBreathOwn[] = {
    slider_row("breathDepth", "Breath depth", "Motion", 0.02, 0, 0.08, 0.005),
    slider_row("breathSpeed", "Breath speed", "Motion", 0.25, 0.1, 0.6, 0.05),
};
constexpr FieldRow kMistOwn[] = {
    slider_row("scatter", "Scatter px", "Motion", 40, 0, 140, 5),
    slider_row("settle", "Settle frames", "Motion", 40, 12, 90, 2),
    slider_row("stagger", "Reveal stagger", "Motion", 2.5, 0, 8, 0.1),
};
constexpr FieldRow kFloatOwn[] = {
    slider_row("rise", "Total rise px", "Motion", 30, 0, 120, 5),
    slider_row("fadeBeats", "Fade length (beats)", "Motion", 2.5, 0.5, 8, 0.5),
};
constexpr FieldRow kWaveOwn[] = {
    slider_row("amplitude", "Wave height", "Motion", 3, 0, 16, 0.5),
    slider_row("waveSpeed", "Wave speed", "Motion", 0.25, 0.1, 0.8, 0.05),
    slider_row("wavelength", "Wavelength", "Motion", 0.5, 0.1, 2, 0.1),
};
constexpr FieldRow kGlowOwn[] = {
    slider_row("glowSize", "Glow size", "Style", 1, 0.3, 2.5, 0.1),
    slider_row("glowAlpha", "Glow strength", "Style", 0.5, 0, 1, 0.05),
    slider_row("glowSpeed", "Glow breath speed", "Motion", 0.25, 0.1, 0.6, 0.05),
};
constexpr FieldRow kDissolveOwn[] = {
    slider_row("fadeInBeats", "Fade-in (beats)", "Motion", 2, 0.5, 6, 0.5),
    slider_row("exitStart", "Exit start", "Motion", 0.7, 0.4, 0.95, 0.05),
    slider_row("spread", "Exit spread", "Motion", 0.18, 0, 0.4, 0.02),
};
constexpr FieldRow kTwilightOwn[] = {
    slider_row("startTrack", "Start spacing", "Type", 0.04, 0, 0.3, 0.01),
    slider_row("endTrack", "End spacing", "Type", 0.22, 0, 0.6, 0.02),
    slider_row("peakHold", "Opacity hold", "Motion", 0.5, 0.1, 0.9, 0.05),
};
constexpr FieldRow kSwayOwn[] = {
    slider_row("swayDeg", "Sway angle", "Motion", 1.6, 0, 6, 0.2),
    slider_row("driftPx", "Sway drift px", "Motion", 5, 0, 24, 1),
    slider_row("swaySpeed", "Sway speed", "Motion", 0.3, 0.1, 0.8, 0.05),
};
constexpr FieldRow kStillOwn[] = {
    slider_row("startOpacity", "Start opacity", "Motion", 0.7, 0.2, 0.95, 0.05),
    slider_row("sharpenBeats", "Sharpen (beats)", "Motion", 6, 1, 16, 0.5),
    slider_row("fadeOutBeats", "Fade out (beats)", "Motion", 2, 0.5, 8, 0.5),
};

constexpr auto kLongFadeFields = kit::pack_fields("montserrat", false, "#a5b4fc", kLongFadeOwn);
constexpr auto kBreathFields = kit::pack_fields("poppins", false, "#7dd3fc", kBreathOwn);
constexpr auto kMistFields = kit::pack_fields("montserrat", false, "#c4b5fd", kMistOwn);
constexpr auto kFloatFields = kit::pack_fields("poppins", false, "#99f6e4", kFloatOwn);
constexpr auto kWaveFields = kit::pack_fields("poppins", false, "#93c5fd", kWaveOwn);
constexpr auto kGlowFields = kit::pack_fields("montserrat", false, "#fcd34d", kGlowOwn);
constexpr auto kDissolveFields = kit::pack_fields("montserrat", false, "#cbd5e1", kDissolveOwn);
constexpr auto kTwilightFields = kit::pack_fields("montserrat", true, "#a78bfa", kTwilightOwn);
constexpr auto kSwayFields = kit::pack_fields("pacifico", false, "#fbbf24", kSwayOwn);
constexpr auto kStillFields = kit::pack_fields("poppins", false, "#e2e8f0", kStillOwn);

// ---- Shared steps -----------------------------------------------------------------

// The pack's line: line height 1.15 and letter spacing 0.02 of the size,
// unless a member changes them.
constexpr kit::LineLook kCalmLook{1.15f, 0.02f};

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

// Frames per beat, at least 1.
double beat(const LineCtx& ctx) { return num::max(ctx.frames_per_beat, 1.0f); }

// Beats since the line's first frame.
double beats(const LineCtx& ctx) { return ctx.frame_in_line / beat(ctx); }

// A length in beats as frames, at least one frame.
// A fade of `key` beats, at most kLongestFade of the line: in a short slot the
// line still reaches full opacity, by three quarters of it, and holds it
// before it fades out.
constexpr double kLongestFade = 0.45;
double fade_frames(const LineCtx& ctx, std::string_view key) {
    return num::max(num::min(beat(ctx) * number(ctx, key), kLongestFade * ctx.line_frames), 1.0);
}

// 1 until `frames` before the line's end, 0 after it, linear between.
double fade_out(const LineCtx& ctx, double frames) {
    const double f = ctx.frame_in_line, end = ctx.line_frames;
    if (f < end - frames) return 1;
    if (f > end) return 0;
    return 1 - (f - (end - frames)) / frames;
}

// Fade in over the first `frames` and out over the last.
double edge_fade(const LineCtx& ctx, double frames) {
    const double f = ctx.frame_in_line;
    const double in = f <= frames ? f / frames : 1;
    return num::clamp(in * fade_out(ctx, frames), 0.0, 1.0);
}

// The spring entrance under the exit from `exit` of the line, its spring
// stretched to at most `cap` frames.
double spring_entrance(const LineCtx& ctx, double damping, double stiffness, double cap, double exit) {
    const double s = kit::entrance(ctx, {1, damping, stiffness, false}, kit::entrance_frames(ctx.line_frames, cap));
    return kit::line_opacity(s, kit::exit_fade(ctx, exit));
}

scene::Color text_at(const LineCtx& ctx, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, "textColor"), opacity);
}

// The whole line at `opacity`, laid out with `look`, moved down by dy.
void draw_whole(scene::Scene& scene, const LineCtx& ctx, double opacity, kit::LineLook look = kCalmLook,
                double dy = 0) {
    kit::draw_block_moved(scene, kit::sized_line(ctx, look).block, text_at(ctx, opacity), 0, dy);
}

// A member whose letter spacing drifts over the line states the spacing now
// and the widest it reaches (in ems of the size) and its opacity. Its rows are
// those of the widest spacing, fitted once: a changing spacing must not
// re-wrap the line on its way. A script that joins its letters is laid out
// unspaced, its words spaced apart by the poses.
struct Tracking {
    double (*now)(const LineCtx&);
    double (*widest)(const LineCtx&);
    double (*opacity)(const LineCtx&);
    float line_height;
};

template <const Tracking& t>
kit::LineBlock tracked_block(const LineCtx& ctx, kit::LineLook look) {
    look.letter_spacing = kit::spacing_laid_out(ctx.line.text, static_cast<float>(t.widest(ctx)));
    return kit::sized_line(ctx, look).block;
}

// Each piece a reader reads (a letter with its marks) of the widest rows,
// drawn closer to its row's middle by the spacing it lacks now; in a script
// that joins its letters each word moved out from the row's middle by the
// spacing now.
template <const Tracking& t>
void tracked_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {.opacity = t.opacity(ctx)});
    if (kit::joins_letters(ctx.line.text)) {
        kit::track_joined_words(ctx.line.text, glyphs, t.now(ctx) * block.size, out);
        return;
    }
    const double less = (t.widest(ctx) - t.now(ctx)) * block.size;
    const std::vector<double> steps = kit::tracking_steps(ctx.line.text, glyphs);
    for (std::size_t i = 0; i < glyphs.size() && i < steps.size(); ++i) out[i].dx = -less * steps[i];
}

template <const Tracking& t>
void draw_tracked(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double opacity = t.opacity(ctx);
    if (!(opacity > 0)) return;
    const kit::LineLook look{t.line_height, static_cast<float>(t.now(ctx))};
    const bool joined = kit::joins_letters(ctx.line.text);
    if (!joined) {
        const auto wide = kit::sized_line(ctx, {t.line_height, static_cast<float>(t.widest(ctx))});
        const auto now = kit::sized_line(ctx, look);
        const bool same_rows = now.size == wide.size && now.glyphs.size() == wide.glyphs.size() &&
                               std::equal(now.glyphs.begin(), now.glyphs.end(), wide.glyphs.begin(),
                                          [](const auto& a, const auto& b) { return a.row == b.row; });
        if (same_rows) return draw_whole(scene, ctx, opacity, look);
    }
    kit::LineLook room{t.line_height, 0};
    if (joined) room.reach = kit::motion_reach(ctx, tracked_poses<t>, tracked_block<t>, room);
    const auto wide = tracked_block<t>(ctx, room);
    const auto glyphs = wide.layout.glyphs();
    std::vector<kit::GlyphPose> poses;
    tracked_poses<t>(ctx, wide, glyphs, poses);
    kit::draw_posed(scene, wide, glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

// Long Fade: the edge fade, and the tracking breathing between 0.02 and
// 0.02 + `drift` of the size (the 0.02 added in single precision).
double long_fade_opacity(const LineCtx& ctx) { return edge_fade(ctx, fade_frames(ctx, "fadeBeats")); }
double long_fade_now(const LineCtx& ctx) {
    const double drift = number(ctx, "drift") * (0.5 + 0.5 * std::sin(2 * kPi * number(ctx, "driftSpeed") * beats(ctx)));
    return 0.02f + static_cast<float>(drift);
}
double long_fade_widest(const LineCtx& ctx) { return 0.02f + static_cast<float>(num::max(number(ctx, "drift"), 0.0)); }
constexpr Tracking kLongFadeTracking{long_fade_now, long_fade_widest, long_fade_opacity, 1.15f};

}  // namespace

// ---- Members ---------------------------------------------------------------------------

void draw_long_fade(scene::Scene& scene, const LineCtx& ctx) { draw_tracked<kLongFadeTracking>(scene, ctx); }

// The line breathing about its middle, by up to the depth.
kit::BlockPose breath(const LineCtx& ctx) {
    const double k = 1 + number(ctx, "breathDepth") * std::sin(2 * kPi * number(ctx, "breathSpeed") * beats(ctx));
    return {.sx = k, .sy = k, .opacity = spring_entrance(ctx, 26, 90, 40, 0.8)};
}

void draw_breath_scale(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const kit::BlockPose now = breath(ctx);
    if (!(now.opacity > 0)) return;
    kit::LineLook look = kCalmLook;
    look.reach = kit::block_reach(ctx, breath, kit::line_text_size(ctx));
    const auto line = kit::sized_line(ctx, look);
    const scene::Point centre{line.block.x + line.block.width / 2, line.block.y + line.block.height / 2};
    const scene::Color colour = text_at(ctx, now.opacity);
    for (const auto& g : line.glyphs) kit::draw_glyph_about(scene, line.block, g, colour, centre, now.sx, now.sy);
}

// Each letter drifts in from `scatter` pixels off (of the size asked: a line
// set smaller to fit drifts as much less), easing into its place over the
// settle frames, one after another; the rows keep the room the drift takes
// where a letter shows. A letter is mist while it drifts: it settles by the
// time its spring is 0.7 of the way in, easing to a stop, and stays under
// half its strength until it is within a tenth of the narrowest gap between
// words of its place, so that the letters a reader reads never close a word
// gap nor open one inside a word. It drifts with its marks, a joined word
// whole.
constexpr double kMistNear = 0.1, kMistSettled = 0.7;

void mist_assemble_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                         std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double keep = 1 - kit::exit_fade(ctx, 0.82);
    if (!(keep > 0)) return;
    const double settle = num::max(number(ctx, "settle"), 1.0);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, settle);
    const double scatter = kit::set_ratio(block.size, kit::line_text_size(ctx), 1) * number(ctx, "scatter");
    // The share of the drift left when a letter reaches half its strength.
    const double near = scatter > 0 ? num::clamp(kMistNear * kit::narrowest_word_gap(glyphs) / scatter, 0.0, 1.0) : 1;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double index = static_cast<double>(i);
        const double t = ctx.frame_in_line - stagger.start(i);
        if (t < 0) continue;  // not started yet
        const double g = anim::spring({1, 30, 70, false}, t, ctx.fps, settle);
        if (!(g > 0)) continue;
        const double u = num::clamp(g / kMistSettled, 0.0, 1.0);
        const double left = (1 - u) * (1 - u);  // the share of the drift still to go
        const double clear = near >= 1      ? 1 - left
                             : left > near ? 0.5 * (1 - left) / (1 - near)
                                           : 0.5 + 0.5 * (near - left) / near;
        const double alpha = num::clamp(keep * clear, 0.0, 1.0);
        if (!(alpha > 0)) continue;
        const double theta = 2 * kPi * kit::hash01(1.7 * index + 3);
        const double d = scatter * left;
        out[i] = {.dx = std::cos(theta) * d, .dy = std::sin(theta) * d, .opacity = alpha};
    }
    kit::pose_in_pieces(ctx.line.text, glyphs, out, kit::PieceSet::Stacked);
    // Mist is seen too, however faint: a letter drifting in never closes a
    // gap between words nor opens one inside its word.
    kit::keep_gaps_drawn(glyphs, out, kit::kGapsInkKept);
}

void draw_mist_assemble(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, kCalmLook, mist_assemble_poses);
}

// The float: from half the rise below its place to half above, over the line's life.
double float_dy(const LineCtx& ctx) {
    const double life = num::max(static_cast<double>(ctx.line_frames), 1.0);
    const double f = ctx.frame_in_line;
    const double rise = number(ctx, "rise");
    return f <= life ? rise * (0.5 - f / life) : -rise / 2;
}

void float_up_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    kit::moved_poses(glyphs, 0, float_dy(ctx), 1, out);
}

void draw_float_up(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double opacity = edge_fade(ctx, fade_frames(ctx, "fadeBeats"));
    if (!(opacity > 0)) return;
    // A line that fills the safe area keeps room for the float: set low at
    // the start, its last row's descenders would hang below the safe area.
    const auto line = kit::sized_moving_block(ctx, kCalmLook, float_up_poses);
    kit::draw_block_moved(scene, line.block, text_at(ctx, opacity), 0, float_dy(ctx));
}

// A letter rides the wave with its marks, a joined word whole: each glyph at
// its piece's lead's phase (moving_pieces.h). The rows keep the room the
// wave takes, so a row lifted never meets the row above or below it.
void soft_wave_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double opacity = spring_entrance(ctx, 24, 90, 36, 0.82);
    if (!(opacity > 0)) return;
    const double amplitude = number(ctx, "amplitude");
    // The phase step per glyph falls as the wavelength grows, so a longer
    // wavelength gives longer waves; 0.25 ÷ 0.5 keeps the default step of 0.5.
    const double step = 0.25 / num::max(number(ctx, "wavelength"), 0.01);
    const double phase = 2 * kPi * number(ctx, "waveSpeed") * beats(ctx);
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs);
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        out[i] = {.dy = amplitude * std::sin(step * static_cast<double>(pieces.lead[i]) + phase),
                  .opacity = num::min(opacity, 1.0)};
}

void draw_soft_wave(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double opacity = spring_entrance(ctx, 24, 90, 36, 0.82);
    if (!(opacity > 0)) return;
    const auto line = kit::sized_moving_line(ctx, kCalmLook, soft_wave_poses);
    std::vector<kit::GlyphPose> poses;
    soft_wave_poses(ctx, line.block, line.glyphs, poses);
    const scene::Color colour = text_at(ctx, opacity);
    for (std::size_t i = 0; i < line.glyphs.size() && i < poses.size(); ++i)
        kit::draw_glyph_pivot(scene, line.block, line.glyphs[i], colour, 0, poses[i].dy, 1, 1, 0, 0, 0);
}

void draw_glow_cradle(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double o = spring_entrance(ctx, 24, 90, 36, 0.82);
    if (!(o > 0)) return;
    const auto line = kit::sized_line(ctx, kCalmLook);
    const double swell = 0.6 + 0.4 * (0.5 + 0.5 * std::sin(2 * kPi * number(ctx, "glowSpeed") * beats(ctx)));
    const double q = num::clamp(o * swell * number(ctx, "glowAlpha"), 0.0, 1.0);
    if (q > 0) {
        const double size = number(ctx, "glowSize");
        const double s = line.size;
        const double cx = line.block.x + line.block.width / 2, cy = line.block.y + line.block.height / 2;
        const double hw = 0.7 * num::max(line.block.width / 2, s) * size;
        const double hh = 0.75 * s * size;
        scene.draw_blurred_rounded_rect(scene::Affine::identity(), {cx - hw, cy - hh, cx + hw, cy + hh},
                                        kit::at_opacity(kit::config_color(ctx.config, "accentColor"), q), hh,
                                        num::max(0.45 * s, 1.0));
    }
    kit::draw_block_moved(scene, line.block, text_at(ctx, o));
}

void draw_dissolve_grains(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double f = ctx.frame_in_line, life = ctx.line_frames;
    const double in = num::min(f / fade_frames(ctx, "fadeInBeats"), 1.0);
    if (!(in > 0)) return;
    const auto line = kit::sized_line(ctx, kCalmLook);
    const double es = num::clamp(number(ctx, "exitStart"), 0.0, 0.99);
    const double n = num::max(static_cast<double>(line.glyphs.size()), 1.0);
    const double spread = number(ctx, "spread");
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    // A letter dissolves with its marks, a joined word whole (moving_pieces.h).
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, line.glyphs);
    for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
        const double index = static_cast<double>(pieces.lead[i]);
        const double start = num::clamp(es + spread * (0.5 * index / n + 0.5 * kit::hash01(2.3 * index + 5)), 0.0, 0.999);
        const double s = start * life;
        const double e = num::min(0.6 * (1 - es) + start + 0.04, 1.0) * life;
        const double u = f < s ? 0 : f > e ? 1 : std::fabs(e - s) < 2.220446049250313e-16 ? 0 : (f - s) / (e - s);
        const double alpha = num::clamp(in * (1 - u), 0.0, 1.0);
        if (!(alpha > 0)) continue;
        kit::draw_glyph_pivot(scene, line.block, line.glyphs[i], kit::at_opacity(text, alpha), 0, 0, 1, 1, 0, 0, 0);
    }
}

// Twilight Track: where the line stands in its life, 0..1.
double twilight_progress(const LineCtx& ctx) {
    const double life = num::max(static_cast<double>(ctx.line_frames), 1.0);
    const double f = ctx.frame_in_line;
    return f > life ? 1 : f / life;
}

double twilight_opacity(const LineCtx& ctx) {
    const double p = twilight_progress(ctx);
    // A higher hold keeps the line at full opacity for longer, as its label
    // says: the hold spans 1 − 0.9 h of the line, so h falls as it rises.
    const double h = num::clamp(1 - number(ctx, "peakHold"), 0.05, 0.95);
    const double in = p > h / 2 ? 1 : p / (h / 2);
    const double g0 = 1 - 0.4 * h;
    const double out = p < g0 ? 1 : p > 1 ? 0 : 1 - (p - g0) / (1 - g0);
    return num::clamp(in * out, 0.0, 1.0);
}

// The spacing now and the widest it reaches, in ems.
double twilight_track(const LineCtx& ctx) {
    const double start = number(ctx, "startTrack"), end = number(ctx, "endTrack");
    return start + twilight_progress(ctx) * (end - start);
}
double twilight_widest(const LineCtx& ctx) { return num::max(number(ctx, "startTrack"), number(ctx, "endTrack")); }

constexpr Tracking kTwilightTracking{twilight_track, twilight_widest, twilight_opacity, 1.2f};

void draw_twilight_track(scene::Scene& scene, const LineCtx& ctx) { draw_tracked<kTwilightTracking>(scene, ctx); }

// Every letter turns about the block's horizontal centre, half a size below
// its baseline, and the line drifts sideways: the rows keep room for the
// letters the turn carries furthest, at the ends of the widest rows.
void candle_sway_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double opacity = spring_entrance(ctx, 26, 80, 40, 0.82);
    if (!(opacity > 0)) return;
    const double speed = number(ctx, "swaySpeed");
    const double b = beats(ctx);
    const double r = std::sin(2 * kPi * speed * b) * number(ctx, "swayDeg") * 0.017453292519943295;
    const double dx = number(ctx, "driftPx") * std::sin(2 * kPi * 0.73 * speed * b + 0.4);
    const double mid = block.x + block.width / 2;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto& g = glyphs[i];
        const double px = mid - (block.x + g.x + g.advance / 2);
        out[i] = {.dx = dx, .angle = r, .pivot_dx = px, .pivot_dy = 0.5 * block.size, .opacity = opacity};
    }
}

void draw_candle_sway(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double opacity = spring_entrance(ctx, 26, 80, 40, 0.82);
    if (!(opacity > 0)) return;
    const auto line = kit::sized_moving_line(ctx, kCalmLook, candle_sway_poses);
    std::vector<kit::GlyphPose> poses;
    candle_sway_poses(ctx, line.block, line.glyphs, poses);
    const scene::Color colour = text_at(ctx, opacity);
    for (std::size_t i = 0; i < line.glyphs.size() && i < poses.size(); ++i) {
        const auto& p = poses[i];
        kit::draw_glyph_pivot(scene, line.block, line.glyphs[i], colour, p.dx, p.dy, p.sx, p.sy, p.angle, p.pivot_dx,
                              p.pivot_dy);
    }
}

void draw_still_point(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double s0 = num::clamp(number(ctx, "startOpacity"), 0.0, 1.0);
    const double sharpen = fade_frames(ctx, "sharpenBeats");
    const double f = ctx.frame_in_line;
    const double in = f <= sharpen ? s0 + (1 - s0) * f / sharpen : 1;
    const double opacity = num::clamp(in * fade_out(ctx, fade_frames(ctx, "fadeOutBeats")), 0.0, 1.0);
    if (!(opacity > 0)) return;
    draw_whole(scene, ctx, opacity);
}

namespace {

constexpr TemplateMember kMembers[] = {
    {kRows[0], kLongFadeFields, draw_long_fade},
    {kRows[1], kBreathFields, draw_breath_scale},
    {kRows[2], kMistFields, draw_mist_assemble},
    {kRows[3], kFloatFields, draw_float_up},
    {kRows[4], kWaveFields, draw_soft_wave},
    {kRows[5], kGlowFields, draw_glow_cradle},
    {kRows[6], kDissolveFields, draw_dissolve_grains},
    {kRows[7], kTwilightFields, draw_twilight_track},
    {kRows[8], kSwayFields, draw_candle_sway},
    {kRows[9], kStillFields, draw_still_point},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_calm
