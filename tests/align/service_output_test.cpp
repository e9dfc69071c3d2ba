#include "align/service_output.h"

#include <gtest/gtest.h>

namespace {

using align::classify_stdout_line;

TEST(AlignServiceOutput, ClassifiesStdoutLines) {
    struct Case {
        const char* line;
        const char* event;  // nullptr: not a progress record
        bool dropped;
    };
    for (const Case& c : {
             Case{R"(@@PROGRESS@@ {"kind":"model_download","model":"w2v"})", "model_download_progress", false},
             Case{R"(@@PROGRESS@@ {"kind":"align","fraction":0.5})", "align_progress", false},
             Case{R"(@@PROGRESS@@ {"kind":3})", "align_progress", false},
             Case{R"(@@PROGRESS@@ [1,2])", "align_progress", false},
             Case{"@@PROGRESS@@ {}", "align_progress", false},
             Case{"@@PROGRESS@@ 7", "align_progress", false},
             Case{"@@PROGRESS@@{}", nullptr, false},
             Case{"@@PROGRESS@@ not json", nullptr, false},
             Case{"@@PROGRESS@@ ", nullptr, false},
             Case{"@@READY@@", nullptr, true},
             Case{"@@READY@@ ", nullptr, false},
             Case{"loading model", nullptr, false},
         }) {
        const auto kind = classify_stdout_line(c.line);
        if (c.event != nullptr) {
            const auto* p = std::get_if<align::ProgressLine>(&kind);
            ASSERT_NE(p, nullptr) << c.line;
            EXPECT_EQ(p->event, c.event) << c.line;
        } else if (c.dropped) {
            EXPECT_TRUE(std::holds_alternative<align::DroppedLine>(kind)) << c.line;
        } else {
            EXPECT_TRUE(std::holds_alternative<align::EchoedLine>(kind)) << c.line;
        }
    }
    const auto empty = classify_stdout_line("@@PROGRESS@@ {}");
    EXPECT_EQ(std::get<align::ProgressLine>(empty).value, nlohmann::json::object());
}

}  // namespace
