/*
 * Rounds a request up to whole huge pages, allocates it aligned and advises the kernel.
 */
#include "util/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace util {

void* allocate_huge(std::size_t bytes) {
    // The upper bound keeps the rounding sum below from overflowing.
    if (bytes == 0 || bytes > SIZE_MAX - kHugePage) return nullptr;
    // 3 MiB becomes 4 MiB, for example.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
#ifdef MADV_HUGEPAGE
    if (p) ::madvise(p, rounded, MADV_HUGEPAGE);  // advice only: its failure changes nothing
#endif
    return p;
}

}  // namespace util
