// Every registered time visual, at its defaults, over songs up to the longest
// a project accepts, in landscape, portrait and square frames, from the start
// to the end and on and off the beat: each text stays on what it stands on,
// and no moving part lies on its digits. Both are read from what is drawn:
//   - what a text stands on is the opaque fill drawn last beneath the middle
//     of its ink (ink::stands_on), or the frame where nothing is drawn there;
//     where only faint paint lies there (a veil, a ring's line) it cannot be
//     told, and the text fails unless its member is named with the reason
//     (named_members.h);
//   - the moving parts are the shapes of a frame that the same song draws
//     differently a few frames earlier (the same shape at the same place in
//     both is still; a colour that pulses is not a move).
// A member that draws no text at all fails unless named as one; a moving
// part may lie on the text only of a member named for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "model/limits.h"
#include "util/numeric.h"
#include "../members.h"
#include "../registered.h"
#include "ink_check.h"
#include "named_members.h"
#include "tv_scene.h"

namespace component::testing::tv::time_on_its_device {

constexpr std::uint32_t kFps = 30;
// Three minutes, past the hour, and the longest song.
constexpr double kSongs[] = {180, 65 * 60, model::kMaxSongSeconds};
struct Shape {
    std::uint32_t width, height;
};
constexpr Shape kShapes[] = {{1920, 1080}, {1080, 1920}, {1080, 1080}};
constexpr double kMoments[] = {0, 0.05, 0.5, 0.95, 1};
// On a beat's first frame (a ducking part at rest) and a third of a beat on.
constexpr std::uint32_t kIntoBeat[] = {0, 5};
// The frame a moving part is told by: this many frames before (after, at the start).
constexpr std::uint32_t kMoveFrames = 7;

// A text may leave this share of its ink off what it stands on (edges).
constexpr double kOffShare = 0.02;
// Paint this opaque beneath a text's middle, and not an opaque fill, leaves
// in doubt what it stands on.
constexpr double kFaint = 0.1;
// Paint at least this opaque on a digit hides part of it.
constexpr double kOnDigit = 0.2;

Frame frame_at(double song, double moment, const Shape& shape, std::uint32_t into_beat) {
    const auto last = num::round_to<std::uint32_t>(song * kFps);
    const std::uint32_t frame = num::min(num::round_to<std::uint32_t>(moment * last) / 15 * 15 + into_beat, last);
    return {.t = frame / double(kFps), .duration = song, .progress = double(frame) / last, .width = shape.width,
            .height = shape.height, .frame = frame, .fps = kFps, .fpb = 15};
}

Frame moved(const Frame& f) {
    Frame out = f;
    out.frame = f.frame >= kMoveFrames ? f.frame - kMoveFrames : f.frame + kMoveFrames;
    out.t = out.frame / double(kFps);
    out.progress = out.t / f.duration;
    return out;
}

// Where a paint command lies and how it is shaped; colour and opacity aside.
bool same_place(const scene::Command& a, const scene::Command& b) {
    if (a.index() != b.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using C = std::decay_t<decltype(x)>;
            const auto& y = std::get<C>(b);
            if constexpr (std::is_same_v<C, scene::Fill>) return x.shape == y.shape && x.transform == y.transform;
            else if constexpr (std::is_same_v<C, scene::StrokeCmd>)
                return x.shape == y.shape && x.transform == y.transform && x.style.width == y.style.width;
            else if constexpr (std::is_same_v<C, scene::BlurredRoundedRect>)
                return x.rect == y.rect && x.transform == y.transform && x.std_dev == y.std_dev;
            else if constexpr (std::is_same_v<C, scene::DrawImage>) return x.transform == y.transform;
            else return true;
        },
        a);
}

// What a command is, for a message: its kind and, painted flat, its colour.
std::string described(const scene::Command& c) {
    return std::visit(
        [](const auto& x) -> std::string {
            using C = std::decay_t<decltype(x)>;
            const auto colour = [](const scene::Brush& b) {
                const auto* k = std::get_if<scene::Color>(&b);
                if (!k) return std::string(" (a gradient)");
                char hex[16];
                std::snprintf(hex, sizeof hex, " #%02x%02x%02x", int(k->r * 255 + 0.5), int(k->g * 255 + 0.5),
                              int(k->b * 255 + 0.5));
                return std::string(hex);
            };
            if constexpr (std::is_same_v<C, scene::Fill>) return "a fill" + colour(x.brush);
            else if constexpr (std::is_same_v<C, scene::StrokeCmd>) return "a stroke" + colour(x.brush);
            else return "a blurred box or an image";
        },
        c);
}

// The commands of `now` that `before` draws nowhere in the same place.
std::vector<bool> moving_commands(const scene::Scene& now, const scene::Scene& before) {
    std::vector<bool> out;
    for (const auto& c : now.commands())
        out.push_back(std::none_of(before.commands().begin(), before.commands().end(),
                                   [&](const scene::Command& b) { return same_place(c, b); }));
    return out;
}

class TimeOnItsDevice : public ::testing::TestWithParam<Member> {
protected:
    text::FontCtx fonts;

    // Runs `check` on every frame swept, with the frame's name.
    template <class Check>
    void each_frame(Check&& check) {
        for (const double song : kSongs)
            for (const auto& shape : kShapes)
                for (const double moment : kMoments)
                    for (const std::uint32_t into : kIntoBeat) {
                        const Frame f = frame_at(song, moment, shape, into);
                        check(f, std::to_string(shape.width) + "x" + std::to_string(shape.height) + ", frame " +
                                     std::to_string(f.frame) + " of a " + std::to_string(int(song)) + " s song");
                    }
    }
};

TEST_P(TimeOnItsDevice, EachTextStaysOnWhatItStandsOn) {
    const auto& id = GetParam().id;
    const auto& c = registered_time_visual(id);
    const auto cfg = c.schema().default_config();
    const bool on_the_frame = kOnTheFrame.contains(id), across = kAcrossFills.contains(id);
    std::size_t texts = 0, faults = 0, held_to_the_frame = 0;
    each_frame([&](const Frame& f, const std::string& where) {
        if (faults > 3) return;
        const auto s = draw(c, cfg, fonts, f);
        const auto reading = ink::read(s);
        const auto inks = ink::run_inks(reading);
        const auto in_frame = [&](const ink::Point& p) {
            return p.x >= 0 && p.y >= 0 && p.x <= f.width && p.y <= f.height;
        };
        for (std::size_t r = 0; r < inks.size(); ++r) {
            // The shown samples of its ink; a text wholly outside the frame (a
            // strip carrying it past) is not one of this frame.
            std::vector<ink::Point> shown;
            for (const auto& g : reading.glyphs)
                if (g.run == r)
                    for (const auto& p : ink::samples_of(g.outline, 12))
                        if (reading.in_clips(g.clips, p)) shown.push_back(p);
            if (std::none_of(shown.begin(), shown.end(), in_frame)) continue;
            ++texts;
            const std::size_t text = reading.run_commands[r];
            const ink::Point middle = inks[r].box.middle();
            const ink::Paint* device = ink::stands_on(reading, text, inks[r].box, f.width, f.height);
            // With no opaque fill beneath it, a text stands on the frame, unless
            // fainter paint there (a veil, a ring's line) leaves that in doubt.
            const ink::Paint* doubt = nullptr;
            for (const auto& p : reading.paint)
                if (!device && p.command < text && !ink::frame_wide(*p.shape, f.width, f.height) &&
                    p.alpha_on(middle) >= kFaint && reading.in_clips(p.clips, middle) && !ink::on_text(inks, *p.shape))
                    doubt = &p;
            if (on_the_frame) {
                held_to_the_frame += device || doubt;
                device = doubt = nullptr;
            }
            if (doubt) {
                if (++faults <= 3)
                    ADD_FAILURE() << id << " at " << where << ": cannot tell what text run " << r
                                  << " stands on: no opaque fill beneath the middle of its ink, command "
                                  << doubt->command << " paints it faintly";
                continue;
            }
            // A device of many fills (cells and the gaps between them) is the
            // box they make together: each fill drawn before the text that
            // reaches into the box of its ink.
            ink::Outline cells;
            const auto& b = inks[r].box;
            if (across && device)
                for (const auto& fill : reading.paint) {
                    const auto& o = *fill.shape;
                    if (fill.command < text && fill.half_stroke < 0 && !ink::frame_wide(o, f.width, f.height) &&
                        o.x0 <= b.x1 && b.x0 <= o.x1 && o.y0 <= b.y1 && b.y0 <= o.y1)
                        cells.add({{o.x0, o.y0}, {o.x1, o.y1}});
                }
            const auto on = [&](const ink::Point& p) {
                if (!device) return in_frame(p);
                if (across) return p.x >= cells.x0 && p.x <= cells.x1 && p.y >= cells.y0 && p.y <= cells.y1;
                return device->alpha_on(p) > 0;
            };
            const auto off = static_cast<std::size_t>(std::count_if(shown.begin(), shown.end(), [&](const auto& p) { return !on(p); }));
            if (off > kOffShare * shown.size() && ++faults <= 3)
                ADD_FAILURE() << id << " at " << where << ": " << int(100.0 * off / shown.size()) << "% of text run "
                              << r << " lies off "
                              << (device ? "command " + std::to_string(device->command) : std::string("the frame"))
                              << ", what it stands on";
        }
    });
    if (kNoText.contains(id)) {
        EXPECT_EQ(texts, 0u) << id << " draws text: it is no longer one that " << kNoText.find(id)->second;
    } else {
        EXPECT_GT(texts, 0u) << id << " draws no text: nothing to check";
    }
    if (on_the_frame)
        EXPECT_GT(held_to_the_frame, 0u) << id << ": its text stands on the frame, as the common rule finds, though "
                                         << "named as one whose " << kOnTheFrame.find(id)->second;
}

TEST_P(TimeOnItsDevice, MovingPartsNeverLieOnTheDigits) {
    const auto& id = GetParam().id;
    const auto& c = registered_time_visual(id);
    const auto cfg = c.schema().default_config();
    const auto named = kMovingOverText.find(id);
    std::size_t faults = 0;
    each_frame([&](const Frame& f, const std::string& where) {
        if (faults > 3) return;
        const auto s = draw(c, cfg, fonts, f);
        const auto moving = moving_commands(s, draw(c, cfg, fonts, moved(f)));
        const auto reading = ink::read(s);
        const auto inks = ink::run_inks(reading);
        for (const auto& g : reading.glyphs) {
            const std::size_t text = g.command;
            const ink::Paint* device = ink::stands_on(reading, text, inks[g.run].box, f.width, f.height);
            for (const auto& p : ink::samples_of(g.outline, 12)) {
                if (!reading.in_clips(g.clips, p)) continue;
                for (const auto& paint : reading.paint) {
                    if (!moving[paint.command] || &paint == device ||
                        !paint.shape->near(p, num::max(paint.half_stroke, 0.0)) || paint.alpha_on(p) < kOnDigit ||
                        !reading.in_clips(paint.clips, p) || ink::on_text(inks, *paint.shape))
                        continue;
                    // Beneath the digits, it may pass under opaque paint that carries them.
                    if (paint.command < text && reading.covering(p, paint.command, text, 0.5)) continue;
                    if (++faults <= 3 && named == kMovingOverText.end())
                        ADD_FAILURE() << id << " at " << where << ": moving command " << paint.command << ", "
                                      << described(s.commands()[paint.command]) << ", lies on a digit of text run "
                                      << g.run << " at (" << p.x << ", " << p.y << ")";
                    return;
                }
            }
        }
    });
    if (named != kMovingOverText.end())
        EXPECT_GT(faults, 0u) << id << ": no moving part lies on its text any longer, though named as one where "
                              << named->second;
}

INSTANTIATE_TEST_SUITE_P(Registered, TimeOnItsDevice, ::testing::ValuesIn(registered_members(Family::TimeVisual)),
                         member_test_name);

}  // namespace component::testing::tv::time_on_its_device
