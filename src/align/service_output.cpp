#include "align/service_output.h"

#include "util/text.h"

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace align {
namespace {

constexpr std::string_view kProgressMarker = "@@PROGRESS@@ ";
constexpr std::string_view kReadyMarker = "@@READY@@";

void echo(std::string_view line) {
    std::string out = "[align] ";
    out += util::escape_controls(line);
    out.push_back('\n');
    std::fwrite(out.data(), 1, out.size(), stderr);  // one call, so the two readers never interleave
}

// A longer line is cut: its start is handed on and the rest dropped up to its
// line feed, so a service writing without line feeds costs neither memory
// nor time.
constexpr size_t kMaxLineBytes = 64 * 1024;

// Splits a pipe's bytes into lines ("\n", and a "\r" before it, removed) and
// hands each to `on_line`; the last line may lack its line feed.
template <class OnLine>
void read_lines(int fd, int stop_fd, OnLine on_line) {
    std::string pending;
    bool cut = false;  // the start of the current line was handed on already
    char buf[8192];
    auto emit = [&] {
        std::string_view line(pending);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        on_line(line);
        pending.clear();
    };
    auto take = [&](const char* data, size_t n) {
        const char* const end = data + n;
        while (data < end) {
            const auto* nl = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(end - data)));
            const char* stop = nl != nullptr ? nl : end;
            if (!cut) pending.append(data, std::min(static_cast<size_t>(stop - data), kMaxLineBytes - pending.size()));
            if (nl == nullptr) {
                if (!cut && pending.size() >= kMaxLineBytes) {
                    emit();
                    cut = true;
                }
                return;
            }
            if (!cut) emit();
            cut = false;
            data = nl + 1;
        }
    };
    bool draining = false;
    for (;;) {
        if (!draining) {
            pollfd fds[2] = {{fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (fds[0].revents == 0 && fds[1].revents != 0) {
                // Stop asked for: read what is left without waiting for more.
                draining = true;
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
                continue;
            }
        }
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        take(buf, static_cast<size_t>(n));
    }
    if (!pending.empty()) emit();
}

}  // namespace

StdoutLine classify_stdout_line(std::string_view line) {
    if (line.size() > 12 && line.substr(0, kProgressMarker.size()) == kProgressMarker) {
        nlohmann::json value = nlohmann::json::parse(line.substr(kProgressMarker.size()), nullptr, false);
        if (value.is_discarded()) return EchoedLine{};
        const bool download = value.is_object() && value.contains("kind") && value["kind"].is_string() &&
                              value["kind"].get<std::string>() == "model_download";
        return ProgressLine{download ? "model_download_progress" : "align_progress", std::move(value)};
    }
    if (line == kReadyMarker) return DroppedLine{};
    return EchoedLine{};
}

void pump_stdout(EventSink sink, util::UniqueFd fd, int stop_fd) {
    read_lines(fd.get(), stop_fd, [&](std::string_view line) {
        auto kind = classify_stdout_line(line);
        if (auto* progress = std::get_if<ProgressLine>(&kind)) {
            if (!sink) return;
            try {
                sink(progress->event, progress->value);
            } catch (...) {
                // A failing sink must not end the reader; the record is lost.
            }
        } else if (std::holds_alternative<EchoedLine>(kind)) {
            echo(line);
        }
    });
}

void pump_stderr(util::UniqueFd fd, int stop_fd) {
    read_lines(fd.get(), stop_fd, [](std::string_view line) { echo(line); });
}

ServiceOutput::ServiceOutput(EventSink sink, util::UniqueFd out, util::UniqueFd err) {
    stop_.reset(::eventfd(0, EFD_CLOEXEC));
    if (stop_.get() < 0) throw std::system_error(errno, std::generic_category(), "failed to spawn thread");
    out_thread_ = std::thread(pump_stdout, std::move(sink), std::move(out), stop_.get());
    try {
        err_thread_ = std::thread(pump_stderr, std::move(err), stop_.get());
    } catch (...) {
        const uint64_t one = 1;
        (void)!::write(stop_.get(), &one, sizeof one);
        out_thread_.join();
        throw;
    }
}

ServiceOutput::~ServiceOutput() {
    const uint64_t one = 1;
    (void)!::write(stop_.get(), &one, sizeof one);
    if (out_thread_.joinable()) out_thread_.join();
    if (err_thread_.joinable()) err_thread_.join();
}

}  // namespace align
