// One memory budget per export, and what an export holds, sized from what it
// draws: the encoder and its look-ahead, each render worker's pictures and
// composition, the frames in flight, and the backdrop's decoder as
// measured while it decodes. An export keeps to the budget with fewer workers
// and a shallower pipeline; a backdrop whose decoder alone leaves no room
// for the lightest export is refused when it is imported.
//
//   const util::MemoryPlan plan = TRY(util::plan_export(load, workers, depth));
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "util/result.h"

namespace util {

inline constexpr std::uint64_t kExportMemoryBudget = 1ull << 30;

// A decoded backdrop picture larger than this (16 megapixels as RGBA) is
// scaled to the size it is drawn at as soon as it is decoded, and decoded on
// one thread.
inline constexpr std::uint64_t kScaleAtDecodeBytes = 64ull << 20;

// What one export holds, as the sizes it is made of.
struct ExportLoad {
    std::uint32_t width = 0;  // the canvas
    std::uint32_t height = 0;
    std::string_view codec;           // VideoCodec's name ("H264", "Hevc", "Av1"); unknown: the costliest
    std::uint64_t lyric_bytes = 0;    // the text of every line: each worker's composition holds them all
    std::uint64_t decoder_bytes = 0;  // the backdrop decoder's pictures, as measured (BackdropDecoder::memory_bytes)
    bool decoder_kept = false;        // a clip's decoder lives through the export; a still's only while opened
    std::uint64_t backdrop_frame_bytes = 0;  // one backdrop picture at its drawn size, RGBA (0: none)
    bool backdrop_processed = false;         // brightened or blurred: each worker makes its own copy
    unsigned backdrop_cached = 0;  // premultiplied backdrop pictures the renderer keeps (scene::kPremultipliedEntries)
};

struct MemoryPlan {
    unsigned workers = 1;
    std::size_t depth = 1;
    unsigned encoder_threads = 1;  // each holds pictures of its own
    std::uint64_t bytes = 0;       // the export's estimated peak
};

// What the encoder of `codec` holds for a canvas of `pixels` on `threads`
// threads, as measured; an unknown codec is costed as the costliest.
std::uint64_t encoder_bytes(std::string_view codec, std::uint64_t pixels, unsigned threads);

// The estimated peak of an export of `load` with `workers` render workers,
// `depth` finished frames waiting for the encoder and an encoder running
// `encoder_threads` threads.
std::uint64_t export_bytes(const ExportLoad& load, unsigned workers, std::size_t depth, unsigned encoder_threads = 1);

// The most workers (up to `max_workers`, at least 1), the deepest pipeline
// (up to `max_depth`, at least 1) and the most encoder threads (up to
// `max_encoder_threads`, at least 1) that keep the export within the budget:
// the pipeline is made shallower first, then the encoder threads and the
// workers fewer, whichever are more. Error, when even one of each goes past
// it: "this export needs about {n} MB, more than the 1024 MB one export may
// use".
util::Result<MemoryPlan> plan_export(const ExportLoad& load, unsigned max_workers, std::size_t max_depth,
                                     unsigned max_encoder_threads = 1);

// Frame threads a backdrop decoder runs for a `width` x `height` picture:
// one past kScaleAtDecodeBytes (every thread holds a picture of its own), else two.
int backdrop_decode_threads(std::int64_t width, std::int64_t height);

// The most the backdrop's decoder may hold in an export of `load` (its
// decoder_bytes aside) with one worker and one waiting frame: past it, no
// plan fits the budget.
std::uint64_t backdrop_decoder_allowance(const ExportLoad& load);

// The same for the lightest export (1080p, H.264) of a backdrop whose
// picture drawn is `drawn_bytes` (RGBA; a square clip covering 1080p is
// drawn 1920 x 1920) whose premultiplied pictures the renderer keeps
// `cached` of: a clip's decoder (`kept`) or a still's.
std::uint64_t backdrop_decoder_allowance(bool kept, std::uint64_t drawn_bytes = 4ull * 1920 * 1080,
                                         unsigned cached = 0);

// Bytes as whole megabytes, rounded up, for messages.
std::uint64_t megabytes(std::uint64_t bytes);

}  // namespace util
