#include "util/memory_budget.h"

#include <array>
#include <string>

#include "util/numeric.h"

namespace util {
namespace {

constexpr std::uint64_t kMiB = 1ull << 20;

// The program itself while exporting: code, fonts, the components' caches.
constexpr std::uint64_t kProgramBytes = 64 * kMiB;

// An encoder's look-ahead and references, and each of its threads' pictures,
// per canvas pixel, as measured at the look-ahead the encoders are opened
// with, on 1 to 12 threads at high quality (x264 holds 100 B/px on 2 threads
// and 156 on 8; SVT-AV1 184 on 2 and 438 on 8; x265 about 155 whatever its
// pool). An AV1 row covers the costliest AV1 library; hardware encoders are
// counted as their software ones.
struct EncoderCost {
    std::string_view codec;
    std::uint64_t bytes_per_pixel;
    std::uint64_t bytes_per_pixel_and_thread;
};
constexpr std::array<EncoderCost, 3> kEncoderCosts = {{{"H264", 80, 10}, {"Hevc", 160, 3}, {"Av1", 96, 44}}};

// Per canvas pixel: the encoder's own RGBA and YUV copies of the frame it
// takes (RGBA 4 + YUV 1.5, in halves); each worker's surfaces (the frame,
// a layer and the blend's scratch, RGBA); a finished frame (YUV 4:2:0).
constexpr std::uint64_t kEncoderCopyHalves = 11;
constexpr std::uint64_t kWorkerSurfaceBytes = 3 * 4;
constexpr std::uint64_t kFrameHalves = 3;

constexpr int kDecodeThreads = 2;

std::uint64_t rgba_bytes(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 ? 4 * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) : 0;
}

// The codec's row; an unknown codec is counted as the costliest.
EncoderCost encoder_cost(std::string_view codec) {
    EncoderCost most{};
    for (const auto& row : kEncoderCosts) {
        if (row.codec == codec) return row;
        most.bytes_per_pixel = num::max(most.bytes_per_pixel, row.bytes_per_pixel);
        most.bytes_per_pixel_and_thread = num::max(most.bytes_per_pixel_and_thread, row.bytes_per_pixel_and_thread);
    }
    return most;
}

std::uint64_t encoder_bytes(std::string_view codec, std::uint64_t pixels, unsigned threads) {
    const EncoderCost cost = encoder_cost(codec);
    return pixels * (cost.bytes_per_pixel + cost.bytes_per_pixel_and_thread * num::max(threads, 1u));
}

}  // namespace

std::uint64_t export_bytes(const ExportLoad& load, unsigned workers, std::size_t depth, unsigned encoder_threads) {
    const std::uint64_t pixels = std::uint64_t{load.width} * load.height;
    const std::uint64_t fixed = kProgramBytes + encoder_bytes(load.codec, pixels, encoder_threads) +
                                pixels * kEncoderCopyHalves / 2;
    // The image the renderer draws, and the brightened copy with the blur's scratch.
    const std::uint64_t backdrop_copies = load.backdrop_processed ? 3 : 1;
    const std::uint64_t per_worker =
        pixels * kWorkerSurfaceBytes + load.lyric_bytes + load.backdrop_frame_bytes * backdrop_copies;
    // Frames in flight: finished ones and the backdrop pictures the feeder holds for them.
    const std::uint64_t in_flight = depth + workers;
    const std::uint64_t per_frame = pixels * kFrameHalves / 2 + load.backdrop_frame_bytes;
    const std::uint64_t drawing = workers * per_worker + in_flight * per_frame;
    // A clip's decoder lives through the export; a still's is gone before the first frame is drawn.
    if (load.decoder_kept) return fixed + load.decoder_bytes + drawing;
    return fixed + num::max(load.decoder_bytes, drawing);
}

util::Result<MemoryPlan> plan_export(const ExportLoad& load, unsigned max_workers, std::size_t max_depth,
                                     unsigned max_encoder_threads) {
    MemoryPlan plan{num::max(max_workers, 1u), num::max(max_depth, std::size_t{1}), num::max(max_encoder_threads, 1u),
                    0};
    for (;;) {
        plan.bytes = export_bytes(load, plan.workers, plan.depth, plan.encoder_threads);
        if (plan.bytes <= kExportMemoryBudget) return plan;
        // Renderers and encoder share the cores: the more numerous give way.
        if (plan.depth > 1)
            --plan.depth;
        else if (plan.encoder_threads > 1 && plan.encoder_threads >= plan.workers)
            --plan.encoder_threads;
        else if (plan.workers > 1)
            --plan.workers;
        else
            return util::fail("this export needs about " + std::to_string(megabytes(plan.bytes)) + " MB, more than the " +
                              std::to_string(megabytes(kExportMemoryBudget)) + " MB one export may use");
    }
}

int backdrop_decode_threads(std::int64_t width, std::int64_t height) {
    return rgba_bytes(width, height) > kScaleAtDecodeBytes ? 1 : kDecodeThreads;
}

std::uint64_t backdrop_decoder_allowance(const ExportLoad& load) {
    // The largest decoder that fits, found by halving: the export's estimate
    // grows with the decoder's bytes, however it counts them.
    ExportLoad probe = load;
    const auto fits = [&](std::uint64_t bytes) {
        probe.decoder_bytes = bytes;
        return export_bytes(probe, 1, 1) <= kExportMemoryBudget;
    };
    if (!fits(0)) return 0;
    std::uint64_t low = 0, high = kExportMemoryBudget + 1;  // fits(low), !fits(high)
    while (high - low > 1) {
        const std::uint64_t mid = low + (high - low) / 2;
        (fits(mid) ? low : high) = mid;
    }
    return low;
}

std::uint64_t backdrop_decoder_allowance(bool kept) {
    const std::uint64_t drawn = 4ull * 1920 * 1080;
    return backdrop_decoder_allowance(ExportLoad{1920, 1080, "H264", 0, 0, kept, drawn, false});
}

std::uint64_t megabytes(std::uint64_t bytes) { return (bytes + kMiB - 1) / kMiB; }

}  // namespace util
