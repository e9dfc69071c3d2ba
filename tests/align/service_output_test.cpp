/*
 * Checks what becomes of the alignment service's output. Each stdout line is sorted into a
 * progress record, a dropped line or an echoed line. The stderr pump is run on a real pipe in its
 * own thread, and the captured terminal text is compared byte for byte.
 */
#include "align/service_output.h"

#include <gtest/gtest.h>

#include <sys/eventfd.h>
#include <unistd.h>

#include <thread>

namespace {

using align::classify_stdout_line;

TEST(AlignServiceOutput, ClassifiesStdoutLines) {
    struct Case {
        const char* line;
        const char* event;  // nullptr: not a progress record
        bool dropped;
    };
    // A progress line needs the marker, a space and text that parses as JSON; otherwise it is
    // echoed. The string kind model_download selects the download event, and the other JSON values
    // tried here, even a bare 7, count as align progress. The ready marker is dropped only on an
    // exact match, so a trailing space makes it an echoed line.
    for (const Case& c : {
             Case{R"(@@PROGRESS@@ {"kind":"model_download","model":"w2v"})", "model_download_progress", false},
             Case{R"(@@PROGRESS@@ {"kind":"align","fraction":0.5})", "align_progress", false},
             Case{R"(@@PROGRESS@@ {"kind":3})", "align_progress", false},
             Case{R"(@@PROGRESS@@ [1,2])", "align_progress", false},
             Case{"@@PROGRESS@@ {}", "align_progress", false},
             Case{"@@PROGRESS@@ 7", "align_progress", false},
             Case{"@@PROGRESS@@{}", nullptr, false},
             Case{"@@PROGRESS@@ not json", nullptr, false},
             Case{"@@PROGRESS@@ ", nullptr, false},
             Case{"@@READY@@", nullptr, true},
             Case{"@@READY@@ ", nullptr, false},
             Case{"loading model", nullptr, false},
         }) {
        const auto kind = classify_stdout_line(c.line);
        if (c.event != nullptr) {
            const auto* p = std::get_if<align::ProgressLine>(&kind);
            ASSERT_NE(p, nullptr) << c.line;
            EXPECT_EQ(p->event, c.event) << c.line;
        } else if (c.dropped) {
            EXPECT_TRUE(std::holds_alternative<align::DroppedLine>(kind)) << c.line;
        } else {
            EXPECT_TRUE(std::holds_alternative<align::EchoedLine>(kind)) << c.line;
        }
    }
    const auto empty = classify_stdout_line("@@PROGRESS@@ {}");
    EXPECT_EQ(std::get<align::ProgressLine>(empty).value, nlohmann::json::object());
}

// The service's words are echoed one line each, with no control character
// reaching the terminal, and a line without a line feed is cut at 64 KiB
// instead of being kept (and searched again) whole.
TEST(AlignServiceOutput, EchoedLinesAreEscapedAndBounded) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    // This stop event is not signalled, so the pump has to finish by reaching the end of the pipe.
    util::UniqueFd stop(::eventfd(0, EFD_CLOEXEC));
    // Capturing starts before the thread, so that no echoed line escapes it.
    testing::internal::CaptureStderr();
    std::thread reader(align::pump_stderr, util::UniqueFd(pipe_fds[0]), stop.get());
    // 4 MiB without a line feed, 64 times the limit: the first 64 KiB are echoed and the rest is
    // discarded up to the next line feed.
    const std::string endless(4 << 20, 'x');
    // The literal is split because the hex escape would otherwise swallow the 2 that follows. The
    // bytes C2 9B are the UTF-8 form of the control character U+009B.
    const std::string tail = "\nred \x1b[31mtext\r\nforged\xC2\x9B" "2J\nlast";
    for (const std::string& part : {endless, tail}) {
        for (std::size_t at = 0; at < part.size();) {
            // A write may take just part of the data, and a full pipe blocks until the reader
            // drains it, so the reader must already be running.
            const auto n = ::write(pipe_fds[1], part.data() + at, part.size() - at);
            ASSERT_GT(n, 0);
            at += static_cast<std::size_t>(n);
        }
    }
    ::close(pipe_fds[1]);
    // Closing the write end above lets the reader finish. Joining before the capture is read
    // ensures that the final line, which has no line feed, is included.
    reader.join();
    const std::string echoed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(echoed, "[align] " + std::string(64 * 1024, 'x') +
                          "\n[align] red \\u{1b}[31mtext\n[align] forged\\u{9b}2J\n[align] last\n");
}

}  // namespace
