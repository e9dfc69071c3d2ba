#include "component/templates/pack_book.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_book {

namespace {

using scene::Affine;
constexpr double kPi = std::numbers::pi;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kInkTags[] = {"mood:melancholy", "mood:nostalgic", "energy:low", "format:podcast",
                                         "format:music", "topic:story"};
constexpr std::string_view kDropCapTags[] = {"mood:elegant", "mood:nostalgic", "energy:low", "format:podcast",
                                             "topic:story"};
constexpr std::string_view kPageTags[] = {"mood:calm", "mood:nostalgic", "energy:low", "format:podcast",
                                          "topic:story"};
constexpr std::string_view kChapterTags[] = {"mood:elegant", "mood:epic", "energy:mid", "format:podcast",
                                             "topic:story"};
constexpr std::string_view kCandleTags[] = {"mood:warm", "mood:dreamy", "energy:low", "format:podcast",
                                            "format:music", "topic:story"};
constexpr std::string_view kFairyTags[] = {"mood:dreamy", "mood:playful", "energy:mid", "format:podcast",
                                           "format:music", "topic:story"};
constexpr std::string_view kWhisperTags[] = {"mood:romantic", "mood:dreamy", "energy:low", "format:podcast",
                                             "format:music", "topic:story"};
constexpr std::string_view kGoldTags[] = {"mood:elegant", "mood:warm", "energy:mid", "format:podcast",
                                          "format:music", "topic:luxury"};
constexpr std::string_view kVellumTags[] = {"mood:warm", "mood:nostalgic", "energy:low", "format:podcast",
                                            "format:music", "topic:story"};
constexpr std::string_view kEndTags[] = {"mood:elegant", "mood:melancholy", "energy:low", "format:podcast",
                                         "topic:story"};

// In registry order.
constexpr std::array<MetaRow, 10> kRows{{
    {"bk-ink-bleed", "Ink Bleed",
     "Each glyph fades in over a soft dark halo that soaks in like ink into paper, then clears. Intimate and "
     "literary — for narration and slow ballads.",
     "Storybook", "#8b5e34", kInkTags, "ink"},
    {"bk-drop-cap", "Drop Cap",
     "The first letter blooms oversized like an illuminated initial and settles to size as the rest of the line "
     "eases in beside it. Classic and bookish.",
     "Storybook", "#9a3412", kDropCapTags, "Once"},
    {"bk-page-turn", "Page Turn",
     "The whole line sweeps in from the side, stretched thin then settling to full width like a page being "
     "turned. Gentle narrative pacing.",
     "Storybook", "#b45309", kPageTags, "page"},
    {"bk-chapter-head", "Chapter Head",
     "The line fades up centered between two small ornament diamonds that spin into place on the beat. Formal and "
     "ceremonial — for titles and openers.",
     "Storybook", "#7c2d12", kChapterTags, "Chapter"},
    {"bk-candleglow", "Candleglow Text",
     "A warm halo glows behind the line and flickers softly like candlelight, never strobing. Cozy and nocturnal "
     "— for bedtime stories.",
     "Storybook", "#f59e0b", kCandleTags, "glow"},
    {"bk-fairy-dust", "Fairy Dust",
     "Tiny soft sparkles wink along the baseline while the line gently fades up beneath them. Whimsical and "
     "magical — for fairy tales.",
     "Storybook", "#c084fc", kFairyTags, "magic"},
    {"bk-whisper-italic", "Whisper Italic",
     "Soft low-contrast letters drift in leaning, each straightening as it settles, like a whispered aside in the "
     "margin. Tender and quiet.",
     "Storybook", "#a8a29e", kWhisperTags, "hush"},
    {"bk-gold-leaf", "Gold Leaf",
     "A band of warm shimmer sweeps across the lettering once every two beats, each glyph brightening to gold as "
     "the front passes. Regal and ornate.",
     "Storybook", "#d4af37", kGoldTags, "gilt"},
    {"bk-vellum-card", "Vellum Card",
     "The line rests on a warm parchment card with softly darkened edges that breathes ever so slightly with the "
     "tempo. Crafted and tactile.",
     "Storybook", "#caa472", kVellumTags, "vellum"},
    {"bk-end-flourish", "The End Flourish",
     "The line fades in plainly, then on exit a flourish underline draws across as the text lifts gracefully "
     "away upward. A perfect closing card.",
     "Storybook", "#92400e", kEndTags, "The End"},
}};

constexpr FieldRow kInkOwn[] = {
    slider_row("bleed", "Bleed size", "Motion", 14, 0, 40, 1),
    slider_row("bleedDark", "Bleed darkness", "Style", 0.55, 0, 1, 0.05),
    slider_row("stagger", "Reveal stagger", "Motion", 2.4, 0, 6, 0.1),
};
constexpr FieldRow kDropCapOwn[] = {
    slider_row("capScale", "Cap scale", "Style", 1.8, 1, 3, 0.1),
    slider_row("settle", "Cap settle", "Motion", 22, 8, 40, 1),
    slider_row("stagger", "Line stagger", "Motion", 1.6, 0, 5, 0.1),
};
constexpr FieldRow kPageOwn[] = {
    slider_row("sweep", "Sweep distance", "Motion", 240, 0, 700, 10),
    slider_row("settle", "Settle frames", "Motion", 20, 8, 40, 1),
    toggle_row("fromRight", "Turn from right", false, "Motion"),
};
constexpr FieldRow kChapterOwn[] = {
    slider_row("gap", "Ornament gap", "Style", 40, 10, 120, 2),
    slider_row("ornSize", "Ornament size", "Style", 9, 2, 24, 1),
    slider_row("spin", "Spin turns", "Motion", 1, 0, 3, 0.25),
};
constexpr FieldRow kCandleOwn[] = {
    slider_row("glow", "Glow size", "Style", 60, 0, 160, 5),
    slider_row("flicker", "Flicker depth", "Motion", 0.22, 0, 0.6, 0.02),
    slider_row("warmth", "Glow strength", "Style", 0.7, 0, 1.0, 0.05),
};
constexpr FieldRow kFairyOwn[] = {
    slider_row("dots", "Sparkle count", "Style", 18, 4, 40, 1),
    slider_row("dotSize", "Sparkle size", "Style", 3.5, 1, 9, 0.5),
    slider_row("rise", "Text rise", "Motion", 24, 0, 80, 2),
};
constexpr FieldRow kWhisperOwn[] = {
    slider_row("lean", "Lean amount", "Motion", 0.04, 0, 0.2, 0.005),
    slider_row("contrast", "Text strength", "Style", 0.7, 0.2, 1, 0.05),
    slider_row("stagger", "Reveal stagger", "Motion", 2, 0, 6, 0.1),
};
constexpr FieldRow kGoldOwn[] = {
    slider_row("bandWidth", "Shimmer width", "Motion", 0.28, 0.05, 0.8, 0.02),
    slider_row("shimmer", "Shimmer strength", "Style", 0.9, 0, 1, 0.05),
};
constexpr FieldRow kVellumOwn[] = {
    slider_row("pad", "Card padding", "Style", 46, 10, 120, 2),
    slider_row("breathe", "Breathe", "Motion", 0.02, 0, 0.08, 0.005),
    slider_row("edgeDark", "Edge shade", "Style", 0.5, 0, 1, 0.05),
};
constexpr FieldRow kEndOwn[] = {
    slider_row("lift", "Exit lift", "Motion", 60, 0, 200, 5),
    slider_row("ruleWidth", "Flourish weight", "Style", 3, 1, 8, 0.5),
    slider_row("flourishAt", "Flourish start", "Motion", 0.62, 0.3, 0.9, 0.02),
};

constexpr auto kInkFields = kit::pack_fields("montserrat", false, "#8b5e34", kInkOwn);
constexpr auto kDropCapFields = kit::pack_fields("poppins", false, "#9a3412", kDropCapOwn);
constexpr auto kPageFields = kit::pack_fields("montserrat", false, "#b45309", kPageOwn);
constexpr auto kChapterFields = kit::pack_fields("montserrat", true, "#7c2d12", kChapterOwn);
constexpr auto kCandleFields = kit::pack_fields("poppins", false, "#f59e0b", kCandleOwn);
constexpr auto kFairyFields = kit::pack_fields("pacifico", false, "#c084fc", kFairyOwn);
constexpr auto kWhisperFields = kit::pack_fields("pacifico", false, "#a8a29e", kWhisperOwn);
constexpr auto kGoldFields = kit::pack_fields("montserrat", true, "#d4af37", kGoldOwn);
// Dark ink: the family's light text hardly shows on the parchment card.
constexpr auto kVellumFields = [] {
    auto fields = kit::pack_fields("poppins", false, "#caa472", kVellumOwn);
    fields.front() = color_row("textColor", "Text", "#3b2a1a");
    return fields;
}();
constexpr auto kEndFields = kit::pack_fields("pacifico", false, "#92400e", kEndOwn);

// ---- Shared steps -----------------------------------------------------------------

// The pack's line: line height 1.1, letter spacing 0.02 of the size.
constexpr kit::LineLook kBookLook{1.1f, 0.02f};

// Most sparkles a Fairy Dust line draws: the top of its count slider.
constexpr int kMaxSparkles = 40;

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

// Frames per beat, at least 1.
double beat(const LineCtx& ctx) { return num::max(ctx.frames_per_beat, 1.0f); }

double spring_at(const LineCtx& ctx, double frame, double damping, double stiffness, double frames) {
    return anim::spring({1, damping, stiffness, false}, frame, ctx.fps, frames);
}

scene::Color colour_at(const LineCtx& ctx, std::string_view key, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, key), opacity);
}

// The usual entrance under the exit from 82 % of the line; not clamped.
double settled_opacity(const LineCtx& ctx) { return kit::entrance(ctx) * (1 - kit::exit_fade(ctx, 0.82)); }

// A glyph at rest, moved by (dx, 0).
void draw_at_rest(scene::Scene& scene, const kit::LineBlock& block, const text::PlacedGlyph& g,
                  const scene::Color& colour, double dx = 0) {
    kit::draw_glyph(scene, g, colour, Affine::translate(block.x + g.x + dx, block.y + g.y));
}

// The ink's horizontal extent in frame x (white space hanging past a wrapped
// row left out), from the frame's centre like `text_extent`.
kit::GlyphExtent ink_extent(const LineCtx& ctx, const kit::LineBlock& block,
                            std::span<const text::PlacedGlyph> glyphs) {
    return kit::ink_extent(block, glyphs).value_or(kit::GlyphExtent{ctx.width / 2.0, ctx.width / 2.0});
}

// A square of half-side h centred on the origin, filled under `at`.
void fill_square(scene::Scene& scene, const Affine& at, double h, const scene::Color& colour) {
    scene.fill(scene::FillRule::NonZero, at, colour, std::nullopt, scene::Rect{-h, -h, h, h});
}

}  // namespace

// ---- Members ---------------------------------------------------------------------------

namespace {

// The line as the pack's members lay it out with `look`.
kit::LineBlock book_block(const LineCtx& ctx, kit::LineLook look) { return kit::sized_line(ctx, look).block; }

}  // namespace

void draw_ink_bleed(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double e = kit::exit_fade(ctx, 0.84);
    const auto line = kit::sized_line(ctx, kBookLook);
    const double bleed = number(ctx, "bleed");
    const double dark = num::clamp(number(ctx, "bleedDark"), 0.0, 1.0);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), line.glyphs, 18);
    const double size = line.size;
    const scene::Color text = kit::config_color(ctx.config, "textColor");
    for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
        const auto& g = line.glyphs[i];
        const double t = ctx.frame_in_line - stagger.start(i);
        if (t < 0) continue;  // not started yet
        const double v = spring_at(ctx, t, 20, 120, 18);
        const double alpha = kit::glyph_opacity(v, 0.8, e);
        if (!(alpha > 0)) continue;
        const double k = num::clamp(1 - v / 0.9, 0.0, 1.0);
        if (bleed > 0 && k > 0.01) {
            const double cx = line.block.x + g.x + g.advance / 2, cy = line.block.y + g.y - 0.32 * size;
            const double hw = num::max(bleed + g.advance / 2, 1.0), hh = num::max(0.42 * size + bleed, 1.0);
            scene.draw_blurred_rounded_rect(Affine::identity(), {cx - hw, cy - hh, cx + hw, cy + hh},
                                            kit::at_opacity(scene::Color::rgb8(20, 12, 6), alpha * dark * k * 0.9),
                                            0.6 * bleed, num::max(bleed, 2.0));
        }
        draw_at_rest(scene, line.block, g, kit::at_opacity(text, alpha));
    }
}

// Drop Cap: the line's first letter read (the leftmost of a left-to-right
// line, the rightmost of a right-to-left one), with the marks it carries,
// blooms from `capScale` times its size about its pivot and breathes ±2 %
// over two beats; the rest ease in from 18 pixels before them in turn (from
// the left, or the right of a right-to-left line), a joined word whole, the
// cap's row standing aside as it blooms. In a script that joins
// its letters into words (moving_pieces.h) the initial is the whole first
// word: a letter scaled apart from the next one would tear their join.
struct Cap {
    std::size_t first = 0, last = 0;  // its glyphs, on screen
    scene::Point pivot;               // the middle of their advances, on the baseline
    // The glyphs of the piece read next, on screen; none when first > last.
    std::size_t next_first = 1, next_last = 0;
};

// The piece read first, or after `after`: a letter with its marks, or a
// joined word.
const kit::Piece* piece_read(const std::vector<kit::Piece>& pieces, const kit::Piece* after = nullptr) {
    const kit::Piece* out = nullptr;
    for (const kit::Piece& p : pieces)
        if (!p.blank && (!after || p.read > after->read) && (!out || p.read < out->read)) out = &p;
    return out;
}

Cap cap_of(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
    const std::vector<kit::Piece> pieces = kit::reading_pieces(text, glyphs);
    const kit::Piece* cap = piece_read(pieces);
    if (!cap) return {0, 0, {glyphs[0].x + glyphs[0].advance / 2, glyphs[0].y}};
    // A word's piece carries its white space; the initial is its ink.
    Cap out{cap->first, cap->last, cap->pivot};
    if (const kit::Piece* next = piece_read(pieces, cap)) out.next_first = next->first, out.next_last = next->last;
    while (out.first < out.last && glyphs[out.first].space) ++out.first;
    while (out.last > out.first && glyphs[out.last].space) --out.last;
    return out;
}

void drop_cap_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    if (glyphs.empty()) return;
    const Cap cap = cap_of(ctx.line.text, glyphs);
    const double ahead = kit::SweepAxis(block.width, glyphs).from_right() ? -1 : 1;
    const double e = kit::exit_fade(ctx, 0.84);
    const double f = ctx.frame_in_line;
    const double breath = 1 + 0.02 * std::sin(kPi * f / beat(ctx));
    const double v = spring_at(ctx, f, 14, 130, num::max(number(ctx, "settle"), 1.0));
    const double cap_scale = number(ctx, "capScale");
    const double bloom = num::max(v <= 1 ? cap_scale + (1 - cap_scale) * v : 1, 0.01);
    const double s = bloom * breath;
    // The cap's glyphs scale as one about the middle of the cap.
    for (std::size_t i = cap.first; i <= cap.last; ++i) {
        const auto& g = glyphs[i];
        out[i] = {.sx = s,
                  .sy = s,
                  .pivot_dx = cap.pivot.x - (g.x + g.advance / 2),
                  .pivot_dy = cap.pivot.y - g.y,
                  .opacity = kit::glyph_opacity(v, 0.4, e)};
    }
    // The rest of the cap's row stands aside by what the bloom grows the cap
    // past its advance, so that the initial never runs into the next word.
    double cap_advance = 0;
    for (std::size_t i = cap.first; i <= cap.last; ++i) cap_advance += glyphs[i].advance;
    const double aside = num::max(bloom - 1, 0.0) * cap_advance / 2;
    // A joined word eases in whole, with its first letter read.
    const kit::MovingPieces pieces = kit::moving_pieces(ctx.line.text, glyphs);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, 16);
    const std::vector<double> room = kit::slide_room(ctx.line.text, glyphs, 18, 0.4, ahead < 0);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double t = f - stagger.start(pieces.lead[i]);
        if ((i >= cap.first && i <= cap.last) || t < 0) continue;
        const double w = spring_at(ctx, t, 18, 140, 16);
        // A mark goes with its letter, on whichever side of the cap that is.
        const auto& lead = glyphs[pieces.lead[i]];
        const double away = lead.row != glyphs[cap.first].row ? 0 : lead.x < cap.pivot.x ? -aside : aside;
        // The piece beside the cap eases in at its place: coming from
        // before it, it would run into the cap, which does not move.
        const bool beside = i >= cap.next_first && i <= cap.next_last;
        const double slide = w <= 1 && !beside ? -ahead * room[i] * (1 - w) : 0;
        out[i] = {.dx = slide + away, .opacity = kit::glyph_opacity(w, 0.8, e)};
    }
}

void draw_drop_cap(scene::Scene& scene, const LineCtx& ctx) {
    // A line too long to keep the cap's whole bloom inside the frame blooms less.
    const auto line = kit::open_kept_line(scene, ctx, kBookLook, drop_cap_poses);
    if (!line || line->glyphs.empty()) return;
    std::vector<kit::GlyphPose> poses;
    kit::kept_poses(ctx, *line, drop_cap_poses, poses);
    const std::span<const text::PlacedGlyph> glyphs = line->glyphs;
    if (poses.size() != glyphs.size()) return;
    const Cap cap = cap_of(ctx.line.text, glyphs);
    const std::size_t count = cap.last - cap.first + 1;
    // The cap in the accent colour, then the rest in the text colour.
    std::vector<kit::GlyphPose> rest = poses;
    for (std::size_t i = cap.first; i <= cap.last; ++i) rest[i].opacity = 0;
    const std::span<const kit::GlyphPose> posed = poses;
    kit::draw_posed(scene, line->block, glyphs.subspan(cap.first, count), posed.subspan(cap.first, count),
                    kit::config_color(ctx.config, "accentColor"));
    kit::draw_posed(scene, line->block, glyphs, rest, kit::config_color(ctx.config, "textColor"));
}

void draw_page_turn(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double v = spring_at(ctx, ctx.frame_in_line, 16, 130, num::max(number(ctx, "settle"), 1.0));
    const double op = kit::glyph_opacity(v, 0.5, kit::exit_fade(ctx, 0.84));
    if (!(op > 0)) return;
    const auto line = kit::sized_line(ctx, kBookLook);
    const double sx = v < 0 ? 0.2 : v <= 1 ? num::max(0.2 + 0.8 * v, 0.05) : 1;
    // The page turns in from the line's start, the left of a left-to-right
    // line and the right of a right-to-left one; `fromRight` turns it in
    // from the other side.
    const bool from_start = !kit::config_flag(ctx.config, "fromRight");
    const bool start_left = !kit::SweepAxis(line.block.width, line.glyphs).from_right();
    const double d = from_start == start_left ? -number(ctx, "sweep") : number(ctx, "sweep");
    const double dx = v < 0 ? d : v <= 1 ? d * (1 - v) : 0;
    kit::draw_scaled(scene, line.block, line.glyphs, colour_at(ctx, "textColor", op), {ctx.width / 2.0, 0}, sx, 1,
                     dx, 0);
}

// Chapter Head: the line fades up between two ornament diamonds `gap`
// beside its ink, a spin unwinding as its spring settles plus a wobble on
// every beat. Their pixels shrink with a line set smaller to fit.
constexpr kit::LineLook kChapterLook{1.1f, 0.06f};

double chapter_spring(const LineCtx& ctx) { return spring_at(ctx, ctx.frame_in_line, 18, 130, 16); }

struct Ornaments {
    scene::Point left, right;
    double half = 0;  // each square's half side; it reaches √2 times that turned
};
Ornaments ornaments_of(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const double k = kit::set_ratio(block.size, kit::asked_size(ctx), 1);
    const auto extent = ink_extent(ctx, block, glyphs);
    const double gap = number(ctx, "gap") * k, cy = block.y + block.height / 2 - 0.18 * block.size;
    return {{extent.left - gap, cy}, {extent.right + gap, cy}, number(ctx, "ornSize") * k / std::numbers::sqrt2};
}

void ornament_boxes(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<scene::Rect>& out) {
    const Ornaments o = ornaments_of(ctx, block, glyphs);
    if (!(o.half > 0)) return;
    const double r = o.half * std::numbers::sqrt2;
    for (const scene::Point c : {o.left, o.right}) out.push_back({c.x - r, c.y - r, c.x + r, c.y + r});
}

void draw_chapter_head(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double v = chapter_spring(ctx);
    const double op = kit::glyph_opacity(v, 0.5, kit::exit_fade(ctx, 0.84));
    if (!(op > 0)) return;
    kit::LineLook look = kChapterLook;
    look.reach = kit::device_motion_reach(ctx, ornament_boxes, book_block, kChapterLook);
    const auto line = kit::sized_line(ctx, look);
    kit::draw_block_moved(scene, line.block, colour_at(ctx, "textColor", op));
    const Ornaments o = ornaments_of(ctx, line.block, line.glyphs);
    if (!(o.half > 0)) return;
    const double theta = 0.18 * std::sin(2 * kPi * ctx.frame_in_line / beat(ctx)) +
                         num::max(1 - v, 0.0) * number(ctx, "spin") * 2 * kPi;
    const scene::Color colour = colour_at(ctx, "accentColor", op);
    fill_square(scene, Affine::translate(o.left.x, o.left.y) * Affine::rotate(theta + kPi / 4), o.half, colour);
    fill_square(scene, Affine::translate(o.right.x, o.right.y) * Affine::rotate(kPi / 4 - theta), o.half, colour);
}

void draw_candleglow(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    // Not clamped: the halo's alpha reads the overshoot.
    const double m = settled_opacity(ctx);
    if (!(m > 0)) return;
    const auto line = kit::sized_line(ctx, kBookLook);
    const double glow = number(ctx, "glow");
    if (glow > 0) {
        // Two slow sines off the beat: 0.37 and 0.6 cycles a beat never lock into a strobe.
        const double q = ctx.frame_in_line / beat(ctx);
        const double f1 = std::sin(2 * kPi * 0.37 * q + 1.7), f2 = std::sin(2 * kPi * 0.6 * q);
        const double flame = 1 + number(ctx, "flicker") * (0.6 * f2 + 0.4 * f1);
        const double alpha = num::clamp(m * num::clamp(flame * number(ctx, "warmth"), 0.0, 1.0) * 0.5, 0.0, 1.0);
        const double w = line.block.width;
        const double cx = line.block.x + w / 2, cy = line.block.y + line.block.height / 2;
        const double hw = glow + num::min(w, 6 * glow) * 0.5, hh = line.block.height * 0.5 + glow;
        scene.draw_blurred_rounded_rect(Affine::identity(), {cx - hw, cy - hh, cx + hw, cy + hh},
                                        colour_at(ctx, "accentColor", alpha), glow * 0.5, glow);
    }
    kit::draw_block_moved(scene, line.block, colour_at(ctx, "textColor", num::min(m, 1.0)));
}

// Fairy Dust's line rises `rise` pixels into place as it fades up.
double fairy_spring(const LineCtx& ctx) { return spring_at(ctx, ctx.frame_in_line, 20, 120, 20); }
double fairy_rise(const LineCtx& ctx, double v) {
    const double rise = number(ctx, "rise");
    return v < 0 ? rise : v <= 1 ? rise * (1 - v) : 0;
}

// The rise as a motion, so that the line is set with room for it: a long
// line's last row rising from below stays inside the safe area.
void fairy_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<kit::GlyphPose>& out) {
    const double v = fairy_spring(ctx);
    out.assign(glyphs.size(), {.dy = fairy_rise(ctx, v), .opacity = kit::glyph_opacity(v, 0.7, kit::exit_fade(ctx, 0.84))});
}

void draw_fairy_dust(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double f = ctx.frame_in_line;
    const double v = fairy_spring(ctx);
    const double op = kit::glyph_opacity(v, 0.7, kit::exit_fade(ctx, 0.84));
    if (!(op > 0)) return;
    // A line too long to keep the whole rise inside the frame rises less.
    const kit::KeptMotion kept = kit::kept_motion(ctx, fairy_poses, book_block, kBookLook);
    kit::LineLook look = kBookLook;
    look.reach = kit::plus(look.reach, kept.reach);
    const auto line = kit::sized_line(ctx, look);
    const double dy = fairy_rise(ctx, v) * kept.share;
    kit::draw_block_moved(scene, line.block, colour_at(ctx, "textColor", op), 0, dy);
    // At most the count slider's top, whatever the setting holds.
    const int count = num::clamp(num::sat<int>(num::max(number(ctx, "dots"), 1.0)), 1, kMaxSparkles);
    const double dot = number(ctx, "dotSize");
    const double k = v < 0 ? 1 : v <= 1 ? num::clamp(1 - 0.65 * v, 0.0, 1.0) : 0.35;
    const double m = num::max(line.block.width, 1.0);
    const double size = line.size;
    const scene::Color accent = kit::config_color(ctx.config, "accentColor");
    for (int i = 0; i < count; ++i) {
        const double r1 = kit::hash01(2.11 * i + 9.1), r2 = kit::hash01(3.71 * i + 4.3), r3 = kit::hash01(1.37 * i + 0.5);
        const double tw = 0.5 + 0.5 * std::sin(2 * kPi * r1 + 2 * kPi * (f / beat(ctx)) * (0.6 + 1.4 * r2));
        const double a = num::clamp(op * k * tw, 0.0, 1.0);
        if (!(a > 0.02)) continue;
        const double x = line.block.x + line.block.width / 2 - m / 2 + m * r3;
        const double y = ctx.height / 2.0 + 0.28 * size - 0.5 * size * r1 + dy;
        const double rr = dot * (0.8 * tw + 0.5);
        scene.draw_blurred_rounded_rect(Affine::identity(), {x - rr, y - rr, x + rr, y + rr},
                                        kit::at_opacity(accent, a), rr, 1.2 * rr);
    }
}

// Whisper Italic: each letter drifts in from 10 px right and 8 px below,
// leaning by `lean` radians, straightening as its spring settles, then bobs
// by 2 px. As a motion, so that the line is set with room for the drift and
// the lean: a row's last letter drifting in from the right stays inside.
constexpr kit::LineLook kWhisperLook{1.15f, 0.02f};

void whisper_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double e = kit::exit_fade(ctx, 0.84);
    const double contrast = num::clamp(number(ctx, "contrast"), 0.0, 1.0);
    const double f = ctx.frame_in_line;
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, 20);
    const double lean = number(ctx, "lean");
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double t = f - stagger.start(i);
        if (t < 0) continue;
        const double v = spring_at(ctx, t, 22, 110, 20);
        const double alpha = num::clamp(contrast * (1 - e) * kit::knee_ramp(v, 0.9), 0.0, 1.0);
        if (!(alpha > 0)) continue;
        const double bob = 2 * v * std::sin(2 * kPi * 0.4 * f / beat(ctx) + 0.6 * static_cast<double>(i));
        out[i] = {.dx = v <= 1 ? 10 * (1 - v) : 0,
                  .dy = (v <= 1 ? 8 * (1 - v) : 0) + bob,
                  .angle = lean * num::max(1 - v, 0.0),
                  .opacity = alpha};
    }
}

void draw_whisper_italic(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    // A line too long to keep the whole drift inside the frame drifts less.
    const kit::KeptMotion kept = kit::kept_motion(ctx, whisper_poses, book_block, kWhisperLook);
    kit::LineLook look = kWhisperLook;
    look.reach = kit::plus(look.reach, kept.reach);
    const auto line = kit::sized_line(ctx, look);
    std::vector<kit::GlyphPose> poses;
    whisper_poses(ctx, line.block, line.glyphs, poses);
    kit::damp(poses, kept.share);
    kit::draw_posed(scene, line.block, line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

void draw_gold_leaf(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double op = settled_opacity(ctx);
    if (!(op > 0)) return;
    const auto line = kit::sized_line(ctx, {1.1f, 0.04f});
    const double w = line.block.width;
    // Once every two beats, from 0.2 box widths left of the box to 0.2 right of it.
    const double period = 2 * beat(ctx);
    const double p = std::fmod(static_cast<double>(ctx.frame_in_line), period) / period;
    const double bx = line.block.x - 0.2 * w + 1.4 * w * p;
    const double bw = num::max(num::max(w, 1.0) * number(ctx, "bandWidth"), 1.0);
    const double h = num::clamp(number(ctx, "shimmer"), 0.0, 1.0);
    const anim::Rgb text = kit::config_rgb(ctx.config, "textColor");
    const anim::Rgb accent = kit::config_rgb(ctx.config, "accentColor");
    for (const auto& g : line.glyphs) {
        const double near = num::max(1 - std::fabs(line.block.x + g.x + g.advance / 2 - bx) / bw, 0.0);
        const double m = num::clamp(h * near * near, 0.0, 1.0);
        draw_at_rest(scene, line.block, g, kit::at_opacity(kit::mix_rgb(text, accent, m), op));
    }
}

// Vellum Card: the card reaches `pad` past the ink across and 0.6 em plus
// `pad` about the rows' middles, with its shadow 8 pixels lower at the top
// and 12 at the bottom; it breathes about the frame's centre. Its pixels
// shrink with a line set smaller to fit.
constexpr double kShadowTop = 8, kShadowBottom = 12;

struct VellumCard {
    scene::Point centre;
    double hw = 0, hh = 0;  // half its width and height
    double pad = 0;         // its padding at the size the line is set at
    scene::Rect card() const { return {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh}; }
    scene::Rect shadow() const {
        const scene::Rect c = card();
        return {c.x0, c.y0 + kShadowTop, c.x1, c.y1 + kShadowBottom};
    }
};

VellumCard vellum_card(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs) {
    const double pad = number(ctx, "pad") * kit::set_ratio(block.size, kit::asked_size(ctx), 1);
    const auto extent = ink_extent(ctx, block, glyphs);
    // One row's height, and the distance between the first and last row's middles on a wrapped line.
    const double rows = kit::row_span(block).extra();
    const double breath = 1 + number(ctx, "breathe") * std::sin(kPi * ctx.frame_in_line / beat(ctx));
    return {{ctx.width / 2.0, ctx.height / 2.0},
            ((extent.right - extent.left) / 2 + pad) * breath,
            (0.6 * block.size + pad + rows / 2) * breath,
            pad};
}

void vellum_card_boxes(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<scene::Rect>& out) {
    const VellumCard v = vellum_card(ctx, block, glyphs);
    out.push_back(v.card());
    out.push_back(v.shadow());
}

void draw_vellum_card(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    const double op = settled_opacity(ctx);
    if (!(op > 0)) return;
    kit::LineLook look = kBookLook;
    look.reach = kit::device_motion_reach(ctx, vellum_card_boxes, book_block, kBookLook);
    const auto line = kit::sized_line(ctx, look);
    const VellumCard v = vellum_card(ctx, line.block, line.glyphs);
    const scene::Rect card = v.card();
    const double pad = v.pad, hw = v.hw, hh = v.hh;
    const double r = num::max(0.6 * pad, 2.0);
    scene.draw_blurred_rounded_rect(Affine::identity(), v.shadow(),
                                    kit::at_opacity(scene::Color::rgb8(10, 6, 3), 0.4 * op), r, 0.4 * pad);
    const double corner = num::min(r, num::min(std::fabs(card.width()), std::fabs(card.height())) / 2);
    kit::fill_shape(scene, scene::RoundedRect::make(card, corner), colour_at(ctx, "accentColor", op));
    const double shade = num::clamp(number(ctx, "edgeDark"), 0.0, 1.0);
    if (shade > 0) {
        const double n = num::min(0.35 * pad, 0.5 * num::min(hw, hh));
        scene.draw_blurred_rounded_rect(Affine::identity(), {card.x0 + n, card.y0 + n, card.x1 - n, card.y1 - n},
                                        kit::at_opacity(scene::Color::rgb8(70, 45, 20), op * shade * 0.35), r,
                                        num::max(n, 2.0));
    }
    kit::draw_block_moved(scene, line.block, colour_at(ctx, "textColor", op));
}

// The End Flourish: the line lifts away on exit while a flourish draws out
// beneath its last row, clear of the rows' ink: a pen stroke that waves out
// from its middle to each side, over a swash that swells in its middle and
// tapers to its ends, where two diamonds turn as it grows. Its pixels shrink
// with a line set smaller to fit.
namespace {

constexpr double kFlourishBelow = 0.42;  // ems below the last row's middle
constexpr double kSwash = 1.6;           // the swash's swell, in flourish weights
constexpr double kDiamond = 1.6;         // a diamond's half diagonal, in flourish weights
constexpr double kWave = 0.14;           // the stroke's wave each side of its middle line, in ems
// Its share of the way out by which the flourish shows whole.
constexpr double kFlourishShown = 0.2;

double end_exit(const LineCtx& ctx) { return kit::exit_fade(ctx, 0.82); }
double end_entrance(const LineCtx& ctx) { return spring_at(ctx, ctx.frame_in_line, 18, 130, 18); }
double end_lift(const LineCtx& ctx) { return end_exit(ctx) * number(ctx, "lift"); }

// The text rises by the lift as it fades out.
void end_flourish_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<kit::GlyphPose>& out) {
    kit::moved_poses(glyphs, 0, -end_lift(ctx), kit::glyph_opacity(end_entrance(ctx), 0.6, end_exit(ctx)), out);
}

// How far the flourish has drawn out: from `flourishAt` of the line (at the
// latest 98 %) to its end; none before, nor while under 1 %.
std::optional<double> flourish_progress(const LineCtx& ctx) {
    const double f = ctx.frame_in_line, life = ctx.line_frames;
    const double start = std::floor(num::clamp(number(ctx, "flourishAt"), 0.0, 0.98) * life);
    if (f < start) return std::nullopt;
    if (f > life) return 1.0;
    if (life - start < 2.220446049250313e-16) return std::nullopt;
    const double p = (f - start) / (life - start);
    if (p <= 0.01) return std::nullopt;
    return num::min(p, 1.0);
}

struct Flourish {
    double cx = 0, y = 0;  // its middle
    double half = 0;       // half its length
    double weight = 0;     // the rule's
    double wave = 0;       // how far its stroke waves each side of its middle line
    double p = 0;          // progress
    double opacity = 0;
    // How far its swash, its stroke and its diamonds reach about its middle line.
    double reach() const {
        return num::max((num::max(0.75 * kSwash, kDiamond) + 0.5) * std::fabs(weight),
                        0.75 * std::fabs(wave) + 0.5 * std::fabs(weight));
    }
    scene::Rect box() const {
        const double r = reach();
        return {cx - half - r, y - r, cx + half + r, y + r};
    }
};

std::optional<Flourish> flourish_of(const LineCtx& ctx, const kit::LineBlock& block,
                                    std::span<const text::PlacedGlyph> glyphs) {
    const auto p = flourish_progress(ctx);
    if (!p) return std::nullopt;
    Flourish fl;
    fl.p = *p;
    fl.weight = number(ctx, "ruleWidth") * kit::set_ratio(block.size, kit::asked_size(ctx), 1);
    fl.wave = kWave * block.size;
    const auto extent = ink_extent(ctx, block, glyphs);
    fl.cx = (extent.left + extent.right) / 2;
    fl.half = (extent.right - extent.left) / 2 * fl.p;
    // Under the last row, moved below the ink that hangs past it; it rises with the text.
    const double below = kit::row_span(block).last_mid + kFlourishBelow * block.size;
    fl.y = kit::below_ink(below, fl.reach(), kit::line_ink(block, glyphs), kit::ink_clearance(block.size)) -
           end_lift(ctx);
    // Drawn whole soon after it starts, it outlasts the text's fade.
    const double e = end_exit(ctx);
    fl.opacity = num::clamp(num::min(fl.p / kFlourishShown, 1.0) * kit::knee_ramp(end_entrance(ctx), 0.6) * (1 - e * e),
                            0.0, 1.0);
    return fl;
}

void flourish_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                  std::vector<scene::Rect>& out) {
    if (const auto fl = flourish_of(ctx, block, glyphs)) out.push_back(fl->box());
}

void draw_flourish(scene::Scene& scene, const Flourish& fl, const scene::Color& colour) {
    const double l = fl.cx - fl.half, r = fl.cx + fl.half, t = kSwash * fl.weight;
    scene::Path swash;
    swash.move_to(l, fl.y)
        .curve_to(fl.cx - fl.half / 2, fl.y - t, fl.cx + fl.half / 2, fl.y - t, r, fl.y)
        .curve_to(fl.cx + fl.half / 2, fl.y + t, fl.cx - fl.half / 2, fl.y + t, l, fl.y)
        .close();
    kit::fill_shape(scene, swash, colour);
    // The pen stroke: from the middle out to each end, a wave up and one down
    // (each Bezier reaching three quarters of `wave`), mirrored on the left.
    scene::Path stroke;
    const double w = fl.wave;
    for (const double side : {-1.0, 1.0}) {
        const auto x = [&](double share) { return fl.cx + side * share * fl.half; };
        stroke.move_to(fl.cx, fl.y)
            .curve_to(x(1.0 / 6), fl.y + w, x(2.0 / 6), fl.y + w, x(0.5), fl.y)
            .curve_to(x(4.0 / 6), fl.y - w, x(5.0 / 6), fl.y - w, x(1), fl.y);
    }
    kit::stroke_shape(scene, stroke, fl.weight, colour);
    const double half = kDiamond * fl.weight / std::numbers::sqrt2;
    if (!(half > 0)) return;
    fill_square(scene, Affine::translate(l, fl.y) * Affine::rotate(kPi * fl.p + kPi / 4), half, colour);
    fill_square(scene, Affine::translate(r, fl.y) * Affine::rotate(kPi / 4 - kPi * fl.p), half, colour);
}

}  // namespace

void draw_end_flourish(scene::Scene& scene, const LineCtx& ctx) {
    if (!kit::begin_line(scene, ctx)) return;
    if (!(kit::glyph_opacity(end_entrance(ctx), 0.6, end_exit(ctx)) > 0)) return;
    kit::LineLook look = kBookLook;
    look.reach = kit::device_motion_reach(ctx, flourish_box, book_block, kBookLook);
    const auto line = kit::sized_moving_block(ctx, look, end_flourish_poses);
    std::vector<kit::GlyphPose> poses;
    end_flourish_poses(ctx, line.block, line.glyphs, poses);
    kit::draw_posed(scene, line.block, line.glyphs, poses, kit::config_color(ctx.config, "textColor"));
    if (const auto fl = flourish_of(ctx, line.block, line.glyphs))
        draw_flourish(scene, *fl, colour_at(ctx, "accentColor", fl->opacity));
}

namespace {

constexpr TemplateMember kMembers[] = {
    {kRows[0], kInkFields, draw_ink_bleed},
    {kRows[1], kDropCapFields, draw_drop_cap},
    {kRows[2], kPageFields, draw_page_turn},
    {kRows[3], kChapterFields, draw_chapter_head},
    {kRows[4], kCandleFields, draw_candleglow},
    {kRows[5], kFairyFields, draw_fairy_dust},
    {kRows[6], kWhisperFields, draw_whisper_italic},
    {kRows[7], kGoldFields, draw_gold_leaf},
    {kRows[8], kVellumFields, draw_vellum_card},
    {kRows[9], kEndFields, draw_end_flourish},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_book
