// Every device a template draws (a rule, ring, card, bar, tag or mark shown at
// a quarter opacity or more) lies inside the frame's safe area, on lines as
// users write them, in every frame shape and at every tempo of the line
// space, and so do the glyphs however a kick, shake or slide moves them.
// Read through the shared ink reader at a quarter, half and three quarters
// into a four-second slot, and on the first beat at or after each, where the
// kicks are strongest. Glyphs under a device are the readability check's
// (readable_lines_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "../contexts.h"
#include "../ink_reader.h"
#include "../members.h"
#include "../registered.h"
#include "component/templates/kit/safe_area.h"
#include "line_space.h"
#include "readable_listed.h"
#include "text/font_ctx.h"

namespace devices_in_frame_test {
namespace {

using namespace template_test;
namespace ink = component::testing::ink;
using component::testing::Member;

constexpr std::uint32_t kFps = 30;
constexpr std::uint32_t kSlotFrames = 4 * kFps;
constexpr std::uint32_t kFrames[] = {30, 60, 89};

// The frames read at `bpm`: kFrames, and the first beat at or after each.
std::vector<std::uint32_t> frames_at(float bpm) {
    const double per_beat = 60.0 * kFps / bpm;
    std::vector<std::uint32_t> out;
    for (const auto f : kFrames) {
        out.push_back(f);
        const auto beat = static_cast<std::uint32_t>(std::ceil(std::ceil(f / per_beat) * per_beat - 1e-9));
        if (beat != f && beat < kSlotFrames) out.push_back(beat);
    }
    return out;
}
// A device shown at this opacity counts as drawn.
constexpr double kVisible = 0.25;
// Ink may reach this far past the safe area (antialiasing, outline control points).
constexpr double kTolerance = 2;

// One word, wrapped rows, a word wider than a portrait frame, scripts
// without spaces or written right to left, stacked marks, emoji, a paragraph,
// and long lines whose rows fill the frame's height or width.
constexpr std::string_view kUserLines[] = {
    "Oh",
    "Stay with me tonight",
    "I've got a hundred reasons to leave and only one to stay, and that one's you, always you",
    "THIS IS THE LOUDEST LINE IN THE WHOLE WIDE WORLD",
    "Streichholzschachtelsammlung unter meinem Bett",
    "夜空に浮かぶ月を見上げて、君の名前をそっと呼んだ",
    "أحبك أكثر من أي شيء في هذا العالم",
    "Dancing 💃 under the disco ball ✨",
    "Tonight I keep running back to you, running back to you",
    "يَا حَبِيبِي تَعَالَ إِلَى جَانِبِي اللَّيْلَة",
    "मेरे सपनों की रानी कब आएगी तू, आई रुत मस्तानी",
    "Người ơi, người ở đừng về, đừng về người ơi",
    "I walked along the empty boulevard of broken dreams where the shadows are my only friends and the street "
    "lights are the only thing that keeps me going until the morning comes again and I can finally sleep",
    "Αγαπώ τη θάλασσα, τον ήλιο και το φεγγάρι που λάμπει πάνω από το νησί μας κάθε καλοκαίρι",
};

// Members still open on this check, with what it sees; each must go on
// failing it, so that one mended is taken off the list.
struct OpenDevice {
    std::string_view id;
    std::string_view seen;
};
// A vector, so that the list may be empty. Found once the kicks were read
// at every tempo.
const std::vector<OpenDevice> kOpenDevices = {
};

bool open_device(std::string_view id) {
    return std::any_of(std::begin(kOpenDevices), std::end(kOpenDevices),
                       [id](const OpenDevice& o) { return o.id == id; });
}

struct Box {
    double x0, y0, x1, y1;
};

// An outline's box, widened by half a stroke and cut to the clips it is drawn in.
Box ink_box(const ink::Reading& r, const ink::Outline& o, double pad, const std::vector<std::size_t>& clips) {
    Box b{o.x0 - pad, o.y0 - pad, o.x1 + pad, o.y1 + pad};
    for (const auto l : clips) {
        const auto& c = r.layers[l].clip;
        b = {std::max(b.x0, c.x0), std::max(b.y0, c.y0), std::min(b.x1, c.x1), std::min(b.y1, c.y1)};
    }
    return b;
}

bool empty(const Box& b) { return !(b.x0 < b.x1) || !(b.y0 < b.y1); }

bool inside(const Box& b, const scene::Rect& area) {
    return b.x0 >= area.x0 - kTolerance && b.y0 >= area.y0 - kTolerance && b.x1 <= area.x1 + kTolerance &&
           b.y1 <= area.y1 + kTolerance;
}

// A fill or stroke from edge to edge is a wash or a band across the frame,
// not a device placed by the line.
bool spans_the_frame(const Box& b, FrameShape shape) {
    return (b.x0 <= 0 && b.x1 >= shape.width) || (b.y0 <= 0 && b.y1 >= shape.height);
}

std::string box_text(const Box& b) {
    return "[" + std::to_string(std::lround(b.x0)) + ", " + std::to_string(std::lround(b.y0)) + " – " +
           std::to_string(std::lround(b.x1)) + ", " + std::to_string(std::lround(b.y1)) + "]";
}

class ReadableLinesDevices : public ::testing::TestWithParam<Member> {
protected:
    text::FontCtx fonts;
};

TEST_P(ReadableLinesDevices, KeepDevicesInsideTheSafeArea) {
    const auto& id = GetParam().id;
    const auto& t = component::testing::registered_template(id);
    const auto schema = t.schema();
    const auto config = schema.resolve(schema.default_config());
    const bool glyphs_leave = listed_rules(kByDesign, id) & SafeArea;
    std::vector<std::string> faults;
    for (std::size_t n = 0; n < std::size(kUserLines); ++n) {
        const std::string text(kUserLines[n]);
        const model::TimedLine line{"line", text, 0, kSlotFrames, kKinds[n % 2]};
        for (const auto shape : kShapes) {
            const scene::Rect safe = component::templates::kit::safe_area(shape.width, shape.height);
            for (const float bpm : kTempos)
            for (const std::uint32_t frame : frames_at(bpm)) {
                const std::string at = "'" + text + "' " + std::to_string(shape.width) + "x" +
                                       std::to_string(shape.height) + " at " + std::to_string(std::lround(bpm)) +
                                       " bpm, frame " + std::to_string(frame) + ": ";
                scene::Scene s;
                t.draw_line(s, component::testing::line_ctx(line, config, fonts, frame, shape.width, shape.height,
                                                            {kFps, bpm, 100000}));
                const ink::Reading r = ink::read(s);
                for (const auto& p : r.paint) {
                    if (p.alpha * ink::alpha_at(p.brush, p.to_device, p.shape->middle()) < kVisible) continue;
                    const Box b = ink_box(r, *p.shape, std::max(p.half_stroke, 0.0), p.clips);
                    if (!empty(b) && !spans_the_frame(b, shape) && !inside(b, safe))
                        faults.push_back(at + "device " + box_text(b) + " outside the safe area");
                }
                if (glyphs_leave) continue;
                for (const auto& g : r.glyphs) {
                    if (g.alpha < 0.5) continue;
                    const Box b = ink_box(r, g.outline, 0, g.clips);
                    if (!empty(b) && !inside(b, safe))
                        faults.push_back(at + "glyph " + box_text(b) + " outside the safe area");
                }
            }
        }
    }
    if (open_device(id)) {
        EXPECT_FALSE(faults.empty()) << "passes now: take it off kOpenDevices";
        return;
    }
    for (std::size_t i = 0; i < std::min<std::size_t>(faults.size(), 5); ++i) ADD_FAILURE() << faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults";
}

INSTANTIATE_TEST_SUITE_P(Registered, ReadableLinesDevices,
                         ::testing::ValuesIn(component::testing::registered_members(
                             component::testing::Family::Template)),
                         component::testing::member_test_name);

}  // namespace
}  // namespace devices_in_frame_test
