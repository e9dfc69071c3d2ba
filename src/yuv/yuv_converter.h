// RGBA to YUV 4:2:0 conversion of the renderer's frame (BT.601, limited range).
//
// A converter is bound to one frame buffer and one size, as the renderer's
// target is: it converts whatever that buffer holds at the time of each call.
// When the renderer replaces its target (a new size) it drops the converter
// and makes a new one.
#pragma once

#include <cstdint>
#include <memory>

#include "scene/simd_level.h"
#include "util/band_pool.h"
#include "util/result.h"
#include "yuv/frame_view.h"
#include "yuv/yuv420_planes.h"

namespace yuv {

// The conversion works on blocks of 8 x 2 pixels: the width must be a positive
// multiple of 8 and the height positive and even. Callers check this first and
// take the RGBA path otherwise.
constexpr bool supports_size(std::uint32_t width, std::uint32_t height) {
    return width > 0 && height > 0 && width % 8 == 0 && height % 2 == 0;
}

class YuvConverter {
public:
    // Binds a converter to `frame`. `threads` is the number of threads that
    // share one conversion, the caller's included (0: one per hardware
    // thread); the extra ones live as long as the converter. `simd` is the
    // vector level of the row kernels (every level gives the same bytes;
    // tests pin each one). Fails when the size is not supported or the view
    // cannot hold its rows.
    static util::Result<YuvConverter> create(const FrameView& frame, unsigned threads = 0,
                                             scene::detail::Simd simd = scene::detail::best_simd());

    // Converts the bound frame. Luma per pixel, chroma from the average of
    // each 2 x 2 block; values are clamped to 0..255 and truncated. Used by one
    // thread at a time.
    util::Result<Yuv420Planes> convert() const;
    // The same into `out`, reusing its buffers when they have the frame's
    // sizes (an export hands back the planes of frames already encoded).
    void convert_into(Yuv420Planes& out) const;

    std::uint32_t width() const { return frame_.width; }
    std::uint32_t height() const { return frame_.height; }

private:
    YuvConverter(const FrameView& frame, std::unique_ptr<util::BandPool> pool, scene::detail::Simd simd)
        : frame_(frame), pool_(std::move(pool)), simd_(simd) {}

    FrameView frame_;
    std::unique_ptr<util::BandPool> pool_;
    scene::detail::Simd simd_;
};

}  // namespace yuv
