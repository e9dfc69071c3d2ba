// Default configuration and lenient resolution of a stored configuration.
#include <cmath>

#include "schema/options.h"
#include "schema/schema.h"
#include "util/numeric.h"

namespace schema {
namespace {

// The slider number bounded by whichever bounds exist. Bounds that cross or
// are NaN are a schema bug; they still give a defined result (the upper bound
// wins a crossing, a NaN bound acts as absent) rather than a failure.
double bound(const Field& field, double v) {
    if (field.min && field.max) return num::clamp(v, *field.min, *field.max);
    if (field.min) return num::max(v, *field.min);
    if (field.max) return num::min(v, *field.max);
    return v;
}

// The value a resolved configuration holds for `field` given the stored one.
nlohmann::json resolve_value(const Field& field, const nlohmann::json& stored) {
    switch (field.control) {
        case ControlKind::Color:
        case ControlKind::Text:
            if (stored.is_string()) return stored;
            break;
        case ControlKind::Toggle:
            if (stored.is_boolean()) return stored;
            break;
        case ControlKind::Select:
            if (stored.is_string() && detail::is_option(field, stored.get_ref<const std::string&>())) return stored;
            break;
        case ControlKind::Slider:
            if (stored.is_number()) {
                const double v = bound(field, stored.get<double>());
                if (std::isfinite(v)) return v;
            }
            break;
    }
    return field.default_value;
}

}  // namespace

nlohmann::json ConfigSchema::default_config() const {
    auto out = nlohmann::json::object();
    for (const auto& f : fields) out[f.key] = f.default_value;
    return out;
}

nlohmann::json ConfigSchema::resolve(const nlohmann::json& config) const {
    if (!config.is_object()) return default_config();
    auto out = nlohmann::json::object();
    for (const auto& f : fields) {
        const auto it = config.find(f.key);
        out[f.key] = it == config.end() ? f.default_value : resolve_value(f, *it);
    }
    return out;
}

}  // namespace schema
