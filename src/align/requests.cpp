// The health and align requests to a running alignment service.
#include <chrono>

#include "align/sidecar.h"
#include "http/client.h"
#include "util/numeric.h"

namespace align {
namespace {

using namespace std::chrono_literals;

// An answer holds one start per lyric line, and the health answer a few
// fields: anything longer is not an answer of the service.
constexpr std::size_t kMaxHealthBytes = 1u << 20;
constexpr std::size_t kMaxAlignBytes = 32u << 20;

std::string url(uint16_t port, const char* path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

// The text an error answer of the align request stands for: the service's
// string "detail", else "HTTP <status>".
std::string error_detail(const http::Response& response) {
    if (!response.body_error) {
        const auto body = nlohmann::json::parse(response.body, nullptr, false);
        if (body.is_object()) {
            auto detail = body.find("detail");
            if (detail != body.end() && detail->is_string()) return detail->get<std::string>();
        }
    }
    return "HTTP " + std::to_string(response.status);
}

std::string seconds_text(std::chrono::milliseconds ms) { return num::fixed(ms.count() / 1000.0, 0); }

}  // namespace

std::chrono::milliseconds AlignDeadline::for_song(double song_seconds) const {
    // Whatever length a project claims, the clock's arithmetic stays in range.
    constexpr double kMostMs = 30.0 * 24 * 3600 * 1000;
    const double song_ms = song_seconds > 0 ? song_seconds * 1000 : 0;  // false for NaN too
    const double total = num::clamp(static_cast<double>(fixed.count()) + per_song_second * song_ms, 0.0, kMostMs);
    return std::chrono::milliseconds(num::round_to<long long>(total));
}

util::Result<HealthInfo> AlignSidecar::health_with(const AlignEnv& env, const EventSink& sink) {
    const uint16_t port = TRY(ensure_started_with(env, sink));
    http::Request request;
    request.url = url(port, "/health");
    request.connect_timeout = 5s;
    request.read_timeout = 5s;
    request.max_body = kMaxHealthBytes;
    auto response = http::perform(request);
    if (!response) return util::fail("health request failed: " + response.error().message());
    if (response->status >= 400) {
        return util::fail("health request failed: HTTP status " + std::to_string(response->status));
    }
    // A body cut short is a failed request, not an answer that reads wrong.
    if (response->body_error) return util::fail("health request failed: " + *response->body_error);
    auto info = read_health_info(response->body);
    if (!info) return util::fail("bad health response: " + info.error().message());
    return std::move(*info);
}

util::Result<std::map<std::string, double>> AlignSidecar::align_with(const AlignEnv& env, const EventSink& sink,
                                                                      const std::string& audio_path,
                                                                      double song_seconds,
                                                                      const std::vector<AlignLine>& lines,
                                                                      const std::string& language, bool separate,
                                                                      const std::string& device) {
    const uint16_t port = TRY(ensure_started_with(env, sink));
    http::Request request;
    request.method = "POST";
    request.url = url(port, "/align");
    request.headers = {"Content-Type: application/json"};
    request.body = align_request_body(audio_path, lines, language, separate, device);
    request.connect_timeout = 5s;
    request.read_timeout = 1800s;
    request.max_body = kMaxAlignBytes;
    // The read time-out alone lets an answer that trickles in keep the
    // command waiting for ever.
    const auto limit = align_deadline_.for_song(song_seconds);
    request.deadline = std::chrono::steady_clock::now() + limit;
    auto response = http::perform(request);
    if ((!response || response->body_error) && std::chrono::steady_clock::now() >= *request.deadline) {
        const double song = song_seconds > 0 ? song_seconds : 0;
        return util::fail("alignment request failed: no whole answer within the deadline of " + seconds_text(limit) +
                          " s (" + seconds_text(align_deadline_.fixed) + " s plus " +
                          num::shortest(align_deadline_.per_song_second) + " times the song's " +
                          num::fixed(song, 0) + " s)");
    }
    if (!response) return util::fail("alignment request failed: " + response.error().message());
    if (response->status >= 400) return util::fail("alignment failed: " + error_detail(*response));
    if (response->body_error) return util::fail("alignment request failed: " + *response->body_error);
    auto parsed = read_align_response(response->body);
    if (!parsed) return util::fail("bad align response: " + parsed.error().message());
    return std::move(parsed->starts);
}

EventSink AlignSidecar::app_sink(const AppHandle& app) {
    return [app](const std::string& name, const nlohmann::json& value) {
        if (!app.emit) return;
        try {
            app.emit(name, value);
        } catch (...) {
            // The page may be gone; progress is best effort.
        }
    };
}

util::Result<HealthInfo> AlignSidecar::health(const AppHandle& app) {
    const AlignEnv env = TRY(AlignEnv::from_app(app));
    return health_with(env, app_sink(app));
}

util::Result<std::map<std::string, double>> AlignSidecar::align(const AppHandle& app, const std::string& audio_path,
                                                                 double song_seconds,
                                                                 const std::vector<AlignLine>& lines,
                                                                 const std::string& language, bool separate,
                                                                 const std::string& device) {
    const AlignEnv env = TRY(AlignEnv::from_app(app));
    return align_with(env, app_sink(app), audio_path, song_seconds, lines, language, separate, device);
}

}  // namespace align
