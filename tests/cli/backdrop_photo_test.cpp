// backdrop search and fetch against the fake photo service in tests/fakes.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "../fakes/test_support.h"
#include "cli/dispatch.h"
#include "cli/shared.h"
#include "cli_test_support.h"
#include "unsplash/client.h"

namespace {

using nlohmann::json;

// Runs the backdrop search and fetch commands in this process against a fake photo service and a
// temporary library. A test passes an argument struct to run, then checks the printed text, the
// error, the project as stored and the paths the service was asked for. The request log grows
// through a whole test, so requested returns everything asked so far, not just the last command's
// share. Projects made by create and the commands under test meet in the library that
// BRUMEL_STORE_DIR names.
class BackdropPhotos : public ::testing::Test {
protected:
    void SetUp() override {
        // The picture is made before the service starts, because the service is given its path at
        // the start. Its 120x80 comes back in the fetch test as the size of the stored image.
        cli_test::make_still(image_, 120, 80);
        service_.emplace(fakes::start_photo_service(log_, {{"FAKE_PHOTO_IMAGE", image_.string()}}));
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with an empty
        // root_.
        ASSERT_FALSE(service_->root.empty()) << "the fake photo service did not start";
        root_ = service_->root;
    }

    struct Outcome {
        bool ok = false;
        std::string out;
        std::string error;
    };
    // Both output streams are the same one, so out holds all the command writes, in order. The
    // error is the bare message, without the "error: " that run_cli output carries.
    Outcome run(const cli::BackdropCmd& cmd) {
        std::istringstream in;
        std::ostringstream out;
        auto r = cli::backdrop_cmd(cmd, cli::Io{in, out, out}, unsplash::Client(root_));
        return Outcome{bool(r), out.str(), r ? std::string() : r.error().message()};
    }

    // The paths the fake was asked for, in order.
    std::vector<std::string> requested() const {
        // A log that does not exist yet reads as empty text and gives an empty list, which the
        // test for "nothing asked" relies on. Each log line is a JSON object of its own.
        std::vector<std::string> paths;
        std::istringstream in(cli_test::read_file(log_));
        for (std::string line; std::getline(in, line);) paths.push_back(json::parse(line)["path"]);
        return paths;
    }

    // The resolution sets the shape of the canvas, from which a search without an explicit
    // orientation takes its own.
    std::string create(const std::string& resolution = "landscape") {
        auto o = cli_test::run_cli({"project", "new", "--title", "Photos"});
        EXPECT_EQ(o.code, 0) << o.err;
        std::string id = cli_test::created_project_id(o.out);
        EXPECT_EQ(cli_test::run_cli({"project", "update", "--project", id, "--resolution", resolution}).code, 0);
        return id;
    }

    // The order of these members matters: tmp comes first because the initializers below use its
    // path. Destruction runs backwards, so the service goes before the environment is restored and
    // the folder is removed.
    cli_test::TempDir tmp;
    cli_test::ScopedEnv store_dir{"BRUMEL_STORE_DIR", tmp.path().string()};
    cli_test::ScopedEnv key{"UNSPLASH_ACCESS_KEY", "test-key"};
    std::filesystem::path log_ = tmp / "requests.log";
    std::filesystem::path image_ = tmp / "photo.jpg";
    std::optional<fakes::PhotoService> service_;
    std::string root_;
};

TEST_F(BackdropPhotos, SearchListsHitsWithTheOrientationOfTheCanvas) {
    // The fields are query, orientation, project, number of results and JSON output.
    auto o = run(cli::BackdropSearchArgs{"night", std::nullopt, std::nullopt, 8, false});
    ASSERT_TRUE(o.ok) << o.error;
    const auto lines = cli_test::lines_of(o.out);
    ASSERT_EQ(lines.size(), 5u) << o.out;
    EXPECT_EQ(lines[0], "full  6000x4000  #0c2640  Ada Lens  \u2014 A road at night");
    EXPECT_EQ(lines[2], "nodesc  6000x4000  #0c2640  Ada Lens  \u2014 (no description)");

    const auto vertical = create("vertical");
    const auto square = create("square");
    ASSERT_TRUE(run(cli::BackdropSearchArgs{"a", std::nullopt, vertical, 3, false}).ok);
    ASSERT_TRUE(run(cli::BackdropSearchArgs{"b", std::nullopt, square, 99, false}).ok);
    ASSERT_TRUE(run(cli::BackdropSearchArgs{"c", "any", "no-such-project", 0, false}).ok);
    ASSERT_TRUE(run(cli::BackdropSearchArgs{"d", "landscape", vertical, 8, false}).ok);
    // The number of results is held to 1 through 30: 99 is sent as 30 and 0 as 1. An explicit
    // orientation wins over the canvas, so the vertical project still asks for landscape. With
    // "any" the parameter is dropped and the project is not looked up, which is why
    // "no-such-project" passes there.
    EXPECT_EQ(requested(), (std::vector<std::string>{
                               "/search/photos?query=night&per_page=8&content_filter=high",
                               "/search/photos?query=a&per_page=3&content_filter=high&orientation=portrait",
                               "/search/photos?query=b&per_page=30&content_filter=high&orientation=squarish",
                               "/search/photos?query=c&per_page=1&content_filter=high",
                               "/search/photos?query=d&per_page=8&content_filter=high&orientation=landscape",
                           }));

    // Near-square canvases: within 5% of square asks for squarish photos.
    auto canvas = [&](std::uint32_t w, std::uint32_t h) {
        // Resizes the stored square project, searches with it and returns the path of that last
        // request.
        auto p = cli_test::stored(square);
        p.width = w;
        p.height = h;
        auto store = cli::open_store();
        EXPECT_TRUE(store && store->save_project(p));
        EXPECT_TRUE(run(cli::BackdropSearchArgs{"e", std::nullopt, square, 8, false}).ok);
        return requested().back();
    };
    // 1000/960 is about 1.042 and 1000/950 about 1.053, so the two canvases lie on either side of
    // the limit.
    EXPECT_NE(canvas(1000, 960).find("&orientation=squarish"), std::string::npos);
    EXPECT_NE(canvas(1000, 950).find("&orientation=landscape"), std::string::npos);
    // (A canvas 0 pixels wide is refused by the store, and read as 1920 x 1080.)

    auto bad = run(cli::BackdropSearchArgs{"x", "Portrait", std::nullopt, 8, false});
    EXPECT_EQ(bad.error, "unknown --orientation `Portrait` (valid: landscape, portrait, squarish, any)");
    // Without an explicit orientation the canvas is needed, so here the unknown project is an
    // error.
    auto missing = run(cli::BackdropSearchArgs{"x", std::nullopt, "no-such-project", 8, false});
    EXPECT_EQ(missing.error, "project no-such-project not found (try `sorvel cli project list`)");
    // The key is the same as in the searches that succeed; the query text makes this one fail.
    auto failing = run(cli::BackdropSearchArgs{"status401", std::nullopt, std::nullopt, 8, false});
    EXPECT_EQ(failing.error, "searching Unsplash: Unsplash rejected the access key (401) \u2014 check the key");
}

TEST_F(BackdropPhotos, SearchPrintsJsonAndEmptyResults) {
    auto o = run(cli::BackdropSearchArgs{"night", std::nullopt, std::nullopt, 8, true});
    ASSERT_TRUE(o.ok) << o.error;
    // Compared as text because the order of the keys is part of the output, and parsing would lose
    // it.
    EXPECT_EQ(o.out.rfind("[\n  {\n    \"id\": \"full\",\n    \"description\": \"A road at night\",\n"
                          "    \"color\": \"#0c2640\",\n    \"width\": 6000,\n    \"height\": 4000,\n"
                          "    \"author\": \"Ada Lens\",\n    \"pageUrl\": \"https://unsplash.test/photos/full\",\n",
                          0),
              0u)
        << o.out;
    EXPECT_EQ(json::parse(o.out).size(), 5u);
    // An empty result is still valid JSON with the JSON flag on, and a sentence for people without
    // it.
    EXPECT_EQ(run(cli::BackdropSearchArgs{"empty", std::nullopt, std::nullopt, 8, true}).out, "[]\n");
    EXPECT_EQ(run(cli::BackdropSearchArgs{"empty", std::nullopt, std::nullopt, 8, false}).out,
              "(no results for \"empty\")\n");
}

TEST_F(BackdropPhotos, FetchStoresThePhotoAsTheBackdrop) {
    const auto id = create();
    auto o = run(cli::BackdropFetchArgs{id, std::nullopt, "image", "{\"scrim\": 0.5}"});
    ASSERT_TRUE(o.ok) << o.error;
    // The first line gives the size the service lists, the second that of the picture as stored.
    EXPECT_EQ(o.out, "downloading image (6000x4000, #0c2640) \u2026\n"
                     "stored Unsplash image \u2014 Ada Lens (120x80 after sizing)\n"
                     "set backdrop on " + id + "\n"
                     "attribution: Photo by Ada Lens on Unsplash \u2014 https://unsplash.test/photos/image\n");
    const auto p = cli_test::stored(id);
    ASSERT_TRUE(p.background_video);
    EXPECT_EQ(p.background_video->kind, model::BackdropKind::Image);
    EXPECT_EQ(p.background_video->name, "Unsplash image \u2014 Ada Lens");
    EXPECT_EQ(p.background_video->asset_id.substr(p.background_video->asset_id.size() - 4), ".jpg");
    EXPECT_TRUE(std::filesystem::exists(tmp / "store" / "assets" / p.background_video->asset_id));
    EXPECT_EQ(p.background_video_config["scrim"], 0.5);
    // Only scrim was passed, yet six fields are stored: the others are filled in before saving.
    EXPECT_EQ(p.background_video_config.size(), 6u) << "stored complete";
    const auto paths = requested();
    ASSERT_EQ(paths.size(), 3u);
    // The download comes last. Its path already has a query, so the width is joined with "&"; the
    // width itself is left open here.
    EXPECT_EQ(paths[2].rfind("/raw/image?ixid=7&w=", 0), 0u) << paths[2];
}

TEST_F(BackdropPhotos, FetchFailuresLeaveTheProjectAlone) {
    const auto id = create("vertical");
    // Query and photo given together, then neither: both get the same error.
    for (auto args : {cli::BackdropFetchArgs{id, "night", "full", std::nullopt},
                      cli::BackdropFetchArgs{id, std::nullopt, std::nullopt, std::nullopt}}) {
        auto o = run(args);
        EXPECT_EQ(o.error, "pass exactly one of --query or --photo");
    }
    // Has to come before the runs below, which add to the same log.
    EXPECT_TRUE(requested().empty()) << "nothing asked of the service";
    EXPECT_EQ(run(cli::BackdropFetchArgs{id, std::nullopt, "image", "{\"fit\": 1}"}).error.rfind(
                  "invalid backdrop config:\n  - field `fit`: ", 0),
              0u);
    EXPECT_EQ(run(cli::BackdropFetchArgs{"nope", std::nullopt, "image", std::nullopt}).error,
              "project nope not found (try `sorvel cli project list`)");
    EXPECT_EQ(run(cli::BackdropFetchArgs{id, "empty", std::nullopt, std::nullopt}).error,
              "no Unsplash results for \"empty\"");

    // The top hit by query, in the canvas's orientation; its bytes are no picture.
    auto o = run(cli::BackdropFetchArgs{id, "night", std::nullopt, std::nullopt});
    // The line is printed before the download is checked, so it stays in the output of a fetch
    // that fails.
    EXPECT_EQ(o.out, "downloading full (6000x4000, #0c2640) \u2026\n");
    EXPECT_EQ(o.error.rfind("probing downloaded image: ", 0), 0u) << o.error;
    const auto paths = requested();
    // Searched for in the whole list, since the log also holds the requests of the earlier runs.
    // The vertical canvas gives portrait, and one result is enough for the top hit.
    EXPECT_NE(std::find(paths.begin(), paths.end(),
                        "/search/photos?query=night&per_page=1&content_filter=high&orientation=portrait"),
              paths.end());
    EXPECT_FALSE(cli_test::stored(id).background_video);

    // Hides the fixture's key until the end of this test. The key file is looked for in the
    // temporary folder, where none was written, so neither source has a key.
    cli_test::ScopedEnv no_key{"UNSPLASH_ACCESS_KEY", std::nullopt};
    auto keyless = run(cli::BackdropFetchArgs{id, std::nullopt, "image", std::nullopt});
    EXPECT_EQ(keyless.error.rfind("no Unsplash access key \u2014 set UNSPLASH_ACCESS_KEY or write the key to " +
                                      (tmp / "unsplash_key").string(),
                                  0),
              0u)
        << keyless.error;
}

}  // namespace
