// The renderer's frame target: a cairo ARGB32 image surface over memory of
// its own in huge pages (util/huge_pages.h). A frame of 1920 x 1080 spans
// over 2000 small pages, each costing a page fault on its first touch, and
// every export worker renders into a target of its own.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>

namespace render {

class FrameTarget {
public:
    FrameTarget() = default;
    // A surface of width x height pixels; one in an error state (see
    // cairo_surface_status) when the size is invalid or memory runs out.
    FrameTarget(int width, int height);
    ~FrameTarget();
    FrameTarget(FrameTarget&& other) noexcept;
    FrameTarget& operator=(FrameTarget&& other) noexcept;
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    cairo_surface_t* get() const { return surface_; }
    // Premultiplied native-endian ARGB32 words, `stride` bytes a row; flush
    // the surface before reading.
    const std::uint8_t* data() const;
    int stride() const;

private:
    void release();

    cairo_surface_t* surface_ = nullptr;
    std::uint8_t* pixels_ = nullptr;  // null when cairo holds the pixels
};

}  // namespace render
