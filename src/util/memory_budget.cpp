#include "util/memory_budget.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string>

#include "util/numeric.h"

namespace util {
namespace {

constexpr std::uint64_t kMiB = 1ull << 20;

// The program itself while exporting: code, fonts, the components' caches.
constexpr std::uint64_t kProgramBytes = 64 * kMiB;

// What an encoder holds (its look-ahead, references and each thread's
// pictures and contexts) on a thread count, as a base and bytes per canvas
// pixel: measured by bench/encoder_memory.sh (the resident set an encoder
// opened as an export opens it grew by, fed 48 frames of moving picture at
// high quality, the costliest, through 1920 x 1080 and 3840 x 2160; low
// and medium held the same to 1 %), rows in thread order.
// A count between rows is costed as the next row up. An AV1 row is SVT-AV1's, the
// library an export picks first; hardware encoders are costed as their
// software ones.
struct EncoderCost {
    std::string_view codec;
    unsigned threads;
    std::uint64_t base;
    std::uint64_t bytes_per_pixel;
};
constexpr EncoderCost kEncoderCosts[] = {
    {"H264", 1, 47 * kMiB, 71},
    {"H264", 2, 59 * kMiB, 89},
    {"H264", 3, 58 * kMiB, 101},
    {"H264", 4, 67 * kMiB, 108},
    {"H264", 6, 81 * kMiB, 126},
    {"H264", 8, 72 * kMiB, 140},
    {"Hevc", 1, 73 * kMiB, 130},
    {"Hevc", 2, 75 * kMiB, 130},
    {"Hevc", 3, 76 * kMiB, 130},
    {"Hevc", 4, 78 * kMiB, 131},
    {"Hevc", 6, 80 * kMiB, 131},
    {"Hevc", 8, 86 * kMiB, 131},
    {"Av1", 1, 64 * kMiB, 109},
    {"Av1", 2, 0 * kMiB, 208},
    {"Av1", 3, 25 * kMiB, 262},
    {"Av1", 4, 33 * kMiB, 259},
    {"Av1", 6, 143 * kMiB, 401},
    {"Av1", 8, 166 * kMiB, 396},
};

std::uint64_t cost_at(const EncoderCost& row, std::uint64_t pixels) { return row.base + pixels * row.bytes_per_pixel; }

// The codec's rows; none for an unknown codec.
std::span<const EncoderCost> cost_rows(std::string_view codec) {
    const auto* first = std::find_if(std::begin(kEncoderCosts), std::end(kEncoderCosts),
                                     [&](const EncoderCost& row) { return row.codec == codec; });
    const auto* last = std::find_if(first, std::end(kEncoderCosts),
                                    [&](const EncoderCost& row) { return row.codec != codec; });
    return {first, last};
}

// The most any row up to the first that runs `threads` costs (a row on
// fewer threads may cost more on some canvas), so that fewer threads never
// cost more. Past the last row, each thread adds what one added on average
// between the first row and the last: SVT-AV1 grows in steps, so the last
// step alone can say nothing.
std::uint64_t measured_encoder_bytes(std::span<const EncoderCost> rows, std::uint64_t pixels, unsigned threads) {
    std::uint64_t most = 0;
    for (const auto& row : rows) {
        most = num::max(most, cost_at(row, pixels));
        if (row.threads >= threads) return most;
    }
    if (rows.size() < 2) return most;
    const std::uint64_t first = cost_at(rows.front(), pixels);
    const std::uint64_t span = rows.back().threads - rows.front().threads;
    return most + ((most - num::min(most, first)) * (threads - rows.back().threads) + span - 1) / span;
}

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

}  // namespace

std::uint64_t encoder_bytes(std::string_view codec, std::uint64_t pixels, unsigned threads) {
    threads = num::max(threads, 1u);
    if (const auto rows = cost_rows(codec); !rows.empty()) return measured_encoder_bytes(rows, pixels, threads);
    // An unknown codec is costed as the costliest.
    std::uint64_t most = 0;
    for (const auto& row : kEncoderCosts)
        most = num::max(most, measured_encoder_bytes(cost_rows(row.codec), pixels, threads));
    return most;
}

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
    // The renderer's premultiplied copies of the backdrop: those it keeps,
    // and for a clip one a worker, whose picture it may have let go already.
    const std::uint64_t premultiplied =
        load.backdrop_frame_bytes * (load.backdrop_cached + (load.decoder_kept ? workers : 0));
    const std::uint64_t drawing = workers * per_worker + in_flight * per_frame + premultiplied;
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

std::uint64_t backdrop_decoder_allowance(bool kept, std::uint64_t drawn_bytes, unsigned cached) {
    return backdrop_decoder_allowance(ExportLoad{1920, 1080, "H264", 0, 0, kept, drawn_bytes, false, cached});
}

std::uint64_t megabytes(std::uint64_t bytes) { return (bytes + kMiB - 1) / kMiB; }

}  // namespace util
