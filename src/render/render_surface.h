// The live preview's drawing surface: what the desktop shell's preview widget
// shows. Frames are drawn into a back buffer and presented by swapping it
// with the front buffer, so the widget never sees a half-drawn frame.
//
// Both buffers are cairo ARGB32 image surfaces (premultiplied), which a GTK
// widget paints directly. Used by one thread at a time (the shell's main
// thread draws and presents, and paints from the same thread).
#pragma once

#include <cstdint>
#include <vector>

#include "scene/cairo_replay.h"

namespace render {

class FrameRenderer;

class RenderSurface {
public:
    RenderSurface(RenderSurface&&) noexcept = default;
    RenderSurface& operator=(RenderSurface&&) noexcept = default;

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }

    // The last presented frame (black before the first one). Valid until the
    // next present or reconfiguration.
    const scene::ImageSurface& front() const { return front_; }
    // Frames presented so far; the widget repaints when this changes.
    std::uint64_t presented_frames() const { return presented_; }

    // The front buffer as tightly packed RGBA rows.
    std::vector<std::uint8_t> front_rgba() const;

private:
    friend class FrameRenderer;
    RenderSurface(std::uint32_t width, std::uint32_t height);
    // Makes both buffers max(width, 1) x max(height, 1) when that differs from
    // the current size (the widget was resized).
    void configure(std::uint32_t width, std::uint32_t height);
    void present();

    scene::ImageSurface front_;
    scene::ImageSurface back_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::uint64_t presented_ = 0;
};

}  // namespace render
