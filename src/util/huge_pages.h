// Memory the system is asked to back with huge pages (2 MiB): a buffer of
// several megabytes then costs a few page faults on its first touch instead
// of one per 4 KiB page, which on this kind of virtual machine is the larger
// part of filling a fresh frame.
#pragma once

#include <cstddef>

namespace util {

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;

// `bytes` (rounded up to whole huge pages) starting on a huge-page boundary,
// with the advice given; null when memory runs out. Release with std::free.
void* allocate_huge(std::size_t bytes);

}  // namespace util
