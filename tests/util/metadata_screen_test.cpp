// Songs and clips with oversized metadata (cover pictures, a private ID3
// frame, an INFO comment, a comment tag) open, are measured and decode
// within a small memory cap and a short deadline: the metadata is hidden
// from FFmpeg before it could hold it or escape it byte by byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

#include "../backdrop/media.h"
#include "store/probe.h"
#include "util/bounded_child.h"
#include "util/media_input.h"
#include "util/metadata_screen.h"
#include "util/numeric.h"

namespace metadata_screen_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using backdrop_test::ffmpeg;

constexpr std::size_t kMiB = 1 << 20;
// Opening and decoding a one-second song or clip takes a few MiB; each file
// below holds 64 MiB or more of metadata. The cap is well above that:
// FFmpeg skips a tag it cannot allocate, so only the peak tells whether it
// tried to hold it. The growth allowed leaves room for the sanitizers' own
// bookkeeping; a held tag takes 90 MiB or more.
constexpr std::uint64_t kCap = 512 * kMiB;
constexpr std::uint64_t kMostGrowth = 48 * kMiB;
constexpr auto kDeadline = 10s;

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string le32(std::uint32_t v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string syncsafe(std::uint32_t v) { return {char(v >> 21 & 0x7f), char(v >> 14 & 0x7f), char(v >> 7 & 0x7f), char(v & 0x7f)}; }

// A FLAC whose stream info is followed by `count` PICTURE blocks of 16 MiB.
void add_flac_pictures(const fs::path& flac, int count) {
    std::string s = read_file(flac);
    ASSERT_EQ(s.substr(0, 4), "fLaC");
    const bool info_last = (s[4] & 0x80) != 0;
    s[4] = char(s[4] & 0x7f);
    const std::string mime = "image/png";
    const std::uint32_t data = (1 << 24) - 64;
    const std::string picture = be32(3) + be32(std::uint32_t(mime.size())) + mime + be32(0) + be32(64) + be32(64) +
                                be32(32) + be32(0) + be32(data) + std::string(data, '\x55');
    std::string blocks;
    for (int i = 0; i < count; ++i) {
        const bool last = info_last && i == count - 1;
        const std::uint32_t size = std::uint32_t(picture.size());
        blocks += std::string{char((last ? 0x80 : 0) | 6), char(size >> 16), char(size >> 8), char(size)} + picture;
    }
    s.insert(8 + 34, blocks);
    write_file(flac, s);
}

// An MP3 led by an unsynchronised ID3v2.3 tag holding one PRIV frame of `bytes`.
void add_id3_priv(const fs::path& mp3, std::uint32_t bytes) {
    const std::string frame_body = std::string("owner") + '\0' + std::string(bytes, '\x37');
    const std::string frame = "PRIV" + be32(std::uint32_t(frame_body.size())) + std::string(2, '\0') + frame_body;
    const std::string tag = "ID3" + std::string{3, 0, char(0x80)} + syncsafe(std::uint32_t(frame.size())) + frame;
    write_file(mp3, tag + read_file(mp3));
}

// A one-second WAV with an INFO list whose comment is `bytes` long, before its sound.
void write_wav_with_comment(const fs::path& wav, std::uint32_t bytes) {
    const int rate = 8000;
    const std::string fmt = "fmt " + le32(16) + std::string{1, 0, 1, 0} + le32(rate) + le32(rate * 2) +
                            std::string{2, 0, 16, 0};
    std::string comment = "ICMT" + le32(bytes) + std::string(bytes, 'c');
    const std::string list = "LIST" + le32(std::uint32_t(4 + comment.size())) + "INFO" + comment;
    std::string samples(rate * 2, '\0');
    for (int i = 0; i < rate; ++i) samples[2 * i + 1] = char(i % 32 < 16 ? 0x20 : 0xe0);
    const std::string data = "data" + le32(std::uint32_t(samples.size())) + samples;
    write_file(wav, "RIFF" + le32(std::uint32_t(4 + fmt.size() + list.size() + data.size())) + "WAVE" + fmt + list + data);
}

std::string box(const std::string& type, const std::string& body) {
    return be32(std::uint32_t(8 + body.size())) + type + body;
}

// An MP4 (its movie box last, as ffmpeg writes it) given an iTunes comment
// tag of `bytes` in the movie's user data.
void add_mp4_comment(const fs::path& mp4, std::uint32_t bytes) {
    std::string s = read_file(mp4);
    std::size_t at = 0, moov = std::string::npos;
    while (at + 8 <= s.size()) {
        if (s.compare(at + 4, 4, "moov") == 0) moov = at;
        at += (std::uint8_t(s[at]) << 24 | std::uint8_t(s[at + 1]) << 16 | std::uint8_t(s[at + 2]) << 8 |
               std::uint8_t(s[at + 3]));
    }
    ASSERT_NE(moov, std::string::npos);
    ASSERT_EQ(s.compare(moov + 4, 4, "moov"), 0);
    const std::string hdlr = box("hdlr", std::string(8, '\0') + "mdir" + "appl" + std::string(9, '\0'));
    const std::string data = box("data", be32(1) + be32(0) + std::string(bytes, 'm'));
    const std::string udta = box("udta", box("meta", std::string(4, '\0') + hdlr + box("ilst", box("\xa9" "cmt", data))));
    ASSERT_EQ(moov + (std::uint8_t(s[moov]) << 24 | std::uint8_t(s[moov + 1]) << 16 | std::uint8_t(s[moov + 2]) << 8 |
                      std::uint8_t(s[moov + 3])),
              s.size());
    const std::uint32_t size = std::uint32_t(s.size() - moov + udta.size());
    s.replace(moov, 4, be32(size));
    write_file(mp4, s + udta);
}

// In a child capped at kCap: a song's length as the library measures it on
// import and its sound decoded whole, as an export decodes it.
std::string song_seconds(const fs::path& song) {
    const auto seconds = store::probe_sound(song, song.filename().string());
    if (!seconds) return seconds.error().full();
    const auto decoded = store::decoded_audio_seconds(song);
    if (!decoded) return decoded.error().full();
    return "song " + std::to_string(num::round_to<int>(*seconds * 10)) + " " +
           std::to_string(num::round_to<int>(*decoded * 10));
}

// A clip opened for its picture and its first frame's size read.
std::string clip_size(const fs::path& clip) {
    auto input = ff::open_media_input(clip, ff::MediaUse::Picture);
    if (!input) return input.error().full();
    const int index = ff::find_used_stream(**input, AVMEDIA_TYPE_VIDEO);
    if (index < 0) return "no video";
    const AVCodecParameters& par = *(*input)->streams[index]->codecpar;
    return "clip " + std::to_string(par.width) + "x" + std::to_string(par.height);
}

std::string bounded(const std::function<std::string()>& work) {
    const auto run = util::run_bounded(work, kCap, kDeadline);
    if (!run) return run.error().full();
    if (run->end == util::ChildEnd::OutOfTime) return "out of time";
    if (run->end == util::ChildEnd::Failed) return "out of memory or crashed";
    if (run->peak_growth > kMostGrowth) return run->answer + ", but took " + std::to_string(run->peak_growth / kMiB) + " MiB";
    return run->answer;
}

class MetadataScreen : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ffmpeg("-f lavfi -i sine=d=1 -ac 1 '" + (dir / "song.wav").string() + "'")); }
    fs::path sound(const std::string& name, const std::string& codec) {
        const fs::path p = dir / name;
        EXPECT_TRUE(ffmpeg("-i '" + (dir / "song.wav").string() + "' -c:a " + codec + " '" + p.string() + "'"));
        return p;
    }
    backdrop_test::TempDir dir;
};

TEST_F(MetadataScreen, AFlacWithCoverPicturesOpensAndDecodesWithinTheCap) {
    const fs::path flac = sound("covers.flac", "flac");
    add_flac_pictures(flac, 8);
    ASSERT_GT(fs::file_size(flac), 128 * kMiB);
    EXPECT_EQ(bounded([&] { return song_seconds(flac); }), "song 10 10");
}

TEST_F(MetadataScreen, AnMp3WithALargeUnsynchronisedId3FrameOpensWithinTheCapAndTheDeadline) {
    const fs::path mp3 = sound("priv.mp3", "libmp3lame");
    add_id3_priv(mp3, 96 * kMiB);
    const std::string answer = bounded([&] { return song_seconds(mp3); });
    // An MP3 is a little longer than its sound: the encoder's padding.
    EXPECT_TRUE(answer == "song 10 10" || answer == "song 11 11") << answer;
}

TEST_F(MetadataScreen, AWavWithALargeInfoCommentOpensWithinTheCap) {
    const fs::path wav = dir / "comment.wav";
    write_wav_with_comment(wav, 64 * kMiB);
    EXPECT_EQ(bounded([&] { return song_seconds(wav); }), "song 10 10");
}

TEST_F(MetadataScreen, AClipWithALargeCommentTagOpensWithinTheCap) {
    const fs::path mp4 = dir / "clip.mp4";
    ASSERT_TRUE(ffmpeg("-f lavfi -i testsrc=s=64x48:r=10:d=1 -c:v libx264 -pix_fmt yuv420p '" + mp4.string() + "'"));
    add_mp4_comment(mp4, 64 * kMiB);
    EXPECT_EQ(bounded([&] { return clip_size(mp4); }), "clip 64x48");
}

TEST_F(MetadataScreen, AMatroskaClipWithALargeAttachedPictureOpensWithinTheCap) {
    const fs::path cover = dir / "cover.png";
    write_file(cover, std::string(64 * kMiB, 'p'));
    const fs::path mkv = dir / "clip.mkv";
    ASSERT_TRUE(ffmpeg("-f lavfi -i testsrc=s=64x48:r=10:d=1 -c:v libx264 -pix_fmt yuv420p -attach '" + cover.string() +
                       "' -metadata:s:t mimetype=image/png '" + mkv.string() + "'"));
    EXPECT_EQ(bounded([&] { return clip_size(mkv); }), "clip 64x48");
}

}  // namespace metadata_screen_test
