// Still pictures replace their output only once whole.
#include "export/replace_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "../support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a comparison with non-empty text also
// proves that the file exists.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary that is flushed and closed at the end of the statement, so the whole
// text is on disk when the function returns.
void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Sorted because a directory is listed in no particular order. Links, subfolders and dot files are
// listed too, so a forgotten temporary shows up in the comparisons.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Its 5000 bytes are well over the 1000-byte file size limit set further down, so that write must
// fail partway.
const std::vector<std::uint8_t> kPicture(5000, 0x89);

TEST(ReplaceFile, WritesNewFilesReplacesOldOnesAndFollowsLinks) {
    test_support::TempDir dir;
    const auto folder = dir.path();
    write_file(folder / "old.png", "an older picture");
    write_file(folder / "target.png", "linked");
    fs::create_symlink(folder / "target.png", folder / "link.png");

    // Three starting points: no file yet, an older file, and a link to an existing file. Reading
    // back through the same name must give the new bytes in each case.
    for (const char* name : {"new.png", "old.png", "link.png"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(exporter::replace_file(folder / name, kPicture));
        EXPECT_EQ(read_file(folder / name), std::string(kPicture.begin(), kPicture.end()));
    }
    // The link has to survive and its target has to take the picture; renaming over the link
    // itself would break both checks.
    EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    EXPECT_EQ(fs::file_size(folder / "target.png"), kPicture.size());
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"link.png", "new.png", "old.png", "target.png"}));
    // A device is written in place, not replaced.
    EXPECT_TRUE(exporter::replace_file("/dev/null", kPicture));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(ReplaceFile, AFailedWriteKeepsTheOlderFileAndLeavesNothingBeside) {
    test_support::TempDir dir;
    const auto folder = dir.path();
    write_file(folder / "old.png", "an older picture");

    // The error is the bare system text with no path in it; write_still adds the path, as the last
    // test shows.
    EXPECT_EQ(exporter::replace_file(folder / "missing" / "x.png", kPicture).error(), "No such file or directory");
    EXPECT_EQ(exporter::replace_file(folder, kPicture).error(), "Is a directory");

    // A disk that fills up midway, stood in for by a file size limit in a child.
    const pid_t child = ::fork();
    // The limit applies to the whole process and, with the hard limit lowered too, an unprivileged
    // process cannot raise it again, so it is set in a child. The child reports through its exit
    // status, 0 only for the expected error, and leaves by _exit so that it does not run the
    // parent's clean-up, such as removing the shared folder.
    if (child == 0) {
        // By default this signal would kill the child at the limit. Ignored, it lets the write
        // fail with "File too large", which replace_file can then report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto r = exporter::replace_file(folder / "old.png", kPicture);
        ::_exit(!r && r.error() == "File too large" ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(read_file(folder / "old.png"), "an older picture");
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"old.png"});
}

// A link swapped in at the output after its folder was checked is replaced,
// never written through.
TEST(ReplaceFile, ALinkPlantedJustBeforeTheWriteIsReplacedNotFollowed) {
    test_support::TempDir dir;
    const auto folder = dir.path();
    write_file(folder / "precious.db", "the library");
    // At the time of the call nothing exists at still.png, so the link appears only once the hook
    // runs, after replace_file has looked at the output.
    exporter::set_before_rename_hook([&] { fs::create_symlink(folder / "precious.db", folder / "still.png"); });
    const auto r = exporter::replace_file(folder / "still.png", kPicture);
    // Cleared before the assertion, which may leave the test early: the hook refers to local
    // variables and would otherwise stay set for later calls.
    exporter::set_before_rename_hook({});
    ASSERT_TRUE(r) << r.error();
    // Had the write gone through the link, the picture would be in this file.
    EXPECT_EQ(read_file(folder / "precious.db"), "the library");
    EXPECT_FALSE(fs::is_symlink(folder / "still.png"));
    EXPECT_EQ(read_file(folder / "still.png"), std::string(kPicture.begin(), kPicture.end()));
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"precious.db", "still.png"}));
}

// Where a link at the output leads is checked when the picture is written:
// into the library it is refused, and nothing is created or changed there.
TEST(ReplaceFile, AStillLeadingIntoTheLibraryIsRefusedAtWriteTime) {
    test_support::TempDir dir;
    const auto library = dir.path() / "library";
    const auto outside = dir.path() / "out";
    fs::create_directories(library / "assets");
    fs::create_directories(library / "exports");
    fs::create_directories(outside);
    write_file(library / "projects.db", "the library");
    fs::create_symlink(library / "projects.db", outside / "existing.png");
    // The target does not exist yet, so the check has to work out where a dangling link leads;
    // simply opening it for writing would create a new file among the assets.
    fs::create_symlink(library / "assets" / "new.png", outside / "dangling.png");
    // A relative link is resolved from the folder that holds it: "../library" seen from "out" is
    // the library. Here the link is a folder on the way to the output, not the output itself.
    fs::create_symlink("../library", outside / "folder");
    for (const auto& out : {outside / "existing.png", outside / "dangling.png", outside / "folder" / "x.png"}) {
        SCOPED_TRACE(out.string());
        const auto r = exporter::write_still(out, kPicture, library);
        ASSERT_FALSE(r);
        // The message names the output as the caller gave it, not the place the link leads to.
        EXPECT_EQ(r.error().full(), "output " + out.string() + " is inside the project library (" +
                                        library.string() + "); choose a path outside it");
    }
    EXPECT_EQ(read_file(library / "projects.db"), "the library");
    // The full listing would also reveal an x.png created through the linked folder, and the check
    // after it a new.png created through the dangling link.
    EXPECT_EQ(names_in(library), (std::vector<std::string>{"assets", "exports", "projects.db"}));
    EXPECT_TRUE(names_in(library / "assets").empty());

    // The exports folder takes pictures, through a link too; other failures name the output.
    fs::create_symlink(library / "exports" / "card.png", outside / "card.png");
    ASSERT_TRUE(exporter::write_still(outside / "card.png", kPicture, library));
    // The size is read at the link's target, which did not exist before: the picture was created
    // inside exports, the one part of the library accepted here.
    EXPECT_EQ(fs::file_size(library / "exports" / "card.png"), kPicture.size());
    EXPECT_EQ(exporter::write_still(outside / "missing" / "x.png", kPicture, library).error().full(),
              "writing " + (outside / "missing" / "x.png").string() + ": No such file or directory");
}

}  // namespace
