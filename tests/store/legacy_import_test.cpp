/*
 * Pins how import_legacy() turns old JSON text into a project. Text with the exact bundle version
 * and a project takes the bundle path, which keeps the saved project but gives it a new id, and
 * may carry audio as a data URL. Other JSON is read as a lines document, which builds a fresh
 * project with new ids for itself and its lines. Failures are compared through the error's full
 * text, which puts the context first and the cause after it. The helpers build a valid bundle that
 * single tests then damage in one place.
 */
#include "store/legacy_import.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

#include "store/file_names.h"

namespace {

using nlohmann::json;
using store::import_legacy;

// A project as an earlier version saved it inside a bundle.
json bundled_project() {
    // A recognisable id, so that a test can tell whether the import replaced it.
    auto p = model::Project::empty("old-id");
    p.title = "Night Drive";
    p.fps = 24;
    p.bpm = 96.5f;
    p.template_id = "neon-sign";
    p.template_config = json{{"glow", 0.7}};
    p.created_at = 1600000000000;
    p.updated_at = 1600000000999;
    p.lines = {{"l1", "[Verse]", model::LineKind::Section, std::nullopt, std::nullopt},
               {"l2", "Headlights", model::LineKind::Verse, 1.5, 3.0}};
    p.audio = model::AudioMeta{"song.mp3", "1234.mp3", 61.0};
    // Goes through the model's own serialiser, so field names and forms are those it writes. The
    // result is returned as JSON, not text, to let tests erase or replace single keys.
    return json::parse(p.serialize());
}

std::string bundle(const json& project, const json& audio = nullptr) {
    json doc{{"version", "kd-bundle-1"}, {"project", project}};
    // A null argument means that the key is left out altogether; it is not written as null.
    if (!audio.is_null()) doc["audio"] = audio;
    return doc.dump();
}

TEST(StoreLegacyImport, BundleKeepsItsProjectButTakesANewId) {
    const auto before = model::uid();
    const auto r = import_legacy(bundle(bundled_project()));
    ASSERT_TRUE(r) << r.error().full();
    const auto& p = r->project;
    EXPECT_NE(p.id, "old-id");
    EXPECT_NE(p.id, before);
    // The new id cannot be predicted, so it is copied into the expected project. The comparison
    // then covers everything else at once.
    auto expected = model::Project::deserialize_value(bundled_project()).value();
    expected.id = p.id;
    EXPECT_EQ(p, expected);  // title, settings, lines with their ids, timestamps, audio record
    EXPECT_FALSE(r->audio.has_value());
}

TEST(StoreLegacyImport, BundleAudioFromDataUrl) {
    // The payload decodes to the letters ID3 and a byte of value 4, and the extension follows from
    // the media type.
    const auto r = import_legacy(bundle(bundled_project(), {{"dataUrl", "data:audio/mpeg;base64,SUQzBA=="}}));
    ASSERT_TRUE(r) << r.error().full();
    ASSERT_TRUE(r->audio.has_value());
    EXPECT_EQ(r->audio->extension, "mp3");
    EXPECT_EQ(r->audio->bytes, (std::vector<std::uint8_t>{'I', 'D', '3', 4}));

    // Audio that is absent, not an object or undecodable leaves the project intact.
    for (const json& audio : {json("data:audio/mpeg;base64,SUQz"), json{{"dataUrl", 5}},
                              json{{"dataUrl", "data:audio/mpeg;base64,SUQ"}},
                              json{{"dataUrl", "data:audio/mpeg;base64,SU\nQz"}},
                              json{{"dataUrl", "no comma at all"}}, json{{"url", "data:,SUQz"}}}) {
        SCOPED_TRACE(audio.dump());
        const auto without = import_legacy(bundle(bundled_project(), audio));
        // Broken audio is dropped silently: the import still succeeds and merely has no audio to
        // offer.
        ASSERT_TRUE(without) << without.error().full();
        EXPECT_FALSE(without->audio.has_value());
        EXPECT_EQ(without->project.title, "Night Drive");
    }
}

TEST(StoreLegacyImport, BundleWhoseProjectDoesNotReadFails) {
    auto no_lines = bundled_project();
    no_lines.erase("lines");
    // The null project matters: the key is present, so the text counts as a bundle and fails as
    // one instead of being tried as a lines document. Of the others, one lacks its lines, one has
    // little more than an id and one is no object.
    for (const json& project : {json(nullptr), no_lines, json{{"id", "x"}}, json("text")}) {
        SCOPED_TRACE(project.dump());
        const auto r = import_legacy(bundle(project));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message(), "decoding bundled project");
        // Two entries: the context added by the import and the cause below it. full() joins them
        // with a colon, as the last check shows.
        ASSERT_EQ(r.error().chain().size(), 2u);
    }
    EXPECT_EQ(import_legacy(bundle(no_lines)).error().full(), "decoding bundled project: missing field `lines`");
}

TEST(StoreLegacyImport, BundleRecordsNamingFilesOutsideTheLibraryAreRefused) {
    struct Case { const char* key; json record; };
    const auto audio = [](const char* id) { return json{{"name", "a"}, {"assetId", id}, {"durationSec", 1}}; };
    const auto video = [](const char* id) {
        return json{{"name", "v"}, {"assetId", id}, {"durationSec", 1}, {"width", 2}, {"height", 2}};
    };
    std::vector<Case> cases;
    // Eight bad ids in each of three records make 24 cases, so a check forgotten for one kind of
    // record shows up.
    for (const char* bad : {"../x", "../../home/user/.ssh/id_rsa", "/etc/passwd", "a/b", "..", ".", "", "a\\b"}) {
        cases.push_back({"audio", audio(bad)});
        cases.push_back({"backgroundVideo", video(bad)});
        cases.push_back({"backgroundSound", audio(bad)});
    }
    for (const auto& c : cases) {
        auto project = bundled_project();
        project[c.key] = c.record;
        SCOPED_TRACE(project[c.key].dump());
        // The attached audio has an empty but decodable payload, so the refusal comes from the
        // record in the project and not from the audio. The error names the key of the offending
        // record.
        const auto r = import_legacy(bundle(project, {{"dataUrl", "data:audio/wav;base64,"}}));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().full(), std::string("decoding bundled project: ") + c.key + ": asset id " +
                                        store::quote_debug(c.record["assetId"].get<std::string>()) +
                                        " is not a plain file name");
    }
}

TEST(StoreLegacyImport, OnlyTheExactVersionWithAProjectIsABundle) {
    const std::string lines_doc = R"("fps": 25, "lines": [{"text": "hi"}])";
    // A project of 1 could not be decoded, so success proves that the bundle path was not taken.
    // The rate 25 differs from the fallback of 30, which shows that the document's own fields were
    // read.
    for (const std::string& doc : {
             R"({"version": "kd-bundle-1", )" + lines_doc + "}",       // no project: a lines document
             R"({"version": "KD-bundle-1", "project": 1, )" + lines_doc + "}",
             R"({"version": "kd-bundle-1 ", "project": 1, )" + lines_doc + "}",
             R"({"version": "kd-bundle-2", "project": 1, )" + lines_doc + "}",
             R"({"version": 1, "project": 1, )" + lines_doc + "}",
         }) {
        SCOPED_TRACE(doc);
        const auto r = import_legacy(doc);
        ASSERT_TRUE(r) << r.error().full();
        EXPECT_EQ(r->project.title, "Imported lyrics");
        EXPECT_EQ(r->project.fps, 25u);
        ASSERT_EQ(r->project.lines.size(), 1u);
        EXPECT_EQ(r->project.lines[0].text, "hi");
    }
}

TEST(StoreLegacyImport, LinesDocumentBuildsAFreshProject) {
    // Bad entries are kept as lines, not skipped: the bare 7 and the entry without text each
    // become an empty verse, so six entries give six lines. Kinds match in lower case only, hence
    // "Chorus" falls back to a verse. A start time must be a number: 12 is read as 12.0, while the
    // string "12" is ignored.
    const auto r = import_legacy(R"( {"fps": 24, "lines": [
        {"text": "[Intro]", "kind": "section"},
        {"text": "la", "kind": "chorus", "startSec": 12},
        {"text": "ooh", "kind": "adlib", "startSec": 1.25},
        {"text": "Big", "kind": "Chorus", "startSec": "12"},
        {"kind": 3},
        7
    ]} )");
    ASSERT_TRUE(r) << r.error().full();
    const auto& p = r->project;
    auto expected = model::Project::empty(p.id);
    expected.title = "Imported lyrics";
    expected.fps = 24;
    // The line ids are new on each import, so the lines are copied over here to let one comparison
    // cover all other members.
    expected.lines = p.lines;  // compared one by one below
    EXPECT_EQ(p, expected);
    EXPECT_FALSE(r->audio.has_value());

    using K = model::LineKind;
    const std::vector<std::tuple<std::string, K, std::optional<double>>> want{
        {"[Intro]", K::Section, std::nullopt}, {"la", K::Chorus, 12.0}, {"ooh", K::Adlib, 1.25},
        {"Big", K::Verse, std::nullopt},       {"", K::Verse, std::nullopt}, {"", K::Verse, std::nullopt},
    };
    ASSERT_EQ(p.lines.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.lines[i].text, std::get<0>(want[i]));
        EXPECT_EQ(p.lines[i].kind, std::get<1>(want[i]));
        EXPECT_EQ(p.lines[i].start_sec, std::get<2>(want[i]));
        EXPECT_EQ(p.lines[i].end_sec, std::nullopt);
    }
}

TEST(StoreLegacyImport, IdsAreNewAndInOrder) {
    // Ids share one counter: the project's is made first, then each line's.
    const auto r = import_legacy(R"({"lines": [{}, {}, {}]})").value();
    std::vector<std::string> ids{r.project.id};
    for (const auto& line : r.project.lines) ids.push_back(line.id);
    const auto after = model::uid();
    std::set<std::string> distinct(ids.begin(), ids.end());
    // One id for the project and three for the lines. Even empty line objects receive one.
    EXPECT_EQ(distinct.size(), 4u);
    // Same clock length (this century), so the counter tail orders them.
    auto tail = [](const std::string& id) { return std::stoull(id.substr(16), nullptr, 16); };
    // The tails must differ by exactly one, so an import that drew an extra id between project and
    // lines would fail here. The id drawn afterwards shows the same for the end of the import.
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_EQ(tail(ids[i]), tail(ids[i - 1]) + 1);
    EXPECT_EQ(tail(after), tail(ids.back()) + 1);
}

TEST(StoreLegacyImport, FrameRateRules) {
    // Only a non-negative integer counts as a rate. 24.0 and 2e1 are whole numbers in value, but
    // JSON parses them as floating point, so they give the fallback of 30, as do a negative
    // number, a string, null and a missing key. 240 is still inside the range.
    const std::pair<const char*, std::uint32_t> cases[] = {
        {R"("fps": 24)", 24},        {R"("fps": 23.976)", 30}, {R"("fps": -5)", 30},
        {R"("fps": "25")", 30},      {R"("x": 1)", 30},         {R"("fps": 24.0)", 30},
        {R"("fps": 2e1)", 30},       {R"("fps": null)", 30},    {R"("fps": 240)", 240},
    };
    for (const auto& [fields, fps] : cases) {
        SCOPED_TRACE(fields);
        const std::string doc = std::string("{") + fields + R"(, "lines": [{"text": "la"}]})";
        EXPECT_EQ(import_legacy(doc).value().project.fps, fps);
    }
    // A rate no step is built for is refused, checked whole: 2^32 + 1 does
    // not wrap to 1.
    for (const char* fps : {"0", "241", "4294967297"}) {
        const auto r = import_legacy(std::string(R"({"fps": )") + fps + R"(, "lines": [{"text": "la"}]})");
        // The conditional asks for the error only if there is one. Should a rate be accepted, the
        // word "taken" appears in the failure output instead.
        EXPECT_EQ(r ? "taken" : r.error().full(),
                  "reading legacy project: frame rate " + std::string(fps) + " out of range (1\u2013240)");
    }
}

// JSON that is neither a bundle nor a document with lines would open as an
// empty project, as if the import had worked.
TEST(StoreLegacyImport, JsonWithoutABundleOrLinesIsRefused) {
    // An empty list counts as no lines, even next to a valid frame rate, and so does a string
    // under that key. The last text has the bundle version but no project, so it is no bundle, and
    // without lines it is no lines document either.
    for (const char* doc : {R"({"hello": 1})", "[1, 2]", "42", "\"text\"", "null", "true", R"({"lines": "no"})",
                            R"({"fps": 24, "lines": []})", R"({"version": "kd-bundle-1"})"}) {
        SCOPED_TRACE(doc);
        const auto r = import_legacy(doc);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().full(),
                  "not a legacy project: the file has neither a project bundle's fields nor any lyric lines");
    }
}

// The user is told what the file is not and where reading it stopped, in
// words: never the parser's internals.
TEST(StoreLegacyImport, TextThatIsNotJsonSaysWhereItStopped) {
    const std::string said = "not a legacy project bundle: ";
    // Lines and columns count from 1. In "{} x" the object is complete and the stray x is the
    // fourth character. In the three-line text, four blanks put the bad word at column 5. For a
    // lone brace the end is reported at the last character read, column 1, not one past it. Text
    // made only of white space is treated as empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "the file is empty"},
        {" \n\t", "the file is empty"},
        {"json", "the file is not JSON (reading stopped at line 1, column 1)"},
        {"{} x", "the file is not JSON (reading stopped at line 1, column 4)"},
        {"{\n  \"lines\": [\n    oops\n", "the file is not JSON (reading stopped at line 3, column 5)"},
        {"{", "the file is not JSON (reading stopped at its end, at line 1, column 1)"},
    };
    for (const auto& [doc, why] : cases) {
        const auto r = import_legacy(doc);
        ASSERT_FALSE(r) << doc;
        EXPECT_EQ(r.error().full(), said + why) << doc;
    }
}

}  // namespace

namespace {

TEST(LegacyImport, LyricsPastTheProjectLimitsAreRefused) {
    // The first line is fine, so the number 2 in the message shows that lines are counted from 1.
    // The length is measured in bytes, 5000 against a limit of 4096.
    const json long_line = {{"lines", json::array({{{"text", "fine"}}, {{"text", std::string(5000, 'a')}}})}};
    const auto one = import_legacy(long_line.dump());
    ASSERT_FALSE(one);
    EXPECT_EQ(one.error().full(), "reading legacy lyrics: lyric line 2 is 5000 bytes long; a line holds at most 4096 bytes");

    json many = {{"lines", json::array()}};
    // One more than the limit of 10000, with short texts, so that the line count is the only thing
    // wrong.
    for (int i = 0; i < 10001; ++i) many["lines"].push_back({{"text", "la"}});
    const auto lots = import_legacy(many.dump());
    ASSERT_FALSE(lots);
    EXPECT_EQ(lots.error().full(), "reading legacy lyrics: too many lyric lines: a project holds at most 10000");
}

}  // namespace
