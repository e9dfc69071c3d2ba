// Reading the project and its records, from JSON text or from a JSON value:
// one reader written against both sources (json::TextReader,
// json::ValueReader), so the keys, types, defaults and messages are the same.
#include <array>
#include <cmath>
#include <limits>

#include "json/reader.h"
#include "model/project.h"

namespace model {
namespace {

using json::read_fail;
using json::ReadResult;

// ---- values ---------------------------------------------------------------------

template <class Src>
ReadResult<std::uint32_t> read_u32(Src& s) {
    // A number of the wrong size and one of the wrong type get different messages. 4294967296 is
    // an invalid value, falling through to share the refusal of I64; a number held as F64 is an
    // invalid type even if it is whole. I64 is refused whatever it holds, so a source has to
    // report non-negative integers as U64.
    const json::Number n = JSON_TRY(s.number("u32"));
    switch (n.kind) {
        case json::Number::Kind::U64:
            if (n.u <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(n.u);
            [[fallthrough]];
        case json::Number::Kind::I64: return read_fail(s.fix(json::invalid_value(n.unexpected(), "u32")));
        case json::Number::Kind::F64: break;
    }
    return read_fail(s.fix(json::invalid_type(n.unexpected(), "u32")));
}

template <class Src>
ReadResult<std::int64_t> read_i64(Src& s) {
    // Both integer kinds can fit here. The maximum is cast to unsigned for the comparison, so
    // 9223372036854775807 passes and the next number up is an invalid value instead of wrapping to
    // a negative one.
    const json::Number n = JSON_TRY(s.number("i64"));
    switch (n.kind) {
        case json::Number::Kind::U64:
            if (n.u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return static_cast<std::int64_t>(n.u);
            return read_fail(s.fix(json::invalid_value(n.unexpected(), "i64")));
        case json::Number::Kind::I64: return n.i;
        case json::Number::Kind::F64: break;
    }
    return read_fail(s.fix(json::invalid_type(n.unexpected(), "i64")));
}

// Any number, rounded to the nearest f32. A number beyond the f32 range would
// become an infinity, be written back as null and never read again: refused.
template <class Src>
ReadResult<float> read_f32(Src& s) {
    const json::Number n = JSON_TRY(s.number("f32"));
    const double d = n.as_double();
    // Halfway between the largest f32 and 2^128: from here on, rounding gives infinity.
    constexpr double kOverflow = 0x1.ffffffp127;
    // Written as a negated "less than" so that NaN, which fails every comparison, is refused too.
    // The bound itself is out, because a tie there rounds up to infinity: 1e39 is refused, while
    // 3.4028235e38 passes and becomes the largest f32.
    if (!(std::fabs(d) < kOverflow))
        return read_fail(s.fix(json::invalid_value(n.unexpected(), "a number within the f32 range")));
    return static_cast<float>(d);
}

// Text never holds a non-finite number; a value built in memory might.
template <class Src>
ReadResult<double> read_f64(Src& s) {
    const json::Number n = JSON_TRY(s.number("f64"));
    const double d = n.as_double();
    // The double is kept as it is, not narrowed, so unlike read_f32 there is no overflow bound to
    // test.
    if (!std::isfinite(d)) return read_fail(s.fix(json::invalid_value(n.unexpected(), "a finite f64")));
    return d;
}

// An explicit null reads as an empty optional. An absent key never gets here; the field's required
// flag decides about that.
template <class Src>
ReadResult<std::optional<double>> read_optional_f64(Src& s) {
    if (JSON_TRY(s.null())) return std::optional<double>();
    return std::optional<double>(JSON_TRY(read_f64(s)));
}

// What variant() finds in this list is cast straight to LineKind, so the names must stand in the
// order of the enumerators. read_max_seconds looks its keys up through line_kind_from_json instead
// and uses this list only for its message, so a new kind has to be known in both places.
constexpr std::array<std::string_view, 4> kLineKindNames{"section", "verse", "chorus", "adlib"};
// Cast to BackdropKind in the same way, so the same rule of order holds.
constexpr std::array<std::string_view, 2> kBackdropKindNames{"video", "image"};

template <class Src>
ReadResult<LineKind> read_line_kind(Src& s) {
    return static_cast<LineKind>(JSON_TRY(s.variant(kLineKindNames)));
}

template <class Src>
ReadResult<BackdropKind> read_backdrop_kind(Src& s) {
    return static_cast<BackdropKind>(JSON_TRY(s.variant(kBackdropKindNames)));
}

// ---- records --------------------------------------------------------------------

template <class Src, class Rec>
struct Field {
    std::string_view key;
    bool required;
    // A plain function pointer: the lambdas in the tables cannot capture anything and get the
    // source and the record as arguments.
    ReadResult<void> (*read)(Src&, Rec&);
};

// The order of the fields is part of the format, since the array form finds values by position: a
// key put in the middle shifts all that follow it. The count inside with_length is text written by
// hand and has to be changed along with N.
template <class Src, class Rec, std::size_t N>
struct RecordTable {
    std::string_view name;         // "struct Project"
    std::string_view with_length;  // "struct Project with 23 elements"
    std::array<Field<Src, Rec>, N> fields;
};

// Links one value reader to one member. On failure the member keeps what it had and the error is
// passed on, wrapped anew because the result type differs.
template <class T>
ReadResult<void> assign(T& dst, ReadResult<T> r) {
    if (!r) return read_fail(std::move(r).error());
    dst = std::move(*r);
    return {};
}

// An object with the record's keys, or an array of its values in key order.
// Absent keys keep the record's member defaults.
template <class Src, class Rec, std::size_t N>
ReadResult<Rec> read_record(Src& s, const RecordTable<Src, Rec, N>& table) {
    const json::Shape shape = JSON_TRY(s.begin(table.name, {}));
    Rec rec{};
    // The walk is a lambda so that a failing JSON_TRY leaves only the walk. Control then still
    // reaches s.end below, with the outcome in hand, whichever way the walk went.
    auto walk = [&]() -> ReadResult<void> {
        if (shape == json::Shape::Array) {
            // A short array is accepted if only optional fields are left over. For a LyricLine,
            // ["a", "la", "verse"] reads with its times at their defaults, while ["a", "la"] fails
            // with length 2 because kind is required. next_element() is asked again for each field
            // left over, so it must go on answering false after the end.
            for (std::size_t i = 0; i < N; ++i) {
                if (JSON_TRY(s.next_element())) JSON_TRY_VOID(table.fields[i].read(s, rec));
                else if (table.fields[i].required) return read_fail(json::invalid_length(i, table.with_length));
            }
            return {};
        }
        std::array<bool, N> seen{};
        while (auto key = JSON_TRY(s.next_key())) {
            std::size_t i = 0;
            while (i < N && table.fields[i].key != *key) ++i;
            // The value has to be consumed even though nobody wants it, or the next call to
            // next_key() would start in the middle of it.
            if (i == N) {  // not part of the record
                JSON_TRY_VOID(s.colon());
                JSON_TRY_VOID(s.ignore());
                continue;
            }
            // Refused before the second value is read, so the first is never overwritten.
            if (seen[i]) return read_fail(json::duplicate_field(table.fields[i].key));
            seen[i] = true;
            JSON_TRY_VOID(s.colon());
            JSON_TRY_VOID(table.fields[i].read(s, rec));
        }
        // Runs in table order, so of several missing keys the first in the table is reported: an
        // empty object read as a project fails on "id", since "version" before it is optional.
        for (std::size_t i = 0; i < N; ++i)
            if (!seen[i] && table.fields[i].required) return read_fail(json::missing_field(table.fields[i].key));
        return {};
    };
    // end() gets the shape that begin() returned together with the walk's result. The record is
    // handed out only if both the walk and the closing succeed.
    JSON_TRY_VOID(s.end(shape, walk()));
    return rec;
}

template <class Src>
ReadResult<AudioMeta> read_audio(Src& s) {
    using F = Field<Src, AudioMeta>;
    // Static, so the table is built once for each kind of source and shared by later calls; the
    // readers in it hold no state of their own.
    static const RecordTable<Src, AudioMeta, 3> table{
        "struct AudioMeta",
        "struct AudioMeta with 3 elements",
        {{
            F{"name", true, [](Src& s, AudioMeta& r) { return assign(r.name, s.string()); }},
            F{"assetId", true, [](Src& s, AudioMeta& r) { return assign(r.asset_id, s.string()); }},
            F{"durationSec", true, [](Src& s, AudioMeta& r) { return assign(r.duration_sec, read_f64(s)); }},
        }},
    };
    return read_record(s, table);
}

template <class Src>
ReadResult<BackgroundVideoMeta> read_video(Src& s) {
    using R = BackgroundVideoMeta;
    using F = Field<Src, R>;
    // Only "kind" is optional, and it stands last, so an array of the first five values still
    // reads.
    static const RecordTable<Src, R, 6> table{
        "struct BackgroundVideoMeta",
        "struct BackgroundVideoMeta with 6 elements",
        {{
            F{"name", true, [](Src& s, R& r) { return assign(r.name, s.string()); }},
            F{"assetId", true, [](Src& s, R& r) { return assign(r.asset_id, s.string()); }},
            F{"durationSec", true, [](Src& s, R& r) { return assign(r.duration_sec, read_f64(s)); }},
            F{"width", true, [](Src& s, R& r) { return assign(r.width, read_u32(s)); }},
            F{"height", true, [](Src& s, R& r) { return assign(r.height, read_u32(s)); }},
            F{"kind", false, [](Src& s, R& r) { return assign(r.kind, read_backdrop_kind(s)); }},
        }},
    };
    return read_record(s, table);
}

template <class Src>
ReadResult<LyricLine> read_line(Src& s) {
    using F = Field<Src, LyricLine>;
    // The two times may be absent or null, and either one may be given without the other; nothing
    // here compares them.
    static const RecordTable<Src, LyricLine, 5> table{
        "struct LyricLine",
        "struct LyricLine with 5 elements",
        {{
            F{"id", true, [](Src& s, LyricLine& r) { return assign(r.id, s.string()); }},
            F{"text", true, [](Src& s, LyricLine& r) { return assign(r.text, s.string()); }},
            F{"kind", true, [](Src& s, LyricLine& r) { return assign(r.kind, read_line_kind(s)); }},
            F{"startSec", false, [](Src& s, LyricLine& r) { return assign(r.start_sec, read_optional_f64(s)); }},
            F{"endSec", false, [](Src& s, LyricLine& r) { return assign(r.end_sec, read_optional_f64(s)); }},
        }},
    };
    return read_record(s, table);
}

// T appears only in the return type, so callers have to spell out Src and T. The inner reader runs
// only once null has been ruled out.
template <class Src, class T, class Read>
ReadResult<std::optional<T>> read_optional(Src& s, Read read) {
    if (JSON_TRY(s.null())) return std::optional<T>();
    return std::optional<T>(JSON_TRY(read(s)));
}

template <class Src>
ReadResult<std::vector<LyricLine>> read_lines(Src& s) {
    // Only an array is accepted here, unlike the records, which also read from an object. The
    // first line that fails ends the list, and none of the lines read before it are returned.
    // Their number and length are not tested here; that is left to check_lyric_lines.
    const json::Shape shape = JSON_TRY(s.begin("a sequence", {.object = false, .array = true}));
    std::vector<LyricLine> lines;
    auto walk = [&]() -> ReadResult<void> {
        while (JSON_TRY(s.next_element())) lines.push_back(JSON_TRY(read_line(s)));
        return {};
    };
    JSON_TRY_VOID(s.end(shape, walk()));
    return lines;
}

// Keys are kind strings; a kind given twice keeps its last value.
template <class Src>
ReadResult<MaxSecondsByKind> read_max_seconds(Src& s) {
    const json::Shape shape = JSON_TRY(s.begin("a map", {.object = true, .array = false}));
    // Starts empty and later replaces the whole default map rather than merging with it. {"verse":
    // 7} leaves a map with verse alone, while leaving the key "maxSecondsByKind" out keeps all
    // four defaults.
    MaxSecondsByKind out;
    auto walk = [&]() -> ReadResult<void> {
        while (auto key = JSON_TRY(s.next_key())) {
            const auto kind = line_kind_from_json(*key);
            // A key that names no kind is an error here, where read_record would skip an unknown
            // key.
            if (!kind) return read_fail(s.fix(json::unknown_variant(*key, kLineKindNames)));
            JSON_TRY_VOID(s.colon());
            // Any number that fits an f32 is taken, even a negative one; the range of these
            // seconds belongs to the MaxSecondsByKind limit.
            out[*kind] = JSON_TRY(read_f32(s));
        }
        return {};
    };
    JSON_TRY_VOID(s.end(shape, walk()));
    return out;
}

// Ties the other readers together: the audio, backdrop, line and seconds readers all run from this
// table on the same source, so one failure deep inside a line ends the whole read.
template <class Src>
ReadResult<Project> read_project(Src& s) {
    using P = Project;
    using F = Field<Src, P>;
    // A new key needs N and the "23 elements" text raised. Placed last and not required, it leaves
    // existing texts readable in both the object and the array form.
    static const RecordTable<Src, P, 23> table{
        "struct Project",
        "struct Project with 23 elements",
        {{
            F{"version", false, [](Src& s, P& p) { return assign(p.version, read_u32(s)); }},
            F{"id", true, [](Src& s, P& p) { return assign(p.id, s.string()); }},
            F{"title", true, [](Src& s, P& p) { return assign(p.title, s.string()); }},
            F{"audio", false,
              [](Src& s, P& p) { return assign(p.audio, read_optional<Src, AudioMeta>(s, read_audio<Src>)); }},
            F{"fps", true, [](Src& s, P& p) { return assign(p.fps, read_u32(s)); }},
            F{"bpm", true, [](Src& s, P& p) { return assign(p.bpm, read_f32(s)); }},
            F{"width", true, [](Src& s, P& p) { return assign(p.width, read_u32(s)); }},
            F{"height", true, [](Src& s, P& p) { return assign(p.height, read_u32(s)); }},
            F{"templateId", true, [](Src& s, P& p) { return assign(p.template_id, s.string()); }},
            F{"templateConfig", false, [](Src& s, P& p) { return assign(p.template_config, s.any()); }},
            F{"backgroundId", true, [](Src& s, P& p) { return assign(p.background_id, s.string()); }},
            F{"backgroundConfig", false, [](Src& s, P& p) { return assign(p.background_config, s.any()); }},
            F{"timeVisualId", false, [](Src& s, P& p) { return assign(p.time_visual_id, s.string()); }},
            F{"timeVisualConfig", false, [](Src& s, P& p) { return assign(p.time_visual_config, s.any()); }},
            F{"backgroundVideo", false,
              [](Src& s, P& p) {
                  // Null and an absent key both end as no backdrop, as the member starts out
                  // empty.
                  return assign(p.background_video, read_optional<Src, BackgroundVideoMeta>(s, read_video<Src>));
              }},
            F{"backgroundVideoConfig", false,
              [](Src& s, P& p) { return assign(p.background_video_config, s.any()); }},
            F{"backgroundSound", false,
              [](Src& s, P& p) {
                  // Uses the song's reader, so a message about a faulty background sound also
                  // speaks of "struct AudioMeta".
                  return assign(p.background_sound, read_optional<Src, AudioMeta>(s, read_audio<Src>));
              }},
            F{"backgroundSoundVolume", false,
              [](Src& s, P& p) { return assign(p.background_sound_volume, read_f64(s)); }},
            F{"backgroundSoundLoop", false, [](Src& s, P& p) { return assign(p.background_sound_loop, s.boolean()); }},
            F{"lines", true, [](Src& s, P& p) { return assign(p.lines, read_lines(s)); }},
            F{"maxSecondsByKind", false,
              [](Src& s, P& p) { return assign(p.max_seconds_by_kind, read_max_seconds(s)); }},
            F{"createdAt", false, [](Src& s, P& p) { return assign(p.created_at, read_i64(s)); }},
            F{"updatedAt", false, [](Src& s, P& p) { return assign(p.updated_at, read_i64(s)); }},
        }},
    };
    return read_record(s, table);
}

// ---- entry points -------------------------------------------------------------

template <class T>
util::Result<T> to_result(ReadResult<T> r) {
    // Turns the reader's own error type into the one callers of the model see; a success is moved
    // through.
    if (!r) return util::fail(r.error().to_error());
    return std::move(*r);
}

// The whole text is one record; only whitespace may follow it.
template <class T, class Read>
util::Result<T> from_text(std::string_view text, Read read) {
    json::TextReader reader(text);
    auto r = read(reader);
    // The end of the text is checked only after a good read, so a complaint about leftover text
    // cannot hide the error that stopped the reader earlier.
    if (r) {
        if (auto done = reader.finish(); !done) return util::fail(done.error().to_error());
    }
    return to_result(std::move(r));
}

// Has no closing check as from_text does: a JSON value is complete in itself and nothing can
// follow it.
template <class T, class Read>
util::Result<T> from_value(const nlohmann::json& value, Read read) {
    json::ValueReader reader(value);
    return to_result(read(reader));
}

}  // namespace

// Picks the reader built for text; deserialize_value below picks the one for values. Both are
// instances of the same template, so a change to the table reaches both.
util::Result<Project> Project::deserialize(std::string_view text) {
    return from_text<Project>(text, read_project<json::TextReader>);
}
util::Result<Project> Project::deserialize_value(const nlohmann::json& value) {
    return from_value<Project>(value, read_project<json::ValueReader>);
}
util::Result<Project> Project::deserialize_value(nlohmann::json&& value) {
    // As a named variable this is an lvalue, so the call below chooses the const& overload and
    // does not come back here. The value moved in is released on return.
    const nlohmann::json owned = std::move(value);
    return deserialize_value(owned);
}

// The outermost JSON must be the array of lines itself, not an object that holds one.
util::Result<std::vector<LyricLine>> deserialize_lines(std::string_view text) {
    return from_text<std::vector<LyricLine>>(text, read_lines<json::TextReader>);
}
util::Result<std::vector<LyricLine>> deserialize_lines_value(const nlohmann::json& value) {
    return from_value<std::vector<LyricLine>>(value, read_lines<json::ValueReader>);
}
// Reads one line on its own, by the same table that read_lines applies to each element.
util::Result<LyricLine> deserialize_line(std::string_view text) {
    return from_text<LyricLine>(text, read_line<json::TextReader>);
}
util::Result<LyricLine> deserialize_line_value(const nlohmann::json& value) {
    return from_value<LyricLine>(value, read_line<json::ValueReader>);
}
util::Result<AudioMeta> deserialize_audio_meta(std::string_view text) {
    return from_text<AudioMeta>(text, read_audio<json::TextReader>);
}
// Serves a song's and a background sound's record alike, since both are an AudioMeta.
util::Result<AudioMeta> deserialize_audio_meta_value(const nlohmann::json& value) {
    return from_value<AudioMeta>(value, read_audio<json::ValueReader>);
}
util::Result<BackgroundVideoMeta> deserialize_background_video_meta(std::string_view text) {
    return from_text<BackgroundVideoMeta>(text, read_video<json::TextReader>);
}
// "kind" may be left out here as well, since this runs the same read_video table as a whole
// project does.
util::Result<BackgroundVideoMeta> deserialize_background_video_meta_value(const nlohmann::json& value) {
    return from_value<BackgroundVideoMeta>(value, read_video<json::ValueReader>);
}

}  // namespace model
