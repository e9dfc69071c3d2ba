/*
 * Pins the JSON exchanged with the alignment service: which health and align answers are accepted,
 * and the exact text that is written. Reading is lenient about unknown members and some missing
 * ones, but strict about types. A failed read returns an error whose message names the record
 * type. Written forms are compared as whole strings, so a change of key order or spacing fails
 * here.
 */
#include "align/records.h"

#include <gtest/gtest.h>

namespace {

TEST(AlignRecords, HealthInfoReading) {
    auto full = align::read_health_info(
        R"({"status":"ok","devices":{"cuda":true,"mps":false,"align_device":"cuda","demucs_device":"cpu","torch":"2.3","x":1},"other":2})");
    ASSERT_TRUE(full) << full.error().full();
    EXPECT_EQ(full->status, "ok");
    ASSERT_TRUE(full->devices);
    EXPECT_TRUE(full->devices->cuda);
    EXPECT_EQ(full->devices->align_device, "cuda");
    EXPECT_EQ(full->devices->torch, "2.3");

    // A missing devices member and an explicit null mean the same: no device information.
    for (const char* body : {R"({"status":"ok"})", R"({"status":"ok","devices":null})"}) {
        auto h = align::read_health_info(body);
        ASSERT_TRUE(h) << body;
        EXPECT_FALSE(h->devices.has_value()) << body;
    }
    // Members missing inside devices take defaults, false for flags and empty for text, so a
    // partial report still reads.
    auto sparse = align::read_health_info(R"({"status":"loading","devices":{"mps":true}})");
    ASSERT_TRUE(sparse);
    EXPECT_FALSE(sparse->devices->cuda);
    EXPECT_TRUE(sparse->devices->mps);
    EXPECT_EQ(sparse->devices->demucs_device, "");

    // Covers a missing status, wrong types at both levels, text that is not JSON, and a top level
    // that is not an object.
    for (const char* bad : {R"({"devices":null})", R"({"status":3})", "not json", "[]",
                            R"({"status":"ok","devices":{"cuda":"yes"}})", R"({"status":"ok","devices":7})"}) {
        auto h = align::read_health_info(bad);
        ASSERT_FALSE(h) << bad;
        EXPECT_NE(h.error().message().find("align::"), std::string::npos) << h.error().message();
    }
    EXPECT_NE(align::read_health_info("{}").error().message().find("align::HealthInfo"), std::string::npos);
}

TEST(AlignRecords, HealthInfoWrittenForm) {
    align::HealthInfo info{"ok", std::nullopt};
    // An absent devices value is written as null and not left out.
    EXPECT_EQ(align::write_compact(info), R"({"status":"ok","devices":null})");
    info.devices = align::DeviceInfo{true, false, "cuda", "cpu", "2.3"};
    EXPECT_EQ(align::write_compact(info),
              R"({"status":"ok","devices":{"cuda":true,"mps":false,"align_device":"cuda","demucs_device":"cpu","torch":"2.3"}})");
}

TEST(AlignRecords, AlignResponseReading) {
    // A missing starts member reads as an empty map, but an explicit null is rejected below,
    // unlike devices in the health record.
    EXPECT_TRUE(align::read_align_response("{}")->starts.empty());
    auto one = align::read_align_response(R"({"starts":{"a1":12.5,"b":3},"took":1})");
    ASSERT_TRUE(one);
    // The integer 3 is accepted and becomes 3.0.
    EXPECT_EQ(one->starts, (std::map<std::string, double>{{"a1", 12.5}, {"b", 3.0}}));
    for (const char* bad : {R"({"starts":{"a1":"soon"}})", R"({"starts":[1]})", R"({"starts":null})", "[", "1"}) {
        auto r = align::read_align_response(bad);
        ASSERT_FALSE(r) << bad;
        EXPECT_NE(r.error().message().find("align::AlignResponse"), std::string::npos) << r.error().message();
    }
}

// The keys follow the alphabet, not the argument order: device is passed last but written second.
// Empty strings and an empty line list are still written out, and quotes in the path are escaped.
TEST(AlignRecords, RequestBodyKeysInAlphabeticalOrder) {
    EXPECT_EQ(align::align_request_body("/s/song \"1\".mp3", {{"a1", "Walk"}, {"b2", ""}}, "", false, "cuda"),
              R"({"audio_path":"/s/song \"1\".mp3","device":"cuda","language":"","lines":[{"id":"a1","text":"Walk"},{"id":"b2","text":""}],"separate":false})");
    EXPECT_EQ(align::align_request_body("a", {}, "en", true, ""),
              R"({"audio_path":"a","device":"","language":"en","lines":[],"separate":true})");
}

}  // namespace
