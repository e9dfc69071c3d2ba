/*
 * Pins down three small pure helpers with tables of inputs and expected results, so nothing is
 * encoded and no file is touched. The first turns an optional setting into a queue depth, the
 * second picks a number of render workers from cores and frames, and the third builds the path of
 * a temporary file next to an output. The tests share no state and can run in any order.
 */
#include "export/pipeline_depth.h"

#include <gtest/gtest.h>

#include "export/export_video.h"

namespace {

TEST(PipelineDepthTest, ParsesOnlyPlainUnsignedNumbers) {
    struct Case {
        std::optional<std::string_view> value;
        std::size_t depth;
    };
    // Text that is not a plain number gives the default of 3, as an unset value does, while a
    // number that parses but is too large is capped. So 18446744073709551615, the largest 64-bit
    // value, gives the cap, and one more gives 3.
    const Case cases[] = {
        {std::nullopt, 3}, {"0", 0}, {"1", 1}, {"+2", 2}, {"007", 7}, {"32", 32},
        {"-1", 3}, {" 2", 3}, {"2 ", 3}, {"", 3}, {"abc", 3}, {"+", 3}, {"++2", 3}, {"-0", 3},
        {"2x", 3}, {"0x10", 3}, {"\xff", 3},
        {"18446744073709551616", 3},  // does not fit 64 bits
        {"33", exporter::kMaxPipelineDepth}, {"18446744073709551615", exporter::kMaxPipelineDepth},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exporter::parse_pipeline_depth(c.value), c.depth) << (c.value ? *c.value : "(unset)");
}

// One core is left free, with at least one worker and no more workers than frames: 8 cores give 7
// for 100 frames, 3 for 3 frames, and still 1 for none.
TEST(PipelineDepthTest, WorkersFollowTheCoresAndTheFrames) {
    EXPECT_EQ(exporter::render_workers(0, 100), 1u);
    EXPECT_EQ(exporter::render_workers(1, 100), 1u);
    EXPECT_EQ(exporter::render_workers(8, 100), 7u);
    EXPECT_EQ(exporter::render_workers(8, 3), 3u);
    EXPECT_EQ(exporter::render_workers(8, 0), 1u);
}

TEST(TempSiblingTest, KeepsStemAndExtensionAroundTheTag) {
    struct Case {
        const char* path;
        const char* sibling;
    };
    // A stem that is not valid UTF-8 becomes "export", and a missing or invalid extension becomes
    // ".mp4". The leading dot of ".hidden" belongs to the stem.
    const Case cases[] = {
        {"/x/song.mp4", "/x/song.video.mp4"},
        {"/x/out", "/x/out.video.mp4"},
        {"/x/a.b.mov", "/x/a.b.video.mov"},
        {"rel/clip.mkv", "rel/clip.video.mkv"},
        {"/x/\xff\xfe.mp4", "/x/export.video.mp4"},
        {"/x/song.\xff", "/x/song.video.mp4"},
        {"/x/.hidden", "/x/.hidden.video.mp4"},
    };
    for (const auto& c : cases) EXPECT_EQ(exporter::temp_sibling(c.path, "video"), c.sibling) << c.path;
}

// An output name near the 255-byte limit is a valid name; its temporary file
// must be one too, so the stem is shortened (never inside a character).
TEST(TempSiblingTest, StaysWithinTheFileNameLimit) {
    // The tag takes 23 bytes and the two dots with "mp4" take 5, which leaves 227 of the 255 bytes
    // for the stem.
    const std::string tag = "video-18f1098c6971941e0";
    for (const std::string& stem : {std::string(250, 'a'), "\xC3\xA9" + std::string(249, 'b')}) {
        const auto sibling = exporter::temp_sibling("/x/" + stem + ".mp4", tag).filename().string();
        EXPECT_EQ(sibling.size(), 255u);
        EXPECT_EQ(sibling.substr(sibling.size() - tag.size() - 5), "." + tag + ".mp4");
        EXPECT_EQ(stem.rfind(sibling.substr(0, sibling.size() - tag.size() - 5), 0), 0u) << "a prefix of the stem";
    }
    // The two-byte character sits at bytes 227 and 228, so a cut at 227 would split it; the stem
    // ends at 226 instead.
    const auto odd = exporter::temp_sibling("/x/" + std::string(226, 'a') + "\xC3\xA9" + std::string(20, 'b') + ".mp4", tag)
                         .filename()
                         .string();
    EXPECT_EQ(odd, std::string(226, 'a') + "." + tag + ".mp4") << "the cut leaves no half character";
}

}  // namespace
