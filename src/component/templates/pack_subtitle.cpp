#include "component/templates/pack_subtitle.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_subtitle {

namespace {

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kBrightenTags[] = {"mood:focused", "mood:calm", "energy:mid", "format:podcast"};
constexpr std::string_view kKaraokeTags[] = {"mood:playful", "mood:warm", "energy:mid", "format:podcast",
                                             "format:music"};
constexpr std::string_view kSweepTags[] = {"mood:warm", "mood:focused", "energy:mid", "format:podcast"};
constexpr std::string_view kPopTags[] = {"mood:playful", "mood:uplifting", "energy:high", "format:podcast",
                                         "format:music"};
constexpr std::string_view kDotTags[] = {"mood:playful", "mood:nostalgic", "energy:high", "format:podcast",
                                         "format:music"};
constexpr std::string_view kBlockTags[] = {"mood:focused", "mood:uplifting", "energy:mid", "format:podcast",
                                           "topic:study"};
constexpr std::string_view kWipeTags[] = {"mood:calm", "mood:focused", "energy:low", "format:podcast"};
constexpr std::string_view kFillTags[] = {"mood:focused", "mood:warm", "energy:mid", "format:podcast",
                                          "format:music"};
constexpr std::string_view kMeterTags[] = {"mood:playful", "mood:focused", "energy:high", "format:podcast",
                                           "format:music"};
constexpr std::string_view kTrailTags[] = {"mood:dreamy", "mood:warm", "energy:mid", "format:podcast",
                                           "format:music"};

constexpr std::array<MetaRow, 10> kRows{{
    {"sb-word-brighten", "Word Brighten",
     "Words sit dimmed until the reading front reaches them, then snap to full brightness — a clean read-along "
     "caption for podcasts and audiobooks.",
     "Subtitle", "#38bdf8", kBrightenTags, "read"},
    {"sb-karaoke-underline", "Karaoke Underline",
     "An accent underline sweeps beneath the line as words are read, with the active word swelling slightly "
     "bolder — classic sing-along captioning.",
     "Subtitle", "#f43f5e", kKaraokeTags, "karaoke"},
    {"sb-sweep-tint", "Sweep Tint",
     "A soft accent tint washes across each word as it is read, settling to the base text color behind the "
     "front. Warm and readable for language clips.",
     "Subtitle", "#fbbf24", kSweepTags, "sweep"},
    {"sb-pop-read", "Pop Read",
     "Each letter gives a little spring-pop exactly as the reading front sweeps over it, then settles bright. "
     "Lively captions for upbeat podcast clips.",
     "Subtitle", "#a3e635", kPopTags, "pop"},
    {"sb-dot-tracker", "Dot Tracker",
     "The classic sing-along bouncing dot hops along above the words at the reading front, its bounce locked to "
     "the beat. Nostalgic and fun.",
     "Subtitle", "#f97316", kDotTags, "sing"},
    {"sb-block-highlight", "Block Highlight",
     "A rounded accent highlight glides across the line as it is read, the words inside it lifting to full "
     "brightness. Clear and modern for tutorials.",
     "Subtitle", "#8b5cf6", kBlockTags, "highlight"},
    {"sb-soft-wipe", "Soft Wipe",
     "Unread words hover faint and slightly displaced, resolving into crisp, settled text as the reading front "
     "wipes through. Gentle and focused for audiobooks.",
     "Subtitle", "#2dd4bf", kWipeTags, "wipe"},
    {"sb-fill-rise", "Fill Rise",
     "Each letter starts as a dim ghost and a bright copy rises to fill it from the baseline up as the reading "
     "front arrives. Tactile, meter-like captioning.",
     "Subtitle", "#22d3ee", kFillTags, "fill"},
    {"sb-beat-meter", "Beat Meter",
     "A row of tick marks beneath the line fills one tick per beat as the clip plays, while the words brighten "
     "in time. Rhythmic captioning for music breakdowns.",
     "Subtitle", "#facc15", kMeterTags, "meter"},
    {"sb-fade-trail", "Fade Trail",
     "The word at the reading front blazes bright, words just read glow in the accent color and cool down, and "
     "unread words stay dim. Smooth, cinematic read-along.",
     "Subtitle", "#fb7185", kTrailTags, "trail"},
}};

constexpr FieldRow kBrightenOwn[] = {
    slider_row("dim", "Unread dimness", "Style", 0.32, 0.05, 0.8, 0.01),
    slider_row("softness", "Front softness", "Motion", 0.12, 0, 0.4, 0.01),
    slider_row("lead", "Read lead", "Motion", 0, -0.2, 0.2, 0.01),
};
constexpr FieldRow kKaraokeOwn[] = {
    slider_row("dim", "Unread dimness", "Style", 0.45, 0.05, 0.9, 0.01),
    slider_row("thickness", "Underline px", "Style", 8, 1, 24, 1),
    slider_row("activeScale", "Active swell", "Motion", 1.03, 1, 1.2, 0.01),
};
constexpr FieldRow kSweepOwn[] = {
    slider_row("dim", "Unread dimness", "Style", 0.4, 0.05, 0.85, 0.01),
    slider_row("softness", "Tint spread", "Motion", 0.18, 0.02, 0.5, 0.01),
};
constexpr FieldRow kPopOwn[] = {
    slider_row("dim", "Unread dimness", "Style", 0.35, 0.05, 0.8, 0.01),
    slider_row("pop", "Pop strength", "Motion", 0.35, 0, 1, 0.05),
    slider_row("width", "Pop width", "Motion", 0.1, 0.02, 0.4, 0.01),
};
constexpr FieldRow kDotOwn[] = {
    slider_row("dim", "Unread dimness", "Style", 0.4, 0.05, 0.85, 0.01),
    slider_row("dotSize", "Dot size", "Style", 14, 4, 40, 1),
    slider_row("bounce", "Bounce height", "Motion", 22, 0, 80, 1),
};
constexpr FieldRow kBlockOwn[] = {
    slider_row("dim", "Unread dimness", "Style", 0.4, 0.05, 0.85, 0.01),
    slider_row("boxWidth", "Highlight width", "Style", 0.16, 0.04, 0.5, 0.01),
    slider_row("boxAlpha", "Highlight opacity", "Style", 0.3, 0, 0.8, 0.05),
};
constexpr FieldRow kWipeOwn[] = {
    slider_row("dim", "Unread dimness", "Style", 0.22, 0, 0.6, 0.01),
    slider_row("drift", "Unread drift px", "Motion", 14, 0, 50, 1),
    slider_row("softness", "Front softness", "Motion", 0.14, 0.01, 0.5, 0.01),
};
constexpr FieldRow kFillOwn[] = {
    slider_row("dim", "Ghost dimness", "Style", 0.28, 0.05, 0.7, 0.01),
    slider_row("softness", "Fill spread", "Motion", 0.1, 0.01, 0.4, 0.01),
};
constexpr FieldRow kMeterOwn[] = {
    slider_row("dim", "Unread dimness", "Style", 0.4, 0.05, 0.85, 0.01),
    slider_row("tickH", "Tick height", "Style", 16, 4, 50, 1),
    slider_row("tickW", "Tick width", "Style", 6, 1, 20, 1),
};
constexpr FieldRow kTrailOwn[] = {
    slider_row("dim", "Unread dimness", "Style", 0.3, 0.05, 0.7, 0.01),
    slider_row("trail", "Trail length", "Motion", 0.22, 0.05, 0.6, 0.01),
    slider_row("front", "Front width", "Motion", 0.08, 0.02, 0.3, 0.01),
};

constexpr auto kBrightenFields = kit::pack_fields("montserrat", false, "#38bdf8", kBrightenOwn);
constexpr auto kKaraokeFields = kit::pack_fields("oswald", false, "#f43f5e", kKaraokeOwn);
constexpr auto kSweepFields = kit::pack_fields("poppins", false, "#fbbf24", kSweepOwn);
constexpr auto kPopFields = kit::pack_fields("archivo", false, "#a3e635", kPopOwn);
constexpr auto kDotFields = kit::pack_fields("bebas", true, "#f97316", kDotOwn);
constexpr auto kBlockFields = kit::pack_fields("montserrat", false, "#8b5cf6", kBlockOwn);
constexpr auto kWipeFields = kit::pack_fields("poppins", false, "#2dd4bf", kWipeOwn);
constexpr auto kFillFields = kit::pack_fields("oswald", true, "#22d3ee", kFillOwn);
constexpr auto kMeterFields = kit::pack_fields("teko", true, "#facc15", kMeterOwn);
constexpr auto kTrailFields = kit::pack_fields("montserrat", false, "#fb7185", kTrailOwn);

// ---- Shared steps -----------------------------------------------------------------

// Letter spacing, as a factor of the text size: tight for the calm members,
// wider for those that move letters or mark beats.
constexpr float kTightSpacing = 0.01f;
constexpr float kWideSpacing = 0.02f;
constexpr float kLineHeight = 1.1f;

// A line being read on this frame.
struct Read {
    kit::SizedLine line;
    kit::ReadingPath path;
    double o = 0;      // line opacity, not clamped: it passes 1 while the spring overshoots
    double p = 0;      // the reading front along the path, 0..1 and past 1 by the member's tail
    anim::Rgb text_rgb{};  // textColor, as bytes for the blends
    scene::Color text;     // textColor
};

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

// The line's opacity, not clamped: it passes 1 while the spring overshoots.
double read_opacity(const LineCtx& ctx) { return kit::entrance(ctx) * (1 - kit::exit_fade(ctx, 0.82)); }

// The shared steps: nothing on a canvas without area, the kit's label for a
// section line, nothing while the line is invisible; otherwise the laid-out
// line with its opacity and front. The front reads the rows in order and has
// passed the last glyph by `tail` (how far behind the front a glyph is fully
// lit) before the exit fade.
// The rows keep `reach` for a mark drawn past them (above or below each row).
// A member whose letters move passes their `motion`: the rows keep the room it takes.
std::optional<Read> open_read(scene::Scene& scene, const LineCtx& ctx, float spacing, double tail = 0,
                              kit::Reach reach = {}, kit::Motion motion = nullptr) {
    if (!kit::begin_line(scene, ctx)) return std::nullopt;
    const double o = read_opacity(ctx);
    if (!(o > 0)) return std::nullopt;
    const kit::LineLook look{kLineHeight, spacing, reach};
    auto line = motion ? kit::sized_moving_line(ctx, look, motion) : kit::sized_line(ctx, look);
    kit::ReadingPath path(line.glyphs, ctx.line.text);
    return Read{std::move(line), std::move(path), o, kit::reading_front(ctx, tail),
                kit::config_rgb(ctx.config, "textColor"), kit::config_color(ctx.config, "textColor")};
}

// Where a glyph's centre lies along the reading path.
double position(const Read& r, const text::PlacedGlyph& glyph) { return r.path.at(glyph); }

// Soft step of `d` over a half-width `s`: 0 below −s, 1 above s, linear between.
double ramp(double d, double s) { return d < -s ? 0 : d > s ? 1 : (d + s) / (2 * s); }

// One glyph in place, scaled by `scale` about its baseline centre and moved by (0, dy).
void glyph(scene::Scene& scene, const Read& r, const text::PlacedGlyph& g, const scene::Color& colour,
           double alpha, double sx = 1, double sy = 1, double dy = 0) {
    kit::draw_glyph_pivot(scene, r.line.block, g, kit::at_opacity(colour, alpha), 0, dy, sx, sy, 0, 0, 0);
}

// The dim-until-read look: unread glyphs (right of `front`) at `dim` × o.
void dim_until_read(scene::Scene& scene, const Read& r, double front, double dim) {
    for (const auto& g : r.line.glyphs) glyph(scene, r, g, r.text, position(r, g) > front ? r.o * dim : r.o);
}

// The frame point on the reading path at a fraction of it: x on its row, and that row's top and bottom.
struct Spot {
    std::size_t row = 0;
    double x = 0, top = 0, bottom = 0;
};
Spot spot_at(const kit::ReadingPath& path, const kit::LineBlock& b, double fraction) {
    const auto place = path.place(fraction);
    const auto& lines = b.layout->lines;
    if (place.row >= lines.size()) return {place.row, b.x + place.x, b.y, b.y + b.height};
    const auto& row = lines[place.row];
    return {place.row, b.x + place.x, b.y + row.top, b.y + row.top + row.height};
}
Spot spot_at(const Read& r, double fraction) { return spot_at(r.path, r.line.block, fraction); }

// The line of `ctx` laid out as open_read lays it out: the layout the room
// of a member's devices is read on.
kit::LineBlock read_block(const LineCtx& ctx, kit::LineLook look) { return kit::sized_line(ctx, look).block; }

}  // namespace

// ---- Members ---------------------------------------------------------------------------

void draw_word_brighten(scene::Scene& scene, const LineCtx& ctx) {
    const double s = num::max(number(ctx, "softness"), 0.001);
    const auto r = open_read(scene, ctx, kTightSpacing, s - number(ctx, "lead"));
    if (!r) return;
    const double front = r->p + number(ctx, "lead");
    const double dim = number(ctx, "dim");
    for (const auto& g : r->line.glyphs) {
        const double alpha = r->o * (dim + (1 - dim) * ramp(front - position(*r, g), s));
        if (alpha > 0) glyph(scene, *r, g, r->text, alpha);
    }
}

// The karaoke track lies under each row from one thickness below it to two.
constexpr double kTrackTop = 1, kTrackBottom = 2;

// The active word swells about each letter's baseline (a joined word's
// middle) as the front passes; the unread stay dim.
void karaoke_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double o = read_opacity(ctx), p = kit::reading_front(ctx, 0);
    const kit::ReadingPath path(glyphs, ctx.line.text);
    const double dim = number(ctx, "dim");
    const double swell = number(ctx, "activeScale") - 1;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double c = path.at(glyphs[i]);
        const double gap = std::fabs(p - c);
        const double scale = 1 + swell * (gap > 0.06 ? 0 : 1 - gap / 0.06);
        out[i] = {.sx = scale, .sy = scale, .opacity = c > p ? o * dim : o};
    }
    // A letter's marks, and in a script that joins its letters a whole word,
    // swell and light as one, about the piece's middle.
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
}

// The karaoke track under each row of the line on the frame of `at`, none
// under a row without glyphs. Each row's track runs under its own glyphs
// (whatever the front's lookup gives at the row's end), beneath the
// letters: marks below a row's baseline, and those above the next row's,
// reach into it. It keeps clear of the row's ink as the active word swells
// it about the baseline (descenders and marks below hang past the row's
// box). A space hanging past a row's end widens no track past the safe area.
std::vector<std::optional<scene::Rect>> tracks_of(const LineCtx& at, const kit::LineBlock& b,
                                                  std::span<const text::PlacedGlyph> glyphs) {
    const double thickness = number(at, "thickness") * kit::set_ratio(b.size, kit::asked_size(at), 1);
    const double swell = num::max(number(at, "activeScale"), 1.0);
    const scene::Rect safe = kit::safe_area(at.width, at.height);
    const auto rows = kit::row_extents(b, glyphs);
    std::vector<std::optional<scene::Rect>> out(rows.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (!rows[row]) continue;
        const auto& line = b.layout->lines[row];
        const double under = b.y + line.top + line.height, baseline = b.y + line.baseline;
        double top = under + kTrackTop * thickness;
        if (const auto ink = kit::row_ink(b, glyphs, static_cast<std::uint32_t>(row)))
            top = num::max(top, baseline + swell * num::max(ink->y1 - baseline, 0.0) + kit::ink_clearance(b.size));
        out[row] = scene::Rect{num::max(rows[row]->left, safe.x0), top, num::min(rows[row]->right, safe.x1),
                               top + (kTrackBottom - kTrackTop) * thickness};
    }
    return out;
}

// How far the ink of a wrapped row rises above its box at most as the
// active word swells it about the baseline, and the clearance a track keeps
// from it, in ems of the size the line is laid out at without room for the
// tracks (as a reach is given); 0 on one row.
float ink_above_rows(const LineCtx& ctx, const kit::LineLook& look) {
    const auto line = kit::sized_line(ctx, look);
    const kit::LineBlock& b = line.block;
    const double swell = num::max(number(ctx, "activeScale"), 1.0);
    double most = 0;
    for (std::size_t row = 1; row < b.layout->lines.size(); ++row) {
        const auto& box = b.layout->lines[row];
        const double baseline = b.y + box.baseline;
        if (const auto ink = kit::row_ink(b, line.glyphs, static_cast<std::uint32_t>(row)))
            most = num::max(most, b.y + box.top - (baseline - swell * num::max(baseline - ink->y0, 0.0)) +
                                      kit::ink_clearance(b.size));
    }
    return static_cast<float>(most / num::max(static_cast<double>(b.size), 1.0));
}

// The tracks, for the room the layout keeps.
void track_boxes(const LineCtx& at, const kit::LineBlock& b, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<scene::Rect>& out) {
    for (const auto& track : tracks_of(at, b, glyphs))
        if (track) out.push_back(*track);
}

void draw_karaoke_underline(scene::Scene& scene, const LineCtx& ctx) {
    // Room below the rows for the tracks; wrapped rows are set as much
    // further apart and by as much as a row's ink rises above its box, for
    // the track under each row to lie clear of the letters either side.
    const kit::LineLook look{kLineHeight, kWideSpacing};
    const kit::Reach track = kit::device_motion_reach(ctx, track_boxes, read_block, look);
    const auto r = open_read(scene, ctx, kWideSpacing, 0,
                             kit::Reach{track.across, track.down, (track.down + ink_above_rows(ctx, look)) / 2},
                             karaoke_poses);
    if (!r) return;
    // Under each row, the track across its glyphs and the progress up to the front.
    const double thickness = number(ctx, "thickness") * kit::set_ratio(r->line.size, kit::asked_size(ctx), 1);
    const scene::Color accent = kit::config_color(ctx.config, "accentColor");
    const kit::LineBlock& b = r->line.block;
    if (r->path.rows() == 0) {
        // No text: the track across the wrap width, the progress with the time.
        const double under = b.y + b.height, span = num::max(b.width, 1.0);
        const double top = under + kTrackTop * thickness, bottom = under + kTrackBottom * thickness;
        kit::fill_shape(scene, scene::Rect{b.x, top, b.x + span, bottom}, kit::at_opacity(r->text, 0.18 * r->o));
        const double right = b.x + num::min(r->p, 1.0) * span;
        if (right > b.x) kit::fill_shape(scene, scene::Rect{b.x, top, right, bottom}, kit::at_opacity(accent, r->o));
        return;
    }
    const auto tracks = tracks_of(ctx, b, r->line.glyphs);
    for (std::size_t row = 0; row < tracks.size(); ++row) {
        if (!tracks[row]) continue;
        const double left = tracks[row]->x0, last = tracks[row]->x1, top = tracks[row]->y0, bottom = tracks[row]->y1;
        kit::fill_shape(scene, scene::Rect{left, top, last, bottom}, kit::at_opacity(r->text, 0.18 * r->o));
        if (!(r->p > r->path.row_start(row))) continue;
        // The progress grows from where the row is read from up to the front.
        const Spot front = spot_at(*r, r->p);
        const bool partial = r->p < r->path.row_end(row) && front.row == row;
        const double from = r->path.leftwards(row) && partial ? num::max(front.x, left) : left;
        const double to = !r->path.leftwards(row) && partial ? num::min(front.x, last) : last;
        if (to > from) kit::fill_shape(scene, scene::Rect{from, top, to, bottom}, kit::at_opacity(accent, r->o));
    }
    std::vector<kit::GlyphPose> poses;
    karaoke_poses(ctx, b, r->line.glyphs, poses);
    kit::draw_posed(scene, b, r->line.glyphs, poses, r->text);
}

void draw_sweep_tint(scene::Scene& scene, const LineCtx& ctx) {
    const auto r = open_read(scene, ctx, kTightSpacing, number(ctx, "softness"));
    if (!r) return;
    const double s = num::max(number(ctx, "softness"), 0.001);
    const double dim = number(ctx, "dim");
    const anim::Rgb accent = kit::config_rgb(ctx.config, "accentColor");
    for (const auto& g : r->line.glyphs) {
        const double d = r->p - position(*r, g);
        // Bright once the front reaches the glyph's centre; the tint peaks at the front.
        const double bright = d < -s ? 0 : d > 0 ? 1 : (d + s) / s;
        const double tint = std::fabs(d) > s ? 0 : 1 - std::fabs(d) / s;
        const double alpha = r->o * (dim + (1 - dim) * bright);
        if (alpha > 0) glyph(scene, *r, g, kit::mix_rgb(r->text_rgb, accent, num::clamp(tint, 0.0, 1.0)), alpha);
    }
}

// How far past the end of the line the pop's front runs, in pop widths: by
// the time the front stops (while the line is held) the pop has passed the
// last letter, and the whole line stands settled before it leaves.
constexpr double kPopPassed = 3;

// Of its width at rest, what an ink gap between two words keeps for the size
// the words either side of it are popped to.
constexpr double kPopGapKept = 0.6;

// The share of `pop` the pieces of `block` grow by on this frame (each by
// `pop` × its bump, about its middle): at most what keeps two neighbouring
// pieces of a word from growing into each other by more than
// kit::kNeighbourShare of the narrowest gap between words, so that a popped
// letter never grows over the next; and the ink gap between two words at
// kPopGapKept of its width at rest, grown as the words either side are.
double pop_share(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::span<const kit::Piece> pieces, std::span<const double> bumps, double pop) {
    if (!(pop > 0)) return 1;
    const double room = kit::kNeighbourShare * kit::narrowest_word_gap(glyphs);
    std::vector<std::size_t> word(glyphs.size(), 0);
    const auto words = kit::word_spans(glyphs);
    for (std::size_t w = 0; w < words.size(); ++w)
        for (std::size_t i = words[w].first; i <= words[w].last && i < glyphs.size(); ++i) word[i] = w;
    // A piece's advance and ink across, in frame pixels.
    struct Across {
        double x0 = 0, x1 = 0;
        std::optional<scene::Rect> ink;
    };
    const auto across = [&](const kit::Piece& p) {
        Across out;
        bool any = false;
        for (std::size_t i = p.first; i <= p.last; ++i) {
            const auto& g = glyphs[i];
            if (g.space) continue;
            if (const auto ink = kit::glyph_ink(block, g)) out.ink = out.ink ? kit::united(*out.ink, *ink) : *ink;
            if (kit::carrier_of(glyphs, i) != i) continue;
            out.x0 = any ? num::min(out.x0, block.x + g.x) : block.x + g.x;
            out.x1 = any ? num::max(out.x1, block.x + g.x + g.advance) : block.x + g.x + g.advance;
            any = true;
        }
        return out;
    };
    double share = 1;
    const kit::Piece* prev = nullptr;
    Across before;
    for (const auto& piece : pieces) {
        if (piece.blank) continue;
        const Across now = across(piece);
        if (prev && glyphs[prev->lead].row == glyphs[piece.lead].row) {
            const double ba = bumps[prev->lead], bb = bumps[piece.lead];
            if (word[prev->lead] == word[piece.lead]) {
                const double closing = pop * (ba * (before.x1 - before.x0) + bb * (now.x1 - now.x0)) / 2;
                if (closing > room) share = num::min(share, room / closing);
            } else if (before.ink && now.ink && now.ink->x0 > before.ink->x1) {
                // The ink either side grows away from each piece's middle;
                // the gap must keep its share of its width grown as the words.
                const double gap = now.ink->x0 - before.ink->x1;
                const double pa = block.x + prev->pivot.x, pb = block.x + piece.pivot.x;
                const double per_pop = ba * num::max(before.ink->x1 - pa, 0.0) + bb * num::max(pb - now.ink->x0, 0.0) +
                                       kPopGapKept * gap * (ba + bb) / 2;
                if (pop * per_pop > (1 - kPopGapKept) * gap)
                    share = num::min(share, (1 - kPopGapKept) * gap / (pop * per_pop));
            }
        }
        prev = &piece;
        before = now;
    }
    return num::max(share, 0.0);
}

// Each letter pops as the front passes it: it grows about its baseline and
// lifts, and the unread stay dim. A letter's marks, and in a script that
// joins its letters a whole word, pop as one, when the front passes the
// letter read first. A word's popped letter keeps off the next word (and
// the word before): the gap between them stays open.
void pop_read_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                    std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double width = num::max(number(ctx, "width"), 0.001);
    const double o = read_opacity(ctx), p = kit::reading_front(ctx, kPopPassed * width);
    const kit::ReadingPath path(glyphs, ctx.line.text);
    const double pop = number(ctx, "pop");
    const double dim = number(ctx, "dim");
    std::vector<double> bumps(glyphs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double z = (p - path.at(glyphs[i])) / width;
        bumps[i] = std::exp(-(z * z));
    }
    const auto pieces = kit::reading_pieces(ctx.line.text, glyphs);
    const double grow = pop * pop_share(block, glyphs, pieces, bumps, pop);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double scale = 1 + grow * bumps[i];
        out[i] = {.dy = -0.12 * block.size * grow * bumps[i],
                  .sx = scale,
                  .sy = scale,
                  .opacity = path.at(glyphs[i]) > p ? o * dim : o};
    }
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
    kit::keep_gaps(glyphs, out, kit::kGapsByAdvance);
    // A joined word pops whole, and the break after a letter that does not
    // join grows with it as the word closes on the one before: the gap is
    // kept wider, on the dimmed letters ahead of the front too.
    kit::keep_gaps_drawn(glyphs, out, kit::kGapsHeld);
}

void draw_pop_read(scene::Scene& scene, const LineCtx& ctx) {
    const auto r = open_read(scene, ctx, kWideSpacing, 0, {}, pop_read_poses);
    if (!r) return;
    std::vector<kit::GlyphPose> poses;
    pop_read_poses(ctx, r->line.block, r->line.glyphs, poses);
    kit::draw_posed(scene, r->line.block, r->line.glyphs, poses, r->text);
}

// How high above its row's letters the dot's centre stands on `frame`, in
// pixels at the asked size: highest at the start of every half beat,
// falling back to rest during it.
double dot_lift(const LineCtx& ctx, std::uint32_t frame) {
    const double half_beat = num::max(ctx.frames_per_beat, 1.0f) * 0.5;
    const double hop = std::pow(1 - std::fmod(static_cast<double>(frame), half_beat) / half_beat, 1.6);
    return 1.5 * number(ctx, "dotSize") + hop * number(ctx, "bounce");
}

// The ink of those glyphs on row `row` whose ink meets `across`.
std::optional<scene::Rect> row_ink_across(const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                                          std::size_t row, kit::Span across) {
    std::optional<scene::Rect> out;
    for (const auto& g : glyphs) {
        if (g.row != row) continue;
        const auto ink = kit::glyph_ink(block, g);
        if (ink && ink->x1 >= across.lo && ink->x0 <= across.hi) out = out ? kit::united(*out, *ink) : *ink;
    }
    return out;
}

// The dot on the frame of `at`, above the row read at the front. It rests
// clear of the ink beneath it (stacked marks reach past a row's top) and
// hops no higher than the ink of the row above (a wrapped line) or the safe
// area's top lets it; nothing while the line is not shown.
std::optional<scene::Circle> dot_at(const LineCtx& at, const kit::LineBlock& block,
                                    std::span<const text::PlacedGlyph> glyphs) {
    if (!(read_opacity(at) > 0)) return std::nullopt;
    const kit::ReadingPath path(glyphs, at.line.text);
    const Spot spot = spot_at(path, block, kit::reading_front(at, 0));
    const double k = kit::set_ratio(block.size, kit::asked_size(at), 1);
    const double size = num::max(number(at, "dotSize"), 0.0) * k;
    const kit::Span across{spot.x - size, spot.x + size};
    const double clear = kit::ink_clearance(block.size);
    // Wrapped rows are set apart with the room shared above and below each:
    // the dot keeps to the letters' top, not the taller row's.
    const double lead =
        block.layout->lines.size() > 1 ? num::max(spot.bottom - spot.top - kLineHeight * block.size, 0.0) / 2 : 0;
    double rest = spot.top + lead;
    if (const auto ink = row_ink_across(block, glyphs, spot.row, across)) rest = num::min(rest, ink->y0 - clear);
    double ceiling = kit::safe_area(at.width, at.height).y0;
    if (spot.row > 0)
        if (const auto above = row_ink_across(block, glyphs, spot.row - 1, across))
            ceiling = num::max(ceiling, above->y1 + clear);
    const double y = num::min(num::max(rest - dot_lift(at, at.frame_in_line) * k, ceiling + size), rest - size);
    return scene::Circle{{spot.x, y}, size};
}

// The dot's box on the frame of `at`, for the room the layout keeps.
void dot_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
             std::vector<scene::Rect>& out) {
    if (const auto dot = dot_at(at, block, glyphs))
        out.push_back({dot->center.x - dot->radius, dot->center.y - dot->radius, dot->center.x + dot->radius,
                       dot->center.y + dot->radius});
}

void draw_dot_tracker(scene::Scene& scene, const LineCtx& ctx) {
    // Above the first row the room the dot takes at its highest hop; a
    // wrapped row keeps half of it towards the row above to hop into.
    const kit::LineLook look{kLineHeight, kWideSpacing};
    const kit::Reach dot = kit::device_motion_reach(ctx, dot_box, read_block, look);
    const auto r = open_read(scene, ctx, kWideSpacing, 0, kit::Reach{dot.across, dot.down, dot.down / 2});
    if (!r) return;
    dim_until_read(scene, *r, r->p, number(ctx, "dim"));
    if (const auto circle = dot_at(ctx, r->line.block, r->line.glyphs))
        kit::fill_shape(scene, *circle, kit::at_opacity(kit::config_color(ctx.config, "accentColor"), r->o));
}

// How far the highlight's box reaches past the ink it holds, in ems.
constexpr double kBlockPad = 0.18;

// The highlight on a frame: its box (none when it holds no ink) and how far
// along the path the words it holds reach.
struct Highlight {
    std::optional<scene::Rect> box;
    double lit_to = 0;
};

// The highlight on the frame of `at`: the whole words on the front's row
// that meet the highlight's width about the front, never less than a word,
// padded past them and past the row's ink above and below, kept across
// inside the safe area.
Highlight highlight_at(const LineCtx& at, const kit::LineBlock& b, std::span<const text::PlacedGlyph> glyphs) {
    const double bw = num::max(number(at, "boxWidth"), 0.001);
    const kit::ReadingPath path(glyphs, at.line.text);
    const double p = kit::reading_front(at, bw / 2);
    const double lo = p - bw / 2, hi = p + bw / 2;
    const Spot front = spot_at(path, b, num::clamp(p, 0.0, 1.0));
    std::optional<scene::Rect> box;
    double lit_to = hi;
    for (std::size_t i = 0; i < glyphs.size();) {
        std::size_t end = i;
        while (end < glyphs.size() && !glyphs[end].space && glyphs[end].row == glyphs[i].row) ++end;
        if (end == i) {
            ++i;
            continue;
        }
        // A word's ends on screen, in path order whichever way its row is read.
        const double a = path.at(glyphs[i]), z = path.at(glyphs[end - 1]);
        const double first = num::min(a, z), last = num::max(a, z);
        if (glyphs[i].row == front.row && last >= lo && first <= hi) {
            for (std::size_t k = i; k < end; ++k)
                if (const auto ink = kit::glyph_ink(b, glyphs[k])) box = box ? kit::united(*box, *ink) : *ink;
            lit_to = num::max(lit_to, last);
        }
        i = end;
    }
    const auto row = kit::row_ink(b, glyphs, static_cast<std::uint32_t>(front.row));
    if (!box || !row) return {std::nullopt, lit_to};
    const double pad = kBlockPad * b.size;
    const scene::Rect safe = kit::safe_area(at.width, at.height);
    return {scene::Rect{num::max(box->x0 - pad, safe.x0), row->y0 - pad, num::min(box->x1 + pad, safe.x1),
                        row->y1 + pad},
            lit_to};
}

// The highlight's box on the frame of `at`, for the room the layout keeps.
void highlight_box(const LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                   std::vector<scene::Rect>& out) {
    if (read_opacity(at) > 0)
        if (const auto box = highlight_at(at, block, glyphs).box) out.push_back(*box);
}

void draw_block_highlight(scene::Scene& scene, const LineCtx& ctx) {
    const double bw = num::max(number(ctx, "boxWidth"), 0.001);
    const kit::Reach room =
        kit::device_motion_reach(ctx, highlight_box, read_block, {kLineHeight, kTightSpacing});
    const auto r = open_read(scene, ctx, kTightSpacing, bw / 2, room);
    if (!r) return;
    const Highlight h = highlight_at(ctx, r->line.block, r->line.glyphs);
    if (const auto& block = h.box) {
        const double pad = kBlockPad * r->line.size;
        const double radius = num::min(0.6 * pad, num::min(block->width(), block->height()) / 2);
        kit::fill_shape(scene, scene::RoundedRect::make(*block, radius),
                        kit::at_opacity(kit::config_color(ctx.config, "accentColor"), r->o * number(ctx, "boxAlpha")));
    }
    // The words in the block and everything before them are full.
    dim_until_read(scene, *r, h.lit_to, number(ctx, "dim"));
}

// Unread letters hover faint, smaller and `drift` lower, and settle as the
// front wipes through.
void soft_wipe_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double s = num::max(number(ctx, "softness"), 0.001);
    const double o = read_opacity(ctx), p = kit::reading_front(ctx, s);
    const kit::ReadingPath path(glyphs, ctx.line.text);
    const double dim = number(ctx, "dim");
    const double drift = number(ctx, "drift");
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double read = ramp(p - path.at(glyphs[i]), s);
        const double scale = 0.94 + (1 - 0.94) * read;
        out[i] = {.dy = drift * (1 - read), .sx = scale, .sy = scale, .opacity = o * (dim + (1 - dim) * read)};
    }
    // A letter's marks, and in a script that joins its letters a whole word,
    // settle as one, as the front passes the letter read first.
    kit::pose_in_pieces(ctx.line.text, glyphs, out);
}

void draw_soft_wipe(scene::Scene& scene, const LineCtx& ctx) {
    const double s = num::max(number(ctx, "softness"), 0.001);
    const auto r = open_read(scene, ctx, kTightSpacing, s, {}, soft_wipe_poses);
    if (!r) return;
    std::vector<kit::GlyphPose> poses;
    soft_wipe_poses(ctx, r->line.block, r->line.glyphs, poses);
    kit::draw_posed(scene, r->line.block, r->line.glyphs, poses, r->text);
}

void draw_fill_rise(scene::Scene& scene, const LineCtx& ctx) {
    const double s = num::max(number(ctx, "softness"), 0.001);
    const auto r = open_read(scene, ctx, kWideSpacing, s);
    if (!r) return;
    const double dim = number(ctx, "dim");
    const anim::Rgb accent = kit::config_rgb(ctx.config, "accentColor");
    // A letter's marks, and in a script that joins its letters a whole word,
    // fill as one, from the baseline of the letter read first, as the front
    // reaches that letter.
    const auto& glyphs = r->line.glyphs;
    const kit::MovingPieces pieces = kit::find_pieces(ctx.line.text, glyphs);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto& g = glyphs[i];
        glyph(scene, *r, g, r->text, r->o * dim);
        const double d = r->p - position(*r, glyphs[pieces.lead[i]]);
        if (d < -s) continue;
        const double level = d > s ? 1 : (d + s) / (2 * s);
        if (!(level > 0)) continue;
        // The copy grows up from the baseline, accent at first, text colour when full.
        kit::draw_glyph_pivot(scene, r->line.block, g,
                              kit::at_opacity(kit::mix_rgb(accent, r->text_rgb, num::min(level, 1.0)), r->o), 0, 0, 1,
                              level, 0, pieces.pivot[i].x, pieces.pivot[i].y);
    }
}

// The meter below the rows, in tick heights: the ticks one high from 0.6
// of it below the rows, the head from 0.3 above their top to 1.2 below it,
// a stroke this many pixels wide with round caps.
constexpr double kTickTop = 0.6, kTickHeight = 1, kHeadAbove = 0.3, kHeadBelow = 1.2;
constexpr double kMeterHead = 2;

// The meter on the frame of `at`, across the block's width below its rows:
// a tick a beat (at most 64) and the head at the time through the line.
struct Meter {
    int ticks = 1;
    double k = 1;  // the meter's pixels at the size the line was set at
    double tick_h = 0, tick_w = 0, span = 0, top = 0;
    double head = 0;  // the head's x

    double tick_x(const kit::LineBlock& b, int i) const { return b.x + (i + 0.5) / ticks * span; }
    scene::Rect tick(const kit::LineBlock& b, int i) const {
        const double x = tick_x(b, i);
        return {x - tick_w / 2, top, x + tick_w / 2, top + kTickHeight * tick_h};
    }
    scene::Line head_line() const { return {{head, top - kHeadAbove * tick_h}, {head, top + kHeadBelow * tick_h}}; }
};
Meter meter_of(const LineCtx& at, const kit::LineBlock& b, std::span<const text::PlacedGlyph> glyphs) {
    Meter m;
    const double fpb = num::max(at.frames_per_beat, 1.0f);
    m.ticks = num::clamp(num::sat<int>(std::floor(at.line_frames / fpb)), 1, 64);
    m.k = kit::set_ratio(b.size, kit::asked_size(at), 1);
    m.tick_h = number(at, "tickH") * m.k, m.tick_w = number(at, "tickW") * m.k;
    m.span = num::max(b.width, 1.0);
    // Under the rows and under any mark that hangs below them.
    const auto ink = kit::line_ink(b, glyphs);
    m.top = num::max(b.y + b.height, ink ? ink->y1 : b.y + b.height) + kTickTop * m.tick_h;
    m.head = b.x + num::min(at.frame_in_line / num::max(static_cast<double>(at.line_frames), 1.0), 1.0) * m.span;
    return m;
}

// The meter's ticks and its head (half its round-capped stroke wider) on
// the frame of `at`, for the room the layout keeps.
void meter_boxes(const LineCtx& at, const kit::LineBlock& b, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<scene::Rect>& out) {
    const Meter m = meter_of(at, b, glyphs);
    out.push_back(kit::united(m.tick(b, 0), m.tick(b, m.ticks - 1)));
    const scene::Line head = m.head_line();
    out.push_back(kit::grown({head.p0.x, num::min(head.p0.y, head.p1.y), head.p1.x, num::max(head.p0.y, head.p1.y)},
                             std::fabs(kMeterHead * m.k) / 2));
}

void draw_beat_meter(scene::Scene& scene, const LineCtx& ctx) {
    const kit::Reach room = kit::device_motion_reach(ctx, meter_boxes, read_block, {kLineHeight, kWideSpacing});
    const auto r = open_read(scene, ctx, kWideSpacing, 0, room);
    if (!r) return;
    dim_until_read(scene, *r, r->p, number(ctx, "dim"));
    const kit::LineBlock& b = r->line.block;
    const Meter m = meter_of(ctx, b, r->line.glyphs);
    const double beats = ctx.frame_in_line / num::max(ctx.frames_per_beat, 1.0f);
    const scene::Color accent = kit::config_color(ctx.config, "accentColor");
    const scene::Color lit = kit::at_opacity(accent, r->o);
    const scene::Color unlit = kit::at_opacity(r->text, 0.25 * r->o);
    for (int i = 0; i < m.ticks; ++i) kit::fill_shape(scene, m.tick(b, i), beats > i ? lit : unlit);
    // The head shows the time through the line, as the ticks do.
    kit::stroke_shape(scene, m.head_line(), kMeterHead * m.k, kit::at_opacity(accent, 0.7 * r->o));
}

void draw_fade_trail(scene::Scene& scene, const LineCtx& ctx) {
    const double front = num::max(number(ctx, "front"), 0.001);
    const auto r = open_read(scene, ctx, kTightSpacing, front);
    if (!r) return;
    const double trail = num::max(number(ctx, "trail"), 0.001);
    const double dim = number(ctx, "dim");
    const anim::Rgb accent = kit::config_rgb(ctx.config, "accentColor");
    for (const auto& g : r->line.glyphs) {
        const double d = r->p - position(*r, g);
        if (std::fabs(d) <= front) {
            glyph(scene, *r, g, r->text, r->o);
        } else if (d <= 0) {
            glyph(scene, *r, g, r->text, r->o * dim);
        } else {
            // Read: accent right behind the front, cooling to the text colour;
            // a word read stays bright, only the unread are dim.
            const double cool = num::clamp((d - front) / trail, 0.0, 1.0);
            glyph(scene, *r, g, kit::mix_rgb(accent, r->text_rgb, cool), r->o);
        }
    }
}

namespace {

constexpr TemplateMember kMembers[] = {
    {kRows[0], kBrightenFields, draw_word_brighten},  {kRows[1], kKaraokeFields, draw_karaoke_underline},
    {kRows[2], kSweepFields, draw_sweep_tint},        {kRows[3], kPopFields, draw_pop_read},
    {kRows[4], kDotFields, draw_dot_tracker},         {kRows[5], kBlockFields, draw_block_highlight},
    {kRows[6], kWipeFields, draw_soft_wipe},          {kRows[7], kFillFields, draw_fill_rise},
    {kRows[8], kMeterFields, draw_beat_meter},        {kRows[9], kTrailFields, draw_fade_trail},
};

}  // namespace

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_subtitle
