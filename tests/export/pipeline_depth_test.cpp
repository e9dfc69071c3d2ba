#include "export/pipeline_depth.h"

#include <gtest/gtest.h>

#include "export/export_video.h"

namespace {

TEST(PipelineDepthTest, ParsesOnlyPlainUnsignedNumbers) {
    struct Case {
        std::optional<std::string_view> value;
        std::size_t depth;
    };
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

}  // namespace
