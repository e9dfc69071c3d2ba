/*
 * Draws ten clock and progress ornaments and publishes them as one table of registry members. A
 * member is joined from three parts: a metadata row, a field list built at compile time by
 * luxe_fields, and a draw function; members() hands out the finished table. A draw function takes
 * its values from a Frame built from the DrawCtx, asks it for a box placed by the position
 * setting, then paints back to front, with the time text last. No state is kept between frames:
 * motion comes from the progress and the beat position, and scattered details from hashes of a
 * loop index, so a frame can be drawn on its own and in any order.
 */
#include "component/time_visuals/tvpack_luxe.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "component/time_visuals/conventions.h"
#include "util/numeric.h"

namespace component::time_visuals::tvpack_luxe {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTau = 2 * kPi;

// ---- Tables -------------------------------------------------------------------------------

// The pack's members in registry order.
enum Index { kTourbillon, kGuilloche, kPendant, kChampagne, kMoon, kBracelet, kSunray, kPerfume, kRope, kSeal };

// One tag list per member, referred to by that member's row in kMeta, so these arrays have to be
// declared before it.
constexpr std::string_view kTourbillonTags[] = {"mood:elegant", "mood:mysterious", "energy:mid", "topic:luxury",
                                                "format:music"};
constexpr std::string_view kGuillocheTags[] = {"mood:elegant", "mood:focused", "energy:low", "topic:luxury",
                                               "format:music"};
constexpr std::string_view kPendantTags[] = {"mood:elegant", "mood:romantic", "energy:low", "topic:luxury",
                                             "format:music"};
constexpr std::string_view kChampagneTags[] = {"mood:elegant", "mood:euphoric", "energy:mid", "topic:luxury",
                                               "topic:party",  "format:music"};
constexpr std::string_view kMoonTags[] = {"mood:elegant", "mood:dreamy", "energy:low", "topic:luxury", "topic:space",
                                          "format:music"};
constexpr std::string_view kBraceletTags[] = {"mood:elegant", "mood:warm", "energy:mid", "topic:luxury",
                                              "format:music"};
constexpr std::string_view kSunrayTags[] = {"mood:elegant", "mood:warm", "energy:low", "topic:luxury",
                                            "format:music"};
constexpr std::string_view kPerfumeTags[] = {"mood:elegant", "mood:romantic", "energy:low", "topic:luxury",
                                             "format:music"};
constexpr std::string_view kRopeTags[] = {"mood:elegant", "mood:mysterious", "energy:mid", "topic:luxury",
                                          "format:music"};
constexpr std::string_view kSealTags[] = {"mood:elegant", "mood:epic", "energy:mid", "topic:luxury", "format:music"};

// Rows stand in the order of the Index enum, because kMembers picks them by enumerator. A row
// inserted or moved here without the same change in the enum would give a member another one's
// name, description and tags.
constexpr MetaRow kMeta[] = {
    {"tvl-tourbillon", "Tourbillon",
     "An open-heart watch complication — an ornate cage rotates beat-locked inside a fine chapter ring above a "
     "timecode plate.",
     "Luxe", "#d4af37", kTourbillonTags},
    {"tvl-guilloche-disc", "Guilloché Disc",
     "A disc of fine engraved arcs that shimmer subtly, ringed by a gold progress index with applied timecode.", "Luxe",
     "#cda434", kGuillocheTags},
    {"tvl-pendant-drop", "Pendant Drop",
     "A faceted jewel hangs from a fine chain and descends with progress, its facets glinting on the beat above an "
     "engraved timecode.",
     "Luxe", "#e8d9a0", kPendantTags},
    {"tvl-champagne-gauge", "Champagne Gauge",
     "A slender flute fills with champagne as the song plays — bubbles rise and pop on beats beside an etched "
     "timecode.",
     "Luxe", "#f5e1a4", kChampagneTags},
    {"tvl-moon-complication", "Moon Complication",
     "A luxury moonphase aperture — a gold moon slides across a midnight window edged in a fine double rule, timecode "
     "in small caps below.",
     "Luxe", "#e6c66a", kMoonTags},
    {"tvl-bracelet-links", "Bracelet Links",
     "A horizontal chain of interlocking oval links turns from outline to filled gold as progress passes; the newest "
     "link glints on the beat, the clasp shows the timecode.",
     "Luxe", "#d4af37", kBraceletTags},
    {"tvl-sunray-dial", "Sunray Dial",
     "A dial of fine sunray-brushed lines with a beat-locked sheen sweep, a single gold hand for progress and a "
     "timecode at six.",
     "Luxe", "#cba84a", kSunrayTags},
    {"tvl-perfume-bottle", "Perfume Bottle",
     "An elegant flacon whose liquid level is the remaining time, with a soft atomizer puff on each bar and the "
     "timecode as its label.",
     "Luxe", "#e8c4a0", kPerfumeTags},
    {"tvl-velvet-rope", "Velvet Rope",
     "Two brass stanchions and a sagging velvet rope — a gold bead rides the rope with progress, timecode tags hanging "
     "from each post.",
     "Luxe", "#b8860b", kRopeTags},
    {"tvl-signet-seal", "Signet Seal",
     "A wax seal embossed with a ring of ticks that stamps on each bar; a fine progress ring fills around it and the "
     "timecode sits in the monogram.",
     "Luxe", "#9b1c2e", kSealTags},
};

// Every schema has one shape: position, size, the member's own rows (an
// extra slider, then its colours), textColor, font and showText.
struct Look {
    // Position, size label and the three size numbers are given by every member. The values after
    // them have defaults, so a five-value initialiser keeps the cream text and oswald, while
    // naming another font means spelling out both text values first.
    std::string_view position;
    std::string_view size_label;
    double size_default, size_min, size_max;
    std::string_view text_label = "Text", text_default = "#f4e6c0";
    std::string_view font = "oswald";
};

// N is deduced from the braced list of the member's own rows. Two rows go before them and three
// after, so the tourbillon with its 2 colours gets 7 rows; the 5 has to change if the head or the
// tail does.
template <std::size_t N>
constexpr std::array<FieldRow, N + 5> luxe_fields(const Look& look, const FieldRow (&own)[N]) {
    const std::array<FieldRow, 2> head{{
        position_row(look.position),
        slider_row("size", look.size_label, "Layout", look.size_default, look.size_min, look.size_max, 1),
    }};
    const std::array<FieldRow, 3> tail{{
        color_row("textColor", look.text_label, look.text_default),
        font_row(look.font),
        show_text_row(),
    }};
    return join(join(head, own), tail);
}

// The keys given here are the ones the draw function looks up by string, so renaming a key means
// changing both places; the compiler does not tie them together.
constexpr auto kTourbillonFields = luxe_fields({"bottom-right", "Size", 240, 120, 520},
                                               {color_row("goldColor", "Gold", "#d4af37"),
                                                color_row("onyxColor", "Onyx", "#1a1614")});
constexpr auto kGuillocheFields = luxe_fields({"bottom-right", "Size", 240, 120, 520, "Text", "#f4e6c0", "montserrat"},
                                              {color_row("goldColor", "Gold", "#cda434"),
                                               color_row("engraveColor", "Engraving", "#7a6320"),
                                               color_row("baseColor", "Base", "#15120c")});
// The travel slider comes first among the member's own rows, which puts it right after size. Its
// range is a wish: the draw function shortens the travel further when the frame has no room for
// it.
constexpr auto kPendantFields = luxe_fields({"top-center", "Size", 160, 80, 360},
                                            {slider_row("travel", "Travel", "Layout", 360, 120, 800, 1),
                                             color_row("jewelColor", "Jewel", "#e8d9a0"),
                                             color_row("chainColor", "Chain", "#bfa66a")});
constexpr auto kChampagneFields = luxe_fields({"bottom-left", "Size", 300, 140, 560, "Text", "#f4e6c0", "montserrat"},
                                              {color_row("glassColor", "Glass", "#cfe2e6"),
                                               color_row("wineColor", "Champagne", "#f5e1a4")});
constexpr auto kMoonFields = luxe_fields({"bottom-center", "Size", 260, 120, 540},
                                         {color_row("moonColor", "Moon", "#e6c66a"),
                                          color_row("skyColor", "Night sky", "#0c1430"),
                                          color_row("ruleColor", "Rule", "#d4af37")});
// Here size is the total width of the chain, so raising the link count makes the links smaller
// instead of the bracelet longer: 420 over 12 links is 35 pixels a link, over 24 it is 17.5.
constexpr auto kBraceletFields = luxe_fields({"bottom-center", "Width", 420, 200, 760, "Text", "#f4e6c0", "montserrat"},
                                             {slider_row("count", "Links", "Layout", 12, 5, 24, 1),
                                              color_row("goldColor", "Gold", "#d4af37"),
                                              color_row("dimColor", "Empty link", "#6b5a2a")});
constexpr auto kSunrayFields = luxe_fields({"bottom-right", "Size", 250, 120, 520},
                                           {color_row("dialColor", "Dial", "#2a2418"),
                                            color_row("rayColor", "Sunray", "#cba84a"),
                                            color_row("handColor", "Hand", "#e9d48a")});
constexpr auto kPerfumeFields = luxe_fields({"bottom-left", "Size", 300, 140, 560, "Label", "#3a2e20", "montserrat"},
                                            {color_row("glassColor", "Glass", "#d8cbb6"),
                                             color_row("liquidColor", "Liquid", "#e8c4a0"),
                                             color_row("capColor", "Cap", "#d4af37")});
constexpr auto kRopeFields = luxe_fields({"bottom-center", "Width", 460, 220, 800},
                                         {color_row("brassColor", "Brass", "#b8860b"),
                                          color_row("ropeColor", "Rope", "#7a1f2b"),
                                          color_row("beadColor", "Bead", "#f0d878")});
constexpr auto kSealFields = luxe_fields({"bottom-right", "Size", 220, 110, 480},
                                         {color_row("waxColor", "Wax", "#9b1c2e"),
                                          color_row("embossColor", "Emboss", "#6e1320"),
                                          color_row("ringColor", "Progress ring", "#d4af37")});

// ---- Drawing helpers --------------------------------------------------------------------------

scene::Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return scene::Color::rgb8(r, g, b); }

// The frame values every member reads.
struct Frame {
    // Held by reference, so a Frame must not outlive the context it was built from; the draw
    // functions keep it as a local.
    const DrawCtx& ctx;
    double W, H;
    double p;  // progress clamped to [0, 1]
    double B;  // song position in beats
    bool show_text;

    explicit Frame(const DrawCtx& c)
        : ctx(c),
          W(c.width),
          H(c.height),
          p(num::clamp(c.progress, 0.0, 1.0)),
          B(beats(c.frame, c.frames_per_beat)),
          show_text(flag(c.config, "showText")) {}

    // Shares its name with the num namespace. The num::clamp in the constructor still finds the
    // namespace, since lookup of a name before :: ignores functions.
    double num(std::string_view key) const { return number(ctx.config, key); }
    scene::Color col(std::string_view key) const { return color(ctx.config, key); }
    // A beat-locked value that drops back between hits: n is the period in beats, k shapes the
    // falloff. The members use n = 1 for a hit on each beat and n = 4 for one a bar.
    double pulse(double n, double k) const { return beat_pulse(ctx.frame, ctx.frames_per_beat, n, k); }
    // Gives the top left corner of a w by h box placed in the frame by the position setting.
    // Callers add their own offsets to it, so the box should cover what has to stay clear of the
    // frame's edge.
    scene::Point box(double w, double h) const { return place(text(ctx.config, "position"), w, h, W, H); }

    // A clock text centred on x = c with its top at y, in textColor.
    void clock(scene::Scene& scene, const std::string& s, double c, double y, double size, double spacing,
               double max_width) const {
        // The same max_width goes to the layout and to the drawing, so the block is centred on c
        // in the width it was laid out for.
        const auto block = lay_out(ctx.fonts, s, {text(ctx.config, "font"), text::Align::Center, size, 1, spacing,
                                                  max_width});
        draw_centred(scene, block, c, y, max_width, col("textColor"));
    }
};

// A progress ring: the track, then the filled arc from twelve o'clock.
void progress_ring(scene::Scene& scene, const scene::Color& c, double cx, double cy, double radius, double p,
                   double track_width, double fill_width) {
    // Angles grow clockwise because y points down, so -kPi / 2 is twelve o'clock. A p of 0.25 ends
    // the fill at angle 0, which is three o'clock, and a p of 1 closes the circle.
    arc(scene, at_alpha8(c, 64), cx, cy, radius, -kPi / 2, 3 * kPi / 2, track_width);
    // Skipped at zero progress, where the arc would have no length and only the faint track should
    // show.
    if (p > 0) arc(scene, c, cx, cy, radius, -kPi / 2, p * kTau - kPi / 2, fill_width);
}

}  // namespace

// ---- Tourbillon ----------------------------------------------------------------------------------

void draw_tourbillon(scene::Scene& scene, const DrawCtx& ctx) {
    // Each draw function leaves here before reading the config or touching the scene, so the
    // geometry below can count on a canvas to place things in.
    if (ctx.empty_canvas()) return;
    const Frame f(ctx);
    // The slider stops at 120; this floor covers a smaller number in the config and keeps the
    // radius at 20 or more. The other members floor their size in the same way.
    const double S = num::max(f.num("size"), 40.0);
    // The dial takes the upper S by S square. The extra 0.18 S below it is room for the time,
    // whose text starts at S with a size of 0.13 S.
    const auto at = f.box(S, 1.18 * S);
    const double r = S / 2, cx = at.x + r, cy = at.y + r;
    const scene::Color gold = f.col("goldColor");

    disc(scene, f.col("onyxColor"), cx, cy, 0.96 * r);
    arc(scene, at_alpha8(gold, 230), cx, cy, 0.96 * r, 0, kTau, 2);
    for (int i = 0; i < 60; ++i) {
        const bool major = i % 5 == 0;
        // Every fifth tick is a major one: it starts nearer the centre, at 0.8 r instead of 0.84
        // r, and is heavier. Both kinds end at 0.9 r, inside the 0.96 r rim.
        radial_line(scene, at_alpha8(gold, major ? 242 : 140), major ? 1.6 : 0.7, cx, cy, major ? 0.8 * r : 0.84 * r,
                    0.9 * r, i / 60.0 * kTau);
    }

    const double q = f.pulse(1, 4);
    // The two quarters multiply to 0.0625, so the cage needs 16 beats for a full turn. The angle
    // comes straight from the beat position, so it follows a seek and does not drift.
    const double theta = f.B * 0.25 * kTau * 0.25;  // a sixteenth of a turn per beat
    const double Rc = 0.46 * r;
    arc(scene, at_alpha(gold, 0.65 + 0.3 * q), cx, cy, Rc, 0, kTau, 2.4);

    // Read from right to left: shapes are turned about the origin first and then moved to the
    // dial's centre. That is why the spokes and the hub below are given around {0, 0}; swapping
    // the factors would swing the cage around the canvas corner.
    const scene::Affine cage = scene::Affine::translate(cx, cy) * scene::Affine::rotate(theta);
    const scene::Color spoke = at_alpha8(gold, 217);
    // Three spoke ends 120 degrees apart on the cage ring: 0.5 and 0.8660254 are the cosine and
    // sine of 60 degrees.
    for (const scene::Point end : {scene::Point{Rc, 0}, scene::Point{-0.5 * Rc, 0.8660254 * Rc},
                                   scene::Point{-0.5 * Rc, -0.8660254 * Rc}})
        stroke_under(scene, cage, spoke, 2.2, scene::Line{{0, 0}, end});
    fill_under(scene, cage, at_alpha8(gold, 230), scene::Circle{{0, 0}, 0.18 * Rc});
    fill_under(scene, cage, at_alpha(rgb(0xff, 0xf3, 0xd0), 0.5 + 0.4 * q), scene::Circle{{0, 0}, 0.09 * Rc});

    if (f.show_text) f.clock(scene, mm_ss(ctx.t), cx, at.y + S, 0.13 * S, 0.02 * S, S);
}

// ---- Guilloché disc ------------------------------------------------------------------------------

void draw_guilloche_disc(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f(ctx);
    const double S = num::max(f.num("size"), 40.0);
    const auto at = f.box(S, S);
    const double r = S / 2, cx = at.x + r, cy = at.y + r;
    const scene::Color gold = f.col("goldColor"), engrave = f.col("engraveColor");

    disc(scene, f.col("baseColor"), cx, cy, 0.94 * r);
    // Runs between 0 and 1 and names the relative radius at which the engraving is brightest, so
    // the highlight travels outwards and back.
    const double s = 0.5 + 0.5 * std::sin(f.B * 0.5 * kTau);  // one shimmer cycle every two beats
    for (int i = 0; i < 18; ++i) {
        const double rel = (i + 1) / 19.0;
        // The start angle depends on the arc's index alone, so the gaps are scattered over the
        // disc but stay where they are from frame to frame.
        const double a = hash01(1.7 * i) * kTau;
        // Falls from 1 at the highlight to 0 at a distance of 0.4. With s = 0.5 the arc at rel
        // 10/19 gets about 0.93 and an opacity near 0.86, while the innermost at 1/19 gets 0 and
        // keeps the base 0.35.
        const double bright = num::max(1 - num::min(std::fabs(rel - s) * 2.5, 1.0), 0.0);
        // The sweep of 5.780530483 is 0.92 of a full turn, which leaves each arc an opening of
        // about 29 degrees.
        arc(scene, at_alpha(engrave, num::min(0.35 + 0.55 * bright, 1.0)), cx, cy, 0.9 * r * rel, a,
            a + 5.780530483, 1);
    }
    disc(scene, at_alpha8(gold, 230), cx, cy, 0.08 * r);
    progress_ring(scene, gold, cx, cy, 0.94 * r, f.p, 1.6, 2.6);

    if (f.show_text) f.clock(scene, m_ss(ctx.t), cx, cy + 0.5 * r, 0.11 * S, 0.02 * S, S);
}

// ---- Pendant drop ----------------------------------------------------------------------------------

void draw_pendant_drop(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f(ctx);
    const double S = num::max(f.num("size"), 30.0);
    // Hangs from near the top whatever the position says about top or bottom.
    double a = 0.5;
    // Only the horizontal side of the position counts; it picks the fraction of the frame's width
    // at which the chain hangs.
    switch (h_anchor(text(ctx.config, "position"))) {
        case HAnchor::Left: a = 0.12; break;
        case HAnchor::Right: a = 0.88; break;
        case HAnchor::Center: break;
    }
    // The chain is fixed 6 percent below the frame's top; the travel limit subtracts the same 0.06
    // H, so the two have to change together.
    const double jx = a * f.W, yT = 0.06 * f.H;
    // The frame's room wins over the travel's floor of 40 on a short frame.
    const double travel = num::clamp(f.num("travel"), 40.0, f.H - 0.06 * f.H - S);
    // The travel limit keeps S free below yJ for the stone's lower half and the engraved plate. On
    // a frame 1080 high with the defaults the limit is 1080 - 64.8 - 160 = 855.2, so the travel
    // stays 360 and yJ runs from 64.8 to 424.8.
    const double yJ = yT + travel * f.p;
    const scene::Color jewel = f.col("jewelColor"), chain = f.col("chainColor");

    line(scene, at_alpha8(chain, 217), 1.4, jx, yT, jx, yJ - 0.42 * S);
    arc(scene, chain, jx, yJ - 0.5 * S, 0.08 * S, 0, kTau, 1.6);

    // The stone is a kite around yJ: its widest line lies 0.18 S above, its tip 0.5 S below. The
    // chain's end and the facet lines use these same points, so a changed proportion moves them
    // along only where they name the points.
    const scene::Point top{jx, yJ - 0.42 * S}, right{jx + 0.34 * S, yJ - 0.18 * S}, tip{jx, yJ + 0.5 * S},
        left{jx - 0.34 * S, yJ - 0.18 * S};
    scene::Path stone;
    stone.move_to(top).line_to(right).line_to(tip).line_to(left).close();
    fill(scene,
         linear(jx - 0.34 * S, yJ - 0.42 * S, jx + 0.34 * S, yJ + 0.5 * S,
                {{0.0f, jewel}, {0.5f, rgb(0xff, 0xf7, 0xdf)}, {1.0f, at_alpha8(jewel, 128)}}),
         stone);

    const double g = f.pulse(1, 5);
    stroke(scene, at_alpha8(jewel, 153), 1, scene::Line{left, right});
    stroke(scene, at_alpha(rgb(0xff, 0xfa, 0xf0), 0.4 + 0.5 * g), 1, scene::Line{top, tip});
    stroke(scene, at_alpha8(jewel, 140), 0.9, scene::Line{left, tip});
    stroke(scene, at_alpha8(jewel, 140), 0.9, scene::Line{right, tip});
    // The glint's radius shrinks with the pulse too, so below 0.05 there is nothing worth drawing.
    // It sits in the upper left facet, where the edge passes at 0.324 S above yJ and the widest
    // line at 0.18 S.
    if (g > 0.05)
        disc(scene, at_alpha(scene::Color::white(), num::min(0.8 * g, 1.0)), jx - 0.136 * S, yJ - 0.23 * S,
             0.04 * S * g);

    if (!f.show_text) return;
    // The pendant descends into the lyric: the time is engraved on a plate of
    // its own, dark under light digits and light under dark ones, so that
    // letters beneath never show through it.
    const auto block = lay_out(ctx.fonts, m_ss(ctx.t),
                               {text(ctx.config, "font"), text::Align::Center, 0.16 * S, 1, 0.03 * S, f.W});
    const scene::Color ink = f.col("textColor");
    // The block is laid out before anything is painted because the plate takes its width and
    // height from it; this is why Frame::clock, which lays out and draws in one go, is not used
    // here.
    const double ty = yJ + 0.62 * S, pad = 0.02 * S, half = block.width / 2.0 + 0.06 * S;
    // Brightness by the Rec. 709 channel weights, in which green counts most. The default cream
    // ink comes out above 0.5 and so gets the dark plate.
    const bool light_ink = 0.2126 * ink.r + 0.7152 * ink.g + 0.0722 * ink.b > 0.5;
    const auto plate = rounded(jx - half, ty - pad, jx + half, ty + block.height + pad, 0.03 * S);
    fill(scene, at_alpha8(light_ink ? rgb(0x1a, 0x16, 0x14) : rgb(0xff, 0xfa, 0xf0), 230), plate);
    stroke(scene, at_alpha8(chain, 153), 0.8, plate);
    draw_centred(scene, block, jx, ty, f.W, ink);
}

// ---- Champagne gauge ----------------------------------------------------------------------------------

void draw_champagne_gauge(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f(ctx);
    const double Hh = num::max(f.num("size"), 60.0);
    const double fw = 0.32 * Hh;
    const auto at = f.box(1.4 * fw, Hh);
    const double cx = at.x + 0.7 * fw, y0 = at.y, yb = y0 + 0.52 * Hh;
    const scene::Color glass = f.col("glassColor"), wine = f.col("wineColor");

    scene::Path bowl;
    // A trapezoid as wide as fw at the mouth and 0.12 fw at the stem. The same path clips the wine
    // and draws the outline, so the two cannot come apart.
    bowl.move_to(cx - 0.5 * fw, y0)
        .line_to(cx + 0.5 * fw, y0)
        .line_to(cx + 0.06 * fw, yb)
        .line_to(cx - 0.06 * fw, yb)
        .close();

    // The level follows the height of the bowl and not its volume: at a quarter of the song the
    // wine stands at a quarter of the bowl's height, though the narrow foot holds far less than
    // that.
    const double yl = yb - (yb - y0) * f.p;
    if (f.p > 0) {
        // Wine and bubbles are drawn as plain rectangles and discs and cut to the bowl here. The
        // clip has to be taken off by the pop_layer at the end of this branch, or all that follows
        // would be cut as well.
        push_clip(scene, bowl);
        // The rectangle goes one pixel past the bowl's foot so that the clip, not the rectangle,
        // makes the lower edge.
        fill(scene, linear(cx, yl, cx, yb, {{0.0f, wine}, {1.0f, at_alpha8(wine, 179)}}),
             scene::Rect{cx - 0.5 * fw, yl, cx + 0.5 * fw, yb + 1});
        const double X = f.pulse(1, 4);
        const scene::Color fizz = at_alpha(rgb(0xff, 0xfb, 0xe6), 0.5 + 0.3 * X);
        for (int i = 0; i < 7; ++i) {
            const double v = 0.6 + 0.6 * hash01(1.3 * i);
            // Each bubble has its own start and speed. With a speed of 0.9 and a start of 0.3,
            // beat 2 gives fract(2.1) = 0.1, a tenth of the way from foot to surface; after 1 it
            // starts again at the foot.
            const double h = fract(hash01(7.7 * i) + f.B * v);
            const double y = yb - (yb - yl) * h;
            if (!(yl < y)) continue;  // popped at the surface
            // A bubble shrinks by up to 40 percent on its way up and swells on the beat. For a 300
            // pixel flute it goes from 3.6 towards 2.2 pixels, plus up to 1.8 from the pulse; the
            // floor of 0.4 keeps it visible on small ones.
            disc(scene, fizz, cx + fw * (hash01(3.1 * i) - 0.5) * 0.5, y,
                 num::max(0.006 * X * Hh + 0.012 * Hh * (1 - 0.4 * h), 0.4));
        }
        scene.pop_layer();
    }

    // The glass is stroked after the wine, so the outline lies over the wine's edge, and outside
    // the clip, so its full width shows.
    const scene::Color rim = at_alpha8(glass, 230);
    stroke(scene, rim, 1.6, bowl);
    line(scene, rim, 1.6, cx, yb, cx, y0 + 0.86 * Hh);
    line(scene, rim, 1.6, cx - 0.28 * fw, y0 + 0.94 * Hh, cx + 0.28 * fw, y0 + 0.94 * Hh);

    if (f.show_text) {
        const auto block = lay_out(ctx.fonts, pair(m_ss(ctx.t), m_ss(ctx.duration), false),
                                   {text(ctx.config, "font"), text::Align::Start, 0.075 * Hh, 1, 0.01 * Hh, f.W});
        // The text is tied to yl, so the time climbs beside the glass together with the wine.
        draw_text(scene, block, cx + 0.5 * fw + 0.04 * Hh, yl - 0.04 * Hh, f.col("textColor"));
    }
}

// ---- Moon complication ----------------------------------------------------------------------------------

namespace {

// The upper half of an ellipse from its left end over the top to its right
// end, closed by the straight base through the centre.
scene::Path arch(double cx, double cy, double rx, double ry) {
    // Built from 41 points. The angle runs from kPi to 2 kPi, where the sine is negative and y
    // therefore points up: i = 20 gives the crown at cy - ry, and close() draws the base.
    scene::Path path;
    for (int i = 0; i <= 40; ++i) {
        const double a = kPi + kPi * i / 40;
        const scene::Point pt{cx + rx * std::cos(a), cy + ry * std::sin(a)};
        if (i == 0) {
            path.move_to(pt);
        } else {
            path.line_to(pt);
        }
    }
    path.close();
    return path;
}

}  // namespace

// The sky, moon, halo and stars are painted inside a clip of the arch; the two rules and the time
// follow once it is lifted. The moon's place depends on the progress, the halo and the twinkle on
// the beat.
void draw_moon_complication(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f(ctx);
    const double Wm = num::max(f.num("size"), 50.0);
    const double hm = 0.46 * Wm;
    const auto at = f.box(Wm, 1.6 * hm);
    const double cx = at.x + 0.5 * Wm, cy = at.y + 0.5 * hm;
    const scene::Color moon = f.col("moonColor"), rule = f.col("ruleColor");

    // The arch rises 0.4 hm above the box.
    const scene::Path window = arch(cx, cy, 0.5 * Wm, 0.9 * hm);
    fill(scene, f.col("skyColor"), window);

    push_clip(scene, window);
    // The moon goes from 0.3 Wm left of the centre to 0.3 Wm right of it, lifted by half a sine
    // wave. At both ends its centre lies on the base, so the clip shows only its upper half; at
    // mid-song it stands 0.5 hm up.
    const double mx = cx - 0.3 * Wm + 0.6 * Wm * f.p, my = cy - 0.5 * hm * std::sin(kPi * f.p);
    const double Rm = 0.34 * hm;
    // The gradient's centre is shifted up and to the left of the disc, which makes the moon look
    // like a lit ball. The radius of 1.3 Rm is there so that the shifted gradient still spans most
    // of the disc.
    fill(scene,
         scene::RadialGradient::centered({mx - 0.25 * Rm, my - 0.25 * Rm}, static_cast<float>(1.3 * Rm),
                                         {{0.0f, rgb(0xff, 0xf3, 0xcf)}, {1.0f, at_alpha8(moon, 217)}}),
         scene::Circle{{mx, my}, Rm});
    const double G = f.pulse(1, 5);
    if (G > 0.02)
        disc(scene, radial(mx, my, 2 * Rm, {{0.0f, at_alpha(moon, num::min(0.4 * G, 1.0))}, {1.0f, at_alpha(moon, 0)}}),
             mx, my, 2 * Rm);
    for (int i = 0; i < 6; ++i) {
        // Adding i shifts each star by one radian, so they do not all brighten together; one cycle
        // lasts two beats.
        const double twinkle = 0.5 + 0.5 * std::sin(f.B * 0.5 * kTau + i);
        disc(scene, at_alpha(rgb(0xff, 0xf7, 0xe0), 0.2 + 0.6 * twinkle), cx - 0.4 * Wm + 0.8 * Wm * hash01(2.3 * i),
             cy - 0.8 * hm + 0.7 * hm * hash01(5.1 * i), 0.006 * Wm);
    }
    // Lifted before the rules are drawn: they are stroked along the window's edge, and the clip
    // would cut away the outer half of the line.
    scene.pop_layer();

    stroke(scene, rule, 2, window);
    // The inner rule is a fixed 4 pixels inside the outer one. The width floor of 50 keeps both of
    // its radii well above zero.
    stroke(scene, at_alpha8(rule, 153), 0.8, arch(cx, cy, 0.5 * Wm - 4, 0.9 * hm - 4));

    if (f.show_text) f.clock(scene, mm_ss(ctx.t), cx, cy + 0.5 * hm + 0.06 * Wm, 0.1 * Wm, 0.04 * Wm, Wm);
}

// ---- Bracelet links ----------------------------------------------------------------------------------

void draw_bracelet_links(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f(ctx);
    const double Wt = num::max(f.num("size"), 120.0);
    const std::uint32_t n = count(f.num("count"), 2);
    // m is the unit for the vertical layout and never goes below 20, so the time keeps its
    // distance when many links make hL small: 24 links over 420 pixels give hL = 12.25, yet m
    // stays 20.
    const double pitch = Wt / n, hL = 0.7 * pitch, m = num::max(hL, 20.0);
    const auto at = f.box(Wt, 2 * m);
    const double cy = at.y + 0.5 * m;
    // Index of the link being filled. With 12 links, progress 0.5 gives 6, so links 0 to 5 are
    // done and 6 is the newest. Progress 1 would give 12, one past the end, hence the cap at n -
    // 1.
    const std::uint32_t k = num::min(n - 1, num::sat<std::uint32_t>(std::floor(f.p * n)));
    const double g = f.pulse(1, 4);
    const scene::Color gold = f.col("goldColor");
    const scene::Color dim = at_alpha8(f.col("dimColor"), 204);
    const double K = 0.5 * hL;

    // A link is a circle squeezed into an oval about its centre; its outline
    // goes through the same transform, so the stroke scales with it.
    const auto link = [&](double xi, double radius, double sx, double sy) {
        // Moves the link's centre to the origin, scales there and moves it back. Scaling without
        // the two moves would shift the link across the canvas.
        const scene::Affine t = scene::Affine::translate(xi, cy) * scene::Affine::scale(sx, sy) *
                                scene::Affine::translate(-xi, -cy);
        return std::pair{t, scene::Circle{{xi, cy}, radius}};
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        const double xi = at.x + pitch * (i + 0.5);
        // k is 0 at the very start too, so the test on p keeps the first link an empty outline
        // until the song has moved.
        if (i < k || (i == k && f.p > 0)) {
            const double s = i < k ? 1 : 1 + 0.15 * g;
            // The x scale divides by the swollen radius, so the half width stays 0.45 pitch and
            // the link does not push into its neighbours on the beat. The height takes s twice,
            // once in the radius and once in the scale: a full pulse makes it 1.15 * 1.15, about
            // 1.32 times as tall.
            const auto [t, shape] = link(xi, K * s, 0.45 * pitch / (K * s), s);
            fill_under(scene, t, at_alpha8(gold, 64), shape);
            // The stroke is stretched with the oval. 0.16 hL is 0.112 pitch, and the x scale 0.45
            // / 0.35 makes it 0.144 at the sides; half of that beyond 0.45 reaches 0.522 pitch,
            // just past the midpoint, so filled links touch.
            stroke_under(scene, t, gold, 0.16 * hL, shape);
            if (i == k && g > 0.04)
                disc(scene, at_alpha(rgb(0xff, 0xf7, 0xdf), num::min(0.6 * g, 1.0)), xi, cy - 0.25 * hL,
                     0.1 * hL * g);
        } else {
            const auto [t, shape] = link(xi, K, 0.45 * pitch / K, 1);
            stroke_under(scene, t, dim, 0.12 * hL, shape);
        }
    }

    if (f.show_text) f.clock(scene, m_ss(ctx.t), at.x + Wt / 2, cy + 0.8 * m, 0.6 * hL, 0.04 * hL, Wt);
}

// ---- Sunray dial ----------------------------------------------------------------------------------

void draw_sunray_dial(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f(ctx);
    const double S = num::max(f.num("size"), 40.0);
    const auto at = f.box(S, S);
    const double r = S / 2, cx = at.x + r, cy = at.y + r;
    const scene::Color ray = f.col("rayColor"), hand = f.col("handColor");

    disc(scene, f.col("dialColor"), cx, cy, 0.94 * r);
    // At 0.04 of a turn per beat the sheen goes round once in 25 beats.
    const double phi = f.B * 0.2 * kTau * 0.2;  // 0.04 of a turn per beat
    for (int i = 0; i < 72; ++i) {
        const double a = i / 72.0 * kTau;
        // fmod keeps the sign of its first argument, so the result can be negative and is lifted
        // by a turn. For a ray at 0.1 and a sheen at 6.2 it gives -6.1, then 0.183; the shorter
        // way round is taken next, so the sheen passes angle zero without a jump.
        double d = std::fmod(a - phi, kTau);
        if (d < 0) d += kTau;
        const double delta = num::min(d, kTau - d);
        // Fades from 1 at the sheen to 0 at 1.130973355 radians, which is 0.18 of a turn to either
        // side. Rays further away keep the base opacity of 0.18.
        const double k = num::max(1 - num::min(delta / 1.130973355, 1.0), 0.0);
        radial_line(scene, at_alpha(ray, num::min(0.18 + 0.6 * k, 1.0)), 0.8, cx, cy, 0.12 * r, 0.9 * r, a);
    }
    arc(scene, at_alpha8(ray, 230), cx, cy, 0.92 * r, 0, kTau, 2);
    for (double a : {0.0, kPi / 2, kPi, -kPi / 2}) radial_line(scene, hand, 3, cx, cy, 0.78 * r, 0.88 * r, a);
    // Starts at twelve o'clock and goes round once per song, so at progress 0.5 it points straight
    // down.
    radial_line(scene, hand, 0.018 * S, cx, cy, 0, 0.7 * r, f.p * kTau - kPi / 2);
    disc(scene, hand, cx, cy, 0.05 * r);

    if (!f.show_text) return;
    // On a plate of the dial's colour laid over the hand, which points down
    // through the time mid-song.
    const std::string clock = m_ss(ctx.t);
    const double top = cy + 0.5 * r, pad = 0.02 * S;
    // Laid out here only to measure the plate; Frame::clock lays the same text out again. Size,
    // spacing and width must be equal in both calls, or the plate no longer fits the digits.
    const auto block = lay_out(ctx.fonts, clock, {text(ctx.config, "font"), text::Align::Center, 0.1 * S, 1, 0.03 * S, S});
    const double half = block.width / 2.0 + pad;
    fill(scene, f.col("dialColor"), rounded(cx - half, top - pad, cx + half, top + block.height + pad, pad));
    f.clock(scene, clock, cx, top, 0.1 * S, 0.03 * S, S);
}

// ---- Perfume bottle ----------------------------------------------------------------------------------

void draw_perfume_bottle(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f(ctx);
    const double Hh = num::max(f.num("size"), 60.0);
    const double u = 0.4 * Hh, nh = 0.14 * u;
    const auto at = f.box(1.2 * u, Hh);
    const double cx = at.x + 0.6 * u;
    // Turns a fraction of the bottle's height into a y on the canvas, with 0 at the top of the
    // box; all heights below are given this way.
    const auto Y = [&](double frac) { return at.y + frac * Hh; };
    const scene::Color glass = f.col("glassColor"), liquid = f.col("liquidColor"), cap = f.col("capColor");

    scene::Path bottle;
    // The outline goes clockwise from the neck's top left: neck down to 0.28, shoulders out to the
    // full width by 0.38, straight sides to 0.88 and a rounded base at 0.92. The liquid code
    // repeats 0.92 as its floor, so the two have to agree.
    bottle.move_to(cx - nh, Y(0.06))
        .line_to(cx + nh, Y(0.06))
        .line_to(cx + nh, Y(0.28))
        .curve_to(cx + 0.5 * u, Y(0.28), cx + 0.5 * u, Y(0.34), cx + 0.5 * u, Y(0.38))
        .line_to(cx + 0.5 * u, Y(0.88))
        .curve_to(cx + 0.5 * u, Y(0.92), cx + 0.3 * u, Y(0.92), cx, Y(0.92))
        .curve_to(cx - 0.3 * u, Y(0.92), cx - 0.5 * u, Y(0.92), cx - 0.5 * u, Y(0.88))
        .line_to(cx - 0.5 * u, Y(0.38))
        .curve_to(cx - 0.5 * u, Y(0.34), cx - 0.5 * u, Y(0.28), cx - nh, Y(0.28))
        .close();

    const double q = num::clamp(1 - ctx.progress, 0.0, 1.0);  // the remaining time
    if (q > 0) {
        push_clip(scene, bottle);
        // Full is 0.34 and empty 0.92 of the height, so with half the song left the surface stands
        // at 0.63. The full level stays below the neck, which ends at 0.28.
        const double yl = Y(0.92) - (Y(0.92) - Y(0.34)) * q;
        fill(scene, linear(cx, yl, cx, Y(0.92), {{0.0f, liquid}, {1.0f, at_alpha8(liquid, 191)}}),
             scene::Rect{cx - 0.5 * u, yl, cx + 0.5 * u, Y(0.92) + 2});
        scene.pop_layer();
    }

    stroke(scene, at_alpha8(glass, 242), 1.8, bottle);
    fill(scene, cap, scene::Rect{cx - 1.4 * nh, Y(0.01), cx + 1.4 * nh, Y(0.06)});
    disc(scene, at_alpha8(cap, 179), cx + 0.5 * u, Y(0.08), 0.04 * Hh);
    line(scene, at_alpha8(glass, 204), 1.2, cx + nh, Y(0.035), cx + 0.5 * u, Y(0.08));

    // Once a bar: a ring that widens and fades over the bar (linear, no exponent).
    const double e = pulse(ctx.frame, pulse_period(ctx.frames_per_beat, 4), 1);
    if (e > 0)
        stroke(scene, at_alpha(liquid, num::min(0.5 * e, 1.0)), 2,
               scene::Circle{{cx + 0.5 * u + 0.05 * Hh, Y(0.08)}, 0.04 * Hh + 0.16 * Hh * (1 - e)});

    if (f.show_text) {
        // The label is centred at 0.63 of the height and drawn over liquid and glass, so the time
        // stays readable whatever the level is.
        fill(scene, at_alpha8(rgb(0xf4, 0xea, 0xd2), 217),
             rounded(cx - 0.4 * u, Y(0.63) - 0.07 * Hh, cx + 0.4 * u, Y(0.63) + 0.07 * Hh, 0.02 * Hh));
        // Set smaller when it would run past the label's ends.
        const std::string clock = mm_ss(ctx.t);
        // The label is 0.8 u wide and the text is fitted to 0.72 u, which leaves 0.04 u free at
        // both ends.
        const auto style = fitted(ctx.fonts, clock, {text(ctx.config, "font"), text::Align::Center, 0.08 * Hh, 1,
                                                     0.03 * Hh, u},
                                  0.72 * u);
        // Text that was set smaller moves down by half of what it lost, so it stays in the middle
        // of the label: a size of 0.06 Hh instead of 0.08 Hh adds 0.01 Hh.
        f.clock(scene, clock, cx, Y(0.63) - 0.045 * Hh + (0.08 * Hh - style.size) / 2, style.size,
                style.letter_spacing, u);
    }
}

// ---- Velvet rope ----------------------------------------------------------------------------------

void draw_velvet_rope(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f(ctx);
    const double L = num::max(f.num("size"), 160.0);
    const double o = 0.32 * L;
    const auto at = f.box(L, 1.4 * o);
    const double xL = at.x + 0.1 * L, xR = at.x + 0.9 * L, yt = at.y + 0.18 * o, yb = at.y + o;
    const scene::Color brass = f.col("brassColor"), rope = f.col("ropeColor");

    for (double x : {xL, xR}) {
        line(scene,
             linear(x - 4, yt, x + 4, yb, {{0.0f, brass}, {0.5f, rgb(0xff, 0xe9, 0xa8)}, {1.0f, at_alpha8(brass, 179)}}),
             0.012 * L, x, yt, x, yb);
        disc(scene, brass, x, yt, 0.02 * L);
        fill(scene, at_alpha8(brass, 217), scene::Rect{x - 0.03 * L, yb - 3, x + 0.03 * L, yb + 3});
    }

    const double ya = yt + 0.02 * L;
    // The middle point is the curve's control point, which the rope does not touch: it hangs half
    // as deep, 0.225 o below its ends.
    const scene::Point p0{xL, ya}, c{(xL + xR) / 2, ya + 0.45 * o}, p2{xR, ya};
    scene::Path curve;
    curve.move_to(p0).quad_to(c, p2);
    // A wider half-transparent stroke under the solid one gives the rope a soft edge.
    stroke(scene, at_alpha8(rope, 128), 0.02 * L, curve);
    stroke(scene, rope, 0.012 * L, curve);

    // The weights of a quadratic Bezier curve, taken from the same three points as the rope, so
    // the bead cannot leave it. As the control point lies midway between the posts, the bead's x
    // grows evenly with progress; at 0.5 the weights are 0.25, 0.5 and 0.25 and it sits at the
    // lowest point.
    const double p = f.p, w0 = (1 - p) * (1 - p), w1 = 2 * (1 - p) * p, w2 = p * p;
    const double bx = w0 * p0.x + w1 * c.x + w2 * p2.x, by = w0 * p0.y + w1 * c.y + w2 * p2.y;
    const double Rb = 0.022 * L * (1 + 0.2 * f.pulse(1, 5));
    fill(scene,
         scene::RadialGradient::centered({bx - 0.3 * Rb, by - 0.3 * Rb}, static_cast<float>(1.4 * Rb),
                                         {{0.0f, rgb(0xff, 0xfa, 0xe0)}, {1.0f, at_alpha8(f.col("beadColor"), 230)}}),
         scene::Circle{{bx, by}, Rb});

    if (f.show_text) {
        // The posts are 0.8 L apart and each time gets a width of 0.4 L around its post, so the
        // elapsed and the remaining time have separate room.
        f.clock(scene, m_ss(ctx.t), xL, yb + 0.16 * o, 0.16 * o, 0.01 * o, 0.4 * L);
        f.clock(scene, minus(m_ss(remaining(ctx.t, ctx.duration))), xR, yb + 0.16 * o, 0.16 * o, 0.01 * o, 0.4 * L);
    }
}

// ---- Signet seal ----------------------------------------------------------------------------------

void draw_signet_seal(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const Frame f(ctx);
    const double S = num::max(f.num("size"), 40.0);
    const auto at = f.box(S, S);
    const double r = S / 2, cx = at.x + r, cy = at.y + r;
    const scene::Color emboss = f.col("embossColor"), ring = f.col("ringColor");

    // The radius swells from 0.78 r to about 0.827 r. The progress ring at 0.47 S, which is 0.94
    // r, is not tied to the pulse and stays clear of the wax.
    const double R = 0.78 * r * (1 + 0.06 * f.pulse(4, 3));  // stamps once a bar
    disc(scene, at_alpha8(scene::Color::black(), 64), cx, cy + 0.02 * S, R);
    fill(scene,
         scene::RadialGradient::centered({cx - 0.3 * R, cy - 0.3 * R}, static_cast<float>(1.4 * R),
                                         {{0.0f, f.col("waxColor")}, {1.0f, emboss}}),
         scene::Circle{{cx, cy}, R});
    const scene::Color tick = at_alpha8(emboss, 230);
    for (int i = 0; i < 36; ++i) radial_line(scene, tick, 0.03 * R, cx, cy, 0.82 * R, 0.92 * R, i / 36.0 * kTau);
    arc(scene, tick, cx, cy, 0.62 * R, 0, kTau, 0.025 * R);

    progress_ring(scene, ring, cx, cy, 0.47 * S, f.p, 1.4, 2.6);
    // A dot marks the end of the filled arc, using the same radius and angle as progress_ring;
    // both have to change together.
    if (f.p > 0) {
        const auto end = polar(cx, cy, 0.47 * S, f.p * kTau - kPi / 2);
        disc(scene, ring, end.x, end.y, 0.014 * S);
    }

    if (f.show_text) {
        // Set smaller for a song whose time would otherwise reach the monogram
        // ring, which swells and settles each bar.
        const auto style = fitted_time(ctx.fonts, m_ss(ctx.duration),
                                       {text(ctx.config, "font"), text::Align::Center, 0.13 * S, 1, 0.04 * S, S}, 0.9 * r);
        f.clock(scene, m_ss(ctx.t), cx, cy - 0.08 * S + (0.13 * S - style.size) / 2, style.size, style.letter_spacing, S);
    }
}

// ---- Registration ----------------------------------------------------------------------------------

namespace {
// The order here is the registry order. The three parts of a row are matched by hand, so metadata,
// field list and draw function must name the same member.
constexpr TimeVisualMember kMembers[] = {
    {kMeta[kTourbillon], kTourbillonFields, draw_tourbillon},
    {kMeta[kGuilloche], kGuillocheFields, draw_guilloche_disc},
    {kMeta[kPendant], kPendantFields, draw_pendant_drop},
    {kMeta[kChampagne], kChampagneFields, draw_champagne_gauge},
    {kMeta[kMoon], kMoonFields, draw_moon_complication},
    {kMeta[kBracelet], kBraceletFields, draw_bracelet_links},
    {kMeta[kSunray], kSunrayFields, draw_sunray_dial},
    {kMeta[kPerfume], kPerfumeFields, draw_perfume_bottle},
    {kMeta[kRope], kRopeFields, draw_velvet_rope},
    {kMeta[kSeal], kSealFields, draw_signet_seal},
};
}  // namespace

// The span looks into a constant array with static storage, so it stays valid for the whole run
// and callers need not copy it.
std::span<const TimeVisualMember> members() { return kMembers; }

}  // namespace component::time_visuals::tvpack_luxe
