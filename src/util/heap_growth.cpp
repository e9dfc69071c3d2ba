/*
 * Reads glibc's allocator totals and keeps the largest growth over the starting figure.
 */
#include "util/heap_growth.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "util/numeric.h"

namespace util {

std::uint64_t heap_in_use() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    const struct mallinfo2 info = mallinfo2();
    return std::uint64_t{info.uordblks} + std::uint64_t{info.hblkhd};
#else
    return 0;
#endif
}

void HeapGrowth::sample() {
    const std::uint64_t now = heap_in_use();
    // A heap now below its start is skipped, as the unsigned difference would wrap to a huge peak.
    if (now > start_) peak_ = num::max(peak_, now - start_);
}

}  // namespace util
