// Reads a member's Zalgo line coming in as the readability check reads every
// frame: each glyph by its place at rest, a mark (a stroke typed after a
// space included, shaped with the space but drawn on the next letter) by
// the letter it is drawn on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "line_fixture.h"
#include "pack_manifest.h"
#include "reading_units.h"
#include "rest_rows.h"

namespace template_test {

inline const char* const kStackedMarksLine = "Ṱ̺̺o͞ ̷i̲̬n̝̗v̟̜o̶̙k̖e̺ the hive-mind";

// `member` at its default settings on every frame of a tall chorus of
// kStackedMarksLine, `frames` long at `frames_per_beat`, up to two thirds of
// it (read at rest there): no mark leaves its place by its letter, and
// where `words`, no gap between words closes or is outdone by a hole inside
// a word.
inline void expect_marks_kept_coming_in(text::FontCtx& fonts, const char* member, std::uint32_t frames,
                                        std::uint32_t frames_per_beat, bool words) {
    SCOPED_TRACE(member);
    Line l = member_line(fonts, member, kStackedMarksLine, 0, frames, model::LineKind::Chorus);
    l.frames_per_beat = frames_per_beat;
    l.width = 1080, l.height = 1920;
    const auto reading = [&](std::uint32_t f) {
        l.frame_in_line = f;
        return component::testing::ink::read(draw_member(member, l));
    };
    const std::uint32_t rest_frame = frames * 2 / 3;
    const RestRows rest(reading(rest_frame), 0.9, 0.5);
    const ReadingUnits units(rest, line_facts(fonts, l.line.text), 0.9);
    ASSERT_TRUE(units.has_words());
    for (std::uint32_t f = 0; f < rest_frame; ++f) {
        const auto now = units.placed(reading(f));
        EXPECT_EQ(units.units_apart(now), 0) << "frame " << f;
        if (words) EXPECT_EQ(units.words_run_together(now), 0) << "frame " << f;
    }
}

}  // namespace template_test
