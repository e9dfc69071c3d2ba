/*
 * Holds a project's values against the kLimits table in two ways. check_project refuses: it goes
 * through the single numbers, then the lines, then the settings, and stops at the first value
 * outside its row. make_sound mends: it visits the same values except the number and length of the
 * lines, replaces what is out of range in place and returns notes on what it replaced. Both word
 * their text through limit_message, so a refusal and a note describe a value alike.
 */
#include "model/limits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "model/project.h"
#include "util/numeric.h"
#include "util/text.h"

namespace model {

// limit_row indexes the table by enum value without searching, so a row out of place would
// silently apply another limit's range; this stops the build instead.
static_assert(std::ranges::all_of(kLimits, [](const LimitRow& r) {
                  return static_cast<std::size_t>(r.limit) < kLimits.size() &&
                         &kLimits[static_cast<std::size_t>(r.limit)] == &r;
              }),
              "kLimits holds one row per Limit, in the enum's order");

const LimitRow& limit_row(Limit limit) { return kLimits[static_cast<std::size_t>(limit)]; }

namespace {

// Whole numbers in full ("4000000000", not "4e+09"), others in their shortest
// form; a value held as a 32-bit float (bpm) as that float's ("19.99").
std::string number_text(double value) {
    // Whole doubles below 2^53 are exact and fit an int64, so the cast is defined. NaN fails the
    // equality; an infinity equals its own trunc but fails the bound.
    if (value == std::trunc(value) && std::fabs(value) < 0x1p53) return std::to_string(static_cast<std::int64_t>(value));
    // The bound keeps the narrowing cast defined. A value that began as a float comes back from it
    // unchanged: 19.99f widens to 19.98999977..., which as a double would print with all those
    // digits, but narrowed again it prints as 19.99.
    if (std::fabs(value) <= std::numeric_limits<float>::max()) {
        const auto narrow = static_cast<float>(value);
        if (static_cast<double>(narrow) == value) return num::shortest(narrow);
    }
    // Left for doubles that no float equals, such as 0.1, and for NaN and the infinities.
    return num::shortest(value);
}

}  // namespace

// Fills in the wording the row asks for. A title of 301 characters gives "title length 301
// characters out of range (0–300 characters)": the unit follows the value and the maximum, not the
// minimum. An empty name falls back to the row's own.
std::string limit_message(Limit limit, double value, std::string_view name, std::size_t index) {
    const LimitRow& row = limit_row(limit);
    const std::string max = number_text(row.max);
    switch (row.form) {
        case LimitForm::TooManyLines: return "too many lyric lines: a project holds at most " + max;
        case LimitForm::LineTooLong:
            // The index is printed as given, so callers pass it already counted from 1.
            return "lyric line " + std::to_string(index) + " is " + number_text(value) +
                   " bytes long; a line holds at most " + max + " bytes";
        case LimitForm::Range: break;
    }
    const std::string unit(row.unit);
    return std::string(name.empty() ? row.name : name) + " " + number_text(value) + unit + " out of range (" +
           number_text(row.min) + "\u2013" + max + unit + ")";
}

// The message is put together only after the test has failed.
util::Result<void> check_limit(Limit limit, double value, std::string_view name, std::size_t index) {
    if (within(limit, value)) return {};
    return util::fail(limit_message(limit, value, name, index));
}

// Counts characters rather than bytes: an é stored as the single character U+00E9 takes two bytes
// in UTF-8 but counts as one.
std::size_t title_length(std::string_view title) { return util::utf8_scalar_count(title); }

util::Result<void> check_lyric_lines(std::span<const LyricLine> lines) {
    // Tested before the loop, so a list of 10001 lines is refused without looking at the length of
    // any of them.
    TRY_VOID(check_limit(Limit::LineCount, double(lines.size())));
    for (std::size_t i = 0; i < lines.size(); ++i)
        TRY_VOID(check_limit(Limit::LineBytes, double(lines[i].text.size()), {}, i + 1));
    return {};
}

namespace {

// One value of a project with its limit and the name it is shown under.
struct Value {
    Limit limit;
    double value;
    // Empty where the row's own name will do. It is an owned string because some names are built
    // for one line or kind.
    std::string name;
};

std::string line_time_name(std::size_t i, const char* which) {
    return "lyric line " + std::to_string(i + 1) + " " + which + " time";
}

std::string max_seconds_name(LineKind kind) { return "longest " + std::string(json_name(kind)) + " line time"; }

// Null counts as 0, although dump() would write it as the four bytes "null". An empty object
// counts as 2.
std::size_t config_bytes(const nlohmann::json& config) {
    return config.is_null() ? 0 : config.dump().size();
}

// The configurations by the name a message shows them under.
template <class P>
auto configs(P& p) {
    using Json = std::conditional_t<std::is_const_v<P>, const nlohmann::json, nlohmann::json>;
    // The entries point into the project itself, so they live no longer than it does. For a const
    // project they are const; make_sound relies on the other case to write through them.
    return std::array<std::pair<const char*, Json*>, 4>{{{"template settings size", &p.template_config},
             {"background settings size", &p.background_config},
             {"time visual settings size", &p.time_visual_config},
             {"backdrop settings size", &p.background_video_config}}};
}

// The project's bounded numbers other than its lines and configurations, in
// the order a refusal reports them.
std::vector<Value> scalar_values(const Project& p) {
    // The pixel count is multiplied in 64 bits, since 65536 x 65536 would wrap to 0 in 32. The
    // sides stand before it, so a canvas that is too wide is refused for its width rather than for
    // its area.
    std::vector<Value> out{
        {Limit::Fps, double(p.fps), ""},
        {Limit::Bpm, double(p.bpm), ""},
        {Limit::CanvasWidth, double(p.width), ""},
        {Limit::CanvasHeight, double(p.height), ""},
        {Limit::CanvasPixels, double(std::uint64_t{p.width} * p.height), ""},
        {Limit::TitleChars, double(title_length(p.title)), ""},
        {Limit::SoundVolume, p.background_sound_volume, ""},
    };
    // Three lengths share the MediaSeconds row, whose own name is "song length"; the name given
    // here tells them apart.
    if (p.audio) out.push_back({Limit::MediaSeconds, p.audio->duration_sec, "song length"});
    if (p.background_sound) out.push_back({Limit::MediaSeconds, p.background_sound->duration_sec, "background sound length"});
    if (p.background_video) out.push_back({Limit::MediaSeconds, p.background_video->duration_sec, "backdrop length"});
    for (const auto& [kind, seconds] : p.max_seconds_by_kind)
        out.push_back({Limit::MaxSecondsByKind, double(seconds), max_seconds_name(kind)});
    return out;
}

}  // namespace

// The settings come last: measuring them writes each one out as JSON, a cost that a project
// refused earlier does not pay.
util::Result<void> check_project(const Project& p) {
    for (const Value& v : scalar_values(p)) TRY_VOID(check_limit(v.limit, v.value, v.name));
    TRY_VOID(check_lyric_lines(p.lines));
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
        // A line without times passes, and so does a negative time down to -36000, the row's
        // minimum.
        if (p.lines[i].start_sec) TRY_VOID(check_limit(Limit::LineTime, *p.lines[i].start_sec, line_time_name(i, "start")));
        if (p.lines[i].end_sec) TRY_VOID(check_limit(Limit::LineTime, *p.lines[i].end_sec, line_time_name(i, "end")));
    }
    for (const auto& [name, config] : configs(p))
        TRY_VOID(check_limit(Limit::ConfigBytes, double(config_bytes(*config)), name));
    return {};
}

// Each step tests before it writes, so a project already within its ranges comes back unchanged
// with an empty list.
std::vector<std::string> make_sound(Project& p) {
    std::vector<std::string> notes;
    // The empty id is not used; only the frame rate, bpm, canvas size and seconds by kind are
    // taken from this record.
    const Project defaults = Project::empty({});
    // Must run before the value is replaced, as it quotes the old one: an fps of 500 gives "frame
    // rate 500 out of range (1–240); read as 30".
    auto say = [&](Limit limit, double value, std::string_view name, const std::string& instead) {
        notes.push_back(limit_message(limit, value, name) + "; read as " + instead);
    };
    // Out of range: the default of a new project, which every step is built for.
    if (!within(Limit::Fps, p.fps)) {
        say(Limit::Fps, p.fps, {}, std::to_string(defaults.fps));
        p.fps = defaults.fps;
    }
    if (!within(Limit::Bpm, p.bpm)) {
        say(Limit::Bpm, p.bpm, {}, num::shortest(defaults.bpm));
        p.bpm = defaults.bpm;
    }
    // Width and height go together, keeping a canvas of a known shape.
    const bool canvas_fits = within(Limit::CanvasWidth, p.width) && within(Limit::CanvasHeight, p.height) &&
                             within(Limit::CanvasPixels, double(std::uint64_t{p.width} * p.height));
    if (!canvas_fits) {
        const std::string instead = std::to_string(defaults.width) + "x" + std::to_string(defaults.height);
        // One note covers the canvas, even when both sides are out. The last case is a canvas
        // whose sides pass but whose area does not: 7680x7680 is 58982400 pixels, over the
        // 33177600 allowed.
        if (!within(Limit::CanvasWidth, p.width)) say(Limit::CanvasWidth, p.width, {}, instead);
        else if (!within(Limit::CanvasHeight, p.height)) say(Limit::CanvasHeight, p.height, {}, instead);
        else say(Limit::CanvasPixels, double(std::uint64_t{p.width} * p.height), {}, instead);
        p.width = defaults.width;
        p.height = defaults.height;
    }
    if (const std::size_t chars = title_length(p.title); !within(Limit::TitleChars, double(chars))) {
        say(Limit::TitleChars, double(chars), {}, "its first " + std::to_string(kMaxTitleChars) + " characters");
        // The cut text becomes a string of its own before it replaces the title it was taken from.
        p.title = std::string(util::utf8_prefix(p.title, kMaxTitleChars));
    }
    // Numbers past a bound: the bound.
    auto bound = [&](Limit limit, double& value, std::string_view name) {
        if (within(limit, value)) return;
        const LimitRow& row = limit_row(limit);
        const double nearest = num::clamp(value, row.min, row.max);
        // The note goes first because value is a reference into the project. A volume of 1.5 ends
        // as 1, a line start of -40000 as -36000.
        say(limit, value, name, num::shortest(nearest));
        value = nearest;
    };
    bound(Limit::SoundVolume, p.background_sound_volume, {});
    if (p.audio) bound(Limit::MediaSeconds, p.audio->duration_sec, "song length");
    if (p.background_sound) bound(Limit::MediaSeconds, p.background_sound->duration_sec, "background sound length");
    if (p.background_video) bound(Limit::MediaSeconds, p.background_video->duration_sec, "backdrop length");
    for (std::size_t i = 0; i < p.lines.size(); ++i) {
        if (p.lines[i].start_sec) bound(Limit::LineTime, *p.lines[i].start_sec, line_time_name(i, "start"));
        if (p.lines[i].end_sec) bound(Limit::LineTime, *p.lines[i].end_sec, line_time_name(i, "end"));
    }
    for (auto& [kind, seconds] : p.max_seconds_by_kind) {
        if (within(Limit::MaxSecondsByKind, seconds)) continue;
        // A bad time takes its kind's default, not the nearest bound: -1 for an adlib becomes 5,
        // not 0. at() throws for a kind without an entry, so default_max_seconds_by_kind must
        // cover every LineKind.
        const float instead = defaults.max_seconds_by_kind.at(kind);
        say(Limit::MaxSecondsByKind, seconds, max_seconds_name(kind), num::shortest(instead));
        seconds = instead;
    }
    // Settings too large to be settings: the component's defaults.
    for (const auto& [name, config] : configs(p)) {
        const std::size_t bytes = config_bytes(*config);
        if (within(Limit::ConfigBytes, double(bytes))) continue;
        // The line after this assigns JSON null to the setting itself, not to the pointer. Null
        // measures 0 bytes, so it passes the limit from then on.
        say(Limit::ConfigBytes, double(bytes), name, "the defaults");
        *config = nullptr;
    }
    return notes;
}

}  // namespace model
