#include "component/time_visuals/none.h"

namespace component::time_visuals::none {

ComponentMeta None::meta() const {
    return ComponentMeta::create("none", "None", "No time overlay.")
        .with_category("Minimal")
        .with_tags({"mood:calm", "energy:low", "format:music", "format:podcast"});
}

::schema::ConfigSchema None::schema() const { return ::schema::SchemaBuilder::create().build(); }

void None::draw(scene::Scene&, const DrawCtx&) const {}

namespace {
constexpr TimeVisualFactory kMembers[] = {make<None, TimeVisual>};
}

std::span<const TimeVisualFactory> members() { return kMembers; }

}  // namespace component::time_visuals::none
