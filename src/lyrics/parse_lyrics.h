// Pasted lyric text -> the ordered, untimed lyric lines of a project.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "util/result.h"

namespace lyrics {

// One line the parser yields, before it gets an id.
struct ParsedLine {
    std::string text;
    model::LineKind kind;
};

// The lines of a text that hold something and yet yield no lyric line: an
// unclosed bracket ("[Chorus"), an empty one ("[]"), nothing but asides.
// Blank lines and repeat marks ("[x2]") are not among them.
struct DroppedLines {
    struct Line {
        std::size_t number;  // from 1
        std::string text;    // as written
    };
    static constexpr std::size_t kKept = 5;
    std::size_t count = 0;
    std::vector<Line> first;  // the first kKept of them
};

// The text and kind of every line the text yields, in order, stopping after
// `max_lines`. Never fails; bytes that are not valid UTF-8 read as U+FFFD.
// The lines that yield nothing are told in `dropped`, when given.
std::vector<ParsedLine> classify_lines(std::string_view text, std::size_t max_lines = SIZE_MAX,
                                       DroppedLines* dropped = nullptr);

// `classify_lines` with a fresh `model::uid` per line, start and end absent.
std::vector<model::LyricLine> parse_lyrics(std::string_view text);

// `parse_lyrics` for lines that replace a project's (a file, a paste): a text
// that yields none fails with "no lyric lines parsed from the input", so that
// an emptied box or file never wipes the lines (and their times) already
// there; the lines must fit a project (model::check_lyric_lines, whose errors
// it returns). A text of millions of lines stops being parsed past the limit,
// so it costs no more memory than one that fits.
util::Result<std::vector<model::LyricLine>> parse_lyrics_to_import(std::string_view text,
                                                                   DroppedLines* dropped = nullptr);

}  // namespace lyrics
