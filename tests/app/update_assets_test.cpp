#include <gtest/gtest.h>

#include <unistd.h>

#include "../fakes/test_support.h"
#include "util/process.h"
#include "app/page_assets.h"
#include "app/update_check.h"

namespace {

// The fake release server answering `manifest`; its port, once it listens.
struct ReleaseServer {
    explicit ReleaseServer(const std::string& manifest) {
        auto spawned = util::ChildProcess::spawn(
            fakes::python().string(),
            {(std::filesystem::path(SORVEL_SOURCE_DIR) / "tests/app/fake_release_server.py").string(), manifest},
            util::environment_with({}));
        if (!spawned) return;
        child.emplace(std::move(*spawned));
        auto out = child->take_stdout();
        std::string line;
        char c;
        while (::read(out.get(), &c, 1) == 1 && c != '\n') line += c;
        port = line.empty() ? 0 : std::stoi(line);
    }
    std::string endpoint() const {
        return "http://127.0.0.1:" + std::to_string(port) + "/sorvel/{{target}}/{{arch}}/{{current_version}}";
    }
    std::optional<util::ChildProcess> child;
    int port = 0;
};

TEST(UpdateCheck, NewerSameNoneAndUnreachable) {
    {
        ReleaseServer server(R"({"version":"0.2.0","notes":"Faster {path}","pub_date":"2026-12-01"})");
        ASSERT_GT(server.port, 0);
        auto info = app::check_for_update(server.endpoint(), "0.1.0");
        ASSERT_TRUE(info) << info.error();
        ASSERT_TRUE(*info);
        EXPECT_EQ(app::to_json(*info),
                  R"({"version":"0.2.0","currentVersion":"0.1.0","notes":"Faster /sorvel/linux/x86_64/0.1.0"})");
    }
    {
        ReleaseServer server(R"({"version":"v0.3.0"})");
        auto info = app::check_for_update(server.endpoint(), "0.1.0");
        ASSERT_TRUE(info && *info);
        EXPECT_EQ(app::to_json(*info), R"({"version":"v0.3.0","currentVersion":"0.1.0","notes":null})");
    }
    for (const char* manifest : {R"({"version":"0.1.0"})", R"({"version":"0.0.9"})", "none"}) {
        ReleaseServer server(manifest);
        auto info = app::check_for_update(server.endpoint(), "0.1.0");
        ASSERT_TRUE(info) << manifest << ": " << info.error();
        EXPECT_FALSE(*info) << manifest;
        EXPECT_EQ(app::to_json(*info), "null");
    }
    {
        ReleaseServer server("not json");
        EXPECT_FALSE(app::check_for_update(server.endpoint(), "0.1.0"));
    }
    std::string closed_port;
    {
        ReleaseServer server("none");
        closed_port = server.endpoint();
    }  // killed: nothing listens there any more
    auto unreachable = app::check_for_update(closed_port, "0.1.0");
    ASSERT_FALSE(unreachable);
    EXPECT_TRUE(unreachable.error().starts_with("update check failed: ")) << unreachable.error();
}

TEST(UpdateCheck, VersionOrder) {
    EXPECT_EQ(app::compare_versions("0.1.0", "0.1.0"), 0);
    EXPECT_EQ(app::compare_versions("0.1.10", "0.1.9"), 1);
    EXPECT_EQ(app::compare_versions("1.0", "1.0.0"), 0);
    EXPECT_EQ(app::compare_versions("0.2.0-beta.1", "0.2.0"), -1);
    EXPECT_EQ(app::compare_versions("0.2", "x"), std::nullopt);
}

TEST(PageAssets, ThePageIsServedFromMemory) {
    struct Case {
        std::string path;
        std::string mime;
        std::string starts;
    };
    const std::vector<Case> cases = {
        {"/index.html", "text/html; charset=utf-8", "<!"},
        {"/", "text/html; charset=utf-8", "<!"},
        {"/index.html?x=1", "text/html; charset=utf-8", "<!"},
        {"/assets/index-CSuq1OZ2.js", "text/javascript; charset=utf-8", ""},
        {"/assets/index-B3TU0mAf.css", "text/css; charset=utf-8", ""},
    };
    for (const auto& c : cases) {
        auto asset = app::find_page_asset(c.path);
        ASSERT_TRUE(asset) << c.path;
        EXPECT_EQ(asset->mime, c.mime);
        auto body = app::brotli_decompress(asset->brotli);
        ASSERT_TRUE(body) << body.error().full();
        EXPECT_LT(asset->brotli.size(), body->size()) << "stored compressed";
        const std::string text(body->begin(), body->end());
        EXPECT_TRUE(text.starts_with(c.starts)) << c.path;
        // The stored bytes are exactly the built page.
        const auto file = std::filesystem::path(SORVEL_SOURCE_DIR) / "ui/dist" /
                          (asset->path == "/index.html" ? "index.html" : asset->path.substr(1));
        if (std::filesystem::exists(file)) {
            EXPECT_EQ(text, fakes::read_file(file)) << c.path;
        }
    }
    EXPECT_EQ(app::page_assets().size(), 3u);
    for (const char* missing : {"/assets/../index.html", "/etc/passwd", "/assets/", "/index.htm"})
        EXPECT_FALSE(app::find_page_asset(missing)) << missing;

    const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5};
    EXPECT_FALSE(app::brotli_decompress(junk));
    auto index = app::find_page_asset("/index.html");
    std::vector<std::uint8_t> cut(index->brotli.begin(), index->brotli.begin() + index->brotli.size() / 2);
    EXPECT_FALSE(app::brotli_decompress(cut)) << "a truncated stream is an error";
}

}  // namespace
