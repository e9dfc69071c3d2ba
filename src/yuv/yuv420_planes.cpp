/*
 * Takes plane memory from the heap or from huge pages, chosen by size alone.
 */
#include "yuv/yuv420_planes.h"

#include <cstdlib>
#include <new>

#include "util/huge_pages.h"

namespace yuv::detail {
namespace {

bool huge(std::size_t bytes) { return bytes >= util::kHugePage / 2; }

}  // namespace

void* allocate_plane(std::size_t bytes) {
    if (!huge(bytes)) return ::operator new(bytes);
    void* p = util::allocate_huge(bytes);
    if (!p) throw std::bad_alloc();
    return p;
}

// `bytes` must equal the allocated size, since it alone picks the matching release.
void free_plane(void* p, std::size_t bytes) noexcept {
    if (!huge(bytes))
        ::operator delete(p);
    else
        std::free(p);
}

}  // namespace yuv::detail
