#include "util/lazy/library.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>

namespace lazy {
namespace {

[[noreturn]] void give_up(const std::string& what) {
    const char* reason = dlerror();
    std::fprintf(stderr, "error: cannot load %s: %s\n", what.c_str(), reason ? reason : "unknown reason");
    std::fflush(stderr);
    // Called from any thread, even a destructor's first call: end here, running no static destructors
    // under the other threads' feet.
    std::_Exit(1);
}

}  // namespace

void* Library::handle() {
    std::call_once(opened_, [this] {
        // Local: the library's names join no global scope, so nothing loaded later binds to them by chance.
        handle_ = dlopen(soname_, RTLD_LAZY | RTLD_LOCAL);
        if (!handle_) give_up(soname_);
    });
    return handle_;
}

void* Library::symbol(const char* name) {
    void* lib = handle();
    void* found = dlsym(lib, name);
    if (!found) give_up(std::string(name) + " from " + soname_);
    return found;
}

}  // namespace lazy
