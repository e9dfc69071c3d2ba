// Oversized input through the real executable: a frame renders or the command
// fails with a clear error, never by a signal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "model/limits.h"

namespace {

using cli_test::run_binary;

class OversizedInput : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    std::vector<std::string> env{"BRUMEL_STORE_DIR=" + (tmp / "lib").string()};

    cli_test::ProcessOutcome cli(std::vector<std::string> words) {
        words.insert(words.begin(), "cli");
        return run_binary(words, env, "", tmp.path());
    }
    // A saved project after `change`, and its id.
    std::string project(const std::function<void(model::Project&)>& change) {
        auto made = cli({"project", "new", "--title", "big"});
        EXPECT_EQ(made.code, 0) << made.err;
        const std::string id = cli_test::created_project_id(made.out);
        auto store = store::Store::open(tmp / "lib" / "store");
        auto p = store->load_project(id).value().value();
        change(p);
        EXPECT_TRUE(store->save_project(p));
        return id;
    }
};

// Lines as long as a project holds: one word many times wider than the frame.
TEST_F(OversizedInput, AWordAsLongAsALineHoldsRenders) {
    const auto id = project([](model::Project& p) {
        p.lines = {{"a", std::string(model::kMaxLineBytes, 'W'), model::LineKind::Verse, 0.0, 5.0},
                   {"b", std::string(model::kMaxLineBytes - 9, 'w') + " and more", model::LineKind::Chorus, 5.0, 9.0}};
    });
    for (const char* frame : {"30", "180"}) {
        SCOPED_TRACE(frame);
        const auto out = tmp / "frame.png";
        const auto o = cli({"render-frame", frame, "--project", id, "--out", out.string()});
        EXPECT_EQ(o.signal, 0);
        EXPECT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(cli_test::read_png(out).width, 1920u);
    }
}

// A canvas the renderer does not take never reaches it: the library refuses
// to hold one, naming the setting and its range.
TEST_F(OversizedInput, ACanvasBeyondTheRenderersLimitIsNamed) {
    auto made = cli({"project", "new", "--title", "big"});
    ASSERT_EQ(made.code, 0) << made.err;
    const std::string id = cli_test::created_project_id(made.out);
    auto store = store::Store::open(tmp / "lib" / "store");
    auto p = store->load_project(id).value().value();
    p.width = p.height = 30000;
    const auto saved = store->save_project(p);
    EXPECT_EQ(saved ? "saved" : saved.error().full(),
              "project \"" + id + "\" cannot be saved: canvas width 30000 out of range (1\u20137680)");
}

// An export the memory budget refuses ends at once with its message, for
// every codec: an AV1 one used to hang for good closing an encoder that had
// been opened before the refusal and never got a frame.
TEST_F(OversizedInput, AnExportTheMemoryBudgetRefusesEndsWithItsMessage) {
    constexpr std::chrono::seconds kAllowed{60};
    const auto id = project([](model::Project& p) {
        p.width = 7680;
        p.height = 4320;
    });
    for (const char* codec : {"h264", "hevc", "av1"}) {
        SCOPED_TRACE(codec);
        const auto out = tmp / (std::string(codec) + ".mp4");
        const auto child = cli_test::start_binary({"cli", "export", "--project", id, "--out", out.string(),
                                                   "--codec", codec},
                                                  env, "", tmp.path());
        const auto o = cli_test::wait_binary_within(child, kAllowed);
        ASSERT_TRUE(o) << "still running after " << kAllowed.count() << " s";
        EXPECT_EQ(o->signal, 0);
        EXPECT_EQ(o->code, 1);
        EXPECT_NE(o->err.find("MB, more than the 1024 MB one export may use"), std::string::npos) << o->err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
