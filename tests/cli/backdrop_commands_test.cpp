// backdrop set's choice of image or video, in this process over a temporary library.
#include <gtest/gtest.h>

#include "cli_test_support.h"

namespace {

using cli_test::run_cli;

class BackdropCommands : public ::testing::Test {
protected:
    cli_test::TempDir tmp;
    cli_test::ScopedEnv env{"BRUMEL_STORE_DIR", tmp.path().string()};

    std::string create() {
        auto o = run_cli({"project", "new", "--title", "B"});
        EXPECT_EQ(o.code, 0) << o.err;
        return o.out.substr(16, o.out.size() - 17);
    }
};

// Files that hold no media: a kind the extension decides gets as far as the
// import (which fails), any other stops at the kind.
TEST_F(BackdropCommands, TheExtensionDecidesTheKindWhateverItsCase) {
    const auto id = create();
    struct Case {
        const char* name;
        const char* error;  // how the error starts
    };
    const Case cases[] = {
        {"a.MOV", "importing backdrop: "},
        {"a.gif", "importing backdrop: "},
        {"a.WebP", "importing backdrop: "},
        {"a.heif", "importing backdrop: "},
        {"a.m4v", "importing backdrop: "},
        {"a.Tiff", "importing backdrop: "},
        {"a.mp3", "can't tell image from video for `.mp3` \u2014 pass --kind image|video"},
        {"a.tar.GZ", "can't tell image from video for `.gz` \u2014 pass --kind image|video"},
        {"a.", "can't tell image from video for `.` \u2014 pass --kind image|video"},
        {".png", "can't tell image from video for `.` \u2014 pass --kind image|video"},
    };
    for (const auto& c : cases) {
        const auto file = tmp / c.name;
        cli_test::write_file(file, "no media here");
        auto o = run_cli({"backdrop", "set", "--project", id, "--file", file.string()});
        EXPECT_EQ(o.code, 1) << c.name;
        EXPECT_EQ(o.err.rfind(std::string("error: ") + c.error, 0), 0u) << c.name << ": " << o.err;
        EXPECT_EQ(o.out, "");
    }
    EXPECT_FALSE(cli_test::stored(id).background_video);
    EXPECT_EQ(run_cli({"backdrop", "set", "--project", id, "--file", (tmp / "a.mp3").string(), "--kind", "video"})
                  .err.rfind("error: importing backdrop: ", 0),
              0u);
}

TEST_F(BackdropCommands, ChecksComeBeforeTheLibraryIsOpened) {
    // A bad kind or settings text fails even for a project that does not exist.
    cli_test::write_file(tmp / "a.png", "x");
    auto kind = run_cli({"backdrop", "set", "--project", "nope", "--file", (tmp / "a.png").string(), "--kind", ""});
    EXPECT_EQ(kind.err, "error: unknown --kind `` (valid: image, video)\n");
    auto config = run_cli({"backdrop", "set", "--project", "nope", "--file", (tmp / "a.png").string(), "--config",
                           "{\"blendMode\": \"nope\", \"extra\": 1}"});
    EXPECT_EQ(config.err.rfind("error: invalid backdrop config:\n  - unknown field `extra`", 0), 0u) << config.err;
    EXPECT_NE(config.err.find("\n  - field `blendMode`: invalid option `nope`"), std::string::npos) << config.err;
    EXPECT_FALSE(std::filesystem::exists(tmp / "store")) << "no library was opened";
}

// A backdrop set over another, or cleared, takes the old picture out of the
// library, unless another project still uses it.
TEST_F(BackdropCommands, AReplacedBackdropLeavesTheLibraryAndAClearedOneStays) {
    const auto id = create();
    const auto assets = cli::open_store().value().assets_dir();
    const auto asset_of = [&] { return cli_test::stored(id).background_video.value().asset_id; };
    const auto files = [&] {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(assets)) names.insert(e.path().filename().string());
        return names;
    };
    for (const char* name : {"a.png", "b.png", "c.png"}) cli_test::make_still(tmp / name, 16, 16);
    const auto set = [&](const char* name) {
        const auto o = run_cli({"backdrop", "set", "--project", id, "--file", (tmp / name).string()});
        EXPECT_EQ(o.code, 0) << o.err;
        return asset_of();
    };

    const auto a = set("a.png");
    const auto b = set("b.png");
    EXPECT_EQ(files(), std::set<std::string>{b});

    // Another project uses b: replacing it here keeps its file.
    {
        auto store = cli::open_store().value();
        auto other = model::Project::empty("other");
        other.background_video = cli_test::stored(id).background_video;
        ASSERT_TRUE(store.save_project(other));
    }
    const auto c = set("c.png");
    EXPECT_EQ(files(), (std::set<std::string>{b, c}));

    // Clearing keeps the file.
    const auto cleared = run_cli({"backdrop", "clear", "--project", id});
    EXPECT_EQ(cleared.code, 0) << cleared.err;
    EXPECT_EQ(files(), (std::set<std::string>{b, c}));
    EXPECT_NE(a, b);
}

}  // namespace
