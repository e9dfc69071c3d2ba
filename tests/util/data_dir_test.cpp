// The one rule for the per-user data folder that the editor and the command
// line share.
#include "util/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace {

util::EnvLookup env_of(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// The account's home as the password database gives it.
std::string account_home() {
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

TEST(UserDataDir, XdgThenHomeThenTheAccountsHome) {
    const std::string account = account_home();
    ASSERT_FALSE(account.empty()) << "the test account has no home directory";
    struct Case {
        std::map<std::string, std::string> env;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data"},
        {{{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/u"}}, "/home/u/.local/share"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share"},
        {{{"HOME", "/home/u"}}, "/home/u/.local/share"},
        // HOME unset or empty: the password database, for the editor and the command line alike.
        {{}, account + "/.local/share"},
        {{{"HOME", ""}}, account + "/.local/share"},
        {{{"XDG_DATA_HOME", "rel"}}, account + "/.local/share"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto got = util::user_data_dir(env_of(c.env));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->string(), c.expected);
    }
}

TEST(AppDataDir, TheUserDataDirWithTheIdentifier) {
    const auto named = util::app_data_dir("app.example.test", env_of({{"HOME", "/home/u"}}));
    ASSERT_TRUE(named) << named.error().message();
    EXPECT_EQ(named->string(), "/home/u/.local/share/app.example.test");
    const auto builtin = util::app_data_dir(util::kAppIdentifier, env_of({{"XDG_DATA_HOME", "/xdg"}}));
    ASSERT_TRUE(builtin) << builtin.error().message();
    EXPECT_EQ(builtin->string(), "/xdg/app.sorvel.editor");
}

}  // namespace
