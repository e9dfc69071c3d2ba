// Libraries opened on first use: what a forwarder finds, the message when a
// library or function is missing, and FFmpeg's log level set before FFmpeg loads.
#include <dlfcn.h>

#include <set>
#include <thread>
#include <vector>

#include <curl/curl.h>
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
#include <libavutil/macros.h>
#include <libavutil/version.h>
}

#include "util/lazy/library.h"

namespace {

TEST(LazyLibrary, EveryThreadGetsTheLibrarysOwnFunction) {
    lazy::Library libm{"libm.so.6"};
    std::vector<void*> found(8);
    {
        std::vector<std::jthread> threads;
        for (auto& f : found) threads.emplace_back([&] { f = libm.symbol("ldexp"); });
    }
    EXPECT_EQ(std::set<void*>(found.begin(), found.end()).size(), 1u);
    EXPECT_EQ(reinterpret_cast<double (*)(double, int)>(found.front())(1.5, 2), 6.0);
}

// The message names the library, the function and the loader's reason; nothing is left half-done by a return.
TEST(LazyLibraryDeathTest, AMissingLibraryOrFunctionEndsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(lazy::Library{"libsorvel-nowhere.so.3"}.symbol("anything"), testing::ExitedWithCode(1),
                "^error: cannot load libsorvel-nowhere\\.so\\.3: libsorvel-nowhere\\.so\\.3: cannot open shared "
                "object file");
    EXPECT_EXIT(lazy::Library{"libm.so.6"}.symbol("no_such_function"), testing::ExitedWithCode(1),
                "^error: cannot load no_such_function from libm\\.so\\.6: .*undefined symbol: no_such_function");
}

// The program sets the level at start-up: that loads nothing, and FFmpeg has it once loaded. The threadsafe style
// runs this test in a fresh process, where nothing has loaded FFmpeg yet.
TEST(LazyLibraryDeathTest, FfmpegsLogLevelSetBeforeItLoadsIsHandedOver) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto loaded = [] {
        void* handle = dlopen("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), RTLD_LAZY | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    };
    EXPECT_EXIT(
        {
            av_log_set_level(AV_LOG_ERROR);
            const bool held = !loaded();
            const int level = av_log_get_level();
            av_log_set_level(AV_LOG_DEBUG);
            std::_Exit(held && loaded() && level == AV_LOG_ERROR && av_log_get_level() == AV_LOG_DEBUG ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// curl's variadic functions read their last argument by the option's type: a pointer set is the pointer read back.
TEST(LazyCurl, VariadicOptionsPassTheirArgumentThrough) {
    CURL* easy = curl_easy_init();
    ASSERT_NE(easy, nullptr);
    char marker[] = "mine";
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_PRIVATE, marker), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 1500L), CURLE_OK);
    EXPECT_EQ(curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(1) << 40), CURLE_OK);
    char* back = nullptr;
    EXPECT_EQ(curl_easy_getinfo(easy, CURLINFO_PRIVATE, &back), CURLE_OK);
    EXPECT_EQ(back, marker);
    long code = -1;
    EXPECT_EQ(curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code), CURLE_OK);
    EXPECT_EQ(code, 0);
    curl_easy_cleanup(easy);
}

}  // namespace
