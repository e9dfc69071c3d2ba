/*
 * Checks how an encoder name is picked for a codec, against a made-up catalog, so the results do
 * not depend on the machine's FFmpeg. build_with supplies the two lookups a catalog needs: whether
 * a name exists, and which encoder is a codec's default. The tests then compare the ordered
 * candidate list with the single pick made from the same catalog. The last test goes through the
 * linked FFmpeg instead.
 */
#include "encode/pick_encoder.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using encode::EncoderCatalog;
using encode::VideoCodec;

// A pretend FFmpeg build holding `names`, whose default encoder per codec is `defaults`.
EncoderCatalog build_with(std::set<std::string, std::less<>> names,
                          std::map<VideoCodec::Value, std::string> defaults = {}) {
    // Both lambdas hold copies, so the catalog stays usable after build_with's own parameters are
    // gone.
    return {
        [names](std::string_view n) { return names.count(n) > 0; },
        [defaults](VideoCodec c) -> std::optional<std::string> {
            auto it = defaults.find(c);
            if (it == defaults.end()) return std::nullopt;
            return it->second;
        },
    };
}

TEST(PickEncoder, HardwareFirstOnlyWhenAllowed) {
    // The names sit in a sorted set, which has h264_qsv first, so the expected order must come
    // from the codec's own preference. libx264 is present and also the default, yet must be listed
    // just once.
    const auto build = build_with({"libx264", "h264_videotoolbox", "h264_qsv"}, {{VideoCodec::H264, "libx264"}});
    EXPECT_EQ(*encode::pick_encoder_name(VideoCodec::H264, true, build), "h264_videotoolbox");
    EXPECT_EQ(*encode::pick_encoder_name(VideoCodec::H264, false, build), "libx264");
    EXPECT_EQ(encode::encoder_candidates(VideoCodec::H264, true, build),
              (std::vector<std::string>{"h264_videotoolbox", "h264_qsv", "libx264"}));
    EXPECT_EQ(encode::encoder_candidates(VideoCodec::H264, false, build), (std::vector<std::string>{"libx264"}));
}

TEST(PickEncoder, SoftwareListInOrderThenTheBuildDefault) {
    // libsvtav1, the first software choice for AV1, is absent here, so the list starts at
    // libaom-av1. Hardware is allowed, but the build has none to add.
    const auto build = build_with({"librav1e", "libaom-av1", "av1_other"}, {{VideoCodec::Av1, "av1_other"}});
    EXPECT_EQ(encode::encoder_candidates(VideoCodec::Av1, true, build),
              (std::vector<std::string>{"libaom-av1", "librav1e", "av1_other"}));
}

TEST(PickEncoder, AnUnlistedEncoderIsTheLastResort) {
    const auto build = build_with({"av1_other"}, {{VideoCodec::Av1, "av1_other"}});
    EXPECT_EQ(*encode::pick_encoder_name(VideoCodec::Av1, false, build), "av1_other");
}

TEST(PickEncoder, NoEncoderForTheCodec) {
    const auto build = build_with({"libx264"}, {{VideoCodec::H264, "libx264"}});
    // The build does hold an H264 encoder, so an error here shows that it is not handed out for
    // another codec.
    const std::pair<VideoCodec, const char*> cases[] = {{VideoCodec::Av1, "Av1"}, {VideoCodec::Hevc, "Hevc"}};
    for (auto [codec, name] : cases) {
        auto r = encode::pick_encoder_name(codec, true, build);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().full(), std::string("no encoder available for ") + name + " in this FFmpeg build");
    }
}

TEST(PickEncoder, LinkedBuildReturnsTheEncoderByItsName) {
    auto picked = encode::pick_encoder(VideoCodec::H264, false);
    // A linked FFmpeg may have no H264 encoder, so a failed pick skips the test.
    if (!picked) GTEST_SKIP() << picked.error().full();
    ASSERT_NE(picked->encoder, nullptr);
    EXPECT_STREQ(picked->encoder->name, picked->name.c_str());
    // Called without a catalog, both functions must agree on the linked build: the pick is the
    // first candidate.
    EXPECT_EQ(picked->name, encode::encoder_candidates(VideoCodec::H264, false).front());
    if (EncoderCatalog::linked().has_encoder("libx264")) {
        EXPECT_EQ(picked->name, "libx264");
    }
}

}  // namespace
