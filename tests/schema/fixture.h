// A schema with one field of every kind and every shape of slider bounds.
#pragma once

#include <optional>

#include "schema/schema.h"

namespace schema_test {

// Sets the members directly because the builder's slider call takes both bounds, while tests need
// fields with one bound, none, or a select without options. The label repeats the key, and members
// not assigned here keep their defaults.
inline schema::Field hand_made(std::string key, schema::ControlKind control, nlohmann::json def,
                               std::optional<double> min = {}, std::optional<double> max = {}) {
    schema::Field f;
    f.key = std::move(key);
    f.control = control;
    f.label = f.key;
    f.min = min;
    f.max = max;
    f.default_value = std::move(def);
    return f;
}

inline schema::ConfigSchema every_kind() {
    using schema::ControlKind;
    auto s = schema::SchemaBuilder::create()
                 .color("textColor", "Text", "#f8fafc", "Colors")
                 .select("font", "Font", "anton", {{"anton", "Anton"}, {"bebas", "Bebas Neue"}}, "Type")
                 .toggle("uppercase", "Uppercase", true, "Type")
                 .slider("speed", "Speed", "Motion", 1, 0, 4, 0.25)
                 .slider("gain", "Gain", "Motion", 1, -0.25, 2, 0.05)
                 .build();
    // Appended after build(), so these come behind the five built fields in schema order. The
    // validation tests spell out that order in their known-fields list, and the resolve tests
    // spell out the defaults, so changing a field here means changing both.
    s.fields.push_back(hand_made("title", ControlKind::Text, "Hi"));
    s.fields.push_back(hand_made("atLeast", ControlKind::Slider, 2.0, 1.0, std::nullopt));
    s.fields.push_back(hand_made("atMost", ControlKind::Slider, 2.0, std::nullopt, 3.0));
    s.fields.push_back(hand_made("free", ControlKind::Slider, 0.5));
    s.fields.push_back(hand_made("bare", ControlKind::Select, "b"));  // no options list at all
    return s;
}

}  // namespace schema_test
