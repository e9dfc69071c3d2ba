// project and lyrics commands against a temporary library.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "cli/shared.h"
#include "../support/fifo.h"
#include "cli_test_support.h"

#include <sqlite3.h>

namespace {

using cli_test::run_cli;

class ProjectCommands : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    cli_test::ScopedEnv env{"BRUMEL_STORE_DIR", tmp.path().string()};

    // Creates a project and returns its id.
    std::string create(const std::string& title = "Song") {
        auto o = run_cli({"project", "new", "--title", title});
        EXPECT_EQ(o.code, 0) << o.err;
        const std::string prefix = "created project ";
        EXPECT_EQ(o.out.rfind(prefix, 0), 0u) << o.out;
        return cli_test::created_project_id(o.out);
    }
    model::Project stored(const std::string& id) { return cli_test::stored(id); }
    void save(const model::Project& p) {
        auto store = cli::open_store();
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->save_project(p));
    }
    std::size_t project_count() {
        auto store = cli::open_store();
        auto list = store->list_projects();
        return list ? list->size() : 0;
    }
};

TEST_F(ProjectCommands, EmptyLibrary) {
    auto o = run_cli({"project", "list"});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "(library is empty)\n");
    EXPECT_EQ(run_cli({"project", "list", "--json"}).out, "[]\n");
    // Listing only reads: no library is made where there was none.
    EXPECT_FALSE(std::filesystem::exists(tmp / "store"));
    create();
    EXPECT_EQ(project_count(), 1u);
}

TEST_F(ProjectCommands, NewSavesTheProjectWithItsTitleAndTimes) {
    auto id = create("  Night drive ");
    auto p = stored(id);
    EXPECT_EQ(p.title, "  Night drive ");
    EXPECT_GT(p.created_at, 0);
    EXPECT_EQ(p.fps, 30u);
    EXPECT_FALSE(p.audio);
    auto list = run_cli({"project", "list"});
    EXPECT_EQ(list.out, id + "    Night drive \n");
}

// A project under no name cannot be told apart in a list: new and update
// alike refuse a title of white space only, and change nothing.
TEST_F(ProjectCommands, BlankTitlesAreRefused) {
    auto id = create("Kept");
    const auto before = stored(id);
    const std::string said = "error: the title is blank: give the project a name with --title\n";
    for (const std::string blank : {"", "   ", "\t \n", "\u3000"}) {
        auto made = run_cli({"project", "new", "--title", blank});
        EXPECT_EQ(made.code, 1) << "[" << blank << "]";
        EXPECT_EQ(made.err, said);
        auto updated = run_cli({"project", "update", "--project", id, "--title", blank});
        EXPECT_EQ(updated.code, 1) << "[" << blank << "]";
        EXPECT_EQ(updated.err, said);
        EXPECT_EQ(updated.out, "");
    }
    EXPECT_EQ(project_count(), 1u);
    EXPECT_EQ(stored(id), before);
}

TEST_F(ProjectCommands, NewWithMissingAudioSavesNothing) {
    auto o = run_cli({"project", "new", "--title", "x", "--audio", (tmp / "missing.wav").string()});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(o.err, "error: audio file not found: " + (tmp / "missing.wav").string() + "\n");
    EXPECT_EQ(project_count(), 0u);
}

// A loop of symbolic links is not a missing file: the user is told what it is.
TEST_F(ProjectCommands, ASymbolicLinkLoopIsToldAsOne) {
    const auto loop = tmp / "loop.wav";
    std::filesystem::create_symlink(tmp / "back.wav", loop);
    std::filesystem::create_symlink(loop, tmp / "back.wav");
    auto o = run_cli({"project", "new", "--title", "x", "--audio", loop.string()});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "error: audio file is a symbolic link loop: " + loop.string() + "\n");
    EXPECT_EQ(project_count(), 0u);
    const auto id = create();
    auto set = run_cli({"backdrop", "set", "--project", id, "--file", loop.string()});
    EXPECT_EQ(set.code, 1);
    EXPECT_EQ(set.err, "error: backdrop file is a symbolic link loop: " + loop.string() + "\n");
}

// With --json standard output is the project's JSON alone (a script pipes
// it to jq); the imported-audio line goes to standard error.
TEST_F(ProjectCommands, NewJsonPrintsOnlyTheProjectAndSaysTheAudioOnStderr) {
    cli_test::make_tone(tmp / "tone.wav", 1.25);
    auto o = run_cli({"project", "new", "--title", "Tone", "--audio", (tmp / "tone.wav").string(), "--json"});
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "imported audio: tone.wav (1.3s)\n");
    EXPECT_EQ(o.out.rfind("{\n  \"version\": ", 0), 0u) << o.out;
    auto printed = model::Project::deserialize(o.out);
    ASSERT_TRUE(printed) << printed.error().message();
    auto p = stored(printed->id);
    ASSERT_TRUE(p.audio);
    EXPECT_EQ(p.audio->name, "tone.wav");
    EXPECT_TRUE(std::filesystem::exists(tmp / "store/assets" / p.audio->asset_id));
}

TEST_F(ProjectCommands, ShowPrintsTheStoredProject) {
    auto id = create("Shown");
    auto o = run_cli({"project", "show", "--project", id});
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, cli::to_json(stored(id)) + "\n");
    auto missing = run_cli({"project", "show", "--project", "nope"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "error: project nope not found (try `sorvel cli project list`)\n");
}

TEST_F(ProjectCommands, ListsMostRecentlyUpdatedFirst) {
    auto a = create("A");
    auto b = create("B");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // a later millisecond than b's save
    ASSERT_EQ(run_cli({"project", "update", "--project", a}).code, 0);
    EXPECT_EQ(run_cli({"project", "list"}).out, a + "  A\n" + b + "  B\n");
    auto json = run_cli({"project", "list", "--json"}).out;
    EXPECT_EQ(json.rfind("[\n  {\n    \"id\": \"" + a + "\",\n    \"title\": \"A\",\n    \"updatedAt\": ", 0), 0u)
        << json;
}

TEST_F(ProjectCommands, UpdateChecksTempoRangeAndPreset) {
    auto id = create();
    struct Case {
        std::vector<std::string> options;
        std::string error;  // empty: succeeds
    };
    const std::vector<Case> cases = {
        {{"--bpm", "20"}, ""},
        {{"--bpm", "300"}, ""},
        {{"--bpm", "19.99"}, "bpm 19.99 out of range (20–300)"},
        {{"--bpm", "300.5"}, "bpm 300.5 out of range (20–300)"},
        {{"--bpm=nan"}, "bpm NaN out of range (20–300)"},
        {{"--bpm=-inf"}, "bpm -inf out of range (20–300)"},
        {{"--bpm", "10"}, "bpm 10 out of range (20–300)"},
        // A negative number is the option's value, and a huge one is shown as typed.
        {{"--bpm", "-120"}, "bpm -120 out of range (20–300)"},
        {{"--bpm", "-.5"}, "bpm -0.5 out of range (20–300)"},
        {{"--bpm", "1e308"}, "bpm 1e+308 out of range (20–300)"},
        {{"--resolution", "Landscape"}, "unknown resolution `Landscape` (valid: landscape, vertical, square)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words{"project", "update", "--project", id};
        words.insert(words.end(), c.options.begin(), c.options.end());
        auto o = run_cli(words);
        if (c.error.empty()) {
            EXPECT_EQ(o.code, 0) << o.err;
            EXPECT_EQ(o.out, "updated " + id + "\n");
        } else {
            EXPECT_EQ(o.code, 1);
            EXPECT_EQ(o.err, "error: " + c.error + "\n");
            EXPECT_EQ(o.out, "");
        }
    }
    EXPECT_EQ(stored(id).bpm, 300.0f);
}

// A title is a name, not a text to lay out: past 300 characters it is
// refused by new and update alike, and a success line never repeats a long
// one whole.
TEST_F(ProjectCommands, TitlesHaveALimitAndSuccessLinesCutThem) {
    std::string at_limit, past;
    for (int i = 0; i < 300; ++i) at_limit += "\u00e9";
    past = at_limit + "x";
    const std::string said = "error: title length 301 characters out of range (0\u2013300 characters)\n";
    auto made = run_cli({"project", "new", "--title", past});
    EXPECT_EQ(made.code, 1);
    EXPECT_EQ(made.err, said);
    EXPECT_EQ(project_count(), 0u);

    const auto id = cli_test::create_small_project();
    auto refused = run_cli({"project", "update", "--project", id, "--title", past});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, said);
    EXPECT_EQ(stored(id).title, "Song");
    auto updated = run_cli({"project", "update", "--project", id, "--title", at_limit});
    ASSERT_EQ(updated.code, 0) << updated.err;
    EXPECT_EQ(stored(id).title, at_limit);

    const auto png = tmp / "thumb.png";
    auto thumb = run_cli({"thumbnail", "--project", id, "--out", png.string()});
    ASSERT_EQ(thumb.code, 0) << thumb.err;
    EXPECT_EQ(thumb.out, "thumbnail at 5.00s (64\u00d736, title \"" + at_limit.substr(0, 160) + "\u2026\") \u2192 " +
                             png.string() + "\n");
}

TEST_F(ProjectCommands, FailedUpdateChangesNothing) {
    auto id = create("Old");
    auto before = stored(id);
    auto o = run_cli({"project", "update", "--project", id, "--bpm", "90", "--title", "New", "--resolution", "wide"});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(stored(id), before);

    ASSERT_EQ(run_cli({"project", "update", "--project", id, "--bpm", "90", "--title=New", "--resolution", "vertical"})
                  .code,
              0);
    auto after = stored(id);
    EXPECT_EQ(after.bpm, 90.0f);
    EXPECT_EQ(after.title, "New");
    EXPECT_EQ(after.width, 1080u);
    EXPECT_EQ(after.height, 1920u);
    EXPECT_GE(after.updated_at, before.updated_at);
}

TEST_F(ProjectCommands, LyricsImportCountsLinesAndSections) {
    auto id = create();
    auto o = run_cli({"lyrics", "import", "--project", id}, "[Verse]\nfirst line\nsecond line\n");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "imported 2 lines + 1 section headers into " + id + " (times kept: 0, dropped: 0)\n");
    auto p = stored(id);
    ASSERT_EQ(p.lines.size(), 3u);
    EXPECT_EQ(p.lines[0].kind, model::LineKind::Section);
    EXPECT_EQ(p.lines[1].text, "first line");

    // A second import replaces every line.
    cli_test::write_file(tmp / "lyrics.txt", "only one\n");
    auto again = run_cli({"lyrics", "import", "--project", id, "--file", (tmp / "lyrics.txt").string()});
    EXPECT_EQ(again.out, "imported 1 lines + 0 section headers into " + id + " (times kept: 0, dropped: 0)\n");
    EXPECT_EQ(stored(id).lines.size(), 1u);
}

// Lines that hold something and yield no lyric (an unclosed or an empty
// bracket, asides alone) are named in a line of their own under the summary;
// blank lines and repeat marks are not. Past a few, only their number.
TEST_F(ProjectCommands, LyricsImportNamesTheLinesItLeftOut) {
    auto id = create();
    auto o = run_cli({"lyrics", "import", "--project", id},
                     "[Chorus\nsing it\n\n[]\n  \n[x2]\n[oh] [ah]\nagain\n");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "imported 2 lines + 0 section headers into " + id +
                         " (times kept: 0, dropped: 0)\n"
                         "left out 3 lines with no lyric in it: line 1 \"[Chorus\", line 4 \"[]\", line 7 \"[oh] [ah]\"\n");
    EXPECT_EQ(stored(id).lines.size(), 2u);

    std::string many = "la\n";
    for (int i = 0; i < 7; ++i) many += "[\u202E" + std::string(50, 'x') + "\n";
    auto cut = run_cli({"lyrics", "import", "--project", id}, many);
    EXPECT_EQ(cut.out, "imported 1 lines + 0 section headers into " + id + " (times kept: 0, dropped: 0)\n"
                       "left out 7 lines with no lyric in it: line 2 \"[\\u{202e}" + std::string(38, 'x') +
                           "\u2026\", line 3 \"[\\u{202e}" + std::string(38, 'x') + "\u2026\", line 4 \"[\\u{202e}" +
                           std::string(38, 'x') + "\u2026\", line 5 \"[\\u{202e}" + std::string(38, 'x') +
                           "\u2026\", line 6 \"[\\u{202e}" + std::string(38, 'x') + "\u2026\", and 2 more\n");

    auto clean = run_cli({"lyrics", "import", "--project", id}, "la\n\n[x2]\n");
    EXPECT_EQ(clean.out, "imported 1 lines + 0 section headers into " + id + " (times kept: 0, dropped: 0)\n");
}

// A file saved with a UTF-8 byte order mark and Windows line ends keeps its
// first heading; from a file and from stdin alike.
TEST_F(ProjectCommands, LyricsImportDropsAByteOrderMark) {
    auto id = create();
    const std::string text = "\xEF\xBB\xBF[Verse]\r\nfirst line\r\n";
    cli_test::write_file(tmp / "bom.txt", text);
    for (const auto& [words, input] :
         {std::pair{std::vector<std::string>{"lyrics", "import", "--project", id, "--file", (tmp / "bom.txt").string()},
                    std::string()},
          std::pair{std::vector<std::string>{"lyrics", "import", "--project", id}, text}}) {
        auto o = run_cli(words, input);
        ASSERT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(o.out, "imported 1 lines + 1 section headers into " + id + " (times kept: 0, dropped: 0)\n");
        auto p = stored(id);
        ASSERT_EQ(p.lines.size(), 2u);
        EXPECT_EQ(p.lines[0].text, "Verse");
        EXPECT_EQ(p.lines[0].kind, model::LineKind::Section);
        EXPECT_EQ(p.lines[1].text, "first line");
    }
}

// Hand timing is the costliest work in a project: a re-import keeps the
// times of the lines whose text it leaves unchanged, and says what it dropped.
TEST_F(ProjectCommands, LyricsReimportKeepsTheTimesOfUnchangedLines) {
    auto id = create();
    const std::string text = "[Verse]\nfirst line\nsecnd line\nthird line\n";
    ASSERT_EQ(run_cli({"lyrics", "import", "--project", id}, text).code, 0);
    auto p = stored(id);
    for (std::size_t i = 1; i < p.lines.size(); ++i) p.lines[i].start_sec = double(i);
    save(p);

    auto same = run_cli({"lyrics", "import", "--project", id}, text);
    EXPECT_EQ(same.out, "imported 3 lines + 1 section headers into " + id + " (times kept: 3, dropped: 0)\n");
    EXPECT_EQ(stored(id).lines, p.lines);

    auto mended = run_cli({"lyrics", "import", "--project", id}, "[Verse]\nfirst line\nsecond line\nthird line\n");
    EXPECT_EQ(mended.out, "imported 3 lines + 1 section headers into " + id + " (times kept: 2, dropped: 1)\n");
    const auto after = stored(id);
    ASSERT_EQ(after.lines.size(), 4u);
    EXPECT_EQ(after.lines[1].start_sec, 1.0);
    EXPECT_FALSE(after.lines[2].start_sec);
    EXPECT_EQ(after.lines[2].text, "second line");
    EXPECT_EQ(after.lines[3].start_sec, 3.0);
}

// Standard output of a --json command is one JSON document; the summary
// line goes to standard error.
TEST_F(ProjectCommands, LyricsImportJsonPrintsOnlyTheLines) {
    auto id = create();
    auto o = run_cli({"lyrics", "import", "--project", id, "--json"}, "la la\n");
    ASSERT_EQ(o.code, 0) << o.err;
    auto lines = model::deserialize_lines(o.out);
    ASSERT_TRUE(lines) << lines.error().message() << "\n" << o.out;
    ASSERT_EQ(lines->size(), 1u);
    EXPECT_EQ(*lines, stored(id).lines);
    EXPECT_EQ(o.err, "imported 1 lines + 0 section headers into " + id + " (times kept: 0, dropped: 0)\n");
}

TEST_F(ProjectCommands, LyricsImportFailures) {
    auto id = create();
    struct Case {
        std::vector<std::string> words;
        std::string input;
        std::string error;
    };
    const std::string missing = (tmp / "missing.txt").string();
    std::string many_lines;
    for (int i = 0; i < 1'000'000; ++i) many_lines += "a\n";
    const std::vector<Case> cases = {
        {{"lyrics", "import", "--project", id}, "\n  \n\n", "no lyric lines parsed from the input"},
        {{"lyrics", "import", "--project", id}, "bad \xff byte\n", "reading stdin: stream did not contain valid UTF-8"},
        // UTF-16 with its byte order mark, and without one (plain ASCII then
        // passes as UTF-8 full of NUL bytes).
        {{"lyrics", "import", "--project", id}, std::string("\xFF\xFEl\0a\0\n\0", 8),
         "reading stdin: the text looks like UTF-16; save it as UTF-8"},
        {{"lyrics", "import", "--project", id}, std::string("l\0a\0\n\0", 6),
         "reading stdin: the text looks like UTF-16; save it as UTF-8"},
        // A binary file, such as a song picked by mistake, is not taken for
        // UTF-16: its NUL bytes fall on odd and even offsets alike.
        {{"lyrics", "import", "--project", id}, std::string("ID3\x04\0\0\0\0\0\x17TIT2\0\0\0\x05\0\0\0Song", 25),
         "reading stdin: the text holds a NUL byte; save it as plain UTF-8 text"},
        {{"lyrics", "import", "--project", id}, std::string("ID3\x04\0\0\0\0\0\x17TIT2\0\0\0\x05\0\xff\0Song", 25),
         "reading stdin: stream did not contain valid UTF-8"},
        // A stray NUL in plain text: too few, wherever it sits, to be UTF-16.
        {{"lyrics", "import", "--project", id}, std::string("first line\n\0second line\n", 24),
         "reading stdin: the text holds a NUL byte; save it as plain UTF-8 text"},
        // A device is no lyrics file (an endless one would never end), and
        // stdin stops at the size limit.
        {{"lyrics", "import", "--project", id, "--file", "/dev/zero"}, "", "reading /dev/zero: not a regular file"},
        {{"lyrics", "import", "--project", id}, std::string((std::size_t{64} << 20) + 1, 'a'),
         "reading stdin: the text is larger than 64 MiB"},
        {{"lyrics", "import", "--project", id, "--file", missing}, "", "reading " + missing + ": No such file or directory"},
        {{"lyrics", "import", "--project", id, "--file", tmp.path().string()}, "",
         "reading " + tmp.path().string() + ": Is a directory"},
        // The input is read before the project is looked up.
        {{"lyrics", "import", "--project", "nope", "--file", missing}, "", "reading " + missing + ": No such file or directory"},
        {{"lyrics", "import", "--project", "nope"}, "text\n", "project nope not found (try `sorvel cli project list`)"},
        // More than a project holds.
        {{"lyrics", "import", "--project", id}, "verse\n" + std::string(5000, 'a'),
         "lyric line 2 is 5000 bytes long; a line holds at most 4096 bytes"},
        {{"lyrics", "import", "--project", id}, many_lines, "too many lyric lines: a project holds at most 10000"},
    };
    for (const auto& c : cases) {
        auto o = run_cli(c.words, c.input);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, "error: " + c.error + "\n");
        EXPECT_EQ(o.out, "");
    }
    EXPECT_TRUE(stored(id).lines.empty());
}

TEST_F(ProjectCommands, LyricsImportFromAFifoFailsWithoutWaiting) {
    auto id = create();
    const auto fifo = tmp / "lyrics.txt";
    ASSERT_TRUE(test_support::make_fifo(fifo));
    cli_test::Outcome o;
    EXPECT_TRUE(test_support::returns_within(
        10, fifo, [&] { o = run_cli({"lyrics", "import", "--project", id, "--file", fifo.string()}); }));
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "error: reading " + fifo.string() + ": not a regular file\n");
}

TEST_F(ProjectCommands, LyricsListColumns) {
    auto id = create();
    EXPECT_EQ(run_cli({"lyrics", "list", "--project", id}).out, "");
    EXPECT_EQ(run_cli({"lyrics", "list", "--project", id, "--json"}).out, "[]\n");
    auto p = stored(id);
    p.lines = {
        {"s1", "Verse", model::LineKind::Section, std::nullopt, std::nullopt},
        {"v1", "at five", model::LineKind::Verse, 5.0, 7.0},
        {"a1", "ooh", model::LineKind::Adlib, 12.5, std::nullopt},
        {"c1", "long", model::LineKind::Chorus, 123.456, std::nullopt},
    };
    save(p);
    auto o = run_cli({"lyrics", "list", "--project", id});
    EXPECT_EQ(o.out,
              "s1  section       --  Verse\n"
              "v1  verse       5.00  at five\n"
              "a1  adlib      12.50  ooh\n"
              "c1  chorus    123.46  long\n");
    EXPECT_EQ(run_cli({"lyrics", "list", "--project", id, "--json"}).out, cli::to_json(p.lines) + "\n");
}

}  // namespace

namespace {

// A row damaged by hand: the list shows the others and names it; loading it
// names the project.
TEST_F(ProjectCommands, DamagedRowsAreNamedAndDoNotHideTheOthers) {
    const auto good = create("good"), bad = create("bad");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((tmp / "store" / "projects.db").c_str(), &db), SQLITE_OK);
    const std::string damage = "UPDATE projects SET updated_at = 'soon', json = '{' WHERE id = '" + bad + "'";
    EXPECT_EQ(sqlite3_exec(db, damage.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const auto list = run_cli({"project", "list"});
    EXPECT_EQ(list.code, 1);
    EXPECT_EQ(list.out, good + "  good\n");
    EXPECT_EQ(list.err, "error: project \"" + bad +
                            "\" cannot be read: its updated_at is missing or of the wrong type\n");
    const auto show = run_cli({"project", "show", "--project", bad});
    EXPECT_EQ(show.code, 1);
    EXPECT_EQ(show.err.rfind("error: stored project \"" + bad + "\" cannot be read: ", 0), 0u) << show.err;
}

}  // namespace
