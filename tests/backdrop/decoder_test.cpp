#include "backdrop/decoder.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "backdrop/config.h"
#include "backdrop/still.h"
#include "media.h"

namespace {

using backdrop::BackdropDecoder;
using backdrop_test::counter;

// Clips shared by the tests of this file, made once.
class BackdropDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new backdrop_test::TempDir();
        clip30 = backdrop_test::make_counter_clip(*dir / "c30.mp4", 30, 4);
        clip24 = backdrop_test::make_counter_clip(*dir / "c24.mp4", 24, 2);
        raw = backdrop_test::make_counter_clip(*dir / "c30.h264", 30, 1);
        ts = backdrop_test::make_counter_clip(*dir / "c30.ts", 30, 2);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    static BackdropDecoder open(const std::filesystem::path& p) {
        auto d = BackdropDecoder::open_sized(p, 64, 48, false);
        EXPECT_TRUE(d) << d.error().full();
        return std::move(*d);
    }
    // The clip frame shown at t.
    static int shown(BackdropDecoder& d, double t) {
        const auto rgba = d.rgba_at(t);
        EXPECT_TRUE(rgba) << rgba.error().full();
        if (!rgba) return -1;
        EXPECT_EQ(rgba->size(), 4u * d.target_width() * d.target_height());
        return counter(*d.frame(), d.target_width(), d.target_height());
    }

    static inline backdrop_test::TempDir* dir = nullptr;
    static inline std::filesystem::path clip30, clip24, raw, ts;
};

TEST_F(BackdropDecoderTest, OpensWithSizeDurationAndSoftwareDecoding) {
    auto d = open(clip30);
    EXPECT_EQ(d.target_width(), 64u);
    EXPECT_EQ(d.target_height(), 48u);
    EXPECT_NEAR(d.duration(), 4.0, 1e-9);
    EXPECT_FALSE(d.last_time());
    EXPECT_FALSE(d.frame());
    EXPECT_EQ(shown(d, 0.5), 15);
}

TEST_F(BackdropDecoderTest, TheFrameOnScreenAtEachTimeWithOneSeek) {
    auto d = open(clip30);
    // 1.04 lies between the frames at 1.0333 and 1.0667: the first is on screen.
    EXPECT_EQ(shown(d, 1.00), 30);
    EXPECT_EQ(shown(d, 1.04), 31);
    EXPECT_EQ(shown(d, 1.08), 32);
    EXPECT_EQ(d.seeks(), 1u);
    ASSERT_TRUE(d.last_time());
    EXPECT_NEAR(*d.last_time(), 32 / 30.0, 1e-6);
}

TEST_F(BackdropDecoderTest, SeeksOnlyForLongStepsOrStepsBack) {
    struct Case {
        double next;
        bool seeks;
        int frame;
    };
    // From the frame at 1.0 s (frame 30).
    for (const Case c : {Case{0.5, true, 15}, Case{1.0 - 0.0005, false, 30}, Case{2.5, true, 75},
                         Case{1.9, false, 57}, Case{1.0, false, 30}}) {
        SCOPED_TRACE(c.next);
        auto d = open(clip30);
        ASSERT_EQ(shown(d, 1.0), 30);
        const auto seeks = d.seeks();
        EXPECT_EQ(shown(d, c.next), c.frame);
        EXPECT_EQ(d.seeks() - seeks, c.seeks ? 1u : 0u);
    }
}

TEST_F(BackdropDecoderTest, AskingTwiceForOneTimeKeepsTheFrameAndItsBuffer) {
    auto d = open(clip30);
    EXPECT_EQ(shown(d, 0.5), 15);
    const auto first = d.frame();
    EXPECT_EQ(shown(d, 0.5), 15);
    EXPECT_EQ(shown(d, 0.51), 15);  // still before the next frame (0.5333)
    EXPECT_EQ(d.frame(), first);
    EXPECT_EQ(d.seeks(), 1u);
}

TEST_F(BackdropDecoderTest, TimesWrapOverTheClipLength) {
    struct Case {
        double t;
        int frame;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case c : {Case{4.5, 15}, Case{-0.5, 105}, Case{-4.5, 105}, Case{8.0, 0}, Case{nan, 0}, Case{inf, 0},
                         Case{3.99, 119}}) {
        SCOPED_TRACE(c.t);
        auto d = open(clip30);
        EXPECT_EQ(shown(d, c.t), c.frame);
    }
}

// Exports ask for every frame of their own rate in order: the clip's frames
// follow without seeking, each shown from its time on, never early.
TEST_F(BackdropDecoderTest, ExportRatesPlayThroughWithoutSeeking) {
    struct Case {
        std::filesystem::path* clip;
        int clip_fps;
        int seconds;
        int export_fps;
    };
    for (const Case c : {Case{&clip24, 24, 2, 30}, Case{&clip30, 30, 4, 60}, Case{&clip30, 30, 4, 24},
                         Case{&clip30, 30, 4, 30}}) {
        SCOPED_TRACE(testing::Message() << c.clip_fps << " fps clip in a " << c.export_fps << " fps export");
        auto d = open(*c.clip);
        const int frames = c.seconds * c.export_fps;
        for (int f = 0; f < frames; ++f) {
            const int expected = (f * c.clip_fps) / c.export_fps;  // the last clip frame not after f / export_fps
            ASSERT_EQ(shown(d, f / double(c.export_fps)), expected) << "export frame " << f;
        }
        EXPECT_EQ(d.seeks(), 1u);
        // Each clip frame decoded once: no going back to a keyframe.
        EXPECT_EQ(d.frames_decoded(), static_cast<std::uint64_t>(c.seconds * c.clip_fps));
        // Past the end the clip starts over: one more seek.
        EXPECT_EQ(shown(d, frames / double(c.export_fps)), 0);
        EXPECT_EQ(d.seeks(), 2u);
    }
}

// MPEG-TS: timestamps start well above 0, and seeking without an index
// lands near the target, sometimes after it.
TEST_F(BackdropDecoderTest, TransportStreamTimesCountFromItsFirstFrame) {
    for (const auto& [t, frame] : {std::pair{1.9, 57}, std::pair{0.5, 15}, std::pair{1.0, 30}, std::pair{0.0, 0}}) {
        SCOPED_TRACE(t);
        auto d = open(ts);
        EXPECT_NEAR(d.duration(), 2.0, 0.01);
        EXPECT_EQ(shown(d, t), frame);
    }
    auto d = open(ts);
    for (int f = 0; f < 60; ++f) ASSERT_EQ(shown(d, f / 30.0), f);
    EXPECT_LE(d.seeks(), 2u);  // the first seek, and at most one step back to the start
}

// A raw H.264 stream: no duration, no timestamps, no seeking by time.
TEST_F(BackdropDecoderTest, UnknownDurationHoldsTheLastFrameAndClampsNegativeTimes) {
    auto d = open(raw);
    EXPECT_EQ(d.duration(), 0.0);
    EXPECT_EQ(shown(d, 0.5), 15);
    EXPECT_EQ(shown(d, 5.0), 29);
    // Read to its end: later times keep the last frame without seeking again.
    const auto seeks = d.seeks();
    EXPECT_EQ(shown(d, 5.5), 29);
    EXPECT_EQ(shown(d, 60.0), 29);
    EXPECT_EQ(d.seeks(), seeks);
    EXPECT_EQ(shown(d, -3.0), 0);
    EXPECT_EQ(shown(d, 0.7), 21);
}

// A clip that says (and starts) 64 x 64, then goes on with far larger
// pictures: everything was planned for its first size, so the larger ones
// are never decoded and the last small one stays on screen.
TEST_F(BackdropDecoderTest, PicturesLargerThanTheClipOpenedWithAreNotDecoded) {
    const auto small = *dir / "small.mov";
    const auto large = *dir / "large.mov";
    const auto list = *dir / "list.txt";
    const auto liar = *dir / "liar.mov";
    ASSERT_TRUE(backdrop_test::ffmpeg("-f lavfi -i color=c=red:s=64x64:r=2:d=1 -c:v png '" + small.string() + "'"));
    ASSERT_TRUE(backdrop_test::ffmpeg("-f lavfi -i color=c=blue:s=1024x1024:r=2:d=1 -c:v png '" + large.string() + "'"));
    backdrop_test::write_file(list, "file '" + small.string() + "'\nfile '" + large.string() + "'\n");
    ASSERT_TRUE(backdrop_test::ffmpeg("-f concat -safe 0 -i '" + list.string() + "' -c copy '" + liar.string() + "'"));

    auto d = BackdropDecoder::open_sized(liar, 64, 64, true);
    ASSERT_TRUE(d) << d.error().full();
    EXPECT_EQ(d->decoded_width(), 64u);
    for (const double t : {0.0, 1.5}) {
        SCOPED_TRACE(t);
        (void)d->rgba_at(t);
        ASSERT_TRUE(d->frame());
        const auto p = backdrop_test::pixel(*d->frame(), d->target_width(), 32, 32);
        EXPECT_GT(p.r, 200);  // red, never the large blue picture
        EXPECT_LT(p.b, 50);
    }
}

TEST_F(BackdropDecoderTest, SizingTable) {
    struct Case {
        int w, h;
        std::uint32_t box_w, box_h;
        bool cover;
        std::uint32_t tw, th;
    };
    const Case cases[] = {
        {3840, 2160, 1920, 1080, false, 1920, 1080}, {3840, 2160, 1920, 1080, true, 1920, 1080},
        {1280, 720, 1920, 1080, false, 1280, 720},   {1280, 720, 1920, 1080, true, 1280, 720},
        {1920, 1080, 1080, 1920, false, 1080, 608},  {1920, 1080, 1080, 1920, true, 1920, 1080},
        {101, 51, 1920, 1080, false, 100, 50},       {1920, 1080, 0, 0, false, 2, 2},
        {1920, 1080, 0, 0, true, 4, 2},              {64, 48, 1, 1, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.box_w << "x" << c.box_h
                                        << (c.cover ? " cover" : " fit"));
        const auto path = backdrop_test::make_still(
            *dir / ("s" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png"), c.w, c.h);
        auto d = BackdropDecoder::open_sized(path, c.box_w, c.box_h, c.cover);
        ASSERT_TRUE(d) << d.error().full();
        EXPECT_EQ(d->target_width(), c.tw);
        EXPECT_EQ(d->target_height(), c.th);
        const auto rgba = d->rgba_at(0);
        ASSERT_TRUE(rgba) << rgba.error().full();
        ASSERT_EQ(rgba->size(), 4u * c.tw * c.th);
        const auto p = backdrop_test::pixel(*d->frame(), c.tw, c.tw / 2, c.th / 2);
        EXPECT_NEAR(p.r, 0x33, 3);
        EXPECT_NEAR(p.g, 0x66, 3);
        EXPECT_NEAR(p.b, 0x99, 3);
        EXPECT_EQ(p.a, 255);
    }
}

// Exports draw the picture to cover the frame unless set to contain: decoding
// sizes it the same way, so a landscape clip in a portrait frame is not
// decoded small and enlarged.
TEST_F(BackdropDecoderTest, DrawingCallersDecodeAtTheSizeTheDrawingNeeds) {
    const auto path = backdrop_test::make_still(*dir / "landscape.png", 1920, 1080);
    backdrop::BackdropConfig cover;
    auto c = BackdropDecoder::open_for_drawing(path, 1080, 1920, cover);
    ASSERT_TRUE(c) << c.error().full();
    EXPECT_EQ(c->target_width(), 1920u);
    EXPECT_EQ(c->target_height(), 1080u);
    backdrop::BackdropConfig contain;
    contain.contain = true;
    auto f = BackdropDecoder::open_for_drawing(path, 1080, 1920, contain);
    ASSERT_TRUE(f) << f.error().full();
    EXPECT_EQ(f->target_width(), 1080u);
    EXPECT_EQ(f->target_height(), 608u);
}

// A 64 x 32 picture (or clip) stored as quadrants red, green / magenta, white.
std::filesystem::path make_quadrants(const std::filesystem::path& path, const std::string& length,
                                     const std::string& format, const std::string& codec) {
    if (!backdrop_test::ffmpeg("-f lavfi -i \"nullsrc=s=64x32" + length +
                               ",geq=r='255*(lt(X,32)+gte(Y,16)*gte(X,32))':g='255*(gte(X,32)*lt(Y,16)+gte(Y,16)*gte(X,32))'"
                               ":b='255*gte(Y,16)',format=" + format + "\" " + codec + " '" + path.string() + "'"))
        ADD_FAILURE() << "ffmpeg could not make " << path;
    return path;
}

// A phone held upright records a landscape picture and a display matrix that
// turns it. The decoder shows each clip as the ffmpeg program does (it turns
// by that matrix): sides swapped for a quarter turn, every quadrant in place.
TEST_F(BackdropDecoderTest, TurnedClipsAreShownAsPlayersShowThem) {
    const auto stored = make_quadrants(*dir / "quadrants.mp4", ":d=0.2", "yuv444p", "-c:v libx264 -crf 0");
    struct Case {
        int rotate;  // the container's rotate tag
        std::uint32_t w, h;
    };
    for (const Case c : {Case{0, 64, 32}, Case{90, 32, 64}, Case{180, 64, 32}, Case{270, 32, 64}}) {
        SCOPED_TRACE(c.rotate);
        const auto turned = *dir / ("turned" + std::to_string(c.rotate) + ".mp4");
        const auto shown_by_ffmpeg = *dir / ("turned" + std::to_string(c.rotate) + ".rgba");
        ASSERT_TRUE(backdrop_test::ffmpeg("-i '" + stored.string() + "' -c copy -metadata:s:v:0 rotate=" +
                                          std::to_string(c.rotate) + " '" + turned.string() + "'"));
        ASSERT_TRUE(backdrop_test::ffmpeg("-i '" + turned.string() + "' -frames:v 1 -pix_fmt rgba -f rawvideo '" +
                                          shown_by_ffmpeg.string() + "'"));
        std::ifstream in(shown_by_ffmpeg, std::ios::binary);
        const backdrop::Frame expected{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ASSERT_EQ(expected.size(), 4u * c.w * c.h);

        auto d = BackdropDecoder::open_sized(turned, 1000, 1000, false);
        ASSERT_TRUE(d) << d.error().full();
        EXPECT_EQ(d->target_width(), c.w);
        EXPECT_EQ(d->target_height(), c.h);
        ASSERT_TRUE(d->rgba_at(0));
        for (const auto [fx, fy] : {std::pair{0.25, 0.25}, std::pair{0.75, 0.25}, std::pair{0.25, 0.75},
                                    std::pair{0.75, 0.75}}) {
            const auto x = static_cast<std::uint32_t>(fx * c.w), y = static_cast<std::uint32_t>(fy * c.h);
            SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
            const auto got = backdrop_test::pixel(*d->frame(), c.w, x, y);
            const auto want = backdrop_test::pixel(expected, c.w, x, y);
            EXPECT_NEAR(got.r, want.r, 8);
            EXPECT_NEAR(got.g, want.g, 8);
            EXPECT_NEAR(got.b, want.b, 8);
        }
    }
}

// A portrait photo from a phone is a landscape JPEG whose EXIF orientation
// turns it; it is shown turned, as photo viewers show it.
TEST_F(BackdropDecoderTest, PhotosAreTurnedByTheirExifOrientation) {
    const auto stored = make_quadrants(*dir / "quadrants.jpg", "", "yuvj444p", "-frames:v 1 -q:v 1");
    std::ifstream in(stored, std::ios::binary);
    const std::string jpeg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(jpeg.size(), 2u);

    enum Colour { Red, Green, Magenta, White };
    struct Case {
        int orientation;  // EXIF: 1 upright, 6 turn clockwise, 3 half turn, 8 turn counter-clockwise
        std::uint32_t w, h;
        Colour top_left, top_right, bottom_left, bottom_right;
    };
    for (const Case c : {Case{1, 64, 32, Red, Green, Magenta, White}, Case{6, 32, 64, Magenta, Red, White, Green},
                         Case{3, 64, 32, White, Magenta, Green, Red}, Case{8, 32, 64, Green, White, Red, Magenta}}) {
        SCOPED_TRACE(c.orientation);
        // An APP1 segment right after the start marker: "Exif", a big-endian
        // TIFF header, and one IFD entry: tag 0x0112 (orientation), SHORT.
        const std::string app1 = std::string("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25) +
                                 static_cast<char>(c.orientation) + std::string(6, '\0');
        const std::string segment = std::string("\xff\xe1") + static_cast<char>(0) +
                                    static_cast<char>(app1.size() + 2) + app1;
        const auto photo = *dir / ("photo" + std::to_string(c.orientation) + ".jpg");
        backdrop_test::write_file(photo, jpeg.substr(0, 2) + segment + jpeg.substr(2));

        auto still = backdrop::StaticBackdrop::open(photo, 1000, 1000);
        ASSERT_TRUE(still) << still.error().full();
        ASSERT_EQ(still->width, c.w);
        ASSERT_EQ(still->height, c.h);
        const Colour corners[] = {c.top_left, c.top_right, c.bottom_left, c.bottom_right};
        for (int i = 0; i < 4; ++i) {
            const auto x = (i % 2 == 0 ? c.w / 4 : 3 * c.w / 4), y = (i < 2 ? c.h / 4 : 3 * c.h / 4);
            SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
            const auto p = backdrop_test::pixel(*still->rgba, c.w, x, y);
            const Colour want = corners[i];
            EXPECT_NEAR(p.r, want == Green ? 0 : 255, 12);
            EXPECT_NEAR(p.g, want == Green || want == White ? 255 : 0, 12);
            EXPECT_NEAR(p.b, want == Magenta || want == White ? 255 : 0, 12);
        }
    }
}

TEST_F(BackdropDecoderTest, StillImageIsOneFrameSizedToCover) {
    const auto path = backdrop_test::make_still(*dir / "wide.png", 128, 48, "0xff0000");
    auto still = backdrop::StaticBackdrop::open(path, 64, 64);
    ASSERT_TRUE(still) << still.error().full();
    // Cover 64x64 from 128x48: scale 64/48 capped at 1.
    EXPECT_EQ(still->width, 128u);
    EXPECT_EQ(still->height, 48u);
    ASSERT_TRUE(still->rgba);
    ASSERT_EQ(still->rgba->size(), 4u * 128 * 48);
    const auto p = backdrop_test::pixel(*still->rgba, 128, 10, 10);
    EXPECT_GE(p.r, 250);
    EXPECT_LE(p.g, 5);
}

TEST_F(BackdropDecoderTest, TransparentStillKeepsItsAlpha) {
    const auto path = *dir / "half.png";
    ASSERT_TRUE(backdrop_test::ffmpeg("-f lavfi -i color=c=0x00ff00@0.5:s=8x8,format=rgba -frames:v 1 -f image2 '" +
                                      path.string() + "'"));
    auto still = backdrop::StaticBackdrop::open(path, 8, 8);
    ASSERT_TRUE(still) << still.error().full();
    const auto p = backdrop_test::pixel(*still->rgba, 8, 3, 3);
    EXPECT_NEAR(p.a, 128, 1);
    EXPECT_EQ(p.g, 255);
}

TEST_F(BackdropDecoderTest, FailuresNameTheirCause) {
    const auto wav = *dir / "tone.wav";
    ASSERT_TRUE(backdrop_test::ffmpeg("-f lavfi -i sine=duration=0.5 '" + wav.string() + "'"));
    backdrop_test::write_file(*dir / "noise.mp4", std::string(4096, '\x17'));
    {
        // A clip cut short before its index: unreadable.
        std::ifstream in(clip30, std::ios::binary);
        std::string head(600, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        backdrop_test::write_file(*dir / "cut.mp4", head);
    }
    struct Case {
        std::filesystem::path path;
        std::string message;
    };
    for (const Case& c : {Case{wav, "not a picture or video that can be read"},
                          Case{*dir / "missing.mp4", "No such file or directory"},
                          Case{*dir / "noise.mp4", "Invalid data found when processing input"},
                          Case{*dir / "cut.mp4", "Invalid data found when processing input"}}) {
        SCOPED_TRACE(c.path);
        const auto d = BackdropDecoder::open_sized(c.path, 64, 48, false);
        ASSERT_FALSE(d);
        EXPECT_EQ(d.error().full(), c.message);
        const auto still = backdrop::StaticBackdrop::open(c.path, 64, 48);
        ASSERT_FALSE(still);
        EXPECT_EQ(still.error().full(), c.message);
    }
}

// Damage after a good start: the index opens, and every time still gets a
// picture, never an error or a crash. Cut short, the times past the cut
// hold the last frame that was whole; garbled, the decoder skips what it
// cannot read.
TEST_F(BackdropDecoderTest, DamageInsideTheClipStillGivesPictures) {
    const auto whole = backdrop_test::make_counter_clip(*dir / "front.mp4", 30, 4, "-movflags +faststart");
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The index comes first; the damage goes into the frames after it.
    const std::size_t media = bytes.find("mdat");
    ASSERT_NE(media, std::string::npos);
    const std::size_t middle = media + (bytes.size() - media) / 2;
    backdrop_test::write_file(*dir / "half.mp4", bytes.substr(0, middle));
    std::string garbled = bytes;
    for (std::size_t i = middle; i < middle + 300 && i < garbled.size(); ++i) garbled[i] = static_cast<char>(i * 37);
    backdrop_test::write_file(*dir / "garbled.mp4", garbled);

    // The index still tells the whole length; the frames stop at the cut.
    int last_whole = -1;
    {
        auto half = open(*dir / "half.mp4");
        EXPECT_NEAR(half.duration(), 4.0, 1e-9);
        for (int f = 0; f < 120; ++f) {
            const int n = shown(half, f / 30.0);
            if (n != f) break;
            last_whole = n;
        }
        ASSERT_GT(last_whole, 10);
        ASSERT_LT(last_whole, 110);
        EXPECT_EQ(shown(half, 3.95), last_whole);
        EXPECT_EQ(shown(half, 4.1), 3);  // and the loop starts over
    }
    {
        // Straight to a time past the cut: the seek finds no data there, and
        // decoding from the start holds the last whole frame, not a stale one.
        auto half = open(*dir / "half.mp4");
        EXPECT_EQ(shown(half, 0.2), 6);
        EXPECT_EQ(shown(half, 3.9), last_whole);
    }
    // Garbled packets: no failure at any time, and the clip goes on after them.
    auto bad = open(*dir / "garbled.mp4");
    for (int f = 0; f < 120; ++f) {
        SCOPED_TRACE(f);
        const int n = shown(bad, f / 30.0);
        if (f < 40 || f >= 84) {
            EXPECT_EQ(n, f);
        }
    }
}

// Names that look like FFmpeg protocols are opened as plain files.
TEST_F(BackdropDecoderTest, PathsAreLocalFilesOnly) {
    const auto d = BackdropDecoder::open_sized("http://127.0.0.1:9/clip.mp4", 64, 48, false);
    ASSERT_FALSE(d);
    EXPECT_EQ(d.error().full(), "No such file or directory");
    const auto c = BackdropDecoder::open_sized("concat:" + clip30.string(), 64, 48, false);
    EXPECT_FALSE(c);
}

}  // namespace
