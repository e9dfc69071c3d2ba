// Whether the text a time visual records can be read, from its recorded scene
// alone: each glyph's ink (its outline, flattened, in device pixels) is
// sampled on a grid, and a sample counts as lost when it lies outside the
// frame or outside a clip it is drawn under, when opaque paint drawn after it
// in a plain layer covers it, or when the ink of a glyph of another text lies
// on it (whichever was drawn first, two texts over each other read as neither,
// unless opaque paint between them hides the one beneath; a copy of the same
// glyphs, a glow or a shadow, is part of the text).
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../ink_reader.h"
#include "util/numeric.h"

namespace component::testing::ink {

// A glyph's ink with samples on a grid over its box, kept where they fall inside it.
struct GlyphInk {
    Outline outline;
    std::vector<Point> samples;
};

// The outline of each glyph of a run that leaves ink, in device pixels.
inline std::vector<Outline> glyph_outlines(const scene::GlyphRun& run) {
    std::vector<Outline> out;
    for (const auto& g : run.glyphs) {
        const auto shape = scene::glyph_outline(run.font, run.normalized_coords, g.id);
        if (!shape || shape->path.empty()) continue;
        out.push_back(outline(shape->path, glyph_to_device(run, g, shape->units_per_em)));
        out.back().closed = true;
    }
    return out;
}

// Each glyph of a run that leaves ink, with grid × grid samples.
inline std::vector<GlyphInk> glyph_inks(const scene::GlyphRun& run, int grid = 12) {
    std::vector<GlyphInk> out;
    for (auto& glyph : glyph_outlines(run)) {
        auto samples = samples_of(glyph, grid);
        if (!samples.empty()) out.push_back({std::move(glyph), std::move(samples)});
    }
    return out;
}

struct Lost {
    std::size_t run = 0;   // index among the checked runs
    std::size_t glyph = 0; // index among the run's inked glyphs
    double fraction = 0;
    std::string why;
    std::size_t command = 0;  // the run's command
    std::size_t cover = 0;    // a command covering it, when covered
};

struct Options {
    double width = 0, height = 0;
    double opaque = 0.5;     // paint at this alpha or more hides what lies beneath
    double tolerance = 0.1;  // a glyph may lose this share of its samples to the frame or to paint
    double crossing = 0.02;  // and this share to another text (edges that touch)
    double faint = 0;        // a checked run painted at a lower alpha cannot be read at all
};

// The glyphs of the runs `is_checked` picks whose samples are lost beyond the
// tolerance: cut by the frame or a clip, covered by later opaque paint, or
// crossed by another text's ink; and every glyph of a run painted fainter
// than `faint` when no checked copy of it (the text a glow or a shadow
// repeats) is painted at `faint` or more.
inline std::vector<Lost> lost_glyphs(const scene::Scene& s, const std::function<bool(std::size_t)>& is_checked,
                                     const Options& opt) {
    const Reading reading = read(s);
    // The runs opaque enough to hide what they lie on: their opaque glyphs.
    std::vector<std::vector<const ShownGlyph*>> opaque(reading.run_ids.size());
    for (const auto& g : reading.glyphs)
        if (g.plain && g.alpha >= opt.opaque) opaque[g.run].push_back(&g);

    // Each checked run's index among the checked runs.
    std::vector<std::optional<std::size_t>> checked(reading.run_ids.size());
    for (std::size_t r = 0, n = 0; r < checked.size(); ++r)
        if (is_checked(r)) checked[r] = n++;

    // The boldest alpha any checked copy of each run's text is painted at:
    // each checked run's own, then shared among runs of the same glyphs.
    std::vector<double> own(reading.run_ids.size(), 0);
    for (const auto& g : reading.glyphs)
        if (checked[g.run]) own[g.run] = num::max(own[g.run], g.alpha);
    std::vector<double> boldest(own.size(), 0);
    for (std::size_t r = 0; r < own.size(); ++r)
        for (std::size_t k = 0; k < own.size(); ++k)
            if (reading.run_ids[k] == reading.run_ids[r]) boldest[r] = num::max(boldest[r], own[k]);

    std::vector<Lost> out;
    std::size_t glyph = 0, run = reading.run_ids.size();
    for (const auto& ink : reading.glyphs) {
        if (!checked[ink.run]) continue;
        if (ink.run != run) run = ink.run, glyph = 0;
        const auto samples = samples_of(ink.outline, 12);
        if (samples.empty()) continue;
        if (boldest[ink.run] < opt.faint) {
            out.push_back({*checked[ink.run], glyph++, 1, "fainter than the floor", ink.command, 0});
            continue;
        }
        std::size_t cut = 0, covered = 0, crossed = 0, cover = 0;
        for (const auto& p : samples) {
            if (p.x < 0 || p.y < 0 || p.x > opt.width || p.y > opt.height || !reading.in_clips(ink.clips, p)) {
                ++cut;
                continue;
            }
            if (const Paint* c = reading.covering(p, ink.command, s.commands().size(), opt.opaque)) {
                ++covered, cover = c->command;
                continue;
            }
            // A copy of the same text (a glow, a shadow) is part of it; a text
            // beneath that paint hides is not seen either.
            bool crossing = false;
            for (std::size_t r = 0; r < opaque.size() && !crossing; ++r) {
                if (opaque[r].empty() || reading.run_ids[r] == reading.run_ids[ink.run]) continue;
                const std::size_t command = reading.run_commands[r];
                if (command < ink.command && reading.covering(p, command, ink.command, opt.opaque)) continue;
                for (const auto* other : opaque[r])
                    if (inside(other->outline, p)) {
                        crossing = true;
                        break;
                    }
            }
            crossed += crossing;
        }
        const double n = static_cast<double>(samples.size());
        const char* why = cut + covered > opt.tolerance * n
                              ? (cut >= covered ? "cut by the frame or a clip" : "covered by later paint")
                          : crossed > opt.crossing * n ? "crossed by other text"
                                                       : nullptr;
        if (why) out.push_back({*checked[ink.run], glyph, (cut + covered + crossed) / n, why, ink.command, cover});
        ++glyph;
    }
    return out;
}

// The share of the ink of the run drawn by command `text` that lies on no fill
// among commands [first, last) that `counts` picks: whether a text stands on
// the plate or paper meant to carry it.
inline double share_off(const scene::Scene& s, std::size_t text, std::size_t first, std::size_t last,
                        const std::function<bool(const scene::Fill&)>& counts) {
    const auto& commands = s.commands();
    std::vector<std::pair<Outline, scene::FillRule>> under;
    for (std::size_t i = first; i < last && i < commands.size(); ++i)
        if (const auto* f = std::get_if<scene::Fill>(&commands[i]); f && counts(*f))
            under.emplace_back(outline(f->shape, f->transform), f->rule);
    std::size_t all = 0, off = 0;
    for (const auto& g : glyph_inks(std::get<scene::DrawGlyphs>(commands.at(text)).run))
        for (const auto& p : g.samples) {
            ++all;
            off += std::none_of(under.begin(), under.end(), [&](const auto& u) { return inside(u.first, p, u.second); });
        }
    return all ? static_cast<double>(off) / static_cast<double>(all) : 0.0;
}

// ---- What a text stands on --------------------------------------------------------------

// A shape that covers the whole width × height frame (a backdrop, a tint).
inline bool frame_wide(const Outline& o, double width, double height) {
    return o.x0 <= 0 && o.y0 <= 0 && o.x1 >= width && o.y1 >= height;
}

// Each glyph run's ink: its box, a pixel wider, and its size in device pixels.
struct RunInk {
    Outline box;
    double em = 0;
    bool inked = false;  // it has glyphs that leave ink
};

inline std::vector<RunInk> run_inks(const Reading& reading) {
    std::vector<RunInk> out(reading.run_ids.size());
    for (const auto& g : reading.glyphs) {
        auto& r = out[g.run];
        r.inked = true, r.em = num::max(r.em, g.em);
        g.outline.each([&](const Placed& c) { r.box.add(c.copy()); });
    }
    for (auto& r : out)
        if (r.inked) r.box.x0 -= 1, r.box.y0 -= 1, r.box.x1 += 1, r.box.y1 += 1;
    return out;
}

// Whether a shape belongs to a text rather than lying on it: centred on the
// ink of one of `runs` and reaching no further than its size beyond it (a
// digit's glow, a plate's outline; a needle or a hand that passes through it
// reaches further).
inline bool on_text(const std::vector<RunInk>& runs, const Outline& o) {
    const Point m = o.middle();
    for (const auto& r : runs) {
        const auto& b = r.box;
        if (r.inked && m.x >= b.x0 && m.x <= b.x1 && m.y >= b.y0 && m.y <= b.y1 && o.x0 >= b.x0 - r.em &&
            o.x1 <= b.x1 + r.em && o.y0 >= b.y0 - r.em && o.y1 <= b.y1 + r.em)
            return true;
    }
    return false;
}

// What the text drawn by command `text`, its ink within `ink` (run_inks()),
// stands on: the opaque fill drawn last before it beneath the middle of its
// ink and shown there, leaving out what covers the whole frame and what lies
// within the text's own ink box (a spindle's hole, a dot: it lies on the
// text rather than carrying it); none when nothing does (it stands on the
// frame).
inline const Paint* stands_on(const Reading& reading, std::size_t text, const Outline& ink, double width,
                              double height) {
    const Point middle = ink.middle();
    const Paint* out = nullptr;
    for (const auto& p : reading.paint) {
        const auto& o = *p.shape;
        const bool within = o.x0 >= ink.x0 && o.x1 <= ink.x1 && o.y0 >= ink.y0 && o.y1 <= ink.y1;
        if (p.command < text && p.half_stroke < 0 && !within && !frame_wide(o, width, height) &&
            p.alpha_on(middle) >= 0.5 && reading.in_clips(p.clips, middle))
            out = &p;
    }
    return out;
}

}  // namespace component::testing::ink
