// The ranges a project's values may take. Every door a project comes in by
// (the command line, the editor's commands, the legacy import, the stored
// library, a project sent by the page) checks against this one table; later
// steps (the time visuals, the layout, the export) are built and tested for
// these ranges and no wider.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "util/result.h"

namespace model {

struct Project;

// The longest song a project accepts: ten hours. The time visuals keep their
// text on one row and inside their devices up to this length ("600:00").
inline constexpr double kMaxSongSeconds = 10.0 * 3600.0;

// What the export encodes and the renderer draws.
inline constexpr std::uint32_t kMaxFps = 240;
inline constexpr std::uint32_t kMaxCanvasSide = 7680;
inline constexpr std::uint64_t kMaxCanvasPixels = 7680ull * 4320ull;
// A name to tell projects apart, not a text to lay out.
inline constexpr std::size_t kMaxTitleChars = 300;
// Far beyond any song (a sung line is rarely 200 bytes, a song rarely 150
// lines), small enough that a frame's layout and a project's JSON stay light.
inline constexpr std::size_t kMaxLineBytes = 4096;
inline constexpr std::size_t kMaxLines = 10000;
// A component's settings are a few dozen numbers and colours.
inline constexpr std::size_t kMaxConfigBytes = 64 * 1024;

enum class Limit : std::uint8_t {
    Fps,
    Bpm,
    CanvasWidth,
    CanvasHeight,
    CanvasPixels,
    TitleChars,
    LineCount,
    LineBytes,
    LineTime,         // a line's start or end, seconds from the song's start
    MediaSeconds,     // the song's, the background sound's, the backdrop's length
    MaxSecondsByKind, // the longest time a line of a kind stays up
    SoundVolume,
    ConfigBytes,      // one component's settings as compact JSON
};

// How a refusal reads. Range: "{name} {value}{unit} out of range
// ({min}–{max}{unit})". The lyric forms keep their own words: "too many
// lyric lines: a project holds at most 10000", "lyric line {n} is {bytes}
// bytes long; a line holds at most 4096 bytes".
enum class LimitForm : std::uint8_t { Range, TooManyLines, LineTooLong };

struct LimitRow {
    Limit limit;
    std::string_view name;  // the field as the user knows it
    double min;
    double max;
    std::string_view unit;  // after value and maximum: " characters"
    LimitForm form = LimitForm::Range;
};

inline constexpr std::array<LimitRow, 13> kLimits{{
    {Limit::Fps, "frame rate", 1, kMaxFps, ""},
    {Limit::Bpm, "bpm", 20, 300, ""},
    {Limit::CanvasWidth, "canvas width", 1, kMaxCanvasSide, ""},
    {Limit::CanvasHeight, "canvas height", 1, kMaxCanvasSide, ""},
    {Limit::CanvasPixels, "canvas pixel count", 1, double(kMaxCanvasPixels), ""},
    {Limit::TitleChars, "title length", 0, kMaxTitleChars, " characters"},
    {Limit::LineCount, "lyric line count", 0, kMaxLines, "", LimitForm::TooManyLines},
    {Limit::LineBytes, "lyric line length", 0, kMaxLineBytes, " bytes", LimitForm::LineTooLong},
    {Limit::LineTime, "lyric line time", -kMaxSongSeconds, kMaxSongSeconds, " s"},
    {Limit::MediaSeconds, "song length", 0, kMaxSongSeconds, " s"},
    {Limit::MaxSecondsByKind, "longest line time", 0, kMaxSongSeconds, " s"},
    {Limit::SoundVolume, "background sound volume", 0, 1, ""},
    {Limit::ConfigBytes, "settings size", 0, kMaxConfigBytes, " bytes"},
}};

const LimitRow& limit_row(Limit limit);

inline bool within(Limit limit, double value) {
    const LimitRow& row = limit_row(limit);
    return value >= row.min && value <= row.max;  // NaN is outside
}

// The one line a value outside its range is refused with. `name` replaces
// the row's name where the field is one of several ("lyric line 3 start");
// `index` is the 1-based line of the lyric forms.
std::string limit_message(Limit limit, double value, std::string_view name = {}, std::size_t index = 0);

// Nothing when `value` is within the range, else the limit's message.
util::Result<void> check_limit(Limit limit, double value, std::string_view name = {}, std::size_t index = 0);

// The title's length as the limit counts it: Unicode characters.
std::size_t title_length(std::string_view title);

// The lines fit a project: count, then each line's length in bytes.
util::Result<void> check_lyric_lines(std::span<const LyricLine> lines);

// Every value of the project within its range; the first one outside fails.
util::Result<void> check_project(const Project& project);

// A project read from the library, which an older version may have saved with
// values outside the ranges: each such value is replaced by a sound one (the
// default, the nearest bound, a title cut at a character boundary, null
// settings) and a line saying so is returned for each. Lines over their
// limits are not mended here: check_lyric_lines refuses them.
std::vector<std::string> make_sound(Project& project);

}  // namespace model
