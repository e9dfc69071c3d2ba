/*
 * Holds the component registry against the slot tables, which give the ids of each family and
 * their positions. The tables are checked first for gaps and repeated ids, since the order check
 * turns them into an index and relies on both. The registered ids are then compared with that
 * index, and the lists, the descriptor boxes and the lookups by id are compared with one another.
 * A family may register fewer ids than its table has, but not in another order.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "component/info.h"
#include "component/registry.h"
#include "registry_table.h"

namespace {

using component::testing::RegistrySlot;

// Maps each id of a table to its position. emplace keeps the first entry when an id repeats, so a
// duplicate would go unnoticed here; RegistryTable looks for those.
template <std::size_t N>
std::map<std::string, int, std::less<>> position_index(const std::array<RegistrySlot, N>& slots) {
    std::map<std::string, int, std::less<>> index;
    for (const auto& s : slots) index.emplace(std::string(s.id), s.position);
    return index;
}

// Keeps the order of the list, which expect_in_registry_order depends on.
std::vector<std::string> ids_of(const std::vector<component::ComponentInfo>& infos) {
    std::vector<std::string> ids;
    for (const auto& i : infos) ids.push_back(i.meta.id);
    return ids;
}

// Every registered id is one the family has, in strictly increasing registry
// position, and a non-empty family starts with its position-0 entry (the
// composition's fallback). Complete when the counts match.
template <std::size_t N>
void expect_in_registry_order(const std::vector<std::string>& ids, const std::array<RegistrySlot, N>& slots,
                              const char* family) {
    // Names the family in the failure messages, as one test runs this function three times.
    SCOPED_TRACE(family);
    const auto index = position_index(slots);
    // Below the first position, so an entry at 0 passes. Ids at positions 0, 3 and 7 pass, gaps
    // included; 0, 3, 3 fails at the repeat and 0, 7, 3 at the step back.
    int last = -1;
    for (const auto& id : ids) {
        const auto it = index.find(id);
        // Must end the function, because the next lines read through the iterator. It ends only
        // this call, so the caller still goes on to its next family.
        ASSERT_NE(it, index.end()) << "not an id of this family: " << id;
        EXPECT_GT(it->second, last) << id << " registered out of order";
        last = it->second;
    }
    if (!ids.empty()) {
        EXPECT_EQ(ids.front(), slots[0].id);
    }
    EXPECT_LE(ids.size(), N);
}

TEST(RegistryTable, PositionsAreContiguousAndIdsUnique) {
    // One set for the three tables, so an id shared by two families fails just like one repeated
    // within a family.
    std::set<std::string_view> all;
    // Generic because the tables are arrays of different lengths and so of different types.
    auto check = [&](const auto& slots) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            EXPECT_EQ(slots[i].position, static_cast<int>(i));
            EXPECT_TRUE(all.insert(slots[i].id).second) << slots[i].id;
        }
    };
    check(component::testing::kTemplateSlots);
    check(component::testing::kBackgroundSlots);
    check(component::testing::kTimeVisualSlots);
    // The sizes are fixed on purpose: 210 + 310 + 233 = 753, and the set reaches 753 only when no
    // id was dropped as a duplicate. Adding a slot means changing its family's count and the total
    // together.
    EXPECT_EQ(component::testing::kTemplateSlots.size(), 210u);
    EXPECT_EQ(component::testing::kBackgroundSlots.size(), 310u);
    EXPECT_EQ(component::testing::kTimeVisualSlots.size(), 233u);
    EXPECT_EQ(all.size(), 753u);
}

TEST(Registry, RegisteredComponentsSitAtTheirPositionsWithUniqueIds) {
    const auto templates = ids_of(component::list_templates());
    const auto backgrounds = ids_of(component::list_backgrounds());
    const auto time_visuals = ids_of(component::list_time_visuals());
    expect_in_registry_order(templates, component::testing::kTemplateSlots, "templates");
    expect_in_registry_order(backgrounds, component::testing::kBackgroundSlots, "backgrounds");
    expect_in_registry_order(time_visuals, component::testing::kTimeVisualSlots, "time visuals");

    // Looks across the families for ids actually registered, where the order check above sees one
    // family at a time.
    std::set<std::string> all;
    for (const auto* family : {&templates, &backgrounds, &time_visuals})
        for (const auto& id : *family) EXPECT_TRUE(all.insert(id).second) << "duplicate id " << id;
}

TEST(Registry, ListsAndDescriptorsAgreePositionByPosition) {
    auto check = [](const auto& boxes, const std::vector<component::ComponentInfo>& infos) {
        // Guards the indexing of infos below; a failure leaves the lambda, and the other families
        // are still checked.
        ASSERT_EQ(boxes.size(), infos.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Held in locals so that the later calls on the same box are compared with an earlier
            // result.
            const auto meta = boxes[i]->meta();
            const auto schema = boxes[i]->schema();
            EXPECT_EQ(infos[i].meta, meta);
            EXPECT_EQ(infos[i].schema, schema);
            EXPECT_EQ(infos[i].default_config, schema.default_config());
            // Records are built afresh but equal on every call.
            EXPECT_EQ(boxes[i]->meta(), meta);
            EXPECT_EQ(boxes[i]->schema(), schema);
        }
    };
    check(component::all_templates(), component::list_templates());
    check(component::all_backgrounds(), component::list_backgrounds());
    check(component::all_time_visuals(), component::list_time_visuals());
}

TEST(Registry, NoneIsTheFirstTimeVisual) {
    const auto infos = component::list_time_visuals();
    ASSERT_FALSE(infos.empty());
    EXPECT_EQ(infos[0].meta.id, "none");
    EXPECT_TRUE(infos[0].schema.fields.empty());
    // An empty object, not null: nlohmann treats the two as different values, so a
    // default-constructed json would fail here.
    EXPECT_EQ(infos[0].default_config, nlohmann::json::object());
    const auto none = component::time_visual_by_id("none");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->meta().name, "None");
}

// Takes each listed id back through the lookup of its family, then through the two others, which
// must come back empty. The assertion on the first lookup has to precede the use of the result.
TEST(Registry, EveryRegisteredIdIsFoundInItsOwnFamilyOnly) {
    for (const auto& info : component::list_templates()) {
        const auto found = component::template_by_id(info.meta.id);
        ASSERT_TRUE(found) << info.meta.id;
        EXPECT_EQ(found->meta().id, info.meta.id);
        EXPECT_FALSE(component::background_by_id(info.meta.id));
        EXPECT_FALSE(component::time_visual_by_id(info.meta.id));
    }
    for (const auto& info : component::list_backgrounds()) {
        const auto found = component::background_by_id(info.meta.id);
        ASSERT_TRUE(found) << info.meta.id;
        EXPECT_EQ(found->meta().id, info.meta.id);
        EXPECT_FALSE(component::template_by_id(info.meta.id));
        EXPECT_FALSE(component::time_visual_by_id(info.meta.id));
    }
    for (const auto& info : component::list_time_visuals()) {
        const auto found = component::time_visual_by_id(info.meta.id);
        ASSERT_TRUE(found) << info.meta.id;
        EXPECT_EQ(found->meta().id, info.meta.id);
        EXPECT_FALSE(component::template_by_id(info.meta.id));
        EXPECT_FALSE(component::background_by_id(info.meta.id));
    }
}

// No change of case, trimming or prefix match: a near miss must find nothing, and neither must the
// empty id. "none" is a time visual, so the template and background lookups must not find it
// either.
TEST(Registry, LookupComparesExactBytes) {
    for (const char* id : {"Letter-Dance", "letter-dance ", " letter-dance", "", "ember-glow", "none"})
        EXPECT_FALSE(component::template_by_id(id)) << '"' << id << '"';
    // The explicit length of 5 keeps the zero byte in the view. Built from the literal alone, the
    // view would stop there and equal "none", which is registered.
    for (std::string_view id : {std::string_view("None"), std::string_view("none "), std::string_view(""),
                                std::string_view("letter-dance"), std::string_view("none\0", 5)})
        EXPECT_FALSE(component::time_visual_by_id(id)) << '"' << id << '"';
    for (const char* id : {"Ember-Glow", "ember-glow\t", "", "none"})
        EXPECT_FALSE(component::background_by_id(id)) << '"' << id << '"';
}

}  // namespace
