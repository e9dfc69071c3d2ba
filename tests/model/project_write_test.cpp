/*
 * Checks how projects and their inner records are written as JSON, and how the ids for them are
 * made. A project filled with awkward values is the common input: it is written in both layouts,
 * read back from text and from a parsed value, and compared byte for byte. Other tests pin the
 * names and order of line kinds, which also set the order of the written map. The id tests share
 * one counter that runs on through the process, so they compare successive ids, and a fresh
 * process is used where its start matters.
 */
#include <chrono>
#include <regex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "json/reader.h"
#include "model/project.h"

namespace {

// The values are picked to strain the writer: a title with multi-byte characters, quotes, a
// newline and a tab, a control character, the largest unsigned 64-bit integer, doubles that need
// 16 or 17 digits, and map entries given out of kind order. Other tests search for these exact
// numbers, so a change here has to be followed there.
model::Project full_project() {
    model::Project p = model::Project::empty("18c2f0a1b2c3d4e5f7");
    p.title = "Bj\xc3\xb6rk \"live\"\n\ttake";
    p.version = 7;
    p.fps = 60;
    p.bpm = 97.3f;
    p.width = 1080;
    p.height = 1920;
    p.audio = model::AudioMeta{"song.flac", "18c2f0a1b2c3d4e5f8.flac", 213.45333333333332};
    p.template_config = {{"zeta", 0.1}, {"alpha", {1, -2, 18446744073709551615ull}}, {"color", "#ff0000"}};
    p.background_config = nlohmann::json::array({nullptr, true, 1e-7, "\x01"});
    p.time_visual_id = "clock";
    p.time_visual_config = 3;
    p.background_video = model::BackgroundVideoMeta{"still.png", "x.png", 0.0, 640, 480, model::BackdropKind::Image};
    p.background_video_config = {{"blur", 2.5}, {"fit", "cover"}};
    p.background_sound = model::AudioMeta{"rain.wav", "y.wav", 0};
    p.background_sound_volume = 0.1;
    p.background_sound_loop = false;
    p.lines = {
        {"l0", "[Chorus]", model::LineKind::Section, std::nullopt, std::nullopt},
        {"l1", "la la", model::LineKind::Chorus, 1.5, 3.0000000000000004},
        {"l2", "", model::LineKind::Adlib, 0.0, std::nullopt},
    };
    p.max_seconds_by_kind = {{model::LineKind::Adlib, 0.3f}, {model::LineKind::Verse, 1e-3f}};
    p.created_at = 1700000000000;
    p.updated_at = -1;
    return p;
}

// The indented text without the whitespace between tokens.
std::string squeeze(const std::string& indented) {
    std::string out;
    bool in_string = false;
    for (std::size_t i = 0; i < indented.size(); ++i) {
        const char c = indented[i];
        if (in_string) {
            out += c;
            // An escape is copied together with the character after it, so the `\"` in the title
            // does not count as the end of the string. Without this, spaces later in the title
            // would be dropped.
            if (c == '\\') out += indented[++i];
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
            out += c;
        } else if (c != ' ' && c != '\n') {
            out += c;
        }
    }
    return out;
}

// A new project has `{}` for its four configurations, where a project read without those keys has
// null.
TEST(ModelProject, EmptyWritesEveryKeyInOrder) {
    const auto p = model::Project::empty("abc");
    EXPECT_EQ(p.serialize(),
              R"({"version":2,"id":"abc","title":"Untitled","audio":null,"fps":30,"bpm":120.0,"width":1920,)"
              R"("height":1080,"templateId":"letter-dance","templateConfig":{},"backgroundId":"ember-glow",)"
              R"("backgroundConfig":{},"timeVisualId":"none","timeVisualConfig":{},"backgroundVideo":null,)"
              R"("backgroundVideoConfig":{},"backgroundSound":null,"backgroundSoundVolume":0.5,)"
              R"("backgroundSoundLoop":true,"lines":[],"maxSecondsByKind":{"section":6.0,"verse":5.0,)"
              R"("chorus":4.0,"adlib":5.0},"createdAt":0,"updatedAt":0})");
}

// Equality alone would miss a change in number form or key order, so the project read back is also
// written again and its text compared.
TEST(ModelProject, RoundTripsByteForByte) {
    const model::Project p = full_project();
    for (auto layout : {json::Layout::Compact, json::Layout::Indented}) {
        const std::string text = p.serialize(layout);
        auto back = model::Project::deserialize(text);
        ASSERT_TRUE(back) << back.error().message() << "\n" << text;
        EXPECT_EQ(*back, p);
        EXPECT_EQ(back->serialize(layout), text);
        // Through a parsed value (the IPC path) as well.
        auto via_value = model::Project::deserialize_value(json::parse(text).value());
        ASSERT_TRUE(via_value) << via_value.error().message();
        EXPECT_EQ(via_value->serialize(layout), text);
    }
    // The two layouts differ only in whitespace.
    EXPECT_EQ(squeeze(p.serialize(json::Layout::Indented)), p.serialize());
}

// The f32 fields must be formatted as floats: 97.3f widened to a double is about 97.300003 and
// would be written with those digits. Whole floats keep their `.0`, as in `"durationSec":0.0`, so
// they stay distinct from integers.
TEST(ModelProject, FloatsInShortestForm) {
    const std::string text = full_project().serialize();
    EXPECT_NE(text.find(R"("bpm":97.3,)"), std::string::npos);
    EXPECT_NE(text.find(R"("maxSecondsByKind":{"verse":0.001,"adlib":0.3})"), std::string::npos);
    EXPECT_NE(text.find(R"("startSec":1.5,"endSec":3.0000000000000004})"), std::string::npos);
    EXPECT_NE(text.find(R"("durationSec":0.0,"width":640)"), std::string::npos);
    EXPECT_NE(text.find(R"("backgroundSoundVolume":0.1,)"), std::string::npos);
    // Configuration numbers stay what they were: integers as integers.
    EXPECT_NE(text.find(R"("templateConfig":{"alpha":[1,-2,18446744073709551615],"color":"#ff0000","zeta":0.1})"),
              std::string::npos);
}

TEST(ModelProject, InnerRecordWriters) {
    const model::AudioMeta audio{"a.mp3", "id.mp3", 2.0};
    EXPECT_EQ(model::serialize(audio), R"({"name":"a.mp3","assetId":"id.mp3","durationSec":2.0})");
    EXPECT_EQ(model::serialize(audio, json::Layout::Indented),
              "{\n  \"name\": \"a.mp3\",\n  \"assetId\": \"id.mp3\",\n  \"durationSec\": 2.0\n}");
    const model::BackgroundVideoMeta video{"v.mp4", "id.mp4", 12.5, 1920, 1080, model::BackdropKind::Video};
    EXPECT_EQ(model::serialize(video),
              R"({"name":"v.mp4","assetId":"id.mp4","durationSec":12.5,"width":1920,"height":1080,"kind":"video"})");
    const std::vector<model::LyricLine> lines{{"a", "x", model::LineKind::Verse, 0.5, std::nullopt}};
    EXPECT_EQ(model::serialize_lines(lines),
              R"([{"id":"a","text":"x","kind":"verse","startSec":0.5,"endSec":null}])");
    EXPECT_EQ(model::serialize_lines(lines, json::Layout::Indented),
              "[\n  {\n    \"id\": \"a\",\n    \"text\": \"x\",\n    \"kind\": \"verse\",\n"
              "    \"startSec\": 0.5,\n    \"endSec\": null\n  }\n]");
    // An empty list stays `[]` even when indented, with no line break between the brackets.
    EXPECT_EQ(model::serialize_lines({}, json::Layout::Indented), "[]");
    // Each reads back from its own text.
    EXPECT_EQ(model::deserialize_audio_meta(model::serialize(audio)).value(), audio);
    EXPECT_EQ(model::deserialize_background_video_meta(model::serialize(video)).value(), video);
    EXPECT_EQ(model::deserialize_lines(model::serialize_lines(lines)).value(), lines);
    // This reader takes a single line as a parsed value, so the list is parsed first and its first
    // element handed over.
    EXPECT_EQ(model::deserialize_line_value(json::parse(model::serialize_lines(lines)).value()[0]).value(), lines[0]);
}

TEST(ModelProject, CloneIsDeep) {
    const model::Project p = full_project();
    model::Project copy = p.clone();
    // The change goes into a nested value and a list element of the copy, since shared inner
    // storage would show up there in the original.
    copy.template_config["zeta"] = 9;
    copy.lines[1].text = "changed";
    EXPECT_EQ(p.template_config["zeta"], 0.1);
    EXPECT_EQ(p.lines[1].text, "la la");
}

TEST(ModelLineKind, NamesAndOrder) {
    const char* json_names[] = {"section", "verse", "chorus", "adlib"};
    const char* display[] = {"Section", "Verse", "Chorus", "Adlib"};
    for (std::size_t i = 0; i < model::all_line_kinds.size(); ++i) {
        const auto kind = model::all_line_kinds[i];
        // The enum values double as indexes into the name tables above, so inserting or moving a
        // kind means changing both tables as well.
        EXPECT_EQ(static_cast<std::size_t>(kind), i);
        EXPECT_EQ(model::json_name(kind), json_names[i]);
        EXPECT_EQ(model::display_name(kind), display[i]);
        EXPECT_EQ(model::to_string(kind), display[i]);
        EXPECT_EQ(model::line_kind_from_json(json_names[i]), kind);
        // Reading is case-sensitive: the capitalised display name is not accepted as a JSON name.
        EXPECT_FALSE(model::line_kind_from_json(display[i]));
    }
    EXPECT_LT(model::LineKind::Section, model::LineKind::Adlib);
    EXPECT_TRUE(model::is_section(model::LineKind::Section));
    EXPECT_EQ(model::backdrop_kind_from_json("image"), model::BackdropKind::Image);
    EXPECT_FALSE(model::backdrop_kind_from_json("Video"));
}

std::uint64_t counter_of(const std::string& id, std::size_t time_digits) {
    // The id has no separator, so the caller must know how many digits the time takes: 1 before
    // the epoch, 16 for the fixed reading below. A wrong count would mix time digits into the
    // counter.
    return std::stoull(id.substr(time_digits), nullptr, 16);
}

TEST(ModelUid, HexTimeThenCounter) {
    using namespace std::chrono;
    // Before the epoch the time part is "0": the rest is the counter.
    const auto before = system_clock::time_point(seconds(-86400));
    const std::string a = model::uid_at(before);
    const std::string b = model::uid_at(before);
    ASSERT_EQ(a[0], '0');
    // The counter is compared relatively, because other tests in the same process may already have
    // advanced it.
    EXPECT_EQ(counter_of(b, 1), counter_of(a, 1) + 1);
    EXPECT_TRUE(std::regex_match(a, std::regex("0[0-9a-f]+")));

    // A fixed reading: the time in hex without leading zeros, then the counter.
    const auto at = system_clock::time_point(nanoseconds(0x17a2b3c4d5e6f708));
    // Building the time point straight from nanoseconds needs a system_clock with at least that
    // resolution. The counter goes on from `b` although the time is quite different, so it does
    // not restart with a new time.
    const std::string c = model::uid_at(at);
    EXPECT_EQ(c.substr(0, 16), "17a2b3c4d5e6f708");
    EXPECT_EQ(counter_of(c, 16), counter_of(b, 1) + 1);

    const std::string now = model::uid();
    // Nanoseconds since the epoch have taken 16 hex digits since 2006, so 16 digits without a
    // leading zero are followed by at least one counter digit.
    EXPECT_TRUE(std::regex_match(now, std::regex("[1-9a-f][0-9a-f]{15}[0-9a-f]+"))) << now;
}

// A fresh process (the threadsafe death-test style re-runs the binary for this
// test alone) starts the counter at 0.
TEST(ModelUidDeathTest, CounterStartsAtZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 17 characters are 16 time digits plus one counter digit. The verdict travels as the exit
    // code, because a failed expectation inside the child process would not be counted by the
    // parent.
    EXPECT_EXIT(
        {
            const std::string first = model::uid();
            const std::string second = model::uid();
            const bool ok = first.size() == 17 && first.back() == '0' && second.size() == 17 && second.back() == '1';
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ModelUid, DistinctAcrossThreads) {
    constexpr int kThreads = 4, kEach = 2000;
    // The outer vector gets its full size before the threads start, and each thread appends to its
    // own element, so no lock is needed.
    std::vector<std::vector<std::string>> ids(kThreads);
    {
        // A jthread joins when destroyed, so the end of this block waits for all the threads;
        // reading `ids` before that would be a data race.
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&ids, t] {
                for (int i = 0; i < kEach; ++i) ids[t].push_back(model::uid());
            });
    }
    std::set<std::string> all;
    for (const auto& v : ids) all.insert(v.begin(), v.end());
    // The set drops duplicates, so 4 * 2000 = 8000 entries mean that no id was given twice.
    EXPECT_EQ(all.size(), std::size_t{kThreads * kEach});
}

}  // namespace
