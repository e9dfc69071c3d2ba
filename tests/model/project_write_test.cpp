#include <regex>
#include <set>

#include <gtest/gtest.h>

#include "model/project.h"

namespace {

TEST(ModelProject, EmptyWritesEveryKeyInOrder) {
    const auto p = model::Project::empty("abc");
    EXPECT_EQ(p.serialize(),
              R"({"version":2,"id":"abc","title":"Untitled","audio":null,"fps":30,"bpm":120.0,"width":1920,)"
              R"("height":1080,"templateId":"letter-dance","templateConfig":{},"backgroundId":"ember-glow",)"
              R"("backgroundConfig":{},"timeVisualId":"none","timeVisualConfig":{},"backgroundVideo":null,)"
              R"("backgroundVideoConfig":{},"backgroundSound":null,"backgroundSoundVolume":0.5,)"
              R"("backgroundSoundLoop":true,"lines":[],"maxSecondsByKind":{"section":6.0,"verse":5.0,)"
              R"("chorus":4.0,"adlib":5.0},"createdAt":0,"updatedAt":0})");
}

TEST(ModelUid, HexTimeThenCounter) {
    const auto a = model::uid();
    const auto b = model::uid();
    EXPECT_NE(a, b);
    const std::regex hex("[0-9a-f]{17,}");
    EXPECT_TRUE(std::regex_match(a, hex)) << a;
    EXPECT_TRUE(std::regex_match(b, hex)) << b;
}

}  // namespace
