/*
 * Checks the update check against a fake release server run as a child process, and then the page
 * files built into the program. A server is given one answer, the check is pointed at its
 * endpoint, and the result, its JSON form and the logged request paths are compared with what is
 * expected. The server's standard output is the only channel back: first the port, then a line per
 * request, so the port has to be read before any request is. A port of 0 marks a server or a held
 * port that did not come up. The remaining tests need no server and cover the configured settings,
 * the version order, the stored page and the page's scheme.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "../support/build_paths.h"
#include "../fakes/test_support.h"
#include "app/config.h"
#include "app/page_assets.h"
#include "app/update_check.h"
#include "fake_host.h"
#include "util/process.h"

namespace {

// The fake release server giving `answer` (see the script); stopped with the
// object, whichever way the test leaves.
class ReleaseServer {
public:
    // Waits up to ten seconds for the first output line, which holds the port. If the spawn fails
    // or no line comes, port_ stays 0, and atoi also gives 0 for a line that is not a number, so
    // one test for a port above 0 covers these cases.
    explicit ReleaseServer(const std::string& answer) {
        util::SpawnOptions options;
        options.pipe_stderr = false;
        options.null_stdin = true;
        auto spawned = util::ChildProcess::spawn(
            fakes::python().string(),
            {(std::filesystem::path(test_paths::source_dir()) / "tests/app/fake_release_server.py").string(), answer},
            util::environment_with({}), options);
        if (!spawned) return;
        child_.emplace(std::move(*spawned));
        out_ = child_->take_stdout();
        if (auto line = read_line(10'000)) port_ = std::atoi(line->c_str());
    }
    int port() const { return port_; }
    std::string endpoint() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/sorvel/{{target}}/{{arch}}/{{current_version}}";
    }
    // The paths asked for so far (each is logged before it is answered).
    std::vector<std::string> requests() {
        while (auto line = read_line(200)) requests_.push_back(*line);
        // The loop above ends once 200 ms pass without a new line, or at the end of the output.
        // The list is kept between calls, so a later call returns the earlier paths as well.
        return requests_;
    }

private:
    // One line of the server's output, waiting at most `timeout_ms` for it.
    std::optional<std::string> read_line(int timeout_ms) {
        for (;;) {
            // Looks in the buffer before reading, since one read can bring several lines or part
            // of one. With "a\nb" buffered, this call returns "a" and leaves "b" until its newline
            // arrives.
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{out_.get(), POLLIN, 0};
            // The descriptor is tested first because poll ignores a negative one and would merely
            // sit out the timeout. A result of 0 is the timeout and a negative one an error; both
            // mean no line.
            if (out_.get() < 0 || ::poll(&p, 1, timeout_ms) <= 0) return std::nullopt;
            char chunk[256];
            const auto n = ::read(out_.get(), chunk, sizeof chunk);
            // A read of 0 bytes is the end of the output. An unfinished last line stays in the
            // buffer and is not returned.
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Empty when the spawn failed.
    std::optional<util::ChildProcess> child_;
    util::UniqueFd out_;
    // Bytes read but not yet returned as lines; they carry over from one read_line call to the
    // next.
    std::string buffer_;
    std::vector<std::string> requests_;
    int port_ = 0;
};

// A loopback port held by a socket that does not listen: connecting is
// refused for as long as this lives, and no other program can take the port.
class RefusingPort {
public:
    // Close-on-exec keeps programs started meanwhile from inheriting the socket and holding the
    // port after this object is gone.
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        // The zeroed address leaves the port at 0, which asks the system for a free one;
        // getsockname then reads back which one it chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_.get() < 0 || ::bind(fd_.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::getsockname(fd_.get(), reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        // The port is in network byte order: 8080 is stored as the bytes 1F 90, which a
        // little-endian machine would read as 36895 without ntohs.
        port_ = ntohs(addr.sin_port);
    }
    int port() const { return port_; }
    std::string endpoint() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/sorvel/{{target}}/{{arch}}/{{current_version}}";
    }

private:
    util::UniqueFd fd_;
    int port_ = 0;
};

// The path the check asks for when the running version is 0.1.0.
std::string asked_path() { return app::update_url("/sorvel/{{target}}/{{arch}}/{{current_version}}", "0.1.0"); }

TEST(UpdateCheck, NewerReleaseIsOffered) {
    struct Case {
        std::string manifest;
        std::string answer;
    };
    // The version comes back as written, with its leading v, while missing and null notes both
    // become null. In the first case {path} in the notes comes back as the path that was asked
    // for, so the answer itself shows that the placeholders were filled in.
    const std::vector<Case> cases = {
        {R"({"version":"0.2.0","notes":"Faster {path}","pub_date":"2026-12-01"})",
         R"({"version":"0.2.0","currentVersion":"0.1.0","notes":"Faster )" + asked_path() + "\"}"},
        {R"({"version":"v0.3.0"})", R"({"version":"v0.3.0","currentVersion":"0.1.0","notes":null})"},
        {R"({"version":"0.1.1","notes":null})", R"({"version":"0.1.1","currentVersion":"0.1.0","notes":null})"},
        {R"({"version":"1.0"})", R"({"version":"1.0","currentVersion":"0.1.0","notes":null})"},
    };
    for (const auto& c : cases) {
        ReleaseServer server(c.manifest);
        ASSERT_GT(server.port(), 0) << "the fake release server did not start";
        auto info = app::check_for_update(server.endpoint(), "0.1.0");
        ASSERT_TRUE(info) << c.manifest << ": " << info.error();
        ASSERT_TRUE(*info) << c.manifest;
        EXPECT_EQ(app::to_json(*info), c.answer);
        EXPECT_EQ(server.requests(), std::vector<std::string>{asked_path()});
    }
}

// Having nothing to offer is a success with an empty result, not an error. The manifests cover an
// equal version, also with a v or with fewer parts (0.1 counts as 0.1.0), an older one, and a
// pre-release, which sorts before its release.
TEST(UpdateCheck, SameOrOlderReleaseOffersNothing) {
    for (const char* manifest : {R"({"version":"0.1.0"})", R"({"version":"v0.1.0","notes":"same"})",
                                 R"({"version":"0.1"})", R"({"version":"0.0.9"})", R"({"version":"0.1.0-rc.1"})",
                                 "none"}) {
        ReleaseServer server(manifest);
        ASSERT_GT(server.port(), 0);
        auto info = app::check_for_update(server.endpoint(), "0.1.0");
        ASSERT_TRUE(info) << manifest << ": " << info.error();
        EXPECT_FALSE(*info) << manifest;
        EXPECT_EQ(app::to_json(*info), "null");
    }
}

// A version that is not a string, such as 7, is reported like a missing one, while a string that
// does not parse is quoted in the message.
TEST(UpdateCheck, FailuresAreErrors) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", "update check failed: the release manifest has no version"},
        {R"({"notes":"no version"})", "update check failed: the release manifest has no version"},
        {R"({"version":7})", "update check failed: the release manifest has no version"},
        {R"({"version":"soon"})", "update check failed: invalid version `soon`"},
        {"status:500", "update check failed: the release server answered status 500"},
        {"status:404", "update check failed: the release server answered status 404"},
    };
    for (const auto& [answer, error] : cases) {
        ReleaseServer server(answer);
        ASSERT_GT(server.port(), 0);
        auto info = app::check_for_update(server.endpoint(), "0.1.0");
        ASSERT_FALSE(info) << answer;
        EXPECT_EQ(info.error(), error);
    }
    // Only the prefix is compared for a refused connection; the rest of the message is left open.
    RefusingPort refusing;
    ASSERT_GT(refusing.port(), 0);
    auto unreachable = app::check_for_update(refusing.endpoint(), "0.1.0");
    ASSERT_FALSE(unreachable);
    EXPECT_TRUE(unreachable.error().starts_with("update check failed: ")) << unreachable.error();
}

TEST(UpdateCheck, NothingOfferedIsDownloaded) {
    // The manifest names two downloads, so following either would add a second path to the request
    // list.
    ReleaseServer server(R"({"version":"0.2.0","url":"{base}/download/sorvel-0.2.0.tar.gz","signature":"x",)"
                         R"("platforms":{"linux-x86_64":{"url":"{base}/download/p.tar.gz","signature":"y"}}})");
    ASSERT_GT(server.port(), 0);
    auto info = app::check_for_update(server.endpoint(), "0.1.0");
    ASSERT_TRUE(info && *info);
    EXPECT_EQ(server.requests(), std::vector<std::string>{asked_path()}) << "only the manifest is asked for";
}

// One dispatcher serves all three calls, so this also shows that a changed host endpoint takes
// effect at the next call. Each block stops its server before the next one starts.
TEST(UpdateCheck, ThroughTheCommandTable) {
    fakes::TempDir dir;
    app::AppState state;
    apptest::FakeHost host{dir.path()};
    app::Dispatcher dispatcher{state, host};
    {
        ReleaseServer server(R"({"version":"0.2.0","notes":"n"})");
        ASSERT_GT(server.port(), 0);
        host.endpoint = server.endpoint();
        auto newer = dispatcher.call("check_for_update", nlohmann::json::object());
        ASSERT_TRUE(newer) << newer.error();
        EXPECT_EQ(*newer, R"({"version":"0.2.0","currentVersion":"0.1.0","notes":"n"})");
    }
    {
        ReleaseServer server("none");
        host.endpoint = server.endpoint();
        auto same = dispatcher.call("check_for_update", nlohmann::json::object());
        ASSERT_TRUE(same) << same.error();
        EXPECT_EQ(*same, "null");
    }
    RefusingPort refusing;
    host.endpoint = refusing.endpoint();
    auto unreachable = dispatcher.call("check_for_update", nlohmann::json::object());
    ASSERT_FALSE(unreachable);
    EXPECT_TRUE(unreachable.error().starts_with("update check failed: ")) << unreachable.error();
}

TEST(UpdateCheck, EndpointAndKeyAreTheConfiguredSettings) {
    const auto config = nlohmann::json::parse(app::config::json_text());
    const auto& updater = config["plugins"]["updater"];
    // Stops the test unless there is exactly one endpoint, which makes the index 0 below valid and
    // unambiguous.
    ASSERT_EQ(updater["endpoints"].size(), 1u);
    EXPECT_EQ(app::config::update_endpoint(), updater["endpoints"][0].get<std::string>());
    EXPECT_EQ(app::config::update_public_key(), updater["pubkey"].get<std::string>());
    EXPECT_TRUE(app::config::update_endpoint().ends_with("/sorvel/{{target}}/{{arch}}/{{current_version}}"));
    const auto key = app::config::update_public_key();
    // Base64 text comes in groups of four characters, and 152 is 38 such groups. The next check
    // allows only that alphabet and its padding sign.
    EXPECT_EQ(key.size(), 152u);
    EXPECT_EQ(key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string_view::npos);
    EXPECT_EQ(config["version"], app::config::kVersion);
    EXPECT_EQ(config["identifier"], app::config::kIdentifier);
    EXPECT_EQ(config["app"]["windows"].size(), 1u);
    EXPECT_EQ(config["app"]["windows"][0]["label"], app::config::kWindowLabel);
}

TEST(UpdateCheck, VersionOrder) {
    EXPECT_EQ(app::compare_versions("0.1.0", "0.1.0"), 0);
    // Parts compare as numbers: 10 is above 9, though as text "10" would sort before "9".
    EXPECT_EQ(app::compare_versions("0.1.10", "0.1.9"), 1);
    EXPECT_EQ(app::compare_versions("1.0", "1.0.0"), 0);
    EXPECT_EQ(app::compare_versions("0.2.0-beta.1", "0.2.0"), -1);
    // No order exists when one side is not a version, which is kept apart from the equal result 0.
    EXPECT_EQ(app::compare_versions("0.2", "x"), std::nullopt);
}

TEST(PageAssets, ThePageIsServedFromMemory) {
    struct Case {
        std::string path;
        std::string mime;
        std::string starts;
    };
    // The script and style names must match the stored page's own, so a page built with other file
    // names needs them changed here too.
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
        const auto file = std::filesystem::path(test_paths::source_dir()) / "ui/dist" /
                          (asset->path == "/index.html" ? "index.html" : asset->path.substr(1));
        // The comparison is skipped where the built page is not on disk. The path above uses the
        // asset's own name, since "/" and a query both lead to /index.html, and drops its leading
        // slash because joining an absolute path would replace the directory.
        if (std::filesystem::exists(file)) {
            EXPECT_EQ(text, fakes::read_file(file)) << c.path;
        }
    }
    // Five request paths but three assets: the first three cases all reach the same index page.
    EXPECT_EQ(app::page_assets().size(), 3u);
    // Paths are not normalised: one that would resolve to the index page through ".." is still not
    // found, nor is a bare directory or a shortened name.
    for (const char* missing : {"/assets/../index.html", "/etc/passwd", "/assets/", "/index.htm"})
        EXPECT_FALSE(app::find_page_asset(missing)) << missing;

    const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5};
    EXPECT_FALSE(app::brotli_decompress(junk));
    auto index = app::find_page_asset("/index.html");
    std::vector<std::uint8_t> cut(index->brotli.begin(), index->brotli.begin() + index->brotli.size() / 2);
    EXPECT_FALSE(app::brotli_decompress(cut)) << "a truncated stream is an error";
}

TEST(PageAssets, OnlyThePageSchemeIsThePage) {
    // Plain pointers rather than strings, so that a null URI can be a case. The scheme matches in
    // either letter case, but it has to be whole, stand at the start and be followed by the
    // slashes.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"sorvel://localhost/index.html", true},
        {"SORVEL://localhost/", true},
        {"sorvel:index.html", false},
        {"sorvelx://localhost/index.html", false},
        {"sorve://localhost/", false},
        {"file:///tmp/index.html", false},
        {"https://example.com/sorvel://localhost/", false},
        {"about:blank", false},
        {"data:text/html,<p>", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& [uri, page] : cases) EXPECT_EQ(app::is_page_uri(uri), page) << (uri ? uri : "(none)");
}

}  // namespace
