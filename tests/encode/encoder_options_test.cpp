// Each software encoder runs the threads it is given, with a short
// look-ahead; left to its own defaults it keeps only its speed setting.
#include "encode/encoder_options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The map makes the comparisons independent of the order in which option_values lists its pairs; a
// key listed twice would keep its last value.
std::map<std::string, std::string> options_of(const std::string& encoder, encode::EncoderThreads threads) {
    std::map<std::string, std::string> out;
    for (auto& [key, value] : encode::option_values(encoder, threads)) out[key] = value;
    return out;
}

TEST(EncoderOptions, EveryEncoderRunsTheThreadsItIsGiven) {
    using Options = std::map<std::string, std::string>;
    struct Case {
        const char* encoder;
        Options six_threads;
        Options own_defaults;
    };
    // With 6 threads, libx265 and libsvtav1 carry the count inside a parameter string (pools=6,
    // lp=6), while libx264, libaom-av1 and librav1e use a plain threads option. h264_nvenc expects
    // no options in either mode.
    const Case cases[] = {
        {"libx264", {{"rc-lookahead", "10"}, {"threads", "6"}}, {}},
        {"libx265", {{"x265-params", "log-level=error:rc-lookahead=10:pools=6"}}, {{"x265-params", "log-level=error"}}},
        {"libsvtav1", {{"preset", "8"}, {"la_depth", "8"}, {"svtav1-params", "lp=6"}}, {{"preset", "8"}}},
        {"libaom-av1", {{"cpu-used", "6"}, {"lag-in-frames", "10"}, {"threads", "6"}}, {{"cpu-used", "6"}}},
        {"librav1e", {{"threads", "6"}}, {}},
        {"h264_nvenc", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.encoder);
        // Whole maps are compared, so an unexpected extra option fails as surely as a missing one.
        EXPECT_EQ(options_of(c.encoder, 6u), c.six_threads);
        EXPECT_EQ(options_of(c.encoder, encode::kEncoderOwnDefaults), c.own_defaults);
    }
    EXPECT_EQ(options_of("libx264", 0u).at("threads"), "1") << "0 would be the encoder's own count";
}

}  // namespace
