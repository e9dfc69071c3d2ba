/*
 * Fixes the exact text the JSON writer produces. A record is written through begin, key, value and
 * end calls in both layouts, then single numbers and a quoted string, and last a free nlohmann
 * value through dump(). Streamed keys keep their call order, while dump() sorts them.
 */
#include "json/writer.h"

#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

TEST(JsonWriter, RecordInBothLayouts) {
    auto write = [](json::Layout layout) {
        // `b` is written before `a` on purpose, to show that the writer doesn't reorder. The empty
        // containers must stay on one line even when indented.
        json::Writer w(layout);
        w.begin_object();
        w.key("b");
        w.f32(120.0f);
        w.key("a");
        w.begin_array();
        w.string("x\"\n");
        w.null();
        w.end_array();
        w.key("empty");
        w.begin_object();
        w.end_object();
        w.key("none");
        w.begin_array();
        w.end_array();
        w.end_object();
        return w.take();
    };
    EXPECT_EQ(write(json::Layout::Compact), R"({"b":120.0,"a":["x\"\n",null],"empty":{},"none":[]})");
    EXPECT_EQ(write(json::Layout::Indented),
              "{\n  \"b\": 120.0,\n  \"a\": [\n    \"x\\\"\\n\",\n    null\n  ],\n  \"empty\": {},\n  \"none\": []\n}");
}

TEST(JsonWriter, NumberForms) {
    struct Case { double v; bool as_f32; const char* text; };
    const Case cases[] = {
        {0.1, false, "0.1"},   {0.1, true, "0.1"},     {1e39, false, "1e+39"},
        {-0.0, false, "-0.0"}, {2.5, true, "2.5"},     {std::numeric_limits<double>::quiet_NaN(), false, "null"},
        {std::numeric_limits<double>::infinity(), true, "null"},
    };
    for (const auto& c : cases) {
        json::Writer w;
        // A float is written with the digits a float needs: 0.1f gives 0.1, not the
        // 0.10000000149011612 of its double value.
        if (c.as_f32) w.f32(static_cast<float>(c.v)); else w.f64(c.v);
        EXPECT_EQ(w.str(), c.text) << c.v;
    }
    json::Writer w;
    w.integer(-7);
    EXPECT_EQ(w.str(), "-7");
    EXPECT_EQ(json::quote(std::string("\x01", 1)), "\"\\u0001\"");
}

TEST(JsonWriter, FreeValueKeepsSortedKeysAndNumberKinds) {
    // `1` must stay an integer and `1.0` a float, and the keys are sorted in the nested object
    // too.
    const auto v = nlohmann::json::parse(R"({"b":1,"a":{"z":1.0,"y":[true,"s"]},"c":-2})");
    EXPECT_EQ(json::dump(v), R"({"a":{"y":[true,"s"],"z":1.0},"b":1,"c":-2})");
}

}  // namespace
