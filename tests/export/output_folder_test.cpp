// An export's work in progress is never a named file in the user's folder:
// the user's own files there are never taken for temporaries, a killed export
// leaves nothing beside the output, and the folder is held open throughout.
#include "export/output_folder.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "../mux/test_media.h"
#include "../render/default_project.h"
#include "../support/scoped_env.h"
#include "export/export_video.h"
#include "util/process.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Both ways of keeping work in progress out of sight: an unnamed file, and
// the program's own folder of a file system that has no unnamed files.
class OutputFolderTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { exporter::set_unnamed_files_allowed(GetParam()); }
    void TearDown() override { exporter::set_unnamed_files_allowed(true); }
};

model::Project project_with_song() {
    auto p = render_test::default_project(64, 36);
    p.audio = model::AudioMeta{"song.wav", "song.wav", 1.0};
    return p;
}

exporter::ExportSettings settings_for(const fs::path& out, const fs::path& song) {
    exporter::ExportSettings s;
    s.out_path = out;
    s.audio_path = song;
    s.end_frame = 4;
    return s;
}

TEST_P(OutputFolderTest, TheUsersFilesThatLookLikeTemporariesAreLeftAlone) {
    testmedia::TempDir dir;
    const auto song = dir / "song.wav";
    testmedia::write_wav(song, 48000, 1, testmedia::sine(48000, 1.0, 440, 0.5));
    const std::vector<std::string> users = {"holiday.video-0123456789abcdef0.mp4",
                                            "notes.part-0123456789abcdef01.txt",
                                            "letter.mux-0123456789abcdef012.docx", "song.video.mp4"};
    for (const auto& name : users) {
        std::ofstream(dir / name) << "the user's";
        fs::last_write_time(dir / name, fs::last_write_time(dir / name) - std::chrono::minutes(5));
    }
    std::ofstream(dir / "clip.mp4") << "an earlier export";

    const auto r = exporter::export_video(project_with_song(), settings_for(dir / "clip.mp4", song), {});
    ASSERT_TRUE(r) << r.error().full();
    EXPECT_TRUE(r->muxed_audio);
    EXPECT_EQ(testmedia::probe(dir / "clip.mp4").size(), 2u);  // replaced by the new video with its sound
    auto expected = users;
    expected.insert(expected.end(), {"clip.mp4", "song.wav"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path()), expected);  // nothing left beside them either
    for (const auto& name : users) EXPECT_EQ(read_file(dir / name), "the user's") << name;
}

// A process that ends without any clean-up (as SIGKILL would end it) in the
// middle of writing a file for `out`.
void killed_while_writing(const fs::path& out) {
    const pid_t child = ::fork();
    if (child == 0) {
        auto folder = exporter::OutputFolder::open(out);
        auto file = folder ? folder->temp_file() : tl::unexpected<std::string>("no folder");
        const bool written = file && ::write(file->fd(), "half a video", 12) == 12;
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_P(OutputFolderTest, AKilledExportLeavesNothingBesideTheOutput) {
    testmedia::TempDir dir;
    std::ofstream(dir / "mine.txt") << "the user's";
    killed_while_writing(dir / "clip.mp4");
    if (GetParam()) {
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"mine.txt"});
    } else {
        // Only the program's own folder, which holds only its own files.
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{exporter::kOwnFolderName, "mine.txt"}));
    }
}

// On a file system without unnamed files, a later export clears what a killed
// one left in the program's folder, and only that: a file another export is
// still writing, a link (and what it leads to) and a folder stay.
TEST(OwnFolderCleanUp, ALaterExportRemovesOnlyAKilledRunsLeftovers) {
    exporter::set_unnamed_files_allowed(false);
    struct Restore {
        ~Restore() { exporter::set_unnamed_files_allowed(true); }
    } restore;
    testmedia::TempDir dir;
    const auto song = dir / "song.wav";
    testmedia::write_wav(song, 48000, 1, testmedia::sine(48000, 1.0, 440, 0.5));
    std::ofstream(dir / "mine.txt") << "the user's";
    const fs::path own = dir / exporter::kOwnFolderName;

    auto other = exporter::OutputFolder::open(dir / "other.mp4");
    ASSERT_TRUE(other);
    auto live = other->temp_file();
    ASSERT_TRUE(live);
    ASSERT_EQ(::write(live->fd(), "being written", 13), 13);
    const auto live_names = names_in(own);
    ASSERT_EQ(live_names.size(), 1u);
    killed_while_writing(dir / "clip.mp4");
    ASSERT_EQ(names_in(own).size(), 2u);  // the live one and the leftover
    fs::create_symlink(dir / "mine.txt", own / "link.mp4");
    fs::create_directory(own / "kept");
    std::ofstream(own / "kept" / "inside.mp4") << "not looked into";

    const auto r = exporter::export_video(project_with_song(), settings_for(dir / "clip.mp4", song), {});
    ASSERT_TRUE(r) << r.error().full();
    std::vector<std::string> kept = {live_names[0], "kept", "link.mp4"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(names_in(own), kept);
    EXPECT_EQ(read_file(own / live_names[0]), "being written");
    EXPECT_EQ(read_file(dir / "mine.txt"), "the user's");
    EXPECT_EQ(names_in(own / "kept"), std::vector<std::string>{"inside.mp4"});
    EXPECT_EQ(testmedia::probe(dir / "clip.mp4").size(), 2u);
}

TEST_P(OutputFolderTest, AFolderSwappedInMidExportReceivesNothing) {
    testmedia::TempDir dir;
    const auto song = dir / "song.wav";
    testmedia::write_wav(song, 48000, 1, testmedia::sine(48000, 1.0, 440, 0.5));
    fs::create_directory(dir / "out");
    bool swapped = false;
    const auto r = exporter::export_video(project_with_song(), settings_for(dir / "out" / "clip.mp4", song),
                                          [&](std::uint32_t, std::uint32_t) {
                                              if (swapped) return;
                                              fs::rename(dir / "out", dir / "moved");
                                              fs::create_directory(dir / "out");
                                              swapped = true;
                                          });
    ASSERT_TRUE(r) << r.error().full();
    ASSERT_TRUE(swapped);
    EXPECT_TRUE(names_in(dir / "out").empty());
    EXPECT_EQ(names_in(dir / "moved"), std::vector<std::string>{"clip.mp4"});
    EXPECT_EQ(testmedia::probe(dir / "moved" / "clip.mp4").size(), 2u);
    // The outcome (the command line's last line, the editor's "done") says where the file went.
    EXPECT_EQ(r->path, fs::canonical(dir / "moved") / "clip.mp4");
}

// Without descriptor paths (no /proc) the temporaries have names in the
// program's folder. The folder moved mid-export, and a folder put at its path
// whose program's folder is a link to another: the export still lands whole
// in the folder it held, nothing reaches the other folder, and the outcome
// names no file it cannot vouch for. With a song (muxed) and without.
TEST(WithoutDescriptorPaths, AFolderMovedAndSwappedMidExportLosesNothingAndReceivesNothing) {
    exporter::set_unnamed_files_allowed(false);
    exporter::set_descriptor_paths_allowed(false);
    struct Restore {
        ~Restore() {
            exporter::set_unnamed_files_allowed(true);
            exporter::set_descriptor_paths_allowed(true);
        }
    } restore;
    for (const bool with_song : {true, false}) {
        SCOPED_TRACE(with_song ? "with a song" : "without a song");
        testmedia::TempDir dir;
        const auto song = dir / "song.wav";
        testmedia::write_wav(song, 48000, 1, testmedia::sine(48000, 1.0, 440, 0.5));
        fs::create_directories(dir / "out");
        fs::create_directories(dir / "other");
        auto settings = settings_for(dir / "out" / "clip.mp4", song);
        if (!with_song) settings.audio_path.reset();
        bool swapped = false;
        const auto r = exporter::export_video(project_with_song(), settings, [&](std::uint32_t, std::uint32_t) {
            if (swapped) return;
            fs::rename(dir / "out", dir / "moved");
            fs::create_directory(dir / "out");
            fs::create_directory_symlink(dir / "other", dir / "out" / exporter::kOwnFolderName);
            swapped = true;
        });
        ASSERT_TRUE(r) << r.error().full();
        ASSERT_TRUE(swapped);
        EXPECT_EQ(names_in(dir / "moved"), std::vector<std::string>{"clip.mp4"});
        EXPECT_EQ(testmedia::probe(dir / "moved" / "clip.mp4").size(), with_song ? 2u : 1u);
        EXPECT_TRUE(names_in(dir / "other").empty());
        EXPECT_EQ(names_in(dir / "out"), std::vector<std::string>{exporter::kOwnFolderName});
        EXPECT_TRUE(r->folder_unknown);
        EXPECT_EQ(r->path, "clip.mp4");
    }
}

// A folder of the user's that has the program's folder name, beside an
// earlier output that the export replaces (which takes the program's folder
// in either mode): nothing in it is taken for the program's, not even a copy
// of what the program left there, nor a file named like its temporaries.
TEST_P(OutputFolderTest, TheUsersFolderWithTheProgramsNameIsLeftAlone) {
    testmedia::TempDir dir;
    const auto song = dir / "song.wav";
    testmedia::write_wav(song, 48000, 1, testmedia::sine(48000, 1.0, 440, 0.5));
    // The program's folder with what a killed export left there, copied by
    // the user (marks and all).
    testmedia::TempDir elsewhere;
    exporter::set_unnamed_files_allowed(false);
    killed_while_writing(elsewhere / "clip.mp4");
    exporter::set_unnamed_files_allowed(GetParam());
    const fs::path users = dir / exporter::kOwnFolderName;
    const std::string copy = "cp -a '" + (elsewhere / exporter::kOwnFolderName).string() + "' '" + dir.path().string() + "/'";
    ASSERT_EQ(std::system(copy.c_str()), 0);
    const auto copied = names_in(users);
    std::ofstream(users / "notes.txt") << "the user's notes";
    std::ofstream(users / "keep.mp3") << "the user's song";
    std::ofstream(users / "clip.0123456789abcdef0.mp4") << "the user's clip";
    std::ofstream(dir / "clip.mp4") << "an earlier export";
    std::map<std::string, std::string> before;
    for (const auto& name : names_in(users)) before[name] = read_file(users / name);

    const auto r = exporter::export_video(project_with_song(), settings_for(dir / "clip.mp4", song), {});
    ASSERT_TRUE(r) << r.error().full();
    EXPECT_EQ(testmedia::probe(dir / "clip.mp4").size(), 2u);
    std::map<std::string, std::string> after;
    for (const auto& name : names_in(users)) after[name] = read_file(users / name);
    EXPECT_EQ(after, before);
    EXPECT_EQ(copied.size(), 1u);
    // The folder the export made for itself instead is gone with its files.
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{exporter::kOwnFolderName, "clip.mp4", "song.wav"}));
}

// On a file system without unnamed files the temporary has a name. A
// terminating signal removes it through the folder the export holds, even
// after that folder was moved and a link to another folder put at its path,
// where a file of the same name is left as it was.
TEST(OwnFolderCleanUp, ASignalRemovesTheTemporaryWhereverItsFolderWent) {
    testmedia::TempDir dir;
    fs::create_directory(dir / "out");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        exporter::set_unnamed_files_allowed(false);
        util::end_children_with_this_process();
        auto folder = exporter::OutputFolder::open(dir / "out" / "clip.mp4");
        auto file = folder ? folder->temp_file() : tl::unexpected<std::string>("no folder");
        if (!file || ::write(file->fd(), "half a video", 12) != 12) ::_exit(1);
        (void)!::write(ready[1], "r", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    const auto temporaries = names_in(dir / "out" / exporter::kOwnFolderName);
    ASSERT_EQ(temporaries.size(), 1u);
    const std::string name = temporaries[0];

    fs::rename(dir / "out", dir / "moved");
    const fs::path other = dir / "other" / exporter::kOwnFolderName;
    fs::create_directories(other);
    std::ofstream(other / name) << "the user's";
    fs::create_directory_symlink(dir / "other", dir / "out");
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;

    EXPECT_EQ(read_file(other / name), "the user's");
    // The program's folder went too, left empty.
    EXPECT_TRUE(names_in(dir / "moved").empty());
}

INSTANTIATE_TEST_SUITE_P(UnnamedAndOwnFolder, OutputFolderTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Unnamed" : "OwnFolder";
                         });

}  // namespace
