#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace yuv {

// Memory of a plane. One of half a huge page or more (the luma plane of a
// 1080p frame) comes in huge pages (util/huge_pages.h): its first touch costs
// one page fault instead of hundreds. Smaller ones come from the usual heap.
template <class T>
struct PlaneAllocator {
    using value_type = T;
    PlaneAllocator() = default;
    template <class U>
    PlaneAllocator(const PlaneAllocator<U>&) noexcept {}
    T* allocate(std::size_t n);
    void deallocate(T* p, std::size_t n) noexcept;
    template <class U>
    bool operator==(const PlaneAllocator<U>&) const noexcept {
        return true;
    }
};

namespace detail {
void* allocate_plane(std::size_t bytes);
void free_plane(void* p, std::size_t bytes) noexcept;
}  // namespace detail

template <class T>
T* PlaneAllocator<T>::allocate(std::size_t n) {
    return static_cast<T*>(detail::allocate_plane(n * sizeof(T)));
}

template <class T>
void PlaneAllocator<T>::deallocate(T* p, std::size_t n) noexcept {
    detail::free_plane(p, n * sizeof(T));
}

using PlaneBytes = std::vector<std::uint8_t, PlaneAllocator<std::uint8_t>>;

// One frame in YUV 4:2:0 (BT.601, limited range), each plane tightly packed,
// rows top to bottom: y is width x height bytes, u and v are
// (width / 2) x (height / 2) bytes.
struct Yuv420Planes {
    PlaneBytes y;
    PlaneBytes u;
    PlaneBytes v;

    // Gives the planes the sizes of a width x height frame. Planes that
    // already have them keep their buffers and bytes: a frame converted into
    // them overwrites every byte, so reused planes cost neither an allocation
    // nor a clear.
    void fit(std::size_t width, std::size_t height) {
        y.resize(width * height);
        u.resize((width / 2) * (height / 2));
        v.resize((width / 2) * (height / 2));
    }
};

}  // namespace yuv
