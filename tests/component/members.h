// Every registered component of the three families, as the parameters of a
// value-parameterised test: one gtest case per member, so that the test
// shards spread the members over the cores.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "component/registry.h"

namespace component::testing {

enum class Family { Template, Background, TimeVisual };

struct Member {
    Family family;
    std::string id;
};

inline void PrintTo(const Member& m, std::ostream* os) { *os << m.id; }

inline std::vector<Member> registered_members() {
    std::vector<Member> out;
    for (const auto& c : all_templates()) out.push_back({Family::Template, c->meta().id});
    for (const auto& c : all_backgrounds()) out.push_back({Family::Background, c->meta().id});
    for (const auto& c : all_time_visuals()) out.push_back({Family::TimeVisual, c->meta().id});
    return out;
}

inline std::vector<Member> registered_members(Family family) {
    std::vector<Member> out;
    for (auto& m : registered_members())
        if (m.family == family) out.push_back(std::move(m));
    return out;
}

// "background_bg_aqu_caustics": the family, then the id with every character
// gtest does not take in a name replaced.
inline std::string member_test_name(const ::testing::TestParamInfo<Member>& info) {
    static constexpr const char* prefix[] = {"template_", "background_", "time_visual_"};
    std::string name = prefix[static_cast<int>(info.param.family)];
    for (char ch : info.param.id) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

// Looks the member up and hands it to `on_template` (a Template) or to
// `on_full_frame` (a Background or a TimeVisual).
template <class OnTemplate, class OnFullFrame>
void with_member(const Member& m, OnTemplate&& on_template, OnFullFrame&& on_full_frame) {
    const auto fail = [&] { ADD_FAILURE() << "no registered component " << m.id; };
    switch (m.family) {
        case Family::Template:
            if (const auto c = template_by_id(m.id)) return on_template(*c);
            return fail();
        case Family::Background:
            if (const auto c = background_by_id(m.id)) return on_full_frame(*c);
            return fail();
        case Family::TimeVisual:
            if (const auto c = time_visual_by_id(m.id)) return on_full_frame(*c);
            return fail();
    }
}

}  // namespace component::testing
