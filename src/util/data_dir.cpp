#include "util/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace util {

namespace {

// The home directory of the account running the program, from the password
// database; none when it has no entry or an empty one.
std::optional<std::string> account_home() {
    std::array<char, 4096> buf{};
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir ||
        !*found->pw_dir)
        return std::nullopt;
    return std::string(found->pw_dir);
}

}  // namespace

std::optional<std::string> process_env(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

std::optional<std::filesystem::path> user_data_dir(const EnvLookup& env) {
    if (auto xdg = env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) return *xdg;
    std::optional<std::string> home = env("HOME");
    if (!home || home->empty()) home = account_home();
    if (!home) return std::nullopt;
    return std::filesystem::path(*home) / ".local" / "share";
}

util::Result<std::filesystem::path> app_data_dir(std::string_view identifier, const EnvLookup& env) {
    auto base = user_data_dir(env);
    if (!base) return util::fail("no OS data dir");
    return *base / std::string(identifier);
}

}  // namespace util
