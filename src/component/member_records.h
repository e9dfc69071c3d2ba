// The records a member's rows stand for: its meta record and its schema. Only
// the registry and tests build them; component files never include this.
#pragma once

#include <span>

#include "component/member.h"
#include "component/meta.h"
#include "schema/schema.h"

namespace component {

ComponentMeta meta_of(const MetaRow& row);

// One field per row, in order; a font row is a select of the embedded fonts.
::schema::ConfigSchema schema_of(std::span<const FieldRow> rows);

}  // namespace component
