// Where render-frame and thumbnail may write their PNG: never over the
// project database or a project's media inside the library.
#include <gtest/gtest.h>

#include "cli/shared.h"
#include "export/replace_file.h"
#include "cli_test_support.h"

namespace {

using cli_test::run_cli;

// Gives each test a fresh library of its own. The members must stay in this order: env is
// initialised from the path of tmp, and is destroyed before it.
class StillOutputs : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    cli_test::ScopedEnv env{"BRUMEL_STORE_DIR", tmp.path().string()};

    std::string create_small_project() { return cli_test::create_small_project(); }
};

TEST_F(StillOutputs, InsideTheLibraryIsRefusedAndChangesNothing) {
    const auto id = create_small_project();
    const auto library = tmp / "store";
    // No project refers to this file. It is protected by where it lies, not by being listed as
    // some project's audio.
    const auto asset = library / "assets" / "song.wav";
    cli_test::write_file(asset, "the project's own song");
    // Taken after the project is created, so the byte comparison at the end catches any write made
    // by the refused commands.
    const std::string db_before = cli_test::read_file(library / "projects.db");

    // Two of the paths exist and two do not: the refusal depends on the place, not on whether
    // something would be overwritten. With two commands for each path, the error is checked eight
    // times.
    for (const auto& out : {library / "projects.db", asset, library / "new.png", library / "assets" / "x.png"}) {
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"render-frame", "--project", id, "--out", out.string(), "0"},
              std::vector<std::string>{"thumbnail", "--project", id, "--out", out.string()}}) {
            SCOPED_TRACE(command[0] + " " + out.string());
            const auto o = run_cli(command);
            EXPECT_EQ(o.code, 1);
            EXPECT_EQ(o.err, "error: output " + out.string() + " is inside the project library (" +
                                 library.string() + "); choose a path outside it\n");
            EXPECT_EQ(o.out, "");
        }
    }
    EXPECT_EQ(cli_test::read_file(library / "projects.db"), db_before);
    EXPECT_EQ(cli_test::read_file(asset), "the project's own song");
    EXPECT_FALSE(std::filesystem::exists(library / "new.png"));
    // Beyond equal bytes, the library must still open and list its one project.
    EXPECT_EQ(run_cli({"project", "list"}).out, id + "  Song\n");

    // The library's exports folder and any folder outside it take the picture.
    for (const auto& out : {library / "exports" / "frame.png", tmp / "frame.png"}) {
        // The exports folder also lies under the store directory, so the refusal has to make an
        // exception for it rather than turn away everything below the library.
        const auto o = run_cli({"render-frame", "--project", id, "--out", out.string(), "0"});
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(cli_test::read_png(out).width, 64u);
    }
}

// Both commands write PNG bytes: a name that says another kind of picture is
// refused before anything is drawn, whatever the case of its letters.
TEST_F(StillOutputs, ANameThatIsNotPngIsRefused) {
    const auto id = create_small_project();
    struct Case {
        std::string name;
        std::string extension;  // empty when the name is taken
    };
    // Only what follows the last dot counts: "frame.png.bak" is refused for ".bak", and "frame."
    // for a bare ".". A name without a dot is taken as it is, and "thumb.PNG" passes because case
    // is ignored. The message repeats the extension in the letters the user typed.
    const std::vector<Case> cases{{"thumb.jpg", ".jpg"}, {"thumb.JPEG", ".JPEG"}, {"frame.png.bak", ".bak"},
                                  {"frame.", "."},       {"thumb.PNG", ""},       {"frame", ""}};
    for (const auto& c : cases) {
        const auto out = tmp / c.name;
        // Here the frame time comes before the options, while the other tests put it last;
        // render-frame accepts both.
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"render-frame", "0", "--project", id, "--out", out.string()},
              std::vector<std::string>{"thumbnail", "--project", id, "--out", out.string()}}) {
            SCOPED_TRACE(command[0] + " " + c.name);
            // Both commands write to the same path. Without this, the picture left by the first
            // could make the second pass without writing anything. Removing a file that is not
            // there is no error.
            std::filesystem::remove(out);
            const auto o = run_cli(command);
            if (c.extension.empty()) {
                EXPECT_EQ(o.code, 0) << o.err;
                EXPECT_EQ(cli_test::read_png(out).width, 64u);
                continue;
            }
            EXPECT_EQ(o.code, 1);
            EXPECT_EQ(o.out, "");
            EXPECT_EQ(o.err, "error: name the file .png, not " + c.extension + " (the picture is written as PNG): " +
                                 out.string() + "\n");
            EXPECT_FALSE(std::filesystem::exists(out));
        }
    }
}

// Another user of a shared output folder swaps a link in between the check
// and the write: the library stays whole, and a dangling link into it
// creates nothing there.
TEST_F(StillOutputs, ALinkSwappedInNeverLeadsTheWriteIntoTheLibrary) {
    const auto id = create_small_project();
    const auto library = tmp / "store";
    const std::string db_before = cli_test::read_file(library / "projects.db");
    const auto out = tmp / "frame.png";
    // Runs once per command, after the output path has been accepted. The old entry must go first,
    // because create_symlink fails on an existing path and the second command finds the picture of
    // the first there.
    exporter::set_before_rename_hook([&] {
        std::filesystem::remove(out);
        std::filesystem::create_symlink(library / "projects.db", out);
    });
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"render-frame", "--project", id, "--out", out.string(), "0"},
          std::vector<std::string>{"thumbnail", "--project", id, "--out", out.string()}}) {
        SCOPED_TRACE(command[0]);
        const auto o = run_cli(command);
        EXPECT_EQ(o.code, 0) << o.err;
        // The rename replaces the link itself instead of following it, so the path ends up as an
        // ordinary file holding the picture and the database keeps its bytes.
        EXPECT_FALSE(std::filesystem::is_symlink(out));
        EXPECT_EQ(cli_test::read_png(out).width, 64u);
        EXPECT_EQ(cli_test::read_file(library / "projects.db"), db_before);
    }
    // The hook refers to this test's local variables, so it must be cleared before they go out of
    // scope. The loop uses only EXPECT, so a failed check cannot return early and skip this.
    exporter::set_before_rename_hook({});

    // This link is in place before the command starts and its target does not exist. The check
    // must therefore resolve where the link leads even when nothing is there yet; the message
    // names the path as typed, not the target.
    const auto dangling = tmp / "dangling.png";
    std::filesystem::create_symlink(library / "assets" / "new.png", dangling);
    const auto o = run_cli({"render-frame", "--project", id, "--out", dangling.string(), "0"});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "error: output " + dangling.string() + " is inside the project library (" + library.string() +
                         "); choose a path outside it\n");
    EXPECT_FALSE(std::filesystem::exists(library / "assets" / "new.png"));
    EXPECT_EQ(run_cli({"project", "list"}).out, id + "  Song\n");
}

}  // namespace
