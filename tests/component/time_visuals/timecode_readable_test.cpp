// Every registered time visual, at its defaults, in landscape, portrait and
// square frames at the start, middle and end of songs from a jingle to a long
// podcast: the glyphs of its timecode lie inside the frame and inside any clip
// they are drawn under, are painted at a readable opacity, no opaque paint
// drawn after them covers them, and no other text lies on them. A member
// shows a timecode unless it is named as showing none.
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
#include "../members.h"
#include "../registered.h"
#include "ink_check.h"
#include "tv_scene.h"

namespace component::testing::tv {
namespace {

// Members whose description promises a time that is not always whole on screen.
const std::map<std::string, std::string, std::less<>> kExempt = {
    {"tvr-tape-counter", "its digits roll vertically through their windows as the seconds tick"},
    {"tvr-odometer", "its last digit rolls perpetually through its window"},
};

// Members that draw the time a second time under a clip, over a copy that
// shows it whole: only the first copy is checked.
const std::map<std::string, std::string, std::less<>> kClippedCopy = {
    {"tve-versal", "the solid fill is a second copy clipped to the progress over the translucent whole one"},
};

// Members that show no timecode in glyphs.
const std::map<std::string, std::string, std::less<>> kNoTime = {
    {"none", "draws nothing"},
    {"seven-seg", "its digits are segment shapes, not glyphs"},
    {"tve-index", "a column of percentages, no clock"},
    {"tvs-holo-dial", "a dial with a percent readout, no clock"},
};

// Digits painted fainter than this do not read on a busy backdrop.
constexpr double kFaintest = 0.4;
// Members whose description promises a barely-there time: they are held to a
// floor of their own, so that they never vanish.
const std::map<std::string, std::string, std::less<>> kFaintByDesign = {
    {"tvam-ghost-numerals", "a very low-alpha timecode, present but barely there"},
    {"tvam-shadow-time", "the clock as a soft shadow only"},
    {"tvlv-watermark-time", "a translucent ghosted watermark"},
};
constexpr double kFaintestGhost = 0.1;

struct Size {
    std::uint32_t width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};
constexpr double kProgress[] = {0, 0.5, 1};
// A jingle, a song, 3:05.4 (every clock digit inked) and a podcast past the
// hour (three minute digits, or an hours field).
constexpr double kDurations[] = {4, 100, 185.4, 65 * 60};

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

Frame frame_at(const Size& size, double duration, double p) {
    const double t = p * duration;
    return {.t = t,
            .duration = duration,
            .progress = p,
            .width = size.width,
            .height = size.height,
            .frame = static_cast<std::uint32_t>(std::lround(t * 30)),
            .fps = 30,
            .fpb = 15};
}

class TimecodeReadable : public ::testing::TestWithParam<Member> {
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

// The runs after the first of each text: the clipped copies.
std::set<std::size_t> without_copies(const std::set<std::size_t>& checked, const std::vector<scene::GlyphRun>& all) {
    std::set<std::size_t> out;
    std::set<RunKey> seen;
    for (const auto i : checked)
        if (seen.insert(key(all[i])).second) out.insert(i);
    return out;
}

TEST_P(TimecodeReadable, InsideTheFrameAndNotCovered) {
    const auto& id = GetParam().id;
    if (kExempt.contains(id)) GTEST_SKIP() << kExempt.find(id)->second;
    const auto& c = registered_time_visual(id);
    const auto cfg = c.schema().default_config();
    bool any = false;
    for (const double duration : kDurations)
        for (const auto& size : kSizes)
            for (const double p : kProgress) {
                const Frame f = frame_at(size, duration, p);
                const auto s = draw(c, cfg, fonts, f);
                auto checked = timecode(c, cfg, f, s);
                if (kClippedCopy.contains(id)) checked = without_copies(checked, runs(s));
                any = any || !checked.empty();
                const auto lost = ink::lost_glyphs(
                    s, [&](std::size_t run) { return checked.contains(run); },
                    {.width = double(size.width), .height = double(size.height), .faint = kFaintByDesign.contains(id) ? kFaintestGhost : kFaintest});
                for (const auto& l : lost)
                    ADD_FAILURE() << id << " at " << size.width << "x" << size.height << ", a " << duration
                                  << " s song at progress " << p << ": glyph " << l.glyph << " of timecode run "
                                  << l.run << " " << int(100 * l.fraction) << "% " << l.why << " (command "
                                  << l.command
                                  << (l.why.starts_with("covered") ? ", by command " + std::to_string(l.cover) : "")
                                  << ")";
            }
    if (kNoTime.contains(id)) {
        EXPECT_FALSE(any) << id << " shows a timecode: it is no longer one that "
                          << kNoTime.find(id)->second;
    } else {
        EXPECT_TRUE(any) << id << " shows no timecode in any frame";
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, TimecodeReadable,
                         ::testing::ValuesIn(registered_members(Family::TimeVisual)), member_test_name);

}  // namespace
}  // namespace component::testing::tv
