// The one shared state every command reaches. Each field has its own lock;
// locks that nest are taken composition, then store / renderer / preview, and
// renderer before preview (preview_detach alone takes preview then
// composition; both paths run on the main thread, one command at a time).
// The audio cache is never held together with another lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "align/sidecar.h"
#include "app/guarded.h"
#include "app/host.h"
#include "audio/wave_pcm.h"
#include "engine/composition.h"
#include "render/frame_renderer.h"
#include "render/render_surface.h"
#include "store/store.h"

namespace app {

inline constexpr const char* kNoStore = "project store not initialized";
inline constexpr const char* kNoRenderer = "renderer not initialized";
inline constexpr const char* kNotAttached = "preview not attached";

// Holds a value that may be created, used and dropped only on the thread that
// made the holder (the main thread); use from another thread is a bug and throws.
template <class T>
class MainThreadOnly {
public:
    MainThreadOnly() : owner_(std::this_thread::get_id()) {}
    T& get() {
        if (std::this_thread::get_id() != owner_)
            throw std::logic_error("main-thread-only value used from another thread");
        return value_;
    }

private:
    std::thread::id owner_;
    T value_{};
};

struct PreviewSurface {
    std::unique_ptr<PreviewView> view;
    render::RenderSurface surface;
    std::uint32_t pane_width = 0;
    std::uint32_t pane_height = 0;
};

struct CachedComposition {
    engine::Composition composition;
    std::uint64_t sig = 0;
};

using PcmCache = std::map<std::string, std::shared_ptr<const audio::WavePcm>>;

struct AppState {
    Guarded<std::optional<store::Store>> store;
    Guarded<std::optional<render::FrameRenderer>> renderer;
    Guarded<MainThreadOnly<std::optional<PreviewSurface>>> preview;
    Guarded<MainThreadOnly<std::optional<CachedComposition>>> composition;
    Guarded<PcmCache> pcm_cache;
    align::AlignSidecar align;
    // The longest a still preview holds the window for its backdrop picture; a
    // picture that takes longer is shown when it comes. Set before the first
    // command and only read after.
    std::chrono::milliseconds backdrop_wait{2000};

    // Runs `fn(store)` under the store lock; the shared texts when the lock is
    // poisoned or no store is open.
    template <class F>
    auto with_store(F&& fn) -> decltype(fn(std::declval<store::Store&>())) {
        auto lock = store.lock();
        if (!lock) return reject(lock.error());
        auto& slot = **lock;
        if (!slot) return reject(kNoStore);
        return fn(*slot);
    }
};

}  // namespace app
