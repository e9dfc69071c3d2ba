// What an export refuses before rendering a frame (bad canvas, output paths
// it must not replace, containers that cannot hold the video, songs that do
// not play), and exports racing for one output path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "../mux/test_media.h"
#include "../render/default_project.h"
#include "../support/fifo.h"
#include "../support/scoped_env.h"
#include "export/export_video.h"
#include "export/preflight.h"

namespace {

namespace fs = std::filesystem;
using exporter::ExportSettings;

// The starting point every case in these tests alters. At 64 by 36 both sides are even and small,
// so a refusal comes from what the test changed and the exports that do run stay quick.
model::Project small_project() { return render_test::default_project(64, 36); }

// Reads byte for byte, without newline conversion. A file that cannot be opened reads as an empty
// string, so comparing with a non-empty text also fails when the file has disappeared.
std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Bare names of the direct entries, subfolders included but not entered. The directory iterator
// gives no fixed order, so the names are sorted, and expected lists must be written in sorted
// order too.
std::vector<fs::path> files_in(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs a table of exports that each break one thing in an otherwise valid setup. Every case must
// fail with its own message and no progress call, and after all of them the folder must hold just
// the files prepared here.
TEST(ExportPreflight, RefusedBeforeTheFirstFrameWithAnErrorNamingTheCause) {
    testmedia::TempDir dir;
    const fs::path library = dir / "library";
    fs::create_directories(library / "assets");
    fs::create_directories(library / "exports");
    testmedia::write_bytes(library / "assets" / "song.mp3", "the project's own song");
    // A directory whose extension would be acceptable, so its refusal has to come from its not
    // being a regular file.
    fs::create_directories(dir / "folder.mp4");
    testmedia::write_bytes(dir / "text.mp3", "a text file named like a song");
    testmedia::write_bytes(dir / "empty.wav", "");
    // One second of picture with no audio track: a media file that opens properly, yet has nothing
    // to play as a song.
    ASSERT_TRUE(testmedia::ffmpeg("-f lavfi -i testsrc=size=32x32:rate=5:duration=1 -pix_fmt yuv420p " +
                                  testmedia::quote(dir / "silent.mp4")));
    // It opens and decodes, but no resampler mixes 255 channels.
    testmedia::write_wav(dir / "crowd.wav", 8000, 255, std::vector<std::int16_t>(255 * 800, 100));
    // 252 letters plus the four bytes of ".mp4" make 256, one more than the limit of 255.
    const std::string long_name = std::string(252, 'n') + ".mp4";

    // The setup function edits a fresh project and settings just before the export. The error is
    // the beginning of the expected message, not necessarily all of it.
    struct Case {
        const char* name;
        std::function<void(model::Project&, ExportSettings&)> setup;
        std::string error;
    };
    const std::string d = dir.path().string();
    // Texts ending in ": " stop where the cause reported by the media library would follow, so the
    // test does not depend on its wording. The lambdas capture the paths above by reference and
    // must not outlive this test.
    const std::vector<Case> cases{
        {"width 0", [](auto& p, auto&) { p.width = 0; }, "canvas width is 0"},
        {"odd height", [](auto& p, auto&) { p.height = 35; }, "canvas height 35 is odd; a video needs an even height"},
        {"huge canvas", [](auto& p, auto&) { p.width = p.height = 30000; },
         "canvas width 30000 is larger than the renderer supports (at most 7680)"},
        {"absurd frame rate", [](auto& p, auto&) { p.fps = 100000; }, "frame rate 100000 is out of range (1\u2013240)"},
        {"inside the library", [&](auto&, auto& s) { s.out_path = library / "assets" / "song.mp3"; },
         "output " + (library / "assets" / "song.mp3").string() + " is inside the project library (" +
             library.string() + "); choose a path outside it"},
        {"the library's folder by another spelling",
         [&](auto&, auto& s) { s.out_path = library / "exports" / ".." / "projects.mp4"; },
         "output " + (library / "exports" / ".." / "projects.mp4").string() + " is inside the project library (" +
             library.string() + "); choose a path outside it"},
        {"not a regular file", [&](auto&, auto& s) { s.out_path = dir / "folder.mp4"; },
         "output " + d + "/folder.mp4 exists and is not a regular file"},
        {"a device", [](auto&, auto& s) { s.out_path = "/dev/null"; },
         "output /dev/null exists and is not a regular file"},
        {"a picture container", [&](auto&, auto& s) { s.out_path = dir / "x.png"; },
         "output " + d + "/x.png: a .png file cannot hold the video (use .mp4, .mov or .mkv)"},
        {"no extension", [&](auto&, auto& s) { s.out_path = dir / "clip"; },
         "output " + d + "/clip: a file without an extension cannot hold the video (use .mp4, .mov or .mkv)"},
        {"a text file as the song", [&](auto&, auto& s) { s.audio_path = dir / "text.mp3"; },
         "the song " + d + "/text.mp3 cannot be played: "},
        {"an empty song", [&](auto&, auto& s) { s.audio_path = dir / "empty.wav"; },
         "the song " + d + "/empty.wav cannot be played: "},
        {"a video without sound as the song", [&](auto&, auto& s) { s.audio_path = dir / "silent.mp4"; },
         "the song " + d + "/silent.mp4 cannot be played: no audio stream in "},
        // A stored sound is named as the user imported it, never by the library's file.
        {"a stored song that does not play",
         [&](auto&, auto& s) {
             // The same silent file as in the case before, now with a name set: the message must
             // use that name in both places where the path stood.
             s.audio_path = dir / "silent.mp4";
             s.audio_name = "Night Drive.mp3";
         },
         "the song Night Drive.mp3 cannot be played: no audio stream in Night Drive.mp3"},
        {"a stored background sound that does not play",
         [&](auto&, auto& s) { s.background_sound = exporter::BackgroundSound{dir / "text.mp3", 1.0f, false, "rain.wav"}; },
         "the background sound rain.wav cannot be played: opening audio rain.wav: "},
        {"255 channels", [&](auto&, auto& s) { s.audio_path = dir / "crowd.wav"; },
         "the song " + d + "/crowd.wav cannot be played: 255 audio channels, more than the 64 that can be mixed"},
        {"a name longer than the file system takes", [&](auto&, auto& s) { s.out_path = dir / long_name; },
         "output file name is 256 bytes long; the file system takes at most 255"},
        {"a missing folder", [&](auto&, auto& s) { s.out_path = dir / "no" / "such" / "x.mp4"; },
         "cannot write in " + d + "/no/such: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Project and settings are built anew for each case, so one case's damage cannot cause the
        // next one's refusal.
        auto p = small_project();
        ExportSettings s;
        s.out_path = dir / "out.mp4";
        s.library_dir = library;
        s.end_frame = 3;
        // Runs after the defaults are filled in, since many cases replace the output path set
        // above.
        c.setup(p, s);
        int frames = 0;
        // The progress callback serves as a detector: a single call would mean that rendering had
        // begun.
        const auto r = exporter::export_video(p, s, [&](std::uint32_t, std::uint32_t) { ++frames; });
        ASSERT_FALSE(r);
        // A reverse search limited to position 0 can match only at the very start, so this tests
        // for a prefix.
        EXPECT_EQ(r.error().full().rfind(c.error, 0), 0u) << r.error().full();
        EXPECT_EQ(frames, 0) << "refused before rendering";
    }
    // This song was itself named as an output path in one case, so its content shows that the
    // refusal came before any write.
    EXPECT_EQ(read_file(library / "assets" / "song.mp3"), "the project's own song");
    // Neither out.mp4 nor a temporary file may appear, nor the folder "no" from the missing folder
    // case: an export does not create its output folder.
    EXPECT_EQ(files_in(dir.path()),
              (std::vector<fs::path>{"crowd.wav", "empty.wav", "folder.mp4", "library", "silent.mp4", "text.mp3"}));
}

// The accepted side of the limits above. The checks are called directly, so no 4K frame has to be
// rendered.
TEST(ExportPreflight, FourKAndTheLibrarysExportsFolderAreFine) {
    testmedia::TempDir dir;
    fs::create_directories(dir / "library" / "exports");
    auto p = small_project();
    p.width = 3840;
    p.height = 2160;
    EXPECT_TRUE(exporter::check_canvas(p));
    ExportSettings s;
    s.library_dir = dir / "library";
    // The exports folder is the exception to the library rule. The case above that steps out of it
    // through ".." is still refused.
    s.out_path = dir / "library" / "exports" / "song.mp4";
    EXPECT_TRUE(exporter::check_output(s));
    // The upper-case name shows that the extension is compared without regard to case.
    for (const char* name : {"a.mov", "a.mkv", "a.MP4"}) {
        s.out_path = dir / name;
        EXPECT_TRUE(exporter::check_output(s)) << name;
    }
}

TEST(ExportPreflight, AnUnwritableFolderIsNamed) {
    // Permission bits do not stop root, so the export would succeed and the test would fail for no
    // good reason.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    testmedia::TempDir dir;
    fs::create_directories(dir / "ro");
    // Listing and entering stay allowed; just creating files is denied.
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    ExportSettings s;
    s.out_path = dir / "ro" / "x.mp4";
    const auto r = exporter::export_video(small_project(), s, {});
    // Restored before the assertions, because a failing ASSERT leaves the test at once and the
    // folder would stay read-only.
    fs::permissions(dir / "ro", fs::perms::owner_all);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "cannot write in " + (dir / "ro").string() + ": Permission denied");
}

// Three exports to one output at once, beside files that merely look like an
// export's temporary ones: each export works on files of its own, the output
// is whole at the end, and nothing else in the folder is touched.
TEST(ExportPreflight, ExportsRacingForOneOutputEachLeaveAWholeFile) {
    testmedia::TempDir dir;
    const auto wav = dir / "song.wav";
    testmedia::write_wav(wav, 48000, 1, testmedia::sine(48000, 1.0, 440, 0.5));
    testmedia::write_bytes(dir / "clip.video.mp4", "unrelated");
    testmedia::write_bytes(dir / "clip.mux.mp4", "unrelated too");
    // Set once before the threads start and kept until they are joined, as changing the
    // environment while other threads read it is a data race.
    const test_support::ScopedEnv depth("BRUMEL_PIPELINE_DEPTH", "2");
    std::atomic<int> succeeded{0};
    std::vector<std::thread> exports;
    for (int i = 0; i < 3; ++i)
        exports.emplace_back([&] {
            // Settings and project are local to each thread; the output path and the song file are
            // what the exports share.
            ExportSettings s;
            s.out_path = dir / "clip.mp4";
            s.audio_path = wav;
            s.end_frame = 8;
            auto p = small_project();
            p.audio = model::AudioMeta{"song.wav", "song.wav", 1.0};
            const auto r = exporter::export_video(p, s, {});
            EXPECT_TRUE(r) << r.error().full();
            // The result is tested again because a failed EXPECT does not stop the lambda, and
            // reading the outcome of a failed export would be invalid.
            if (r && r->muxed_audio) ++succeeded;
        });
    // The threads use the folder, the song path and the counter by reference, so they must end
    // before the test looks at the results or leaves.
    for (auto& t : exports) t.join();
    EXPECT_EQ(succeeded.load(), 3);
    const auto streams = testmedia::probe(dir / "clip.mp4");
    EXPECT_EQ(streams.size(), 2u) << "video and audio";
    EXPECT_EQ(read_file(dir / "clip.video.mp4"), "unrelated");
    EXPECT_EQ(read_file(dir / "clip.mux.mp4"), "unrelated too");
    EXPECT_EQ(files_in(dir.path()),
              (std::vector<fs::path>{"clip.mp4", "clip.mux.mp4", "clip.video.mp4", "song.wav"}));
}

}  // namespace

namespace {

// A FIFO in place of the song or the backdrop would block the export for
// good on opening it: it is refused at once, on one render thread and on
// several.
TEST(ExportPreflight, AFifoAsSongOrBackdropIsRefusedWithoutWaiting) {
    testmedia::TempDir dir;
    const fs::path fifo = dir / "pipe.png";
    ASSERT_TRUE(test_support::make_fifo(fifo));
    const std::string f = fifo.string();
    // With song false, the FIFO becomes the backdrop, and image chooses whether it is opened as a
    // picture or as a video.
    struct Case {
        const char* depth;
        bool song, image;
        std::string error;
    };
    // The backdrop cases run at depth 0 and 3 because the message differs: an error raised on a
    // render thread arrives with "render thread failed: " in front.
    const Case cases[] = {
        {"0", true, false, "the song " + f + " cannot be played: opening audio " + f + ": not a regular file"},
        {"0", false, true, "opening backdrop image: not a regular file"},
        {"3", false, true, "render thread failed: opening backdrop image: not a regular file"},
        {"0", false, false, "opening backdrop video: not a regular file"},
        {"3", false, false, "render thread failed: opening backdrop video: not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const test_support::ScopedEnv depth("BRUMEL_PIPELINE_DEPTH", c.depth);
        ExportSettings s;
        s.out_path = dir / "out.mp4";
        s.end_frame = 3;
        if (c.song) s.audio_path = fifo;
        else s.backdrop_path = fifo;
        s.backdrop_is_image = c.image;
        // Stays empty until the export has returned, so a missing result can be told apart from a
        // failed export.
        std::optional<util::Result<exporter::ExportOutcome>> r;
        EXPECT_TRUE(test_support::returns_within(20, fifo, [&] { r = exporter::export_video(small_project(), s, {}); }));
        // Needs both a result and a failure in it; otherwise reading the error below would be
        // invalid.
        ASSERT_TRUE(r && !*r);
        EXPECT_EQ(r->error().full(), c.error);
    }
}

}  // namespace
