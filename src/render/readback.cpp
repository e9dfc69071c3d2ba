/*
 * Copies a cairo ARGB32 surface into a tightly packed RGBA vector, undoing premultiplication on
 * the way. Rows are converted on the calling thread or in jobs on the pool; the jobs cover
 * separate row ranges, so they fill the shared vector without a lock.
 */
#include "render/readback.h"

#include <cstring>

#include "yuv/frame_view.h"

namespace render {
namespace {

// One row of native-endian 0xAARRGGBB words to R, G, B, A bytes.
void convert_row(const std::uint8_t* src, std::uint8_t* dst, std::size_t width) {
    for (std::size_t x = 0; x < width; ++x) {
        std::uint32_t p;
        // Loading a whole native word makes the shifts below independent of byte order, and memcpy
        // asks for no alignment.
        std::memcpy(&p, src + x * 4, 4);
        const std::uint32_t a = p >> 24;
        std::uint8_t* out = dst + x * 4;
        if (a == 255) {  // the usual case: everything is drawn over opaque black
            out[0] = static_cast<std::uint8_t>(p >> 16);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p);
        } else {
            out[0] = yuv::unpremultiply((p >> 16) & 0xff, a);
            out[1] = yuv::unpremultiply((p >> 8) & 0xff, a);
            out[2] = yuv::unpremultiply(p & 0xff, a);
        }
        out[3] = static_cast<std::uint8_t>(a);
    }
}

constexpr std::size_t kRowsPerJob = 32;

}  // namespace

std::vector<std::uint8_t> read_rgba(const scene::ImageSurface& surface, util::BandPool* pool) {
    if (!surface.get()) return {};
    cairo_surface_flush(surface.get());
    const std::size_t width = static_cast<std::size_t>(surface.width());
    const std::size_t height = static_cast<std::size_t>(surface.height());
    const std::size_t stride = static_cast<std::size_t>(surface.stride());
    const std::uint8_t* src = surface.data();
    std::vector<std::uint8_t> out(width * height * 4);
    // With no pixels to read, the result keeps its full size and stays zero-filled.
    if (!src || out.empty()) return out;
    const auto rows = [&](std::size_t from, std::size_t to) {
        // Source rows advance by the stride, which may include padding; output rows are exactly
        // width * 4 bytes.
        for (std::size_t y = from; y < to; ++y) convert_row(src + y * stride, out.data() + y * width * 4, width);
    };
    if (!pool || pool->threads() <= 1) {
        rows(0, height);
    } else {
        // Rounded up so a partial job takes the remainder: 1080 rows make 34 jobs, the last
        // covering rows 1056 to 1079.
        const std::size_t jobs = (height + kRowsPerJob - 1) / kRowsPerJob;
        pool->run(jobs, [&](std::size_t j) { rows(j * kRowsPerJob, std::min(height, (j + 1) * kRowsPerJob)); });
    }
    return out;
}

}  // namespace render
