#include "export/ordered_render.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "backdrop/backdrop.h"
#include "export/backdrop_attach.h"
#include "export/encoder_planes.h"
#include "export/export_video.h"
#include "scene/image_cache.h"
#include "util/memory_budget.h"
#include "util/numeric.h"
#include "yuv/yuv_converter.h"

namespace exporter {
namespace {

// What a worker hands over for one frame.
struct Failed {
    std::string text;  // the error's full chain
};
struct Panicked {};
struct Cancelled {};
using Item = std::variant<FrameData, Failed, Panicked, Cancelled>;

// A frame to render, with the planes of a frame already consumed to write it
// into (empty while none has been handed back).
struct Claim {
    std::uint32_t frame;
    yuv::Yuv420Planes spare;
};

class FrameQueue {
public:
    FrameQueue(RenderRange range, std::size_t window) : next_claim_(range.start), limit_(range.end),
                                                         released_(range.start), window_(window) {}

    // The next frame to render, or none when the range is done or the export
    // stops. Waits while the window is full.
    std::optional<Claim> claim() {
        std::unique_lock lock(mutex_);
        space_.wait(lock, [&] { return stop_ || next_claim_ >= limit_ || next_claim_ - released_ < window_; });
        if (stop_ || next_claim_ >= limit_) return std::nullopt;
        Claim c{next_claim_++, {}};
        most_ahead_ = num::max<std::size_t>(most_ahead_, next_claim_ - released_);
        if (!spares_.empty()) {
            c.spare = std::move(spares_.back());
            spares_.pop_back();
        }
        return c;
    }

    void post(std::uint32_t frame, Item item) {
        std::lock_guard lock(mutex_);
        // Frames after a failed one are never needed.
        if (!std::holds_alternative<FrameData>(item)) limit_ = num::min(limit_, frame + 1);
        done_.emplace(frame, std::move(item));
        ready_.notify_all();
    }

    // Waits for `frame`, which has been or will be claimed.
    Item take(std::uint32_t frame) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return done_.count(frame) != 0; });
        auto node = done_.extract(frame);
        return std::move(node.mapped());
    }

    // The consumer is done with one more frame: room for one more claim,
    // which may write into the frame's planes. Planes are only ever handed
    // back for a released frame, so frames and spares together stay within
    // the window.
    void release(Item&& consumed) {
        std::lock_guard lock(mutex_);
        ++released_;
        if (auto* data = std::get_if<FrameData>(&consumed))
            if (auto* planes = std::get_if<yuv::Yuv420Planes>(data)) spares_.push_back(std::move(*planes));
        // Room for one claim: one waiting worker is enough (waking them all
        // would send the rest back to sleep). Those left waiting at the end
        // are woken by stop().
        space_.notify_one();
    }

    void stop() {
        std::lock_guard lock(mutex_);
        stop_ = true;
        space_.notify_all();
    }

    std::size_t most_ahead() {
        std::lock_guard lock(mutex_);
        return most_ahead_;
    }

private:
    std::mutex mutex_;
    std::condition_variable space_, ready_;
    std::map<std::uint32_t, Item> done_;
    std::vector<yuv::Yuv420Planes> spares_;
    std::uint32_t next_claim_;
    std::uint32_t limit_;
    std::uint32_t released_;
    const std::size_t window_;
    std::size_t most_ahead_ = 0;
    bool stop_ = false;
};

// A worker's own composition and renderer, made as the single render thread
// would make them.
struct WorkerTools {
    engine::Composition comp;
    render::FrameRenderer renderer;
};

// What the workers share of the backdrop: a clip's decoder (then its
// feeder), a still's pixels, or the error that opening either gave (reported
// by the worker of the first frame, in order).
struct SharedBackdrop {
    std::optional<backdrop::BackdropDecoder> decoder;
    std::shared_ptr<backdrop::BackdropFeeder> feeder;
    std::optional<backdrop::StaticBackdrop> still;
    std::optional<util::Error> error;
};

// A clip is decoded once, in order, for all workers; a still is decoded once
// and its pixels shared (a large photo decoded by every worker multiplied
// the memory and the time). What its decoder holds is measured into `load`
// while it decodes, never past what the export can give it: a decoder that
// would take more is stopped, and the plan refuses the export.
SharedBackdrop open_shared_backdrop(const engine::Composition& comp, const ExportSettings& settings,
                                    util::ExportLoad& load) {
    SharedBackdrop shared;
    if (!has_backdrop_file(settings)) return shared;
    if (settings.backdrop_is_image) {
        load.decoder_kept = false;
        auto still = open_export_still(comp, *settings.backdrop_path, util::backdrop_decoder_allowance(load),
                                       &load.decoder_bytes);
        if (still) {
            load.backdrop_frame_bytes = 4ull * still->width * still->height;
            load.backdrop_cached = 1;
            shared.still = std::move(*still);
        } else {
            shared.error = std::move(still.error());
        }
        return shared;
    }
    auto decoder = open_export_backdrop_video(comp, *settings.backdrop_path);
    if (!decoder) {
        shared.error = std::move(decoder.error());
        return shared;
    }
    load.decoder_kept = true;
    load.backdrop_frame_bytes = 4ull * decoder->target_width() * decoder->target_height();
    load.backdrop_cached = scene::kPremultipliedEntries;
    decoder->limit_memory(util::backdrop_decoder_allowance(load));
    // A clip whose first frames do not decode is drawn as it decodes, as
    // before: frames that fail show no backdrop.
    (void)decoder->measure_memory();
    load.decoder_bytes = decoder->memory_bytes();
    shared.decoder = std::move(*decoder);
    return shared;
}

// Starts the clip's feeder with room for every frame in flight, so a worker
// waiting for its frame never waits behind frames nobody has claimed.
void start_feeder(SharedBackdrop& shared, std::uint32_t fps, RenderRange range, std::size_t window) {
    if (!shared.decoder) return;
    auto feeder = backdrop::BackdropFeeder::start(std::move(*shared.decoder), fps, range.start, range.end, window);
    shared.decoder.reset();
    if (!feeder)
        shared.error = std::move(feeder.error());
    else
        shared.feeder = std::move(*feeder);
}

// What the export holds besides its backdrop, for its memory budget.
util::ExportLoad export_load(const engine::Composition& comp, const ExportSettings& settings) {
    util::ExportLoad load;
    load.width = comp.width;
    load.height = comp.height;
    load.codec = settings.codec.debug_name();
    for (const auto& line : comp.lines) load.lyric_bytes += line.text.size();
    load.backdrop_processed = backdrop::processes_pixels(comp.backdrop_config);
    return load;
}

util::Result<WorkerTools> make_tools(const model::Project& project, const SharedBackdrop& backdrop) {
    auto comp = engine::Composition::from_project(project);
    if (backdrop.error) return util::fail(*backdrop.error);
    if (backdrop.feeder) attach_fed_backdrop(comp, backdrop.feeder);
    if (backdrop.still) attach_still(comp, *backdrop.still);
    // One thread per renderer: the workers already fill the cores.
    auto renderer = render::FrameRenderer::create(comp.width, comp.height, 1);
    if (!renderer) return util::fail(std::move(renderer.error()).context("creating GPU renderer for export"));
    return WorkerTools{std::move(comp), std::move(*renderer)};
}

void work(FrameQueue& queue, const model::Project& project, const ExportSettings& settings,
          const SharedBackdrop& backdrop, const CancelWatch& cancel) {
    std::optional<util::Result<WorkerTools>> tools;
    bool panicked = false;
    try {
        tools.emplace(make_tools(project, backdrop));
    } catch (...) {
        panicked = true;
    }
    std::optional<encode::RgbaScaler> scaler;  // RGBA frames leave as YUV planes
    // A worker whose set-up failed still claims a frame, so its failure comes
    // out in frame order like any other.
    while (auto claim = queue.claim()) {
        const std::uint32_t frame = claim->frame;
        Item item = Panicked{};
        if (cancel.cancelled()) {
            item = Cancelled{};
        } else if (!panicked) {
            try {
                if (!*tools) {
                    item = Failed{tools->error().full()};
                } else {
                    // The spare goes to whichever conversion makes this frame's planes.
                    const auto& comp = (*tools)->comp;
                    const bool renderer_converts = settings.gpu_yuv && yuv::supports_size(comp.width, comp.height);
                    auto data = render_one((*tools)->renderer, comp, frame, settings.gpu_yuv,
                                           renderer_converts ? std::move(claim->spare) : yuv::Yuv420Planes{});
                    if (data)
                        data = to_encoder_planes(std::move(*data), scaler, comp.width, comp.height, frame,
                                                 std::move(claim->spare));
                    if (data)
                        item = std::move(*data);
                    else
                        item = Failed{data.error().full()};
                }
            } catch (...) {
                item = Panicked{};
            }
        }
        queue.post(frame, std::move(item));
    }
}

// Frames the first worker renders alone. The caches every replay shares
// (glyph outlines, gradient rasters, which are kept from their second sighting
// on) are filled by then: workers started together would each compute the
// same rasters into fresh memory, paying their page faults several times over.
constexpr std::uint32_t kWarmUpFrames = 2;

// Joins every worker when it goes out of scope, after telling them to stop.
struct Workers {
    FrameQueue& queue;
    const model::Project& project;
    const ExportSettings& settings;
    const SharedBackdrop& backdrop;
    const CancelWatch& cancel;
    std::vector<std::thread> threads;
    std::string start_error;

    // Starts workers until there are `count`; stops at the first the system
    // refuses (the others go on), keeping its error.
    void start(unsigned count) {
        while (threads.size() < count) {
            try {
                threads.emplace_back(work, std::ref(queue), std::cref(project), std::cref(settings),
                                     std::cref(backdrop), std::cref(cancel));
            } catch (const std::system_error& e) {
                start_error = e.what();
                return;
            }
        }
    }
    ~Workers() {
        queue.stop();
        for (auto& t : threads) t.join();
    }
};

}  // namespace

util::Result<void> render_ordered(const model::Project& project, const ExportSettings& settings, RenderRange range,
                                  std::size_t depth, unsigned workers, const FrameConsumer& consume,
                                  unsigned encoder_threads, const PlanReady& on_plan, RenderStats* stats,
                                  const CancelWatch& cancel) {
    if (range.start >= range.end) return {};
    // Outlives the workers (declared before them); its thread stops with it.
    SharedBackdrop backdrop;
    util::ExportLoad load;
    {
        const auto comp = engine::Composition::from_project(project);
        load = export_load(comp, settings);
        backdrop = open_shared_backdrop(comp, settings, load);
    }
    const util::MemoryPlan plan = TRY(util::plan_export(load, workers, depth, encoder_threads));
    if (on_plan) TRY_VOID(on_plan(plan));
    workers = plan.workers;
    const std::size_t window = plan.depth + workers;
    start_feeder(backdrop, project.fps, range, window);
    FrameQueue queue(range, window);
    Workers pool{queue, project, settings, backdrop, cancel, {}, {}};
    pool.start(1);
    if (pool.threads.empty()) return util::fail("starting the render thread failed: " + pool.start_error);
    // Counted on every way out, after the last frame consumed.
    struct Report {
        RenderStats* stats;
        const util::MemoryPlan& plan;
        Workers& pool;
        FrameQueue& queue;
        ~Report() {
            if (stats) *stats = {plan, static_cast<unsigned>(pool.threads.size()), queue.most_ahead()};
        }
    } report{stats, plan, pool, queue};

    for (std::uint32_t f = range.start; f < range.end; ++f) {
        Item item = queue.take(f);
        if (auto* failed = std::get_if<Failed>(&item)) return util::fail("render thread failed: " + failed->text);
        if (std::holds_alternative<Panicked>(item)) return util::fail("render thread panicked");
        if (std::holds_alternative<Cancelled>(item) || cancel.cancelled()) return util::fail(kCancelledText);
        // The warm-up is done: the others start, and render while this frame is consumed.
        if (f - range.start + 1 == kWarmUpFrames) pool.start(workers);
        TRY_VOID(consume(std::move(std::get<FrameData>(item)), f - range.start));
        queue.release(std::move(item));
    }
    return {};
}

}  // namespace exporter
