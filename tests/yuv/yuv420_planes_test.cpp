/*
 * Exercises plane storage without any conversion: one set of planes is filled, copied, moved,
 * grown and shrunk, and the bytes written at the start must survive each step.
 */
#include "yuv/yuv420_planes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

TEST(Yuv420PlanesTest, ALargePlaneStartsOnAHugePageAndKeepsItsBytes) {
    yuv::Yuv420Planes p;
    p.fit(1920, 1080);
    ASSERT_EQ(p.y.size(), 1920u * 1080u);
    ASSERT_EQ(p.u.size(), 960u * 540u);
    // This plane is 2,073,600 bytes, a little under the 2,097,152 of kHugePage, and must be
    // aligned all the same.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p.y.data()) % kHugePage, 0u);
    // The counter wraps at 256, so byte n holds n % 256 and shifted bytes would show.
    std::iota(p.y.begin(), p.y.end(), std::uint8_t{0});
    p.u.assign(p.u.size(), 7);
    // Copies, moves and growth keep every byte, across both kinds of memory.
    const yuv::Yuv420Planes copy = p;
    EXPECT_TRUE(copy.y == p.y && copy.u == p.u && copy.v == p.v);
    yuv::Yuv420Planes moved = std::move(p);
    EXPECT_TRUE(moved.y == copy.y);
    moved.fit(3840, 2160);
    EXPECT_TRUE(std::equal(copy.y.begin(), copy.y.end(), moved.y.begin()));
    EXPECT_TRUE(std::equal(copy.u.begin(), copy.u.end(), moved.u.begin()));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(moved.u.data()) % kHugePage, 0u) << "4K chroma is large too";
    moved.fit(8, 2);
    EXPECT_EQ(moved.y.size(), 16u);
    EXPECT_EQ(moved.y[15], 15);
}

}  // namespace
