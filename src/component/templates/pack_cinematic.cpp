#include "component/templates/pack_cinematic.h"

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "component/templates/kit/front.h"
#include "util/numeric.h"

namespace component::templates::pack_cinematic {

namespace {

using scene::Affine;

// ---- Tables -------------------------------------------------------------------

constexpr std::string_view kTitleTags[] = {"mood:epic", "mood:elegant", "energy:low", "format:music",
                                           "format:podcast"};
constexpr std::string_view kSweepTags[] = {"mood:elegant", "mood:dreamy", "energy:mid", "format:music"};
constexpr std::string_view kLetterboxTags[] = {"mood:epic", "mood:elegant", "energy:low", "format:music"};
constexpr std::string_view kBlackTags[] = {"mood:dark", "mood:melancholy", "energy:low", "format:music"};
constexpr std::string_view kRiseTags[] = {"mood:elegant", "mood:romantic", "energy:low", "format:music",
                                          "topic:love"};
constexpr std::string_view kSpotTags[] = {"mood:warm", "mood:romantic", "energy:low", "format:music"};
constexpr std::string_view kGildedTags[] = {"mood:elegant", "mood:warm", "energy:mid", "format:music",
                                            "topic:luxury"};
constexpr std::string_view kZoomTags[] = {"mood:dreamy", "mood:nostalgic", "energy:low", "format:music",
                                          "format:podcast"};
constexpr std::string_view kRevealTags[] = {"mood:epic", "mood:gritty", "energy:mid", "format:music"};
constexpr std::string_view kGrandTags[] = {"mood:epic", "mood:euphoric", "energy:high", "format:music"};

constexpr std::array<MetaRow, 10> kRows{{
    {"ci-title-card", "Title Card",
     "Grand centred fade with letter-spacing that eases open and a thin accent hairline beneath. Suits orchestral "
     "and cinematic scores.",
     "Cinematic", "#c9a84c", kTitleTags, "TITLE"},
    {"ci-light-sweep", "Light Sweep",
     "A soft light band sweeps across the lyric each beat, brightening every letter it passes. Luminous and "
     "graceful.",
     "Cinematic", "#e8d5a3", kSweepTags, "sweep"},
    {"ci-letterbox", "Letterbox",
     "Black cinematic bars close in from top and bottom; the lyric fades in the exposed strip. Bars subtly breathe "
     "on the beat.",
     "Cinematic", "#d4af37", kLetterboxTags, "CINEMA"},
    {"ci-fade-through-black", "Fade Through Black",
     "Text rises from deep darkness with a soft vignette glow, dimming slightly on each beat. Brooding and "
     "atmospheric.",
     "Cinematic", "#6b7280", kBlackTags, "dark"},
    {"ci-elegant-rise", "Elegant Rise",
     "A slow, poised upward rise with a fade; a delicate accent hairline draws in beneath the text on entry. "
     "Perfect for ballads.",
     "Cinematic", "#a78bfa", kRiseTags, "grace"},
    {"ci-spotlight", "Spotlight",
     "A warm, soft radial spotlight glow pulses gently behind the text, dimming slightly on every beat. Theatrical "
     "and intimate.",
     "Cinematic", "#fde68a", kSpotTags, "glow"},
    {"ci-gilded", "Gilded",
     "A gold shimmer band sweeps across the letters on each beat, gilding them with warm reflected light. Opulent "
     "and refined.",
     "Cinematic", "#d4af37", kGildedTags, "GOLD"},
    {"ci-slow-zoom", "Slow Zoom",
     "A continuous, imperceptibly slow Ken-Burns scale of the lyric paired with a graceful fade. Timeless and "
     "meditative.",
     "Cinematic", "#93c5fd", kZoomTags, "ZOOM"},
    {"ci-reveal-bar", "Reveal Bar",
     "A sharp accent bar sweeps across the frame, uncovering the text in its wake like a film title reveal. "
     "Dramatic and precise.",
     "Cinematic", "#f59e0b", kRevealTags, "REVEAL"},
    {"ci-grand-settle", "Grand Settle",
     "Text descends from oversized into its final resting position with a soft ambient glow that pulses on the "
     "beat. Commanding.",
     "Cinematic", "#c084fc", kGrandTags, "GRAND"},
}};

constexpr FieldRow kTitleOwn[] = {
    slider_row("spacing", "Max letter spacing", "Motion", 18, 0, 60, 1),
    slider_row("hairlineW", "Hairline width", "Style", 120, 0, 600, 10),
    slider_row("hairlineH", "Hairline thickness", "Style", 2, 1, 8, 0.5),
};
constexpr FieldRow kSweepOwn[] = {
    slider_row("sweepWidth", "Sweep band width", "Motion", 160, 40, 400, 10),
    slider_row("sweepBright", "Brightness boost", "Style", 0.55, 0, 1, 0.05),
};
constexpr FieldRow kLetterboxOwn[] = {
    slider_row("barFrac", "Bar height fraction", "Style", 0.15, 0.05, 0.35, 0.01),
    slider_row("breathe", "Beat breathe", "Motion", 0.012, 0, 0.05, 0.002),
};
constexpr FieldRow kBlackOwn[] = {
    slider_row("rise", "Rise distance", "Motion", 40, 0, 120, 5),
    slider_row("vigAlpha", "Vignette alpha", "Style", 0.35, 0, 0.8, 0.05),
    slider_row("beatDim", "Beat dim", "Motion", 0.12, 0, 0.4, 0.01),
};
constexpr FieldRow kRiseOwn[] = {
    slider_row("rise", "Rise distance", "Motion", 55, 10, 150, 5),
    slider_row("hairlineW", "Hairline width", "Style", 80, 0, 400, 10),
    slider_row("stagger", "Letter stagger", "Motion", 1.6, 0, 5, 0.1),
};
constexpr FieldRow kSpotOwn[] = {
    slider_row("glowSize", "Glow radius", "Style", 0.55, 0.1, 1.2, 0.05),
    slider_row("glowAlpha", "Glow alpha", "Style", 0.45, 0, 0.9, 0.05),
    slider_row("beatDim", "Beat dim", "Motion", 0.15, 0, 0.5, 0.01),
};
constexpr FieldRow kGildedOwn[] = {
    slider_row("shimmerW", "Shimmer width", "Motion", 180, 40, 500, 10),
    slider_row("shimmerBoost", "Shimmer intensity", "Style", 0.7, 0, 1, 0.05),
};
constexpr FieldRow kZoomOwn[] = {
    slider_row("zoomStart", "Zoom from (scale)", "Motion", 0.92, 0.5, 1, 0.01),
    slider_row("zoomEnd", "Zoom to (scale)", "Motion", 1.06, 1, 1.5, 0.01),
    slider_row("beatBreath", "Beat breath", "Motion", 0.007, 0, 0.03, 0.001),
};
constexpr FieldRow kRevealOwn[] = {
    slider_row("barThick", "Bar thickness", "Style", 4, 1, 16, 1),
    slider_row("revealSpeed", "Reveal speed", "Motion", 1, 0.3, 3, 0.1),  // shown, not read
};
constexpr FieldRow kGrandOwn[] = {
    slider_row("dropFrom", "Drop-from extra scale", "Motion", 0.28, 0.05, 0.8, 0.01),
    slider_row("dropY", "Drop distance", "Motion", 60, 0, 200, 5),
    slider_row("glowAlpha", "Glow alpha", "Style", 0.4, 0, 0.9, 0.05),
    slider_row("beatPulse", "Beat pulse", "Motion", 0.12, 0, 0.4, 0.01),
};

// Each member's settings: the base settings (font, upper case, accent), then its own sliders.
constexpr auto kTitleFields = kit::pack_fields("bebas", true, "#c9a84c", kTitleOwn);
constexpr auto kSweepFields = kit::pack_fields("montserrat", false, "#e8d5a3", kSweepOwn);
constexpr auto kLetterboxFields = kit::pack_fields("bebas", true, "#d4af37", kLetterboxOwn);
constexpr auto kBlackFields = kit::pack_fields("poppins", false, "#6b7280", kBlackOwn);
constexpr auto kRiseFields = kit::pack_fields("montserrat", false, "#a78bfa", kRiseOwn);
constexpr auto kSpotFields = kit::pack_fields("bebas", true, "#fde68a", kSpotOwn);
constexpr auto kGildedFields = kit::pack_fields("bebas", true, "#d4af37", kGildedOwn);
constexpr auto kZoomFields = kit::pack_fields("oswald", true, "#93c5fd", kZoomOwn);
constexpr auto kRevealFields = kit::pack_fields("archivo", true, "#f59e0b", kRevealOwn);
constexpr auto kGrandFields = kit::pack_fields("bebas", true, "#c084fc", kGrandOwn);

// ---- Pack habits ----------------------------------------------------------------------

constexpr double kUsualExit = 0.82;

// A member's own whole-line spring: its settings, stretched duration and exit.
struct LineSpring {
    anim::SpringConfig spring;
    double frames;
    double exit_fraction;
};

// The spring value s clamped to 0..1, the exit e and the line opacity o.
struct Reveal {
    double s, e, o;
};
Reveal reveal(const LineCtx& ctx, const LineSpring& ls) {
    const double s = num::clamp(kit::entrance(ctx, ls.spring, ls.frames), 0.0, 1.0);
    const double e = kit::exit_fade(ctx, ls.exit_fraction);
    return {s, e, num::clamp(s * (1 - e), 0.0, 1.0)};
}

// The laid-out line, the frame centre C (the block's) and the beat position.
struct Line {
    kit::LineBlock block;
    text::SharedGlyphs glyphs;
    scene::Point centre;
    double p;
};

// Nothing on a canvas without area; the kit's label (and nothing else) for a
// section line.
std::optional<Line> prepare(scene::Scene& scene, const LineCtx& ctx, kit::LineLook look) {
    auto opened = kit::open_line(scene, ctx, look);
    if (!opened) return std::nullopt;
    return Line{std::move(opened->block), std::move(opened->glyphs), {ctx.width / 2.0, ctx.height / 2.0},
                kit::beat_position(ctx)};
}

std::optional<Line> prepare(scene::Scene& scene, const LineCtx& ctx, float letter_spacing,
                            float line_height = 1.05f, kit::Reach reach = {}) {
    return prepare(scene, ctx, kit::LineLook{line_height, letter_spacing, reach});
}

double number(const LineCtx& ctx, std::string_view key) { return kit::config_number(ctx.config, key); }

// The usual entrance under the usual exit: the line's opacity a (<= 0 draws nothing).
double usual_opacity(const LineCtx& ctx) { return kit::entrance(ctx) * (1 - kit::exit_fade(ctx, kUsualExit)); }

scene::Color text_at(const LineCtx& ctx, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, "textColor"), num::min(opacity, 1.0));
}

scene::Color accent_at(const LineCtx& ctx, double opacity) {
    return kit::at_opacity(kit::config_color(ctx.config, "accentColor"), num::min(opacity, 1.0));
}

void draw_block(scene::Scene& scene, const kit::LineBlock& block, const scene::Color& colour, double dy = 0) {
    kit::draw_block_moved(scene, block, colour, 0, dy);
}

void fill_rect(scene::Scene& scene, const scene::Rect& rect, const scene::Color& colour) {
    scene.fill(scene::FillRule::NonZero, Affine::identity(), colour, std::nullopt, rect);
}

// One glyph unscaled at its place, moved down by dy.
void draw_in_place(scene::Scene& scene, const Line& l, const text::PlacedGlyph& glyph, const scene::Color& colour,
                   double dy = 0) {
    kit::draw_glyph_pivot(scene, l.block, glyph, colour, 0, dy, 1, 1, 0, 0, 0);
}

// A soft blurred box centred at `centre` with half sizes (hw, hh).
void draw_glow(scene::Scene& scene, scene::Point centre, double hw, double hh, double radius, double deviation,
               const scene::Color& colour) {
    scene.draw_blurred_rounded_rect(Affine::identity(),
                                    {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh}, colour, radius,
                                    deviation);
}

// A band of width `band` crosses the block once per beat; each glyph is drawn
// mixed towards `toward` by its weight boost × (1 − distance / (band / 2))
// while its centre is within half a band of the band's centre. A band of no
// width lights nothing (its weight would be 0 / 0).
void draw_band(scene::Scene& scene, const LineCtx& ctx, const Line& l, double band, double boost, anim::Rgb toward,
               double a) {
    const double x_b = l.block.x - band + l.p * (2 * band + l.block.width);
    const double half = band / 2;
    const anim::Rgb text = kit::config_rgb(ctx.config, "textColor");
    for (const auto& g : l.glyphs) {
        const double d = std::fabs(l.block.x + g.x + g.advance / 2 - x_b);
        const double w = d < half ? boost * (1 - d / half) : 0;
        draw_in_place(scene, l, g,
                      kit::at_opacity(kit::mix_rgb(text, toward, w, kit::MixPrecision::Double), num::min(a, 1.0)));
    }
}

}  // namespace

// ---- Members ---------------------------------------------------------------------------

// Pixels between the rows and the hairline under them: the title card's, the elegant rise's.
constexpr double kTitleGap = 14, kRiseGap = 12;
// The elegant rise's hairline, a stroke this many pixels wide.
constexpr double kRiseHairline = 1.5;

// Title Card: the letter spacing eases open with the spring (in single
// precision) over a hairline 14 pixels below the rows that widens with it.
// The line is laid out spaced fully open and its pieces drawn closer by the
// spacing still to open (tracked_words.h), so its rows keep their words.
constexpr LineSpring kTitleSpring{{1, 22, 80, false}, 18, 0.85};
constexpr kit::LineLook kTitleLook{1.05f, 0.02f};

// The title's letter spacing, in pixels, where its spring stands at `s`.
float title_spacing(const LineCtx& ctx, const kit::LineLook& look, double s) {
    return look.letter_spacing * kit::line_text_size(ctx) +
           static_cast<float>(s) * static_cast<float>(number(ctx, "spacing"));
}

// The title's line spaced fully open, keeping `look.reach`: the hairline
// keeps to the bottom of the rows however far they are spaced.
kit::LineBlock title_block(const LineCtx& ctx, kit::LineLook look) {
    const kit::TypeSpec type{kit::config_text(ctx.config, "font"),
                             kit::config_flag(ctx.config, "uppercase"),
                             kit::line_text_size(ctx),
                             look.line_height,
                             kit::spacing_laid_out(ctx.line.text, title_spacing(ctx, look, 1)),
                             look.reach};
    return kit::centered_block(ctx.fonts, ctx.line.text, type,
                               kit::max_line_width(ctx.width, kit::side_margin(kit::aspect_class(ctx.width, ctx.height))),
                               ctx.width, ctx.height);
}

// The hairline's rectangle on the frame of `ctx` under the rows of `block`;
// its pixels shrink with a line set smaller to fit.
scene::Rect title_hairline(const LineCtx& ctx, const kit::LineBlock& block) {
    const double s = reveal(ctx, kTitleSpring).s;
    const double k = kit::set_ratio(block.size, kit::line_text_size(ctx), 1);
    const double w = s * number(ctx, "hairlineW") * k;
    const double y = block.y + block.height + kTitleGap * k;
    return {ctx.width / 2.0 - w / 2, y, ctx.width / 2.0 + w / 2, y + number(ctx, "hairlineH") * k};
}

void title_hairline_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph>,
                        std::vector<scene::Rect>& out) {
    if (reveal(ctx, kTitleSpring).o > 0) out.push_back(title_hairline(ctx, block));
}

void title_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                 std::vector<kit::GlyphPose>& out) {
    const auto [s, e, o] = reveal(ctx, kTitleSpring);
    out.assign(glyphs.size(), {.opacity = num::clamp(o, 0.0, 1.0)});
    kit::track_from_rest(ctx.line.text, glyphs, title_spacing(ctx, kTitleLook, s), title_spacing(ctx, kTitleLook, 1),
                         kit::set_ratio(block.size, kit::line_text_size(ctx)), out);
}

void draw_title_card(scene::Scene& scene, const LineCtx& ctx) {
    if (kit::drawn_apart(scene, ctx)) return;
    const auto [s, e, o] = reveal(ctx, kTitleSpring);
    if (!(o > 0)) return;
    kit::LineLook look = kTitleLook;
    look.reach = kit::plus(kit::device_motion_reach(ctx, title_hairline_box, title_block, kTitleLook),
                           kit::motion_reach(ctx, title_poses, title_block, kTitleLook));
    const auto block = title_block(ctx, look);
    const auto glyphs = block.layout.glyphs();
    std::vector<kit::GlyphPose> poses;
    title_poses(ctx, block, glyphs, poses);
    kit::draw_posed(scene, block, glyphs, poses, kit::config_color(ctx.config, "textColor"));
    fill_rect(scene, title_hairline(ctx, block), accent_at(ctx, 0.9 * o));
}

void draw_light_sweep(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, 0.02f);
    if (!l) return;
    const double a = usual_opacity(ctx);
    if (!(a > 0)) return;
    // The band is seen as a soft light behind the rows, in the accent, as well
    // as in the letters it turns towards white (which leaves white letters
    // as they are).
    const double band = number(ctx, "sweepWidth"), boost = number(ctx, "sweepBright");
    const double x_b = l->block.x - band + l->p * (2 * band + l->block.width);
    const double half_h = 0.6 * l->block.height + 0.15 * l->block.size;
    const scene::Rect light = kit::fit_rect({x_b - std::fabs(band) / 2, l->centre.y - half_h,
                                             x_b + std::fabs(band) / 2, l->centre.y + half_h},
                                            kit::safe_area(ctx.width, ctx.height));
    const double glow = num::clamp(0.5 * boost * a, 0.0, 1.0);
    if (light.x1 > light.x0 && glow > 0)
        draw_glow(scene, {(light.x0 + light.x1) / 2, (light.y0 + light.y1) / 2}, (light.x1 - light.x0) / 2,
                  (light.y1 - light.y0) / 2, (light.x1 - light.x0) / 2, std::fabs(band) / 8,
                  accent_at(ctx, glow));
    draw_band(scene, ctx, *l, band, boost, {255, 255, 255}, a);
}

void draw_letterbox(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, 0.04f);
    if (!l) return;
    const auto [s, e, o] = reveal(ctx, {{1, 20, 70, false}, 16, kUsualExit});
    if (!(o > 0)) return;
    // The bars cover half the frame each at s = 0, open to barFrac × H with
    // the spring and close again as the exit runs; they do not fade.
    const double H = ctx.height, frac = number(ctx, "barFrac");
    const double h = num::clamp(H / 2 + s * (frac * H - H / 2) +
                                    s * std::sin(kit::beat_phase(ctx)) * number(ctx, "breathe") * H +
                                    num::clamp(e, 0.0, 1.0) * (H / 2 - frac * H),
                                0.0, H / 2);
    const scene::Color black{0, 0, 0, 1};
    fill_rect(scene, {0, 0, static_cast<double>(ctx.width), h}, black);
    fill_rect(scene, {0, H - h, static_cast<double>(ctx.width), H}, black);
    draw_block(scene, l->block, text_at(ctx, o));
}

constexpr LineSpring kThroughBlack{{1, 24, 60, false}, 20, 0.86};
constexpr kit::LineLook kThroughBlackLook{1.1f, 0.01f};

// The line rises into place and sinks half as far again on its way out.
double through_black_drop(const LineCtx& ctx) {
    const auto [s, e, o] = reveal(ctx, kThroughBlack);
    const double rise = number(ctx, "rise");
    return rise * (1 - s) + rise / 2 * num::clamp(e, 0.0, 1.0);
}

// Its opacity, dimmed on the beat.
double through_black_opacity(const LineCtx& ctx) {
    const double env = std::pow(1 - kit::beat_position(ctx), 3);
    return num::clamp(reveal(ctx, kThroughBlack).o * (1 - env * number(ctx, "beatDim")), 0.0, 1.0);
}

void through_black_poses(const LineCtx& ctx, const kit::LineBlock&, std::span<const text::PlacedGlyph> glyphs,
                         std::vector<kit::GlyphPose>& out) {
    kit::moved_poses(glyphs, 0, through_black_drop(ctx), through_black_opacity(ctx), out);
}

void draw_fade_through_black(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx,
                           kit::moving_block_look(ctx, kThroughBlackLook, through_black_poses, kit::line_block));
    if (!l) return;
    const auto [s, e, o] = reveal(ctx, kThroughBlack);
    if (!(o > 0)) return;
    // The vignette's alpha is truncated, not rounded: at most 220/255 of vigAlpha.
    const double F = 0.55 * num::min(ctx.width, ctx.height);
    const int vignette = num::clamp(num::sat<int>(o * number(ctx, "vigAlpha") * 220), 0, 255);
    draw_glow(scene, l->centre, F, 0.55 * F, 0.4 * F, 0.45 * F,
              scene::Color{0, 0, 0, static_cast<float>(vignette) / 255.0f});
    // Out of that darkness a soft glow in the accent rises with the line
    // behind its rows: the black alone is not seen on a dark backdrop.
    const auto ink = kit::line_ink(l->block, l->glyphs);
    const double glow_alpha = num::clamp(o * number(ctx, "vigAlpha"), 0.0, 1.0);
    if (ink && glow_alpha > 0) {
        const double dy = through_black_drop(ctx), pad = 0.5 * l->block.size;
        const scene::Rect glow = kit::fit_rect({ink->x0 - pad, ink->y0 + dy - pad, ink->x1 + pad, ink->y1 + dy + pad},
                                               kit::safe_area(ctx.width, ctx.height));
        draw_glow(scene, {(glow.x0 + glow.x1) / 2, (glow.y0 + glow.y1) / 2}, (glow.x1 - glow.x0) / 2,
                  (glow.y1 - glow.y0) / 2, pad, pad / 2,
                  accent_at(ctx, glow_alpha));
    }
    draw_block(scene, l->block, text_at(ctx, through_black_opacity(ctx)), through_black_drop(ctx));
}

constexpr anim::SpringConfig kRiseSpring{1, 20, 80, false};

// Each letter rises into place in turn, with its marks (a joined word
// whole); the rise follows a line set smaller to fit.
void elegant_rise_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                        std::vector<kit::GlyphPose>& out) {
    out.assign(glyphs.size(), {});
    const double e = kit::exit_fade(ctx, 0.84);
    const kit::Stagger stagger = kit::stagger_for(ctx, number(ctx, "stagger"), glyphs, 20);
    const double rise = kit::set_ratio(block.size, kit::line_text_size(ctx)) * number(ctx, "rise");
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const double s = num::clamp(kit::glyph_spring(ctx, kRiseSpring, stagger, i, 20), 0.0, 1.5);
        out[i] = {.dy = s <= 1 ? rise * (1 - s) : 0, .opacity = kit::glyph_opacity(s, 0.8, e)};
    }
    kit::pose_in_pieces(ctx.line.text, glyphs, out, kit::PieceSet::Stacked);
}

// The hairline grows from the centre once the entrance is 70 % done, below
// the rows clear of their ink; its pixels shrink with a line set smaller to fit.
struct RiseHairline {
    scene::Line line;
    double width = 0;  // the stroke's, drawn with round caps
    double grown = 0;  // how far it has grown, 0..1
    scene::Rect box() const { return kit::grown({line.p0.x, line.p0.y, line.p1.x, line.p1.y}, width / 2); }
};

std::optional<RiseHairline> rise_hairline(const LineCtx& ctx, const kit::LineBlock& block,
                                          std::span<const text::PlacedGlyph> glyphs) {
    const double e = kit::exit_fade(ctx, 0.84);
    const double h = num::clamp(kit::entrance(ctx, kRiseSpring, 20), 0.0, 1.0);
    const double g = h < 0.7 ? 0 : (h - 0.7) / (1 - 0.7);
    const double J = num::clamp((1 - e) * g, 0.0, 1.0);
    if (!(J > 0)) return std::nullopt;
    const double k = kit::set_ratio(block.size, kit::line_text_size(ctx), 1);
    const double half = J * number(ctx, "hairlineW") * k / 2, cx = ctx.width / 2.0;
    const double y = kit::below_ink(block.y + block.height + kRiseGap * k, kRiseHairline * k / 2,
                                    kit::line_ink(block, glyphs), kit::ink_clearance(block.size));
    return RiseHairline{{{cx - half, y}, {cx + half, y}}, kRiseHairline * k, J};
}

void rise_hairline_box(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                       std::vector<scene::Rect>& out) {
    if (const auto hairline = rise_hairline(ctx, block, glyphs)) out.push_back(hairline->box());
}

void draw_elegant_rise(scene::Scene& scene, const LineCtx& ctx) {
    kit::LineLook look{1.1f, 0.01f};
    look.reach = kit::device_motion_reach(ctx, rise_hairline_box, kit::line_block, look);
    const auto l = prepare(scene, ctx, kit::moving_look(ctx, look, elegant_rise_poses, kit::line_block));
    if (!l) return;
    // Under the letters that still rise past it.
    if (const auto hairline = rise_hairline(ctx, l->block, l->glyphs))
        scene.stroke(
            scene::Stroke::make(hairline->width).with_join(scene::Join::Round).with_caps(scene::Cap::Round),
            Affine::identity(), accent_at(ctx, 0.85 * hairline->grown), std::nullopt, hairline->line);
    std::vector<kit::GlyphPose> poses;
    elegant_rise_poses(ctx, l->block, l->glyphs, poses);
    kit::draw_posed(scene, l->block, l->glyphs, poses, kit::config_color(ctx.config, "textColor"));
}

void draw_spotlight(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, 0.05f);
    if (!l) return;
    const double a = usual_opacity(ctx);
    if (!(a > 0)) return;
    const double env = std::pow(1 - l->p, 2.5);
    const double r = num::min(ctx.width, ctx.height) * number(ctx, "glowSize");
    const double g = num::clamp(a * number(ctx, "glowAlpha") * (1 - env * number(ctx, "beatDim")), 0.0, 1.0);
    draw_glow(scene, l->centre, r, 0.6 * r, 0.5 * r, 0.6 * r, accent_at(ctx, g));
    draw_block(scene, l->block, text_at(ctx, a));
}

void draw_gilded(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, 0.04f);
    if (!l) return;
    const double a = usual_opacity(ctx);
    if (!(a > 0)) return;
    draw_band(scene, ctx, *l, number(ctx, "shimmerW"), number(ctx, "shimmerBoost"),
              kit::config_rgb(ctx.config, "accentColor"), a);
}

constexpr LineSpring kZoom{{1, 28, 60, false}, 24, 0.86};

// The line zooms from the start to the end scale over the line, breathing
// with the beat, about the frame's middle.
double zoom_at(const LineCtx& ctx) {
    const double from = number(ctx, "zoomStart"), to = number(ctx, "zoomEnd");
    const double q = num::min(ctx.frame_in_line / num::max(static_cast<double>(ctx.line_frames), 1.0), 1.0);
    return from + q * (to - from) + std::sin(kit::beat_phase(ctx)) * number(ctx, "beatBreath");
}

scene::Point frame_centre(const LineCtx& ctx) { return {ctx.width / 2.0, ctx.height / 2.0}; }

void slow_zoom_poses(const LineCtx& ctx, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
                     std::vector<kit::GlyphPose>& out) {
    const double k = zoom_at(ctx);
    kit::poses_about(block, glyphs, frame_centre(ctx), k, k, 0, 0, num::min(reveal(ctx, kZoom).o, 1.0), out);
}

void draw_slow_zoom(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, kit::moving_block_look(ctx, {1.05f, 0.02f}, slow_zoom_poses, kit::line_block));
    if (!l) return;
    const auto [s, e, o] = reveal(ctx, kZoom);
    if (!(o > 0)) return;
    const double k = zoom_at(ctx);
    kit::draw_scaled(scene, l->block, l->glyphs, text_at(ctx, o), l->centre, k, k);
}

void draw_reveal_bar(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, 0.02f);
    if (!l) return;
    const auto [s, e, o] = reveal(ctx, {{1, 18, 90, false}, 14, kUsualExit});
    if (!(o > 0)) return;
    // The bar runs from half a text size left of the block to half a text
    // size beyond its right edge; `revealSpeed` is shown but not read.
    const double size = kit::line_text_size(ctx);
    const double half_w = number(ctx, "barThick") / 2, half_h = 1.15 * l->block.height / 2;
    // The sweep's ends are kept in the safe area with the bar's thickness.
    const scene::Rect safe = kit::safe_area(ctx.width, ctx.height);
    // It runs from the line's start: from the right on a right-to-left line.
    const kit::SweepAxis axis(l->block.width, l->glyphs);
    const double span = size + l->block.width;
    double x_r = 0;
    if (axis.from_right()) {
        const double start = l->block.x + l->block.width + size / 2;
        const double from = num::min(start, safe.x1 - std::fabs(half_w));
        const double to = num::min(num::max(start - span, safe.x0 + std::fabs(half_w)), from);
        x_r = from + (to - from) * s;
    } else {
        const double start = l->block.x - size / 2;
        const double from = num::max(start, safe.x0 + std::fabs(half_w));
        const double to = num::max(num::min(start + span, safe.x1 - std::fabs(half_w)), from);
        x_r = from == start && to == start + span ? start + span * s : from + (to - from) * s;
    }
    // A bar taller than the safe area (rows that fill its height) is cut to it.
    fill_rect(scene, kit::fit_rect({x_r - half_w, l->centre.y - half_h, x_r + half_w, l->centre.y + half_h}, safe),
              accent_at(ctx, o));
    // A letter shows with its marks and signs once the bar has passed it, in reading order.
    const scene::Color text = text_at(ctx, o);
    const std::vector<double> along = axis.letters_along(ctx.line.text, l->glyphs);
    for (std::size_t i = 0; i < l->glyphs.size(); ++i)
        if (along[i] < axis.along(x_r - l->block.x)) draw_in_place(scene, *l, l->glyphs[i], text);
}

void draw_grand_settle(scene::Scene& scene, const LineCtx& ctx) {
    const auto l = prepare(scene, ctx, 0.05f);
    if (!l) return;
    const auto [s, e, A] = reveal(ctx, {{1, 26, 75, false}, 22, 0.84});
    if (!(A > 0)) return;
    const double env = std::pow(1 - l->p, 2.5);
    // The drop's zoom and fall and the beat's pulse keep the line inside the
    // safe area: a line too large for them settles from nearer.
    const double zoom = (1 + (1 - s) * number(ctx, "dropFrom")) * (1 + s * env * number(ctx, "beatPulse"));
    const double k = num::max(kit::fit_beat_scale(l->block, zoom, ctx.width, ctx.height), 0.01);
    const double dy = kit::fit_move(kit::scaled_box(kit::inked_box(l->block, l->glyphs), l->centre, k, k),
                                    {0, number(ctx, "dropY") * (1 - s)},
                                    kit::hair_inside_safe_area(ctx.width, ctx.height))
                          .y;
    const double J = 0.5 * num::min(ctx.width, ctx.height) * k;
    draw_glow(scene, {l->centre.x, l->centre.y + dy}, J, J / 2, 0.4 * J, 0.55 * J,
              accent_at(ctx, num::clamp((1 - 0.25 * env) * A * number(ctx, "glowAlpha"), 0.0, 1.0)));
    kit::draw_scaled(scene, l->block, l->glyphs, text_at(ctx, A), l->centre, k, k, 0, dy);
}

namespace {
constexpr TemplateMember kMembers[] = {
    {kRows[0], kTitleFields, draw_title_card},
    {kRows[1], kSweepFields, draw_light_sweep},
    {kRows[2], kLetterboxFields, draw_letterbox},
    {kRows[3], kBlackFields, draw_fade_through_black},
    {kRows[4], kRiseFields, draw_elegant_rise},
    {kRows[5], kSpotFields, draw_spotlight},
    {kRows[6], kGildedFields, draw_gilded},
    {kRows[7], kZoomFields, draw_slow_zoom},
    {kRows[8], kRevealFields, draw_reveal_bar},
    {kRows[9], kGrandFields, draw_grand_settle},
};
}

std::span<const TemplateMember> members() { return kMembers; }

}  // namespace component::templates::pack_cinematic
