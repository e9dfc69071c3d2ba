// The one reveal rule every staggered template goes through: a per-letter,
// per-word or typing reveal is complete, every item at full opacity, a few
// frames before three quarters of the line, whatever the line's length and
// slot, so that the whole line is seen at once before its last quarter. Lines
// that are read whole in time keep the template's own timing; a longer line
// or a shorter slot draws the items' starts closer together, and shortens a
// lead-in (typing dots, a power-on) that would outlast the slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "anim/spring.h"
#include "component/context.h"
#include "component/templates/kit/letters.h"
#include "component/templates/kit/reading_order.h"
#include "text/placed_glyphs.h"

namespace component::templates::kit {

// The part of a line by which every item is in.
inline constexpr double kRevealedBy = 0.75;
// Frames before that part by which the last item is in: the whole line is
// held at full opacity at least this long.
inline constexpr double kHeldFrames = 3;

// The frame by which every item of a line `line_frames` long is in: kHeldFrames
// before three quarters of it (0 for a line too short for that).
double revealed_by(std::uint32_t line_frames);

// Whether the ctx's frame lies in the line's hold: from `revealed_by` to three
// quarters of the line. A flicker or blink that dims the whole line holds off
// then, so that the line is seen whole and steady whatever its slot.
bool in_hold(const LineCtx& ctx);

// A per-item stagger fitted to the line: `stagger` as it is when the last of
// `count` items, starting stagger × (count − 1) frames in and taking
// `item_frames` to arrive, is in by `revealed_by`; otherwise the stagger that
// brings it in then (0 when even one item cannot be).
double fitted_stagger(double stagger, std::size_t count, std::uint32_t line_frames, double item_frames);

// The factor on a template's own item delays (the latest of them `latest`
// frames) that brings the latest item, taking `item_frames` to arrive, in by
// `revealed_by`: 1 where it already is, 0 when no delay fits.
double delay_scale(double latest, std::uint32_t line_frames, double item_frames);

// A lead-in of `lead` frames before a line's text starts to arrive (taking
// `item_frames`), fitted to the ctx's line: kept where the text is then in by
// `revealed_by`, shortened where it would not be, 0 when no lead-in fits.
double fitted_lead(const LineCtx& ctx, double lead, double item_frames);

// The frames one pass of a sweep takes that lights the line as it passes
// and keeps it lit: `speed` passes a beat, quicker where the first pass would
// end after `revealed_by`, so that the line is lit whole in time (0 when not
// even a pass can end by then).
double sweep_period(const LineCtx& ctx, double speed);

// A line's stagger, fitted by the rule: made only by `stagger_for`, so that a
// staggered reveal cannot skip the fit.
class Stagger {
public:
    // Frames between two items' starts.
    double step() const { return step_; }
    // Item i's start frame: step × its place in reading order; a glyph takes
    // the turn of its letter's first glyph read, so that a letter and its
    // marks (a vowel sign written before its consonant too) come in at once.
    double start(std::size_t i) const {
        return step_ * static_cast<double>(order_[i < lead_.size() ? lead_[i] : i]);
    }

private:
    Stagger(double step, ReadingOrder order, std::vector<std::size_t> lead = {})
        : step_(step), order_(std::move(order)), lead_(std::move(lead)) {}
    double step_;
    ReadingOrder order_;
    std::vector<std::size_t> lead_;  // by glyph: its letter's first glyph read; empty: itself
    friend Stagger stagger_for(const LineCtx& ctx, double stagger, std::size_t count, double item_frames);
    friend Stagger stagger_for(const LineCtx& ctx, double stagger, std::span<const text::PlacedGlyph> glyphs,
                               double item_frames);
};

// `stagger` frames between the starts of `count` items that each take
// `item_frames` to arrive, fitted to the ctx's line; item i starts i-th.
Stagger stagger_for(const LineCtx& ctx, double stagger, std::size_t count, double item_frames);
// The same over a line's glyphs, glyph i starting by its letter's place in
// reading order (ReadingOrder, letter_leads): the first word of the line
// comes first in every script.
Stagger stagger_for(const LineCtx& ctx, double stagger, std::span<const text::PlacedGlyph> glyphs,
                    double item_frames);

// Item i's entrance: `spring` at its local frame frame_in_line − its start,
// stretched to `duration` frames; 0 before the item's turn.
double glyph_spring(const LineCtx& ctx, const anim::SpringConfig& spring, const Stagger& stagger, std::size_t i,
                    double duration);

// Whether item i has reached its start frame; before it the item is not drawn.
bool glyph_started(const LineCtx& ctx, const Stagger& stagger, std::size_t i);

// How many of `count` characters are typed by this frame when one is typed
// every `per_char` frames (none on the line's first frame), typed faster where
// needed so that the last is in by `revealed_by`.
std::size_t typed_count(const LineCtx& ctx, double per_char, std::size_t count);

// How far from the left of a line's layout a wipe with a soft edge `soft`
// wide travels: at least the layout's `width`, and on until the soft edge has
// passed the right of every glyph, so that the last letter ends fully shown.
double wipe_reach(double width, std::span<const text::PlacedGlyph> glyphs, double soft);

// A sweep across a line's layout `width` wide that runs in the line's
// reading direction: from the layout's left, or from its right where the
// line's first row is read from the right. Distances are measured along the
// sweep from where it starts.
class SweepAxis {
public:
    SweepAxis(double width, std::span<const text::PlacedGlyph> glyphs);
    bool from_right() const { return from_right_; }
    // How far along the sweep a layout x stands.
    double along(double x) const { return from_right_ ? width_ - x : x; }
    // The layout x a distance along the sweep.
    double x_at(double along) const { return from_right_ ? width_ - along : along; }
    // How far the sweep with a soft edge `soft` wide travels: as wipe_reach,
    // from the side it starts at.
    double reach(std::span<const text::PlacedGlyph> glyphs, double soft) const;
    // How far along the sweep each glyph of the line `text` waits for: the
    // middle of the advance of its letter's glyph read first
    // (`letter_leads`: a vowel sign written before its consonant comes with
    // it), or further where a letter read before it on its row stands
    // further along, so that a run set against the sweep (digits in a line
    // read from the right) shows whole once the sweep has passed its far
    // end, and the sweep shows every row's letters in reading order.
    std::vector<double> letters_along(std::string_view text, std::span<const text::PlacedGlyph> glyphs) const;

private:
    double width_ = 0;
    bool from_right_ = false;
};

// A letter flying in from far off is seen on its way, faintly: at most this
// opacity away from its place, under what a letter read shows at, so that it
// takes no room and lies beneath the letters read.
inline constexpr double kFlightOpacity = 0.3;
// The most a flying letter `off` ems from its place shows: whole within
// `near` / 2, `far` (kFlightOpacity unless asked) from 1.5 × `near` on, in
// between evenly.
double seen_in_flight(double off, double near, double far = kFlightOpacity);

// ---- Read-along ---------------------------------------------------------------

// The path a reader's eye takes through a laid-out line: its rows one after
// another, top to bottom, each across its glyphs in the row's reading
// direction (from the right on a row read right to left, by ReadingOrder),
// measured as a fraction of the whole (0 at the start of the first row, 1 at
// the end of the last; the rows' lengths are their glyphs' advances). A front
// moving along it lights the first word read before the last, and the first
// row before the second.
class ReadingPath {
public:
    // Over the glyphs of the line `text` (without it, letters are read as the
    // shaper's clusters).
    explicit ReadingPath(std::span<const text::PlacedGlyph> glyphs, std::string_view text = {});

    // The fraction of the path at the middle of the advances of a glyph's
    // letter (a letter with its marks, a vowel sign written before its
    // consonant too: `reading_letters`), so that a front lights them at once.
    double at(const text::PlacedGlyph& glyph) const;

    // A place on the path in layout coordinates: its row and x.
    struct Place {
        std::size_t row = 0;
        double x = 0;
    };
    // The place at a fraction of the path (clamped to the path's ends).
    Place place(double fraction) const;
    // The fractions where a row starts and ends.
    double row_start(std::size_t row) const;
    double row_end(std::size_t row) const;
    std::size_t rows() const { return rows_.size(); }
    // Whether the row is read from its right: the path crosses it leftwards.
    bool leftwards(std::size_t row) const { return row < rows_.size() && rows_[row].leftwards; }
    // The path's length in layout units: its rows' lengths together.
    double length() const { return length_; }

private:
    struct Row {
        double left = 0, right = 0;  // layout x of its glyphs' extent
        double start = 0;            // path length before it
        bool leftwards = false;      // read from its right
    };
    // The middle of each letter's advances, by the row and cluster of each of
    // its glyphs, in that order.
    struct Letter {
        std::uint32_t row = 0;
        std::int32_t cluster = 0;
        double middle = 0;
    };
    void read_runs_their_way(std::span<const text::PlacedGlyph> glyphs, const ReadingOrder& order);
    std::vector<Row> rows_;
    std::vector<Letter> letters_;
    double length_ = 0;
};

// The reading front of a read-along line, as a fraction of its ReadingPath:
// moving evenly from 0 on the line's first frame, it passes the path's end by
// `tail` (the reach of the member's soft front) at three quarters of the line,
// and stays there; the whole line is lit before it fades out.
double reading_front(const LineCtx& ctx, double tail);
// A member's own front, moving evenly by `per_frame` of the path a frame from
// 0 on the line's first frame, where that passes the end by `tail` at three
// quarters of the line; the kit's `reading_front` where it is slower.
double reading_front(const LineCtx& ctx, double tail, double per_frame);

}  // namespace component::templates::kit
