// How far the process's heap grew past where it stood when the count began,
// at its most among the samples taken: what a decoder holds beyond the
// pictures it takes through us (FFmpeg's per-picture tables of motion
// vectors and reference indices, slice and thread contexts, a library's own
// picture pools) comes from the heap, and is seen nowhere else. Every
// thread's allocations count, so it is sampled only while nothing else in
// the process allocates much.
//
//   util::HeapGrowth heap;   // the heap as it stands
//   ... open and decode ...
//   heap.sample();
//   heap.peak();             // bytes, 0 where the allocator tells nothing
#pragma once

#include <cstdint>

namespace util {

// The bytes the process's heap holds in use, every arena and the large
// blocks mapped apart; 0 where the allocator cannot tell (other C libraries,
// the sanitizers' allocators).
std::uint64_t heap_in_use();

class HeapGrowth {
public:
    HeapGrowth() : start_(heap_in_use()) {}
    void sample();
    std::uint64_t peak() const { return peak_; }

private:
    std::uint64_t start_;
    std::uint64_t peak_ = 0;
};

}  // namespace util
