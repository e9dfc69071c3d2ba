// Configuration resolution and validation of arbitrary JSON text against the
// real component schemas (and one hand-made schema with every kind of field
// and every shape of slider bounds). The first byte picks the schema.
//
// Resolution never fails and always gives a configuration that validates;
// resolving twice changes nothing; a configuration that validates resolves
// to what validation accepted.
#include <string>
#include <vector>

#include "component/registry.h"
#include "fuzz_check.h"
#include "json/reader.h"
#include "schema/schema.h"

namespace {

// Runs one JSON document through a schema's resolve and validate and holds the two results against
// each other. The schemas are gathered once, on the first input that arrives, from the registered
// templates, backgrounds and time visuals plus one built here, each stored with whether its own
// defaults validate. Text that does not parse ends the run once its error message is checked.
schema::Field field(std::string key, schema::ControlKind control, nlohmann::json def,
                    std::optional<double> min = {}, std::optional<double> max = {}) {
    schema::Field f;
    // The key is copied here and moved into the label on the next line; the other way round it
    // would be read after the move.
    f.key = key;
    f.label = std::move(key);
    f.control = control;
    f.min = min;
    f.max = max;
    f.default_value = std::move(def);
    return f;
}

schema::ConfigSchema every_kind() {
    using schema::ControlKind;
    auto s = schema::SchemaBuilder::create()
                 .color("textColor", "Text", "#f8fafc", "Colors")
                 .select("font", "Font", "anton", {{"anton", "Anton"}, {"bebas", "Bebas Neue"}}, "Type")
                 .toggle("uppercase", "Uppercase", true, "Type")
                 .slider("speed", "Speed", "Motion", 1, 0, 4, 0.25)
                 .slider("gain", "Gain", "Motion", 1, -0.25, 2, 0.05)
                 .build();
    // Appended by hand to get sliders with one bound or none; the builder calls above give both.
    s.fields.push_back(field("title", ControlKind::Text, "Hi"));
    s.fields.push_back(field("atLeast", ControlKind::Slider, 2.0, 1.0, std::nullopt));
    s.fields.push_back(field("atMost", ControlKind::Slider, 2.0, std::nullopt, 3.0));
    s.fields.push_back(field("free", ControlKind::Slider, 0.5));
    return s;
}

struct Subject {
    schema::ConfigSchema schema;
    bool defaults_valid;  // whether the schema's own defaults pass validation
};

std::vector<Subject> subjects() {
    std::vector<schema::ConfigSchema> all;
    for (const auto& c : component::all_templates()) all.push_back(c->schema());
    for (const auto& c : component::all_backgrounds()) all.push_back(c->schema());
    for (const auto& c : component::all_time_visuals()) all.push_back(c->schema());
    all.push_back(every_kind());
    std::vector<Subject> out;
    for (auto& s : all) {
        // Has to be worked out before the next line moves the schema away.
        const bool ok = s.validate(s.default_config()).has_value();
        out.push_back({std::move(s), ok});
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<Subject> all = subjects();
    // Without a first byte there is no schema to pick, and size - 1 below would wrap round.
    if (size == 0) return 0;
    // With 10 schemas, a first byte of 23 picks index 3.
    const Subject& subject = all[data[0] % all.size()];
    const schema::ConfigSchema& s = subject.schema;

    auto config = json::parse(as_text(data + 1, size - 1));
    if (!config) {
        FUZZ_CHECK(!config.error().message().empty(), "an error says what is wrong");
        return 0;
    }

    const nlohmann::json resolved = s.resolve(*config);
    // Together with the key check below, the size limit rules out extra keys: nine distinct
    // fields, all present in at most nine entries, leave no room for a tenth.
    FUZZ_CHECK(resolved.is_object() && resolved.size() <= s.fields.size(), "resolution gives the fields");
    for (const auto& f : s.fields) FUZZ_CHECK(resolved.contains(f.key), "resolution gives every field");
    FUZZ_CHECK(s.resolve(resolved) == resolved, "resolving twice changes nothing");
    // A field the input lacks still needs a value, so a schema whose own defaults fail validation
    // can't be held to this.
    if (subject.defaults_valid) FUZZ_CHECK(s.validate(resolved).has_value(), "a resolved configuration validates");

    const auto validated = s.validate(*config);
    if (validated) {
        // Compares what validation returned, not the raw input, with the resolved configuration.
        FUZZ_CHECK(*validated == resolved, "a valid configuration resolves to itself");
    } else {
        FUZZ_CHECK(!validated.error().empty(), "an invalid configuration names its problems");
        for (const auto& problem : validated.error()) FUZZ_CHECK(!problem.empty(), "every problem is said");
    }
    return 0;
}
