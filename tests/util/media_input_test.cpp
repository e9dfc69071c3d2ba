// Media files opened within bounds: only the streams used are read (no
// picture of another stream, no cover art of a song, is ever decoded), and
// FFmpeg reads the very file that was checked, whatever the name points to
// by the time it reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
}

#include "../backdrop/media.h"
#include "../support/fifo.h"
#include "store/probe.h"
#include "util/media_input.h"

namespace {

namespace fs = std::filesystem;
using backdrop_test::ffmpeg;

// Streams whose first picture was decoded: stream info knows their pixel format.
int decoded_pictures(const AVFormatContext& input) {
    int n = 0;
    for (unsigned i = 0; i < input.nb_streams; ++i) {
        const AVCodecParameters& par = *input.streams[i]->codecpar;
        if (par.codec_type == AVMEDIA_TYPE_VIDEO && par.format >= 0) ++n;
    }
    return n;
}

class MediaInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ffmpeg("-f lavfi -i color=c=red:s=96x64 -frames:v 1 '" + (dir / "pic.png").string() + "'"));
        ASSERT_TRUE(ffmpeg("-f lavfi -i sine=d=1 '" + song.string() + "'"));
    }
    backdrop_test::TempDir dir;
    fs::path song = dir / "song.wav";
};

TEST_F(MediaInput, ASongsCoverPicturesAreNeverDecoded) {
    const fs::path covered = dir / "covered.mp3";
    ASSERT_TRUE(ffmpeg("-i '" + song.string() + "' -i '" + (dir / "pic.png").string() +
                       "' -map 1:v -map 1:v -map 1:v -map 0:a -c:v copy -c:a libmp3lame -disposition:v attached_pic "
                       "-id3v2_version 3 '" + covered.string() + "'"));
    const auto input = ff::open_media_input(covered, ff::MediaUse::Sound);
    ASSERT_TRUE(input) << input.error().full();
    // The covers are in the ID3 tag, hidden before the reader sees it.
    ASSERT_EQ((*input)->nb_streams, 1u);
    EXPECT_EQ(decoded_pictures(**input), 0);
    const auto seconds = store::probe_sound(covered, "covered.mp3");
    ASSERT_TRUE(seconds) << seconds.error().full();
    EXPECT_NEAR(*seconds, 1.0, 0.1);
}

TEST_F(MediaInput, OnlyTheVideoStreamUsedIsRead) {
    const fs::path streams = dir / "streams.mkv";
    const std::string pic = (dir / "pic.png").string();
    ASSERT_TRUE(ffmpeg("-i '" + pic + "' -i '" + pic + "' -i '" + pic + "' -map 0:v -map 1:v -map 2:v -c copy '" +
                       streams.string() + "'"));
    auto input = ff::open_media_input(streams, ff::MediaUse::Picture);
    ASSERT_TRUE(input) << input.error().full();
    ASSERT_EQ((*input)->nb_streams, 3u);
    EXPECT_EQ(decoded_pictures(**input), 1);
    const int used = ff::find_used_stream(**input, AVMEDIA_TYPE_VIDEO);
    ASSERT_GE(used, 0);
    EXPECT_GE((*input)->streams[used]->codecpar->format, 0);  // the one decoded
    const auto probe = store::probe_video(streams);
    ASSERT_TRUE(probe) << probe.error().full();
    EXPECT_EQ(probe->width, 96u);
    EXPECT_EQ(probe->height, 64u);
}

// The name flips between the song and a FIFO as fast as it can while the
// file is probed: each probe reads the song or refuses the FIFO, and none
// waits on the FIFO (as one that checked the name and then let FFmpeg open
// it again did, now and then).
TEST_F(MediaInput, AFifoSwappedInAfterTheCheckIsNeverOpened) {
    const fs::path fifo = dir / "fifo";
    ASSERT_TRUE(test_support::make_fifo(fifo));
    const fs::path name = dir / "swapped.wav";
    const fs::path other = dir / "other";
    ASSERT_EQ(::link(song.c_str(), name.c_str()), 0);
    ASSERT_EQ(::link(fifo.c_str(), other.c_str()), 0);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop) ::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    });
    int read = 0, refused = 0;
    // A probe waiting on the FIFO waits for good: the limit only tells that
    // from 400 probes run slowly (under the sanitizers, on a loaded machine).
    const bool returned = test_support::returns_within(180, fifo, [&] {
        for (int i = 0; i < 200; ++i) {
            const auto seconds = store::probe_sound(name, "swapped.wav");
            const auto video = store::probe_video(name);  // no picture in it, but opened all the same
            if (seconds) ++read;
            else ++refused;
            if (video) ADD_FAILURE() << "a song probed as a picture";
        }
    });
    stop = true;
    swapper.join();
    EXPECT_TRUE(returned) << "a probe waited on the FIFO";
    EXPECT_EQ(read + refused, 200);
}

TEST(PictureLimit, CountsTheRowsAsTheDecoderPadsThem) {
    struct Case {
        std::int64_t w, h;
        bool fits;
    };
    const Case cases[] = {
        {11264, 11363, true},   // a width the padding leaves alone: 127,992,832 pixels
        {11264, 11364, false},  // one row more passes the limit
        {11300, 11299, true},   // 11328 padded, 127,995,072
        {11300, 11300, false},  // 127.7 megapixels, but 128,006,400 once padded
        {1, 1, true},
        {0, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(ff::picture_fits(c.w, c.h), c.fits);
    }
}

// A playlist, a list of files to join, a picture format the program does
// not take: refused by their content, whatever their name says, before
// their reader opens anything (a live playlist would be read again and
// again, forever).
TEST_F(MediaInput, OnlyTheFormatsMeantForTheUseAreRead) {
    const fs::path segment = dir / "seg.ts";
    ASSERT_TRUE(ffmpeg("-f lavfi -i color=c=red:s=64x64:d=1 -c:v libx264 -f mpegts '" + segment.string() + "'"));
    const std::string live = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:1\n#EXT-X-MEDIA-SEQUENCE:0\n"
                             "#EXTINF:1.0,\nseg.ts\n";
    backdrop_test::write_file(dir / "live_as.mp4", live);
    backdrop_test::write_file(dir / "finished.mp4", live + "#EXT-X-ENDLIST\n");
    backdrop_test::write_file(dir / "joined.mp4", "ffconcat version 1.0\nfile seg.ts\n");
    const fs::path j2k = dir / "photo.png";
    ASSERT_TRUE(ffmpeg("-f lavfi -i color=c=red:s=64x64 -frames:v 1 -c:v jpeg2000 -f image2 '" +
                       (dir / "photo.j2k").string() + "'"));
    fs::rename(dir / "photo.j2k", j2k);
    for (const char* name : {"live_as.mp4", "finished.mp4", "joined.mp4", "photo.png"}) {
        SCOPED_TRACE(name);
        const auto picture = ff::open_media_input(dir / name, ff::MediaUse::Picture);
        ASSERT_FALSE(picture);
        // A picture format that is not read is named.
        EXPECT_EQ(picture.error().full(), std::string(name) == "photo.png"
                                              ? "the file is a JPEG 2000 picture, which is not supported"
                                              : "not a picture or video that can be read");
        const auto sound = ff::open_media_input(dir / name, ff::MediaUse::Sound);
        ASSERT_FALSE(sound);
        EXPECT_EQ(sound.error().full(), "not a sound that can be read");
    }
    // What each use reads, by FFmpeg's names for its readers.
    struct Case {
        const char* reader;
        bool picture, sound;
    };
    for (const Case c : {Case{"mov,mp4,m4a,3gp,3g2,mj2", true, true}, Case{"matroska,webm", true, true},
                         Case{"png_pipe", true, false}, Case{"tiff_pipe", true, false}, Case{"mp3", false, true},
                         Case{"wav", false, true}, Case{"hls", false, false}, Case{"dash", false, false},
                         Case{"concat", false, false}, Case{"image2", false, false}, Case{"j2k_pipe", false, false},
                         Case{"lavfi", false, false}, Case{"", false, false}}) {
        SCOPED_TRACE(c.reader);
        EXPECT_EQ(ff::format_read_for(c.reader, ff::MediaUse::Picture), c.picture);
        EXPECT_EQ(ff::format_read_for(c.reader, ff::MediaUse::Sound), c.sound);
    }
    // What is meant still opens, whatever its name.
    fs::copy_file(dir / "pic.png", dir / "pic.mp4");
    EXPECT_TRUE(ff::open_media_input(dir / "pic.mp4", ff::MediaUse::Picture));
    EXPECT_TRUE(ff::open_media_input(segment, ff::MediaUse::Picture));
    EXPECT_TRUE(ff::open_media_input(song, ff::MediaUse::Sound));
}

// Stream info read past its deadline is given up, whatever the reader made
// of being interrupted.
TEST_F(MediaInput, ReadingStreamInfoEndsAtItsDeadline) {
    const fs::path clip = dir / "clip.mp4";
    ASSERT_TRUE(ffmpeg("-f lavfi -i color=c=red:s=64x64:d=1 -c:v libx264 '" + clip.string() + "'"));
    auto input = ff::open_checked_input(clip, ff::MediaUse::Picture);
    ASSERT_TRUE(input) << input.error().full();
    const auto late = ff::read_stream_info(*input, ff::MediaUse::Picture, std::chrono::milliseconds(0));
    ASSERT_FALSE(late);
    EXPECT_EQ(late.error().full(), "reading it took longer than 0 s");
    auto again = ff::open_checked_input(clip, ff::MediaUse::Picture);
    ASSERT_TRUE(again);
    EXPECT_TRUE(ff::read_stream_info(*again, ff::MediaUse::Picture));
}

}  // namespace
