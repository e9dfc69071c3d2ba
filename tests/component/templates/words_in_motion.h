// Reads how a member's moving letters keep a line readable, frame by frame,
// against the same line at rest (the member's motion settings at 0, on the
// same frame): the gaps between words stay open and wider than any gap that
// opens inside a word, letters do not slide over their neighbours, and the
// glyphs of a piece that moves whole (a letter with its marks, a joined word)
// keep their places relative to each other. Lengths are in ems of the glyphs
// drawn, so a member that sets its line smaller to keep room for its motion
// is read alike. For members that draw each glyph as a glyph run of its own,
// in the layout's order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "component/registry.h"
#include "component/templates/kit/kit.h"
#include "every_frame.h"
#include "line_fixture.h"
#include "line_space.h"
#include "marks_on.h"
#include "scene/glyph_outlines.h"
#include "util/numeric.h"
#include "word_gaps.h"

namespace template_test {

// A glyph drawn at kReadAt or more with ink: where it is drawn, its em, and
// its ink's box on screen.
struct DrawnGlyph {
    scene::Affine transform;
    double em = 0;
    scene::Rect ink;
    bool spacing = true;  // the font gives it an advance: a letter, not a mark set on one
    std::uint64_t font = 0;
    std::uint32_t id = 0;
};

inline std::vector<DrawnGlyph> drawn_glyphs(const scene::Scene& s) {
    std::vector<DrawnGlyph> out;
    for (const auto& command : s.commands()) {
        const auto* drawn = std::get_if<scene::DrawGlyphs>(&command);
        if (!drawn) continue;
        const auto& run = drawn->run;
        const auto* colour = std::get_if<scene::Color>(&run.brush);
        if (!colour || colour->a * run.brush_alpha < kReadAt) continue;
        for (const auto& g : run.glyphs) {
            const auto outline = scene::glyph_outline(run.font, run.normalized_coords, g.id);
            if (!outline || outline->path.empty() || !(outline->units_per_em > 0)) continue;
            const double k = run.font_size / outline->units_per_em;
            const auto& b = outline->bounds;
            out.push_back({run.transform * scene::Affine::translate(g.x, g.y), run.font_size,
                           transformed_box(run.transform,
                                           {g.x + b.x0 * k, g.y - b.y1 * k, g.x + b.x1 * k, g.y - b.y0 * k}),
                           outline->advance * k > 0.02 * run.font_size, run.font.id, g.id});
        }
    }
    return out;
}

// Each mark of `g` with the letter it is drawn on (marks_on.h).
inline std::vector<std::pair<std::size_t, std::size_t>> marks_drawn_on(const std::vector<DrawnGlyph>& g) {
    std::vector<InkBox> boxes;
    for (const auto& d : g) boxes.push_back({d.ink.x0, d.ink.y0, d.ink.x1, d.ink.y1, d.transform.f, d.em, d.spacing, d.font, d.id});
    return marks_on(boxes);
}

// A word of `l`'s line as the kit lays it out: its inked glyphs (its marks
// and joined letters included) and the row it is set on.
struct InkedWord {
    std::size_t glyphs = 0;
    std::uint32_t row = 0;
};

// The words of `l`'s line as the kit lays it out, in visual order.
inline std::vector<InkedWord> inked_words(const Line& l) {
    namespace kit = component::templates::kit;
    const auto block = kit::line_block(l.ctx(), {});
    const auto glyphs = block.layout.glyphs();
    std::vector<InkedWord> out;
    for (const auto& w : kit::word_spans(glyphs)) {
        std::size_t n = 0;
        for (std::size_t i = w.first; i <= w.last && i < glyphs.size(); ++i) {
            const auto& g = glyphs[i];
            const auto outline = scene::glyph_outline(g.font, text::normalized_coords(g.variation_coords), g.glyph_id);
            n += !g.space && outline && !outline->path.empty();
        }
        if (n > 0) out.push_back({n, glyphs[w.first].row});
    }
    return out;
}

// The inked glyphs of each word of `l`'s line, counted word by word in visual order.
inline std::vector<std::size_t> inked_per_word(const Line& l) {
    std::vector<std::size_t> out;
    for (const auto& w : inked_words(l)) out.push_back(w.glyphs);
    return out;
}

struct WordsInMotion {
    int frames = 0;              // frames read: every letter shown, moving and at rest
    double least_gap = INFINITY; // the narrowest gap between words, as a share of its width at rest
    double least_lead = INFINITY;  // the least by which a gap between words is wider than
                                   // the widest gap inside the words either side, in ems
    double most_closed = 0;      // the most that two letters of a word close in on each other
                                 // (beyond rest), as a share of the narrowest gap between words at rest
    double most_drift = 0;       // the most a glyph of a whole piece leaves its place relative to
                                 // the glyph before it in the piece, in ems
};

// `member` on frames [first, last) of `l` against the line at rest (`l`
// with `rest` merged into its config). `whole_words`: the glyphs of each
// word move as one piece (a script that joins its letters); otherwise only
// the gaps are read.
inline WordsInMotion words_in_motion(const std::string& member, Line l, const nlohmann::json& rest,
                                     std::uint32_t first, std::uint32_t last, bool whole_words = false) {
    WordsInMotion out;
    const auto t = component::template_by_id(member);
    EXPECT_TRUE(t) << member;
    if (!t) return out;
    const auto words = inked_per_word(l);
    std::size_t letters = 0;
    for (const auto n : words) letters += n;
    Line still = l;
    still.config.update(rest);
    for (std::uint32_t f = first; f < last && f < l.line_frames; ++f) {
        l.frame_in_line = still.frame_in_line = f;
        scene::Scene moving, resting;
        t->draw_line(moving, l.ctx());
        t->draw_line(resting, still.ctx());
        const auto m = drawn_glyphs(moving), r = drawn_glyphs(resting);
        if (m.size() != letters || r.size() != letters) continue;
        ++out.frames;
        // Gaps in ems: left of b's ink less right of a's, across one row at rest.
        const auto gap = [](const std::vector<DrawnGlyph>& g, std::size_t a, std::size_t b) {
            return (g[b].ink.x0 - g[a].ink.x1) / g[a].em;
        };
        // On one row both at rest and moving (a line set smaller to keep
        // room for its motion may wrap elsewhere).
        const auto same_row = [&](std::size_t a, std::size_t b) {
            return std::abs(r[b].transform.f - r[a].transform.f) < 0.3 * r[a].em &&
                   std::abs(m[b].transform.f - m[a].transform.f) < 0.3 * m[a].em;
        };
        // Each word's ink along its row (word_gaps.h), where all its letters
        // stand on one row.
        const auto inks_of = [&](const std::vector<DrawnGlyph>& g) {
            std::vector<std::optional<WordInk>> out;
            for (std::size_t w = 0, at = 0; w < words.size(); at += words[w], ++w) {
                std::vector<std::pair<double, double>> spans;
                bool one_row = true;
                for (std::size_t i = at; i < at + words[w]; ++i) {
                    spans.emplace_back(g[i].ink.x0, g[i].ink.x1);
                    one_row = one_row && same_row(at, i);
                }
                out.push_back(one_row ? word_ink(std::move(spans)) : std::nullopt);
            }
            return out;
        };
        const auto inks_moving = inks_of(m), inks_at_rest = inks_of(r);
        // The narrowest word gap at rest, in ems.
        double narrowest_rest = INFINITY;
        for (std::size_t w = 0, at = 0; w < words.size(); at += words[w], ++w)
            if (w > 0 && inks_at_rest[w - 1] && inks_at_rest[w] && same_row(at - 1, at))
                narrowest_rest = num::min(narrowest_rest, gap_between(*inks_at_rest[w - 1], *inks_at_rest[w]) / r[at - 1].em);
        for (std::size_t w = 0, at = 0; w < words.size(); at += words[w], ++w) {
            for (std::size_t i = at + 1; i < at + words[w]; ++i) {
                if (!same_row(i - 1, i)) continue;
                if (whole_words) {
                    // b's origin seen from a's, undone by a's turn and scale.
                    const auto local = [](const std::vector<DrawnGlyph>& g, std::size_t a, std::size_t b) {
                        const scene::Affine& ta = g[a].transform;
                        const double det = ta.a * ta.d - ta.b * ta.c;
                        const double x = g[b].transform.e - ta.e, y = g[b].transform.f - ta.f;
                        return scene::Point{(ta.d * x - ta.c * y) / det / g[a].em,
                                            (-ta.b * x + ta.a * y) / det / g[a].em};
                    };
                    const auto lm = local(m, i - 1, i), lr = local(r, i - 1, i);
                    out.most_drift = std::max(out.most_drift, std::hypot(lm.x - lr.x, lm.y - lr.y));
                }
            }
        }
        for (std::size_t w = 0, at = 0; w < words.size(); at += words[w], ++w) {
            if (!whole_words && std::isfinite(narrowest_rest))
                for (std::size_t i = at + 1; i < at + words[w]; ++i)
                    if (same_row(i - 1, i))
                        out.most_closed =
                            std::max(out.most_closed, (gap(r, i - 1, i) - gap(m, i - 1, i)) / narrowest_rest);
            if (w == 0 || !same_row(at - 1, at)) continue;
            const auto &a = inks_moving[w - 1], &b = inks_moving[w], &ra = inks_at_rest[w - 1], &rb = inks_at_rest[w];
            if (!a || !b || !ra || !rb) continue;
            const double g = gap_between(*a, *b) / m[at - 1].em, rest_gap = gap_between(*ra, *rb) / r[at - 1].em;
            if (rest_gap > 0) out.least_gap = std::min(out.least_gap, g / rest_gap);
            out.least_lead = num::min(out.least_lead, lead_over_holes(*a, *b) / m[at - 1].em);
        }
    }
    return out;
}

// The long line and the Hindi line the checks below read.
inline const std::string kLongLine =
    "We were dancing in the kitchen at three in the morning and nobody cared at all";
inline const std::string kHindiLine = "तुम्हारे बिना यह रात बहुत लंबी है";

// `member` at its default settings (and `settings`) on every frame of a 3 s
// chorus of kLongLine, in each frame shape: the gaps between words stay at
// least half as wide as at rest and wider than any gap inside a word, and no
// letter closes on the next by more than half the narrowest word gap.
inline void expect_words_held(text::FontCtx& fonts, const std::string& member, const char* rest,
                              const char* settings = "{}") {
    for (const auto& shape : kShapes) {
        SCOPED_TRACE(member + " " + std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Line l{fonts, timed(kLongLine, model::LineKind::Chorus, 90)};
        l.config = component::template_by_id(member)->schema().default_config();
        l.config.update(nlohmann::json::parse(settings));
        l.line_frames = 90;
        l.width = shape.width, l.height = shape.height;
        const auto w = words_in_motion(member, l, nlohmann::json::parse(rest), 0, 90);
        EXPECT_GT(w.frames, 10);
        EXPECT_GE(w.least_gap, kGapKept);
        EXPECT_GT(w.least_lead, 0);
        EXPECT_LE(w.most_closed, 0.5);
    }
}

// `member` at its default settings on every frame of a short chorus sung
// fast (20 letters in 1.2 s and in 1.5 s at 180 bpm), in each frame shape:
// letters come in so close on each other's heels that many are still on
// their way when all of them are shown, and the gaps between words stay at
// least half as wide as at rest and wider than any gap inside a word.
inline void expect_words_held_coming_in(text::FontCtx& fonts, const std::string& member, const char* rest) {
    for (const std::uint32_t frames : {36u, 45u})
        for (const auto& shape : kShapes) {
            SCOPED_TRACE(member + " " + std::to_string(frames) + " frames " + std::to_string(shape.width) + "x" +
                         std::to_string(shape.height));
            Line l{fonts, timed("Stay with me tonight", model::LineKind::Chorus, frames)};
            l.config = component::template_by_id(member)->schema().default_config();
            l.line_frames = frames;
            l.frames_per_beat = 10;
            l.width = shape.width, l.height = shape.height;
            const auto w = words_in_motion(member, l, nlohmann::json::parse(rest), 0, frames);
            EXPECT_GT(w.frames, 5);
            EXPECT_GE(w.least_gap, kGapKept);
            EXPECT_GT(w.least_lead, 0);
        }
}

// `member` at its default settings on every frame of a 3 s chorus of
// kHindiLine: each word moves whole, so no vowel sign leaves its letter and
// no word falls apart into syllables (a glyph keeps its place relative to
// the one before it in its word within 0.02 em of where it stands at rest).
inline void expect_words_whole(text::FontCtx& fonts, const std::string& member, const char* rest) {
    SCOPED_TRACE(member);
    Line l{fonts, timed(kHindiLine, model::LineKind::Chorus, 90)};
    l.config = component::template_by_id(member)->schema().default_config();
    l.line_frames = 90;
    const auto w = words_in_motion(member, l, nlohmann::json::parse(rest), 0, 90, true);
    EXPECT_GT(w.frames, 10);
    EXPECT_LE(w.most_drift, 0.02);
}

}  // namespace template_test
