// The update check: asks the release server whether a newer release exists.
// Nothing is downloaded or installed.
//
// The endpoint template's {{target}}, {{arch}} and {{current_version}} are
// filled in; the server answers 204 (nothing offered) or 200 with a JSON
// manifest {"version": text, "notes": text or null, ...}. A manifest whose
// version is not newer than the running one offers nothing.
#pragma once

#include <optional>
#include <string>

#include <tl/expected.hpp>

namespace app {

struct UpdateInfo {
    std::string version;
    std::string current_version;
    std::optional<std::string> notes;
};

std::string update_url(std::string_view endpoint_template, std::string_view current_version);

tl::expected<std::optional<UpdateInfo>, std::string> check_for_update(std::string_view endpoint_template,
                                                                      std::string_view current_version);

// -1, 0 or 1 as `a` is older than, equal to or newer than `b` (dotted
// numbers, an optional leading "v"; a pre-release "-tag" sorts before the
// release); none when either does not read as a version.
std::optional<int> compare_versions(std::string_view a, std::string_view b);

std::string to_json(const std::optional<UpdateInfo>& info);

}  // namespace app
