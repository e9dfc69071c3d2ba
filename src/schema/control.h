// The kinds of control a setting is edited with, and a select's choice as a
// table writes it. Kept apart from schema.h so that component tables can name
// them without the JSON library.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace schema {

// Kind of control the editor shows. One byte; the JSON form is the lower-case name.
enum class ControlKind : std::uint8_t {
    Color = 0,
    Slider = 1,
    Toggle = 2,
    Select = 3,
    Text = 4,  // no builder operation makes it; resolved and validated like Color
};

// One choice of a select, as written in a component's table: (value, label).
using Choice = std::pair<std::string_view, std::string_view>;

}  // namespace schema
