// The one table of a project's limits, walked at every door a project comes
// in by, with a value just inside and just outside each limit.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <set>

#include "../cli/cli_test_support.h"
#include "../fakes/test_support.h"
#include "app/args.h"
#include "app/commands.h"
#include "fake_host.h"
#include "model/limits.h"
#include "store/legacy_import.h"

namespace limits_doors {

using model::Limit;
using nlohmann::json;

// One value at the edge of a limit, as a change to a sound project. `refusal`
// is the one line it is refused with; empty when it is inside.
struct Edge {
    Limit limit;
    // Names the edge in the trace of a failed check.
    std::string what;
    // Applied to a fresh project by edge_project(), so edges do not add up.
    std::function<void(model::Project&)> set;
    std::string refusal;
};

// Each call makes a new id, but lines.assign() in the table copies one line, so the thousands of
// lines there share an id.
model::LyricLine line(std::string text, std::optional<double> start = {}, std::optional<double> end = {}) {
    return {model::uid(), std::move(text), model::LineKind::Verse, start, end};
}

// The unit may be several bytes long: 300 times "é" is 600 bytes, which shows that titles are
// counted in characters and not in bytes.
std::string repeat(std::string_view unit, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += unit;
    return out;
}

// A template configuration whose compact JSON is `bytes` long.
json config_of_size(std::size_t bytes) { return json{{"k", std::string(bytes - 8, 'x')}}; }

// Built once and then walked by two tests. A value on a bound counts as inside, and the refusal is
// compared word for word.
const std::vector<Edge>& edges() {
    using P = model::Project;
    // Where several values are wrong the refusal names the first: 0 x 0 is refused for its width
    // alone. The pixel limit is apart from the sides: 7680 x 4322 has both sides in range, but its
    // 33192960 pixels are past 33177600. Bad lines are placed first or second to show that the
    // message counts them from 1. Settings are sized by config_of_size(), where the 8 bytes of
    // {"k":""} are taken off the filling, so 65536 means the whole JSON text.
    static const std::vector<Edge> all = {
        {Limit::Fps, "fps 1", [](P& p) { p.fps = 1; }, ""},
        {Limit::Fps, "fps 240", [](P& p) { p.fps = 240; }, ""},
        {Limit::Fps, "fps 0", [](P& p) { p.fps = 0; }, "frame rate 0 out of range (1\u2013240)"},
        {Limit::Fps, "fps 241", [](P& p) { p.fps = 241; }, "frame rate 241 out of range (1\u2013240)"},
        {Limit::Fps, "fps 4e9", [](P& p) { p.fps = 4'000'000'000u; }, "frame rate 4000000000 out of range (1\u2013240)"},
        {Limit::Bpm, "bpm 20", [](P& p) { p.bpm = 20; }, ""},
        {Limit::Bpm, "bpm 300", [](P& p) { p.bpm = 300; }, ""},
        {Limit::Bpm, "bpm 19.99", [](P& p) { p.bpm = 19.99f; }, "bpm 19.99 out of range (20\u2013300)"},
        {Limit::Bpm, "bpm -1", [](P& p) { p.bpm = -1; }, "bpm -1 out of range (20\u2013300)"},
        {Limit::CanvasWidth, "width 7680", [](P& p) { p.width = 7680; }, ""},
        {Limit::CanvasWidth, "width 7681", [](P& p) { p.width = 7681; }, "canvas width 7681 out of range (1\u20137680)"},
        {Limit::CanvasWidth, "0 x 0", [](P& p) { p.width = p.height = 0; }, "canvas width 0 out of range (1\u20137680)"},
        {Limit::CanvasHeight, "1 x 1", [](P& p) { p.width = p.height = 1; }, ""},
        {Limit::CanvasHeight, "height 7680", [](P& p) { p.width = 1080, p.height = 7680; }, ""},
        {Limit::CanvasHeight, "height 0", [](P& p) { p.height = 0; }, "canvas height 0 out of range (1\u20137680)"},
        {Limit::CanvasHeight, "height 100000", [](P& p) { p.height = 100000; },
         "canvas height 100000 out of range (1\u20137680)"},
        {Limit::CanvasPixels, "7680 x 4320", [](P& p) { p.width = 7680, p.height = 4320; }, ""},
        {Limit::CanvasPixels, "7680 x 4322", [](P& p) { p.width = 7680, p.height = 4322; },
         "canvas pixel count 33192960 out of range (1\u201333177600)"},
        {Limit::TitleChars, "title of 300", [](P& p) { p.title = repeat("\u00e9", 300); }, ""},
        {Limit::TitleChars, "empty title", [](P& p) { p.title.clear(); }, ""},
        {Limit::TitleChars, "title of 301", [](P& p) { p.title = repeat("\u00e9", 301); },
         "title length 301 characters out of range (0\u2013300 characters)"},
        {Limit::LineCount, "10000 lines", [](P& p) { p.lines.assign(model::kMaxLines, line("la")); }, ""},
        {Limit::LineCount, "10001 lines", [](P& p) { p.lines.assign(model::kMaxLines + 1, line("la")); },
         "too many lyric lines: a project holds at most 10000"},
        {Limit::LineBytes, "line of 4096", [](P& p) { p.lines = {line(std::string(4096, 'a'))}; }, ""},
        {Limit::LineBytes, "line of 4097", [](P& p) { p.lines = {line("la"), line(std::string(4097, 'a'))}; },
         "lyric line 2 is 4097 bytes long; a line holds at most 4096 bytes"},
        {Limit::LineTime, "times at the bounds", [](P& p) { p.lines = {line("la", -36000.0, 36000.0)}; }, ""},
        {Limit::LineTime, "start past 10 h", [](P& p) { p.lines = {line("la"), line("la", 36000.5)}; },
         "lyric line 2 start time 36000.5 s out of range (-36000\u201336000 s)"},
        {Limit::LineTime, "end 1e300", [](P& p) { p.lines = {line("la", 1.0, 1e300)}; },
         "lyric line 1 end time 1e+300 s out of range (-36000\u201336000 s)"},
        {Limit::MediaSeconds, "song of 10 h", [](P& p) { p.audio = model::AudioMeta{"a", "a.mp3", 36000}; }, ""},
        {Limit::MediaSeconds, "song past 10 h", [](P& p) { p.audio = model::AudioMeta{"a", "a.mp3", 36000.5}; },
         "song length 36000.5 s out of range (0\u201336000 s)"},
        {Limit::MediaSeconds, "backdrop of -1 s",
         [](P& p) { p.background_video = model::BackgroundVideoMeta{"v", "v.mp4", -1, 2, 2}; },
         "backdrop length -1 s out of range (0\u201336000 s)"},
        {Limit::MaxSecondsByKind, "chorus up for 10 h",
         [](P& p) { p.max_seconds_by_kind[model::LineKind::Chorus] = 36000; }, ""},
        {Limit::MaxSecondsByKind, "chorus up for -1 s",
         [](P& p) { p.max_seconds_by_kind[model::LineKind::Chorus] = -1; },
         "longest chorus line time -1 s out of range (0\u201336000 s)"},
        {Limit::SoundVolume, "volume 1", [](P& p) { p.background_sound_volume = 1; }, ""},
        {Limit::SoundVolume, "volume 1.5", [](P& p) { p.background_sound_volume = 1.5; },
         "background sound volume 1.5 out of range (0\u20131)"},
        {Limit::ConfigBytes, "settings of 64 KiB", [](P& p) { p.template_config = config_of_size(65536); }, ""},
        {Limit::ConfigBytes, "settings past 64 KiB", [](P& p) { p.background_config = config_of_size(65537); },
         "background settings size 65537 bytes out of range (0\u201365536 bytes)"},
    };
    return all;
}

// These two limits stand apart at two doors: a legacy bundle reports them as lyrics and not as the
// project, and a stored project that breaks them is refused, since cutting lines would lose words.
bool about_lines(Limit limit) { return limit == Limit::LineCount || limit == Limit::LineBytes; }

// A new id for each edge keeps the rows in the store apart. The title is set before the edge is
// applied, so that the title edges can replace it.
model::Project edge_project(const Edge& e) {
    auto p = model::Project::empty(model::uid());
    p.title = "Edges";
    e.set(p);
    return p;
}

// Every limit of the table is walked, inside and outside.
TEST(LimitsTable, EveryLimitHasAnEdgeInsideAndOutside) {
    // Goes by the app's own table, so a limit added there without edges here fails under its name.
    for (const auto& row : model::kLimits) {
        bool inside = false, outside = false;
        // The conditional picks which of the two flags to set: an empty refusal marks an inside
        // edge.
        for (const auto& e : edges())
            if (e.limit == row.limit) (e.refusal.empty() ? inside : outside) = true;
        EXPECT_TRUE(inside && outside) << row.name;
    }
}

// Gives each test a library in a folder of its own and a dispatcher working on it, so that the
// same project can be sent through the commands, through a store opened directly, and past both
// through SQLite.
class LimitsDoors : public ::testing::Test {
protected:
    // The dispatcher's commands find the store in the shared state, so it has to be there before
    // the first call.
    void SetUp() override {
        auto s = store::Store::open(library());
        ASSERT_TRUE(s) << s.error().full();
        **state.store.lock() = std::move(*s);
    }
    // SetUp, the tests and write_row() all open this one folder, so a row written by one is seen
    // by the others.
    std::filesystem::path library() { return dir.path() / "store"; }

    // The project's row rewritten behind the store's back, as an older
    // version might have left it.
    void write_row(const model::Project& p) {
        // Goes around save_project(), which would refuse the values that these tests need stored.
        // A failed ASSERT here leaves only this helper and not the test that called it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((library() / "projects.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // Replaces the row when the id is there already, as it is for an inside edge that was
        // saved a moment before.
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO projects (id, title, json, updated_at) VALUES (?1, ?2, ?3, 1)",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        const std::string text = p.serialize();
        sqlite3_bind_text(st, 1, p.id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, p.title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, text.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
        // The statement has to be finalized first: sqlite3_close() refuses to close a connection
        // that still has one.
        sqlite3_finalize(st);
        sqlite3_close(db);
    }

    // Declared first and so destroyed last: the folder outlives the state and the host that use
    // it. The dispatcher comes last because it is built from both.
    fakes::TempDir dir;
    app::AppState state;
    apptest::FakeHost host{dir.path()};
    app::Dispatcher dispatcher{state, host};
};

// One project goes through each door in turn. The refusal itself stays the same everywhere; only
// the words in front of it tell which door spoke.
TEST_F(LimitsDoors, EachValueIsRefusedWithOneLineOrTakenAtEveryDoor) {
    auto store = store::Store::open(library());
    ASSERT_TRUE(store);
    for (const auto& e : edges()) {
        SCOPED_TRACE(e.what);
        const auto p = edge_project(e);
        const bool inside = e.refusal.empty();
        // The check itself comes first, so a wrong limit shows here before the doors are tried.
        EXPECT_EQ(model::check_project(p).has_value(), inside);

        // The store's save: the command line's and the editor's saves all end here.
        const auto saved = store->save_project(p);
        // On an unexpected success there is no error to read, so the word "saved" takes its place
        // in the comparison and shows what happened.
        if (inside) EXPECT_TRUE(saved) << saved.error().full();
        else EXPECT_EQ(saved ? "saved" : saved.error().full(), "project \"" + p.id + "\" cannot be saved: " + e.refusal);

        // A project sent by the page.
        const auto sent = dispatcher.call("save_project", {{"project", json::parse(p.serialize())}});
        // The page's message names the argument and the command, as for other arguments that
        // cannot be read.
        if (inside) EXPECT_TRUE(sent) << sent.error();
        else EXPECT_EQ(sent ? "saved" : sent.error(), "invalid args `project` for command `save_project`: " + e.refusal);

        // A legacy bundle.
        const json bundle{{"version", "kd-bundle-1"}, {"project", json::parse(p.serialize())}};
        const auto imported = store::import_legacy(bundle.dump());
        // The words in front depend on which part of the bundle broke the limit, as about_lines()
        // tells.
        if (inside) EXPECT_TRUE(imported) << imported.error().full();
        else
            EXPECT_EQ(imported ? "imported" : imported.error().full(),
                      (about_lines(e.limit) ? "reading legacy lyrics: " : "reading legacy project: ") + e.refusal);

        // The stored library, as an older version may have written it: read
        // as sound values and said so, or (lines) refused whole.
        write_row(p);
        // Filled by load_project() with one line for each value it had to replace.
        std::vector<std::string> notes;
        const auto loaded = store->load_project(p.id, &notes);
        const std::string row = "stored project \"" + p.id + "\"";
        if (inside) {
            // Two things are asked: that the load worked, and that it found a project under this
            // id.
            ASSERT_TRUE(loaded && *loaded) << loaded.error().full();
            EXPECT_EQ((*loaded)->lines.size(), p.lines.size());
            // A sound value must be read without a word, or users would be warned about healthy
            // projects.
            EXPECT_EQ(notes, std::vector<std::string>{});
        } else if (about_lines(e.limit)) {
            // Nothing is replaced here: the load fails as a whole and gives the reason.
            EXPECT_EQ(loaded ? "loaded" : loaded.error().full(), row + " cannot be read: " + e.refusal);
        } else {
            ASSERT_TRUE(loaded && *loaded) << loaded.error().full();
            // What was put in place of the bad value has to pass the same check, or the project
            // could be opened but not saved again.
            EXPECT_TRUE(model::check_project(**loaded)) << "read as sound values";
            ASSERT_EQ(notes.size(), 1u);
            // Only the beginning is compared, for example "frame rate 241 out of range (1–240);
            // read as ", because the replacement differs from limit to limit. The next test spells
            // the replacements out.
            EXPECT_EQ(notes[0].rfind(row + ": " + e.refusal + "; read as ", 0), 0u) << notes[0];
        }
    }
}

// Many bad values at once, to show that each is mended without hiding the others. Frame rate,
// tempo, canvas, kind times and settings go back to defaults; volume and line times move to the
// nearest bound; the title is cut.
TEST_F(LimitsDoors, StoredValuesAreReadAsTheDefaultsOrTheNearestBound) {
    auto store = store::Store::open(library());
    ASSERT_TRUE(store);
    auto p = model::Project::empty(model::uid());
    p.fps = 4'000'000'000u;
    p.bpm = -1;
    // Both sides are wrong but give one note, since the canvas is replaced as a pair.
    p.width = 0;
    p.height = 0;
    // 400 characters in 800 bytes. Cut to 300 characters it keeps 600 bytes, with no é split.
    p.title = repeat("\u00e9", 400);
    p.background_sound_volume = 7;
    // The start is below the lower bound and the end above the upper one, so the two are clamped
    // in opposite directions and noted one by one.
    p.lines = {line("la", -50000.0, 1e300)};
    p.max_seconds_by_kind[model::LineKind::Adlib] = 1e9;
    p.background_video_config = config_of_size(70000);
    write_row(p);
    std::vector<std::string> notes;
    // The outer value() is for a load that failed and the inner one for a project that is absent;
    // either would throw and fail the test.
    const auto loaded = store->load_project(p.id, &notes).value().value();
    EXPECT_EQ(loaded.fps, 30u);
    EXPECT_EQ(loaded.bpm, 120.0f);
    EXPECT_EQ(loaded.width, 1920u);
    EXPECT_EQ(loaded.height, 1080u);
    EXPECT_EQ(loaded.title, repeat("\u00e9", 300)) << "cut at a character boundary";
    EXPECT_EQ(loaded.background_sound_volume, 1.0);
    EXPECT_EQ(loaded.lines[0].start_sec, -36000.0);
    EXPECT_EQ(loaded.lines[0].end_sec, 36000.0);
    // Not the bound of 36000 but the default for this kind of line.
    EXPECT_EQ(loaded.max_seconds_by_kind.at(model::LineKind::Adlib), 5.0f);
    // Null settings stand for the defaults, as the last note says.
    EXPECT_TRUE(loaded.background_video_config.is_null());
    const std::string row = "stored project \"" + p.id + "\": ";
    // Compared as a whole list, so the order of the notes counts as well as their words, and an
    // extra note would fail.
    EXPECT_EQ(notes, (std::vector<std::string>{
                         row + "frame rate 4000000000 out of range (1\u2013240); read as 30",
                         row + "bpm -1 out of range (20\u2013300); read as 120",
                         row + "canvas width 0 out of range (1\u20137680); read as 1920x1080",
                         row + "title length 400 characters out of range (0\u2013300 characters); read as its first "
                               "300 characters",
                         row + "background sound volume 7 out of range (0\u20131); read as 1",
                         row + "lyric line 1 start time -50000 s out of range (-36000\u201336000 s); read as -36000",
                         row + "lyric line 1 end time 1e+300 s out of range (-36000\u201336000 s); read as 36000",
                         row + "longest adlib line time 1000000000 s out of range (0\u201336000 s); read as 5",
                         row + "backdrop settings size 70000 bytes out of range (0\u201365536 bytes); read as the "
                               "defaults",
                     }));
    // Listed under the title as it is read.
    const auto listed = store->list_projects().value();
    // write_row() stored the title column with all 400 characters, so this shows that the list
    // shortens titles too and agrees with the opened project.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].title, loaded.title);
}

// A project an older version stored with values no step is built for is
// drawn all the same, at once: its thumbnail ran without end at fps 2^32 - 1.
TEST(LimitsStoredProjects, AreThumbnailedWithinADeadline) {
    // Runs the real program as a child process, so that a drawing that never ends can be given up
    // at a deadline instead of hanging the whole test run.
    cli_test::TempDir tmp;
    const auto lib = tmp / "lib";
    // The program is pointed at the folder above the store: it reads the same "store" folder that
    // is opened directly below.
    const std::vector<std::string> env{"BRUMEL_STORE_DIR=" + lib.string()};
    struct Case {
        std::string what;
        std::function<void(model::Project&)> set;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"fps 2^32 - 1", [](model::Project& p) { p.fps = 4294967295u; },
         "frame rate 4294967295 out of range (1\u2013240); read as 30"},
        {"bpm -1", [](model::Project& p) { p.bpm = -1; }, "bpm -1 out of range (20\u2013300); read as 120"},
        {"canvas 100000 x 100000", [](model::Project& p) { p.width = p.height = 100000; },
         "canvas width 100000 out of range (1\u20137680); read as 1920x1080"},
        {"canvas 0 x 0", [](model::Project& p) { p.width = p.height = 0; },
         "canvas width 0 out of range (1\u20137680); read as 1920x1080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto store = store::Store::open(lib / "store");
        ASSERT_TRUE(store);
        auto p = model::Project::empty(model::uid());
        // Saved while still sound, so that the row exists; the bad value is set only afterwards
        // and reaches the database by plain SQL.
        ASSERT_TRUE(store->save_project(p));
        c.set(p);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((lib / "store" / "projects.db").c_str(), &db), SQLITE_OK);
        // Changes the JSON alone. An UPDATE that matches no row also reports success, which is why
        // the save above must have worked.
        const std::string sql = "UPDATE projects SET json = '" + p.serialize() + "' WHERE id = '" + p.id + "'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        // Named by the project's id, so no case can pass on a picture left by another.
        const auto out = tmp / (p.id + ".png");
        const auto child = cli_test::start_binary({"cli", "thumbnail", "--project", p.id, "--out", out.string()}, env,
                                                  "", tmp.path());
        // Empty when the time runs out, which the next line reports as a drawing still going on.
        const auto done = cli_test::wait_binary_within(child, std::chrono::seconds(60));
        ASSERT_TRUE(done) << "still drawing after 60 s";
        EXPECT_EQ(done->code, 0) << done->err;
        // The whole of stderr is compared: one warning with the replacement in it, and nothing
        // else.
        EXPECT_EQ(done->err, "warning: stored project \"" + p.id + "\": " + c.warning + "\n");
        // A canvas of 100000 or 0 is read as 1920x1080, so its picture is 1920 wide, the same as
        // for the cases that leave the canvas alone.
        EXPECT_EQ(cli_test::read_png(out).width, 1920u);
    }
}

}  // namespace limits_doors
