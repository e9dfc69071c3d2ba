// Every registered time visual, at its defaults, in landscape, portrait and
// square frames at the start, middle and end of a song: the glyphs of its
// timecode lie inside the frame and inside any clip they are drawn under, no
// opaque paint drawn after them covers them, and no other text lies on them.
//
// The timecode is what the member stops drawing when its "showText" setting
// is off; a member without that setting shows its time in the texts that
// change when the clock moves on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "component/registry.h"
#include "component/time_visuals/conventions.h"
#include "text/font_table.h"
#include "../registered.h"
#include "ink_check.h"
#include "tv_scene.h"

namespace component::testing::tv {
namespace {

// Members whose description promises a time that is not always whole on screen.
const std::map<std::string, std::string, std::less<>> kExempt = {
    {"tvr-tape-counter", "its digits roll vertically through their windows as the seconds tick"},
    {"tvr-odometer", "its last digit rolls perpetually through its window"},
    {"tve-versal", "the solid fill is a second copy clipped to the progress; the outlined time shows whole"},
};

struct Size {
    std::uint32_t width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};
constexpr double kProgress[] = {0, 0.5, 1};
constexpr double kDuration = 185.4;  // 3:05.4: every clock digit inked

// A run as the glyphs it reads in its font at its size, wherever it stands.
using RunKey = std::tuple<std::uint64_t, float, std::vector<std::uint32_t>>;
RunKey key(const scene::GlyphRun& r) { return {r.font.id, r.font_size, ids(r)}; }

std::vector<scene::GlyphRun> runs(const scene::Scene& s) {
    std::vector<scene::GlyphRun> out;
    for (const auto& g : glyphs(s)) out.push_back(g.run);
    return out;
}

// The indices of the runs of `on` that show the time: those that `off` does
// not draw (a multiset difference, by what the runs read).
std::set<std::size_t> missing_from(const std::vector<scene::GlyphRun>& on, const std::vector<scene::GlyphRun>& off) {
    std::multiset<RunKey> rest;
    for (const auto& r : off) rest.insert(key(r));
    std::set<std::size_t> out;
    for (std::size_t i = 0; i < on.size(); ++i) {
        const auto it = rest.find(key(on[i]));
        if (it == rest.end()) {
            out.insert(i);
        } else {
            rest.erase(it);
        }
    }
    return out;
}

Frame frame_at(const Size& size, double p) {
    const double t = p * kDuration;
    return {.t = t,
            .duration = kDuration,
            .progress = p,
            .width = size.width,
            .height = size.height,
            .frame = static_cast<std::uint32_t>(std::lround(t * 30)),
            .fps = 30,
            .fpb = 15};
}

class TimecodeReadable : public ::testing::Test {
protected:
    text::FontCtx fonts;

    // The timecode's runs among the runs of `shown`.
    std::set<std::size_t> timecode(const TimeVisual& c, const nlohmann::json& cfg, const Frame& f,
                                   const scene::Scene& shown) {
        if (cfg.contains("showText")) {
            auto off = cfg;
            off["showText"] = false;
            return missing_from(runs(shown), runs(draw(c, off, fonts, f)));
        }
        // Moved on by 61.37 s (every digit changes), the rest of the frame as it was.
        Frame later = f;
        later.t += 61.37;
        later.duration += 127.13;
        const auto all = runs(shown);
        auto changed = missing_from(all, runs(draw(c, cfg, fonts, later)));
        // Counters that also move with the clock (frame numbers) are not the
        // time when a text with a colon is.
        std::set<std::size_t> with_colon;
        for (const auto i : changed)
            for (const auto& g : all[i].glyphs)
                if (colons().contains({all[i].font.id, g.id})) with_colon.insert(i);
        return with_colon.empty() ? changed : with_colon;
    }

    // The colon of each embedded font, as (font, glyph).
    const std::set<std::pair<std::uint64_t, std::uint32_t>>& colons() {
        static const auto set = [this] {
            std::set<std::pair<std::uint64_t, std::uint32_t>> out;
            for (const auto& entry : text::kFontTable)
                for (const auto& line : time_visuals::lay_out(fonts, ":", {entry.key, text::Align::Start, 40, 1, 0, 400}).lines)
                    for (const auto& run : line.runs)
                        for (const auto& g : run.glyphs) out.insert({run.font.id, g.id});
            return out;
        }();
        return set;
    }
};

TEST_F(TimecodeReadable, InsideTheFrameAndNotCovered) {
    std::size_t members_with_time = 0;
    for (const auto& info : component::list_time_visuals()) {
        const auto& id = info.meta.id;
        if (kExempt.contains(id)) continue;
        const auto& c = registered_time_visual(id);
        const auto cfg = info.default_config;
        bool any = false;
        for (const auto& size : kSizes)
            for (const double p : kProgress) {
                const Frame f = frame_at(size, p);
                const auto s = draw(c, cfg, fonts, f);
                const auto checked = timecode(c, cfg, f, s);
                any = any || !checked.empty();
                const auto lost = ink::lost_glyphs(
                    s, [&](std::size_t run) { return checked.contains(run); },
                    {.width = double(size.width), .height = double(size.height)});
                for (const auto& l : lost)
                    ADD_FAILURE() << id << " at " << size.width << "x" << size.height << ", progress " << p
                                  << ": glyph " << l.glyph << " of timecode run " << l.run << " "
                                  << int(100 * l.fraction) << "% " << l.why << " (command " << l.command
                                  << (l.why.starts_with("covered") ? ", by command " + std::to_string(l.cover) : "")
                                  << ")";
            }
        members_with_time += any;
    }
    // The sweep reads a timecode in most members (a few draw none at their defaults).
    EXPECT_GT(members_with_time, 150u);
}

}  // namespace
}  // namespace component::testing::tv
