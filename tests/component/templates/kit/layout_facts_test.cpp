// A fact of a laid-out line is found once and handed back for the same line,
// and found anew for any line that differs from it in the least.
#include "component/templates/kit/layout_facts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "text/placed_glyphs.h"

namespace layout_facts_test {
namespace {

namespace kit = component::templates::kit;

std::vector<text::PlacedGlyph> line_of(std::size_t n) {
    std::vector<text::PlacedGlyph> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        out[i].x = 30.0 * static_cast<double>(i);
        out[i].y = 80;
        out[i].advance = 30;
        out[i].glyph_id = static_cast<std::uint32_t>(40 + i);
        out[i].font_size = 48;
        out[i].cluster = static_cast<std::int32_t>(i);
    }
    return out;
}

// Asks a question of its own (never asked before in this process, so that
// what other tests found is not read), counting the finds; the value found
// is the find's number.
struct Asker {
    const void* what = reinterpret_cast<const void*>(next()++);
    int finds = 0;
    int ask(std::string_view text, std::span<const text::PlacedGlyph> glyphs) {
        return *kit::layout_fact<int>(what, text, glyphs, [&] { return ++finds; });
    }
    static std::atomic<std::uintptr_t>& next() {
        static std::atomic<std::uintptr_t> n{1};
        return n;
    }
};

TEST(LayoutFacts, FoundOnceForTheSameLineWhereverItsGlyphsAreHeld) {
    Asker a;
    const auto glyphs = line_of(5);
    EXPECT_EQ(a.ask("Hello", glyphs), 1);
    EXPECT_EQ(a.ask("Hello", glyphs), 1);
    const auto copy = glyphs;  // the same line held elsewhere
    EXPECT_EQ(a.ask("Hello", copy), 1);
    EXPECT_EQ(a.finds, 1);
}

TEST(LayoutFacts, FoundAnewForALineThatDiffersInTheLeast) {
    const std::vector<std::pair<const char*, std::function<void(std::vector<text::PlacedGlyph>&)>>> changes = {
        {"a glyph moved a hair", [](auto& g) { g[3].x += 1e-9; }},
        {"a glyph lowered", [](auto& g) { g[1].y += 0.5; }},
        {"another glyph", [](auto& g) { g[2].glyph_id += 1; }},
        {"another size", [](auto& g) { g[4].font_size = 47.5f; }},
        {"another row", [](auto& g) { g[4].row = 1; }},
        {"white space", [](auto& g) { g[0].space = true; }},
        {"another cluster", [](auto& g) { g[2].cluster = 1; }},
        {"another advance", [](auto& g) { g[2].advance = 31; }},
        {"a variable font's axes", [](auto& g) { g[0].variation_coords = {100}; }},
        {"a glyph fewer", [](auto& g) { g.pop_back(); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Asker a;
        auto glyphs = line_of(5);
        EXPECT_EQ(a.ask("Hello", glyphs), 1);
        // Changed where it is held: a layout dropped and another made in its place.
        change(glyphs);
        EXPECT_EQ(a.ask("Hello", glyphs), 2);
    }
}

TEST(LayoutFacts, TheTextAndTheQuestionAreAskedApart) {
    Asker a, other;
    const auto glyphs = line_of(4);
    EXPECT_EQ(a.ask("Hold", glyphs), 1);
    EXPECT_EQ(a.ask("HOLD", glyphs), 2);
    EXPECT_EQ(a.ask("", glyphs), 3);
    EXPECT_EQ(other.ask("Hold", glyphs), 1);
    EXPECT_EQ(a.ask("Hold", glyphs), 1);
    EXPECT_EQ(a.ask("HOLD", glyphs), 2);
}

// Each thread finds its own: nothing found on one is read on another, so
// nothing is locked on the way.
TEST(LayoutFacts, EachThreadFindsItsOwn) {
    const auto glyphs = line_of(3);
    Asker a;
    EXPECT_EQ(a.ask("Oh", glyphs), 1);
    std::thread([&] {
        EXPECT_EQ(a.ask("Oh", glyphs), 2);
        EXPECT_EQ(a.ask("Oh", glyphs), 2);
    }).join();
    EXPECT_EQ(a.ask("Oh", glyphs), 1);
}

// Past the layouts a thread keeps, the one asked about longest ago is
// found again; one asked about since is kept.
TEST(LayoutFacts, TheLayoutAskedAboutLongestAgoMakesWay) {
    Asker a;
    std::vector<std::vector<text::PlacedGlyph>> lines;
    for (int k = 0; k < 40; ++k) {
        lines.push_back(line_of(2));
        lines.back()[1].cluster = 1000 + k;
    }
    EXPECT_EQ(a.ask("x", lines[0]), 1);
    for (int k = 1; k < 40; ++k) {
        a.ask("x", lines[static_cast<std::size_t>(k)]);
        EXPECT_EQ(a.ask("x", lines[0]), 1);  // asked about again on every frame: kept
    }
    EXPECT_EQ(a.finds, 40);
    EXPECT_EQ(a.ask("x", lines[1]), 41);
}

}  // namespace
}  // namespace layout_facts_test
