// The fast replay gives the plain replay's pixels for every registered
// component, whole frame and in bands. The speed-path table checks hand-made
// scenes; this checks the real members' geometry, where a path that goes
// wrong only for some shapes, clips or sizes would otherwise go unseen.
//
// Each member is drawn as the cost table draws it (templates with a chorus
// line, full-frame members at a frame of a song), at its default and its heavy
// configuration, in landscape (the size the paths are tuned for) and portrait,
// at frames across a beat. What each build covers (about 2 minutes of CPU in
// release and 5 under the sanitizers, over all members):
//   release: the default configuration at frame 0 of the beat in landscape
//            and frame 8 in portrait, the heavy one at frame 4 in landscape;
//   sanitizers (Debug): the heavy configuration at frame 4 at 960x540 only,
//            which still runs the paths the members reach, on a third size.
// The comparison is byte for byte: no speed path has an accepted tolerance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "component/registry.h"
#include "contexts.h"
#include "members.h"
#include "scene/cairo_replay.h"
#include "schema/heavy.h"
#include "text/font_ctx.h"
#include "util/band_pool.h"
#include "util/numeric.h"

namespace {

using component::testing::Member;
using scene::ImageSurface;
using scene::ReplayPath;

constexpr std::uint32_t kFps = 30, kBeat = 15;  // frames a beat at 120 bpm
constexpr float kBpm = 120;
constexpr std::uint32_t kSongFrames = 3000, kSongStart = 300;
// Opaque and neither black nor white, so that Multiply, Screen and the other
// blends change what is under them.
constexpr scene::Color kBase{0.35f, 0.3f, 0.45f, 1};

enum class Setting { Default, Heavy };

struct Shot {
    Setting setting;  // a member without a heavy configuration is drawn at its default instead
    std::uint32_t width, height;
    std::uint32_t phase;  // frames into the beat
};

#if defined(__SANITIZE_ADDRESS__)
constexpr Shot kShots[] = {{Setting::Heavy, 960, 540, 4}};
#else
constexpr Shot kShots[] = {
    {Setting::Default, 1920, 1080, 0}, {Setting::Default, 1080, 1920, 8}, {Setting::Heavy, 1920, 1080, 4}};
#endif

// Where two replays differ: how many pixels, the largest step of any byte,
// and the first differing pixel in reading order.
struct Difference {
    std::size_t pixels = 0;
    int largest_step = 0;
    int x = 0, y = 0;
    std::uint32_t want = 0, got = 0;
};

std::optional<Difference> difference(const ImageSurface& want, const ImageSurface& got) {
    cairo_surface_flush(want.get());
    cairo_surface_flush(got.get());
    Difference d;
    for (int y = 0; y < want.height(); ++y) {
        const auto* rw = reinterpret_cast<const std::uint32_t*>(want.data() + static_cast<size_t>(y) * want.stride());
        const auto* rg = reinterpret_cast<const std::uint32_t*>(got.data() + static_cast<size_t>(y) * got.stride());
        for (int x = 0; x < want.width(); ++x) {
            if (rw[x] == rg[x]) continue;
            if (d.pixels == 0) d = {0, 0, x, y, rw[x], rg[x]};
            ++d.pixels;
            for (int shift = 0; shift < 32; shift += 8)
                d.largest_step = std::max(d.largest_step, std::abs(static_cast<int>((rw[x] >> shift) & 0xff) -
                                                                   static_cast<int>((rg[x] >> shift) & 0xff)));
        }
    }
    if (d.pixels == 0) return std::nullopt;
    return d;
}

std::string describe(const Difference& d) {
    std::ostringstream os;
    os << d.pixels << " pixels differ, largest step " << d.largest_step << ", first at (" << d.x << "," << d.y
       << "): plain " << std::hex << d.want << ", fast " << d.got;
    return os.str();
}

struct Configs {
    nlohmann::json default_config, heavy;
    bool has_heavy;
};

Configs configs_of(const schema::ConfigSchema& schema) {
    schema::HeavyConfig heavy = schema::heavy_config(schema);
    return {schema.resolve(schema.default_config()), std::move(heavy.config), !heavy.raised.empty()};
}

util::BandPool& bands() {
    static util::BandPool pool(3);
    return pool;
}

class ComponentReplay : public ::testing::TestWithParam<Member> {
protected:
    text::FontCtx fonts;

    // Replays `s` plainly and fast, whole and in bands, and reports where
    // they part. A band may differ from the whole frame where cairo cuts an
    // outline at its edge, so the fast bands are held to the plain bands
    // when they differ from the whole plain frame.
    void compare(const scene::Scene& s, const std::string& where, std::uint32_t width, std::uint32_t height) {
        Surfaces& in = surfaces(width, height);
        scene::render_cairo(s, in.plain.get(), kBase, ReplayPath::Plain);
        scene::render_cairo(s, in.fast.get(), kBase, ReplayPath::Fast);
        if (const auto d = difference(in.plain, in.fast)) ADD_FAILURE() << where << ", whole frame: " << describe(*d);
        scene::render_cairo_bands(s, in.fast.get(), kBase, bands(), ReplayPath::Fast);
        if (!difference(in.plain, in.fast)) return;
        scene::render_cairo_bands(s, in.plain.get(), kBase, bands(), ReplayPath::Plain);
        if (const auto d = difference(in.plain, in.fast))
            ADD_FAILURE() << where << ", in " << bands().threads() << " bands: " << describe(*d);
    }

    // One pair of frames a size, reused: a fresh 8 MB surface costs its page
    // faults on every replay.
    struct Surfaces {
        ImageSurface plain, fast;
    };
    Surfaces& surfaces(std::uint32_t width, std::uint32_t height) {
        const int w = num::sat_int<int>(width), h = num::sat_int<int>(height);
        for (auto& kept : surfaces_)
            if (kept->plain.width() == w && kept->plain.height() == h) return *kept;
        return *surfaces_.emplace_back(std::make_unique<Surfaces>(Surfaces{ImageSurface(w, h), ImageSurface(w, h)}));
    }
    std::vector<std::unique_ptr<Surfaces>> surfaces_;

    template <class Draw>
    void sweep(const std::string& id, const schema::ConfigSchema& schema, Draw&& draw) {
        const Configs configs = configs_of(schema);
        for (const Shot& shot : kShots) {
            const bool heavy = shot.setting == Setting::Heavy && configs.has_heavy;
            scene::Scene s;
            draw(s, heavy ? configs.heavy : configs.default_config, shot);
            const std::string where = id + (heavy ? " heavy " : " default ") + std::to_string(shot.width) + "x" +
                                      std::to_string(shot.height) + " frame " + std::to_string(shot.phase) +
                                      " of the beat";
            compare(s, where, shot.width, shot.height);
        }
    }

    void sweep_template(const component::Template& c) {
        const model::TimedLine line{"l", c.meta().preview_text.value_or("Lights are calling me home"), 0, 120,
                                    model::LineKind::Chorus};
        sweep(c.meta().id, c.schema(), [&](scene::Scene& s, const nlohmann::json& config, const Shot& shot) {
            // A beat in, after the line's entrance.
            c.draw_line(s, component::testing::line_ctx(line, config, fonts, kBeat + shot.phase, shot.width,
                                                        shot.height, {kFps, kBpm, kSongFrames}));
        });
    }

    template <class C>
    void sweep_full_frame(const C& c) {
        sweep(c.meta().id, c.schema(), [&](scene::Scene& s, const nlohmann::json& config, const Shot& shot) {
            c.draw(s, component::testing::draw_ctx(config, fonts, kSongStart + shot.phase, shot.width, shot.height,
                                                   {kFps, kBpm, kSongFrames}));
        });
    }
};

TEST_P(ComponentReplay, FastReplayGivesThePlainPixels) {
    component::testing::with_member(
        GetParam(), [&](const component::Template& c) { sweep_template(c); },
        [&](const auto& c) { sweep_full_frame(c); });
}

INSTANTIATE_TEST_SUITE_P(Registered, ComponentReplay, ::testing::ValuesIn(component::testing::registered_members()),
                         component::testing::member_test_name);

}  // namespace
