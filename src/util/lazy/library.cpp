#include "util/lazy/library.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <dlfcn.h>

namespace lazy {
namespace {

[[noreturn]] void give_up(const char* what, const char* soname) {
    const char* reason = dlerror();
    std::fprintf(stderr, "error: cannot load %s%s: %s\n", what, soname, reason ? reason : "unknown reason");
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
        if (!handle_) give_up("", soname_);
    });
    return handle_;
}

void* Library::symbol(const char* name) {
    void* lib = handle();
    void* found = dlsym(lib, name);
    if (!found) {
        const std::string what = std::string(name) + " from ";
        give_up(what.c_str(), soname_);
    }
    return found;
}

}  // namespace lazy
