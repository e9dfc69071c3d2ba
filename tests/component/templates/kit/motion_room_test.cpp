// The room found from a member's own poses: how far the poses carry a
// letter's ink past its ink at rest, in ems, counting only where it shows;
// the frames read; one evaluation per line, shared by later frames and by
// other threads; and a line laid out keeping that room.
#include "component/templates/kit/motion_room.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <latch>
#include <memory>
#include <numbers>
#include <thread>
#include <vector>

#include "component/templates/kit/device_motion.h"
#include "component/templates/kit/motion_reach.h"
#include "../line_fixture.h"
#include "text/font_ctx.h"

namespace {

namespace kit = component::templates::kit;
using template_test::Line;

// One glyph "H" set at 100 px at the frame's origin.
struct OneLetter {
    text::FontCtx fonts;
    kit::LineBlock block;
    text::SharedGlyphs glyphs;
    OneLetter() {
        block.layout = fonts.shared_layout("H", "anton", false, text::Align::Start, 100, 1.05f, 0, 1000);
        block.size = 100;
        glyphs = block.layout.glyphs();
    }
};

TEST(ReachOfPoses, TheFurthestAShownLetterIsCarriedInEmsOfTheSetSize) {
    OneLetter h;
    ASSERT_EQ(h.glyphs.size(), 1u);
    const auto ink = kit::glyph_ink(h.block, h.glyphs[0]);
    ASSERT_TRUE(ink);
    const double width = ink->x1 - ink->x0, height = ink->y1 - ink->y0;
    struct Case {
        const char* what;
        std::vector<kit::GlyphPose> frames;  // one pose of the letter a frame
        double across, down, between;
    };
    const Case cases[] = {
        {"at rest", {{.opacity = 1}}, 0, 0, 0},
        {"moved right, then left further", {{.dx = 20, .opacity = 1}, {.dx = -30, .opacity = 1}}, 0.3, 0, 0},
        // Rows are set apart by what one swings down and the next swings up.
        {"down 40, up 10", {{.dy = 40, .opacity = 1}, {.dy = -10, .opacity = 1}}, 0, 0.4, 0.25},
        // A letter shown fainter than it is read is on its way in or out.
        {"far off while faint", {{.dy = 300, .opacity = 0.49}, {.dy = 10, .opacity = 0.5}}, 0, 0.1, 0.05},
        {"hidden", {{.dx = 500, .opacity = 0}}, 0, 0, 0},
        // Doubled about its pivot (the middle of its advance on the
        // baseline): its ink grows by its own size, upwards from the baseline.
        {"doubled", {{.sx = 2, .sy = 2, .opacity = 1}}, width / 2 / 100, height / 100, height / 2 / 100},
        {"halved", {{.sx = 0.5, .sy = 0.5, .opacity = 1}}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::vector<kit::GlyphPose>> frames;
        for (const auto& p : c.frames) frames.push_back({p});
        const kit::Reach r = kit::reach_of_poses(h.block, h.glyphs, frames);
        EXPECT_NEAR(r.across, c.across, 0.02);
        EXPECT_NEAR(r.down, c.down, 0.005);
        EXPECT_NEAR(r.between, c.between, 0.005);
    }
}

// A turn carries the letter's ink about its pivot: hung from a point above
// it, the letter swings further sideways than turned about its baseline.
TEST(ReachOfPoses, ATurnCarriesTheInkAboutItsPivot) {
    OneLetter h;
    const double turn = 20 * std::numbers::pi / 180, above = -1.2 * h.block.size;
    const auto reach = [&](const kit::GlyphPose& p) {
        const std::vector<std::vector<kit::GlyphPose>> frames{{p}};
        return kit::reach_of_poses(h.block, h.glyphs, frames);
    };
    const kit::Reach hung = reach({.angle = turn, .pivot_dy = above, .opacity = 1});
    const kit::Reach pivoted = reach({.angle = turn, .opacity = 1});
    EXPECT_GT(pivoted.across, 0);
    EXPECT_GT(pivoted.down, 0);
    EXPECT_GT(hung.across, pivoted.across);
    // The letter's foot swings 1.2 sin(turn) ems sideways, its leading edge
    // drawn in by the turn: half its ink's width times 1 - cos(turn).
    const auto ink = kit::glyph_ink(h.block, h.glyphs[0]);
    ASSERT_TRUE(ink);
    const double half = (ink->x1 - ink->x0) / 2;
    EXPECT_NEAR(hung.across, (1.2 * h.block.size * std::sin(turn) - half * (1 - std::cos(turn))) / h.block.size,
                0.005);
    // A block whose size is not known reads in pixels rather than dividing by 0.
    h.block.size = 0;
    EXPECT_TRUE(std::isfinite(reach({.dy = 40, .opacity = 1}).down));
}

// A member's own room (its devices') and its motion's together: lengths add
// on each side, a growth is the larger of the two.
TEST(Plus, AddsLengthsAndKeepsTheLargerGrowth) {
    const kit::Reach devices{.across = 0.2f, .down = 0.5f, .between = 0.2f, .grow_down = 1.1f};
    const kit::Reach motion{.across = 0.1f, .down = 0.25f, .grow_across = 1.05f, .grow_down = 1.02f};
    const kit::Reach r = kit::plus(devices, motion);
    EXPECT_FLOAT_EQ(r.across, 0.3f);
    EXPECT_FLOAT_EQ(r.down, 0.75f);
    EXPECT_FLOAT_EQ(r.between, 0.2f);
    EXPECT_FLOAT_EQ(r.grow_across, 1.05f);
    EXPECT_FLOAT_EQ(r.grow_down, 1.1f);
}

TEST(SampledFrames, EveryFrameOfALineOrTheEndsOfALongOne) {
    const auto all = kit::sampled_frames(90);
    ASSERT_EQ(all.size(), 90u);
    EXPECT_EQ(all.front(), 0u);
    EXPECT_EQ(all.back(), 89u);
    EXPECT_EQ(kit::sampled_frames(0), std::vector<std::uint32_t>{0});
    // A 5-minute line: its entrance and many beats, and its exit.
    const auto long_line = kit::sampled_frames(9000);
    ASSERT_EQ(long_line.size(), 900u);
    EXPECT_EQ(long_line[449], 449u);
    EXPECT_EQ(long_line[450], 8550u);
    EXPECT_EQ(long_line.back(), 8999u);
}

// A motion that drops every letter by a quarter of the set size on the
// line's last frame, and counts how often it is evaluated.
std::atomic<int> evaluated{0};
void drop_last(const component::LineCtx& at, const kit::LineBlock& block, std::span<const text::PlacedGlyph> glyphs,
               std::vector<kit::GlyphPose>& out) {
    ++evaluated;
    out.assign(glyphs.size(), {.opacity = 1});
    if (at.frame_in_line + 1 == at.line_frames)
        for (auto& p : out) p.dy = 0.25 * block.size;
}

TEST(MotionReach, FoundOncePerLineAndSharedByFramesAndThreads) {
    text::FontCtx fonts;
    Line l{fonts, template_test::timed("Found once per line", model::LineKind::Verse, 48)};
    l.config = {{"font", "anton"}, {"uppercase", false}, {"fontScale", 1}};
    l.line_frames = 48;
    evaluated = 0;
    const kit::Reach first = kit::motion_reach(l.ctx(), drop_last, kit::line_block, {});
    EXPECT_EQ(evaluated, 48);  // every frame of the line once
    EXPECT_NEAR(first.down, 0.25, 0.01);
    EXPECT_NEAR(first.between, 0.125, 0.01);
    // Later frames of the line, on any thread, reuse it.
    l.frame_in_line = 30;
    std::vector<std::thread> workers;
    std::vector<kit::Reach> seen(4);
    for (std::size_t k = 0; k < seen.size(); ++k)
        workers.emplace_back([&, k] { seen[k] = kit::motion_reach(l.ctx(), drop_last, kit::line_block, {}); });
    for (auto& w : workers) w.join();
    EXPECT_EQ(evaluated, 48);
    for (const auto& r : seen) EXPECT_EQ(r.down, first.down);
    // Another timing, text or setting is another line.
    l.line_frames = 60;
    kit::motion_reach(l.ctx(), drop_last, kit::line_block, {});
    EXPECT_EQ(evaluated, 108);
    l.config["fontScale"] = 1.2;
    kit::motion_reach(l.ctx(), drop_last, kit::line_block, {});
    EXPECT_EQ(evaluated, 168);
}

// Slow to evaluate, as a member's motion is beside a frame's draw: render
// workers starting a new line together all ask before the first has found it.
void drop_last_slowly(const component::LineCtx& at, const kit::LineBlock& block,
                      std::span<const text::PlacedGlyph> glyphs, std::vector<kit::GlyphPose>& out) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    drop_last(at, block, glyphs, out);
}

std::atomic<int> devices_evaluated{0};
void slow_box_below(const component::LineCtx&, const kit::LineBlock& block, std::span<const text::PlacedGlyph>,
                    std::vector<scene::Rect>& out) {
    ++devices_evaluated;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    out = {{block.x, block.y, block.x + 10, block.y + 4 * block.size}};
}

// Runs `ask(worker)` for four render workers, each with its own fonts (as
// each export worker has), let go at once on the same line.
template <class Ask>
void ask_at_once(Ask ask) {
    constexpr std::size_t kWorkers = 4;
    std::vector<std::unique_ptr<text::FontCtx>> fonts;
    std::vector<Line> lines;
    for (std::size_t k = 0; k < kWorkers; ++k) {
        fonts.push_back(std::make_unique<text::FontCtx>());
        lines.push_back({*fonts.back(), template_test::timed("Found by one worker", model::LineKind::Verse, 24)});
        // Spelled out: clang 14 never destroys the old value when a braced list is assigned in a template.
        lines.back().config = nlohmann::json{{"font", "anton"}, {"uppercase", false}, {"fontScale", 1}};
        lines.back().line_frames = 24;
    }
    std::latch go(kWorkers);
    std::vector<std::thread> workers;
    for (const Line& l : lines)
        workers.emplace_back([&] {
            go.arrive_and_wait();
            ask(l);
        });
    for (auto& w : workers) w.join();
}

TEST(MotionReach, WorkersAskingForANewLineAtOnceFindItOnce) {
    evaluated = 0, devices_evaluated = 0;
    ask_at_once([](const Line& l) {
        EXPECT_NEAR(kit::motion_reach(l.ctx(), drop_last_slowly, kit::line_block, {}).down, 0.25, 0.01);
    });
    EXPECT_EQ(evaluated, 24);  // every frame of the line once
    ask_at_once([](const Line& l) {
        EXPECT_GT(kit::device_motion_reach(l.ctx(), slow_box_below, kit::line_block, {}).down, 2);
    });
    EXPECT_EQ(devices_evaluated, 24);
}

TEST(OpenMovingLine, TheRowsKeepTheRoomTheMotionTakes) {
    text::FontCtx fonts;
    Line l{fonts, template_test::timed("Every row of this line keeps the room its letters fall into before the "
                                       "next row and the bottom of the frame", model::LineKind::Verse, 40)};
    l.config = {{"font", "anton"}, {"uppercase", false}, {"fontScale", 1}};
    l.width = 1080, l.height = 1920;
    l.line_frames = 40;
    scene::Scene scene;
    const auto still = kit::open_line(scene, l.ctx(), {});
    const auto moving = kit::open_moving_line(scene, l.ctx(), {}, drop_last);
    ASSERT_TRUE(still && moving);
    ASSERT_GE(still->block.layout->lines.size(), 2u);
    ASSERT_EQ(moving->block.layout->lines.size(), still->block.layout->lines.size());
    // Each gap between rows is a quarter em (twice `between`) wider.
    const auto& a = still->block.layout->lines, &b = moving->block.layout->lines;
    EXPECT_NEAR((b[1].top - b[0].top) - (a[1].top - a[0].top), 0.25 * moving->block.size, 1.5);
    // A section line draws its label alone.
    l.line.kind = model::LineKind::Section;
    l.frame_in_line = 20;
    EXPECT_FALSE(kit::open_moving_line(scene, l.ctx(), {}, drop_last));
    EXPECT_FALSE(scene.empty());
}

}  // namespace
