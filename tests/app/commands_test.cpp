/*
 * Drives the application's commands by name with JSON arguments, getting JSON text or an error
 * message back. The fixture opens a real project store in a temporary folder, puts it in the
 * shared state and calls through one dispatcher with a fake host that records events. The tests
 * then compare replies, exact error texts and the files left in the store's assets folder. Media
 * is made by the ffmpeg program where a command must decode it, and is a one-byte file where only
 * its presence counts. Exports run on workers, so their events are read only after the dispatcher
 * that started them is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "../backdrop/media.h"
#include "../fakes/test_support.h"
#include "app/args.h"
#include "app/commands.h"
#include "fake_host.h"
#include "thumbnail/png.h"

namespace {

using nlohmann::json;

// Members are destroyed in reverse order, so the dispatcher, which is built on the state and the
// host, goes first and the temporary folder last. Googletest builds a new fixture for each test,
// so a poisoned lock or a deleted file in one test cannot reach the next.
class Commands : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so no test meets an empty slot by
    // accident. The lock is a temporary and is released at the end of the statement that fills the
    // slot, before the first command needs it.
    void SetUp() override {
        auto s = store::Store::open(dir.path() / "store");
        ASSERT_TRUE(s) << s.error().full();
        **state.store.lock() = std::move(*s);
    }
    app::Reply call(const std::string& name, json args = json::object()) { return dispatcher.call(name, std::move(args)); }
    // Parses the reply. A refused call marks the test failed but does not stop it, and gives null,
    // the same value as a command that answers null; the recorded failure is what tells the two
    // apart.
    json ok(const std::string& name, json args = json::object()) {
        auto r = call(name, std::move(args));
        EXPECT_TRUE(r) << name << ": " << r.error();
        return r ? json::parse(*r) : json();
    }
    // Gives the error text, or an empty string when the command succeeded; that also fails the
    // test and prints the unexpected answer.
    std::string err(const std::string& name, json args = json::object()) {
        auto r = call(name, std::move(args));
        EXPECT_FALSE(r) << name << " answered " << (r ? *r : "");
        return r ? "" : r.error();
    }
    std::filesystem::path assets() { return dir.path() / "store" / "assets"; }
    std::size_t asset_count() {
        // Counts by walking from the folder's first entry to the default iterator, which stands
        // for the end. The walk throws if the folder does not exist.
        return std::distance(std::filesystem::directory_iterator(assets()), std::filesystem::directory_iterator());
    }
    // The bytes of a sine tone as WAV, made by the ffmpeg program.
    std::vector<std::uint8_t> tone_bytes(double seconds = 1) {
        // The path is the same on each call, and -y lets ffmpeg replace an earlier tone instead of
        // asking.
        const auto wav = dir.path() / "tone.wav";
        const std::string cmd = "ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=" +
                                std::to_string(seconds) + " " + wav.string();
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const auto bytes = fakes::read_file(wav);
        return {bytes.begin(), bytes.end()};
    }

    fakes::TempDir dir;
    app::AppState state;
    apptest::FakeHost host{dir.path()};
    app::Dispatcher dispatcher{state, host};
};

TEST(CommandTable, HoldsTheThirtyThreeCommands) {
    const std::vector<std::string> expected = {
        "new_project", "list_projects", "load_project", "save_project", "duplicate_project", "delete_project",
        "import_legacy", "parse_lyrics", "import_audio_bytes", "read_asset_bytes", "asset_exists", "waveform",
        "waveform_range", "list_templates", "list_backgrounds", "list_time_visuals", "backdrop_schema", "font_options",
        "import_backdrop_bytes", "import_backdrop_image_bytes", "export_video_cmd", "align", "align_service_health",
        "check_for_update", "render_thumbnail", "thumbnail_preview", "export_thumbnail_cmd", "preview_attach",
        "preview_resize", "preview_reposition", "preview_render", "preview_set_visible", "preview_detach"};
    // The vector comparison pins the order as well as the names, so moving a table entry fails it
    // too. The set then proves that no name is listed twice, which the comparison alone would not
    // show if the expected list repeated one.
    std::vector<std::string> names;
    for (const auto& c : app::command_table()) names.emplace_back(c.name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(app::find_command("Load_Project"), nullptr);
    EXPECT_EQ(app::find_command("load_project "), nullptr) << "whole names only";
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 33u);
}

TEST(CommandTable, LongCommandsRunOffTheMainThread) {
    // Each can take seconds to minutes (a whole-file decode, the service's
    // start-up wait, the network, a render): on the main thread the window
    // would freeze meanwhile.
    for (const char* name : {"waveform", "waveform_range", "align", "align_service_health", "check_for_update",
                             "import_backdrop_bytes", "import_backdrop_image_bytes", "render_thumbnail",
                             "thumbnail_preview", "export_thumbnail_cmd"}) {
        const auto* cmd = app::find_command(name);
        // ASSERT rather than EXPECT, because the pointer is read right after.
        ASSERT_NE(cmd, nullptr) << name;
        EXPECT_EQ(cmd->runs, app::Runs::Task) << name;
    }
}

TEST_F(Commands, UnknownCommandIsNotFound) {
    EXPECT_EQ(err("open_sesame"), "Command open_sesame not found");
}

TEST_F(Commands, ArgumentRejections) {
    struct Case {
        std::string cmd;
        json args;
        std::string error;
    };
    // The rows pin range edges as well as types: 4294967296 is 2^32, one above the largest u32,
    // and 256 is one above the largest u8. AQI lacks its padding character, while AQID is whole,
    // so the last row fails only for its second key. The integer 0 passes for startSec, but the
    // string "0" does not.
    const std::vector<Case> cases = {
        {"load_project", {{"id", 5}},
         "invalid args `id` for command `load_project`: invalid type: integer `5`, expected a string"},
        {"load_project", json::object(),
         "invalid args `id` for command `load_project`: command load_project missing required key id"},
        {"waveform_range", {{"assetId", "a.mp3"}, {"startSec", 0}, {"endSec", 1}, {"buckets", 120.5}},
         "invalid args `buckets` for command `waveform_range`: invalid type: floating point `120.5`, expected usize"},
        {"waveform_range", {{"assetId", "a.mp3"}, {"startSec", "0"}, {"endSec", 1}, {"buckets", 1}},
         "invalid args `startSec` for command `waveform_range`: invalid type: string \"0\", expected f64"},
        {"preview_set_visible", {{"visible", 1}},
         "invalid args `visible` for command `preview_set_visible`: invalid type: integer `1`, expected a boolean"},
        {"render_thumbnail", {{"kind", "template"}, {"id", "x"}, {"width", 4294967296ull}},
         "invalid args `width` for command `render_thumbnail`: invalid value: integer `4294967296`, expected u32"},
        {"render_thumbnail", {{"kind", "template"}, {"id", "x"}, {"width", -1}},
         "invalid args `width` for command `render_thumbnail`: invalid value: integer `-1`, expected u32"},
        {"import_audio_bytes", {{"name", "a.mp3"}, {"bytes", {1, 256}}},
         "invalid args `bytes` for command `import_audio_bytes`: invalid value: integer `256`, expected u8"},
        {"import_audio_bytes", {{"name", "a.mp3"}, {"bytes", {{"base64", "AQI"}}}},
         "invalid args `bytes` for command `import_audio_bytes`: invalid base64 text"},
        {"import_audio_bytes", {{"name", "a.mp3"}, {"bytes", {{"base64", "AQID"}, {"more", 1}}}},
         "invalid args `bytes` for command `import_audio_bytes`: invalid type: map, expected a sequence or "
         "{\"base64\": text}"},
    };
    for (const auto& c : cases) EXPECT_EQ(err(c.cmd, c.args), c.error) << c.cmd << " " << c.args.dump();
    // The first unreadable argument ends the call: `id` is never looked at.
    EXPECT_EQ(err("render_thumbnail", {{"kind", 1}}),
              "invalid args `kind` for command `render_thumbnail`: invalid type: integer `1`, expected a string");
}

TEST_F(Commands, StoreSlotEmptyOrPoisoned) {
    // A separate state whose slot was never filled, so the fixture's own store stays in place for
    // the second half.
    app::AppState empty;
    app::Dispatcher d(empty, host);
    EXPECT_EQ(d.call("list_projects", json::object()).error(), "project store not initialized");

    try {
        // The throw unwinds through the guard while it holds the slot, which marks the slot as
        // poisoned, so both calls below are refused. The exception is caught here only so that the
        // test can go on.
        auto lock = state.store.lock();
        throw std::runtime_error("holder fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(err("list_projects"), "poisoned lock: another task failed inside");
    EXPECT_EQ(err("load_project", {{"id", "x"}}), "poisoned lock: another task failed inside");
    // Commands that touch no store still work.
    EXPECT_TRUE(call("font_options"));
}

TEST_F(Commands, ProjectLifecycle) {
    json p = ok("new_project");
    EXPECT_EQ(p["title"], "Untitled");
    EXPECT_GT(p["createdAt"].get<std::int64_t>(), 0);
    EXPECT_EQ(p["createdAt"], p["updatedAt"]);

    p["title"] = "First";
    EXPECT_EQ(ok("save_project", {{"project", p}}), json());
    json list = ok("list_projects");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["id"], p["id"]);
    EXPECT_EQ(list[0]["title"], "First");
    EXPECT_EQ(ok("load_project", {{"id", p["id"]}})["title"], "First");

    // A title of spaces counts as none, so the copy takes the original's title. Null does the same
    // below, and a title with spaces around it is trimmed.
    json spaces = ok("duplicate_project", {{"project", p}, {"title", "   "}});
    EXPECT_EQ(spaces["title"], "First");
    EXPECT_NE(spaces["id"], p["id"]);
    // The reply carries zero for both times while the stored copy has a real creation time, so the
    // times must be read by loading the copy, not from this reply.
    EXPECT_EQ(spaces["createdAt"], 0);
    EXPECT_EQ(spaces["updatedAt"], 0);
    json stored = ok("load_project", {{"id", spaces["id"]}});
    EXPECT_GT(stored["createdAt"].get<std::int64_t>(), 0);

    json named = ok("duplicate_project", {{"project", p}, {"title", "  Copy  "}});
    EXPECT_EQ(named["title"], "Copy");
    json null_title = ok("duplicate_project", {{"project", p}, {"title", nullptr}});
    EXPECT_EQ(null_title["title"], "First");
    EXPECT_EQ(ok("list_projects").size(), 4u);

    EXPECT_EQ(ok("delete_project", {{"id", p["id"]}}), json());
    // A project that is gone loads as null rather than as an error, and deleting an id that is not
    // there succeeds without effect: one original and three copies made 4, and only the first
    // deletion brings that down to 3.
    EXPECT_EQ(ok("load_project", {{"id", p["id"]}}), json());
    EXPECT_EQ(ok("delete_project", {{"id", "no-such-id"}}), json());
    EXPECT_EQ(ok("list_projects").size(), 3u);
}

// A project from the page is kept only when it reads back from the library:
// one nested too deep was saved, and then never opened again (and far deeper,
// writing it overflowed the stack).
TEST_F(Commands, SaveRefusesAProjectTheLibraryCouldNotReadBack) {
    json p = ok("new_project");
    p["title"] = "Kept";
    ASSERT_EQ(ok("save_project", {{"project", p}}), json());
    // 127 arrays lie inside the project object, which adds a level of its own. At 200000 the
    // refusal must come without walking the value by recursion, or the test would crash instead of
    // failing.
    for (int depth : {127, 200000}) {
        for (const char* cmd : {"save_project", "duplicate_project"}) {
            // Built in place and moved: copying a value this deep would itself overflow the stack.
            json args = {{"project", p}};
            args["project"]["title"] = "Too deep";
            // json::parse keeps track of nesting on the heap rather than by recursion, so it can
            // build even the 200000 levels.
            args["project"]["templateConfig"] = json::parse(std::string(depth, '[') + std::string(depth, ']'));
            auto r = dispatcher.call(cmd, std::move(args));
            ASSERT_FALSE(r) << cmd << " " << depth;
            EXPECT_EQ(r.error(), std::string("invalid args `project` for command `") + cmd +
                                     "`: recursion limit exceeded");
        }
    }
    // The refusals leave the library as it was: the saved title is intact, and no duplicate was
    // added.
    EXPECT_EQ(ok("load_project", {{"id", p["id"]}})["title"], "Kept");
    EXPECT_EQ(ok("list_projects").size(), 1u);
}

TEST_F(Commands, ImportAudioNamesTheAssetByTheExtension) {
    struct Case {
        std::string name;
        std::string suffix;
    };
    // The suffix runs from the last dot of the name, with its case kept: Song.MP3 gives .MP3, and
    // a name that ends in a dot gives the lone dot. A name without a dot gets .mp3, and the folder
    // part of a name must not reach the id.
    const std::vector<Case> cases = {
        {"Song.MP3", ".MP3"}, {"song", ".mp3"}, {".mp3", ".mp3"}, {"take.", "."}, {"dir.v2/voice.wav", ".wav"}};
    const auto tone = tone_bytes();
    for (const auto& c : cases) {
        // The same WAV bytes go in under each name, so the length of 1 second must come from the
        // content, whatever the suffix says.
        json meta = ok("import_audio_bytes", {{"name", c.name}, {"bytes", tone}});
        const auto id = meta["assetId"].get<std::string>();
        EXPECT_TRUE(id.ends_with(c.suffix) && id.find('/') == std::string::npos) << c.name << " -> " << id;
        EXPECT_EQ(meta["name"], c.name);
        EXPECT_NEAR(meta["durationSec"].get<double>(), 1.0, 0.05);
        EXPECT_EQ(ok("read_asset_bytes", {{"assetId", id}}), json({{"base64", thumbnail::base64(tone)}}));
    }
}

// A file with no sound in it is refused as a song, and the copy made of it
// is gone with the refusal: nothing of it stays in the library.
TEST_F(Commands, ARefusedSongLeavesNoCopy) {
    const std::string text = "[Verse]\nnot a song\n";
    for (const json& bytes : {json(std::vector<std::uint8_t>(text.begin(), text.end())), json({{"base64", ""}})}) {
        EXPECT_EQ(err("import_audio_bytes", {{"name", "lyrics.mp3"}, {"bytes", bytes}}),
                  "no sound could be read from lyrics.mp3: it is damaged or not an audio file");
        // Counted after each refusal, so the failure shows which input left a copy.
        EXPECT_EQ(asset_count(), 0u);
    }
}

// A file's bytes cross the bridge as Base64 both ways: as arrays of numbers a
// 100 MB song was 400 MB of JSON and held the window for a minute.
TEST_F(Commands, FileBytesCrossAsBase64) {
    const auto bytes = tone_bytes(3.5);
    // ffmpeg writes this tone as 16-bit mono at 44100 Hz by default: 3.5 s × 44100 × 2 bytes =
    // 308700 bytes plus the header, just enough to pass the bound.
    ASSERT_GT(bytes.size(), 300000u);
    const json as_array = bytes;
    const json as_base64 = {{"base64", thumbnail::base64(bytes)}};
    // Both forms must store the same file, and the answer is Base64 even for bytes that were sent
    // as an array.
    for (const json& sent : {as_array, as_base64}) {
        json meta = ok("import_audio_bytes", {{"name", "take.wav"}, {"bytes", sent}});
        EXPECT_EQ(ok("read_asset_bytes", {{"assetId", meta["assetId"]}}), as_base64);
    }
}

// A song loaded earlier may have left the library since: the page asks before relying on it.
TEST_F(Commands, AssetExistsFollowsTheFile) {
    json meta = ok("import_audio_bytes", {{"name", "take.wav"}, {"bytes", tone_bytes()}});
    const std::string id = meta["assetId"];
    EXPECT_EQ(ok("asset_exists", {{"assetId", id}}), true);
    // Removing the file without telling the store turns the answer to false, not into an error.
    // The store therefore has to look at the disk on each call; a remembered answer would still be
    // true.
    ASSERT_TRUE(std::filesystem::remove(assets() / id));
    EXPECT_EQ(ok("asset_exists", {{"assetId", id}}), false);
}

// The host's message [JSON text, Base64 text…]: the texts take the places named in the arguments.
TEST_F(Commands, Base64PartsTakeTheirPlacesInTheArguments) {
    const std::string tone = thumbnail::base64(tone_bytes());
    std::vector<std::string> parts = {"AQID", tone};
    // Part numbers count from 1: with two texts, 2 names the tone, 1 names AQID, and 0 and 3 name
    // nothing. The project object holds a title beside base64Part, so it counts as ordinary data
    // and must not be replaced.
    json args = {{"name", "a.wav"},
                 {"bytes", {{"base64Part", 2}}},
                 {"other", {{"base64Part", 1}}},
                 {"outside", {{"base64Part", 3}}},
                 {"zero", {{"base64Part", 0}}},
                 {"project", {{"base64Part", 1}, {"title", "x"}}}};
    app::attach_base64_parts(args, parts);
    EXPECT_EQ(args["bytes"], json({{"base64", tone}}));
    EXPECT_EQ(args["other"], json({{"base64", "AQID"}}));
    // Places that name no text, and objects with more keys, stay as they were.
    EXPECT_EQ(args["outside"], json({{"base64Part", 3}}));
    EXPECT_EQ(args["zero"], json({{"base64Part", 0}}));
    EXPECT_EQ(args["project"].size(), 2u);
    // The arguments go on as they are after the exchange: the command reads the name and the
    // bytes, and the keys it does not know do no harm.
    json meta = ok("import_audio_bytes", args);
    EXPECT_EQ(ok("read_asset_bytes", {{"assetId", meta["assetId"]}}), json({{"base64", tone}}));
}

TEST_F(Commands, AssetIdsNeverLeaveTheAssetsFolder) {
    // The file really exists one level above the assets folder, so "../secret.txt" would be found
    // if it were followed; a refusal cannot be put down to a missing file.
    fakes::write_file(dir.path() / "store" / "secret.txt", "x");
    for (const char* id : {"../secret.txt", "/etc/passwd", "a/../../secret.txt", "", ".."}) {
        EXPECT_FALSE(call("read_asset_bytes", {{"assetId", id}})) << id;
        // This has to be an error and not the answer false, which is kept for a plain file name
        // with nothing behind it.
        EXPECT_FALSE(call("asset_exists", {{"assetId", id}})) << id;
        EXPECT_FALSE(call("waveform", {{"assetId", id}, {"buckets", 4}})) << id;
        EXPECT_FALSE(call("waveform_range", {{"assetId", id}, {"startSec", 0}, {"endSec", 1}, {"buckets", 4}})) << id;
    }
    EXPECT_FALSE(call("read_asset_bytes", {{"assetId", "missing.mp3"}}));
    // A project's own ids go through the same check.
    json p = ok("new_project");
    // Here the id comes from the project rather than from an argument. The file exists, yet align
    // must report it as missing on disk, just as it would for a song that is gone.
    p["audio"] = {{"name", "a"}, {"assetId", "../secret.txt"}, {"durationSec", 1.0}};
    p["lines"] = json::array({{{"id", "l1"}, {"text", "Hi"}, {"kind", "verse"}}});
    EXPECT_EQ(err("align", {{"project", p}}), "audio asset is missing on disk");
}

// The page shows one message of a refused bundle: it must say what is wrong.
TEST_F(Commands, ARefusedLegacyBundleSaysWhy) {
    json project = ok("new_project");
    project["audio"] = {{"name", "a"}, {"assetId", "../x"}, {"durationSec", 1.0}};
    const json bundle{{"version", "kd-bundle-1"}, {"project", project}};
    // The message goes from the outside in: the step that failed, then the project's field, then
    // the reason with the id in quotes.
    EXPECT_EQ(err("import_legacy", {{"text", bundle.dump()}}),
              "decoding bundled project: audio: asset id \"../x\" is not a plain file name");
}

TEST_F(Commands, ALegacyFileThatIsNotJsonSaysSoInWords) {
    // No JSON value begins with the letter j, so reading stops at the very first character.
    EXPECT_EQ(err("import_legacy", {{"text", "jingle"}}),
              "not a legacy project bundle: the file is not JSON (reading stopped at line 1, column 1)");
}

TEST_F(Commands, BackdropImageImportKeepsTheWrittenFile) {
    // Whether the probe reads these bytes or not, the written file stays.
    auto r = call("import_backdrop_image_bytes", {{"name", "still"}, {"bytes", {1, 2, 3}}});
    // The outcome for these three bytes rests on the probe, so the reply is checked only if there
    // is one; either way the test goes on to look at the files.
    if (r) {
        const auto meta = json::parse(*r);
        EXPECT_EQ(meta["kind"], "image");
        EXPECT_EQ(meta["durationSec"], 0);
        EXPECT_EQ(meta["name"], "still");
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(assets())) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    // The name "still" has no extension, so the file takes .png. Unlike a refused song, whose copy
    // is removed, this file is kept.
    EXPECT_EQ(files[0].extension(), ".png");
}

// Replace… and Remove leave the old backdrop unused: the save deletes its
// file, unless another project still uses it or the save itself fails.
TEST_F(Commands, ASavedBackdropChangeDeletesTheFileNoProjectUses) {
    // No project names c.mp4 during the first two saves, and it must still be on disk later: a
    // save deletes the file its own project let go and does not sweep the folder for unused ones.
    // One byte is enough, since a save does not decode media.
    for (const char* id : {"a.png", "b.png", "c.mp4", "song.wav"}) fakes::write_file(assets() / id, "x");
    const auto backdrop = [](const char* id) {
        return json{{"name", id}, {"assetId", id}, {"durationSec", 0}, {"width", 4}, {"height", 4}, {"kind", "image"}};
    };
    const auto on_disk = [&](const char* id) { return std::filesystem::exists(assets() / id); };
    json p = ok("new_project");
    p["backgroundVideo"] = backdrop("a.png");
    p["audio"] = {{"name", "song"}, {"assetId", "song.wav"}, {"durationSec", 1.0}};
    ASSERT_EQ(ok("save_project", {{"project", p}}), json());

    // Replaced: the old file goes, the new one and the song stay.
    p["backgroundVideo"] = backdrop("b.png");
    ASSERT_EQ(ok("save_project", {{"project", p}}), json());
    EXPECT_FALSE(on_disk("a.png"));
    EXPECT_TRUE(on_disk("b.png"));
    EXPECT_TRUE(on_disk("song.wav"));

    // A copy shares the file: replacing it in the original keeps it.
    json copy = ok("duplicate_project", {{"project", p}, {"title", "Copy"}});
    p["backgroundVideo"] = backdrop("c.mp4");
    ASSERT_EQ(ok("save_project", {{"project", p}}), json());
    EXPECT_TRUE(on_disk("b.png"));

    // Another program changed the project meanwhile: the refused save deletes nothing.
    {
        // A second Store on the same folder plays the other program. It saves the project just as
        // it loaded it, and even that counts as a change.
        auto other = store::Store::open(dir.path() / "store");
        ASSERT_TRUE(other);
        auto stored = other->load_project(p["id"].get<std::string>());
        ASSERT_TRUE(stored && *stored);
        ASSERT_TRUE(other->save_project(**stored));
    }
    // Built from p, which the first dispatcher last saved before the other program did. If the
    // deletion came before the conflict check, c.mp4 would be lost while the stored project still
    // names it.
    json refused = p;
    refused["backgroundVideo"] = nullptr;
    EXPECT_NE(err("save_project", {{"project", refused}}).find("was changed by another program"), std::string::npos);
    EXPECT_TRUE(on_disk("c.mp4"));

    // Removed in the copy, which alone used it: it goes.
    copy["backgroundVideo"] = nullptr;
    // The conflict concerns the original alone, so the copy saves without complaint. c.mp4 stays
    // because the stored original names it, and the song because both projects do.
    ASSERT_EQ(ok("save_project", {{"project", copy}}), json());
    EXPECT_FALSE(on_disk("b.png"));
    EXPECT_TRUE(on_disk("c.mp4"));
    EXPECT_TRUE(on_disk("song.wav"));
}

// Replacing the song (or the background sound) in the editor leaves the old
// file unused: the save deletes it, unless a copy of the project still uses it.
TEST_F(Commands, ASavedSongChangeDeletesTheFileNoProjectUses) {
    for (const char* id : {"one.wav", "two.mp3", "three.m4a", "rain.wav"}) fakes::write_file(assets() / id, "x");
    const auto song = [](const char* id) { return json{{"name", id}, {"assetId", id}, {"durationSec", 1.0}}; };
    const auto on_disk = [&](const char* id) { return std::filesystem::exists(assets() / id); };
    json p = ok("new_project");
    p["audio"] = song("one.wav");
    p["backgroundSound"] = song("rain.wav");
    ASSERT_EQ(ok("save_project", {{"project", p}}), json());

    p["audio"] = song("two.mp3");
    ASSERT_EQ(ok("save_project", {{"project", p}}), json());
    // Only the song changed, so rain.wav, still named as the background sound, is left alone.
    EXPECT_FALSE(on_disk("one.wav"));
    EXPECT_TRUE(on_disk("two.mp3"));
    EXPECT_TRUE(on_disk("rain.wav"));

    // A copy shares the song: replacing it in the original keeps it.
    ok("duplicate_project", {{"project", p}, {"title", "Copy"}});
    p["audio"] = song("three.m4a");
    // One save now lets go of two files in different roles. The copy made just before names both
    // two.mp3 and rain.wav, so neither may be deleted.
    p["backgroundSound"] = nullptr;
    ASSERT_EQ(ok("save_project", {{"project", p}}), json());
    EXPECT_TRUE(on_disk("two.mp3"));
    EXPECT_TRUE(on_disk("three.m4a"));
    EXPECT_TRUE(on_disk("rain.wav"));  // the copy has it as its background sound
}

// Given the project's lines, a re-import keeps the times of the unchanged
// lines and answers how many timed lines kept and lost their time.
TEST_F(Commands, ParseLyricsKeepsTheTimesOfUnchangedLines) {
    const json before = {
        {{"id", "a"}, {"text", "one"}, {"kind", "verse"}, {"startSec", 1.0}, {"endSec", 2.0}},
        {{"id", "b"}, {"text", "twoo"}, {"kind", "verse"}, {"startSec", 2.0}, {"endSec", nullptr}},
        {{"id", "c"}, {"text", "three"}, {"kind", "verse"}, {"startSec", 3.0}, {"endSec", nullptr}},
        {{"id", "d"}, {"text", "four"}, {"kind", "verse"}, {"startSec", nullptr}, {"endSec", nullptr}},
    };
    json parsed = ok("parse_lyrics", {{"text", "one\ntwo\nthree\nfour\n"}, {"lines", before}});
    // "one" and "three" match by text and keep their times: 2 kept. The old "twoo" finds no match,
    // so its time is lost: 1 dropped. "four" matches too, but it had no time, so it counts in
    // neither.
    EXPECT_EQ(parsed["kept"], 2);
    EXPECT_EQ(parsed["dropped"], 1);
    const json& lines = parsed["lines"];
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["id"], "a");
    EXPECT_EQ(lines[0]["startSec"], 1.0);
    EXPECT_EQ(lines[0]["endSec"], 2.0);
    EXPECT_TRUE(lines[1]["startSec"].is_null());
    // A changed line is a new line and gets another id, while unchanged lines keep theirs, timed
    // or not.
    EXPECT_NE(lines[1]["id"], "b");
    EXPECT_EQ(lines[2]["startSec"], 3.0);
    EXPECT_EQ(lines[3]["id"], "d");
    // rfind with start position 0 can match only at the front, so this checks the prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(err("parse_lyrics", {{"text", "x"}, {"lines", {{{"text", 1}}}}}).rfind(
                  "invalid args `lines` for command `parse_lyrics`: ", 0),
              0u);
}

// Whichever chooser a file came through (Replace offers both kinds), the
// backdrop is what the file holds: a clip keeps its length, a picture has none.
TEST_F(Commands, BackdropKindIsWhatTheFileHolds) {
    const auto clip = backdrop_test::make_counter_clip(dir.path() / "clip.mp4", 10, 2);
    const auto png = backdrop_test::make_still(dir.path() / "photo.png", 64, 48);
    const auto jpg = backdrop_test::make_still(dir.path() / "photo.jpg", 64, 48);
    struct Case {
        const char* command;
        std::filesystem::path file;
        const char* kind;
    };
    // The clip and the JPEG go through both commands and must come out the same each time, so the
    // command's name cannot be what decides the kind.
    const Case cases[] = {
        {"import_backdrop_image_bytes", clip, "video"}, {"import_backdrop_bytes", clip, "video"},
        {"import_backdrop_bytes", png, "image"},        {"import_backdrop_bytes", jpg, "image"},
        {"import_backdrop_image_bytes", jpg, "image"},
    };
    for (const auto& c : cases) {
        const std::string bytes = fakes::read_file(c.file);
        const json meta = ok(c.command, {{"name", c.file.filename().string()},
                                         {"bytes", std::vector<std::uint8_t>(bytes.begin(), bytes.end())}});
        const std::string what = std::string(c.command) + " " + c.file.filename().string();
        EXPECT_EQ(meta["kind"], std::string(c.kind)) << what;
        EXPECT_EQ(meta["width"], 64) << what;
        // The length of a clip is measured, so it gets a tolerance of 0.2 s; that of a picture is
        // exactly 0.
        if (std::string(c.kind) == "video") EXPECT_NEAR(meta["durationSec"].get<double>(), 2.0, 0.2) << what;
        else EXPECT_EQ(meta["durationSec"], 0) << what;
    }
}

TEST_F(Commands, LyricsAndCatalogues) {
    json parsed = ok("parse_lyrics", {{"text", "[Chorus]\nla la\n"}});
    // The bracketed heading becomes a line of its own, so one heading and one sung line give 2.
    // With no earlier lines passed in, there is nothing to keep or drop and both counts are 0.
    ASSERT_EQ(parsed["lines"].size(), 2u);
    EXPECT_EQ(parsed["lines"][0]["kind"], "section");
    EXPECT_EQ(parsed["lines"][1]["text"], "la la");
    EXPECT_EQ(parsed["kept"], 0);
    EXPECT_EQ(parsed["dropped"], 0);

    // Compared as raw text and not as parsed JSON, since parsing would lose the order of the keys:
    // value comes before label in each entry.
    EXPECT_EQ(*call("font_options"),
              R"([{"value":"anton","label":"Anton"},{"value":"bebas","label":"Bebas Neue"},)"
              R"({"value":"oswald","label":"Oswald"},{"value":"archivo","label":"Archivo Black"},)"
              R"({"value":"teko","label":"Teko"},{"value":"montserrat","label":"Montserrat"},)"
              R"({"value":"poppins","label":"Poppins"},{"value":"pacifico","label":"Pacifico"}])");
    json schema = ok("backdrop_schema");
    EXPECT_EQ(schema["meta"]["id"], "background-video");
    EXPECT_EQ(schema["meta"]["name"], "Video backdrop");
    EXPECT_EQ(schema["schema"]["fields"].size(), 6u);
    EXPECT_TRUE(schema["defaultConfig"].contains("scrim"));
    EXPECT_FALSE(ok("list_templates").empty());
    EXPECT_FALSE(ok("list_backgrounds").empty());
    EXPECT_FALSE(ok("list_time_visuals").empty());
}

TEST_F(Commands, WaveformRangeDecodesOnceAndCutsTheRange) {
    const auto wav = dir.path() / "tone.wav";
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=1 " + wav.string()).c_str()), 0);
    const auto bytes = fakes::read_file(wav);
    json meta = ok("import_audio_bytes", {{"name", "tone.wav"}, {"bytes", std::vector<std::uint8_t>(bytes.begin(), bytes.end())}});
    const auto id = meta["assetId"];
    EXPECT_NEAR(meta["durationSec"].get<double>(), 1.0, 0.05);

    // Zero buckets are treated as one, so the answer holds a single value for the whole second.
    // ffmpeg's sine has an amplitude of 1/8, so 0.05 is low enough to pass and still tells sound
    // from silence.
    json one = ok("waveform_range", {{"assetId", id}, {"startSec", 0}, {"endSec", 1}, {"buckets", 0}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_GT(one[0].get<double>(), 0.05);
    // A range that ends before it starts is not an error: it gives one zero for each bucket asked
    // for.
    EXPECT_EQ(ok("waveform_range", {{"assetId", id}, {"startSec", 0.8}, {"endSec", 0.2}, {"buckets", 3}}),
              json({0, 0, 0}));
    // The second call reads the cache: the file may even be gone.
    std::filesystem::remove(assets() / id.get<std::string>());
    // The sound lasts 1 s, so the range 0.5 to 9 is cut to 0.5 to 1, and its two buckets cover
    // 0.25 s each. Uncut, they would cover 4.25 s each, and the second, from 4.75 s on, would hold
    // only silence.
    json beyond = ok("waveform_range", {{"assetId", id}, {"startSec", 0.5}, {"endSec", 9}, {"buckets", 2}});
    ASSERT_EQ(beyond.size(), 2u);
    EXPECT_GT(beyond[1].get<double>(), 0.05) << "the range is cut at the last sample";
    EXPECT_FALSE(call("waveform", {{"assetId", id}, {"buckets", 4}})) << "waveform always decodes the file";
}

TEST_F(Commands, EachExportEndsWithOneTerminalEventBeforeTheDispatcherGoes) {
    // A real audio file just outside the assets folder: an id that reaches it
    // must count as missing, so the export carries no audio.
    const auto outside = dir.path() / "store" / "outside.wav";
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=1 " + outside.string()).c_str()), 0);
    json p = ok("new_project");
    p["title"] = "Tiny";
    p["width"] = 64;
    p["height"] = 36;
    p["fps"] = 10;
    p["audio"] = {{"name", "a"}, {"assetId", "../outside.wav"}, {"durationSec", 1.0}};
    p["lines"] = json::array({{{"id", "l1"}, {"text", "Hi"}, {"kind", "verse"}, {"startSec", 0}}});
    const auto good = dir.path() / "tiny.mp4";
    const auto bad = dir.path() / "no-such-folder" / "tiny.mp4";
    {
        // A second dispatcher on the fixture's state and host: the end of its scope is the wait
        // for the workers, and the host outlives it, so the events can be read afterwards without
        // a race.
        app::Dispatcher d(state, host);
        auto started = d.call("export_video_cmd", {{"project", p}, {"outPath", "  " + good.string() + " "}});
        ASSERT_TRUE(started) << started.error();
        EXPECT_EQ(*started, json(good.string()).dump()) << "the trimmed path answers at once";
        // The missing folder does not stop the call: the path is accepted, and the failure arrives
        // later as a render_error event.
        EXPECT_TRUE(d.call("export_video_cmd", {{"project", p}, {"outPath", bad.string()}}));
        // An unknown line is refused in the answer itself, before a worker starts, so this call
        // adds no event to the counts below.
        EXPECT_EQ(d.call("export_video_cmd", {{"project", p}, {"endLineId", "zz"}}).error(),
                  "export range: lyric line zz not found");
    }  // gone only once both workers have ended
    int done = 0, failed = 0;
    // Two exports were started, so one render_done and one render_error are due. Progress events
    // may come in any number, and an event with a name other than these three fails the test.
    for (const auto& [name, payload] : host.events()) {
        if (name == "render_done") {
            ++done;
            const auto outcome = json::parse(payload);
            EXPECT_EQ(outcome["path"], good.string());
            EXPECT_EQ(outcome["muxedAudio"], false) << "the id outside the library is not followed";
            EXPECT_GT(outcome["frames"].get<int>(), 0);
        } else if (name == "render_error") {
            ++failed;
            EXPECT_FALSE(json::parse(payload).get<std::string>().empty());
        } else {
            EXPECT_EQ(name, "render_progress");
        }
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(std::filesystem::exists(good));
    EXPECT_FALSE(std::filesystem::exists(bad));
}

}  // namespace

namespace {

// The page picks the thumbnail's file; one inside the library would replace
// the project database or a project's media.
TEST_F(Commands, ThumbnailExportStaysOutOfTheLibrary) {
    json p = ok("new_project");
    p["width"] = 64;
    p["height"] = 36;
    const auto library = dir.path() / "store";
    const auto db = library / "projects.db";
    // Taken before the refused exports, so that a picture written over the database would show as
    // a change in size.
    const auto size_before = std::filesystem::file_size(db);
    for (const auto& out : {db, library / "assets" / "x.png"}) {
        EXPECT_EQ(err("export_thumbnail_cmd", {{"project", p}, {"frame", 0}, {"outPath", out.string()}}),
                  "output " + out.string() + " is inside the project library (" + library.string() +
                      "); choose a path outside it");
    }
    EXPECT_EQ(std::filesystem::file_size(db), size_before);
    EXPECT_FALSE(std::filesystem::exists(library / "assets" / "x.png"));
    // The store must still answer after the refusals. The list is empty because new_project hands
    // out a project without storing it.
    EXPECT_EQ(ok("list_projects"), json::array());

    // The folder around the library is not part of it, so a file beside store is accepted.
    const auto outside = dir.path() / "card.png";
    EXPECT_EQ(ok("export_thumbnail_cmd", {{"project", p}, {"frame", 0}, {"outPath", outside.string()}}),
              json(outside.string()));
    EXPECT_GT(std::filesystem::file_size(outside), 0u);
}

// The still is PNG: a name that says otherwise is refused as on the command
// line, and no file is written.
TEST_F(Commands, ThumbnailExportRefusesANameThatIsNotPng) {
    json p = ok("new_project");
    p["width"] = 64;
    p["height"] = 36;
    for (const char* name : {"card.jpg", "card.JPEG", "card.webp"}) {
        const auto out = dir.path() / name;
        // The message quotes the extension as it was typed, so .JPEG keeps its capitals there.
        const std::string ext = std::filesystem::path(name).extension().string();
        EXPECT_EQ(err("export_thumbnail_cmd", {{"project", p}, {"frame", 0}, {"outPath", out.string()}}),
                  "name the file .png, not " + ext + " (the picture is written as PNG): " + out.string());
        EXPECT_FALSE(std::filesystem::exists(out)) << name;
    }
    // Case does not matter for the accepted extension, and a name without one is taken as it
    // stands: the reply is the path that was given, with no .png added.
    for (const char* name : {"card.PNG", "card"}) {
        const auto out = dir.path() / name;
        EXPECT_EQ(ok("export_thumbnail_cmd", {{"project", p}, {"frame", 0}, {"outPath", out.string()}}),
                  json(out.string()));
    }
}

}  // namespace
