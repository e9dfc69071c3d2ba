#include "component/templates/pack_kinetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_kinetic {

namespace {

using scene::Affine;
constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kWaveTags[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music"};
constexpr std::string_view kPendulumTags[] = {"mood:dreamy", "mood:mysterious", "energy:mid", "format:music"};
constexpr std::string_view kPopTags[] = {"mood:playful", "mood:uplifting", "energy:high", "format:music",
                                         "topic:party"};
constexpr std::string_view kJellyTags[] = {"mood:playful", "mood:warm", "energy:mid", "format:music"};
constexpr std::string_view kOrbitTags[] = {"mood:euphoric", "mood:dreamy", "energy:high", "format:music",
                                           "topic:space"};
constexpr std::string_view kRiseTags[] = {"mood:elegant", "mood:calm", "energy:low", "format:music",
                                          "format:podcast"};
constexpr std::string_view kHeartTags[] = {"mood:romantic", "mood:warm", "energy:mid", "format:music",
                                           "topic:love"};
constexpr std::string_view kShiverTags[] = {"mood:gritty", "mood:aggressive", "energy:high", "format:music",
                                            "topic:street"};
constexpr std::string_view kCascadeTags[] = {"mood:epic", "mood:playful", "energy:high", "format:music"};
constexpr std::string_view kSpinTags[] = {"mood:euphoric", "mood:playful", "energy:high", "format:music"};

constexpr std::array<MetaRow, 10> kRows{{
    {"k-wave-letters", "Wave Letters",
     "A sine wave rolls through the line letter by letter; the wave's height swells on every beat. Buoyant and "
     "playful.",
     "Kinetic", "#22d3ee", kWaveTags, "wave"},
    {"k-pendulum", "Pendulum",
     "Each letter hangs by an invisible thread and swings left-right on the beat, settling after it lands. "
     "Hypnotic for mid-tempo songs.",
     "Kinetic", "#f472b6", kPendulumTags, "swing"},
    {"k-typo-pop", "Typo Pop",
     "Letters snap into place with a springy overshoot, then breathe on the beat. Crisp and modern — great for "
     "pop and hip-hop.",
     "Kinetic", "#fbbf24", kPopTags, "POP"},
    {"k-jelly-wobble", "Jelly Wobble",
     "The whole word lands and jiggles like jelly, squashing wide then tall on every beat. Cartoonish fun for "
     "upbeat tracks.",
     "Kinetic", "#34d399", kJellyTags, "jelly"},
    {"k-orbit-in", "Orbit In",
     "Letters spiral in from random orbits, spinning as they arrive, then hold with a gentle beat tilt. Cosmic "
     "and energetic.",
     "Kinetic", "#a78bfa", kOrbitTags, "orbit"},
    {"k-stagger-rise", "Stagger Rise",
     "Letters rise and fade in one after another, then drift in a slow beat float. Understated and elegant for "
     "verses.",
     "Kinetic", "#60a5fa", kRiseTags, "rise"},
    {"k-heartbeat", "Heartbeat",
     "The line pulses with a lub-dub double thump locked to the tempo, accent color flashing on the downbeat. "
     "Visceral and emotional.",
     "Kinetic", "#ef4444", kHeartTags, "pulse"},
    {"k-shiver", "Shiver",
     "Every letter trembles, the jitter spiking on each beat then calming between. Tense and gritty — suits trap "
     "and drill.",
     "Kinetic", "#f59e0b", kShiverTags, "shiver"},
    {"k-cascade-drop", "Cascade Drop",
     "Letters drop in from off-screen top, one after another, bouncing as they land. Weighty and rhythmic.",
     "Kinetic", "#10b981", kCascadeTags, "drop"},
    {"k-spin-in", "Spin In",
     "Letters whirl in with a full rotation and a scale-up, then rock side to side on the beat. Dynamic and "
     "showy.",
     "Kinetic", "#ec4899", kSpinTags, "spin"},
}};

constexpr FieldRow kWaveOwn[] = {
    slider_row("amplitude", "Wave height", "Motion", 26, 0, 80, 1),
    slider_row("wavelength", "Wavelength", "Motion", 1.4, 0.3, 4, 0.1),
    slider_row("beatSwell", "Beat swell", "Motion", 0.6, 0, 1.5, 0.05),
    slider_row("stagger", "Reveal stagger", "Motion", 1.4, 0, 4, 0.1),
};
constexpr FieldRow kPendulumOwn[] = {
    slider_row("swing", "Swing angle", "Motion", 16, 0, 45, 1),
    slider_row("decay", "Settle", "Motion", 0.4, 0, 1, 0.05),
    slider_row("stagger", "Reveal stagger", "Motion", 1, 0, 4, 0.1),
};
constexpr FieldRow kPopOwn[] = {
    slider_row("overshoot", "Overshoot", "Motion", 1, 0, 1, 0.05),
    slider_row("breathe", "Beat breathe", "Motion", 0.08, 0, 0.3, 0.01),
    slider_row("stagger", "Reveal stagger", "Motion", 1.6, 0, 5, 0.1),
};
constexpr FieldRow kJellyOwn[] = {
    slider_row("squash", "Squash", "Motion", 0.18, 0, 0.5, 0.01),
    slider_row("wobbleDecay", "Wobble decay", "Motion", 4, 1, 10, 0.5),
};
constexpr FieldRow kOrbitOwn[] = {
    slider_row("radius", "Orbit radius", "Motion", 220, 0, 600, 10),
    slider_row("spin", "Entry spin", "Motion", 2, 0, 6, 0.25),
    slider_row("stagger", "Reveal stagger", "Motion", 1.2, 0, 4, 0.1),
};
constexpr FieldRow kRiseOwn[] = {
    slider_row("rise", "Rise distance", "Motion", 50, 0, 160, 5),
    slider_row("float", "Idle float", "Motion", 6, 0, 30, 1),
    slider_row("stagger", "Reveal stagger", "Motion", 2, 0, 6, 0.1),
};
constexpr FieldRow kHeartOwn[] = {
    slider_row("thump", "Thump strength", "Motion", 0.14, 0, 0.4, 0.01),
    slider_row("flash", "Accent flash", "Style", 0.5, 0, 1, 0.05),
};
constexpr FieldRow kShiverOwn[] = {
    slider_row("jitter", "Jitter px", "Motion", 6, 0, 24, 1),
    slider_row("beatBoost", "Beat boost", "Motion", 2, 1, 5, 0.25),
};
constexpr FieldRow kCascadeOwn[] = {
    slider_row("dropHeight", "Drop height", "Motion", 320, 50, 800, 10),
    slider_row("bounce", "Bounce", "Motion", 8, 3, 16, 0.5),
    slider_row("stagger", "Reveal stagger", "Motion", 1.8, 0, 5, 0.1),
};
constexpr FieldRow kSpinOwn[] = {
    slider_row("turns", "Entry turns", "Motion", 1, 0, 4, 0.25),
    slider_row("tilt", "Beat tilt", "Motion", 8, 0, 30, 1),
    slider_row("stagger", "Reveal stagger", "Motion", 1.5, 0, 5, 0.1),
};

// Each member's settings: the base settings (font, upper case, accent), then its own sliders.
constexpr auto kWaveFields = kit::pack_fields("anton", true, "#22d3ee", kWaveOwn);
constexpr auto kPendulumFields = kit::pack_fields("oswald", true, "#f472b6", kPendulumOwn);
constexpr auto kPopFields = kit::pack_fields("archivo", true, "#fbbf24", kPopOwn);
constexpr auto kJellyFields = kit::pack_fields("anton", true, "#34d399", kJellyOwn);
constexpr auto kOrbitFields = kit::pack_fields("teko", true, "#a78bfa", kOrbitOwn);
constexpr auto kRiseFields = kit::pack_fields("poppins", false, "#60a5fa", kRiseOwn);
constexpr auto kHeartFields = kit::pack_fields("archivo", true, "#ef4444", kHeartOwn);
constexpr auto kShiverFields = kit::pack_fields("anton", true, "#f59e0b", kShiverOwn);
constexpr auto kCascadeFields = kit::pack_fields("teko", true, "#10b981", kCascadeOwn);
constexpr auto kSpinFields = kit::pack_fields("archivo", true, "#ec4899", kSpinOwn);

// ---- Shared steps -----------------------------------------------------------------

constexpr kit::LineLook kUsualLook{1.05f, 0.02f};
constexpr double kUsualExit = 0.82;

// What the members' motions read of the frame.
struct Beat {
    double size = 0;   // text_size
    double exit = 0;   // exit_fade
    double phi = 0;    // beat_phase
    double fpb = 1;    // frames per beat, at least 1
    double u = 0;      // fraction of the current beat
    double frame = 0;  // frame_in_line
    double ratio = 1;  // the size the line is set at over `size`: motion in pixels follows it
};

Beat beat_of(const LineCtx& ctx, const kit::LineBlock& block, double exit_fraction) {
    Beat b;
    b.size = kit::text_size(kit::config_number(ctx.config, "fontScale"), ctx.line.kind,
                            kit::aspect_class(ctx.width, ctx.height));
    b.exit = kit::exit_fade(ctx, exit_fraction);
    b.phi = kit::beat_phase(ctx);
    b.fpb = num::max(ctx.frames_per_beat, 1.0f);
    b.frame = ctx.frame_in_line;
    b.u = kit::beat_fraction(ctx);
    b.ratio = kit::set_ratio(block.size, b.size);
    return b;
}

// What the members compute before drawing their glyphs.
struct Line : kit::GlyphLine, Beat {};

// The family pattern up to the glyphs: nothing on a canvas without area, the
// kit's label (and nothing else) for a section line.
std::optional<Line> prepare(scene::Scene& scene, const LineCtx& ctx, kit::LineLook look, double exit_fraction) {
    auto opened = kit::open_line(scene, ctx, look);
    if (!opened) return std::nullopt;
    const Beat beat = beat_of(ctx, opened->block, exit_fraction);
    return Line{std::move(*opened), beat};
}

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

// 0 below `lo`, 1 above `hi`, linear between.
double ramp(double g, double lo, double hi) { return g < lo ? 0 : g > hi ? 1 : (g - lo) / (hi - lo); }

// A staggered member's glyph spring and how it maps to the glyph's reveal.
struct GlyphSpring {
    anim::SpringConfig spring;
    double frames;              // stretched duration
    double reveal_lo, reveal_hi;  // ramp of the reveal
};

// Every glyph that shows in the pose `pose(i, g)` gives it on its spring g,
// glyph i `stagger` × i frames behind glyph 0 (× steps[i] where `steps` are
// given), the stagger fitted to the line; `out` holds a pose for each glyph.
template <class Pose>
void staggered_poses(const LineCtx& ctx, const Beat& b, std::span<const text::PlacedGlyph> glyphs,
                     const GlyphSpring& gs, std::vector<kit::GlyphPose>& out, Pose&& pose,
                     std::span<const double> steps = {}) {
    out.assign(glyphs.size(), {});
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, gs.frames);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double start = i < steps.size() ? stagger.step() * steps[i] : stagger.start(i);
        const double g = anim::spring(gs.spring, b.frame - start, ctx.fps, gs.frames);
        const double opacity = num::clamp((1 - b.exit) * ramp(g, gs.reveal_lo, gs.reveal_hi), 0.0, 1.0);
        if (!(opacity > 0)) continue;
        out[i] = pose(i, g);
        out[i].opacity = opacity;
    }
}

// `staggered_poses` moving the line in pieces (stacked_pieces.h): a letter
// with its marks and whatever lies on it, or a joined word whole. Each piece
// comes in on its lead glyph's spring, in the pose `pose(lead, g)` gives
// about the piece's pivot.
template <class Pose>
void piece_poses(const LineCtx& ctx, const Beat& b, std::span<const text::PlacedGlyph> glyphs,
                 const kit::MovingPieces& pieces, const GlyphSpring& gs, std::vector<kit::GlyphPose>& out,
                 Pose&& pose) {
    const kit::ReadingOrder order(glyphs);
    std::vector<double> steps(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) steps[i] = static_cast<double>(order[pieces.lead[i]]);
    staggered_poses(ctx, b, glyphs, gs, out, [&](std::size_t i, double g) {
        kit::GlyphPose p = pose(pieces.lead[i], g);
        p.pivot_dx += pieces.pivot[i].x;
        p.pivot_dy += pieces.pivot[i].y;
        return p;
    }, steps);
}

template <class Pose>
void piece_poses(const LineCtx& ctx, const Beat& b, std::span<const text::PlacedGlyph> glyphs, const GlyphSpring& gs,
                 std::vector<kit::GlyphPose>& out, Pose&& pose) {
    piece_poses(ctx, b, glyphs, kit::find_pieces(ctx.line.text, glyphs, kit::PieceSet::Stacked), gs, out, std::forward<Pose>(pose));
}

// The whole-line members' opacity: the usual entrance under the exit; <= 0
// draws nothing.
double whole_line_opacity(const LineCtx& ctx) { return kit::entrance(ctx) * (1 - kit::exit_fade(ctx, kUsualExit)); }

}  // namespace

// ---- Members ---------------------------------------------------------------------------

constexpr GlyphSpring kWaveSpring{{1, 14, 200, false}, 12, 0, 0.6};
constexpr double kWaveRise = 60;  // pixels a letter rises into place

void wave_letters_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block, kUsualExit);
    const double height = b.ratio * number(ctx, "amplitude") * (1 + 0.5 * number(ctx, "beatSwell") * std::sin(b.phi));
    const double wavelength = number(ctx, "wavelength");
    // A piece (a letter and its marks, or a joined word) rides the crest of its lead glyph.
    piece_poses(ctx, b, glyphs, kWaveSpring, out, [&](std::size_t lead, double g) {
        const double settled = num::clamp(g, 0.0, 1.0);
        const double rise = kWaveRise * (1 - settled);
        const double scale = 0.6 + 0.4 * settled;
        const double wave = g * height * std::sin(b.phi + wavelength * static_cast<double>(lead));
        return kit::GlyphPose{.dy = rise + wave, .sx = scale, .sy = scale};
    });
    kit::keep_gaps_drawn(glyphs, out, kit::kGapsInkKept);
}

void draw_wave_letters(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, kUsualLook, wave_letters_poses);
}

constexpr GlyphSpring kPendulumSpring{{1, 12, 160, false}, 14, 0, 0.5};
constexpr double kThread = 1.2;  // ems from the baseline up to the thread's end

// Each glyph's step in the pendulums' entrance and swing: one more for each
// letter, but the first letter of a word comes in and swings in step with
// the last of the word before, so that the two never swing towards each
// other and a gap between words keeps its width. Letters and words come in
// reading order: a right-to-left line from its right.
std::vector<double> swing_steps(std::span<const text::PlacedGlyph> glyphs) {
    std::vector<double> steps(glyphs.size());
    const kit::ReadingOrder order(glyphs);
    double step = 0;
    bool first_word = true;
    for (const kit::GlyphSpan& word : kit::words_in_reading_order(glyphs)) {
        if (!first_word) step -= 1;  // in step with the word before
        first_word = false;
        std::vector<std::size_t> read;
        for (std::size_t i = word.first; i <= word.last && i < glyphs.size(); ++i) read.push_back(i);
        std::stable_sort(read.begin(), read.end(), [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
        for (const std::size_t i : read) {
            steps[i] = step;
            if (!glyphs[i].space) step += 1;
        }
    }
    return steps;
}

void pendulum_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block, kUsualExit);
    const double swing = number(ctx, "swing") * kPi / 180;
    // The swing shrinks over two beats, then starts again.
    const double settle = 1 - number(ctx, "decay") * std::fmod(b.frame, 2 * b.fpb) / (2 * b.fpb);
    const double hang = -kThread * b.size * b.ratio;  // the thread's end, above the baseline
    // A piece (a letter with its marks, a joined word whole) swings as one,
    // on its lead glyph's step, from a thread above its middle.
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs, kit::PieceSet::Stacked);
    const std::vector<double> own = swing_steps(glyphs);
    std::vector<double> steps(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) steps[i] = own[pieces.lead[i]];
    staggered_poses(ctx, b, glyphs, kPendulumSpring, out, [&](std::size_t i, double g) {
        return kit::GlyphPose{.angle = settle * g * swing * std::sin(b.phi + 0.4 * steps[i]),
                              .pivot_dx = pieces.pivot[i].x,
                              .pivot_dy = hang + pieces.pivot[i].y};
    }, steps);
    // A letter turned far carries its corners into the gaps between words,
    // and the swing never rests, as the letters swing in and out too.
    kit::keep_gaps_drawn(glyphs, out, kit::kGapsRestless);
}

void draw_pendulum(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, kUsualLook, pendulum_poses);
}

constexpr GlyphSpring kPopSpring{{1, 7, 180, false}, 14, 0, 0.4};

// Where each piece of a line pops from, and how far it may grow: a word's
// first piece grows from its ink's left edge where a word stands before it
// on its row, its last from its ink's right edge where one stands after it,
// so that a pop swells into its own word and never into the gap between two
// words; a word of one piece (a lone letter, a joined word) swells about its
// middle, by no more than kPopIntoGap of the gaps beside it. Below its full
// size a piece after its word's first grows from its edge by the piece read
// before it, so that a letter popping in from nothing stands by its word's
// letters shown, not at the far side of its place with a hole before it.
struct PopFrom {
    std::vector<double> pivot_dx;    // by lead: from the piece's pivot to where it grows from
    std::vector<double> growing_dx;  // the same below its full size
    std::vector<double> widest;      // by lead: the largest scale it takes
};
constexpr double kPopIntoGap = 0.15;

PopFrom pop_from(std::span<const text::PlacedGlyph> glyphs, const kit::MovingPieces& pieces) {
    const std::size_t n = glyphs.size();
    PopFrom out{std::vector<double>(n, 0), std::vector<double>(n, 0),
                std::vector<double>(n, std::numeric_limits<double>::infinity())};
    struct Ink {
        double x0, x1;
    };
    // Each piece's ink across, by its lead, and each word's pieces in screen order.
    std::vector<std::optional<Ink>> piece_ink(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto ink = kit::glyph_ink(kit::LineBlock{}, glyphs[i]);
        if (!ink) continue;
        auto& p = piece_ink[pieces.lead[i]];
        p = p ? Ink{num::min(p->x0, ink->x0), num::max(p->x1, ink->x1)} : Ink{ink->x0, ink->x1};
    }
    struct Word {
        std::vector<std::size_t> leads;
        double x0 = 0, x1 = 0;
        std::size_t row = 0;
    };
    std::vector<Word> words;
    for (const kit::GlyphSpan& span : kit::word_spans(glyphs)) {
        Word w{{}, 0, 0, glyphs[span.first].row};
        for (std::size_t i = span.first; i <= span.last && i < n; ++i) {
            const std::size_t lead = pieces.lead[i];
            if (!piece_ink[lead] || std::find(w.leads.begin(), w.leads.end(), lead) != w.leads.end()) continue;
            w.x0 = w.leads.empty() ? piece_ink[lead]->x0 : num::min(w.x0, piece_ink[lead]->x0);
            w.x1 = w.leads.empty() ? piece_ink[lead]->x1 : num::max(w.x1, piece_ink[lead]->x1);
            w.leads.push_back(lead);
        }
        if (!w.leads.empty()) words.push_back(std::move(w));
    }
    const auto pivot_x = [&](std::size_t lead) {
        return pieces.pivot[lead].x + glyphs[lead].x + glyphs[lead].advance / 2;
    };
    const kit::ReadingOrder order(glyphs);
    for (std::size_t k = 0; k < words.size(); ++k) {
        const Word& w = words[k];
        const bool before = k > 0 && words[k - 1].row == w.row;
        const bool after = k + 1 < words.size() && words[k + 1].row == w.row;
        if (w.leads.size() > 1) {
            const std::size_t first = w.leads.front(), last = w.leads.back();
            if (before) out.pivot_dx[first] = piece_ink[first]->x0 - pivot_x(first);
            if (after) out.pivot_dx[last] = piece_ink[last]->x1 - pivot_x(last);
            std::vector<std::size_t> read = w.leads;
            std::sort(read.begin(), read.end(), [&](std::size_t a, std::size_t b) { return order[a] < order[b]; });
            out.growing_dx[read.front()] = out.pivot_dx[read.front()];
            for (std::size_t r = 1; r < read.size(); ++r) {
                const Ink &at = *piece_ink[read[r]], &prev = *piece_ink[read[r - 1]];
                const bool prev_left = prev.x0 + prev.x1 < at.x0 + at.x1;
                out.growing_dx[read[r]] = (prev_left ? at.x0 : at.x1) - pivot_x(read[r]);
            }
            continue;
        }
        // One piece: it grows both ways about its middle.
        const std::size_t lead = w.leads.front();
        double gap = std::numeric_limits<double>::infinity();
        if (before) gap = num::min(gap, w.x0 - words[k - 1].x1);
        if (after) gap = num::min(gap, words[k + 1].x0 - w.x1);
        const double half = (w.x1 - w.x0) / 2;
        if (std::isfinite(gap) && half > 0) out.widest[lead] = 1 + kPopIntoGap * num::max(gap, 0.0) / half;
    }
    return out;
}

void typo_pop_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block, kUsualExit);
    const double overshoot = number(ctx, "overshoot");
    const double breathe = 1 + number(ctx, "breathe") * (1 - b.u) * (1 - b.u);
    // A piece (a letter with its marks, a joined word whole) pops as one, out
    // of the gaps between words.
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs, kit::PieceSet::Stacked);
    const PopFrom from = pop_from(glyphs, pieces);
    piece_poses(ctx, b, glyphs, pieces, kPopSpring, out, [&](std::size_t lead, double g) {
        const double scale = num::min(num::max(breathe * (1 + overshoot * (g - 1)), 0.01), from.widest[lead]);
        return kit::GlyphPose{.sx = scale, .sy = scale, .pivot_dx = scale < 1 ? from.growing_dx[lead] : from.pivot_dx[lead]};
    });
    kit::keep_gaps(glyphs, out, kit::kGapsHeld);
}

void draw_typo_pop(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, {1.05f, 0.03f}, typo_pop_poses);
}

// The whole line's squash: two wobbles per beat, dying away within it.
kit::BlockPose jelly_squash(const LineCtx& ctx) {
    const double u = kit::beat_fraction(ctx);
    const double w = std::sin(4 * kPi * u) * std::exp(-number(ctx, "wobbleDecay") * u);
    const double squash = number(ctx, "squash");
    return {.sx = 1 + squash * w, .sy = 1 - squash * w, .opacity = whole_line_opacity(ctx)};
}

// Every letter squashed so, about the frame's vertical centre line on its
// own baseline: the line widens about the frame's middle, each letter grows
// tall on its baseline.
void jelly_wobble_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<kit::GlyphPose>& out) {
    const kit::BlockPose squash = jelly_squash(ctx);
    out.assign(glyphs.size(), {});
    if (!(squash.opacity > 0)) return;
    const double centre_x = ctx.width / 2.0;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        out[i] = {.sx = squash.sx,
                  .sy = squash.sy,
                  .pivot_dx = centre_x - (block.x + glyphs[i].x + glyphs[i].advance / 2),
                  .opacity = num::min(squash.opacity, 1.0)};
}

void draw_jelly_wobble(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, kUsualLook, jelly_wobble_poses);
}

// A letter orbits in faint and shows once its spiral has closed to a fifth
// of the orbit and its spin is done: a letter read never spins over its
// neighbours or flies over another row.
constexpr GlyphSpring kOrbitSpring{{1, 16, 150, false}, 16, 0.6, 1.0};
constexpr double kOrbitSpun = 0.8;  // of the spring: the spin is done

void orbit_in_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block, kUsualExit);
    const double radius = number(ctx, "radius");
    const double spin = number(ctx, "spin");
    piece_poses(ctx, b, glyphs, kOrbitSpring, out, [&](std::size_t lead, double g) {
        const double index = static_cast<double>(lead);
        const double theta = std::fmod(index * 2.399963, 2 * kPi);  // golden-angle spread of directions
        const double r = num::max(1 - g, 0.0) * radius;
        const double angle = (1 - ramp(g, 0, kOrbitSpun)) * spin * 2 * kPi + 0.05 * std::sin(b.phi + 0.3 * index);
        const double scale = g < 0 ? 0.3 : g > 1 ? 1 : 0.3 + 0.7 * g;
        return kit::GlyphPose{.dx = r * std::cos(theta), .dy = r * std::sin(theta), .sx = scale, .sy = scale,
                              .angle = angle};
    });
    kit::faint_in_flight(out, block.size);
    // A letter still faint, closing on its place, opens no hole in its word
    // wider than the gap beside it.
    kit::keep_gaps_drawn(glyphs, out, kit::kGapsHeld);
}

void draw_orbit_in(scene::Scene& scene, const LineCtx& ctx) { kit::draw_kept_beneath(scene, ctx, kUsualLook, orbit_in_poses); }

constexpr GlyphSpring kRiseSpring{{1, 18, 130, false}, 18, 0, 0.8};
constexpr double kRiseExit = 0.84;

void stagger_rise_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block, kRiseExit);
    const double rise = number(ctx, "rise");
    const double drift = b.ratio * number(ctx, "float");
    // A piece (a letter with its marks, a joined word whole) rises and floats as one.
    piece_poses(ctx, b, glyphs, kRiseSpring, out, [&](std::size_t lead, double g) {
        const double offset = rise * (1 - num::clamp(g, 0.0, 1.0));
        const double float_y = g * drift * std::sin(b.phi / 2 + 0.5 * static_cast<double>(lead));
        return kit::GlyphPose{.dy = offset + float_y};
    });
}

void draw_stagger_rise(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, {1.1f, 0.01f}, stagger_rise_poses);
}

// Lub on the beat, dub kDubAfter of a beat later at kDubShare of its strength.
constexpr double kDubAfter = 0.28, kDubShare = 0.6;

// The two thumps of the beat at the fraction u of it.
std::pair<double, double> thumps(double u) {
    double second = std::fmod(u - kDubAfter, 1.0);
    if (second < 0) second += 1;
    return {std::pow(1 - u, 6), std::pow(1 - second, 6)};
}

// The whole line's pulse.
kit::BlockPose heartbeat_pulse(const LineCtx& ctx) {
    const auto [p1, p2] = thumps(kit::beat_fraction(ctx));
    const double scale = 1 + number(ctx, "thump") * (p1 + kDubShare * p2);
    return {.sx = scale, .sy = scale, .opacity = whole_line_opacity(ctx)};
}

void draw_heartbeat(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, {kUsualLook.line_height, kUsualLook.letter_spacing,
                                        kit::block_reach(ctx, heartbeat_pulse, kit::line_text_size(ctx))},
                           kUsualExit);
    if (!l) return;
    const kit::BlockPose pulse = heartbeat_pulse(ctx);
    if (!(pulse.opacity > 0)) return;
    const auto [p1, p2] = thumps(l->u);
    const double scale = kit::fit_beat_scale(l->block, pulse.sx, ctx.width, ctx.height);
    const double m = num::clamp((p1 + p2) * number(ctx, "flash"), 0.0, 1.0);
    const scene::Color c =
        kit::at_opacity(kit::mix_rgb(kit::config_rgb(ctx.config, "textColor"),
                                     kit::config_rgb(ctx.config, "accentColor"), m),
                        num::min(pulse.opacity, 1.0));
    const scene::Point centre{ctx.width / 2.0, ctx.height / 2.0};
    for (const auto& glyph : l->glyphs) kit::draw_glyph_about(scene, l->block, glyph, c, centre, scale, scale);
}

constexpr double kShiverTurn = 0.04;  // radians of turn at the jitter's own amplitude

void shiver_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const Beat b = beat_of(ctx, block, kUsualExit);
    const double opacity = kit::entrance(ctx) * (1 - b.exit);
    if (!(opacity > 0)) return;
    const double jitter = number(ctx, "jitter");
    const double amp = b.ratio * jitter * (1 + kit::beat_envelope(ctx, 3) * (number(ctx, "beatBoost") - 1));
    const double turn = kShiverTurn * amp / num::max(b.ratio * jitter, 1.0);
    const double f = b.frame;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double index = static_cast<double>(i);
        out[i] = {.dx = amp * std::sin(2.3 * f + 12.9 * index),
                  .dy = amp * std::cos(3.1 * f + 7.7 * index),
                  .angle = turn * std::sin(1.7 * f + index),
                  .opacity = num::min(opacity, 1.0)};
    }
    // A mark trembles with its letter, and so does a glyph set on another;
    // a joined word trembles whole. The tremble never runs two words
    // together, as the line fades out too.
    kit::pose_in_pieces(ctx.line.text, glyphs, out, kit::PieceSet::Stacked);
    kit::keep_gaps_drawn(glyphs, out, kit::kGapsRestless);
}

void draw_shiver(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_line(scene, ctx, kUsualLook, shiver_poses);
}

// A letter falls from `dropHeight` above its place, seen faintly on its way
// (kit::seen_in_flight) and beneath the letters read; once it has landed it bounces back up off its place,
// never through it, by at most kCascadeBounce: the bounce keeps to its own
// row's band.
constexpr double kCascadeBounce = 0.5;  // ems of the size the line is set at, at the spring's full overshoot of 1
constexpr double kCascadeFrames = 20;   // the spring, stretched

anim::SpringConfig cascade_spring(const LineCtx& ctx) { return {1, number(ctx, "bounce"), 200, false}; }

void cascade_drop_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block, 0.84);
    const double drop = std::fabs(number(ctx, "dropHeight"));
    const double em = block.size;
    const double landing = kit::first_landing(cascade_spring(ctx), ctx.fps, kCascadeFrames);
    // A mark typed after a space falls with the letter it lies on.
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs, kit::PieceSet::Stacked);
    const anim::SpringConfig spring = cascade_spring(ctx);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, kCascadeFrames);
    out.assign(glyphs.size(), {});
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double local = b.frame - stagger.start(pieces.lead[i]);
        if (!(local > 0)) continue;  // seen once its fall begins
        const double g = anim::spring(spring, local, ctx.fps, kCascadeFrames);
        // y grows downward: above its place while falling, then bouncing up.
        // The landing is read on whole frames, and a letter's stagger sets it
        // between them: one already past its place bounces, not drawn through
        // it (by the overshoot times the drop height).
        const bool falling = local < landing && g < 1;
        const double dy = falling ? -(1 - g) * drop : -std::fabs(1 - g) * kCascadeBounce * em;
        const double opacity = num::clamp((1 - b.exit) * ramp(g, -0.2, 0.2), 0.0, 1.0);
        if (!(opacity > 0)) continue;
        out[i] = {.dy = dy, .opacity = opacity};
        out[i].opacity = num::min(opacity, kit::seen_in_flight(kit::off_place(out[i], em), kit::kNearPlace));
    }
}

void draw_cascade_drop(scene::Scene& scene, const LineCtx& ctx) {
    kit::draw_kept_beneath(scene, ctx, kUsualLook, cascade_drop_poses);
}

// A letter whirls in faint and shows once its turn is done: a letter read
// never turns over its neighbours.
constexpr GlyphSpring kSpinSpring{{1, 15, 150, false}, 16, 0.4, 1.0};
constexpr double kSpun = 0.7;  // of the spring: the turn is done

void spin_in_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<kit::GlyphPose>& out) {
    const Beat b = beat_of(ctx, block, kUsualExit);
    const double turns = number(ctx, "turns");
    const double tilt = number(ctx, "tilt") * kPi / 180;
    piece_poses(ctx, b, glyphs, kSpinSpring, out, [&](std::size_t lead, double g) {
        const double angle = (1 - ramp(g, 0, kSpun)) * turns * 2 * kPi +
                             g * tilt * std::sin(b.phi + 0.4 * static_cast<double>(lead));
        const double scale = g < 0 ? 0.2 : g > 1 ? 1 : 0.2 + 0.8 * g;
        return kit::GlyphPose{.sx = scale, .sy = scale, .angle = angle};
    });
    // A letter still small and faint opens no hole in its word wider than
    // the gap beside it.
    kit::keep_gaps_drawn(glyphs, out, kit::kGapsRestless);
}

void draw_spin_in(scene::Scene& scene, const LineCtx& ctx) { kit::draw_kept_beneath(scene, ctx, kUsualLook, spin_in_poses); }

namespace {
constexpr TemplateMember kMembers[] = {
    {kRows[0], kWaveFields, draw_wave_letters},
    {kRows[1], kPendulumFields, draw_pendulum},
    {kRows[2], kPopFields, draw_typo_pop},
    {kRows[3], kJellyFields, draw_jelly_wobble},
    {kRows[4], kOrbitFields, draw_orbit_in},
    {kRows[5], kRiseFields, draw_stagger_rise},
    {kRows[6], kHeartFields, draw_heartbeat},
    {kRows[7], kShiverFields, draw_shiver},
    {kRows[8], kCascadeFields, draw_cascade_drop},
    {kRows[9], kSpinFields, draw_spin_in},
};
}

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_kinetic
