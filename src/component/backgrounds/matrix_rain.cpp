/*
 * Draws a grid of glyph columns, each with a bright head and a fading trail that wraps from bottom
 * to top. Nothing is carried between frames: the fall comes from the position within the tempo
 * period, and each column's presence, rate, start and trail length from hashes of its index. The
 * sixteen glyphs are laid out once per frame, then reused for each lit cell. The backdrop goes
 * down first, and there is neither a Screen layer nor a vignette.
 */
#include "component/backgrounds/matrix_rain.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "component/backgrounds/kit.h"
#include "text/draw.h"
#include "text/font_ctx.h"
#include "util/numeric.h"

namespace component::backgrounds::matrix_rain {

namespace {

constexpr std::string_view kTags[] = {"mood:dark", "mood:gritty", "energy:high", "format:music", "topic:tech"};

constexpr MetaRow kRow{
    "matrix-rain", "Matrix Rain",
    "Cascading green glyphs falling in tempo. Pure hacker-cinema vibes for anything dark and digital.", "Cyber",
    "#22c55e", kTags};

constexpr FieldRow kFields[] = {
    color_row("trailColor", "Trail", "#22c55e"),
    color_row("leadColor", "Lead glyph", "#f0fdf4"),
    color_row("bgColor", "Backdrop", "#020807"),
    slider_row("speed", "Speed", "Motion", 1, 0.25, 4, 0.25),
    slider_row("density", "Density", "Layout", 0.85, 0.3, 1, 0.05),
};

// A fixed grid whatever the frame's size.
constexpr int kColumns = 48;
constexpr int kRows = 28;
constexpr std::string_view kGlyphs = "0123456789ABCDEF";

}  // namespace

void draw_matrix_rain(scene::Scene& scene, const DrawCtx& ctx) {
    if (ctx.empty_canvas()) return;
    const double w = ctx.width, h = ctx.height, u = num::min(w, h) / 100, pitch = w / kColumns;
    const scene::Color trail = config_color(ctx.config, "trailColor"), lead = config_color(ctx.config, "leadColor");
    const double density = config_number(ctx.config, "density");
    fill_frame(scene, at_alpha(config_color(ctx.config, "bgColor"), 1), w, h);

    // The floor of 0.01 keeps a speed of zero from dividing by zero; fpb is at least 1, so the
    // period stays positive.
    const double period = fpb(ctx.frames_per_beat) / num::max(config_number(ctx.config, "speed"), 0.01);
    const double f = std::fmod(static_cast<double>(ctx.frame), period) / period;

    // Sixteen layouts per frame, however many glyphs are drawn.
    std::array<text::Layout, kGlyphs.size()> glyphs;
    for (std::size_t k = 0; k < glyphs.size(); ++k)
        glyphs[k] = ctx.fonts.layout(kGlyphs.substr(k, 1), "teko", false, text::Align::Center,
                                     static_cast<float>(2.6 * u), 1, 0, static_cast<float>(pitch));

    const std::uint64_t tick = ctx.frame / 2;  // every glyph changes every two frames
    for (int i = 0; i < kColumns; ++i) {
        // The offsets added to `a` below give a column separate hash values, so its rate doesn't
        // follow from its start or trail length.
        const double a = 91.345 * i;
        // Which columns fall depends on the index alone.
        if (!(hash01(a + 86.55) <= density)) continue;
        const double rate = 0.6 + 1.6 * hash01(a + 17.31), start = hash01(a + 34.62);
        // A hash of 0.5 gives floor(7) + 10 = 17 rows.
        const double trail_len = std::floor(14 * hash01(a + 51.93)) + 10;
        // With start 0.5, rate 1 and f 0.75 the head has gone 1.25 × 28 = 35 rows, which wraps to
        // row 7.
        const double head = std::fmod((start + f * rate) * kRows, static_cast<double>(kRows));
        for (int j = 0; j < kRows; ++j) {
            // `d` is how many rows the cell lies behind the head. With the head at 2, row 25 gives
            // −23, wrapped to 5, so it still belongs to the trail.
            double d = head - j;
            if (d < 0) d += kRows;  // the trail wraps around the frame
            if (d > trail_len) continue;
            const scene::Color color =
                d < 1 ? at_alpha(lead, 1) : at_alpha(trail, num::clamp((1 - d / trail_len) * 0.9, 0.0, 1.0));
            // The modulus must match the length of kGlyphs. The steps of 3 and 7 make neighbouring
            // cells differ: column 2, row 3 at frame 10 gives 5 + 6 + 21 = 32, so glyph 0.
            const std::uint64_t glyph = (tick + 3u * static_cast<unsigned>(i) + 7u * static_cast<unsigned>(j)) % 16;
            text::draw(scene, glyphs[glyph], scene::Affine::translate(pitch * i, static_cast<double>(j) / kRows * h),
                       color);
        }
    }
}

namespace {
constexpr BackgroundMember kMembers[] = {{kRow, kFields, draw_matrix_rain}};
}

std::span<const BackgroundMember> members() { return kMembers; }

}  // namespace component::backgrounds::matrix_rain
