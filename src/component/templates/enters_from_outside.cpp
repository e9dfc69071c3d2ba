/*
 * Searches the packs' lists in order for a member id and yields the first match's quote.
 */
#include "component/templates/enters_from_outside.h"

#include <span>

#include "component/templates/pack_impact.h"

namespace component::templates {

std::string_view enters_from_outside(std::string_view id) {
    using Listed = std::span<const EntersFromOutside> (*)();
    // Another pack is searched only once its function is added to this list.
    for (const Listed pack : {pack_impact::entering_from_outside})
        for (const auto& m : pack())
            if (m.id == id) return m.quote;
    return {};
}

}  // namespace component::templates
