// Helpers shared by resolution and validation.
#pragma once

#include <string_view>

#include "schema/schema.h"

namespace schema::detail {

// Whether `value` is, byte for byte, the value of one of the field's options
// (a field without an options list has none).
inline bool is_option(const Field& field, std::string_view value) {
    if (!field.options) return false;
    for (const auto& o : *field.options)
        if (o.value == value) return true;
    return false;
}

}  // namespace schema::detail
