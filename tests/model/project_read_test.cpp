/*
 * Checks how project JSON is read, from text with Project::deserialize and from an already parsed
 * value with Project::deserialize_value. Builders wrap a shared set of required keys, and two
 * helpers reduce a read to one string, either "read" or the error message, so that tables of cases
 * can compare the two sources. The tests cover defaults for absent keys, exact messages and
 * positions, errors that belong to one source, the nesting limit, repeated keys and the positional
 * array form. Some expected columns are counted from the length of the shared keys, so editing
 * those keys shifts them.
 */
#include <string>

#include <gtest/gtest.h>

#include "json/reader.h"
#include "model/project.h"

namespace {

// The nine required keys of a project.
const std::string kRequired =
    R"("id":"p1","title":"Song","fps":30,"bpm":120,"width":1920,"height":1080,)"
    R"("templateId":"letter-dance","backgroundId":"ember-glow","lines":[])";

// The required keys plus `extra`, which may give its own `lines`.
std::string with(const std::string& extra) {
    // `extra` must not be empty, since a comma is put before it whatever it holds. It starts at
    // column 140: one brace, the 137 characters of kRequired and that comma come first.
    std::string base = kRequired;
    // A second `lines` would be refused from text as a duplicate field, so the empty default gives
    // way. The erase counts on kRequired ending in exactly `,"lines":[]`; if that text were not
    // found, erase would throw out_of_range.
    if (extra.find("\"lines\"") != std::string::npos) base.erase(base.find(R"(,"lines":[])"));
    return "{" + base + "," + extra + "}";
}

// Success becomes the word "read", so a text that should fail but is accepted shows up as a plain
// string mismatch instead of an access to an error that is not there.
std::string read_error(const std::string& text) {
    auto r = model::Project::deserialize(text);
    return r ? "read" : r.error().message();
}

// The prefix keeps a failure of the parser apart from a failure of the model: a case that is not
// even JSON cannot pass as the expected model message.
std::string read_value_error(const std::string& text) {
    auto value = json::parse(text);
    if (!value) return "not JSON: " + value.error().message();
    auto r = model::Project::deserialize_value(*value);
    return r ? "read" : r.error().message();
}

// An absent configuration key reads as null, whereas Project::empty writes `{}` for it, so the two
// must not be taken for the same default. The closing comparison also shows that keys missing from
// the input are written out, and that the integer bpm 120 comes back as 120.0.
TEST(ModelProjectRead, RequiredKeysOnlyTakeDefaults) {
    auto r = model::Project::deserialize("{" + kRequired + "}");
    ASSERT_TRUE(r) << r.error().message();
    const model::Project& p = *r;
    EXPECT_EQ(p.version, 2u);
    EXPECT_FALSE(p.audio);
    EXPECT_FALSE(p.background_video);
    EXPECT_FALSE(p.background_sound);
    EXPECT_TRUE(p.template_config.is_null());
    EXPECT_TRUE(p.background_config.is_null());
    EXPECT_TRUE(p.time_visual_config.is_null());
    EXPECT_TRUE(p.background_video_config.is_null());
    EXPECT_EQ(p.time_visual_id, "none");
    EXPECT_EQ(p.background_sound_volume, 0.5);
    EXPECT_TRUE(p.background_sound_loop);
    EXPECT_EQ(p.max_seconds_by_kind, model::default_max_seconds_by_kind());
    EXPECT_EQ(p.created_at, 0);
    EXPECT_EQ(p.updated_at, 0);
    EXPECT_EQ(p.bpm, 120.0f);
    EXPECT_EQ(p.serialize(),
              R"({"version":2,"id":"p1","title":"Song","audio":null,"fps":30,"bpm":120.0,"width":1920,)"
              R"("height":1080,"templateId":"letter-dance","templateConfig":null,"backgroundId":"ember-glow",)"
              R"("backgroundConfig":null,"timeVisualId":"none","timeVisualConfig":null,"backgroundVideo":null,)"
              R"("backgroundVideoConfig":null,"backgroundSound":null,"backgroundSoundVolume":0.5,)"
              R"("backgroundSoundLoop":true,"lines":[],"maxSecondsByKind":{"section":6.0,"verse":5.0,)"
              R"("chorus":4.0,"adlib":5.0},"createdAt":0,"updatedAt":0})");
}

// Messages from text end with the place where reading stopped; from a value
// they are the same without it.
TEST(ModelProjectRead, ErrorsFromTextAndValue) {
    // The position is held apart from the message so that one row serves both sources: text
    // expects message plus place, a value expects the message alone.
    struct Case { std::string text; std::string message; std::string place; };
    // A column is that of the last character consumed: in `{"fps":-1}` the digit 1 is at 9. A
    // wrong container is refused before its bracket is consumed, so `{"lines":{}}` gives 9, the
    // colon, not 10. Missing fields are noticed at the closing brace, and the first one in key
    // order is named: the third row lacks `title`, `fps` and more, but reports `title`. The
    // integer limits are tried one step outside, as with 4294967296, which is 2^32, for a u32.
    const Case cases[] = {
        {"{}", "missing field `id`", " at line 1 column 2"},
        {R"({"id":"p"})", "missing field `title`", " at line 1 column 10"},
        {R"({"id":"p","bpm":1,"width":1,"height":1})", "missing field `title`", " at line 1 column 39"},
        {R"({"id":"p","fps":30.0})", "invalid type: floating point `30.0`, expected u32", " at line 1 column 20"},
        {R"({"fps":3e1})", "invalid type: floating point `30.0`, expected u32", " at line 1 column 10"},
        {R"({"fps":-1})", "invalid value: integer `-1`, expected u32", " at line 1 column 9"},
        {R"({"fps":4294967296})", "invalid value: integer `4294967296`, expected u32", " at line 1 column 17"},
        {R"({"fps":-0})", "invalid type: floating point `-0.0`, expected u32", " at line 1 column 9"},
        {R"({"createdAt":9223372036854775808})", "invalid value: integer `9223372036854775808`, expected i64",
         " at line 1 column 32"},
        {R"({"updatedAt":1.5})", "invalid type: floating point `1.5`, expected i64", " at line 1 column 16"},
        {R"({"version":null})", "invalid type: null, expected u32", " at line 1 column 15"},
        {R"({"timeVisualId":null})", "invalid type: null, expected a string", " at line 1 column 20"},
        {R"({"title":7})", "invalid type: integer `7`, expected a string", " at line 1 column 10"},
        {R"({"bpm":"fast"})", "invalid type: string \"fast\", expected f32", " at line 1 column 13"},
        {R"({"bpm":null})", "invalid type: null, expected f32", " at line 1 column 11"},
        {R"({"backgroundSoundVolume":true})", "invalid type: boolean `true`, expected f64", " at line 1 column 29"},
        {R"({"backgroundSoundLoop":1})", "invalid type: integer `1`, expected a boolean", " at line 1 column 24"},
        {R"({"lines":{}})", "invalid type: map, expected a sequence", " at line 1 column 9"},
        {R"({"maxSecondsByKind":[]})", "invalid type: sequence, expected a map", " at line 1 column 20"},
        {R"({"audio":"a.mp3"})", "invalid type: string \"a.mp3\", expected struct AudioMeta", " at line 1 column 16"},
        {R"({"audio":{"name":"a"}})", "missing field `assetId`", " at line 1 column 21"},
        {R"({"audio":["a","x.mp3"]})", "invalid length 2, expected struct AudioMeta with 3 elements",
         " at line 1 column 22"},
        {R"({"backgroundVideo":{"name":"a","assetId":"x","durationSec":0,"width":1}})", "missing field `height`",
         " at line 1 column 71"},
        {R"({"backgroundVideo":{"kind":"Image"}})", "unknown variant `Image`, expected `video` or `image`",
         " at line 1 column 34"},
        {R"({"lines":[{"id":"l","text":"t","kind":"Verse"}]})",
         "unknown variant `Verse`, expected one of `section`, `verse`, `chorus`, `adlib`", " at line 1 column 45"},
        {R"({"lines":[{"id":"l","text":"t"}]})", "missing field `kind`", " at line 1 column 31"},
        {R"({"lines":[["l","t"]]})", "invalid length 2, expected struct LyricLine with 5 elements",
         " at line 1 column 19"},
        {R"({"lines":[{"id":"l","text":"t","kind":"verse","startSec":"1"}]})",
         "invalid type: string \"1\", expected f64", " at line 1 column 60"},
        {R"({"maxSecondsByKind":{"bridge":4}})",
         "unknown variant `bridge`, expected one of `section`, `verse`, `chorus`, `adlib`", " at line 1 column 29"},
        {"5", "invalid type: integer `5`, expected struct Project", " at line 1 column 1"},
        {"null", "invalid type: null, expected struct Project", " at line 1 column 4"},
        // Refused rather than read as an infinity that would be written back as null.
        {R"({"bpm":1e39})", "invalid value: floating point `1e39`, expected a number within the f32 range",
         " at line 1 column 11"},
        {R"({"maxSecondsByKind":{"verse":-4e38}})",
         "invalid value: floating point `-4e38`, expected a number within the f32 range", " at line 1 column 34"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read_error(c.text), c.message + c.place) << c.text;
        // Each text here has to be valid JSON without repeated project keys, because this path
        // parses it completely before the model sees it.
        EXPECT_EQ(read_value_error(c.text), c.message) << c.text;
    }
}

// Errors only the text source can meet: syntax, repeats, what follows.
TEST(ModelProjectRead, TextOnlyErrors) {
    struct Case { std::string text; std::string message; };
    // A repeated key is refused as soon as its name is read, before its value: `fps` appended by
    // with() fills columns 140 to 144, and 144 is reported. The value of an unknown key is still
    // checked for syntax, hence the row with `[1,}]`. Columns restart on each line, so two spaces
    // and `30.5` on the third line end at column 6.
    const Case cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{", "EOF while parsing an object at line 1 column 1"},
        {R"({"id":"p","title":"a","title":"b"})", "duplicate field `title` at line 1 column 29"},
        {with(R"("fps":30.0)"), "duplicate field `fps` at line 1 column 144"},
        {"{" + kRequired + "} x", "trailing characters at line 1 column 141"},
        {"{" + kRequired + ",}", "trailing comma at line 1 column 140"},
        {R"({"unknown":[1,}]})", "expected value at line 1 column 15"},
        {R"({"templateConfig":{"a":[}})", "expected value at line 1 column 25"},
        {R"({"lines":[{"id":"l","text":"t","kind":5}]})", "expected value at line 1 column 39"},
        {R"({"lines":[{"id":"l","text":"t","kind":{"verse":1}}]})",
         "invalid type: integer `1`, expected unit at line 1 column 48"},
        {R"({"lines":[{"id":"l","text":"t","kind":{"verse":null,"x":1}}]})", "expected value at line 1 column 51"},
        {"{\"id\":\"p\",\n\"fps\":\n  30.5}", "invalid type: floating point `30.5`, expected u32 at line 3 column 6"},
    };
    // There is no value half here: broken syntax never yields a value to pass on, and a parsed
    // object can no longer show that a key was repeated.
    for (const auto& c : cases) EXPECT_EQ(read_error(c.text), c.message) << c.text;
}

// A project read from a value (the page's save) is stored as text: a value
// nested deeper than text may be would be saved and then never open again.
TEST(ModelProjectRead, NestingLimitIsTheSameFromTextAndValue) {
    const auto arrays = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const auto objects = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += R"({"a":)";
        return s + "1" + std::string(depth, '}');
    };
    // The limit lies between 127 and 128 levels: the project plus 126 nested ones is read, one
    // more is refused. The position is the bracket that goes too far. For arrays, 139 characters
    // precede the key and `"templateConfig":` adds 17, so the 127th bracket is at 156 + 127 = 283.
    // For objects, the key ends at 163 and each level takes five characters, so the 127th brace is
    // at 163 + 126 * 5 + 1 = 794.
    struct Case { std::string key; std::string nested; std::string text_message; };
    // The project itself is the first level.
    const Case cases[] = {
        {"templateConfig", arrays(126), "read"},
        {"templateConfig", arrays(127), "recursion limit exceeded at line 1 column 283"},
        {"backgroundVideoConfig", objects(126), "read"},
        {"backgroundVideoConfig", objects(127), "recursion limit exceeded at line 1 column 794"},
    };
    for (const auto& c : cases) {
        const std::string text = with("\"" + c.key + "\":" + c.nested);
        EXPECT_EQ(read_error(text), c.text_message) << c.key;
        // nlohmann's own parser sets no depth limit by default, so the deep value does get built
        // and the refusal has to come from deserialize_value.
        const auto value = nlohmann::json::parse(text);
        auto r = model::Project::deserialize_value(value);
        // For "read" the search finds nothing and returns npos, which makes substr keep the whole
        // word; for an error it cuts off the position.
        EXPECT_EQ(r ? "read" : r.error().message(), c.text_message.substr(0, c.text_message.find(" at line")))
            << c.key;
    }

    // Far past the limit the value is refused without walking all of it.
    const auto value = nlohmann::json::parse(with(R"("timeVisualConfig":)" + arrays(200000)));
    EXPECT_EQ(model::Project::deserialize_value(value).error().message(), "recursion limit exceeded");
}

// Errors only the value source can meet: objects as enums, non-finite floats.
TEST(ModelProjectRead, ValueOnlyErrors) {
    // One value is changed step by step, and each field is repaired before the next is broken.
    // With a single fault in it at a time, the expected message does not depend on the order in
    // which fields are read.
    nlohmann::json v = json::parse(with(R"("lines":[{"id":"l","text":"t","kind":{"verse":1}}])")).value();
    EXPECT_EQ(model::Project::deserialize_value(v).error().message(), "invalid type: integer `1`, expected unit");
    // nlohmann turns a braced list into an object when each element is a pair starting with a
    // string, so this is an object with two keys and not an array of arrays.
    v["lines"][0]["kind"] = {{"verse", nullptr}, {"chorus", nullptr}};
    EXPECT_EQ(model::Project::deserialize_value(v).error().message(),
              "invalid value: map, expected map with a single key");
    v["lines"][0]["kind"] = 5;
    EXPECT_EQ(model::Project::deserialize_value(v).error().message(),
              "invalid type: integer `5`, expected string or map");
    v["lines"][0]["kind"] = "verse";
    // JSON text has no spelling for NaN or infinity, so such numbers have to be put into the value
    // in memory. The wording follows the field: the f64 volume asks for a finite number, the f32
    // bpm for one within its range.
    v["backgroundSoundVolume"] = std::nan("");
    EXPECT_EQ(model::Project::deserialize_value(v).error().message(),
              "invalid value: floating point `NaN`, expected a finite f64");
    v["backgroundSoundVolume"] = 0.25;
    v["bpm"] = INFINITY;
    EXPECT_EQ(model::Project::deserialize_value(v).error().message(),
              "invalid value: floating point `inf`, expected a number within the f32 range");
}

TEST(ModelProjectRead, ValuesFromTheEdgeCases) {
    // bpm given as an integer, audio and templateConfig as null, an unknown key.
    auto r = model::Project::deserialize(R"({"id":"p","title":"t","fps":24,"bpm":96,"width":1,"height":2,)"
                                    R"("templateId":"x","backgroundId":"y","lines":[],"audio":null,)"
                                    R"("templateConfig":null,"somethingNew":{"deep":[1,2,{"x":null}]}})");
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->bpm, 96.0f);
    EXPECT_FALSE(r->audio);
    EXPECT_TRUE(r->template_config.is_null());
    // The unknown key is not kept.
    EXPECT_EQ(r->serialize().find("somethingNew"), std::string::npos);

    // Kinds: lower case, also as {"kind": null}; a backdrop without kind is a video.
    r = model::Project::deserialize(
        with(R"("backgroundVideo":{"name":"v.mp4","assetId":"a.mp4","durationSec":3.5,"width":640,"height":360},)"
             R"("maxSecondsByKind":{"adlib":2.5,"section":7,"adlib":3})"));
    // `adlib` appears twice and the read still succeeds: a repeat inside this map is tolerated
    // even from text, unlike a repeat among the project's own keys.
    ASSERT_TRUE(r) << r.error().message();
    ASSERT_TRUE(r->background_video);
    EXPECT_EQ(r->background_video->kind, model::BackdropKind::Video);
    EXPECT_NE(r->serialize().find(R"("height":360,"kind":"video"})"), std::string::npos);
    // Two kinds, the last adlib wins, written in kind order.
    EXPECT_EQ(r->max_seconds_by_kind.size(), 2u);
    EXPECT_NE(r->serialize().find(R"("maxSecondsByKind":{"section":7.0,"adlib":3.0})"), std::string::npos);

    // Line `a` leaves out both times and line `b` gives `startSec` as null; either way the line is
    // accepted. The integer 2 for `endSec` is read as 2.0.
    auto lines = model::deserialize_lines(
        R"([{"id":"a","text":"x","kind":"verse"},{"id":"b","text":"y","kind":{"section":null},"startSec":null,)"
        R"("endSec":2}])");
    ASSERT_TRUE(lines) << lines.error().message();
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].kind, model::LineKind::Verse);
    EXPECT_EQ((*lines)[1].kind, model::LineKind::Section);
    EXPECT_FALSE((*lines)[1].start_sec);
    EXPECT_EQ((*lines)[1].end_sec, 2.0);
}

// Inside a configuration the reader keeps plain JSON: a repeated key replaces the earlier one, so
// `b` is 5 and not 1, and keys come out sorted at each depth. Numbers keep their kind, 3 as an
// integer and 2.0 as a float.
TEST(ModelProjectRead, ConfigurationKeysSortedLastWins) {
    auto r = model::Project::deserialize(with(R"("templateConfig":{"b":1,"a":{"z":2.0,"y":[3,-4]},"b":5})"));
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_NE(r->serialize().find(R"("templateConfig":{"a":{"y":[3,-4],"z":2.0},"b":5})"), std::string::npos);
}

TEST(ModelProjectRead, RepeatedTitleOverIpcKeepsTheLast) {
    // The first 25 characters of kRequired are its `id` and `title` with their commas; cutting
    // them leaves the text from `"fps"` on, so `title` is the only key given twice. The second one
    // ends at column 33.
    const std::string text = R"({"id":"p","title":"first","title":"second",)" + kRequired.substr(25) + "}";
    EXPECT_EQ(read_error(text), "duplicate field `title` at line 1 column 33");
    auto value = json::parse(text);
    ASSERT_TRUE(value);
    auto r = model::Project::deserialize_value(*value);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(r->title, "second");
}

TEST(ModelProjectRead, ArrayForm) {
    // Several fields are moved off their defaults, so that an element read into the wrong
    // position, or a default used in its place, breaks the comparison with p.
    model::Project p = model::Project::empty("abc");
    p.version = 3;
    p.lines.push_back({"l1", "hello", model::LineKind::Chorus, 1.25, std::nullopt});
    p.audio = model::AudioMeta{"song.mp3", "x.mp3", 180.5};
    p.created_at = -5;
    // The object's values in key order, as an array.
    const nlohmann::json written = json::parse(p.serialize()).value();
    std::string array = "[";
    // The order is spelled out because `written` is an nlohmann object, which sorts its keys by
    // name; looping over it would lose the order in which the array form expects its values. at()
    // throws if a key was not written.
    for (const char* key : {"version", "id", "title", "audio", "fps", "bpm", "width", "height", "templateId",
                            "templateConfig", "backgroundId", "backgroundConfig", "timeVisualId", "timeVisualConfig",
                            "backgroundVideo", "backgroundVideoConfig", "backgroundSound", "backgroundSoundVolume",
                            "backgroundSoundLoop", "lines", "maxSecondsByKind", "createdAt", "updatedAt"}) {
        if (array.size() > 1) array += ",";
        array += json::dump(written.at(key));
    }
    const std::string full = array + "]";
    auto r = model::Project::deserialize(full);
    ASSERT_TRUE(r) << r.error().message();
    EXPECT_EQ(*r, p);
    auto rv = model::Project::deserialize_value(json::parse(full).value());
    ASSERT_TRUE(rv) << rv.error().message();
    EXPECT_EQ(*rv, p);

    // Cut after the 19th value: `lines` (position 19) is required.
    const nlohmann::json all = json::parse(full).value();
    nlohmann::json first19 = nlohmann::json::array();
    for (int i = 0; i < 19; ++i) first19.push_back(all[i]);
    const std::string short_text = json::dump(first19);
    // The length is judged at the closing bracket, the last character of a text without line
    // breaks, so the column equals the size of the text.
    EXPECT_EQ(read_error(short_text), "invalid length 19, expected struct Project with 23 elements at line 1 column " +
                                          std::to_string(short_text.size()));
    EXPECT_EQ(model::Project::deserialize_value(first19).error().message(),
              "invalid length 19, expected struct Project with 23 elements");
    // The first 20 suffice: the rest take their defaults.
    nlohmann::json first20 = first19;
    first20.push_back(all[19]);
    auto r20 = model::Project::deserialize_value(first20);
    ASSERT_TRUE(r20) << r20.error().message();
    EXPECT_EQ(r20->max_seconds_by_kind, model::default_max_seconds_by_kind());
    // p was written with created_at -5, but that value was cut off, so 0 can only be the default.
    EXPECT_EQ(r20->created_at, 0);
    // One value too many.
    nlohmann::json extra = all;
    extra.push_back(1);
    // The two sources word a surplus differently: a value reports its count of 24, while text
    // stops at the element after the 23rd. The first 19 characters compared below are just the
    // words "trailing characters", without the position.
    EXPECT_EQ(model::Project::deserialize_value(extra).error().message(),
              "invalid length 24, expected fewer elements in array");
    EXPECT_EQ(read_error(json::dump(extra)).substr(0, 19), "trailing characters");
}

}  // namespace
