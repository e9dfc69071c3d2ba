/*
 * Runs store::Store against real library folders in temporary directories and checks how projects
 * are opened, saved, loaded and listed. Where a test needs a state that a Store would not produce,
 * such as a damaged row, a lock held elsewhere or a deleted project, it reaches into the same
 * projects.db through a second, raw SQLite connection and then looks at what the Store reports.
 * Many cases turn on updated_at, which serves as the revision of a stored project: a load hands it
 * out, and a save from an older one is refused. Error texts are compared word for word, so
 * rewording a message in the store means changing it here too.
 */
#include "store/store.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "model/limits.h"
#include "temp_dir.h"

namespace {

using store::Store;
using store_test::TempDir;

// A raw second connection, as another program would open the same file.
struct RawDb {
    sqlite3* db = nullptr;
    // sqlite3_open creates a file that does not exist, so a test opens its Store first; otherwise
    // the raw connection would find no projects table.
    explicit RawDb(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    }
    ~RawDb() { sqlite3_close(db); }
    // Gives back SQLite's result code for the caller to compare with SQLITE_OK. It runs several
    // statements separated by semicolons in one call, which the test that swaps the table for a
    // view needs.
    int exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
    // Returns the first column of the first row, or an empty string when there is no row. SQL that
    // does not prepare leaves st null, and stepping a null statement only returns an error, so
    // that gives an empty string too. The column must not be NULL, as a std::string cannot be
    // assigned from a null pointer.
    std::string text(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        std::string out;
        // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied
        // into out first.
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }
};

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Each call takes a new id, so several projects in one test are separate rows. The timestamps
// start at 0; stamping them is left to the save.
model::Project project(std::string title) {
    auto p = model::Project::empty(model::uid());
    p.title = std::move(title);
    return p;
}

// GoogleTest builds a new fixture object for each test, so each one starts with a library folder
// of its own.
class StoreProjects : public ::testing::Test {
protected:
    TempDir dir;
    // Initialised from dir, so it has to stay declared after it. This is only a path: the folder
    // appears when a Store opens it or a test creates it.
    std::filesystem::path root = dir / "lib";
    Store open() {
        auto s = Store::open(root);
        // The ASSERT macros return without a value and so do not compile in a function that
        // returns a Store; ADD_FAILURE records the reason instead.
        if (!s) ADD_FAILURE() << s.error().full();
        return std::move(*s);
    }
};

TEST_F(StoreProjects, OpenCreatesTheLayoutAndIsIdempotent) {
    {
        // The inner scope closes this Store before the checks, so the second open below meets a
        // library left by an earlier run.
        Store s = open();
        EXPECT_EQ(s.assets_dir(), root / "assets");
        EXPECT_EQ(s.exports_dir(), root / "exports");
        ASSERT_TRUE(s.save_project(project("kept")));
    }
    EXPECT_TRUE(std::filesystem::is_directory(root / "assets"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "exports"));
    ASSERT_TRUE(std::filesystem::is_regular_file(root / "projects.db"));
    // Planted to show that opening an existing library leaves the files in its assets folder
    // alone.
    store_test::write_file(root / "assets" / "old.wav", "x");

    Store again = open();
    EXPECT_EQ(again.list_projects().value().size(), 1u);
    EXPECT_EQ(store_test::read_file(root / "assets" / "old.wav"), "x");

    RawDb raw(root / "projects.db");
    // SQLite keeps the text of the CREATE statement with its line breaks and spaces, so even a new
    // indentation of that SQL in the store fails this comparison.
    EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE name = 'projects'"),
              "CREATE TABLE projects (\n"
              "                id TEXT PRIMARY KEY,\n"
              "                title TEXT NOT NULL,\n"
              "                json TEXT NOT NULL,\n"
              "                updated_at INTEGER NOT NULL\n"
              "            )");
    // WAL mode is recorded in the database file, which is why a separate connection sees it
    // without setting it.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

TEST_F(StoreProjects, OpenFailsWhereTheFolderCannotBe) {
    store_test::write_file(dir / "file", "not a folder");
    // The parent is a regular file, so creating the folder fails whatever rights the test runs
    // with.
    auto blocked = Store::open(dir / "file" / "lib");
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().message(), "creating store root \"" + (dir / "file" / "lib").string() + "\"");

    std::filesystem::create_directory(root);
    store_test::write_file(root / "assets", "a file where the folder goes");
    auto no_assets = Store::open(root);
    ASSERT_FALSE(no_assets);
    EXPECT_EQ(no_assets.error().chain().size(), 1u);  // no context of its own
}

TEST_F(StoreProjects, OpenRefusesAFileThatIsNotADatabase) {
    std::filesystem::create_directory(root);
    // The file must not be empty: SQLite takes an empty file for a new database, while this one
    // has content without the SQLite header.
    store_test::write_file(root / "projects.db", std::string(4096, 'z'));
    auto s = Store::open(root);
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().full(), "file is not a database");
}

TEST_F(StoreProjects, RelativeFolderNamedLikeAUriStaysAFolder) {
    // The working directory belongs to the whole process, so it is put back before the first
    // assertion that could leave the test early.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // Read as an SQLite URI, this name would mean a file called lib opened read-only. The save
    // below and the check for projects.db show that it was taken as a plain folder name.
    auto s = Store::open("file:lib?mode=ro");
    std::filesystem::current_path(cwd);
    ASSERT_TRUE(s) << s.error().full();
    EXPECT_TRUE(s->save_project(project("x")));
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "file:lib?mode=ro" / "projects.db"));
}

TEST_F(StoreProjects, SaveStampsTheStoredCopyOnly) {
    Store s = open();
    const auto p = project("song");
    ASSERT_TRUE(s.save_project(p));
    // The caller's project keeps its zeros; the new stamps are seen only by loading it again.
    EXPECT_EQ(p.created_at, 0);
    EXPECT_EQ(p.updated_at, 0);

    const auto first = s.load_project(p.id).value();
    ASSERT_TRUE(first.has_value());
    EXPECT_GT(first->created_at, 0);
    EXPECT_EQ(first->created_at, first->updated_at);
    EXPECT_EQ(s.list_projects().value().at(0).updated_at, first->updated_at);

    sleep_ms(5);
    auto edited = *first;
    edited.title = "song (edit)";
    ASSERT_TRUE(s.save_project(edited));
    const auto second = s.load_project(p.id).value();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->created_at, first->created_at);
    EXPECT_GT(second->updated_at, first->updated_at);
    EXPECT_EQ(second->title, "song (edit)");

    // Everything else comes back as it went in.
    auto expected = edited;
    // Only updated_at is taken over from the stored copy, so the comparison below covers each
    // other field, created_at included.
    expected.updated_at = second->updated_at;
    EXPECT_EQ(*second, expected);

    const auto list = s.list_projects().value();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], (store::ProjectSummary{p.id, "song (edit)", second->updated_at}));
}

TEST_F(StoreProjects, ListIsNewestFirst) {
    Store s = open();
    const auto a = project("a"), b = project("b"), c = project("c");
    for (const auto* p : {&a, &b, &c}) {
        ASSERT_TRUE(s.save_project(*p));
        // Timestamps are in milliseconds; the pause puts the saves in different ones, so the
        // expected order does not hang on ties.
        sleep_ms(3);
    }
    // This copy still carries updated_at 0, yet it is accepted, because the same Store made the
    // earlier save and knows that revision.
    ASSERT_TRUE(s.save_project(a));  // a is now the most recent
    std::vector<std::string> ids;
    const auto list = s.list_projects().value();
    for (const auto& row : list) ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<std::string>{a.id, c.id, b.id}));
}

TEST_F(StoreProjects, MissingAndDamagedRows) {
    Store s = open();
    const auto missing = s.load_project("never-saved");
    // Two layers: the result says whether the lookup worked, the optional inside it whether the
    // project exists. An id that was never saved is a success holding nothing.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->has_value());

    const auto p = project("damaged");
    ASSERT_TRUE(s.save_project(p));
    RawDb raw(root / "projects.db");
    ASSERT_EQ(raw.exec("UPDATE projects SET json = '{\"id\": 5' WHERE id = '" + p.id + "'"), SQLITE_OK);
    const auto damaged = s.load_project(p.id);
    ASSERT_FALSE(damaged);
    EXPECT_NE(damaged.error().message().find(" at line 1 column "), std::string::npos)
        << damaged.error().full();
    // The list reads only id, title and time, so the project still shows.
    EXPECT_EQ(s.list_projects().value().at(0).title, "damaged");

    EXPECT_NE(damaged.error().message().find(p.id), std::string::npos) << "the message names the project";

    const auto readable = project("readable");
    ASSERT_TRUE(s.save_project(readable));
    // An INTEGER column in SQLite still accepts text that is not a number and keeps it as text, so
    // this puts a value of the wrong type in the row.
    ASSERT_EQ(raw.exec("UPDATE projects SET updated_at = 'soon' WHERE id = '" + p.id + "'"), SQLITE_OK);
    const auto failed = s.list_projects();  // no partial list by default
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().message().find(p.id), std::string::npos) << failed.error().message();
    // Asked for, the readable rows come back and the bad one is named.
    std::vector<std::string> unreadable;
    const auto rest = s.list_projects(&unreadable);
    ASSERT_TRUE(rest);
    ASSERT_EQ(rest->size(), 1u);
    EXPECT_EQ(rest->at(0).id, readable.id);
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0], "project \"" + p.id + "\" cannot be read: its updated_at is missing or of the wrong type");
}

// A damaged database file is an error naming the damage, not a missing project.
TEST_F(StoreProjects, ADamagedFileIsNotAMissingProject) {
    const auto p = project("kept");
    {
        Store s = open();
        // The Store has to be closed before the file is damaged: the last connection to close
        // moves the WAL's content into projects.db, so the row is then in the pages overwritten
        // below.
        ASSERT_TRUE(s.save_project(p));
    }
    {
        // Every page after the schema's is overwritten, as a bad disk might.
        std::fstream db(root / "projects.db", std::ios::in | std::ios::out | std::ios::binary);
        const auto size = std::filesystem::file_size(root / "projects.db");
        // Makes sure there are pages beyond the first 4096 bytes; it also keeps the unsigned
        // subtraction below from wrapping round.
        ASSERT_GT(size, 4096u);
        db.seekp(4096);
        const std::string garbage(size - 4096, '\xff');
        db.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    Store s = open();
    // The id that was never saved must fail as well: with the pages unreadable, the store cannot
    // tell that a project is absent.
    for (const std::string& id : {p.id, std::string("never-saved")}) {
        const auto loaded = s.load_project(id);
        ASSERT_FALSE(loaded) << id << " read as " << (loaded && *loaded ? "a project" : "missing");
        EXPECT_EQ(loaded.error().full(), "loading project \"" + id + "\": database disk image is malformed");
    }
}

TEST_F(StoreProjects, ASaveNeverOverwritesANewerRevision) {
    // Two Stores on one folder stand for two programs, each with its own idea of which revisions
    // it has seen.
    Store editor = open(), command = open();
    auto p = project("first");
    ASSERT_TRUE(editor.save_project(p));
    auto mine = command.load_project(p.id).value().value();

    // The editor saves twice (it knows its own revisions), then the command,
    // which loaded before those saves, tries to save its older copy.
    p.title = "editor 1";
    ASSERT_TRUE(editor.save_project(p));
    p.title = "editor 2";
    ASSERT_TRUE(editor.save_project(p));
    mine.bpm = 99;
    // The same conflict comes out in two ways: save_project_if_unchanged answers false, for a
    // caller that wants to handle it, while save_project makes it an error.
    EXPECT_EQ(command.save_project_if_unchanged(mine), false);
    const auto refused = command.save_project(mine);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              "project \"" + p.id +
                  "\" was changed by another program since it was loaded; nothing was saved "
                  "(load it again and repeat the change)");
    EXPECT_EQ(editor.load_project(p.id).value()->title, "editor 2");

    // Loaded again, the change goes onto the newer project.
    auto again = command.load_project(p.id).value().value();
    again.bpm = 99;
    ASSERT_TRUE(command.save_project(again));
    const auto stored = editor.load_project(p.id).value().value();
    EXPECT_EQ(stored.title, "editor 2");
    EXPECT_EQ(stored.bpm, 99);
}

// A long command (align, a lyrics import) saves a project it loaded long
// ago; had the project been deleted meanwhile, the save would bring it back.
TEST_F(StoreProjects, ASaveNeverRevivesADeletedProject) {
    Store command = open();
    const auto p = project("deleted meanwhile");
    ASSERT_TRUE(command.save_project(p));
    auto loaded = command.load_project(p.id).value().value();
    RawDb raw(root / "projects.db");
    ASSERT_EQ(raw.exec("DELETE FROM projects WHERE id = '" + p.id + "'"), SQLITE_OK);

    loaded.bpm = 99;
    const std::string refused = "project \"" + p.id +
                                "\" was deleted by another program since it was loaded; nothing was saved";
    // Unlike a newer revision, a deletion is an error from both calls, not a plain false.
    EXPECT_EQ(command.save_project_if_unchanged(loaded).error().full(), refused);
    EXPECT_EQ(command.save_project(loaded).error().full(), refused);
    EXPECT_FALSE(command.load_project(p.id).value().has_value());
    EXPECT_EQ(raw.text("SELECT count(*) FROM projects"), "0");

    // A project new to the store is still created, as the editor does it.
    const auto fresh = project("new");
    ASSERT_TRUE(command.save_project(fresh));
    EXPECT_TRUE(command.load_project(fresh.id).value().has_value());
}

// A save or a listing that the database refuses names the library and the project.
TEST_F(StoreProjects, DatabaseFailuresNameTheLibraryAndTheProject) {
    Store s = open();
    const auto p = project("refused");
    RawDb raw(root / "projects.db");
    // The trigger makes the INSERT fail with a text chosen here, so the whole message can be
    // compared.
    ASSERT_EQ(raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON projects BEGIN SELECT RAISE(ABORT, 'refused by "
                       "trigger'); END"),
              SQLITE_OK);
    EXPECT_EQ(s.save_project(p).error().full(),
              "saving project \"" + p.id + "\" in library \"" + root.string() + "\": refused by trigger");
    // The view has the columns a listing reads, but its updated_at overflows: the sum gives the
    // lowest 64-bit integer, whose absolute value does not fit. The query therefore prepares well
    // and fails only when it runs.
    ASSERT_EQ(raw.exec("DROP TRIGGER refuse; DROP TABLE projects; CREATE VIEW projects AS SELECT 1 AS id, "
                       "'t' AS title, abs(-9223372036854775807 - 1) AS updated_at"),
              SQLITE_OK);
    EXPECT_EQ(s.list_projects().error().full(),
              "listing projects in library \"" + root.string() + "\": integer overflow");
}

TEST_F(StoreProjects, EverySaveMovesTheRevisionOnEvenWithinOneMillisecond) {
    Store s = open();
    const auto p = project("fast");
    std::int64_t last = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(s.save_project(p));
        const auto stamp = s.load_project(p.id).value()->updated_at;
        // Strictly greater, though several of the 20 saves may fall in one millisecond. Two saves
        // with the same stamp would look like one revision, and a stale copy could then pass as
        // current.
        EXPECT_GT(stamp, last);
        last = stamp;
    }
}

TEST_F(StoreProjects, HostileTextIsStoredAsData) {
    Store s = open();
    auto p = project("x'); DROP TABLE projects; --");
    p.id = "id' OR '1'='1";
    ASSERT_TRUE(s.save_project(p));
    EXPECT_EQ(s.load_project(p.id).value()->title, p.title);
    // Pasted into the SQL between quotes, this id would read as id = '' OR '1'='1' and match every
    // row; as a bound value it matches none.
    EXPECT_FALSE(s.load_project("' OR '1'='1").value().has_value());
    EXPECT_EQ(s.list_projects().value().size(), 1u);
}

TEST_F(StoreProjects, TwoStoresWritingAtOnceLoseNoSave) {
    constexpr int kPerWriter = 150;
    { Store init = open(); }
    std::atomic<int> failures{0};
    // Sized before the threads start and never resized; each writer touches only ids[w], so no
    // lock is needed.
    std::vector<std::vector<std::string>> ids(2);
    auto writer = [&](int w) {
        auto s = Store::open(root);
        if (!s) { ++failures; return; }
        for (int i = 0; i < kPerWriter; ++i) {
            auto p = project("writer " + std::to_string(w) + " #" + std::to_string(i));
            ids[w].push_back(p.id);
            if (!s->save_project(p)) ++failures;
            // Each writer also rewrites a project of its own, read back first.
            if (i % 10 == 0) {
                auto again = s->load_project(ids[w].front());
                if (!again || !again->has_value()) { ++failures; continue; }
                if (!s->save_project(**again)) ++failures;
            }
        }
    };
    std::thread t0(writer, 0), t1(writer, 1);
    t0.join();
    t1.join();
    EXPECT_EQ(failures.load(), 0);

    Store s = open();
    std::set<std::string> listed;
    const auto list = s.list_projects().value();
    for (const auto& row : list) listed.insert(row.id);
    // The rewrites reuse an id, so exactly 2 * 150 = 300 different ids are expected.
    EXPECT_EQ(listed.size(), 2u * kPerWriter);
    for (const auto& written : ids)
        for (const auto& id : written) EXPECT_TRUE(s.load_project(id).value().has_value()) << id;
}

TEST_F(StoreProjects, SaveWaitsForAnotherWriterInsteadOfFailing) {
    Store s = open();
    const auto p = project("waited");
    RawDb raw(root / "projects.db");
    ASSERT_EQ(raw.exec("BEGIN IMMEDIATE"), SQLITE_OK);  // holds the write lock
    // Lets go of the lock after 300 ms while the save below is waiting. Only this thread uses the
    // raw connection until it is joined.
    std::thread release([&] {
        sleep_ms(300);
        raw.exec("COMMIT");
    });
    const auto saved = s.save_project(p);
    // Joined before the assertion, which may return from the test: destroying a thread that is
    // still joinable ends the program.
    release.join();
    ASSERT_TRUE(saved) << saved.error().full();
    EXPECT_TRUE(s.load_project(p.id).value().has_value());
}

TEST(StoreProjectSummary, WrittenWithFixedKeysInBothLayouts) {
    const store::ProjectSummary row{"18c0ffee0", "My \"song\"", 1700000000123};
    // The keys and their order are part of what is checked: the field updated_at is written as
    // updatedAt, and the quotes in the title are escaped.
    EXPECT_EQ(store::serialize(row, json::Layout::Compact),
              R"({"id":"18c0ffee0","title":"My \"song\"","updatedAt":1700000000123})");
    EXPECT_EQ(store::serialize(std::vector{row}, json::Layout::Indented),
              "[\n  {\n    \"id\": \"18c0ffee0\",\n    \"title\": \"My \\\"song\\\"\",\n"
              "    \"updatedAt\": 1700000000123\n  }\n]");
}

}  // namespace

namespace {

// Lyrics past what a project holds are refused on the way in (a save) and
// on the way out (a row written by something else), naming the limit.
TEST_F(StoreProjects, LyricsPastTheLimitsAreNeitherSavedNorLoaded) {
    Store s = open();
    auto p = project("long");
    p.lines = {{"a", std::string(model::kMaxLineBytes, 'x'), model::LineKind::Verse, {}, {}}};
    ASSERT_TRUE(s.save_project(p)) << "a line at the limit fits";

    auto too_long = p;
    too_long.lines.push_back({"b", std::string(model::kMaxLineBytes + 1, 'x'), model::LineKind::Verse, {}, {}});
    auto many = p;
    // One line more than a project holds, 10001 in all, each far below the byte limit, so only the
    // count can be the reason for the refusal.
    many.lines.assign(model::kMaxLines + 1, model::LyricLine{"c", "la", model::LineKind::Verse, {}, {}});
    const auto saved_long = s.save_project(too_long);
    ASSERT_FALSE(saved_long);
    EXPECT_EQ(saved_long.error().full(), "project \"" + p.id +
                                             "\" cannot be saved: lyric line 2 is 4097 bytes long; a line holds at "
                                             "most 4096 bytes");
    const auto saved_many = s.save_project(many);
    ASSERT_FALSE(saved_many);
    EXPECT_EQ(saved_many.error().full(),
              "project \"" + p.id + "\" cannot be saved: too many lyric lines: a project holds at most 10000");
    EXPECT_EQ(s.load_project(p.id).value()->lines, p.lines) << "the stored project is unchanged";

    // Written behind the store's back.
    RawDb raw(root / "projects.db");
    // Serializing does not apply the limits, so it can produce the oversized row. The JSON goes
    // directly between single quotes, which works as the title and lyrics used here contain none.
    ASSERT_EQ(raw.exec("UPDATE projects SET json = '" + too_long.serialize(json::Layout::Compact) + "' WHERE id = '" +
                       p.id + "'"),
              SQLITE_OK);
    const auto loaded = s.load_project(p.id);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().full(), "stored project \"" + p.id +
                                         "\" cannot be read: lyric line 2 is 4097 bytes long; a line holds at most "
                                         "4096 bytes");
}

}  // namespace
