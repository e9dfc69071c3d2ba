/*
 * Checks how a search hit becomes a Photo, how a Photo is written back as JSON, and which image
 * address is asked for. The parsing tests start from one complete hit and change a key at a time,
 * which separates keys that have a fallback from those whose absence or wrong type rejects the
 * hit. The width tests work on plain Photo values, with no service involved.
 */
#include "unsplash/photo.h"

#include <gtest/gtest.h>

#include "unsplash/client.h"

namespace {

using nlohmann::json;

json full_hit() {
    return json::parse(R"({
        "id": "abc", "description": "Night road", "alt_description": "road", "color": "#0c2640",
        "width": 6000, "height": 4000, "user": {"name": "Ada"},
        "links": {"html": "https://unsplash.com/photos/abc", "download_location": "https://api.unsplash.com/photos/abc/download"},
        "urls": {"raw": "https://images.unsplash.com/photo-1?ixid=1"}, "likes": 4})");
}

TEST(UnsplashPhoto, ParsesAndWritesInItsKeyOrder) {
    const auto photo = unsplash::parse_photo(full_hit());
    ASSERT_TRUE(photo);
    // The expected order is not alphabetical, as a plain nlohmann::json would write it, so to_json
    // has to keep insertion order. The likes and alt_description keys are not carried over.
    EXPECT_EQ(unsplash::to_json(*photo).dump(),
              R"({"id":"abc","description":"Night road","color":"#0c2640","width":6000,"height":4000,"author":"Ada",)"
              R"("pageUrl":"https://unsplash.com/photos/abc","rawUrl":"https://images.unsplash.com/photo-1?ixid=1",)"
              R"("downloadLocation":"https://api.unsplash.com/photos/abc/download"})");
}

TEST(UnsplashPhoto, OptionalAndRequiredKeys) {
    // Each edit gets a fresh copy of the hit, so the cases do not affect each other.
    auto with = [](auto edit) {
        json hit = full_hit();
        edit(hit);
        return unsplash::parse_photo(hit);
    };
    EXPECT_EQ(with([](json& h) { h["description"] = nullptr; })->description, "road");
    EXPECT_EQ(with([](json& h) { h.erase("description"); h.erase("alt_description"); })->description, "");
    EXPECT_EQ(with([](json& h) { h.erase("user"); })->author, "Unknown");
    EXPECT_EQ(with([](json& h) { h["user"] = {{"name", 3}}; })->author, "Unknown");
    EXPECT_EQ(with([](json& h) { h.erase("links"); })->page_url, "");
    EXPECT_EQ(with([](json& h) { h["color"] = 1; })->color, "");
    // 4294967301 is 2^32 + 5.
    EXPECT_EQ(with([](json& h) { h["width"] = 4294967301ull; })->width, 5u);  // low 32 bits

    // A whole number written as a float is still refused: only integers count.
    EXPECT_FALSE(with([](json& h) { h["width"] = 6000.0; }));
    EXPECT_FALSE(with([](json& h) { h["height"] = -4; }));
    EXPECT_FALSE(with([](json& h) { h["height"] = "4000"; }));
    EXPECT_FALSE(with([](json& h) { h["urls"].erase("raw"); }));
    EXPECT_FALSE(with([](json& h) { h["id"] = 12; }));
    EXPECT_FALSE(unsplash::parse_photo(json::array()));
}

TEST(UnsplashPhoto, RequestedWidthAndImageAddress) {
    unsplash::Photo p;
    p.width = 6000;
    p.height = 4000;
    EXPECT_EQ(unsplash::requested_width(p, 1920, 1080), 1920u);
    // The photo must cover the frame: 1920 high at a ratio of 6000 to 4000 needs 2880, more than
    // the frame's 1080. In the case above, 1080 high needs just 1620, so the frame's 1920 wins.
    EXPECT_EQ(unsplash::requested_width(p, 1080, 1920), 2880u);
    EXPECT_EQ(unsplash::requested_width(p, 8000, 8000), 6000u);  // never wider than the photo
    EXPECT_EQ(unsplash::requested_width(p, 0, 0), 2u);
    // Without a height there is no ratio to work from, so the frame's width alone decides.
    p.height = 0;
    EXPECT_EQ(unsplash::requested_width(p, 1920, 1080), 1920u);
    EXPECT_EQ(unsplash::requested_width(p, 1, 1080), 2u);
    p.width = 1;
    p.height = 1;
    // The minimum of 2 is applied after the cap at the photo's width, so it wins even for a photo
    // 1 pixel wide.
    EXPECT_EQ(unsplash::requested_width(p, 4294967295u, 4294967295u), 2u);

    EXPECT_EQ(unsplash::image_url("https://i.test/p?ixid=1", 1920), "https://i.test/p?ixid=1&w=1920&fm=jpg&q=85&fit=max");
    EXPECT_EQ(unsplash::image_url("https://i.test/p", 2), "https://i.test/p?w=2&fm=jpg&q=85&fit=max");
}

}  // namespace
