// backdrop set and project new --audio over files made to hurt: a picture
// declaring more than any export can hold, a damaged picture, playlists and
// a picture format the program does not take under a name it does. Each is
// refused with a clear message and leaves nothing in the library; ordinary
// media are still taken.
#include <gtest/gtest.h>

#include "cli_test_support.h"
#include "util/memory_budget.h"

namespace {

namespace fs = std::filesystem;
using cli_test::run_cli;

std::string be16(std::uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
std::string be32(std::uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// A TIFF header alone: one directory declaring a `w` x `h` RGBA picture of
// 16-bit samples, and no pixels.
std::string tiff_declaring(std::uint32_t w, std::uint32_t h) {
    std::string entries;
    const auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value) {
        entries += be16(tag) + be16(type) + be32(count) + (type == 3 && count == 1 ? be16(value) + be16(0) : be32(value));
    };
    entry(256, 4, 1, w);
    entry(257, 4, 1, h);
    entry(258, 3, 4, 8 + 2 + 8 * 12 + 4);  // the four sample sizes, stored after the directory
    entry(259, 3, 1, 8);                   // deflate
    entry(262, 3, 1, 2);                   // RGB
    entry(273, 4, 1, 0);
    entry(277, 3, 1, 4);
    entry(338, 3, 1, 2);  // the fourth sample is alpha
    return "MM" + be16(42) + be32(8) + be16(8) + entries + be32(0) + be16(16) + be16(16) + be16(16) + be16(16);
}

// A PNG header declaring a `w` x `h` RGBA picture of 16-bit samples.
std::string png_declaring(std::uint32_t w, std::uint32_t h) {
    const std::string ihdr = be32(w) + be32(h) + std::string("\x10\x06\0\0\0", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + ihdr + be32(0);
}

class UntrustedMedia : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    cli_test::ScopedEnv env{"BRUMEL_STORE_DIR", tmp.path().string()};

    std::vector<std::string> library_files() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(tmp / "store" / "assets", ec))
            names.push_back(e.path().filename().string());
        return names;
    }
    cli_test::Outcome set(const std::string& id, const fs::path& file) {
        return run_cli({"backdrop", "set", "--project", id, "--file", file.string()});
    }
    // A one-segment HLS playlist, live or finished.
    void write_playlist(const fs::path& path, bool finished) {
        cli_test::make_clip(tmp / "seg.ts", 1, 64, 64);
        cli_test::write_file(path, std::string("#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n") +
                                       "#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:1.0,\nseg.ts\n" +
                                       (finished ? "#EXT-X-ENDLIST\n" : ""));
    }
};

// Within the picture limit, but 8 bytes a pixel: the picture alone takes more
// than any export can give its backdrop. Refused from the few bytes of its
// header, before its decoder allocates anything.
TEST_F(UntrustedMedia, APictureNoExportCanHoldIsRefusedFromItsHeader) {
    const auto id = cli_test::create_small_project();
    const std::string most = std::to_string(util::megabytes(util::backdrop_decoder_allowance(false, 0, 0)));
    // The picture, and the four scaled to cover 1920 x 1080 (1920 x 1936) that measuring it holds.
    const std::string needs = std::to_string(util::megabytes(11264ull * 11360 * 8 + 4 * 4ull * 1920 * 1936));
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"deep.tiff", tiff_declaring(11264, 11360)}, Case{"deep.png", png_declaring(11264, 11360)}}) {
        SCOPED_TRACE(c.name);
        cli_test::write_file(tmp / c.name, c.bytes);
        const auto o = set(id, tmp / c.name);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, "error: importing backdrop: the picture is 11264 \u00d7 11360 pixels: decoding it takes at "
                         "least " + needs + " MB, more than the " + most + " MB an export can give its backdrop\n");
    }
    EXPECT_EQ(library_files(), std::vector<std::string>{});
    EXPECT_FALSE(cli_test::stored(id).background_video);
}

TEST_F(UntrustedMedia, ADamagedPictureIsRefusedWhenSetNotAtEveryExport) {
    const auto id = cli_test::create_small_project();
    ASSERT_TRUE(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=640x480 -frames:v 1 -pix_fmt rgb48be '" +
                             (tmp / "whole.png").string() + "'").c_str()) == 0);
    const std::string whole = cli_test::read_file(tmp / "whole.png");
    cli_test::write_file(tmp / "cut.png", whole.substr(0, whole.size() / 3));
    const auto o = set(id, tmp / "cut.png");
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "error: importing backdrop: no picture could be decoded from it: it is damaged or cut short\n");
    EXPECT_EQ(library_files(), std::vector<std::string>{});
    EXPECT_FALSE(cli_test::stored(id).background_video);
}

TEST_F(UntrustedMedia, PlaylistsAndFormatsNotMeantAreRefusedWhateverTheirName) {
    const auto id = cli_test::create_small_project();
    write_playlist(tmp / "finished.mp4", true);
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i color=c=red:s=64x64 -frames:v 1 -c:v jpeg2000 "
                           "-f image2 '" + (tmp / "photo.png").string() + "'").c_str()), 0);
    cli_test::write_file(tmp / "joined.mp4", "ffconcat version 1.0\nfile seg.ts\n");
    for (const char* name : {"finished.mp4", "photo.png", "joined.mp4"}) {
        SCOPED_TRACE(name);
        const auto o = set(id, tmp / name);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, std::string("error: importing backdrop: ") +
                             (std::string(name) == "photo.png" ? "the file is a JPEG 2000 picture, which is not supported"
                                                               : "not a picture or video that can be read") +
                             "\n");
    }
    fs::copy_file(tmp / "finished.mp4", tmp / "finished.mp3");
    const auto song = run_cli({"project", "new", "--title", "S", "--audio", (tmp / "finished.mp3").string()});
    EXPECT_EQ(song.code, 1);
    EXPECT_EQ(song.err, "error: no sound could be read from " + (tmp / "finished.mp3").string() +
                            ": it is damaged or not an audio file\n");
    EXPECT_EQ(library_files(), std::vector<std::string>{});
    EXPECT_FALSE(cli_test::stored(id).background_video);
}

// A live playlist is never read again and again: the program ends with a
// clear refusal, and its copy is gone.
TEST_F(UntrustedMedia, ALivePlaylistNamedLikeAClipIsRefused) {
    const auto id = cli_test::create_small_project();
    write_playlist(tmp / "live_as.mp4", false);
    const auto child = cli_test::start_binary({"cli", "backdrop", "set", "--project", id, "--file",
                                               (tmp / "live_as.mp4").string()},
                                              {"BRUMEL_STORE_DIR=" + tmp.path().string()}, "", tmp.path());
    const auto o = cli_test::wait_binary_within(child, std::chrono::seconds(120));
    ASSERT_TRUE(o) << "still reading the playlist";
    EXPECT_EQ(o->code, 1);
    EXPECT_EQ(o->err, "error: importing backdrop: not a picture or video that can be read\n");
    EXPECT_EQ(library_files(), std::vector<std::string>{});
}

TEST_F(UntrustedMedia, OrdinaryMediaAreStillTaken) {
    const auto id = cli_test::create_small_project();
    cli_test::make_still(tmp / "still.png", 320, 240);
    cli_test::make_still(tmp / "photo.jpg", 320, 240);
    cli_test::make_clip(tmp / "clip.mp4", 1, 320, 240);
    for (const char* name : {"still.png", "photo.jpg", "clip.mp4"}) {
        SCOPED_TRACE(name);
        const auto o = set(id, tmp / name);
        EXPECT_EQ(o.code, 0) << o.err;
        ASSERT_TRUE(cli_test::stored(id).background_video);
        EXPECT_EQ(cli_test::stored(id).background_video->width, 320u);
    }
    cli_test::make_tone(tmp / "song.wav", 1);
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -i '" + (tmp / "song.wav").string() + "' '" +
                           (tmp / "song.mp3").string() + "'").c_str()), 0);
    for (const char* name : {"song.wav", "song.mp3"}) {
        SCOPED_TRACE(name);
        const auto o = run_cli({"project", "new", "--title", "S", "--audio", (tmp / name).string()});
        EXPECT_EQ(o.code, 0) << o.err;
    }
    // Every file in the library is an asset a project names.
    for (const auto& name : library_files()) EXPECT_NE(name.rfind(".importing-", 0), 0u) << name;
}

}  // namespace
