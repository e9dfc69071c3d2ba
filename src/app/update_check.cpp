/*
 * Asks a release server for a manifest and offers its version only when that is newer than the
 * running one. The endpoint template is filled in first, then the answer passes checks on
 * transport, status, body and manifest shape before the versions are compared. The result has
 * three outcomes: an error text, an empty optional for nothing to offer, or the update's details,
 * which the handler turns into JSON.
 */
#include "app/update_check.h"

#include <charconv>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/handlers.h"
#include "app/json_text.h"
#include "http/client.h"

namespace app {
namespace {

// The search goes on behind the inserted text, so a replacement that contains the placeholder is
// not expanded again. The placeholder must not be empty, or the loop would not end.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

struct Version {
    std::vector<unsigned long long> parts;
    bool prerelease = false;
};

// Reads "v1.2.3-beta" as the parts 1, 2, 3 with the pre-release mark set.
std::optional<Version> read_version(std::string_view text) {
    if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
    Version v;
    // Whichever of "-" and "+" comes first decides: "1.0-rc" is a pre-release, while "1.0+5" is a
    // plain 1.0. The rest of the text is dropped in both cases.
    if (auto dash = text.find_first_of("-+"); dash != std::string_view::npos) {
        v.prerelease = text[dash] == '-';
        text = text.substr(0, dash);
    }
    while (true) {
        unsigned long long n = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
        // An empty part, a letter or a number too large for the type makes the whole text
        // unreadable, so "1." and "1..2" both give none.
        if (ec != std::errc() || end == text.data()) return std::nullopt;
        v.parts.push_back(n);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (text.empty()) break;
        if (text.front() != '.') return std::nullopt;
        text.remove_prefix(1);
    }
    return v;
}

}  // namespace

std::optional<int> compare_versions(std::string_view a, std::string_view b) {
    auto va = read_version(a);
    auto vb = read_version(b);
    if (!va || !vb) return std::nullopt;
    // Parts are compared as numbers, and the shorter version is padded with zeros: "1.10" is newer
    // than "1.9", and "1.2" equals "1.2.0".
    const auto n = std::max(va->parts.size(), vb->parts.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = i < va->parts.size() ? va->parts[i] : 0;
        const auto y = i < vb->parts.size() ? vb->parts[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    // The pre-release mark counts only when all numbers are equal, so "2.0-beta" is still newer
    // than "1.9".
    if (va->prerelease != vb->prerelease) return va->prerelease ? -1 : 1;
    return 0;
}

std::string update_url(std::string_view endpoint_template, std::string_view current_version) {
    std::string url(endpoint_template);
    replace_all(url, "{{target}}", "linux");
#if defined(__aarch64__)
    replace_all(url, "{{arch}}", "aarch64");
#else
    replace_all(url, "{{arch}}", "x86_64");
#endif
    replace_all(url, "{{current_version}}", current_version);
    return url;
}

tl::expected<std::optional<UpdateInfo>, std::string> check_for_update(std::string_view endpoint_template,
                                                                      std::string_view current_version) {
    http::Request req;
    req.url = update_url(endpoint_template, current_version);
    req.headers = {"Accept: application/json"};
    req.connect_timeout = std::chrono::seconds(10);
    req.read_timeout = std::chrono::seconds(30);
    req.max_body = 1 << 20;
    auto res = http::perform(req);
    if (!res) return tl::unexpected("update check failed: " + res.error().message());
    // This is a success with nothing to offer, so it must be told apart before other statuses than
    // 200 become errors.
    if (res->status == 204) return std::optional<UpdateInfo>();
    if (res->status != 200)
        return tl::unexpected("update check failed: the release server answered status " + std::to_string(res->status));
    if (res->body_error) return tl::unexpected("update check failed: " + *res->body_error);
    // With exceptions turned off, malformed JSON gives a discarded value that is not an object, so
    // it ends in the same error as a manifest without a version.
    const auto manifest = nlohmann::json::parse(res->body, nullptr, false);
    if (!manifest.is_object() || !manifest.contains("version") || !manifest["version"].is_string())
        return tl::unexpected(std::string("update check failed: the release manifest has no version"));
    UpdateInfo info{manifest["version"].get<std::string>(), std::string(current_version), std::nullopt};
    // Notes are optional: a missing, null or non-text value leaves them empty and does not fail
    // the check.
    if (auto notes = manifest.find("notes"); notes != manifest.end() && notes->is_string())
        info.notes = notes->get<std::string>();
    const auto order = compare_versions(info.version, current_version);
    if (!order) return tl::unexpected("update check failed: invalid version `" + info.version + "`");
    // An equal or older release is answered like a 204.
    if (*order <= 0) return std::optional<UpdateInfo>();
    return std::optional<UpdateInfo>(std::move(info));
}

// No update becomes a bare null, while an update without notes still carries the "notes" key, set
// to null.
std::string to_json(const std::optional<UpdateInfo>& info) {
    if (!info) return kNull;
    json::Writer w;
    w.begin_object();
    w.key("version");
    w.string(info->version);
    w.key("currentVersion");
    w.string(info->current_version);
    w.key("notes");
    if (info->notes) w.string(*info->notes); else w.null();
    w.end_object();
    return w.take();
}

namespace handlers {

Reply check_for_update(Ctx& ctx, const Args&) {
    // The app:: prefix is needed because this handler has the same name and would hide the
    // function meant here.
    auto info = APP_ARG(app::check_for_update(ctx.host.update_endpoint(), ctx.host.version()));
    return to_json(info);
}

}  // namespace handlers
}  // namespace app
