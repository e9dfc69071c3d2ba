// Where the lyric lies on the frame being drawn. The lyric is drawn before
// the time visual; a time visual that would otherwise set its time, or a
// line across the frame, over the lyric's rows reads them here and keeps
// its ink off them.
//
//   // the engine, once the lyric rows of the frame are drawn:
//   const component::LyricArea area(component::lyric_rows_of(scene, first_lyric_command));
//   time_visual.draw(scene, ctx);
//   // a time visual:
//   for (const scene::Rect& row : component::lyric_rows()) ...
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "scene/scene.h"

namespace component {

// The boxes of the lyric's rows on the frame this thread is drawing, in
// device pixels, top to bottom; empty when no lyric shows or none is known.
std::span<const scene::Rect> lyric_rows();

// While alive, lyric_rows() gives `rows` on this thread, and the area knows
// whether anything drawn asked for them.
class LyricArea {
public:
    explicit LyricArea(std::vector<scene::Rect> rows);
    ~LyricArea();
    LyricArea(const LyricArea&) = delete;
    LyricArea& operator=(const LyricArea&) = delete;

    std::span<const scene::Rect> rows() const { return rows_; }
    // Whether lyric_rows() was called while this was the thread's area.
    bool asked() const { return asked_; }

private:
    friend std::span<const scene::Rect> lyric_rows();
    std::vector<scene::Rect> rows_;
    LyricArea* previous_;
    bool asked_ = false;
};

// The device box of each glyph of `run`: from an em above its baseline to
// 0.3 em below it and across its advance (0.6 em for a run's last glyph) and
// 0.1 em beyond, and further wherever its ink reaches (tall marks, deep
// descenders of some scripts).
std::vector<scene::Rect> glyph_boxes(const scene::GlyphRun& run);

// The rows of the text the commands of `scene` from `first` on draw: the
// glyph_boxes() of glyphs whose heights overlap by half joined into one row.
std::vector<scene::Rect> lyric_rows_of(const scene::Scene& scene, std::size_t first);

// Whether the box (x0, y0)-(x1, y1) overlaps a lyric row.
bool over_lyric(double x0, double y0, double x1, double y1);

}  // namespace component
