// The thumbnail dialog's preview is the saved picture scaled down: laid out
// at the canvas size, never at the small box's.
#include <gtest/gtest.h>

#include "../fakes/test_support.h"
#include "app/commands.h"
#include "app/thumbnail_commands.h"
#include "fake_host.h"
#include "thumbnail/png.h"

namespace {

using nlohmann::json;

thumbnail::RgbaImage image(std::uint32_t w, std::uint32_t h, std::vector<std::uint8_t> pixels) { return {std::move(pixels), w, h}; }

TEST(ShrinkToFit, AveragesAreasAndKeepsTheAspect) {
    // 4 x 2 to fit 2 x 2: half size, each output pixel the mean of a 2 x 2 block.
    auto out = thumbnail::shrink_to_fit(image(4, 2, {0,   0,   0,   255, 200, 100, 40,  255, 10, 10, 10, 255, 10, 10, 10, 255,
                                               100, 100, 100, 255, 100, 0,   200, 255, 10, 10, 10, 255, 10, 10, 10, 255}),
                                  2, 2);
    EXPECT_EQ(out.width, 2u);
    EXPECT_EQ(out.height, 1u);
    EXPECT_EQ(out.pixels, (std::vector<std::uint8_t>{100, 50, 85, 255, 10, 10, 10, 255}));

    // Transparent pixels add no colour; the alpha is the block's mean.
    out = thumbnail::shrink_to_fit(image(2, 1, {255, 0, 0, 255, 0, 255, 0, 0}), 1, 1);
    EXPECT_EQ(out.pixels, (std::vector<std::uint8_t>{255, 0, 0, 128}));

    // An image that fits is returned as it is; a tall one keeps at least a pixel.
    out = thumbnail::shrink_to_fit(image(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}), 2, 2);
    EXPECT_EQ(out.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    out = thumbnail::shrink_to_fit(image(1, 1000, std::vector<std::uint8_t>(4000, 9)), 64, 64);
    EXPECT_EQ(out.width, 1u);
    EXPECT_EQ(out.height, 64u);
}

TEST(ThumbnailPreview, IsTheSavedPictureScaledDown) {
    fakes::TempDir dir;
    app::AppState state;
    apptest::FakeHost host{dir.path()};
    app::Dispatcher dispatcher{state, host};
    auto s = store::Store::open(dir.path() / "store");
    ASSERT_TRUE(s) << s.error().full();
    **state.store.lock() = std::move(*s);

    auto made = dispatcher.call("new_project", json::object());
    ASSERT_TRUE(made) << made.error();
    json project = json::parse(*made);
    project["title"] = "A title long enough to fill the card";
    auto reply = dispatcher.call("thumbnail_preview", {{"project", project}, {"frame", 0}, {"width", 480}, {"height", 480}});
    ASSERT_TRUE(reply) << reply.error();

    auto parsed = model::Project::deserialize(project.dump());
    ASSERT_TRUE(parsed);
    auto saved = app::render_title_frame_rgba(state, *parsed, 0);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(saved->width, parsed->width);
    const auto shrunk = thumbnail::shrink_to_fit(std::move(*saved), 480, 480);
    EXPECT_EQ(shrunk.width, 480u);
    EXPECT_EQ(shrunk.height, 480u * parsed->height / parsed->width);
    auto png = thumbnail::rgba_to_png(shrunk.pixels, shrunk.width, shrunk.height);
    ASSERT_TRUE(png);
    EXPECT_EQ(json::parse(*reply).get<std::string>(), thumbnail::png_data_url(*png));
}

}  // namespace
