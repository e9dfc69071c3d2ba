// A shared library mapped on its first use rather than at start-up. FFmpeg and
// curl bring some 130 libraries with them, which the dynamic loader would
// otherwise map and relocate on every start, even for `sorvel cli --help`.
// The forwarders beside this file define each function the program calls with
// the library's own name and signature, so call sites stay plain calls.
#pragma once

#include <mutex>

namespace lazy {

class Library {
public:
    // `soname` is the name the loader looks for, with its major version ("libcurl.so.4").
    constexpr explicit Library(const char* soname) : soname_(soname) {}
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The address of `name` in this library or the libraries it loads, loading
    // it on the first call (thread-safe). A library or function that cannot be
    // found ends the program with a message naming it and the loader's reason:
    // with the packages installed that never happens, and a forwarder has no
    // error value to return in its place.
    void* symbol(const char* name);

private:
    void* handle();

    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

}  // namespace lazy

// How a forwarder is defined: with C linkage and never exported from the
// program. A program linked with --export-dynamic (the editor, through GTK)
// would otherwise offer its forwarders to FFmpeg's libraries in place of each
// other's functions.
#define LAZY_FUNCTION extern "C" __attribute__((visibility("hidden")))

// Defines `name` (declared by the library's own header, which a wrong signature
// then contradicts) as a call to the library's definition, looked up on its
// first call and kept in a function-local static (thread-safe, once).
#define LAZY_FORWARD(library, ret, name, params, args)                                            \
    LAZY_FUNCTION ret name params {                                                               \
        static const auto target = reinterpret_cast<decltype(&::name)>((library).symbol(#name)); \
        return target args;                                                                       \
    }
