// Runs the photo client against the fake photo service in tests/fakes.
#include "unsplash/client.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "../fakes/test_support.h"
#include "util/process.h"

namespace {

namespace fs = std::filesystem;
using fakes::ScopedEnv;
using fakes::TempDir;
using nlohmann::json;

// The tests look for this text in the logged authorization headers and check that error messages
// do not contain it, so it must not occur in any expected message.
constexpr const char* kKey = "test-key-7f3a";

// Each test gets its own folder, request log and service, so request counts start at zero. The
// order of the members matters: log_ is built from dir_, and since destruction runs in reverse,
// service_ goes before the log and the folder it was started with.
class UnsplashClient : public testing::Test {
protected:
    void SetUp() override {
        // Started here and not in a constructor because a gtest ASSERT needs a function returning
        // void. When it fails in SetUp, gtest skips the test body, so no test runs against an
        // empty address.
        service_.emplace(fakes::start_photo_service(log_));
        ASSERT_FALSE(service_->root.empty()) << "the fake photo service did not start";
        root_ = service_->root;
    }

    // Each request the fake saw, in order.
    std::vector<json> requests() const {
        // The log is read afresh on each call and holds one JSON object per line. It grows through
        // the whole test, so indexes count from the test's first request, and a malformed line
        // throws from json::parse.
        std::vector<json> out;
        std::istringstream in(fakes::read_file(log_));
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }

    // Each call builds a new client, so nothing a client object holds carries over from one call
    // to the next; the log is what ties a test's requests together.
    unsplash::Client client() const { return unsplash::Client(root_); }

    TempDir dir_;
    fs::path log_ = dir_ / "requests.log";
    std::optional<fakes::PhotoService> service_;
    std::string root_;
};

TEST_F(UnsplashClient, SearchSendsItsParametersAndKeepsGoodHits) {
    // The count is brought into range before it is sent: 0 goes out as per_page=1, and the 100
    // further down as per_page=30. An empty orientation leaves that parameter out altogether.
    auto photos = client().search(kKey, "night road & rain", "", 0);
    ASSERT_TRUE(photos) << photos.error().full();
    std::vector<std::string> ids;
    for (const auto& p : *photos) ids.push_back(p.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"full", "alt", "nodesc", "nouser", "wide"}));
    EXPECT_EQ((*photos)[1].description, "road");
    EXPECT_EQ((*photos)[2].description, "");
    EXPECT_EQ((*photos)[3].author, "Unknown");
    EXPECT_EQ((*photos)[4].width, 5u);

    ASSERT_TRUE(client().search(kKey, "x", "portrait", 100));
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 2u);
    // The ampersand must become %26, or it would end the query value and start another parameter.
    EXPECT_EQ(seen[0]["path"], "/search/photos?query=night%20road%20%26%20rain&per_page=1&content_filter=high");
    EXPECT_EQ(seen[1]["path"], "/search/photos?query=x&per_page=30&content_filter=high&orientation=portrait");
    EXPECT_EQ(seen[0]["authorization"], std::string("Client-ID ") + kKey);
    EXPECT_EQ(seen[0]["accept_version"], "v1");
}

TEST_F(UnsplashClient, SearchErrors) {
    // One character of two UTF-8 bytes. The text built from it is 200 characters but 400 bytes, so
    // an excerpt limited to 200 bytes would hold only half of it and fail the status500 case.
    const std::string e = "\xC3\xA9";
    std::string two_hundred;
    for (int i = 0; i < 200; ++i) two_hundred += e;
    struct Case {
        const char* query;
        std::string error;
    };
    // The query picks the fake's reply, and messages are compared whole. For badutf8 nothing
    // follows the status: the body is left out of the message.
    for (const Case& c : {
             Case{"status401", "searching Unsplash: Unsplash rejected the access key (401) \u2014 check the key"},
             Case{"status403",
                  "searching Unsplash: Unsplash rate limit hit (403) \u2014 demo apps get 50 requests/hour"},
             Case{"status500", "searching Unsplash: HTTP 500 " + two_hundred},
             Case{"badutf8", "searching Unsplash: HTTP 418 "},
             Case{"notjson", "reading Unsplash search response: the body is not JSON"},
             Case{"noresults", "Unsplash search response has no results array"},
             // Not followed, and its body is not the answer even when it reads as one.
             Case{"moved", R"(searching Unsplash: HTTP 302 {"total": 0, "results": []})"},
         }) {
        const auto r = client().search(kKey, c.query, "", 5);
        ASSERT_FALSE(r) << c.query;
        EXPECT_EQ(r.error().full(), c.error);
        // An error may be shown to the user, so it must not carry the key.
        EXPECT_EQ(r.error().full().find(kKey), std::string::npos);
    }
    // Nothing listening: a transport failure with the client's description.
    const auto down = unsplash::Client("http://127.0.0.1:1").search(kKey, "x", "", 1);
    ASSERT_FALSE(down);
    // The transport's wording is not fixed here, so the test asks only for the prefix and for some
    // text after it.
    EXPECT_EQ(down.error().full().rfind("searching Unsplash: ", 0), 0u) << down.error().full();
    EXPECT_GT(down.error().full().size(), std::string("searching Unsplash: ").size()) << down.error().full();
}

// An answer far longer than any search answer is cut off at its cap rather
// than read whole into memory.
TEST_F(UnsplashClient, SearchAnswerIsCapped) {
    const auto r = client().search(kKey, "huge", "", 5);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "reading Unsplash search response: body larger than " +
                                    std::to_string(unsplash::kMaxAnswerBytes) + " bytes");
}

TEST_F(UnsplashClient, GetPhotoEscapesTheId) {
    auto photo = client().get_photo(kKey, "abc");
    ASSERT_TRUE(photo) << photo.error().full();
    EXPECT_EQ(photo->raw_url, root_ + "/raw/abc?ixid=7");

    const auto odd = client().get_photo(kKey, "../search/photos?query=x");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->id, "../search/photos?query=x");
    // With the slashes, question mark and equals sign escaped, the id stays a single path segment
    // and cannot turn the call into a search.
    EXPECT_EQ(requests().back()["path"], "/photos/..%2Fsearch%2Fphotos%3Fquery%3Dx");

    EXPECT_EQ(client().get_photo(kKey, "missing").error().full(), "Unsplash photo missing response missing fields");
    const auto moved = client().get_photo(kKey, "moved");
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error().full().rfind("fetching Unsplash photo moved: HTTP 302 {", 0), 0u) << moved.error().full();
}

TEST_F(UnsplashClient, DownloadTracksThenFetchesTheImageWithoutTheKey) {
    const auto photo = client().get_photo(kKey, "abc");
    ASSERT_TRUE(photo);
    const auto bytes = client().download(kKey, *photo, 1080, 1920);
    ASSERT_TRUE(bytes) << bytes.error().full();
    // 2880 is the width a 6000 by 4000 photo needs to cover a 1080 by 1920 frame: 1920 * 6000 /
    // 4000. The address already has a query, so the size parameters are joined with an ampersand.
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "JPEG:ixid=7&w=2880&fm=jpg&q=85&fit=max");

    const auto seen = requests();
    // In order: the photo lookup, the download notice, then the image itself. Only the first two
    // may carry the key.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1]["path"], "/photos/abc/download?ixid=7");
    EXPECT_EQ(seen[1]["authorization"], std::string("Client-ID ") + kKey);
    EXPECT_EQ(seen[2]["path"], "/raw/abc?ixid=7&w=2880&fm=jpg&q=85&fit=max");
    // These elements are const, and operator[] on a const json must not be given a missing key, so
    // the log has to hold an explicit null for a header that was not sent.
    EXPECT_TRUE(seen[2]["authorization"].is_null());
    EXPECT_TRUE(seen[2]["accept_version"].is_null());
}

TEST_F(UnsplashClient, KeyNeverGoesToAnotherOrigin) {
    const auto photo = client().get_photo(kKey, "foreign");
    ASSERT_TRUE(photo);
    // The download still succeeds when the notice is skipped.
    ASSERT_TRUE(client().download(kKey, *photo, 100, 100));
    for (const auto& r : requests()) {
        EXPECT_NE(r["path"], "/track");  // another origin: not told, and never given the key
        if (r["path"].get<std::string>().rfind("/raw/", 0) == 0) {
            EXPECT_TRUE(r["authorization"].is_null());
        }
    }
    // The public client follows https only, whatever a reply names.
    unsplash::Photo plain = *photo;
    // Points the notice at the fake itself, so that sending it would show up in the log checked
    // below.
    plain.download_location = root_ + "/track";
    const auto refused = unsplash::Client().download(kKey, plain, 100, 100);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().full(), "downloading Unsplash image: the image address is not an https URL");
    for (const auto& r : requests()) EXPECT_NE(r["path"], "/track");
}

TEST_F(UnsplashClient, DownloadRefusesOtherSchemes) {
    const auto photo = client().get_photo(kKey, "filescheme");
    ASSERT_TRUE(photo);
    EXPECT_EQ(client().download(kKey, *photo, 100, 100).error().full(),
              "downloading Unsplash image: the image address is not an https URL");
}

TEST_F(UnsplashClient, DownloadBodyLimits) {
    // Built by hand, without a lookup or a download_location; the name at the end of raw_url
    // selects the fake's reply.
    auto photo_named = [&](const std::string& name) {
        unsplash::Photo p;
        p.id = name;
        p.width = 10;
        p.height = 10;
        p.raw_url = root_ + "/raw/" + name;
        return p;
    };
    EXPECT_EQ(client().download(kKey, photo_named("empty"), 10, 10).error().full(),
              "Unsplash image download was empty");
    const auto huge = client().download(kKey, photo_named("huge"), 10, 10);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().full().rfind("reading Unsplash image bytes: ", 0), 0u) << huge.error().full();
    const auto cap = client().download(kKey, photo_named("cap"), 10, 10);
    ASSERT_TRUE(cap) << cap.error().full();
    // The limit is inclusive: a body of exactly kMaxImageBytes is accepted whole.
    EXPECT_EQ(cap->size(), unsplash::kMaxImageBytes);
    EXPECT_EQ(client().download(kKey, photo_named("moved"), 10, 10).error().full(),
              "downloading Unsplash image: HTTP 302 <html>Found</html>");
    const auto missing = client().download(kKey, photo_named("../nothing"), 10, 10);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().full().rfind("downloading Unsplash image: HTTP 404 ", 0), 0u) << missing.error().full();
}

// The environment wins over the file, surrounding whitespace is trimmed from both, and a blank
// value counts as no key at all.
TEST(UnsplashAccessKey, EnvironmentThenFile) {
    TempDir dir;
    const std::string missing = "no Unsplash access key \u2014 set UNSPLASH_ACCESS_KEY or write the key to " +
                                (dir / "unsplash_key").string() + " (free key: https://unsplash.com/developers)";
    {
        // Clears any key set on the machine running the tests, which would otherwise hide the
        // missing-key error.
        ScopedEnv env("UNSPLASH_ACCESS_KEY", std::nullopt);
        EXPECT_EQ(unsplash::access_key(dir.path()).error().full(), missing);
        fakes::write_file(dir / "unsplash_key", " \n\t \n");
        EXPECT_EQ(unsplash::access_key(dir.path()).error().full(), missing);
        fakes::write_file(dir / "unsplash_key", "  from-file\n");
        EXPECT_EQ(*unsplash::access_key(dir.path()), "from-file");
    }
    {
        ScopedEnv env("UNSPLASH_ACCESS_KEY", "  from-env \n");
        EXPECT_EQ(*unsplash::access_key(dir.path()), "from-env");
    }
    {
        // Falls back to the file written in the first block, so that block has to run before this
        // one.
        ScopedEnv env("UNSPLASH_ACCESS_KEY", "   ");
        EXPECT_EQ(*unsplash::access_key(dir.path()), "from-file");
    }
}

}  // namespace
