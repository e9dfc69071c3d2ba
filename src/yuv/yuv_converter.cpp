/*
 * Converts a frame to YUV 4:2:0 by cutting it into bands of whole row pairs that run on a pool.
 * create() checks the view once, so the conversion itself repeats no checks; convert() is
 * convert_into() with fresh planes. The pixels are read anew on each call through a borrowed
 * pointer, so the buffer must stay alive as long as conversions run.
 */
#include "yuv/yuv_converter.h"

#include "util/numeric.h"

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "yuv/bt601_rows.h"

namespace yuv {
namespace {

// Below this many row pairs a band costs more to start than it saves.
constexpr std::uint32_t kMinPairsPerBand = 32;

std::string size_text(std::uint32_t w, std::uint32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

void convert_band(const FrameView& f, Yuv420Planes& out, std::uint32_t first_pair, std::uint32_t end_pair,
                  std::uint32_t* scratch, detail::Simd simd) {
    const std::size_t w = f.width, half = w / 2;
    for (std::uint32_t p = first_pair; p < end_pair; ++p) {
        const std::size_t row = 2 * std::size_t{p};
        // Two luma rows share one chroma row: pair 3 writes luma rows 6 and 7 and chroma row 3.
        const detail::RowPairOut dst{out.y.data() + row * w, out.y.data() + (row + 1) * w,
                                     out.u.data() + p * half, out.v.data() + p * half};
        detail::convert_row_pair(f.data + row * f.stride, f.data + (row + 1) * f.stride, f.width, f.layout,
                                 scratch, dst, simd);
    }
}

}  // namespace

util::Result<YuvConverter> YuvConverter::create(const FrameView& frame, unsigned threads, detail::Simd simd) {
    if (!supports_size(frame.width, frame.height))
        return util::fail("yuv conversion needs a width that is a multiple of 8 and an even height, got " +
                          size_text(frame.width, frame.height));
    if (frame.data == nullptr) return util::fail("yuv conversion of a frame without pixels");
    if (frame.stride < std::size_t{frame.width} * 4)
        return util::fail("frame row stride " + std::to_string(frame.stride) + " is shorter than " +
                          std::to_string(frame.width) + " pixels");
    // hardware_concurrency() may return 0 when the count is unknown.
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    // No frame this size has work for more threads than this.
    threads = std::min(threads, std::max(1u, frame.height / 2 / kMinPairsPerBand));
    return YuvConverter(frame, std::make_unique<util::BandPool>(threads), simd);
}

util::Result<Yuv420Planes> YuvConverter::convert() const {
    Yuv420Planes out;
    convert_into(out);
    return out;
}

void YuvConverter::convert_into(Yuv420Planes& out) const {
    const std::size_t w = frame_.width;
    out.fit(w, frame_.height);

    const std::uint32_t pairs = frame_.height / 2;
    // A height of 1080 gives 540 pairs and so at most 16 bands; fewer than 64 pairs stay in one
    // band.
    const std::uint32_t bands = num::clamp(pairs / kMinPairsPerBand, 1u, pool_->threads());
    // Each band gets two rows of room to un-premultiply translucent pixels into.
    std::vector<std::uint32_t> scratch;
    if (frame_.layout == PixelLayout::PremultipliedArgb32) scratch.resize(bands * 2 * w);
    const std::function<void(unsigned)> band = [&](unsigned b) {
        // Neighbouring bands share an edge, so no pair is skipped or done twice: 540 pairs in 16
        // bands start at 0, 33, 67 and so on. The 64-bit product cannot overflow.
        const auto edge = [&](std::uint64_t i) { return static_cast<std::uint32_t>(pairs * i / bands); };
        // Null is fine for Rgba8, because convert_row_pair returns before it touches the scratch
        // rows for that layout.
        std::uint32_t* room = scratch.empty() ? nullptr : scratch.data() + b * 2 * w;
        convert_band(frame_, out, edge(b), edge(b + 1), room, simd_);
    };
    pool_->run(bands, band);
}

}  // namespace yuv
