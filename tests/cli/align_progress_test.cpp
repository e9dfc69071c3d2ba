// How align prints the service's progress records.
#include <gtest/gtest.h>

#include "cli/align_progress.h"

namespace {

// Hands JSON records to align_progress_line and compares the whole line that comes back.
TEST(AlignProgress, StageAndRoundedPercent) {
    using nlohmann::json;
    struct Case {
        const char* event;
        json record;
        const char* line;
    };
    // A stage or fraction of the wrong JSON type is left out, and a record that is no object gives
    // only the bracketed event and its space. The fraction 0.125 is 12.5%, printed as 13%, while
    // 0.994 is 99.4%, printed as 99%.
    const Case cases[] = {
        {"model_download_progress", {{"kind", "model_download"}, {"stage", "S"}, {"fraction", 0.5}},
         "[model_download_progress] S 50%"},
        {"align_progress", {{"stage", "aligning"}}, "[align_progress] aligning"},
        {"align_progress", {{"stage", "x"}, {"fraction", "0.5"}}, "[align_progress] x"},
        {"align_progress", {{"fraction", 1}}, "[align_progress]  100%"},
        {"align_progress", {{"stage", 3}, {"fraction", 0.125}}, "[align_progress]  13%"},
        {"align_progress", {{"stage", "y"}, {"fraction", 0.994}}, "[align_progress] y 99%"},
        {"align_progress", json::array({1, 2}), "[align_progress] "},
    };
    for (const auto& c : cases) EXPECT_EQ(cli::align_progress_line(c.event, c.record), c.line) << c.record.dump();
}

}  // namespace
