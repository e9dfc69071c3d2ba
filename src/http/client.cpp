/*
 * Runs one HTTP exchange on the calling thread through curl's multi interface, whose step-by-step
 * loop lets perform apply its own deadline and read time-out. The callbacks run inside
 * curl_multi_perform and record their findings in an Exchange on perform's stack: activity times,
 * status, body and why they stopped. After the loop, perform weighs those flags against curl's
 * result. A failure before the final headers is an error, while a later one is returned in
 * body_error beside what was received.
 */
#include "http/client.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace http {
namespace {

using Clock = std::chrono::steady_clock;

// call_once makes threads that arrive together wait until curl's global set-up is done, before any
// of them creates a handle.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// What the callbacks see while the exchange runs.
struct Exchange {
    const Request* request = nullptr;
    CURL* easy = nullptr;
    Response response;
    bool head_done = false;      // the final status line and its headers are in
    bool too_large = false;
    // Marks the stop on_body makes on purpose, so that the write error curl then reports is not
    // taken for a failure.
    bool stopped_after_head = false;
    // Empty until on_connected runs; until then the read time-out is not applied.
    std::optional<Clock::time_point> connected;
    Clock::time_point last_activity = Clock::now();
};

size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const size_t n = size * count;
    ex->last_activity = Clock::now();
    // A blank line ends a header block; interim (1xx) blocks do not count.
    if (n <= 2 && (n == 0 || data[0] == '\r' || data[0] == '\n')) {
        long status = 0;
        curl_easy_getinfo(ex->easy, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200) {
            ex->head_done = true;
            ex->response.status = status;
        }
    }
    // Any other count would make curl abort the transfer.
    return n;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* ex = static_cast<Exchange*>(user);
    const size_t n = size * count;
    ex->last_activity = Clock::now();
    if (!ex->request->read_body) {
        ex->stopped_after_head = true;
        // Taking fewer bytes than offered makes curl end the transfer with a write error.
        return 0;
    }
    // Written as a subtraction because adding n to the size could overflow when max_body is the
    // largest size_t; the body never exceeds max_body, so this cannot wrap. With a limit of 100
    // and 90 bytes held, a piece of 11 is refused whole and the 90 stay.
    if (n > ex->request->max_body - ex->response.body.size()) {
        ex->too_large = true;
        return 0;
    }
    ex->response.body.append(data, n);
    return n;
}

// Curl calls this once the connection is ready and before the request is sent, which is where the
// read time-out starts counting.
int on_connected(void* user, char*, char*, int, int) {
    static_cast<Exchange*>(user)->connected = Clock::now();
    return CURL_PREREQFUNC_OK;
}

std::string describe(CURLcode code, const char* detail) {
    if (detail != nullptr && detail[0] != '\0') return detail;
    return curl_easy_strerror(code);
}

}  // namespace

util::Result<Response> perform(const Request& request) {
    global_init();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) return util::fail("could not create an HTTP client");

    Exchange ex;
    ex.request = &request;
    ex.easy = easy.get();
    char detail[CURL_ERROR_SIZE] = {0};

    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const auto& h : request.headers) {
        curl_slist* grown = curl_slist_append(headers.get(), h.c_str());
        if (grown == nullptr) return util::fail("could not build the request headers");
        // Appending to a non-empty list returns the same head, so reset alone would free the list
        // it was about to keep. On a null result `headers` still owns the old list.
        headers.release();
        headers.reset(grown);
    }

    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals, which matters when other threads are running.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connect_timeout.count()));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &ex);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, on_connected);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, &ex);
    if (request.body) {
        // The explicit size lets a body contain zero bytes, which would otherwise end it early.
        // Curl does not copy POSTFIELDS, so the request's body must stay unchanged until the
        // exchange ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body->data());
    }
    if (request.method != "GET" && request.method != "POST") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }

    if (curl_multi_add_handle(multi.get(), e) != CURLM_OK) return util::fail("could not start the HTTP request");
    CURLcode result = CURLE_OK;
    bool read_timed_out = false;
    bool deadline_passed = false;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int queued = 0;
            // The transfer's own outcome comes only through this queue; curl_multi_perform reports
            // just whether the multi handle worked.
            while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
                if (msg->msg == CURLMSG_DONE) result = msg->data.result;
            }
            break;
        }
        // The read time-out runs from the connection and restarts with each
        // piece of the answer that arrives.
        int wait_ms = 200;
        if (request.deadline) {
            // Rounded up: a wait cut to 0 ms before the deadline would call
            // it passed while the caller's clock says it has not.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*request.deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                deadline_passed = true;
                break;
            }
            wait_ms = static_cast<int>(std::min<long long>(left.count(), wait_ms));
        }
        if (ex.connected) {
            // last_activity starts when the Exchange is created, so a slow connection would eat
            // into the read time-out without this maximum. If connecting took 3 s, counting starts
            // at second 3.
            const auto since = std::max(*ex.connected, ex.last_activity);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                since + request.read_timeout - Clock::now());
            if (left.count() <= 0) {
                read_timed_out = true;
                break;
            }
            wait_ms = static_cast<int>(std::min<long long>(left.count(), wait_ms));
        }
        // Returns early on socket activity. The wait is the least of 200 ms and the time left to
        // each limit in force: 50 ms to the deadline and 5000 ms to the read limit give 50.
        curl_multi_poll(multi.get(), nullptr, 0, wait_ms, nullptr);
    }
    curl_multi_remove_handle(multi.get(), e);

    std::string failure;
    // The order matters: the loop's own time-outs leave `result` at CURLE_OK, so their flags are
    // asked first, and too_large comes before the general write error it causes.
    if (deadline_passed) {
        failure = "operation timed out: the deadline passed";
    } else if (read_timed_out) {
        failure = "operation timed out: no data received for " + std::to_string(request.read_timeout.count()) + " ms";
    } else if (ex.too_large) {
        failure = "body larger than " + std::to_string(request.max_body) + " bytes";
    } else if (result != CURLE_OK && !ex.stopped_after_head) {
        failure = describe(result, detail);
    }
    if (failure.empty()) {
        if (!ex.head_done) {
            long status = 0;
            curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
            ex.response.status = status;
        }
        return std::move(ex.response);
    }
    // Once the head is in, the answer is kept: a 200 whose connection drops halfway returns status
    // 200, the partial body and body_error.
    if (!ex.head_done) return util::fail(failure);
    ex.response.body_error = failure;
    return std::move(ex.response);
}

// Works byte by byte, so "é" in UTF-8 becomes "%C3%A9". A "/" is escaped too, so pass single
// components, not a whole URL. The unsigned type keeps c >> 4 within the hex table for bytes above
// 127.
std::string escape(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

}  // namespace http
