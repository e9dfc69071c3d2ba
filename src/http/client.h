// One blocking HTTP exchange over libcurl, with the two time-outs the service
// clients are written against: a connection time-out and a read time-out that
// bounds every wait for more of the answer; an overall deadline only when
// asked for one.
// Only http and https are spoken; redirects are not followed.
#pragma once

#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "util/result.h"

namespace http {

struct Request {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::optional<std::string> body;   // sent as the request body when set
    std::chrono::milliseconds connect_timeout{15000};
    std::chrono::milliseconds read_timeout{120000};
    // When set, the whole exchange ends by then, however slowly the answer
    // trickles in.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // A longer body is not truncated: the exchange ends with a body error.
    std::size_t max_body = std::numeric_limits<std::size_t>::max();
    // False: stop once the status and headers are in; the body is not read.
    bool read_body = true;
};

struct Response {
    long status = 0;
    std::string body;
    // Set when the answer's head arrived but its body could not be read whole.
    std::optional<std::string> body_error;
};

// Fails only when no answer arrived (connection, time-out, transport); the
// error is the client's own description. Error statuses are answers.
util::Result<Response> perform(const Request& request);

// Percent-escapes everything except RFC 3986 unreserved characters.
std::string escape(std::string_view text);

}  // namespace http
