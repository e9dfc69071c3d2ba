// The read time-out and body limits of the HTTP helper, against the fake
// photo service (its stalling routes).
#include "http/client.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "../fakes/test_support.h"
#include "util/process.h"

namespace {

using namespace std::chrono_literals;

class HttpClient : public testing::Test {
protected:
    void SetUp() override {
        service_.emplace(fakes::start_photo_service(dir_ / "log"));
        ASSERT_FALSE(service_->root.empty()) << "the fake photo service did not start";
        root_ = service_->root;
    }

    http::Request get(const std::string& path) {
        http::Request r;
        r.url = root_ + path;
        r.connect_timeout = 2s;
        r.read_timeout = 300ms;
        return r;
    }

    fakes::TempDir dir_;
    std::optional<fakes::PhotoService> service_;
    std::string root_;
};

TEST_F(HttpClient, ReadTimeOutBeforeAndDuringTheAnswer) {
    const auto head = http::perform(get("/stall-head"));
    ASSERT_FALSE(head);
    EXPECT_NE(head.error().full().find("timed out"), std::string::npos) << head.error().full();

    // Long enough for the head to come on a loaded machine.
    auto stalled_body = get("/stall-body");
    stalled_body.read_timeout = 2s;
    const auto body = http::perform(stalled_body);
    ASSERT_TRUE(body) << body.error().full();  // the head arrived: an answer
    EXPECT_EQ(body->status, 200);
    ASSERT_TRUE(body->body_error);
    EXPECT_NE(body->body_error->find("timed out"), std::string::npos) << *body->body_error;

    // Not reading the body does not wait for it.
    auto head_only = stalled_body;
    head_only.read_body = false;
    const auto quick = http::perform(head_only);
    ASSERT_TRUE(quick);
    EXPECT_EQ(quick->status, 200);
    EXPECT_FALSE(quick->body_error);
}

TEST_F(HttpClient, BodyLimitIsAnErrorNotATruncation) {
    auto request = get("/raw/abc");  // "JPEG:" (5 bytes)
    request.max_body = 4;
    const auto over = http::perform(request);
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->body_error);
    request.max_body = 5;
    const auto exact = http::perform(request);
    ASSERT_TRUE(exact);
    EXPECT_FALSE(exact->body_error);
    EXPECT_EQ(exact->body, "JPEG:");
}

TEST(HttpEscape, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(http::escape("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(http::escape("a b/c?d=e&f\xC3\xA9"), "a%20b%2Fc%3Fd%3De%26f%C3%A9");
}

}  // namespace
