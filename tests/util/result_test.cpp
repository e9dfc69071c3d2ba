/*
 * Passes a value or an error up through nested calls, checking that each context added on the way
 * wraps the earlier message and that success is left alone.
 */
#include "util/result.h"

#include <gtest/gtest.h>

namespace {

util::Result<int> parse_positive(int x) {
    if (x <= 0) return util::fail("not positive");
    return x;
}

util::Result<int> doubled(int x) {
    int v = TRY_CTX(parse_positive(x), "reading the count");
    return v * 2;
}

util::Result<int> step(int x) {
    // Plain TRY adds no message, hence three chain entries rather than four.
    int v = TRY(doubled(x));
    return v + 1;
}

TEST(Result, ChainsContextOutermostFirst) {
    auto r = util::context(step(-1), "opening encoder");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message(), "opening encoder");
    EXPECT_EQ(r.error().full(), "opening encoder: reading the count: not positive");
    EXPECT_EQ(r.error().chain().size(), 3u);
}

TEST(Result, SuccessPassesThrough) {
    // 4 is doubled to 8, then step adds 1.
    auto r = util::context(step(4), "unused");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, 9);
}

}  // namespace
