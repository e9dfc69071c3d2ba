#include "yuv/yuv420_planes.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace yuv::detail {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

bool huge(std::size_t bytes) { return bytes >= kHugePage / 2; }

}  // namespace

void* allocate_plane(std::size_t bytes) {
    if (!huge(bytes)) return ::operator new(bytes);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(p, rounded, MADV_HUGEPAGE);  // advice only: its failure changes nothing
#endif
    return p;
}

void free_plane(void* p, std::size_t bytes) noexcept {
    if (!huge(bytes))
        ::operator delete(p);
    else
        std::free(p);
}

}  // namespace yuv::detail
