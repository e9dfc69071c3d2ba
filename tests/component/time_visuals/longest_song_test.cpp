// Every registered time visual, at its defaults, on the longest song a project
// accepts, in landscape, portrait and square frames at the start, the middle
// and near the end, against the same moment of a three-minute song: no text
// breaks onto more rows, none leaves more of its ink off what it stands on or
// is clipped out of sight, and no time takes more of the shapes around it
// onto its ink. What a text stands on is found from the scene: the opaque
// fill drawn last beneath the middle of its ink, or the frame when there is
// none. A member that draws no text at all fails unless named as one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/limits.h"
#include "util/numeric.h"
#include "../members.h"
#include "../registered.h"
#include "ink_check.h"
#include "named_members.h"
#include "time_read.h"
#include "tv_scene.h"

namespace component::testing::tv::longest_song {

constexpr std::uint32_t kFps = 30;
// Three minutes, and the longest song: 200 times as long, so that both reach
// each moment below on a whole second, a beat's first frame (a counter's
// rolling digit stands still, a ducking part is at rest).
constexpr std::uint32_t kShortSeconds = 180;
const auto kLongSeconds = num::round_to<std::uint32_t>(model::kMaxSongSeconds);

struct Shape {
    std::uint32_t width, height;
};
constexpr Shape kShapes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};
// The start, the middle and the start of the last of 180 parts of the song.
constexpr double kMoments[] = {0, 0.5, 179.0 / 180};

Frame frame_of(std::uint32_t seconds, double moment, const Shape& shape) {
    const auto at = num::round_to<std::uint32_t>(moment * seconds);
    return {.t = static_cast<double>(at), .duration = static_cast<double>(seconds),
            .progress = static_cast<double>(at) / seconds, .width = shape.width, .height = shape.height,
            .frame = at * kFps, .fps = kFps, .fpb = 15};
}

// A longer time may take this much more of the shapes around it (a glow, a
// tube's glass, a ring it is set in, that grow with it) onto its ink.
constexpr double kCrossing = 0.05;

// Paint at least this opaque is a shape on a text's ink; fainter, a sheen.
constexpr double kVisible = 1.0 / 3;

// Where a text's ink stands: the share of its shown ink off what it stands
// on, and the share lying on other shapes (any paint drawn after what it
// stands on but the frame-wide).
struct Standing {
    double off = 0, off_frame = 0, crossed = 0;
    bool inked = false;     // it has glyphs that leave ink
    std::size_t shown = 0;  // ink samples inside its clips
    std::string on;  // what it stands on, for the message
    std::size_t crossing = 0;  // the command that crosses the most of it
    std::uint64_t font = 0;
    ink::Point middle;  // of its ink
};

using ink::frame_wide;

// What every text of a scene stands on. A shape centred on the ink of a text
// and close around it (a digit's glow, a plate's outline) belongs to the
// text, not to the shapes it may lie on.
std::vector<Standing> standings(const scene::Scene& s, double width, double height) {
    const ink::Reading reading = ink::read(s);
    std::vector<std::vector<const ink::ShownGlyph*>> runs(reading.run_ids.size());
    for (const auto& g : reading.glyphs) runs[g.run].push_back(&g);
    const auto inks = ink::run_inks(reading);
    const auto on_text = [&](const ink::Outline& o) { return ink::on_text(inks, o); };
    std::vector<Standing> out;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        Standing st;
        if (runs[r].empty()) {
            out.push_back(st);
            continue;
        }
        st.inked = true;
        const std::size_t command = reading.run_commands[r];
        const ink::Point middle = inks[r].box.middle();
        st.font = runs[r].front()->font, st.middle = middle;
        const ink::Paint* device = ink::stands_on(reading, command, inks[r].box, width, height);
        st.on = device ? "command " + std::to_string(device->command) : "the frame";
        std::size_t shown = 0, off = 0, off_frame = 0, crossed = 0;
        std::map<std::size_t, std::size_t> crossings;
        for (const auto* g : runs[r])
            for (const auto& p : ink::samples_of(g->outline, 12)) {
                if (!reading.in_clips(g->clips, p)) continue;
                ++shown;
                const bool in_frame = p.x >= 0 && p.y >= 0 && p.x <= width && p.y <= height;
                off_frame += !in_frame;
                off += !(device ? device->alpha_on(p) > 0 : in_frame);
                for (const auto& paint : reading.paint)
                    if (paint.command != command && (!device || paint.command > device->command) &&
                        !on_text(*paint.shape) &&
                        !frame_wide(*paint.shape, width, height) && paint.shape->near(p, num::max(paint.half_stroke, 0.0)) &&
                        paint.alpha_on(p) >= kVisible && reading.in_clips(paint.clips, p)) {
                        ++crossed, ++crossings[paint.command];
                        break;
                    }
            }
        st.shown = shown;
        if (shown) {
            st.off = static_cast<double>(off) / shown, st.off_frame = static_cast<double>(off_frame) / shown;
            st.crossed = static_cast<double>(crossed) / shown;
        }
        for (const auto& [c, n] : crossings)
            if (n > crossings[st.crossing]) st.crossing = c;
        out.push_back(st);
    }
    return out;
}

// The text of `texts` in the font of `text` whose ink lies nearest it; one
// that stands on nothing and crosses nothing when there is none.
Standing nearest(const std::vector<Standing>& texts, const Standing& text) {
    Standing out;
    double best = INFINITY;
    for (const auto& t : texts) {
        const double d = std::hypot(t.middle.x - text.middle.x, t.middle.y - text.middle.y);
        if (t.inked && t.font == text.font && d < best) out = t, best = d;
    }
    return out;
}

// The runs of `longer` that `shorter` does not draw (a multiset difference
// by font, size and glyphs): the texts the song's length changes, its times.
std::vector<bool> changed_runs(const scene::Scene& shorter, const scene::Scene& longer) {
    using Key = std::tuple<std::uint64_t, float, std::vector<std::uint32_t>>;
    std::multiset<Key> before;
    for (const auto& g : glyphs(shorter)) before.insert({g.run.font.id, g.run.font_size, ids(g.run)});
    std::vector<bool> out;
    for (const auto& g : glyphs(longer)) {
        const auto it = before.find({g.run.font.id, g.run.font_size, ids(g.run)});
        out.push_back(it == before.end());
        if (it != before.end()) before.erase(it);
    }
    return out;
}

class LongestSong : public ::testing::TestWithParam<Member> {
protected:
    text::FontCtx fonts;

    std::size_t rows(const scene::Scene& s, const Shape& shape) {
        return shown_rows(fonts, s, [](std::size_t) { return true; }, shape.width, shape.height, 0).size();
    }
};

TEST_P(LongestSong, TextStaysOnOneRowAndOnItsDevice) {
    const auto& id = GetParam().id;
    const auto& c = registered_time_visual(id);
    const auto cfg = c.schema().default_config();
    std::size_t texts = 0;
    for (const auto& shape : kShapes)
        for (const double moment : kMoments) {
            const Frame shorter = frame_of(kShortSeconds, moment, shape), longer = frame_of(kLongSeconds, moment, shape);
            const auto a = draw(c, cfg, fonts, shorter), b = draw(c, cfg, fonts, longer);
            const std::string where = id + " at " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
                                      ", " + std::to_string(longer.frame / kFps) + " s into the longest song";
            const auto short_runs = glyphs(a).size(), long_runs = glyphs(b).size();
            texts += long_runs;
            if (short_runs > 0 && long_runs == 0) {
                ADD_FAILURE() << where << ": its text is gone";
                continue;
            }
            const auto ra = rows(a, shape), rb = rows(b, shape);
            EXPECT_LE(rb, ra) << where << ": its text stands on " << rb << " rows, " << ra << " in a short song";
            const auto sa = standings(a, shape.width, shape.height), sb = standings(b, shape.width, shape.height);
            const auto changed = changed_runs(a, b);
            for (std::size_t r = 0; r < sb.size(); ++r) {
                if (!sb[r].inked) continue;  // blanks
                // The same text of the short song: the nearest in the same font (a clock
                // may draw a digit more); none to excuse it when there is none.
                const Standing before = nearest(sa, sb[r]);
                // A text clipped out of sight, where the short song's shows, cannot be told.
                if (sb[r].shown == 0 && before.shown > 0)
                    ADD_FAILURE() << where << ": text run " << r << " is clipped out of sight";
                // A text mostly off what it stands on in a short song stands on the frame.
                const bool free = before.off > 0.5;
                const double off = free ? sb[r].off_frame : sb[r].off, was = free ? before.off_frame : before.off;
                if (off > was + 0.02)
                    ADD_FAILURE() << where << ": " << int(100 * off) << "% of text run " << r << " lies off "
                                  << (free ? "the frame" : sb[r].on) << " (" << int(100 * was)
                                  << "% in a short song)";
                // Parts that follow the elapsed time (a minute hand) stand elsewhere in
                // the short song: only the times, which are where they are because of
                // the song's length, are held to the shapes they take onto their ink.
                if (changed[r] && sb[r].crossed > before.crossed + kCrossing)
                    ADD_FAILURE() << where << ": " << int(100 * sb[r].crossed) << "% of text run " << r
                                  << " lies on other shapes, the most on command " << sb[r].crossing << " ("
                                  << int(100 * before.crossed) << "% in a short song)";
            }
        }
    if (kNoText.contains(id)) {
        EXPECT_EQ(texts, 0u) << id << " draws text: it is no longer one that " << kNoText.find(id)->second;
    } else {
        EXPECT_GT(texts, 0u) << id << " draws no text on the longest song: nothing to check";
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, LongestSong, ::testing::ValuesIn(registered_members(Family::TimeVisual)),
                         member_test_name);

}  // namespace component::testing::tv::longest_song
