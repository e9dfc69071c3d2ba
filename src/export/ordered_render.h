// Several render workers, one encoder: frames are claimed in order by the
// workers, each rendering with its own composition and renderer, and handed
// to the consumer strictly in frame order. The first worker renders the first
// two frames alone, filling the caches all replays share; the others start
// once the consumer has them.
//
// Who touches what: the project and settings are shared read-only; every
// worker owns its composition and renderer; a backdrop clip is decoded once,
// in frame order, by a feeder thread whose frames the workers take (its own
// lock); the claim counter, the finished
// frames and the stop flag live in one queue under one mutex. At most
// depth + workers frames exist at once (being rendered, waiting, or being
// consumed), and as many backdrop pictures wait in the feeder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "export/cancel.h"
#include "export/settings.h"
#include "model/project.h"
#include "util/memory_budget.h"
#include "util/result.h"

namespace exporter {

// Receives frame `start + index` as its `index`-th call; an error stops the
// workers and is returned as it is. YUV planes the consumer leaves in `frame`
// (does not move away) are handed back to the workers, which write a later
// frame into them instead of allocating new ones.
using FrameConsumer = std::function<util::Result<void>(FrameData&& frame, std::uint32_t index)>;

struct RenderRange {
    std::uint32_t start = 0;
    std::uint32_t end = 0;  // exclusive
};

// What a render ran with, counted as it ran: the memory plan it chose, the
// render threads it started, and the most frames claimed by the workers and
// not yet consumed at once.
struct RenderStats {
    util::MemoryPlan plan;
    unsigned threads = 0;
    std::size_t most_ahead = 0;
};

// Renders `range` with up to `workers` threads (at least 1) and a reorder
// window of up to `depth` frames (at least 1): fewer, and shallower, when the
// export's memory budget (util::plan_export) leaves room for no more; the
// budget's error when even one worker cannot draw within it. RGBA frames of an even size are handed over as
// YUV planes made by the encoder's own conversion (encoder_planes.h). A worker's failure comes out in frame order as
// "render thread failed: {the error's full chain}", an exception that escaped
// a worker as "render thread panicked". Every worker is joined before this
// returns, on every path.
//
// `on_plan`, when given, is called with the plan (and its encoder threads,
// up to `encoder_threads`) before any frame is drawn; its error stops the
// export there: the encoder is opened from it, so that an export the budget
// refuses never opens one. `stats`, when given, receives what it ran with.
//
// A cancel (cancel_running_exports) since `cancel` was made stops the
// workers at their next frame and fails with kCancelledText.
using PlanReady = std::function<util::Result<void>(const util::MemoryPlan& plan)>;
util::Result<void> render_ordered(const model::Project& project, const ExportSettings& settings, RenderRange range,
                                  std::size_t depth, unsigned workers, const FrameConsumer& consume,
                                  unsigned encoder_threads = 1, const PlanReady& on_plan = {},
                                  RenderStats* stats = nullptr, const CancelWatch& cancel = CancelWatch());

}  // namespace exporter
