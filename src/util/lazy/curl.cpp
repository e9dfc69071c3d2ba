// libcurl's functions that the program calls, forwarded to the library loaded on first use.
#include <cstdarg>

#include <curl/curl.h>

#include "util/lazy/library.h"

namespace {
constinit lazy::Library libcurl{"libcurl.so.4"};
}  // namespace

#define CURL_FORWARD(ret, name, params, args) LAZY_FORWARD(libcurl, ret, name, params, args)

CURL_FORWARD(void, curl_easy_cleanup, (CURL* easy), (easy))
CURL_FORWARD(CURL*, curl_easy_init, (void), ())
CURL_FORWARD(const char*, curl_easy_strerror, (CURLcode code), (code))
CURL_FORWARD(void, curl_free, (void* text), (text))
CURL_FORWARD(CURLcode, curl_global_init, (long flags), (flags))
CURL_FORWARD(CURLMcode, curl_multi_add_handle, (CURLM* multi, CURL* easy), (multi, easy))
CURL_FORWARD(CURLMcode, curl_multi_cleanup, (CURLM* multi), (multi))
CURL_FORWARD(CURLMsg*, curl_multi_info_read, (CURLM* multi, int* queued), (multi, queued))
CURL_FORWARD(CURLM*, curl_multi_init, (void), ())
CURL_FORWARD(CURLMcode, curl_multi_perform, (CURLM* multi, int* running), (multi, running))
CURL_FORWARD(CURLMcode, curl_multi_poll,
             (CURLM* multi, struct curl_waitfd extra_fds[], unsigned int extra_count, int timeout_ms, int* ready),
             (multi, extra_fds, extra_count, timeout_ms, ready))
CURL_FORWARD(CURLMcode, curl_multi_remove_handle, (CURLM* multi, CURL* easy), (multi, easy))
CURL_FORWARD(curl_slist*, curl_slist_append, (curl_slist* list, const char* text), (list, text))
CURL_FORWARD(void, curl_slist_free_all, (curl_slist* list), (list))
CURL_FORWARD(CURLU*, curl_url, (void), ())
CURL_FORWARD(void, curl_url_cleanup, (CURLU* url), (url))
CURL_FORWARD(CURLUcode, curl_url_get, (CURLU* url, CURLUPart part, char** text, unsigned int flags),
             (url, part, text, flags))
CURL_FORWARD(CURLUcode, curl_url_set, (CURLU* url, CURLUPart part, const char* text, unsigned int flags),
             (url, part, text, flags))

// The two variadic functions take one argument more, whose type the option's
// number range gives. (Their names are in parentheses: under GCC curl's header
// also defines them as type-checking macros.)

#ifdef __clang__
// Their last named parameter is an enum, as in curl's own definitions; clang
// warns that it might be promoted, which the enum's int range rules out.
#pragma clang diagnostic ignored "-Wvarargs"
#endif

LAZY_FUNCTION CURLcode(curl_easy_setopt)(CURL* easy, CURLoption option, ...) {
    static const auto target = reinterpret_cast<decltype(&::curl_easy_setopt)>(libcurl.symbol("curl_easy_setopt"));
    using Callback = void (*)();
    va_list args;
    va_start(args, option);
    CURLcode result = CURLE_UNKNOWN_OPTION;
    switch (option / 10000 * 10000) {
        case CURLOPTTYPE_LONG: result = target(easy, option, va_arg(args, long)); break;
        case CURLOPTTYPE_OBJECTPOINT: result = target(easy, option, va_arg(args, void*)); break;
        case CURLOPTTYPE_FUNCTIONPOINT: result = target(easy, option, va_arg(args, Callback)); break;
        case CURLOPTTYPE_OFF_T: result = target(easy, option, va_arg(args, curl_off_t)); break;
        case CURLOPTTYPE_BLOB: result = target(easy, option, va_arg(args, curl_blob*)); break;
    }
    va_end(args);
    return result;
}

LAZY_FUNCTION CURLcode(curl_easy_getinfo)(CURL* easy, CURLINFO info, ...) {
    static const auto target = reinterpret_cast<decltype(&::curl_easy_getinfo)>(libcurl.symbol("curl_easy_getinfo"));
    va_list args;
    va_start(args, info);
    CURLcode result = CURLE_UNKNOWN_OPTION;
    switch (info & CURLINFO_TYPEMASK) {
        case CURLINFO_STRING: result = target(easy, info, va_arg(args, char**)); break;
        case CURLINFO_LONG: result = target(easy, info, va_arg(args, long*)); break;
        case CURLINFO_DOUBLE: result = target(easy, info, va_arg(args, double*)); break;
        case CURLINFO_SLIST: result = target(easy, info, va_arg(args, curl_slist**)); break;  // also CURLINFO_PTR
        case CURLINFO_SOCKET: result = target(easy, info, va_arg(args, curl_socket_t*)); break;
        case CURLINFO_OFF_T: result = target(easy, info, va_arg(args, curl_off_t*)); break;
    }
    va_end(args);
    return result;
}
